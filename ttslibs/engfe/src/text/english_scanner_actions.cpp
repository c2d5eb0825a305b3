// The English scanner's rule actions: token flags, text rewrites, mode
// escapes, the tags the front end reads itself, and the scanner's messages.

#include <cstring>
#include <iostream>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_modes.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/unit_prefixes.h"
#include "engfe/tagging/sentence_store.h"
#include "text/english_scanner.h"

namespace {

// The no-break space counts as printable although it is tested apart from the graphic class.
// singleCharacter drops whatever fails this test unless raw mode is on.
bool IsPrintable(char c) {
  return HasLatin1Class(c, latin1GraphicClass) || c == ' ' || c == '\xA0';
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// "\!n" field letters in field order; each field is two bits.
constexpr char numberFieldLetters[] = "adfmptoin";
constexpr char numberLevelLetters[] = "oucr";

// The text must be a beginning of the word, not the other way round: "sent" matches "sentence",
// "sentences" does not. Only the text is put in lower case, so the word must be given in lower
// case.
bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
  // An initial part of the word, the empty text included.
  const std::size_t length = std::strlen(prefix);
  if (text.size() > length) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (Latin1LowerCase(text[i]) != prefix[i]) return false;
  return true;
}

// With equal lengths, a match of the beginning is a match of the whole.
bool EqualsIgnoringCase(const std::string& text, const char* word) {
  return text.size() == std::strlen(word) && StartsWithIgnoringCase(text, word);
}

// Levels are indexes into numberLevelLetters, so 2 stands for "c" and 3 for "r". Fields 3, 6 and 8
// are not in the table and keep the level they had.
void SetNumberFields(aNumberMode& mode, unsigned addresses, unsigned phones, unsigned times,
                     unsigned dates, unsigned fractions, unsigned measurements) {
  const struct {
    unsigned field, level;
  } fields[] = {{0, addresses}, {4, phones}, {5, times}, {1, dates}, {2, fractions}, {7, measurements}};
  // The two bits are cleared before the new level is put in; or-ing level 2 onto an old 1 would
  // give 3.
  for (const auto& f : fields) mode = (mode & ~(3u << (2 * f.field))) | (f.level << (2 * f.field));
}

}  // namespace

// The base class gets no streams because LexerInput and LexerOutput replace its reading and
// writing. The trace switch is copied here, so a later change of the front end's field has no
// effect on this scanner.
anEnglishLexer::anEnglishLexer(anEnglishFrontEnd& frontEnd, englex& state)
    : EnglishFlexLexer(static_cast<std::istream*>(nullptr), static_cast<std::ostream*>(nullptr)),
      frontEndField(frontEnd),
      stateField(state),
      traceField(frontEnd.debugTextScannerField) {}

anEnglishLexer::~anEnglishLexer() = default;

// A result of 0 is flex's sign for the end of input. With no buffer to read, the front end is told
// so through endOfInputField as well.
int anEnglishLexer::LexerInput(char* buffer, int size) {
  if (!frontEndField.bufferStartField) {
    frontEndField.endOfInputField = true;
    return 0;
  }
  return static_cast<int>(frontEndField.getBuffer(buffer, size));
}

// Flex hands text that no rule matched to this method. It is reported and goes no further, and a
// negative length is taken as empty text.
void anEnglishLexer::LexerOutput(const char* text, int length) {
  post(37902, warningSeverity,
       "The English front end's lexer unexpectedly found the text \"%(1)\" in its buffer while "
       "processing line %(2) of its input.  This text has been ignored.",
       std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length)), UnsignedImage(line()));
}

// The line is taken before the buffer is dropped, so that dropping it cannot change the number
// reported. Flex does not expect this call to return, and the raised exception sees to that.
void anEnglishLexer::LexerError(const char* text) {
  const std::string lineText = UnsignedImage(line());
  discardBuffer();
  anException(operationError,
              aMessage(37901, fatalErrorSeverity,
                       "The English front end's lexer reported a fatal error; its text is \"%(1)\".  "
                       "This error occurred while processing line %(2) of its input.",
                       TTS_HERE, text != nullptr ? text : "", lineText))
      .raise();
}

// Without a message list the message is dropped and the scan goes on as if it had been posted.
void anEnglishLexer::post(uint16_t number, int severity, const char* text, std::string insert1,
                          std::string insert2, std::string insert3) {
  if (frontEndField.messageListField == nullptr) return;
  frontEndField.messageListField->addMessage(aMessage(number, static_cast<aMessageSeverity>(severity), text,
                                                      TTS_HERE, std::move(insert1), std::move(insert2),
                                                      std::move(insert3)));
}

// Must run before an action rewrites the text, because the position advances by the length matched
// in the input. With the position at 10 and a match of 3 characters, the token starts at 10 and
// the next match at 13, even if rewriteText later leaves one character.
void anEnglishLexer::beginMatch(int ruleLine) {
  ruleLineField = ruleLine;
  stateField.tokenPosition = frontEndField.bufferPositionField;
  if (traceField)
    std::cerr << "--accepting rule at line " << ruleLine << " (yytext is "
              << StringImage(std::string_view(YYText(), static_cast<std::size_t>(YYLeng())))
              << "; position is " << frontEndField.bufferPositionField << ")." << std::endl;
  frontEndField.bufferPositionField += static_cast<uint32_t>(YYLeng());
}

// Takes the text as arguments and moves no position: it reports a step inside a match, not a
// token.
void anEnglishLexer::endOfBuffer(const char* text, int length) {
  if (traceField)
    std::cerr << "--(end of buffer or a NUL) (yytext is "
              << StringImage(std::string_view(text, static_cast<std::size_t>(length < 0 ? 0 : length)))
              << "; position is " << frontEndField.bufferPositionField << ")." << std::endl;
}

// "US$200": the letters alone, so that "$2" is not taken for a writer's tag.
int anEnglishLexer::lettersBeforeAmount() {
  const char* text = YYText();
  // A single capital is no acronym. "US" gives S_ACRONYM, while "A" and "Us" give a proper S_WORD
  // and "us" a common one.
  bool allUpper = YYLeng() > 1;
  for (int i = 0; i < YYLeng() && allUpper; ++i) allUpper = IsLatin1UpperCase(text[i]);
  if (allUpper) return token(S_ACRONYM, ACRONYM | PROPER);
  return token(S_WORD, firstUpper() ? PROPER : COMMON);
}

// Takes back the advance of the latest beginMatch and nothing else: flags, modes and the scanner's
// own buffer stay as they are.
void anEnglishLexer::undoMatch() { frontEndField.bufferPositionField = stateField.tokenPosition; }

int anEnglishLexer::token(int kind, uint32_t flags) {
  stateField.tokenFlags = flags;
  return kind;
}

bool anEnglishLexer::caseInsensitive() const {
  return (stateField.inputMode & caseNotSignificantInputMode) != 0;
}

bool anEnglishLexer::rawOrMath() const {
  return (stateField.inputMode & (rawInputMode | mathInputMode)) != 0;
}

bool anEnglishLexer::firstUpper() const { return IsLatin1UpperCase(YYText()[0]); }

// The first character alone decides the second flag: "B2B" is PROPER, "3D" NUMERIC and "mp3"
// COMMON.
int anEnglishLexer::alphanumeric() {
  const char first = YYText()[0];
  const uint32_t kind = firstUpper() ? PROPER : (first >= '0' && first <= '9') ? NUMERIC : COMMON;
  return token(S_ALPHANUM, ALPHANUM | kind);
}

// The source may lie inside the matched text, as it does for transcription, so the copy must allow
// overlap. The front end's position is not touched, since beginMatch has already counted the full
// match.
void anEnglishLexer::rewriteText(const char* text, int length) {
  // Always shorter than the match, so it stays inside the matched text.
  std::memmove(yytext, text, static_cast<std::size_t>(length));
  yytext[length] = '\0';
  yyleng = length;
}

// With rewrite set, a longer spelling of the quote reaches the reader of the token as the plain
// one-character quote.
int anEnglishLexer::doubleQuote(bool rewrite) {
  if (rewrite) rewriteText("\"", 1);
  return token(S_DQUOTE, TRANSPUNCT | PUNCT);
}

int anEnglishLexer::lineEnd() {
  rewriteText("\n", 1);
  // In line mode a line end closes the sentence, whatever indentation follows.
  if (stateField.lineMode) return token(S_STOP, NEWLINE);
  uint32_t flags = NEWLINE;
  // An indented next line is marked as wide white space in place of a plain line end. One tab or
  // four blanks reach the limit of 4; raw mode keeps NEWLINE.
  if ((stateField.inputMode & rawInputMode) == 0 && bufferedBlanksAfterMatch() >= 4) flags = MUCHOWHITE;
  return token(S_WHITE, flags);
}

// One blank gives SPACE, two give SPACES, and three, or a tab anywhere, give MUCHOWHITE. Blanks
// after a tab cannot lower the result, and other characters leave it unchanged.
int anEnglishLexer::white() {
  uint32_t flags = 0;
  for (int i = 0; i < YYLeng(); ++i) {
    const char c = YYText()[i];
    if (c == '\t')
      flags = MUCHOWHITE;
    else if (c == ' ')
      flags = flags == 0 ? SPACE : flags == SPACE ? SPACES : MUCHOWHITE;
  }
  return token(S_WHITE, flags);
}

// Changes the mode first and then chooses the result: a stop token where the escape also ends the
// sentence, otherwise the common ending after the switch. A caller must treat -1 as "no token" and
// scan on.
int anEnglishLexer::modeEscape(aModeEscape escape) {
  anInputMode& mode = stateField.inputMode;
  switch (escape) {
    case acronymSpellOnEscape: mode |= acronymSpellInputMode; break;
    case acronymSpellOffEscape: mode &= ~acronymSpellInputMode; break;
    case breakEscape: return S_STOP;
    case caseSignificantEscape: mode &= ~caseNotSignificantInputMode; break;
    case caseInsignificantEscape: mode |= caseNotSignificantInputMode; break;
    case printSettingsEscape:
      std::cerr << "*************** CURRENT VEDOR SETTINGS ***************\n";
      PrintInputModes(mode, std::cerr, false);
      PrintNumberModes(stateField.numberMode, std::cerr, "");
      std::cerr << "******************************************************\n" << std::flush;
      break;
    // Returns at once, so the raw mode test after the switch is not applied to the restored modes.
    case defaultsEscape:
      mode = defaultInputModeValue;
      stateField.numberMode = defaultNumberMode;
      return -1;
    case printVersionEscape:
      std::cerr << "VEDOR VERSION:                   2.5.210\n"
                << "Based on original source dated:  Tue Nov 10 12:11:13 EST 1992\n"
                << "Using modified source dated:     Tue Aug  3 10:17:01 EST 1999\n"
                // The description ends in its own line end.
                << stateField.patternRules.description()
                << std::flush;
      break;
    case abbreviationsOnEscape: mode |= abbreviationExpansionInputMode; break;
    case abbreviationsOffEscape: mode &= ~abbreviationExpansionInputMode; break;
    case alphabeticTerseEscape: mode &= ~verboseAlphabeticHyphenInputMode; break;
    case alphabeticVerboseEscape: mode |= verboseAlphabeticHyphenInputMode; break;
    case numericTerseEscape: mode &= ~verboseNumericHyphenInputMode; break;
    case numericVerboseEscape: mode |= verboseNumericHyphenInputMode; break;
    case mathOnEscape: mode |= mathInputMode; break;
    case mathOffEscape: mode &= ~mathInputMode; break;
    case numberModeEscape: {
      // The field letter stands at index 3 and the level letter at index 4, and the rule must have
      // matched a letter from each list. For "\!npr", "p" is at 4 and "r" at 3, so the shift is 8
      // and the bits put in are 3 << 8.
      const unsigned shift = 2 * static_cast<unsigned>(std::strchr(numberFieldLetters, YYText()[3]) - numberFieldLetters);
      const unsigned level = static_cast<unsigned>(std::strchr(numberLevelLetters, YYText()[4]) - numberLevelLetters);
      stateField.numberMode = (stateField.numberMode & ~(3u << shift)) | (level << shift);
      break;
    }
    case proofOnEscape: mode |= proofInputMode; return S_STOP;
    case proofOffEscape: mode &= ~proofInputMode; return S_STOP;
    case properNameEscape: mode |= properNameInputFlag; break;
    // Switching raw mode on or off yields a stop flagged IGNORE_TOKEN, unlike the other stops
    // here.
    case rawOnEscape: mode |= rawInputMode; return token(S_STOP, IGNORE_TOKEN);
    case rawOffEscape: mode &= ~rawInputMode; return token(S_STOP, IGNORE_TOKEN);
    case spellOnEscape: mode |= spellInputMode; return S_STOP;
    case spellOffEscape: mode &= ~spellInputMode; return S_STOP;
  }
  // In raw mode the escape is still carried out, but its own text is also returned as a word.
  if (mode & rawInputMode) return token(S_WORD, COMMON);
  return -1;
}

int anEnglishLexer::transcription() {
  // Two characters at either end are delimiters, so the match must be at least four long. Blanks
  // inside them are trimmed before the test for emptiness.
  const char* begin = YYText() + 2;
  const char* end = YYText() + YYLeng() - 2;
  while (begin < end && IsBlankOrTab(*begin)) ++begin;
  while (end > begin && IsBlankOrTab(end[-1])) --end;
  if (begin == end) {
    post(37903, warningSeverity,
         "[En%(a)glishFrontEnd.Lexer] The token \"%(1)\" in line %(2), which has the syntactic form of a "
         "phonetic transcription, contains no phoneme characters.  It has therefore been ignored.",
         std::string(YYText(), static_cast<std::size_t>(YYLeng())), UnsignedImage(line()));
    return -1;
  }
  rewriteText(begin, static_cast<int>(end - begin));
  return token(S_ESCAPE, PHONETIC);
}

// The letter after the first character tells the two apart. A reset restores the input and number
// modes but leaves lineMode alone; in both cases the text is returned unchanged as an escape.
int anEnglishLexer::emphasisOrReset() {
  if (Latin1LowerCase(YYText()[1]) == 'r') {
    stateField.inputMode = defaultInputModeValue;
    stateField.numberMode = defaultNumberMode;
  }
  return token(S_ESCAPE, 0);
}

// The name length counts everything before the value. For "\Pau=500\" it is 5, and 9 - 5 - 1
// leaves the three characters "500".
std::string anEnglishLexer::tagValue(int nameLength) const {
  return std::string(YYText() + nameLength, static_cast<std::size_t>(YYLeng() - nameLength - 1));
}

// Number levels and line mode are set independently: "address" does not end line mode, and "line"
// leaves the numbers alone. An empty value fails the whole-word tests and then counts as a
// beginning of "sentence", so it turns line mode off.
void anEnglishLexer::contextTag() {
  const std::string value = tagValue(5);
  aNumberMode& numbers = stateField.numberMode;
  if (EqualsIgnoringCase(value, "unknown"))
    SetNumberFields(numbers, 2, 2, 2, 2, 2, 2);
  else if (EqualsIgnoringCase(value, "address"))
    SetNumberFields(numbers, 3, 3, 2, 2, 2, 2);
  else if (EqualsIgnoringCase(value, "numbers"))
    SetNumberFields(numbers, 2, 2, 3, 3, 2, 3);
  else if (EqualsIgnoringCase(value, "line"))
    stateField.lineMode = true;
  else if (StartsWithIgnoringCase(value, "sentence"))
    stateField.lineMode = false;
  else
    post(37904, informationSeverity,
         "[En%(a)glishFrontEnd.Lexer] The value \"%(1)\" specified for the \"\\Ctx=...\\\" SAPI control "
         "tag in line %(2) of the input was not recognized.  The control tag has therefore been ignored.",
         value, UnsignedImage(line()));
}

// Both branches just post a message. The value is split at its first "=", so any later one belongs
// to the transcription.
void anEnglishLexer::pronunciationTag() {
  const std::string value = tagValue(5);
  const std::size_t equals = value.find('=');
  if (equals == std::string::npos)
    post(37905, warningSeverity,
         "[En%(a)glishFrontEnd.Lexer] The value \"%(1)\" specified for the \"\\Prn=...\\\" SAPI control "
         "tag in line %(2) does not conform to the syntax%(b)   \\Prn=word=transcription\\%(b)The control "
         "tag has therefore been ignored.  [Even if it were valid, it would still have been ignored, as "
         "the English front end does not currently support \\Prn=...\\ control tags.]",
         value, UnsignedImage(line()));
  else
    post(37906, informationSeverity,
         "[En%(a)glishFrontEnd.Lexer] The English front end does not currently support the SAPI control "
         "tag \"\\Prn=%(1)=%(2)\\\" occurring in line %(3) of the input.  The control tag has therefore "
         "been ignored.",
         value.substr(0, equals), value.substr(equals + 1), UnsignedImage(line()));
}

// Turns a pause into the same kind of token as a phonetic transcription: "\Pau=500\" becomes
// "*[500]". Values that yield no pause return -1, and the scan goes on after the tag.
int anEnglishLexer::pauseTag() {
  static constexpr const char* tooLarge =
      "[En%(a)glishFrontEnd.Lexer] The value \"%(1)\" specified for the \"\\Pau=...\\\" SAPI control tag "
      "in line %(2) is greater than %(3), the maximum value supported in this implementation.  The "
      "control tag has therefore been ignored.";
  const std::string value = tagValue(5);
  uint32_t pause = 0;
  try {
    pause = UnsignedValue(value);
  } catch (const anException& failure) {
    // A malformed number and one too big to convert are the user's mistakes and are posted;
    // another kind of failure is raised as fatal.
    if (failure.kind() == formatError)
      post(37908, errorSeverity,
           "[En%(a)glishFrontEnd.Lexer] The value \"%(1)\" specified for the \"\\Pau=...\\\" SAPI "
           "control tag in line %(2) is not an unsigned decimal integer.  The control tag has therefore "
           "been ignored.",
           value, UnsignedImage(line()));
    else if (failure.kind() == overflowError)
      post(37909, errorSeverity, tooLarge, value, UnsignedImage(line()), "30000");
    else
      anException(unexpectedResultError,
                  aMessage(37910, fatalErrorSeverity, "unexpected TTS exception", TTS_HERE))
          .raise();
    return -1;
  }
  // Reached by values that convert but exceed the limit; 30000 itself is accepted. The wording is
  // that of the overflow case, under a different message number.
  if (pause > 30000) {
    post(37907, errorSeverity, tooLarge, value, UnsignedImage(line()), "30000");
    return -1;
  }
  // A pause of zero is valid, so it disappears without a message.
  if (pause == 0) return -1;
  const std::string text = "*[" + UnsignedImage(pause) + "]";
  rewriteText(text.c_str(), static_cast<int>(text.size()));
  return token(S_ESCAPE, PHONETIC);
}

void anEnglishLexer::englishTag() {
  post(37911, informationSeverity,
       "[En%(a)glishFrontEnd.Lexer] The English front end does not currently support the SAPI control tag "
       "\"\\Eng...\\\" occurring in line %(1) of the input.  The control tag has therefore been ignored.",
       UnsignedImage(line()));
}

// "\xB5s", "\xB5g": the micro sign and a unit after it are one word; the
// sign before other letters ("\xB5sec" is no "\xB5s" and "ec") stays apart.
bool anEnglishLexer::microUnit() const {
  // The expansion is scratch space; the answer is whether one was found.
  char expansion[40];
  return PrefixedUnitExpansion(YYText(), expansion, sizeof expansion);
}

// An unprintable character becomes a token in raw mode and is otherwise skipped, though beginMatch
// has still counted it in the position.
int anEnglishLexer::singleCharacter() {
  const char c = YYText()[0];
  if (!IsPrintable(c)) {
    if (stateField.inputMode & rawInputMode) return token(S_UNPRINT, 0);
    return -1;
  }
  if (c == '\'') return token(S_SQUOTE, PUNCT | TRANSPUNCT);
  if (c == '(' || c == ')') return token(S_PUNCT, PUNCT | TRANSPUNCT);
  return token(S_PUNCT, PUNCT);
}

// No beginMatch precedes the end of input, so the token's position is set here. Kind 0 is flex's
// own value for the end.
int anEnglishLexer::endOfInput() {
  stateField.tokenPosition = frontEndField.bufferPositionField;
  if (traceField)
    std::cerr << "--EOF (start condition " << ((yy_start - 1) / 2) << ") (yytext is \"\"; position is "
              << frontEndField.bufferPositionField << ")." << std::endl;
  // Text a later packet adds is read by the next call.
  discardBuffer();
  return token(0, 0);
}
