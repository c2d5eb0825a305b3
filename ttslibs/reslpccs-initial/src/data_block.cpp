/*
 * Holds one channel's residual-LPC synthesis state and takes a phrase from segment records to
 * synthesizer frames. distributePhonemeDuration() shares a phoneme's target time among its
 * records, establishPitchmarks() turns the timed records into pitchmark infos, and
 * passSynthesisInfo() smooths those infos and hands them to the synthesizer, so the three depend
 * on that order. Bookmarks travel alongside as holders: tied first to a record, then to an info,
 * then to the frame being filled. clearPhraseData() empties the phrase lists but leaves some
 * running state for the next phrase, while forgetSpeech() drops that too.
 */
#include "reslpccs/data_block.h"

#include <cerrno>
#include <string>

#include "cppbase/exception.h"
#include "common/tree/abstract_phoneme.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "oslayer/process.h"
#include "placed_units.h"
#include "reslpccs/smoothing.h"
#include "reslpccs_messages.h"

// Binds the inventory before anything reads it: the coefficient count and the level scale given to
// the synthesizer both come from its header. De-emphasis that is switched off reaches the
// synthesizer as factor 0.
aResLPCCatSynthDataBlock::aResLPCCatSynthDataBlock(const aResLPCSettings& Settings)
    : settingsField(Settings),
      bookmarkMaskField(Settings.bookmarkMask),
      audioFormatField(Settings.audioFormat),
      synthesizerField(Settings.frameReversal, Settings.deEmphasisOn ? Settings.deEmphasisFactor : 0.0f) {
  setInputFileName(Settings.inputFileName);
  setOutputFileName(Settings.outputFileName);
  // What the failure below finds in errno is the binding's own.
  errno = 0;
  if (!bindingField.bind(anInventoryFileNames(Settings.inventoryName, Settings.codeBookName))) {
    // Out of descriptors or memory the file is not at fault: the system's
    // reason is said.
    const int reason = errno;
    // A coded inventory gets its own message, because the file itself can be read and the general
    // text would mislead. The reason was copied beforehand, since later library calls may change
    // errno.
    if (bindingField.refusedCoded())
      anException(dataError, aMessage(10066, errorSeverity,
                                      "*** Command Line Error:  inventory file %(1) holds code-book codes "
                                      "(\"04.94CS\"); the residual-LPC synthesizer cannot use a coded inventory",
                                      TTS_HERE, Settings.inventoryName.text()))
          .raise();
    anException(dataError, aMessage(10063, errorSeverity,
                                    "*** Command Line Error:  inventory file %(1) cannot be used%(2)", TTS_HERE,
                                    Settings.inventoryName.text(),
                                    IsResourceShortage(reason) ? ": " + SystemErrorText(reason) : std::string()))
        .raise();
  }
  CheckPlacedUnits(inventory(), Settings.inventoryName);
  coefficientCountField = inventory().headerParameter();
  samplingRateField = static_cast<float>(SamplingRateOf(Settings.audioFormat));
  // The synthesizer keeps a pointer to fixedFormantsField, so that member has to stay the same
  // object for as long as the synthesizer lives; later changes are made to its contents.
  synthesizerField.configure(Settings.audioFormat, !Settings.bigEndian, coefficientCountField,
                             inventory().floatParameter(), &fixedFormantsField, Settings.frameCount);
  synthesizerField.setZeroMeanFrames(Settings.zeroMeanFrames);
}

aResLPCCatSynthDataBlock::~aResLPCCatSynthDataBlock() = default;

uint32_t aResLPCCatSynthDataBlock::madeSamplingRate() const {
  const aResLPCAIEInventory* bound = bindingField.inventory();
  // A cookie or anything past the format word's 20 rate bits names no rate.
  const uint32_t word = bound != nullptr ? bound->headerWord() : 0;
  // 0xFFFFF is the largest value of 20 bits: a word of 16000 is returned as it is, while 0x100000
  // gives 0, the same answer as for no bound inventory.
  return word <= 0xFFFFF ? word : 0;
}

// Changes the format between speeches without a new configure(). The old rate has to be read
// before audioFormatField is overwritten, as it decides whether the formants need computing again.
void aResLPCCatSynthDataBlock::setAudioFormat(anAudioFormat Format) {
  const uint32_t previousRate = SamplingRateOf(audioFormatField);
  audioFormatField = Format;
  samplingRateField = static_cast<float>(SamplingRateOf(Format));
  // The encoding is held twice, in the parameters shared by the frames and in the sample output
  // the synthesizer derives from; both must change together.
  synthesizerField.parameters().outputEncoding = OutputEncoding(Format);
  synthesizerField.setOutputEncoding(OutputEncoding(Format));
  if (SamplingRateOf(Format) == previousRate) return;
  // A formant's filter depends on the sampling rate, so each one is rebuilt from its frequency and
  // bandwidth. Moving the new list into the member keeps the address the synthesizer was given.
  aFixedFormantList recomputed;
  for (const aFixedFormant& formant : fixedFormantsField.formants())
    recomputed.add(formant.frequency, formant.bandwidth, samplingRateField);
  fixedFormantsField = std::move(recomputed);
}

void aResLPCCatSynthDataBlock::addFixedFormant(uint32_t Frequency, uint32_t Bandwidth) {
  fixedFormantsField.add(Frequency, Bandwidth, samplingRateField);
}

// Holders still in the list lose their bookmarks here, so pendRemainingHolders() has to come first
// if they are wanted. Of the placement state just the two sample counts restart; the chosen
// pitchmarks, the entered unit and the duration carry go on into the next phrase.
void aResLPCCatSynthDataBlock::clearPhraseData() {
  infosField.clear();
  holdersField.clear();
  recordsField.clear();
  placementField.partOffset = 0;
  placementField.sourceCarry = 0.0f;
}

// Resets what clearPhraseData() leaves standing, so that no carry, unit or lead-in memory of a
// discarded speech shapes the next one. The settings, audio format, bookmark mask and fixed
// formants stay.
void aResLPCCatSynthDataBlock::forgetSpeech() {
  clearPhraseData();
  synthesizerField.restart();
  placementField = aPitchmarkPlacementState();
  handOverField = aPitchmarkHandOver();
  contourField = nullptr;
  unitField = aResLPCUnit();
  unitEntered = false;
  durationCarryField = 0;
  segmentIndexField = 0;
  useUnitField = aResLPCUnit();
  unitInUseField = false;
  nextSegmentField = 0;
}

// Position is an index into recordsField, matched later by establishPitchmarks(). Kind 1 gets no
// holder whatever the mask says. Kinds from 3 up map to type bit Kind + 2, so kind 3 becomes 1 shl
// 5 and kind 18 becomes 1 shl 20.
void aResLPCCatSynthDataBlock::addBookmarkHolder(unsigned Kind, uint32_t Value, uint32_t Position, uint8_t Phoneme) {
  if (!wantsBookmark(Kind) || Kind == 1) return;
  aBookMarkElement element = Kind == 0   ? aBookMarkElement(Value)
                             : Kind == 2 ? aBookMarkElement(Value, Phoneme)
                                         : aBookMarkElement(aBookMarkType(1u << (Kind + 2)), Value);
  holdersField.push_back(std::make_unique<aBookMarkHolder>(std::move(element), Position));
}

namespace {
constexpr uint32_t progressDebug = 1u << 0;
constexpr uint32_t inventoryWarningDebug = 1u << 2;
constexpr uint32_t pitchmarkDebug = 1u << 4;
constexpr uint32_t classDebug = 1u << 5;
}  // namespace

// Smoothing runs over the whole phrase before the first info is passed, because a join ramps the
// codes on both of its sides and a frame already handed over could no longer change. A stop
// request ends the loop early and leaves the later holders in the list.
void aResLPCCatSynthDataBlock::passSynthesisInfo(std::ostream& Trace) {
  const uint32_t debug = settingsField.debugFlags;
  if (settingsField.powerSmoothing || settingsField.spectralSmoothing) {
    aSmoothingSettings smoothing;
    smoothing.power = settingsField.powerSmoothing;
    smoothing.spectral = settingsField.spectralSmoothing;
    smoothing.samplingRate = samplingRateField;
    smoothing.warnings = (debug & progressDebug) != 0;
    smoothing.classTrace = (debug & classDebug) != 0;
    smoothing.trace = &Trace;
    SmoothPhrase(infosField, smoothing);
  }
  handOverField.startPhrase();
  for (size_t k = 0; k < infosField.size() && !stopping(); ++k) {
    aPitchmarkSynthesisInfo& info = infosField[k];
    for (auto it = holdersField.begin(); it != holdersField.end();) {
      // A pending bookmark belongs to the frame now being filled, so it must be added before
      // pass() commits that frame. Several holders may share an index; they go in list order, and
      // erase() already yields the next one, hence the advance in the other branch alone.
      if ((*it)->pitchmarkIndex == int32_t(k)) {
        synthesizerField.addPendingBookmark(std::move((*it)->element));
        it = holdersField.erase(it);
      } else {
        ++it;
      }
    }
    if ((debug & pitchmarkDebug) != 0)
      Trace << "Pitchmark for: " << PhoneText(info) << "\n  Position:    " << info.position
            << "\n  Left epoch:  " << info.leadInLength() << "\n  Right epoch: " << info.mainLength() << '\n';
    handOverField.pass(info, synthesizerField, settingsField.gain);
    handOnStretch();
  }
  if ((debug & progressDebug) != 0) Trace << "Completed passing pitchmarks.\n";
}

// Catches holders that matched no info: those left by a stop, and those of records after which no
// pitchmark was placed. With 40 infos such a holder has index 40, while the loop in
// passSynthesisInfo() ends at 39.
void aResLPCCatSynthDataBlock::pendRemainingHolders() {
  for (auto& holder : holdersField) synthesizerField.addPendingBookmark(std::move(holder->element));
  holdersField.clear();
}

namespace {
void SkipTrace(std::ostream& Trace, const char* Part, const char* Indent, int32_t Offset, int32_t Duration,
               const anAbstractPhoneme* Phoneme) {
  Trace << "WARNING: phoneme " << Part << " part has been skipped due to too short of a duration.\n"
        << Indent << "Offset:   " << Offset << '\n'
        << Indent << "Duration: " << Duration << '\n'
        << Indent << "Symbol:    " << (Phoneme != nullptr ? PhonemeSymbol(*Phoneme) : ' ') << "\n\n";
}
}  // namespace

// Walks the records in order, placing each one's closure and then its burst. Expects the
// durations, start times and warps that distributePhonemeDuration() sets.
void aResLPCCatSynthDataBlock::establishPitchmarks(aMessageList& Messages, std::ostream& Trace) {
  const bool progress = (settingsField.debugFlags & progressDebug) != 0;
  aPitchmarkPlacementContext context;
  context.unit = &unitField;
  context.contour = contourField;
  context.rateWord = inventory().headerWord();
  context.samplingRate = samplingRateField;
  context.keepBursts = !settingsField.modifyBursts;
  // When a part is skipped, its boundary and join flags are kept here and merged into the next
  // part tried, even one of a later record; otherwise smoothing would miss the join.
  bool pendingBoundary = false, pendingJoin = false;
  for (size_t i = 0; i < recordsField.size() && !stopping(); ++i) {
    const aResLPCSegmentRecord& record = recordsField[i];
    // The current size is the index of the next info to be added: with 12 infos placed, the holder
    // gets 12. This comes before the unit is entered, so a record whose unit is refused still
    // leaves its bookmarks to the next pitchmark placed.
    for (auto& holder : holdersField)
      if (holder->pitchmarkIndex < 0 && holder->position == i) holder->pitchmarkIndex = int32_t(infosField.size());
    // The carry counts source samples within one unit and has no meaning across a join.
    if (record.join) placementField.sourceCarry = 0.0f;
    // Successive records often lie in the same unit, which is then not entered again. After a
    // refusal unitEntered is false, so the next record enters its unit even if the offset equals
    // the one still held.
    if (!unitEntered || unitField.offset() != record.unitOffset) {
      if (!unitField.enter(inventory(), record.unitOffset)) {
        unitEntered = false;
        Messages.addMessage(aMessage(reslpccsMessages::unitDoesNotFit.number, warningSeverity,
                                     reslpccsMessages::unitDoesNotFit.text, TTS_HERE, UnsignedImage(record.unitOffset)));
        continue;
      }
      unitEntered = true;
      placementField.newUnit = true;
    }
    // The same unit used twice in a row has an unchanged offset, so a new pass through it shows by
    // its segment index starting at 0 or falling, as in 1, 2, 1.
    if (record.segmentIndex == 0 || record.segmentIndex < segmentIndexField) placementField.newUnit = true;
    segmentIndexField = record.segmentIndex;
    struct aPartOfRecord { bool closure; int32_t duration, start; float warp; const char *name, *indent; };
    // The burst starts where the closure ends: a record at 1000 with a closure of 300 has its
    // burst at 1300.
    const aPartOfRecord parts[] = {
        {true, record.closureDuration, record.startTime, record.closureWarp, "closure", " "},
        {false, record.burstDuration, record.startTime + record.closureDuration, record.burstWarp, "burst", "  "}};
    for (const aPartOfRecord& p : parts) {
      if (p.duration == 0) continue;
      aPitchmarkPart part;
      part.phoneme = record.phoneme;
      part.closure = p.closure;
      part.boundary = record.boundary || pendingBoundary;
      part.join = record.join || pendingJoin;
      part.start = p.start;
      part.duration = p.duration;
      part.warp = p.warp;
      // Taken before the call, since PlacePitchmarks() may change the state and the trace is to
      // show the offset the part began with.
      const int32_t offset = placementField.partOffset;
      if (PlacePitchmarks(part, context, placementField, infosField)) {
        pendingBoundary = part.boundary;
        pendingJoin = part.join;
        if (progress) SkipTrace(Trace, p.name, p.indent, offset, p.duration, record.phoneme);
      } else {
        pendingBoundary = pendingJoin = false;
      }
    }
  }
}

// Works on the records last appended, which must still share one start time; Lowest bounds the
// search so that earlier records are left alone. The closure and burst targets count here by their
// sum, and the split between them follows the recorded lengths; their separate values matter just
// to the warnings.
void aResLPCCatSynthDataBlock::distributePhonemeDuration(int32_t TargetClosure, int32_t TargetBurst,
                                                         std::ostream& Trace, size_t Lowest) {
  if (recordsField.size() <= Lowest) return;
  size_t first = recordsField.size() - 1;
  while (first > Lowest && recordsField[first - 1].startTime == recordsField.back().startTime) --first;
  const size_t last = recordsField.size() - 1;
  // A burst marked 2 on the last record keeps its recorded length with warp 1, so its time is
  // taken off the target before the rest is shared.
  auto kept = [&](size_t i) { return recordsField[i].keptBurst == 2 && i == last; };
  int64_t c = 0, k = 0, b = 0;
  for (size_t i = first; i <= last; ++i) {
    c += recordsField[i].closureLength;
    (kept(i) ? k : b) += recordsField[i].burstLength;
  }
  if ((settingsField.debugFlags & inventoryWarningDebug) != 0) {
    if (k + b != 0 && TargetBurst == 0)
      Trace << "*** RESLPCCS WARNING: Inventory burst non-zero, target burst zero. ***\n";
    else if (TargetBurst != 0 && k + b == 0)
      Trace << "*** RESLPCCS WARNING: Inventory burst zero, target burst non-zero. ***\n";
    if (c != 0 && TargetClosure == 0)
      Trace << "*** RESLPCCS WARNING: Inventory closure non-zero, target closure zero. ***\n";
    else if (TargetClosure != 0 && c == 0)
      Trace << "*** RESLPCCS WARNING: Inventory closure zero, target closure non-zero. ***\n";
  }
  // Time left over by an earlier call pushes this phoneme's start back, and is counted in n below
  // so that the phoneme gives up as much of its own target.
  recordsField[first].startTime += durationCarryField;
  const int64_t n = k + durationCarryField, target = int64_t(TargetClosure) + TargetBurst;
  int64_t burstShare = 0, closureShare = 0;
  if (c + b != 0) {
    // With closures of 300, bursts of 500, nothing kept or carried and a target of 1600, the burst
    // share is 1000 and the closure share 600. With a kept burst of 500 and a target of 400, both
    // shares are 0 and 100 is carried on. The products are formed in 64 bits, as lengths of some
    // ten thousand samples would overflow 32.
    const int64_t free = n < target ? target - n : 0;
    durationCarryField = static_cast<int32_t>(n < target ? 0 : n - target);
    burstShare = free * b / (c + b);
    closureShare = free * c / (c + b);
  } else {
    durationCarryField = static_cast<int32_t>(n);
  }
  // Source samples per placed sample: 500 recorded samples spread over 1000 give 0.5. A duration
  // of 0 gets 1, which avoids the division.
  auto warp = [](uint32_t length, int32_t duration) { return duration == 0 ? 1.0f : float(length) / float(duration); };
  for (size_t i = first; i <= last; ++i) {
    aResLPCSegmentRecord& r = recordsField[i];
    // Each record takes its part of the share by its length, rounded down, so the parts may sum to
    // slightly less: three equal bursts sharing 100 get 33 each. The tests of b and c keep a zero
    // sum out of the divisor.
    r.burstDuration = kept(i) ? int32_t(r.burstLength) : b != 0 ? int32_t(int64_t(r.burstLength) * burstShare / b) : 0;
    r.closureDuration = c != 0 ? int32_t(int64_t(r.closureLength) * closureShare / c) : 0;
    r.burstWarp = kept(i) ? 1.0f : warp(r.burstLength, r.burstDuration);
    r.closureWarp = warp(r.closureLength, r.closureDuration);
    // Replaces the shared start time by a running one, so it relies on this record's durations
    // being set above.
    if (i < last) recordsField[i + 1].startTime = r.startTime + r.closureDuration + r.burstDuration;
  }
}
