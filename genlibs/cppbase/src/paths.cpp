/*
 * Joins, splits and normalises path text. Joining and splitting raise an emptyStringError on empty
 * input, while FullPathName reports failure by returning false. Splitting accepts both slash
 * characters, but FullPathName folds parts at '/' only and asks the system just for the current
 * directory.
 */
#include "cppbase/paths.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cppbase/exception.h"

static const char sourceFile[] = "pathops";

static bool IsSeparator(char c) { return c == '/' || c == '\\'; }

void ConstructPathName(const aString &Directory, const aString &FileName, aString &Result) {
  if (Directory.isEmpty())
    anException(emptyStringError,
                aMessage(15401, fatalErrorSeverity, "Directory is the empty string.", sourceFile, __LINE__))
        .raise();
  if (FileName.isEmpty())
    anException(emptyStringError,
                aMessage(15402, fatalErrorSeverity, "FileName is the empty string.", sourceFile, __LINE__))
        .raise();
  // Build aside first: Result may be either argument.
  aString joined(Directory);
  joined += DirectorySeparator;
  joined += FileName;
  Result = std::move(joined);
}

void DeconstructPathName(const aString &Path, aString &Directory, aString &FileName) {
  if (Path.isEmpty())
    anException(emptyStringError, aMessage(15403, fatalErrorSeverity,
                                           "[DeconstructPathName] Path is the empty string.", sourceFile, __LINE__))
        .raise();
  const char *text = Path.text();
  uint32_t length = Path.length();
  // The value length stands for "no separator found", since a real separator index is at most
  // length - 1.
  uint32_t separator = length;
  // Searches from the end, so the last separator divides the path.
  for (uint32_t i = length; i > 0; --i)
    if (IsSeparator(text[i - 1])) {
      separator = i - 1;
      break;
    }
  if (separator == length) {
    aString whole(Path);
    Directory = aString();
    FileName = std::move(whole);
    return;
  }
  // Both parts are made before either output changes: they may alias Path.
  aString folder(text, separator);
  // For "a/b.txt", length is 7 and separator is 1: the folder is "a" and the name takes 7 - 1 - 1
  // = 5 characters, "b.txt". A path such as "/x" gives an empty Directory.
  aString name(text + separator + 1, length - separator - 1);
  Directory = std::move(folder);
  FileName = std::move(name);
}

bool FullPathName(aString &Result, const aString &Path) {
  // Cleared first, so a false return leaves Result empty.
  Result = aString();
  std::string whole;
  if (Path.isEmpty() || Path.text()[0] != '/') {
    std::vector<char> folder(4096);
    if (::getcwd(folder.data(), folder.size()) == nullptr) return false;
    whole = folder.data();
    whole += '/';
  }
  whole += Path.text();

  // Fold "." and ".." the way the full-path service does, without looking
  // at the file system.
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The test includes size() itself; a path ending in '/' then yields one last empty part, which
  // is skipped.
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(start, end - start);
    if (part == "..") {
      // A ".." at the root has nothing to remove and is dropped. "/a/b/../c" pushes a and b, pops
      // b and pushes c, giving "/a/c".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  std::string absolute;
  for (const std::string &part : parts) absolute += '/' + part;
  // When no part is left, as for "/..", the result is the root.
  if (absolute.empty()) absolute.push_back('/');
  if (absolute.size() > MaximumPathLength) return false;
  Result = absolute;
  return true;
}

bool IsSimpleFileName(const char *Name) {
  if (Name == nullptr || *Name == '\0') return false;
  std::string name(Name);
  if (name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos;
}
