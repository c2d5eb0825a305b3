// The built-in prefix lines and the choice of those that fit a word.
#include "engfe/morphology/prefix_lines.h"

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/rhyming_tables.h"
#include "morphology/pronouncer_letters.h"

namespace {

// The index is the line number that SelectPrefixLines returns. Its table aLines, its 14 + n and
// its range tests depend on this order, so a line can't be moved or inserted without changing
// them. Entry 0 is empty and stands for no line. A line is the prefix, a blank and its readings,
// with sound and tags on the two sides of a slash.
constexpr std::string_view lines[prefixLines::mcLine + 1] = {
    "",
    "a -&/++ -a/++Cr\n",
    "a ,A/++ -a/++Cr\n",
    "ab -ab/++\n",
    "ab -&/++\n",
    "ac -&/++\n",
    "ac -&/++\n",
    "ad -&/++\n",
    "ad -&/++\n",
    "af -&/++\n",
    "ag -&/++\n",
    "al -&/++\n",
    "ap -&/++\n",
    "as -&/++\n",
    "at -&/++c at/+Cr\n",
    "il -i/++\n",
    "im -i/++c\n",
    "ir ,i/++\n",
    "be -bi/++c bE/++Cr bE/Cr\n",
    "bi .bI/++'c -bi/++Cr\n",
    "co .kO/++c .kO/++Cr\n",
    "en -en/++ -en/++Cr en/Cr\n",
    "im .im/++' -im/++Cr\n",
    "in .in/++V'c -in/++Cr in/Cr\n",
    "re .rE/++V'c\n",
    "un .^n/++V\n",
    "up .^p/++'c\n",
    "ax aks/>\n",
    "ox oks/>\n",
    "by bI/>\n",
    "oo OO/+9\n",
    "go go gO/v<## gO/C2\n",
    "de -dE/++Vc -de/++CCr\n",
    "di .dI/++'c -di/++Cr\n",
    "di -di/++\n",
    "o' -O/++C\n",
    "d' -d/++C\n",
    "l' -l/++C\n",
    "du -dU/++C dU/C&[]r\n",
    "la -l&/++Cr\n",
    "le -li/++Cr\n",
    "lo -lO/++Cr,\n",
    "mc -mik/++CCr\n",
    "mc -m&/++CC\n",
};

// The line's prefix: its letters up to the first blank.
int PrefixLength(int line) { return static_cast<int>(lines[line].find(' ')); }

// Whether the letters of a name's part may take a prefix there.
bool NameAllows(const aPrefixQuery& q) {
  if (!q.name || q.partLetterStart == 1) return true;
  const char* word = q.letters;
  // The part's start tells how long the piece before it is: 3 means two letters, 4 means three.
  // The name must begin with one of the forms listed for that start.
  if (q.partLetterStart == 3) return StartsWithAny("bire|inatt|inde|irre|reaff|reim|un", word, 0);
  if (q.partLetterStart == 4) return StartsWithAny("dis|mal|mis|non|pre|syn", word, 0);
  return StartsWithAny("un|re|dis", word, 0);
}

}  // namespace

std::string_view prefixLines::Line(int number) {
  return number >= 1 && number <= mcLine ? lines[number] : std::string_view();
}

aPrefixChoice SelectPrefixLines(const aPrefixQuery& q) {
  aPrefixChoice choice;
  auto offer = [&](int line) {
    if (choice.count < static_cast<int>(choice.lines.size())) choice.lines[static_cast<size_t>(choice.count++)] = line;
  };
  if (q.at < 0 || q.at >= q.length || !NameAllows(q)) return choice;
  const char* s = q.letters + q.at;

  int line = 0;
  if (s[0] == 'a') {
    if (StartsWithAny("ae|allo|ally|apho", s, 0)) return choice;
    static constexpr int aLines[] = {0, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    const int n = MatchForward("abb|ab|acc|acq|add|adj|aff|agg|all|app|ass|att", s, 0).number;
    line = aLines[n];
    if (n <= 2 && q.partLetterStart == 1 && IsConsonantLetter(s[1]) && s[1] != s[2])
      offer(q.endingPrefersA ? 2 : 1);
    if (line == 0) return choice;
  } else {
    const int n =
        MatchForward("ill|imm|irr|be|bi|co|en|im|in|re|un|up|ax|ox|by|oo|go|de|di|di|o'|d'|l'|du|la|le|lo|mc", s, 0)
            .number;
    if (n == 0) return choice;
    line = 14 + n;
  }

  const int length = PrefixLength(line);
  const char next = s[length];
  const char after = next == '\0' ? '\0' : s[length + 1];
  // This fails just for an "l" or "r" with no consonant behind it, after a prefix that does not
  // end in "s". Plain words still get the line further down, while a name must pass the length and
  // onset tests at the end.
  if (line >= 4 && line <= 17 &&
      ((IsConsonantLetter(next) && IsConsonantLetter(after)) || (next != 'l' && next != 'r') ||
       s[length - 1] == 's')) {
    offer(line);
    return choice;
  }
  if (line == 32 && StartsWithAny("ris|scr|str|spi", s, length)) line = 34;
  // "be" before a vowel is no prefix ("beale", "being"): one lexicon word
  // in thirty-six so begun reads so.
  if (line == 18 && InSet("aeiou", next)) return choice;
  if (!q.name && line <= 34) {
    offer(line);
    return choice;
  }
  if (line >= 35 && line <= 37) {
    // The apostrophe forms want a consonant after them; "l'" only in names.
    if (!IsConsonantLetter(next)) return choice;
    if (line <= 36 || q.name) offer(line);
    return choice;
  }
  if (!q.name) return choice;
  if (line == 40 && StartsWithAny("der|dw|na|sl|sm|sp|ven|ver|vi|w", s, length)) return choice;
  if (line == 42 && InSet("ckg", next) && after != 'h') {
    offer(prefixLines::mcLine);
    offer(line);
    return choice;
  }
  if (q.length <= 4) return choice;
  if (OnsetIndex(s + length) == 0) return choice;
  offer(line);
  return choice;
}
