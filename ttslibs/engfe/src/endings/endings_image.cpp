/*
 * Packs an endings table into one flat image kept beside its text file and reads it back, so that
 * a load can skip parsing. The image is a 40-byte header, the slots at 8 bytes each, then the
 * text; the header also holds a stamp of the text file. LoadEndingsTable uses the image only when
 * its structure holds and the stamp still matches, and otherwise reads the text file. Writer and
 * reader share the offsets below, so they must change together.
 */
#include "engfe/endings/endings_image.h"

#include <cstring>

#include "cppbase/data_file.h"
#include "cppbase/message_list.h"

namespace {

// The last byte is compared too, so an image with another value there is refused as not of this
// version.
const char Magic[8] = {'E', 'N', 'D', 'G', 'I', 'M', 'G', 1};
constexpr std::size_t HeaderSize = 40;
constexpr std::size_t TextSizeAt = 8, SlotCountAt = 12, HashAt = 16, ModifiedAt = 24, TableTextSizeAt = 32,
                      ZeroAt = 36;

uint32_t Word(const uint8_t *At) {
  uint32_t value;
  std::memcpy(&value, At, sizeof value);
  return value;
}

void PutWord(std::string &Image, std::size_t At, uint32_t Value) { std::memcpy(&Image[At], &Value, sizeof Value); }

} // namespace

std::string EndingsImageName(const std::string &TextFile) { return TextFile + ".image"; }

std::string EndingsImageBytes(const anEndingsTable &Table, const anAuxiliaryDictionaryTextStamp &Text) {
  const std::size_t slotBytes = 8 * std::size_t{Table.slotCount};
  // The zero fill matters: nothing below writes the word at ZeroAt, and the reader demands 0
  // there. With 4 slots and 10 bytes of text the image takes 40 + 32 + 10 = 82 bytes.
  std::string image(HeaderSize + slotBytes + Table.textSize, '\0');
  std::memcpy(image.data(), Magic, sizeof Magic);
  PutWord(image, TextSizeAt, Text.size);
  PutWord(image, SlotCountAt, Table.slotCount);
  std::memcpy(&image[HashAt], &Text.hash, sizeof Text.hash);
  std::memcpy(&image[ModifiedAt], &Text.modified, sizeof Text.modified);
  PutWord(image, TableTextSizeAt, Table.textSize);
  std::memcpy(&image[HeaderSize], Table.slots, slotBytes);
  std::memcpy(&image[HeaderSize + slotBytes], Table.text, Table.textSize);
  return image;
}

// Fills Table and Text only after the last check, so a refusal leaves both as they were. The slots
// and text are not copied but point into Data, which must outlive Table.
bool ReadEndingsImage(const uint8_t *Data, std::size_t Size, anEndingsTable &Table,
                      anAuxiliaryDictionaryTextStamp &Text, std::string &Problem) {
  if (Size < HeaderSize || std::memcmp(Data, Magic, sizeof Magic) != 0) {
    Problem = "not an endings image of this version";
    return false;
  }
  const uint32_t slotCount = Word(Data + SlotCountAt);
  const uint32_t textSize = Word(Data + TableTextSizeAt);
  // The sum is taken in 64 bits, so a huge slot count cannot wrap round to a matching size.
  if (slotCount == 0 || textSize == 0 || Word(Data + ZeroAt) != 0 ||
      Size != HeaderSize + 8 * uint64_t{slotCount} + textSize) {
    Problem = "its sizes do not add up";
    return false;
  }
  const auto *slots = reinterpret_cast<const uint32_t *>(Data + HeaderSize);
  const auto *text = reinterpret_cast<const char *>(Data + HeaderSize + 8 * std::size_t{slotCount});
  if (text[textSize - 1] != '\0') {
    Problem = "its text does not end in a NUL";
    return false;
  }
  for (uint32_t slot = 0; slot < slotCount; ++slot) {
    const uint32_t key = slots[2 * std::size_t{slot}];
    // A key is a text offset plus one, and 0 marks an empty slot: with 10 bytes of text, keys 1 to
    // 10 and values 0 to 9 pass.
    if (key != 0 && (key - 1 >= textSize || slots[2 * std::size_t{slot} + 1] >= textSize)) {
      Problem = "slot " + std::to_string(slot) + " points outside its text";
      return false;
    }
  }
  Text.size = Word(Data + TextSizeAt);
  std::memcpy(&Text.hash, Data + HashAt, sizeof Text.hash);
  std::memcpy(&Text.modified, Data + ModifiedAt, sizeof Text.modified);
  Table.slots = slots;
  Table.slotCount = slotCount;
  Table.text = text;
  Table.textSize = textSize;
  return true;
}

bool WriteEndingsImage(const std::string &TextFile, std::string &Problem) {
  const auto build = [&](const std::string &, const anAuxiliaryDictionaryTextStamp &Stamp, aMessageList &Messages) {
    return EndingsImageBytes(*ReadEndingsFile(aString(TextFile.c_str()), Messages), Stamp);
  };
  return WriteImageOfText(TextFile, EndingsImageName(TextFile), build, Problem);
}

std::unique_ptr<anEndingsTable> LoadEndingsTable(const aString &Path, aMessageList &Messages) {
  const std::string imageName = EndingsImageName(Path.text());
  // A pipe, folder or device in the image's place is refused like any data file's.
  RefuseIrregularDataFile(aString(imageName.c_str()));
  auto table = std::make_unique<anEndingsTable>();
  // The table holds the image its pointers lead into, so both live equally long. A damaged image
  // gives a warning, an outdated one none; either way the text file is read into a new table.
  if (table->image.open(imageName)) {
    anAuxiliaryDictionaryTextStamp stamp;
    std::string problem;
    if (!ReadEndingsImage(table->image.data(), table->image.size(), *table, stamp, problem))
      Messages.addMessage(aMessage(37232, warningSeverity,
                                   "[engparts.initializeEndingsHashTable]  The image \"%(1)\" of the endings file \"%(2)\" is damaged (%(3)); the file itself is read.",
                                   TTS_HERE, imageName, Path.text(), problem));
    else if (TextMatchesStamp(Path.text(), stamp))
      return table;
  }
  return ReadEndingsFile(Path, Messages);
}
