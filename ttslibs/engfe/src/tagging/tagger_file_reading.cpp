/*
 * Reads whole text files into NUL-ended buffers, limits and reports warnings about bad lines, and
 * finds a block index stored after a file's end. Failures to open or read throw, line problems are
 * just warned about, and an index that fails a check gives an empty span, on which BlockIndexOf
 * builds one instead.
 */
#include "tagging/tagger_file_reading.h"

#include <cstring>

#include "engfe/module/read_only_mapping.h"
#include "engfe/module/text_stamp.h"
#include "engfe/tagging/tagger_data.h"

#include "cppbase/message_list.h"
#include "common/frontend/latin1_character_classes.h"

std::unique_ptr<char[]> ReadWholeTextFile(const aString &Path, const aWholeFileMessages &Messages, size_t &Size) {
  // Cleared so that a failed open which sets no error number does not report an older one.
  errno = 0;
  aTaggerInputFile file(Path);
  if (file.get() == nullptr) {
    // Saved at once, because building the message can change errno.
    const int error = errno;
    anException(pathOpenError, aMessage(Messages.openNumber, fatalErrorSeverity, Messages.openText, TTS_HERE,
                                        Path.text(), SignedImage(error), ErrorNumberText(error)))
        .raise();
  }
  Size = static_cast<size_t>(file.fileSize());
  // Every byte is read into: zeroing them first would only cost time.
  auto text = std::make_unique_for_overwrite<char[]>(Size + 1);
  // The buffer has one byte more than is read, for the NUL, so an empty file gives an empty
  // string.
  const size_t read = std::fread(text.get(), 1, Size, file.get());
  if (read != Size) {
    const int error = errno;
    anException(IOError, aMessage(Messages.readNumber, fatalErrorSeverity, Messages.readText, TTS_HERE,
                                  std::to_string(Size), Path.text(), std::to_string(read), SignedImage(error),
                                  ErrorNumberText(error)))
        .raise();
  }
  text[Size] = '\0';
  return text;
}

std::unique_ptr<char[]> TextCopy(const std::string &Bytes) {
  auto text = std::make_unique_for_overwrite<char[]>(Bytes.size() + 1);
  std::memcpy(text.get(), Bytes.data(), Bytes.size());
  text[Bytes.size()] = '\0';
  return text;
}

// With a limit of 50, calls 1 to 50 are shown, call 51 gives the closing message instead, and
// later calls are silent.
void aTextLineChecker::warn(uint16_t Number, const char *Text, std::string I1, std::string I2, std::string I3,
                            std::string I4, std::string I5) {
  // A zeroed or junk file would otherwise give a warning per byte.
  if (warnings == maximumLineWarnings) {
    messages.addMessage(aMessage(38240, warningSeverity,
                                 std::string(unit) + "File \"%(1)\" has more than %(2) bad lines or characters; "
                                                     "the warnings for the rest of it are not shown.",
                                 TTS_HERE, path, UnsignedImage(maximumLineWarnings)));
  }
  // Counts past the limit too, so the equality test above does not match again on the next call.
  if (warnings++ >= maximumLineWarnings) return;
  messages.addMessage(aMessage(Number, warningSeverity, std::string(unit) + Text, TTS_HERE, std::move(I1),
                               std::move(I2), std::move(I3), std::move(I4), std::move(I5)));
}

// Overwrites each control character with a NUL after its warning is built, as the image needs the
// old value.
bool aTextLineChecker::dropControls(size_t &P, uint16_t Number, const char *Text) {
  while (P < size && IsLatin1Control(text[P])) {
    warn(Number, Text, lineImage(), path, ControlCharacterImage(text[P]));
    text[P++] = '\0';
  }
  return P < size;
}

// The section must fill the mapping exactly: 45 deltas in blocks of 20 need 45 / 20 + 2 = 4 slots,
// or 16 bytes.
std::span<const uint32_t> CarriedBlockIndex(const aReadOnlyMapping &Mapping, long At, const char *Header, size_t N) {
  const size_t header = std::strlen(Header) + 1;
  const size_t slots = N / TaggerIndexBlock + 2;
  if (At < 0 || static_cast<size_t>(At) > Mapping.size()) return {};
  const size_t at = static_cast<size_t>(At);
  // Rounds up to a 4-byte boundary: a header ending at 34 puts the slots at 36.
  const size_t start = (at + header + 3) / 4 * 4;
  // The bounds tests come first, since the unsigned subtractions would wrap and the comparison
  // could read past the mapping.
  if (Mapping.size() - at < header || Mapping.size() < start || Mapping.size() - start != slots * sizeof(uint32_t) ||
      std::memcmp(Mapping.data() + at, Header, header) != 0 || !ImageIsAsWritten(Mapping))
    return {};
  return {reinterpret_cast<const uint32_t *>(Mapping.data() + start), slots};
}
