#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zlv {

// JSON values appended to a line of UTF-8 exactly as Qt's compact JSON writes them, without
// building a document: a report stream writes them at the rate reports arrive.

// A string: '"', '\' and characters below U+0020 escaped (\b \f \n \r \t, else \u00xx), the rest
// as it is. `utf8` is the program's own valid UTF-8.
void appendJsonString(std::string &out, std::string_view utf8);
// A string of single-byte (Windows-1251) text, escaped the same way.
void appendJsonSingleByteString(std::string &out, std::string_view singleByte);
// A float as the shortest decimal that reads back as it (23.5, -0.7, 1e-05), a whole number up to
// 2^53 as an integer (100000000, not 1e+08), and null when it is not finite.
void appendJsonNumber(std::string &out, float value);
void appendJsonInteger(std::string &out, std::int64_t value);

// One JSON object, member by member in the order given: Qt's JSON has them in name order, so
// callers give them so.
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(std::string &out) : out_(out) { out_ += '{'; }

    // Writes the member's name (the program's own, which needs no escape) and gives the text that
    // its value is to be appended to.
    std::string &member(std::string_view name);
    void end() { out_ += '}'; }

private:
    std::string &out_;
    bool first_ = true;
};

} // namespace zlv
