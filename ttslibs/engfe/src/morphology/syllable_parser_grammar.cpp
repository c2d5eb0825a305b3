// The syllable parser's grammar and its letter/phoneme pattern matcher.
#include <algorithm>
#include <iterator>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/parse_patterns.h"
#include "morphology/pronouncer_letters.h"
#include "morphology/syllable_parser.h"

namespace syllableParser {
namespace {

namespace T = parseTerminal;

// WRD: SYL repeated, an optional appendix, an optional silent letter, then
// the end of the letters, or an "end" terminal and the end of the letters.
// SYL: stress, optional onset, one or two peaks, optional coda; or the same
// with the second terminals.
constexpr int wrd = 1, syl = 14, secondForm = 25, accept = none;
constexpr aNode grammar[] = {
    /* 0*/ {enterGroup, accept, none, wrd},
    /* 1*/ {enterGroup, 2, none, syl},
    /* 2*/ {repeat, 1, 3, 0},
    /* 3*/ {optional, 4, 5, 0},
    /* 4*/ {terminal, 5, none, T::appendix},
    /* 5*/ {optional, 6, 7, 0},
    /* 6*/ {terminal, 7, none, T::silent},
    /* 7*/ {alternative, 8, 9, 0},
    /* 8*/ {letterEnd, 13, none, 0},
    /* 9*/ {openGroup, 10, none, 0},
    /*10*/ {terminal, 11, none, T::end},
    /*11*/ {letterEnd, 12, none, 0},
    /*12*/ {closeGroup, 13, none, 0},
    /*13*/ {giveBack, none, none, 0},
    /*14*/ {alternative, 15, secondForm, 0},
    /*15*/ {terminal, 16, none, T::stress},
    /*16*/ {optional, 17, 18, 0},
    /*17*/ {terminal, 18, none, T::onset},
    /*18*/ {openGroup, 19, none, 0},
    /*19*/ {terminal, 20, none, T::peak},
    /*20*/ {atMost, 19, 21, 2},
    /*21*/ {closeGroup, 22, none, 0},
    /*22*/ {optional, 23, 24, 0},
    /*23*/ {terminal, 24, none, T::coda},
    /*24*/ {giveBack, none, none, 0},
    /*25*/ {terminal, 26, none, T::stress2},
    /*26*/ {optional, 27, 28, 0},
    /*27*/ {terminal, 28, none, T::onset2},
    /*28*/ {openGroup, 29, none, 0},
    /*29*/ {terminal, 30, none, T::peak2},
    /*30*/ {atMost, 29, 31, 2},
    /*31*/ {closeGroup, 32, none, 0},
    /*32*/ {optional, 33, 34, 0},
    /*33*/ {terminal, 34, none, T::coda2},
    /*34*/ {giveBack, none, none, 0},
};

char At(aMatchedText t, int i) { return i >= 0 && i < t.count + 2 ? t.text[i] : '\0'; }

bool Fits(char c, char pattern, bool phonemes) {
  if (c == '\0') return false;
  if (pattern == 'V') return phonemes ? IsTalvoVowel(c) : IsVowelLetter(c);
  if (pattern == 'C' && !phonemes) return IsConsonantLetter(c);
  if (pattern == 'K' && phonemes) return IsTalvoConsonant(c);
  return c == pattern;
}

// One side of a pattern from p on. "+" ends what is consumed (the rest is
// context), "#" is the start or the blank after the end, "?" makes the next
// test optional (with it first, then without); on the letter side "-" steps
// back, on the phoneme side it passes over a boundary mark (or the place of
// a missing one) and a grave accent steps back. end: where "+" stood, -1 before it.
bool MatchSideFrom(std::string_view side, aMatchedText t, int p, int end, int& consumedEnd, bool phonemes) {
  for (size_t i = 0; i < side.size(); ++i) {
    const char c = side[i];
    if (c == '+') {
      end = p;
      continue;
    }
    if ((c == '-' && !phonemes) || (c == '`' && phonemes)) {
      --p;
      continue;
    }
    const bool optional = c == '?' && i + 1 < side.size();
    const char test = optional ? side[++i] : c;
    bool fits = false;
    int step = 1;
    if (test == '#') {
      fits = p == 0 || p == t.count;
      step = 0;
    } else if (test == '-') {
      fits = true;  // over a mark when there is one: a syllable may be unmarked
      step = InSet("\"`.,-_=", At(t, p)) ? 1 : 0;
    } else {
      fits = Fits(At(t, p), test, phonemes);
    }
    if (optional) {
      if (fits && MatchSideFrom(side.substr(i + 1), t, p + step, end, consumedEnd, phonemes)) return true;
      continue;
    }
    if (!fits) return false;
    p += step;
  }
  consumedEnd = end < 0 ? p : end;
  return true;
}

bool MatchSide(std::string_view side, aMatchedText t, int& cursor, bool phonemes) {
  int end = 0;
  if (!MatchSideFrom(side, t, cursor, -1, end, phonemes)) return false;
  end = std::min(end, t.count);  // the blanks are context, never consumed
  if (end < cursor) return false;
  cursor = end;
  return true;
}

}  // namespace

const aNode& Node(int node) { return grammar[node]; }
int NodeCount() { return static_cast<int>(std::size(grammar)); }

const char* NodeName(int node) {
  const aNode& n = grammar[node];
  if (n.operation == terminal) return ParseTerminalName(n.arg);
  if (n.operation == enterGroup) return n.arg == wrd ? "WRD" : "SYL";
  return "(null)";
}

std::span<const aPattern> Patterns(int terminal) {
  static const auto table = [] {
    struct aTable {
      aPattern patterns[2020];  // every terminal's
      std::span<const aPattern> terminals[parseTerminal::count];
    } t{};
    size_t n = 0;
    for (int terminal = 0; terminal < parseTerminal::count; ++terminal) {
      const size_t first = n;
      for (std::string_view text : ParseTerminalPatterns(terminal)) {
        if (n == std::size(t.patterns)) break;
        aPattern& p = t.patterns[n++];
        p.nameOnly = text.starts_with('_');
        if (p.nameOnly) text.remove_prefix(1);
        const size_t slash = text.find('/');
        p.letters = text.substr(0, slash);
        p.phonemes = text.substr(slash + 1);
        const auto lead = [](std::string_view side, std::string_view operators) {
          return !side.empty() && operators.find(side.front()) == std::string_view::npos ? side.front() : '\0';
        };
        p.firstLetter = lead(p.letters, "+-#?CV");
        p.firstPhoneme = lead(p.phonemes, "+-#?`KV");
      }
      t.terminals[terminal] = std::span<const aPattern>(t.patterns + first, n - first);
    }
    return t;
  }();
  return terminal >= 0 && terminal < parseTerminal::count ? table.terminals[terminal] : std::span<const aPattern>();
}

bool MatchParsePattern(const aPattern& pattern, aMatchedText letters, int& letter, aMatchedText phonemes,
                       int& phoneme) {
  int l = letter;
  int p = phoneme;
  if (!MatchSide(pattern.letters, letters, l, false) || !MatchSide(pattern.phonemes, phonemes, p, true)) return false;
  letter = l;
  phoneme = p;
  return true;
}

}  // namespace syllableParser
