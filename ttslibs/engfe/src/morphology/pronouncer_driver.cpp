// The morphological pronouncer's search: its passes, the restart of a part
// (L10), the path pronouncer's join (label 80), the final contraction or
// plural (label 86), the rating (label 90) and the backtracking after each
// candidate.
//
// The path pronouncer answers in its own codes. The driver asks it:
// - at label 80, when it has open work and the part is not the first, to
//   join the part ('P'); "go on" ('\n' or 'V') restarts at L10 with the next
//   part, or goes to the final ending when only that is left; a rejection
//   ('\\') fails the attempt;
// - when the part's own alternatives are used up, to file the part's found
//   lines on the line stacks ('2') and then to resume the next of them
//   ('<'), also after a final ending that does not fit; '\n' restarts at L10
//   with the part the alternative left, '\\' fails the attempt.
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "cppbase/message_list.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_driver.h"

namespace {

constexpr int restartLimit = 8;
constexpr int ratedLimit = 4;
constexpr int32_t firstBound = 22;  // acceptance in the first pass
constexpr int32_t laterBound = 30;  // in the rhyme and ordinary-word passes
constexpr uint32_t keptFlags = 0xff9be867;

// Whether the key's letters (before its "$" tag) end with tail, in any case.
bool KeyEndsWith(const char* key, std::string_view tail) {
  int n = 0;
  while (key[n] != '\0' && key[n] != '$') ++n;
  if (n < static_cast<int>(tail.size())) return false;
  const char* at = key + n - static_cast<int>(tail.size());
  for (size_t i = 0; i < tail.size(); ++i)
    if ((at[i] >= 'A' && at[i] <= 'Z' ? static_cast<char>(at[i] - 'A' + 'a') : at[i]) != tail[i]) return false;
  return true;
}

// A prefix or a word before a word in "-ted" or "-ded": the end is "id", as
// the lexicon says such words (un- 96 of 101, re- 47 of 58, a word first
// 113 of 144), though it says the words alone with "&d" as often as not
// ("charted", "uncharted"). A name's promoted schwa ("^") too, unless the
// syllable is stressed.
void SayJoinedTedAsId(const char* key, char* text, int length) {
  if (!KeyEndsWith(key, "ted") && !KeyEndsWith(key, "ded")) return;
  if (length < 3 || text[length - 1] != 'd' || (text[length - 2] != '&' && text[length - 2] != '^')) return;
  int k = length - 3;
  while (k >= 0 && IsTalvoBoundary(text[k])) --k;
  if (k < 0 || (text[k] != 't' && text[k] != 'd')) return;
  if (text[length - 2] == '^' && k > 0 && IsTalvoSyllableMark(text[k - 1])) return;
  text[length - 2] = 'i';
}

// "-ionate" and "-torate" end in a weak "&t", as in every such word of the
// lexicon ("passionate", "doctorate"); a word before "ate" said "At" is not.
void SayIonateAndTorateWeak(const char* key, char* text, int length) {
  if (!KeyEndsWith(key, "ionate") && !KeyEndsWith(key, "torate")) return;
  if (length < 3 || text[length - 1] != 't' || text[length - 2] != 'A') return;
  text[length - 2] = '&';
  const char mark = text[length - 3];
  if (IsTalvoBoundary(mark) && mark != '"') text[length - 3] = '-';
}

// A built word's sounds where its parts meet, as the lexicon says them;
// joined when a prefix or a compound's first part stands before its word.
void SayTheJoins(const char* key, char* text, int length, const aPronunciationCandidate& built, bool compound,
                 bool joined) {
  SayNameEiAsI(key, text, length, built, compound);
  if (joined) SayJoinedTedAsId(key, text, length);
  SayIonateAndTorateWeak(key, text, length);
}

}  // namespace

void aMorphologicalPronouncer::nounce(const char* key, char* out, int& length) {
  // A listed combining form before a whole word comes before the search's
  // own break-up ("mega" + "city", not "megac" + "ity").
  if (out != nullptr) {
    nounceCompound(key, out, length, true);
    if (length > 0) {
      SayTheJoins(key, out, length, *pronunciationPointer, true, true);
      return;
    }
  }
  nounceWhole(key, out, length);
  const aPronunciationCandidate& P = *pronunciationPointer;
  bool joined = length > 0 && P.parts >= 2 && P.part[1].c == 'p';
  if (length == 0 && out != nullptr) {
    nounceCompound(key, out, length);
    joined = length > 0;
  }
  if (length > 0 && out != nullptr) SayTheJoins(key, out, length, P, compoundSplit > 0, joined);
}

void aMorphologicalPronouncer::nounceWhole(const char* key, char* out, int& length) {
  length = 0;
  if (out != nullptr) out[0] = '\0';
  for (aPronunciationCandidate& candidate : candidates) candidate.clear();
  word.rhymeMode = false;
  attempt.tryMode = 0;
  if (nounce1(key)) return;
  while (!runPass()) {
    pronunciationPointer->scor = pronouncer::noScore;
    if ((!word.capitalised && attempt.tagCharacter != 'C') || attempt.tryMode != 0) break;
    // A name the first pass did not build is tried as an ordinary word, not
    // rebuilt on a rhyming dictionary word: said as names, held-out lexicon
    // words came out right 163 in 10,546 less often that way, often with a
    // sound of their letters lost ("warmer" w>mR, "newsgroups" nUsgrUz).
    attempt.tryMode = 2;
    word.capitalised = false;
    word.candidateFlags &= ~0x80000u;
    attempt.tagCharacter = InSet("vnj", keyTag) ? keyTag : 0;
  }
  char scratch[pronouncer::candidateTextSize + 2];
  length = selectFinal(out != nullptr ? out : scratch);
}

bool aMorphologicalPronouncer::runPass() {
  clearPronouncerState();
  pronunciationPointer->clear();
  saved->clear();
  alternative->clear();
  aDriverStep step = aDriverStep::restart;
  for (;;) {
    switch (step) {
      case aDriverStep::restart: step = startPart(); break;
      case aDriverStep::attempts: step = nextAttempt(); break;
      case aDriverStep::label80: step = atLabel80(); break;
      case aDriverStep::label86: step = atLabel86(); break;
      case aDriverStep::label90: step = atLabel90(); break;
      case aDriverStep::failed:
      case aDriverStep::rated: {
        const bool rated = step == aDriverStep::rated;
        if (rated) ++attempt.completed;
        step = afterCandidate();
        break;
      }
      case aDriverStep::ended: return false;
      case aDriverStep::accepted: return true;
    }
  }
}

aMorphologicalPronouncer::aDriverStep aMorphologicalPronouncer::startPart() {
  const bool trace = traces(driverTrace::pronouncer);
  if (traces(driverTrace::labels)) std::cerr << "[engartic.nounce] At label L10." << std::endl;
  if (++attempt.retries > restartLimit) {
    if (trace) std::cerr << "[engartic.nounce] EXCEEDED 8 RE-TRIES" << std::endl;
    return aDriverStep::ended;
  }
  if (attempt.position >= 2 && attempt.position >= word.length) {
    if (trace) std::cerr << "[engartic.nounce] not enough left for a word; backtrack" << std::endl;
    return aDriverStep::failed;
  }
  word.partLetterStart = attempt.position;
  if (!startNewPart()) return aDriverStep::failed;

  const char* rest = word.letters + word.partLetterStart - 1;
  if (trace) std::cerr << "[engartic.nounce] FINDWD: " << rest << std::endl;
  findWord(rest, word.stemLength - word.partLetterStart + 1);
  if (trace) showData();
  fends2();
  cursor = anAttemptCursor();
  alternativesFiled = false;

  // The state every alternative of this part starts from.
  aPronunciationCandidate& P = *pronunciationPointer;
  P.scor = pronouncer::noScore;
  attempt.savedPenaltyTotal = word.penaltyTotal;
  word.candidateFlags &= keptFlags;
  attempt.savedCandidateFlags = word.candidateFlags;
  attempt.savedPosition = attempt.position;
  attempt.savedPartLetterStart = word.partLetterStart;
  attempt.savedPartTextStart = attempt.partTextStart;
  copyCandidate(*saved, P);
  return aDriverStep::attempts;
}

bool aMorphologicalPronouncer::startNewPart() {
  aPronunciationCandidate& P = *pronunciationPointer;
  const int start = word.partLetterStart;
  P.length = static_cast<int>(std::strlen(P.text));
  attempt.partTextStart = P.length;
  while (P.parts > 1 && P.part[P.parts].w >= start) --P.parts;
  if (P.parts == 1 && P.part[1].w >= start) P.parts = 0;
  if (!scnstit({{1, 0}, {'w', start}, {'p', attempt.partTextStart}, {'m', ' '}, {'r', 0}, {'T', 0}, {'c', 0}}))
    return false;

  const int parts = P.parts;
  attempt.minimumEndingStart = parts == 1 ? 3 : 3 * parts;
  if (parts == 2 && start <= 4) {
    const char* stemEnd = word.letters + word.stemLength;
    const bool participle = word.stemLength <= 9 && ((word.stemLength >= 3 && std::strncmp(stemEnd - 3, "ing", 3) == 0) ||
                                                     (word.stemLength >= 2 && std::strncmp(stemEnd - 2, "ed", 2) == 0));
    if (path.pendingPrefixes > 0 || path.pendingSuffixes > 0 || participle) attempt.minimumEndingStart = 5;
  }

  if (start == 1) {
    const char own[2] = {attempt.tagCharacter, '\0'};
    setTagFilter(own, 1);
  } else {
    const char* previous = attempt.rootTags;
    const char* filter = word.capitalised                                               ? "C"
                         : std::strchr(previous, 'V') != nullptr                        ? "!n"
                         : std::strchr(previous, 'N') != nullptr || path.pendingSuffixes == 0 ? "n"
                         : std::strchr(previous, '+') != nullptr                        ? "-"
                                                                                        : "n";
    setTagFilter(filter, static_cast<int>(std::strlen(filter)));
  }
  return true;
}

void aMorphologicalPronouncer::setTagFilter(const char* tags, int length) {
  int n = 0;
  while (n < length && n < pronouncer::tagFilterSize - 1 && tags[n] != '\0') {
    attempt.tagFilter[n] = tags[n];
    ++n;
  }
  attempt.tagFilter[n] = '\0';
}

void aMorphologicalPronouncer::setRootTags(const char* tags) {
  int n = 0;
  while (n < pronouncer::tagSize - 1 && tags[n] != '\0' && tags[n] != ' ') {
    attempt.rootTags[n] = tags[n];
    ++n;
  }
  attempt.rootTags[n] = '\0';
  word.rootTags = attempt.rootTags;
}

char aMorphologicalPronouncer::callPath(char code) {
  const char answer = nounce2(code);
  if (traces(driverTrace::labels))
    std::cerr << "[engartic.nounce] nounce2 (" << code << ") RETURNED " << static_cast<int>(answer) << std::endl;
  return answer;
}

aMorphologicalPronouncer::aDriverStep aMorphologicalPronouncer::unexpectedAnswer(char answer, char code) {
  if (messagesField != nullptr)
    messagesField->addMessage(aMessage(37148, warningSeverity,
                                       "[engartic.nounce] Received the unexpected return value %(1) from nounce2 "
                                       "given a parameter of %(2).",
                                       TTS_HERE, std::to_string(static_cast<unsigned char>(answer)),
                                       std::to_string(static_cast<unsigned char>(code))));
  if (traces(driverTrace::pronouncer)) std::cerr << "[engartic.nounce] THIS ATTEMPT FAILED" << std::endl;
  return aDriverStep::ended;
}

aMorphologicalPronouncer::aDriverStep aMorphologicalPronouncer::atLabel80() {
  if (traces(driverTrace::labels)) std::cerr << "[engartic.nounce] 80" << std::endl;
  if (path.pendingOpenWork() <= 0) return aDriverStep::label86;
  if (word.partLetterStart == 1) {
    const char own[2] = {attempt.tagCharacter, '\0'};
    setTagFilter(own, 1);
    return attempt.position > word.stemLength ? aDriverStep::label86 : aDriverStep::restart;
  }
  const char answer = callPath('P');
  if (answer == '\\') return aDriverStep::failed;
  if (answer != '\n' && answer != 'V') return unexpectedAnswer(answer, 'P');
  return attempt.position > word.stemLength ? aDriverStep::label86 : aDriverStep::restart;
}

aMorphologicalPronouncer::aDriverStep aMorphologicalPronouncer::resumeFromStacks() {
  const char answer = callPath('<');
  if (answer == '\\') return aDriverStep::failed;
  if (answer != '\n' && answer != 'V') return unexpectedAnswer(answer, '<');
  return attempt.position > word.stemLength ? aDriverStep::label86 : aDriverStep::restart;
}

aMorphologicalPronouncer::aDriverStep aMorphologicalPronouncer::atLabel86() {
  const bool trace = traces(driverTrace::pronouncer);
  const bool labels = traces(driverTrace::labels);
  if (labels) std::cerr << "[engartic.nounce] 86" << std::endl;
  aPronunciationCandidate& P = *pronunciationPointer;
  const char* letters = word.letters;
  const auto reject = [&](const char* text) {
    if (trace) std::cerr << "[engartic.nounce] REJECT: " << text << std::endl;
    return aDriverStep::failed;
  };
  for (int round = 0; round < 2 && attempt.position <= word.length; ++round) {
    if (P.parts > 0) P.part[P.parts].m = ' ';
    const int at = attempt.position - 1;
    const aListMatch match = MatchForward(driverLists::finalEndings, letters, at);
    const int jen = match.number;
    if (labels) std::cerr << "[engartic.nounce] jen = " << jen << std::endl;
    if (jen == 0) return resumeFromStacks();
    if ((attempt.lineFlags & 0x1000) != 0) penalize("nounce", 15, ":  ending on word tagged /##.");
    // Only a match that ends the word is a contraction, possessive or
    // plural; anything else leaves letters no ending accounts for.
    if (match.end != word.length) return reject("ending does not end the word");
    if (trace) std::cerr << "[engartic.nounce] generic ending" << std::endl;
    join.endingClass = 0;
    join.stressedEnding = false;
    word.candidateFlags &= ~(0x200000u | 0x400u | 0x8u);
    if (labels) std::cerr << "[engartic.nounce] switch (jen = " << jen << ")" << std::endl;

    uint16_t number = 0;
    int endingStart = attempt.position;
    if (jen <= driverLists::lastEsForm) {
      if (MatchBackward("ch|sh|s|i|o|u|x|z", letters, at - 1) == 0) return reject("ending ES only after HIOUSXZ");
      number = 1;
    } else if (jen == driverLists::possessive) {
      number = 1;
      ++endingStart;
    } else if (jen <= driverLists::lastSForm) {
      const int length = static_cast<int>(std::strlen(P.text));
      char& last = P.text[length > 0 ? length - 1 : 0];
      switch (MatchBackward("ch|sh|i|o|u|s|x|z", letters, at - 1)) {
        case 0: number = 1; break;
        case 1:
          if (word.capitalised && last == 'C') {
            last = 'k';
            penalize("nounce", 20, ":  CHS => /ks/ ?.");
          } else if (!word.capitalised || last != 'k') {
            return reject("Can't handle CH + S");
          }
          number = 1;
          break;
        case 3:
        case 4:
          if (!word.capitalised) penalize("nounce", 20, ":  ending S after I or O.");
          number = 1;
          break;
        case 6:
          if (length == 0 || last != 's') return reject("ending S after HUSXZ");
          penalize("nounce", word.capitalised ? 20 : 40, ":  doubled or mute final s.");
          attempt.position = match.end + 1;
          return aDriverStep::label90;
        default: return reject("ending S after HUSXZ");
      }
    } else {
      static constexpr uint16_t contractions[] = {817, 418, 1315, 2063, 0};  // 've 'd 'll 're '
      number = contractions[jen - driverLists::lastSForm - 1];
    }
    if (number != 0) {
      word.currentEnding = number;
      word.currentEndingStart = endingStart;
      if (!ending()) return aDriverStep::failed;
    }
    attempt.position = match.end + 1;
  }
  return aDriverStep::label90;
}

aMorphologicalPronouncer::aDriverStep aMorphologicalPronouncer::atLabel90() {
  if (traces(driverTrace::labels)) std::cerr << "[engartic.nounce] 90" << std::endl;
  aPronunciationCandidate& P = *pronunciationPointer;
  P.part[static_cast<size_t>(P.parts) + 1].w = word.length + 1;
  P.length = static_cast<int>(std::strlen(P.text));
  rate();
  const int32_t bound = attempt.tryMode == 0 ? firstBound : laterBound;
  return P.scor < 0 || P.scor < bound ? aDriverStep::accepted : aDriverStep::rated;
}

void aMorphologicalPronouncer::offerShortPrefix() {
  const int start = word.partLetterStart;
  if (path.pendingPrefixes != 0 || start > 4 || start == 2 || start <= path.lastPrefixPosition) return;
  sPrefix(start - 1);
  if (traces(driverTrace::labels))
    std::cerr << "[engartic.nounce] score is " << pronunciationPointer->scor << std::endl;
}

aMorphologicalPronouncer::aDriverStep aMorphologicalPronouncer::afterCandidate() {
  const bool trace = traces(driverTrace::pronouncer);
  aPronunciationCandidate& P = *pronunciationPointer;
  offerShortPrefix();
  if (attempt.completed >= ratedLimit) {
    if (trace) std::cerr << "[engartic.nounce] THIS ATTEMPT FAILED" << std::endl;
    return aDriverStep::ended;
  }
  const bool local = attempt.attempt >= 1 && attempt.attempt <= 15;
  if (!local && !alternativesFiled) {
    alternativesFiled = true;
    const char answer = callPath('2');
    if (answer != '\n' && answer != 'V' && answer != '\\') return unexpectedAnswer(answer, '2');
  }
  if (stackTop[0] == 0 && stackTop[1] == 0 && attempt.attempt == 0) {
    if (trace) std::cerr << "[engartic.nounce] THIS ATTEMPT FAILED" << std::endl;
    return aDriverStep::ended;
  }
  if (trace && P.text[0] != '\0' && P.scor < 800) {
    char description[160];
    describeCandidate(description, sizeof description, traces(driverTrace::labels));
    std::cerr << "[engartic.nounce] " << (P.scor == best[0].scor ? "BEST SO FAR" : "NOT AS GOOD AS PREV")
              << description << std::endl;
  }
  restoreCandidateState();
  P.scor = pronouncer::noScore;
  if (trace) std::cerr << "[engartic.nounce] Backtrack to Alt " << attempt.attempt << std::endl;
  return local ? aDriverStep::attempts : resumeFromStacks();
}
