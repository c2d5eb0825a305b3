#include <algorithm>
#include <cstring>

#include "cppbase/message_list.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/tagging/tagger_data.h"
#include "tagging/tagger_file_reading.h"

namespace {

// The slot holding Ending, or the empty one where it goes; Count when every
// slot holds another ending.
uint32_t EndingSlot(const char *Ending, const uint32_t *Slots, uint32_t Count, const char *Text) {
  uint32_t slot = Count == 0 ? 0 : StringKeySlot(Ending, Count);
  for (uint32_t examined = 0; examined < Count; ++examined) {
    const uint32_t key = Slots[2 * size_t{slot}];
    if (key == 0 || std::strcmp(Text + key - 1, Ending) == 0) return slot;
    if (++slot == Count) slot = 0;
  }
  return Count;
}

// Checks the endings lines in place and puts every good one in the table.
class anEndingsReader : aTextLineChecker {
public:
  anEndingsReader(char *Text, size_t Size, const aString &Path, aMessageList &Messages)
      : aTextLineChecker(Text, Size, Path, Messages, "[engparts.initializeEndingsHashTable]  ") {}

  // At least the number of lines: a CRLF counts twice, which only leaves room.
  uint64_t lineBound() const { return 1 + uint64_t{occurrences('\n')} + occurrences('\r'); }

  void readLines(std::vector<uint32_t> &Slots) {
    slots = &Slots;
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
    const uint32_t count = static_cast<uint32_t>(slots->size() / 2);
    const uint32_t found = EndingSlot(text + start, slots->data(), count, text);
    if (found == count)
      anException(capacityError, aMessage(37703, fatalErrorSeverity, "[enghasht.gethash_key_ptr]  The table at %(1) is full.",
                                          TTS_HERE, AddressImage(slots->data())))
          .raise();
    uint32_t *slot = &(*slots)[2 * size_t{found}];
    if (slot[0] == 0) slot[0] = static_cast<uint32_t>(start) + 1;
    slot[1] = static_cast<uint32_t>(valuesStart);  // a later line of the same ending wins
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

  std::vector<uint32_t> *slots = nullptr;
};

} // namespace

const char *anEndingsTable::find(const char *Ending) const {
  const uint32_t slot = EndingSlot(Ending, slots, slotCount, text);
  if (slot == slotCount || slots[2 * size_t{slot}] == 0) return nullptr;
  return text + slots[2 * size_t{slot} + 1];
}

namespace {

// The table of a text held with a NUL after its last byte.
std::unique_ptr<anEndingsTable> BuildEndingsTable(std::unique_ptr<char[]> Text, size_t size, const aString &Path,
                                                  aMessageList &Messages) {
  auto endings = std::make_unique<anEndingsTable>();
  endings->builtText = std::move(Text);
  // The table holds 32-bit offsets into the text.
  if (size >= UINT32_MAX)
    anException(capacityError,
                aMessage(37231, fatalErrorSeverity,
                         "[engparts.initializeEndingsHashTable]  File \"%(1)\" has %(2) bytes; an endings file may have at most 4294967294.",
                         TTS_HERE, Path.text(), std::to_string(size)))
        .raise();
  anEndingsReader reader(endings->builtText.get(), size, Path, Messages);
  // Room for every line, so that a file of many short lines never fills it;
  // no more, as every slot is zeroed and touched at each start.
  const uint64_t wanted = reader.lineBound() * 3 / 2 + 1;
  endings->builtSlots.assign(2 * size_t{choose_new_size(static_cast<uint32_t>(std::min<uint64_t>(wanted, UINT32_MAX)))}, 0);
  reader.readLines(endings->builtSlots);
  endings->slots = endings->builtSlots.data();
  endings->slotCount = static_cast<uint32_t>(endings->builtSlots.size() / 2);
  endings->text = endings->builtText.get();
  endings->textSize = static_cast<uint32_t>(size + 1);
  return endings;
}

} // namespace

std::unique_ptr<anEndingsTable> ReadEndingsFile(const aString &Path, aMessageList &Messages) {
  static const aWholeFileMessages failures{
      38211, "[engparts.initializeEndingsHashTable]  A request to open file \"%(1)\" for binary reading failed:  errno is %(2) (\"%(3)\").",
      38212, "[engparts.initializeEndingsHashTable]  A request to read %(1) characters from file \"%(2)\" failed:  %(3) characters were read; errno is %(4) (\"%(5)\")."};
  size_t size = 0;
  std::unique_ptr<char[]> text = ReadWholeTextFile(Path, failures, size);
  return BuildEndingsTable(std::move(text), size, Path, Messages);
}

std::unique_ptr<anEndingsTable> ReadEndingsText(const std::string &Bytes, const aString &Path, aMessageList &Messages) {
  return BuildEndingsTable(TextCopy(Bytes), Bytes.size(), Path, Messages);
}

