#include "itadata/italian_text_machines.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "itadata/italian_labels.h"
#include "itadata/italian_noun_arcs.h"
#include "itadata/italian_number_arcs.h"
#include "itadata/italian_numbers.h"
#include "itadata/italian_unit_arcs.h"

namespace {

using namespace italian_labels;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

unsigned char LowerCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

std::vector<std::uint16_t> WordLabels(const std::vector<std::string> &Words) { return ItalianWordLabels(Words); }

// The boundary a punctuation mark stands for; epsilon for the marks that
// are only dropped (quotes, brackets); no value for other characters.
bool PunctuationLabel(unsigned char c, std::uint16_t &Label) {
  switch (c) {
    case ',': case ';': case ':': Label = minor; return true;
    case '.': Label = declarative; return true;
    case '!': Label = exclamatory; return true;
    case '?': Label = interrogative; return true;
    default: break;
  }
  if (std::string_view("\"()[]{}<>\xAB\xBB*_/\\|~^`\xA8\xB4").find(static_cast<char>(c)) != std::string_view::npos) {
    Label = 0;
    return true;
  }
  return false;
}

// A fallback for what no rule reads: a word boundary the text lacks costs
// this much, so rules always win but no text is ever refused.
constexpr float unreadCost = 8.0F;

const std::vector<const char *> &MonthNames() {
  static const std::vector<const char *> theNames = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                                     "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
  return theNames;
}

class aSurfaceBuilder {
 public:
  explicit aSurfaceBuilder(const anItalianGenderTable &Genders) : genders(Genders) {}

  aMachineDraft build() {
    const std::uint32_t opening = m.addState();
    between = m.addState();
    inWord = m.addState();
    afterNumber = m.addState();
    afterAbbreviation = m.addState();
    digitsOnly = m.addState();
    // After a word's mark the blank is its boundary ("ciao, come"); a
    // letter right after the mark starts a word of its own ("ciao,come").
    afterMark = m.addState();
    m.addArc(afterMark, word, word, between);
    m.addArc(afterMark, 0, word, between, 0.01F);
    // The text opens with a word boundary; between words no other one is
    // written, so that no word is left without letters.
    m.setStart(opening);
    m.addArc(opening, 0, word, between);
    m.makeFinal(between);
    m.addArc(between, word, 0, between);
    for (const std::uint32_t s : {inWord, afterNumber, afterAbbreviation}) m.addArc(s, 0, word, between, unreadCost);
    wordArcs();
    numberArcs();
    moneyArcs();
    dateArcs();
    abbreviationArcs();
    wordAfterArcs();
    return std::move(m);
  }

 private:
  void wordArcs() {
    for (unsigned c = 0; c < 256; ++c) {
      const auto ch = static_cast<unsigned char>(c);
      std::uint16_t boundary = 0;
      if (const char letter = ItalianLetter(ch); letter != '\0') {
        const std::uint16_t out = CharacterLabel(static_cast<unsigned char>(letter));
        m.addArc(between, CharacterLabel(ch), out, inWord, 0.1F);
        m.addArc(inWord, CharacterLabel(ch), out, inWord);
      } else if (ch == '\'' || ch == '-') {
        // An apostrophe inside a word costs a little, so that an elided
        // article before an abbreviation reads it ("l'avv.").
        m.addArc(inWord, ch, ch, inWord, ch == '\'' ? 0.05F : 0.0F);
        m.addArc(between, ch, 0, between, 1.0F);  // a quote or dash of its own
      } else if (PunctuationLabel(ch, boundary)) {
        m.addArc(between, ch, boundary, between);
        if (boundary == 0) {
          m.addArc(inWord, ch, 0, inWord);
          m.addArc(afterMark, ch, 0, afterMark);
        } else {
          m.addArc(inWord, ch, boundary, afterMark);  // the word ends at the mark
          m.addArc(afterMark, ch, boundary, afterMark);
        }
        m.addArc(afterNumber, ch, boundary, afterNumber);
        m.addArc(afterAbbreviation, ch, boundary, afterAbbreviation);
      } else if (IsLatin1Graphic(ch) && !IsDigit(ch)) {
        m.addArc(between, ch, 0, between, 0.5F);  // symbols the voice cannot say
        m.addArc(inWord, ch, 0, inWord);
      }
    }
    m.addArc(inWord, word, word, between);
    m.addArc(afterNumber, word, word, between);
    m.addArc(afterAbbreviation, word, word, between);
  }

  // A state whose text goes on with a number, reached from From by the
  // input Input with the output words.
  std::uint32_t numberAfter(std::uint32_t From, std::uint16_t Input, const std::vector<std::string> &Words,
                            float Cost = 0.0F) {
    const std::uint32_t state = m.addState();
    readThenSay(From, Input, Words, state, Cost);
    numberStarts.push_back(state);
    return state;
  }

  void numberArcs() {
    numberStarts.push_back(between);
    signs = {numberAfter(between, '-', {"meno", ""}), numberAfter(between, '+', {"pi\xF9", ""})};
    numberAfter(inWord, '\'', {"'", ""});  // "l'11", "dell'80%"
    numberAfter(afterNumber, '-', {"", "-", ""});  // ranges: "1990-1995", joined later
    const std::uint32_t decimals = numberAfter(afterNumber, ',', {"", "virgola", ""});
    // The year of a numeric date: "14/12/2026".
    yearStart = m.addState();
    numberStarts.push_back(yearStart);
    anItalianCardinalArcs reader;
    reader.entries = numberStarts;
    reader.target = afterNumber;
    reader.entryCost = 0.05F;
    reader.atSmallNumber = [this](std::uint32_t node, std::uint32_t n) {
      if (n < 1 || n >= 1000 || (n >= 100 && n % 100 != 0)) return;  // hundreds only: few say "101st"
      m.addChain(node, 0xBA, CharacterLabels(ItalianOrdinal(n, false)), afterNumber);
      m.addChain(node, 0xB0, CharacterLabels(ItalianOrdinal(n, false)), afterNumber);
      m.addChain(node, 0xAA, CharacterLabels(ItalianOrdinal(n, true)), afterNumber);
    };
    AddItalianCardinalArcs(m, reader);
    // Leading zeros and numbers too long for words: digit by digit.
    for (unsigned d = 0; d < 10; ++d) {
      const auto digit = static_cast<std::uint16_t>('0' + d);
      for (const std::uint32_t from : {between, decimals})
        m.addChain(from, digit, WordLabels({ItalianCardinal(d).front()}), digitsOnly, 5.0F);
      m.addChain(digitsOnly, digit, WordLabels({"", ItalianCardinal(d).front()}), digitsOnly);
    }
    m.addArc(digitsOnly, 0, 0, afterNumber);
    // Times go on from a spelled number, percentages too.
    minutes = m.addState();
    m.addArc(afterNumber, ':', 0, minutes);
    for (std::uint32_t mm = 0; mm < 60; ++mm) {
      const std::uint32_t tens = m.addState();
      m.addArc(minutes, static_cast<std::uint16_t>('0' + mm / 10), 0, tens);
      std::vector<std::string> words = {"", "e"};
      for (const std::string &w : ItalianCardinal(mm)) words.push_back(w);
      readThenSay(tens, static_cast<std::uint16_t>('0' + mm % 10), mm == 0 ? std::vector<std::string>{} : words,
                      afterNumber);
    }
    readThenSay(afterNumber, '%', {"", "per", "cento"}, afterNumber);
    const std::uint32_t spaced = m.addState();  // "50 %"
    m.addArc(afterNumber, word, 0, spaced);
    readThenSay(spaced, '%', {"", "per", "cento"}, afterNumber);
    // The hour one is "una": "all'1:30".
    for (const std::uint32_t from : numberStarts) m.addChain(silent(from, "1"), ':', WordLabels({"una"}), minutes);
    // After a number read digit by digit, the next group of digits is
    // read so too: "06 1234567".
    const std::uint32_t nextGroup = m.addState();
    m.addArc(digitsOnly, word, word, nextGroup);
    for (unsigned d = 0; d < 10; ++d)
      m.addChain(nextGroup, static_cast<std::uint16_t>('0' + d), WordLabels({ItalianCardinal(d).front()}), digitsOnly);
    fractionArcs();
    dottedTimeArcs();
    mobileNumberArcs();
  }

  // "9.30": an hour, a dot and two digits of minutes; dearer than a
  // thousands dot or a date with its year.
  void dottedTimeArcs() {
    for (std::uint32_t h = 0; h < 24; ++h) {
      const std::string digits = std::to_string(h);
      for (const std::string &written : {digits, h < 10 ? "0" + digits : std::string()}) {
        if (written.empty()) continue;
        const std::vector<std::string> hour = h == 1 ? std::vector<std::string>{"una"} : ItalianCardinal(h);
        m.addChain(silent(between, written + "."), 0, WordLabels(hour), minutes, 0.3F);
      }
    }
  }

  // A mobile number, "347 1234567": three digits from 3, then six or
  // seven, digit by digit; the six or seven may be written in two groups,
  // "347 123 4567", "320 1234 567", "340 765 432", and the groups parted
  // by a dash or a slash ("347-123-4567", "347/1234567").
  void mobileNumberArcs() {
    std::uint32_t s = between;
    for (int k = 0; k < 3; ++k) s = mobileDigit(s, k == 0 ? 3 : 0, k == 0 ? 4 : 10, k == 0);
    const std::uint32_t gap = mobileGap(s);
    // One group of the rest, or a first group of three or four and a second
    // of three or more.
    mobileRest(gap, 6, 7, 0);
    for (const int first : {3, 4}) mobileRest(gap, first, first, first);
  }

  // From From, Least to Most digits; after Split of them (0 for none) a
  // blank and three digits or more, to seven in all.
  void mobileRest(std::uint32_t From, int Least, int Most, int Split) {
    std::uint32_t s = From;
    for (int k = 0; k < Most; ++k) {
      s = mobileDigit(s, 0, 10, k == 0);
      if (k + 1 >= Least && Split == 0) m.addArc(s, 0, 0, afterNumber);
    }
    if (Split == 0) return;
    s = mobileGap(s);
    for (int k = Split; k < 7; ++k) {
      s = mobileDigit(s, 0, 10, k == Split);
      if (k + 1 >= 6 && k + 1 - Split >= 3) m.addArc(s, 0, 0, afterNumber);
    }
  }

  // A blank, a dash or a slash between two groups of a mobile number.
  std::uint32_t mobileGap(std::uint32_t From) {
    const std::uint32_t gap = m.addState();
    m.addArc(From, word, word, gap);
    for (const char mark : {'-', '/'}) m.addChain(From, static_cast<unsigned char>(mark), {word}, gap);
    return gap;
  }

  // One digit of a number read digit by digit: the first of a group starts
  // a word of its own.
  std::uint32_t mobileDigit(std::uint32_t From, unsigned Lowest, unsigned Past, bool First) {
    const std::uint32_t next = m.addState();
    for (unsigned d = Lowest; d < Past; ++d) {
      const std::string digit = ItalianCardinal(d).front();
      m.addChain(From, static_cast<std::uint16_t>('0' + d), First ? WordLabels({digit}) : WordLabels({"", digit}), next);
    }
    return next;
  }

  // Two digits of cents, from From: the words after the whole euros, or
  // (Alone, no euros) the cents only.
  void centsArcs(std::uint32_t From, std::uint32_t To, bool Alone = false) {
    for (std::uint32_t c = Alone ? 1 : 0; c < 100; ++c) {
      const std::uint32_t tens = m.addState();
      m.addArc(From, static_cast<std::uint16_t>('0' + c / 10), 0, tens);
      std::vector<std::string> words = {"", "euro"};
      if (Alone) words.clear();
      if (c > 0) {
        if (!Alone) words.push_back("e");
        words.insert(words.end(), {c == 1 ? std::string("un") : ItalianCardinal(c).front(), c == 1 ? "centesimo" : "centesimi"});
      }
      readThenSay(tens, static_cast<std::uint16_t>('0' + c % 10), words, To);
    }
  }

  // The input, then the words: a word boundary on the input's own arc
  // would carry its text position into words that have none.
  void readThenSay(std::uint32_t From, std::uint16_t Input, const std::vector<std::string> &Words, std::uint32_t To,
                   float Cost = 0.0F) {
    const std::uint32_t read = m.addState();
    m.addArc(From, Input, 0, read, Cost);
    m.addChain(read, 0, WordLabels(Words), To);
  }

  // The letters of Text from From, said as nothing; returns the state after.
  std::uint32_t silent(std::uint32_t From, const std::string &Text) { return AddItalianSilentText(m, From, Text); }

  // "EUR 5,50" and "5,50 euro" (16-bit text brings the euro sign as
  // "EUR"): the euros, then the cents.
  void moneyArcs() {
    const std::uint32_t state = silent(between, "eur");
    const std::uint32_t amount = m.addState(), euros = m.addState(), comma = m.addState();
    m.addArc(state, word, 0, amount);
    anItalianCardinalArcs reader;
    reader.entries = {amount};
    reader.target = euros;
    reader.oneAsUn = true;
    AddItalianCardinalArcs(m, reader);
    m.addChain(euros, 0, WordLabels({"", "euro"}), afterNumber);
    m.addArc(euros, ',', 0, comma);
    centsArcs(comma, afterNumber);
    centsArcs(silent(amount, "0,"), afterNumber, true);  // "EUR 0,99"
    // After the amount: the cents are said before the word that names them.
    const std::uint32_t afterComma = m.addState(), cents = m.addState(), unit = m.addState();
    m.addArc(afterNumber, ',', 0, afterComma);
    centsArcs(afterComma, cents);
    centsArcs(silent(between, "0,"), cents, true);  // "0,99 euro"
    m.addArc(cents, word, 0, unit);
    // "1,50 euro": "un euro e cinquanta centesimi".
    const std::uint32_t oneAndCents = m.addState();
    m.addChain(silent(between, "1,"), 0, WordLabels({"un"}), oneAndCents);
    centsArcs(oneAndCents, cents);
    // "1 euro": "un euro".
    const std::uint32_t one = m.addState();
    m.addChain(silent(between, "1"), word, WordLabels({"un", ""}), one);
    for (const std::string &name : {std::string("eur"), std::string("euro")}) {
      m.addArc(silent(unit, name), 0, 0, afterAbbreviation);
      m.addChain(silent(one, name), 0, WordLabels({"euro"}), afterAbbreviation);
    }
  }

  // Day, month and year in figures ("14/12/2026", "1.5.2026"); "1 maggio"
  // and "1º maggio" as "primo".
  void dateArcs() {
    const std::uint32_t month = m.addState(), monthDone = m.addState();
    for (std::uint32_t day = 1; day <= 31; ++day) {
      const std::string digits = std::to_string(day);
      const std::vector<std::string> spoken = {day == 1 ? std::string("primo") : ItalianCardinal(day).front()};
      for (const std::string &written : {digits, day < 10 ? "0" + digits : std::string()}) {
        if (written.empty()) continue;
        const std::uint32_t s = silent(between, written);
        const std::uint32_t said = m.addState();
        m.addChain(s, 0, WordLabels(spoken), said);
        for (const char mark : {'/', '.', '-'}) m.addArc(said, static_cast<unsigned char>(mark), 0, month);
        if (day == 1) writtenMonthArcs(said);
      }
    }
    for (std::uint32_t mo = 1; mo <= 12; ++mo) {
      const std::string digits = std::to_string(mo);
      for (const std::string &written : {digits, mo < 10 ? "0" + digits : std::string()}) {
        if (written.empty()) continue;
        const std::uint32_t s = silent(month, written);
        m.addChain(s, 0, WordLabels({"", MonthNames()[mo - 1]}), monthDone);
      }
    }
    m.addArc(monthDone, 0, 0, afterNumber, 0.5F);  // no year: "14/12"
    for (const char mark : {'/', '.', '-'}) m.addChain(monthDone, static_cast<unsigned char>(mark), {word}, yearStart);
  }

  // The month names after "1": "primo maggio".
  void writtenMonthArcs(std::uint32_t Said) {
    const std::uint32_t gap = m.addState();
    m.addArc(Said, word, word, gap);
    for (const char *name : MonthNames()) {
      std::uint32_t s = gap;
      const std::string text = name;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t next = i + 1 == text.size() ? inWord : m.addState();
        m.addArc(s, static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i]), next);
        s = next;
      }
    }
  }

  // The common fractions; others read as numbers with the slash silent.
  void fractionArcs() {
    const struct {
      const char *written, *spoken;
    } fractions[] = {{"1/2", "un mezzo"},  {"1/3", "un terzo"},   {"2/3", "due terzi"},
                     {"1/4", "un quarto"}, {"3/4", "tre quarti"}, {"1/10", "un decimo"}};
    for (const auto &f : fractions) {
      const std::uint32_t s = silent(between, f.written);
      m.addChain(s, 0, WordLabels(SplitItalianWords(f.spoken)), afterNumber);
    }
  }

  // The blank or a mark ends the word at State.
  void addWordEnd(std::uint32_t State) {
    m.addArc(State, word, word, between);
    for (unsigned c = 0; c < 256; ++c) {
      std::uint16_t boundary = 0;
      if (PunctuationLabel(static_cast<unsigned char>(c), boundary) && boundary != 0)
        m.addArc(State, static_cast<std::uint16_t>(c), boundary, afterMark);
    }
  }

  // Numbers read by the word after them.
  void wordAfterArcs() {
    anItalianNounArcs states;
    states.between = between;
    states.inWord = inWord;
    states.addWordEnd = [this](std::uint32_t State) { addWordEnd(State); };
    // Below the cardinal's entry cost, above a date's "1 maggio".
    AddItalianOneBeforeNounArcs(m, states, silent(between, "1"), 0.02F, genders);
    // Below "un mezzo" and a word after it, above "mezzo chilogrammo".
    AddItalianHalfBeforeNounArcs(m, states, silent(between, "1/2"), 0.02F, genders);
    AddItalianFractionBeforeOfArcs(m, states);
    AddItalianFractionAfterArticleArcs(m, states);
    anItalianUnitStates units;
    units.afterNumber = afterNumber;
    units.oneStarts = {between, signs[0], signs[1]};
    units.fractionStart = between;
    units.addWordEnd = states.addWordEnd;
    AddItalianUnitArcs(m, units);
  }

  void abbreviationArcs() {
    // Above a unit after a number ("30 sec." as "secondi"), below the
    // letters read as a word.
    // After an elided article too: "l'avv. Rossi" l' avvocato.
    const std::uint32_t elided = m.addState();
    m.addArc(inWord, '\'', 0, elided);
    for (const anItalianAbbreviation &a : ItalianAbbreviations()) {
      std::vector<std::string> words = SplitItalianWords(a.expansion);
      m.addChain(silent(between, a.written), 0, WordLabels(words), afterAbbreviation, 0.04F);
      words.insert(words.begin(), "'");
      m.addChain(silent(elided, a.written), 0, WordLabels(words), afterAbbreviation, 0.04F);
    }
    // "+" before a word, as in a price "+ IVA": "pi\xF9" (before a number it is a sign).
    m.addChain(silent(between, "+"), 0, WordLabels({"pi\xF9"}), afterAbbreviation, 0.04F);
    romanCenturyArcs();
    // A lone "h" is silent to the letter rules: its name.
    const std::uint32_t letterName = m.addState();
    m.addChain(silent(between, "h"), 0, WordLabels({"acca"}), letterName, 0.05F);  // above "2 h" as "ore"
    addWordEnd(letterName);
  }

  // "XIV secolo", "XX sec.": the century as an ordinal.
  void romanCenturyArcs() {
    const std::uint32_t century = m.addState();
    for (std::uint32_t n = 1; n <= 21; ++n) {
      static const char *const tens[] = {"", "x", "xx"};
      static const char *const units[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
      const std::string roman = std::string(tens[n / 10]) + units[n % 10];
      const std::uint32_t s = silent(between, roman);
      m.addChain(s, word, CharacterLabels(ItalianOrdinal(n, false)), century);
    }
    for (const char *written : {"secolo", "sec."}) {
      const std::uint32_t s = silent(century, written);
      m.addChain(s, 0, WordLabels({"", "secolo"}), afterAbbreviation);
    }
  }

  const anItalianGenderTable &genders;
  aMachineDraft m;
  std::uint32_t between = 0, inWord = 0, afterNumber = 0, afterAbbreviation = 0, digitsOnly = 0, afterMark = 0,
                yearStart = 0, minutes = 0;
  std::vector<std::uint32_t> numberStarts;
  std::array<std::uint32_t, 2> signs{};  // after a minus, after a plus
};

}  // namespace

char ItalianLetter(unsigned char Character) {
  const unsigned char c = LowerCase(Character);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  // Letters of Italian text keep their accents; the others lose them.
  // The lexicon's accented letters are kept; acute i and u are written for
  // the grave ones.
  static constexpr std::string_view kept = "\xE0\xE8\xE9\xEC\xF2\xF3\xF9";
  if (kept.find(static_cast<char>(c)) != std::string_view::npos) return static_cast<char>(c);
  static constexpr std::string_view from =
      "\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xEA\xEB\xED\xEE\xEF\xF0\xF1\xF4\xF5\xF6\xF8\xFA\xFB\xFC\xFD\xFE\xFF\xDF";
  static constexpr std::string_view to = "aaaaaac" "ee" "\xEC" "ii" "dn" "oooo" "\xF9" "uu" "yty" "s";
  const std::size_t at = from.find(static_cast<char>(c));
  return at == std::string_view::npos ? '\0' : to[at];
}

const std::vector<anItalianAbbreviation> &ItalianAbbreviations() {
  static const std::vector<anItalianAbbreviation> theList = {
      {"sig.", "signor"},         {"sig.ra", "signora"},  {"sigg.", "signori"},  {"dott.", "dottor"},
      {"dott.ssa", "dottoressa"}, {"prof.", "professor"}, {"ing.", "ingegner"},  {"avv.", "avvocato"},
      {"ecc.", "eccetera"},       {"es.", "esempio"},     {"pag.", "pagina"},    {"tel.", "telefono"},
      {"n.", "numero"},           {"sec.", "secolo"},       {"eur", "euro"},     {"sett.", "settembre"}, {"dic.", "dicembre"},
      {"q.b.", "quanto basta"},
      // Plurals written by doubling each initial: "le OO.SS." organizzazioni sindacali.
      {"oo.ss.", "organizzazioni sindacali"}, {"ff.ss.", "ferrovie dello stato"},
      {"pp.aa.", "pubbliche amministrazioni"},
  };
  return theList;
}

aMachineDraft ItalianInputNormalizer() {
  aMachineDraft m;
  const std::uint32_t start = m.addState(), text = m.addState();
  m.setStart(start);
  m.makeFinal(text);
  m.addArc(start, 0, word, text);
  for (const std::uint16_t l : AllItalianLabels())
    m.addArc(text, l, l < 256 ? LowerCase(static_cast<unsigned char>(l)) : l, text);
  return m;
}

aMachineDraft ItalianIdentity() {
  aMachineDraft m;
  const std::uint32_t s = m.addState();
  m.setStart(s);
  m.makeFinal(s);
  for (const std::uint16_t l : AllItalianLabels()) m.addArc(s, l, l, s);
  return m;
}

aMachineDraft ItalianSurfaceToLexical(const anItalianGenderTable &Genders) { return aSurfaceBuilder(Genders).build(); }
