/*
 * Models a bookmark as one tagged element whose value, text or phoneme has meaning according to
 * its kind, and moves it between memory, outgoing packages and a record stream. Packaging and
 * stream writing share one routine that lays out the 16-byte body, so both forms agree; reading
 * takes the same offsets apart and rebuilds the element through the constructor for its kind. A
 * packet refers to a stream point, which pairs an element with a location, and may have no point
 * at all.
 */
#include "chanpack/bookmark.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "packet_support.h"
#include "wire_bytes.h"

// Both ends of the range are included. The constructor, the accessors, packaging and reading all
// rely on this one test to tell internal kinds apart.
bool IsInternalBookMarkKind(uint32_t type) { return type >= firstInternalBookMark && type <= lastInternalBookMark; }

aBookMarkElement::aBookMarkElement(uint32_t number) : typeField(userNumberBookMark), valueField(number) {}

aBookMarkElement::aBookMarkElement(std::string text) : typeField(userTextBookMark), textField(std::move(text)) {}

aBookMarkElement::aBookMarkElement(uint32_t value, uint8_t phoneme)
    : typeField(phonemeBookMark), valueField(value), phonemeField(phoneme) {}

// A kind outside the internal range is dropped together with its value, leaving the element as
// default-constructed. User and phoneme bookmarks have to come through their own constructors.
aBookMarkElement::aBookMarkElement(aBookMarkType kind, uint32_t value) {
  if (IsInternalBookMarkKind(kind)) {
    typeField = kind;
    valueField = value;
  }
}

// Returns 0 for other kinds, so a 0 may also be a real user number; check the kind to tell them
// apart.
uint32_t aBookMarkElement::number() const { return typeField == userNumberBookMark ? valueField : 0; }

const std::string& aBookMarkElement::text() const {
  // Static, because the method returns a reference that has to outlive the call when the element
  // is not a text bookmark.
  static const std::string empty;
  return typeField == userTextBookMark ? textField : empty;
}

uint8_t aBookMarkElement::phoneme() const { return typeField == phonemeBookMark ? phonemeField : 0; }

// Shared by phoneme and internal bookmarks; a user number is not exposed here and gives 0.
uint32_t aBookMarkElement::internalValue() const {
  return typeField == phonemeBookMark || IsInternalBookMarkKind(typeField) ? valueField : 0;
}

bool aBookMarkElement::isPackageable() const {
  return typeField == userNumberBookMark || typeField == userTextBookMark || typeField == phonemeBookMark ||
         IsInternalBookMarkKind(typeField);
}

void aBookMarkElement::clear() { *this = aBookMarkElement(); }

std::string aBookMarkElement::describe() const {
  switch (typeField) {
    case invalidBookMark: return "Type : Invalid Bookmark";
    case userNumberBookMark: return "Type : BookmarkUserDefinedNumber; Value : " + std::to_string(valueField);
    case userTextBookMark: return "Type : BookmarkUserDefinedText; Value : " + textField;
    case phonemeBookMark:
      return "Type : BookmarkUserDefinedText; Phoneme : " + std::string(1, static_cast<char>(phonemeField)) +
             " Internal Value : " + std::to_string(valueField);
    default:
      // Internal kinds are a range rather than single cases, so they are sorted out here, after
      // the named kinds.
      if (IsInternalBookMarkKind(typeField)) {
        return "Type : BookmarkKind_InternalXXX; Kind : " + std::to_string(typeField) +
               " Internal Value : " + std::to_string(valueField);
      }
      return "Type : Unknown";
  }
}

// The point is kept as a plain pointer and not copied, so the caller's point must outlive the
// packet's use of it. Null is allowed.
aChannelBookMarkPacket::aChannelBookMarkPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                               const aBookMarkStreamPoint* point)
    : aPacket(channelBookMarkPacketType, channelId, moduleId, packetId), pointField(point) {}

namespace {

// The 16-byte body of an element and its location; the text of type 2 is the data.
bool storeBookMarkBody(const aBookMarkStreamPoint& point, uint8_t* body) {
  const aBookMarkElement& element = point.element();
  // Refused before body is touched, so on false the caller's buffer still holds nothing usable.
  if (!element.isPackageable()) return false;
  // Zeroing first keeps the unused bytes at 8 to 11 defined. A text bookmark "abc" at location 500
  // gives type 2 at byte 0, length 3 at byte 4, zeros at byte 8 and 500 at byte 12, with "abc"
  // following as data.
  std::fill(body, body + aChannelBookMarkPacket::bodySize, uint8_t{0});
  storeU32(body, element.type());
  if (element.type() == userNumberBookMark) {
    storeU32(body + 4, element.number());
  } else if (element.type() == userTextBookMark) {
    storeU32(body + 4, static_cast<uint32_t>(element.text().size()));
  } else {
    storeU32(body + 4, element.internalValue());
    body[8] = element.phoneme();
  }
  storeU32(body + 12, point.location());
  return true;
}

const uint8_t* bookMarkData(const aBookMarkStreamPoint& point) {
  return reinterpret_cast<const uint8_t*>(point.element().text().data());
}

}  // namespace

// On false the package has not been assigned, either for want of a point or because its element
// has no packageable kind.
bool aChannelBookMarkPacket::packageInto(aTTSPackage& package) const {
  uint8_t body[bodySize];
  if (pointField == nullptr || !storeBookMarkBody(*pointField, body)) return false;
  return package.assign(header(), body, bookMarkData(*pointField));
}

std::vector<aTTSPackage> aChannelBookMarkPacket::package() const {
  // Room for one package is made first and filled in place; if filling fails the result is an
  // empty vector, not one blank package.
  std::vector<aTTSPackage> packages(1);
  if (!packageInto(packages.front())) packages.clear();
  return packages;
}

bool aChannelBookMarkPacket::readFrom(std::istream& stream) {
  std::vector<uint8_t> body;
  std::string text;
  if (!aPacket::readFrom(stream) || !readStreamPackage(stream, getType(), body, text)) return false;
  const uint32_t type = loadU32(body.data());
  const uint32_t value = loadU32(body.data() + 4);
  aBookMarkElement element;
  if (type == userNumberBookMark) {
    element = aBookMarkElement(value);
  } else if (type == userTextBookMark) {
    element = aBookMarkElement(std::move(text));
  } else if (type == phonemeBookMark) {
    element = aBookMarkElement(value, body[8]);
  } else if (IsInternalBookMarkKind(type)) {
    element = aBookMarkElement(static_cast<aBookMarkType>(type), value);
  } else {
    // An unknown kind fails the read before the packet's point is replaced, though its bytes have
    // already been taken from the stream.
    return false;
  }
  // The packet owns a point it has read, while pointField merely refers to it. Both must change
  // together, or pointField would be left on the point just destroyed.
  readPointField = std::make_unique<aBookMarkStreamPoint>(loadU32(body.data() + 12), std::move(element));
  pointField = readPointField.get();
  return true;
}

bool aChannelBookMarkPacket::writeTo(std::ostream& stream) {
  uint8_t body[bodySize];
  // With nothing to store, not even the header is written, and the result is just the stream's own
  // state, so skipping does not count as an error.
  if (pointField == nullptr || !storeBookMarkBody(*pointField, body)) return static_cast<bool>(stream);
  const std::string& text = pointField->element().text();
  return aPacket::writeTo(stream) && writeStreamBytes(stream, body, sizeof body) &&
         writeStreamBytes(stream, text.data(), text.size());
}

void aChannelBookMarkPacket::print(std::ostream& stream) const {
  stream << "Book Mark Packet: ";
  aPacket::print(stream);
  stream << " Book Mark Id: " << "Bookmark stream point " << " element: "
         << (pointField != nullptr ? pointField->element().describe() : std::string("NULL"))
         << " location: " << (pointField != nullptr ? pointField->location() : 0);
}
