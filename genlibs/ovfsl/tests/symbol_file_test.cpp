// Symbol files read into frozen maps: the scanner's repairs and refusals,
// line counting over every kind of line end, and the failures that leave no map.
#include <gtest/gtest.h>

#include <memory>

#include "ovfsl/symbol_map.h"
#include "ovfsl_test_support.h"

namespace {

// Writes small symbol files into a scratch folder, has the constructor of anFSMSymbolMap read
// them, and checks both the resulting map and the messages sent on the way. A handler keeps the
// messages in order, so a case can pin their numbers as one string. Faults in single lines go to
// the handler and reading continues; a missing file, or one that yields no mapping, makes the
// constructor throw.
struct aSymbolFileCase {
  const char *name;
  std::string bytes;
  const char *messages;                                          // numbers reaching the handler
  std::vector<std::pair<const char *, std::uint16_t>> mappings; // symbol and value kept
  std::vector<const char *> absent;                              // symbols not mapped
  // Counts symbols, not different values, and includes the Eps mapping that is there without being
  // in the file: two lines give 3.
  unsigned mappingCount;
};

} // namespace

// A repaired line keeps its mapping and a dropped one does not, but both are reported. In "s 12x"
// the value 12 stays, while 65534 is dropped because 65533 is the largest number; leading zeros do
// no harm. Stray characters after the number are reported singly and blanks are skipped, so "// x"
// gives three messages. A symbol is refused for its brackets only when it has both.
TEST(SymbolFile, LinesAreReadRepairedOrDropped) {
  const aSymbolFileCase cases[] = {
      {"two lines", "a 1\nb 2\n", "", {{"a", 1}, {"b", 2}, {"Eps", 0}}, {}, 3},
      {"eps with 4", "Eps 4\nx 1\n", "14020", {{"x", 1}, {"Eps", 0}}, {}, 2},
      {"eps with 0", "Eps 0\nx 1\n", "", {{"Eps", 0}, {"x", 1}}, {}, 2},
      {"bracketed", "[tag] 3\n[] 4\n[a 5\na] 6\n", "14012 14012", {{"[a", 5}, {"a]", 6}}, {"[tag]", "[]"}, 3},
      {"largest number", "a 65533\nb 65534\nc 70000\nd 0065533\n", "14011 14011", {{"a", 65533}, {"d", 65533}},
       {"b", "c"}, 3},
      {"letter after digits", "s 12x\n", "14010", {{"s", 12}}, {}, 2},
      {"letters after number", "w 12 qq\n", "14013 14013", {{"w", 12}}, {}, 2},
      {"comment after number", "a 1 // x\n", "14013 14013 14013", {{"a", 1}}, {}, 2},
      {"no number", "a\nb   \nc\t\r\nk 1", "14005 14007 14007", {{"k", 1}}, {"a", "b", "c"}, 2},
      {"letters before number", "s xy3\n", "14009 14009", {{"s", 3}}, {}, 2},
      {"comment line", "// all of this\n  //indented\nv 2 //\n", "14013 14013", {{"v", 2}}, {}, 2},
      {"slashes inside a symbol", "a//b 1\n", "", {{"a//b", 1}}, {}, 2},
      {"tab and control after symbol", "t\t1\nu\x01 2\nv \x01 3\n", "14006 14008", {{"t", 1}, {"u", 2}, {"v", 3}},
       {}, 4},
      {"control between lines", "\x02 a 1\n\x7f\n", "14004 14004", {{"a", 1}}, {}, 2},
      {"nul byte in the file", std::string("a 1\n\0\nb 2", 9), "14004", {{"a", 1}, {"b", 2}}, {}, 3},
      {"high bytes", "\xe4\xf6 7\n", "", {{"\xe4\xf6", 7}}, {}, 2},
      {"shared number", "p 4\nq 4\n", "", {{"p", 4}, {"q", 4}}, {}, 3},
  };
  aScratchFolder folder;
  for (const aSymbolFileCase &c : cases) {
    const std::string path = folder.write("symbols", c.bytes);
    aKeepingHandler handler;
    anFSMSymbolMap map(path.c_str(), handler);
    EXPECT_EQ(handler.numbers(), c.messages) << c.name;
    EXPECT_TRUE(map.isFrozen()) << c.name;
    EXPECT_STREQ(map.path(), path.c_str()) << c.name;
    for (const auto &[symbol, value] : c.mappings) EXPECT_EQ(map.symbolValue(symbol), value) << c.name << " " << symbol;
    for (const char *symbol : c.absent)
      EXPECT_EQ(map.symbolValue(symbol), anFSMSymbolMap::NotAValue) << c.name << " " << symbol;
    EXPECT_EQ(map.symbolMappingCount(), c.mappingCount) << c.name;
  }
}

TEST(SymbolFile, MessagesNameLineFileAndCulprit) {
  aScratchFolder folder;
  // Lines end in CR LF, CR and LF alike; the last one has no line end.
  const std::string path = folder.write("lines.sym", "a 1\r\n\r\nb 2\r// c\rx 5\n\n\n\nx 6\rq 12 qq\r\ns 1z");
  aKeepingHandler handler;
  anFSMSymbolMap map(path.c_str(), handler);
  ASSERT_EQ(handler.numbers(), "14023 14013 14013 14010");
  const aMessage &duplicate = handler.messages[0];
  EXPECT_EQ(duplicate.severity(), fatalErrorSeverity);
  EXPECT_EQ(duplicate.insertImage(1), "x");
  EXPECT_EQ(duplicate.insertImage(2), "5");
  EXPECT_EQ(duplicate.insertImage(3), path);
  EXPECT_EQ(duplicate.insertImage(4), "5");
  // The first mapping of a repeated symbol stays, and even this fatal message does not stop the
  // reading: q and s are still mapped.
  EXPECT_EQ(map.symbolValue("x"), 5);
  const aMessage &trailing = handler.messages[1];
  EXPECT_EQ(trailing.severity(), warningSeverity);
  EXPECT_EQ(trailing.insertImage(1), "10");
  EXPECT_EQ(trailing.insertImage(2), path);
  EXPECT_EQ(trailing.insertImage(3), "q");
  const aMessage &letter = handler.messages[3];
  EXPECT_EQ(letter.severity(), errorSeverity);
  EXPECT_EQ(letter.insertImage(1), "11");
  EXPECT_EQ(letter.insertImage(3), "z");
  EXPECT_NE(letter.messageText().find("symbol file\"%(2)\""), std::string::npos);
  EXPECT_EQ(map.symbolValue("s"), 1);
  EXPECT_EQ(map.symbolValue("q"), 12);
  EXPECT_EQ(handler.highest, fatalErrorSeverity);
}

// The insert shows the digits with their leading zeros, so it cannot be made from the parsed
// number. The second line gives the file a valid mapping, without which the constructor would
// throw.
TEST(SymbolFile, TooLargeNumberShowsTheDigitsAsWritten) {
  aScratchFolder folder;
  const std::string path = folder.write("big", "n 000000000000000000000070000\nm 1\n");
  aKeepingHandler handler;
  anFSMSymbolMap map(path.c_str(), handler);
  ASSERT_EQ(handler.numbers(), "14011");
  EXPECT_EQ(handler.messages[0].insertImage(3), "000000000000000000000070000");
  EXPECT_EQ(handler.messages[0].insertImage(4), "65533");
}

// The built-in Eps does not count as a mapping here. Messages about dropped lines come first, then
// 14029 goes to the handler and 14014 is thrown.
TEST(SymbolFile, FilesWithoutAMappingFail) {
  aScratchFolder folder;
  struct {
    const char *name;
    std::string bytes;
    const char *handled;
    unsigned thrown;
  } cases[] = {
      {"no bytes", "", "14029", 14014},
      {"comments and empty lines", "// one\n\n   \r\n// two", "14029", 14014},
      {"only dropped lines", "a\n[b] 1\n", "14005 14012 14029", 14014},
  };
  for (const auto &c : cases) {
    const std::string path = folder.write("empty", c.bytes);
    aKeepingHandler handler;
    aMessage message(0, informationSeverity, "", "", 0);
    EXPECT_EQ(ThrownNumber([&] { anFSMSymbolMap map(path.c_str(), handler); }, &message), c.thrown) << c.name;
    EXPECT_EQ(message.insertImage(1), path) << c.name;
    EXPECT_EQ(handler.numbers(), c.handled) << c.name;
  }
  aKeepingHandler handler;
  EXPECT_EQ(ThrownNumber([&] { anFSMSymbolMap map((folder.path + "/missing").c_str(), handler); }), 15102u);
}

// The sizes sit on both sides of each step in the bytes assumed per mapping, so the estimate drops
// there: 999 bytes give 175, 1000 give 163. From 200000 on it is a tenth, rounded down, up to the
// largest 32-bit size.
TEST(SymbolFile, EstimatedMappingCount) {
  struct {
    std::uint32_t size, estimate;
  } cases[] = {
      {0, 20},         {100, 17},        {999, 175},       {1000, 163},       {1499, 245},
      {1500, 228},     {1799, 274},      {1800, 266},      {1999, 296},       {2000, 285},
      {9999, 1428},     {10000, 1150},    {199999, 23014},  {200000, 20000},   {0xFFFFFFFFu, 429496729},
  };
  for (const auto &c : cases) EXPECT_EQ(EstimatedMappingCount(c.size), c.estimate) << c.size;
}

TEST(SymbolFile, TraceOfTheConstructor) {
  aScratchFolder folder;
  const std::string path = folder.write("t", "a 0\n");
  aKeepingHandler handler;
  // Held outside the lambda, so the map is destroyed only after the capture has ended.
  std::unique_ptr<anFSMSymbolMap> map;
  const std::string trace =
      CapturedErrorOutput([&] { map = std::make_unique<anFSMSymbolMap>(path.c_str(), handler, true); });
  EXPECT_EQ(trace.rfind("[constructor] Entered with Path = \"" + path + "\".\n[create] Entered with Mappings = 20;", 0),
            0u);
  EXPECT_NE(trace.find("[constructor] Successfully read 4 bytes from symbol file \"" + path + "\".\n"),
            std::string::npos);
}
