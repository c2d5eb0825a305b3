// The output labels of a best path as label tokens.

#include <iostream>
#include <string>
#include <vector>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "oldmlfe/fsm2word.h"

// Turns the best path of a machine into a flat list of label tokens; readPaths asks for one list
// from the lexical path and one from the phonetic path. fsmToTokens follows the path arc by arc
// and sorts the output labels into boundaries, punctuation, accent markers, parts of speech and
// orthography. Where an arc's input label is the placeholder, the next converted text region goes
// through regionToTokens, so escapes and transcriptions come back in at their place. The list
// starts and ends with a word boundary, which tokensToWords needs to keep its two lists in step.
void aPathReader::regionToTokens(const aTextRegion& region, const char* text, aLabelTokenList& list) {
  if (region.kind == TEXT_ESCAPE) {
    list.push_back({text, Escape});
  } else if (region.kind == TEXT_PRONUNC) {
    std::string inner(text);
    // Without "\(" and "\)"; a one-character text keeps its character.
    if (inner.size() > 1) inner = inner.size() >= 4 ? inner.substr(2, inner.size() - 4) : std::string();
    list.push_back({inner, Transcription});
  }
}

void aPathReader::note(const char* text) const {
  if (trace) std::cerr << "[fsm2word.fsmToTokens] " << text << '\n';
}

void aPathReader::fsmToTokens(FSM* machine, aLabelTokenList& list) {
  FSMStatus status{};
  auto lastIs = [&](aLabelTokenKind kind) { return !list.empty() && list.back().kind == kind; };
  list.push_back({"", WordBoundary});
  note("WordBoundary pushed [start].");
  std::vector<aTextRegion*> chunk;
  // The regions are gathered in order once per call, so the lexical and the phonetic walk both
  // start again from the first region.
  context.regions.forEachRegion([&](aTextRegion& r) { chunk.push_back(&r); });
  std::size_t nextRegion = 0;
  const aBuiltinLabels& b = context.builtins;
  const int32_t punctuation[] = {b.minorBoundary,        b.majorBoundary,       b.intermediateBoundary,
                                 b.accentualBoundary,    b.exclamationBoundary, b.questionBoundary};
  const int32_t markers[] = {b.accentedMarker, b.unaccentedMarker, b.cliticizedMarker};
  // A built-in label that the label set lacks stays undefinedLabel and must not match, hence the
  // extra test.
  auto isOneOf = [](int32_t label, const auto& labels) {
    for (int32_t l : labels)
      if (l != undefinedLabel && l == label) return true;
    return false;
  };
  // The first arc of a state is the one followed, so the machine must already be reduced to a
  // single path. The walk ends at state -1 or at a state without arcs.
  for (int32_t state = machine->cls->start(machine, &status); state != -1;) {
    const FSMArc* arcs = nullptr;
    if (machine->cls->arcs(machine, state, &arcs, &status) <= 0) break;
    const FSMArc arc = arcs[0];
    // Moved on before the label tests, so that the `continue` statements below cannot repeat the
    // same arc.
    state = arc.nextstate;
    const FSMLabelToString* entry = arc.olabel != 0 ? LookUpLabelString(arc.olabel, context.labels) : nullptr;
    if (arc.olabel != 0 && (entry == nullptr || entry->text == nullptr)) {
      messages.addMessage(aMessage(43003, warningSeverity,
                                   "[fsm2word.fsmToTokens] Can't find character rendition of the label %(1).",
                                   TTS_HERE, SignedImage(arc.olabel)));
      continue;
    }
    if (trace && entry != nullptr)
      std::cerr << "[fsm2word.fsmToTokens] lexlts = {label = " << arc.olabel << ", " << entry->text << "}\n";
    // Comes before the test for an empty output label, so a placeholder arc without output still
    // brings in its region. Unconverted regions are stepped over, and `nextRegion` goes past the
    // one used, so no region is inserted twice.
    if (arc.ilabel == context.placeholderLabel) {
      while (nextRegion < chunk.size() && !chunk[nextRegion]->converted) ++nextRegion;
      if (nextRegion < chunk.size()) {
        const aTextRegion& region = *chunk[nextRegion++];
        regionToTokens(region, context.text.text(region.offset), list);
        if (trace)
          std::cerr << "[fsm2word.fsmToTokens] Escape \"" << context.text.text(region.offset) << "\" inserted.\n";
      }
    }
    if (arc.olabel == 0) continue;
    const std::string text = entry->text;
    if (arc.olabel == b.wordBoundary) {
      if (!lastIs(WordBoundary)) {
        list.push_back({"", WordBoundary});
        note("WordBoundary pushed [output label is word boundary label].");
      }
    } else if (isOneOf(arc.olabel, punctuation)) {
      // Punctuation stands as a word of its own: letters "a" followed by a comma label give
      // Orthography, WordBoundary, Punctuation, WordBoundary.
      if (!list.empty() && !lastIs(WordBoundary)) {
        list.push_back({"", WordBoundary});
        note("WordBoundary pushed [output label is punctuation].");
      }
      list.push_back({text, Punctuation});
      note("Punctuation pushed.");
      list.push_back({"", WordBoundary});
      note("WordBoundary pushed [output label is word boundary label].");
    } else if (isOneOf(arc.olabel, markers)) {
      list.push_back({text, AccentMarker});
      note("AccentMarker pushed.");
    } else {
      const bool single = text.size() == 1;
      // With one-byte characters, a label text that is not one character long is taken as a part
      // of speech. One-character labels, and all labels in two-byte mode, count as such when the
      // parts list holds them.
      const bool partOfSpeech = (!context.twoByteCharacters && !single) ||
                                ((context.twoByteCharacters || single) && context.parts.contains(arc.olabel));
      if (partOfSpeech) {
        list.push_back({"{" + text + "}", PartOfSpeech});
        note("PartOfSpeech pushed.");
      } else {
        // In two-byte mode a text of more than two bytes is braced, which keeps it apart from the
        // characters it is joined to.
        const std::string piece = context.twoByteCharacters && text.size() > 2 ? "{" + text + "}" : text;
        // Letters arrive one label at a time: "c", "a", "t" grow into one token "cat". A token of
        // another kind in between starts a new one.
        if (lastIs(Orthography)) {
          list.back().text += piece;
          note("Text appended.");
        } else {
          list.push_back({piece, Orthography});
          note("Orthography pushed.");
        }
      }
    }
  }
  if (!lastIs(WordBoundary)) {
    list.push_back({"", WordBoundary});
    note("WordBoundary pushed [end].");
  }
  std::free(status.message);
}
