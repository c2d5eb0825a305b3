/*
 * Reads the recorded frames chosen for a phoneme from the inventory into the frame pool. Each
 * selection item either starts a unit, steps into one or continues the one under way, which is why
 * the cursor and the number of frames already read persist between phonemes. A unit consists of a
 * count word, level words and records of varying size, and its extent is checked against the
 * inventory before use. Reading also sets the first, boundary and mark frames, which the fitting
 * code uses to divide the list.
 */
#include "cataie/frame_reader.h"

#include <algorithm>
#include <stdexcept>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/phoneme.h"
#include "common/tree/silence_phoneme.h"
#include "cppbase/exception.h"

// Callers count on this not returning, since they go on to use the pointers they have just tested.
void anAIEUnitCursor::raiseUnitDoesNotFit() const {
  const std::string offset = std::to_string(unitOffset);
  const std::string file = inventory != nullptr ? inventory->table.fileName().text() : "";
  anException(dataError, aMessage(31104, errorSeverity, "The inventory unit at offset %(1) does not fit in \"%(2)\".",
                                  TTS_HERE, offset, file))
      .raise();
}

void anInventoryFrameReader::locateUnit(const aCatAIEInventory& Inventory, const anAIESelectionItem& Item,
                                        anAIEUnitCursor& Cursor) const {
  locateUnit(Inventory, Item.datum(), Item.stateLevels(), Cursor);
}

void anInventoryFrameReader::locateUnit(const aCatAIEInventory& Inventory, const anAIEDatum& datum,
                                        uint16_t StateLevels, anAIEUnitCursor& Cursor) const {
  const uint8_t* base = Inventory.table.data();
  const uint32_t size = Inventory.table.size();
  Cursor.setByteOrder(Inventory);
  Cursor.inventory = &Inventory;
  Cursor.mappingEnd = base + size;
  const uint64_t levels = datum.inventoryLevels();
  // The offset is limited to the table size so that the pointer stays within the mapping even for
  // a bad offset.
  Cursor.unitStart = base + std::min<uint64_t>(datum.offset(), size);
  Cursor.unitOffset = datum.offset();
  // Computed in 64 bits, because a large offset could wrap around in 32 bits and pass the test.
  if (uint64_t(datum.offset()) + 2 + 2 * levels > size) {
    // Leaves the cursor empty before raising, so that later use of it finds no records.
    Cursor.recordPointer = Cursor.levelPointer = Cursor.mappingEnd;
    Cursor.frameCount = 0;
    Cursor.raiseUnitDoesNotFit();
  }
  const uint8_t* unit = base + datum.offset();
  Cursor.frameCount = ReadOrderedShort(unit, Cursor.native());
  Cursor.levelPointer = unit + 2;
  // An inner state level has its own frame count in the low byte of its level word: 0x0512 gives
  // 18 frames.
  if (StateLevels < levels)
    Cursor.frameCount = ReadOrderedShort(Cursor.levelPointer + 2 * StateLevels, Cursor.native()) & 0xFF;
  Cursor.recordPointer = Cursor.levelPointer + 2 * levels;
}

// A record has a length word, a word with the residual count above the type, the coefficients and
// then the residual words. With 16 coefficients and 5 residual words that is 2 * (2 + 16 + 5) = 46
// bytes. A result of 0 means that the record does not fit, as a valid one has at least 4 bytes.
uint64_t anInventoryFrameReader::recordBytes(const anAIEUnitCursor& Cursor, const uint8_t* Record) {
  if (!Cursor.fits(Record, 4)) return 0;
  const uint64_t n = ReadOrderedShort(Record + 2, Cursor.native()) >> 8;
  const uint64_t bytes = 2 * (2 + Cursor.inventory->coefficientWords() + n);
  return Cursor.fits(Record, bytes) ? bytes : 0;
}

// Does no checking of its own: a record that does not fit would leave the pointer standing.
// readFrames checks the whole range first.
void anInventoryFrameReader::skipRecords(anAIEUnitCursor& Cursor, uint32_t N) {
  for (uint32_t i = 0; i < N; ++i) Cursor.recordPointer += recordBytes(Cursor, Cursor.recordPointer);
}

// Needs a record already found to fit. The frame is given the record's address in the inventory
// data, and the cursor moves on to the next record.
void anInventoryFrameReader::readRecord(anAIEUnitCursor& Cursor, anAIEFrame::anIAIEFrameImpl& Frame) {
  const uint8_t* record = Cursor.recordPointer;
  const uint16_t second = ReadOrderedShort(record + 2, Cursor.native());
  const unsigned k = Cursor.inventory->coefficientWords();
  Frame.setRecord(record);
  Frame.setLength(ReadOrderedShort(record, Cursor.native()));
  Frame.setResidualCount(second >> 8);
  Frame.setType(second & 0xFF);
  // A record without words after its coefficients has no gain word.
  Frame.setGain((second >> 8) != 0 ? ReadOrderedShort(record + 4 + 2 * k, Cursor.native()) : 0);
  Cursor.recordPointer = record + 2 * (2 + k + (second >> 8));
}

// The high byte of the level word is the number of records to pass over, so 0x0512 skips 5. The
// cursor moves only after all of them have been checked, and the count is returned as frames
// already read.
uint16_t anInventoryFrameReader::skipToLevel(anAIEUnitCursor& Cursor) {
  if (!Cursor.fits(Cursor.levelPointer, 2)) Cursor.raiseUnitDoesNotFit();
  const uint16_t skip = Cursor.levelWord() >> 8;
  const uint8_t* record = Cursor.recordPointer;
  for (uint16_t i = 0; i < skip; ++i) {
    const uint64_t bytes = recordBytes(Cursor, record);
    if (bytes == 0) Cursor.raiseUnitDoesNotFit();
    record += bytes;
  }
  Cursor.levelPointer += 2;
  Cursor.recordPointer = record;
  return skip;
}

// Stops at the last used frame when the list is shorter, and returns Node itself for zero or
// negative Places.
anInventoryFrameReader::aNode* anInventoryFrameReader::placesAfter(aNode* Node, int32_t Places) {
  if (Node == nullptr) return nullptr;
  for (int32_t i = 0; i < Places && Node->next != poolField.usedEnd(); ++i) Node = Node->next;
  return Node;
}

void anInventoryFrameReader::renumber() {
  uint16_t position = 0;
  for (aNode* node = poolField.usedBegin(); node != poolField.usedEnd(); node = node->next) {
    node->frame.setPosition(position);
    if (node->frame.length() < 2) node->frame.setLength(1);
    position = static_cast<uint16_t>(position + node->frame.length());
  }
}

// Here n is the number of frames to cover, c the boundary and m the mark, all counted from the
// start of the unit. A level word of 0x0803 gives c = 8 and m = 3. If 2 frames were read before
// and the remainder is wanted, n is 6, and boundary and mark lie 6 and 1 places after the first
// frame. The return value c is passed back as AlreadyRead when the unit is continued.
uint16_t anInventoryFrameReader::readFrames(uint16_t Count, anAIEUnitCursor& Cursor, uint16_t AlreadyRead,
                                            uint32_t Actions) {
  int32_t n = Count, c = Count, m = 0, skipped = 0;
  const bool levelAction = (Actions & (boundaryReadAction | markReadAction)) != 0;
  uint16_t level = 0;
  if (levelAction) {
    if (!Cursor.fits(Cursor.levelPointer, 2)) Cursor.raiseUnitDoesNotFit();
    level = Cursor.levelWord();
  }
  if (Actions & boundaryReadAction) c = level >> 8;
  // The mark cannot lie beyond the boundary.
  if (Actions & markReadAction) m = std::min<int32_t>(level & 0xFF, c);
  if (Actions & skipReadAction) {
    skipped = std::min(c, n);
    c -= skipped;
    // Skipped records are not in the pool, so the mark moves back by their number and stops at 0.
    m = m < skipped ? 0 : m - skipped;
  }
  if (Actions & remainderReadAction) n = std::max(c - int32_t(AlreadyRead), 0);
  const uint32_t toRead = skipped < n ? uint32_t(n - skipped) : 0;

  // Every record of the read must lie in the inventory before anything changes.
  const uint8_t* record = Cursor.recordPointer;
  for (uint32_t i = 0; i < uint32_t(skipped) + toRead; ++i) {
    const uint64_t bytes = recordBytes(Cursor, record);
    if (bytes == 0) Cursor.raiseUnitDoesNotFit();
    record += bytes;
  }

  // Removes the closing frame of the previous read so that the new frames join directly. It
  // follows the checks, so a read that does not fit leaves the pool as it was.
  if ((Actions & dropClosingReadAction) && !poolField.usedIsEmpty()) poolField.releaseLastUsed();
  const bool wasEmpty = poolField.usedIsEmpty();
  // The next read with a boundary or mark takes the following level word.
  if (levelAction) Cursor.levelPointer += 2;
  skipRecords(Cursor, uint32_t(skipped));
  aNode* first = nullptr;
  if (toRead > 0) {
    first = poolField.appendFrames(toRead);
    for (aNode* node = first; node != poolField.usedEnd(); node = node->next) readRecord(Cursor, node->frame);
  }
  // Each read ends with one extra frame of neutral gain, 4096. It gives a boundary that lies just
  // after the last record a frame to point to.
  aNode* closing = poolField.appendFrames(1);
  closing->frame.setGain(4096);
  if (first == nullptr) first = closing;
  if ((Actions & restartReadAction) || wasEmpty) firstField = first;
  if (Actions & boundaryReadAction) boundaryField = placesAfter(firstField, c - AlreadyRead);
  if (Actions & markReadAction) markField = placesAfter(firstField, m - AlreadyRead);
  renumber();
  return static_cast<uint16_t>(c);
}

// Selects the fitting method: 3 treats closure and burst apart, 1 allows frames to be inserted,
// and 2 only scales. An insertion string gives 3 whatever the other features are, and a silence
// counts as 1 only when longer than 800 ms.
int PhonemeFrameClass(const anAbstractPhoneme& Phoneme) {
  const aPhonemeDefinition* current = Phoneme.definition();
  const aPhonemeDefinition* synthesis = Phoneme.synthesisDefinition();
  const bool insertion = current != nullptr && current->insertionString() != nullptr && current->insertionString()[0] != '\0';
  if (insertion || (synthesis != nullptr && synthesis->hasFeature(isStop))) return 3;
  if (synthesis != nullptr &&
      (synthesis->hasFeature(isNasal) || synthesis->hasFeature(isVowel) || synthesis->hasFeature(isLateral) ||
       (synthesis->hasFeature(isSilence) && Phoneme.duration() > 800)))
    return 1;
  return 2;
}

// The returned class can differ from PhonemeFrameClass: an item that continues or steps into a
// unit changes it to 2.
int anInventoryFrameReader::readPhonemeFrames(const anAbstractPhoneme& Phoneme) {
  int frameClass = PhonemeFrameClass(Phoneme);
  // The item fields: a phoneme without items reads nothing.
  const anAIESelectionItem* item = nullptr;
  const anAIESelectionItem* last = nullptr;
  if (const auto* phoneme = dynamic_cast<const aPhoneme*>(&Phoneme)) {
    item = phoneme->firstAIESelectionItemField;
    last = phoneme->lastAIESelectionItemField;
  } else if (const auto* silence = dynamic_cast<const aSilencePhoneme*>(&Phoneme)) {
    item = silence->firstAIESelectionItemField;
    last = silence->lastAIESelectionItemField;
  }
  if (item == nullptr) return frameClass;
  const aCatAIEInventory* inventory = poolField.inventory();
  if (inventory == nullptr) throw std::runtime_error("inventory was not set");
  for (;;) {
    const uint32_t actions = item->readActionSet().word();
    switch (item->selectionKind()) {
      case readFromPreviousElement: {
        frameClass = 2;
        // Frames left over from the previous phoneme now belong to this one, so its first frame is
        // the head of the list.
        if (!poolField.usedIsEmpty()) firstField = poolField.usedBegin();
        const uint16_t already = numberReadField;
        // Compared first because the unsigned difference would wrap around if more had been read
        // than the unit holds.
        const uint16_t count = cursorField.frameCount > already ? uint16_t(cursorField.frameCount - already) : 0;
        if (cursorField.inventory == nullptr) break;  // no unit was started
        numberReadField = readFrames(count, cursorField, already, actions);
        break;
      }
      case stepIntoMultiPhoneElement:
        frameClass = 2;
        locateUnit(*inventory, *item, cursorField);
        // No frame is stored here. The count lets a later readFromPreviousElement item go on from
        // this place.
        numberReadField = skipToLevel(cursorField);
        break;
      case singleSilenceElement:
      case insertionStringElement:
      case insertionStringBurstElement:
      case phonemeFollowedBySilenceElement:
      case silenceFollowedByPhonemeElement:
      case completedElement:
        locateUnit(*inventory, *item, cursorField);
        numberReadField = readFrames(cursorField.frameCount, cursorField, 0, actions);
        break;
      case fricativeElement: {
        // A cursor of its own leaves the unit under way in cursorField, and its count, untouched
        // for a later item.
        anAIEUnitCursor fresh;
        locateUnit(*inventory, *item, fresh);
        readFrames(fresh.frameCount, fresh, 0, actions);
        break;
      }
      default:
        break;
    }
    // Tested before moving on, so the last item is included and the walk does not run into the
    // items of the next phoneme.
    if (item == last) break;
    item = static_cast<const anAIESelectionItem*>(item->nextNode());
  }
  return frameClass;
}

// One contour step is 5 ms: at 11025 Hz, sample 550 gives 550 / 5 / 11 = 10. Without an inventory,
// or with a rate below 1000, the index is 0.
uint32_t aFrameContourCursor::frameIndexOf(uint32_t SamplePosition) const {
  const uint32_t rate = poolField.inventory() != nullptr ? poolField.inventory()->samplingRate() : 0;
  const uint32_t perMillisecond = rate / 1000;
  return perMillisecond == 0 ? 0 : SamplePosition / 5 / perMillisecond;
}
