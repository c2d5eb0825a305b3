/*
 * Writes the Italian data files into one folder: four text files first, then a machine for each
 * name in ItalianMachineNames. It stops at the first file that cannot be written, puts the reason
 * in Problem and leaves the earlier files in place. The functions that hold out words also live
 * here, and must be run on the entries before the kit is written if those words are not to be
 * learnt from.
 */
#include "itadata/italian_kit.h"

#include <filesystem>
#include <fstream>

#include "itadata/italian_labels.h"
#include "itadata/italian_noun_genders.h"
#include "itadata/italian_pronunciation.h"
#include "itadata/italian_text_machines.h"

// WriteItalianKit compares these names as strings; one that matches none of its cases gets the
// identity machine without a warning.
const std::vector<std::string> &ItalianMachineNames() {
  static const std::vector<std::string> theNames = {
      "inputnorm.fsm", "ed.fsm",       "textprepro.fsm", "s2l.fsm",     "numdisamb.fsm",
      "homrule1.fsm",  "homrule2.fsm", "homrule3.fsm",   "homrule4.fsm", "homrule5.fsm",
      "accent.fsm",    "abbrdisamb.fsm", "swb.fsm",      "l2p.fsm"};
  return theNames;
}

// Evenly spaced indices in rising order, starting half a step in: Size 10 and Count 3 give step 3
// and the indices 1, 4 and 7. Empty when Count is 0 or Size is below twice Count.
std::vector<std::size_t> HeldOutIndices(std::size_t Size, std::size_t Count) {
  std::vector<std::size_t> indices;
  if (Count == 0 || Size < 2 * Count) return indices;
  const std::size_t step = Size / Count;
  for (std::size_t i = step / 2; i < Size && indices.size() < Count; i += step) indices.push_back(i);
  return indices;
}

void HoldOutItalianWords(std::vector<anItalianEntry> &Entries, std::size_t Count,
                         std::vector<anItalianEntry> &HeldOut) {
  // Cleared before the early return, so a list too short to split gives an empty set and leaves
  // Entries as it was.
  HeldOut.clear();
  const std::vector<std::size_t> indices = HeldOutIndices(Entries.size(), Count);
  if (indices.empty()) return;
  std::vector<anItalianEntry> kept;
  kept.reserve(Entries.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    // One position in indices is enough because they rise.
    if (next < indices.size() && indices[next] == i) {
      HeldOut.push_back(std::move(Entries[i]));
      ++next;
    } else kept.push_back(std::move(Entries[i]));
  }
  Entries = std::move(kept);
}

namespace {

bool WriteText(const std::string &Path, const std::string &Text, std::string &Problem) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Text;
  // The text may still sit in the stream's buffer, so a full disk can show up as late as the
  // flush. A file that could not be opened fails here too.
  if (!out.flush()) {
    Problem = "cannot write " + Path;
    return false;
  }
  return true;
}

}  // namespace

bool WriteItalianKit(const std::vector<anItalianEntry> &Entries, const std::string &PhonemeDefinitions,
                     const std::string &Folder, std::string &Problem) {
  std::error_code error;
  // The error is not looked at: a folder that cannot be made shows up when the first file fails to
  // open.
  std::filesystem::create_directories(Folder, error);
  const std::string single = Folder + "/" + italianSingleFilePrefix;
  if (!WriteText(single + ".lab", ItalianLabelFileText(), Problem)) return false;
  if (!WriteText(single + ".parts", "POS:num\n", Problem)) return false;
  std::string abbreviations;
  for (const anItalianAbbreviation &a : ItalianAbbreviations()) {
    // The file holds only abbreviations that end in a period (the module
    // refuses others with a warning); "sig.ra" and the like are read by the
    // text machines alone.
    if (a.written.back() != '.') continue;
    abbreviations += a.written + "\n";
    // Sentence starts are written with a capital.
    std::string capital = a.written;
    // Taking away 32 turns 'a' (97) into 'A' (65), so an abbreviation has to begin with a
    // lower-case letter.
    capital[0] = static_cast<char>(capital[0] - 32);
    abbreviations += capital + "\n";
    // And all in capitals, as "OO.SS." is written.
    std::string capitals = a.written;
    for (char &c : capitals)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    // With a single letter before the period both forms are the same, and the line would be
    // written twice.
    if (capitals != capital) abbreviations += capitals + "\n";
  }
  if (!WriteText(single + ".abbrev", abbreviations, Problem)) return false;
  if (!WriteText(single + ".phondef", PhonemeDefinitions, Problem)) return false;

  const std::string machines = Folder + "/" + italianFilePrefix;
  auto write = [&](const std::string &Name, const aMachineDraft &Machine) {
    if (Machine.write(machines + Name)) return true;
    Problem = "cannot write " + machines + Name;
    return false;
  };
  const aMachineDraft identity = ItalianIdentity();
  for (const std::string &name : ItalianMachineNames()) {
    bool written = true;
    if (name == "inputnorm.fsm") written = write(name, ItalianInputNormalizer());
    else if (name == "numdisamb.fsm") written = write(name, ItalianRangeJoiner());
    else if (name == "s2l.fsm") written = write(name, ItalianSurfaceToLexical(LearnItalianNounGenders(Entries)));
    else if (name == "l2p.fsm") {
      anItalianPronunciationStatistics statistics;
      written = write(name, ItalianPronunciationMachine(Entries, statistics));
    } else written = write(name, identity);
    if (!written) return false;
  }
  return true;
}
