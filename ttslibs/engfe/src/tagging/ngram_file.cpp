/*
 * Loads a compacted n-gram file into one aCompactedNGramTables. Sections are taken strictly in
 * file order, each behind its own header, so the stream must stand exactly at the end of one
 * section before the next header is checked. The two trigram sections stay in the mapped file and
 * are only pointed at, while the bigram and unigram arrays are copied into vectors. The index over
 * the trigram deltas comes last, once the stream is closed.
 */
#include "engfe/tagging/part_of_speech_tag.h"
#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_file_reading.h"

namespace {

constexpr const char *Unit = "[engparts.initializeCompactedNGramTables]  ";

[[noreturn]] void RaiseReadFailure(uint16_t Number, size_t Requested, size_t Size, int Error, size_t Read) {
  anException(IOError,
              aMessage(Number, fatalErrorSeverity,
                       std::string(Unit) +
                           "The fread for %(1) element(s) of size %(2) failed with errno %(3) (\"%(4)\"); elementsRead is %(5).",
                       TTS_HERE, std::to_string(Requested), std::to_string(Size), SignedImage(Error),
                       ErrorNumberText(Error), std::to_string(Read)))
      .raise();
}

// Exactly N elements, or Number; a count larger than the bytes left fails
// before anything is allocated.
template <typename T> std::vector<T> ReadSection(aTaggerInputFile &File, size_t N, uint16_t Number) {
  // Cleared so that a file that merely ends too soon does not report an errno left over from an
  // earlier call.
  errno = 0;
  const uint64_t left = File.bytesLeft();
  if (uint64_t{N} * sizeof(T) > left) RaiseReadFailure(Number, N, sizeof(T), errno, static_cast<size_t>(left / sizeof(T)));
  std::vector<T> values(N);
  const size_t read = std::fread(values.data(), sizeof(T), N, File.get());
  if (read != N) RaiseReadFailure(Number, N, sizeof(T), errno, read);
  return values;
}

// Exactly N bytes of the mapped file where the stream stands, which then
// moves past them; or Number, as a read would fail.
std::span<const uint8_t> MappedSection(aTaggerInputFile &File, const aReadOnlyMapping &Mapping, size_t N,
                                       uint16_t Number) {
  errno = 0;
  const uint64_t left = File.bytesLeft();
  if (uint64_t{N} > left) RaiseReadFailure(Number, N, 1, errno, static_cast<size_t>(left));
  const long at = std::ftell(File.get());
  // Stream and mapping come from separate opens of the file, so the mapping's own size is checked
  // as well. Moving the stream past the section leaves it where a plain read would have, ready for
  // the next header.
  if (at < 0 || static_cast<uint64_t>(at) + N > Mapping.size() || std::fseek(File.get(), static_cast<long>(N), SEEK_CUR) != 0)
    RaiseReadFailure(Number, N, 1, errno, 0);
  // No copy is made: the span is good only while Mapping stays open, which is why the tables hold
  // the mapping beside the spans.
  return {Mapping.data() + at, N};
}

} // namespace

std::unique_ptr<aCompactedNGramTables> ReadCompactedNGramFile(const aString &Path) {
  errno = 0;
  aTaggerInputFile file(Path);
  if (file.get() == nullptr) {
    // Taken before the message is built, since calls made there could change errno.
    const int error = errno;
    anException(pathOpenError, aMessage(38204, fatalErrorSeverity,
                                        std::string(Unit) + "A request to open file \"%(1)\" for binary read failed:  errno is %(2) (\"%(3)\").",
                                        TTS_HERE, Path.text(), SignedImage(error), ErrorNumberText(error)))
        .raise();
  }
  std::FILE *in = file.get();
  assert_header(in, "Start of Compact Ngram Table");
  assert_header(in, "Number of Deltas");
  // Four bytes in the machine's own byte order. This one count gives the length of both trigram
  // sections, so deltas and values have equally many entries.
  uint32_t d = 0;
  errno = 0;
  const size_t countRead = std::fread(&d, sizeof d, 1, in);
  if (countRead != 1) {
    const int error = errno;
    anException(IOError, aMessage(38205, fatalErrorSeverity,
                                  std::string(Unit) + "The fread for one element of size %(1) failed with errno %(2) (\"%(3)\"); elementsRead is %(4).",
                                  TTS_HERE, "4", SignedImage(error), ErrorNumberText(error), std::to_string(countRead)))
        .raise();
  }
  auto tables = std::make_unique<aCompactedNGramTables>();
  assert_header(in, "Trigram Deltas");
  // Too short a file fails as a read would, before anything is mapped.
  if (uint64_t{d} > file.bytesLeft()) RaiseReadFailure(38206, d, 1, 0, static_cast<size_t>(file.bytesLeft()));
  if (!tables->file.open(Path.text())) RaiseReadFailure(38206, d, 1, errno, 0);
  tables->deltas = MappedSection(file, tables->file, d, 38206);
  assert_header(in, "Trigram Values");
  tables->values = MappedSection(file, tables->file, d, 38207);
  assert_header(in, "Bigram Array");
  tables->biArray = ReadSection<uint8_t>(file, StatisticalTagCount * StatisticalTagCount, 38208);
  assert_header(in, "Unigram Array");
  tables->uniArray = ReadSection<uint16_t>(file, StatisticalTagCount, 38209);
  assert_header(in, "End of Compact Ngram Table");
  // BlockIndexOf needs the position just behind the last header, and it can be asked for only
  // while the stream is still open.
  const long at = std::ftell(in);
  errno = 0;
  if (file.close() != 0) {
    const int error = errno;
    anException(pathCloseError, aMessage(38210, fatalErrorSeverity, "The fclose for \"%(1)\" failed with errno %(2) (\"%(3)\".",
                                         TTS_HERE, Path.text(), SignedImage(error), ErrorNumberText(error)))
        .raise();
  }
  tables->trigramIndex = BlockIndexOf(tables->file, at, NGramBlockIndexHeader, tables->deltas, 1, tables->builtTrigramIndex);
  return tables;
}
