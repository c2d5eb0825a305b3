/*
 * Checks how inventories and code books are loaded from small files, how the two are combined, and
 * how bindings share them. The lower tests read one table at a time and look at its status bits,
 * byte order and values. The upper ones create a whole inventory from a pair of file names, derive
 * the voice gender from the name, and bind, share and switch inventories by resource key. The
 * files are written just before use into fresh folders, so a path, and with it a key, is not
 * reused by a later test in the same process.
 */
#include "cataie/inventory.h"

#include <gtest/gtest.h>

#include "cppbase/paths.h"
#include "inventory_files.h"

namespace {

// The default name has 'm' as its tenth character, which makes the inventory a male voice.
std::string SaveInventory(const aTestFileWriter& w, const std::string& name = "inv012345m.inv") {
  const std::string path = FreshTestFolder() + "/" + name;
  w.save(path);
  return path;
}

// A code book of G coefficients, B code words, C stages; value of stage s,
// code word k, coefficient i is (s + 1) * 100 + k * 10 + i.
std::string SaveCodeBook(uint32_t g, uint32_t b, uint32_t c, bool swapped = false, const std::string& folder = "",
                         std::size_t dropBytes = 0) {
  aTestFileWriter w(swapped);
  w.word32(g);
  w.word32(b);
  w.word32(c);
  for (uint32_t s = 0; s < c; ++s)
    for (uint32_t k = 0; k < b; ++k)
      for (uint32_t i = 0; i < g; ++i) w.word16(static_cast<uint16_t>((s + 1) * 100 + k * 10 + i));
  // Cutting bytes from the end leaves the three counts as they were, so the header then promises
  // more values than the file holds.
  w.bytes.resize(w.bytes.size() - dropBytes);
  const std::string path = (folder.empty() ? FreshTestFolder() : folder) + "/cdb012345m.cdb";
  w.save(path);
  return path;
}

TEST(InventoryTableTest, HeaderWordDecidesByteOrderAndRate) {
  struct Case { uint32_t word; bool swapped, loaded; uint16_t rate; bool native; };
  // The header word must fit 16 bits in one of the two byte orders, and that order becomes the
  // file's order. 11025 is 0x00002B11; read the wrong way round it is 0x112B0000, which is too
  // large. 0x00012B11 is too large either way, so the table is refused. The rate and order in
  // those last two rows are not compared.
  const Case cases[] = {
      {0x00002B11, false, true, 11025, true},
      {0x00002B11, true, true, 11025, false},
      {anAIEInventoryTable::cookie, false, true, 257, true},
      {anAIEInventoryTable::cookie, true, true, 257, false},
      {0x00012B11, false, false, 0, true},
      {0x00012B11, true, false, 0, true},
  };
  for (const Case& c : cases) {
    const std::string path = SaveInventory(InventoryHeader(c.word, "01.00", c.swapped));
    anAIEInventoryTable table{aString(path)};
    EXPECT_EQ(table.hasStatus(loadedTableStatus), c.loaded) << std::hex << c.word << c.swapped;
    if (c.loaded) {
      EXPECT_EQ(table.headerSamplingRate(), c.rate);
      EXPECT_EQ(table.nativeByteOrder(), c.native);
      EXPECT_EQ(std::string(table.fileName().text()), path);
    } else {
      // The status word is a set of bits, one per status, so comparing the whole word also shows
      // that no other status is set.
      EXPECT_EQ(table.status().word(), (1u << emptyTableStatus) | (1u << notLoadableTableStatus));
    }
  }
  anAIEInventoryTable missing{aString("/nonexistent/inv012345m.inv")};
  EXPECT_FALSE(missing.hasStatus(loadedTableStatus));
}

TEST(CodeTableTest, ReadsBothByteOrdersAndSumsStages) {
  for (bool swapped : {false, true}) {
    aCodeTable codes{aString(SaveCodeBook(3, 4, 2, swapped))};
    ASSERT_TRUE(codes.hasStatus(loadedTableStatus)) << swapped;
    // The table reports native order for the swapped file too, since its values are held in host
    // order after loading.
    EXPECT_TRUE(codes.nativeByteOrder());
    EXPECT_EQ(codes.coefficientsPerCodeWord(), 3);
    EXPECT_EQ(codes.codeWordsPerStage(), 4);
    EXPECT_EQ(codes.stageCount(), 2);
    // Stage 0 code 2 (high byte), stage 1 code 1 (low byte), host order.
    const uint16_t word = 0x0201;
    uint8_t raw[2];
    // The code word is copied as the host stores it, because the lookup takes its high and low
    // bytes in host order whatever order the file had.
    std::memcpy(raw, &word, 2);
    // Stage 0 gives 100 + 2 * 10 + 0 = 120 and stage 1 gives 200 + 1 * 10 + 0 = 210, so the sum is
    // 330.
    EXPECT_EQ(codes.coefficient(raw, 0), (100 + 20) + (200 + 10));
    EXPECT_EQ(codes.coefficient(raw, 2), (100 + 22) + (200 + 12));
    EXPECT_EQ(codes.coefficient(raw, 3), 0) << "index at G";
    const uint16_t beyond = 0x0901;  // code 9 >= B adds nothing
    std::memcpy(raw, &beyond, 2);
    EXPECT_EQ(codes.coefficient(raw, 0), 200 + 10);
  }
}

TEST(CodeTableTest, RefusesBadCodeBooks) {
  struct Case { const char* what; uint32_t g, b, c; std::size_t drop; uint32_t status; };
  const uint32_t notLoadable = (1u << emptyTableStatus) | (1u << notLoadableTableStatus);
  // Two stages share one code word, so an odd stage count is refused. Dropping two bytes leaves
  // the 24 values of the second file one short. A first word that fits 16 bits in neither order
  // leaves just the empty status, without the not-loadable one.
  const Case cases[] = {
      {"odd stage count", 3, 4, 3, 0, notLoadable},
      {"short file", 3, 4, 2, 2, notLoadable},
      {"first word too large both ways", 0x00012345, 1, 2, 0, 1u << emptyTableStatus},
  };
  for (const Case& c : cases) {
    aCodeTable codes{aString(SaveCodeBook(c.g, c.b, c.c, false, "", c.drop))};
    EXPECT_EQ(codes.status().word(), c.status) << c.what;
    EXPECT_EQ(codes.stageCount(), 0) << c.what;
  }
  // Counts claiming far more values than the file holds allocate nothing.
  aTestFileWriter w;
  // The counts pass the earlier checks, as 0xFFFF fits 16 bits and 0xFFFE is even, so it is the
  // comparison with the 12-byte file that must refuse them.
  w.word32(0xFFFF);
  w.word32(0xFFFF);
  w.word32(0xFFFE);
  const std::string path = FreshTestFolder() + "/huge.cdb";
  w.save(path);
  aCodeTable huge{aString(path)};
  EXPECT_EQ(huge.status().word(), notLoadable);

  // No file name at all counts as loaded but empty, whereas a named file that does not exist is
  // just empty.
  aCodeTable none{aString()};
  EXPECT_EQ(none.status().word(), (1u << loadedTableStatus) | (1u << emptyTableStatus));
  aCodeTable missing{aString("/nonexistent/c.cdb")};
  EXPECT_EQ(missing.status().word(), 1u << emptyTableStatus);
}

TEST(CatAIEInventoryTest, CreateNeedsLoadableFilesAndARealRate) {
  const std::string folder = FreshTestFolder();
  const std::string codeBook = SaveCodeBook(16, 4, 2, false, folder);
  // A bare 16-byte header without any unit is enough for create, which looks at the rate and the
  // version text.
  const auto save = [&](uint32_t rate, const char* version, const char* name) {
    const std::string path = folder + "/" + name;
    InventoryHeader(rate, version).save(path);
    return path;
  };
  struct Case { const char* what; std::string inventory, codeBook; bool ready, codeBookFlag; uint16_t rate; };
  const std::string plain = save(11025, "01.00", "inv012345m.inv");
  const std::string coded = save(16000, "04.94CS", "inv012345f.inv");
  const std::string cookie = save(anAIEInventoryTable::cookie, "01.00", "cookie0000.inv");
  // No stages, but counts whose product would be huge: nothing is allocated.
  aTestFileWriter noStages;
  noStages.word32(0xFFFF);
  noStages.word32(0xFFFF);
  noStages.word32(0);
  noStages.save(folder + "/nostages.cdb");
  // The version text decides whether a code book is needed: "01.00" is ready even if the named
  // code book is missing, while "04.94CS" is refused without a usable one. The cookie loads as a
  // table but its 257 Hz is not accepted as a rate. Rows that are not ready leave their rate
  // unchecked.
  const Case cases[] = {
      {"plain without code book", plain, "", true, false, 11025},
      {"plain with missing code book", plain, folder + "/missing.cdb", true, false, 11025},
      {"code book inventory", coded, codeBook, true, true, 16000},
      {"code book inventory, no code book", coded, "", false, false, 0},
      {"code book inventory, missing code book", coded, folder + "/missing.cdb", false, false, 0},
      {"cookie reads 257 Hz", cookie, "", false, false, 0},
      {"code book without stages", coded, folder + "/nostages.cdb", false, false, 0},
      {"missing inventory", folder + "/none.inv", "", false, false, 0},
  };
  for (const Case& c : cases) {
    auto inventory = aCatAIEInventory::create(anInventoryFileNames(aString(c.inventory), aString(c.codeBook)));
    EXPECT_EQ(inventory != nullptr, c.ready) << c.what;
    if (!inventory) continue;
    EXPECT_TRUE(inventory->isReady());
    EXPECT_EQ(inventory->codeBookFlag(), c.codeBookFlag) << c.what;
    EXPECT_EQ(inventory->isCodeBookInventory(), c.codeBookFlag) << c.what;
    EXPECT_EQ(inventory->samplingRate(), c.rate) << c.what;
    // A plain record holds its 16 coefficients, while a code-book record holds one word with the
    // codes of this book's two stages.
    EXPECT_EQ(inventory->coefficientWords(), c.codeBookFlag ? 1u : 16u);
  }
}

TEST(CatAIEInventoryTest, GenderFromTheTenthCharacterOfTheFilePart) {
  struct Case { const char* path; aVoiceGender gender; };
  // Just an 'f' in tenth place gives a female voice; any other letter tried here, or a name too
  // short to have a tenth character, gives male. The directory "dirf12345f" has an 'f' there too
  // and must not count, and a backslash ends the directory part just as a slash does.
  const Case cases[] = {
      {"/d/inv012345f.inv", femaleVoice}, {"/d/inv012345m.inv", maleVoice}, {"/d/inv012345x.inv", maleVoice},
      {"/dirf12345f/inv012345m.inv", maleVoice}, {"inv012345f", femaleVoice}, {"/f/short.inv", maleVoice},
      {"d\\inv012345f.inv", femaleVoice},
  };
  for (const Case& c : cases) EXPECT_EQ(GenderOfInventoryName(aString(c.path)), c.gender) << c.path;

  struct Switch { const char* path; aVoiceGender gender; bool ok; const char* result; };
  // Only the tenth character changes. The switch fails for the neutral gender, which has no
  // letter, and for "short.inv", which has just nine characters.
  const Switch switches[] = {
      {"/d/inv012345m.inv", femaleVoice, true, "/d/inv012345f.inv"},
      {"/d/inv012345f.inv", maleVoice, true, "/d/inv012345m.inv"},
      {"/d/inv012345f.inv", neutralVoice, false, ""},
      {"/d/short.inv", femaleVoice, false, ""},
  };
  for (const Switch& s : switches) {
    aString result;
    EXPECT_EQ(InventoryNameForGender(aString(s.path), s.gender, result), s.ok) << s.path;
    if (s.ok) {
      EXPECT_EQ(std::string(result.text()), s.result);
    }
  }
}

TEST(CatAIEInventoryResourceTest, KeysAndSharing) {
  const std::string folder = FreshTestFolder();
  const std::string inventory = folder + "/inv012345m.inv";
  InventoryHeader(11025, "04.94CS").save(inventory);
  const std::string codeBook = SaveCodeBook(16, 4, 2, false, folder);

  anInventoryFileNames names{aString(inventory), aString(codeBook)};
  // The key joins both paths with a dot, so the same inventory with another code book is a
  // different resource.
  EXPECT_EQ(std::string(names.resourceKey().text()), inventory + "." + codeBook);
  EXPECT_EQ(std::string(anInventoryFileNames(aString(inventory), aString()).resourceKey().text()), inventory);
  EXPECT_TRUE(anInventoryFileNames().resourceKey().isEmpty());

  aCatAIEInventoryResource first, second;
  ASSERT_TRUE(first.bind(names));
  ASSERT_TRUE(second.bind(names));
  EXPECT_EQ(first.inventory(), second.inventory()) << "one shared object per key";
  EXPECT_EQ(first.inventory()->gender(), maleVoice);

  // A failed binding keeps the inventory bound before.
  aCatAIEInventory* before = first.inventory();
  // Version "04.94CS" needs a code book, so this pair cannot be created and the binding has to
  // fall back on what it had.
  EXPECT_FALSE(first.bind(anInventoryFileNames(aString(inventory), aString())));
  EXPECT_EQ(first.inventory(), before);
  EXPECT_EQ(aCatAIEInventoryResource::resourceType().compare("CatAIE.GetAIEInventoryResource"), 0);
}

TEST(CatAIEInventoryResourceTest, ChangeGenderRebindsOrFails) {
  const std::string folder = FreshTestFolder();
  InventoryHeader(11025, "01.00").save(folder + "/inv012345m.inv");
  // The female file has another rate, so reading 8000 after the switch proves that the new file
  // was loaded and not just the gender changed.
  InventoryHeader(8000, "01.00").save(folder + "/inv012345f.inv");
  InventoryHeader(11025, "01.00").save(folder + "/short.inv");

  aCatAIEInventoryResource binding;
  ASSERT_TRUE(binding.bind(anInventoryFileNames(aString(folder + "/inv012345m.inv"), aString())));
  EXPECT_TRUE(binding.changeGender(maleVoice)) << "already male";
  EXPECT_FALSE(binding.changeGender(neutralVoice));
  EXPECT_TRUE(binding.changeGender(femaleVoice));
  EXPECT_EQ(binding.inventory()->gender(), femaleVoice);
  EXPECT_EQ(binding.inventory()->samplingRate(), 8000) << "a plain inventory rebinds to the new file";

  aCatAIEInventoryResource shortName;
  ASSERT_TRUE(shortName.bind(anInventoryFileNames(aString(folder + "/short.inv"), aString())));
  // Male is the default for a name without a gender letter, so asking for female is a real change
  // and cannot be met by the shortcut for an unchanged gender.
  EXPECT_EQ(shortName.inventory()->gender(), maleVoice);
  EXPECT_FALSE(shortName.changeGender(femaleVoice)) << "no gender letter to switch";

  // The other gender's file is missing: the binding stays.
  const std::string alone = FreshTestFolder();
  InventoryHeader(11025, "01.00").save(alone + "/inv012345m.inv");
  aCatAIEInventoryResource lonely;
  ASSERT_TRUE(lonely.bind(anInventoryFileNames(aString(alone + "/inv012345m.inv"), aString())));
  aCatAIEInventory* before = lonely.inventory();
  EXPECT_FALSE(lonely.changeGender(femaleVoice));
  EXPECT_EQ(lonely.inventory(), before);
}

TEST(CatAIEInventoryResourceTest, ReadableFiles) {
  // An empty name counts as readable, which fits a plain inventory that names no code book.
  EXPECT_TRUE(isReadableFile(aString()));
  EXPECT_FALSE(isReadableFile(aString("/nonexistent/file")));
  const std::string path = FreshTestFolder() + "/x";
  // The file has no bytes at all, so the check depends on opening it and not on its contents.
  aTestFileWriter().save(path);
  EXPECT_TRUE(isReadableFile(aString(path)));
}

}  // namespace
