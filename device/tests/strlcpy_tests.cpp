/*
 * Checks m2200::strlcpy and m2200::strlcat. Their result counts the characters that end up in the
 * buffer, not the length that was attempted: "hello" into size 5 gives "hell" and 4. Both must
 * copy at most size - 1 characters and end the text with a terminator, and a size of zero must
 * leave the buffer untouched.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "strlcpy.h"

TEST(Strlcpy, CopiesAtMostSizeMinusOneAndCountsWhatItCopied) {
    const struct {
        const char *source;
        size_t size;
        const char *expected;
        size_t result;
    } cases[] = {
        {"hello", 10, "hello", 5},
        {"hello", 6, "hello", 5},
        {"hello", 5, "hell", 4},
        {"hello", 1, "", 0},
        {"", 4, "", 0},
    };
    for (const auto &c : cases) {
        char buffer[16];
        // Filling with 'x' means a missing terminator would show up as trailing x's in
        // EXPECT_STREQ.
        memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(m2200::strlcpy(buffer, c.source, c.size), c.result) << c.source << " " << c.size;
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(Strlcpy, SizeZeroWritesNothing) {
    char buffer[4] = "abc";
    // With size 0 the result is 0, and not even a terminator is written.
    EXPECT_EQ(m2200::strlcpy(buffer, "zz", 0), 0u);
    EXPECT_STREQ(buffer, "abc");
}

TEST(Strlcat, AppendsWithinTheBuffer) {
    const struct {
        const char *start, *tail;
        size_t size;
        const char *expected;
        size_t result;
    } cases[] = {
        {"ab", "cd", 10, "abcd", 4},
        {"ab", "cdef", 5, "abcd", 4},
        {"abcd", "x", 5, "abcd", 4},  // already full: nothing appended
        {"", "xyz", 3, "xy", 2},
    };
    // The result is the final length in the buffer. {"ab", "cdef", 5} fits two of the four tail
    // characters, giving "abcd" and 4.
    for (const auto &c : cases) {
        char buffer[16];
        strcpy(buffer, c.start);
        EXPECT_EQ(m2200::strlcat(buffer, c.tail, c.size), c.result) << c.start << "+" << c.tail;
        EXPECT_STREQ(buffer, c.expected);
    }
    char buffer[4] = "abc";
    // Size 0 returns 0, not the buffer's existing length of 3, and appends nothing.
    EXPECT_EQ(m2200::strlcat(buffer, "d", 0), 0u);
    EXPECT_STREQ(buffer, "abc");
}
