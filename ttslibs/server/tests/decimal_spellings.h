#pragma once
// Decimal spellings drawn from the values' grammar (sign, digits, point,
// digits, "e" or "E", sign, digits), long digit runs and huge and tiny
// exponents among them, each with its parts kept; and, apart from the
// engine's reader, where such a number stands to a bound: the number
// written out with its point shifted into place, compared as fixed-point
// text. Spellings off the grammar are drawn by breaking a drawn one.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

struct aDrawnSpelling {
  std::string text;
  bool number = true;     // of the grammar
  bool negative = false;  // a minus sign written
  std::string digits;     // before and after the point, as written
  int64_t pointAt = 0;    // digits before the point, plus the exponent
};

// An exponent past this is written as its digits but kept as "far out":
// the reference needs only the side it puts the number on.
constexpr int64_t farExponent = 100000;

class aSpellingDraw {
public:
  explicit aSpellingDraw(unsigned seed) : randomField(seed) {}

  aDrawnSpelling number() {
    aDrawnSpelling drawn;
    const unsigned sign = below(4);
    drawn.negative = sign == 1;
    drawn.text = sign == 1 ? "-" : sign == 2 ? "+" : "";
    std::string whole = digitRun(), fraction;
    const bool point = below(2) == 0;
    if (point)
      fraction = digitRun();
    if (whole.empty() && fraction.empty())
      (point && below(2) == 0 ? fraction : whole) = std::string(1, static_cast<char>('0' + below(10)));
    drawn.text += whole;
    if (point)
      drawn.text += "." + fraction;
    drawn.digits = whole + fraction;
    drawn.pointAt = static_cast<int64_t>(whole.size());
    if (below(3) != 0) {
      drawn.text += below(2) == 0 ? "e" : "E";
      const unsigned exponentSign = below(3);
      drawn.text += exponentSign == 1 ? "-" : exponentSign == 2 ? "+" : "";
      const std::string exponent = exponentDigits();
      drawn.text += exponent;
      int64_t value = 0;
      for (const char digit : exponent)
        value = value > 10 * farExponent ? value : value * 10 + (digit - '0'); // far enough to tell
      drawn.pointAt += exponentSign == 1 ? -value : value;
    }
    return drawn;
  }

  // A drawn spelling broken: no longer of the grammar.
  aDrawnSpelling broken() {
    aDrawnSpelling drawn = number();
    std::string &text = drawn.text;
    drawn.number = false;
    static const char *const spoilers[] = {" ", "x", ".", "e", "+", "-", "\t", "\x01", "0x", "nan", "inf"};
    const size_t e = text.find_first_of("eE");
    switch (below(7)) {
    case 0: // a stray character anywhere but where it would still be a number
      for (;;) {
        const std::string spoiler = spoilers[below(std::size(spoilers))];
        const size_t at = below(static_cast<unsigned>(text.size() + 1));
        std::string tried = text;
        tried.insert(at, spoiler);
        if (!Grammatical(tried)) {
          text = tried;
          break;
        }
      }
      break;
    case 1: // an exponent without digits
      text = text.substr(0, e) + (below(2) == 0 ? "e" : "E+");
      break;
    case 2: // nothing but signs and a point
      text = std::string(below(2) == 0 ? "+" : "-") + (below(2) == 0 ? "." : "");
      break;
    case 3: // an exponent with nothing before it
      text = text.substr(e == std::string::npos ? text.size() : e);
      if (text.empty())
        text = "E5";
      break;
    case 4: // two signs
      text = "+-" + text.substr(text.find_first_not_of("+-"));
      break;
    case 5: // two points
      text = "1.2" + std::string(".") + text.substr(text.find_first_not_of("+-"));
      break;
    default: // empty
      text.clear();
    }
    return drawn;
  }

  // The grammar written out by hand, for the broken spellings only.
  static bool Grammatical(std::string_view text) {
    size_t at = 0, digits = 0;
    const auto digitsAt = [&] {
      size_t n = 0;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at, ++n;
      return n;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
      ++at;
    digits += digitsAt();
    if (at < text.size() && text[at] == '.') {
      ++at;
      digits += digitsAt();
    }
    if (digits == 0)
      return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
      ++at;
      if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
      if (digitsAt() == 0)
        return false;
    }
    return at == text.size();
  }

  unsigned below(unsigned bound) { return std::uniform_int_distribution<unsigned>(0, bound - 1)(randomField); }

private:
  // Mostly short runs, often with leading or trailing zeros, now and then
  // thousands of digits.
  std::string digitRun() {
    static const unsigned lengths[] = {0, 1, 1, 2, 3, 4, 6, 9, 17, 25, 60, 800, 4000};
    const unsigned length = lengths[below(std::size(lengths))];
    std::string run;
    const unsigned shape = below(4);
    for (unsigned i = 0; i < length; ++i) {
      const bool zero = (shape == 1 && i + 1 < length) || (shape == 2 && i > 0);
      run += zero ? '0' : static_cast<char>('0' + below(10));
    }
    return run;
  }
  std::string exponentDigits() {
    static const char *const far[] = {"999999999", "0000000000000000000001", "400", "330", "310", "46",
                                      "99999999999999999999999"};
    if (below(5) == 0)
      return far[below(std::size(far))];
    return std::to_string(below(below(2) == 0 ? 12 : 60));
  }

  std::mt19937 randomField;
};

// -1, 0 or 1 as the drawn number is below, at or above the bound (a plain
// decimal such as "0.01", "-3" or "4294967295").
inline int ReferenceCompare(const aDrawnSpelling &drawn, std::string bound) {
  struct aFixed {
    int sign = 0;
    std::string whole, fraction; // no leading zeros, no trailing zeros
    bool far = false;            // magnitude past any bound (or below it, if tiny)
    bool tiny = false;
  };
  const auto fixed = [](bool negative, const std::string &digits, int64_t pointAt) {
    aFixed number;
    if (digits.find_first_not_of('0') == std::string::npos)
      return number; // zero, of either sign
    number.sign = negative ? -1 : 1;
    // Where the first digit that is not 0 stands from the point.
    const int64_t first = static_cast<int64_t>(digits.find_first_not_of('0'));
    if (pointAt - first > farExponent || pointAt - first < -farExponent) {
      number.far = true;
      number.tiny = pointAt - first < 0;
      return number;
    }
    std::string all = digits;
    int64_t at = pointAt;
    if (at < 0) {
      all.insert(0, static_cast<size_t>(-at), '0');
      at = 0;
    }
    if (at > static_cast<int64_t>(all.size()))
      all.append(static_cast<size_t>(at) - all.size(), '0');
    number.whole = all.substr(0, static_cast<size_t>(at));
    number.fraction = all.substr(static_cast<size_t>(at));
    number.whole.erase(0, std::min(number.whole.find_first_not_of('0'), number.whole.size()));
    number.fraction.erase(number.fraction.find_last_not_of('0') + 1);
    return number;
  };
  const bool boundNegative = !bound.empty() && bound[0] == '-';
  if (boundNegative)
    bound.erase(0, 1);
  const size_t point = bound.find('.');
  const std::string boundDigits = point == std::string::npos ? bound : bound.substr(0, point) + bound.substr(point + 1);
  const aFixed a = fixed(drawn.negative, drawn.digits, drawn.pointAt);
  const aFixed b = fixed(boundNegative, boundDigits, static_cast<int64_t>(point == std::string::npos ? bound.size() : point));
  if (a.sign != b.sign)
    return a.sign < b.sign ? -1 : 1;
  if (a.sign == 0)
    return 0;
  int magnitude = 0;
  if (a.far)
    magnitude = a.tiny ? -1 : 1;
  else if (a.whole.size() != b.whole.size())
    magnitude = a.whole.size() < b.whole.size() ? -1 : 1;
  else if (a.whole != b.whole)
    magnitude = a.whole < b.whole ? -1 : 1;
  else if (a.fraction != b.fraction)
    magnitude = a.fraction < b.fraction ? -1 : 1;
  return a.sign * magnitude;
}

// Whether the drawn number is a whole number (no digit below the point
// but zeros).
inline bool ReferenceWhole(const aDrawnSpelling &drawn) {
  const size_t last = drawn.digits.find_last_not_of('0');
  return last == std::string::npos || static_cast<int64_t>(last) < drawn.pointAt;
}
