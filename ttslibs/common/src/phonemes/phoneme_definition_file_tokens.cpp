// The scanner's rule actions: each checks its token against the statement
// state of the line, stores what the token contributes and reports what it
// had to repair (Warning) or why it rejected the definition (Error).

#include <cfloat>
#include <cstring>
#include <iomanip>
#include <iostream>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "phonemes/phoneme_definition_file_messages.h"
#include "phonemes/phoneme_definition_scanner.h"

namespace {

// Upper bound for the index in hexQuad, so unicodeField must have room for at least this many
// values. The same constant is the insert of message 25327, which keeps the reported limit and the
// enforced one equal.
constexpr unsigned maximumUnicodeValues = 4;

std::string CharacterText(char character) { return std::string(1, character); }

// The text between the enclosing double quotes of a matched string.
std::string QuotedContent(const char* text, int length) {
  // The length includes both quotes: a match of four characters yields two, and a bare pair of
  // quotes yields an empty string. Below two, the subtraction would go negative and become a huge
  // size_t, so such input gives an empty string.
  return length >= 2 ? std::string(text + 1, static_cast<size_t>(length - 2)) : std::string();
}

}  // namespace

// The base lexer receives the addresses of both streams, so they must stay alive for as long as
// scanning goes on.
aPhonemeDefinitionScanner::aPhonemeDefinitionScanner(std::istream& input, std::ostream& echo,
                                                     const std::string& pathName, bool lexerDebug,
                                                     aPhonemeDefinitionFileResult& result,
                                                     aMessageList& messages)
    : pdflexerFlexLexer(&input, &echo),
      inputField(input),
      pathNameField(pathName),
      lexerDebugField(lexerDebug),
      resultField(result),
      messagesField(messages) {}

// ---- bookkeeping ------------------------------------------------------------

void aPhonemeDefinitionScanner::countMatch(int length) {
  // The start of the match is saved before the position moves past it, because messages name where
  // a token begins. With position 1 and a match of length 4, the token position is 1 and the next
  // match starts at 5.
  tokenPositionField = positionField;
  positionField += static_cast<uint32_t>(length);
}

// Nothing is stored or returned as a token: the call counts it and, in debug mode, traces it. The
// values themselves are kept by the actions that call this.
void aPhonemeDefinitionScanner::makeToken(int code, const char* text, int length) {
  ++tokenCountField;
  if (!lexerDebugField) return;
  std::cerr << "[MAKE_TOKEN " << std::setw(4) << tokenCountField << "] " << std::setw(3)
            << lineField << "." << std::setw(2) << tokenPositionField << " = " << code << ":  ";
  // The end of a line is passed with empty text, so a fixed phrase is shown for it. Other text is
  // written by length, because symbolFound and transcriptionLetter pass the address of a single
  // char with no terminating zero.
  if (code == lineEndToken)
    std::cerr << "-- end of statement --";
  else
    std::cerr.write(text, length);
  std::cerr << '\n';
}

void aPhonemeDefinitionScanner::enterState(aStatementState state) {
  stateField = state;
  if (lexerDebugField) std::cerr << "Entered " << StatementStateImage(state) << '\n';
}

// Marking the line as skipped makes langKeyword and definitionKeyword return at once, so a keyword
// later in an abandoned line cannot start a new statement. The mark lasts until lineEnd resets the
// line kind.
void aPhonemeDefinitionScanner::skipLine() {
  lineKindField = skippedLine;
  conditionField = lineStartScan;
  enterState(beforeKeywordState);
}

std::string aPhonemeDefinitionScanner::positionImage() const {
  return UnsignedImage(tokenPositionField);
}

std::string aPhonemeDefinitionScanner::lineImage() const { return UnsignedImage(lineField); }

// Zero means that no symbol has been read since the last definition keyword; the image is then
// empty instead of a string holding a zero character.
std::string aPhonemeDefinitionScanner::symbolImage() const {
  return symbolField == 0 ? std::string() : CharacterText(symbolField);
}

void aPhonemeDefinitionScanner::issue(uint16_t number, std::string insert1, std::string insert2,
                                      std::string insert3, std::string insert4) {
  messagesField.addMessage(PhonemeDefinitionMessage(number, std::move(insert1), std::move(insert2),
                                                    std::move(insert3), std::move(insert4)));
}

// Position and line fill %(1) and %(2), so callers supply just what the text needs from %(3) on.
// The statement stays active; an action that wants to give it up must call skipLine itself.
void aPhonemeDefinitionScanner::warn(uint16_t number, std::string insert3, std::string insert4) {
  issue(number, positionImage(), lineImage(), std::move(insert3), std::move(insert4));
  repairedField = true;
}

// Unlike warn, this gives up the whole definition, and it must be the last thing an action does,
// since skipLine has already reset the state and scan condition. LANG statements use warn and
// skipLine instead and so do not add to the rejected definitions.
void aPhonemeDefinitionScanner::reject(uint16_t number, std::string insert3, std::string insert4) {
  issue(number, positionImage(), lineImage(), std::move(insert3), std::move(insert4));
  ++resultField.rejectedDefinitions;
  skipLine();
}

// The text between the quotes of a matched string, cut to `maximum`
// characters with the message `tooLongNumber`.
std::string aPhonemeDefinitionScanner::boundedContent(const char* text, int length,
                                                      unsigned maximum, uint16_t tooLongNumber) {
  // The limit applies to the content without its quotes. With a maximum of 4, a match of 8
  // characters holds 6, is reported, and is cut to its first 4.
  std::string content = QuotedContent(text, length);
  if (content.size() > maximum) {
    warn(tooLongNumber, UnsignedImage(maximum));
    content.resize(maximum);
  }
  return content;
}

// ---- every start condition -------------------------------------------------

void aPhonemeDefinitionScanner::controlCharacter(unsigned char character) {
  warn(25303, HexadecimalImage(character, 2, true));
  ++resultField.lexicalErrors;
}

// The line is finished before the reset, while its kind, state and line number still describe the
// statement just read. Raising the line number earlier would make messages from that step point to
// the next line. Positions restart at 1, not 0.
void aPhonemeDefinitionScanner::lineEnd() {
  makeToken(lineEndToken, "", 0);
  finishLine();
  conditionField = lineStartScan;
  enterState(beforeKeywordState);
  lineKindField = noStatementLine;
  ++lineField;
  positionField = 1;
}

// No text is matched at the end of input, so the token position is set by hand. A last line
// without a newline still holds an open statement and is finished here; after a final newline the
// kind is noStatementLine, and nothing is finished twice.
int aPhonemeDefinitionScanner::endOfInput() {
  tokenPositionField = positionField;
  if (lineKindField != noStatementLine && lineKindField != skippedLine) finishLine();
  makeToken(endOfInputToken, "", 0);
  return endOfInputToken;
}

// ---- line start --------------------------------------------------------------

void aPhonemeDefinitionScanner::langKeyword() {
  // Both strings are cleared on each new LANG statement, so a variant from an earlier one cannot
  // be combined with the new language.
  if (lineKindField == skippedLine) return;
  makeToken(langToken, "LANG", 4);
  languageField.clear();
  variantField.clear();
  lineKindField = langLine;
  enterState(afterLangState);
  conditionField = langStatementScan;
}

void aPhonemeDefinitionScanner::definitionKeyword(aLineKind kind) {
  if (lineKindField == skippedLine) return;
  static const char* const keywords[] = {"PHON", "NONPHON", "TONE"};
  // The keyword and the token code are both derived from the distance to phonLine. The line kinds
  // and token codes must therefore run consecutively in the order PHON, NONPHON, TONE; the third
  // kind has distance 2 and picks "TONE".
  const char* keyword = keywords[kind - phonLine];
  makeToken(phonToken + static_cast<int>(kind - phonLine), keyword,
            static_cast<int>(std::strlen(keyword)));
  // The fields are shared by successive definitions, so each is cleared here. Later actions count
  // on this: an omitted insertion string or amplitude simply keeps the empty or 0.0 value set now.
  symbolField = 0;
  featuresField = aPhonemeFeatureSet();
  insertionField.clear();
  amplitudeField = 0.0;
  aspirationField = 0.0;
  for (uint16_t& value : unicodeField) value = 0;
  unicodeIndexField = 0;
  worldbetField.clear();
  repairedField = false;
  lineKindField = kind;
  enterState(afterKeywordState);
  conditionField = symbolScan;
}

void aPhonemeDefinitionScanner::commentWord() { skipLine(); }

// ---- LANG statement ------------------------------------------------------------

void aPhonemeDefinitionScanner::varKeyword() {
  // VAR is accepted just after the language string. In LANG VAR "x" the state is still
  // afterLangState, so the statement is reported and dropped.
  if (stateField != afterLangStringState) {
    warn(25304);
    skipLine();
    return;
  }
  makeToken(varToken, "VAR", 3);
  enterState(afterVarState);
}

void aPhonemeDefinitionScanner::varAtLineEnd() {
  warn(25305);
  skipLine();
}

// The stored value keeps its quotes, unlike insertion strings, which is why a missing closing
// quote is added. The state decides the target: first string language, string after VAR variant.
// Any other string drops the statement, and an unterminated one then gets two messages, 25307 and
// 25308.
void aPhonemeDefinitionScanner::langString(const char* text, int length, bool terminated) {
  std::string value(text, static_cast<size_t>(length));
  if (!terminated) {
    warn(25307);
    value += '"';
  }
  if (stateField == afterLangState) {
    languageField = value;
    enterState(afterLangStringState);
  } else if (stateField == afterVarState) {
    variantField = value;
    enterState(afterVarStringState);
  } else {
    warn(terminated ? 25306 : 25308);
    skipLine();
    return;
  }
  makeToken(stringToken, value.data(), static_cast<int>(value.size()));
}

// ---- symbol ------------------------------------------------------------------

void aPhonemeDefinitionScanner::symbolFound(char symbol, bool beforeEquals) {
  // A vertical bar is accepted as a symbol although it separates features elsewhere. The flag,
  // which picks the message number, also picks the next scan condition: transcription if an equals
  // sign follows, feature list otherwise.
  if (symbol == '|') warn(beforeEquals ? 25309 : 25310);
  makeToken(symbolToken, &symbol, 1);
  symbolField = symbol;
  enterState(afterSymbolState);
  conditionField = beforeEquals ? transcriptionScan : featureListScan;
}

void aPhonemeDefinitionScanner::badSymbol() { reject(25311); }

// ---- feature list ----------------------------------------------------------------

void aPhonemeDefinitionScanner::featureKeyword(const char* text, int length) {
  // The initial value is a mere placeholder that a successful lookup replaces; it is not a default
  // feature.
  aPhonemeFeature feature = isConsonant;
  // The scanner's keyword pattern and the feature table list the same words.
  if (!PhonemeFeatureFromKeyword(text, static_cast<size_t>(length), feature)) {
    badFeature(text[0]);
    return;
  }
  makeToken(static_cast<int>(feature), text, length);
  const std::string keyword(text, static_cast<size_t>(length));
  // Two features in a row mean that the bar between them is missing. The second is still taken, so
  // SILENCE SILENCE gets both 25301 and 25302 and leaves one feature in the set. Calling issue
  // directly means that the repaired flag must be set here.
  if (stateField == afterFeatureState) {
    issue(25301, lineImage(), keyword);
    repairedField = true;
  }
  if (featuresField.contains(feature)) {
    issue(25302, lineImage(), keyword);
    repairedField = true;
  } else {
    featuresField.insert(feature);
  }
  enterState(afterFeatureState);
}

// A surplus bar leaves the state as it was. In VOWEL||SILENCE the second bar gives 25314, and
// SILENCE is then accepted as if one bar had been read.
void aPhonemeDefinitionScanner::featureBar() {
  if (stateField == afterSymbolState) {
    warn(25313);
  } else if (stateField == afterBarState) {
    warn(25314);
  } else {
    makeToken(barToken, "|", 1);
    enterState(afterBarState);
  }
}

void aPhonemeDefinitionScanner::featureComma() {
  if (stateField == afterBarState) warn(25315);
  makeToken(commaToken, ",", 1);
  enterState(afterComma1State);
  conditionField = insertionStringScan;
}

// An equals sign opens a transcription only directly after the symbol; anywhere else in the list
// it is reported and the state is kept.
void aPhonemeDefinitionScanner::featureEquals() {
  if (stateField != afterSymbolState) {
    warn(25312);
    return;
  }
  makeToken(equalsToken, "=", 1);
  enterState(afterEqualsState);
  conditionField = transcriptionScan;
}

void aPhonemeDefinitionScanner::badFeature(char character) {
  reject(25316, CharacterText(character), symbolImage());
}

// ---- transcriptions ----------------------------------------------------------------

void aPhonemeDefinitionScanner::transcriptionEquals() {
  // One character has three valid places: after the symbol, after U and after W. Each leads to its
  // own state, which later tells whether a brace, a hex quad or a Worldbet string may follow.
  switch (stateField) {
    case afterSymbolState: enterState(afterEqualsState); break;
    case afterUState: enterState(afterUEqualsState); break;
    case afterWState: enterState(afterWEqualsState); break;
    default: warn(25322); return;
  }
  makeToken(equalsToken, "=", 1);
}

void aPhonemeDefinitionScanner::leftBrace() {
  if (stateField != afterEqualsState) {
    warn(25317);
    return;
  }
  makeToken(leftBraceToken, "{", 1);
  enterState(afterLeftBraceState);
}

// A letter may open a section after the left brace or after a semicolon. U also sends the next hex
// quad back to the first slot of unicodeField.
void aPhonemeDefinitionScanner::transcriptionLetter(char letter) {
  const bool unicode = letter == 'U';
  if (stateField != afterLeftBraceState && stateField != afterSemiColonState) {
    warn(unicode ? 25320 : 25321);
    return;
  }
  makeToken(unicode ? uToken : wToken, &letter, 1);
  if (unicode) {
    unicodeIndexField = 0;
    enterState(afterUState);
  } else {
    enterState(afterWState);
  }
}

// For U=0041 0042 the first quad goes to slot 0; the second arrives without a comma, gives 25326
// and goes to slot 1. A fifth quad is dropped with 25325 after a comma, or with 25326 and 25327
// without one. The state advances even for a dropped quad, so a following comma, semicolon or
// brace is still accepted.
void aPhonemeDefinitionScanner::hexQuad(const char* text) {
  uint16_t overflowNumber = 25325;
  if (stateField == afterUHexQuadState) {
    warn(25326);
    overflowNumber = 25327;
  } else if (stateField != afterUEqualsState && stateField != afterUCommaState) {
    warn(25328);
    return;
  }
  makeToken(hexQuadToken, text, 4);
  if (unicodeIndexField < maximumUnicodeValues) {
    // Four hexadecimal digits always fit in 16 bits.
    unicodeField[unicodeIndexField++] = static_cast<uint16_t>(HexadecimalValue(std::string(text, 4)));
  } else if (overflowNumber == 25327) {
    warn(25327, UnsignedImage(maximumUnicodeValues));
  } else {
    warn(25325);
  }
  enterState(afterUHexQuadState);
}

void aPhonemeDefinitionScanner::transcriptionComma() {
  if (stateField != afterUHexQuadState) {
    warn(25323);
    return;
  }
  makeToken(commaToken, ",", 1);
  enterState(afterUCommaState);
}

// A section must be complete before a semicolon can end it, so one directly after U= is ignored
// with a warning.
void aPhonemeDefinitionScanner::semicolon() {
  if (stateField != afterUHexQuadState && stateField != afterWStringState) {
    warn(25324);
    return;
  }
  makeToken(semicolonToken, ";", 1);
  enterState(afterSemiColonState);
}

void aPhonemeDefinitionScanner::worldbetString(const char* text, int length) {
  if (stateField != afterWEqualsState) {
    warn(25330);
    return;
  }
  makeToken(worldbetToken, text, length);
  worldbetField = boundedContent(text, length, aPhonemeDefinition::maximumWorldbetLength, 25329);
  enterState(afterWStringState);
}

// A comma before the brace is repaired, and a trailing semicolon passes without a message. An
// empty pair of braces or an unfinished section such as {U=} rejects the definition.
void aPhonemeDefinitionScanner::rightBrace() {
  if (stateField == afterUCommaState) {
    warn(25318);
  } else if (stateField != afterUHexQuadState && stateField != afterWStringState &&
             stateField != afterSemiColonState) {
    reject(25319, symbolImage());
    return;
  }
  makeToken(rightBraceToken, "}", 1);
  enterState(afterRightBraceState);
  conditionField = featureListScan;
}

void aPhonemeDefinitionScanner::badTranscription(char character) {
  reject(25331, CharacterText(character), symbolImage());
}

// ---- insertion string, amplitude, additional aspiration ------------------------

void aPhonemeDefinitionScanner::insertionString(const char* text, int length) {
  if (stateField != afterComma1State) {
    warn(25334);
    return;
  }
  makeToken(stringToken, text, length);
  insertionField = boundedContent(text, length, aPhonemeDefinition::maximumInsertionLength, 25333);
  enterState(afterStringState);
}

// With nothing between the commas the insertion string stays empty, as definitionKeyword left it,
// and scanning moves on to the amplitude.
void aPhonemeDefinitionScanner::insertionComma() {
  if (stateField == afterComma1State) warn(25332);
  makeToken(commaToken, ",", 1);
  enterState(afterComma2State);
  conditionField = amplitudeScan;
}

// The state tells whether the string was still expected (25335) or had already been read (25336).
void aPhonemeDefinitionScanner::badInsertion(char character) {
  reject(stateField == afterComma1State ? 25335 : 25336, CharacterText(character), symbolImage());
}

// A number of the scanner's form converted; out-of-range values are
// reported and become 0.0. Returns false when it was out of range.
bool aPhonemeDefinitionScanner::convertNumber(const char* text, int length, double& value,
                                              uint16_t overflowNumber, uint16_t underflowNumber,
                                              uint16_t impossibleNumber) {
  const std::string number(text, static_cast<size_t>(length));
  try {
    value = RealValue(number);
    return true;
  } catch (const anException& failure) {
    value = 0.0;
    if (failure.kind() == overflowError) {
      warn(overflowNumber, number);
      return false;
    }
    // The library may call a value that underflows to zero unconvertible;
    // the pattern has already made sure that it is a number.
    const bool nonZeroDigit = number.find_first_of("123456789") != std::string::npos;
    // A tiny value such as 0. followed by hundreds of zeros and a 1 contains a nonzero digit, so a
    // format error is taken as underflow. For 0.000 the same error could not be underflow and goes
    // on to the raise below.
    if (failure.kind() == underflowError || (failure.kind() == formatError && nonZeroDigit)) {
      warn(underflowNumber, number);
      return false;
    }
    RaisePhonemeDefinitionError(assertionError, impossibleNumber);
  }
}

void aPhonemeDefinitionScanner::amplitudeNumber(const char* text, int length) {
  if (stateField != afterComma2State) {
    warn(25341);
    return;
  }
  makeToken(numberToken, text, length);
  // The order of the test matters: a failed conversion has already been reported and set to 0.0,
  // so the second test is skipped. A 1 followed by 39 zeros fits a double but exceeds FLT_MAX,
  // about 3.4e38, and is reported here as overflow.
  if (convertNumber(text, length, amplitudeField, 25339, 25340, 25338) && amplitudeField > FLT_MAX) {
    // The amplitude is kept as a 32-bit real.
    warn(25339, std::string(text, static_cast<size_t>(length)));
    amplitudeField = 0.0;
  }
  enterState(afterAmplitudeState);
}

// A missing amplitude needs no assignment, since the field still holds the 0.0 from the start of
// the definition.
void aPhonemeDefinitionScanner::amplitudeComma() {
  if (stateField == afterComma2State) warn(25337);
  makeToken(commaToken, ",", 1);
  enterState(afterComma3State);
  conditionField = aspirationScan;
}

void aPhonemeDefinitionScanner::badAmplitude(char character) {
  reject(stateField == afterComma2State ? 25342 : 25343, CharacterText(character), symbolImage());
}

// The result of the conversion can be ignored because an out-of-range value has already been
// reported and replaced by 0.0; no narrower limit is tested at this point.
void aPhonemeDefinitionScanner::aspirationNumber(const char* text, int length) {
  makeToken(numberToken, text, length);
  convertNumber(text, length, aspirationField, 25345, 25346, 25344);
  enterState(afterAdditionalAspirationState);
}

void aPhonemeDefinitionScanner::badAspiration(char character) {
  reject(stateField == afterComma3State ? 25347 : 25348, CharacterText(character), symbolImage());
}
