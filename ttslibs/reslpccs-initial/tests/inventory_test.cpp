/*
 * Writes tiny inventory and code book files, loads them through the library's builders and
 * bindings, and checks what comes out. The helpers fill a byte buffer, save it in a fresh folder
 * and return its path, which the tests pass on inside anInventoryFileNames. The code table is also
 * read straight from a stream, and the resource key is worked out from names alone. Whether the
 * book matters depends on the version text in the inventory's header, so the build cases vary the
 * two together.
 */
#include "reslpccs/inventory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "cppbase/paths.h"
#include "inventory_files.h"

namespace {

// A 16-byte header: rate, header word, version text or float, coefficient
// count; then a little padding standing for the units.
aTestFileWriter ResHeader(uint32_t headerWord, const std::string& version, float value, uint32_t n,
                          bool swapped = false) {
  aTestFileWriter w(swapped);
  w.word32(16000);
  w.word32(headerWord);
  // value and n reach the file only when version is empty. A version text takes the place of both,
  // so a case that gives one cannot also set the float or the count.
  if (version.empty()) {
    // The float goes in as its bit pattern, so the writer handles its byte order as it does for
    // the whole words around it.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    w.word32(bits);
    w.word32(n);
  } else {
    // The text runs over the coefficient count's bytes.
    w.text(version, 8);
  }
  w.word32(0);
  return w;
}

std::string Save(const aTestFileWriter& w, const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  w.save(path);
  return path;
}

// Writes three counts and then g * b * c values, each equal to its own index, so a reader's
// position can be told from the value it finds. For 16, 4 and 2 these are 128 values, 0 to 127.
// dropBytes cuts the end off while the counts still promise the full size.
std::string SaveCodeBook(const std::string& folder, uint32_t g, uint32_t b, uint32_t c, std::size_t dropBytes = 0) {
  aTestFileWriter w;
  w.word32(g);
  w.word32(b);
  w.word32(c);
  for (uint32_t i = 0; i < g * b * c; ++i) w.word16(static_cast<uint16_t>(i));
  w.bytes.resize(w.bytes.size() - dropBytes);
  return Save(w, folder, "book.cb");
}

TEST(ResLPCInventoryTest, BuildFollowsVersionTextAndCodeBook) {
  enum Book { noBook, goodBook, missingBook, shortBook };
  struct Case { const char* version; Book book; bool built, coded; };
  // The version text alone makes the book necessary. With "04.94CS" a missing, short or unnamed
  // book fails the build; without a version even a good book is left aside and the inventory is
  // not coded.
  const Case cases[] = {
      {"", noBook, true, false},
      {"", goodBook, true, false},
      {"04.94CS", goodBook, true, true},
      {"04.94CS", missingBook, false, false},
      {"04.94CS", shortBook, false, false},
      {"04.94CS", noBook, false, false},
      {"04.94CT", noBook, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " book " + std::to_string(c.book));
    const std::string folder = FreshTestFolder();
    std::string book;
    if (c.book == goodBook) book = SaveCodeBook(folder, 16, 4, 2);
    // Two bytes less is exactly the last value missing, the smallest whole-value shortfall.
    if (c.book == shortBook) book = SaveCodeBook(folder, 16, 4, 2, 2);
    if (c.book == missingBook) book = folder + "/absent.cb";
    const aTestFileWriter header = ResHeader(1, c.version, 1.5f, 16);
    const std::string inv = Save(header, folder, "voice.inv");
    // The image in memory with the book's stream decides as the files do.
    std::ifstream bookStream(book, std::ios::binary);
    // Only the image pass reads bookStream, so one stream per case is enough and needs no
    // rewinding. An absent book arrives there as a stream that failed to open, no book as a null
    // pointer.
    for (const bool image : {false, true}) {
      SCOPED_TRACE(image ? "image" : "files");
      auto built = image ? buildResLPCInventoryFromImage(header.bytes.data(), static_cast<uint32_t>(header.bytes.size()),
                                                         book.empty() ? nullptr : &bookStream)
                         : buildResLPCInventory(anInventoryFileNames(aString(inv.c_str()), aString(book.c_str())));
      ASSERT_EQ(built != nullptr, c.built);
      if (!built) continue;
      EXPECT_EQ(built->coded(), c.coded);
      EXPECT_EQ(built->isCodedInventory(), c.coded);
      EXPECT_NE(built->statusWord() & aResLPCAIEInventory::builtStatus, 0u);
      EXPECT_EQ(built->headerWord(), 1u);
    }
  }
}

// Three ways to fail: a file of two bytes, one with 0x12345678 where the rate belongs, and a path
// with no file. Each gives a null pointer.
TEST(ResLPCInventoryTest, UnloadableInventoryDoesNotBuild) {
  const std::string folder = FreshTestFolder();
  aTestFileWriter tooShort;
  tooShort.word16(7);
  const std::string shortPath = Save(tooShort, folder, "short.inv");
  aTestFileWriter badHeader;
  badHeader.word32(0x12345678);
  badHeader.word32(0);
  const std::string badPath = Save(badHeader, folder, "bad.inv");
  for (const std::string& path : {shortPath, badPath, folder + "/none.inv"})
    EXPECT_EQ(buildResLPCInventory(anInventoryFileNames(aString(path.c_str()), aString())), nullptr) << path;
}

TEST(ResLPCInventoryTest, HeaderValuesInBothByteOrders) {
  struct Case { float value; float expected; bool swapped; };
  // A stored float of 0 is read as 100, in either byte order; other values come back unchanged.
  const Case cases[] = {{2.5f, 2.5f, false}, {2.5f, 2.5f, true}, {0.0f, 100.0f, false}, {0.0f, 100.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swapped);
    // 0x00012345 reads differently backwards, as 0x45230100, so a swap left out or done twice
    // would show.
    const std::string inv = Save(ResHeader(0x00012345, "", c.value, 16, c.swapped), FreshTestFolder(), "v.inv");
    auto built = buildResLPCInventory(anInventoryFileNames(aString(inv.c_str()), aString()));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->headerWord(), 0x00012345u);
    EXPECT_EQ(built->headerParameter(), 16);
    EXPECT_EQ(built->floatParameter(), c.expected);
  }
}

TEST(ResLPCInventoryTest, ResetTablesClearsEverything) {
  const std::string folder = FreshTestFolder();
  const std::string book = SaveCodeBook(folder, 16, 4, 2);
  const std::string inv = Save(ResHeader(7, "04.94CS", 0, 16), folder, "v.inv");
  auto built = buildResLPCInventory(anInventoryFileNames(aString(inv.c_str()), aString(book.c_str())));
  ASSERT_NE(built, nullptr);
  // The inventory was coded and its book had two stages, so the zeros and empty names below can
  // only come from the reset.
  built->resetTables();
  EXPECT_FALSE(built->coded());
  EXPECT_EQ(built->headerWord(), 0u);
  EXPECT_EQ(built->headerParameter(), 0);
  EXPECT_EQ(built->codes.stageCount(), 0);
  EXPECT_TRUE(built->table.fileName().isEmpty());
  EXPECT_TRUE(built->codes.fileName().isEmpty());
}

TEST(ResLPCInventoryTest, CodeTableReadsFromStream) {
  struct Case { uint32_t b, c; std::size_t drop; bool loaded; };
  // No stages with vast other counts: loaded and empty, nothing sized.
  const Case cases[] = {{4, 2, 0, true}, {4, 2, 1, false}, {0xFFFF, 0xFFFE, 0, false}, {0xFFFF, 0, 0, true}};
  for (const Case& c : cases) {
    aTestFileWriter w;
    w.word32(c.c == 0 ? 0xFFFF : 16);
    w.word32(c.b);
    w.word32(c.c);
    // Keeps the test from writing billions of values for the vast counts; that stream then ends
    // right after its three counts and must not load. With c at 0 the product is 0 and the loop
    // writes nothing.
    if (c.b * c.c < 100)
      for (uint32_t i = 0; i < 16 * c.b * c.c; ++i) w.word16(static_cast<uint16_t>(i));
    w.bytes.resize(w.bytes.size() - c.drop);
    std::istringstream stream(std::string(w.bytes.begin(), w.bytes.end()));
    aResLPCCodeTable table{aString()};
    table.read(stream);
    EXPECT_EQ(table.hasStatus(loadedTableStatus), c.loaded) << c.b;
    if (c.loaded && c.c > 0) {
      EXPECT_EQ(table.stageCount(), c.c);
      // The second stage starts after the 16 * b values of the first. With b at 4 that is index
      // 64, so its entry 3 holds 67.
      EXPECT_EQ(table.stage(1)[3], static_cast<int16_t>(16 * c.b + 3));
    }
  }
}

TEST(ResLPCInventoryTest, KeyIsTheFullPathsJoinedByAPoint) {
  const std::string folder = FreshTestFolder();
  aString fullInv, fullBook;
  ASSERT_TRUE(FullPathName(fullInv, aString((folder + "/a.inv").c_str())));
  ASSERT_TRUE(FullPathName(fullBook, aString((folder + "/b.cb").c_str())));
  aString both = fullInv;
  both += ".";
  both += fullBook;
  // Neither file is ever written here, so the key must come from the names and not from the
  // contents. Without a book there is no trailing point, and without names the key is empty.
  EXPECT_EQ(resLPCResourceKey(anInventoryFileNames(aString((folder + "/a.inv").c_str()),
                                                   aString((folder + "/b.cb").c_str()))),
            both);
  EXPECT_EQ(resLPCResourceKey(anInventoryFileNames(aString((folder + "/a.inv").c_str()), aString())), fullInv);
  EXPECT_TRUE(resLPCResourceKey(anInventoryFileNames()).isEmpty());
}

TEST(ResLPCInventoryTest, BindingChecksCoefficientCountAndShares) {
  struct Case { uint32_t n; bool bound; };
  // Bound are 4, 16 and 64. Refused are 0 and 2 at the low end, 66 at the high end, and 15 as the
  // one odd count.
  const Case cases[] = {{16, true}, {4, true}, {64, true}, {2, false}, {15, false}, {66, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const std::string inv = Save(ResHeader(1, "", 1.0f, c.n), FreshTestFolder(), "v.inv");
    const anInventoryFileNames names(aString(inv.c_str()), aString());
    aResLPCInventoryBinding first, second;
    EXPECT_EQ(first.bind(names), c.bound);
    EXPECT_EQ(second.bind(names), c.bound);
    // Also checked for refused counts, where both bindings must still agree.
    EXPECT_EQ(first.inventory(), second.inventory());
    if (!c.bound) continue;
    // Concatenation's object of the same file is a different one.
    aCatAIEInventoryResource cat;
    ASSERT_TRUE(cat.bind(names));
    EXPECT_NE(static_cast<const void*>(cat.inventory()), static_cast<const void*>(first.inventory()));
  }
}

}  // namespace
