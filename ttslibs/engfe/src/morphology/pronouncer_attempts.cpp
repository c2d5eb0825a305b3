// The attempts of the morphological pronouncer at one part of the word: a
// stem that is the whole part, a changed final "y", a stem joined to one of
// the word's endings with the spelling change between them, a back-formed
// name and a name ending. Each attempt that leaves a stem records where the
// search stands, so that backtracking goes on with the next alternative.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_driver.h"
#include "morphology/pronouncer_letters.h"

namespace {

// The attempts made for each ending of the list, with their slots; the
// slot-major order keeps attempts 7 to 9 on the same slot together.
struct aTrial {
  int kind;
  int slot;
};
constexpr aTrial endingTrials[] = {
    {4, slotY},   {5, slotY},   {6, slotE},   {6, slotE2},  {7, slotS},  {8, slotS},   {9, slotS},   {7, slotS2},
    {8, slotS2},  {9, slotS2},  {7, slotS3},  {8, slotS3},  {9, slotS3}, {7, slotP},   {8, slotP},   {9, slotP},
    {7, slotP2},  {8, slotP2},  {9, slotP2},  {10, slotR},  {13, slotS}, {13, slotS2}, {13, slotS3},
};
constexpr int endingTrialCount = static_cast<int>(std::size(endingTrials));
constexpr int stemSlots[] = {slotD, slotD2};
constexpr int prefixOSlots[] = {slotO, slotO2};

constexpr std::string_view compoundEndings = "abl|abili|er|ful|ing|ise|ize|ish|less|ward";
constexpr std::string_view prefixOEndings = "ab|ac|al|an|ar|at|ia|ic|if|in|is|it|iu|iz";

bool Begins(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool BeginsWithAny(std::string_view text, std::string_view list) {
  for (std::size_t from = 0; from <= list.size();) {
    const std::size_t bar = std::min(list.find('|', from), list.size());
    if (Begins(text, list.substr(from, bar - from))) return true;
    from = bar + 1;
  }
  return false;
}

// Whether a pronunciation entry of the line has a tag group without "#".
bool HasEntryWithoutHash(const char* line) {
  const char* p = std::strchr(line, ' ');
  while (p != nullptr && *p != '\0') {
    while (*p == ' ') ++p;
    if (*p == '\0') break;
    const char* end = p;
    while (*end != '\0' && *end != ' ') ++end;
    const char* slash = static_cast<const char*>(std::memchr(p, '/', static_cast<std::size_t>(end - p)));
    if (slash == nullptr || std::memchr(slash, '#', static_cast<std::size_t>(end - slash)) == nullptr) return true;
    p = end;
  }
  return false;
}

const char* AttemptTitle(int kind, bool doubled) {
  switch (kind) {
    case 4: return "ATTEMPTING END WITH Y => I";
    case 5: return "ATTEMPTING DELETED Y + I end";
    case 6: return "ATTEMPTING MUTE E + end";
    case 7: return doubled ? "ATTEMPTING DOUBLED CONS. + END" : "ATTEMPTING SUBSET + END";
    case 8: return "ATTEMPTING FINAL O + END BEGINNING O";
    case 9: return "ATTEMPTING MUTE E + END BEGINNING E";
    case 10: return "ATTEMPTING END WITH ER/OR => R";
    case 12: return "ATTEMPTING PREFIX WITH MUTE O + I or A END";
    default: return "ATTEMPTING SUBSET WITH MUTE A + A end";
  }
}

}  // namespace

// Hands out the next attempt that leaves a stem, and can be called again after backtracking. The
// cursor keeps stage, ending, trial and slot between calls, and its counters move on before a try
// is made, so the next call starts behind the last success. The stages run from whole stems
// through the changed "y", the endings, the prefix-O endings and the back-forms to the name
// ending; past that, the answer stays failed until the cursor is reset.
aMorphologicalPronouncer::aDriverStep aMorphologicalPronouncer::nextAttempt() {
  anAttemptCursor& c = cursor;
  for (;; ++c.stage, c.entry = c.attempt = c.slot = 0) {
    switch (c.stage) {
      case 0:
        while (c.slot < 2)
          if (tryStem(stemSlots[c.slot++])) return aDriverStep::label80;
        break;
      case 1:
        // The slot serves as a once-flag here: it is 0 at the first visit and 1 when the search
        // comes back.
        if (c.slot++ == 0 && tryChangedY()) return aDriverStep::label80;
        break;
      case 2:
        for (; c.entry < endingCount; ++c.entry, c.attempt = 0) {
          const int entry = endingCount - 1 - c.entry;
          // On a return to the same ending prepareEnding runs again, without the announcement,
          // because the start, the tag filter and the current ending it sets must fit the trials
          // still to come.
          if (!prepareEnding(entry, false, c.attempt == 0)) continue;
          while (c.attempt < endingTrialCount) {
            const aTrial trial = endingTrials[c.attempt++];
            if (tryEnding(trial.kind, entry, trial.slot)) return aDriverStep::label80;
          }
        }
        break;
      case 3:
        if (found[slotO].line == nullptr) break;
        for (; c.entry < endingCount; ++c.entry, c.attempt = 0) {
          const int entry = endingCount - 1 - c.entry;
          const aListedEnding& listed = endingList[static_cast<size_t>(entry)];
          if (listed.pluralBit != 0 || (EndingsTable::Entry(listed.ending).flags & endingFlag::overlapOne) != 0) continue;
          if (!prepareEnding(entry, true, c.attempt == 0)) continue;
          while (c.attempt < 2)
            if (tryEnding(12, entry, prefixOSlots[c.attempt++])) return aDriverStep::label80;
        }
        break;
      case 4:
        while (c.slot < pronouncer::crossMatchCount)
          if (tryBackForm(c.slot++)) return aDriverStep::label80;
        break;
      case 5:
        if (c.slot++ == 0 && tryNameEnding())
          return word.partLetterStart == 1 ? aDriverStep::label86 : aDriverStep::label80;
        break;
      default:
        attempt.attempt = 0;
        return aDriverStep::failed;
    }
  }
}

bool aMorphologicalPronouncer::prepareEnding(int entry, bool fromStemEnd, bool announce) {
  const aListedEnding& listed = endingList[static_cast<size_t>(entry)];
  const anEnding& ending = EndingsTable::Entry(listed.ending);
  if ((word.candidateFlags & 0x2) != 0 && path.prefixCount != 0 && !BeginsWithAny(ending.spelling, compoundEndings))
    return false;
  // The 1-based start is counted back from an end: the word's end for plural entries outside the
  // prefix-O stage, otherwise the stem's end. "ing" on a stem of seven letters starts at 7 - 3 + 1
  // = 5.
  const int end = listed.pluralBit != 0 && !fromStemEnd ? word.length : word.stemLength;
  attemptEndingStart = end - static_cast<int>(ending.spelling.size()) + 1;
  if (attemptEndingStart < attempt.minimumEndingStart) return false;
  if (announce && traces(driverTrace::pronouncer))
    std::cerr << "[engartic.nounce] tsp_ is \"" << ending.spelling << "\"  tpr_ is \"" << ending.pronunciation << "\""
              << std::endl;
  // The tags up to the first blank become the filter. An ending whose tags begin with "C", on a
  // word without a capital, falls back to the attempt's own tag character, and a filter that
  // begins with none of C, v, n or j is replaced by a blank.
  const std::string_view tags = ending.tags.substr(0, std::min(ending.tags.find(' '), ending.tags.size()));
  if (Begins(tags, "C") && !word.capitalised) {
    const char own[2] = {attempt.tagCharacter, '\0'};
    setTagFilter(own, 1);
  } else {
    setTagFilter(tags.data(), static_cast<int>(tags.size()));
  }
  if (attempt.tagFilter[0] != '\0' && !InSet("Cvnj", attempt.tagFilter[0])) setTagFilter(" ", 1);
  // These two bits are set by the mute-E trials of tryEnding, kinds 6 and 9, and must not carry
  // over from an earlier ending.
  word.candidateFlags &= ~(0x400u | 0x800u);
  word.currentEnding = listed.ending;
  word.currentEndingStart = attemptEndingStart;
  return true;
}

bool aMorphologicalPronouncer::tryStem(int slot) {
  const aFoundLine& f = found[static_cast<size_t>(slot)];
  const int start = word.partLetterStart;
  if (f.line == nullptr || !(f.length > 1 || (f.length > 0 && start == 1))) return false;
  if (traces(driverTrace::labels)) std::cerr << "[engartic.nounce] 12" << std::endl;
  const int length = f.length;
  if (!breakWord(slot)) {
    restoreCandidateState();
    return false;
  }
  const bool later = start > 1;
  // A later part of two letters needs a "<" tag. One of three letters passes with "<" or "-", on a
  // capitalised word, or while prefixes or suffixes are pending.
  const bool tooShort =
      later && ((length == 3 && !word.capitalised && attempt.tagCount('-') == 0 && attempt.tagCount('<') == 0 &&
                 path.pendingPrefixes == 0 && path.pendingSuffixes == 0) ||
                (length == 2 && attempt.tagCount('<') == 0));
  if (tooShort) {
    if (traces(driverTrace::pronouncer)) std::cerr << "[engartic.nounce] Word rejected; too short" << std::endl;
    restoreCandidateState();
    return false;
  }
  if (later && length == 3 && word.capitalised && word.length >= 7 && attempt.tagCount('<') == 0)
    penalize("nounce", 20, ":  second word rather short.");
  if (attempt.rootTags[0] == '-' && word.letters[start - 1] == 'o') {
    if ((word.candidateFlags & 0x80000) != 0)
      penalize("nounce", 12, ":  O + Greek root (cap) -- suspicious.");
    else
      penalize("nounce", 5, ":  O + Greek root -- suspicious.");
  }
  if (!later && (word.candidateFlags & 0x80000) == 0 && attempt.rootTags[0] == 'C')
    penalize("nounce", length < word.length ? 30 : 10, ":  word tagged 'C'.");
  if ((attempt.lineFlags & 0x400) != 0) {
    aPronunciationCandidate& P = *pronunciationPointer;
    const std::size_t n = std::strlen(P.text);
    if (n > 0 && P.text[n - 1] == 'a') P.text[n - 1] = '&';
  }
  attempt.position = start + length;
  attempt.attempt = 1;
  return true;
}

// Reads "-ies" as a changed "y" before "s". In "cities" the match is "cit", so matchEnd is 4, the
// letters from there are "ies", and the stem length must be 5. The position becomes 6, the "s".
bool aMorphologicalPronouncer::tryChangedY() {
  const aFoundLine& f = found[slotY];
  if (f.line == nullptr) return false;
  const int matchEnd = word.partLetterStart + f.length;  // the "i" that stands for the "y"
  if (matchEnd + 1 != word.stemLength || std::strncmp(word.letters + matchEnd - 1, "ies", 3) != 0) return false;
  if (traces(driverTrace::labels)) std::cerr << "[engartic.nounce] 16b" << std::endl;
  aPronunciationCandidate& P = *pronunciationPointer;
  if (P.parts > 0) P.part[P.parts].m = 'y';
  word.candidateFlags |= 0x200040;
  if (!breakWord(slotY)) {
    restoreCandidateState();
    return false;
  }
  if (traces(driverTrace::labels)) std::cerr << "[engartic.nounce] 16" << std::endl;
  attempt.position = matchEnd + 2;
  attempt.attempt = 2;
  return true;
}

// Joins the stem in one slot to the ending set up by prepareEnding. The first switch checks by
// letter positions whether this spelling change fits, and fixes the mark, the flags and the join;
// qend then builds the stem, and the second switch adds penalties, many of them where a rival
// reading exists. False sends the search to the next trial.
bool aMorphologicalPronouncer::tryEnding(int kind, int entry, int slot) {
  const aFoundLine& f = found[static_cast<size_t>(slot)];
  if (f.line == nullptr) return false;
  const aListedEnding& listed = endingList[static_cast<size_t>(entry)];
  const anEnding& ending = EndingsTable::Entry(listed.ending);
  const std::string_view spelling = ending.spelling;
  const char* letters = word.letters;
  const int E = attemptEndingStart;
  if (E < 2 || E > word.length) return false;
  const char atE = letters[E - 1];
  const char beforeE = letters[E - 2];
  const int overlap = (ending.flags & endingFlag::overlapOne) != 0   ? 1
                      : (ending.flags & endingFlag::overlapTwo) != 0 ? 2
                                                                     : 0;
  const bool plain = overlap == 0;
  const int matchEnd = word.partLetterStart + f.length;  // the letter after the match
  char mark = ' ';
  uint32_t flags = 0;
  int joinAt = E;
  int shortest = 0;        // a later part's stem below this is dropped
  bool dropPlus = true;    // roots tagged "+" in a compound are dropped
  bool dropAll = false;    // every stem in a compound is dropped
  switch (kind) {
    case 4:
      // No "y" turns "i" before a bare "s" ("hollis" is no "holly"s).
      if (!plain || matchEnd != E - 1 || spelling == "s") return false;
      mark = 'y', flags = 0x200000, shortest = 3;
      break;
    case 5:
      // For "harmonize" with the match "harmon", matchEnd and E are both 7, and the "i" belongs to
      // the ending.
      if (!plain || atE != 'i' || matchEnd != E) return false;
      mark = 'Y', flags = 0x600000, shortest = 3;
      break;
    case 6:
      // For "making" the match is "mak" and "ing" begins right behind it at 4, so the stem's "e"
      // has no letter in the word.
      if (!plain || Begins(spelling, "e") || f.length <= 2 || matchEnd != E || beforeE == 'e') return false;
      mark = 'e', flags = 0x400, shortest = 2;
      break;
    case 7: {
      if (f.length <= 2 && !(word.capitalised && f.length == 2)) return false;
      const aFoundLine& next = found[static_cast<size_t>(slot) + 1];
      if (listed.ending == 2505 && slot <= slotP && next.line != nullptr && next.length == f.length - 1) return false;
      shortest = 3;
      if (matchEnd == E + overlap) {
        // With an overlap the stem's last one or two letters are also the ending's first, so the
        // join lies that far behind E.
        joinAt = E + overlap;
      } else if (plain && matchEnd == E - 1 && E >= 3 && letters[E - 3] == beforeE &&
                 !InSet("aeiouhjvwy", beforeE) && InSet("aeiouly", atE)) {
        // In "running" the match "run" gives matchEnd 4, "ing" starts at 5, and letters 3 and 4
        // are both "n". The join is put at 4, in front of the second "n".
        mark = 'd', flags = 0x8, joinAt = E - 1;
      } else {
        return false;
      }
      break;
    }
    case 8:
      // Stem and ending share the "o": in "psychosis" the match "psycho" ends at 6, where "osis"
      // begins, so matchEnd is 7 and the join is one past E.
      if (!plain || atE != 'o' || matchEnd != E + 1) return false;
      mark = 'O', flags = 0x1000, shortest = 2, dropAll = true, joinAt = E + 1;
      break;
    case 9:
      // Likewise "baker" shares its "e" between "bake" and "er": E is 4 and matchEnd 5.
      if (!plain || atE != 'e' || matchEnd != E + 1) return false;
      mark = 'E', flags = 0xc00, shortest = 2, joinAt = E + 1;
      break;
    case 10:
      if (!plain || matchEnd != E - 1) return false;
      mark = 'r', flags = 0x10, shortest = 3;
      break;
    case 12:
      if (!BeginsWithAny(spelling, prefixOEndings) || f.length <= 2 || matchEnd != E || beforeE == 'e') return false;
      mark = 'o', flags = 0x1000, dropPlus = false;
      break;
    default:  // 13
      // The match ends on the ending's own first "a", and the same letter twice there is refused.
      // Unlike kinds 8 and 9, the join stays at E.
      if (!Begins(spelling, "a") || f.length <= 2 || matchEnd - 1 != E || beforeE == atE) return false;
      mark = 'a', flags = 0x200, dropPlus = false;
      break;
  }
  if (traces(driverTrace::pronouncer)) std::cerr << "[engartic.nounce] " << AttemptTitle(kind, mark == 'd') << std::endl;
  aPronunciationCandidate& P = *pronunciationPointer;
  // Mark and flags are set before qend, so they are in force while the stem is built; a refusal
  // has to go through restoreCandidateState, or they could carry over into the next trial.
  if (P.parts > 0) P.part[P.parts].m = mark;
  word.candidateFlags |= flags;
  if (!qend(slot)) {
    restoreCandidateState();
    return false;
  }
  const bool compound = (word.candidateFlags & 0x2) != 0;
  // Kinds 12 and 13 leave shortest at 0 and skip this test. For the rest, a later part with a "-"
  // tag may be shorter than the limit, but a compound still drops it when dropAll is set or its
  // line carries 0x400.
  const bool shortStem = word.partLetterStart > 1 && f.length < shortest && attempt.tagCount('-') == 0;
  if (shortest > 0 && (shortStem || (compound && (dropAll || (dropPlus && (attempt.lineFlags & 0x400) != 0))))) {
    restoreCandidateState();
    return false;
  }
  const bool plusRoot = (attempt.lineFlags & 0x400) != 0;
  aCandidatePart* root = P.parts >= 2 ? &P.part[static_cast<size_t>(P.parts) - 1] : nullptr;
  switch (kind) {
    case 4:
      // Looks for a longer ending that could claim the same letters, and charges 15 once: for one
      // letter more where "ied" or "ier" begins just before E, or for an ending whose low three
      // flag bits are 2 or 3.
      for (int other = endingCount - 1; other >= 0; --other) {
        const anEnding& longer = EndingsTable::Entry(endingList[static_cast<size_t>(other)].ending);
        const int extra = static_cast<int>(longer.spelling.size() - spelling.size());
        if (extra == 1 && E >= 2 && (std::strncmp(letters + E - 2, "ied", 3) == 0 || std::strncmp(letters + E - 2, "ier", 3) == 0) &&
            !(E >= 4 && StartsWithAny("ificat|quia|ifiab|plica|pliab", letters, E - 4))) {
          penalize("nounce", 15, ":   Y = >I endg; also an I ending.");
          break;
        }
        const uint32_t stress = longer.flags & 0x7;
        if (extra >= 1 && (stress == 2 || stress == 3)) {
          penalize("nounce", 15, ":   Y = >I endg; bigger end is ity-class.");
          break;
        }
      }
      break;
    case 5: {
      if (spelling == "ie") penalize("nounce", 10, ":  Y => final IE.");
      const char* tags = attempt.rootTags;
      const bool greekY = tags[0] == '-' && (tags[1] == '\0' || tags[1] == '*') && P.part[P.parts].c == 'y';
      if (!greekY && !BeginsWithAny(spelling, "ize|ise|ist|izing|ising")) {
        // Deleting a "y" is charged when the same letters are also a stem without it: an equally
        // long line in slotS to slotS3 with an entry free of "#". The loop ends at the first hit,
        // so the charge is made once.
        for (int s = slotS; s <= slotS3; ++s) {
          const aFoundLine& other = found[static_cast<size_t>(s)];
          if (other.line != nullptr && other.length == f.length && HasEntryWithoutHash(other.line)) {
            penalize("nounce", 10, ":  Mute Y + end, alt w/o mute Y.");
            break;
          }
        }
      }
      break;
    }
    case 6:
      if (E >= 5 && std::strncmp(letters + E - 5, "ity", 3) == 0) penalize("nounce", 20, ":  Y => final IE.");
      // Before "-ish", "-ist", "-ize", "-ic", "-ism" the stem without the
      // "e" wins where it is a word too: the lexicon's pairs 60 : 15.
      if (BeginsWithAny(spelling, "ish|ist|iz|ic|ism")) {
        for (int s = slotS; s <= slotP3; ++s) {
          const aFoundLine& other = found[static_cast<size_t>(s)];
          if (other.line != nullptr && other.length == f.length) {
            penalize("nounce", 10, ":  Mute E + end, alt w/o mute E.");
            break;
          }
        }
      }
      break;
    case 8: {
      const int from = E + word.partLetterStart - 2;
      // A "+" root before one of the listed "o" endings is rewarded with -5, before another it
      // costs 10, and a root without "+" costs 20.
      if (plusRoot) {
        if (from >= 0 && from < word.length && StartsWithAny("ous|oid|olog|osis", letters, from))
          penalize("nounce", -5, ":  O prefix +  compatible O ending.");
        else
          penalize("nounce", 10, ":  mute O + O ending.");
      } else {
        penalize("nounce", 20, ":  mute O (not prefix) + O ending.");
      }
      if (root != nullptr && root->c == 'p' && attempt.rootTags[0] == '+' && IsLowerLetter(attempt.rootTags[1]))
        root->c = 'P';
      break;
    }
    case 9:
      if (!Begins(spelling, "er")) penalize("nounce", 5, ":  mute E + E ending.");
      // "-er" after "g" keeps the "g" hard where the stem without the "e"
      // is a word too ("borger" from "borg", not "borge").
      else if (beforeE == 'g') {
        for (int s = slotS; s <= slotP3; ++s) {
          const aFoundLine& other = found[static_cast<size_t>(s)];
          if (other.line != nullptr && other.length == f.length - 1) {
            penalize("nounce", 10, ":  mute E + er after g, alt w/o mute E.");
            break;
          }
        }
      }
      break;
    case 12:
      if (root != nullptr && root->c != 'W') {
        root->c = 'P';
        root->t = 10;
      }
      penalize("nounce", plusRoot ? 5 : 20, plusRoot ? ":  mute O + I ending." : ":  mute O (not prefix) + I ending.");
      break;
    default: break;
  }
  // Comes after the penalties, which still read the stem's tags; finishEnding hands the ending's
  // tags to setRootTags.
  finishEnding(joinAt, ending);
  attempt.attempt = kind;
  return true;
}

// Common end of a successful ending trial. The "[" charge is made before setRootTags gets the
// ending's tags, and the position comes out one past the ending: E at 5 and "ing" give 8 in
// "running".
void aMorphologicalPronouncer::finishEnding(int joinAt, const anEnding& ending) {
  aPronunciationCandidate& P = *pronunciationPointer;
  if (P.parts > 0) P.part[P.parts].w = joinAt;
  if (attempt.tagCount('[') > 0 && word.partLetterStart > 1) penalize("nounce", 30, ":  Word tagged '['.");
  setRootTags(ending.tags.data());
  const int E = attemptEndingStart;
  if (std::strncmp(word.letters + E - 1, "ing", 3) == 0)
    word.candidateFlags |= 0x80;
  else
    word.candidateFlags &= ~0x80u;
  // The ending reaches the end of the stem it was measured from.
  attempt.position = E + static_cast<int>(ending.spelling.size());
  if (traces(driverTrace::labels)) std::cerr << "[engartic.nounce] 36" << std::endl;
}

// Makes the part from a line that has an ending of its own, by giving breakUp that ending together
// with the word's. A success empties the entry, so one cross match is not used twice.
bool aMorphologicalPronouncer::tryBackForm(int k) {
  aCrossMatch& match = crossMatches[static_cast<size_t>(k)];
  if (match.line == nullptr) return false;
  const bool trace = traces(driverTrace::pronouncer);
  if (traces(driverTrace::labels)) std::cerr << "[engartic.nounce] 40" << std::endl;
  if (trace) std::cerr << "[engartic.nounce] BACK-FORM" << std::endl;
  aPronunciationCandidate& P = *pronunciationPointer;
  if (P.parts > 0) P.part[P.parts].c = 'x';
  if (!breakUp("!v", match.line, pronouncer::foundLineCount + k, match.lineEnding, match.wordEnding, match.pad)) {
    restoreCandidateState();
    return false;
  }
  assessPenalty();
  if (attempt.tagCount('%') > 0) {
    if (trace) std::cerr << "[engartic.nounce] No back-form on %-tagged wd" << std::endl;
    restoreCandidateState();
    return false;
  }
  const bool compatible = EndingsCompatible(match.lineEnding, match.wordEnding) && attempt.tagCount('C') == 0;
  // Later cross matches cost more: compatible ones 5, 10, 25, then 35 for k = 3; the others 9, 16,
  // 37, then 54. Text before this part adds 15.
  int32_t amount = k < 3 ? (compatible ? 5 * k * k + 5 : 7 * k * k + 9) : (compatible ? 10 * k + 5 : 15 * k + 9);
  if (attempt.partTextStart > 0) amount += 15;
  penalize("nounce", amount, ":  backform.");
  offerShortPrefix();
  match.line = nullptr;
  match.length = 0;
  attempt.position = word.stemLength + 1;
  attempt.attempt = 14;
  return true;
}

// The last stage, for capitalised words in rhyme mode that have a name ending. It makes up a
// one-entry line and lets breakUp read it like a found one; an ending whose stem reaches past the
// word's stem is refused.
bool aMorphologicalPronouncer::tryNameEnding() {
  const uint16_t number = attempt.nameEnding;
  if (!word.capitalised || !word.rhymeMode || number == 0 || attempt.nameStemEnd > word.stemLength) return false;
  // A one-entry line: the ending's code, a blank and the name tag.
  const int first = 48 + number / 64, second = 64 + number % 64;
  // Number 130 becomes the character codes 50 and 66, "2" and "B": 130 / 64 is 2, and the
  // remainder is 2.
  const char line[] = {static_cast<char>(first), static_cast<char>(second), ' ', '/', 'C', '\n', '\0'};
  std::memcpy(nameLine, line, sizeof line);
  aPronunciationCandidate& P = *pronunciationPointer;
  if (P.parts > 0) P.part[P.parts].c = 'C';
  // Counts the letters from nameStemPosition to nameStemEnd, both included: 3 to 5 gives 3. A
  // position of 0 gives no pad.
  const int pad = attempt.nameStemPosition > 0 ? attempt.nameStemEnd - attempt.nameStemPosition + 1 : 0;
  if (!breakUp("C", nameLine, pronouncer::foundLineCount, 0, number, pad)) {
    restoreCandidateState();
    return false;
  }
  attempt.position = word.stemLength + 1;
  if ((EndingsTable::Entry(number).flags & endingFlag::plural) != 0 && word.letters[attempt.position - 1] == 's')
    ++attempt.position;
  if (word.partLetterStart > 1) penalize("nounce", 35, ":  Letr-Sound inside compound.");
  attempt.attempt = 15;
  return true;
}
