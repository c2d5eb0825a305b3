// The reslpccs module's setup entry: options, checks and the data block.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "chanpack/information_packet.h"
#include "chanpack/module_contract.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/flag_set.h"
#include "cppbase/message_list.h"
#include "cppbase/program_option.h"
#include "oslayer/regular_file.h"
#include "reslpccs/data_block.h"
#include "reslpccs/reslpccs_module.h"
#include "reslpccs_messages.h"
#include "wavesynt/byte_ordered.h"

namespace {

namespace messages = reslpccsMessages;

using aSwitch = aProgramOptionWithValue<bool>;
using aRealOption = aProgramOptionWithOneRealArgument<float>;
enum aDebugFlag : uint32_t {};
using aDebugFlagSet = aFlagSet<aDebugFlag, aDebugFlag(6)>;

// Forwards to the list and remembers the highest severity of this run
// alone: the channel's list may hold messages from elsewhere.
class aSetupSink : public aMessageHandler {
 public:
  explicit aSetupSink(aMessageList& List) : list(List) {}
  aMessageSeverity maximumSeverity() const override { return highest; }
  void handleMessage(const aMessage& Message) override {
    highest = std::max(highest, Message.severity());
    list.addMessage(Message);
  }
  void post(const aTreeModuleMessage& Message, aMessageSeverity Severity, uint32_t Line,
            const std::string& Insert = std::string(), const std::string& Reason = std::string()) {
    handleMessage(
        aMessage(Message.number, Severity, Message.text, SourceFileBaseName(__FILE__), Line, Insert, Reason));
  }

 private:
  aMessageList& list;
  aMessageSeverity highest = informationSeverity;
};

struct aResLPCOptions {
  aProgramOptionWithOneUnsignedArgument<uint32_t> audioFormat{defaultAudioFormat};
  // One switch per bookmark kind; kind 0 is on unless "-nobmusn".
  std::array<aSwitch, aResLPCCatSynthDataBlock::bookmarkKinds> kinds{
      aSwitch(true),  aSwitch(false), aSwitch(false), aSwitch(false), aSwitch(false),
      aSwitch(false), aSwitch(false), aSwitch(false), aSwitch(false), aSwitch(false),
      aSwitch(false), aSwitch(false), aSwitch(false), aSwitch(false), aSwitch(false),
      aSwitch(false), aSwitch(false), aSwitch(false), aSwitch(false)};
  aProgramOptionWithPathArgument codeBook;
  aProgramOptionWithOneUnsignedArgument<uint32_t> debug{0};
  aRealOption deEmphasis{0.0f, -FLT_MAX, FLT_MAX};
  aSwitch treeTrace{false};
  aSwitch bigEndian{false};
  aSwitch littleEndian{false};
  std::array<aResLPCProgramOptionWithFFFreq, 10> frequencies;
  std::array<aResLPCProgramOptionWithFFInBW, 10> bandwidths;
  aProgramOptionWithOneUnsignedArgument<uint16_t> times{0, 0, 10};
  aProgramOptionWithPathArgument inputFile;
  aRealOption gain{1.0f, -FLT_MAX, FLT_MAX};
  aSwitch help{false};
  aSwitch defaultFormants{false};
  aProgramOptionWithPathArgument inventory;
  aSwitch modifyBursts{false};
  aSwitch frameReversal{true};
  aSwitch powerSmoothing{true};
  aSwitch spectralSmoothing{true};
  // A pool of no frames could never be filled.
  aProgramOptionWithOneUnsignedArgument<uint16_t> frameCount{2, 1, 65535};
  aProgramOptionWithPathArgument outputFile;
  aSwitch zeroMean{false};

  // The 60 keywords sorted by keyword, then the empty one.
  std::vector<aProgramArgumentsDescriptor> table() {
    static const char* const kindKeywords[aResLPCCatSynthDataBlock::bookmarkKinds] = {
        "-bmusn", "-bmust", "-bmusp", "-bmphs", "-bmphe", "-bmsss", "-bmsse", "-bmwws", "-bmwwe", "-bmacs",
        "-bmace", "-bmins", "-bmine", "-bmmis", "-bmmie", "-bmmas", "-bmmae", "-bmpas", "-bmpae"};
    static const char* const frequencyKeywords[10] = {"-fffreq0", "-fffreq1", "-fffreq2", "-fffreq3", "-fffreq4",
                                                      "-fffreq5", "-fffreq6", "-fffreq7", "-fffreq8", "-fffreq9"};
    static const char* const bandwidthKeywords[10] = {"-ffinbw0", "-ffinbw1", "-ffinbw2", "-ffinbw3", "-ffinbw4",
                                                      "-ffinbw5", "-ffinbw6", "-ffinbw7", "-ffinbw8", "-ffinbw9"};
    std::vector<aProgramArgumentsDescriptor> entries = {
        {"-audioformat", 0, &audioFormat},   {"-code", 0, &codeBook},
        {"-debug", 0, &debug},               {"-deemph", 0, &deEmphasis},
        {"-dtree", 1, &treeTrace},           {"-endianbig", 1, &bigEndian},
        {"-endianlittle", 1, &littleEndian}, {"-fftimes", 0, &times},
        {"-file", 0, &inputFile},            {"-gain", 0, &gain},
        {"-help", 1, &help},                 {"-hfff", 1, &defaultFormants},
        {"-i", 0, &inventory},               {"-modifybursts", 1, &modifyBursts},
        {"-nobmusn", 0, &kinds[0]},          {"-nofrmreverse", 0, &frameReversal},
        {"-nopowersmooth", 0, &powerSmoothing}, {"-nospectsmooth", 0, &spectralSmoothing},
        {"-nowsfrm", 0, &frameCount},        {"-o", 0, &outputFile},
        {"-zeromean", 1, &zeroMean}};
    for (unsigned kind = 0; kind < kinds.size(); ++kind) entries.push_back({kindKeywords[kind], 1, &kinds[kind]});
    for (unsigned i = 0; i < 10; ++i) {
      entries.push_back({frequencyKeywords[i], 0, &frequencies[i]});
      entries.push_back({bandwidthKeywords[i], 0, &bandwidths[i]});
    }
    std::sort(entries.begin(), entries.end(), [](const aProgramArgumentsDescriptor& a, const aProgramArgumentsDescriptor& b) {
      return std::strcmp(a.keyword, b.keyword) < 0;
    });
    entries.push_back({"", 0, nullptr});
    return entries;
  }

  // The checks after parsing, each posting its message; true when all pass.
  bool check(aSetupSink& Sink) const {
    bool good = true;
    auto fail = [&](const aTreeModuleMessage& message, uint32_t line, const std::string& insert = std::string()) {
      Sink.post(message, errorSeverity, line, insert);
      good = false;
    };
    if (bigEndian.value() && littleEndian.value()) fail(messages::bothEndians, __LINE__);
    const aString& input = inputFile.value();
    // Only a regular file: the open of a FIFO would wait for a writer.
    if (!input.isEmpty() && !IsReadableRegularFile(input.text())) fail(messages::inputFileNotFound, __LINE__);
    if (inventory.value().isEmpty()) fail(messages::noInventory, __LINE__);
    // The rate divides the targets and contour positions: 0 is refused too.
    if (!IsValidAudioFormat(audioFormat.value()) || SamplingRateOf(audioFormat.value()) == 0)
      fail(messages::invalidSetupAudioFormat, __LINE__, std::to_string(audioFormat.value()));
    return good;
  }

  aResLPCSettings settings() const {
    aResLPCSettings s;
    s.audioFormat = audioFormat.value();
    s.bookmarkMask = 0;
    for (unsigned kind = 0; kind < kinds.size(); ++kind)
      if (kinds[kind].value()) s.bookmarkMask |= 1u << kind;
    s.codeBookName = codeBook.value();
    s.deEmphasisOn = deEmphasis.value() != 0.0f;
    s.deEmphasisFactor = deEmphasis.value();
    s.gain = gain.value();
    s.zeroMeanFrames = zeroMean.value();
    s.inputFileName = inputFile.value();
    s.inventoryName = inventory.value();
    s.modifyBursts = modifyBursts.value();
    s.frameCount = frameCount.value();
    s.outputFileName = outputFile.value();
    s.bigEndian = bigEndian.value();
    s.powerSmoothing = powerSmoothing.value();
    s.spectralSmoothing = spectralSmoothing.value();
    s.frameReversal = frameReversal.value();
    aDebugFlagSet flags;
    flags.import(debug.value());
    s.debugFlags = flags.word();
    s.treeTrace = treeTrace.value();
    return s;
  }
};

}  // namespace

aModuleParameterBlock* ResLPCCSSetup(int32_t argumentCount, char** arguments, anInformationPacket** information) {
  aMessageList* list = nullptr;
  try {
    list = SetupMessageList(information);
    if (list == nullptr) return nullptr;
    aSetupSink sink(*list);
    aResLPCOptions options;
    const auto table = options.table();
    aProgramArgumentsProcessor processor(messages::programName, table.data());
    processor.processProgramArguments(argumentCount < 0 ? 0 : static_cast<uint32_t>(argumentCount), arguments,
                                      nullptr, nullptr, sink);
    bool good = sink.maximumSeverity() <= warningSeverity;
    if (!options.check(sink)) good = false;
    if (options.help.value()) {
      sink.post(messages::usage, usageSeverity, __LINE__);
      return nullptr;
    }
    if (!good) return nullptr;
    auto block = std::make_unique<aResLPCCatSynthDataBlock>(options.settings());
    if (options.defaultFormants.value()) {
      block->addFixedFormant(233, 1900);
      block->addFixedFormant(3650, 1900);
    }
    for (uint16_t i = 0; i < options.times.value(); ++i)
      block->addFixedFormant(options.frequencies[i].value(), options.bandwidths[i].value());
    const aString& output = block->getOutputFileName();
    // Opened and emptied here, then kept for every text to append to. A
    // file that is no output of its own (a pipe, a device, the engine's
    // streams or data: 15111) refuses the module; one that only cannot be
    // made now is warned of.
    if (!output.isEmpty()) {
      aModuleOutputFile kept;
      if (!kept.open(output, aDataOutputStream::truncate, list)) return nullptr;
      if (!kept.isOpen())
        sink.post(messages::outputFileNotWritten, warningSeverity, __LINE__, output.text(), std::strerror(errno));
      block->keepOutputFiles(std::move(kept), aModuleOutputFile());
    }
    return block.release();
  } catch (...) {
    if (list != nullptr) ReportModuleFailure(*list, SourceFileBaseName(__FILE__), messages::setupException);
  }
  return nullptr;
}

std::string ResLPCCSVoiceFile(int32_t argumentCount, char** arguments) {
  try {
    // The module's own reading of its arguments, its messages dropped: the
    // setup says them if it runs.
    aMessageList dropped;
    aSetupSink sink(dropped);
    aResLPCOptions options;
    const auto table = options.table();
    aProgramArgumentsProcessor processor(messages::programName, table.data());
    processor.processProgramArguments(argumentCount < 0 ? 0 : static_cast<uint32_t>(argumentCount), arguments,
                                      nullptr, nullptr, sink);
    const aString& name = options.inventory.value();
    return name.isEmpty() ? std::string() : std::string(name.text());
  } catch (...) {
    return {};
  }
}

namespace {

// Whether the cache holds the file's first page: a mapping only asked,
// never read, so that a file cut meanwhile harms nothing.
bool FirstPageCached(int Descriptor, off_t Page) {
  const size_t page = static_cast<size_t>(Page);
  void* view = ::mmap(nullptr, page, PROT_READ, MAP_SHARED, Descriptor, 0);
  if (view == MAP_FAILED) return true;
  unsigned char held = 1;
  if (::mincore(view, page, &held) != 0) held = 1;
  ::munmap(view, page);
  return (held & 1) != 0;
}

}  // namespace

uint32_t ResLPCCSInventoryRate(const std::string& inventory) {
  if (inventory.empty()) return 0;
  errno = 0;
  const int descriptor = OpenRegularFileForReading(inventory.c_str());
  // Only a missing file is no voice; anything else in its place is a
  // broken one.
  if (descriptor < 0) return errno == ENOENT || errno == ENOTDIR ? 0 : brokenVoiceRate;
  // Eight bytes, with no read-ahead, and a page the cache did not hold
  // before is dropped again: the voice is mapped later in large pages,
  // which small pages read here would keep it from.
  const off_t page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
  const bool cached = FirstPageCached(descriptor, page);
  ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM);
  uint8_t header[8] = {};
  const bool read = ::pread(descriptor, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  if (!cached) ::posix_fadvise(descriptor, 0, page, POSIX_FADV_DONTNEED);
  ::close(descriptor);
  if (!read) return brokenVoiceRate;
  // The file's byte order is its first word's, a 16-bit count, as the
  // inventory decides it; the rate word after it has 20 bits at most.
  uint32_t count, rate;
  std::memcpy(&count, header, sizeof count);
  std::memcpy(&rate, header + sizeof count, sizeof rate);
  if (count >= 0x10000) {
    swapBytes32(count);
    swapBytes32(rate);
    if (count >= 0x10000) return brokenVoiceRate;
  }
  return rate != 0 && rate <= 0xFFFFF ? rate : brokenVoiceRate;
}

uint32_t ResLPCCSVoiceRate(int32_t argumentCount, char** arguments) {
  return ResLPCCSInventoryRate(ResLPCCSVoiceFile(argumentCount, arguments));
}
