// Compounds of new words ("touchscreen", "hoverboard"): the search builds a
// word from one root with its prefixes and endings, so a word of two roots
// fell to the letter rules. Here a first part that the dictionary holds as
// it stands, or a built-in prefix, is joined to a second part the search
// builds.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/prefix_lines.h"
#include "engfe/morphology/rhyming_tables.h"
#include "engfe/pronounce/dictionary_line.h"
#include "engfe/pronounce/talvobet.h"
#include "morphology/pronouncer_driver.h"
#include "pronounce/letter_origins.h"

namespace {

// The shortest parts, the prefixes that may stand for a first part
// ("retweeted") and the score of a whole dictionary word, as measured.
#include "compound_limits.inc"
#include "combining_forms.inc"

// A form's reading: phoneme symbols and syllable marks with one primary
// stress, so that a slip in the list fails the build.
constexpr bool ReadsAsAForm(std::string_view reading) {
  int primary = 0;
  for (char c : reading) {
    if (std::string_view("&^ao>WIeRAiEOYuU@CDJNSTZhbdfgklmnprstvwyz-.,\"").find(c) == std::string_view::npos) return false;
    primary += c == '"';
  }
  return primary == 1;
}
constexpr bool FormsReadAsForms() {
  for (const aCombiningForm& form : combiningForms)
    if (form.letters.empty() || !ReadsAsAForm(form.reading)) return false;
  return true;
}
static_assert(FormsReadAsForms(), "tools/engdata/data/combining_forms.tsv: a reading is no reading of talvobet symbols with one primary stress");

bool IsLowerAscii(char c) { return c >= 'a' && c <= 'z'; }
bool IsVowelLetterOrY(char c) { return std::strchr("aeiouy", c) != nullptr; }

// A part built as one dictionary word with no ending, rated as such.
bool BuiltWhole(const aPronunciationCandidate& Built) {
  return Built.parts == 1 && Built.part[1].e == 0 && Built.scor <= wholeWordScore;
}

// The lines of one spelling sit together, in byte order after the walk's
// start; a walk reads at most this many lines before them.
constexpr int walkLimit = 900;

// Each reading of an entry group ("pron/tags pron/tags"), up to a "!" or
// the line's end as the path pronouncer reads it: its first byte and its
// tags from the "/", until Visit answers true.
template <typename aVisit>
void ForEachReading(const char* entries, aVisit Visit) {
  for (const char* p = entries;;) {
    while (*p == ' ') ++p;
    if (IsLineEnd(*p) || *p == '!') return;
    const char* end = p;
    while (!IsLineEnd(*end) && *end != ' ' && *end != '!') ++end;
    const char* slash = p;
    while (slash < end && *slash != '/') ++slash;
    if (Visit(p, std::string_view(slash, static_cast<size_t>(end - slash)))) return;
    p = end;
  }
}

// Whether an entry group ("pron/tags pron/tags") has one of the tags. A
// reading marked "<<" (how names and compounds weaken a second part, "fell"
// as "f&l") makes no compound part; one marked ">>" begins compounds.
bool HasPartTag(const char* entries, std::string_view tags) {
  bool tagged = false;
  ForEachReading(entries, [&](const char*, std::string_view group) {
    tagged = group.find("<<") == std::string_view::npos && group.find_first_of(tags) != std::string_view::npos;
    return tagged;
  });
  return tagged;
}

// A first letter that begins no syllable with the letter after it: a vowel
// letter, or a consonant that makes no onset with the next ("xb").
bool StandsApart(const char* letters) {
  if (VowelClass(letters[0]) != 0 || IsVowelLetterOrY(letters[1])) return VowelClass(letters[0]) != 0;
  const char pair[3] = {letters[0], letters[1], '\0'};
  int end = 0;
  const int onset = OnsetIndex(pair, &end);
  return onset == 0 || end < 2 || Onsets::Unusual(onset);
}

}  // namespace

void SayNameEiAsI(const char* key, char* text, int length, const aPronunciationCandidate& built, bool compound) {
  int first = 0;
  while (key[first] != '\0' && key[first] != '$' && !IsVowelLetterOrY(static_cast<char>(key[first] | 0x20))) ++first;
  if ((key[first] | 0x20) != 'e' || (key[first + 1] | 0x20) != 'i') return;
  if ((key[first + 2] | 0x20) == 'g' && (key[first + 3] | 0x20) == 'h') return;
  bool german = compound;
  for (int p = 1; !german && p <= built.parts && p < static_cast<int>(built.part.size()); ++p) {
    if (built.part[p].e <= 0) continue;
    const std::string_view spelling = EndingsTable::Entry(static_cast<uint16_t>(built.part[p].e)).spelling;
    for (std::string_view rest = eiNameEndings; !german && !rest.empty();) {
      const size_t bar = std::min(rest.find('|'), rest.size());
      german = rest.substr(0, bar) == spelling;
      rest.remove_prefix(std::min(bar + 1, rest.size()));
    }
  }
  if (!german) return;
  int at = 0;
  while (at < length && !IsTalvoVowel(text[at])) ++at;
  if (at >= length || (text[at] != 'E' && text[at] != 'A')) return;
  // One vowel, not "rE" + "i" of a prefix; "-er" may follow ("bleier").
  int next = at + 1;
  while (next < length && IsTalvoBoundary(text[next])) ++next;
  if (next >= length || (text[next] != 'R' && IsTalvoVowel(text[next]))) return;
  text[at] = 'I';
}

const char* aMorphologicalPronouncer::compoundPartEntries(const char* letters) const {
  const anAmericanDictionaries& d = dictionariesField;
  if (d.dict == nullptr || d.tindex == nullptr) return nullptr;
  const size_t length = std::strlen(letters);
  const char* line = MainWalkStart(d, letters);
  for (int read = 0; read < walkLimit && line < d.dictEnd; ++read) {
    const char* end = line;
    while (end < d.dictEnd && !IsLineEnd(*end)) ++end;
    size_t same = 0;
    while (same < length && line + same < end && line[same] == letters[same]) ++same;
    if (same == length && line + same < end && line[same] == ' ') return line + same;
    // Past the spelling: the line sorts after it.
    if (same < length && line + same < end && static_cast<unsigned char>(line[same]) > static_cast<unsigned char>(letters[same]))
      return nullptr;
    line = end < d.dictEnd ? end + 1 : d.dictEnd;
  }
  return nullptr;
}

bool aMorphologicalPronouncer::compoundPartTagged(const char* letters, std::string_view tags) const {
  const char* entries = compoundPartEntries(letters);
  return entries != nullptr && HasPartTag(entries, tags);
}

int aMorphologicalPronouncer::compoundPartReading(const char* letters, std::string_view mark, char* out) const {
  const char* entries = compoundPartEntries(letters);
  if (entries == nullptr) return 0;
  // A reading after the first tagged ">>" (or "<<"): the kit puts there how
  // the lexicon's compounds read the part ("tele" "te-l&", "fell" "f&l").
  const char* chosen = nullptr;
  bool first = true;
  ForEachReading(entries, [&](const char* reading, std::string_view group) {
    if (!first && group.find(mark) != std::string_view::npos) chosen = reading;
    first = false;
    return false;
  });
  if (chosen == nullptr) return 0;
  int length = 0;
  if (!IsTalvoBoundary(*chosen)) out[length++] = '-';
  for (const char* c = chosen; *c != '/' && *c != ' ' && !IsLineEnd(*c) && length < pronouncer::candidateTextSize - 1; ++c) {
    if (!IsTalvoBoundary(*c) && TalvobetSymbol(*c) == nullptr) return 0;
    out[length++] = *c;
  }
  out[length] = '\0';
  return length;
}

int aMorphologicalPronouncer::prefixReading(const char* letters, char* out) {
  const aListMatch match = MatchForward(compoundPrefixes, letters, 0);
  if (match.number == 0 || letters[match.end] != '\0') return 0;
  for (int number = 1; number <= prefixLines::count; ++number) {
    const std::string_view line = prefixLines::Line(number);
    const size_t blank = line.find(' ');
    if (line.substr(0, blank) != letters) continue;
    const size_t slash = std::min(line.find('/', blank), line.size());
    const size_t length = slash - blank - 1;
    std::memcpy(out, line.data() + blank + 1, length);
    out[length] = '\0';
    return static_cast<int>(length);
  }
  return 0;
}

int aMorphologicalPronouncer::combiningFormReading(const char* letters, char* out) const {
  for (const aCombiningForm& form : combiningForms)
    if (form.letters == letters) {
      std::memcpy(out, form.reading.data(), form.reading.size());
      out[form.reading.size()] = '\0';
      return static_cast<int>(form.reading.size());
    }
  return 0;
}

void aMorphologicalPronouncer::nounceCompound(const char* key, char* out, int& length, bool formFirst) {
  length = 0;
  compoundSplit = 0;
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
  // A name of Italian or Spanish look is no compound of English words
  // ("alcan" + "tara", "monte" + "sano"): the letter rules read it by its
  // origin. A listed form, or a first part in -o that begins the
  // lexicon's compounds, still begins one ("geo" + "data").
  const bool romance = LooksOfRomanceOrigin(std::string_view(letters, static_cast<size_t>(n)));
  char first[pronouncer::candidateTextSize + 2];
  char second[pronouncer::candidateTextSize + 2];
  char piece[pronouncer::wordSize + 4];
  // A name's ending of the table ("hart" + "ford", "bart" + "lett") is no
  // short second part unless the kit tags it "<"; looked up once, when a
  // short part is first tried.
  letters[n] = '\0';
  int nameEndingLength = -1;
  // A combining form of the list ("giga" + "byte", "peta" + "flop") is
  // tried first, read as the list says, before a second part the search
  // builds that begins with a consonant.
  int formSplit = 0;
  for (const aCombiningForm& form : combiningForms) {
    const int letterCount = static_cast<int>(form.letters.size());
    if (letterCount > formSplit && letterCount + shortestSecondAfterForm <= n &&
        std::string_view(letters, static_cast<size_t>(letterCount)) == form.letters)
      formSplit = letterCount;
  }
  const auto join = [&](int split) {
    const bool form = split == formSplit;
    int secondTagged = -1, firstTagged = -1;
    const auto taggedSecond = [&] {
      // A plural's stem carries the tag ("e" + "books").
      if (secondTagged < 0) {
        secondTagged = compoundPartTagged(letters + split, "<>") ? 1 : 0;
        if (secondTagged == 0 && n - split > shortestTaggedSecondPart && letters[n - 1] == 's') {
          std::memcpy(piece, letters + split, static_cast<size_t>(n - split - 1));
          piece[n - split - 1] = '\0';
          secondTagged = compoundPartTagged(piece, "<>") ? 1 : 0;
        }
      }
      return secondTagged == 1;
    };
    const auto taggedFirst = [&] {
      if (firstTagged < 0) {
        std::memcpy(piece, letters, static_cast<size_t>(split));
        piece[split] = '\0';
        firstTagged = compoundPartTagged(piece, ">") ? 1 : 0;
      }
      return firstTagged == 1;
    };
    const int secondLetters = n - split;
    const auto nameEnding = [&] {
      if (nameEndingLength < 0)
        nameEndingLength = static_cast<int>(EndingsTable::Entry(FindWordEnding(letters, n, 0)).spelling.size());
      return nameEndingLength;
    };
    const bool shortSecond = !form && secondLetters < shortestSecondPart;
    // A vowel after a form only as a word that stands whole ("cyber" +
    // "attack").
    const bool vowelAfterForm = form && IsVowelLetterOrY(letters[split]);
    if (!form) {
      if (romance && (letters[split - 1] != 'o' || !taggedFirst())) return false;
      // A doubled letter across the join reads as one word ("kemmer").
      if (letters[split - 1] == letters[split]) return false;
      // Nor an "h" that makes a digraph with the letter before
      // ("michalik", "godshall"): 2 right of 10 held-out words, the letter
      // rules 5; unless a compound part that ends no names follows ("first"
      // + "hand", "parent" + "hood"; not "green" + "ham"): tenth 8 +2 right,
      // +3 with the stress, tenth 7 +2 and +2.
      if (letters[split] == 'h' && std::strchr("cgpstw", letters[split - 1]) != nullptr &&
          (!taggedSecond() || nameEnding() >= secondLetters))
        return false;
      if (letters[split] == 'k' && letters[split - 1] == 'c') return false;
      // No first part that ends in an "s" of its own: "blue" + "stone",
      // not "blues" + "tone"; "trans" + "mission" is said with the "s" of
      // "trans" ("tranz" as a word).
      if (split >= 3 && letters[split - 1] == 's' && letters[split - 2] != 's') return false;
      // Parts the lexicon shows in compounds ("key" + "board", "lock" +
      // "out") may be shorter and may meet a vowel; looked up when needed.
      // A second part may be one the lexicon shows on either side ("pad"
      // begins "padlock", "padfield" and more); a first part, one that
      // begins them.
      // A vowel across the join reads as one word ("abstraction"), unless
      // the second part is a compound part after a word ("log" + "out").
      if (IsVowelLetterOrY(letters[split]) && (split < shortestFirstBeforeWhole || !taggedSecond())) return false;
      // A letter alone is said by its name before a compound part where it
      // cannot begin a syllable with it ("e" + "book", "x" + "box"; not "b"
      // + "red").
      if (split == 1 && (secondLetters < shortestTaggedSecondPart || !StandsApart(letters) || !taggedSecond()))
        return false;
      // A short second part only as a dictionary word as it stands, after a
      // first part of a word's length; a shorter one as a compound part
      // after a longer word; a short first part only as a compound part.
      if (shortSecond && split > 1) {
        // A first part tagged ">" may be shorter ("burn" + "out").
        const bool shortPair = secondLetters < shortestWholeSecondPart && split < shortestFirstBeforeTagged;
        if (secondLetters < shortestWholeSecondPart &&
            (split < shortestTaggedFirstBeforeTagged || !taggedSecond() || (shortPair && !taggedFirst())))
          return false;
        if (split < shortestFirstBeforeWhole && !taggedFirst()) return false;
        // Unless the lexicon's compounds end with the part, stressed ("owner"
        // + "ship", "china" + "town"; "ford" ends names weakened); after a
        // short first part not even then ("down" + "ham").
        if (nameEnding() >= secondLetters && (shortPair || !compoundPartTagged(letters + split, "<"))) return false;
      }
    }
    std::memcpy(piece, letters, static_cast<size_t>(split));
    piece[split] = '\0';
    int firstLength = form ? combiningFormReading(piece, first) : prefixReading(piece, first);
    const bool prefix = !form && firstLength > 0;
    if (prefix && shortSecond) return false;
    if (!prefix && !form) {
      if (split < shortestFirstPart && split > 1) return false;
      nounceWhole(piece, first, firstLength);
      if (firstLength == 0 || !BuiltWhole(*pronunciationPointer)) return false;
      if (const int learnt = compoundPartReading(piece, ">>", first); learnt > 0) firstLength = learnt;
    }
    std::memcpy(piece, letters + split, static_cast<size_t>(n - split));
    std::memcpy(piece + n - split, tag, static_cast<size_t>(tagLength) + 1);
    int secondLength = 0;
    nounceWhole(piece, second, secondLength);
    if (secondLength == 0 || firstLength + secondLength > pronouncer::candidateTextSize - 1) return false;
    const aPronunciationCandidate& built = *pronunciationPointer;
    const bool wholeSecond = BuiltWhole(built);
    if ((shortSecond || vowelAfterForm) && !wholeSecond) return false;
    // Before the search, only a form of a word's length ("exa" + "mined"
    // is "examined") and a second part no plural ("mega" + "houses" as the
    // search builds it, "megahouse" + "s").
    if (formFirst && (!wholeSecond || secondLetters < shortestWholeSecondPart || split < shortestFirstBeforeWhole ||
                      letters[n - 1] == 's'))
      return false;
    if (!prefix && !form && split > 1 && split < shortestFirstBeforeEnding && !taggedFirst()) {
      bool ending = false;
      for (int p = 1; p <= built.parts && p < static_cast<int>(built.part.size()); ++p) ending = ending || built.part[p].e > 0;
      if (ending) return false;
    }
    // A whole word after a word, as the lexicon's compounds read it.
    if (wholeSecond && !prefix && tagLength == 0) {
      std::memcpy(piece, letters + split, static_cast<size_t>(n - split) + 1);
      if (const int learnt = compoundPartReading(piece, "<<", second); learnt > 0) secondLength = learnt;
    }
    // One primary stress, the first part's; a prefix has none.
    if (!prefix)
      for (int i = 0; i < secondLength; ++i)
        if (second[i] == '"') second[i] = '.';
    std::memcpy(out, first, static_cast<size_t>(firstLength));
    std::memcpy(out + firstLength, second, static_cast<size_t>(secondLength));
    length = firstLength + secondLength;
    out[length] = '\0';
    compoundSplit = split;
    if (traces(driverTrace::pronouncer)) std::cerr << "[engartic.nounce] COMPOUND " << out << std::endl;
    return true;
  };
  if (formSplit > 0 && join(formSplit)) return;
  if (formFirst) return;
  // The longest first part first: "hoverboard" is "hover" + "board", not
  // "hove" + "rboard". A combining form is no dictionary word here.
  const int longestFirst = n - std::min({shortestSecondPart, shortestWholeSecondPart, shortestTaggedSecondPart});
  for (int split = longestFirst; split >= 1; --split)
    if (split != formSplit && join(split)) return;
}
