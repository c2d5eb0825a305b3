/*
 * Parses a diphone group held in memory, in two stages. Opening it reads the text header and the
 * index, and records where the body starts and a sorted list of track offsets. Reading a diphone
 * then uses these to bound its track and its residual, and decodes both into the caller's object.
 * The bytes are not copied, so the buffer must outlive the group object. Text headers of the group
 * and of its tracks go through the same line and key helpers, and each size taken from the data is
 * compared with its end before anything is allocated from it.
 */
#include "voicedata/group_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

#include "voicedata/mu_law.h"

namespace {

constexpr const char* headerEnd = "EST_Header_End";
// Far more than any header holds; a longer one is not a header.
constexpr size_t mostHeaderLines = 256;
constexpr uint32_t sunMagic = 0x2e736e64;  // ".snd"
constexpr uint32_t sunMuLaw = 1;
constexpr uint16_t mostOrder = 64;

using aHeader = std::map<std::string, std::string>;

// One line from At (CR before the LF dropped); false at the end of data.
bool NextLine(const uint8_t* Data, size_t Size, size_t& At, std::string& Line) {
  if (At >= Size) return false;
  const void* found = std::memchr(Data + At, '\n', Size - At);
  // A last line without a line feed still counts and runs to the end of the data.
  const size_t end = found != nullptr ? size_t(static_cast<const uint8_t*>(found) - Data) : Size;
  Line.assign(reinterpret_cast<const char*>(Data + At), end - At);
  if (!Line.empty() && Line.back() == '\r') Line.pop_back();
  At = end < Size ? end + 1 : Size;
  return true;
}

std::vector<std::string> Words(const std::string& Line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < Line.size()) {
    while (i < Line.size() && (Line[i] == ' ' || Line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < Line.size() && Line[i] != ' ' && Line[i] != '\t') ++i;
    if (i > start) words.push_back(Line.substr(start, i - start));
  }
  return words;
}

// "key value" lines up to the end line; the first word of a line is its key.
bool ReadHeader(const uint8_t* Data, size_t Size, size_t& At, aHeader& Header) {
  std::string line;
  for (size_t n = 0; n < mostHeaderLines && NextLine(Data, Size, At, line); ++n) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (words[0] == headerEnd) return true;
    Header[words[0]] = words.size() > 1 ? words[1] : std::string();
  }
  return false;
}

template <typename T>
bool Number(const std::string& Text, T& Value) {
  const char* end = Text.data() + Text.size();
  const auto [ptr, ec] = std::from_chars(Text.data(), end, Value);
  return ec == std::errc() && ptr == end;
}

bool HeaderNumber(const aHeader& Header, const char* Key, uint32_t& Value) {
  const auto it = Header.find(Key);
  return it != Header.end() && Number(it->second, Value);
}

bool HeaderIs(const aHeader& Header, const char* Key, const char* Value) {
  const auto it = Header.find(Key);
  return it != Header.end() && it->second == Value;
}

float ReadFloat(const uint8_t* At, bool LittleEndian) {
  uint8_t bytes[4];
  // Puts the bytes in little-endian order first, so that the shifts below build the same word on
  // any host.
  for (int i = 0; i < 4; ++i) bytes[i] = LittleEndian ? At[i] : At[3 - i];
  uint32_t word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

uint32_t ReadBigLong(const uint8_t* At) {
  return uint32_t(At[0]) << 24 | uint32_t(At[1]) << 16 | uint32_t(At[2]) << 8 | uint32_t(At[3]);
}

}  // namespace

bool aGroupFile::open(const uint8_t* Data, size_t Size, std::string& Error) {
  dataField = Data;
  sizeField = Size;
  // Cleared before any check, so after a failed open there are no entries and readDiphone refuses
  // every index.
  entriesField.clear();
  trackStartsField.clear();
  size_t at = 0;
  aHeader header;
  uint32_t count = 0;
  if (!ReadHeader(Data, Size, at, header)) {
    Error = "no header end";
    return false;
  }
  if (!HeaderIs(header, "DataFormat", "grouped") || !HeaderIs(header, "track_file_format", "est_binary") ||
      !HeaderIs(header, "sig_file_format", "snd")) {
    Error = "not a group of binary tracks and Sun audio residuals";
    return false;
  }
  if (!HeaderNumber(header, "NumEntries", count)) {
    Error = "no entry count";
    return false;
  }
  std::string line;
  // The count from the header is not used to reserve memory; one that is too large fails at the
  // first line that is absent. A blank line fails too, as it does not have four words.
  for (uint32_t i = 0; i < count; ++i) {
    const std::vector<std::string> words = NextLine(Data, Size, at, line) ? Words(line) : std::vector<std::string>();
    aGroupIndexEntry entry;
    if (words.size() != 4 || !Number(words[1], entry.trackOffset) || !Number(words[2], entry.residualOffset) ||
        !Number(words[3], entry.midFrame)) {
      Error = "index line " + std::to_string(i + 1) + " does not read";
      entriesField.clear();
      return false;
    }
    entry.name = words[0];
    entriesField.push_back(std::move(entry));
  }
  // The index ends at the current position, which never exceeds Size, so the subtraction in
  // readDiphone cannot wrap.
  bodyField = at;
  trackStartsField.clear();
  for (const aGroupIndexEntry& entry : entriesField) trackStartsField.push_back(entry.trackOffset);
  std::sort(trackStartsField.begin(), trackStartsField.end());
  return true;
}

bool aGroupFile::readDiphone(size_t Index, aGroupDiphone& Diphone, std::string& Error) const {
  if (Index >= entriesField.size()) {
    Error = "no such entry";
    return false;
  }
  const aGroupIndexEntry& entry = entriesField[Index];
  const uint64_t body = sizeField - bodyField;
  // The residual ends where the next stored item begins.
  const auto next = std::upper_bound(trackStartsField.begin(), trackStartsField.end(), entry.residualOffset);
  // Tracks starting at 0, 500 and 900 make a residual at 300 end at 500. The search is for a start
  // strictly greater than the residual's; after the last track the body's end is the limit.
  const uint64_t residualEnd = next != trackStartsField.end() ? std::min<uint64_t>(*next, body) : body;
  // A track must come before its own residual, because the residual's offset serves as the track's
  // end. With the residual inside the body, both ends are too.
  if (entry.trackOffset >= entry.residualOffset || entry.residualOffset >= body) {
    Error = "offsets outside the data";
    return false;
  }
  // Callers may reuse one object for many diphones, so what the previous one left is dropped
  // first. After a failure it can be partly filled.
  Diphone = aGroupDiphone();
  Diphone.name = entry.name;
  Diphone.midFrame = entry.midFrame;
  if (!readTrack(entry, entry.residualOffset, Diphone, Error) || !readResidual(entry, residualEnd, Diphone, Error))
    return false;
  // Can only be tested once the track has given its frame count; it also refuses a track with no
  // frames.
  if (entry.midFrame >= Diphone.frameCount()) {
    Error = "middle frame beyond the frames";
    return false;
  }
  return true;
}

bool aGroupFile::readTrack(const aGroupIndexEntry& Entry, uint64_t End, aGroupDiphone& Diphone,
                           std::string& Error) const {
  const uint8_t* base = dataField + bodyField;
  size_t at = Entry.trackOffset;
  aHeader header;
  uint32_t frames = 0, channels = 0;
  // Offsets here count from the body, so base and End are relative to it, and the header search
  // cannot run into the residual.
  if (!ReadHeader(base, End, at, header) || !HeaderIs(header, "EST_File", "Track") ||
      !HeaderIs(header, "DataType", "binary") || !HeaderNumber(header, "NumFrames", frames) ||
      !HeaderNumber(header, "NumChannels", channels)) {
    Error = "track header does not read";
    return false;
  }
  const bool little = HeaderIs(header, "ByteOrder", "01");
  const bool breaks = HeaderIs(header, "BreaksPresent", "true");
  if (!little && !HeaderIs(header, "ByteOrder", "10")) {
    Error = "track byte order unknown";
    return false;
  }
  // Channel 0 is the frame energy, the others the predictor coefficients.
  if (channels < 2 || channels - 1 > mostOrder) {
    Error = "track channel count " + std::to_string(channels);
    return false;
  }
  // A row holds the time, a break flag if present, then the channels, each a 4-byte float. With 17
  // channels and breaks that is 19 columns, or 76 bytes.
  const uint64_t columns = 1 + (breaks ? 1 : 0) + uint64_t(channels);
  // Computed in 64 bits, where a 32-bit frame count times the largest row cannot overflow. It must
  // stay ahead of the resizes, which would otherwise allocate whatever the header claims.
  if (uint64_t(at) + uint64_t(frames) * columns * 4 > End) {
    Error = "track frames run past their data";
    return false;
  }
  Diphone.order = static_cast<uint16_t>(channels - 1);
  Diphone.times.resize(frames);
  Diphone.predictors.resize(size_t(frames) * Diphone.order);
  const uint8_t* row = base + at;
  for (uint32_t f = 0; f < frames; ++f, row += columns * 4) {
    Diphone.times[f] = ReadFloat(row, little);
    // Counting from the row's end skips the time, the break flag and the energy together: with 19
    // columns and order 16 the coefficients start at column 3.
    const uint8_t* coefficients = row + (columns - Diphone.order) * 4;
    for (uint16_t k = 0; k < Diphone.order; ++k)
      Diphone.predictors[size_t(f) * Diphone.order + k] = ReadFloat(coefficients + 4 * k, little);
  }
  return true;
}

bool aGroupFile::readResidual(const aGroupIndexEntry& Entry, uint64_t End, aGroupDiphone& Diphone,
                              std::string& Error) const {
  const uint8_t* base = dataField + bodyField;
  const uint64_t at = Entry.residualOffset;
  // The header is six 32-bit big-endian words: magic, data offset, data size, encoding, rate and
  // channels.
  if (at + 24 > End || ReadBigLong(base + at) != sunMagic) {
    Error = "residual header does not read";
    return false;
  }
  const uint64_t offset = ReadBigLong(base + at + 4), size = ReadBigLong(base + at + 8);
  const uint32_t encoding = ReadBigLong(base + at + 12), rate = ReadBigLong(base + at + 16),
                 channels = ReadBigLong(base + at + 20);
  if (encoding != sunMuLaw || channels != 1 || rate == 0) {
    Error = "residual is not one channel of mu-law";
    return false;
  }
  // The data may start later than the 24 bytes of fixed header, but not inside them. Offset and
  // size were widened to 64 bits, so the sum does not wrap.
  if (offset < 24 || at + offset + size > End) {
    Error = "residual runs past its data";
    return false;
  }
  Diphone.samplingRate = rate;
  // Mu-law takes one byte per sample, so the size in bytes is also the sample count.
  Diphone.residual.resize(size);
  const uint8_t* bytes = base + at + offset;
  for (uint64_t i = 0; i < size; ++i) Diphone.residual[i] = MuLawToLinear(bytes[i]);
  return true;
}
