#pragma once
// Path names: join, split and make absolute; the size of a file by name.
// Folders are separated by '/'; splitting also accepts a backslash, which
// data written on other systems may hold.

#include <cstdint>
#include <cstdio>

#include "cppbase/astring.h"

// The separator ConstructPathName puts between folder and file name.
constexpr char DirectorySeparator = '/';
// The longest absolute path FullPathName gives, in characters.
constexpr std::uint32_t MaximumPathLength = 260;

// Result becomes Directory, the separator and FileName. Result may be the
// FileName (or Directory) object itself. An empty Directory fails with 15401,
// an empty FileName with 15402 (emptyStringError).
void ConstructPathName(const aString &Directory, const aString &FileName, aString &Result);

// Splits Path at its last '/' or '\\': Directory gets the text before it,
// FileName the text after it. Without a separator Directory is empty and
// FileName is the whole Path. An empty Path fails with 15403.
void DeconstructPathName(const aString &Path, aString &Directory, aString &FileName);

// The absolute form of Path, with "." and ".." folded and no trailing
// separator except for the root. False (and Result empty) when it cannot be
// formed or is longer than MaximumPathLength.
bool FullPathName(aString &Result, const aString &Path);

// False for "", "." and ".."; otherwise true when Name holds no separator.
// A data-file option naming a simple file name gets the data folder in front.
bool IsSimpleFileName(const char *Name);
inline bool IsSimpleFileName(const aString &Name) { return IsSimpleFileName(Name.text()); }

// The size of a file in bytes, from the descriptor it was opened on.
// Fails with 15101 (empty Path), 15102 (the file cannot be opened for
// binary input), 15106 (a folder, a pipe or a device, never waited on) or
// 15107 (above 32 bits).
std::uint32_t FileSize(const aString &Path);
// FileSize and the file itself, open for binary input from its start:
// the size is the opened file's, whatever is put in its place afterwards.
// The caller closes the file.
std::FILE *OpenSizedFile(const aString &Path, std::uint32_t &Size);
