// Rule-list matching of the morphological pronouncer: plain byte
// comparisons against constant list texts, nothing allocated.
#include "engfe/morphology/morph_lists.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The alternative at `from` of the list: [from, bar) where bar is the next
// "|" or the list's end.
size_t AlternativeEnd(std::string_view list, size_t from) {
  const size_t bar = list.find('|', from);
  return bar == std::string_view::npos ? list.size() : bar;
}

// Whether `pattern` equals text from `at` on; the text's zero ends it.
bool EqualsForward(std::string_view pattern, const char* text, int at) {
  if (at < 0) return false;
  for (size_t k = 0; k < pattern.size(); ++k) {
    const char c = text[at + static_cast<int>(k)];
    if (c == '\0' || c != pattern[k]) return false;
  }
  return true;
}

// Whether `pattern` equals the text that ends at `at`; nothing before the
// text's start is read.
bool EqualsBackward(std::string_view pattern, const char* text, int at) {
  const int n = static_cast<int>(pattern.size());
  if (at - n + 1 < 0) return false;
  return EqualsForward(pattern, text, at - n + 1);
}

// Calls visit(number, alternative) for each alternative until it returns true.
template <typename aVisitor>
int EachAlternative(std::string_view list, aVisitor&& visit) {
  int number = 1;
  for (size_t from = 0;; ++number) {
    const size_t end = AlternativeEnd(list, from);
    if (visit(number, list.substr(from, end - from))) return number;
    if (end >= list.size()) return 0;
    from = end + 1;
  }
}

}  // namespace

aListMatch MatchForward(std::string_view list, const char* text, int at) {
  aListMatch match;
  match.number = EachAlternative(list, [&](int, std::string_view alternative) {
    int from = at;
    if (!alternative.empty() && IsDigit(alternative[0])) {
      from -= alternative[0] - '0';
      alternative.remove_prefix(1);
    }
    if (!EqualsForward(alternative, text, from)) return false;
    match.length = static_cast<int>(alternative.size());
    match.end = from + match.length;
    return true;
  });
  return match;
}

int MatchBackward(std::string_view list, const char* text, int at) {
  return EachAlternative(list, [&](int, std::string_view alternative) {
    return EqualsBackward(alternative, text, at);
  });
}

namespace {

template <typename aComparison>
aListMatch MatchPair(std::string_view list, aComparison&& compare) {
  aListMatch match;
  match.number = EachAlternative(list, [&](int, std::string_view alternative) {
    const size_t slash = alternative.find('/');
    const std::string_view letters = alternative.substr(0, slash);
    const std::string_view phonemes =
        slash == std::string_view::npos ? std::string_view() : alternative.substr(slash + 1);
    if (!compare(letters, phonemes)) return false;
    match.length = static_cast<int>(letters.size());
    match.otherLength = static_cast<int>(phonemes.size());
    return true;
  });
  return match;
}

}  // namespace

aListMatch MatchPairForward(std::string_view list, const char* letters, int letterAt, const char* phonemes,
                            int phonemeAt) {
  aListMatch match = MatchPair(list, [&](std::string_view l, std::string_view p) {
    return EqualsForward(l, letters, letterAt) && EqualsForward(p, phonemes, phonemeAt);
  });
  if (match.number != 0) {
    match.end = letterAt + match.length;
    match.otherEnd = phonemeAt + match.otherLength;
  }
  return match;
}

aListMatch MatchPairBackward(std::string_view list, const char* letters, int letterAt, const char* phonemes,
                             int phonemeAt) {
  aListMatch match = MatchPair(list, [&](std::string_view l, std::string_view p) {
    return EqualsBackward(l, letters, letterAt) && EqualsBackward(p, phonemes, phonemeAt);
  });
  if (match.number != 0) {
    match.end = letterAt - match.length + 1;
    match.otherEnd = phonemeAt - match.otherLength + 1;
  }
  return match;
}

bool MayBeginSyllable(char first, char second) {
  // The second consonant, then the first consonants it may follow.
  switch (second) {
    case 'k': return first == 'f' || first == 's';
    case 'l': return InSet("bfgkps", first);
    case 'm': case 'n': case 'p': return first == 'f' || first == 's';
    case 'r': return InSet("Tbdfgkpt", first);
    case 't': return first == 'f' || first == 's';
    case 'w': return InSet("Tbdfghkst", first);
    case 'y': return InSet("bdfghkmnptv", first);
    default: return false;
  }
}
