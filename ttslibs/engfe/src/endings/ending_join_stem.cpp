// The stem changes that choosing an ending makes before the join: the
// alternative endings of "-ative", "-atory" and "-ive", the join rules that
// decide at once, syllabic consonants and the consonants an ending brings
// back to life ("sign" in "signal").
#include <cstring>
#include <iostream>

#include "endings/ending_join_text.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"


namespace {

// Endings and rules named by number.
constexpr uint16_t endingIve = 819, endingOry = 2523, endingY = 2332, endingAtory = 2524, endingAtive = 827,
                   endingIcative = 828, endingIcatory = 2525;
enum : int { ruleUr = 28, ruleTi = 29, ruleId = 30, ruleIca = 31, ruleMer = 32, ruleIty = 49 };

// Mark kinds of the last three syllables, the last one lowest.
bool LastKinds(uint32_t pattern, uint32_t a, uint32_t b, uint32_t c) {
  // Each syllable takes three bits: kinds 1, 3, 2 are the pattern 1 * 64 + 3 * 8 + 2 = 90. Bits
  // above these nine, for earlier syllables, do not matter.
  return ((pattern >> 6) & 7) == a && ((pattern >> 3) & 7) == b && (pattern & 7) == c;
}

}  // namespace

// Returns true once the ending has been switched. Where this method cuts the stem itself, the
// text, currentEndingStart and stemEndBound must move together, while E keeps the start it had on
// entry.
bool aMorphologicalPronouncer::joinAlternatives() {
  auto [text, body, letters, E] = joins::ViewOf(*this);
  const uint16_t current = word.currentEnding;
  if (current == endingIve || current == endingOry) {
    const bool stressable = syllables.count - join.prefixSyllables > 1;
    if (!letters.endsBefore(E, "at") || !(text.endsWith("At") || text.endsWith("it") || text.endsWith("&t")) ||
        !stressable)
      return false;
    const uint32_t kinds = syllables.markPattern;
    const int before = E - 4;  // the last letter before "at", 0-based
    // In this pattern a listed spelling gives "H" and an unlisted one "L"; in the next pattern the
    // list works the other way and blocks "H". Patterns outside the three tested leave the weight
    // as it was.
    if (LastKinds(kinds, 1, 3, 2)) {
      const bool heavy = before >= 0 && MatchBackward("fric|ndic|plic|voc|fisc|ide|rog|rrel|pil|ell|empl|tern|onstr|"
                                                      "ustr|matur|ens|mmut",
                                                      join.letters, before) != 0;
      setRootWeight(heavy ? 'H' : 'L');
    } else if (LastKinds(kinds, 1, 3, 3)) {
      if (before < 0 || MatchBackward("fric|mine", join.letters, before) == 0) setRootWeight('H');
    } else if (LastKinds(kinds, 3, 1, 3)) {
      setRootWeight('L');
    }
    if (!absorbAtSyllable()) return false;
    switchEnding(join.alternativeEnding);
    return true;
  }
  if (current == endingY && letters.endsBefore(E, "ator")) {
    if (!text.endsWith("At&r") && !text.endsWith("&t&r")) return false;
    // Four phoneme characters and four letters go, counted separately. In "oratory" the ending
    // start moves from 7 to 3, which leaves "or" before "atory". This switch holds even when
    // absorbAtSyllable then fails.
    text.drop(4);
    word.currentEndingStart -= 4;
    join.stemEndBound -= 4;
    switchEnding(endingAtory);
    if (absorbAtSyllable()) switchEnding(join.alternativeEnding);
    return true;
  }
  // In "dedicative" the ending start moves from 6 to 4, so that "icative" follows "ded". A stem in
  // "ndic" keeps its "ic".
  if ((current == endingAtive || current == endingAtory) && letters.endsBefore(E, "ic") &&
      !letters.endsBefore(E, "ndic") && (text.endsWith("ik") || text.endsWith("&k"))) {
    text.drop(2);
    word.currentEndingStart -= 2;
    join.stemEndBound -= 2;
    switchEnding(current == endingAtive ? endingIcative : endingIcatory);
    return true;
  }
  if (letters.endsBefore(E, "atiz") && absorbAtSyllable()) {
    switchEnding(join.alternativeEnding);
    return true;
  }
  return false;
}

// False refuses the join; true lets it go on, also when the rule changed nothing or is not listed.
bool aMorphologicalPronouncer::joinListRule(int rule) {
  const bool trace = traces(joins::pronouncerTrace);
  auto [text, body, letters, E] = joins::ViewOf(*this);
  switch (rule) {
    case ruleUr:
      if (absorbAtSyllable()) switchEnding(join.alternativeEnding);
      return true;
    case ruleTi:
      // E + 2 is the ending's third letter. "tist" has an "s" there and would pass, so it needs
      // its own test; either case switches the join rule off.
      if (letters.has(E, "tist") || !InSet("csz", letters.at(E + 2))) {
        join.joinRule = 0;
        return true;
      }
      // In "genetic" E is 5 and "eneti" is found at 2: the ending becomes "\"etik", and a stem
      // "JEn" weakens to "J&n".
      if (letters.has(E - 3, "eneti") && text.last() == 'n') {
        loadEnding("\"etik", false);
        join.endingClass = 0;
        if (text.last(2) == 'E') text.t[text.n - 2] = '&';
        return true;
      }
      if (IsConsonantLetter(letters.at(E - 1)) || !(text.last() == '&' || text.last() == 'O')) {
        if (trace) std::cerr << "[engartic.ending] endng: 'tic/s/z' must follow vowel" << std::endl;
        return false;
      }
      if (text.last() == 'O' && join.endingClass == 0) text.setLast('&');
      return true;
    case ruleId:
      if (letters.at(E - 1) != 'o' || text.last() != 'O') {
        if (trace) std::cerr << "[engartic.ending] endng: 'id, idal, etc.' not after O" << std::endl;
        return false;
      }
      text.drop(1);
      join.partClass = 'R';
      parseWord(0, join.stemEndBound, attempt.partTextStart, text.n, 0, 19);
      return true;
    case ruleIca: {
      const uint16_t alternative = join.alternativeEnding;
      // The alternative must be spelled exactly three letters longer, the length of the "ify"
      // before the ending: 9 letters for a row of 6.
      if (alternative != 0 && letters.endsBefore(E, "ify") && text.endsWith("&f") &&
          EndingsTable::Entry(alternative).spelling.size() == joinRow->spelling.size() + 3) {
        switchEnding(alternative);
        join.stressedEnding = join.endingClass != 0 || body.at(0) == '"';
      }
      return true;
    }
    case ruleMer: {
      if ((text.last() == 'O' || text.last() == 'E') && syllables.count >= 2) text.setLast('&');
      const int v = text.lastVowel();
      if (v > 0 && IsTalvoSyllableMark(text.t[v - 1])) join.endingClass = 3;
      return true;
    }
    case ruleIty:
      // Before the stress moves: a stem's syllabic "l" is "il" again in
      // "-ility" ("noble", "nobility").
      if (!letters.endsBefore(E, "il")) return true;
      if (text.endsWith("&l")) {
        text.replaceTail(2, "il");
      } else if (text.last() == 'l' && IsTalvoConsonant(text.last(2))) {
        // "nObl" becomes "nObil" and grows by one, so this can fail; the swap of "&l" above keeps
        // its length and cannot.
        if (!text.replaceTail(1, "il")) return false;
      } else {
        return true;
      }
      ++attempt.changeCounter;
      return true;
    default:
      return true;
  }
}

// Drops the schwa between the stem's last two consonants when the ending makes it needless. An
// earlier change in the same attempt, such as the "il" made by ruleIty, stops it.
void aMorphologicalPronouncer::joinSyllabicConsonant() {
  auto [text, body, letters, E] = joins::ViewOf(*this);
  const uint32_t flags = word.candidateFlags;
  const bool muteE = (flags & 0x400) != 0;
  const bool overlap = (joinRow->flags & 0x80000) != 0;
  if (attempt.changeCounter != 0) return;
  // A vowel letter heard as none ("-ed" after "angle") keeps the schwa.
  if (!overlap && !(IsVowelLetter(letters.at(E)) && body.soundsVowelFirst() &&
                    (!muteE || IsConsonantLetter(letters.at(E - 1)) || letters.endsBefore(E, "sm"))))
    return;
  if (!(text.last(2) == '&' || text.last(2) == '~') || !IsTalvoConsonant(text.last())) return;
  const char before = text.last(3);
  bool drop = false;
  switch (text.last()) {
    case 'l':
      // "-ing" and "-er" after a mute "e" mostly keep the schwa after a
      // consonant ("drizzling", "candler"), but not after "k", "p", "r", "h"
      // ("chuckling", "sampler", "werling") nor after a vowel ("biehler").
      drop = ((muteE && !(StartsWithAny("ing|er", join.letters, E - 1) && IsTalvoConsonant(before) &&
                          !InSet("kprh", before))) ||
              (InSet("aeiou", body.firstPhoneme()) && StartsWithAny("ing|er|y", join.letters, E - 1) &&
               InSet("kfs", before)) ||
              letters.endsBefore(E, "ically") || overlap) &&
             !letters.endsBefore(E, "ol");
      break;
    case 'm':
      // In "rhythmic" the stem "riD&m" has "D" before the schwa and a vowel before that, so it
      // becomes "riDm". E - 1 turns the 1-based ending start into an index.
      drop = InSet("Dz", before) && IsTalvoVowel(text.last(4)) && StartsWithAny("ic|al|ati", join.letters, E - 1);
      break;
    case 'n':
      if (InSet("dt", before) && IsTalvoVowel(text.last(4))) {
        drop = StartsWithAny("ish|ing", join.letters, E - 1);
        // Each "tonaliz" in the word is tried until one follows a vowel letter. A match at the
        // very start is ruled out first, as at[-1] would lie before the word.
        for (const char* at = std::strstr(join.letters, "tonaliz"); !drop && at != nullptr;
             at = std::strstr(at + 1, "tonaliz"))
          drop = at > join.letters && IsVowelLetter(at[-1]);
      }
      break;
    case 'r':
      drop = letters.endsBefore(E, "cent") || (muteE && !letters.endsBefore(E, "ur"));
      break;
    default:
      break;
  }
  if (!drop) return;
  text.removeAt(text.n - 2);
  join.stemEndBound -= 2;
  ++attempt.changeCounter;
  if (join.endingClass != 0) setRootWeight(letters.endsBefore(E, "istr") ? 'L' : 'H');
}

// Works for endings of a class other than 0 that begin with a vowel letter, except "er" and "or".
// It rebuilds the stem's end from its spelling: "sIn" becomes "sign" in "signal".
void aMorphologicalPronouncer::joinHiddenConsonant() {
  auto [text, body, letters, E] = joins::ViewOf(*this);
  if (join.endingClass == 0 || (word.candidateFlags & 0x10) != 0 || !IsVowelLetter(letters.at(E)) ||
      letters.has(E, "er") || letters.has(E, "or"))
    return;
  // The last vowel group of the stem, and nothing but consonants after it.
  int group = E - 1;
  while (group >= word.partLetterStart && !IsVowelLetter(letters.at(group))) --group;
  if (group < word.partLetterStart) return;
  while (group > word.partLetterStart && IsVowelLetter(letters.at(group - 1))) --group;
  // The entries run parallel to the list in the match below, whose numbers count from 1: "ugna" is
  // number 2 and gives "^gn".
  static constexpr std::string_view rewritten[] = {"ign", "^gn", "amb", "omb", "umb"};
  const aListMatch match = MatchForward("ign|ugna|amb|omb|umb", join.letters, group - 1);
  // The match has to reach the stem's end, or the sounds of later letters would be lost when the
  // tail is replaced.
  if (match.number == 0 || match.end < E - 1) return;
  int v = text.lastVowel();
  if (v < 0) return;
  // A "y" heard before the vowel is part of the tail too and goes with it.
  if (match.number == 2 && v > 0 && text.t[v - 1] == 'y') v -= 1;
  const std::string_view spelled = rewritten[match.number - 1];
  // The space is checked first, so replaceTail cannot fail and the two counters go down only along
  // with a real change.
  if (v + static_cast<int>(spelled.size()) > joins::textLimit) return;
  text.replaceTail(text.n - v, spelled);
  --join.stemEndBound;
  --join.lengthCorrection;
}
