#pragma once
// What the readers of the intonation model files share.

#include <cstdint>

#include "cppbase/astring.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"

// A model file's Fatal Error: the text's %(1) is the file's path as opened.
[[noreturn]] void RaiseModelFileFailure(anExceptionKind Kind, uint16_t Number, const char *Text,
                                        const aString &FileName, uint32_t Line);

// Opens a model file for text reading; Number/Text is its "could not be
// opened" message (an IOError).
void OpenModelFile(aDataFileStream &File, const aString &FileName, uint16_t Number, uint32_t Line);

// The data folder joined with a file name ('/' added only when missing).
aString ModelFilePath(const aString &Directory, const char *FileName);
