// The catsynth module's setup, module and control entries.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cstring>
#include <memory>
#include <string>

#include "catsynth/catsynth_module.h"
#include "catsynth_messages.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/package_layout.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/program_option.h"

namespace {

namespace messages = catsynthMessages;

using aFlag = aProgramOptionWithValue<bool>;
using aRealOption = aProgramOptionWithOneRealArgument<float>;

// The severity comes from the caller, so one message text can serve as an error in one place and a
// warning in another. The line is a parameter because __LINE__ in this body would name Post and
// not the place that found the problem.
void Post(aMessageList& list, const aTreeModuleMessage& message, aMessageSeverity severity, uint32_t line,
          const std::string& insert1 = std::string(), const std::string& insert2 = std::string(),
          const std::string& insert3 = std::string(), const std::string& insert4 = std::string()) {
  list.addMessage(aMessage(message.number, severity, message.text, SourceFileBaseName(__FILE__), line, insert1,
                           insert2, insert3, insert4));
}

// Forwards to the channel's list and keeps the highest severity of this
// run: the list may hold messages of the modules set up before.
class aSetupRunSink : public aMessageHandler {
 public:
  explicit aSetupRunSink(aMessageList& list) : listField(list) {}
  aMessageSeverity maximumSeverity() const override { return highestField; }
  void handleMessage(const aMessage& message) override {
    highestField = std::max(highestField, message.severity());
    listField.addMessage(message);
  }

 private:
  aMessageList& listField;
  // Starts low enough that a run without messages passes the setup's test for nothing above a
  // warning.
  aMessageSeverity highestField = informationSeverity;
};

// Encoding, bytes per sample and third field in range, and a sampling rate
// (periods and contour indexes divide by it).
bool IsUsableAudioFormat(anAudioFormat format) { return IsValidAudioFormat(format) && SamplingRateOf(format) != 0; }

// The bookmark keywords in table order with their set members.
struct aBookmarkKeyword {
  const char* keyword;
  aCatSynthBookmark member;
};
// The position of an entry is also its index in aCatSynthOptions::bookmarks, so entries can't be
// moved or inserted without adjusting that array's defaults and userNumberKeyword.
constexpr std::array<aBookmarkKeyword, 19> bookmarkKeywords{{
    {"-bmace", accentualPhraseEndBookmarks},   {"-bmacs", accentualPhraseStartBookmarks},
    {"-bmine", intermediatePhraseEndBookmarks}, {"-bmins", intermediatePhraseStartBookmarks},
    {"-bmmae", majorPhraseEndBookmarks},       {"-bmmas", majorPhraseStartBookmarks},
    {"-bmmie", minorPhraseEndBookmarks},       {"-bmmis", minorPhraseStartBookmarks},
    {"-bmpae", paragraphEndBookmarks},         {"-bmpas", paragraphStartBookmarks},
    {"-bmphe", phonemeEndBookmarks},           {"-bmphs", phonemeStartBookmarks},
    {"-bmsse", syllableEndBookmarks},          {"-bmsss", syllableStartBookmarks},
    {"-bmusn", userNumberBookmarks},           {"-bmusp", phonemeSymbolBookmarks},
    {"-bmust", userTextBookmarks},             {"-bmwwe", wordEndBookmarks},
    {"-bmwws", wordStartBookmarks},
}};
// Index of "-bmusn" in the table above, counted from 0. The same index holds the one flag that
// starts as true, and "-nobmusn" reaches that flag through it.
constexpr std::size_t userNumberKeyword = 14;

constexpr std::array<const char*, 10> frequencyKeywords{"-fffreq0", "-fffreq1", "-fffreq2", "-fffreq3", "-fffreq4",
                                                        "-fffreq5", "-fffreq6", "-fffreq7", "-fffreq8", "-fffreq9"};
constexpr std::array<const char*, 10> bandwidthKeywords{"-ffinbw0", "-ffinbw1", "-ffinbw2", "-ffinbw3", "-ffinbw4",
                                                        "-ffinbw5", "-ffinbw6", "-ffinbw7", "-ffinbw8", "-ffinbw9"};

// The 62 option objects of one setup call and their keyword table.
struct aCatSynthOptions {
  // Counts keywords, not objects: "-nobmusn" shares the object of "-bmusn". The number must match
  // the entries table() writes, since the array has just one more place for the closing entry.
  static constexpr std::size_t keywordCount = 62;

  aRealOption aspiration{0.0f, -FLT_MAX, FLT_MAX};
  aProgramOptionWithOneUnsignedArgument<uint32_t> audioFormat{defaultAudioFormat};
  // All off except index 14, the user-number bookmarks, which are therefore recorded unless they
  // are switched off.
  std::array<aFlag, 19> bookmarks{aFlag(false), aFlag(false), aFlag(false), aFlag(false), aFlag(false),
                                  aFlag(false), aFlag(false), aFlag(false), aFlag(false), aFlag(false),
                                  aFlag(false), aFlag(false), aFlag(false), aFlag(false), aFlag(true),
                                  aFlag(false), aFlag(false), aFlag(false), aFlag(false)};
  aProgramOptionWithPathArgument codeBook;
  aProgramOptionWithOneUnsignedArgument<uint32_t> debug{0};
  aFlag treeTrace{false};
  aFlag endianBig{false};
  aFlag endianLittle{false};
  std::array<aProgramOptionWithFFFreq, 10> frequencies;
  std::array<aProgramOptionWithFFInBW, 10> bandwidths;
  // Default 0, range 0 to 10. The upper end equals the size of the frequency and bandwidth arrays,
  // which CatSynthSetup indexes up to this value.
  aProgramOptionWithOneUnsignedArgument<uint16_t> times{0, 0, 10};
  aProgramOptionWithPathArgument inputFile;
  aRealOption gain{0.0f, -FLT_MAX, FLT_MAX};
  aRealOption glottalDamping{0.0f, -FLT_MAX, FLT_MAX};
  aFlag help{false};
  aFlag standardFormants{false};
  aProgramOptionWithPathArgument inventory;
  aProgramOptionWithOneUnsignedArgument<uint16_t> interval{1, 1, 65534};
  // A ring needs room for a frame and its successor.
  aProgramOptionWithOneUnsignedArgument<uint16_t> ringSize{2, aWSFramePool::smallestCount, 65535};
  aProgramOptionWithPathArgument outputFile;
  aRealOption openQuotient{0.0f, -FLT_MAX, FLT_MAX};
  aRealOption residualAmplitude{0.0f, -FLT_MAX, FLT_MAX};
  aRealOption spectralTilt{0.0f, -FLT_MAX, FLT_MAX};
  aRealOption voiceAmplitude{0.0f, -FLT_MAX, FLT_MAX};
  aProgramOptionWithPathArgument xmlOutputFile;

  // The entries point into this object, so it must outlive the table and the processor that reads
  // it, and must not be moved meanwhile. The order of entries follows the keywords' alphabet, with
  // the bookmark and formant groups filled from their own arrays.
  std::array<aProgramArgumentsDescriptor, keywordCount + 1> table() {
    std::array<aProgramArgumentsDescriptor, keywordCount + 1> t{};
    std::size_t n = 0;
    t[n++] = {"-aspirampl", 0, &aspiration};
    t[n++] = {"-audioformat", 0, &audioFormat};
    for (std::size_t i = 0; i < bookmarkKeywords.size(); ++i) t[n++] = {bookmarkKeywords[i].keyword, 1, &bookmarks[i]};
    t[n++] = {"-code", 0, &codeBook};
    t[n++] = {"-debug", 0, &debug};
    t[n++] = {"-dtree", 1, &treeTrace};
    t[n++] = {"-endianbig", 1, &endianBig};
    t[n++] = {"-endianlittle", 1, &endianLittle};
    for (std::size_t i = 0; i < frequencies.size(); ++i) t[n++] = {frequencyKeywords[i], 0, &frequencies[i]};
    for (std::size_t i = 0; i < bandwidths.size(); ++i) t[n++] = {bandwidthKeywords[i], 0, &bandwidths[i]};
    t[n++] = {"-fftimes", 0, &times};
    t[n++] = {"-file", 0, &inputFile};
    t[n++] = {"-gain", 0, &gain};
    t[n++] = {"-gdamping", 0, &glottalDamping};
    t[n++] = {"-help", 1, &help};
    t[n++] = {"-hfff", 1, &standardFormants};
    t[n++] = {"-i", 0, &inventory};
    t[n++] = {"-interval", 0, &interval};
    // The same flag object as "-bmusn" but with 0 in place of 1, which makes this the keyword that
    // turns the default off.
    t[n++] = {"-nobmusn", 0, &bookmarks[userNumberKeyword]};
    t[n++] = {"-nowsfrm", 0, &ringSize};
    t[n++] = {"-o", 0, &outputFile};
    t[n++] = {"-openquot", 0, &openQuotient};
    t[n++] = {"-residampl", 0, &residualAmplitude};
    t[n++] = {"-spectilt", 0, &spectralTilt};
    t[n++] = {"-voiceampl", 0, &voiceAmplitude};
    t[n++] = {"-xmloutput", 0, &xmlOutputFile};
    // An empty keyword with a null option closes the table; the processor is handed only a pointer
    // and no length.
    t[n] = {"", 0, nullptr};
    return t;
  }

  // Raises the flag set's import message for a "-debug" value above 3.
  aCatSynthConfiguration configuration() const {
    aCatSynthConfiguration c;
    c.audioFormat = audioFormat.value();
    // Emptied first, so the set holds exactly the members whose flags are true.
    c.bookmarks.clear();
    for (std::size_t i = 0; i < bookmarkKeywords.size(); ++i)
      if (bookmarks[i].value()) c.bookmarks.insert(bookmarkKeywords[i].member);
    c.inventory = inventory.value();
    c.codeBook = codeBook.value();
    c.inputFile = inputFile.value();
    c.outputFile = outputFile.value();
    c.xmlOutputFile = xmlOutputFile.value();
    c.ringSize = ringSize.value();
    // Only the big-endian flag is carried over. "-endianlittle" asks for what false already means
    // and otherwise matters just for the conflict check in CatSynthSetup.
    c.bigEndian = endianBig.value();
    c.debug.import(debug.value());
    c.treeFileTrace = treeTrace.value();
    return c;
  }
};

// The stream is a temporary and closes again at once; the file is opened anew when a tree is read
// from it.
bool CanOpenForReading(const aString& name) {
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  return aDataFileStream(name).is_open();
}

// The tree's length in bytes of the format: the major phrases' end times
// (ms) times bytes per sample times the rate; at most one wave package.
uint32_t ExpectedBytes(aTTSTree& tree, anAudioFormat format) {
  uint64_t milliseconds = 0;
  for (aTreeNode* node = tree.majorPhraseLevel().first(); node != nullptr; node = node->nextNodeField)
    milliseconds += static_cast<aMajorPhrase*>(node)->endTime();
  const float bytes = static_cast<float>(milliseconds) * static_cast<float>(BytesPerSample(format)) *
                      static_cast<float>(SamplingRateOf(format)) * 0.001f;
  // The cap is applied while the value is still a float, because converting a float too large for
  // uint32_t is undefined.
  return static_cast<uint32_t>(std::min(bytes, static_cast<float>(maximumWaveDataLength)));
}

// Gives the tree the packet's list for the synthesis and always takes it back.
class aTreeHandlerLoan {
 public:
  aTreeHandlerLoan(aTTSTree& tree, aMessageList& list) : treeField(tree) { tree.setMessageHandler(&list); }
  ~aTreeHandlerLoan() { treeField.setMessageHandler(nullptr); }
  aTreeHandlerLoan(const aTreeHandlerLoan&) = delete;
  aTreeHandlerLoan& operator=(const aTreeHandlerLoan&) = delete;

 private:
  aTTSTree& treeField;
};

// Runs after the wave is complete. A file that can't be written costs a warning and leaves the
// wave packet as it is.
void WriteOutputFiles(aCatSynthDataBlock& block, const aWaveSyntPacket& wave, aTTSTree& tree, aMessageList& list) {
  aModuleOutputFile& output = block.outputFile();
  if (output.isNamed()) {
    // The file the setup judged, never the name opened again.
    aDataOutputStream file(output, aDataOutputStream::truncate, &list);
    if (file.is_open() && wave.streamSize() != 0)
      file.write(reinterpret_cast<const char*>(wave.streamData()), wave.streamSize());
    // The flush is part of the test because buffered bytes can still fail to reach the file after
    // write() has accepted them.
    if (!file.is_open() || !file.flush())
      Post(list, messages::outputFileNotWritten, warningSeverity, __LINE__, output.name().text(),
           std::strerror(errno));
  }
  aModuleOutputFile& xml = block.xmlOutputFile();
  if (xml.isNamed()) {
    // The shared writer reports an Error; here a lost image is a Warning.
    aMessageList failures;
    // Cleared so that a value left by an earlier call is not given as the reason. If it is still 0
    // after a failure, a fixed text is used instead.
    errno = 0;
    AppendTreeXML(tree, xml, messages::outputFileNotWritten, SourceFileBaseName(__FILE__), failures);
    if (failures.messageCount() != 0)
      Post(list, messages::outputFileNotWritten, warningSeverity, __LINE__, xml.name().text(),
           errno != 0 ? std::strerror(errno) : "the tree could not be written");
  }
}

}  // namespace

// Turns the command line into a data block that the caller owns, or returns null with the reasons
// in the information packet. The caller may pass in a packet or have one created here; either way
// it stays with the caller, also on failure. With a null information pointer there is nowhere to
// report, so null is returned without a message.
aModuleParameterBlock* CatSynthSetup(int32_t argumentCount, char** arguments, anInformationPacket** information) {
  if (information == nullptr) return nullptr;
  aMessageList* list = nullptr;
  try {
    if (*information == nullptr) *information = new anInformationPacket();
    list = (*information)->messageList();
    if (list == nullptr) return nullptr;
    // The sink is only for the option processor. Messages posted directly to the list below don't
    // raise its severity, which is why those checks clear `good` themselves.
    aSetupRunSink sink(*list);
    aCatSynthOptions options;
    const auto table = options.table();
    aProgramArgumentsProcessor processor(messages::programName, table.data());
    // A negative count is treated as no arguments, since the unsigned conversion would turn it
    // into a huge one.
    processor.processProgramArguments(argumentCount < 0 ? 0 : static_cast<uint32_t>(argumentCount), arguments,
                                      nullptr, nullptr, sink);
    // Warnings let the setup go on. From here each check clears the flag instead of returning, so
    // one run reports all the problems it finds.
    bool good = sink.maximumSeverity() <= warningSeverity;
    if (options.endianBig.value() && options.endianLittle.value()) {
      Post(*list, messages::bothEndians, errorSeverity, __LINE__);
      good = false;
    }
    // Only checked here. The file is read in CatSynthModule, once for each packet, so its content
    // may change between packets.
    if (!options.inputFile.value().isEmpty() && !CanOpenForReading(options.inputFile.value())) {
      Post(*list, messages::inputFileNotFound, errorSeverity, __LINE__);
      good = false;
    }
    if (options.inventory.value().isEmpty()) {
      Post(*list, messages::noInventory, errorSeverity, __LINE__);
      good = false;
    }
    if (!IsUsableAudioFormat(options.audioFormat.value())) {
      Post(*list, messages::invalidSetupAudioFormat, errorSeverity, __LINE__,
           std::to_string(options.audioFormat.value()));
      good = false;
    }
    // Judged and kept here (15111 for a pipe, a device, the engine's own
    // stream or a file it reads); never emptied before a text writes it.
    aModuleOutputFile output, xml;
    // Both files are tried even after earlier errors, so that their messages appear in the same
    // run.
    if (!output.open(options.outputFile.value(), aDataOutputStream::append, list)) good = false;
    if (!xml.open(options.xmlOutputFile.value(), aDataOutputStream::append, list)) good = false;
    // Help comes after the checks and wins over them: the usage text is posted and no block is
    // built, even when all the other options are good.
    if (options.help.value()) {
      Post(*list, messages::usage, usageSeverity, __LINE__);
      return nullptr;
    }
    if (!good) return nullptr;
    auto block = std::make_unique<aCatSynthDataBlock>(options.configuration());
    // The constructor doesn't fail when the inventory can't be bound, so this question has to
    // follow it. The unique_ptr frees the block on this return.
    if (!block->hasInventory()) {
      Post(*list, messages::inventoryNotLoaded, errorSeverity, __LINE__, options.inventory.value().text());
      return nullptr;
    }
    // Moves the opened files into the block, which then holds them until WriteOutputFiles needs
    // them; left as locals they would end with this call.
    block->keepOutputFiles(std::move(output), std::move(xml));
    // The standard formants go in first and the numbered ones after them, so both groups can be
    // used together.
    if (options.standardFormants.value())
      for (uint32_t frequency : aFixedFormantList::defaultFrequencies)
        block->addFixedFormant(frequency, aFixedFormantList::defaultBandwidth);
    // The count decides, not the keywords given: with "-fftimes 3" pairs 0 to 2 are added, and a
    // frequency given as "-fffreq5" is left out.
    for (uint16_t i = 0; i < options.times.value(); ++i)
      block->addFixedFormant(options.frequencies[i].value(), options.bandwidths[i].value());
    return block.release();
  } catch (...) {
    // The list is still null if the failure came before it was fetched, for instance while the
    // packet was being created; null is then returned without a message.
    if (list != nullptr) ReportModuleFailure(*list, SourceFileBaseName(__FILE__), messages::setupException);
  }
  return nullptr;
}

// Synthesizes the packet's tree into a new wave packet that the caller owns. A wrong packet, a
// wrong block or a missing message list gives null with no message.
aPacket* CatSynthModule(aModuleParameterBlock* block, aPacket* packet) {
  if (packet == nullptr || packet->getType() != channelSpeechTreePacketType) return nullptr;
  auto* treePacket = dynamic_cast<aChannelSpeechTreePacket*>(packet);
  auto* synth = dynamic_cast<aCatSynthDataBlock*>(block);
  if (treePacket == nullptr || synth == nullptr || treePacket->messageList() == nullptr) return nullptr;
  aMessageList& list = *treePacket->messageList();
  // Declared outside the try block so that it survives a failure. A synthesis that breaks off
  // still returns the samples and bookmarks made so far, while a failure before the wave exists
  // returns null.
  std::unique_ptr<aWaveSyntPacket> wave;
  try {
    // With an input file set, its tree takes the place of the one the packet brought.
    if (!synth->getInputFileName().isEmpty()) {
      // Ours until it is in the packet; the tree it replaces stays with its owner.
      auto fresh = std::make_unique<aTTSTree>(100, nullptr, maleVoice);
      // Reading comes before any change to the packet, so a file that fails to read leaves the
      // packet with the tree it had.
      fresh->read(synth->getInputFileName(), synth->treeFileTrace());
      treePacket->setTree(fresh.get());
      // Stored after setTree: the assignment destroys the tree kept from the previous call, and by
      // then the packet points to the new one. The block owns the tree, so it remains valid after
      // this call, until the next file is read or the block goes.
      synth->storedTree() = std::move(fresh);
    }
    aTTSTree* tree = treePacket->tree();
    if (tree == nullptr) {
      Post(list, messages::noTree, fatalErrorSeverity, __LINE__);
      return nullptr;
    }
    const anAudioFormat format = synth->audioFormat();
    const uint32_t expected = ExpectedBytes(*tree, format);
    // Reserves the estimate plus 2048 bytes of slack, within the largest wave package. An estimate
    // of 44100 bytes asks for 46148.
    wave = std::make_unique<aWaveSyntPacket>(treePacket->getChannelId(), treePacket->getModuleId(),
                                             treePacket->getPacketId(), &list,
                                             std::min<std::size_t>(expected + 2048u, maximumWaveDataLength));
    wave->setOutputEncoding(format);
    // Guards the division below against a format that reports 0 bytes per sample.
    const uint32_t bytesPerSample = std::max<uint32_t>(BytesPerSample(format), 1);
    // Counted in samples, not bytes: 44100 bytes of two-byte samples reserve 22050 + 1024 = 23074.
    // This spares the buffer repeated growth during the walk.
    synth->synthesizer().samples().reserve(expected / bytesPerSample + 1024);
    {
      // The inner block ends the loan as soon as the synthesis is over, so the tree has no message
      // handler while the output files are written.
      aTreeHandlerLoan loan(*tree, list);
      synth->synthesizeTree(*tree, wave->stream(), wave->bookMarks());
    }
    WriteOutputFiles(*synth, *wave, *tree, list);
  } catch (...) {
    ReportModuleFailure(list, SourceFileBaseName(__FILE__), messages::unexpectedException);
  }
  return wave.release();
}

// Success returns the very packet that came in, with the answer written into it for the get
// commands. Null means the command was refused, and the packet stays with the caller. Without a
// packet of the right type or a message list, null comes back with no message.
anEngineControlPacket* CatSynthControl(aModuleParameterBlock* block, anEngineControlPacket* packet) {
  if (packet == nullptr || packet->getType() != engineControlPacketType || packet->messageList() == nullptr)
    return nullptr;
  aMessageList& list = *packet->messageList();
  try {
    auto* synth = dynamic_cast<aCatSynthDataBlock*>(block);
    if (synth == nullptr) {
      Post(list, messages::invalidDataBlock, errorSeverity, __LINE__);
      return nullptr;
    }
    const uint32_t command = packet->command();
    switch (command) {
      case ECC_GetBookmarkMask:
        // The set keeps member n in bit n, while the outside mask starts at bit 0. Member 1 is 2
        // in the word and 1 in the mask; the set command shifts the other way.
        packet->setUnsignedValue(synth->bookmarks().word() >> 1);
        return packet;
      case ECC_SetBookmarkMask: {
        const uint32_t value = packet->unsignedValue();
        // Bits above the largest mask are dropped and the rest is still applied. The warning shows
        // the value given, the allowed range and the mask used, and the command counts as carried
        // out.
        const uint32_t mask = value & aCatSynthDataBlock::largestBookmarkMask;
        if (value > aCatSynthDataBlock::largestBookmarkMask)
          Post(list, messages::maskOutOfRange, warningSeverity, __LINE__, HexadecimalImage(value, 8, true),
               HexadecimalImage(0, 8, true), HexadecimalImage(aCatSynthDataBlock::largestBookmarkMask, 8, true),
               HexadecimalImage(mask, 8, true));
        aCatSynthBookmarkSet set;
        set.import(mask << 1);
        synth->setBookmarks(set);
        return packet;
      }
      case ECC_GetOutputEncoding:
        packet->setUnsignedValue(synth->audioFormat());
        return packet;
      case ECC_SetOutputEncoding:
        // Tested here because setAudioFormat takes its argument unchecked. A refused format leaves
        // the present one in force.
        if (!IsUsableAudioFormat(packet->unsignedValue())) {
          Post(list, messages::invalidControlAudioFormat, errorSeverity, __LINE__,
               std::to_string(packet->unsignedValue()));
          return nullptr;
        }
        synth->setAudioFormat(packet->unsignedValue());
        return packet;
      // Known commands that this module turns down by name, with a message of their own, apart
      // from those that are merely not implemented.
      case ECC_ClearTextBuffer:
      case ECC_GetSamplingRate:
      case ECC_GetStartingVoice:
      case ECC_SetSamplingRate:
      case ECC_SetStartingVoice:
        Post(list, messages::notForThisModule, errorSeverity, __LINE__, EngineControlCommandImage(command));
        return nullptr;
      default:
        // Inside the engine's command range the command is named as not implemented; outside it
        // there is no name to show, so the bare number is given.
        if (command < ECC_ClearTextBuffer || command > ECC_SetVolume)
          Post(list, messages::unknownCommand, errorSeverity, __LINE__, std::to_string(command));
        else
          Post(list, messages::notImplemented, errorSeverity, __LINE__, EngineControlCommandImage(command));
        return nullptr;
    }
  } catch (...) {
    ReportModuleFailure(list, SourceFileBaseName(__FILE__), messages::controlException);
  }
  return nullptr;
}
