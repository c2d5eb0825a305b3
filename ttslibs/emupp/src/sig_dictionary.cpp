// Reading, sharing and searching the signature word lists.

#include "emupp/sig_dictionary.h"

#include <memory>
#include <new>
#include <sstream>

#include "cppbase/data_file.h"
#include "emupp/sig_matcher.h"
#include "emupp/sig_post.h"

const char* const aSharedDictionaryReference::resourceType = "EMAILPreProcessor.Dict";

namespace {

bool IsAlphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void Lower(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// The next line ended by a line break, without "\n" or "\r\n" and cut to the
// limit; false at the end of the file, also for a last line without a break.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  bool ended = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') {
      ended = true;
      break;
    }
    if (line.size() < aSigWordList::lineLimit) line.push_back(static_cast<char>(c));
  }
  if (ended && !line.empty() && line.back() == '\r') line.pop_back();
  return ended;
}

}  // namespace

aSigWordList::aSigWordList(const aString& path, aSigBlockMatcher& matcher, aMessageList* messages)
    : fileName(path) {
  // A pipe in the list's place is refused at once (15106), never waited on.
  std::string text;
  if (!ReadDataFileIfItOpens(path, text)) {
    PostSigMessage(messages, 36013, warningSeverity,
                   "emupp: Warning: Cannot open the word list %(1) ", path.text());
    return;
  }
  std::istringstream in(text);
  std::string line, entry;
  while (ReadLine(in, line)) {
    if (matcher.match(sigBlankLine, line)) continue;
    if (matcher.transduce(sigTipSpace, line, entry)) {
      Lower(entry);
      words.emplace_back(entry);
    } else {
      words.emplace_back(std::nullopt);
    }
  }
}

bool aSharedDictionaryReference::load(const aString& path, aSigBlockMatcher* matcher,
                                      aMessageList* messages) {
  if (matcher == nullptr) return false;
  return bind(path, resourceType,
              [&]() { return std::make_unique<aSigWordList>(path, *matcher, messages); });
}

bool aSigDictionary::load(const aString& path, aSigBlockMatcher* matcher, aMessageList* messages) {
  if (!reference.load(path, matcher, messages)) return false;
  words = &reference.object()->words;
  return true;
}

bool aSigDictionary::lookup(std::string_view text, aMessageList* messages) const {
  if (words == nullptr) return false;
  std::string lowered;
  try {
    lowered.assign(text);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36403, errorSeverity, "emupp: Cannot allocate memory");
    return false;
  }
  Lower(lowered);
  return HasWholeEntry(*words, lowered);
}

bool HasWholeEntry(const std::vector<std::optional<std::string>>& words, std::string_view lowered) {
  for (const std::optional<std::string>& entry : words) {
    // An empty entry would stand everywhere: it never hits.
    if (!entry || entry->empty()) continue;
    const size_t at = lowered.find(*entry);
    if (at == std::string_view::npos) continue;
    const size_t after = at + entry->size();
    const bool wordBefore = at > 0 && IsAlphanumeric(static_cast<unsigned char>(lowered[at - 1]));
    const bool wordAfter =
        after < lowered.size() && IsAlphanumeric(static_cast<unsigned char>(lowered[after]));
    if (!wordBefore && !wordAfter) return true;
  }
  return false;
}
