// aString on theStringHeap: the shared empty text, block reuse and growth,
// every editing operation with its edge cases, and the numbered failures.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "cppbase/astring.h"
#include "cppbase/exception.h"
#include "cppbase/string_heap.h"

namespace {

// Built during static initialisation, before any heap constructor could run.
const aString StaticText = aString("made ") + "during static initialisation";

// The defaults stand for "nothing was raised", so a test that expects a number also fails when the
// operation succeeds.
struct aFailure {
  uint16_t number = 0;
  anExceptionKind kind = noException;
  std::string insert1, insert2;
};

// Runs the operation and turns a raised anException into plain values. The inserts are copied into
// standard strings because the exception is gone once the handler returns. An exception of another
// type is not caught here and fails the test.
template <class Operation>
aFailure FailureOf(Operation&& Run) {
  try {
    Run();
  } catch (const anException& Failure) {
    return {Failure.message().messageNumber(), Failure.kind(), Failure.message().insertImage(1),
            Failure.message().insertImage(2)};
  }
  return {};
}

// Built from length() rather than up to the first NUL, so a length that disagrees with the
// characters shows up in the comparison.
std::string Text(const aString& String) { return std::string(String.text(), String.length()); }

}  // namespace

TEST(aStringTest, StaticStringsWorkBeforeMain) { EXPECT_EQ(Text(StaticText), "made during static initialisation"); }

TEST(aStringTest, EmptyStringsShareOneTextWithoutABlock) {
  // Each of these ends up without a character: the text stops at the first NUL, so four NULs or a
  // standard string of three give the same result as a count of 0.
  const aString Empties[] = {aString(), aString(""), aString('\0', 4), aString('x', 0), aString("abc", 0),
                             aString(std::string()), aString(std::string(3, '\0'))};
  for (const aString& Empty : Empties) {
    EXPECT_TRUE(Empty.isSharedEmpty());
    EXPECT_EQ(Empty.length(), 0u);
    EXPECT_STREQ(Empty.text(), "");
    // Compares addresses, not characters: the empty strings must point at one and the same text.
    EXPECT_EQ(Empty.text(), Empties[0].text());
  }
  aString Emptied("abc");
  // Both indexes are inclusive, so 0 to 2 removes the three characters of "abc".
  Emptied.remove(0, 2);
  EXPECT_EQ(Emptied.length(), 0u);
  EXPECT_STREQ(Emptied.text(), "");
  EXPECT_FALSE(Emptied.isSharedEmpty());  // it keeps its block
}

TEST(aStringTest, ConstructorsCopyUpToLengthOrNul) {
  EXPECT_EQ(Text(aString("abcdef", 3)), "abc");
  EXPECT_EQ(Text(aString("ab\0cd", 5)), "ab");
  // The length is an upper limit. The NUL after "abc" ends the copy long before 100 characters are
  // read.
  EXPECT_EQ(Text(aString("abc", 100)), "abc");
  EXPECT_EQ(Text(aString('z', 4)), "zzzz");
  EXPECT_EQ(Text(aString(std::string("ab\0cd", 5))), "ab");
  EXPECT_EQ(Text(aString("caf\xe9")), "caf\xe9");  // Latin-1 passes unchanged

  // A null pointer has its own number in each constructor: 16001 when a length is given, 16002
  // when it is not.
  const aFailure NullSequence = FailureOf([] { aString S(static_cast<const char*>(nullptr), 3); });
  EXPECT_EQ(NullSequence.number, 16001);
  EXPECT_EQ(NullSequence.kind, NULLError);
  EXPECT_EQ(FailureOf([] { aString S(static_cast<const char*>(nullptr)); }).number, 16002);
}

TEST(aStringTest, CopiesOwnTheirTextAndMovesHandItOver) {
  aString Original("shared?");
  aString Copy(Original);
  EXPECT_NE(Copy.text(), Original.text());
  EXPECT_EQ(Copy, Original);
  Copy.replace(0, 'S');
  EXPECT_EQ(Text(Original), "shared?");

  // The address is kept to show that a move hands over the block itself; equal text alone would
  // also pass for a copy.
  const char* Block = Original.text();
  aString Moved(std::move(Original));
  EXPECT_EQ(Moved.text(), Block);
  EXPECT_TRUE(Original.isSharedEmpty());
  Original = std::move(Moved);
  EXPECT_EQ(Original.text(), Block);
  // Reading a moved-from string is intended here: aString leaves it as the shared empty text,
  // ready for use.
  EXPECT_TRUE(Moved.isSharedEmpty());
}

TEST(aStringTest, BlocksAreSizedForTheTextAndSlackIsUsedInPlace) {
  aString S;
  S += "abc";
  EXPECT_FALSE(S.isSharedEmpty());
  EXPECT_GE(S.capacity(), 3u);
  // The 13 bytes not available for characters are the 8 before the text, the closing NUL and the
  // 4-byte end tag. A 16-byte block therefore holds 16 - 13 = 3 characters.
  EXPECT_EQ(S.capacity(), aQuickFitHeap::blockSize(S.text() - 4) - 13);

  aString Slack("ab");  // a 16-byte block holds 3 characters
  const char* Before = Slack.text();
  Slack += 'c';
  EXPECT_EQ(Slack.text(), Before);
  Slack += 'd';  // no slack left: a new block for exactly 4
  EXPECT_EQ(Text(Slack), "abcd");
  EXPECT_GE(Slack.capacity(), 4u);

  aString Small(std::string(115, 'q'));  // the largest quick-fit text
  EXPECT_EQ(aQuickFitHeap::blockFlags(Small.text() - 4), reservedQuickFitBlockFlags);
  // 115 characters need 115 + 13 = 128 bytes. One more no longer fits, and the text moves to a
  // block of the general kind, which the flags show.
  Small += 'q';
  EXPECT_EQ(aQuickFitHeap::blockFlags(Small.text() - 4), reservedGeneralBlockFlags);
}

TEST(aStringTest, AppendingEveryKindOfRight) {
  aString S("ab");
  S += aString("cd");
  S += '\0';  // nothing
  S += "ef";
  S += std::string("gh");
  S += std::string();
  // The count limits what is taken, here "ij"; in the next call the NUL comes before the count is
  // reached, so just "k" is added.
  S.append("ijklmn", 2);
  S.append("k\0zz", 4);
  EXPECT_EQ(Text(S), "abcdefghijk");
  // The source is the string being grown, so its characters must still be readable if the append
  // moves the text to a new block.
  S += S;  // its own text
  EXPECT_EQ(Text(S), "abcdefghijkabcdefghijk");
  // Points into the string's own 22 characters at index 20. "jk" is left there, and the NUL ends
  // the copy before the count of 5.
  S.append(S.text() + 20, 5);
  EXPECT_EQ(Text(S), "abcdefghijkabcdefghijkjk");

  EXPECT_EQ(FailureOf([&] { S += static_cast<const char*>(nullptr); }).number, 16007);
  EXPECT_EQ(FailureOf([&] { S.append(nullptr, 3); }).number, 16006);
  EXPECT_EQ(Text(S), "abcdefghijkabcdefghijkjk");
}

TEST(aStringTest, AssigningKeepsTheBlockWhenItFits) {
  aString S("a longer text than the next");
  const char* Block = S.text();
  S = "short";
  EXPECT_EQ(S.text(), Block);
  // Assigning an empty text keeps the block, unlike a newly made empty string, which has none.
  S = "";
  EXPECT_EQ(S.text(), Block);
  EXPECT_EQ(S.length(), 0u);
  S = 'x';
  EXPECT_EQ(Text(S), "x");
  S = '\0';
  EXPECT_EQ(S.length(), 0u);
  S = std::string("from a standard string");
  EXPECT_EQ(Text(S), "from a standard string");
  // Source and target overlap in one block: the text from index 5 on moves to the front, so the
  // copy must allow for overlap.
  S.assign(S.text() + 5);  // a tail of its own text
  EXPECT_EQ(Text(S), "a standard string");
  aString& Same = S;
  S = Same;
  S.assign(S.text());
  EXPECT_EQ(Text(S), "a standard string");
  S = std::string(200, 'w');  // beyond the capacity: a new block
  EXPECT_EQ(S.length(), 200u);

  // The null pointer has to be refused before the old text is touched; the length of 200 checked
  // below shows that it was.
  const aFailure Null = FailureOf([&] { S.assign(nullptr); });
  EXPECT_EQ(Null.number, 16009);
  EXPECT_EQ(Null.kind, NULLError);
  EXPECT_EQ(S.length(), 200u);

  aString Empty;
  Empty = "";
  EXPECT_TRUE(Empty.isSharedEmpty());
}

TEST(aStringTest, InsertingCharacters) {
  struct aCase {
    const char* start;
    bool after;
    uint32_t index;
    char character;
    const char* result;
  };
  // Inserting a NUL cuts the text at that place: after index 2 "abc" remains, before index 2 "ab".
  const aCase Cases[] = {
      {"abcdef", true, 2, 'X', "abcXdef"}, {"abcdef", false, 2, 'X', "abXcdef"},
      {"abcdef", true, 5, 'X', "abcdefX"}, {"abcdef", false, 0, 'X', "Xabcdef"},
      {"abcdef", true, 2, '\0', "abc"},    {"abcdef", false, 2, '\0', "ab"},
      {"abc", true, 1, 'X', "abXc"},  // full block: moves
      {"ab", false, 1, 'X', "aXb"},   // slack: in place
  };
  for (const aCase& Case : Cases) {
    aString S(Case.start);
    if (Case.after)
      S.insertAfter(Case.index, Case.character);
    else
      S.insertBefore(Case.index, Case.character);
    EXPECT_EQ(Text(S), Case.result) << Case.start << " " << Case.after << " " << Case.index;
    // The length and the closing NUL are kept separately, so both must be right after the tail has
    // moved.
    EXPECT_EQ(std::strlen(S.text()), S.length());
  }
  aString S("abc");
  // The index must name an existing character. Index 3 of "abc" is refused even by insertBefore,
  // so that call cannot be used to append.
  EXPECT_EQ(FailureOf([&] { S.insertAfter(3, 'x'); }).number, 16010);
  EXPECT_EQ(FailureOf([&] { S.insertBefore(3, 'x'); }).number, 16011);
  aString Empty;
  EXPECT_EQ(FailureOf([&] { Empty.insertBefore(0, 'x'); }).kind, indexError);
  EXPECT_EQ(Text(S), "abc");
}

TEST(aStringTest, RemovingAndSubstrings) {
  aString S("abcdef");
  // A range whose start lies after its end is empty: remove does nothing, and substring gives the
  // shared empty text.
  S.remove(3, 1);
  EXPECT_EQ(Text(S), "abcdef");
  EXPECT_EQ(Text(S.substring(1, 3)), "bcd");
  EXPECT_TRUE(S.substring(3, 1).isSharedEmpty());
  EXPECT_EQ(Text(S.substring(0, 5)), "abcdef");
  S.remove(1, 3);
  EXPECT_EQ(Text(S), "aef");
  S.remove(2);
  EXPECT_EQ(Text(S), "ae");

  struct aCase {
    const char* name;
    void (*run)(aString&);
    uint16_t number;
  };
  // The last valid index is 5. In remove(6, 7) both ends are too large, and 16021 shows that the
  // start is reported first.
  const aCase Cases[] = {
      {"remove past the end", [](aString& T) { T.remove(6); }, 16020},
      {"remove from past the end", [](aString& T) { T.remove(6, 7); }, 16021},
      {"remove to past the end", [](aString& T) { T.remove(1, 6); }, 16022},
      {"substring from past the end", [](aString& T) { T.substring(6, 6); }, 16023},
      {"substring to past the end", [](aString& T) { T.substring(1, 6); }, 16024},
  };
  for (const aCase& Case : Cases) {
    aString T("abcdef");
    const aFailure Failure = FailureOf([&] { Case.run(T); });
    EXPECT_EQ(Failure.number, Case.number) << Case.name;
    EXPECT_EQ(Failure.kind, indexError) << Case.name;
    EXPECT_EQ(Text(T), "abcdef") << Case.name;
  }
  // An empty string has no valid index, so even 0 is refused.
  aString Empty;
  EXPECT_EQ(FailureOf([&] { Empty.remove(0); }).number, 16020);
  EXPECT_EQ(FailureOf([&] { Empty.substring(0, 0); }).number, 16023);
}

TEST(aStringTest, CharacterAccessAndTruncation) {
  aString S("abc");
  EXPECT_EQ(S[2], 'c');
  EXPECT_EQ(S.first(), 'a');
  EXPECT_EQ(S.last(), 'c');
  EXPECT_EQ(S.last(0), 'c');
  // The offset counts back from the last character and is zero or negative: in "abc", -2 gives
  // index 2 - 2 = 0.
  EXPECT_EQ(S.last(-2), 'a');
  S.replace(1, 'B');
  EXPECT_EQ(Text(S), "aBc");

  struct aCase {
    const char* name;
    void (*run)(aString&);
    uint16_t number;
    anExceptionKind kind;
    const char* insert1;
  };
  // Index and replace share number 16012, and the first insert tells them apart by naming the
  // operation.
  const aCase Cases[] = {
      {"index", [](aString& T) { (void)T[3]; }, 16012, indexError, "operator []"},
      {"replace", [](aString& T) { T.replace(3, 'x'); }, 16012, indexError, "replace"},
      {"last too far back", [](aString& T) { (void)T.last(-3); }, 16014, indexError, "last"},
      {"last ahead", [](aString& T) { (void)T.last(1); }, 16014, indexError, "last"},
      {"truncate too much", [](aString& T) { T.truncate(4); }, 16017, stringError, "truncate"},
  };
  for (const aCase& Case : Cases) {
    aString T("aBc");
    const aFailure Failure = FailureOf([&] { Case.run(T); });
    EXPECT_EQ(Failure.number, Case.number) << Case.name;
    EXPECT_EQ(Failure.kind, Case.kind) << Case.name;
    EXPECT_EQ(Failure.insert1, Case.insert1) << Case.name;
    EXPECT_EQ(Text(T), "aBc") << Case.name;
  }
  const aString Empty;
  EXPECT_EQ(FailureOf([&] { (void)Empty.first(); }).insert1, "first");
  // last() on an empty string has its own number, apart from the 16014 for an offset outside the
  // text.
  EXPECT_EQ(FailureOf([&] { (void)Empty.last(); }).number, 16013);
  EXPECT_EQ(FailureOf([&] { (void)Empty[0]; }).number, 16012);

  S.replace(1, '\0');  // a NUL would hide the rest of the length: it truncates
  EXPECT_EQ(Text(S), "a");
  S = "abc";
  // The argument is how many characters to drop, not how many to keep. Dropping exactly the whole
  // length is allowed.
  S.truncate(1);
  EXPECT_EQ(Text(S), "ab");
  S.truncate(2);
  EXPECT_EQ(S.length(), 0u);
}

TEST(aStringTest, ReserveGrowsOnlyWhenNeeded) {
  aString S("a");
  // The result says whether the text had to move. The block made for "a" already has room for 2
  // characters.
  EXPECT_FALSE(S.reserve(2));
  const char* Before = S.text();
  EXPECT_TRUE(S.reserve(100));
  EXPECT_NE(S.text(), Before);
  EXPECT_GE(S.capacity(), 100u);
  EXPECT_EQ(Text(S), "a");
  aString Empty;
  EXPECT_TRUE(Empty.reserve(10));
  EXPECT_EQ(Empty.length(), 0u);
  EXPECT_FALSE(Empty.isSharedEmpty());
}

TEST(aStringTest, LengthsAreLimited) {
  // A block from allocate belongs to the caller, who must give it back with releaseBlock; a null
  // pointer is accepted there.
  char* Block = aString::allocate(aString::maximumLength);
  EXPECT_NE(Block, nullptr);
  aString::releaseBlock(Block);
  aString::releaseBlock(nullptr);
  const aFailure Failure = FailureOf([] { aString::allocate(aString::maximumLength + 1); });
  EXPECT_EQ(Failure.number, 16005);
  EXPECT_EQ(Failure.kind, stringError);
  EXPECT_EQ(Failure.insert1, "1073741825");
  EXPECT_EQ(Failure.insert2, "1073741824");
  aString S("x");
  // In 32 bits, 0xFFFFFFFF plus the 13 bytes of overhead would wrap round to 12, so the limit must
  // be tested before a block size is worked out.
  EXPECT_EQ(FailureOf([&] { S.reserve(0xFFFFFFFF); }).number, 16005);
}

TEST(aStringTest, ReadingFromABinaryStream) {
  aString S("old");
  std::istringstream Stream(std::string("hello\0world", 11));
  S.read(Stream, 5, "test stream");
  EXPECT_EQ(Text(S), "hello");

  // The stream now stands at the NUL, so the three bytes read are NUL, 'w' and 'o'. A NUL inside
  // the data is refused, and S keeps its earlier text.
  const aFailure Nul = FailureOf([&] { S.read(Stream, 3, "test stream"); });
  EXPECT_EQ(Nul.number, 16019);
  EXPECT_EQ(Nul.kind, dataError);
  EXPECT_EQ(Nul.insert1, "test stream");
  EXPECT_EQ(Text(S), "hello");

  std::istringstream Short("abc");
  // Asks for 0x30000 = 196608 bytes where there are 3. The first insert gives the count asked for,
  // and the old text survives the failed read.
  const aFailure Io = FailureOf([&] { S.read(Short, 0x30000, "short stream"); });
  EXPECT_EQ(Io.number, 16018);
  EXPECT_EQ(Io.kind, IOError);
  EXPECT_EQ(Io.insert1, "196608");
  EXPECT_EQ(Text(S), "hello");

  std::istringstream Nothing;
  // A count of 0 needs nothing from the stream, so its being empty is no failure, and S becomes
  // empty.
  S.read(Nothing, 0, "empty stream");
  EXPECT_EQ(S.length(), 0u);
}

TEST(aStringTest, CompareByUnsignedCharacters) {
  struct aCase {
    const char* left;
    const char* right;
    int result;
  };
  // The last two cases fail if char is compared as signed: 0xE9 is 233 and sorts after 'z' (122),
  // but as a signed char it would be -23 and sort before it.
  const aCase Cases[] = {{"ab", "abc", -1}, {"abc", "ab", 1}, {"abc", "abc", 0}, {"", "", 0},
                         {"", "a", -1},     {"\xe9", "z", 1}, {"a\x80", "a\x7f", 1}};
  for (const aCase& Case : Cases) {
    EXPECT_EQ(aString(Case.left).compare(Case.right), Case.result) << Case.left << " " << Case.right;
    EXPECT_EQ(aString(Case.left) < aString(Case.right), Case.result < 0);
    EXPECT_EQ(aString(Case.left) == Case.right, Case.result == 0);
  }
  const aFailure Null = FailureOf([] { (void)aString("a").compare(nullptr); });
  EXPECT_EQ(Null.number, 16016);
  EXPECT_EQ(Null.insert1, "compare");
  EXPECT_EQ(Null.insert2, "Right");
}

TEST(aStringTest, ConcatenationMakesNewStrings) {
  const aString Left("ab"), Right("cd");
  EXPECT_EQ(Text(Left + Right), "abcd");
  EXPECT_EQ(Text(Left + 'x'), "abx");
  EXPECT_EQ(Text(Left + '\0'), "ab");
  EXPECT_EQ(Text('x' + Right), "xcd");
  EXPECT_EQ(Text("pre" + Right), "precd");
  EXPECT_EQ(Text(Left + "post"), "abpost");
  EXPECT_TRUE((aString() + "").isSharedEmpty());
  EXPECT_EQ(Text(Left), "ab");
  // A null left operand gives the number that assign raises, a null right one the number of +=.
  EXPECT_EQ(FailureOf([&] { (void)(static_cast<const char*>(nullptr) + Right); }).number, 16009);
  EXPECT_EQ(FailureOf([&] { (void)(Left + static_cast<const char*>(nullptr)); }).number, 16007);

  std::ostringstream Out;
  Out << Left << '|' << aString() << '|' << aString("caf\xe9");
  EXPECT_EQ(Out.str(), "ab||caf\xe9");

  // The map orders its keys with operator<, so "a" comes first although it was put in second.
  std::map<aString, int> Keys{{aString("b"), 2}, {aString("a"), 1}};
  EXPECT_EQ(Keys.begin()->second, 1);
}

TEST(aStringTest, ACorruptedBlockIsReportedNotCrashedOn) {
  char* Block = nullptr;
  uint32_t EndTag = 0;
  // Capturing starts before the inner scope because the report is printed when S is destroyed at
  // the scope's end.
  testing::internal::CaptureStderr();
  {
    aString S("victim");
    // The text begins 8 bytes into the block. Block + 4 is thus the same address as text() - 4,
    // which blockSize expects.
    Block = const_cast<char*>(S.text()) - 8;
    std::memcpy(&EndTag, Block + aQuickFitHeap::blockSize(Block + 4) - 4, 4);
    // Flips one bit of the end tag; the true value stays in EndTag so that the block can be mended
    // afterwards.
    const uint32_t Overwritten = EndTag ^ 0x100;
    std::memcpy(Block + aQuickFitHeap::blockSize(Block + 4) - 4, &Overwritten, 4);
  }
  const std::string Printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(Printed.find("[TTS16502]"), std::string::npos) << Printed;
  // The refused block was left alone; mended, it can be released.
  std::memcpy(Block + aQuickFitHeap::blockSize(Block + 4) - 4, &EndTag, 4);
  // S is gone and its destructor did not release the block, so it is released here by hand.
  aString::releaseBlock(Block);
}

TEST(aStringTest, StringsOnSeveralThreadsAtOnce) {
  std::vector<std::thread> Threads;
  // Each thread counts in its own element of a vector that is not resized, so no lock is needed;
  // the counts are read after the joins.
  std::vector<int> Wrong(6, 0);
  for (int Thread = 0; Thread < 6; ++Thread) {
    // The thread's number is captured by value, because the loop variable changes while the
    // threads run.
    Threads.emplace_back([&Wrong, Thread] {
      const aString Seed(static_cast<char>('a' + Thread), 7);
      for (int Round = 0; Round < 2000; ++Round) {
        aString Built;
        // Built grows to at most 39 * 7 = 273 characters, past the 115 of the largest quick-fit
        // text, so the threads use both kinds of block at once.
        for (int Piece = 0; Piece < Round % 40; ++Piece) Built += Seed;
        const aString Copy = Built + Seed;
        if (Copy.length() != Seed.length() * (Round % 40 + 1)) ++Wrong[Thread];
        // Each thread writes its own letter, so a block handed to two threads at once would show
        // up as a foreign character.
        for (uint32_t At = 0; At < Copy.length(); ++At)
          if (Copy[At] != 'a' + Thread) ++Wrong[Thread];
      }
    });
  }
  for (std::thread& Thread : Threads) Thread.join();
  for (int Thread = 0; Thread < 6; ++Thread) EXPECT_EQ(Wrong[Thread], 0);
}
