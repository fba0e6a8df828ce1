/*
 * Checks sha256Hex against known digests, then that a Sha256 fed in pieces of any size gives the
 * digest of the whole message. Last it checks that sha256OfFile hashes a file and throws
 * std::runtime_error naming a file it cannot read.
 */
#include "common/Sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zlv {
namespace {

// The test vectors of FIPS 180-2's appendix B and the NIST examples, with the message lengths
// around the padding's boundaries (55, 56 and 64 bytes) that a wrong padding gets wrong.
TEST(Sha256, FipsTestVectors) {
    struct Case {
        std::string message;
        std::string digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const Case &c : cases) {
        // The trace puts the message length on any failure, so a failing case near a padding
        // boundary shows which one it was.
        SCOPED_TRACE(std::to_string(c.message.size()) + " bytes");
        EXPECT_EQ(sha256Hex(c.message), c.digest);
    }
}

TEST(Sha256, PiecesOfAnySizeGiveTheSameDigest) {
    std::string message;
    // Each i * 7 is cut to a char, so the message mixes many byte values rather than one repeated
    // byte.
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>(i * 7);
    const std::string whole = sha256Hex(message);
    // The sizes of 63, 64 and 65 meet the 64-byte block just before, on and just after its end.
    // The sizes of 1, 3 and 200 leave partial pieces and blocks: substr shortens the last piece,
    // so pieces of 3 give 333 updates of 3 bytes and a last update of 1 byte.
    for (const std::size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
        Sha256 hash;
        for (std::size_t at = 0; at < message.size(); at += piece)
            hash.update(std::string_view(message).substr(at, piece));
        EXPECT_EQ(hexDigest(hash.finish()), whole) << "pieces of " << piece;
    }
}

TEST(Sha256, HashesAFileAndNamesOneThatCannotBeRead) {
    const auto file = std::filesystem::temp_directory_path() / "zlv-sha256-test.bin";
    std::string content(200000, 'x');
    // A NUL byte in the middle makes the check fail if the file is read as text or stops at the
    // NUL.
    content[12345] = '\0';
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // hashed.
    std::ofstream(file, std::ios::binary) << content;
    EXPECT_EQ(sha256OfFile(file), sha256Hex(content));
    // Once the file is removed, the same path must make sha256OfFile throw, and its message must
    // name the file.
    std::filesystem::remove(file);
    try {
        sha256OfFile(file);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("zlv-sha256-test.bin"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace zlv
