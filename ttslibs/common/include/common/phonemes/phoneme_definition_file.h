#pragma once
// The reader of phoneme definition files (".phondef"): a language statement
// and one PHON, NONPHON or TONE definition per line, read into the parts of
// a phoneme inventory. Bad lines are repaired or dropped with a numbered
// message (25301 to 25399); only an unreadable file or one without a single
// valid definition stops the reading.

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/astring.h"

class aMessageList;

// Clears `Result` and fills it from the file at `PathName`, reporting every
// repair and rejection to `Messages`; then checks the insertion strings,
// adds the default '#' and '*' definitions when the file lacks them and
// reports missing stress and syllabification symbols. `lexerDebug` traces
// tokens and statement states, `scannerDebug` the generated scanner, both on
// the standard error stream.
//
// Throws anException: 25363 (pathOpenError) when the file cannot be opened,
// 25364 (dataError) when it holds no valid definition, 25399 when reading
// fails, and an exception from inside unchanged; any other exception becomes
// 25371 (unexpectedExceptionError). Files are read one at a time in the
// process.
void PDFLexer(const aString& PathName, bool lexerDebug, bool scannerDebug,
              aPhonemeDefinitionFileResult& Result, aMessageList& Messages);
