// The cataie module's set-up and control entries.

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "cataie/cataie_module.h"
#include "cataie_messages.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/tree_module.h"
#include "cppbase/message_list.h"
#include "cppbase/program_option.h"

namespace {

namespace messages = cataieMessages;

using aFlag = aProgramOptionWithValue<bool>;

// The line is a parameter because __LINE__ used in here would name this helper and not the place
// that reports.
void Post(aMessageList& list, const aTreeModuleMessage& message, aMessageSeverity severity, uint32_t line,
          const std::string& insert1 = std::string(), const std::string& insert2 = std::string(),
          const std::string& insert3 = std::string(), const std::string& insert4 = std::string()) {
  list.addMessage(aMessage(message.number, severity, message.text, SourceFileBaseName(__FILE__), line, insert1,
                           insert2, insert3, insert4));
}

// The bookmark options in keyword order, with their mask bits.
struct aBookmarkOption {
  const char* keyword;
  uint32_t bit;
};
// The position in this table is the link to the flags: table() and bookmarkMask() both pair entry
// i with bookmarks[i]. Inserting or moving an entry therefore also affects userNumberOption and
// the list of default values.
constexpr std::array<aBookmarkOption, 19> bookmarkOptions{{
    {"-bmace", 0x1000}, {"-bmacs", 0x800},   {"-bmine", 0x4000},   {"-bmins", 0x2000},  {"-bmmae", 0x40000},
    {"-bmmas", 0x20000}, {"-bmmie", 0x10000}, {"-bmmis", 0x8000},   {"-bmpae", 0x100000}, {"-bmpas", 0x80000},
    {"-bmphe", 0x40},    {"-bmphs", 0x20},    {"-bmsse", 0x100},    {"-bmsss", 0x80},     {"-bmusn", 0x1},
    {"-bmusp", 0x4},     {"-bmust", 0x2},     {"-bmwwe", 0x400},    {"-bmwws", 0x200},
}};
// Index of "-bmusn" in the table above, needed so that "-nobmusn" can reach the same flag.
constexpr std::size_t userNumberOption = 14;

// The module's own options; "-file", "-help", "-o" and "-xmloutput" are
// the shared tree-module options.
struct aCatAIEOptions {
  // Only entry 14, "-bmusn", starts as true, so the mask is 0x1 when no bookmark option is given.
  std::array<aFlag, 19> bookmarks{aFlag(false), aFlag(false), aFlag(false), aFlag(false), aFlag(false),
                                  aFlag(false), aFlag(false), aFlag(false), aFlag(false), aFlag(false),
                                  aFlag(false), aFlag(false), aFlag(false), aFlag(false), aFlag(true),
                                  aFlag(false), aFlag(false), aFlag(false), aFlag(false)};
  aProgramOptionWithPathArgument codeBook;
  aFlag dc{false}, dsc{false}, dtc{false};
  aProgramOptionWithPathArgument inventory;
  aFlag reverse{false};
  aProgramOptionWithValue<int32_t> version{2};

  // The entries point into this object, so it must outlive every use of the returned table. The
  // size is exact: 19 bookmark options, 8 others and the closing entry. A new option needs a
  // larger array.
  std::array<aProgramArgumentsDescriptor, 28> table() {
    std::array<aProgramArgumentsDescriptor, 28> t{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < bookmarkOptions.size(); ++i) t[n++] = {bookmarkOptions[i].keyword, 1, &bookmarks[i]};
    t[n++] = {"-c", 0, &codeBook};
    t[n++] = {"-dc", 1, &dc};
    t[n++] = {"-dsc", 1, &dsc};
    t[n++] = {"-dtc", 1, &dtc};
    t[n++] = {"-i", 0, &inventory};
    // Shares its flag with "-bmusn", so both keywords act on one setting.
    t[n++] = {"-nobmusn", 0, &bookmarks[userNumberOption]};
    t[n++] = {"-reverse", 1, &reverse};
    t[n++] = {"-v1", 1, &version};
    t[n] = {"", 0, nullptr};
    return t;
  }

  // Joins the bits of the flags that are on. With "-bmwws" switched on beside the default, the
  // result is 0x200 | 0x1 = 0x201.
  uint32_t bookmarkMask() const {
    uint32_t mask = 0;
    for (std::size_t i = 0; i < bookmarkOptions.size(); ++i)
      if (bookmarks[i].value()) mask |= bookmarkOptions[i].bit;
    return mask;
  }
};

const aTreeModuleDescription cataieModule{
    .programName = messages::programName,
    .sourceFileName = "cataie_setup.cpp",
    .inputFileNotFound = messages::inputFileNotFound,
    .usage = messages::usage,
    .noTree = messages::noTree,
    .moduleException = messages::unexpectedException,
    .setupException = messages::setupException,
    .invalidBlock = messages::invalidDataBlock,
    .xmlOutputFailed = messages::xmlOutputNotWritten,
};

std::string HexImage(uint32_t value) {
  // Holds "0x", eight digits and the terminating null, which is the longest text a 32-bit value
  // can produce here.
  char text[11];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

}  // namespace

// The lambda holds the module's own part of the set-up and reads the options by reference. It
// depends on their having been filled through the keyword table by the time it is called. A null
// result from it means that no data block was made.
aModuleParameterBlock* CatAIESetup(int32_t ArgumentCount, char** Arguments, anInformationPacket** Information) {
  aCatAIEOptions options;
  const auto keywords = options.table();
  aTreeModuleOptions shared(keywords.data(), "-o");
  return RunTreeModuleSetup(cataieModule, shared, ArgumentCount, Arguments, Information,
                            [&]() -> aTTSModuleDataBlock* {
    if (options.inventory.value().isEmpty()) {
      Post(*(*Information)->messageList(), messages::noInventory, errorSeverity, __LINE__);
      return nullptr;
    }
    // The unique_ptr frees the block if binding fails. Only the release at the end passes
    // ownership to the caller.
    auto block = std::make_unique<aCatAIEDataBlock>();
    // A failed binding fails the set-up without a message of its own.
    if (!block->inventory().bind(anInventoryFileNames(options.inventory.value(), options.codeBook.value())))
      return nullptr;
    block->setStreamVersion(options.version.value());
    block->setTreeDump(options.dtc.value());
    block->setBookmarkMask(options.bookmarkMask());
    // The option asks for reversed order while the block stores whether host order is used, hence
    // the negation.
    block->setHostByteOrder(!options.reverse.value());
    return block.release();
  });
}

// Returns the packet itself when the command was carried out and null otherwise.
anEngineControlPacket* CatAIEControl(aModuleParameterBlock* Block, anEngineControlPacket* Packet) {
  // Without a usable packet there is no message list to report to, so this case ends silently.
  if (Packet == nullptr || Packet->getType() != engineControlPacketType || Packet->messageList() == nullptr)
    return nullptr;
  aMessageList& list = *Packet->messageList();
  // The cast gives null both for a null block and for a block of another module, so one test
  // covers the two.
  auto* block = dynamic_cast<aCatAIEDataBlock*>(Block);
  if (block == nullptr) {
    Post(list, messages::invalidDataBlock, errorSeverity, __LINE__);
    return nullptr;
  }
  const uint32_t command = Packet->command();
  switch (command) {
    case ECC_GetBookmarkMask:
      Packet->setUnsignedValue(block->bookmarkMask());
      return Packet;
    case ECC_SetBookmarkMask: {
      const uint32_t value = Packet->unsignedValue();
      // Bits beyond the largest mask are dropped and the rest take effect. This is a warning only:
      // the mask is still stored and the packet returned. The message shows the given value, the
      // permitted range and the mask really used.
      const uint32_t mask = value & aCatAIEDataBlock::largestBookmarkMask;
      if (value > aCatAIEDataBlock::largestBookmarkMask)
        Post(list, messages::maskOutOfRange, warningSeverity, __LINE__, HexImage(value), HexImage(0),
             HexImage(aCatAIEDataBlock::largestBookmarkMask), HexImage(mask));
      block->setBookmarkMask(mask);
      return Packet;
    }
    case ECC_GetCatAIEInventory:
    case ECC_SetCatAIEInventory:
      Post(list, messages::notImplemented, errorSeverity, __LINE__, EngineControlCommandImage(command));
      return nullptr;
    default:
      // Separates numbers outside the command range from commands meant for other modules. The
      // test relies on ECC_ClearTextBuffer and ECC_SetVolume being the ends of that range. A
      // number outside it is reported in decimal, one inside it by its image.
      if (command < ECC_ClearTextBuffer || command > ECC_SetVolume)
        Post(list, messages::unknownCommand, errorSeverity, __LINE__, std::to_string(command));
      else
        Post(list, messages::notForThisModule, errorSeverity, __LINE__, EngineControlCommandImage(command));
      return nullptr;
  }
}
