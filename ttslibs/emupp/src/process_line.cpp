// Line processing: a line rewritten word by word into the words to read,
// interleaved with markup tags (table rows and cells, item numbers,
// emphasis, ellipses, emoticons) that rendering turns into parameter texts.

#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/frontend/language.h"
#include "cppbase/message.h"
#include "emupp/email_message.h"
#include "emupp/emupp_module.h"
#include "emupp/fsm_matcher.h"
#include "emupp/word_tables.h"
#include "fsm/fsmstates.h"

namespace {

// Compared before each word and not while one is written, so the result can exceed it by what a
// single word adds.
constexpr size_t longestOutput = 4096;
// The field widths of 255 in ItemNumber's formats are this size less the end mark; change them
// together.
constexpr size_t coreSize = 256;   // the core of a word, with the end mark
constexpr size_t affixSize = 128;  // prefix and suffix, with the end mark

// The address sets lack the asterisk that the word sets have, because emphasis is looked for only
// around ordinary words.
constexpr std::string_view addressPrefix = "\"`([<";
constexpr std::string_view addressSuffix = "!\"'),.:;>?]";
constexpr std::string_view wordPrefix = "\"`([<*";
constexpr std::string_view wordSuffix = "!\"'),.:;>?]*";

// These tests cover ASCII only and do not depend on the locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
bool IsWordCharacter(char c) {
  // The cast matters where char is signed: accented letters would be negative and fail the
  // comparison.
  return IsLetter(c) || IsDigit(c) || static_cast<unsigned char>(c) > 128;
}

// The blanks on both sides keep a tag from joining the words next to it.
void Tag(std::string& out, const char* tag) {
  out += ' ';
  out += tag;
  out += ' ';
}

// At least two letters (a leading digit counts as one) and two slashes, an
// at-sign, or a '!' with something after it.
bool IsAddressLike(std::string_view word) {
  int letters = 0, slashes = 0;
  bool at = false, bang = false;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (IsLetter(c) || (i == 0 && IsDigit(c))) ++letters;
    else if (c == '/') ++slashes;
    else if (c == '@') at = true;
    else if (c == '!' && i + 1 < word.size()) bang = true;
  }
  // "a/b/c" passes with three letters and two slashes. "and/or" has one slash and fails,
  // "24/7/365" counts only one letter, and in "wow!" nothing follows the mark.
  return letters >= 2 && (slashes >= 2 || at || bang);
}

// Splits word into a prefix of prefixSet characters, a core and a suffix of
// suffixSet characters (never the first character), each cut to its size.
void SplitAffixes(std::string_view word, std::string_view prefixSet, std::string_view suffixSet,
                  std::string_view& prefix, std::string_view& core, std::string_view& suffix) {
  // With the word sets, "(*hello*)," becomes "(*", "hello" and "*),". A word made only of prefix
  // characters, such as "***", goes wholly into the prefix and leaves the core empty.
  size_t begin = 0;
  while (begin < word.size() && prefixSet.find(word[begin]) != std::string_view::npos) ++begin;
  size_t end = word.size();
  while (end > std::max<size_t>(begin, 1) && suffixSet.find(word[end - 1]) != std::string_view::npos)
    --end;
  if (end < begin) end = begin;
  // Characters beyond a size are dropped, not moved to the next piece.
  prefix = word.substr(0, std::min(begin, affixSize - 1));
  core = word.substr(begin, std::min(end - begin, coreSize - 1));
  suffix = word.substr(end, std::min(word.size() - end, affixSize - 1));
}

// Half is enough: "(*" passes with one of two, "*)," fails with one of three. Empty text fails, so
// emphasis needs asterisks on both sides of the word.
bool MostlyAsterisks(std::string_view text) {
  if (text.empty()) return false;
  size_t stars = 0;
  for (char c : text) stars += c == '*';
  return stars * 2 >= text.size();
}

// The number of an item line's first word, or false.
bool ItemNumber(std::string_view token, std::string& number) {
  // sscanf needs an end mark, which a string_view does not promise, so the token is copied and cut
  // to fit.
  char word[coreSize];
  const size_t length = std::min(token.size(), coreSize - 1);
  token.copy(word, length);
  word[length] = '\0';
  char digits[coreSize];
  int consumed = 0;
  // The first form takes "3." as it is, punctuation included; the second skips an opening bracket,
  // so "(2)" gives "2".
  if (std::sscanf(word, "%255[0-9.,;:]", digits) == 1 ||
      std::sscanf(word, "%*[(<]%255[0-9.,;:]", digits) == 1) {
    number = digits;
    return true;
  }
  // A bullet of two or more characters, such as "--", counts as item "0". A single "-" gives
  // false, and consumed stays 0 when nothing matches.
  std::sscanf(word, "%*[*+-]%n", &consumed);
  if (consumed < 2) return false;
  number = "0";
  return true;
}

// "24th", "2nd", "101ST": a number and its ordinal ending, which the
// front end reads as one word; split ("24 th") it reads "twenty four th".
bool IsOrdinal(std::string_view fragment) {
  // Closing punctuation is ignored, so "24th." is still an ordinal.
  while (!fragment.empty() && !IsDigit(fragment.back()) && !IsUpper(fragment.back()) && !IsLower(fragment.back()))
    fragment.remove_suffix(1);
  size_t digits = 0;
  while (digits < fragment.size() && IsDigit(fragment[digits])) ++digits;
  // Exactly two characters must follow the digits. Whether the ending suits the number is not
  // tested, so "2th" passes as well.
  if (digits == 0 || fragment.size() != digits + 2) return false;
  std::string ending;
  for (char c : fragment.substr(digits)) ending += static_cast<char>(IsUpper(c) ? c - 'A' + 'a' : c);
  return ending == "st" || ending == "nd" || ending == "rd" || ending == "th";
}

bool IsMixedCase(std::string_view fragment) {
  // Without this, "24th" would count as mixed at its "t", after two digits.
  if (IsOrdinal(fragment)) return false;
  // The counters describe the current run, not the whole fragment. A letter resets digits and the
  // count of the other case; a digit resets all the letter counts. So "HTMLpage" is mixed at "p"
  // after four capitals, and "mp3" at the digit after two letters, while "A4" is not.
  int capitals = 0, lowers = 0, letters = 0, digits = 0;
  bool anyLower = false;
  for (char c : fragment) {
    if (IsUpper(c)) {
      if (digits > 1 || lowers > 3) return true;
      ++capitals, ++letters;
      digits = lowers = 0;
    } else if (IsLower(c)) {
      if (digits > 1 || capitals > 2) return true;
      ++lowers, ++letters;
      anyLower = true;
      digits = capitals = 0;
    } else if (IsDigit(c)) {
      if (letters > 1) return true;
      ++digits;
      letters = capitals = lowers = 0;
    }
  }
  // What is left is a fragment whose last letter is a capital, with a small letter before it:
  // "PhD" is mixed, "Hello" and "iPhone" are not.
  return capitals > 0 && anyLower;
}

}  // namespace

// Needs at least one digit after the opening and nothing but digits. processLine copies such a
// word unchanged, since splitting it would break the escape.
bool IsBookMarkEscape(std::string_view word) {
  constexpr std::string_view opening = "\\!Mw";
  if (word.size() <= opening.size() || word.substr(0, opening.size()) != opening) return false;
  for (char c : word.substr(opening.size()))
    if (!IsDigit(c)) return false;
  return true;
}

// Each word goes through a fixed series of tests, and the first that fits writes it: item number,
// emoticon, bookmark, address, ellipsis, bare symbols, then ordinary words. The order matters, as
// later tests would also accept words meant for earlier ones. Blanks before a word are kept as
// they are. Null text gives an empty string without a line feed.
std::string anEMAILMessage::processLine(const char* text, int32_t flags) {
  std::string out;
  if (text == nullptr) return out;
  const std::string_view line(text);
  out.reserve(line.size() + 32);
  if ((flags & tableRowFlag) != 0) {
    Tag(out, "<tr>");
    Tag(out, "<td>");
  }
  FSMStatus* st = status();
  const bool american = languageField != nullptr && *languageField == AmericanEnglish;
  // cellBreak tells whether the last token may end a table cell. Words, addresses and emoticons
  // set it; ellipses and bare symbols clear it.
  bool atLineStart = true, cellBreak = false;
  std::string scratch, coreText;
  size_t position = 0;
  while (true) {
    if (out.size() > longestOutput) {
      report(35711, warningSeverity, "emupp: Truncated processed line (too long) in processLine()");
      return out;
    }
    const size_t spaceStart = position;
    while (position < line.size() && IsSpace(line[position])) ++position;
    // Leaves before the blanks are copied, so blanks at the end of the line are dropped.
    if (position == line.size()) break;
    const std::string_view blanks = line.substr(spaceStart, position - spaceStart);
    size_t wordEnd = position;
    while (wordEnd < line.size() && !IsSpace(line[wordEnd])) ++wordEnd;
    std::string_view token = line.substr(position, wordEnd - position);
    // An ellipsis is a word of its own.
    if (token.substr(0, 3) == "...") {
      // A longer row of dots is consumed whole and becomes a single ellipsis.
      size_t dots = 3;
      while (dots < token.size() && token[dots] == '.') ++dots;
      token = "...";
      position += dots;
    } else if (const size_t dots = token.find("..."); dots != std::string_view::npos) {
      // Only the part before the dots is taken now, and position stops at them. "wait...what"
      // gives "wait", then the ellipsis, then "what" in three rounds.
      token = token.substr(0, dots);
      position += dots;
    } else {
      position = wordEnd;
    }
    // In a table row, four or more blanks after such a token open a new cell; three do not.
    if ((flags & tableRowFlag) != 0 && cellBreak && blanks.size() > 3) Tag(out, "<td>");
    out += blanks;
    const bool firstWord = atLineStart;
    atLineStart = false;
    if ((flags & itemNumberFlag) != 0 && firstWord && ItemNumber(token, scratch)) {
      Tag(out, "<itemnum>");
      out += scratch;
      Tag(out, "</itemnum>");
      continue;
    }
    // Looked up before the test for word characters below, which would drop a longer token made
    // only of symbols. The tags are written for every language, the reading only for American
    // English.
    if (const aWordReading* emoticon = FindEmoticon(token); emoticon != nullptr) {
      cellBreak = true;
      Tag(out, "<emoticon>");
      if (american) out += emoticon->reading;
      Tag(out, "</emoticon>");
      continue;
    }
    if (IsBookMarkEscape(token)) {
      out += token;
      continue;
    }
    std::string_view prefix, core, suffix;
    if (IsAddressLike(token)) {
      cellBreak = true;
      SplitAffixes(token, addressPrefix, addressSuffix, prefix, core, suffix);
      const anFsmMatcher* reader = resourcesField.matcher(aMessageResources::addressSlot);
      const std::string rest(core);
      // The core is tested again because the affixes may have made the word look like an address.
      // "ab!)" passes as a token, but its core "ab" does not, and the token is then written
      // unchanged.
      FSM* matched = IsAddressLike(core) && reader != nullptr ? reader->match(rest.c_str(), nullptr)
                                                              : nullptr;
      if (matched == nullptr) {
        out += token;
        continue;
      }
      out += prefix;
      out += BestPathText(matched, st, scratch) ? scratch : rest;
      out += suffix;
      continue;
    }
    if (token == "...") {
      Tag(out, "<ellipsis>");
      cellBreak = false;
      continue;
    }
    bool wordy = false;
    for (char c : token) wordy = wordy || IsWordCharacter(c);
    // A single symbol is kept, a longer row such as "-----" is dropped. The blanks before it have
    // already been written.
    if (!wordy) {
      if (token.size() == 1) out += token;
      cellBreak = false;
      continue;
    }
    cellBreak = true;
    SplitAffixes(token, wordPrefix, wordSuffix, prefix, core, suffix);
    // When both sides count as emphasis, the tag stands in for prefix and suffix, and neither is
    // written: "*really*" leaves the tag and "really".
    const bool emphasised = MostlyAsterisks(prefix) && MostlyAsterisks(suffix);
    if (emphasised) Tag(out, "<emph>");
    else out += prefix;
    bool coreDone = false;
    // Tries one matcher on the core and sets coreDone when it yields a machine with states, which
    // stops the later attempts. A matcher that is not there counts as no match.
    const auto recognise = [&](aMessageResources::aMatcherSlot slot) {
      coreText.assign(core);
      const anFsmMatcher* matcher = resourcesField.matcher(slot);
      FSM* matched = matcher != nullptr ? matcher->match(coreText.c_str(), nullptr) : nullptr;
      if (matched == nullptr) return false;
      if (FSMNumStates(matched, st) <= 0) {
        // An empty machine is released here because it is not handed on to BestPathText.
        FSMFree(matched, st);
        return false;
      }
      if (BestPathText(matched, st, scratch)) out += scratch;
      return coreDone = true;
    };
    // The e-mail reading goes first, then phone, then fax. The extension matcher is tried only
    // after the phone or fax matcher has failed on the same core.
    if ((flags & emailFlag) != 0) recognise(aMessageResources::emailSlot);
    if (!coreDone && (flags & phoneFlag) != 0 && !recognise(aMessageResources::phoneSlot))
      recognise(aMessageResources::extensionSlot);
    if (!coreDone && (flags & faxFlag) != 0 && !recognise(aMessageResources::faxSlot))
      recognise(aMessageResources::extensionSlot);
    // No matcher took the core, so it is read piece by piece.
    if (!coreDone) writeFragments(core, out);
    if (!emphasised) out += suffix;
  }
  if ((flags & tableRowFlag) != 0) Tag(out, "</tr>");
  if ((flags & noLineFeedFlag) == 0) out += '\n';
  return out;
}

// Cuts the core at hyphens, slashes and apostrophes, rewrites each fragment by itself and copies
// the separators through. The loop also runs with start equal to the size, so a core ending in a
// separator closes with an empty fragment.
void anEMAILMessage::writeFragments(std::string_view core, std::string& out) {
  std::string fragmentText, reading;
  size_t start = 0;
  while (start <= core.size()) {
    size_t end = start;
    while (end < core.size() && core[end] != '-' && core[end] != '/' && core[end] != '\'') ++end;
    const std::string_view fragment = core.substr(start, end - start);
    // One capital alone, such as "I", does not count as a capitalised word.
    bool capitals = fragment.size() >= 2;
    for (char c : fragment) capitals = capitals && IsUpper(c);
    const aWordReading* entry = nullptr;
    // Six or more capitals skip the table and are written in small letters: "URGENT" becomes
    // "urgent". Two to five capitals get the tag only when the table knows them; otherwise the
    // tests below decide. entry is therefore null exactly when the long form applies.
    if (capitals && (fragment.size() > 5 || (entry = FindCapitalisedWord(fragment)) != nullptr)) {
      Tag(out, "<cap>");
      if (entry != nullptr) {
        out += entry->reading;
      } else {
        for (char c : fragment) out += static_cast<char>(c - 'A' + 'a');
      }
    } else if (IsMixedCase(fragment)) {
      fragmentText.assign(fragment);
      // A fragment the matcher cannot read is written as it stands.
      out += matchText(aMessageResources::mixedCaseSlot, fragmentText.c_str(), reading) ? reading
                                                                                         : fragmentText;
    } else if (const aWordReading* abbreviation = FindAbbreviation(fragment); abbreviation != nullptr) {
      out += abbreviation->reading;
    } else {
      out += fragment;
    }
    if (end == core.size()) break;
    out += core[end];
    start = end + 1;
  }
}
