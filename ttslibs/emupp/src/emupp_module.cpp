// The entry points of the e-mail preprocessor: options, set-up of the data
// block, and the loop that renders messages into text packets.

#include "emupp/emupp_module.h"

#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/module_step_control.h"
#include "chanpack/package_layout.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "emupp/vav_data_block.h"

namespace {

const char* const usageText =
    "Usage: emupp [-americanenglish][-britishenglish][-cache][-canadianfrench][-castilianspanish]"
    "[-debugall][-debugtype]-dictdir <DictionaryDirPath>[-dl][-dumplabels]-file <InputFile>"
    "[-french]-fsmbase <DataDirPath>[-german]-help[-italian][-mexicanspanish]-o <OutputFile>"
    "-params <SysParamsFile>[-sc <SuperClassFile][-superclass <SuperClassFile][-v]";

// Feeds what the argument processor reports into the same list that Build later asks for its
// highest severity, which is how a bad argument stops the set-up. It keeps a reference, so the
// list has to outlive the sink.
class aListSink : public aMessageHandler {
 public:
  explicit aListSink(aMessageList& list) : listField(list) {}
  aMessageSeverity maximumSeverity() const override { return listField.highestSeverity(); }
  void handleMessage(const aMessage& message) override { listField.addMessage(message); }

 private:
  aMessageList& listField;
};

void Post(aMessageList* messages, uint16_t number, aMessageSeverity severity, const char* text,
          std::string insert = {}) {
  if (messages != nullptr)
    messages->addMessage(aMessage(number, severity, text, TTS_HERE, std::move(insert)));
}

// The table stores the addresses of this object's own members, so a copied object would still
// write into the original's options. Keywords may share a target: the language keywords set one
// option to different values, and -dl and -dumplabels are the same switch. The 24 entries are 23
// keywords and the empty one that closes the table, so a new keyword needs a larger size as well
// as its sorted place.
struct anEmuppOptions {
  aProgramOptionWithValue<aLanguage> language{AmericanEnglish};
  aProgramOptionWithValue<bool> cache{false}, debugAll{false}, debugType{false}, dumpLabels{false},
      help{false}, verbose{false};
  aProgramOptionWithPathArgument dictDir, file, fsmBase, output, params, superClass;
  // 0 words would empty every packet, so the range starts at 1.
  aProgramOptionWithOneUnsignedArgument<uint32_t> minWords{100, 1, 4294967295u};

  // Sorted by keyword.
  const aProgramArgumentsDescriptor table[24] = {
      {"-americanenglish", AmericanEnglish, &language},
      {"-britishenglish", BritishEnglish, &language},
      {"-cache", 1, &cache},
      {"-canadianfrench", CanadianFrench, &language},
      {"-castilianspanish", CastilianSpanish, &language},
      {"-debugall", 1, &debugAll},
      {"-debugtype", 1, &debugType},
      {"-dictdir", 0, &dictDir},
      {"-dl", 1, &dumpLabels},
      {"-dumplabels", 1, &dumpLabels},
      {"-file", 0, &file},
      {"-french", ContinentalFrench, &language},
      {"-fsmbase", 0, &fsmBase},
      {"-german", German, &language},
      {"-help", 1, &help},
      {"-italian", Italian, &language},
      {"-mexicanspanish", MexicanSpanish, &language},
      {"-minwords", 0, &minWords},
      {"-o", 0, &output},
      {"-params", 0, &params},
      {"-sc", 0, &superClass},
      {"-superclass", 0, &superClass},
      {"-v", 1, &verbose},
      {"", 0, nullptr}};
};

// Steps after the arguments were read: the checks, the block, the parameters.
anVAVPreProcessorDataBlock* Build(const anEmuppOptions& options, aMessageList* messages) {
  // A warning from the argument processing lets the set-up go on, while an error fails it. Even
  // then the checks below still run and merely clear ok, so that one attempt reports all the
  // missing options and not just the first.
  bool ok = messages->highestSeverity() <= warningSeverity;
  const aString& file = options.file.value();
  // Only looked at here: a pipe is refused (15106), never waited on.
  if (!file.isEmpty() && !aDataFileStream(file)) {
    Post(messages, 35301, errorSeverity, "*** Command Line Error:  specified input file not found");
    ok = false;
  }
  if (options.fsmBase.value().isEmpty()) {
    Post(messages, 35302, errorSeverity,
         "*** Command Line Error:  No value was given for the -fsmbase option.  The FSM directory "
         "must always be specified for the EMAIL Preprocessor so that it can locate the data files "
         "it requires for its operation.  Processing terminated.");
    ok = false;
  }
  if (options.dictDir.value().isEmpty()) {
    Post(messages, 35304, errorSeverity,
         "*** Command Line Error:  No value was given for the -dictdir option.  The Dictionary "
         "directory must always be specified for the EMAIL Preprocessor so that it can locate the "
         "data files it requires for its operation.  Processing terminated.");
    ok = false;
  }
  if (options.params.value().isEmpty()) {
    Post(messages, 35306, errorSeverity, "*** Command Line Error:  parameter file is not specified.");
    ok = false;
  }
  // Judged and kept here (15111 for a pipe, a device, the engine's own
  // stream or a file it reads): each text appends to what was judged.
  aModuleOutputFile output;
  if (!output.open(options.output.value(), aDataOutputStream::append, messages)) ok = false;
  // Help is answered after the checks, so their messages are in the list too. It returns no block
  // even when every option was good.
  if (options.help.value()) {
    Post(messages, 35308, usageSeverity, usageText);
    return nullptr;
  }
  if (!ok) return nullptr;
  // The block is held by a unique_ptr because the two checks after it can still fail, and their
  // early returns then destroy it. The release at the end passes ownership to the caller.
  auto block = std::make_unique<anVAVPreProcessorDataBlock>(
      messages, options.fsmBase.value(), options.dictDir.value(), options.params.value(),
      options.superClass.value(), options.language.value(), options.verbose.value(),
      options.dumpLabels.value(), options.debugAll.value(), options.cache.value(),
      options.debugType.value(), options.minWords.value());
  block->setInputFileName(file);
  block->setOutputFileName(options.output.value());
  // Moves the opened output into the block, where AppendOutput later takes it from. The local
  // object must not be used after this.
  block->keepOutputFiles(std::move(output), aModuleOutputFile());
  if (!block->readParameterFile(options.params.value())) {
    Post(messages, 35309, errorSeverity, "emupp: Cannot parse parameter file ");
    return nullptr;
  }
  // Can be judged without the parameter file, but comes after it, so a file that cannot be parsed
  // is reported first and alone.
  if (options.dumpLabels.value() && options.superClass.value().isEmpty()) {
    Post(messages, 35310, errorSeverity,
         "emupp: If Dump Labels is TRUE, Super Class Parameter File must be specified.");
    return nullptr;
  }
  return block.release();
}

// The whole content of a file, up to its first NUL byte; false when it
// cannot be read (35311 to 35313).
bool ReadInputFile(const aString& name, std::string& text, aMessageList* messages) {
  std::string content;
  try {
    if (!ReadDataFileIfItOpens(name, content)) {
      Post(messages, 35311, errorSeverity, "emupp: Cannot open input file - %(1) ", name.text());
      return false;
    }
  } catch (const std::bad_alloc&) {
    Post(messages, 35312, errorSeverity, "emupp: Cannot allocate memory for input buffer pText");
    return false;
  } catch (const anException& failure) {
    // A pipe or a folder is refused at once, naming it (15106).
    if (messages != nullptr) failure.report(*messages);
    Post(messages, 35313, errorSeverity, "emupp: Cannot read from input file - %(1) ", name.text());
    return false;
  }
  // Without a NUL, find returns npos and substr takes the whole content. The caller's string is
  // assigned here and nowhere earlier, so a failed read leaves it as it was.
  text = content.substr(0, content.find('\0'));
  return true;
}

void AppendOutput(aModuleOutputFile& output, const std::string& text, aMessageList* messages) {
  // The file the setup judged, never the name opened again.
  aDataOutputStream file(output, aDataOutputStream::append, messages);
  if (!file) Post(messages, 35316, errorSeverity, "emupp: Cannot open output file - %(1) ", output.name().text());
  else file << text;
}

// The client's bookmarks among escapes that no word follows: at the end of
// the message they still mark it, where the rest would only be warned about.
std::string BookMarksAmong(const std::string& escapes) {
  // Splits at white space and puts one blank after each mark kept, so the result can be appended
  // directly to a text. It is empty when no word is a bookmark.
  std::istringstream words(escapes);
  std::string marks;
  for (std::string word; words >> word;)
    if (IsBookMarkEscape(word)) marks += word + ' ';
  return marks;
}

}  // namespace

// Cuts the run of escape words off the end of text and returns it. The scan goes backwards word by
// word and stops at the first one that does not begin with a backslash and an exclamation mark.
// With two escapes after "Hello ", the text keeps "Hello " and both escapes are returned with the
// blank between them. A text without trailing escapes is left unchanged and gives an empty result.
std::string TakeTrailingEscapes(std::string& text) {
  auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t end = text.size();
  for (size_t at = end;;) {
    while (at > 0 && white(text[at - 1])) --at;
    size_t start = at;
    while (start > 0 && !white(text[start - 1])) --start;
    if (start == at || text.compare(start, 2, "\\!") != 0) break;
    end = start;
    at = start;
  }
  // The white space before the escapes stays with the words.
  while (end < text.size() && white(text[end])) ++end;
  std::string escapes = text.substr(end);
  text.erase(end);
  return escapes;
}

uint32_t CountWords(const std::string& text) {
  auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  if (text.empty()) return 0;
  uint32_t count = white(text[0]) ? 0 : 1;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (!white(text[i]) && white(text[i + 1])) ++count;
  return count;
}

// Reads the arguments into the options, then lets Build check them and make the block, which the
// caller owns. The message list comes first because every later step reports into it; without one
// there is no set-up. A null result otherwise means that an error was posted or that help was
// asked for.
aModuleParameterBlock* EMUPPSetup(int32_t argumentCount, char** arguments,
                                  anInformationPacket** information) {
  // Nothing is caught: what the block raises while loading its data reaches
  // the loader of the channel set-up file.
  anEmuppOptions options;
  aMessageList* messages = SetupMessageList(information);
  if (messages == nullptr) return nullptr;
  aProgramArgumentsProcessor processor("TTS Engine's emupp module", options.table);
  aListSink sink(*messages);
  // A negative count becomes 0 here, because the cast alone would turn -1 into 4294967295
  // arguments.
  processor.processProgramArguments(argumentCount < 0 ? 0 : static_cast<uint32_t>(argumentCount),
                                    arguments, nullptr, nullptr, sink);
  return Build(options, messages);
}

// Renders into the packet it was given and returns that same packet. It calls vavParse until
// enough words are gathered, the messages are done, a stop is requested or parsing fails. Escapes
// left at the end of one packet are kept in the block and open the next one, so the calls for a
// block depend on their order.
aPacket* EMUPPModule(aModuleParameterBlock* block, aPacket* packet) {
  auto* dataBlock = dynamic_cast<anVAVPreProcessorDataBlock*>(block);
  auto* textPacket = dynamic_cast<aChannelTextPacket*>(packet);
  // The casts give null for a null pointer as well as for a wrong type, so packet is known to be
  // non-null by the time its type is asked for.
  if (dataBlock == nullptr || textPacket == nullptr || packet->getType() != channelTextPacketType)
    return nullptr;
  aMessageList* messages = textPacket->messageList();
  // Decides what an exception returns: nullptr while the input is still being prepared, the packet
  // itself once rendering has begun.
  bool started = false;
  try {
    uint16_t referenceId = textPacket->referenceId();
    if (!dataBlock->getInputFileName().isEmpty()) {
      std::string content;
      if (!ReadInputFile(dataBlock->getInputFileName(), content, messages)) return nullptr;
      // Clearing the name makes the file a one-time input. Later calls skip this branch and work
      // on the text of their own packet.
      dataBlock->setInputFileName(aString());
      textPacket->setText(std::move(content));
    }
    started = true;
    // A discard, a close or the engine's exit ends the step early.
    std::function<bool()> stopRequested;
    // Without a step control the function stays empty, and calling an empty std::function throws,
    // so each use tests it first.
    if (const aModuleStepControl* control = textPacket->stepControl(); control != nullptr)
      stopRequested = [control] { return control->stopRequested(); };
    uint32_t words = 0;
    bool done = false;
    std::string gathered = std::move(dataBlock->carriedEscapes());
    // A moved-from string has no guaranteed content, so it is cleared explicitly; otherwise old
    // escapes could be sent twice.
    dataBlock->carriedEscapes().clear();
    // The limit is looked at between calls, so the output of one call is never split. With a limit
    // of 100, outputs counted as 60 and 50 words end the loop at 110.
    while (words < dataBlock->minWords() && !(stopRequested && stopRequested())) {
      std::string output;
      if (!dataBlock->vavParse(textPacket->text(), output, referenceId, done, stopRequested)) {
        Post(messages, 35317, errorSeverity, "emupp: Parsing of email message failed completely ");
        break;
      }
      // The packet's text has now been handed over. Emptying it keeps the next round from feeding
      // the same text again, so that round goes on with what the block holds.
      textPacket->setText(std::string());
      gathered += output;
      words += CountWords(output);
      // The file gets the output as rendered, with its trailing escapes. They are taken off
      // gathered further down, and carried ones are not written to the file a second time.
      if (!output.empty() && dataBlock->outputFile().isNamed())
        AppendOutput(dataBlock->outputFile(), output, messages);
      if (done) break;
    }
    // Three outcomes for the trailing escapes: with messages still to come they are carried to the
    // next packet, at the end of the messages just the bookmarks go back on, and after a stop
    // request they are dropped.
    std::string escapes = TakeTrailingEscapes(gathered);
    if (!done && !(stopRequested && stopRequested())) dataBlock->carriedEscapes() = std::move(escapes);
    else if (done) gathered += BookMarksAmong(escapes);
    textPacket->setText(std::move(gathered));
    textPacket->setReferenceId(referenceId);
    return textPacket;
  } catch (const anException& failure) {
    if (messages != nullptr) failure.report(*messages);
  } catch (...) {
    Post(messages, 35318, fatalErrorSeverity,
         "emupp: The EMUPPModule program caught an unexpected exception.");
  }
  return started ? textPacket : nullptr;
}

// Returns the packet when it carried out the discard, and nullptr for any other command, a null
// packet or a block of another type.
anEngineControlPacket* EMUPPControl(aModuleParameterBlock* block, anEngineControlPacket* packet) {
  // Only the channel's discard: the rest of the messages it holds goes.
  auto* dataBlock = dynamic_cast<anVAVPreProcessorDataBlock*>(block);
  if (dataBlock == nullptr || packet == nullptr || packet->command() != ECC_ClearTextBuffer) return nullptr;
  dataBlock->clearPendingMessages();
  return packet;
}
