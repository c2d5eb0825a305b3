#pragma once
// Text of any character set made into the engine's Latin-1: through UTF-8,
// with the usual typographic characters spelled in Latin-1 and the rest
// left out (and counted, so that the caller can warn).

#include <cstddef>
#include <string>

// True for no charset and for the charsets whose bytes already are Latin-1
// (US-ASCII and ISO-8859-1 under their common names).
bool IsLatin1Charset(const std::string& charset);

// bytes in charset converted to UTF-8. False when the charset is unknown;
// bytes that are not valid in it are left out and counted in dropped.
bool ToUtf8(const std::string& bytes, const std::string& charset, std::string& utf8,
            size_t& dropped);

// UTF-8 to Latin-1: characters beyond Latin-1 get their plain spelling
// (quotes, dashes, ellipsis, ...), invisible ones vanish, others are left
// out and counted in dropped, as are invalid sequences.
std::string Utf8ToLatin1(const std::string& utf8, size_t& dropped);

// True when text holds a byte above 127 and is valid UTF-8 throughout.
bool IsUtf8WithNonAscii(const std::string& text);

// One code point appended to utf8 in UTF-8.
void AppendUtf8(std::string& utf8, char32_t code);
