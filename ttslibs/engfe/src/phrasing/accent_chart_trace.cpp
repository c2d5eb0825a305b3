// The chart trace: one line per filled cell with each analysis's text,
// category, name, score, children and accent bits.
#include <ostream>
#include <string>

#include "cppbase/exception.h"
#include "engfe/phrasing/accent_assignment.h"

// Writes the filled cells of one stretch to the trace, with tags turned into readable names.
// buildChart calls printChart after the noun phrases are marked and before the entries are
// recycled, so the children and words it follows are still valid. A tag that is neither K_UNSET
// nor within the table raises an error instead of printing.
const char *ChartTagImage(int Tag) {
  if (Tag == K_UNSET) return "UNSET";
  if (Tag < 0 || Tag >= PartOfSpeechTagCount)
    anException(valueError, aMessage(37004, fatalErrorSeverity,
                                     "[prt_util.getParts]  Part is %(1), but must be in the range 0 .. %(2) or else "
                                     "must be K_UNSET (%(3)).",
                                     TTS_HERE, std::to_string(Tag), std::to_string(PartOfSpeechTagCount - 1),
                                     std::to_string(static_cast<int>(K_UNSET))))
        .raise();
  return PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(Tag));
}

void engaccnt::printChart(uint32_t Positions) {
  for (uint32_t i = 0; i < Positions; ++i) {
    // Longer cells were not filled for this stretch and may hold pointers from an earlier one, so
    // the loop stops at the longest parsed length.
    for (uint32_t j = i + 1; j <= i + maxContentRun && j <= Positions; ++j) {
      const ChartEntry *entry = getChart(i, j);
      if (entry == nullptr) continue;
      trace << "Chart " << i << ", " << j << ": ";
      for (; entry != nullptr; entry = entry->next) {
        trace << '[';
        if (entry->text != nullptr)
          trace << (entry->textKind == WrittenText ? "exa:" : entry->textKind == LowerCaseText ? "ci:" : "lem:")
                << entry->text << ' ';
        if (entry->category != NoChartCategory)
          trace << ChartTagImage(static_cast<int8_t>(entry->category)) << '!' << static_cast<int>(entry->subcategory)
                << ' ';
        if (entry->name != nullptr) trace << "sem:" << entry->name << ' ';
        if (entry->score != 0) trace << "sco:" << entry->score << ' ';
        // Only joined entries have two children; the number printed between the words is the
        // position where they meet.
        if (entry->left != nullptr && entry->right != nullptr) {
          if (entry->firstWord != nullptr)
            trace << '<' << entry->firstWord->orthography << ',' << entry->left->end << ','
                  << entry->lastWord->orthography << '>';
          else
            trace << '<' << entry->lastWord->orthography << '>';
        }
        trace << " {";
        // Runs from the highest bit down so that the digits follow word order: "dog food" with the
        // accent on "dog" prints 10.
        for (uint32_t bit = entry->end - entry->start; bit-- > 0;) trace << (((entry->accentBits >> bit) & 1) ? '1' : '0');
        trace << "}] ";
      }
      trace << '\n';
    }
  }
  trace.flush();
}
