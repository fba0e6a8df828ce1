#include "identify/PortName.h"

#include <gtest/gtest.h>

#include <climits>

#include <ostream>

namespace zlv {
namespace {

// One row: the text and index given, the COM name expected and the Linux path expected.
struct NamingCase {
    std::string text;
    int index;
    std::string comName;
    // None: the text names no port and is refused.
    std::optional<std::string> path;
};

// Lets gtest name a failing row by its text and index.
void PrintTo(const NamingCase &c, std::ostream *out) {
    *out << '"' << c.text << "\" index " << c.index;
}

// Fails if a path comes back or if the error is of another kind.
void expectNoSuchPort(const std::string &text, int index) {
    try {
        const std::string path = systemPortPath(text, index);
        ADD_FAILURE() << "opens " << path;
    } catch (const PortNameError &error) {
        EXPECT_EQ(error.kind(), PortNameError::Kind::NoSuchPort) << error.what();
    }
}

class PortNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(PortNaming, GivesComNameAndSystemPath) {
    const NamingCase &c = GetParam();
    // The COM name is checked on every platform, but the path only off Windows.
    EXPECT_EQ(comPortName(c.text, c.index), c.comName);
#ifndef _WIN32
    // The device paths are the Linux mapping; Windows has its own table below.
    if (c.path)
        EXPECT_EQ(systemPortPath(c.text, c.index), *c.path);
    else
        expectNoSuchPort(c.text, c.index);
#endif
}

// At index -1 a COM text opens a port only if it is one of COM1 to COM30, in any case. Then only
// its fourth character picks the port: COM12 opens /dev/ttyS0, while COM31 and COM05 are refused.
// Lengths are counted in characters, so Ком端口 gives COM端.
INSTANTIATE_TEST_SUITE_P(
    ChooserStates, PortNaming,
    ::testing::Values(NamingCase{"COM1", -1, "COM1", "/dev/ttyS0"},           // start-up: nothing chosen
                      NamingCase{"COM5", 4, "COM5", "/dev/ttyS4"},            //
                      NamingCase{"COM9", 8, "COM9", "/dev/ttyS8"},            // last short name
                      NamingCase{"COM10", 9, "\\\\.\\COM10", "/dev/ttyS9"},   // first long name
                      NamingCase{"COM30", 29, "\\\\.\\COM30", "/dev/ttyS29"}, //
                      NamingCase{"COM12", -1, "COM1", "/dev/ttyS0"},          // typed: only the fourth character
                      NamingCase{"COM30", -1, "COM3", "/dev/ttyS2"},          //
                      NamingCase{"COMX", -1, "COMX", std::nullopt},           // no such port
                      NamingCase{"COM0", -1, "COM0", std::nullopt},           //
                      NamingCase{"COM05", -1, "COM0", std::nullopt},          //
                      NamingCase{"COM31", -1, "COM3", std::nullopt},          // past the items, not COM3
                      NamingCase{"com31", -1, "COM3", std::nullopt},          //
                      NamingCase{"COM256", -1, "COM2", std::nullopt},         //
                      NamingCase{"COM3abc", -1, "COM3", std::nullopt},        // no item's text
                      NamingCase{"COM 3", -1, "COM ", std::nullopt},          //
                      NamingCase{"COM+3", -1, "COM+", std::nullopt},          //
                      NamingCase{"COM7", 12, "\\\\.\\COM13", "/dev/ttyS12"},  // the index decides above 8
                      NamingCase{"COM7", 30, "\\\\.\\COM31", std::nullopt},   // an index past the items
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
          Case{"COM31", -1, std::nullopt}, Case{"abc5", -1, std::nullopt}, Case{"/dev/pts/7", -1, std::nullopt},
          // The system's ports listed after the thirty fixed items, by their own names.
          Case{"COM3", 30, "COM3"}, Case{"COM12", 31, "\\\\.\\COM12"}, Case{"\\\\.\\COM40", 32, "\\\\.\\COM40"},
          Case{"CNCA0", 33, std::nullopt}}) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.index));
        if (c.path)
            EXPECT_EQ(systemPortPath(c.text, c.index), *c.path);
        else
            expectNoSuchPort(c.text, c.index);
    }
}
#endif

// The length is counted in characters, so ЖЖЖ is refused although it takes six bytes.
TEST(PortNameError, TooShortTextIsRefusedWithTheTextQuoted) {
    // The length is checked whatever the index: a long name is refused too.
    for (const std::string text : {"COM", "", "\xCF\xEE", "ЖЖЖ", "tty"}) {
        for (const int index : {-1, 0, 12}) {
            SCOPED_TRACE(text + " at " + std::to_string(index));
            EXPECT_THROW(comPortName(text, index), PortNameError);
            try {
                systemPortPath(text, index);
                ADD_FAILURE() << "no error";
            } catch (const PortNameError &error) {
                EXPECT_EQ(error.kind(), PortNameError::Kind::TooShort);
            }
        }
    }
    try {
        systemPortPath("COM", -1);
        FAIL() << "no error for a three-character text";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Port name 'COM' is too short");
    }
}

// Control bytes are quoted as \x and two upper-case hex digits. Non-ASCII UTF-8 text is quoted as
// it is.
TEST(PortNameError, QuotesTheTextWithControlBytesVisible) {
    constexpr auto kTooShort = PortNameError::Kind::TooShort;
    EXPECT_STREQ(PortNameError(kTooShort, "По").what(), "Port name 'По' is too short");
    EXPECT_STREQ(PortNameError(kTooShort, std::string("C\0M", 3)).what(), "Port name 'C\\x00M' is too short");
    EXPECT_STREQ(PortNameError(kTooShort, "C\nM").what(), "Port name 'C\\x0AM' is too short");
}

// After the quoted text, the message lists what does name a port, which differs by platform.
TEST(PortNameError, ATextThatNamesNoPortSaysWhatDoes) {
    try {
        systemPortPath("COM31", -1);
        FAIL() << "COM31 opened";
    } catch (const PortNameError &e) {
        EXPECT_EQ(e.kind(), PortNameError::Kind::NoSuchPort);
#ifdef _WIN32
        EXPECT_STREQ(e.what(), "Port name 'COM31' names no port: COM1 to COM30, or a port the system lists");
#else
        EXPECT_STREQ(e.what(), "Port name 'COM31' names no port: COM1 to COM30, a path such as /dev/ttyUSB0 or a "
                               "device name such as ttyUSB0");
#endif
    }
}

} // namespace
} // namespace zlv
