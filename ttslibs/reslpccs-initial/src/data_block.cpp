#include "reslpccs/data_block.h"

#include "cppbase/exception.h"
#include "cppbase/message.h"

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
