#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zlv {

// SHA-256 (FIPS 180-4), fed in pieces of any size.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void update(std::string_view bytes);
    // The digest of everything fed; the object is spent afterwards.
    Digest finish();

private:
    void compress(const std::uint8_t *block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

// The digest as 64 lower-case hexadecimal digits.
std::string hexDigest(const Sha256::Digest &digest);
std::string sha256Hex(std::string_view bytes);

// The SHA-256 of a file's bytes in hex; throws std::runtime_error naming the file when it cannot be read.
std::string sha256OfFile(const std::filesystem::path &file);

} // namespace zlv
