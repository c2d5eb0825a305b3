#pragma once
// The English scanner: a flex scanner (prefix "English") over the front
// end's unread text. Each call of yylex returns one token kind, leaves the
// token's text in the scanner's buffer and its flags and start position in
// englex's scanner state; mode escapes and the tags the front end reads
// itself are carried out on the way.

#include <cstdint>
#include <string>

#ifndef ENGLISH_SCANNER_GENERATED
#undef yyFlexLexer
#define yyFlexLexer EnglishFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

class anEnglishFrontEnd;
class englex;

// The mode escapes "\!xx" that the scanner carries out.
enum aModeEscape : uint8_t {
  acronymSpellOnEscape, acronymSpellOffEscape, breakEscape, caseSignificantEscape,
  caseInsignificantEscape, printSettingsEscape, defaultsEscape, printVersionEscape,
  abbreviationsOnEscape, abbreviationsOffEscape, alphabeticTerseEscape, alphabeticVerboseEscape,
  numericTerseEscape, numericVerboseEscape, mathOnEscape, mathOffEscape, numberModeEscape,
  proofOnEscape, proofOffEscape, properNameEscape, rawOnEscape, rawOffEscape, spellOnEscape,
  spellOffEscape
};

class anEnglishLexer : public EnglishFlexLexer {
 public:
  anEnglishLexer(anEnglishFrontEnd& frontEnd, englex& state);
  ~anEnglishLexer() override;
  anEnglishLexer(const anEnglishLexer&) = delete;
  anEnglishLexer& operator=(const anEnglishLexer&) = delete;

  // The next token kind (anEnglishLexerToken).
  int yylex() override;
  // Forgets all buffered text and matcher state; line numbers start again.
  void reset();
  // The line the scanner is in, as the messages report it.
  uint32_t line() const { return static_cast<uint32_t>(yylineno); }

 protected:
  int LexerInput(char* buffer, int size) override;
  void LexerOutput(const char* text, int length) override;
  // Every flex failure becomes message 37901, thrown; the buffered text is
  // dropped first so that the next call goes on with the rest of the input.
  void LexerError(const char* text) override;

 private:
  // Rule helpers; a result below 0 means "no token, scan on".
  void beginMatch(int ruleLine);
  // The trace line of the scanner's end-of-buffer action, with the text
  // matched so far.
  void endOfBuffer(const char* text, int length);
  void undoMatch();
  int token(int kind, uint32_t flags);
  int lettersBeforeAmount();
  bool caseInsensitive() const;
  bool rawOrMath() const;
  bool firstUpper() const;
  int alphanumeric();
  int doubleQuote(bool rewrite);
  int lineEnd();
  int white();
  int modeEscape(aModeEscape escape);
  int transcription();
  int emphasisOrReset();
  void contextTag();
  void pronunciationTag();
  int pauseTag();
  void englishTag();
  int singleCharacter();
  bool microUnit() const;
  int endOfInput();

  // Characters after the match already buffered: blanks count 1, a tab 4;
  // stops at 4 or at any other character.
  unsigned bufferedBlanksAfterMatch() const;
  // Nothing follows the match: the text has ended (the scanner read on
  // past a match before taking it, so an empty rest is the text's end).
  bool matchEndsText() const;
  void discardBuffer();
  // The tag's value: the text between "=" (or the character after the
  // name) and the closing backslash.
  std::string tagValue(int nameLength) const;
  void rewriteText(const char* text, int length);
  void post(uint16_t number, int severity, const char* text, std::string insert1 = {},
            std::string insert2 = {}, std::string insert3 = {});
  void trace(const char* what) const;

  anEnglishFrontEnd& frontEndField;
  englex& stateField;
  bool traceField;
  int ruleLineField = 0;
};
