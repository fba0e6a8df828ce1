/*
 * Computes SHA-256 incrementally. update() fills a 64-byte buffer and calls compress() on each
 * full block while counting the total length. finish() feeds the padding through update() itself,
 * then reads the eight state words out big-endian, so every update must come before the single
 * finish. hexDigest, sha256Hex and sha256OfFile wrap this for in-memory text and for files read in
 * 64 KiB chunks.
 */
#include "common/Sha256.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace zlv {

namespace {

constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Reads four bytes as one word with the first byte most significant, the order the message
// schedule uses.
std::uint32_t bigEndian32(const std::uint8_t *bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

} // namespace

Sha256::Sha256() : state_(kInitial) {}

// Expands the block's 16 words into a 64-word schedule and runs 64 rounds on copies of the state
// words. It then adds the results into state_, so each block builds on all the blocks before it.
void Sha256::compress(const std::uint8_t *block) {
    std::uint32_t w[64];
    for (std::size_t i = 0; i < 16; ++i)
        w[i] = bigEndian32(block + 4 * i);
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    auto [a, b, c, d, e, f, g, h] = state_;
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t t1 =
            h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 =
            (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::uint32_t result[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i)
        state_[i] += result[i];
}

void Sha256::update(std::string_view bytes) {
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.data());
    std::size_t size = bytes.size();
    length_ += size;
    // A partly filled buffer is topped up first. If the input still leaves it short, everything
    // stays buffered and no block is compressed.
    if (buffered_ > 0) {
        const std::size_t taken = std::min(size, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, data, taken);
        buffered_ += taken;
        data += taken;
        size -= taken;
        if (buffered_ < buffer_.size())
            return;
        compress(buffer_.data());
        buffered_ = 0;
    }
    // Whole blocks are compressed straight from the input without a copy; only the remainder,
    // under 64 bytes, is kept for later.
    for (; size >= buffer_.size(); data += buffer_.size(), size -= buffer_.size())
        compress(data);
    std::memcpy(buffer_.data(), data, size);
    buffered_ = size;
}

Sha256::Digest Sha256::finish() {
    // Taken before the padding's update below, which also adds to length_, so this is the
    // message's own length.
    const std::uint64_t bits = length_ * 8;
    // The message is followed by one bit, zeros, and its length in bits: 64 bits, big-endian.
    char padding[72] = {'\x80'};
    // The padding ends so that the 8 length bytes close a block, and `zeros` counts the 0x80 byte
    // too. With 10 bytes buffered, 46 plus 8 make 64. With 60 buffered, 60 plus 8 reach 128, which
    // is two blocks. At most 64 + 8 = 72 bytes are needed, the array's size.
    const std::size_t zeros = (buffered_ < 56 ? 56 : 120) - buffered_;
    for (int i = 0; i < 8; ++i)
        padding[zeros + i] = static_cast<char>(bits >> (56 - 8 * i));
    update(std::string_view(padding, zeros + 8));

    Digest digest;
    // Each state word gives four digest bytes, most significant first.
    for (int i = 0; i < 8; ++i)
        for (int byte = 0; byte < 4; ++byte)
            digest[4 * i + byte] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * byte));
    return digest;
}

std::string hexDigest(const Sha256::Digest &digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string sha256Hex(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hexDigest(hash.finish());
}

std::string sha256OfFile(const std::filesystem::path &file) {
    const std::u8string name = file.u8string();
    const std::string cannotRead = "cannot read " + std::string(name.begin(), name.end());
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(cannotRead);
    Sha256 hash;
    std::vector<char> chunk(1 << 16);
    // The last, short chunk is still hashed because gcount counts what was actually read; an empty
    // file hashes as the empty message.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        hash.update(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    }
    // A short read at end of file sets eof and fail but not bad, so only a real read error throws
    // here.
    if (in.bad())
        throw std::runtime_error(cannotRead);
    return hexDigest(hash.finish());
}

} // namespace zlv
