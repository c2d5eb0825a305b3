// Compounds of new words ("touchscreen", "hoverboard"): the search builds a
// word from one root with its prefixes and endings, so a word of two roots
// fell to the letter rules. Here a first part that the dictionary holds as
// it stands is joined to a second part the search builds.
#include <cstring>
#include <iostream>

#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_driver.h"

namespace {

// The shortest parts, measured on held-out words of the lexicon and on new
// words: shorter second parts ("pen" + "sion", "brack" + "en") are mostly
// wrong where the letter rules are right.
constexpr int shortestFirstPart = 3;
constexpr int shortestSecondPart = 5;
// What the rating gives a dictionary word taken as it stands.
constexpr int32_t wholeWordScore = 7;

bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }
bool IsVowelLetterOrY(char c) { return std::strchr("aeiouy", c) != nullptr; }

}  // namespace

void aMorphologicalPronouncer::nounceCompound(const char* key, char* out, int& length) {
  length = 0;
  if (key == nullptr) return;
  // Letters in lower case, then nothing or the key's tag ("$n"), which goes
  // with the second part: it heads the word. Anything else leaves the word
  // to the letter rules.
  char letters[pronouncer::wordSize + 2];
  int n = 0;
  const char* k = key;
  for (; *k != '\0' && *k != '$'; ++k) {
    const char c = *k >= 'A' && *k <= 'Z' ? static_cast<char>(*k - 'A' + 'a') : *k;
    if (!IsLowerAscii(c) || n >= pronouncer::wordSize) return;
    letters[n++] = c;
  }
  const char* tag = k;
  const int tagLength = static_cast<int>(std::strlen(tag));
  if (tagLength > 2) return;
  char first[pronouncer::candidateTextSize + 2];
  char second[pronouncer::candidateTextSize + 2];
  char piece[pronouncer::wordSize + 4];
  // The longest first part first: "hoverboard" is "hover" + "board", not
  // "hove" + "rboard".
  for (int split = n - shortestSecondPart; split >= shortestFirstPart; --split) {
    // A doubled letter or a vowel across the join reads as one word
    // ("kemmer", "abstraction").
    if (letters[split - 1] == letters[split] || IsVowelLetterOrY(letters[split])) continue;
    std::memcpy(piece, letters, static_cast<size_t>(split));
    piece[split] = '\0';
    int firstLength = 0;
    nounceWhole(piece, first, firstLength);
    const aPronunciationCandidate& head = *pronunciationPointer;
    if (firstLength == 0 || head.parts != 1 || head.part[1].e != 0 || head.scor > wholeWordScore) continue;
    std::memcpy(piece, letters + split, static_cast<size_t>(n - split));
    std::memcpy(piece + n - split, tag, static_cast<size_t>(tagLength) + 1);
    int secondLength = 0;
    nounceWhole(piece, second, secondLength);
    if (secondLength == 0 || firstLength + secondLength > pronouncer::candidateTextSize - 1) continue;
    // One primary stress, the first part's.
    for (int i = 0; i < secondLength; ++i)
      if (second[i] == '"') second[i] = '.';
    std::memcpy(out, first, static_cast<size_t>(firstLength));
    std::memcpy(out + firstLength, second, static_cast<size_t>(secondLength));
    length = firstLength + secondLength;
    out[length] = '\0';
    if (traces(driverTrace::pronouncer)) std::cerr << "[engartic.nounce] COMPOUND " << out << std::endl;
    return;
  }
}
