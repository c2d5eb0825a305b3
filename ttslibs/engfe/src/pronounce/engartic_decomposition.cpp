// British words not in the trie as they stand: made of trie words and a few
// fixed prefixes, or written in mixed case and split at their capitals.

#include <algorithm>
#include <iostream>

#include "common/frontend/latin1_character_classes.h"
#include "common/phonemes/phoneme_inventory.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/british_trie.h"
#include "engfe/pronounce/engartic.h"

namespace {

// Builds a pronunciation for a word from the pronunciations of its parts, in two independent ways.
// The morphemic way, reached from searchBritish once the trie and its spelling variations fail,
// cuts a lower-case spelling into trie words, fixed prefixes and a few endings, and joins them
// mostly with '-'. The segmental way serves both variants: it cuts the original spelling where the
// case changes, sends the parts back through createPronunciation or spells them, and joins them
// with '#'. Both return false with an empty result when nothing fits, so that the cascade can go
// on to its next method.
constexpr uint32_t searchTrace = 0x800000;
constexpr std::size_t maximumSegments = 20;

// longerThan is exclusive and counts the whole word: with 7, "co" is tried only on words of eight
// letters or more.
struct aFixedPrefix {
  std::string_view spelling;
  std::size_t longerThan;
  const char* pronunciation;
};

// Tried before the general decomposition.
constexpr aFixedPrefix leadingPrefixes[] = {
    {"co", 7, "kO-"}, {"endo", 10, "'en-dO-"}, {"neuro", 10, "'nyB-rO-"}};
// Tried after it; "ex" chooses its pronunciation by the rest.
constexpr aFixedPrefix trailingPrefixes[] = {{"ex", 7, ""}, {"re", 7, "rE-"}, {"un", 7, "^n-"}, {"up", 7, "^P-"}};

bool IsUpper(char c) { return IsLatin1UpperCase(c); }
bool IsLetter(char c) { return HasLatin1Class(c, latin1UpperCaseClass | latin1LowerCaseClass); }

// Two letters the letter rules read as one sound ("th" of "GitHub", "sh"
// of "HotShot", "er" of "BeReal"), or two vowels.
bool IsOneSound(char first, char second) {
  const char a = Latin1LowerCase(first);
  const char b = Latin1LowerCase(second);
  const auto vowel = [](char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; };
  // Before an h only these five letters count, so a vowel followed by h is not one sound.
  if (b == 'h') return a == 't' || a == 's' || a == 'c' || a == 'p' || a == 'g';
  return (a == 'n' && b == 'g') || (vowel(a) && (vowel(b) || b == 'r'));
}

// The plural ending after a spelt capital: "F's" with s, "H's" "S's" "X's"
// with iz, the others with z.
const char* LetterPluralEnding(char capital) {
  return capital == 'F' ? "s" : (capital == 'H' || capital == 'S' || capital == 'X') ? "iz" : "z";
}

}  // namespace

bool engartic::tryMorphemicDecomposition(std::string_view spelling, int partOfSpeech, int variant,
                                         uint32_t LongestMatch, std::string& result) {
  const bool trace = traces(searchTrace);
  if (trace)
    std::cerr << "[engartic.tryMorphemicDecomposition] Entered:  Spelling = \"" << spelling
              << "\"; LongestMatch = " << LongestMatch << "." << std::endl;
  result.clear();
  const std::size_t J = spelling.size();
  std::string found;
  uint32_t length = 0;
  // Each call overwrites both found and length. When the letters are no word themselves, length
  // still tells how many of them the longest match covers, which the loops below use to choose the
  // next cut.
  const auto known = [&](std::string_view letters) {
    searchTrie(letters, partOfSpeech, variant, found, length);
    return !found.empty();
  };
  const auto succeed = [&] {
    if (trace)
      std::cerr << "[engartic.tryMorphemicDecomposition] Succeeded:  Pronunciation = /" << result << "/." << std::endl;
    return true;
  };
  for (const aFixedPrefix& prefix : leadingPrefixes)
    if (J > prefix.longerThan && spelling.starts_with(prefix.spelling) && known(spelling.substr(prefix.spelling.size()))) {
      result = prefix.pronunciation + found;
      return succeed();
    }

  // Tries the longest first part, then ever shorter ones down to three letters. Each round either
  // lowers m to the length really matched or ends with start - 1, so the loop must end.
  for (std::size_t m = LongestMatch; m >= 3;) {
    const std::size_t start = m;
    if (trace)
      std::cerr << "[engartic.tryMorphemicDecomposition] Outer loop; isl = " << m << "; toFind = \""
                << spelling.substr(0, m) << "\"." << std::endl;
    known(spelling.substr(0, m));
    if (length < m) {
      result.clear();
      m = length;
      continue;
    }
    result = found;
    std::size_t r = J - m;
    // m + r stays equal to J: m letters are used and r are left. With J = 10 and m = 4, r is 6; if
    // those six are no word but their first three are, m becomes 7 and r 3.
    while (r >= 3) {
      if (trace)
        std::cerr << "[engartic.tryMorphemicDecomposition] Inner loop; left = " << r << "; toFind = \""
                  << spelling.substr(m) << "\"." << std::endl;
      if (known(spelling.substr(m))) {
        result += '-';
        result += found;
        return succeed();
      }
      const std::size_t S = length;
      if (S >= 3) {
        // The failed search left no pronunciation for the shorter match, so its S letters are
        // searched again to fill found.
        known(spelling.substr(m, S));
        result += '-';
        result += found;
        m += S;
        // An "a" between two parts, where no match of three letters begins, is taken as a linking
        // vowel and said "&".
        r -= S;
      } else if (spelling[m] == 'a') {
        result += "-&";
        ++m;
        --r;
      } else {
        if (trace) std::cerr << "[engartic.tryMorphemicDecomposition] Inner loop failed." << std::endl;
        break;
      }
    }
    // The letters still unused. After a break at least three are left, so none of the endings
    // below fits and a shorter first part is tried.
    const std::string_view tail = spelling.substr(J - r);
    if (r == 1 && tail == "s") {
      AppendPluralSuffix(result);
      return succeed();
    }
    if (r == 1 && J >= 2 && spelling[J - 2] == '\'') return succeed();
    if (r == 2 && (tail == "'s" || tail == "s'")) {
      AppendPluralSuffix(result);
      return succeed();
    }
    if (r == 2 && tail == "ly") {
      result += "-lE";
      return succeed();
    }
    // The parts gathered for this first part are dropped, or they would stand before those of the
    // next try.
    result.clear();
    m = start - 1;
  }

  for (const aFixedPrefix& prefix : trailingPrefixes) {
    // The rest is cut at a fixed 2, so a prefix added to this table must have two letters.
    if (J <= prefix.longerThan || !spelling.starts_with(prefix.spelling) || !known(spelling.substr(2))) continue;
    if (prefix.spelling == "ex") {
      // "eg-z" before a vowel, "eKs-" before a consonant.
      bool vowel = false;
      // Stress and syllable marks are no phones and are skipped, so the first real sound of the
      // rest decides.
      for (char c : found)
        if (const aPhonemeDefinition* d = inventoryField->findDefinition(c); d != nullptr && d->isPhone()) {
          vowel = d->hasFeature(isVowel);
          break;
        }
      result = vowel ? "eg-z" : "eKs-";
    } else {
      result = prefix.pronunciation;
    }
    result += found;
    return succeed();
  }
  if (trace)
    std::cerr << "[engartic.tryMorphemicDecomposition] Failed:  no morphemic decomposition rule applies." << std::endl;
  // The result is empty here, since each failed try above cleared it.
  return false;
}

// Looks only at a lower-case letter followed by a capital, and stops at the tag: "GitHub" is true
// for its "tH", "YouTube" false, as "uT" is no such pair.
bool engartic::SplitsASoundAtACapital(std::string_view spelling) {
  for (std::size_t i = 1; i < spelling.size() && spelling[i] != '$'; ++i)
    if (IsUpper(spelling[i]) && HasLatin1Class(spelling[i - 1], latin1LowerCaseClass) &&
        IsOneSound(spelling[i - 1], spelling[i]))
      return true;
  return false;
}

// True for two or more capitals at the end, before the tag and an optional plural "s", that follow
// a lower-case letter. In "NordVPNs" end drops from 8 to 7 and start to 4, where "d" stands
// before. A word all in capitals gives start 0 and is false.
bool engartic::EndsInCapitals(std::string_view spelling) {
  std::size_t end = std::min(spelling.find('$'), spelling.size());
  if (end > 0 && spelling[end - 1] == 's') --end;
  std::size_t start = end;
  while (start > 0 && IsUpper(spelling[start - 1])) --start;
  return end - start >= 2 && start > 0 && HasLatin1Class(spelling[start - 1], latin1LowerCaseClass);
}

// Works on the word's orthography, not on the key, since the capitals are what it cuts at. The
// patterns are tried in order and the first that fits decides: a part that can't be pronounced
// fails the whole word, and later patterns are not tried.
bool engartic::trySegmentalDecomposition(const aCDSWord* word, std::string& result) {
  const bool trace = traces(searchTrace);
  const auto failed = [&](const std::string& why) {
    if (trace) std::cerr << "[engartic.trySegmentalDecomposition] Failed:  " << why << std::endl;
    result.clear();
    return false;
  };
  std::string W = word->orthography != nullptr ? word->orthography : "";
  if ((word->type & LEX_MARKED_AS_PROPER_NOUN) != 0) {
    // Tracing never changes the result: a marked word without "$C" fails.
    if (!W.ends_with("$C"))
      return failed("word " + std::to_string(word->ident) + " with spelling \"" + W +
                    "\" is marked with the LEX_MARKED_AS_PROPER_NOUN flag, but does not end in \"$C\".");
    W.resize(W.size() - 2);
  }
  // The first word of the chain gets a capital, which can change the pattern: "iPhone" becomes
  // "IPhone", cut as "IP" and "hone" instead of "i", "P" and "hone".
  if (word->rlast == nullptr && !W.empty() && HasLatin1Class(W[0], latin1LowerCaseClass)) W[0] = Latin1UpperCase(W[0]);
  if (trace) std::cerr << "[engartic.trySegmentalDecomposition] Examining the spelling \"" << W << "\"." << std::endl;
  if (W.empty() || !IsLetter(W[0]))
    return failed("the initial character, '" + W.substr(0, 1) + "' is not a letter.");

  // Segment starts; a segment's case is that of its first letter.
  std::size_t starts[maximumSegments + 1];
  std::size_t segments = 1;
  starts[0] = 0;
  for (std::size_t i = 1; i < W.size(); ++i) {
    const char c = W[i];
    // A final apostrophe is dropped and a final "'s" becomes "s", so "PhD's" goes on as "PhDs".
    // The new "s" then passes through the case test below and starts a segment of its own.
    if (c == '\'') {
      if (i + 1 == W.size()) {
        W.pop_back();
        break;
      }
      if (i + 2 == W.size() && W[i + 1] == 's') {
        W[i] = 's';
        W.pop_back();
      } else {
        return failed("the apostrophe at index " + std::to_string(i) + " is neither word-final nor followed by 's'.");
      }
    }
    if (!IsLetter(W[i]))
      return failed("the character at index " + std::to_string(i) + ", '" + W.substr(i, 1) + "' is not a letter.");
    if (IsUpper(W[i]) != IsUpper(W[i - 1])) {
      if (segments == maximumSegments) return failed("decoposition requires more than 20 segments.");
      starts[segments++] = i;
    }
  }
  if (segments == 1) return failed("the spelling \"" + W + "\" has only a single segment.");
  // The end of the word closes the last segment, so segment(k) can read starts[k + 1] for each k;
  // the array has one extra place for it.
  starts[segments] = W.size();
  // The whole word's letter rules would read a sound across a capital, so
  // its parts may be read by them.
  const bool splitSound = SplitsASoundAtACapital(W);
  const auto segment = [&](std::size_t k) { return std::string_view(W).substr(starts[k], starts[k + 1] - starts[k]); };
  const auto upper = [&](std::size_t k) { return IsUpper(W[starts[k]]); };

  // A part pronounced by more than letter-to-sound rules or spelling.
  std::string part, pronounced;
  // AllMethods is false here, which keeps createPronunciation from coming back into this
  // decomposition. The lower-cased letters stay in part for the failure messages.
  const auto pronounce = [&](std::string_view letters) {
    part.assign(letters);
    for (char& c : part) c = Latin1LowerCase(c);
    const anArticulationMethod method = createPronunciation(word, part, false, pronounced);
    return method != FromTadrinsSpelling && (splitSound || method != FromTadrinsLetterToSoundRules);
  };
  const auto matched = [&](const std::string& pattern) {
    if (trace)
      std::cerr << "[engartic.trySegmentalDecomposition] The spelling \"" << W << "\" matches " << pattern << std::endl;
  };

  if (segments == 2 && upper(0) && segment(1) == "s") {
    matched("the two-segment pattern \"U{U}s\".");
    const std::string_view capitals = segment(0);
    spelling(capitals, result);
    result += LetterPluralEnding(capitals.back());
    return true;
  }
  if (segments == 2 && upper(0) && segment(0).size() >= 2 && segment(1).size() >= 2) {
    matched("the two-segment pattern \"UU{U}ll{l}\".");
    // The last capital belongs to the word after it: "XBox" is cut into "XB" and "ox", so split is
    // 1, "Box" is pronounced and "X" spelt.
    const std::size_t split = starts[1] - 1;
    if (!pronounce(std::string_view(W).substr(split)))
      return failed("no pronunciation found for \"" + part + "\" that does not depend on Tadrin's rules.");
    const std::string rest = pronounced;
    spelling(std::string_view(W).substr(0, split), result);
    result += '#';
    result += rest;
    return true;
  }
  // A word, then an initialism ("ChatGPT", "NordVPNs"): the letters are
  // spelt unless, four or more, they make a word the dictionaries know.
  const bool plural = segments >= 3 && !upper(segments - 1) && segment(segments - 1) == "s";
  if (const std::size_t last = segments - 1 - (plural ? 1 : 0);
      last >= 1 && upper(last) && segment(last).size() >= 2) {
    matched("the pattern \"[U]l{l}...UU{U}[s]\".");
    const std::string_view capitals = segment(last);
    part.assign(std::string_view(W).substr(0, starts[last]));
    for (char& c : part) c = Latin1LowerCase(c);
    // The method is not checked, so the part before the initialism may come from the letter rules
    // or even be spelt.
    createPronunciation(word, part, false, result);
    // The order matters: pronounce runs only for four or more capitals without a plural, and what
    // it leaves is overwritten by the spelling if it fails.
    if (capitals.size() < 4 || plural || !pronounce(capitals)) {
      spelling(capitals, pronounced);
      if (plural) pronounced += LetterPluralEnding(capitals.back());
    }
    result += '#';
    result += pronounced;
    return true;
  }
  // Needs a lower-case segment at the end and single capitals throughout, so each capital has its
  // small letters right after it and the step of two segments below stays within the word.
  bool alternating = segments >= 3 && !upper(segments - 1);
  for (std::size_t k = 0; alternating && k < segments; ++k)
    if (upper(k) && segment(k).size() != 1) alternating = false;
  if (!alternating) return failed("no matching pattern applies.");
  matched("the " + std::to_string(segments) + "-segment pattern \"[U]l{l}Ul{l}{Ul{l}}\".");
  std::string joined;
  for (std::size_t k = 0; k < segments;) {
    // A part runs from a capital (or the start) to the next capital.
    const std::size_t from = starts[k];
    const bool capital = upper(k);
    // "GitHub" has the segments "G", "it", "H" and "ub": k goes from 0 to 2 to 4, giving the parts
    // "Git" and "Hub". A lower-case start, as in "iPhone", is a part by itself.
    k += capital ? 2 : 1;
    const std::size_t to = k < segments ? starts[k] : W.size();
    if (!joined.empty()) joined += '#';
    // A last capital with a plural "s" is a spelt letter's plural: "PhDs".
    if (capital && to == W.size() && to - from == 2 && W[from + 1] == 's') {
      // In "PhDs" the last part is "Ds", so "D" is spelt and "z" added.
      spelling(std::string_view(W).substr(from, 1), pronounced);
      joined += pronounced + LetterPluralEnding(W[from]);
      break;
    }
    if (!pronounce(std::string_view(W).substr(from, to - from)))
      return failed("no pronunciation found for \"" + part + "\" that does not depend on Tadrin's rules.");
    joined += pronounced;
  }
  result = joined;
  return true;
}
