// The signature parser: cutting mixed segments, the lattice of groupings
// and symbols per component, its best reading through the language model,
// the verdict and the demotion of names that do not fit the sender.

#include "emupp/sig_parser.h"

#include <cstring>
#include <new>

#include "emupp/sig_dictionary.h"
#include "emupp/sig_matcher.h"
#include "emupp/sig_post.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmstates.h"
#include "tokenize/tokenize_data_block.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Owns the machine being built and borrows the status. State numbers are those that addstates()
// returns for one new state at a time.
struct aSigBlockParser::aLattice {
  anOwnedMachine fsm;
  FSMStatus* status;
  int32_t state() { return fsm->cls->addstates(fsm.get(), 1, status); }
  void arc(int32_t from, int32_t input, int32_t output, float cost, int32_t to) {
    const FSMArc a{input, output, cost, to};
    fsm->cls->addarcs(fsm.get(), from, &a, 1, status);
  }
};

// Rebuilds the spacing from the columns, where end is inclusive: an end of 4 and a next start of 8
// give 8 - 4 - 1 = 3 blanks. Touching or overlapping segments still get one blank. The count must
// be at least 1.
std::string JoinedText(const std::vector<aLineSegment>& segments, size_t first, size_t count) {
  std::string text = segments[first].text;
  for (size_t i = first + 1; i < first + count; ++i) {
    const int32_t blanks = segments[i].start - segments[i - 1].end - 1;
    text.append(static_cast<size_t>(blanks > 0 ? blanks : 1), ' ');
    text += segments[i].text;
  }
  return text;
}

aSigBlockParser::aSigBlockParser(FSM** languageModel, const aSigDictionary* dictionaries,
                                 const char* senderAddress, aSigBlockMatcher* matcher,
                                 bool verbose, aMessageList* messages,
                                 aTokenizeDataBlock* workBlock)
    : languageModel(languageModel), dictionaries(dictionaries), matcher(matcher),
      verbose(verbose), messages(messages), workBlock(workBlock) {
  // The sender field stays unset when there is no address or the rule does not accept it; run()
  // then looks for one in the segments.
  std::string user;
  if (senderAddress != nullptr && matcher->transduce(sigEmailUname, senderAddress, user))
    senderField = std::move(user);
}

// Adjusts all components before parsing, because the lattice reads the costs that
// adjustConComponent() fills in. False means either a fatal error or a block that is judged not to
// be a signature.
bool aSigBlockParser::run(std::vector<aConComponent>& components) {
  if (!senderField) {
    std::string user;
    // The first segment that the rule accepts supplies the field; once it is set, the test
    // short-circuits and later segments are not tried.
    for (const aConComponent& c : components)
      for (const aLineSegment& s : c.segments)
        if (!senderField && matcher->transduce(sigEmailUname, s.text, user)) senderField = user;
  }
  for (aConComponent& c : components)
    if (!adjustConComponent(c)) {
      PostSigMessage(messages, 36220, errorSeverity,
                     "emupp: adjustConComponent(): returned fatal error ");
      return false;
    }
  return parseComponents(components);
}

// Cuts a mixed segment at commas, then costs it, and cuts at blanks if costing fails. The size is
// read again on each turn, so fragments inserted after k are visited and costed in their turn.
bool aSigBlockParser::adjustConComponent(aConComponent& component) {
  std::vector<int32_t> positions;
  for (size_t k = 0; k < component.segments.size(); ++k) {
    if (matcher->match(sigMisc1, component.segments[k].text)) {
      if (!getSplitPos(component.segments[k].text, ",", positions)) {
        PostSigMessage(messages, 36211, errorSeverity,
                       "emupp: adjustConComponent(): getSplitPos(): returned fatal error ");
        return false;
      }
      // A single position means one piece, so there is nothing to cut. After a cut, k names the
      // first fragment, which is the one costed next.
      if (positions.size() >= 2 && !splitConComponent(component, k, positions)) {
        PostSigMessage(messages, 36212, errorSeverity,
                       "emupp: adjustConComponent(): splitConComponent(): returned fatal error ");
        return false;
      }
    }
    if (calcost(component.segments[k].text, component.segments[k].costs)) continue;
    if (!getSplitPos(component.segments[k].text, " ", positions)) {
      PostSigMessage(messages, 36213, errorSeverity,
                     "emupp: adjustConComponent(): getSplitPos(): returned fatal error ");
      return false;
    }
    // Empty for a text of nothing but blanks, and also after the overflow in getSplitPos(). The
    // segment then stays in place, and the walk goes on.
    if (positions.empty()) {
      PostSigMessage(messages, 36216, warningSeverity,
                     "emupp: Warning: calcost() returns false but cannot split: %(1)",
                     component.segments[k].text);
      continue;
    }
    if (positions.size() >= 2 && !splitConComponent(component, k, positions)) {
      PostSigMessage(messages, 36214, errorSeverity,
                     "emupp: adjustConComponent(): splitConComponent(): returned fatal error ");
      return false;
    }
    // Only the first fragment is retried here; the others get their turn as k advances. A second
    // failure draws a warning and keeps the segment.
    if (!calcost(component.segments[k].text, component.segments[k].costs))
      PostSigMessage(messages, 36215, warningSeverity,
                     "emupp: Warning: calcost() still returns false even after having been tried "
                     "again: %(1)",
                     component.segments[k].text);
  }
  return true;
}

// Collects the offsets where pieces begin, so delimiters stay at the tail of the piece before
// them. With "," the text "a, b" gives 0 and 2, which splitConComponent() trims to "a," and "b".
bool aSigBlockParser::getSplitPos(std::string_view text, const char* delimiters,
                                  std::vector<int32_t>& positions) {
  positions.clear();
  const bool blankFirst = delimiters[0] == ' ';
  // strchr() also finds the terminating null, so a null byte in the text has to be ruled out
  // first.
  auto isDelimiter = [&](char c) { return c != '\0' && std::strchr(delimiters, c) != nullptr; };
  try {
    for (size_t i = 0; i < text.size();) {
      while (i < text.size() && isDelimiter(text[i])) ++i;
      if (i >= text.size()) break;
      // Keeps digit groups parted by one blank together: in "555 1234" the piece at 4 has digits
      // at 2 and 4, so no cut is recorded. With two blanks, offset i - 2 holds a blank and the cut
      // is made.
      const bool keepsWithPrevious = blankFirst && i >= 2 && IsDigit(text[i - 2]) && IsDigit(text[i]);
      if (!keepsWithPrevious) {
        if (positions.size() == 1024) {
          PostSigMessage(messages, 36205, warningSeverity,
                         "emupp: Warning: posbuf[1024] overflow.  Do nothing! ");
          // An empty list with a true return tells the caller to leave the segment whole.
          positions.clear();
          return true;
        }
        positions.push_back(static_cast<int32_t>(i));
      }
      while (i < text.size() && !isDelimiter(text[i])) ++i;
    }
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36206, errorSeverity, "emupp: Cannot allocate memory! ");
    return false;
  }
  return true;
}

// Replaces segment k by its trimmed pieces, on the same row and with their own columns. For start
// 10, text "ab  cd" and positions 0 and 4, the pieces cover columns 10 to 11 and 14 to 15. Their
// costs are left for adjustConComponent() to compute.
bool aSigBlockParser::splitConComponent(aConComponent& component, size_t k,
                                        const std::vector<int32_t>& positions) {
  try {
    const aLineSegment old = component.segments[k];
    std::vector<aLineSegment> fragments;
    for (size_t i = 0; i < positions.size(); ++i) {
      auto from = static_cast<size_t>(positions[i]);
      size_t to = i + 1 < positions.size() ? static_cast<size_t>(positions[i + 1]) : old.text.size();
      while (from < to && old.text[from] == ' ') ++from;
      while (to > from && old.text[to - 1] == ' ') --to;
      if (from == to) continue;
      aLineSegment s;
      s.row = old.row;
      s.start = old.start + static_cast<int32_t>(from);
      s.end = old.start + static_cast<int32_t>(to) - 1;
      s.text = old.text.substr(from, to - from);
      fragments.push_back(std::move(s));
    }
    // With only blank pieces the old segment stays, so the component does not lose it.
    if (fragments.empty()) return true;
    component.segments.erase(component.segments.begin() + static_cast<std::ptrdiff_t>(k));
    component.segments.insert(component.segments.begin() + static_cast<std::ptrdiff_t>(k),
                              fragments.begin(), fragments.end());
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36207, errorSeverity, "emupp: Cannot allocate memory! ");
    return false;
  }
  return true;
}

// Segments may be grouped only within one row, and only if neither is a comma list that the rule
// accepts. The comma search comes first and spares the costlier match for texts without one.
bool aSigBlockParser::joinable(const aLineSegment& x, const aLineSegment& y) {
  auto listLike = [&](const aLineSegment& s) {
    return s.text.find(',') != std::string::npos && matcher->match(sigThreeWord, s.text);
  };
  return x.row == y.row && !listLike(x) && !listLike(y);
}

// Adds one arc per usable symbol for the group of count segments from first on. The input label
// packs group size and symbol together, and labelComponent() unpacks it; the output label is the
// bare symbol that the language model reads.
void aSigBlockParser::addArcs(aLattice& lattice, int32_t a, int32_t b, const aConComponent& c,
                              size_t first, size_t count) {
  int32_t wideBlanks = 0;
  for (size_t i = first + 1; i < first + count; ++i) {
    const int32_t blanks = c.segments[i].start - c.segments[i - 1].end - 1;
    // Only blanks beyond the first in a gap count: gaps of 1 and 4 blanks give 0 + 3 = 3, hence a
    // gap cost of 0.06.
    if (blanks > 1) wideBlanks += blanks - 1;
  }
  const double gapCost = 0.02 * wideBlanks;
  aSigCosts joined;
  const aSigCosts* costs = &c.segments[first].costs;
  if (count > 1) {
    std::string text;
    try {
      text = JoinedText(c.segments, first, count);
    } catch (const std::bad_alloc&) {
      PostSigMessage(messages, 36210, errorSeverity, "emupp: Cannot allocate memory! ");
      return;
    }
    // A joined text that cannot be costed gets no arc, which rules out this grouping but leaves
    // the others.
    if (!calcost(text, joined)) return;
    costs = &joined;
  }
  const auto n = static_cast<int32_t>(count);
  for (int32_t s = 0; s <= sigShortSymbol; ++s) {
    const float cost = (*costs)[static_cast<size_t>(s)];
    const int32_t input = (n - 1) * labelStride + s;
    if (cost < 0.0f || input == 0) continue;  // no arc is ever an epsilon
    // The cost is scaled by group size, so that a merge is not cheaper just for using fewer arcs.
    // Two segments with a joined cost of 0.5 and a gap cost of 0.06 weigh 1.06.
    lattice.arc(a, input, s, static_cast<float>(n * cost + gapCost), b);
  }
}

// Lays out the ways to cut the run into consecutive groups between states a and b. Three segments
// give four readings: 1+1+1, 1+2, 2+1 and 3.
void aSigBlockParser::addPaths(aLattice& lattice, int32_t a, int32_t b, const aConComponent& c,
                               size_t first, size_t count) {
  // The number of groupings doubles with each further segment, so a run longer than maximumMerge
  // gets a single chain of one-segment groups.
  if (count > static_cast<size_t>(maximumMerge)) {
    int32_t from = a;
    for (size_t i = 0; i < count; ++i) {
      const int32_t to = i + 1 < count ? lattice.state() : b;
      addArcs(lattice, from, to, c, first + i, 1);
      from = to;
    }
    return;
  }
  // Fixes a first group of g segments up to a new state and recurses on the rest; the undivided
  // group is added after the loop.
  for (size_t g = 1; g < count; ++g) {
    const int32_t d = lattice.state();
    addArcs(lattice, a, d, c, first, g);
    addPaths(lattice, d, b, c, first + g, count - g);
  }
  addArcs(lattice, a, b, c, first, count);
}

// Cuts the row, with last inclusive, into runs of joinable neighbours. All readings pass through
// the one state between two runs, so no group crosses that border.
void aSigBlockParser::addRow(aLattice& lattice, int32_t a, int32_t b, const aConComponent& c,
                             size_t first, size_t last) {
  size_t runStart = first;
  for (size_t i = first; i <= last; ++i) {
    if (i < last && joinable(c.segments[i], c.segments[i + 1])) continue;
    const int32_t to = i < last ? lattice.state() : b;
    addPaths(lattice, a, to, c, runStart, i - runStart + 1);
    a = to;
    runStart = i + 1;
  }
}

// Turns the component into a lattice, composes it with the language model and writes the best
// path's symbols back, merging segments that the path groups. Without a model or a path the
// symbols stay -1, and the result is still true.
bool aSigBlockParser::labelComponent(aConComponent& component) {
  std::vector<aLineSegment>& segments = component.segments;
  for (aLineSegment& s : segments) s.symbol = -1;
  if (segments.empty()) return true;
  FSMStatus* status = &workBlock->status;
  aLattice lattice{anOwnedMachine(FSMNew(FSMTrans, &FSMBasicClass, status), {status}), status};
  if (lattice.fsm == nullptr) {
    PostSigMessage(messages, 36219, errorSeverity, "emupp: Cannot allocate memory! ");
    return false;
  }
  int32_t current = lattice.state();
  lattice.fsm->cls->setstart(lattice.fsm.get(), current, status);
  for (size_t first = 0; first < segments.size();) {
    size_t last = first;
    while (last + 1 < segments.size() && segments[last + 1].row == segments[first].row) ++last;
    if (first > 0) {
      // Rows are linked by a separator arc of cost 0, so the model sees the row break and no group
      // spans two rows.
      const int32_t next = lattice.state();
      lattice.arc(current, sigRowSeparator, sigRowSeparator, 0.0f, next);
      current = next;
    }
    const int32_t end = lattice.state();
    addRow(lattice, current, end, component, first, last);
    current = end;
    first = last + 1;
  }
  lattice.fsm->cls->setfinal(lattice.fsm.get(), current, 0.0f, status);

  std::vector<FSMArc> arcs;
  // Read through the outer pointer on each call, so a machine put there after construction is
  // picked up.
  FSM* model = languageModel != nullptr ? *languageModel : nullptr;
  if (model != nullptr) {
    anOwnedMachine composition(FSMCompose(lattice.fsm.get(), model, 0, status), {status});
    anOwnedMachine best(composition != nullptr ? FSMBestPath(composition.get(), status) : nullptr, {status});
    // The walk below follows the first arc of each state, and removing epsilons leaves it only
    // arcs that carry a label.
    anOwnedMachine path(best != nullptr ? FSMRmEpsilon(best.get(), 0, status) : nullptr, {status});
    FSM* p = path.get();
    const int32_t n = p != nullptr ? FSMNumStates(p, status) : 0;
    for (int32_t state = n > 0 ? p->cls->start(p, status) : -1, steps = 0; state >= 0 && steps < n;
         ++steps) {
      const FSMArc* out = nullptr;
      if (p->cls->arcs(p, state, &out, status) <= 0) break;
      // Copied, because out points into the path machine, which is released at the end of this
      // block.
      arcs.push_back(out[0]);
      state = out[0].nextstate;
    }
  }
  size_t index = 0;
  for (const FSMArc& a : arcs) {
    if (index >= segments.size()) break;
    const int32_t symbol = a.ilabel % labelStride;
    // Undoes the packing in addArcs(): an input label of labelStride + 3 means symbol 3 over a
    // group of 2 segments.
    const auto n = static_cast<size_t>(a.ilabel / labelStride + 1);
    // Row separators use up no segment, so index stays where it is.
    if (symbol == 0 || symbol >= sigRowSeparator) continue;
    if (n > segments.size() - index) break;  // a model that reads past the segments
    if (n > 1) {
      aLineSegment merged;
      try {
        merged.text = JoinedText(segments, index, n);
      } catch (const std::bad_alloc&) {
        PostSigMessage(messages, 36209, errorSeverity, "emupp: Cannot allocate memory! ");
        return false;
      }
      merged.row = segments[index].row;
      merged.start = segments[index].start;
      merged.end = segments[index + n - 1].end;
      calcost(merged.text, merged.costs);
      // The merged segment takes the group's first slot and the rest are erased, so index + 1 is
      // again the next unread segment.
      segments[index] = std::move(merged);
      segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(index + 1),
                     segments.begin() + static_cast<std::ptrdiff_t>(index + n));
    }
    // Taken from the output side, which is the model's answer; the input label served only for the
    // group size and the skip test.
    segments[index].symbol = a.olabel;
    ++index;
  }
  if (index < segments.size())
    PostSigMessage(messages, 36217, warningSeverity, "emupp: Warning: not enough symbols! ");
  return true;
}

bool aSigBlockParser::verdict(const std::vector<aConComponent>& components) const {
  std::array<bool, 11> seen{};
  int64_t misc = 0, other = 0;
  for (const aConComponent& c : components) {
    bool inMisc = false;
    for (const aLineSegment& s : c.segments) {
      if (s.symbol >= 0 && s.symbol <= sigShortSymbol) seen[static_cast<size_t>(s.symbol)] = true;
      // A continued segment counts as miscellaneous only when it follows such a segment in the
      // same component. Unlabelled segments, with symbol -1, count on the other side.
      inMisc = s.symbol == sigMiscSymbol || (inMisc && s.symbol == sigContinued);
      (inMisc ? misc : other) += s.end - s.start + 1;
    }
  }
  int32_t kinds = 0;
  for (int32_t s = sigEmailSymbol; s <= sigPostalSymbol; ++s) kinds += seen[static_cast<size_t>(s)];
  return kinds >= 2 && misc + other > 0 && static_cast<double>(misc) / static_cast<double>(misc + other) <= 0.4;
}

// Acts only when there are several names and a known sender field. If none of the names resembles
// the field, all are kept, so at least one name survives.
void aSigBlockParser::demoteNames(std::vector<aConComponent>& components) {
  std::vector<aLineSegment*> names;
  for (aConComponent& c : components)
    for (aLineSegment& s : c.segments)
      if (s.symbol == sigNameSymbol) names.push_back(&s);
  if (names.size() <= 1 || !senderField) return;
  std::vector<aLineSegment*> misfits;
  for (aLineSegment* s : names)
    if (nameSimilarity(s->text, *senderField) == 0) misfits.push_back(s);
  if (misfits.empty() || misfits.size() == names.size()) return;
  // Symbols change only after the lists are complete, so running out of memory earlier leaves all
  // names as they were.
  for (aLineSegment* s : misfits) s->symbol = sigMiscSymbol;
}

bool aSigBlockParser::parseComponents(std::vector<aConComponent>& components) {
  for (aConComponent& c : components)
    if (!labelComponent(c)) return false;
  // Taken before the two steps below: verdict() resolves continued segments itself, and demoted
  // names would otherwise raise the miscellaneous share.
  const bool signature = verdict(components);
  // Going left to right lets a chain of continued segments inherit the symbol in front of it. The
  // first segment has no predecessor and keeps its own.
  for (aConComponent& c : components)
    for (size_t i = 1; i < c.segments.size(); ++i)
      if (c.segments[i].symbol == sigContinued) c.segments[i].symbol = c.segments[i - 1].symbol;
  try {
    demoteNames(components);
  } catch (const std::bad_alloc&) {
    // Demotion is optional, so the verdict stands even if it runs out of memory.
    PostSigMessage(messages, 36218, errorSeverity, "emupp: Cannot allocate memory! ");
  }
  return signature;
}
