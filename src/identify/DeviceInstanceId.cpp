/*
 * Parses a Windows device instance ID by splitting it on backslashes into bus, identifier and
 * instance segments. It reads the vendor and product ids from tagged hexadecimal tokens, and takes
 * the serial number from whichever place its bus puts it. Any shape it does not recognize leaves
 * the matching field empty.
 */
#include "identify/DeviceInstanceId.h"

#include <charconv>
#include <vector>

namespace zlv {

namespace {

// Keeps empty parts, so "a\" gives "a" and an empty part, and an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto end = text.find_first_of(separators);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

// Only ASCII letters are changed, so the prefixes compared against must be upper case.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper(text[i]) != prefix[i])
            return false;
    return true;
}

// "VID_0403": exactly four hexadecimal digits after the tag.
std::optional<std::uint16_t> taggedId(std::string_view token, std::string_view tag) {
    if (!startsWithNoCase(token, tag) || token.size() != tag.size() + 4)
        return std::nullopt;
    token.remove_prefix(tag.size());
    std::uint16_t value = 0;
    // Base-16 parsing of exactly four characters; a sign or any non-hex character fails, and the
    // end check rejects a partial parse.
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

} // namespace

UsbIdentity parseDeviceInstanceId(std::string_view instanceId) {
    UsbIdentity identity;
    const auto segments = split(instanceId, "\\");
    if (segments.size() < 3)
        return identity;
    // The first segment must be exactly the bus name, matched without regard to case, not merely
    // start with it.
    const bool usb = startsWithNoCase(segments[0], "USB") && segments[0].size() == 3;
    const bool ftdiBus = startsWithNoCase(segments[0], "FTDIBUS") && segments[0].size() == 7;
    if (!usb && !ftdiBus)
        return identity;
    const auto tokens = split(segments[1], usb ? "&" : "+");
    for (const std::string_view token : tokens) {
        if (const auto vendor = taggedId(token, "VID_"))
            identity.vendorId = vendor;
        else if (const auto product = taggedId(token, "PID_"))
            identity.productId = product;
    }
    if (usb) {
        // An instance part containing "&" gives no serial number.
        if (segments[2].find('&') == std::string_view::npos)
            identity.serialNumber = segments[2];
    } else if (tokens.size() == 3) {
        identity.serialNumber = tokens[2];
    }
    return identity;
}

} // namespace zlv
