/*
 * Checks zlv's CP1251 conversions: decoding to UTF-32, a round trip of every byte value through
 * decode and encode, '?' for characters CP1251 has no byte for, and conversion straight to UTF-8.
 */
#include "common/Cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, DecodesCyrillicAndTheIrregularHighHalf) {
    EXPECT_EQ(zlv::decodeCp1251("\xC7\xCB\xC2-\xD0\xC4\xD1"), U"ЗЛВ-РДС");
    EXPECT_EQ(zlv::decodeCp1251("\xE0\xFF\xA8\xB8\xB9\x88"), U"аяЁё№€");
    // The string_view of length 3 keeps the embedded NUL, which a plain literal would end at; the
    // decoded text must keep it too.
    EXPECT_EQ(zlv::decodeCp1251(std::string_view("a\0b", 3)), std::u32string(U"a\0b", 3));
}

TEST(Cp1251, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // This holds only if decoding maps each of the 256 byte values to a character that encoding
    // maps back to the same byte.
    EXPECT_EQ(zlv::encodeCp1251(zlv::decodeCp1251(all)), all);
}

TEST(Cp1251, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(zlv::encodeCp1251(U"Привет, 世界"), "\xCF\xF0\xE8\xE2\xE5\xF2, ??");
}

TEST(Cp1251, QuotesSingleByteTextAsUtf8) {
    EXPECT_EQ(zlv::cp1251ToUtf8("COM \xCF\xEE\xF0\xF2 \xB9\x88"), "COM Порт №€");
}
