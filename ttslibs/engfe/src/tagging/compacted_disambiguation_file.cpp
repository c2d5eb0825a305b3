#include <string>

#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_file_reading.h"

namespace {

constexpr int PartsOfSpeechLines = 256;
constexpr int LongestLineRead = 255;

// Reads N values of the file's element size, or, when the file holds fewer
// bytes than that, none: the next section header then fails.
template <typename T> std::vector<T> ReadCounted(aTaggerInputFile &File, uint32_t N) {
  std::vector<T> values;
  if (uint64_t{N} * sizeof(T) > File.bytesLeft()) {
    File.skipToEnd();
    return values;
  }
  values.resize(N);
  const size_t read = std::fread(values.data(), sizeof(T), N, File.get());
  values.resize(read);
  return values;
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
  errno = 0;
  aTaggerInputFile file(Path);
  if (file.get() == nullptr) {
    const int error = errno;
    anException(pathOpenError,
                aMessage(38202, fatalErrorSeverity,
                         "[engparts.initializeCompactedDisambiguationFile]  A request to open file \"%(1)\" for binary read failed:  errno is %(2) (\"%(3)\").",
                         TTS_HERE, Path.text(), SignedImage(error), ErrorNumberText(error)))
        .raise();
  }
  auto data = std::make_unique<aCompactedDisambiguation>();
  std::FILE *in = file.get();
  assert_header(in, "Start of Compact Disamb");
  assert_header(in, "Number of Entries");
  uint32_t n = 0;
  if (std::fread(&n, sizeof n, 1, in) != 1) n = 0;
  assert_header(in, "Delta Hash Codes");
  data->deltaCodes = ReadCounted<uint16_t>(file, n);
  assert_header(in, "Part of Speech Codes");
  data->partCodes = ReadCounted<uint8_t>(file, n);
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
  file.close();
  // A short read of a section is only found at the next header; what was
  // read before the end is kept to the shorter length.
  if (data->partCodes.size() < data->deltaCodes.size()) data->deltaCodes.resize(data->partCodes.size());
  data->partCodes.resize(data->deltaCodes.size());
  for (const std::string &line : data->partsOfSpeech) data->partsOfSpeechTexts.push_back(line.c_str());
  data->hashCodesIndex = MakeBlockIndex(std::span<const uint16_t>(data->deltaCodes), 0);
  return data;
}
