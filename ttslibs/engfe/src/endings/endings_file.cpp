#include <algorithm>
#include <cstring>

#include "cppbase/message_list.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_file_reading.h"

namespace {

// Checks the endings lines in place and puts every good one in the table.
class anEndingsReader : aTextLineChecker {
public:
  anEndingsReader(char *Text, size_t Size, const aString &Path, aMessageList &Messages)
      : aTextLineChecker(Text, Size, Path, Messages, "[engparts.initializeEndingsHashTable]  ") {}

  // At least the number of lines: a CRLF counts twice, which only leaves room.
  uint64_t lineBound() const { return 1 + uint64_t{occurrences('\n')} + occurrences('\r'); }

  void readLines(Hashtable_with_values *Table) {
    table = Table;
    size_t p = 0;
    while (p < size) readLine(p);
  }

private:
  void readLine(size_t &P) {
    if (!dropLeadingControls(P, 38213,
                             "Line %(1) of file \"%(2)\" begins with the control character \"%(3)\".  The first character of an endings file line must specify a word ending and cannot therefore be a control character.  This character has been ignored."))
      return;
    const size_t start = P;
    P = skipToControl(P);
    const size_t endingEnd = P;
    bool bad = false;
    int values = 0;
    size_t valuesStart = P;
    if (text[P] != '\t') {
      warn(38214,
           "Column %(1) of line %(2) of file \"%(3)\" is the control character \"%(4)\".  It is supposed to be a tab character following the word ending \"%(5)\".  Every endings file line must begin with a word ending and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.",
           column(start, P), lineImage(), path, ControlCharacterImage(text[P]), std::string(text + start, P - start));
      bad = true;
    }
    if (!atLineEnd(P)) {
      valuesStart = ++P;
      values = readValues(start, P, bad);
    }
    const size_t end = P;
    if (values == 0 && !bad)
      warn(38217,
           "Line %(1) of file \"%(2)\" has the text \"%(3)\".  Every endings file line must begin with a word ending and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.",
           lineImage(), path, std::string(text + start, end - start));
    endLine(P);
    if (bad || values == 0) {
      std::memset(text + start, 0, end - start);
      return;
    }
    text[endingEnd] = '\0';
    // The key stays in the table's text: no copy of each ending to make and free.
    puthash_key_with_value(reinterpret_cast<intptr_t>(text + valuesStart), text + start, table);
  }

  // The values of a line up to its end; the number of values.
  int readValues(size_t Start, size_t &P, bool &Bad) {
    int count = 0;
    bool reported = false;
    for (;;) {
      const size_t value = P;
      P = skipToControl(P);
      ++count;
      if (atLineEnd(P)) return count;
      if (text[P] == '\t') {
        if (!reported && std::memchr(text + value, '/', P - value) == nullptr) {
          warn(38215,
               "Line %(1) of file \"%(2)\" begins with the text \"%(3)\".  The \"ps/n\" value preceding column %(4) has no slash in it.  Every endings file line must begin with a word ending and be followed by at least one \"ps/n\" value.  This line has therefore been ignored.",
               lineImage(), path, std::string(text + Start, P - Start), column(Start, P));
          reported = true;
          Bad = true;
        }
      } else {
        warn(38216,
             "Column %(1) of line %(2) of file \"%(3)\" is the control character \"%(4)\".  The only valid control characters in endings file lines are tabs and line ends.  This line has been ignored.",
             column(Start, P), lineImage(), path, ControlCharacterImage(text[P]));
        Bad = true;
      }
      ++P;
    }
  }

  Hashtable_with_values *table = nullptr;
};

} // namespace

std::unique_ptr<anEndingsTable> ReadEndingsFile(const aString &Path, aMessageList &Messages) {
  static const aWholeFileMessages failures{
      38211, "[engparts.initializeEndingsHashTable]  A request to open file \"%(1)\" for binary reading failed:  errno is %(2) (\"%(3)\").",
      38212, "[engparts.initializeEndingsHashTable]  A request to read %(1) characters from file \"%(2)\" failed:  %(3) characters were read; errno is %(4) (\"%(5)\")."};
  auto endings = std::make_unique<anEndingsTable>();
  size_t size = 0;
  endings->text = ReadWholeTextFile(Path, failures, size);
  anEndingsReader reader(endings->text.get(), size, Path, Messages);
  // Room for every line, so that a file of many short lines never fills it;
  // no more, as every slot is two words zeroed and touched at each start.
  const uint64_t wanted = reader.lineBound() * 3 / 2 + 1;
  endings->table = make_Hashtable_with_values(static_cast<uint32_t>(std::min<uint64_t>(wanted, UINT32_MAX)));
  reader.readLines(endings->table);
  return endings;
}
