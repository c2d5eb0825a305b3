// The word marks of a stem before its ending (suffix-only entries, name
// roots and name endings, mute "a" and "o"), the join itself and what the
// joined ending costs after a Greek root.
#include "endings/stem_checks.h"

#include <cstring>

#include "engfe/endings/endings_table.h"

using namespace stemChecks;

namespace {

// Asks for another entry of the line; a refusal keeps the entry built before.
void TryOtherEntry(aMorphologicalPronouncer& p, const char* wantedTags) {
  struct aBuild {
    aPronunciationCandidate candidate;
    aPronouncerWord word;
    anAttemptState attempt;
    aJoinState join;
    int32_t buildPenalty;
  } const kept{*p.pronunciationPointer, p.word, p.attempt, p.join, p.stemCheck.buildPenalty};
  if (p.requestEntry(p.stemCheck.slot, wantedTags)) return;
  *p.pronunciationPointer = kept.candidate;
  p.word = kept.word;
  p.attempt = kept.attempt;
  p.join = kept.join;
  p.stemCheck.buildPenalty = kept.buildPenalty;
}

// Removes text[at], keeping the candidate's length.
void RemoveCharacter(aPronunciationCandidate& c, int at) {
  std::memmove(c.text + at, c.text + at + 1, static_cast<size_t>(c.length - at));
  --c.length;
}

}  // namespace

bool aMorphologicalPronouncer::checkWordMarks() {
  const aStemCheck& c = stemCheck;
  const anEnding& e = *c.ending;
  if (attempt.tagCount('-') > 0 && word.partLetterStart == 1 && !HasTag(RootTags(word), 'W'))
    return Refuse(*this, "qend", "QEND: ENTRY CAN BE SUFFIX ONLY");

  // A name ending wants a name entry of the root, another ending a plain one.
  const bool nameWord = word.capitalised || (word.candidateFlags & nameFlag) != 0;
  if (!nameWord && c.entries > 1) {
    if (e.tags.starts_with('C')) {
      if (!HasTag(RootTags(word), 'C')) TryOtherEntry(*this, "C");
    } else if (RootTags(word)[0] == 'C') {
      TryOtherEntry(*this, "!C");
    }
  }
  assessPenalty();

  // A name root inside a compound.
  if (RootTags(word)[0] == 'C' && word.partLetterStart > 1) {
    if (path.pendingPrefixes + path.pendingSuffixes > 0) {
      const aListMatch prefix = MatchForward("mc|un|pro|anti|pre|post", word.letters, 0);
      const aCandidatePart* previous = PreviousPart(*this);
      const bool prefixed = prefix.number != 0 && prefix.end == word.partLetterStart - 1;
      if (!prefixed && !(previous != nullptr && (previous->T & nameTag) != 0))
        return Refuse(*this, "qend", "QEND: No prefix on Capital");
    }
    if (!HasTag(e.tags, 'C')) return Refuse(*this, "qend", "QEND: Cap compound - end must have /C");
    if (!EndingBegins(c, "en|er|ski|sky|smith|son|sen|stein") &&
        !StartsWithAny("ing", word.letters, word.partLetterStart - 1) && !e.tags.starts_with('C'))
      penalize("qend", 20, ":  QEND: This end risky on name compound");
    const int stem = c.start - word.partLetterStart;
    if (stem < 4 && attempt.tagCount('<') == 0 && attempt.tagCount('{') == 0)
      penalize("qend", (4 - stem) * 15, ":  QEND: Cap root small for cmpd & endg");
  }

  // A mute "a" or "o" was the stem's last vowel; the ending takes its place.
  aPronunciationCandidate& P = *pronunciationPointer;
  if ((word.candidateFlags & muteA) != 0) {
    if (P.length == 0 || P.text[P.length - 1] != '&') return Refuse(*this, "qend", "QEND: False Mute A");
    RemoveCharacter(P, P.length - 1);
  }
  if ((word.candidateFlags & muteO) != 0) {
    if (P.length == 0 || P.text[P.length - 1] != 'O') return Refuse(*this, "qend", "QEND: False Mute O");
    RemoveCharacter(P, P.length - 1);
    int mark = P.length - 1;
    while (mark >= 0 && IsTalvoConsonant(P.text[mark])) --mark;
    if (mark >= 0 && InSet("\",._`", P.text[mark])) RemoveCharacter(P, mark);
  }
  return true;
}

bool aMorphologicalPronouncer::joinCheckedEnding() {
  if (!ending()) return Refuse(*this, "qend", "REJECTED BY ENDNG");
  weighJoinedEnding();
  return true;
}

void aMorphologicalPronouncer::weighJoinedEnding() {
  const aStemCheck& c = stemCheck;
  const char root = RootTags(word)[0];
  if (root == '-' || (root == '"' && (attempt.lineFlags & wholeWordTag) == 0)) {
    if (join.endingClass != 0 && !EndingBegins(c, "al|ize|ist|ism|y"))
      penalize("qend", 20, ":  Greek root + exotic end -- often wrong.");
    else if (Letter(word, word.partLetterStart) == 'o')
      penalize("qend", 5, ":  O + Greek root -- suspicious.");
  }
  // "er" after a stem keeps the stem's stress.
  if (join.endingClass != 0 && EndingBegins(c, "er ")) join.endingClass = 0;
}
