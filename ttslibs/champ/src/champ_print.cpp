// The trace form of one record of the amplitude profile.

#include <ostream>

#include "champ/champ.h"
#include "champ_support.h"

// Writes one record as a single line to the trace stream. Times and neighbour fields are printed
// for every record, the other fields only when their condition holds.
void aChamp::printRecord(const anAmpInfo& record) const {
  std::ostream& out = *traceField;
  // Boundary records carry no phoneme and show a blank, as does a phoneme without a definition.
  const char symbol = record.phoneme != nullptr && record.phoneme->definitionField != nullptr
                          ? record.phoneme->definitionField->symbol()
                          : ' ';
  out << "anAmpInfo '" << symbol << "', start: " << record.start << " mid: " << record.mid
      << " end " << record.end;
  if (record.attr != 0) out << ", attr: " << record.attr;
  if (record.skip != 0) out << ", skip";
  if (record.stress != 1) out << ", stress";
  if (record.final != 0) out << ", final";
  if (record.w_bound != 0) out << ", w_bound";
  if (record.phr_bound != 0) out << ", phr_bound";
  if (record.funcw != 0) out << ", funcw";
  out << ", c_left " << record.c_left << ", c_right " << record.c_right << ", v_left "
      << record.v_left << ", v_right " << record.v_right << '\n';
}
