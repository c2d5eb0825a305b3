// The parts file and the built-in labels.

#include "oldmlfe/mlparts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"

namespace {

// Resolves the names in a parts file and a fixed set of boundary and marker texts to the numeric
// labels of a label set. ReadPartsFile loads the whole file and passes its bytes to
// ParsePartsText, which gives back a sorted list that contains() can search. retrieveBuiltins
// looks up its texts by table instead. Missing names are mostly reported as warnings or left
// undefined, but an unreadable parts file or a missing word boundary raises a fatal error.
void Inform(aMessageList& messages, uint16_t number, const std::string& text, std::string a, std::string b = {},
            std::string c = {}, std::string d = {}) {
  messages.addMessage(aMessage(number, informationSeverity, text, TTS_HERE, std::move(a), std::move(b),
                               std::move(c), std::move(d)));
}

// The cast keeps bytes from 0x80 up out of the separators, since a signed char would make them
// negative and so less than a space.
bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; }

}  // namespace

// Relies on labels being sorted, as ParsePartsText leaves them; a label appended later without
// sorting could be missed.
bool aPartsLabels::contains(int32_t label) const { return std::binary_search(labels.begin(), labels.end(), label); }

aPartsLabels ParsePartsText(std::string_view text, const FSMLabelSet* set, aMessageList& messages) {
  aPartsLabels parts;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    // Separators at the end of the text leave an empty name, which must not be counted or looked
    // up.
    if (start == i) break;
    // Counts unknown names too, so it can exceed the size of labels: three names with one missing
    // from the set give names 3, two labels and one warning.
    ++parts.names;
    const std::string name(text.substr(start, i - start));
    const FSMStringToLabel* entry = LookUpStringLabel(name.c_str(), set);
    // When a name maps to several labels, only the first is taken.
    if (entry != nullptr && entry->count > 0)
      parts.labels.push_back(entry->labels[0]);
    else
      messages.addMessage(aMessage(43506, warningSeverity, "[ReadPartsFile] Cannot find part label \"%(1)\".",
                                   TTS_HERE, name));
  }
  std::sort(parts.labels.begin(), parts.labels.end());
  return parts;
}

aPartsLabels ReadPartsFile(const aString& path, const FSMLabelSet* set, uint32_t debugFlags, aMessageList& messages) {
  const bool trace = (debugFlags & labelSetupTrace) != 0;
  if (trace) Inform(messages, 43502, "[Re%(a)adPartsFile] Reading parts file \"%(1)\"...", path.text());
  // A pipe, a folder or a device is refused (15106) without waiting on it;
  // the size is the opened file's.
  uint32_t size = 0;
  std::FILE* file = OpenDataFile(path, &size);
  if (file == nullptr)
    anException(pathOpenError,
                aMessage(43503, fatalErrorSeverity,
                         "[Re%(a)adPartsFile]  The fopen for parts file \"%(1)\" with mode \"rb\" failed with errno "
                         "%(2).",
                         TTS_HERE, path.text(), SignedImage(errno)))
        .raise();
  std::string bytes(size, '\0');
  const std::size_t got = std::fread(bytes.data(), 1, size, file);
  // Saved before fclose, which may change errno, so that the error below reports the read.
  const int readError = errno;
  std::fclose(file);
  if (trace)
    Inform(messages, 43504,
           "[Re%(a)adPartsFile] Requested %(1) byte(s) from parts file \"%(2)\"; fread read %(3) byte(s).",
           UnsignedImage(size), path.text(), UnsignedImage(static_cast<uint32_t>(got)));
  // A short read would leave part labels out unnoticed.
  if (got < size)
    anException(IOError, aMessage(43505, fatalErrorSeverity,
                                  "[Re%(a)adPartsFile] Requested %(1) byte(s) from parts file \"%(2)\"; fread read "
                                  "%(3) byte(s); errno is %(4).",
                                  TTS_HERE, UnsignedImage(size), path.text(),
                                  UnsignedImage(static_cast<uint32_t>(got)), SignedImage(readError)))
        .raise();
  aPartsLabels parts = ParsePartsText(bytes, set, messages);
  if (trace)
    Inform(messages, 43507,
           "[Re%(a)adPartsFile] Parts file \"%(1)\" successfuly read; it contains %(2) part labels.", path.text(),
           UnsignedImage(parts.names));
  return parts;
}

// Gives a label for each text found; one that is not found keeps undefinedLabel, which users of
// the result must expect for everything but the word boundary.
aBuiltinLabels retrieveBuiltins(const FSMLabelSet* set, const aString& labelFile, uint32_t debugFlags,
                                aMessageList& messages) {
  aBuiltinLabels builtins;
  const bool trace = (debugFlags & labelSetupTrace) != 0;
  auto find = [&](const char* text) {
    const FSMStringToLabel* entry = LookUpStringLabel(text, set);
    return entry != nullptr && entry->count > 0 ? entry->labels[0] : undefinedLabel;
  };
  // The order of the rows matters, because the message numbers are counted from it.
  const struct {
    int32_t aBuiltinLabels::*field;
    const char* text;
    const char* missingName;
    const char* foundName;
  } boundaries[] = {
      {&aBuiltinLabels::wordBoundary, "##", "word boundary", "word boundary"},
      {&aBuiltinLabels::minorBoundary, ",,", "minor phrase boundary", "minor phrase boundary"},
      {&aBuiltinLabels::majorBoundary, "..", "major phrase boundary", "major phrase boundary"},
      {&aBuiltinLabels::accentualBoundary, "aa", "accentual phrase boundary", "accentual phrase boundary"},
      {&aBuiltinLabels::intermediateBoundary, "ii", "intermediate phrase boundary", "intermediate phrase boundary"},
      {&aBuiltinLabels::exclamationBoundary, "!!", "exclamation (major phrase) boundary",
       "exclamation major phrase boundary"},
      {&aBuiltinLabels::questionBoundary, "??", "question (major phrase) boundary", "question major phrase boundary"},
  };
  // Each row owns two numbers, the first for a missing label and the next for a found one. The
  // third row, for "..", therefore uses 43512 and 43513, and the seven rows end just below 43522,
  // where the markers begin.
  uint16_t number = 43508;
  for (const auto& b : boundaries) {
    builtins.*b.field = find(b.text);
    if (builtins.*b.field == undefinedLabel) {
      // Without the word boundary no word could ever be told apart.
      const bool fatal = b.field == &aBuiltinLabels::wordBoundary;
      aMessage missing(number, fatal ? fatalErrorSeverity : warningSeverity,
                       std::string("[retrieveBuiltins] Cannot find the ") + b.missingName +
                           " label \"%(1)\" in the label set read from file \"%(2)\".",
                       TTS_HERE, b.text, labelFile.text());
      // Raised at once, so the later rows are not looked up.
      if (fatal) anException(dataError, missing).raise();
      messages.addMessage(missing);
    } else if (trace) {
      Inform(messages, static_cast<uint16_t>(number + 1),
             std::string("[retrieveBuiltins] The ") + b.foundName +
                 " label \"%(1)\" is %(2) in the label set read from file \"%(3)\".",
             b.text, SignedImage(builtins.*b.field), labelFile.text());
    }
    number = static_cast<uint16_t>(number + 2);
  }
  const struct {
    int32_t aBuiltinLabels::*field;
    const char* text;
    const char* name;
  } markers[] = {{&aBuiltinLabels::accentedMarker, "ACC:+", "accented"},
                 {&aBuiltinLabels::unaccentedMarker, "ACC:-", "unaccented"},
                 {&aBuiltinLabels::cliticizedMarker, "ACC:c", "cliticized"}};
  number = 43522;
  // A missing marker is no error and brings no warning; it shows only in the trace, as UNDEFINED.
  for (const auto& m : markers) {
    builtins.*m.field = find(m.text);
    if (trace)
      Inform(messages, number,
             std::string("[retrieveBuiltins] The ") + m.name +
                 " marker label \"%(1)\" is %(2) in the label set read from file \"%(3)\".",
             m.text, builtins.*m.field == undefinedLabel ? "UNDEFINED" : SignedImage(builtins.*m.field),
             labelFile.text());
    // Advances whether or not tracing is on, which ties each number to its row: 43522 to 43524.
    ++number;
  }
  return builtins;
}
