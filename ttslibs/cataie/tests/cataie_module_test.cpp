#include "cataie/cataie_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "inventory_files.h"

namespace {

const aMessage* Find(const aMessageList& list, uint16_t number) {
  for (const aMessage* m = list.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) return m;
  return nullptr;
}

class CatAIEModuleTest : public ::testing::Test {
 protected:
  CatAIEModuleTest() {
    folder = FreshTestFolder();
    inventory = folder + "/inv012345m.inv";
    InventoryHeader(11025, "01.00").save(inventory);
  }
  std::unique_ptr<aCatAIEDataBlock> setup(std::vector<std::string> words) {
    words.insert(words.begin(), "cataie");
    std::vector<char*> vector;
    for (std::string& word : words) vector.push_back(word.data());
    vector.push_back(nullptr);
    anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* pointer = &information;
    aModuleParameterBlock* block = CatAIESetup(static_cast<int32_t>(words.size()), vector.data(), &pointer);
    auto* cataie = dynamic_cast<aCatAIEDataBlock*>(block);
    if (block != nullptr && cataie == nullptr) ADD_FAILURE() << "not a cataie block";
    return std::unique_ptr<aCatAIEDataBlock>(cataie);
  }

  aMessageList messages;
  std::string folder, inventory;
};

TEST_F(CatAIEModuleTest, BookmarkOptionsMakeTheMask) {
  struct Case { std::vector<std::string> options; uint32_t mask; };
  const Case cases[] = {
      {{}, 1},
      {{"-bmace", "-bmacs"}, 0x1801},
      {{"-nobmusn"}, 0},
      {{"-nobmusn", "-bmphs", "-bmpae", "-bmust"}, 0x100022},
      {{"-bmusp", "-bmwws", "-bmmie"}, 0x10205},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"-i", inventory};
    words.insert(words.end(), c.options.begin(), c.options.end());
    auto block = setup(words);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->bookmarkMask(), c.mask);
  }
}

TEST_F(CatAIEModuleTest, OtherOptionsReachTheBlock) {
  auto plain = setup({"-i", inventory});
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->streamVersion(), 2);
  EXPECT_TRUE(plain->hostByteOrder());
  EXPECT_FALSE(plain->treeDump());
  EXPECT_NE(plain->inventory().inventory(), nullptr);
  auto block = setup({"-i", inventory, "-v1", "-r", "-dtc", "-dc", "-dsc", "-o", folder + "/out.r", "-xmloutput",
                      folder + "/out.xml"});
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->streamVersion(), 1);
  EXPECT_FALSE(block->hostByteOrder()) << "-r selects -reverse";
  EXPECT_TRUE(block->treeDump());
  EXPECT_EQ(std::string(block->getOutputFileName().text()), folder + "/out.r");
  EXPECT_EQ(std::string(block->getXMLOutputFileName().text()), folder + "/out.xml");
}

TEST_F(CatAIEModuleTest, SetupFailures) {
  EXPECT_EQ(setup({"-dtc"}), nullptr);
  const aMessage* noInventory = Find(messages, 31003);
  ASSERT_NE(noInventory, nullptr);
  EXPECT_EQ(noInventory->severity(), errorSeverity);
  EXPECT_EQ(noInventory->messageText(), "*** Command Line Error:  No inventory file specified");

  EXPECT_EQ(setup({"-i", inventory, "-file", folder + "/missing.tree"}), nullptr);
  const aMessage* noFile = Find(messages, 31002);
  ASSERT_NE(noFile, nullptr);
  EXPECT_EQ(noFile->messageText(), "*** Command Line Error:  specified input file not found");

  EXPECT_EQ(setup({"-i", inventory, "-help"}), nullptr);
  const aMessage* usage = Find(messages, 31005);
  ASSERT_NE(usage, nullptr);
  EXPECT_EQ(usage->severity(), usageSeverity);
  EXPECT_EQ(usage->messageText(),
            "Usage: cataie [-c \"CodeBookFile\"] [-dc] [-dsc] [-dtc] -file \"TreeFile\" [-help] -i \"InventoryFile\" "
            "[-o \".r file\"] [-r][-v1]");

  const uint32_t before = messages.messageCount();
  EXPECT_EQ(setup({"-i", folder + "/none.inv"}), nullptr);
  EXPECT_EQ(messages.messageCount(), before) << "a failed binding says nothing";
}

TEST_F(CatAIEModuleTest, ControlEntry) {
  auto block = setup({"-i", inventory, "-bmace", "-bmacs"});
  ASSERT_NE(block, nullptr);
  anEngineControlPacket get(0, 0, 0, ECC_GetBookmarkMask, &messages);
  EXPECT_EQ(CatAIEControl(block.get(), &get), &get);
  EXPECT_EQ(get.unsignedValue(), 0x1801u);

  anEngineControlPacket set(0, 0, 0, ECC_SetBookmarkMask, uint32_t(0x1FFFFF), &messages);
  EXPECT_EQ(CatAIEControl(block.get(), &set), &set);
  EXPECT_EQ(block->bookmarkMask(), 0x1FFFFFu);
  EXPECT_EQ(messages.messageCount(), 0u) << "stored silently";

  set.setUnsignedValue(0x200000);
  EXPECT_EQ(CatAIEControl(block.get(), &set), &set);
  EXPECT_EQ(block->bookmarkMask(), 0u);
  const aMessage* warning = Find(messages, 31010);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->severity(), warningSeverity);
  EXPECT_EQ(warning->insertImage(1), "0x00200000");
  EXPECT_EQ(warning->insertImage(2), "0x00000000");
  EXPECT_EQ(warning->insertImage(3), "0x001fffff");
  EXPECT_EQ(warning->insertImage(4), "0x00000000");

  struct Case { uint32_t command; uint16_t number; std::string insert; };
  const Case refused[] = {
      {21, 31009, "21"},
      {0, 31009, "0"},
      {ECC_SetVolume, 31012, "ECC_SetVolume"},
      {ECC_ClearTextBuffer, 31012, "ECC_ClearTextBuffer"},
      {ECC_GetCatAIEInventory, 31011, "ECC_GetCatAIEInventory"},
      {ECC_SetCatAIEInventory, 31011, "ECC_SetCatAIEInventory"},
  };
  for (const Case& c : refused) {
    aMessageList list;
    anEngineControlPacket packet(0, 0, 0, anEngineControlCommand(c.command), &list);
    EXPECT_EQ(CatAIEControl(block.get(), &packet), nullptr) << c.command;
    const aMessage* m = Find(list, c.number);
    ASSERT_NE(m, nullptr) << c.command;
    EXPECT_EQ(m->severity(), errorSeverity);
    EXPECT_EQ(m->insertImage(1), c.insert);
  }
  aMessageList list;
  anEngineControlPacket packet(0, 0, 0, ECC_GetBookmarkMask, &list);
  EXPECT_EQ(CatAIEControl(nullptr, &packet), nullptr);
  const aMessage* invalid = Find(list, 31008);
  ASSERT_NE(invalid, nullptr);
  EXPECT_EQ(invalid->messageText(), "CatAIEControl: invalid data block");
}

}  // namespace
