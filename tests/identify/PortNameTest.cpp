#include "identify/PortName.h"

#include <gtest/gtest.h>

#include <climits>

#include <ostream>

namespace zlv {
namespace {

struct NamingCase {
    std::string text;
    int index;
    std::string comName;
    std::optional<std::string> path;
};

void PrintTo(const NamingCase &c, std::ostream *out) {
    *out << '"' << c.text << "\" index " << c.index;
}

class PortNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(PortNaming, GivesComNameAndSystemPath) {
    const NamingCase &c = GetParam();
    EXPECT_EQ(comPortName(c.text, c.index), c.comName);
#ifndef _WIN32
    // The device paths are the Linux mapping; Windows has its own table below.
    EXPECT_EQ(systemPortPath(c.text, c.index), c.path);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    ChooserStates, PortNaming,
    ::testing::Values(NamingCase{"COM1", -1, "COM1", "/dev/ttyS0"},           // start-up: nothing chosen
                      NamingCase{"COM5", 4, "COM5", "/dev/ttyS4"},            //
                      NamingCase{"COM9", 8, "COM9", "/dev/ttyS8"},            // last short name
                      NamingCase{"COM10", 9, "\\\\.\\COM10", "/dev/ttyS9"},   // first long name
                      NamingCase{"COM30", 29, "\\\\.\\COM30", "/dev/ttyS29"}, //
                      NamingCase{"COM12", -1, "COM1", "/dev/ttyS0"},          // typed: only the fourth character
                      NamingCase{"COMX", -1, "COMX", std::nullopt},           // no such port
                      NamingCase{"COM0", -1, "COM0", std::nullopt},           //
                      NamingCase{"COM7", 12, "\\\\.\\COM13", "/dev/ttyS12"},  // the index decides above 8
                      NamingCase{"COM7", INT_MAX, "\\\\.\\COM2147483648", std::nullopt}, // no overflow
                      NamingCase{"/dev/pts/7", -1, "COMv", "/dev/pts/7"},                // a typed device path
                      NamingCase{"com3", -1, "COM3", "/dev/ttyS2"},                      // any case
                      NamingCase{"ttyUSB0", -1, "COMU", "/dev/ttyUSB0"},                 // a bare device name
                      NamingCase{"pts/7", -1, "COM/", "/dev/pts/7"},                     //
                      NamingCase{"/tmp/port-ü", -1, "COMp", "/tmp/port-ü"},              // UTF-8 as it is
                      NamingCase{"/tmp/端口", -1, "COMp", "/tmp/端口"},                  //
                      NamingCase{"Ком端口", -1, "COM端", "/dev/Ком端口"},                //
                      NamingCase{"ЖЖЖЖ", -1, "COMЖ", "/dev/ЖЖЖЖ"}));                     // characters, not bytes

#ifdef _WIN32
TEST(WindowsPortPath, IsTheComNameItselfWhenItNumbersAPort) {
    struct Case {
        std::string text;
        int index;
        std::optional<std::string> path;
    };
    for (const Case &c :
         {Case{"COM1", -1, "COM1"}, Case{"COM9", 8, "COM9"}, Case{"COM10", 9, "\\\\.\\COM10"},
          Case{"COM30", 29, "\\\\.\\COM30"}, Case{"COMX", -1, std::nullopt}, Case{"COM0", -1, std::nullopt},
          Case{"/dev/pts/7", -1, std::nullopt},
          // The system's ports listed after the thirty fixed items, by their own names.
          Case{"COM3", 30, "COM3"}, Case{"COM12", 31, "\\\\.\\COM12"}, Case{"\\\\.\\COM40", 32, "\\\\.\\COM40"}}) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.index));
        EXPECT_EQ(systemPortPath(c.text, c.index), c.path);
    }
}
#endif

TEST(PortNameError, TooShortTextIsRefusedWithTheTextQuoted) {
    // The length is checked whatever the index: a long name is refused too.
    for (const std::string text : {"COM", "", "\xCF\xEE", "ЖЖЖ", "tty"}) {
        for (const int index : {-1, 0, 12}) {
            SCOPED_TRACE(text + " at " + std::to_string(index));
            EXPECT_THROW(comPortName(text, index), PortNameError);
            EXPECT_THROW(systemPortPath(text, index), PortNameError);
        }
    }
    try {
        systemPortPath("COM", -1);
        FAIL() << "no error for a three-character text";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Port name 'COM' is too short");
    }
}

TEST(PortNameError, QuotesTheTextWithControlBytesVisible) {
    EXPECT_STREQ(PortNameError("По").what(), "Port name 'По' is too short");
    EXPECT_STREQ(PortNameError(std::string("C\0M", 3)).what(), "Port name 'C\\x00M' is too short");
    EXPECT_STREQ(PortNameError("C\nM").what(), "Port name 'C\\x0AM' is too short");
}

} // namespace
} // namespace zlv
