#include "itadata/italian_unit_arcs.h"

#include <string>
#include <utility>

#include "itadata/italian_labels.h"
#include "itadata/italian_number_arcs.h"
#include "itadata/italian_numbers.h"

namespace {

using namespace italian_labels;

struct anItalianUnit {
  std::vector<std::string> written;  // lower case; a blank stands for the word boundary
  std::string one, many;             // the noun, singular and plural, with what follows it
  bool feminine = false;
};

const std::vector<anItalianUnit> &Units() {
  static const std::vector<anItalianUnit> theUnits = {
      {{"g", "gr"}, "grammo", "grammi"},
      {{"kg"}, "chilogrammo", "chilogrammi"},
      {{"mg"}, "milligrammo", "milligrammi"},
      {{"hg"}, "etto", "etti"},
      {{"l", "lt"}, "litro", "litri"},
      {{"ml"}, "millilitro", "millilitri"},
      {{"cl"}, "centilitro", "centilitri"},
      {{"dl"}, "decilitro", "decilitri"},
      {{"mm"}, "millimetro", "millimetri"},
      {{"cm"}, "centimetro", "centimetri"},
      {{"m"}, "metro", "metri"},
      {{"km"}, "chilometro", "chilometri"},
      {{"km/h"}, "chilometro orario", "chilometri orari"},
      {{"mq", "m2", "m\xB2"}, "metro quadrato", "metri quadrati"},
      {{"mc", "m3", "m\xB3"}, "metro cubo", "metri cubi"},
      {{"h"}, "ora", "ore", true},
      {{"min"}, "minuto", "minuti"},
      {{"sec"}, "secondo", "secondi"},
      {{"kcal"}, "chilocaloria", "chilocalorie", true},
      {{"\xB0" "c", "\xB0 c"}, "grado", "gradi"},
  };
  return theUnits;
}

bool StartsWithVowel(const std::string &Word) {
  return !Word.empty() && std::string("aeiou").find(Word[0]) != std::string::npos;
}

// The words a unit is said with after "1", "1/2" or another fraction.
std::vector<std::string> WithOne(const anItalianUnit &Unit) {
  if (!Unit.feminine) return {"un", Unit.one};
  if (StartsWithVowel(Unit.one)) return {"un'" + Unit.one};  // "un'ora"
  return {"una", Unit.one};
}

std::vector<std::string> WithHalf(const anItalianUnit &Unit) {
  if (!Unit.feminine) return {"mezzo", Unit.one};
  if (StartsWithVowel(Unit.one)) return {"mezz'" + Unit.one};  // "mezz'ora"
  return {"mezza", Unit.one};
}

std::vector<std::string> OfUnit(const anItalianUnit &Unit) {
  if (StartsWithVowel(Unit.one)) return {"d'" + Unit.one};  // "tre quarti d'ora"
  return {"di", Unit.one};
}

std::vector<std::string> Plural(const anItalianUnit &Unit) { return {Unit.many}; }

// From Gap, every unit's written forms read and said as Say has it, then
// the end of the word.
void AddUnitReader(aMachineDraft &m, std::uint32_t Gap, const anItalianUnitStates &States,
                   std::vector<std::string> (*Say)(const anItalianUnit &)) {
  const std::uint32_t done = m.addState();
  States.addWordEnd(done);
  for (const anItalianUnit &unit : Units())
    for (const std::string &written : unit.written) {
      std::uint32_t s = Gap;
      for (const char c : written) {
        const std::uint32_t next = m.addState();
        m.addArc(s, c == ' ' ? word : static_cast<unsigned char>(c), 0, next);
        s = next;
      }
      std::vector<std::string> words;
      for (const std::string &w : Say(unit))
        for (std::string &part : SplitItalianWords(w)) words.push_back(std::move(part));  // "chilometri orari"
      m.addChain(s, 0, ItalianWordLabels(words), done);
    }
}

// A reader entered from From after a blank or right after the digits; the
// number's own words, when Said, come before the unit's ("320 g"), else
// the reader says them ("un'ora").
void AddUnitEntry(aMachineDraft &m, std::uint32_t From, bool Said, float Cost, const anItalianUnitStates &States,
                  std::vector<std::string> (*Say)(const anItalianUnit &)) {
  const std::uint32_t gap = m.addState();
  m.addArc(From, word, Said ? word : 0, gap, Cost);
  m.addArc(From, 0, Said ? word : 0, gap, Cost);
  AddUnitReader(m, gap, States, Say);
}

}  // namespace

void AddItalianUnitArcs(aMachineDraft &m, const anItalianUnitStates &States) {
  // Each dearer than the reading it must lose to, cheaper than the one it
  // must beat: "1 g" before "uno grammi" and "un g", "1/2 kg" before "un
  // mezzo chilogrammi", any unit before the unit's letters as a word.
  constexpr float pluralCost = 0.03F, singularCost = 0.01F;
  AddUnitEntry(m, States.afterNumber, true, pluralCost, States, Plural);
  const std::uint32_t one = m.addState();
  for (const std::uint32_t from : States.oneStarts) m.addArc(AddItalianSilentText(m, from, "1"), 0, 0, one);
  AddUnitEntry(m, one, false, singularCost, States, WithOne);
  AddUnitEntry(m, AddItalianSilentText(m, States.fractionStart, "1/2"), false, singularCost, States, WithHalf);
  const std::uint32_t fraction = m.addState();
  for (std::uint32_t d = 3; d <= 10; ++d)
    for (std::uint32_t n = 1; n < d; ++n)
      m.addChain(AddItalianSilentText(m, States.fractionStart, std::to_string(n) + "/" + std::to_string(d)), 0,
                 ItalianWordLabels(ItalianFraction(n, d)), fraction);
  AddUnitEntry(m, fraction, true, singularCost, States, OfUnit);
}
