/*
 * Tests visiblePath. In the first test, each case pairs a raw path with the text expected on
 * screen. The second test checks shortening to a character budget, and that a path within the
 * default budget stays whole.
 */
#include "common/VisiblePath.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(VisiblePath, ShowsWhatWouldActOnATerminalAsEscapes) {
    struct Case {
        std::string path, shown;
    };
    const Case cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},                     // as it is
        {"/tmp/port-ü/Ωμέγα/端口", "/tmp/port-ü/Ωμέγα/端口"}, // any script
        {"/tmp/a\nb\rc\td", "/tmp/a\\x0Ab\\x0Dc\\x09d"},      // line breaks, tab
        {"/tmp/\x1b[31mred", "/tmp/\\x1B[31mred"},            // escape sequence
        {std::string("/tmp/a\0b", 8), "/tmp/a\\x00b"},        // zero byte
        {"/tmp/\x7f", "/tmp/\\x7F"},                          // DEL
        {"/tmp/\302\2332J", "/tmp/\\xC2\\x9B2J"},             // a C1 control
        {"/tmp/\xff\xfe", "/tmp/\\xFF\\xFE"},                 // no UTF-8
        {"/tmp/\xe2\x82", "/tmp/\\xE2\\x82"},                 // cut short
        {"/tmp/\xc0\xaf", "/tmp/\\xC0\\xAF"},                 // overlong "/"
    };
    for (const Case &c : cases) {
        // Tags each expectation with its expected text, so a failure names the case it came from.
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(visiblePath(c.path), c.shown);
    }
}

TEST(VisiblePath, ShortensALongPathInTheMiddleByCharacters) {
    const std::string path = "/dev/serial/by-id/" + std::string(300, 'x') + "-port0";
    const std::string shown = visiblePath(path, 21);
    // A budget of 21 keeps 10 characters from the front and 10 from the back around one ellipsis:
    // "/dev/seria" + "…" + "xxxx-port0" makes 21.
    EXPECT_EQ(shown, "/dev/seria…xxxx-port0");
    std::string cyrillic;
    for (int i = 0; i < 300; ++i)
        cyrillic += i < 150 ? "Ж" : "Я";
    // Each of these letters is two UTF-8 bytes, yet a budget of 5 keeps two whole letters at each
    // end.
    EXPECT_EQ(visiblePath(cyrillic, 5), "ЖЖ…ЯЯ") << "cut between characters, not bytes";
    EXPECT_EQ(visiblePath(std::string(80, 'a')), std::string(80, 'a')) << "a path that fits is whole";
}

} // namespace
} // namespace zlv
