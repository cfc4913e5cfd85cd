// platform/win/x11input/x11internal.h: helpers shared by the files of x11input.
#pragma once
#include <string>
#include <string_view>

namespace quillane::win::x11input::detail {

// Appends IN to OUT as valid UTF-8: each invalid or truncated sequence, overlong form, surrogate
// or code point above U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string_view in, std::string& out);
// The code point of the UTF-8 sequence at IN[AT] and its length; -1 (length 1) when invalid.
long DecodeUtf8(std::string_view in, std::size_t at, std::size_t& length);
void AppendCodePoint(long cp, std::string& out);

}  // namespace quillane::win::x11input::detail
