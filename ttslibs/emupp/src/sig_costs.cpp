// Segment costs of the signature parser: recognition of e-mail, web, postal
// and telephone items by the rule machines, soft costs for the rest, and the
// fit of a name to the sender's user name.

#include <algorithm>
#include <cstdio>
#include <new>

#include "emupp/sig_dictionary.h"
#include "emupp/sig_matcher.h"
#include "emupp/sig_parser.h"
#include "emupp/sig_post.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmstates.h"
#include "tokenize/tokenize_data_block.h"

namespace {

// Rates how well a piece of signature text fits each part symbol, a lower cost being the better
// fit. calcost first looks for e-mail, web, postal and telephone items; if one is found the hard
// result stands, otherwise soft costs are built up from patterns, capitals and word lists. For the
// name symbol it asks nameSimilarity, which splits the text into words and lets matchNameList
// explain the sender's user name as prefixes of those words. That last step builds a transducer,
// composes it with the user name and reads the best path.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Adjustments are computed in double and stored back as floats.
void Add(aSigCosts& costs, int32_t symbol, double delta) {
  costs[static_cast<size_t>(symbol)] = static_cast<float>(costs[static_cast<size_t>(symbol)] + delta);
}

std::string CostImage(float cost) {
  char buffer[64];
  // The 2 is a minimum width, not a precision, so 1.0f prints as "1.000000". Even the largest
  // float needs fewer than 64 characters in this form.
  std::snprintf(buffer, sizeof buffer, "%2f", static_cast<double>(cost));
  return buffer;
}

// Pattern transducer of possible user names.
class aNamePattern {
 public:
  // Creates state 0 at once, because matchNameList draws its first arcs from 0 and makes it the
  // start state.
  explicit aNamePattern(FSMStatus* status)
      : fsm(FSMNew(FSMTrans, &FSMBasicClass, status), {status}), status(status) {
    if (fsm != nullptr) state();
  }
  int32_t state() { return fsm->cls->addstates(fsm.get(), 1, status); }
  void arc(int32_t from, int32_t input, int32_t output, float cost, int32_t to) {
    const FSMArc a{input, output, cost, to};
    fsm->cls->addarcs(fsm.get(), from, &a, 1, status);
  }
  // Any prefix of the letters, each emitting v; the empty one unless nonEmpty.
  void prefix(std::string_view letters, int32_t v, int32_t a, int32_t b, bool nonEmpty) {
    // Label 0 is the empty symbol: the arc consumes no input and emits nothing.
    if (!nonEmpty) arc(a, 0, 0, 0.0f, b);
    int32_t from = a;
    for (char c : letters) {
      const int32_t to = state();
      arc(from, static_cast<unsigned char>(c), v, 0.0f, to);
      // Each letter's state can leave for b at no cost, which is what makes every non-empty prefix
      // acceptable. For "ann" the exits follow "a", "an" and "ann".
      arc(to, 0, 0, 0.0f, b);
      from = to;
    }
  }
  // Any one letter at cost 1, or nothing unless nonEmpty.
  void anyLetter(int32_t v, int32_t a, int32_t b, bool nonEmpty) {
    if (!nonEmpty) arc(a, 0, 0, 0.0f, b);
    // The cost of 1 makes the best path prefer an explanation by the name's own letters, which
    // cost nothing.
    for (int32_t c = 'a'; c <= 'z'; ++c) arc(a, c, v, 1.0f, b);
  }
  anOwnedMachine fsm;

 private:
  FSMStatus* status;
};

}  // namespace

// Costs are indexed by symbol, and -1 marks those left unrated. True means that one clean item or
// the soft costs decided; false means that an item had other text beside it or that several kinds
// were found.
bool aSigBlockParser::calcost(std::string_view text, aSigCosts& costs) {
  costs.fill(-1.0f);
  std::array<bool, 11> flags{};
  aSigBlockMatcher& m = *matcher;
  auto hasText = [&](const std::string& s) { return m.match(sigAlphanum, s); };
  std::string x, y;
  // The remainder left by an "only" machine decides: text beside the item.
  auto recognised = [&](int32_t symbol, bool remainderHasText) {
    // Text beside the item gives the symbol cost 1 and makes calcost return false at once. Items
    // flagged earlier then keep -1, since flags become costs only further down.
    if (remainderHasText) {
      costs[static_cast<size_t>(symbol)] = 1.0f;
      return false;
    }
    flags[static_cast<size_t>(symbol)] = true;
    return true;
  };
  auto transduceTwice = [&](int32_t first, int32_t second) {
    // Cleared first because the second transduction may not run; a remainder from an earlier item
    // would otherwise be judged again.
    y.clear();
    if (m.transduce(first, text, x)) m.transduce(second, x, y, true);
    return hasText(y);
  };

  if (m.match(sigEmail, text) && !recognised(sigEmailSymbol, transduceTwice(sigEmail, sigEmailOnly)))
    return false;
  if (m.match(sigWww, text) && m.match(sigWwwName, text, true) &&
      !recognised(sigWebSymbol, transduceTwice(sigWww, sigWwwOnly)))
    return false;
  // Postal codes are tested before telephone numbers, and a match here skips the telephone branch
  // altogether.
  if (m.match(sigZip1, text) || m.match(sigZip2, text)) {
    m.transduce(sigZipOnly, text, x);
    if (!recognised(sigPostalSymbol, hasText(x))) return false;
  } else if (m.match(sigPhoneNum, text)) {
    if (m.match(sigPhone, text, true) &&
        !recognised(sigPhoneSymbol, transduceTwice(sigPhoneNum, sigPhoneOnly)))
      return false;
    if (m.match(sigFax, text, true) &&
        !recognised(sigFaxSymbol, transduceTwice(sigPhoneNum, sigFaxOnly)))
      return false;
    // A number that matched neither the phone nor the fax pattern may still count as a phone
    // number.
    if (!flags[sigPhoneSymbol] && !flags[sigFaxSymbol] && m.transduce(sigPhoneNum2, text, x) &&
        !recognised(sigPhoneSymbol, hasText(x)))
      return false;
  }
  int32_t flagged = 0, highest = -1;
  for (int32_t s = 0; s < 11; ++s)
    if (flags[static_cast<size_t>(s)]) ++flagged, highest = s;
  if (flagged > 0) {
    // With two kinds flagged, such as phone and fax, just the higher symbol gets a cost and the
    // result is false.
    costs[static_cast<size_t>(highest)] = 1.0f;
    return flagged == 1;
  }

  // The small steps between the bases break ties: with no adjustments symbol 9 is cheapest at 3.93
  // and 10 dearest at 4.0. Symbols 0 to 2 keep -1.
  costs[3] = 3.96f, costs[4] = 3.97f, costs[5] = 3.95f, costs[6] = 3.94f, costs[7] = 3.98f;
  costs[8] = 3.99f, costs[9] = 3.93f, costs[10] = 4.0f;
  // A digit lifts symbol 5 from 3.95 to 4.95. If sigZip3 matches as well, symbol 6 falls from 3.94
  // to 3.24; without any letter it rises to 4.64 instead.
  if (m.match(sigDigit, text)) {
    Add(costs, 5, 1.0), Add(costs, 7, 0.3);
    if (m.match(sigZip3, text)) Add(costs, 6, -0.7);
    else if (!m.match(sigLetter, text)) Add(costs, 6, 0.7);
  } else {
    Add(costs, 3, 0.3), Add(costs, 4, 0.3);
  }
  if (m.match(sigTitle, text)) Add(costs, 5, -1.0), Add(costs, 3, 2.0), Add(costs, 4, 2.0);
  // Just the first matching pattern in this chain counts, so changing the order of the tests
  // changes the costs.
  if (m.match(sigName1, text)) {
    Add(costs, 5, -1.0);
  } else if (m.match(sigName2, text) || m.match(sigName3, text)) {
    Add(costs, 5, -0.3), Add(costs, 6, -0.2), Add(costs, 9, -0.1);
  } else if (m.match(sigName4, text)) {
    Add(costs, 5, -0.5), Add(costs, 6, -0.2), Add(costs, 9, -0.1);
  } else if (m.match(sigTwoWord, text)) {
    Add(costs, 6, -0.3), Add(costs, 9, -0.3);
    if (!m.match(sigSixWord, text)) Add(costs, 5, -0.3);
  } else if (m.match(sigName5, text)) {
    Add(costs, 5, -0.7), Add(costs, 9, -0.3);
  } else {
    Add(costs, 9, -0.4), Add(costs, 5, -0.3), Add(costs, 6, -0.3);
  }
  // The similarity reaches 3 at best, which takes 1.5 off the name cost.
  if (senderField) Add(costs, 5, -0.5 * nameSimilarity(text, *senderField));
  int32_t upper = 0, lower = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto before = i > 0 ? static_cast<unsigned char>(text[i - 1]) : 0;
    // Skips all but the first character of each run of letters and digits, so words are counted by
    // their initial. "4th" counts as neither upper nor lower.
    if (i > 0 && (IsLetter(before) || IsDigit(before))) continue;
    upper += c >= 'A' && c <= 'Z';
    lower += c >= 'a' && c <= 'z';
  }
  const int32_t total = upper + lower;
  // "Thanks for reading" has one capital among three initials, about 0.33, so symbols 9 and 8 both
  // get cheaper. The minimum of three keeps short texts out of this test.
  if (total >= 3 && static_cast<double>(upper) / total < 0.6) Add(costs, 9, -0.7), Add(costs, 8, -0.7);
  if (total == 1) Add(costs, 10, -0.5);
  if (total == 2) Add(costs, 10, -0.3);
  if (text.find_first_of("\"*") != std::string_view::npos) Add(costs, 8, -1.0);
  if (dictionaries != nullptr) {
    // Indexes follow wordListKinds: 0 street, 1 org, 4 country. The tests are joined by "or", so
    // hits in several lists still take off 0.7 once.
    if (dictionaries[0].lookup(text, messages) || dictionaries[1].lookup(text, messages) ||
        dictionaries[4].lookup(text, messages))
      Add(costs, 6, -0.7);
    if (dictionaries[2].lookup(text, messages)) Add(costs, 9, -0.7);
    if (dictionaries[3].lookup(text, messages)) Add(costs, 7, -0.7);
  }
  if (verbose) {
    PostSigMessage(messages, 36201, informationSeverity, "emupp: Sig Block: debug: \n");
    PostSigMessage(messages, 36202, informationSeverity, "E: %(1) W: %(2) Ph: %(3) F: %(4) N %(5) ",
                   CostImage(costs[1]), CostImage(costs[2]), CostImage(costs[3]),
                   CostImage(costs[4]), CostImage(costs[5]));
    PostSigMessage(messages, 36203, informationSeverity, "A: %(1) T: %(2) Q: %(3) M: %(4) str: %(5)",
                   CostImage(costs[6]), CostImage(costs[7]), CostImage(costs[8]),
                   CostImage(costs[9]), std::string(text));
  }
  return true;
}

// Returns 3 when every part of the name contributes to the user name, 2 when one part is unused, 1
// when more are, and 0 when there is no match. Running out of memory gives -1.
int32_t aSigBlockParser::nameSimilarity(std::string_view text, std::string_view sender) {
  try {
    for (char c : text)
      if (IsDigit(static_cast<unsigned char>(c))) return 0;
    const size_t comma = text.find(',');
    std::vector<std::string> words;
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
      if (!IsLetter(static_cast<unsigned char>(text[i]))) {
        ++i;
        continue;
      }
      if (words.size() == 1024) {
        PostSigMessage(messages, 36416, warningSeverity,
                       "emupp: Warning:  Too many namelist components. Truncated to 1024");
        break;
      }
      const size_t start = i;
      while (i < text.size() && IsLetter(static_cast<unsigned char>(text[i]))) ++i;
      // The offsets locate the comma among the words. In "Doe, Jane" the words start at 0 and 5
      // and the comma is at 3, so the order becomes Jane Doe; a comma after the second word
      // changes nothing.
      starts.push_back(start);
      words.emplace_back(text.substr(start, i - start));
    }
    if (words.empty() || words.size() > 5) return 0;
    // Family name first, then a comma: it goes last.
    if (words.size() >= 2 && comma != std::string_view::npos && comma > starts[0] && comma < starts[1])
      std::rotate(words.begin(), words.begin() + 1, words.end());
    for (std::string& w : words)
      for (char& c : w) c = Lower(c);
    std::string user;
    // Dots, digits and other signs are dropped, so "j.doe42" is compared as "jdoe".
    for (char c : sender)
      if (IsLetter(static_cast<unsigned char>(c))) user.push_back(Lower(c));
    if (user.empty()) return 0;
    // A single word matches when the user name is a prefix of it: "jan" fits "janet", but "janet"
    // does not fit "jan".
    if (words.size() == 1) return words[0].compare(0, user.size(), user) == 0 ? 3 : 0;
    std::vector<std::string> parts;
    std::vector<int32_t> letters;
    if (!matchNameList(words, user, parts, letters)) return 0;
    const auto unused = std::count(letters.begin(), letters.end(), 0);
    return unused == 0 ? 3 : unused == 1 ? 2 : 1;
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36415, errorSeverity, "emupp: Cannot allocate memory");
    return -1;
  }
}

// On success parts and letters have equal length, and letters[i] tells how many user name letters
// came from parts[i]. For two words the result may have three parts, when the first word is best
// read as two joined names.
bool aSigBlockParser::matchNameList(const std::vector<std::string>& words, std::string_view sender,
                                    std::vector<std::string>& parts, std::vector<int32_t>& letters) {
  parts.clear();
  letters.clear();
  const size_t c = words.size();
  if (c < 2 || c > 5) return false;
  FSMStatus* status = &workBlock->status;
  aNamePattern pattern(status);
  if (pattern.fsm == nullptr) {
    PostSigMessage(messages, 36404, errorSeverity, "emupp: Cannot allocate memory");
    return false;
  }
  if (c >= 3) {
    // Chains one optional prefix per word, with the word's position from 1 as label. For john,
    // paul, doe and "jpdoe" the letter counts become 1, 1 and 3.
    int32_t from = 0;
    for (size_t i = 0; i < c; ++i) {
      const int32_t to = pattern.state();
      pattern.prefix(words[i], static_cast<int32_t>(i) + 1, from, to, false);
      from = to;
    }
    pattern.fsm->cls->setfinal(pattern.fsm.get(), from, 0.0f, status);
  } else {
    const std::string& first = words[0];
    const int32_t middle = pattern.state(), last = pattern.state();
    pattern.prefix(first, 1, 0, middle, false);
    const auto length = static_cast<int32_t>(first.size());
    // Tries each split of the first word after k letters. Label 2k + 1 marks letters from the
    // front piece and 2k + 2 those from the rest, while 1 and 2 stay reserved for the unsplit
    // first word and the last word.
    for (int32_t k = 1; k < length; ++k) {
      const int32_t u = pattern.state();
      pattern.prefix(std::string_view(first).substr(0, static_cast<size_t>(k)), 2 * k + 1, 0, u, false);
      if (k < length - 1)
        pattern.prefix(std::string_view(first).substr(static_cast<size_t>(k),
                                                       static_cast<size_t>(length - 1 - k)),
                       2 * k + 2, u, middle, true);
      else
        pattern.anyLetter(2 * k + 2, u, middle, true);
    }
    pattern.prefix(words[1], 2, middle, last, false);
    pattern.fsm->cls->setfinal(pattern.fsm.get(), last, 0.0f, status);
  }
  pattern.fsm->cls->setstart(pattern.fsm.get(), 0, status);

  anOwnedMachine acceptor(TextAcceptor(sender, status), {status});
  if (acceptor == nullptr) return false;
  // The user name is the left operand, so on the resulting arcs the input label is its letter and
  // the output label the name part that supplied it.
  anOwnedMachine composition(FSMCompose(acceptor.get(), pattern.fsm.get(), 0, status), {status});
  if (composition == nullptr) return false;
  anOwnedMachine best(FSMBestPath(composition.get(), status), {status});
  if (best == nullptr) return false;
  // Empty arcs have to go before the walk below, which takes each arc as one letter of the user
  // name.
  anOwnedMachine path(FSMRmEpsilon(best.get(), 0, status), {status});
  if (path == nullptr || FSMNumStates(path.get(), status) <= 0) return false;

  std::vector<FSMArc> arcs;
  FSM* p = path.get();
  const int32_t n = FSMNumStates(p, status);
  // The best path is a single chain, so the first arc of each state is enough. The step limit ends
  // the walk even if the states formed a loop.
  for (int32_t state = p->cls->start(p, status), steps = 0; state >= 0 && steps < n; ++steps) {
    const FSMArc* first = nullptr;
    if (p->cls->arcs(p, state, &first, status) <= 0) break;
    arcs.push_back(first[0]);
    state = first[0].nextstate;
  }
  const int32_t leading = arcs.empty() ? 0 : arcs.front().olabel;
  // A leading label of 1 or 2 means that the first word was not split, so the words themselves are
  // the parts.
  if (c >= 3 || leading < 3) {
    parts = words;
    letters.assign(c, 0);
    for (const FSMArc& a : arcs)
      if (a.olabel >= 1 && static_cast<size_t>(a.olabel) <= c) ++letters[static_cast<size_t>(a.olabel - 1)];
    return true;
  }
  // The user name took the first k letters, then part of the rest.
  const int32_t k = (leading - 1) / 2;
  // Either label of a split gives the same k, as 5 and 6 both yield 2. For "joann doe" and "jadoe"
  // the labels run 5, 6, 2, 2, 2, giving the parts jo, ann, doe with counts 1, 1, 3.
  const std::string& first = words[0];
  std::string middle = first.substr(static_cast<size_t>(k));
  letters.assign(3, 0);
  for (const FSMArc& a : arcs) {
    if (a.olabel == 2) ++letters[2];
    else if (a.olabel == 2 * k + 1) ++letters[0];
    else {
      ++letters[1];
      // At this k the second piece came from anyLetter, so the letter actually read becomes the
      // middle part instead of the first word's last letter.
      if (k == static_cast<int32_t>(first.size()) - 1) middle = std::string(1, static_cast<char>(a.ilabel));
    }
  }
  parts = {first.substr(0, static_cast<size_t>(k)), middle, words[1]};
  return true;
}
