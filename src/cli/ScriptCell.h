#pragma once

#include "present/TextHelpers.h"

#include <QString>

#include <string>

namespace zlv {

// The grid shows a single blank where there is nothing; a script gets an empty text.
inline QString scriptCell(const std::string &value) {
    return value == " " ? QString() : utf8(value);
}

} // namespace zlv
