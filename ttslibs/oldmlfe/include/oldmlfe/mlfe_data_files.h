#pragma once
// The data files of the older multilingual front end: the built-in names per
// language and how given names are placed in the data directory.

#include "common/frontend/language.h"
#include "cppbase/astring.h"
#include "cppbase/path_list.h"

// The largest number of machines of each kind.
constexpr uint32_t maximumInputNormalizationFiles = 10;
constexpr uint32_t maximumLanguageModels = 18;
constexpr uint32_t maximumLexicalModels = 9;
constexpr uint32_t maximumPhoneticModels = 50;

// Empty path: data directory and default name; a simple name goes into the
// data directory; ".", ".." and names with a separator stay.
void ResolvePathName(aString& path, const aString& dataDirectory, const aString& defaultName);

// An empty list takes the built-in names (a null-terminated array, may be
// null) in the data directory; 43401 when there are none. A given list
// replaces the built-in one, its simple names placed in the data directory.
void ResolvePathNameList(aPathList& PathNameList, const aString& dataDirectory,
                         const char* const* DefaultPathNameList);

// Fills every file and list from the options and the language's built-in
// names (43402 for a language without data, 43404/43405 for a simple name
// without data directory).
void ResolveDataFiles(const aString& dataDirectory, aLanguage language, aString& abbreviationsFile,
                      aPathList& inputNormalizationFiles, aString& labelFile,
                      aPathList& languageModels, aPathList& lexicalModels, aString& partsFile,
                      aString& phonemeDefinitionFile, aPathList& phoneticModels,
                      aString& punctuationFile);

// The built-in machine lists of a language, null-terminated, or null.
const char* const* BuiltInInputNormalizationFiles(aLanguage language);
const char* const* BuiltInLexicalModels(aLanguage language);
const char* const* BuiltInLanguageModels(aLanguage language);
const char* const* BuiltInPhoneticModels(aLanguage language);
