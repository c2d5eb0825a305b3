#pragma once
// Text of any character set made into the engine's Latin-1: through UTF-8
// (iconv), then cppbase's Utf8ToLatin1.

#include <cstddef>
#include <string>

#include "cppbase/utf8_text.h"

// True for no charset and for the charsets whose bytes already are Latin-1
// (US-ASCII and ISO-8859-1 under their common names).
bool IsLatin1Charset(const std::string& charset);

// bytes in charset converted to UTF-8. False when the charset is unknown;
// bytes that are not valid in it are left out and counted in dropped.
bool ToUtf8(const std::string& bytes, const std::string& charset, std::string& utf8,
            size_t& dropped);
