// The path pronouncer of the morphological pronouncer: files the prefix and
// compound alternatives of a root on the line stacks, joins a part to the
// parts before it, and resumes the next alternative.
#include "morphology/path_pronouncer.h"

#include <algorithm>
#include <iostream>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "morphology/pronouncer_letters.h"

namespace pathPronouncer {

int CountSyllables(const char* text, int from, int to) {
  int count = 0;
  bool inVowel = false;
  for (int i = from; i < to && text[i] != '\0'; ++i) {
    const bool vowel = IsTalvoVowel(text[i]);
    if (vowel && !inVowel) ++count;
    inVowel = vowel;
  }
  return count;
}

int CountStressable(const char* text, int from, int to) {
  int count = 0;
  bool inVowel = false;
  for (int i = from; i < to && text[i] != '\0'; ++i) {
    const bool vowel = IsTalvoVowel(text[i]);
    if (vowel && !inVowel && text[i] != '&' && text[i] != '~') ++count;
    inVowel = vowel;
  }
  return count;
}

bool EraseAt(aPronunciationCandidate& candidate, int at) {
  if (at < 0 || at >= candidate.length) return false;
  std::memmove(candidate.text + at, candidate.text + at + 1, static_cast<size_t>(candidate.length - at));
  --candidate.length;
  return true;
}

bool InsertAt(aPronunciationCandidate& candidate, int at, char c) {
  if (at < 0 || at > candidate.length || candidate.length >= pronouncer::candidateTextSize - 1) return false;
  std::memmove(candidate.text + at + 1, candidate.text + at, static_cast<size_t>(candidate.length - at + 1));
  candidate.text[at] = c;
  ++candidate.length;
  return true;
}

void CutText(aPronunciationCandidate& candidate, int length) {
  if (length < 0) length = 0;
  if (length > candidate.length) return;
  std::memset(candidate.text + length, 0, sizeof candidate.text - static_cast<size_t>(length));
  candidate.length = length;
}

int FirstPhoneme(const aPronunciationCandidate& candidate, int at) {
  for (int i = at < 0 ? 0 : at; i < candidate.length; ++i)
    if (!IsTalvoBoundary(candidate.text[i])) return i;
  return -1;
}

int LastPhoneme(const aPronunciationCandidate& candidate, int at) {
  for (int i = (at > candidate.length ? candidate.length : at) - 1; i >= 0; --i)
    if (!IsTalvoBoundary(candidate.text[i])) return i;
  return -1;
}

aReadingWalk::aReadingWalk(const char* line) : at_(line != nullptr ? line + std::strcspn(line, " \r\n!") : "") {}

bool aReadingWalk::next(std::string_view& tags) {
  while (*at_ == ' ') ++at_;
  if (*at_ == '\0' || *at_ == '\r' || *at_ == '\n' || *at_ == '!') return false;
  const char* end = at_ + std::strcspn(at_, " \r\n!");
  const char* slash = static_cast<const char*>(std::memchr(at_, '/', static_cast<size_t>(end - at_)));
  tags = slash != nullptr ? std::string_view(slash + 1, static_cast<size_t>(end - slash - 1)) : std::string_view();
  at_ = end;
  return true;
}

std::string_view FirstReadingTags(const char* line) {
  aReadingWalk walk(line);
  std::string_view tags;
  return walk.next(tags) ? tags : std::string_view();
}

}  // namespace pathPronouncer

using namespace pathPronouncer;

char aMorphologicalPronouncer::nounce2(char path) {
  if (traces(trace)) std::cerr << "[engartic.nounce2] Entered for path " << path << std::endl;
  switch (path) {
    case '2':
      return fileAlternatives();
    case 'P':
      return joinPart();
    case '<':
      return resumeAlternative();
    default:
      reportUnexpectedPath(path);
      return '\\';
  }
}

void aMorphologicalPronouncer::reportUnexpectedPath(char path) {
  if (messagesField == nullptr) return;
  messagesField->addMessage(aMessage(37149, warningSeverity,
                                     "[engartic.nounce2] Received the unexpected parameter %(1).", TTS_HERE,
                                     SignedImage(static_cast<unsigned char>(path))));
}

// In a name, a letter doubled across the join at `at` (0-based: the first
// letter after it) keeps the line off the stacks unless it is one of "chkw"
// or stands between two vowel letters.
bool aMorphologicalPronouncer::doubledJoinRefused(int at) const {
  if (!word.capitalised || at < 1 || at >= word.length) return false;
  const char* L = word.letters;
  if (L[at - 1] != L[at] || InSet("chkw", L[at])) return false;
  return !(at >= 2 && IsVowelLetter(L[at - 2]) && IsVowelLetter(L[at + 1]));
}

// Pushes the line of `slot` when the letter after it allows; a prefix
// alternative needs "a" or "i" there and a fitting "+" reading.
bool aMorphologicalPronouncer::pushSlotAlternative(int slot, int stack, bool asPrefix) {
  const aFoundLine& line = found[static_cast<size_t>(slot)];
  if (line.line == nullptr || line.length <= 0) return false;
  const char* L = word.letters;
  const int after = word.partLetterStart - 1 + line.length;  // 0-based
  if (after >= word.length) return false;
  if (asPrefix ? !InSet("ai", L[after]) : InSet("aiou", L[after])) return false;
  if (doubledJoinRefused(after)) return false;
  if (StartsWithAny("1ch|1sh|2str", L, after) && !StartsWithAny("2ss|3dis|3mis|2mch", L, after)) return false;
  if (asPrefix) {
    bool usable = false;
    aReadingWalk walk(line.line);
    for (std::string_view tags; !usable && walk.next(tags);) {
      const size_t plus = tags.find('+');
      if (plus == std::string_view::npos) continue;
      if (word.capitalised && (tags.find('c') == std::string_view::npos || tags.find('C') == std::string_view::npos))
        continue;
      if (abPrefixPath && (plus + 1 >= tags.size() || tags[plus + 1] < '0' || tags[plus + 1] > '9')) continue;
      usable = true;
    }
    if (!usable) return false;
    if (abPrefixPath && std::strncmp(pronunciationPointer->text, ",A", 2) != 0) return false;
  } else if (slot >= slotP && slot <= slotP3 && FirstReadingTags(line.line).starts_with('+')) {
    return false;
  }
  const int before = stackTop[stack];
  pushLine(slot, stack, asPrefix);
  return stackTop[stack] != before;
}

char aMorphologicalPronouncer::fileAlternatives() {
  const int start = word.partLetterStart;
  const char* L = word.letters;
  aPronunciationCandidate& P = *pronunciationPointer;
  // This root's flags; parts after it are not built yet.
  for (int part = std::max(P.parts, 0); part < static_cast<int>(partLineFlags.size()); ++part)
    partLineFlags[static_cast<size_t>(part)] = part == P.parts ? attempt.lineFlags : 0;

  // 1. A root after "a" or "be"; otherwise the short prefixes before it.
  abPrefixPath = (start == 2 && L[0] == 'a') || (start == 3 && L[0] == 'b' && L[1] == 'e');
  if (!abPrefixPath && start >= 3 && start <= 4 && start > path.lastPrefixPosition && path.pendingPrefixEnd == 0)
    sPrefix(start - 1);

  // 2. After a counted prefix or a root tagged "}": the short words and the
  // prefixes found here are alternatives to this root.
  const bool compound = (word.candidateFlags & compoundPart) != 0 || path.prefixCount > 1;
  if (!compound) {
    const bool afterPrefix =
        path.prefixCount > 0 && start >= 2 &&
        MatchBackward("anti|micro|milli|mini|mis|multi|non|pro|pre|quasi|re|un", L, start - 2) != 0;
    if (afterPrefix || HasTag(word.rootTags, '}')) {
      for (int slot : {slotS3, slotS2, slotS, slotP3, slotP2, slotP}) pushSlotAlternative(slot, 1, false);
    }
  }

  // 3. Prefixes (and prefix-like words ending in "o") as alternatives, or
  // no prefixes at all past this point.
  const bool noPrefixes = compound || (path.prefixCount == 2 && path.pendingPrefixEnd != 0) ||
                          path.prefixCount >= 3 || (word.capitalised && start != 1);
  if (noPrefixes) {
    for (int slot : {slotP, slotP2, slotP3}) {
      returnBuffer(found[static_cast<size_t>(slot)].buffer);
      found[static_cast<size_t>(slot)] = aFoundLine();
    }
  } else {
    for (int slot : {slotO2, slotO, slotP3, slotP2, slotP}) pushSlotAlternative(slot, 0, true);
  }

  // 4. What was found here is on the stacks now.
  clearSlots();
  return '\n';
}
