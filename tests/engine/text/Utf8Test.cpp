/*
 * Checks that text is measured and cut by code point, and that malformed UTF-8 decodes to U+FFFD
 * instead of being dropped.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using namespace engine;

TEST(Utf8, CountsAndCutsCodePointsNotBytes) {
    // Two Hangul syllables of three bytes each and five ASCII characters: 11 bytes, 7 code points.
    std::string name = "한국 Arms";
    EXPECT_EQ(utf8::Length(name), 7u);
    EXPECT_EQ(utf8::Prefix(name, 2), "한국");
    EXPECT_EQ(utf8::Encode(utf8::Decode(name)), name);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(utf8::Decode("a\xC3"), (std::u32string{U'a', 0xFFFD}));      // truncated sequence
    EXPECT_EQ(utf8::Decode("\xE0\x80\x80"), (std::u32string(3, 0xFFFD)));  // overlong form
    // The literal is split because "b" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(utf8::Decode("\xFF"
                           "b"),
              (std::u32string{0xFFFD, U'b'}));
}
