// Capitals said as a word or letter by letter, by the letters' shape and
// the lexicons: "NASA", "WHEREOF" words; "CIA", "the UN", "FBI" letters.

#include "text/initialisms.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "engfe/module/english_front_end.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"

namespace {

bool IsVowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y'; }

// Consonant runs that open an English syllable, and those that close one.
constexpr std::string_view Onsets[] = {"BL", "BR", "CH", "CL", "CR", "DR", "DW", "FL", "FR", "GL", "GN", "GR",
                                       "KN", "PH", "PL", "PR", "QU", "SC", "SH", "SK", "SL", "SM", "SN", "SP",
                                       "ST", "SW", "TH", "TR", "TW", "WH", "WR", "SCH", "SCR", "SHR", "SPL", "SPR",
                                       "SQU", "STR", "THR"};
constexpr std::string_view Codas[] = {"CH", "CK", "CT", "FF", "FT", "GH", "LD", "LF", "LK", "LL", "LM", "LP",
                                      "LT", "MP", "ND", "NG", "NK", "NS", "NT", "PT", "RB", "RD", "RF", "RG",
                                      "RK", "RL", "RM", "RN", "RP", "RS", "RT", "SH", "SK", "SP", "SS", "ST",
                                      "TH", "TS", "TCH"};

// First letters compared first: this runs on every three-letter word.
template <std::size_t N> bool InList(std::string_view run, const std::string_view (&list)[N]) {
  for (const std::string_view& member : list)
    if (member[0] == run[0] && member.size() == run.size() && member == run) return true;
  return false;
}

bool OpensSyllable(std::string_view run) { return run.size() == 1 ? run[0] != 'X' : InList(run, Onsets); }
bool ClosesSyllable(std::string_view run) {
  return run.size() == 1 ? run[0] != 'J' && run[0] != 'Q' : InList(run, Codas);
}
// A doubled letter, a syllable's onset or close ("PR", "ND"; not "SD"), or
// a nasal, liquid or "S" before a two-letter onset ("NTR", "STR").
bool JoinsSyllables(std::string_view run) {
  if (run.size() == 1 || OpensSyllable(run) || InList(run, Codas)) return true;
  if (run.size() == 2) return run[0] == run[1];
  return run.size() == 3 && std::strchr("LMNRS", run[0]) != nullptr && OpensSyllable(run.substr(1));
}

// Vowels between consonant runs that open and close English syllables.
bool SayableShape(std::string_view word) {
  std::size_t vowels = 0;
  for (std::size_t at = 0; at < word.size();) {
    const bool vowel = IsVowel(word[at]) && !(word[at] == 'Y' && at == 0);
    std::size_t end = at + 1;
    while (end < word.size() && (IsVowel(word[end]) && !(word[end] == 'Y' && !vowel)) == vowel) ++end;
    const std::string_view run = word.substr(at, end - at);
    if (vowel) {
      // "AA", "II", "UU" and three vowels in a row are initials ("NAACP", "NOAA").
      if (run.size() > 2 || (run.size() == 2 && run[0] == run[1] && run[0] != 'E' && run[0] != 'O')) return false;
      // A closing "U" or "I" follows one consonant ("MENU", "FIJI"; not "ACLU").
      if (end == word.size() && run.size() == 1 && (run[0] == 'U' || run[0] == 'I') && at >= 2 &&
          !IsVowel(word[at - 2]))
        return false;
      ++vowels;
    } else {
      for (char c : run)
        if (c < 'A' || c > 'Z') return false;
      const bool first = at == 0, last = end == word.size();
      if (first && !OpensSyllable(run)) return false;
      if (last && !ClosesSyllable(run)) return false;
      if (!first && !last && (run.size() > 3 || !JoinsSyllables(run))) return false;
    }
    at = end;
  }
  return vowels > 0;
}

}  // namespace

// Four capitals only when a consonant opens them ("FIFA"; "ASAP", "AMEX"
// stay spelled, as both are heard).
bool SayableCapitals(const char* text) {
  const std::size_t length = std::strlen(text);
  return length >= 4 && (length > 4 || !IsVowel(text[0])) && SayableShape(text);
}

bool InitialsShapedShortWord(const char* text) {
  if (std::strlen(text) != 3) return false;
  char upper[4];
  for (int i = 0; i < 4; ++i) {
    if (i < 3 && (text[i] < 'a' || text[i] > 'z')) return false;
    upper[i] = static_cast<char>(std::toupper(text[i]));
  }
  if (upper[0] == upper[1] || upper[1] == upper[2]) return false;
  // A closing "I" or "U" after a consonant ("api", "cli", "fyi"), or no
  // syllable's shape at all ("afk", "sdk"); "end", "meh" are syllables.
  const bool closingIU = (upper[2] == 'I' || upper[2] == 'U') && !(IsVowel(upper[1]) && upper[1] != 'Y');
  return closingIU || !SayableShape(std::string_view(upper, 3));
}

bool CapitalsAroundLowerCase(const char* text) {
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  return upper(text[0]) && text[1] >= 'a' && text[1] <= 'z' && upper(text[2]) && text[3] == '\0' && text[0] != text[2];
}

namespace {

// Words before a noun: an article, or a grade as clinical letters write
// them ("moderate MR", "mild AS").
bool IsArticleOrGrade(const char* text) {
  for (const char* word : {"the", "a", "an", "The", "A", "An", "mild", "moderate", "severe", "trace", "trivial",
                           "Mild", "Moderate", "Severe", "Trace", "Trivial"})
    if (text[0] == word[0] && std::strcmp(text, word) == 0) return true;
  return false;
}

bool AllCapitals(const char* text) {
  if (text == nullptr || text[0] == '\0') return false;
  for (const char* c = text; *c != '\0'; ++c)
    if (*c < 'A' || *c > 'Z') return false;
  return true;
}

}  // namespace

// Two or three capitals the lexicon holds ("CIA" a name, "UN", "MR", "US";
// not a syllable's three, "DAX")
// are initials in ordinary text, unless the tagger's lexicon knows them as
// a common word ("NOT", "SO", "IT"); "US" is the country's, and a function
// word after an article or a grade is initials too ("the IT team", "the
// ER", "mild AS"), unless the text around it is set in capitals ("LET US
// KNOW", "DEAR MR SMITH").
bool englex::spelledAsInitials(const aCDSWord* word) {
  const char* text = word->orthography;
  const std::size_t length = std::strlen(text);
  if (length < 2 || length > 3 || !AllCapitals(text) || (word->tokflags & ROMAN)) return false;
  // Three capitals that make a syllable, consonant, vowel, consonant, are
  // said as the lexicon's word ("the DAX", "BOB").
  if (length == 3 && !IsVowel(text[0]) && IsVowel(text[1]) && text[1] != 'Y' && !IsVowel(text[2])) return false;
  // The nearest word on one side, past blanks; null at the sentence's ends.
  const auto nearest = [this](const aCDSWord* near, bool forward) -> const aCDSWord* {
    while (near != nullptr && near != &sentinel && near->toktype == S_WHITE) near = forward ? near->next : near->last;
    return near == &sentinel || (near != nullptr && near->orthography == nullptr) ? nullptr : near;
  };
  const auto inCapitals = [&](const aCDSWord* near, bool forward) {
    near = nearest(near, forward);
    if (near == nullptr || std::strlen(near->orthography) < 2 || !AllCapitals(near->orthography)) return false;
    char lower[8];
    const std::size_t n = std::strlen(near->orthography);
    if (n >= sizeof lower) return true;
    for (std::size_t i = 0; i <= n; ++i) lower[i] = static_cast<char>(std::tolower(near->orthography[i]));
    return services.knownAsCommonWord(frontEndField, lower);
  };
  if (inCapitals(word->last, false) || inCapitals(word->next, true)) return false;
  char lower[4];
  for (std::size_t i = 0; i <= length; ++i) lower[i] = static_cast<char>(std::tolower(text[i]));
  if (std::strcmp(lower, "us") == 0 || !services.knownAsCommonWord(frontEndField, lower)) return true;
  const aCDSWord* before = nearest(word->last, false);
  return before != nullptr && IsArticleOrGrade(before->orthography) &&
         services.mostlyFunctionWord(frontEndField, lower);
}
