#include "reslpccs/data_block.h"

#include "cppbase/exception.h"
#include "cppbase/message.h"
#include "reslpccs/smoothing.h"

aResLPCCatSynthDataBlock::aResLPCCatSynthDataBlock(const aResLPCSettings& Settings)
    : settingsField(Settings),
      bookmarkMaskField(Settings.bookmarkMask),
      synthesizerField(Settings.frameReversal, Settings.deEmphasisOn ? Settings.deEmphasisFactor : 0.0f) {
  setInputFileName(Settings.inputFileName);
  setOutputFileName(Settings.outputFileName);
  if (!bindingField.bind(anInventoryFileNames(Settings.inventoryName, Settings.codeBookName)))
    anException(dataError, aMessage(10063, errorSeverity,
                                    "*** Command Line Error:  inventory file %(1) cannot be used", TTS_HERE,
                                    Settings.inventoryName.text()))
        .raise();
  coefficientCountField = inventory().headerParameter();
  samplingRateField = static_cast<float>(SamplingRateOf(Settings.audioFormat));
  synthesizerField.configure(Settings.audioFormat, !Settings.bigEndian, coefficientCountField,
                             inventory().floatParameter(), &fixedFormantsField, Settings.frameCount);
}

void aResLPCCatSynthDataBlock::addFixedFormant(uint32_t Frequency, uint32_t Bandwidth) {
  fixedFormantsField.add(Frequency, Bandwidth, samplingRateField);
}

void aResLPCCatSynthDataBlock::clearPhraseData() {
  infosField.clear();
  holdersField.clear();
  placementField.partOffset = 0;
  placementField.sourceCarry = 0.0f;
}

void aResLPCCatSynthDataBlock::addBookmarkHolder(unsigned Kind, uint32_t Value, uint32_t Position, uint8_t Phoneme) {
  if (!wantsBookmark(Kind) || Kind == 1) return;
  aBookMarkElement element = Kind == 0   ? aBookMarkElement(Value)
                             : Kind == 2 ? aBookMarkElement(Value, Phoneme)
                                         : aBookMarkElement(aBookMarkType(1u << (Kind + 2)), Value);
  holdersField.push_back(std::make_unique<aBookMarkHolder>(std::move(element), Position));
}

namespace {
constexpr uint32_t progressDebug = 1u << 0;
constexpr uint32_t pitchmarkDebug = 1u << 4;
constexpr uint32_t classDebug = 1u << 5;
}  // namespace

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
  for (size_t k = 0; k < infosField.size(); ++k) {
    aPitchmarkSynthesisInfo& info = *infosField[k];
    for (auto it = holdersField.begin(); it != holdersField.end();) {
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
  }
  if ((debug & progressDebug) != 0) Trace << "Completed passing pitchmarks.\n";
}

void aResLPCCatSynthDataBlock::pendRemainingHolders() {
  for (auto& holder : holdersField) synthesizerField.addPendingBookmark(std::move(holder->element));
  holdersField.clear();
}
