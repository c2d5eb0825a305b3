// The duration information file: header, factor map and decision tree, in
// either byte order, checked against the capacities of the model.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "common/phonemes/phoneme_features.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "mldur/duration_information.h"
#include "mldurcom/resource_holder.h"
#include "mldurcom/universal_factors.h"

namespace {

constexpr uint32_t cookie = 0x56000101;

// Does not return, so callers need no return after it; they pass __LINE__ so that the message
// carries their line and not this one.
[[noreturn]] void Raise(anExceptionKind Kind, uint16_t Number, const char *Text, uint32_t Line,
                        std::string Insert1 = std::string(), std::string Insert2 = std::string()) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, "loadinfo", Line, std::move(Insert1), std::move(Insert2)))
      .raise();
}

// Callers cast negative counts to uint32_t, so -1 is reported as 4294967295.
[[noreturn]] void RaiseOutOfRange(const char *What, uint64_t Value, uint32_t Line) {
  Raise(rangeError, 42603, "Error: %(1) %(2) is out of range in the duration information file.", Line, What,
        std::to_string(Value));
}

uint32_t Swapped(uint32_t Value) {
  return (Value >> 24) | ((Value >> 8) & 0xFF00u) | ((Value << 8) & 0xFF0000u) | (Value << 24);
}

// A cursor over bytes it does not own, which must outlive it. All reads go through take, which
// checks the length; the swap applies to numbers, not to characters or strings.
class aReader {
public:
  aReader(const uint8_t *Bytes, std::size_t Size) : atField(Bytes), endField(Bytes + Size) {}

  std::size_t left() const { return static_cast<std::size_t>(endField - atField); }
  void setSwap(bool Swap) { swapField = Swap; }
  bool swap() const { return swapField; }

  uint32_t u32() {
    uint32_t value = 0;
    take(&value, 4, "ReadInteger()");
    return swapField ? Swapped(value) : value;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  double real() {
    uint8_t bytes[8];
    take(bytes, 8, "ReadReal()");
    if (swapField) std::reverse(std::begin(bytes), std::end(bytes));
    double value;
    std::memcpy(&value, bytes, 8);
    return value;
  }
  char character() {
    char value = 0;
    take(&value, 1, "ReadChar()");
    return value;
  }
  void bytes(std::string &Text, std::size_t Size) {
    Text.resize(Size);
    if (Size > 0) take(Text.data(), Size, "ReadString()");
  }
  // A count whose items need at least ItemBytes each must fit the bytes left.
  uint32_t count(const char *What, uint32_t Count, std::size_t ItemBytes) const {
    // The product is taken in 64 bits so it cannot wrap, and the check comes before the callers
    // resize, so a count of 1000000 in a short file is refused before memory is asked for.
    if (static_cast<uint64_t>(Count) * ItemBytes > left()) RaiseOutOfRange(What, Count, __LINE__);
    return Count;
  }

private:
  void take(void *Into, std::size_t Size, const char *Kind) {
    if (left() < Size) {
      std::cerr << std::strerror(errno) << std::endl;
      Raise(fatalError, 42601, "Error: read from file failed in '%(1)'.", __LINE__, Kind);
    }
    std::memcpy(Into, atField, Size);
    atField += Size;
  }

  const uint8_t *atField;
  const uint8_t *endField;
  bool swapField = false;
};

// Holds references to the reader and the factor map; the map must be complete first, as tests are
// checked against its size.
class aTreeReader {
public:
  aTreeReader(aReader &Reader, const std::vector<int32_t> &FactorMap) : in(Reader), factorMap(FactorMap) {}

  std::unique_ptr<anMLDurationNode> node(uint32_t Depth) {
    // The root is depth 0, and a depth equal to the limit still passes. The bound keeps this
    // recursion, and the one that dumps the tree, from running out of stack.
    if (Depth > maximumTreeDepth) RaiseOutOfRange("tree depth", Depth, __LINE__);
    auto node = std::make_unique<anMLDurationNode>();
    node->type = in.u32();
    if (node->type == innerDurationNode) {
      node->branches.resize(in.count("branch count", in.u32(), 8));
      for (anMLDurationBranch &branch : node->branches) {
        // The smallest test takes 16 bytes: position, include/exclude, level count and type, four
        // each.
        branch.tests.resize(in.count("test count", in.u32(), 16));
        for (anMLDurationTest &t : branch.tests) test(t);
      }
      // In the file the tests of all branches come before the first child, so this loop cannot be
      // joined with the one above.
      for (anMLDurationBranch &branch : node->branches) branch.child = this->node(Depth + 1);
    } else if (node->type == leafDurationNode) {
      node->leafFactors.resize(in.count("leaf-factor count", in.u32(), 8));
      for (anMLDurationLeafFactor &factor : node->leafFactors) leafFactor(factor);
    } else {
      Raise(fatalError, 42605, "INTERNAL Error: unknown tree node type '%(1)'.", __LINE__, std::to_string(node->type));
    }
    return node;
  }

private:
  void test(anMLDurationTest &Test) {
    Test.factorPosition = in.u32();
    // The position indexes the factor map, not the universal factors: with the map {0, 15},
    // position 1 means factor 15 and 2 is refused.
    if (Test.factorPosition >= factorMap.size()) RaiseOutOfRange("factor position", Test.factorPosition, __LINE__);
    Test.includeExclude = in.i32();
    Test.levels.resize(in.count("level count", in.u32(), 8));
    // One operand type follows the level count and holds for all levels of the test.
    int32_t type = in.i32();
    if (type < noOperand || type > featureSetOperand)
      Raise(fatalError, 42604, "INTERNAL Error: unknown operand type '%(1)'.", __LINE__,
            std::to_string(static_cast<uint32_t>(type)));
    for (anMLDurationLevel &level : Test.levels) this->level(level, type);
  }

  void leafFactor(anMLDurationLeafFactor &Factor) {
    Factor.universalFactor = in.u32();
    if (Factor.universalFactor >= UniversalFactorCount())
      RaiseOutOfRange("universal factor", Factor.universalFactor, __LINE__);
    // The file carries no type here; it comes from the universal factor, which therefore has to be
    // checked first.
    const int32_t type = UniversalFactorValueType(Factor.universalFactor);
    Factor.parameters.resize(in.count("parameter count", in.u32(), 16));
    for (anMLDurationParameter &parameter : Factor.parameters) {
      level(parameter.level, type);
      parameter.value = in.real();
    }
  }

  void level(anMLDurationLevel &Level, int32_t Type) {
    Level.itemCount = in.i32();
    // Must come before the loop below, which writes into the level's items up to this count.
    if (Level.itemCount < 0 || static_cast<uint32_t>(Level.itemCount) > maximumLevelItems)
      RaiseOutOfRange("item count", static_cast<uint32_t>(Level.itemCount), __LINE__);
    for (int32_t i = 0; i < Level.itemCount; ++i) value(Level.items[i], Type);
    Level.priority = in.i32();
  }

  void value(anOperand &Operand, int32_t Type) {
    switch (Type) {
    case integerOperand: Operand.setInteger(in.i32()); break;
    case realOperand: Operand.setReal(in.real()); break;
    case characterOperand: Operand.setCharacter(in.character()); break;
    case stringOperand: {
      uint32_t length = in.u32();
      if (length > maximumStringBytes) RaiseOutOfRange("string length", length, __LINE__);
      in.bytes(Operand.text, length); // a length of 0 is the empty string
      // The text was read in place and not through a setter, so the type and the text flag are set
      // by hand.
      Operand.type = stringOperand;
      Operand.hasText = true;
      break;
    }
    case featureSetOperand: {
      uint32_t words[4];
      for (uint32_t &word : words) word = in.u32();
      // A throwaway set whose import raises on words it does not accept; the operand itself keeps
      // the raw words. A first word of 0x800000 ends in 18301.
      aPhonemeFeatureSet check;
      check.import(words[0], words[1]);
      check.import(words[2], words[3]);
      Operand.setFeatureSet(words[0], words[1], words[2], words[3]);
      break;
    }
    default: break; // type 0: the items carry nothing
    }
  }

  aReader &in;
  const std::vector<int32_t> &factorMap;
};

} // namespace

bool anMLDurationInformation::loadBytes(const uint8_t *Bytes, std::size_t Size) {
  aReader in(Bytes, Size);
  uint32_t magicLength = in.u32();
  // The magic length tells the byte order: it lies between 1 and 8, so a 4 from the other order
  // reads as 0x04000000 and is swapped back to 4. A true 9 becomes 0x09000000 and is refused
  // below.
  if (magicLength > 8) {
    magicLength = Swapped(magicLength);
    in.setSwap(true);
  }
  std::string magic;
  // Testing the bytes left makes a file that ends inside the magic a format error, 42602, and not
  // the read failure 42601. The cookie is read just when the magic matches.
  bool wellFormed = magicLength > 0 && magicLength <= 8 && in.left() >= magicLength;
  if (wellFormed) {
    in.bytes(magic, magicLength);
    wellFormed = (magic == "ZORV" || magic == "QVOX0001") && in.u32() == cookie;
  }
  if (!wellFormed) Raise(fatalError, 42602, "ERROR:  Input file is not formatted correctly.", __LINE__);
  calculationMethod = in.i32();
  int32_t count = in.i32();
  if (count < 0 || static_cast<uint32_t>(count) > maximumFactorMapEntries)
    RaiseOutOfRange("factor count", static_cast<uint32_t>(count), __LINE__);
  factorMap.resize(in.count("factor count", static_cast<uint32_t>(count), 4));
  for (int32_t &factor : factorMap) {
    factor = in.i32();
    if (factor < 0 || static_cast<uint32_t>(factor) >= UniversalFactorCount())
      RaiseOutOfRange("universal factor", static_cast<uint32_t>(factor), __LINE__);
  }
  root = aTreeReader(in, factorMap).node(0);
  return root != nullptr;
}

bool anMLDurationInformation::load(const aString &Path) {
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream file(Path);
  if (!file.is_open())
    Raise(pathOpenError, 42702,
          "mlduration: anMLDurationInformation :: load: Failed to open file \"%(1)\" for binary input.", __LINE__,
          Path.text());
  try {
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    return loadBytes(bytes.data(), bytes.size());
  } catch (const anException &) {
    // Numbered failures pass unchanged; whatever else is thrown, such as a failed allocation,
    // becomes 42703.
    throw;
  } catch (...) {
    Raise(unexpectedExceptionError, 42703,
          "An unexpected exception was caught by the anMLDurationInformation ::load operation.", __LINE__);
  }
}

aResourceHolder *anMLDurationInformation::create(const aString &Path) {
  auto information = std::make_unique<anMLDurationInformation>();
  if (!information->load(Path)) return nullptr;
  // The information is released just after the holder exists, so it is freed if making the holder
  // throws.
  auto holder = std::make_unique<aResourceHolder>(information.get());
  information.release();
  return holder.release();
}
