#pragma once
// A fixed-capacity list of non-empty paths: the value of a program option
// that accepts several paths.

#include <cstdint>
#include <memory>
#include <string>

#include "cppbase/astring.h"

class aPathList {
public:
  explicit aPathList(std::uint32_t Capacity);
  ~aPathList() = default;
  aPathList(const aPathList &) = delete;
  aPathList &operator=(const aPathList &) = delete;

  // Stores Path after the others and returns the new count. An empty Path
  // fails with 15301, a full list with 15302 (capacityError).
  std::uint32_t addPath(const aString &Path);
  // Replaces the path in slot Index: 16701 for an empty Path, then 16702
  // (indexError) for an Index not below the count.
  void assign(std::uint32_t Index, const aString &Path);
  // 16703 (indexError) for an Index not below the count.
  const aString &operator[](std::uint32_t Index) const;

  std::uint32_t count() const { return countField; }
  std::uint32_t capacity() const { return capacityField; }
  // Every stored path becomes the empty text; the capacity stays.
  void empty();
  // Deletes the slots: capacity and count become 0.
  void releaseStorage();

  // "{}" when empty, else {"a", "b"}.
  std::string image() const;

private:
  std::uint32_t capacityField;
  std::uint32_t countField = 0;
  std::unique_ptr<aString[]> pathsField;
};
