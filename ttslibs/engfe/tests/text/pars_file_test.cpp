// The PARS file loader: the header and size checks, short files, the
// checks of every reference, the description and sharing between front ends.

#include "engfe/text/pars_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "cppbase/exception.h"
#include "module/engfe_test_support.h"
#include "text/pars_file_writer.h"

namespace {

// The exception's message as a list shows it.
std::string Formatted(const anException& failure) {
  aMessageList list(true);
  list.addMessage(failure.message());
  return MessageText(list, failure.message().messageNumber());
}

aPARSFileData Decode(const std::string& bytes) { return DecodePARSBytes("t.ftspec.b", bytes, false); }

// The message of the decoder's exception, or an empty text.
std::string Refusal(const std::string& bytes, int* number = nullptr) {
  // An accepted file leaves *number as it was, so the value of an earlier call can still be there.
  // A caller that reuses its variable must also check that the returned text is not empty.
  try {
    Decode(bytes);
  } catch (const anException& failure) {
    if (number != nullptr) *number = failure.message().messageNumber();
    return Formatted(failure);
  }
  return {};
}

// A file with one rule of each kind of reference, valid as written.
aPARSWriter OneRule() {
  // The word numbers in the broken-reference cases follow from this layout. The do section is
  // words 0 to 2: template record, pool offset, end record. The node section has the text element
  // in words 0 to 4 (A, B, anchor, do index, text), the class element in words 5 to 8 with its
  // class index last, and the node end in words 9 to 11.
  aPARSWriter writer;
  const uint32_t color = writer.text("color");
  const uint32_t rewrite = writer.actions({{pars::templateBit, {color}}});
  const uint32_t members = writer.stringClass({{"colour", static_cast<int16_t>(rewrite)}});
  aPARSElement test;
  test.b = pars::doIndexBit | 0x10000000;
  // The writer copies operands in the order given here, so the do index lands before the text
  // offset. This copy of "colour" is the last text of the pool, so damage to the pool's final byte
  // hits this element and not the class member.
  test.operands = {rewrite, writer.text("colour")};
  aPARSElement inClass;
  inClass.b = 0x40000000;
  inClass.operands = {members};
  writer.layers = {{{{{test}, 0}, {{inClass}, 0}}}};
  return writer;
}

// Stores the value low byte first, as the writer does. The string is taken by value, so the
// caller's bytes stay intact for the next check.
std::string WordAt(std::string bytes, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

TEST(PARSFileTest, HeaderAndSizeChecks) {
  const std::string empty = aPARSWriter().bytes();
  ASSERT_EQ(empty.size(), 40u);
  int number = 0;
  EXPECT_EQ(Refusal(WordAt(empty, 0, 0x00030000), &number),
            "[engpars.initializePARSFile] The file \"t.ftspec.b\" is not a valid PARS file because its header has "
            "196608 where 768 was expected.");
  EXPECT_EQ(number, 38104);
  EXPECT_EQ(Refusal(empty.substr(0, 39), &number),
            "[engpars.initializePARSFile] When reading the header from the PARS file, the fread operation returned 0 "
            "on a read for one element of size 40; errno is 0.");
  EXPECT_EQ(number, 38103);
  const std::string rule = OneRule().bytes();
  EXPECT_EQ(Refusal(rule + "x", &number),
            "[engpars.initializePARSFile] The file \"t.ftspec.b\" is not a valid PARS file because its header "
            "indicates that its expected size should be " +
                std::to_string(rule.size()) + " while its actual size is " + std::to_string(rule.size() + 1) + ".");
  EXPECT_EQ(number, 38106);
  // A missing byte at the end is reported as a size mismatch like the extra one, not as the short
  // read of 38105.
  EXPECT_NE(Refusal(rule.substr(0, rule.size() - 1), &number), "");
  EXPECT_EQ(number, 38106);
  // Counts whose products pass 32 bits are compared in full, not wrapped.
  EXPECT_NE(Refusal(WordAt(empty, 36, 0xAAAAAAAB), &number), "");
  // Offset 36 holds the class symbol count. At 24 bytes a symbol, 0xAAAAAAAB of them take
  // 68719476744 bytes, which is 8 when cut to 32 bits.
  EXPECT_EQ(number, 38106);
  // A layer count beyond the file is a short read, not a huge buffer.
  EXPECT_NE(Refusal(WordAt(empty, 8, 0xFFFFFFFF), &number), "");
  // Offset 8 holds the layer count, and the 40-byte file ends right after its header, so there is
  // no layer table to read.
  EXPECT_EQ(number, 38105);
}

TEST(PARSFileTest, ValidFilesLoad) {
  const aPARSFileData none = Decode(aPARSWriter().bytes());
  EXPECT_TRUE(none.layers.empty());
  EXPECT_EQ(aPARSWriter(NumberContextsOnly()).bytes().size(), 48u);
  aPARSWriter writer = OneRule();
  writer.layerSymbols = {{{"top", 0}}};
  writer.doSymbols = {{"rewrite", 0}};
  writer.stamp = 0;
  const aPARSFileData data = Decode(writer.bytes());
  ASSERT_EQ(data.layers.size(), 1u);
  ASSERT_NE(data.layers[0].symbolAt(0), nullptr);
  EXPECT_STREQ(data.layers[0].symbolAt(0)->name, "top");
  EXPECT_EQ(data.doSymbols.size(), 1u);
  const std::string description = DescribePARSFile(data);
  EXPECT_EQ(description.rfind("Loaded:  t.ftspec.b; version:  ", 0), 0u);
  // Only the length of the text after the prefix is checked, 25 characters, so its wording does
  // not matter here.
  EXPECT_EQ(description.size(), std::string("Loaded:  t.ftspec.b; version:  ").size() + 25);
}

// Each case breaks one reference of an otherwise valid file.
struct aBrokenFile {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture; they reach the file
  // through their parameter.
  void (*Break)(aPARSWriter&);
  const char* reason;
};

TEST(PARSFileTest, BrokenReferencesAreRefusedBeforeUse) {
  // A reason also shows which reference is checked first. Without its end record the list at do
  // index 0 is broken for the class member and for the text element alike, and the class section
  // is the one named.
  const aBrokenFile cases[] = {
      {"both insertion bits",
       [](aPARSWriter& w) {
         w.actions({{pars::insertBeforeBit | pars::insertAfterBit, {0, 0}}});
       },
       "the do section has a record with both insertion bits at word 3"},
      {"record length", [](aPARSWriter& w) { w.doSection.push_back(pars::templateBit | 1); },
       "the do section has a record whose length does not match its operand bits at word 3"},
      {"list past the end", [](aPARSWriter& w) { w.doSection.pop_back(); },
       "the class section has a do index that starts no complete action list at word 0"},
      {"template outside the pool", [](aPARSWriter& w) { w.doSection[1] = 999; },
       "the do section has a string pool offset outside the pool at word 1"},
      {"text without terminator", [](aPARSWriter& w) { w.pool.back() = 'x'; },
       "the node section layer 0 has a string pool text without its terminator at word 4"},
      {"class without members", [](aPARSWriter& w) { w.classHeader[0] &= 0xFFFF; },
       "the class section header has a member range outside the class section at word 0"},
      {"class index", [](aPARSWriter& w) { w.layers[0][0][1].elements[0].operands[0] = 5; },
       "the node section layer 0 has a class index outside the class section header at word 8"},
      {"anchor outside its pattern", [](aPARSWriter& w) { w.layers[0][0][0].anchor = 1; },
       "the node section layer 0 has an anchor outside its pattern at word 2"},
      {"do index of 32768", [](aPARSWriter& w) { w.layers[0][0][0].elements[0].operands[0] = 32768; },
       "the node section layer 0 has a do index that starts no complete action list at word 3"},
      {"lower node inside an element",
       [](aPARSWriter& w) {
         // Operand 1 is written as it stands, not turned into a node's offset, and word 1 is
         // control word B of the first element. As a third pattern this element takes words 9 to
         // 12, with the operand in the last.
         aPARSElement lower;
         lower.b = 0x10;
         lower.operands = {1};
         lower.lowerNodeOperandIsIndex = false;
         w.layers[0][0].push_back({{lower}, 0});
       },
       "the node section layer 0 has a lower node that starts no node at word 12"},
  };
  for (const aBrokenFile& test : cases) {
    aPARSWriter writer = OneRule();
    test.Break(writer);
    int number = 0;
    EXPECT_EQ(Refusal(writer.bytes(), &number),
              std::string("[engpars.initializePARSFile] The file \"t.ftspec.b\" is not a valid PARS file because ") +
                  test.reason + ".")
        << test.what;
    EXPECT_EQ(number, 38115) << test.what;
  }
}

TEST(PARSFileTest, MissingFileShowsErrno) {
  // Stays 0 if nothing is thrown, so the check after the handler fails in that case too. The errno
  // value 2 is ENOENT.
  int number = 0;
  try {
    ReadPARSFile("/nonexistent/t.ftspec.b", false);
  } catch (const anException& failure) {
    number = failure.message().messageNumber();
    EXPECT_EQ(Formatted(failure),
              "[engpars.initializePARSFile] The stat call for PARS file "
              "\"/nonexistent/t.ftspec.b\" failed with an errno value of 2.");
  }
  EXPECT_EQ(number, 38101);
}

}  // namespace
