#pragma once

#include "common/IdentityTriple.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zlv {

// What an instrument of either family shows once it is found, whichever way it was found: the
// single press and the bench derive it the same way.

// The word address at which a first-family instrument keeps its number.
inline constexpr std::uint8_t instrumentNumberAddress = 82;

// A first-family instrument "ЗЛВ-РДН/<number>".
IdentityTriple firstFamilyIdentity(const std::string &number);

// The HID instrument of this model code: the second family for its codes, else the first family
// with the code as its number.
IdentityTriple hidIdentity(std::uint16_t modelCode);
bool isSecondFamilyCode(std::uint16_t modelCode);

// Three single blanks: the grid's empty cells.
IdentityTriple blankIdentity();

// A converter's description that names the first family.
bool namesFamilyConverter(std::string_view description);

// The instrument's vendor and one of its two products.
bool isHidInstrument(std::uint16_t vendorId, std::uint16_t productId);

// The model code from the first two characters of a HID instrument's serial number.
std::uint16_t hidModelCodeOf(const std::u16string &serialNumber);

} // namespace zlv
