#pragma once
// Signature word lists (streets, organisations, greetings, titles,
// countries): read once per process, shared by every channel, searched for
// whole words in any letter case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cppbase/astring.h"
#include "emupp/shared_fsm_reference.h"

class aMessageList;
class aSigBlockMatcher;

// One file's entries: the "tipspace" output of every line that "blankline"
// rejects; an entry is absent when "tipspace" rejects its line.
class aSigWordList {
 public:
  static constexpr size_t lineLimit = 1023;
  // A file that cannot be opened gives an empty list and Warning 36013.
  aSigWordList(const aString& path, aSigBlockMatcher& matcher, aMessageList* messages);

  aString fileName;
  std::vector<std::optional<std::string>> words;
};

class aSharedDictionaryReference : public aSharedReference<aSigWordList> {
 public:
  static const char* const resourceType;  // "EMAILPreProcessor.Dict"

  bool load(const aString& path, aSigBlockMatcher* matcher, aMessageList* messages);
};

// The first occurrence of some entry in the lower-case text stands alone:
// no letter or digit right before or after it.
bool HasWholeEntry(const std::vector<std::optional<std::string>>& words, std::string_view lowered);

class aSigDictionary {
 public:
  bool load(const aString& path, aSigBlockMatcher* matcher, aMessageList* messages);
  // True when an entry stands in the text as a whole word (letters and
  // digits around it end the word), in any letter case.
  bool lookup(std::string_view text, aMessageList* messages) const;
  size_t count() const { return words != nullptr ? words->size() : 0; }

 private:
  const std::vector<std::optional<std::string>>* words = nullptr;
  aSharedDictionaryReference reference;
};
