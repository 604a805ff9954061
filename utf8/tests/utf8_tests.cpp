/*
 * Tests the UTF-8 functions against tables of byte sequences and code points. Each decoding case
 * keeps the bytes in memory apart from the count the decoder may read, so a character cut short by
 * that count must fail even though its bytes go on. Zero-terminated decoding, whole-buffer
 * checking and encoding at every length boundary are covered too, and each encoded character is
 * read back through utf8_decode.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected result of decoding the first `size` bytes: a start that is not well formed expects
// its lead byte as the code, with length 1.
struct Sized {
    std::string bytes; // what lies in memory
    size_t size;       // how many of them the decoder may read
    uint32_t code;
    int length;
    bool valid;
};

TEST(Utf8Decode, ReadsNoFurtherThanItIsAllowed)
{
    // With E2 82 AC and size 2, the lead byte asks for three bytes, but the third lies at index 2,
    // which is not below the size, so the result is 0xE2, length 1, invalid.
    const Sized cases[] = {
        {"\xC3\xA9", 2, 0xE9, 2, true},
        {"\xC3\xA9", 1, 0xC3, 1, false},           // cut short by the size, not by the bytes
        {"\xE2\x82\xAC", 2, 0xE2, 1, false},
        {"\xF0\x9F\x98\x80", 3, 0xF0, 1, false},
        {"\xF0\x9F\x98\x80", 4, 0x1F600, 4, true},
        {"\xF0\x9F\x98\x80x", 5, 0x1F600, 4, true}, // one character, whatever follows
        {std::string(1, '\0') + "x", 2, 0, 1, true}, // a zero byte is U+0000
        {"x", 0, 0, 0, false},                       // no bytes at all
        {"\xE0\x80\xAF", 3, 0xE0, 1, false},         // overlong
    };
    for (const Sized& c : cases) {
        int length = -1;
        // The outputs start opposite to what is expected, so a decoder that leaves them unwritten
        // fails.
        bool valid = !c.valid;
        EXPECT_EQ(utf8_decode(c.bytes.data(), c.size, &length, &valid), c.code) << c.bytes;
        EXPECT_EQ(length, c.length) << c.bytes;
        EXPECT_EQ(valid, c.valid) << c.bytes;
    }
}

TEST(Utf8Decode, ZeroTerminatedTextEndsAtItsTerminator)
{
    int length = -1;
    bool valid = true;
    EXPECT_EQ(utf8_decode_text("", &length, &valid), 0u);
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(valid);
    EXPECT_EQ(utf8_decode_text(nullptr, &length, &valid), 0u);
    EXPECT_EQ(length, 0);
    // The terminator is the third byte here and is below 0x80, so decoding stops there with the
    // lead byte alone.
    EXPECT_EQ(utf8_decode_text("\xE2\x82", &length, &valid), 0xE2u);
    EXPECT_EQ(length, 1);
    EXPECT_FALSE(valid);
    EXPECT_EQ(utf8_decode_text("\xE2\x82\xAC!", &length, &valid), 0x20ACu);
    EXPECT_EQ(length, 3);
    EXPECT_TRUE(valid);
    // Both out pointers may be null, and the code is still returned.
    EXPECT_EQ(utf8_decode_text("A", nullptr, nullptr), uint32_t('A'));
}

TEST(Utf8Valid, EveryByteMustBelongToAWellFormedCharacter)
{
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {std::string("a\0b", 3), true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"caf\xE9", false},               // Latin-1
        {"ok \xE2\x82", false},           // cut short by the end
        {"\xED\xA0\x80", false},          // an encoded surrogate
        {"\xF4\x90\x80\x80", false},      // above U+10FFFF
        {"\xC0\x80", false},              // overlong zero
        {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
    };
    // utf8_valid advances by each decoded length and fails at the first character that is not
    // valid.
    for (const auto& c : cases)
        EXPECT_EQ(utf8_valid(c.bytes.data(), c.bytes.size()), c.valid) << c.bytes;
}

TEST(Utf8Encode, BoundariesOfEveryLengthReadBackAsTheyWent)
{
    const struct {
        uint32_t code;
        int length; // 0: UTF-8 cannot hold it
    } cases[] = {
        {0, 1},       {0x7F, 1},     {0x80, 2},     {0x7FF, 2},     {0x800, 3},
        {0xD7FF, 3},  {0xD800, 0},   {0xDFFF, 0},   {0xE000, 3},    {0xFFFF, 3},
        {0x10000, 4}, {0x10FFFF, 4}, {0x110000, 0}, {0xFFFFFFFF, 0},
    };
    for (const auto& c : cases) {
        // Prefilled with '?' so that a rejected code can be seen to write nothing.
        char bytes[4] = {'?', '?', '?', '?'};
        ASSERT_EQ(utf8_encode(c.code, bytes), c.length) << std::hex << c.code;
        if (c.length == 0) {
            EXPECT_EQ(std::string(bytes, 4), "????") << "nothing is written for " << std::hex << c.code;
            continue;
        }
        int length = -1;
        bool valid = false;
        EXPECT_EQ(utf8_decode(bytes, size_t(c.length), &length, &valid), c.code) << std::hex << c.code;
        EXPECT_EQ(length, c.length);
        EXPECT_TRUE(valid);
    }
}

} // namespace
