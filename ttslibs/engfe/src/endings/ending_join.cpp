// Applying an ending to the stem pronunciation: the ending is loaded, the
// stem's last phonemes are fitted to it, the join rule is chosen, and the
// stress step and the join step finish the work.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "endings/ending_join_text.h"
#include "endings/join_list.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"

using joins::anEndingBody;
using joins::aStemText;

namespace {

using endingJoins::joinList;
constexpr int pluralRule = 7;

// The class of the pronunciation in the buffer.
int LoadedClass(const anEndingBuffer& buffer) { return buffer.end > 0 ? EndingClassOf(buffer.text[0]) : 0; }

}  // namespace

void aMorphologicalPronouncer::loadEnding(const char* pronunciation, bool keepClass) {
  endingBuffer.load(pronunciation != nullptr ? std::string_view(pronunciation) : std::string_view(), keepClass);
  join.endingClass = LoadedClass(endingBuffer);
}

int aMorphologicalPronouncer::findClassCharacter(const char* set, const char* text, int from, int to) const {
  for (int i = std::max(from, 0); i < to && text[i] != '\0'; ++i)
    if (InSet(set, text[i])) return i;
  return -1;
}

bool aMorphologicalPronouncer::absorbAtSyllable() {
  const uint16_t alternative = join.alternativeEnding;
  if (alternative == 0) return false;
  const size_t current = (joinRow != nullptr ? *joinRow : EndingsTable::Entry(word.currentEnding)).spelling.size();
  if (EndingsTable::Entry(alternative).spelling.size() != current + 2) return false;
  aStemText text{pronunciationPointer->text, pronunciationPointer->length};
  const int stress = syllables.count > 0 ? syllables.syllable[static_cast<size_t>(syllables.count)].stress : 0;
  if (!((text.endsWith("it") && stress == 4) || (text.endsWith("At") && (stress == 2 || stress == 3)))) return false;
  text.drop(2);
  for (int k = 1; k <= 3; ++k)
    if (text.last(k) == '.') {
      text.removeAt(text.n - k);
      break;
    }
  word.currentEndingStart -= 2;
  join.stemEndBound -= (word.candidateFlags & 0x400) != 0 ? 3 : 2;
  ++attempt.changeCounter;
  return true;
}

void aMorphologicalPronouncer::switchEnding(uint16_t number) {
  word.currentEnding = number;
  joinRow = &EndingsTable::Entry(number);
  endingBuffer.load(joinRow->pronunciation, true);
  join.endingClass = LoadedClass(endingBuffer);
  ++join.replacements;
}

bool aMorphologicalPronouncer::ending() { return ending(EndingsTable::Entry(word.currentEnding)); }

bool aMorphologicalPronouncer::ending(const anEnding& row) {
  const bool trace = traces(joins::pronouncerTrace);
  if (trace) std::cerr << "[engartic.ending] In ENDNG" << std::endl;
  if (word.currentEnding == 0) return false;
  joinRow = &row;
  std::memcpy(join.letters, word.letters, sizeof join.letters);
  const bool result = joinSteps();
  std::memcpy(word.letters, join.letters, sizeof word.letters);
  joinRow = nullptr;
  if (trace) std::cerr << "[engartic.ending] EXIT ENDING" << std::endl;
  return result;
}

bool aMorphologicalPronouncer::joinSteps() {
  const bool trace = traces(joins::pronouncerTrace);
  const anEnding& row = *joinRow;
  uint32_t& flags = word.candidateFlags;
  auto [text, body, letters, E] = joins::ViewOf(*this);
  const bool muteE = (flags & 0x400) != 0;
  int& changes = attempt.changeCounter;
  const char* tags = word.rootTags;

  // A fresh join.
  flags &= ~0x100000u;
  join.keptStress = 0;
  join.replacements = 0;
  join.restoredE = false;
  join.stressTarget = 0;
  join.primaryStressSyllable = 0;
  join.retractionTarget = join.stressMarkTarget = join.pendingStressTarget = pronouncer::noTarget;
  join.joinRule = 0;
  join.lengthCorrection = 0;
  join.stressedEnding = false;

  // The ending's pronunciation and the class of its part.
  const std::string_view pronunciation = row.pronunciation;
  endingBuffer.load(pronunciation, true);
  join.endingClass = LoadedClass(endingBuffer);
  join.partClass = "niiwy"[join.endingClass];
  if (join.partClass == 'y' && tags[0] != '+') join.partClass = 'n';

  // The stem as the parser sees it: a dropped mute "e" shows again.
  join.stemEndBound = E - 1;
  if (muteE && (flags & 0x800) == 0 && E >= 1 && E <= pronouncer::wordSize) {
    word.letters[E - 1] = 'e';
    word.letters[E] = '\0';
    ++join.stemEndBound;
    join.restoredE = true;
  }

  // A final "R" stays whole before an ending heard from a vowel
  // ("entering" is "entR" and "iN", as the lexicon says it): opening it to
  // "&r" made such words wrong where the letter rules were right.

  // The stem's final "er" loses its vowel; or a "t" that became "C".
  if ((flags & 0x10) != 0) {
    if (text.endsWith("&r")) text.replaceTail(2, "r");
    else if (text.last() == 'R') text.setLast('r');
    join.stemEndBound -= 2;
    ++changes;
    flags &= ~0x10u;
  } else if ((flags & 0x40000) != 0) {
    text.setLast('C');
  }

  // A short root.
  {
    const bool lostLetter = (flags & (0x400 | 0x400000)) != 0;
    const int n = E - word.partLetterStart + (lostLetter ? 1 : 0);
    const bool nameC = word.capitalised && std::strchr(tags, 'C') != nullptr;
    if (join.endingClass != 0 && n < 4 && tags[0] != '+' && !nameC) {
      int32_t penalty = 0;
      if (MatchForward("abl|al|ance|ant|ary|at|er|ic|if|il|iness|ion|is|iz|ite|itic|or|y|ie", join.letters, E - 1)
                  .number != 0 ||
          std::strpbrk(tags, "_&") != nullptr) {
        if (!muteE && !StartsWithAny("able|er|y|ie", join.letters, E - 1) && std::strpbrk(tags, ">}") == nullptr)
          penalty = 10;
      } else {
        penalty = muteE ? 5 : n == 3 ? 30 : 50;
      }
      if (penalty != 0) penalize("ending", penalty, ":  word too TTS_short for this ending");
    }
  }

  // A mute "e"; before a vowel a stem's "ire" opens its "R" ("tiring":
  // the lexicon 21 : 5).
  if (muteE && text.last() == 'E' && !((flags & 0x800) != 0 && IsVowelLetter(letters.at(E - 1)))) text.drop(1);
  if (muteE && letters.endsBefore(E, "ir") && body.soundsVowelFirst()) {
    if (text.endsWith("IR")) text.setLast('r');
    else if (text.endsWith("I-R")) text.replaceTail(3, "Ir");
  }

  // A changed final "y".
  if ((flags & 0x200000) != 0) {
    if ((flags & 0x400000) != 0) {
      if (letters.has(E, "ing")) {
        if (trace) std::cerr << "[engartic.ending] ENDNG: no deleted Y + ING" << std::endl;
        return false;
      }
      if ((letters.has(E, "ier") || letters.has(E, "ied")) && !letters.has(E, "iedly")) {
        endingBuffer.deleteAtPhoneme();
        if (joins::IsClassCharacter(endingBuffer.text[0])) {
          endingBuffer.body = 0;
          anEndingBody{endingBuffer}.remove(0);
        }
        join.endingClass = 0;
        ++join.stemEndBound;
      } else {
        switch (MatchBackward(".fI|plI", text.t, text.n - 1)) {
          case 0: text.drop(1); break;
          case 1: text.replaceTail(3, "f"); break;
          default: text.replaceTail(3, "pl"); break;
        }
      }
      changes = 1;
      if (syllables.count > 0) --syllables.count;
    } else if (join.stemEndBound >= 1 && join.stemEndBound <= pronouncer::wordSize &&
               word.letters[join.stemEndBound - 1] == 'i') {
      word.letters[join.stemEndBound - 1] = 'y';
    }
    if (join.stemEndBound >= 0 && join.stemEndBound <= pronouncer::wordSize) word.letters[join.stemEndBound] = '\0';
  }

  // The stem parses.
  if ((flags & 0x8) != 0) --join.stemEndBound;
  if (parseWord(0, join.stemEndBound, attempt.partTextStart, text.n, 0, 9) == 0 && changes == 0) {
    FindLetterVowelGroups(word.letters, word.partLetterStart - 1, E - 1, syllables);
    scanSyllablesFrom(attempt.partTextStart, text.n);
  }

  // Syllables of the prefixes before this part.
  join.prefixSyllables = 0;
  if (word.partLetterStart != 1) {
    for (int s = 1; s <= std::min(syllables.count, aSyllableTable::limit); ++s)
      if (syllables.syllable[static_cast<size_t>(s)].onset < attempt.partTextStart) ++join.prefixSyllables;
    if (join.prefixSyllables == 1 && word.partLetterStart == 4 && (letters.has(1, "com") || letters.has(1, "con")))
      join.prefixSyllables = 0;
  }

  // An alternative ending.
  if (join.alternativeEnding != 0 && joinAlternatives()) {
    ++changes;
    const int v = text.lastVowel();
    for (int i = text.n - 1; i > v && i >= 0; --i)
      if (IsTalvoSyllableMark(text.t[i])) {
        text.removeAt(i);
        break;
      }
  }

  // The class of the ending now loaded.
  join.endingClass = LoadedClass(endingBuffer);
  join.stressableSyllables = syllables.count - join.prefixSyllables;

  // A final "z" after "yU" in a weak syllable.
  if ((joinRow->flags & 0x8000) != 0 && syllables.count > 0 &&
      syllables.syllable[static_cast<size_t>(syllables.count)].stress == 1 && text.endsWith("yUz"))
    text.setLast('s');

  // The join rule; "-or" looks for its own ("-cor") without the flag's
  // other effects.
  if ((joinRow->flags & 0x800) != 0 || joinRow->spelling == "or") {
    char spelled[pronouncer::wordSize + 3] = {};
    const int length = std::min(word.length, pronouncer::wordSize);
    std::memcpy(spelled, join.letters, static_cast<size_t>(length));
    spelled[length] = ' ';
    join.joinRule = E >= 1 && E <= length ? MatchForward(joinList, spelled, E - 1).number : 0;
  }
  if (join.joinRule == 0 && (joinRow->flags & 0x100000) != 0) join.joinRule = pluralRule;
  if (!joinListRule(join.joinRule)) return false;

  // Consonants that the ending changes.
  joinSyllabicConsonant();
  if (letters.endsBefore(E, "mn") && IsVowelLetter(letters.at(E)) && text.last() == 'm') {
    if (!text.append("n")) return false;
  } else if (text.last() == 'N' && (letters.has(E - 2, "ngat") || (word.capitalised && letters.has(E - 2, "ngl")))) {
    if (!text.append("g")) return false;
  }
  joinHiddenConsonant();

  // A changed stem parses again.
  if (changes != 0) parseWord(0, join.stemEndBound, attempt.partTextStart, text.n, 0, 30);

  // Stress, then the join itself.
  if (trace) std::cerr << "[engartic.ending] 20" << std::endl;
  if (join.endingClass != 0 && !ending2()) return false;
  if (tags[0] == '+' && (join.endingClass < 1 || join.endingClass > 3) && (flags & 0x1000) == 0 &&
      syllables.count > 1)
    join.stressTarget = syllables.count;
  return ending3();
}
