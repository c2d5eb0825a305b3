#pragma once
// A language's multilingual duration model, read once per process from its
// binary duration information file: the calculation method, the factor map
// and the decision tree whose leaves carry the duration parameters.

#include <cstdint>
#include <memory>
#include <vector>

#include "cppbase/astring.h"
#include "mldurcom/operand.h"

class aResourceHolder;

constexpr uint32_t maximumFactorMapEntries = 511;
constexpr uint32_t maximumLevelItems = 16;
constexpr uint32_t maximumStringBytes = 1019;
constexpr uint32_t maximumTreeDepth = 1000;

struct anMLDurationLevel {
  int32_t itemCount = 0;
  int32_t priority = 0; // the smaller, the more preferred
  anOperand items[maximumLevelItems];
};

struct anMLDurationTest {
  uint32_t factorPosition = 0; // index into the factor map
  int32_t includeExclude = 0;  // 1 include, 2 exclude; anything else never matches
  std::vector<anMLDurationLevel> levels;
};

struct anMLDurationNode;

struct anMLDurationBranch {
  std::vector<anMLDurationTest> tests;
  std::unique_ptr<anMLDurationNode> child;
};

struct anMLDurationParameter {
  anMLDurationLevel level;
  double value = 0.0;
};

struct anMLDurationLeafFactor {
  uint32_t universalFactor = 0;
  std::vector<anMLDurationParameter> parameters;
};

enum anMLDurationNodeType : uint32_t { innerDurationNode = 0, leafDurationNode = 1 };

struct anMLDurationNode {
  uint32_t type = innerDurationNode;
  std::vector<anMLDurationBranch> branches;        // inner node
  std::vector<anMLDurationLeafFactor> leafFactors; // leaf
};

class anMLDurationInformation {
public:
  // Reads the file; true when a root node was read. Failures are Fatal
  // Errors raised as anException (42601 to 42605, 42702, 42703).
  bool load(const aString &Path);
  // Reads the bytes of a whole file already in memory.
  bool loadBytes(const uint8_t *Bytes, std::size_t Size);
  // A holder of a newly loaded object, or null when the load gave no tree.
  static aResourceHolder *create(const aString &Path);

  int32_t calculationMethod = 1; // 1 exponential of the sum, 2 sum, 3 product
  std::unique_ptr<anMLDurationNode> root;
  std::vector<int32_t> factorMap; // universal factor rows
};
