// The messages of the speech-control parsers, their operand readers and the
// rejection report, with the context that places them in the end user's text.
#include "controls/control_parsing.h"
#include "message_table.h"

namespace {

// The severity column of the table uses these one-letter names, and message() hands the row's
// value straight to aMessage, so a caller picks a severity only by picking a number. Informational
// rows are mostly for controls that are recognized but not supported. The "vce" gender rows show
// the line drawn: "neutral" is a defined value the engine does not support and gives 26141 as
// information, while a value outside the three defined ones gives 26139, 26140 or 26142 as errors.
constexpr aMessageSeverity I = informationSeverity;
// Three rows carry this severity. 26151 is for text shaped like a SAPI tag but not defined as one,
// 26195 is for an unknown control, and 26199 is the warning form of the rejection report. The
// first two concern text that is not recognized at all, whereas a known control with a bad operand
// is an error.
constexpr aMessageSeverity W = warningSeverity;
// The usual severity for a control whose operand is malformed or out of range. The rejection
// report has two rows with it, 26197 and 26198, whose texts are identical, so only the number
// tells these two apart. Several other rows repeat a text in the same way, for example 26132 to
// 26134. Merging such rows would lose the distinction that the numbers carry.
constexpr aMessageSeverity E = errorSeverity;
// Kept for 26152 and 26153, which concern the text handed to CreateSpeechControl rather than a
// mistake inside a control: that text must begin with exactly one back slash. Two at the start
// give the first number and none gives the second.
constexpr aMessageSeverity F = fatalErrorSeverity;

// Both functions below report this same name as the source file, whichever caller raised the
// message, while the line number comes from that caller. A source position in a message is
// therefore this fixed label plus the caller's line, and the label does not say which file the
// line belongs to.
constexpr const char* sourceFile = "spcntrol";

// Ordered by number; 26207 is not used.
constexpr aMessageTableEntry messageTable[] = {
    {26101, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26102, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26103, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26104, E, "In the text \"%(1)\", the operand is not a comma-separated list of one or more quoted strings, as is required by the definition of the Microsoft SAPI \"chr\" control tag; the text has therefore been ignored."},
    {26105, E, "In the text \"%(1)\", the operand is not a quoted string, as is required by the definition of the Microsoft SAPI \"com\" control tag; the text has therefore been ignored."},
    {26106, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26107, E, "In the text \"%(1)\", the operand is not a quoted string, as is required by the definition of the Microsoft SAPI \"ctx\" control tag; the text has therefore been ignored."},
    {26108, E, "In the text \"%(1)\", an operand is present, contrary to the definition of the Microsoft SAPI \"emp\" control tag; the text has therefore been ignored."},
    {26109, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26110, E, "The book mark speech control \"%(1)\" uses zero for the book mark number.  A valid book mark must be in the range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26111, E, "In the text \"%(1)\", the operand is not a number greater than zero, as is required by the definition of the Microsoft SAPI \"mrk\" control tag; the text has therefore been ignored."},
    {26112, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26113, E, "In the text \"%(1)\", the operand is not a number greater than zero, as is required by the definition of the Microsoft SAPI \"pau\" control tag; the text has therefore been ignored."},
    {26114, E, "The pitch speech control \"%(1)\" uses a pitch value of %(2)Hz; this value must be in the range %(3)Hz .. %(4)Hz; the speech control is therefore invalid and has been ignored."},
    {26115, E, "In the text \"%(1)\", the operand is not a number in the range %(2)Hz .. %(3)Hz, as is required by the definition of the Microsoft SAPI \"pit\" control tag; the text has therefore been ignored."},
    {26116, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26117, E, "In the text \"%(1)\", no equals sign follows the three-letter abbreviation, as is required by the definition of the Microsoft SAPI \"prn\" control tag; the text has therefore been ignored."},
    {26118, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26119, E, "In the text \"%(1)\", the operand is not a number, as is required by the definition of the Microsoft SAPI \"pro\" control tag; the text has therefore been ignored."},
    {26120, E, "The part of speech speech control \"%(1)\" specifies a string whose value is not \"abbr\", \"adj\", \"adv\", \"card\", \"conj\", \"cont\", \"det\", \"interj\", \"n\", \"ord\", \"prep\", \"pron\", \"prop\", \"punct\", \"quant\", nor \"v\"; the speech control is therefore invalid and has been ignored."},
    {26121, E, "In the text \"%(1)\", the operand is not a quoted string giving a part of speech designator, as is required by the definition of the Microsoft SAPI \"prt\" control tag; the text has therefore been ignored."},
    {26122, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26123, E, "In the text \"%(1)\", the operand is not a number, as is required by the definition of the Microsoft SAPI \"rms\" control tag; the text has therefore been ignored."},
    {26124, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26125, E, "In the text \"%(1)\", the operand is not a number, as is required by the definition of the Microsoft SAPI \"rmw\" control tag; the text has therefore been ignored."},
    {26126, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26127, E, "In the text \"%(1)\", the operand is not a number, as is required by the definition of the Microsoft SAPI \"rpit\" control tag; the text has therefore been ignored."},
    {26128, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26129, E, "In the text \"%(1)\", the operand is not a number, as is required by the definition of the Microsoft SAPI \"rspd\" control tag; the text has therefore been ignored."},
    {26130, E, "In the text \"%(1)\", an operand is present, contrary to the definition of the Microsoft SAPI \"rst\" control tag; the text has therefore been ignored."},
    {26131, E, "The speed speech control \"%(1)\" uses a rate of %(2) words per minute; this value must be in the range %(3) .. %(4); the speech control is therefore invalid and has been ignored."},
    {26132, E, "The speed speech control \"%(1)\" specifies a string whose value is not \"fastest\", \"fast\", \"normal\", \"slow\", nor \"slowest\"; the speech control is therefore invalid and has been ignored."},
    {26133, E, "The speed speech control \"%(1)\" specifies a string whose value is not \"fastest\", \"fast\", \"normal\", \"slow\", nor \"slowest\"; the speech control is therefore invalid and has been ignored."},
    {26134, E, "The speed speech control \"%(1)\" specifies a string whose value is not \"fastest\", \"fast\", \"normal\", \"slow\", nor \"slowest\"; the speech control is therefore invalid and has been ignored."},
    {26135, E, "In the text \"%(1)\", the operand is not a number in the range %(2) .. %(3), as is required by the definition of the Microsoft SAPI \"spd\" control tag; the text has therefore been ignored."},
    {26136, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26137, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26138, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26139, E, "In the text \"%(1)\", the \"gender\" value is not \"female\", \"male\", nor \"neutral\", as is required by the definition of the Microsoft SAPI \"vce\" control tag; the text has therefore been ignored."},
    {26140, E, "In the text \"%(1)\", the \"gender\" value is not \"female\", \"male\", nor \"neutral\", as is required by the definition of the Microsoft SAPI \"vce\" control tag; the text has therefore been ignored."},
    {26141, I, "The \"neutral\" \"gender\" value appears in the text \"%(1)\".  The TTS engine does not currently support this value.  The text has therefore been ignored."},
    {26142, E, "In the text \"%(1)\", the \"gender\" value is not \"female\", \"male\", nor \"neutral\", as is required by the definition of the Microsoft SAPI \"vce\" control tag; the text has therefore been ignored."},
    {26143, E, "In the text \"%(1)\", the \"charact\" value is not \"age\", \"style\", \"accent\", \"gender\", \"dialect\", \"speaker\", nor \"language\", as is required by the definition of the Microsoft SAPI \"vce\" control tag; the text has therefore been ignored."},
    {26144, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26145, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26146, E, "In the text \"%(1)\", the \"charact\" value is not \"age\", \"style\", \"accent\", \"gender\", \"dialect\", \"speaker\", nor \"language\", as is required by the definition of the Microsoft SAPI \"vce\" control tag; the text has therefore been ignored."},
    {26147, E, "In the text \"%(1)\", the \"charact\" value is not followed by an equals sign and a quoted string value, as is required by the definition of the Microsoft SAPI \"vce\" control tag; the text has therefore been ignored."},
    {26148, E, "In the text \"%(1)\", the operand is not one of the \"charact\" names \"accent\", \"age\", \"dialect\", \"gender\", \"language\", \"speaker\", nor \"style\", as is required by the definition of the Microsoft SAPI \"vce\" control tag; the text has therefore been ignored."},
    {26149, I, "The TTS engine does not support the Microsoft SAPI control tag \"%(1)\"; it has therefore been ignored."},
    {26150, E, "In the text \"%(1)\", the operand is not a number, as is required by the definition of the Microsoft SAPI \"vol\" control tag; the text has therefore been ignored."},
    {26151, W, "While the text \"%(1)\" has the general form of a Microsoft SAPI control tag, it is not defined as one in the version of the Microsoft SAPI document used by the TTS engine; it has therefore been ignored."},
    {26152, F, "%(w)The text \"%(1)\" passed to CreateSpeechControl begins with two back slash characters."},
    {26153, F, "%(w)The text \"%(1)\" passed to CreateSpeechControl does not begin with a back slash character."},
    {26154, E, "%(w)The back slash is followed neither by a letter nor an exclamation point; it cannot therefore be a valid speech control."},
    {26155, E, "The specified prominence of \"%(1)\" is not in the range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26156, E, "%(w)The string \"%(1)\" is followed by the unexpected text \"%(2)\".  The comment speech control is therefore malformed and has been ignored."},
    {26157, E, "The specified prominence of \"%(1)\" is not in the range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26158, E, "The specified pitch scaling of \"%(1)\" is not in the range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26159, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26160, E, "%(w)The string \"%(1)\" is followed by the unexpected text \"%(2)\".  The comment speech control is therefore malformed and has been ignored."},
    {26161, E, "The book mark speech control \"%(1)\" uses zero for the book mark number.  A valid book mark must be in the range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26162, E, "In the book mark speech control \"%(1)\", a valid number in the range %(2) .. %(3) does not follow the letter \"w\"; the speech control is therefore malformed and has been ignored."},
    {26163, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26164, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26165, E, "The specified prominence of \"%(1)\" is not in the range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26166, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26167, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26168, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26169, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26170, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26171, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26172, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26173, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26174, E, "Invalid characters in escape sequence \"%(1)\"; the speech control has therefore been ignored."},
    {26175, E, "The specified rate of \"%(1)\" is outside of the required range %(2) .. %(3); the speech control has therefore been ignored."},
    {26176, E, "No rate specification follows \"%(1)\"; the speech control has therefore been ignored."},
    {26177, E, "An unexpected character occurs in the escape sequence \"%(1)\"; the speech control has therefore been ignored."},
    {26178, E, "In the speech control \"%(1)\", a valid number in the range %(2) .. %(3) does not follow the letter \"%(4)\"; the speech control is therefore malformed and has been ignored."},
    {26179, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26180, E, "The specified scaling of \"%(1)\" is neither 0.0 (to indicate no vocal tract scaling) nor in the range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26181, I, "The TTS engine does not currently support the speech control \\!uSn.  It has therefore been ignored."},
    {26182, I, "The TTS engine does not currently support the speech control \\!usn.  It has therefore been ignored."},
    {26183, E, "The specified aspiration of \"%(1)\" is outside of the required range %(2) .. %(3); the speech control is therefore invalid and has ignored."},
    {26184, E, "The specified spectral tilt of \"%(1)\" is outside of the required range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26185, E, "Invalid characters in escape sequence \"%(1)\"; the speech control has therefore been ignored."},
    {26186, E, "The specified frequency of \"%(1)\" is outside the required range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26187, E, "The specified percentage of \"%(1)\" is outside the required range %(2) .. %(3); the speech control is therefore invalid and has been ignored."},
    {26188, E, "The speech control \"%(1)\" contains the control character %(2), which no speech control may hold; it has therefore been ignored."},
    {26189, I, "The TTS engine escape sequence \"%(1)\" is not currently supported; it has therefore been ignored."},
    {26190, E, "The pitch override control does not contain any pitch values; the speech control is therefore malformed and has been ignored."},
    {26191, E, "The pitch override control does not specify a maximum pitch value; the speech control is therefore malformed and has been ignored."},
    {26192, E, "In the pitch override control, the pitch maximum value \"%(1)\" is less than the minimum value \"%(2)\"; the speech control is therefore invalid and has been ignored."},
    {26193, E, "The pitch override control does not specify a minimum pitch value; the speech control is therefore malformed and has been ignored."},
    {26194, E, "The back slash and exclamation point are not followed neither by an \"id\"; it cannot therefore be a valid TTS engine escape sequence and has therefore been deleted."},
    {26195, W, "The text beginning \"%(1)\" is an unknown speech control; it has therefore been ignored."},
    {26196, E, "The text beginning \"%(1)\" is a malformed speech control; it has therefore been ignored."},
    {26197, E, "*** %(a)The speech control \"%(1)\" was rejected because its type is %(2); the message text giving the cause is:%(b)\"%(3)\"."},
    {26198, E, "*** %(a)The speech control \"%(1)\" was rejected because its type is %(2); the message text giving the cause is:%(b)\"%(3)\"."},
    {26199, W, "*** %(a)The speech control \"%(1)\" was rejected because its type is %(2); the message text giving the cause is:%(b)\"%(3)\"."},
    {26200, I, "*** %(a)The speech control \"%(1)\" was rejected because its type is %(2); the message text giving the cause is:%(b)\"%(3)\"."},
    {26201, E, "The character \"%(1)\" occurs where the start of a number was expected.  The speech control is therefore malformed and the speech control has been ignored."},
    {26202, E, "The number \"%(1)\" is too large to hold in a 32-bit unsigned integer.  The speech control containing this number is therefore invalid and the speech control has been ignored."},
    {26203, E, "%(w)The text \"%(1)\" was found where a speech rate (one of the words \"normal\", \"fast\", \"slow\", \"fastest\", \"slowest\") was expected; the speech control is therefore malformed and has been ignored."},
    {26204, E, "The real number \"%(1)\" caused an overflow when converted to internal form.  The speech control containing this number is therefore invalid and the speech control has been ignored."},
    {26205, E, "The real number \"%(1)\" caused an underflow when converted to internal form.  The speech control containing this number is therefore invalid and the speech control has been ignored."},
    {26206, E, "The text \"%(1)\" occurs where a sequence of one or more decimal digits, optionally containing exactly one decimal point (which either may be the leading or traling character of the sequence or may occur between two digits), was expected.  The speech control containing this text is therefore malformed and has been ignored."},
    {26208, E, "The text \"%(1)\" begins like a Microsoft SAPI control tag, but is malformed; it has therefore been ignored."},
    {26209, E, "%(w)The control character %(1) is not allowed inside a string.  The string beginning \"%(2)\" has therefore been prematurely terminated.  The speech control containing the string is consequently malformed and has been ignored."},
    {26210, E, "%(w)A back slash is not allowed inside a string.  The string beginning \"%(1)\" has therefore been prematurely terminated.  The speech control containing the string is consequently malformed and has been ignored."},
};

}  // namespace

// Builds a message that carries two positions: sourceFile and sourceLine for the place in the
// program, and path, line and column for the place in the end user's text. The inserts correspond
// to %(1) to %(4) in the row's text, so their order is fixed by the table. For 26114 they are the
// control, the pitch value, the lowest pitch and the highest pitch; for 26110 they are the control
// and the two ends of the range, and the fourth has no place in the text. Changing the
// placeholders of a row means changing the callers that use its number.
aMessage aControlContext::message(uint16_t number, std::string insert1, std::string insert2,
                                  std::string insert3, std::string insert4,
                                  uint32_t sourceLine) const {
  // The row has to be found by its number and not by an offset from 26101, because the gap at
  // 26207 shifts the rows after it. 26206 is at index 105, which equals 26206 - 26101, but 26208
  // is at index 106 although the subtraction gives 107. A new row belongs at its place in the
  // ascending order that the table declares.
  const aMessageTableEntry* entry = FindTableEntry(messageTable, number);
  // This test must come before the row is used, since the return below dereferences the pointer. A
  // number with no row, such as 26207, takes this path. Only the number and the source position
  // are passed on, so the inserts and the position in the end user's text do not reach the
  // resulting message.
  if (entry == nullptr) return UndefinedTableMessage(number, sourceFile, sourceLine);
  // Severity and text come from the row, and everything else comes from the caller or the context.
  // The text lies in a constant table with static storage duration, so a pointer to it stays valid
  // for the whole run. The argument order matters: the program position comes first, then the
  // position in the user's text, then the inserts. The inserts are parameters taken by value and
  // this is their last use, so they can be moved; code added after this point could not rely on
  // their contents.
  return aMessage(number, entry->severity, entry->text, sourceFile, sourceLine, path, line, column,
                  std::move(insert1), std::move(insert2), std::move(insert3), std::move(insert4));
}

// The form for callers without a control context: the message is built from the same table, but no
// path, line or column of the end user's text goes into it. It takes three inserts, so it suits
// rows that go no further than %(3), such as the rejection reports 26197 to 26200, whose inserts
// are the control, its type and the text of the cause. Rows 26114, 26131 and 26178 also name %(4)
// and need the member function above, which accepts a fourth insert.
aMessage SpeechControlMessage(uint16_t number, std::string insert1, std::string insert2,
                              std::string insert3, uint32_t sourceLine) {
  // The lookup is left to TableMessage, which receives the whole table and the number, so no row
  // is handled here. The empty string fills the position of the fourth insert and keeps the source
  // name and line in their places behind it. The order differs from the aMessage constructor call
  // above, where the source position precedes the inserts, so arguments cannot be copied from one
  // call to the other unchanged.
  return TableMessage(messageTable, number, std::move(insert1), std::move(insert2),
                      std::move(insert3), std::string(), sourceFile, sourceLine);
}
