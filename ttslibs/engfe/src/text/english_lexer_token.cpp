/*
 * Turns a lexer token's kind into its name as text, handing the number and a table of nineteen
 * names to EnumerationImage, which builds the string.
 */
#include "engfe/text/english_lexer_token.h"

#include "cppbase/images.h"

std::string EnglishLexerTokenImage(int32_t Token) {
  static constexpr const char *Names[] = {
      "S_ALLDONE", "S_NUMBER", "S_WORD",   "S_PUNCT",  "S_ALPHANUM", "S_ENDPUNCT", "S_STOP",
      "S_ABBREV",  "S_ACRONYM", "S_CAPLET", "S_DQUOTE", "S_SQUOTE",   "S_COMMA",    "S_HYPHEN",
      "S_UPARSED", "S_WHITE",  "S_ESCAPE", "S_UNPRINT", "S_KEEPI"};
  return EnumerationImage("anEnglishLexerToken", Names, 19, static_cast<uint32_t>(Token));
}
