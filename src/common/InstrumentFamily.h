#pragma once

#include <string_view>

namespace zlv {

// The maker's two instrument families, told apart by the model text shown: the first family's
// models start with its name and a "/" and the instrument's number, the second family's with its
// name (alone, or with "(" and a number from a network report).
enum class InstrumentFamily { Unknown, First, Second };

inline constexpr std::string_view kFirstFamilyName = "ЗЛВ-РДН";
inline constexpr std::string_view kSecondFamilyName = "ЗЛВ-РДС";

// Unknown for a model text of neither family (a note, an empty value).
InstrumentFamily familyOfModel(std::string_view model);

} // namespace zlv
