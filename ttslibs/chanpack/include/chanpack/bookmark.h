#ifndef CHANPACK_BOOKMARK_H
#define CHANPACK_BOOKMARK_H

// Bookmarks reached in the output samples, and the book mark packet (type 15)
// in which each one travels to the client ahead of its samples.

#include <cstdint>
#include <memory>
#include <string>

#include "chanpack/packet.h"

// Element types; 8 to 0x100000 are internal kinds (one bookmark-mask bit each).
enum aBookMarkType : uint32_t {
  invalidBookMark = 0,
  userNumberBookMark = 1,
  userTextBookMark = 2,
  phonemeBookMark = 4,
  firstInternalBookMark = 8,
  lastInternalBookMark = 0x100000
};

bool IsInternalBookMarkKind(uint32_t type);

// A typed bookmark value; no other type than those above is ever stored.
class aBookMarkElement {
 public:
  aBookMarkElement() = default;
  // Type 1: a user-defined number.
  explicit aBookMarkElement(uint32_t number);
  // Type 2: a user-defined text.
  explicit aBookMarkElement(std::string text);
  // Type 4: a value with a phoneme byte.
  aBookMarkElement(uint32_t value, uint8_t phoneme);
  // An internal kind (8 to 0x100000) with its value; any other kind gives type 0.
  aBookMarkElement(aBookMarkType kind, uint32_t value);

  uint32_t type() const { return typeField; }
  // Number of type 1, else 0.
  uint32_t number() const;
  // Text of type 2, else empty.
  const std::string& text() const;
  // Phoneme byte of type 4, else 0.
  uint8_t phoneme() const;
  // Value of type 4 and of the internal kinds, else 0.
  uint32_t internalValue() const;
  // Types 1, 2, 4 and the internal kinds can travel as a package.
  bool isPackageable() const;
  void clear();

  // "Type : BookmarkUserDefinedNumber; Value : 7" and the like.
  std::string describe() const;

 private:
  uint32_t typeField = invalidBookMark;
  uint32_t valueField = 0;
  uint8_t phonemeField = 0;
  std::string textField;
};

// A bookmark and the byte position in its wave packet's samples where it was
// reached (sample count times bytes per sample).
class aBookMarkStreamPoint {
 public:
  aBookMarkStreamPoint(uint32_t location, aBookMarkElement element)
      : locationField(location), elementField(std::move(element)) {}
  virtual ~aBookMarkStreamPoint() = default;

  uint32_t location() const { return locationField; }
  void setLocation(uint32_t location) { locationField = location; }
  const aBookMarkElement& element() const { return elementField; }
  aBookMarkElement& element() { return elementField; }

 private:
  uint32_t locationField;
  aBookMarkElement elementField;
};

class aChannelBookMarkPacket : public aPacket {
 public:
  static constexpr uint32_t bodySize = 16;

  // The stream point is borrowed and must outlive the packet and its package.
  aChannelBookMarkPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, const aBookMarkStreamPoint* point);

  const aBookMarkStreamPoint* streamPoint() const { return pointField; }

  // Fills a package; false for an element that cannot be packaged.
  bool packageInto(aTTSPackage& package) const;
  // One package, or none when the element cannot be packaged.
  std::vector<aTTSPackage> package() const override;
  // Writing: nothing at all for an element that cannot be packaged.
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

 private:
  const aBookMarkStreamPoint* pointField;
  // The point a stream read rebuilt.
  std::unique_ptr<aBookMarkStreamPoint> readPointField;
};

#endif
