// Reading a binary machine file of either byte order into a standard machine.
// The body is kept as one block; states stay where they lie in it. A file
// is outside input: every block must lie inside the body, in state order,
// and its arcs must be valid, before the machine is handed out.
#include <bit>
#include <cstring>
#include <istream>

#include "cppbase/images.h"
#include "cppbase/utilities.h"
#include "fsm_failures.h"
#include "ovfsl/standard_fsm.h"

// Values of file bytes 16 to 63, in the byte order of the running machine. read fills the
// structure once the first header part has settled the file's byte order, and checkHeader then
// compares the fields with the file size, with one another and with the label maps. Only after
// that are the body and the trailer read, and installStates copies the totals into the machine and
// proves the arc, final state and largest arc counts against the state blocks. The order matters,
// because the later steps index and subtract with these values unchecked.
struct aStandardFSM::aFileHeader {
  std::uint32_t states, arcs, largestArcCount, finalStates, start;
  std::uint8_t arcView, arcOrder, hasOther, hasEpsilons;
  std::uint16_t largestInput, inputLargestValue, inputMappings, inputValueMappings;
  std::uint16_t largestOutput, outputLargestValue, outputMappings, outputValueMappings;
  std::uint32_t reserved1, reserved2;
};

namespace {

constexpr char readText[] = "[read] ";

// Gives the data checks of this reader one prefix and one unit. Callers use the tested value
// straight after the call, so they depend on it not returning. Inserts that are not passed stay
// empty.
[[noreturn]] void RaiseData(anExceptionKind Kind, std::uint16_t Number, const std::string &Text,
                            std::string I1 = std::string(), std::string I2 = std::string(),
                            std::string I3 = std::string(), std::string I4 = std::string()) {
  RaiseFSMError(fsmUnit, Kind, Number, readText + Text, std::move(I1), std::move(I2), std::move(I3), std::move(I4));
}

std::string Hex(std::uint32_t Value, unsigned Width) { return HexadecimalImage(Value, Width, true); }

// The I/O check after a read of Wanted bytes: bad, short or failed.
void CheckRead(const std::istream &In, std::uint64_t Wanted, std::uint16_t Bad, std::uint16_t Fail,
               std::uint16_t Short, const std::string &What, const std::string &Size = std::string()) {
  // gcount describes the latest unformatted read only, so the check must directly follow that
  // read, with no other stream input between them.
  const std::uint64_t got = static_cast<std::uint64_t>(In.gcount());
  // fail() is also true when the bad bit is set, so bad has to be tested first or a broken stream
  // would be reported as a short read.
  if (In.bad())
    RaiseData(IOError, Bad, "A \"bad\" status was returned on reading " + What + " from the input stream.", Size);
  if (In.fail()) {
    // With 12 bytes wanted and 5 left, the stream fails with a count of 5 and the short message is
    // used. The fail message remains for a failure with the full count.
    if (got != Wanted) {
      // The number of the insert shifts: without a size text the byte count is %(1), with one the
      // size takes %(1) and the count becomes %(2).
      if (Size.empty())
        RaiseData(IOError, Short, "A read for " + What + " from the input stream instead read %(1) byte(s).",
                  std::to_string(got));
      RaiseData(IOError, Short, "A read for " + What + " from the input stream instead read %(2) byte(s).", Size,
                std::to_string(got));
    }
    RaiseData(IOError, Fail, "A \"fail\" status was returned on reading " + What + " from the input stream.", Size);
  }
}

// Copies the bytes out instead of casting the pointer, as a header field need not be aligned in
// the buffer. Only two-byte and four-byte types fit, since any size other than two goes to the
// 32-bit swap. On a little-endian machine the bytes 00 00 00 01 with Reverse set give 1.
template <typename T> T Field(const unsigned char *Bytes, bool Reverse) {
  T value;
  std::memcpy(&value, Bytes, sizeof value);
  if (Reverse) {
    if constexpr (sizeof(T) == 2)
      SwapBytes16(value);
    else
      SwapBytes32(value);
  }
  return value;
}

void Swap32(std::uint32_t *Words, std::uint32_t Count) {
  for (std::uint32_t i = 0; i < Count; ++i) SwapBytes32(Words[i]);
}

// The labels are 16-bit values packed two to a word; swapping them as 32-bit words would also
// exchange neighbouring labels.
void Swap16(std::uint16_t *Values, std::uint32_t Count) {
  for (std::uint32_t i = 0; i < Count; ++i) SwapBytes16(Values[i]);
}

// Bits 3 and 4 must both be set, and outside bits 1 to 5 nothing may be. So 0x18 and 0x1A pass,
// 0x08 lacks bit 4, and 0x19 and 0x58 carry a bit that is not allowed.
bool ValidView(std::uint8_t View) {
  return (View & 0x18) == 0x18 && (View & ~0x3Eu) == 0;
}

// Whether a seekable stream holds at least Bytes more; the position is kept.
bool StreamHolds(std::istream &In, std::uint64_t Bytes) {
  // A stream that can not tell its position gives -1. The answer is then false, which is no error:
  // readBody just reads in pieces.
  const std::istream::pos_type here = In.tellg();
  if (here == std::istream::pos_type(-1)) return false;
  In.seekg(0, std::ios::end);
  const std::istream::pos_type end = In.tellg();
  // Seeking to the end may have left state bits set that would make the seek back fail, so they
  // are cleared before the position is restored.
  In.clear();
  In.seekg(here);
  return In.good() && end != std::istream::pos_type(-1) && static_cast<std::uint64_t>(end - here) >= Bytes;
}

const char notCorrect[] = "  This value can not therefore be correct.";

// Compares what the header says about one label map with the map attached to this machine. Labels
// are bare numbers, so a different map would silently give them another meaning. Without an
// attached map there is nothing to compare.
void CheckMap(const anFSMSymbolMap *Map, std::uint16_t Largest, std::uint16_t LargestValue, std::uint16_t Mappings,
              std::uint16_t ValueMappings, bool Output) {
  if (Map == nullptr) return;
  const std::uint16_t mapLargest = Map->largestSymbolValue();
  const std::string side = Output ? "output" : "input";
  const std::string differs = "  The " + side + " label map being used to read and interpret this finite state "
                              "machine object's " + side + " labels therefore differs from the one used to create "
                              "the binary FSM file.";
  const std::string where = Output ? "Bytes 48 .. 49" : "Bytes 40 .. 41";
  // 0xFFFF stands for no label at all and so passes with any map, though it is numerically larger
  // than the map's last symbol.
  if (Largest != 0xFFFF && Largest > mapLargest)
    RaiseData(dataDependencyError, Output ? 13345 : 13337,
              where + " of the standard header contain the value %(1) for the largest " + side +
                  " label, but this value exceeds %(2), the largest input symbol value defined in the " + side +
                  " label map associated with this finite state machine object." + differs,
              UnsignedImage(Largest), UnsignedImage(mapLargest));
  // Three zeros together are taken as a header that records no map details, and the comparison
  // ends here. If just one of them is non-zero, all three must match.
  if (LargestValue == 0 && Mappings == 0 && ValueMappings == 0) return;
  if (LargestValue != mapLargest)
    RaiseData(dataDependencyError, Output ? 13346 : 13338,
              std::string(Output ? "Bytes 50 .. 51" : "Bytes 42 .. 43") +
                  " of the standard header contain the value %(1) for the largest " + side +
                  " symbol value, but the " + side +
                  " label map associated with this finite state machine object has %(2) for its largest " + side +
                  " symbol value." + differs,
              UnsignedImage(LargestValue), UnsignedImage(mapLargest));
  const std::uint32_t count = Map->symbolMappingCount();
  // The header has room for 16 bits only, so the map's count is cut down in the same way: 70000
  // mappings compare as 4464. Counts that differ by a multiple of 65536 look equal here.
  if (Mappings != (count & 0xFFFF))
    RaiseData(dataDependencyError, Output ? 13347 : 13339,
              std::string(Output ? "Bytes 52 .. 53" : "Bytes 44 .. 45") +
                  " of the standard header contain the value %(1) (%(2)) for the low-order 16 bits of the " + side +
                  " symbol/mapping count, but the " + side +
                  " label map associated with this finite state machine object has %(3) (%(4)) for its "
                  "symbol/mapping count." + differs,
              UnsignedImage(Mappings), Hex(Mappings, 4), UnsignedImage(count), Hex(count & 0xFFFF, 4));
  if (ValueMappings != (Map->numberOfMappings() & 0xFFFF))
    RaiseData(dataDependencyError, Output ? 13348 : 13340,
              std::string(Output ? "Bytes 54 .. 55" : "Bytes 46 .. 47") +
                  " of the standard header contain the value %(1) for the " + side +
                  " symbol/value mapping count, but the " + side +
                  " label map associated with this finite state machine object has %(2) for its symbol/value "
                  "mapping count." + differs,
              UnsignedImage(ValueMappings), UnsignedImage(Map->numberOfMappings()));
}

} // namespace

// Expects FileSize to be at least 68, the 64 header bytes plus the four-byte trailer; read tests
// this first, or the body size B would wrap round. The checks build on each other, so their order
// is part of their meaning.
void aStandardFSM::checkHeader(const aFileHeader &H, std::uint32_t FileSize) {
  const std::uint32_t B = FileSize - 68;
  const std::string n = UnsignedImage(H.states);
  // Each state takes two words, its flags and its offset, at the start of the body. A file of 168
  // bytes has a body of 100 and so room for 12 states at most. This bound also keeps the product
  // and the subtraction for arcRoom from wrapping.
  if (H.states > B / 8)
    RaiseData(dataError, 13326,
              std::string("Bytes 16 .. 19 of the standard header contain %(1) for the number of states, but the file "
                          "size of %(2) can accommodate at most %(3) states.") + notCorrect,
              n, UnsignedImage(FileSize), UnsignedImage(B / 8));
  if (H.states > FSMMaximumCount)
    RaiseData(dataError, 13327,
              "Bytes 16 .. 19 of the standard header contain %(1) for the number of states, but this value exceeds "
              "the maximum valid state count (%(2)).",
              n, UnsignedImage(FSMMaximumCount));
  if (H.largestArcCount > FSMMaximumCount)
    RaiseData(dataError, 13328,
              "Bytes 24 .. 27 of the standard header contain %(1) for the largest number of arcs in any single "
              "state, but this value exceeds the maximum valid arc list arc count (%(2)).",
              UnsignedImage(H.largestArcCount), UnsignedImage(FSMMaximumCount));
  if (H.largestArcCount > H.arcs)
    RaiseData(dataError, 13329,
              "Bytes 20 .. 23 of the standard header contain %(1) for the number of arcs and bytes 24 .. 27 contain "
              "%(2) for the largest number of arcs in any single state.  These values can not both be correct.",
              UnsignedImage(H.arcs), UnsignedImage(H.largestArcCount));
  // An arc needs at least six bytes: a four-byte target and one two-byte label. With a body of 100
  // bytes and 4 states, 68 bytes remain, which is room for 11 arcs.
  const std::uint32_t arcRoom = (B - 8 * H.states) / 6;
  if (H.arcs > arcRoom)
    RaiseData(dataError, 13330,
              "Bytes 20 .. 23 of the standard header contain %(1) for the number of arcs, but the body size of %(2) "
              "can accommodate at most %(3) arcs when the number of states is %(4), as specified by bytes 16 .. 19.  "
              "The number of arcs can not therefore be correct.",
              UnsignedImage(H.arcs), UnsignedImage(B), UnsignedImage(arcRoom), n);
  if (H.finalStates > H.states)
    RaiseData(dataError, 13331,
              "Bytes 16 .. 19 of the standard header contain %(1) for the number of states and bytes 28 .. 31 contain "
              "%(2) for the number of final states.  The number of final states can not be greater than the number "
              "of states, so these values can not both be correct.",
              n, UnsignedImage(H.finalStates));
  // A machine with states must have a start state among them, and a machine without states must
  // say FSMNoState; a file can not hold states and leave the start open.
  if (!(H.start < H.states || (H.start == FSMNoState && H.states == 0)))
    RaiseData(dataError, 13332,
              "Bytes 16 .. 19 of the standard header contain %(1) for the number of states and bytes 32 .. 35 contain "
              "%(2) for the start state.  The start state must be less than the number of states, so these values "
              "can not both be correct.",
              n, UnsignedImage(H.start));
  if (!ValidView(H.arcView))
    RaiseData(dataError, 13333,
              "Byte 36 of the standard header contains %(1) for the arc view; this value does designate an arc view "
              "supported by the standard finite state machine class.",
              Hex(H.arcView, 2));
  // installStates casts this byte straight to anFSMArcOrder, so values outside 1 to 3 have to be
  // stopped here.
  if (H.arcOrder < 1 || H.arcOrder > 3)
    RaiseData(dataError, 13334,
              "Byte 37 of the standard header contains %(1) for the arc order; this value does designate an arc "
              "order supported by the standard finite state machine class.",
              Hex(H.arcOrder, 2));
  if (H.hasOther != 0)
    RaiseData(dataError, 13335,
              "Byte 38 of the standard header contains %(1) for the has-other flag; this value must be zero in this "
              "version of the Orvane Labs Finite State Library.",
              Hex(H.hasOther, 2));
  if (H.hasEpsilons > 1)
    RaiseData(dataError, 13336,
              "Byte 39 of the standard header contains %(1) for the has-epsilons flag; this value must be either "
              "zero or one.",
              Hex(H.hasEpsilons, 2));
  CheckMap(inputLabelMapField, H.largestInput, H.inputLargestValue, H.inputMappings, H.inputValueMappings, false);
  const bool transducer = (H.arcView & (1u << outputLabelFSMArcComponent)) != 0;
  // An acceptor has no output side, so its four output fields must hold their neutral values,
  // 65535 for the label and zero for the rest. Only a transducer's output fields are compared with
  // the output map.
  if (!transducer) {
    const std::string view = Hex(H.arcView, 2);
    const std::string acceptor = " but byte 36 has %(2) for the arc view, which indicates an acceptor.";
    if (H.largestOutput != 0xFFFF)
      RaiseData(dataError, 13341,
                "Bytes 48 .. 49 of the standard header contain the value %(1) for the largest output label," +
                    std::string(acceptor) + "  The largest ouput label value should therefore be FSMNoLabel (%(3)).",
                UnsignedImage(H.largestOutput), view, "65535");
    if (H.outputLargestValue != 0)
      RaiseData(dataError, 13342,
                "Bytes 50 .. 51 of the standard header contain the value %(1) for the largest output symbol value," +
                    std::string(acceptor) + "  The largest ouput symbol value should therefore be zero.",
                UnsignedImage(H.outputLargestValue), view);
    if (H.outputMappings != 0)
      RaiseData(dataError, 13343,
                "Bytes 52 .. 53 of the standard header contain the value %(1) for the low-order 16 bits of the output "
                "symbol/mapping count," +
                    std::string(acceptor) +
                    "  The low-order 16 bits of the output symbol/mapping count should therefore be zero.",
                UnsignedImage(H.outputMappings), view);
    if (H.outputValueMappings != 0)
      RaiseData(dataError, 13344,
                "Bytes 54 .. 55 of the standard header contain the value %(1) for the output symbol/value mapping "
                "count," +
                    std::string(acceptor) + "  The output symbol/value mapping count should therefore be zero.",
                UnsignedImage(H.outputValueMappings), view);
  } else {
    CheckMap(outputLabelMapField, H.largestOutput, H.outputLargestValue, H.outputMappings, H.outputValueMappings,
             true);
  }
  if (H.reserved1 != 0)
    RaiseData(dataError, 13349,
              "Bytes 56 .. 59 of the standard header contain %(1) for a field that is reserved; this field must be "
              "zero.",
              Hex(H.reserved1, 8));
  if (H.reserved2 != 0)
    RaiseData(dataError, 13350,
              "Bytes 60 .. 63 of the standard header contain %(1) for a field that is reserved; this field must be "
              "zero.",
              Hex(H.reserved2, 8));
}

// Puts the body into one block as raw words and leaves the byte order alone; installStates does
// the swapping once it knows which words are labels. BodyBytes must be a positive multiple of
// four, which read makes sure of.
void aStandardFSM::readBody(std::istream &In, std::uint32_t BodyBytes, bool) {
  // A size the stream backs is read in one piece; otherwise in growing pieces, so that a size
  // the stream does not back is never allocated whole.
  const bool backed = StreamHolds(In, BodyBytes);
  aWordVector body;
  std::uint64_t got = 0;
  while (got < BodyBytes) {
    // The first piece is at most 1 MiB, and later ones are at most as large as what has already
    // arrived, so the buffer no more than doubles before the stream proves itself. A body of 5 MiB
    // comes as 1, 1, 2 and 1 MiB.
    const std::uint64_t piece =
        backed ? BodyBytes - got : std::min<std::uint64_t>(BodyBytes - got, std::max<std::uint64_t>(got, 1u << 20));
    body.resize(static_cast<std::size_t>((got + piece) / 4));
    In.read(reinterpret_cast<char *>(body.data()) + got, static_cast<std::streamsize>(piece));
    const std::uint64_t read = static_cast<std::uint64_t>(In.gcount());
    // The same order of tests as in CheckRead, but the short count reported is the total over all
    // pieces, not that of the last piece.
    if (In.bad() || In.fail()) {
      const std::string size = UnsignedImage(BodyBytes);
      if (In.bad())
        RaiseData(IOError, 13351, "A \"bad\" status was returned on reading the body of %(1) bytes from the input stream.",
                  size);
      if (read != piece)
        RaiseData(IOError, 13353, "A read for the body of %(1) bytes from the input stream instead read %(2) byte(s).",
                  size, std::to_string(got + read));
      RaiseData(IOError, 13352, "A \"fail\" status was returned on reading the body of %(1) bytes from the input stream.",
                size);
    }
    got += piece;
  }
  growBlocks = false;
  blockChain.push_back({std::move(body), BodyBytes / 4 + 2});
  // Taken from the vector inside the chain, after the move, so that the pointer refers to storage
  // that lives as long as the machine keeps its blocks. clear drops both together.
  bodyStart = blockChain.back().words.data();
  bodyWords = BodyBytes / 4;
}

// Expects an empty, mutable machine and a stream placed behind the first four file bytes, because
// the twelve bytes read first are file bytes 4 to 15. The header is checked before its sizes are
// used, and the trailer before the states are installed.
void aStandardFSM::read(std::istream &In) {
  checkMutable("read");
  if (stateCountField != 0) reportNotEmpty("read");
  clear();
  unsigned char common[12];
  In.read(reinterpret_cast<char *>(common), 12);
  CheckRead(In, 12, 13311, 13312, 13313, "the remaining twelve bytes of the common header");
  // common[0..3] is the cookie, file bytes 4 to 7.
  const unsigned char byte5 = common[1];
  const unsigned char byte6 = common[2];
  // The two middle bytes tell the byte order: exactly one of them is zero. Big-endian files begin
  // the cookie with 46 00, little-endian files end it with 00 46. Since the non-zero one is the
  // release byte, release 0 can not get past this point.
  if (byte5 == 0 && byte6 == 0)
    RaiseData(dataError, 13314,
              "Both bytes 5 and 6 of the common header (the middle two bytes of the \"cookie\") are zero.  One of "
              "them must be non-zero for the common header to be valid.");
  if (byte5 != 0 && byte6 != 0)
    RaiseData(dataError, 13315,
              "Bytes 5 and 6 of the common header  (the middle two bytes of the \"cookie\") are %(1) and %(2).  One "
              "of them must be zero for the common header to be valid.",
              CharacterImage(static_cast<char>(byte5), true), CharacterImage(static_cast<char>(byte6), true));
  const bool fileBigEndian = byte5 == 0;
  // Swapping is needed only when file and machine differ, so a big-endian file is read without it
  // on a big-endian machine.
  const bool reverse = fileBigEndian != (std::endian::native == std::endian::big);
  const std::uint32_t cookie = Field<std::uint32_t>(common, reverse);
  if ((cookie >> 24) != 0x46)
    RaiseData(dataError, 13316,
              "Bytes 4 .. 7 of the common header (the \"cookie\") have the value %(1).  The high-order byte of this "
              "value must be %(2) for the header to be valid.",
              Hex(cookie, 8), Hex(0x46, 2));
  // The cookie holds 0x46, a zero byte, the release and the version from high to low: 0x46000101
  // is release 1, version 1.
  const std::uint32_t release = (cookie >> 8) & 0xFF;
  const std::uint32_t version = cookie & 0xFF;
  if (release == 1 && version > 1)
    RaiseData(versionError, 13317,
              "This is release %(1) version %(2) of the Orvane Labs Finite State Library; the binary FSM file's "
              "common header was created by release %(3) version %(4).  This older version of the library is unable "
              "to read the file's newer format.",
              "1", "1", UnsignedImage(release), UnsignedImage(version));
  if (release > 1)
    RaiseData(versionError, 13319,
              "This is release %(1) version %(2) of the Orvane Labs Finite State Library; the binary FSM file's "
              "common header was created by release %(3) version %(4).  This out-of-date release of the library is "
              "unable to read the file's newer format.",
              "1", "1", UnsignedImage(release), UnsignedImage(version));
  // Offsets into common lie four below the file positions named in the messages, so common + 4 is
  // file byte 8.
  const std::uint32_t fileSize = Field<std::uint32_t>(common + 4, reverse);
  const std::uint16_t headerSize = Field<std::uint16_t>(common + 8, reverse);
  const std::uint16_t unused = Field<std::uint16_t>(common + 10, reverse);
  const char accepted[] = " if it is to be read by the Orvane Labs Finite State Library's standard finite state "
                          "machine class's read operation.";
  // The body is handled as 32-bit words, and readBody divides its size by four; a remainder would
  // lose bytes at the end.
  if (fileSize % 4 != 0)
    RaiseData(dataError, 13320,
              std::string("The file size in bytes 8 .. 11 of the common header is %(1); it must be an integral "
                          "multiple of four") + accepted,
              UnsignedImage(fileSize));
  if (headerSize != 64)
    RaiseData(dataError, 13321,
              std::string("The header size in bytes 12 .. 13 of the common header is %(1); it must be %(2)") + accepted,
              UnsignedImage(headerSize), "64");
  if (unused != 0)
    RaiseData(dataError, 13322,
              std::string("Bytes 14 .. 15 of the common header contain %(1); this field is unused and must be zero") +
                  accepted,
              UnsignedImage(unused));
  // 64 header bytes and 4 trailer bytes are the least a file can have, even with no states. Both
  // checkHeader and the body size below subtract 68 without a further test.
  if (fileSize < 68)
    RaiseData(dataError, 13361,
              "The file size in bytes 8 .. 11 of the common header is %(1); a binary FSM file holds at least %(2) "
              "bytes.",
              UnsignedImage(fileSize), "68");
  // standard[k] is file byte 16 + k, so the start state at offset 16 is what the messages call
  // bytes 32 to 35.
  unsigned char standard[48];
  In.read(reinterpret_cast<char *>(standard), 48);
  CheckRead(In, 48, 13323, 13324, 13325, "the remaining forty-eight bytes of the standard header");
  aFileHeader h{};
  h.states = Field<std::uint32_t>(standard, reverse);
  h.arcs = Field<std::uint32_t>(standard + 4, reverse);
  h.largestArcCount = Field<std::uint32_t>(standard + 8, reverse);
  h.finalStates = Field<std::uint32_t>(standard + 12, reverse);
  h.start = Field<std::uint32_t>(standard + 16, reverse);
  // Four single bytes, which have no byte order and are taken as they are.
  h.arcView = standard[20];
  h.arcOrder = standard[21];
  h.hasOther = standard[22];
  h.hasEpsilons = standard[23];
  h.largestInput = Field<std::uint16_t>(standard + 24, reverse);
  h.inputLargestValue = Field<std::uint16_t>(standard + 26, reverse);
  h.inputMappings = Field<std::uint16_t>(standard + 28, reverse);
  h.inputValueMappings = Field<std::uint16_t>(standard + 30, reverse);
  h.largestOutput = Field<std::uint16_t>(standard + 32, reverse);
  h.outputLargestValue = Field<std::uint16_t>(standard + 34, reverse);
  h.outputMappings = Field<std::uint16_t>(standard + 36, reverse);
  h.outputValueMappings = Field<std::uint16_t>(standard + 38, reverse);
  h.reserved1 = Field<std::uint32_t>(standard + 40, reverse);
  h.reserved2 = Field<std::uint32_t>(standard + 44, reverse);
  checkHeader(h, fileSize);
  const std::uint32_t bodyBytes = fileSize - 68;
  // With an empty body bodyStart stays null. The header check has then already forced the state
  // count to zero, so no state table is looked for.
  if (bodyBytes > 0) readBody(In, bodyBytes, reverse);
  std::uint32_t trailer = 0;
  In.read(reinterpret_cast<char *>(&trailer), 4);
  CheckRead(In, 4, 13354, 13355, 13356, "the four-byte trailer");
  // Compared without a swap: the bytes E0 F0 F0 E0 read the same from both ends. A match shows
  // that the body ended where the header's file size said it would.
  if (trailer != 0xE0F0F0E0u)
    RaiseData(dataError, 13357, "The trailer's value is %(1) instead of the expected %(2).", Hex(trailer, 8),
              Hex(0xE0F0F0E0u, 8));
  installStates(h, reverse);
  ++changeIdField;
}

// Turns the raw body into states by one of two ways: a file in native order that passes the quick
// check is used in place, and anything else is walked state by state. Needs a header that passed
// checkHeader and the body already in memory.
void aStandardFSM::installStates(const aFileHeader &H, bool Reverse) {
  // The view has to be set first, since the derived fields are worked out after it and the block
  // sizes and layouts below depend on whether the machine is a transducer.
  arcViewField.import(H.arcView);
  setDerivedFields();
  arcOrderField = static_cast<anFSMArcOrder>(H.arcOrder);
  arcCountField = H.arcs;
  finalStateCountField = H.finalStates;
  largestInputLabelField = H.largestInput;
  largestOutputLabelField = H.largestOutput;
  maximumArcCountField = H.largestArcCount;
  startStateField = H.start;
  const std::uint32_t n = H.states;
  if (n == 0) return;
  std::uint32_t *table = bodyStart;
  aQuickCheck totals;
  // A refusal here is not an error. It only leads to the full walk below, which checks the states
  // one by one and can name the state, arc or total that is wrong.
  if (!Reverse && checkBlocksQuickly(n, totals) && totals.arcs == H.arcs && totals.finalStates == H.finalStates &&
      totals.largestCount == H.largestArcCount) {
    // The entries stay in the body as pairs of flags and offset, and stateTable stays empty. Code
    // that writes to stateTable must therefore call ownStateTable or newStateTable before it does
    // so.
    fileTable = table;
    stateCountField = statesAllocated = n;
    return;
  }
  // Only the flag and offset words are swapped now. The blocks wait until their flags have been
  // read, as those decide where the labels begin.
  if (Reverse) Swap32(table, 2 * n);
  stateTable.reset(new aStateEntry[n]);
  for (anFSMState s = 0; s < n; ++s) stateTable[s] = {0, nullptr};
  stateCountField = statesAllocated = n;
  // Offsets in the table count from the start of the file, so the first block lies behind 64
  // header bytes and 8 bytes per state. For 3 states that is 88.
  const std::uint32_t firstBlock = 64 + 8 * n;
  // Without a map the limit is the largest value below 0xFFFE and 0xFFFF, both of which are
  // refused as arc labels further down.
  const anFSMLabel inputLimit = inputLabelMapField ? inputLabelMapField->largestSymbolValue() : 0xFFFD;
  const anFSMLabel outputLimit = outputLabelMapField ? outputLabelMapField->largestSymbolValue() : 0xFFFD;
  // Counted in body words, not file bytes: with 3 states the first free word is 6. The 64-bit type
  // keeps the sum of index and block length from wrapping.
  std::uint64_t nextFree = 2 * std::uint64_t(n);
  std::uint64_t arcs = 0;
  std::uint32_t finals = 0;
  std::uint32_t largestCount = 0;
  for (anFSMState s = 0; s < n; ++s) {
    const std::uint32_t flags = table[2 * s];
    const std::uint32_t offset = table[2 * s + 1];
    // A file block is packed for its exact count. That is why the next lines can pass the count as
    // the capacity as well.
    if (flags & arcCapacityFlag)
      RaiseData(dataError, 13363,
                "The flag word of state %(1) is %(2); the arc capacity flag can not be set in a binary FSM file.",
                UnsignedImage(s), Hex(flags, 8));
    const std::uint32_t count = flags & arcCountMask;
    const std::uint64_t words = blockWords(flags, count, count);
    std::uint32_t *block = nullptr;
    // Offset 0 together with no words means a state that has no block, and its pointer stays null.
    // A non-zero offset is tested even when the block would be empty.
    if (offset != 0 || words != 0) {
      // Must come before the subtraction of 64 below, which would wrap for a smaller offset. It
      // also keeps blocks out of the state table.
      if (offset < firstBlock)
        RaiseData(dataError, 13358,
                  "The offset for the state block for state %(1) is %(2), but this is less than the offset of the "
                  "first state block (%(3)).",
                  UnsignedImage(s), UnsignedImage(offset), UnsignedImage(firstBlock));
      // The body starts at file byte 64, so offset 88 becomes word 6.
      const std::uint64_t index = (offset - 64) / 4;
      // Each block must begin at or after the end of the one before it, though gaps are allowed.
      // Overlapping blocks would be swapped twice in a file of the other byte order, and a later
      // change to one state would alter another.
      if (index < nextFree || index + words > bodyWords)
        RaiseData(dataError, 13362,
                  "The state block for state %(1) at offset %(2) does not lie inside the body of %(3) bytes after the "
                  "blocks of the states before it.",
                  UnsignedImage(s), UnsignedImage(offset), UnsignedImage(bodyWords * 4));
      nextFree = index + words;
      block = bodyStart + index;
    }
    // The entry has to be stored before layoutOf(s) below, which finds the arrays of the state
    // through it.
    stateTable[s] = {flags, block};
    if (block != nullptr && Reverse) {
      // Every block word is a 32-bit value but for the 16-bit labels at the end.
      const std::uint32_t labelWords = isTransducer() ? count : (count + 1) / 2;
      Swap32(block, static_cast<std::uint32_t>(words) - labelWords);
      Swap16(reinterpret_cast<std::uint16_t *>(block + words - labelWords), 2 * labelWords);
    }
    const aStateLayout l = layoutOf(s);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Other methods use a target as an index without testing it, as deleteStates does with its
      // table, so an arc that leads outside the machine must be stopped here.
      if (l.nextStates[i] >= n)
        RaiseData(dataError, 13364, "Arc %(1) of state %(2) leads to state %(3), but the number of states is %(4).",
                  UnsignedImage(i), UnsignedImage(s), UnsignedImage(l.nextStates[i]), UnsignedImage(n));
      // The two top values are refused even when a map's largest symbol would let them through.
      // Output labels count only for a transducer.
      const bool badInput = l.inputLabels[i] >= 0xFFFE || l.inputLabels[i] > inputLimit;
      const bool badOutput = isTransducer() && (l.outputLabels[i] >= 0xFFFE || l.outputLabels[i] > outputLimit);
      if (badInput || badOutput)
        RaiseData(dataError, 13365,
                  "Arc %(1) of state %(2) has the label %(3), which is not a valid label of this finite state machine "
                  "object.",
                  UnsignedImage(i), UnsignedImage(s), UnsignedImage(badInput ? l.inputLabels[i] : l.outputLabels[i]));
    }
    // The sum is kept in 64 bits so that it can not wrap round to the header's value.
    arcs += count;
    if (count > largestCount) largestCount = count;
    if (flags & finalStateFlag) ++finals;
  }
  // The fields were filled from the header before the walk, so this comparison is what ties them
  // to the real blocks.
  if (arcs != H.arcs || finals != H.finalStates)
    RaiseData(dataError, 13366,
              "The state blocks hold %(1) arcs and %(2) final states, but the standard header gives %(3) arcs and "
              "%(4) final states.",
              std::to_string(arcs), UnsignedImage(finals), UnsignedImage(H.arcs), UnsignedImage(H.finalStates));
  if (largestCount != H.largestArcCount)
    RaiseData(dataError, 13367,
              "The largest number of arcs in any single state is %(1), but bytes 24 .. 27 of the standard header "
              "contain %(2).",
              UnsignedImage(largestCount), UnsignedImage(H.largestArcCount));
}
