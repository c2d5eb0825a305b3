/*
 * Checks the reader of duration information on byte images made by the writer helper: a
 * well-formed file in both byte orders, malformed ones, a tree that is too deep, and one real file
 * on disk. Outcome turns a load into a short text, the message number and its inserts or "loaded",
 * which the table of malformed files is compared with. The last test takes the path through create
 * and a holder, then removes the file and expects the open to fail.
 */
#include "mldur/duration_information.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "cppbase/exception.h"
#include "information_writer.h"
#include "mldurcom/resource_holder.h"

namespace {

// The number and inserts of the message a load raises; "loaded" when none.
std::string Outcome(const std::vector<uint8_t> &bytes) {
  // A fresh object per load, so nothing of an earlier one is left. Empty inserts are left out: a
  // count of 512 factors gives "42603 factor count 512".
  try {
    anMLDurationInformation information;
    information.loadBytes(bytes.data(), bytes.size());
  } catch (const anException &failure) {
    const aMessage &m = failure.message();
    std::string outcome = std::to_string(m.messageNumber());
    for (unsigned i = 1; i <= 2; ++i)
      if (!m.insertImage(i).empty()) outcome += " " + m.insertImage(i);
    return outcome;
  }
  return "loaded";
}

TEST(DurationInformationTest, StandardFileInEitherByteOrder) {
  for (bool swap : {false, true}) {
    anInformationWriter file(swap);
    file.header().standardTree().text("trailing bytes are ignored");
    anMLDurationInformation information;
    // ASSERT and not EXPECT, because the lines below dereference the root.
    ASSERT_TRUE(information.loadBytes(file.bytes.data(), file.bytes.size())) << swap;
    EXPECT_EQ(information.calculationMethod, 2);
    EXPECT_EQ(information.factorMap, (std::vector<int32_t>{0, 15}));
    const anMLDurationNode &root = *information.root;
    ASSERT_EQ(root.type, innerDurationNode);
    ASSERT_EQ(root.branches.size(), 2u);
    const anMLDurationTest &test = root.branches[0].tests.at(0);
    EXPECT_EQ(test.includeExclude, 1);
    ASSERT_EQ(test.levels.size(), 1u);
    EXPECT_EQ(test.levels[0].items[0].text, "a");
    EXPECT_TRUE(root.branches[1].tests.empty());
    const anMLDurationLeafFactor &factor = root.branches[0].child->leafFactors.at(0);
    EXPECT_EQ(factor.universalFactor, 15u);
    EXPECT_EQ(factor.parameters.at(0).value, 80.0);
    EXPECT_EQ(factor.parameters[0].level.priority, 3);
    // The file gives no type for a leaf factor's items; 1 is read as an integer because factor 15
    // has that value type.
    EXPECT_EQ(factor.parameters[0].level.items[0].integer, 1);
    EXPECT_TRUE(root.branches[1].child->leafFactors.empty());
  }
}

TEST(DurationInformationTest, MalformedFiles) {
  struct aCase {
    const char *description;
    std::function<void(anInformationWriter &)> write;
    const char *outcome;
  };
  // Some cases add filler text so that the checks on the bytes left pass and the named one is
  // reached: 17 items and factor position 2 have 99 bytes behind them.
  const aCase cases[] = {
      {"other magic", [](anInformationWriter &w) { w.header("ZORW").standardTree(); }, "42602"},
      {"longer magic", [](anInformationWriter &w) { w.header("QVOX0001").standardTree(); }, "loaded"},
      {"magic of length 0", [](anInformationWriter &w) { w.header("").standardTree(); }, "42602"},
      {"wrong cookie", [](anInformationWriter &w) { w.header("ZORV", 0x56000102).standardTree(); }, "42602"},
      {"magic length 9", [](anInformationWriter &w) { w.u32(9).text("ZORV00000"); }, "42602"},
      {"cut inside the tree",
       [](anInformationWriter &w) { w.header().u32(0).u32(1).u32(1).u32(0).i32(1).u32(1).i32(1).i32(16).i32(1).i32(2); },
       "42601 ReadInteger()"},
      {"cut inside a string",
       [](anInformationWriter &w) { w.header().u32(0).u32(1).u32(1).u32(0).i32(1).u32(1).i32(4).i32(1).u32(9).text("abc"); },
       "42601 ReadString()"},
      {"cut inside a real",
       [](anInformationWriter &w) { w.header().u32(1).u32(1).u32(15).u32(1).i32(1).i32(1).i32(0).u32(7); },
       "42601 ReadReal()"},
      {"operand type 7", [](anInformationWriter &w) { w.header().u32(0).u32(1).u32(1).u32(0).i32(1).u32(0).i32(7); },
       "42604 7"},
      {"node type 2", [](anInformationWriter &w) { w.header().u32(2); }, "42605 2"},
      {"include/exclude 3 and an empty string",
       [](anInformationWriter &w) {
         // One branch with one test: position 0, include/exclude 3, one level of type 4 with one
         // empty string and priority 0, then a leaf without factors. The reader takes 3 as it is;
         // such a test then never matches in the calculation.
         w.header().u32(0).u32(1).u32(1).u32(0).i32(3).u32(1).i32(4).i32(1).string("").i32(0).u32(1).u32(0);
       },
       "loaded"},
      {"inner node without branches", [](anInformationWriter &w) { w.header().u32(0).u32(0); }, "loaded"},
      // Beyond the capacities of the model.
      {"512 factors", [](anInformationWriter &w) { w.header("ZORV", 0x56000101, 1, std::vector<int32_t>(512, 0)); },
       "42603 factor count 512"},
      {"factor 107", [](anInformationWriter &w) { w.header("ZORV", 0x56000101, 1, {107}); },
       "42603 universal factor 107"},
      {"leaf factor 107", [](anInformationWriter &w) { w.header().u32(1).u32(1).u32(107).u32(0); },
       "42603 universal factor 107"},
      {"17 items", [](anInformationWriter &w) { w.header().u32(1).u32(1).u32(15).u32(1).i32(17).text(std::string(99, 'x')); },
       "42603 item count 17"},
      {"string of 1020 bytes",
       [](anInformationWriter &w) { w.header().u32(0).u32(1).u32(1).u32(0).i32(1).u32(1).i32(4).i32(1).u32(1020); },
       "42603 string length 1020"},
      {"factor position 2", [](anInformationWriter &w) { w.header().u32(0).u32(1).u32(1).u32(2).text(std::string(99, 'x')); },
       "42603 factor position 2"},
      {"branches beyond the file", [](anInformationWriter &w) { w.header().u32(0).u32(1000000); },
       "42603 branch count 1000000"},
      {"feature word above member 54",
       [](anInformationWriter &w) {
         // Type 5 takes four words. 0x800000 in the first is refused by the feature set's import,
         // so the number is not one of the reader's own.
         w.header().u32(0).u32(1).u32(1).u32(0).i32(1).u32(1).i32(5).i32(1).u32(0x800000).u32(0).u32(0).u32(0);
       },
       "18301"},
  };
  for (const aCase &c : cases) {
    anInformationWriter writer;
    c.write(writer);
    // A failed read writes to std::cerr before it raises; the capture keeps that out of the test's
    // output and lets it be checked.
    testing::internal::CaptureStderr();
    std::string outcome = Outcome(writer.bytes);
    std::string noted = testing::internal::GetCapturedStderr();
    // Compares as many characters as are expected, so further inserts do not matter: "18301"
    // passes whatever follows it.
    EXPECT_EQ(outcome.substr(0, std::string(c.outcome).size()), c.outcome) << c.description << ": " << outcome;
    if (outcome.rfind("42601", 0) == 0) {
      EXPECT_FALSE(noted.empty()) << "the runtime's error text comes first";
    }
  }
}

TEST(DurationInformationTest, DeepTreesAreRefused) {
  anInformationWriter writer;
  writer.header();
  // A round writes an inner node, one branch and no tests, so the next round is its child. The
  // 1002 nodes have depths 0 to 1001, and the last is refused on entry, before its type is read.
  for (int i = 0; i <= 1001; ++i) writer.u32(0).u32(1).u32(0);
  writer.u32(1).u32(0);
  EXPECT_EQ(Outcome(writer.bytes), "42603 tree depth 1001");
}

TEST(DurationInformationTest, FilesAndHolders) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("durinfo_" + std::to_string(::getpid()) + ".bin");
  anInformationWriter writer;
  writer.header().standardTree();
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // before create reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(writer.bytes.data()),
                                              static_cast<std::streamsize>(writer.bytes.size()));
  std::unique_ptr<aResourceHolder> holder(anMLDurationInformation::create(aString(path.c_str())));
  ASSERT_NE(holder, nullptr);
  // Deleting the holder does not free what it holds, so the test owns the object separately; get()
  // is untyped, hence the cast.
  std::unique_ptr<anMLDurationInformation> information(static_cast<anMLDurationInformation *>(holder->get()));
  EXPECT_EQ(information->factorMap.size(), 2u);
  std::filesystem::remove(path);
  try {
    anMLDurationInformation().load(aString(path.c_str()));
    ADD_FAILURE() << "no failure";
  } catch (const anException &failure) {
    EXPECT_EQ(failure.message().messageNumber(), 42702);
    EXPECT_EQ(failure.kind(), pathOpenError);
  }
}

} // namespace
