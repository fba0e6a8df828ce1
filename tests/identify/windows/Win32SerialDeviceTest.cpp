/*
 * Checks how Win32 open errors map to a PortRefusal and its reason text. It also checks that
 * Win32SerialDevice, given a name that is no port, fails quietly: every call fails and no refusal
 * is recorded.
 */
#include "identify/windows/Win32SerialDevice.h"
#include "identify/windows/Win32PortRefusal.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(Win32PortRefusal, TellsAnAbsentPortFromOneInUseAndFromOtherRefusals) {
    // A missing file means there is no such port, not a refusal.
    EXPECT_EQ(portRefusalFor(ERROR_FILE_NOT_FOUND), std::nullopt);
    struct Case {
        DWORD error;
        PortRefusal::Kind kind;
    };
    for (const Case &c :
         {Case{ERROR_ACCESS_DENIED, PortRefusal::Kind::InUse}, Case{ERROR_SHARING_VIOLATION, PortRefusal::Kind::InUse},
          Case{ERROR_GEN_FAILURE, PortRefusal::Kind::Other}, Case{ERROR_PATH_NOT_FOUND, PortRefusal::Kind::Other}}) {
        SCOPED_TRACE(c.error);
        const auto refusal = portRefusalFor(c.error);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->kind, c.kind);
        // The reason is exactly the system's text for the same error code.
        EXPECT_EQ(refusal->reason, systemErrorText(c.error));
    }
}

TEST(Win32PortRefusal, ReasonIsTheSystemsOwnTextReadyToQuote) {
    const std::string text = systemErrorText(ERROR_ACCESS_DENIED);
    RecordProperty("access_denied", text);
    ASSERT_FALSE(text.empty());
    // The text is trimmed of line breaks and of a trailing full stop, so it can be quoted inside a
    // sentence.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(text.back(), '.');
    // A code the system has no text for still says which it was.
    EXPECT_EQ(systemErrorText(0x20001234), "system error 536875572");
}

TEST(Win32SerialDevice, NameOfNoPortOpensNothingAndIsNoRefusal) {
    Win32SerialDevice device;
    // The names include undecodable bytes and the empty string; each must fail without a refusal,
    // and `close` after a failed open is harmless.
    for (const std::string name : {"COM250", "\\\\.\\COM250", "\xff\xfe", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(device.open(name));
        EXPECT_EQ(device.refusal(), std::nullopt);
        EXPECT_FALSE(device.writeByte(55));
        EXPECT_EQ(device.readByte(), std::nullopt);
        device.close();
    }
}

} // namespace
} // namespace zlv
