// The path pronouncer's "<": the next prefix or compound alternative from
// the line stacks, built from its line and accepted as the current part.
#include <algorithm>
#include <iostream>
#include <string_view>

#include "morphology/path_pronouncer.h"
#include "morphology/pronouncer_letters.h"

using namespace pathPronouncer;

namespace {

// The stem reading after a pending prefix that carries "V".
constexpr char defaultVTags[] = "V";

void Trace(bool on, const char* text) {
  if (on) std::cerr << "[engartic.nounce2] " << text << std::endl;
}

// A tag character read as a digit; `otherwise` when it is none.
int TagDigit(char c, int otherwise) { return c >= '0' && c <= '9' ? c - '0' : otherwise; }

}  // namespace

// Takes saved lines off the two stacks until one of them yields a part. A round pops one entry and
// lets resumePrefix or resumeCompound build its text; 0 means refused and the loop turns again.
// The answer is a newline for an accepted part, whose end is then in attempt.position, and a
// backslash when both stacks are empty.
char aMorphologicalPronouncer::resumeAlternative() {
  for (;;) {
    // Alternatives of parts before this one are no longer reachable.
    for (int stack = 0; stack < 2; ++stack) {
      const aSavedLine* entries = stack == 0 ? prefixStack.data() : compoundStack.data();
      while (stackTop[stack] > 0 && entries[stackTop[stack] - 1].partLetterStart < word.partLetterStart) {
        --stackTop[stack];
        if (path.stackUse > 0) --path.stackUse;
      }
    }
    if (stackTop[0] == 0 && stackTop[1] == 0) {
      CutText(*pronunciationPointer, 0);
      return '\\';
    }
    int stack = 0;
    if (stackTop[0] == 0) {
      stack = 1;
    } else if (stackTop[1] > 0 && compoundStack[static_cast<size_t>(stackTop[1] - 1)].partLetterStart <
                                      prefixStack[static_cast<size_t>(stackTop[0] - 1)].partLetterStart) {
      // Both stacks hold an entry here. The one whose part begins earlier is taken, and the prefix
      // wins a tie: compound at 3 and prefix at 5 gives the compound, 5 and 5 the prefix.
      stack = 1;
    }
    const int slot = (stack == 0 ? prefixStack[static_cast<size_t>(stackTop[0] - 1)]
                                 : compoundStack[static_cast<size_t>(stackTop[1] - 1)]).slot;
    // The slot was read at stackTop - 1; the resume methods read the same entry at stackTop, so
    // they rely on popLine lowering the count by one and leaving the entry in place.
    popLine(slot, stack);
    const char result = stack == 0 ? resumePrefix() : resumeCompound();
    if (result != 0) return result;
  }
}

// 0: this alternative is refused, try the next.
char aMorphologicalPronouncer::resumePrefix() {
  const bool trace = traces(pathPronouncer::trace);
  Trace(trace, "PREFIX ?");
  aPronunciationCandidate& P = *pronunciationPointer;
  const aFoundLine& line = found[static_cast<size_t>(prefixStack[static_cast<size_t>(stackTop[0])].slot)];
  const char* L = word.letters;
  const int start = word.partLetterStart;
  char root[pronouncer::tagSize] = {};
  // Keeps the tags that stood before this prefix: breakUp brings in those of the new line, while
  // the digits below and acceptPart need the earlier ones.
  std::memcpy(root, attempt.rootTags, sizeof root);

  ++path.prefixCount;
  int first = 0;
  int second = 0;
  if (path.prefixCount >= 2) {
    // From the second prefix on, the two characters after the first root tag are read as digits.
    // "+25" gives 2 and 5; a letter such as "V" comes out far above 9 and meets the unconditional
    // case below. With fewer prefixes both stay 0 and no vowel is reduced.
    first = root[1] == '\0' ? 0 : std::max(0, root[1] - '0');  // past "9": always reduce
    second = root[1] == '\0' ? 0 : TagDigit(root[2], 0);
  }

  const int textStart = attempt.partTextStart;
  CutText(P, textStart);
  if (!breakUp("+", line.line, prefixStack[static_cast<size_t>(stackTop[0])].slot, 0, 0, -1)) return 0;
  const auto prefixIs = [&](const char* text) {
    return P.length - textStart == static_cast<int>(std::strlen(text)) &&
           std::strncmp(P.text + textStart, text, std::strlen(text)) == 0;
  };
  if (prefixIs("-&")) penalize("nounce2", 5, ":  A+ prefix, often false");
  if (prefixIs(",A")) penalize("nounce2", -4, ":   A+...ic:  very likely rignt");
  if (word.capitalised) {
    if (HasTag(attempt.rootTags, 'c')) {
      CutText(P, textStart);
      if (!breakUp("C", line.line, prefixStack[static_cast<size_t>(stackTop[0])].slot, 0, 0, -1) ||
          HasTag(attempt.rootTags, 'c')) {
        Trace(trace, "No /c prefixes on names");
        return 0;
      }
    }
  } else if (HasTag(attempt.rootTags, 'C') && start > 1 && (attempt.lineFlags & wholeWord) == 0) {
    Trace(trace, "No /+C prefixes on non-names");
    return 0;
  }
  if (trace)
    std::cerr << "[engartic.nounce2] jpr_ is \"" << std::string_view(P.text + textStart, P.length - textStart) << "\""
              << std::endl;

  // A final "O" before another vowel letter takes that vowel.
  int covered = line.length;
  const int after = start - 1 + covered;  // 0-based: the letter after the prefix
  // A prefix spelled with "oo" at its end is left alone. With start 1 and a four-letter prefix,
  // after is 4; a word of eight letters leaves four, enough for the minimum of three, so the next
  // letter replaces the "O", covered becomes 5 and the next part begins at 6.
  if (P.length > textStart && P.text[P.length - 1] == 'O' && after < word.length && InSet("aeiu", L[after]) &&
      !(after >= 2 && L[after - 1] == 'o' && L[after - 2] == 'o')) {
    if (word.length - after < 3) {
      Trace(trace, "Prefix leaves too little remaining");
      return 0;
    }
    P.text[P.length - 1] = L[after];
    ++covered;
    penalize("nounce2", word.capitalised ? 30 : 10, ":  Prefix O => another vowel ");
  }

  // The prefix's last vowel before its mark is reduced by the root's digits.
  const char mark = P.text[textStart];
  if (mark == '.' || mark == '"') {
    int vowel = -1;
    for (int i = P.length - 1; i > textStart && vowel < 0; --i)
      if (IsTalvoVowel(P.text[i])) vowel = i;
    const bool vowelFollowsMark = textStart + 1 < P.length && IsTalvoVowel(P.text[textStart + 1]);
    // Estimates the syllables from the part's start to the word's end as letters / 3 + 1: ten
    // letters give 4. Under the "." mark, with no vowel right after it, a first digit of 5 then
    // reduces the vowel, since 4 < 5; a digit of 4 does not.
    const int restSyllables = (word.length - start + 1 + 3) / 3;
    const int digit = mark == '"' ? second : first;
    if (vowel >= 0 && (first >= 9 || (first == 8 && !vowelFollowsMark) ||
                       (first >= 1 && first <= 7 && restSyllables < digit && !vowelFollowsMark)))
      P.text[vowel] = '&';
  }

  // A "++" root waits for the word it belongs to.
  if (attempt.rootTags[0] == '+' && attempt.rootTags[1] == '+') {
    if (IsTalvoBoundary(P.text[textStart])) P.text[textStart] = '.';
    if (P.length > textStart + 1 && IsTalvoBoundary(P.text[P.length - 1])) CutText(P, P.length - 1);
    if (P.length > textStart && P.text[P.length - 1] == 'o') P.text[P.length - 1] = '&';
    // This path skips acceptPart, so partTextStart and compoundCount are not moved on; the end of
    // the prefix text is kept here until resumeCompound or completePendingPrefix clears it.
    path.pendingPrefixEnd = P.length;
    attempt.position = start + covered;
    return '\n';
  }

  scnstit({{'c', 'p'}});
  scanSyllablesFrom(textStart, P.length);
  const int syllables = CountSyllables(P.text, textStart, P.length);
  // Inside the word a prefix must have one syllable, unless it is exactly the second prefix of the
  // path; prefixCount was raised above, so it includes this one.
  if (start != 1 && path.prefixCount != 2 && syllables != 1) {
    Trace(trace, "prefix not allowed inside compound");
    return 0;
  }
  if (start != 1 && syllables > 1) DemoteStressMarks(P.text + textStart, P.length - textStart);
  if (start == 1 && HasTag(attempt.rootTags, '=')) word.candidateFlags |= 0x4;
  return acceptPart(root, start + covered);
}

char aMorphologicalPronouncer::resumeCompound() {
  const bool trace = traces(pathPronouncer::trace);
  Trace(trace, "COMPOUND ?");
  aPronunciationCandidate& P = *pronunciationPointer;
  const int slot = compoundStack[static_cast<size_t>(stackTop[1])].slot;
  const aFoundLine& line = found[static_cast<size_t>(slot)];
  const int start = word.partLetterStart;
  char root[pronouncer::tagSize] = {};
  std::memcpy(root, attempt.rootTags, sizeof root);
  // The flags of the line before this one, saved because breakUp brings in new ones; the bracket
  // rules at the end compare the two.
  const uint32_t firstFlags = attempt.lineFlags;
  path.pendingPrefixEnd = 0;  // its mark became "." when it was taken

  char wanted[4] = {};
  const int after = start - 1 + line.length;
  wanted[0] = StartsWithAny("ing", word.letters, after) ? 'v' : '<';
  if (root[0] == 'C') wanted[1] = 'C';
  const int textStart = attempt.partTextStart;
  CutText(P, textStart);
  if (!breakUp(wanted, line.line, slot, 0, 0, -1)) return 0;
  if (CountSyllables(P.text, textStart, P.length) <= 2 && attempt.tagCount('>') == 0 &&
      (attempt.lineFlags & tagRight) == 0) {
    Trace(trace, "Word too TTS_short for compounding");
    return 0;
  }
  if (HasTag(attempt.rootTags, ']') && P.parts > 1) {
    Trace(trace, "NOU2: wd tagged /];  Try for alternate.");
    CutText(P, textStart);
    if (!breakUp("!]", line.line, slot, 0, 0, -1) || HasTag(attempt.rootTags, ']')) {
      // If the try has changed the tags, the first reading is built again from textStart, so that
      // text and tags belong together before the word is marked 0x2000.
      if (!HasTag(attempt.rootTags, ']')) {
        CutText(P, textStart);
        if (!breakUp(wanted, line.line, slot, 0, 0, -1)) return 0;
      }
      Trace(trace, "NOU2: wd tagged /] - nxt must be suffix or /{");
      word.candidateFlags |= 0x2000;
    }
  }

  const uint32_t flags = attempt.lineFlags;
  const bool compound = (word.candidateFlags & compoundPart) != 0;
  const bool left = (flags & tagLeft) != 0 || attempt.tagCount('<') > 0;
  const bool right = (flags & tagRight) != 0 || attempt.tagCount('>') > 0;
  // The side that must be open depends on the place in the compound: a first word needs the right
  // side, a later word the left. Five syllables or more, or nameFlag on the word, pass without it.
  if ((flags & tagName) != 0 && (word.candidateFlags & nameFlag) == 0 &&
      CountSyllables(P.text, textStart, P.length) < 5 && (compound ? !left : !right)) {
    Trace(trace, "NOU2 - wd rejected: capitalized and too short");
    return 0;
  }
  if (attempt.doubleHashCount > 0 && !left && !(start == 1 && right)) {
    Trace(trace, "NOU2: word rejected - tagged /##");
    return 0;
  }
  // The brackets pair neighbours: "[" here needs "}" on the line before, and "]" there needs "{"
  // here.
  if (compound && (flags & tagOpenBracket) != 0 && (firstFlags & tagCloseBrace) == 0) {
    Trace(trace, "NOU2: Wd rejected:  [ tag on 2st word");
    return 0;
  }
  if (compound && (firstFlags & tagCloseBracket) != 0 && (flags & tagOpenBrace) == 0) {
    Trace(trace, "NOU2: Rejected:  1st wd tagged ] - this not {");
    return 0;
  }
  return acceptPart(root, after + 1);
}

// Shared end of both resume methods. The part is parsed and its syllables scanned before
// partTextStart moves to the end of the text, where the next part's text begins. root holds the
// tags from before this part, nextPosition the 1-based letter after it.
char aMorphologicalPronouncer::acceptPart(const char* root, int nextPosition) {
  aPronunciationCandidate& P = *pronunciationPointer;
  const int textStart = attempt.partTextStart;
  parseWord(1, nextPosition - 1, 0, P.length, 0, 0);
  scanSyllablesFrom(textStart, P.length);
  const int syllables = CountSyllables(P.text, textStart, P.length);
  if (syllables > 2 && attempt.tagCount('<') == 0 && (attempt.lineFlags & tagLeft) == 0)
    penalize("nounce2", 20 * (syllables - 2), ":  too many syls for compd");
  path.stressTargetHint = HasTag(root, 'v') && HasTag(attempt.rootTags, 'V') ? 0 : 2;
  attempt.partTextStart = P.length;
  ++path.compoundCount;
  word.candidateFlags |= compoundPart;
  word.rootTags = attempt.rootTags;
  if (HasTag(attempt.rootTags, '?')) penalize("nounce2", 15, ":   word tagged /?");
  if (P.parts >= 0 && P.parts < static_cast<int>(partLineFlags.size()))
    partLineFlags[static_cast<size_t>(P.parts)] = attempt.lineFlags;
  attempt.position = nextPosition;
  return '\n';
}

// A pending prefix is complete once the word after it is joined.
void aMorphologicalPronouncer::completePendingPrefix() {
  path.pendingPrefixEnd = 0;
  if (HasTag(word.rootTags, '?')) penalize("nounce2", 15, ":  word tagged /?,  NOU2");
  if (HasTag(word.rootTags, 'V')) word.rootTags = defaultVTags;
}
