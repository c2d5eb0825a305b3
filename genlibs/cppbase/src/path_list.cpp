/*
 * A list of paths with a capacity fixed at construction. The slots below countField hold non-empty
 * paths and those above are empty; adding, replacing and reading keep to this by raising an
 * exception on an empty path or a bad index. Emptying keeps the slots for reuse, while releasing
 * the storage leaves a capacity of zero, so a later addPath raises.
 */
#include "cppbase/path_list.h"

#include "cppbase/exception.h"
#include "cppbase/images.h"

static const char sourceFile[] = "pathlist";

static const char indexText[] =
    "Index is %(1), which is greater than or equal to %(2), the number of elements containing non-empty paths in "
    "this path list object.";

// Capacity 0 allocates nothing; the checks against the count and the capacity keep the null array
// from being used.
aPathList::aPathList(std::uint32_t Capacity)
    : capacityField(Capacity), pathsField(Capacity == 0 ? nullptr : new aString[Capacity]) {}

std::uint32_t aPathList::addPath(const aString &Path) {
  if (Path.isEmpty())
    anException(emptyStringError,
                aMessage(15301, fatalErrorSeverity, "[addPath] Path is the empty string", sourceFile, __LINE__))
        .raise();
  if (countField >= capacityField)
    anException(capacityError,
                aMessage(15302, fatalErrorSeverity,
                         "[addPath] This path list object already has %(1) non-empty paths and a capacity of %(2) "
                         "paths; it therefore has no room for an additional path.",
                         sourceFile, __LINE__, UnsignedImage(countField), UnsignedImage(capacityField)))
        .raise();
  pathsField[countField] = Path;
  // Returns the new count, so the path just added has the index one below it: the first call
  // returns 1 for index 0.
  return ++countField;
}

void aPathList::assign(std::uint32_t Index, const aString &Path) {
  if (Path.isEmpty())
    anException(emptyStringError,
                aMessage(16701, fatalErrorSeverity, "[assign] Path is the empty string", sourceFile, __LINE__))
        .raise();
  // Replaces an existing path only; an Index equal to the count is refused, as growing is left to
  // addPath.
  if (Index >= countField)
    anException(indexError, aMessage(16702, fatalErrorSeverity, std::string("[assign] ") + indexText, sourceFile,
                                     __LINE__, UnsignedImage(Index), UnsignedImage(countField)))
        .raise();
  pathsField[Index] = Path;
}

const aString &aPathList::operator[](std::uint32_t Index) const {
  if (Index >= countField)
    anException(indexError, aMessage(16703, fatalErrorSeverity, std::string("[operator []] ") + indexText, sourceFile,
                                     __LINE__, UnsignedImage(Index), UnsignedImage(countField)))
        .raise();
  return pathsField[Index];
}

void aPathList::empty() {
  // Overwriting the used slots drops their texts, which setting the count to zero would not do.
  for (std::uint32_t i = 0; i < countField; ++i) pathsField[i] = aString();
  countField = 0;
}

// References obtained from operator[] dangle after this.
void aPathList::releaseStorage() {
  pathsField.reset();
  capacityField = 0;
  countField = 0;
}

std::string aPathList::image() const {
  if (countField == 0) return "{}";
  std::string text = "{";
  for (std::uint32_t i = 0; i < countField; ++i) {
    if (i > 0) text += ", ";
    text += '"';
    // Paths are written as they are, so a quote inside one is not escaped. Two paths a and b give
    // {"a", "b"}.
    text += pathsField[i].text();
    text += '"';
  }
  return text + "}";
}
