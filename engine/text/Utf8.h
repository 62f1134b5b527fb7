#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Text is UTF-8; wherever the game counts, limits or cuts characters it works on code points.
// Malformed bytes decode as U+FFFD, one per byte, so nothing read from outside can stall a loop.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
std::string Encode(char32_t codePoint);
// Appends one code point without a temporary string.
void Append(std::string& out, char32_t codePoint);
size_t Length(std::string_view text);
// The first `count` code points of `text`.
std::string Prefix(std::string_view text, size_t count);

}  // namespace engine::utf8
