// The English scanner's token kinds, kept in every word's toktype.
#pragma once

#include <cstdint>
#include <string>

enum anEnglishLexerToken : int32_t {
  S_ALLDONE = 0, S_NUMBER, S_WORD, S_PUNCT, S_ALPHANUM, S_ENDPUNCT, S_STOP, S_ABBREV, S_ACRONYM, S_CAPLET,
  S_DQUOTE, S_SQUOTE, S_COMMA, S_HYPHEN, S_UPARSED, S_WHITE, S_ESCAPE, S_UNPRINT, S_KEEPI
};

// "S_WORD"; outside 0 to 18 "??? anEnglishLexerToken = N ???".
std::string EnglishLexerTokenImage(int32_t Token);
