// The one concrete machine class. A state table of (flag word, block) entries
// and variable-size state blocks carved from a private pool of a few large
// blocks: the optional annotation and final cost, then the arc arrays. A
// machine read from a file keeps the file's body as one block, its states
// where they lie, and uses the file's own state table until its first change
// of a state; the first change to such a state moves it into a growable
// block. Largest labels and the largest arc count are recomputed lazily.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ovfsl/arcs.h"
#include "ovfsl/fsm.h"

// Bits of a state's flag word, in memory and in a machine file.
inline constexpr std::uint32_t finalStateFlag = 1u << 31;
inline constexpr std::uint32_t stateAnnotationFlag = 1u << 30;
inline constexpr std::uint32_t stateCostFlag = 1u << 29;
inline constexpr std::uint32_t arcCapacityFlag = 1u << 28;
inline constexpr std::uint32_t inputEpsilonsFlag = 1u << 27;
inline constexpr std::uint32_t outputEpsilonsFlag = 1u << 26;
inline constexpr std::uint32_t arcAnnotationsFlag = 1u << 25;
inline constexpr std::uint32_t arcCostsFlag = 1u << 24;
inline constexpr std::uint32_t arcCountMask = 0x00FFFFFFu;

class aStandardFSM : public anFSM {
public:
  aStandardFSM(anFSMArcOrder ArcOrder, anFSMArcView ArcView, const anFSMSymbolMap *InputLabelMap = nullptr,
               const anFSMSymbolMap *OutputLabelMap = nullptr, bool Debug = false, const char *DebugId = nullptr);
  ~aStandardFSM() override;

  void accessArcs(anFSMState State, anArcsWorkSpace &Arcs, anFSMArcOrder ArcOrder) override;
  void accessArcs(anFSMState State, anFSMArcsAccess &Arcs, anFSMArcOrder ArcOrder) override;
  void accessState(anFSMState State, anArcsWorkSpace &Arcs, anFSMAnnotation &Annotation, anFSMCost &Cost,
                   anFSMArcOrder ArcOrder) override;
  void accessState(anFSMState State, anFSMArcsAccess &Arcs, anFSMAnnotation &Annotation, anFSMCost &Cost,
                   anFSMArcOrder ArcOrder) override;
  void addArcs(anFSMState State, const anArcsWorkSpace &Arcs) override;
  void addArcs(anFSMState State, const anFSMArcsAccess &Arcs) override;
  anFSMState addEmptyStates(std::uint32_t Count) override;
  anFSMState addState(const anFSMArcsAccess &Arcs, anFSMAnnotation Annotation, anFSMCost Cost) override;
  void assignArcs(anFSMState State, const anArcsWorkSpace &Arcs) override;
  void assignArcs(anFSMState State, const anFSMArcsAccess &Arcs) override;
  void assignArcView(anFSMArcView ArcView) override;
  void assignFinalState(anFSMState State, anFSMCost Cost) override;
  void assignNonFinalState(anFSMState State) override;
  void assignState(anFSMState State, const anArcsWorkSpace &Arcs, anFSMAnnotation Annotation,
                   anFSMCost Cost) override;
  void assignState(anFSMState State, const anFSMArcsAccess &Arcs, anFSMAnnotation Annotation,
                   anFSMCost Cost) override;
  void assignStateAnnotation(anFSMState State, anFSMAnnotation Annotation) override;
  void capacity(std::uint32_t &States, std::uint32_t &Arcs) override;
  void capacity(std::uint32_t &States) override;
  void characterize(std::uint32_t &States, std::uint32_t &FinalStates, std::uint32_t &Arcs,
                    std::uint32_t &LargestArcCount) override;
  void characterize(std::uint32_t &States, std::uint32_t &Arcs, std::uint32_t &LargestArcCount) override;
  void clear() override;
  std::uint32_t deleteStates(std::uint32_t Count, const anFSMState *StateList) override;
  bool isFinalState(anFSMState State) const override;
  bool isNonFinalState(anFSMState State) const override;
  bool isProperEpsilonMachine() const override;
  bool isProperPhiMachine() const override;
  anFSMLabel largestInputLabel() override;
  anFSMLabel largestOutputLabel() override;
  void makeMutable() override { isMutableField = true; }
  std::uint32_t numberOfArcs(anFSMState State) const override;
  std::uint32_t numberOfInputEpsilons(anFSMState State) const override;
  std::uint32_t numberOfOutputEpsilons(anFSMState State) const override;
  void read(std::istream &In) override;
  void reserve(std::uint32_t StateCount, std::uint32_t ArcCount) override;
  anFSMAnnotation stateAnnotation(anFSMState State) const override;
  anFSMCost stateCost(anFSMState State) const override;
  void write(std::ostream &Out) override;
  void updateLargestArcCount() override;
  void releaseArcs(anFSMArcsAccess &Arcs) override;

  // The flag word of a state, as kept (read by the machine file writer and tests).
  std::uint32_t stateFlags(anFSMState State) const;

  // The arcs a holder brings in: a count and the five arrays, the absent ones null.
  struct anIncomingArcs {
    std::uint32_t count;
    const anFSMAnnotation *annotations;
    const anFSMCost *costs;
    const anFSMState *nextStates;
    const anFSMLabel *inputLabels;
    const anFSMLabel *outputLabels;
    bool workSpace;
  };

  // One state's working view: its entry decoded, absent parts filled in.
  struct aStateLayout {
    anFSMState state;
    std::uint32_t flags; // high byte only
    std::uint32_t count;
    std::uint32_t *block;
    std::uint32_t capacity;
    std::uint32_t headerCount;
    anFSMAnnotation annotation;
    anFSMCost cost;
    anFSMAnnotation *arcAnnotations;
    anFSMCost *arcCosts;
    anFSMState *nextStates;
    anFSMLabel *inputLabels;
    anFSMLabel *outputLabels;
  };

private:
  struct aStateEntry {
    std::uint32_t flags;
    std::uint32_t *block;
  };
  // Pool words are written before they are read: new blocks are not zeroed,
  // so pages a block does not use yet cost no memory.
  struct aWordAllocator : std::allocator<std::uint32_t> {
    template <typename U> struct rebind {
      using other = aWordAllocator;
    };
    void construct(std::uint32_t *) noexcept {}
    void construct(std::uint32_t *P, std::uint32_t V) noexcept { *P = V; }
    std::uint32_t *allocate(std::size_t Count);
    void deallocate(std::uint32_t *Words, std::size_t Count) noexcept;
  };
  using aWordVector = std::vector<std::uint32_t, aWordAllocator>;
  struct aStorageBlock {
    aWordVector words;
    std::uint32_t size;
  };
  // Free regions up to this many words wait in lists by exact size.
  static constexpr std::uint32_t smallRegionLimit = 63;

  // Storage.
  void setDerivedFields();
  void newStateTable(std::uint32_t StateCount);
  std::uint32_t *allocateWords(std::uint32_t Words);
  void freeRegion(std::uint32_t *Region, std::uint32_t Words, bool Merge);
  void newBlock(std::uint32_t Words);
  bool freeRegionHolds(std::uint32_t Words) const;
  std::uint32_t reserveEstimate(std::uint32_t States, std::uint32_t Arcs) const;
  aStateLayout layoutOf(anFSMState State) const;
  void writeBack(const aStateLayout &Layout);
  std::uint32_t blockWords(std::uint32_t Flags, std::uint32_t Count, std::uint32_t Capacity) const;
  void relayoutState(aStateLayout &Layout, std::uint32_t Capacity);
  void updateLargestLabels();
  std::uint32_t countInputEpsilons(anFSMState State) const;
  std::uint32_t countOutputEpsilons(anFSMState State) const;
  // A state's flag word and block, from the file's table while the machine is as read.
  std::uint32_t entryFlags(anFSMState State) const {
    return fileTable != nullptr ? fileTable[2 * State] : stateTable[State].flags;
  }
  std::uint32_t *entryBlock(anFSMState State) const {
    if (fileTable == nullptr) return stateTable[State].block;
    const std::uint32_t offset = fileTable[2 * State + 1];
    return offset != 0 ? bodyStart + (offset - 64) / 4 : nullptr;
  }
  void ownStateTable();
  void checkState(const char *Operation, anFSMState State) const {
    if (State >= stateCountField) reportInvalidState(Operation, State);
  }
  void checkMutable(const char *Operation) const {
    if (!isMutableField) reportImmutable(Operation);
  }

  // Arc lists.
  static anIncomingArcs incoming(const anArcsWorkSpace &Arcs);
  static anIncomingArcs incoming(const anFSMArcsAccess &Arcs);
  struct aCheckResult {
    bool inputEpsilon = false;
    bool outputEpsilon = false;
    anFSMLabel largestInput = 0;
    anFSMLabel largestOutput = 0;
  };
  aCheckResult checkArcs(const char *Operation, anFSMState State, const anIncomingArcs &Arcs,
                         std::uint32_t StateLimit) const;
  void takeLargestLabels(const aCheckResult &Check, std::uint32_t Count);
  void addArcsFrom(anFSMState State, const anIncomingArcs &Arcs);
  void assignArcsFrom(anFSMState State, const anIncomingArcs &Arcs);
  void mergeArcs(aStateLayout &Layout, const anIncomingArcs &Arcs);
  void replaceArcs(aStateLayout &Layout, const anIncomingArcs &Arcs, const aCheckResult &Check);
  void appendArcs(const anIncomingArcs &Arcs, aStateLayout &Layout);
  void sortLayout(aStateLayout &Layout, anFSMArcOrder Order);
  void assignStateFrom(anFSMState State, const anIncomingArcs &Arcs, anFSMAnnotation Annotation, anFSMCost Cost);
  void recordStateValues(aStateLayout &Layout, anFSMAnnotation Annotation, anFSMCost Cost);
  bool sortIsDue(anFSMArcOrder ArcOrder, std::uint32_t Count) const;

  std::uint32_t headerWords = 1;
  std::uint32_t wordsPerArc = 2;
  std::vector<aStorageBlock> blockChain;
  bool growBlocks = true;
  std::uint32_t *freeRegions = nullptr;
  std::array<std::uint32_t *, smallRegionLimit + 1> smallRegions{};
  std::uint64_t smallRegionSizes = 0;  // bit n: a small region of n words is free
  bool largestInputLabelStale = false;
  bool largestOutputLabelStale = false;
  std::uint32_t allowedStateFlags = arcCapacityFlag;
  bool maximumArcCountStale = false;
  std::uint32_t statesAllocated = 0;
  std::unique_ptr<aStateEntry[]> stateTable;

  // Reading a machine file.
  void readBody(std::istream &In, std::uint32_t BodyBytes, bool Reverse);
  struct aFileHeader;
  void checkHeader(const aFileHeader &Header, std::uint32_t FileSize);
  void installStates(const aFileHeader &Header, bool Reverse);
  struct aQuickCheck {
    std::uint64_t arcs = 0;
    std::uint32_t finalStates = 0;
    std::uint32_t largestCount = 0;
  };
  bool checkBlocksQuickly(std::uint32_t StateCount, aQuickCheck &Totals) const;
  std::uint32_t *bodyStart = nullptr;
  std::uint32_t bodyWords = 0;
  // The file's (flag word, block offset) pairs in the body, while no state has changed.
  const std::uint32_t *fileTable = nullptr;
};
