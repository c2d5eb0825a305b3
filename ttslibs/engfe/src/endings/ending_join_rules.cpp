// The first adjustment of a join, chosen by the join rule: plurals, past
// tenses, -ly, -ary, -ative, -le and the name endings fit the stem's last
// phonemes and the ending's first ones to each other.
#include <iostream>

#include "endings/ending_join_text.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "morphology/pronouncer_letters.h"

using anOutcome = aMorphologicalPronouncer::aJoinOutcome;

namespace {

// Gives a vowel letter's phoneme code by shifting it to upper case, so 'a' becomes 'A', but 'i'
// stays 'i'. It expects a lower-case letter.
char UpperVowel(char letter) { return letter == 'i' ? 'i' : static_cast<char>(letter - 'a' + 'A'); }

}  // namespace

// goOn means the body still has to be added, joined that the text already holds the whole sound,
// and refused that the join is given up. The text and body are live views: an edit changes the
// candidate at once, and a later refusal here does not take it back.
anOutcome aMorphologicalPronouncer::adjustForRule(int rule) {
  auto [text, body, letters, E] = joins::ViewOf(*this);
  const bool name = word.capitalised;
  const bool hashTags = (attempt.lineFlags & 0x1000) != 0;
  // Syllables count from 1, so the entry at index count is the last one. With no syllables, or
  // more than the table holds, the pointer is null and lastStress reads 0.
  const aSyllableEntry* lastSyllable =
      syllables.count > 0 && syllables.count <= aSyllableTable::limit ? &syllables.syllable[static_cast<size_t>(syllables.count)] : nullptr;
  const int lastStress = lastSyllable != nullptr ? lastSyllable->stress : 0;
  const uint32_t lastKind = syllables.markPattern & 7;
  // Both letters are copies taken before any edit. A rule that has changed the text must call
  // text.last() again, as the fall from son to sson does.
  const char last = text.last();
  const char before = letters.at(E - 1);
  const anOutcome goOn = anOutcome::goOn;
  auto setBody = [&b = body](std::string_view s) { return b.set(s) ? anOutcome::goOn : anOutcome::refused; };
  auto append = [&t = text](std::string_view s) { return t.append(s) ? anOutcome::goOn : anOutcome::refused; };

  switch (rule) {
    case 1: case 2:  // ary, arie
      if (lastStress >= 3 && !IsTalvoVowel(last)) {
        if (!text.append("&")) return anOutcome::refused;
        body.remove(0);
        body.remove(0);
      }
      return goOn;
    case 3:  // '
      return IsTalvoVowel(last) ? append("w") : goOn;
    case 4:  // ed
      if (InSet("td", last)) return setBody("id");
      if (InSet("sSfpkCT", last)) return setBody("t");
      return goOn;
    case 5: case 6:  // s, es
      // These three cases keep the body as it was loaded, so they must come before the general
      // choice of "s", "iz" or "z" below.
      if ((name || hashTags) && before != '\'') {
        if (last == 'C' && letters.has(E - 2, "chs")) {
          text.setLast('k');
          return goOn;
        }
        if (last == 'E' && lastSyllable != nullptr && lastSyllable->mark < 0 && before == 'i') {
          text.setLast('i');
          return goOn;
        }
        if (last == 's' && before != 'e' && before != 'x') return goOn;
      }
      // A stem in "k" gets "s", one in "J" gets "iz" and one in "n" gets "z". When an "s" is
      // written on both sides of the join, this choice is passed over.
      if (!(letters.at(E) == 's' && before == 's')) {
        if (InSet("ptkfT", last)) return setBody("s");
        if (InSet("szCJSZ", last)) return setBody("iz");
        return setBody("z");
      }
      if (!hashTags) return anOutcome::refused;
      // The final "z" is rewritten in the text itself: "dz" becomes "dis", while "nz" becomes "ns"
      // because "n" is not in the set. The outcome joined then tells the caller that nothing is
      // left to add.
      if (last == 'z' && !text.replaceTail(1, InSet("bdgmrvwJDNZ", text.last(2)) ? "is" : "s"))
        return anOutcome::refused;
      return anOutcome::joined;
    case 7:  // sm, and plural "s" endings
      if (hashTags) {
        // The leading "s" is voiced only if both its neighbours allow it: the body "sm" becomes
        // "zm" after "n" but stays as it is after "k".
        if (body.at(1) != '\0' && !InSet("sfptkCST.\"E", body.at(1)) && !InSet("sfptkCST", last)) {
          if (body.at(0) == 's') body.setAt(0, 'z');
        } else if (IsTalvoVowel(last) && last != 'R' && lastKind == 3) {
          if (last == 'E') text.setLast('i');
          else if (last == 'O') text.setLast('&');
        }
        return goOn;
      }
      if (!InSet("CSsfptk", last)) {
        const int s = body.at(0) == 's' ? 0 : body.at(1) == 's' ? 1 : 0;
        body.setAt(s, 'z');
      }
      return goOn;
    case 8: case 9:  // fy, fie
      if (IsTalvoConsonant(last)) return append("&");
      if (last == 'E') text.setLast('&');
      return goOn;
    case 10: case 11: case 12:  // ly, lie, lih
      // "k&l" must be tested before "&l", which would match it too. It loses two characters,
      // "ik&l" becoming "ik", while any other "&l" loses just the "l" and keeps its vowel.
      if (text.endsWith("k&l") || text.endsWith("k~l")) {
        text.drop(2);
      } else if (text.endsWith("&l")) {
        text.drop(1);
      } else if (last == 'E') {
        // "y" to "i" before "-ly" is a schwa ("heavily", "hastily").
        if (lastKind == 3) text.setLast('&');
        else if (letters.endsBefore(E, "ed") && lastStress == 0) return append("i");
      }
      return goOn;
    case 13:  // ally
      return text.endsWith("ik") ? setBody("lE") : goOn;
    case 14: {  // cati
      const bool afterR = text.endsWith("&r");
      if (!IsTalvoVowel(last) && !afterR) {
        if (traces(joins::pronouncerTrace))
          std::cerr << "[engartic.ending3] endng:  'cation' not allowed after consonant" << std::endl;
        return anOutcome::refused;
      }
      const int vowel = afterR ? text.n - 2 : text.n - 1;
      if (text.t[vowel] != 'R') text.t[vowel] = '&';
      // The edited text is scanned again before the start of its last syllable is looked up. A
      // mark at that start or one place before it is removed; the loop then stops, so at most one
      // goes.
      scanSyllablesFrom(attempt.partTextStart, text.n);
      const int start = findSyllableStart(text.lastVowel());
      for (int i = start; i >= start - 1 && i >= 0; --i)
        if (text.t[i] == '\'' || text.t[i] == '.') {
          text.removeAt(i);
          break;
        }
      return goOn;
    }
    case 15: case 16:  // ry, rie
      if (before == 'e' && IsTalvoConsonant(last) && !text.endsWith("&l")) return append("&");
      return goOn;
    case 17: case 18:  // er, r: "laborer" keeps both "R"s, as the lexicon says it
      readGermanVowelPair(lastSyllable);
      return goOn;
    case 19:  // ative
      // firstPhonemeIndex steps over boundary marks, so these stay in front and only the first
      // phoneme turns into ".A". The body grows by one character, which is why the replacement can
      // fail.
      if (lastStress == 0 && !text.endsWith("SE") && !text.endsWith("Jin") &&
          !body.replace(body.firstPhonemeIndex(), 1, ".A"))
        return anOutcome::refused;
      return goOn;
    case 20: case 21:  // abl, abil
      if (letters.has(E - 2, "ica")) text.setLast('k');
      else if (letters.has(E - 3, "nsia")) text.setLast('C');
      return goOn;
    case 22: case 23:  // son, sen
      if (before == 's' && InSet("zs", last)) text.drop(1);
      [[fallthrough]];
    case 24: case 25:  // sson, ssen
      // An unstressed final "E" ("eddie", marked "," by the lexicon) too:
      // "edison", "kellison" are "i".
      if (text.last() == 'E' && lastSyllable != nullptr && lastSyllable->stress <= 1) text.setLast('i');
      return goOn;
    case 26:  // ham
      // The stem's "t" and the ending's "h" are read together as "T", and the ending shrinks to
      // "&m". Stems with another mark kind get the full "ham".
      if (lastKind == 1 || lastKind == 2) {
        if (last == 't') text.setLast('T');
        return setBody("&m");
      }
      return setBody("ham");
    case 27:  // ton
      if (last == 'z' && before == 's') text.setLast('s');
      return goOn;
    case 28: {  // ur
      const int v = text.lastVowel();
      if (lastStress != 4 || v < 0) return goOn;
      // The reference writes straight into the text. The spelling before the ending decides:
      // "eas", as in "measure", turns "E" into "e", while "lot" goes the other way, from "o" to
      // "O".
      char& vowel = text.t[v];
      if (vowel == 'A' && (letters.endsBefore(E, "ast") || letters.endsBefore(E, "tat"))) vowel = 'a';
      else if (vowel == 'E' && letters.endsBefore(E, "eas")) vowel = 'e';
      else if (vowel == 'O' && letters.endsBefore(E, "ost")) vowel = 'o';
      else if (vowel == 'o' && letters.endsBefore(E, "lot")) vowel = 'O';
      return goOn;
    }
    case 33:  // sey
      if (name && last != '\0' && !InSet("CSTAERIOfikprstJDSTZ", last) &&
          ((word.candidateFlags & 0x400) != 0 || InSet(">IOUWmvzN", last) ||
           (last == 'l' && !InSet("ei&~", text.last(2))) || (last == 'n' && !InSet("^aeo", text.last(2)))))
        body.setAt(0, 'z');
      return goOn;
    case 34:  // les
      // A name whose stem is written with one of these consonants, or whose last phoneme is in
      // none of the lists, is left to adjustLeEnding. After "l" the body is emptied, as the stem's
      // own "l" already gives the sound.
      if (name && !InSet("bcdfgkpt", before)) {
        if (InSet("AEIOUWYRr", last)) return setBody("l");
        if (InSet("bdfgkpstvwzCJDNSTZ", last)) return setBody("\"el");
        if (last == 'l') return setBody("");
      }
      return adjustLeEnding();
    case 35:  // le
      return adjustLeEnding();
    case 39: case 47:  // en, an: a name ending
      if (rule == 39) readGermanVowelPair(lastSyllable);
      if (body.at(0) == '&' && body.at(1) == 'n' && body.at(2) == '\0') {
        // The lexicon keeps a stem's "g" hard before them ("borgen", "sagan":
        // gen 74 : 30, gan 150 : 0), an "s" voiceless before "-en" (231 : 21,
        // "larsen") and the "g" of "ng" before "-an" ("dungan").
        const bool g = before == 'g' || (before == 'e' && letters.at(E - 2) == 'g');
        if (last == 'J' && g) text.setLast('g');
        else if (rule == 39 && last == 'z' && before == 's') text.setLast('s');
        else if (rule == 47 && last == 'N' && before == 'g' && !text.append("g")) return anOutcome::refused;
      }
      if (rule == 47) return goOn;
      [[fallthrough]];
    case 36: case 37: case 38: case 40:  // y, ey, on, ie
      // Before these endings a final "le" gives up its schwa: "gig&l" becomes "gigl" before "y".
      // The text gets shorter, so the result of replaceTail needs no check.
      if ((text.endsWith("&l") || text.endsWith("~l")) &&
          (letters.endsBefore(E, "le") || letters.endsBefore(E, "e")))
        text.replaceTail(2, "l");
      return goOn;
    case 41:  // ar
      return name ? setBody("@r") : goOn;
    case 42:  // han
      if (last == 't') text.setLast('T');
      else if (!InSet("AEIUWY", last)) return setBody("han");
      return goOn;
    case 43:  // hus
      if (last == 't') text.setLast('T');
      return goOn;
    case 44:  // ia
      if (InSet("AEIY", last) && body.firstPhoneme() == 'E') body.remove(body.firstPhonemeIndex());
      [[fallthrough]];
    case 45: case 46:  // ski, sky
      if (text.endsWith("Ow")) text.replaceTail(2, "W");
      return goOn;
    case 48:  // al: "-ental", "-antal" stress the stem's last syllable, its vowel full
      if (letters.endsBefore(E, "ent") || letters.endsBefore(E, "ant")) {
        const int v = text.lastVowel();
        if (v < 0) return goOn;
        // Only a weak vowel is made full, and the letters choose it: "ant" gives "a" and "ent"
        // gives "e".
        if (text.t[v] == '&' || text.t[v] == 'i') text.t[v] = before == 't' && letters.at(E - 3) == 'a' ? 'a' : 'e';
        // The older marks are weakened before the new one goes in, so this loop cannot catch the
        // new one.
        for (int i = 0; i < v; ++i)
          if (text.t[i] == '"') text.t[i] = '.';  // the stem's stress is secondary now
        if (!insertStressMark(v, text.n, '"')) return anOutcome::refused;
        join.stressTarget = syllables.count;
      }
      return goOn;
    case 49:  // ity: "-ility" is "ilitE" (the lexicon 64 : 44, "-ality" 25 : 50)
      // "-arity" is "eritE" (the lexicon 19 : 5, "vulgarity").
      if (letters.endsBefore(E, "ar")) {
        if (last == 'R') return text.replaceTail(1, "er") ? goOn : anOutcome::refused;
        if (last == 'r' && InSet("@oa&", text.last(2))) text.t[text.n - 2] = 'e';
        return goOn;
      }
      if (letters.endsBefore(E, "il") && body.at(0) == '&') body.setAt(0, 'i');
      return goOn;
    case 50:  // or: a name's "-cor" is "k>r" (the lexicon 12 : 3, "delcor", "pricor")
      if (before != 'c' || body.view() != "R") return goOn;
      if (last == 's') text.setLast('k');
      return setBody(">r");
    default:
      return goOn;
  }
}

// Before "-er" and "-en" a stem's last "ei" read "E" or "A" is "I", its
// "ie" read "I" is "E" ("kreiner", "dieter", "feigen": the lexicon's pairs
// 57 : 6); "eigh" and "cei" keep theirs ("freighter", "receiver").
void aMorphologicalPronouncer::readGermanVowelPair(const aSyllableEntry* last) {
  if (last == nullptr || last->letterVowelEnd - last->letterVowel != 2 || last->vowelEnd - last->vowel != 1) return;
  const char* L = word.letters;
  const int lv = last->letterVowel;
  char& V = pronunciationPointer->text[last->vowel];
  // In "kreiner" the pair starts at index 2 with "r" before it, so "E" or "A" becomes "I". In
  // "receiver" it starts at index 3 behind "c" and is left alone.
  if (L[lv] == 'e' && L[lv + 1] == 'i' && (V == 'E' || V == 'A') && !(lv >= 1 && L[lv - 1] == 'c') &&
      !(L[lv + 2] == 'g' && L[lv + 3] == 'h'))
    V = 'I';
  else if (L[lv] == 'i' && L[lv + 1] == 'e' && V == 'I')
    V = 'E';
}

// Serves rules 34 and 35. Common words need a stem phoneme from a fixed list and get a schwa
// before the "l"; names go through a chain of cases in which the first match decides, so their
// order matters.
anOutcome aMorphologicalPronouncer::adjustLeEnding() {
  auto [text, body, letters, E] = joins::ViewOf(*this);
  const char last = text.last();
  const char before = letters.at(E - 1);
  const bool trace = traces(joins::pronouncerTrace);
  // This counts even when the join is refused below. joinSyllabicConsonant does nothing once the
  // counter is not zero.
  ++attempt.changeCounter;
  auto setBody = [&b = body](std::string_view s) { return b.set(s) ? anOutcome::goOn : anOutcome::refused; };
  // Stresses the stem's last vowel.
  auto stressLast = [this, &t = text]() {
    const int v = t.lastVowel();
    return v < 0 || insertStressMark(v, t.n, '"');
  };

  if (!word.capitalised) {
    if (!InSet("bdfgkmpstvzN", last)) {
      if (trace) std::cerr << "[engartic.ending3] QUITTING -- LE endng on non - name" << std::endl;
      return anOutcome::refused;
    }
    // The written "g" is heard again before the ending, so "siN" becomes "siNg" as in "single".
    // The next line does the same for the "b" of "mb".
    if (last == 'N' && !text.append("g")) return anOutcome::refused;
    if (last == 'm' && letters.endsBefore(E, "mb") && !text.append("b")) return anOutcome::refused;
    return setBody(InSet("td", last) ? "~l" : "&l");
  }
  if (IsVowelLetter(before)) {
    if (before == 'e' && IsTalvoConsonant(last)) return setBody("\"el");
    if (last == 'E') {
      text.setLast('e');
      if (!stressLast()) return anOutcome::refused;
      join.stressTarget = syllables.count;
      return setBody("l");
    }
    if (IsTalvoVowel(last) && IsConsonantLetter(letters.at(E - 2))) {
      text.setLast(UpperVowel(before));
      if (!stressLast()) return anOutcome::refused;
      return setBody("l");
    }
  }
  // The stem drops its own "l" and the body supplies it, so it is heard once. The vowel is set
  // from its letter: "vil" gets "i" and "bel" gets "E", and these two receive no new stress.
  if (before == 'l' && last == 'l') {
    const char vowel = letters.at(E - 2);
    if (IsVowelLetter(vowel) && IsConsonantLetter(letters.at(E - 3))) {
      text.drop(1);
      const int v = text.lastVowel();
      if (v >= 0) text.t[v] = UpperVowel(vowel);
      if (!letters.endsBefore(E, "vil") && !letters.endsBefore(E, "bel") && !stressLast()) return anOutcome::refused;
      return setBody("l");
    }
  }
  const int v = text.lastVowel();
  const bool onlyR = v >= 0 && text.t[v] == 'R' && syllables.count <= 1;
  const bool stressedR = last == 'R' && syllables.count > 0 && syllables.count <= aSyllableTable::limit &&
                         syllables.syllable[static_cast<size_t>(syllables.count)].stress == 4;
  if (stressedR || (last == 'R' && onlyR) || text.endsWith("&r") || IsTalvoVowel(last) || InSet("hnm", before))
    return setBody("lE");
  if (last == 'N' && letters.endsBefore(E, "ng")) return text.append("g") ? anOutcome::goOn : anOutcome::refused;
  if (InSet("bcdfgkpstv", before)) return anOutcome::goOn;
  // Stems ending in a vowel phoneme have returned above, so here the written vowel is not the
  // stem's last sound.
  if (IsVowelLetter(before)) return setBody("l");
  if (trace) std::cerr << "[engartic.ending3] QUITTING -- LE ENDING NOT PERMITTED HERE" << std::endl;
  return anOutcome::refused;
}
