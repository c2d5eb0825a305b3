#pragma once
// A client's value (or variable name) as a message quotes it: every byte a
// message can show as it is, a control character or a backslash escaped
// (\x01, \t, \\), and of a long value only its start and its length, so
// that no request makes a long message or one the message stream cannot
// show.

#include <cstddef>
#include <string>
#include <string_view>

// The characters of a value's image before it is cut short (after a byte,
// never inside an escape).
constexpr size_t valueImageCharacters = 40;

// "0.0049", "a\x1b[2J", or "0.000000000000000000000000000000000000000... (65,003 bytes)".
std::string ValueImage(std::string_view value);
