#pragma once

#include <string>

namespace zlv {

// What one identification shows in the grid's value column, rows 0 to 2 (UTF-8).
// Where there is nothing to show a value is a single blank, never empty.
struct IdentityTriple {
    std::string model;
    std::string version;
    std::string identifier;

    bool operator==(const IdentityTriple &) const = default;
};

} // namespace zlv
