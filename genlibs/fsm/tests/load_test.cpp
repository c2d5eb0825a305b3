/*
 * Builds machine files byte by byte and checks what FSMLoad accepts, what it refuses and with
 * which message number. Word, Float and Header assemble the bytes, BasicFile gives one valid
 * 60-byte file, and the failure cases are mostly damaged or shortened forms of that layout. The
 * fixture writes them to one temporary file, overwritten each time, and Fails turns the thrown
 * exception into a number and text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "fsm/fsmload.h"
#include "fsm_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the low byte first whatever the host's byte order, so the expected files are the same on
// each platform.
void Word(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Float(Bytes& b, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  Word(b, v);
}

Bytes Header(int32_t id) {
  Bytes b = {'F', 'S', 'M', '\n'};
  Word(b, static_cast<uint32_t>(id));
  return b;
}

// A basic body: transducer, 2 states, start 0; 0 -1:2/0.5-> 1; 1 final 0.25.
Bytes BasicFile(int32_t id = 2) {
  // After the 8 header bytes come type, state count and start. Each state then has a label, a
  // final cost and an arc count, followed by 16 bytes per arc; an infinite final cost marks state
  // 0 as not final.
  Bytes b = Header(id);
  Word(b, 1);
  Word(b, 2);
  Word(b, 0);
  Word(b, 7);
  Float(b, notFinal);
  Word(b, 1);
  Word(b, 1);
  Word(b, 2);
  Float(b, 0.5f);
  Word(b, 1);
  Word(b, 0);
  Float(b, 0.25f);
  Word(b, 0);
  return b;
}

class Load : public ::testing::Test {
 protected:
  std::string Write(const Bytes& bytes) { return file.write(bytes); }
  // The message number FSMLoad throws, or 0 when it loads.
  uint16_t Fails(const Bytes& bytes, std::string* text = nullptr) {
    aStatus status;
    try {
      FSM* fsm = FSMLoad(aString(Write(bytes).c_str()), &status);
      FSMFree(fsm, &status);
      return 0;
    } catch (const anException& e) {
      // Joins the message text, placeholders unfilled, and the second insert with a bar, which the
      // caller splits at.
      if (text != nullptr) *text = e.message().messageText() + "|" + e.message().insertImage(2);
      return e.message().messageNumber();
    }
  }
  aTempFile file{"fsm_load_test"};
  const std::string& path = file.path();
};

TEST_F(Load, ReadsABasicFileInBothIdForms) {
  // The negative id loads as the same format, but the file written back below carries the positive
  // one.
  for (int32_t id : {2, -2}) {
    aStatus status;
    FSM* fsm = FSMLoad(aString(Write(BasicFile(id)).c_str()), &status);
    ASSERT_NE(fsm, nullptr);
    EXPECT_EQ(fsm->type, FSMTrans);
    EXPECT_EQ(fsm->cls->numstates(fsm, &status), 2);
    EXPECT_EQ(fsm->cls->statelabel(fsm, 0, &status), 7);
    EXPECT_EQ(fsm->cls->final(fsm, 1, &status), 0.25);
    EXPECT_EQ(ArcsOf(fsm, 0, &status), (std::vector<FSMArc>{{1, 2, 0.5f, 1}}));
    EXPECT_EQ(status.code, 0);

    // What the class writes reads back to the same bytes.
    WriteMachine(file, fsm, 2, &status);
    EXPECT_EQ(file.read(), BasicFile(2));
    FSMFree(fsm, &status);
  }
}

TEST_F(Load, RefusesBadFilesWithTheirMessages) {
  Bytes extra = BasicFile();
  extra.push_back(0);
  Bytes cr = {'F', 'S', 'M', '\r', 2, 0, 0, 0};
  Bytes claims = Header(2);  // a count no file of this size can hold
  Word(claims, 0);
  Word(claims, 0x7FFFFFFF);
  Word(claims, 0);
  // 0x10000000 arcs of 16 bytes make exactly 2^32 bytes, a size that would wrap to 0 in 32 bits;
  // the 32-byte file must be refused as too short.
  Bytes arcClaim = Header(2);
  Word(arcClaim, 0);
  Word(arcClaim, 1);
  Word(arcClaim, 0);
  Word(arcClaim, 0);
  Float(arcClaim, 0);
  Word(arcClaim, 0x10000000);
  Bytes truncated = BasicFile();
  // Leaves one byte of the last word, the arc count of state 1.
  truncated.resize(truncated.size() - 3);
  Bytes badTarget = BasicFile();
  // 8 header bytes, 12 for type, count and start, 12 for state 0's record, then 12 for the arc's
  // labels and cost: byte 44 is the low byte of the next state.
  badTarget[8 + 12 + 12 + 12] = 5;  // the arc's next state
  const struct {
    const char* name;
    Bytes bytes;
    uint16_t number;
    const char* insert2;
  } cases[] = {
      {"short", {'F', 'S'}, 23702, "0"},
      {"no id", {'F', 'S', 'M', '\n'}, 23704, "4"},
      {"carriage return", cr, 23703, ""},
      {"id 17", Header(17), 23705, "17"},
      {"id -17", Header(-17), 23705, "4294967279"},
      {"id 0", Header(0), 23705, "0"},
      {"packed header only", Header(3), 23708, ""},
      {"header only", Header(2), 23708, ""},
      {"truncated", truncated, 23708, ""},
      {"impossible state count", claims, 23708, ""},
      {"impossible arc count", arcClaim, 23708, ""},
      {"extra byte", extra, 23709, ""},
      {"bad destination", badTarget, 23710, "FSMVerify: bad destination state 5 from source state 0 -- "},
  };
  for (const auto& c : cases) {
    std::string text;
    EXPECT_EQ(Fails(c.bytes, &text), c.number) << c.name;
    // Only the start of the insert is compared, so an empty expectation accepts any insert. The
    // insert for id -17 is its unsigned form, 2^32 - 17 = 4294967279.
    EXPECT_EQ(text.substr(text.find('|') + 1, std::string(c.insert2).size()), c.insert2) << c.name;
  }
}

TEST_F(Load, MissingFileNamesItsErrorNumber) {
  aStatus status;
  try {
    FSMLoad(aString("/nonexistent/x.fsm"), &status);
    FAIL();
  } catch (const anException& e) {
    EXPECT_EQ(e.message().messageNumber(), 23701);
    EXPECT_EQ(e.kind(), pathOpenError);
    EXPECT_EQ(e.message().insertImage(2), "2 (\"No such file or directory\")");
    // The text keeps its placeholders; the path and error number travel as inserts.
    EXPECT_EQ(e.message().messageText(), "[FSMLoad]  The fopen for \"%(1)\" with mode \"rb\" failed with errno %(2).");
  }
}

TEST_F(Load, EmptyBasicMachineKeepsTheStoredStart) {
  Bytes empty = Header(2);
  Word(empty, 0);
  Word(empty, 0);
  // With no states, -1 is the start that passes verification.
  Word(empty, static_cast<uint32_t>(-1));
  aStatus status;
  FSM* fsm = FSMLoad(aString(Write(empty).c_str()), &status);
  EXPECT_EQ(fsm->cls->numstates(fsm, &status), 0);
  EXPECT_EQ(fsm->cls->start(fsm, &status), -1);
  FSMFree(fsm, &status);
  // Start 0 without states fails verification: never handed out.
  empty[16] = 0;
  // Bytes 16 to 19 hold the start; all four were 255 and must be cleared to make it 0.
  empty[17] = empty[18] = empty[19] = 0;
  EXPECT_EQ(Fails(empty), 23710);
}

}  // namespace
