// Homograph disambiguation: finding a word's entry and running its rules
// against the sentence.

#include <algorithm>
#include <iostream>

#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/engartic.h"
#include "engfe/pronounce/homographs.h"

namespace {

// Chooses between the two pronunciations an entry holds by trying the entry's rules in order until
// one matches the word's context. pronounceHomograph cuts off a possessive ending, looks up the
// rest by binary search, lets disambiguateHomograph run the rules, then adds the ending back as
// sound. A rule tests a neighbour's text, a contextual marking, or whether a text occurs anywhere
// in the sentence; that last kind shares sentenceTextsField, filled at most once per
// disambiguation. The word lists and entry tables must be sorted in CompareIgnoringCase order, or
// lookups will miss words.
constexpr uint32_t homographTrace = 0x200;

// The values also index slicesField, so they must stay in step with its size.
enum aTextKind { orthographyText, lemmaText, tagText };

// Gives -1 for a letter that names no text; callers treat that as a failed match, not an error.
int TextKind(char which) {
  switch (which) {
    case 'W': return orthographyText;
    case 'L': return lemmaText;
    case 'P': return tagText;
    default: return -1;
  }
}

// Turning null into "" lets callers read the first character without a check: they get '\0'.
const char* Orthography(const aCDSWord* word) { return word->orthography != nullptr ? word->orthography : ""; }

// A word without a lemma offers its orthography instead, so an 'L' rule can still match it.
const char* WordText(const aCDSWord* word, int kind) {
  switch (kind) {
    case orthographyText: return Orthography(word);
    case lemmaText: return word->lemma != nullptr ? word->lemma : Orthography(word);
    default: return PartOfSpeechTagImage(word->fpart);
  }
}

bool EqualIgnoringCase(std::string_view left, std::string_view right) { return CompareIgnoringCase(left, right) == 0; }

bool BeginsUpperCase(const aCDSWord* word) { return IsLatin1UpperCase(Orthography(word)[0]); }

bool InSmallWords(const aCDSWord* word) { return FindWordInList(Orthography(word), theSmallWordList); }

// The characters that end a pass of the capitalization test.
bool IsBreakCharacter(char c) { return c != '\0' && std::string_view(".`!?{}:;").find(c) != std::string_view::npos; }

// Words that the uncapitalized-context test looks past.
bool IsSkippable(const aCDSWord* word) {
  // Only the first character is tested, so a word such as "'tis" is passed over just like a lone
  // quote mark. A hyphen is not in the set.
  const char c = Orthography(word)[0];
  return InSmallWords(word) || (c != '\0' && std::string_view(".'`!?{}:;\"").find(c) != std::string_view::npos);
}

// The word count steps away along the chain, or null.
const aCDSWord* Neighbour(const aCDSWord* word, int16_t where) {
  // Negative counts follow rlast and positive ones rnext; 0 gives the word itself. With -2 and
  // only one word before, the walk runs off the chain and gives null.
  for (; word != nullptr && where < 0; ++where) word = word->rlast;
  for (; word != nullptr && where > 0; --where) word = word->rnext;
  return word;
}

// "A" and "I" count as initials only with a full stop; any other capital
// alone or with one.
bool IsInitial(const char* text) {
  // Once this test passes the text is not empty, so text + 1 is valid. "J", "J." and "I." are
  // accepted; "I" and "Jo" are not.
  if (!IsLatin1UpperCase(text[0])) return false;
  const std::string_view rest(text + 1);
  if (rest == ".") return true;
  return rest.empty() && text[0] != 'A' && text[0] != 'I';
}

void TraceRule(std::ostream& out, const aHomographRule& rule) {
  out << "{where = ";
  if (rule.where == anywhereInSentence)
    out << '*';
  else
    out << rule.where;
  out << ", which = " << rule.which << ", how = " << unsigned(rule.how) << ", word = \"" << rule.word << "\"}.";
}

}  // namespace

// Returns -1, 0 or 1. A text that is a prefix of the other sorts first, so "lead" comes before
// "leader". Letters are compared as unsigned char so that accented ones sort after ASCII whether
// or not char is signed.
int CompareIgnoringCase(std::string_view left, std::string_view right) {
  const std::size_t n = std::min(left.size(), right.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (left[i] == right[i]) continue;
    const auto l = static_cast<unsigned char>(Latin1LowerCase(left[i]));
    const auto r = static_cast<unsigned char>(Latin1LowerCase(right[i]));
    if (l != r) return l < r ? -1 : 1;
  }
  return left.size() == right.size() ? 0 : left.size() < right.size() ? -1 : 1;
}

bool FindWordInList(std::string_view text, std::span<const char* const> list) {
  const auto found = std::lower_bound(list.begin(), list.end(), text, [](const char* item, std::string_view key) {
    return CompareIgnoringCase(item, key) < 0;
  });
  // lower_bound only gives the place where the text would belong, so the item there must still be
  // compared.
  return found != list.end() && EqualIgnoringCase(*found, text);
}

// Slices hold an offset and a length, not a pointer, because textsField may move as it grows.
// Adding "Lead" when 10 characters are stored appends "lead" and records (10, 4).
void aSentenceWordTexts::add(int kind, const char* text) {
  const auto offset = static_cast<uint32_t>(textsField.size());
  for (const char* c = text; *c != '\0'; ++c) textsField += Latin1LowerCase(*c);
  slicesField[kind].emplace_back(offset, static_cast<uint32_t>(textsField.size() - offset));
}

void aSentenceWordTexts::collect(const aCDSWord* first, const aCDSWord* homograph) {
  textsField.clear();
  for (auto& slices : slicesField) slices.clear();
  for (const aCDSWord* w = first; w != nullptr; w = w->rnext) {
    // Leaving the homograph out keeps it from satisfying its own rule. The test is on the pointer,
    // so a second occurrence of the same word still counts.
    if (w == homograph) continue;
    for (int kind : {orthographyText, lemmaText, tagText}) add(kind, WordText(w, kind));
  }
  // Sorting waits until every text is stored. As the texts are already lower case, plain < orders
  // them just as the case-blind search in contains expects.
  for (auto& slices : slicesField)
    std::sort(slices.begin(), slices.end(), [this](aSlice a, aSlice b) { return slice(a) < slice(b); });
}

bool aSentenceWordTexts::contains(char which, std::string_view text) const {
  const int kind = TextKind(which);
  if (kind < 0) return false;
  const auto& slices = slicesField[kind];
  // The stored texts are lower case: compare the probe folded as we go.
  const auto less = [this](aSlice s, std::string_view key) { return CompareIgnoringCase(slice(s), key) < 0; };
  const auto found = std::lower_bound(slices.begin(), slices.end(), text, less);
  return found != slices.end() && EqualIgnoringCase(slice(*found), text);
}

// The two sides differ at the chain's ends: running out of words going back gives false, going
// forward gives true. Immediate neighbours are tested before any skipping, so a capitalized small
// word right beside the word fails the test, while one further out may be passed over.
bool IsInNormallyUncapitalizedContext(const aCDSWord* word) {
  const aCDSWord* before = word->rlast;
  if (before == nullptr || BeginsUpperCase(before)) return false;
  while (before != nullptr && IsSkippable(before)) before = before->rlast;
  if (before == nullptr || BeginsUpperCase(before)) return false;
  const aCDSWord* after = word->rnext;
  if (after == nullptr) return true;
  if (BeginsUpperCase(after)) return false;
  while (after != nullptr && IsSkippable(after)) after = after->rnext;
  return after == nullptr || !BeginsUpperCase(after);
}

bool IsInSentenceInitialContext(const aCDSWord* word) {
  const aCDSWord* before = word->rlast;
  if (before == nullptr) return true;
  const std::string_view text = Orthography(before);
  // A break character need only come first in the preceding word, but a single hyphen must be the
  // whole word; "-x" does not count.
  return (!text.empty() && IsBreakCharacter(text[0])) || text == "-" || text.starts_with("--");
}

bool IsProbableName(const aCDSWord* word) {
  const aCDSWord* before = word->rlast;
  if (before == nullptr) return false;
  if (FindWordInList(Orthography(before), theRoleNounList) || IsInitial(Orthography(before))) return true;
  // One word tagged K_NP may stand between the role noun and this word, so the test reaches back
  // two words at most.
  return before->fpart == K_NP && before->rlast != nullptr &&
         FindWordInList(Orthography(before->rlast), theRoleNounList);
}

bool IsVeryProbableName(const aCDSWord* word) {
  const aCDSWord* before = word->rlast;
  if (before == nullptr) return false;
  const char* text = Orthography(before);
  if (FindWordInList(text, theTitleList) || FindWordInList(text, theFirstNameList)) return true;
  // The whole tag image must equal "NP"; a longer image that merely starts with it does not
  // qualify.
  return std::string_view(PartOfSpeechTagImage(before->fpart)) == "NP" && before->rlast != nullptr &&
         FindWordInList(Orthography(before->rlast), theTitleList);
}

// Tallies up to six words on each side, leaving out the word itself, and decides from the totals
// of both passes together.
bool engartic::IsInAllCapitalizedContext(const aCDSWord* word, bool trace) const {
  uint32_t letterWords = 0, capitalizedSmallWords = 0, capitalizedNonNouns = 0;
  uint32_t otherWords[2] = {0, 0}, capitalizedOtherWords[2] = {0, 0};  // near, far
  const auto pass = [&](const aCDSWord* w, bool backward) {
    for (int looked = 0; w != nullptr && looked < 6; ++looked) {
      // The sentence's first word is never looked at going back.
      if (backward && w->rlast == nullptr) break;
      const char* text = Orthography(w);
      const char c = text[0];
      const bool letter = HasLatin1Class(c, latin1UpperCaseClass | latin1LowerCaseClass);
      const bool upper = IsLatin1UpperCase(c);
      // The first two words looked at in each direction are near, so the near counts can reach
      // four.
      const int distance = looked < 2 ? 0 : 1;
      if (letter) ++letterWords;
      // A break character ends only the current direction; what was counted so far stands, and the
      // other pass still runs.
      if (c == '\0' || IsBreakCharacter(c)) break;
      if (FindWordInList(text, theSmallWordList)) {
        ++letterWords;
        if (upper) ++capitalizedSmallWords;
      } else if (letter) {
        ++otherWords[distance];
        if (upper) ++capitalizedOtherWords[distance];
      }
      // A tag image not starting with 'N' marks a non-noun. One such capitalized word is enough to
      // make the final result true.
      if (upper && PartOfSpeechTagImage(w->fpart)[0] != 'N') {
        ++capitalizedNonNouns;
        if (trace)
          std::cerr << "[engartic.IsInAllCapitalizedContext] MDCDVL:  \"" << text << "\" "
                    << PartOfSpeechTagImage(w->fpart) << ' ' << upper << std::endl;
      }
      w = backward ? w->rlast : w->rnext;
    }
  };
  pass(word->rlast, true);
  pass(word->rnext, false);
  const uint32_t others = otherWords[0] + otherWords[1];
  const uint32_t capitalizedOthers = capitalizedOtherWords[0] + capitalizedOtherWords[1];
  if (trace)
    std::cerr << "[engartic.IsInAllCapitalizedContext] letter words " << letterWords << "; capitalized small words "
              << capitalizedSmallWords << "; near other words " << otherWords[0] << " (" << capitalizedOtherWords[0]
              << " capitalized); far other words " << otherWords[1] << " (" << capitalizedOtherWords[1]
              << " capitalized); capitalized non-nouns " << capitalizedNonNouns << "." << std::endl;
  // Without capitalized small words or non-nouns, three or four near words must all be
  // capitalized, or nearly all words overall. With five other words and no small ones, four
  // capitals pass (4 + 1 >= 5) and three do not.
  return capitalizedNonNouns != 0 || capitalizedSmallWords != 0 ||
         (otherWords[0] > 2 && capitalizedOtherWords[0] == otherWords[0]) ||
         (letterWords > 4 && others >= 1 && capitalizedOthers + 1 >= others);
}

const aHomographEntry* engartic::findHomographEntry(std::string_view text, bool firstWord) const {
  // Any variant other than BritishEnglish uses the American table.
  const std::span<const aHomographEntry> table =
      frontEndField.EnglishVariant == BritishEnglish ? theBritishHomographTable : theAmericanHomographTable;
  const auto found = std::lower_bound(table.begin(), table.end(), text, [](const aHomographEntry& e, std::string_view t) {
    return CompareIgnoringCase(e.word, t) < 0;
  });
  // Only the first entry equal apart from case is considered; if the capital test below rejects
  // it, the search ends with null.
  if (found == table.end() || !EqualIgnoringCase(found->word, text)) return nullptr;
  // A capitalized entry ("Nice") takes a lower-case text only at the start
  // of a sentence, whose capital the assembly removed.
  if (IsLatin1UpperCase(found->word[0]) && !text.empty() && !IsLatin1UpperCase(text[0]) && !firstWord) return nullptr;
  return &*found;
}

// Only the marking's first character selects the test, which applies to the word the rule points
// at, not necessarily the homograph.
bool engartic::hasMarking(const aCDSWord* word, const char* marking) const {
  switch (marking[0]) {
    case 'A': return IsInAllCapitalizedContext(word, traces(homographTrace));
    case 'B':
      // This and 'H' follow last, whereas the context tests walk rlast and rnext.
      return word->last != nullptr && (word->last->type & (PUNCTUATION | BOUNDARY)) != 0;
    case 'G': {
      const std::string_view text = Orthography(word);
      // The length test demands something before the ending, so a bare "'s" is not marked.
      return text.size() >= 3 && text.ends_with("'s");
    }
    case 'H': return word->last != nullptr && std::string_view(Orthography(word->last)) == "-";
    case 'M': return (word->tokflags & F_SPELLED) != 0;
    case 'N': return IsInNormallyUncapitalizedContext(word);
    case 'P': return IsProbableName(word);
    case 'S': return IsInSentenceInitialContext(word);
    case 'V': return IsVeryProbableName(word);
    default: return false;
  }
}

bool engartic::ruleMatches(const aHomographRule& rule, const aCDSWord* word, const aCDSWord* first, bool& collected) {
  // A 'D' rule matches whatever its position or word, so it serves as the default and rules after
  // it are never reached.
  if (rule.which == 'D') return true;
  if (rule.where == anywhereInSentence) {
    // Collecting waits for the first rule that needs it; the caller's flag lets later rules for
    // the same word reuse the result.
    if (!collected) {
      sentenceTextsField.collect(first, word);
      collected = true;
    }
    return sentenceTextsField.contains(rule.which, rule.word);
  }
  const aCDSWord* at = Neighbour(word, rule.where);
  // A position outside the sentence fails the rule, even for a marking.
  if (at == nullptr) return false;
  if (rule.which == 'Q') return hasMarking(at, rule.word);
  const int kind = TextKind(rule.which);
  return kind >= 0 && EqualIgnoringCase(WordText(at, kind), rule.word);
}

void engartic::disambiguateHomograph(const aHomographEntry& entry, const aCDSWord* word, std::string& pronunciation) {
  const bool trace = traces(homographTrace);
  if (trace)
    std::cerr << "[engartic.disambiguateHomograph] Entered for word \"" << Orthography(word) << "\" (lemma \""
              << (word->lemma != nullptr ? word->lemma : "[NULL]") << "\").\n   Entry = {word = \"" << entry.word
              << "\", pronunciation = {\"" << entry.pronunciation[0] << "\", \"" << entry.pronunciation[1]
              << "\"}, ruleTable = NON-NULL}." << std::endl;
  const aCDSWord* first = word;
  while (first->rlast != nullptr) first = first->rlast;
  bool collected = false;
  const aHomographRule* rule = entry.ruleTable;
  // The loop has no end test: every ruleTable must hold a rule sure to match, such as 'D'. The
  // first match wins, so specific rules must precede general ones.
  for (int index = 0;; ++index, ++rule) {
    if (trace) {
      std::cerr << "[engartic.disambiguateHomograph] rule[" << index << "] = ";
      TraceRule(std::cerr, *rule);
      std::cerr << std::endl;
    }
    if (ruleMatches(*rule, word, first, collected)) break;
  }
  // Any non-zero how selects the second pronunciation.
  pronunciation = entry.pronunciation[rule->how != 0 ? 1 : 0];
  if (trace) {
    std::cerr << "[engartic.disambiguateHomograph] Returning pronunciation \"" << pronunciation << "\" with result "
              << unsigned(rule->how) << "; ";
    TraceRule(std::cerr, *rule);
    std::cerr << std::endl;
  }
}

bool engartic::pronounceHomograph(const aCDSWord* word, std::string& pronunciation) {
  std::string_view text = Orthography(word);
  std::size_t possessive = 0;
  if (text.size() > 2 && text.ends_with("s'"))
    possessive = 1;
  else if (text.size() > 2 && text.ends_with("'s"))
    possessive = 2;
  // Only the view is shortened, not the word. "lead's" is looked up as "lead", but "leads'" as
  // "leads", since just the apostrophe goes.
  text.remove_suffix(possessive);
  const aHomographEntry* entry = findHomographEntry(text, word->rlast == nullptr);
  // On failure pronunciation is left as the caller passed it.
  if (entry == nullptr) return false;
  disambiguateHomograph(*entry, word, pronunciation);
  // The check for empty matters because back() needs at least one character.
  if (possessive != 0 && !pronunciation.empty()) {
    const char last = pronunciation.back();
    // The last symbol of the chosen pronunciation, not the spelling, decides the ending: after 's'
    // it is "iz", after 't' it is 's', and after 'd', in neither set, it is 'z'.
    if (std::string_view("szSZCJ").find(last) != std::string_view::npos)
      pronunciation += "iz";
    else if (std::string_view("pPt+kKfT").find(last) != std::string_view::npos)
      pronunciation += 's';
    else
      pronunciation += 'z';
  }
  return true;
}
