#pragma once

#include <array>
#include <string_view>

namespace zlv {

// The grid's labels in column 0, rows 0 to 2 (UTF-8): model, firmware version, firmware identifier.
inline constexpr std::array<std::string_view, 3> kIdentityLabels = {"Модель прибора", "Номер версии ПО",
                                                                    "Цифровой идентификатор ПО"};

} // namespace zlv
