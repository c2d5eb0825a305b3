/*
 * Keeps binary images of two text tables, the endings and the uncompacted disambiguation lines, so
 * that loading can do without parsing the text. Both are stored as an array of 32-bit offsets plus
 * a block of text, and so share the templates for reading and loading; they differ in magic, in
 * the check of the offsets and in how the word count is understood. Writing parses the text file
 * and packs the result, while loading tries the image first and goes back to the text when that
 * fails.
 */
#include "engfe/tagging/tagger_images.h"

#include "cppbase/message_list.h"

namespace {

// The two tables have the same layout, so the magic is what keeps one table's image from being
// taken for the other's. Writer, reader and loader must use the same array.
const char EndingsMagic[8] = {'E', 'N', 'D', 'G', 'I', 'M', 'G', 2};
const char UncompactedMagic[8] = {'U', 'D', 'I', 'S', 'I', 'M', 'G', 2};

bool EndingsSlotsAreSound(const anOffsetTextImage &Image, std::string &Problem) {
  // A slot is two words, so an odd count would let the loop read words[word + 1] past the end.
  if (Image.wordCount == 0 || Image.wordCount % 2 != 0) {
    Problem = "it has no slots or half a slot";
    return false;
  }
  for (uint32_t word = 0; word < Image.wordCount; word += 2) {
    const uint32_t key = Image.words[word];
    // The first word is the key's offset plus one, with 0 for an empty slot: 1 means offset 0.
    // Testing for 0 first keeps key - 1 from wrapping round. The second word is the value's offset
    // and is not looked at in an empty slot.
    if (key != 0 && (key - 1 >= Image.textSize || Image.words[word + 1] >= Image.textSize)) {
      Problem = "slot " + std::to_string(word / 2) + " points outside its text";
      return false;
    }
  }
  return true;
}

bool LinesAreSound(const anOffsetTextImage &Image, std::string &Problem) {
  if (Image.wordCount == 0) {
    Problem = "it has no lines";
    return false;
  }
  for (uint32_t line = 0; line < Image.wordCount; ++line)
    if (Image.words[line] >= Image.textSize) {
      Problem = "line " + std::to_string(line) + " points outside its text";
      return false;
    }
  return true;
}

void PointAt(const anOffsetTextImage &Image, anEndingsTable &Table) {
  Table.slots = Image.words;
  // Two words make one slot, so 100 words give 50 slots; WriteEndingsImage doubles the count
  // again.
  Table.slotCount = Image.wordCount / 2;
  Table.text = Image.text;
  Table.textSize = Image.textSize;
}

void PointAt(const anOffsetTextImage &Image, anUncompactedDisambiguation &Table) {
  Table.offsets = Image.words;
  // Here a word is a whole line's offset, so the count is taken as it is.
  Table.count = Image.wordCount;
  Table.text = Image.text;
  Table.textSize = Image.textSize;
}

template <typename aTable>
bool ReadImage(const char (&Magic)[8], const anImageWordsCheck &Check, const uint8_t *Data, std::size_t Size,
               aTable &Table, aTextStamp &Text, std::string &Problem) {
  anOffsetTextImage image;
  // Table and Text are set after the check has passed, so a failed read leaves both as they were.
  if (!ReadOffsetTextImage(Magic, Data, Size, Check, image, Problem)) return false;
  PointAt(image, Table);
  Text = image.stamp;
  return true;
}

template <typename aTable>
std::unique_ptr<aTable> LoadTable(const aString &Path, aMessageList &Messages, const char (&Magic)[8],
                                  const anImageWordsCheck &Check, uint16_t Number, const char *Text,
                                  std::unique_ptr<aTable> (*ReadText)(const aString &, aMessageList &)) {
  auto table = std::make_unique<aTable>();
  anOffsetTextImage image;
  // The order of the arguments must fit the placeholders of both message texts: image name, text
  // file, problem.
  const auto damaged = [&](const std::string &ImageName, const std::string &Problem) {
    Messages.addMessage(aMessage(Number, warningSeverity, Text, TTS_HERE, ImageName, Path.text(), Problem));
  };
  // The image is mapped into the table's own member, so what that member holds lasts as long as
  // the table whose pointers are set from it.
  if (MapOffsetTextImage(Path, Magic, Check, damaged, table->image, image)) {
    PointAt(image, *table);
    return table;
  }
  // Reached whenever mapping fails; the table begun above is dropped and ReadText makes a new one.
  return ReadText(Path, Messages);
}

} // namespace

bool ReadEndingsImage(const uint8_t *Data, std::size_t Size, anEndingsTable &Table,
                      aTextStamp &Text, std::string &Problem) {
  return ReadImage(EndingsMagic, EndingsSlotsAreSound, Data, Size, Table, Text, Problem);
}

bool ReadUncompactedImage(const uint8_t *Data, std::size_t Size, anUncompactedDisambiguation &Table,
                          aTextStamp &Text, std::string &Problem) {
  return ReadImage(UncompactedMagic, LinesAreSound, Data, Size, Table, Text, Problem);
}

bool WriteEndingsImage(const std::string &TextFile, std::string &Problem) {
  // The stamp is stored with the table, and ReadEndingsImage hands it back through Text. TextFile
  // is passed along to the parser as the name that goes with the bytes.
  const auto build = [&](const std::string &Bytes, const aTextStamp &Stamp, aMessageList &Messages) {
    const std::unique_ptr<anEndingsTable> table = ReadEndingsText(Bytes, aString(TextFile.c_str()), Messages);
    return OffsetTextImageBytes(EndingsMagic, {table->slots, 2 * table->slotCount, table->text, table->textSize, Stamp});
  };
  return WriteImageOfText(TextFile, TextImageName(TextFile), build, Problem);
}

bool WriteUncompactedImage(const std::string &TextFile, std::string &Problem) {
  const auto build = [&](const std::string &Bytes, const aTextStamp &Stamp, aMessageList &Messages) {
    const std::unique_ptr<anUncompactedDisambiguation> table =
        ReadUncompactedDisambiguationText(Bytes, aString(TextFile.c_str()), Messages);
    return OffsetTextImageBytes(UncompactedMagic, {table->offsets, table->count, table->text, table->textSize, Stamp});
  };
  return WriteImageOfText(TextFile, TextImageName(TextFile), build, Problem);
}

std::unique_ptr<anEndingsTable> LoadEndingsTable(const aString &Path, aMessageList &Messages) {
  // Uses the same magic and check as ReadEndingsImage, so both take the same images.
  return LoadTable<anEndingsTable>(
      Path, Messages, EndingsMagic, EndingsSlotsAreSound, 37232,
      "[engparts.initializeEndingsHashTable]  The image \"%(1)\" of the endings file \"%(2)\" is damaged (%(3)); the file itself is read.",
      ReadEndingsFile);
}

std::unique_ptr<anUncompactedDisambiguation> LoadUncompactedDisambiguation(const aString &Path, aMessageList &Messages) {
  return LoadTable<anUncompactedDisambiguation>(
      Path, Messages, UncompactedMagic, LinesAreSound, 37234,
      "[engparts.initializeUncompactedDisambiguationFile]  The image \"%(1)\" of the uncompacted disambiguation file \"%(2)\" is damaged (%(3)); the file itself is read.",
      ReadUncompactedDisambiguationFile);
}
