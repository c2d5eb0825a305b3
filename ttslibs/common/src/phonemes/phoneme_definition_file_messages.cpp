/*
 * Keeps the reader's numbered texts in one constant table and turns a number plus up to four
 * strings into a message, or into a thrown exception. Recoverable findings take the first path:
 * the scanner's issue function asks for a message and adds it to its message list, and scanning
 * goes on. Findings that end the work take the second path, which builds the message the same way
 * and then raises it. Nothing here changes at run time, so calls need no set order. The number,
 * the severity letter and the placeholders of an entry must agree with the code that uses that
 * number.
 */
#include "phonemes/phoneme_definition_file_messages.h"

#include "message_table.h"

namespace {

// W goes with the numbers that the scanner passes to its warn function, which leaves the count of
// rejected definitions alone. The severity here only labels the message; the flow is decided by
// the function called. Number 25304, for example, is a W entry, yet varKeyword skips the rest of
// the line after warning, while after 25312 featureEquals simply returns and the definition
// continues. Changing a letter in the table therefore changes what is reported but not what the
// scanner keeps. When an entry moves between W and E, check the calling action as well.
constexpr aMessageSeverity W = warningSeverity;
// E goes with the numbers that the scanner passes to its reject function, such as 25311 or 25316,
// which counts a rejected definition and skips the line. The letter does not bring this about by
// itself. Some E texts announce a smaller loss: 25365 deletes one character from an insertion
// string, 25388 removes one feature, and 25369 says that processing continues without a required
// definition. Read the text of an entry, not just its letter, to learn what became of the
// definition.
constexpr aMessageSeverity E = errorSeverity;
// F marks entries meant for RaisePhonemeDefinitionError, which throws instead of adding to the
// message list. Their texts use no placeholder beyond %(2), since that function takes just two
// inserts: 25399 needs both, 25363 needs one, and 25338 needs none. A new F text that used %(3)
// would get an empty string there. Numbers 25338 and 25344 are the ones convertNumber raises when
// a number that matched the scanner's pattern fails to convert for a reason other than overflow or
// underflow.
constexpr aMessageSeverity F = fatalErrorSeverity;

// Ordered by number. Most texts say "Error" whatever their severity: a
// Warning marks a repaired line, an Error a rejected one.
constexpr aMessageTableEntry messageTable[] = {
    {25301, W, "*** %(a)Error in the feature set in line %(1):%(b)a vertical bar has been assumed before feature \"%(2)\"."},
    {25302, W, "*** %(a)Error in the feature set in line %(1):%(b)feature \"%(2)\" occurs more than once in the feature set.  The respecification has been ignored."},
    {25303, W, "*** %(a)Error in position %(1) of line %(2):%(b)substituted a blank for the control character %(3)."},
    {25304, W, "*** %(a)Error in position %(1) of line %(2):%(b)a mispositioned VAR keyword appears in a LANG statement.  The correct syntax is%(b)    LANG string [VAR string]%(b)The malformed LANG statement has been ignored."},
    {25305, W, "*** %(a)Error in position %(1) of line %(2):%(b)the VAR keyword terminates a LANG statement.  The correct syntax is%(b)    LANG string [VAR string]%(b)The malformed LANG statement has been ignored."},
    {25306, W, "*** %(a)Error in position %(1) of line %(2):%(b)a mispositioned string appears in a LANG statement.  The correct syntax is%(b)    LANG string [VAR string]%(b)The malformed LANG statement has been ignored."},
    {25307, W, "*** %(a)Error in position %(1) of line %(2):%(b)an unterminated string appears at end of a LANG statement.  A terminating quote has been assumed before the end of the line."},
    {25308, W, "*** %(a)Error in position %(1) of line %(2):%(b)a mispositioned string appears in a LANG statement.The correct syntax is%(b)    LANG string [VAR string]%(b)The malformed LANG statement has been ignored."},
    {25309, W, "*** %(a)Error in position %(1) of line %(2):%(b)a vertical bar appears as a phoneme character.  This invalid usage has been accepted."},
    {25310, W, "*** %(a)Error in position %(1) of line %(2):%(b)a vertical bar appears as a phoneme character.  This invalid usage has been accepted."},
    {25311, E, "*** %(a)Error in position %(1) of line %(2):%(b)unexpected text occurs where a phoneme character was expected.  The definition has been rejected."},
    {25312, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous equals sign appears in a feature list.  The extraneous equals sign has been ignored."},
    {25313, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous vertical bar starts a feature list.  The extraneous vertical bar has been ignored."},
    {25314, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous vertical bar follows another vertical bar.  The extraneous vertical bar has been ignored."},
    {25315, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous vertical bar occurs at the end of the feature set.  The extraneous vertical bar has been ignored."},
    {25316, E, "*** %(a)Error in position %(1) of line %(2):%(b)expected a feature, a vertical bar, or a comma, but found \"%(3)\".  The definition for symbol \"%(4)\" has been rejected."},
    {25317, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous left brace appears in a transcription specification.  The extraneous left brace has been ignored."},
    {25318, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous comma appears at the end of a Unicode transcription.  The extraneous comma has been ignored."},
    {25319, E, "*** %(a)Error in position %(1) of line %(2):%(b)an unexpected right brace appears in a transcription specification.  The definition for symbol \"%(3)\" has been rejected."},
    {25320, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous \"U\" appears in a transcription specification.  The extraneous letter has been ignored."},
    {25321, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous \"W\" appears in a transcription specification.  The extraneous letter has been ignored."},
    {25322, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous equals sign appears in a transcription specification.  The extraneous equals sign has been ignored."},
    {25323, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous comma appears in a transcription specification.  The extraneous comma has been ignored."},
    {25324, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous semi-colon appears in a transcription specification.  The extraneous semi-colon has been ignored."},
    {25325, W, "*** %(a)Error in position %(1) of line %(2):%(b)the Unicode transcription is too long.  The excess Unicode characters have been ignored."},
    {25326, W, "*** %(a)Error in position %(1) of line %(2):%(b)a comma is missing after a hex quad in a Unicode transcription.  A comma has been inserted before the hex quad."},
    {25327, W, "*** %(a)Error in position %(1) of line %(2):%(b)the Unicode transcription is too long:  it can contain at most %(3) Unicode characters.  The excess Unicode characters have been ignored."},
    {25328, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous hex quad appears in a transcription specification.  The extraneous hex quad has been ignored."},
    {25329, W, "*** %(a)Error in position %(1) of line %(2):%(b)the Worldbet transcription is too long:  it can contain at most %(3) Worldbet characters.  The excess Worldbet characters have been ignored."},
    {25330, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous Worldbet string appears in a transcription specification.  The extraneous Worldbet string has been ignored."},
    {25331, E, "*** %(a)Error in position %(1) of line %(2):%(b)in a transcription specification, found the unexpected text \"%(3)\".  The definition for symbol \"%(4)\" has been rejected."},
    {25332, W, "*** %(a)Error in position %(1) of line %(2):%(b)an insertion string is missing between the commas.  An empty insertion string has been inserted."},
    {25333, W, "*** %(a)Error in position %(1) of line %(2):%(b)the insertion string is too long:  it can contain at most %(3) characters.  The excess characters have been ignored."},
    {25334, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous string follows the insertion string.  The extraneous string has been ignored."},
    {25335, E, "*** %(a)Error in position %(1) of line %(2):%(b)found the unexpected text \"%(3)\" where an insertion string was expected.  The definition for symbol \"%(4)\" has been rejected."},
    {25336, E, "*** %(a)Error in position %(1) of line %(2):%(b)found the unexpected text \"%(3)\" after the insertion string.  The definition for symbol \"%(4)\" has been rejected."},
    {25337, W, "*** %(a)Error in position %(1) of line %(2):%(b)an amplitude is missing between the commas.  The amplitude 0.0 has been inserted."},
    {25338, F, "impossible"},
    {25339, W, "*** %(a)Error in position %(1) of line %(2):%(b)overflow occurred when converting \"%(3)\".  The amplitude has been set to zero."},
    {25340, W, "*** %(a)Error in position %(1) of line %(2):%(b)underflow occurred when converting \"%(3)\".  The amplitude has been set to zero."},
    {25341, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous fixed-point number follows the amplitude.  The extraneous number has been ignored."},
    {25342, E, "*** %(a)Error in position %(1) of line %(2):%(b)found the unexpected text \"%(3)\" where an amplitude was expected.  The definition for symbol \"%(4)\" has been rejected."},
    {25343, E, "*** %(a)Error in position %(1) of line %(2):%(b)found the unexpected text \"%(3)\"after an amplitude.  The definition for symbol \"%(4)\" has been rejected."},
    {25344, F, "impossible"},
    {25345, W, "*** %(a)Error in position %(1) of line %(2):%(b)overflow occurred when converting \"%(3)\".  The additional aspiration has been set to zero."},
    {25346, W, "*** %(a)Error in position %(1) of line %(2):%(b)underflow occurred when converting \"%(3)\".  The additional aspiration has been set to zero."},
    {25347, E, "*** %(a)Error in position %(1) of line %(2):%(b)found the unexpected text \"%(3)\" where an additional aspiration value was expected.  The definition for symbol \"%(4)\" has been rejected."},
    {25348, E, "*** %(a)Error in position %(1) of line %(2):%(b)found the unexpected text \"%(3)\"after an additional aspiration value.  The definition for symbol \"%(4)\" has been rejected."},
    {25349, F, "LineKind is \"%(1)\"."},
    {25352, W, "*** %(a)Error in line %(1):%(b)feature \"%(2)\" is incompatible with a CONSONANT phoneme definition.  The feature has been deleted from the definition."},
    {25353, W, "*** %(a)Error in line %(1):%(b)feature \"%(2)\" is incompatible with a NONPHON phoneme definition.  The feature has been deleted from the definition."},
    {25354, W, "*** %(a)Error in line %(1):%(b)feature \"%(2)\" is incompatible with a PHON phoneme definition.  The feature has been deleted from the definition."},
    {25355, W, "*** %(a)Error in line %(1):%(b)feature \"%(2)\" is incompatible with a SILENCE phoneme definition.  The feature has been deleted from the definition."},
    {25356, W, "*** %(a)Error in line %(1):%(b)feature \"%(2)\" is incompatible with a TONE phoneme definition.  The feature has been deleted from the definition."},
    {25357, W, "*** %(a)Error in line %(1):%(b)feature \"%(2)\" is incompatible with a VOWEL phoneme definition.  The feature has been deleted from the definition."},
    {25358, F, "Conflict is \"%(1)\"."},
    {25359, E, "*** %(a)Error in position %(1) of line %(2):%(b)the canonical boundary symbol (\"%(3)\") must appear in a NONPHON definition.  The definition for symbol \"%(4)\" has been rejected."},
    {25360, E, "*** %(a)Error in position %(1) of line %(2):%(b)the canonical boundary symbol (\"%(3)\") must be defined with the BOUNDARY feature.  The definition for symbol \"%(4)\" has been rejected."},
    {25361, E, "*** %(a)Error in position %(1) of line %(2):%(b)the canonical silence symbol (\"%(3)\") must appear in a PHON definition.  The definition for symbol \"%(4)\" has been rejected."},
    {25362, E, "*** %(a)Error in position %(1) of line %(2):%(b)the canonical silence symbol (\"%(3)\") must be defined with the SILENCE feature.  The definition for symbol \"%(4)\" has been rejected."},
    {25363, F, "PDFLexer could not open \"%(1)\" for binary input"},
    {25364, F, "PDFLexer could not find any valid phoneme definitions in \"%(1)\"."},
    {25365, E, "*** %(a)Error:  the character %(1) in the insertion string for symbol %(2) is not defined as a phoneme character elsewhere in this phoneme definition file.  This character has therefore been deleted from the insertion string; this may lead to subsequent errors."},
    {25366, W, "*** %(a)Warning:  no language information appeared in a \"LANG ... VAR ...\" statement."},
    {25367, W, "*** %(a)Warning:  no definition for the canonical boundary symbol ('%(1)')%(b)appeared in a NONPHON statement.  The default definition%(b)   NONPHON %(1) BOUNDARY%(b)has therefore been added to the phoneme inventory."},
    {25368, W, "*** %(a)Warning:  no definition for the canonical silence symbol ('%(1)')%(b)appeared in a PHON statement.  The default definition%(b)   PHON %(1) SILENCE, \"\", 3.00%(b)has therefore been added to the phoneme inventory."},
    {25369, E, "*** %(a)Error:  no definition for the primary stress symbol appeared in any NONPHON statement.  Processing continues with a missing required definition; this may lead to subsequent errors."},
    {25370, W, "*** %(a)Warning:  no definition for the syllabification symbol appeared in any NONPHON statement.  Processing continues with a missing required definition; this may lead to subsequent errors."},
    {25371, F, "PDFLexer caught an unexpected exception"},
    {25372, E, "*** %(a)Error in position %(1) of line %(2):%(b)found a malformed PHON definition.%(b)Expected:  PHON symbol featureset , insertionstring , amplitude , additionalaspiration %(b)Found:     %(3)%(b)The definition for symbol \"%(4)\" has been rejected."},
    {25373, W, "*** %(a)Error in position %(1) of line %(2):%(b)found a trailing vertical bar at the end of a NONPHON definition.  The vertical bar has been ignored."},
    {25374, W, "*** %(a)Error in position %(1) of line %(2):%(b)found a trailing comma at the end of a NONPHON definition.  The comma has been ignored."},
    {25375, W, "*** %(a)Error in position %(1) of line %(2):%(b)found a malformed NONPHON definition.%(b)Expected:  NONPHON symbol [featureset]%(b)Found:     %(3)%(b)The unexpected information in the definition for symbol \"%(4)\" has been ignored."},
    {25376, W, "*** %(a)Error in position %(1) of line %(2):%(b)found a trailing vertical bar at the end of a TONE definition.  The vertical bar has been ignored."},
    {25377, W, "*** %(a)Error in position %(1) of line %(2):%(b)found a trailing comma at the end of a TONE definition.  The comma has been ignored."},
    {25378, W, "*** %(a)Error in position %(1) of line %(2):%(b)found a malformed TONE definition.%(b)Expected:  TONE symbol featureset%(b)Found:     %(3)%(b)The unexpected information in the definition for symbol \"%(4)\" has been ignored."},
    {25379, F, "LineKind is \"%(1)\"."},
    {25380, F, "LineKind is \"%(1)\"."},
    {25381, E, "*** %(a)Error in position %(1) of line %(2):%(b)the feature set is the empty set.  The definition for symbol \"%(3)\" has been rejected."},
    {25382, W, "*** %(a)Error in position %(1) of line %(2):%(b)missing categorization feature.  Exactly one of SILENCE|CONSONANT|VOWEL must appear in the feature set.  CONSONANT has been added to the feature set."},
    {25383, W, "*** %(a)Error in position %(1) of line %(2):%(b)missing categorization feature.  Exactly one of SILENCE|CONSONANT|VOWEL must appear in the feature set.  VOWEL has been added to the feature set."},
    {25384, E, "*** %(a)Error in position %(1) of line %(2):%(b)missing categorization feature.  Exactly one of SILENCE|CONSONANT|VOWEL must appear in the feature set.  The definition for symbol \"%(3)\" has been rejected."},
    {25385, W, "*** %(a)Error in position %(1) of line %(2):%(b)multiple categorization features are present.  Exactly one of SILENCE|CONSONANT|VOWEL must appear in the feature set.  CONSONANT has been selected as the category."},
    {25386, W, "*** %(a)Error in position %(1) of line %(2):%(b)multiple categorization features are present.  Exactly one of SILENCE|CONSONANT|VOWEL must appear in the feature set.  VOWEL has been selected as the category."},
    {25387, E, "*** %(a)Error in position %(1) of line %(2):%(b)multiple categorization features are present.  Exactly one of SILENCE|CONSONANT|VOWEL must appear in the feature set.  The definition for symbol \"%(3)\" has been rejected."},
    {25388, E, "*** %(a)Error in line %(1):%(b)the PSEUDO feature is used with an empty insertion string.  When the PSEUDO feature is present, the insertion string must specify the conditional replacement phoneme(s) for the pseudo phoneme.  The PSEUDO feature has therefore been removed from the definition of symbol %(2)."},
    {25389, E, "*** %(a)Error in position %(1) of line %(2):%(b)a previous definition has already been specified for symbol %(3).  The definition for symbol \"%(3)\" has been rejected."},
    {25390, E, "*** %(a)Error in line %(1):%(b)the additional aspiration value of %(2) is outside the valid range of 0.0 .. %(3).  The definition for symbol \"%(4)\" has been rejected."},
    {25391, W, "*** %(a)Warning in line %(1):%(b)the symbol '%(2)' has already been defined as the primary stress symbol.  Both '%(2)' and '%(3)' have been accepted as primary stress symbols, but only '%(2)' will be returned by the phoneme inventory's \"primaryStressSymbol ()\"operation."},
    {25392, W, "*** %(a)Warning in line %(1):%(b)the symbol '%(2)' has already been defined as the secondary stress symbol.  Both '%(2)' and '%(3)' have been accepted as secondary stress symbols, but only '%(2)' will be returned by the phoneme inventory's \"secondaryStressSymbol ()\"operation."},
    {25393, W, "*** %(a)Warning in line %(1):%(b)the symbol '%(2)' has already been defined as the tertiary stress symbol.  Both '%(2)' and '%(3)' have been accepted as tertiary stress symbols, but only '%(2)' will be returned by the phoneme inventory's \"tertiaryStressSymbol ()\"operation."},
    {25394, W, "*** %(a)Warning in line %(1):%(b)the symbol '%(2)' has already been defined as the syllabification symbol.  Both '%(2)' and '%(3)' have been accepted as syllabification symbols, but only '%(2)' will be returned by the phoneme inventory's \"syllabificationSymbol ()\" operation."},
    {25395, W, "*** %(a)Error in position %(1) of line %(2):%(b)The LANG statement is empty.  The correct syntax is%(b)    LANG string [VAR string]%(b)The malformed LANG statement has been ignored."},
    {25396, W, "*** %(a)Error in position %(1) of line %(2):%(b)a trailing VAR keyword was found in the LANG statement.  The correct syntax is%(b)    LANG string [VAR string]%(b)The malformed LANG statement has been ignored."},
    {25397, F, "State is \"%(1)\"."},
    {25398, W, "*** %(a)Error in position %(1) of line %(2):%(b)A LANG statement has already been specified.  The previous LANG statement has been ignored."},
    {25399, F, "PDFLexer could not read \"%(1)\": %(2)."},
};

}  // namespace

// The inserts are positional: insert1 belongs to %(1), insert2 to %(2) and so on, and an omitted
// one is an empty string. No check here compares them with the text, so a caller must know the
// layout of its entry. Most position-based texts want the position first and the line second,
// which is what warn and reject supply. Texts 25301 and 25302 instead want the line first and the
// feature second, so featureKeyword calls issue directly. An insert may appear more than once, as
// %(3) does in 25389, and is still passed once.
aMessage PhonemeDefinitionMessage(uint16_t number, std::string insert1, std::string insert2,
                                  std::string insert3, std::string insert4,
                                  const char* sourceFile, uint32_t sourceLine) {
  // The number is looked up as a key and cannot be used as an offset, because the table has a gap:
  // 25349 is followed by 25352. Entry 25349 sits at index 48, which equals 25349 - 25301, but
  // 25352 sits at index 49, although 25352 - 25301 is 51. Keep new entries in ascending order. The
  // strings arrive by value and are moved on, so they must not be read after this call. The source
  // place is handed through explicitly to keep the one received from the caller.
  return TableMessage(messageTable, number, std::move(insert1), std::move(insert2),
                      std::move(insert3), std::move(insert4), sourceFile, sourceLine);
}

// Control does not come back from this function, and callers build on that: convertNumber returns
// a bool, yet its last statement is a call to this function with no return after it. The exception
// kind is chosen by the caller, independently of the severity in the table; convertNumber, for
// instance, passes assertionError. The kind is what a handler can test through kind(), while the
// number decides the text, so both must suit the failure. A text with four placeholders is
// unsuitable here, because just two inserts can be given.
void RaisePhonemeDefinitionError(anExceptionKind kind, uint16_t number, std::string insert1,
                                 std::string insert2, const char* sourceFile,
                                 uint32_t sourceLine) {
  // The two empty strings stand in for the third and fourth inserts so that the source place can
  // follow them in the argument list. The place must be forwarded: if it were left out, the
  // default arguments of PhonemeDefinitionMessage would be evaluated at this call, and each raised
  // message would name this line instead of the place that detected the failure. The exception is
  // built as a temporary and thrown by raise(). Because the declaration promises no return,
  // raise() must not come back either; falling off the end would be undefined behaviour.
  anException(kind, PhonemeDefinitionMessage(number, std::move(insert1), std::move(insert2),
                                             std::string(), std::string(), sourceFile, sourceLine))
      .raise();
}
