// The wavesynt module's setup entry and its data block.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include "chanpack/information_packet.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/message_list.h"
#include "cppbase/module_output_file.h"
#include "cppbase/program_option.h"
#include "wavesynt/wavesynt_module.h"
#include "wavesynt_messages.h"

namespace {

namespace messages = wavesyntMessages;

// The largest finite float, written as a double. Real options are parsed as double and narrowed to
// float in makeBlock, and this limit keeps that narrowing in range.
constexpr double largestReal = 3.4028234663852886e38;

using aRealOption = aProgramOptionWithOneRealArgument<double>;

// Forwards to the list and remembers the highest severity of this run
// alone: the channel's list may hold messages of other modules.
class aSetupSink : public aMessageHandler {
 public:
  explicit aSetupSink(aMessageList& list) : listField(list) {}
  aMessageSeverity maximumSeverity() const override { return highestField; }
  void handleMessage(const aMessage& message) override {
    // Relies on the severities being ordered from mild to grave. Messages of the argument
    // processor and those of post both pass through here, so one value covers the whole run.
    highestField = std::max(highestField, message.severity());
    listField.addMessage(message);
  }
  void post(const aTreeModuleMessage& message, aMessageSeverity severity, uint32_t line,
            const std::string& insert = std::string()) {
    handleMessage(
        aMessage(message.number, severity, message.text, SourceFileBaseName(__FILE__), line, insert));
  }

 private:
  aMessageList& listField;
  // Starts at information level, so a run without messages passes the test against
  // warningSeverity.
  aMessageSeverity highestField = informationSeverity;
};

// The options and their keyword table, sorted by keyword.
struct aWaveSyntOptions {
  aRealOption aspiration{0.0, 0.0, largestReal};
  aProgramOptionWithOneUnsignedArgument<uint32_t> audioFormat{defaultAudioFormat};
  aRealOption damping{0.0, 0.0, largestReal};
  std::array<aProgramOptionWithFFFreq, 10> frequencies;
  std::array<aProgramOptionWithFFInBW, 10> bandwidths;
  // The limit of 10 is the size of the two arrays above, and the loop in makeBlock depends on it
  // to stay inside them. Change the three together.
  aProgramOptionWithOneUnsignedArgument<uint16_t> times{0, 0, 10};
  aProgramOptionWithPathArgument inputFile;
  aRealOption gain{0.0, 0.0, largestReal};
  aProgramOptionWithValue<bool> help{false};
  aProgramOptionWithOneUnsignedArgument<uint16_t> interval{1, 1, 65534};
  aProgramOptionWithValue<bool> noFixedFormants{false};
  aRealOption openQuotient{0.0, 0.0, largestReal};
  aProgramOptionWithPathArgument outputFile;
  aRealOption residualAmplitude{0.0, 0.0, largestReal};
  aProgramOptionWithValue<bool> reverse{false};
  aRealOption spectralTilt{0.0, 0.0, largestReal};
  aRealOption voiceAmplitude{0.0, 0.0, largestReal};
  // The same 0 to 8 range that WaveSyntControl accepts for ECC_SetVolume.
  aProgramOptionWithOneRealArgument<float> volumeScale{1.0f, 0.0f, 8.0f};

  // The entries point at this object's own members, so the options must stay in place as long as
  // the table is used. There are 36 keywords and a closing entry with an empty keyword and no
  // option. The middle number is 1 for just the three bool options, which are given without a
  // value. A new option needs its place in the sort order and a larger array size.
  std::array<aProgramArgumentsDescriptor, 37> table() {
    return {{{"-aspirampl", 0, &aspiration},
             {"-audioformat", 0, &audioFormat},
             {"-damping", 0, &damping},
             {"-fffreq0", 0, &frequencies[0]},
             {"-fffreq1", 0, &frequencies[1]},
             {"-fffreq2", 0, &frequencies[2]},
             {"-fffreq3", 0, &frequencies[3]},
             {"-fffreq4", 0, &frequencies[4]},
             {"-fffreq5", 0, &frequencies[5]},
             {"-fffreq6", 0, &frequencies[6]},
             {"-fffreq7", 0, &frequencies[7]},
             {"-fffreq8", 0, &frequencies[8]},
             {"-fffreq9", 0, &frequencies[9]},
             {"-ffinbw0", 0, &bandwidths[0]},
             {"-ffinbw1", 0, &bandwidths[1]},
             {"-ffinbw2", 0, &bandwidths[2]},
             {"-ffinbw3", 0, &bandwidths[3]},
             {"-ffinbw4", 0, &bandwidths[4]},
             {"-ffinbw5", 0, &bandwidths[5]},
             {"-ffinbw6", 0, &bandwidths[6]},
             {"-ffinbw7", 0, &bandwidths[7]},
             {"-ffinbw8", 0, &bandwidths[8]},
             {"-ffinbw9", 0, &bandwidths[9]},
             {"-fftimes", 0, &times},
             {"-file", 0, &inputFile},
             {"-gain", 0, &gain},
             {"-help", 1, &help},
             {"-interval", 0, &interval},
             {"-noff", 1, &noFixedFormants},
             {"-openquot", 0, &openQuotient},
             {"-output", 0, &outputFile},
             {"-residampl", 0, &residualAmplitude},
             {"-reverse", 1, &reverse},
             {"-spectilt", 0, &spectralTilt},
             {"-voiceampl", 0, &voiceAmplitude},
             {"-volumescale", 0, &volumeScale},
             {"", 0, nullptr}}};
  }

  std::unique_ptr<aWaveSyntDataBlock> makeBlock(aModuleOutputFile output) const {
    auto block = std::make_unique<aWaveSyntDataBlock>();
    block->setInputFileName(inputFile.value());
    // Must come before setOutputFileName, which goes on with the kept file if it is open under the
    // same name and otherwise opens the name again.
    block->keepOutputFiles(std::move(output), aModuleOutputFile());
    block->setOutputFileName(outputFile.value());
    block->setAudioFormat(audioFormat.value());
    aSynthesisSettings& settings = block->settings();
    settings.aspirationOffset = static_cast<float>(aspiration.value());
    settings.damping = static_cast<float>(damping.value());
    settings.openQuotientOffset = static_cast<float>(openQuotient.value());
    settings.gainOffset = static_cast<float>(gain.value());
    settings.residualAmplitudeOffset = static_cast<float>(residualAmplitude.value());
    settings.spectralTiltOffset = static_cast<float>(spectralTilt.value());
    settings.voiceAmplitudeOffset = static_cast<float>(voiceAmplitude.value());
    settings.interpolationInterval = interval.value();
    settings.volumeScale = volumeScale.value();
    // The option asks for the reverse of the host's order, hence the negation.
    block->setHostByteOrder(!reverse.value());
    block->setNoFixedFormants(noFixedFormants.value());
    // Frequency and bandwidth are paired by index. With -fftimes 2 the pairs 0 and 1 are added,
    // and any given for 2 to 9 have no effect.
    if (!noFixedFormants.value())
      for (uint16_t i = 0; i < times.value(); ++i)
        block->fixedFormants().add(frequencies[i].value(), bandwidths[i].value(),
                                   aFixedFormantList::defaultSamplingRate);
    return block;
  }
};

bool CanOpenForReading(const aString& name) {
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  return aDataFileStream(name).is_open();
}

}  // namespace

aWaveSyntDataBlock::~aWaveSyntDataBlock() = default;

void aWaveSyntDataBlock::setOutputFileName(const aString& name) {
  // Kept only when the file can be emptied for writing now: the one the
  // setup judged when it is that name, else one opened the one way (never
  // waiting on a pipe in the file's place).
  aModuleOutputFile& kept = outputFile();
  // Opened for appending, so that the contents are still there if the step that empties the file
  // is not reached.
  if (!name.isEmpty() && !(kept.isOpen() && kept.name() == name)) kept.open(name, aDataOutputStream::append, nullptr);
  // Asking for a truncating descriptor is what empties the file. The descriptor has no further use
  // and is closed below, while the kept file stays for the module entry.
  const int emptied = name.isEmpty() ? -1 : kept.writeDescriptor(aDataOutputStream::truncate, nullptr);
  if (emptied >= 0) {
    ::close(emptied);
    aTTSModuleDataBlock::setOutputFileName(name);
    return;
  }
  // An empty name and a file that cannot be written both end here. File and name are dropped
  // together, so that neither is left without the other.
  keepOutputFiles(aModuleOutputFile(), aModuleOutputFile());
  aTTSModuleDataBlock::setOutputFileName(aString());
}

void aWaveSyntDataBlock::setSamplingRate(float rate) {
  // The cap of 1048575 is 0xFFFFF, the largest rate that leaves the encoding bits above it
  // untouched. Zero, negative values and NaN all fail the comparison and give 0. With the encoding
  // 0x12100000 a rate of 11025 makes 0x12102B11.
  const auto bits = rate > 0.0f ? static_cast<uint32_t>(std::min(rate, 1048575.0f)) : 0u;
  audioFormatField = OutputEncoding(audioFormatField) | bits;
}

aModuleParameterBlock* WaveSyntSetup(int32_t argumentCount, char** arguments,
                                     anInformationPacket** information) {
  if (information == nullptr) return nullptr;
  aMessageList* list = nullptr;
  try {
    // A packet made here is left with the caller even when setup fails, since it carries the
    // messages that say why.
    if (*information == nullptr) *information = new anInformationPacket();
    list = (*information)->messageList();
    if (list == nullptr) return nullptr;
    aSetupSink sink(*list);
    aWaveSyntOptions options;
    const auto table = options.table();
    aProgramArgumentsProcessor processor(messages::programName, table.data());
    // A negative count is taken as no arguments, as the cast would otherwise turn it into a huge
    // number.
    processor.processProgramArguments(argumentCount < 0 ? 0 : static_cast<uint32_t>(argumentCount), arguments,
                                      nullptr, nullptr, sink);
    // Warnings alone do not stop the setup. From here on the checks note a failure and carry on,
    // so one run reports every problem it finds.
    bool good = sink.maximumSeverity() <= warningSeverity;
    if (!options.inputFile.value().isEmpty() && !CanOpenForReading(options.inputFile.value())) {
      sink.post(messages::inputFileNotFound, errorSeverity, __LINE__);
      good = false;
    }
    if (options.noFixedFormants.value() && options.times.value() > 0) {
      sink.post(messages::noFixedFormantsWithTimes, errorSeverity, __LINE__);
      good = false;
    }
    if (!IsValidAudioFormat(options.audioFormat.value())) {
      sink.post(messages::invalidSetupAudioFormat, errorSeverity, __LINE__,
                std::to_string(options.audioFormat.value()));
      good = false;
    }
    // Judged here and kept (15111 for a pipe, a device, the engine's own
    // stream or a file it reads); emptied only once the block is made.
    aModuleOutputFile output;
    if (!output.open(options.outputFile.value(), aDataOutputStream::append, list)) good = false;
    // Tested before good, so help is shown even when other arguments were wrong. Asking for help
    // never yields a block.
    if (options.help.value()) {
      sink.post(messages::usage, usageSeverity, __LINE__);
      return nullptr;
    }
    if (!good) return nullptr;
    // Ownership of the open file moves into the block, and release hands the block itself to the
    // caller.
    return options.makeBlock(std::move(output)).release();
  } catch (...) {
    if (list != nullptr) ReportModuleFailure(*list, SourceFileBaseName(__FILE__), messages::setupException);
  }
  return nullptr;
}
