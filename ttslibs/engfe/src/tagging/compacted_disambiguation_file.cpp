#include <string>

#include "oslayer/process.h"

#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_file_reading.h"

namespace {

constexpr int PartsOfSpeechLines = 256;
constexpr int LongestLineRead = 255;

// N values of the file's element size in place in the mapped file, the
// stream moved past them; or, when the file holds fewer bytes than that,
// none: the next section header then fails.
template <typename T>
std::span<const T> SectionInPlace(aTaggerInputFile &File, const aReadOnlyMapping &Mapping, uint32_t N) {
  static_assert(alignof(T) == 1);
  const long at = std::ftell(File.get());
  if (uint64_t{N} * sizeof(T) > File.bytesLeft() || at < 0 ||
      static_cast<uint64_t>(at) + uint64_t{N} * sizeof(T) > Mapping.size()) {
    File.skipToEnd();
    return {};
  }
  std::fseek(File.get(), static_cast<long>(N * sizeof(T)), SEEK_CUR);
  return {reinterpret_cast<const T *>(Mapping.data() + at), N};
}

// One line of at most 255 bytes ending in a line feed, without it.
bool ReadEntryLine(std::FILE *File, std::string &Line) {
  Line.clear();
  for (int count = 0; count < LongestLineRead; ++count) {
    const int c = std::getc(File);
    if (c == EOF) return false;
    if (c == '\n') return true;
    Line += static_cast<char>(c);
  }
  return false;
}

} // namespace

std::unique_ptr<aCompactedDisambiguation> ReadCompactedDisambiguationFile(const aString &Path) {
  const auto refuseOpen = [&Path](int error) {
    anException(pathOpenError,
                aMessage(38202, fatalErrorSeverity,
                         "[engparts.initializeCompactedDisambiguationFile]  A request to open file \"%(1)\" for binary read failed:  errno is %(2) (\"%(3)\").",
                         TTS_HERE, Path.text(), SignedImage(error), ErrorNumberText(error)))
        .raise();
  };
  errno = 0;
  aTaggerInputFile file(Path);
  if (file.get() == nullptr) refuseOpen(errno);
  auto data = std::make_unique<aCompactedDisambiguation>();
  std::FILE *in = file.get();
  assert_header(in, "Start of Compact Disamb");
  assert_header(in, "Number of Entries");
  uint32_t n = 0;
  if (std::fread(&n, sizeof n, 1, in) != 1) n = 0;
  assert_header(in, "Delta Hash Codes");
  // A file that cannot be mapped has no sections: the next header fails.
  // Out of descriptors or memory, the file is not at fault: said so.
  if (!data->file.open(Path.text())) {
    if (IsResourceShortage(data->file.error())) refuseOpen(data->file.error());
    file.skipToEnd();
  }
  data->deltaCodes = SectionInPlace<anUnalignedWord16>(file, data->file, n);
  assert_header(in, "Part of Speech Codes");
  data->partCodes = SectionInPlace<uint8_t>(file, data->file, n);
  assert_header(in, "Parts of Speech");
  data->partsOfSpeech.resize(PartsOfSpeechLines);
  for (int i = 0; i < PartsOfSpeechLines; ++i) {
    if (!ReadEntryLine(in, data->partsOfSpeech[static_cast<size_t>(i)]))
      anException(assertionError,
                   aMessage(38203, fatalErrorSeverity,
                            "[engparts.initializeCompactedDisambiguationFile]  The compacted disambiguation file is invalid; i is %(1).",
                            TTS_HERE, SignedImage(i)))
          .raise();
  }
  assert_header(in, "End of Compact Disamb");
  const long at = std::ftell(in);
  file.close();
  // A short read of a section is only found at the next header; what was
  // read before the end is kept to the shorter length.
  if (data->partCodes.size() < data->deltaCodes.size()) data->deltaCodes = data->deltaCodes.first(data->partCodes.size());
  data->partCodes = data->partCodes.first(data->deltaCodes.size());
  for (const std::string &line : data->partsOfSpeech) data->partsOfSpeechTexts.push_back(line.c_str());
  data->hashCodesIndex =
      BlockIndexOf(data->file, at, HashCodesBlockIndexHeader, data->deltaCodes, 0, data->builtHashCodesIndex);
  return data;
}
