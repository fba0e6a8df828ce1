/*
 * Turns the chooser's text into a port choice: the text is trimmed, and the choice gets the index
 * of the fixed COM item it equals, or -1 otherwise.
 */
#include "identify/PortChooser.h"

namespace zlv {

namespace {
constexpr std::string_view kBlanks = " \t\r\n\v\f";
}

std::string trimmedPortText(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

PortChoice portChoiceForText(std::string_view text) {
    PortChoice choice{trimmedPortText(text), -1};
    // The match is exact and case-sensitive: "COM7" gives index 6, while "com7" stays at -1.
    for (int index = 0; index < kComItemCount; ++index)
        if (choice.text == "COM" + std::to_string(index + 1))
            choice.index = index;
    return choice;
}

} // namespace zlv
