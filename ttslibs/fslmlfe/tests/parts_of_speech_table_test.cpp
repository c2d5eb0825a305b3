// The parts definition file reader and its look-up.

#include <gtest/gtest.h>

#include "fslmlfe/parts_of_speech_table.h"
#include "fslmlfe_test_support.h"
#include "fslmlfe/message_list_sink.h"

namespace {

// The tests feed small parts definition files to the table's reader and then ask contains() about
// labels by number. The constructor writes and reads one label definition file, so every table is
// built against the same symbol map, in which NN is 12, VV is 13 and b is 15. The read() helper
// writes its bytes to x.parts and returns the table, with warnings gathered in messages, while
// refusals arrive as exceptions. Members are declared in the order they are needed: the folder
// before the path, the list before its sink, and both path and sink before the map.
class PartsOfSpeechTableTest : public ::testing::Test {
 protected:
  PartsOfSpeechTableTest()
      : labelPath(folder.write("x.lab", theFullLabelFile)), sink(messages), labels(labelPath.c_str(), sink) {}

  std::unique_ptr<anFSLMLFEPartsOfSpeechTable> read(const std::string& bytes) {
    return std::make_unique<anFSLMLFEPartsOfSpeechTable>(aString(folder.write("x.parts", bytes).c_str()), labels,
                                                         &messages, false);
  }

  aScratchFolder folder;
  std::string labelPath;
  aMessageList messages;
  aMessageListSink sink;
  anFSMSymbolMap labels;
};

TEST_F(PartsOfSpeechTableTest, SeparatorsAndOrderDoNotMatter) {
  // Space, tab, line ends and the control bytes 0x7F and 0x01 all part symbols, and the last case
  // names NN twice.
  for (const char* bytes : {"NN VV", "VV\tNN\r\n", "\x7F" "VV\x01NN\n\n", "NN\nVV\nNN"}) {
    auto table = read(bytes);
    EXPECT_TRUE(table->contains(12)) << bytes;
    EXPECT_TRUE(table->contains(13)) << bytes;
    // 11 and 14 are the direct neighbours of the two labels; 0 and 0xFFFF are the ends of the
    // 16-bit range.
    for (uint16_t other : {0, 11, 14, 0xFFFF}) EXPECT_FALSE(table->contains(other)) << bytes;
  }
  EXPECT_TRUE(MessageNumbers(messages).empty());
}

TEST_F(PartsOfSpeechTableTest, OneLabelIsFoundAndNothingElse) {
  auto table = read("b");
  EXPECT_EQ(table->numberOfLabels(), 1u);
  for (uint32_t label = 0; label <= 20; ++label)
    EXPECT_EQ(table->contains(static_cast<uint16_t>(label)), label == 15) << label;
}

TEST_F(PartsOfSpeechTableTest, UnknownSymbolsAreWarnedAndSkipped) {
  auto table = read("XX NN YY");
  // One warning comes for each unknown symbol, and NN between them is still taken.
  EXPECT_EQ(MessageNumbers(messages), (std::vector<uint16_t>{49307, 49307}));
  EXPECT_EQ(MessageText(messages, 49307).find("[fslmlprt.constructor] The symbol \"XX\" in the parts definition "
                                              "file named by \"" + folder.path() + "/x.parts\" is not defined as a "
                                              "symbol in the label definition file named by \"" + labelPath + "\"."),
            0u)
      << MessageText(messages, 49307);
  EXPECT_TRUE(table->contains(12));
  EXPECT_EQ(table->numberOfLabels(), 1u);
}

TEST_F(PartsOfSpeechTableTest, FilesWithoutUsableSymbolsAreRefused) {
  // Files with nothing but separators are refused without a warning, while unknown symbols are
  // each warned about before the refusal.
  const struct {
    const char* bytes;
    unsigned thrown;
    size_t warnings;
  } cases[] = {{"", 49306, 0}, {" \t\r\n", 49306, 0}, {"XX YY ZZ", 49308, 3}};
  for (const auto& c : cases) {
    // A new list for each case keeps the count from including earlier warnings.
    aMessageList fresh;
    const std::string path = folder.write("bad.parts", c.bytes);
    EXPECT_EQ(ThrownNumber([&] { anFSLMLFEPartsOfSpeechTable(aString(path.c_str()), labels, &fresh, false); }),
              c.thrown)
        << c.bytes;
    EXPECT_EQ(CountMessages(fresh, 49307), c.warnings) << c.bytes;
  }
}

}  // namespace
