#include "itadata/italian_text_machines.h"

#include <cstdint>
#include <string_view>

#include "itadata/italian_labels.h"
#include "itadata/italian_numbers.h"

namespace {

using namespace italian_labels;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

unsigned char LowerCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

// Words as labels: letters, with a word boundary between two words.
std::vector<std::uint16_t> WordLabels(const std::vector<std::string> &Words) {
  std::vector<std::uint16_t> labels;
  for (std::size_t i = 0; i < Words.size(); ++i) {
    if (i > 0) labels.push_back(word);
    for (const std::uint16_t l : CharacterLabels(Words[i])) labels.push_back(l);
  }
  return labels;
}

std::vector<std::string> SplitWords(const std::string &Text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= Text.size()) {
    const std::size_t end = std::min(Text.find(' ', start), Text.size());
    if (end > start) words.push_back(Text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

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

class aSurfaceBuilder {
 public:
  aMachineDraft build() {
    between = m.addState();
    inWord = m.addState();
    afterNumber = m.addState();
    afterAbbreviation = m.addState();
    digitsOnly = m.addState();
    m.setStart(between);
    m.makeFinal(between);
    m.addArc(between, word, word, between);
    wordArcs();
    numberArcs();
    abbreviationArcs();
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
        m.addArc(inWord, ch, ch, inWord);
      } else if (PunctuationLabel(ch, boundary)) {
        m.addArc(between, ch, boundary, inWord);
        m.addArc(inWord, ch, boundary, inWord);
        m.addArc(afterNumber, ch, boundary, afterNumber);
        m.addArc(afterAbbreviation, ch, boundary, afterAbbreviation);
      } else if (IsLatin1Graphic(ch) && !IsDigit(ch)) {
        m.addArc(between, ch, 0, inWord);  // symbols the voice cannot say
        m.addArc(inWord, ch, 0, inWord);
      }
    }
    m.addArc(inWord, word, word, between);
    m.addArc(afterNumber, word, word, between);
    m.addArc(afterAbbreviation, word, word, between);
  }

  // 0 .. 9999 without leading zeros through a tree of digits whose every
  // node can end the number; longer numbers and leading zeros digit by digit.
  void numberArcs() {
    numberRoot = m.addState();
    std::vector<std::uint32_t> node(10000, 0);
    for (std::uint32_t n = 0; n < 10000; ++n) {
      const std::string digits = std::to_string(n);
      const std::uint32_t parent = digits.size() == 1 ? numberRoot : node[n / 10];
      node[n] = m.addState();
      m.addArc(parent, static_cast<std::uint16_t>(digits.back()), 0, node[n]);
      m.addChain(node[n], 0, WordLabels(ItalianCardinal(n)), afterNumber);
      if (n >= 1 && n < 100) {
        m.addChain(node[n], 0xBA, CharacterLabels(ItalianOrdinal(n, false)), afterNumber);
        m.addChain(node[n], 0xB0, CharacterLabels(ItalianOrdinal(n, false)), afterNumber);
        m.addChain(node[n], 0xAA, CharacterLabels(ItalianOrdinal(n, true)), afterNumber);
      }
    }
    // Leading zeros and numbers of five digits or more: digit by digit.
    for (const aDraftArc &arc : m.arcsOf(numberRoot)) m.addArc(between, arc.input, arc.output, arc.target, arc.cost);
    for (unsigned d = 0; d < 10; ++d) {
      const auto digit = static_cast<std::uint16_t>('0' + d);
      m.addChain(between, digit, WordLabels({ItalianCardinal(d).front()}), digitsOnly, 5.0F);
      m.addChain(digitsOnly, digit, WordLabels({"", ItalianCardinal(d).front()}), digitsOnly);
    }
    m.addArc(digitsOnly, 0, 0, afterNumber);
    // Times, decimals and percentages go on from a spelled number.
    const std::uint32_t minutes = m.addState();
    m.addArc(afterNumber, ':', 0, minutes);
    for (std::uint32_t mm = 0; mm < 60; ++mm) {
      const std::uint32_t tens = m.addState();
      m.addArc(minutes, static_cast<std::uint16_t>('0' + mm / 10), 0, tens);
      std::vector<std::string> words = {"", "e"};
      for (const std::string &w : ItalianCardinal(mm)) words.push_back(w);
      m.addChain(tens, static_cast<std::uint16_t>('0' + mm % 10), mm == 0 ? std::vector<std::uint16_t>{} : WordLabels(words),
                 afterNumber);
    }
    const std::uint32_t decimals = m.addState();
    m.addChain(afterNumber, ',', WordLabels({"", "virgola", ""}), decimals);
    for (const aDraftArc &arc : m.arcsOf(numberRoot)) m.addArc(decimals, arc.input, arc.output, arc.target, arc.cost);
    m.addChain(afterNumber, '%', WordLabels({"", "per", "cento"}), afterNumber);
  }

  void abbreviationArcs() {
    for (const anItalianAbbreviation &a : ItalianAbbreviations()) {
      std::uint32_t state = between;
      for (const unsigned char c : a.written) {
        const std::uint32_t next = m.addState();
        m.addArc(state, c, 0, next);
        state = next;
      }
      m.addChain(state, 0, WordLabels(SplitWords(a.expansion)), afterAbbreviation);
    }
  }

  aMachineDraft m;
  std::uint32_t between = 0, inWord = 0, afterNumber = 0, afterAbbreviation = 0, digitsOnly = 0, numberRoot = 0;
};

}  // namespace

char ItalianLetter(unsigned char Character) {
  const unsigned char c = LowerCase(Character);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  // Letters of Italian text keep their accents; the others lose them.
  static constexpr std::string_view kept = "\xE0\xE8\xE9\xEC\xED\xEE\xF2\xF3\xF9\xFA";
  if (kept.find(static_cast<char>(c)) != std::string_view::npos) return static_cast<char>(c);
  static constexpr std::string_view from = "\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xEA\xEB\xEF\xF0\xF1\xF4\xF5\xF6\xF8\xFB\xFC\xFD\xFE\xFF\xDF";
  static constexpr std::string_view to = "aaaaaaceeidnooooouuytys";
  const std::size_t at = from.find(static_cast<char>(c));
  return at == std::string_view::npos ? '\0' : to[at];
}

const std::vector<anItalianAbbreviation> &ItalianAbbreviations() {
  static const std::vector<anItalianAbbreviation> theList = {
      {"sig.", "signor"},         {"sig.ra", "signora"},  {"sigg.", "signori"},  {"dott.", "dottor"},
      {"dott.ssa", "dottoressa"}, {"prof.", "professor"}, {"ing.", "ingegner"},  {"avv.", "avvocato"},
      {"ecc.", "eccetera"},       {"es.", "esempio"},     {"pag.", "pagina"},    {"tel.", "telefono"},
      {"n.", "numero"},           {"sec.", "secolo"},     {"sett.", "settembre"}, {"dic.", "dicembre"},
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

aMachineDraft ItalianSurfaceToLexical() { return aSurfaceBuilder().build(); }
