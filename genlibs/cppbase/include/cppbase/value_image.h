#pragma once
// Text from outside the engine (a client's value or variable name, a file
// name, a line of a set-up file) as a message quotes it: every byte a
// message can show as it is, a control character or a backslash escaped
// (\x01, \t, \\), and of a long text only its start and its length, so
// that no request or file makes a long message or one the message stream
// cannot show.

#include <cstddef>
#include <string>
#include <string_view>

// The characters of a value's image before it is cut short (after a byte,
// never inside an escape).
constexpr size_t valueImageCharacters = 40;
// A file name is shown whole up to a long path's length.
constexpr size_t fileNameImageCharacters = 1024;

// "0.0049", "a\x1b[2J", or "0.000000000000000000000000000000000000000... (65,003 bytes)".
std::string ValueImage(std::string_view value, size_t characters = valueImageCharacters);

// A file name as a message names it: ValueImage with a path's bound.
inline std::string FileNameImage(std::string_view name) { return ValueImage(name, fileNameImageCharacters); }
