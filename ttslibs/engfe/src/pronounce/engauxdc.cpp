// The auxiliary dictionaries: loading through the shared resources, parsing
// the edited text, sorting, merging and looking up.

#include "engfe/pronounce/engauxdc.h"
#include "engfe/pronounce/auxiliary_dictionary_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "engfe/module/english_front_end.h"
#include "module/engfe_resource_name.h"
#include "oslayer/regular_file.h"

namespace {

// Builds sorted dictionaries of words, optional one-character tags and pronunciations, and answers
// lookups by binary search. accessMergedAuxiliaryDictionary must run before has can find anything;
// it obtains a system and a custom dictionary, each from a shared resource, an image or the text,
// and merges them with custom entries winning. Elements are pairs of pointers, so the text or
// mapping behind them must outlive them. Entries stand at 1 to indexOfLastDictionaryElement - 1,
// between an empty sentinel and a "\xFF" one. Sorting, merging and lookup all rely on one order:
// word bytes as unsigned values, then tag.
constexpr uint32_t lookUpTrace = 0x8;
constexpr uint32_t loadingTrace = 0x400;
constexpr uint32_t elementTrace = 0x80000000;
const char* const resourceType = "EnglishFrontEnd.AuxiliaryDictionary";
const char sentinelWord[] = "\xFF";

// A tagged element stores a tab and the tag in front of its pronunciation: "\tVred" has tag V and
// pronunciation "red". A result of '\0' means untagged, and that value sorts before all tags.
char TagOf(const anAuxiliaryDictionaryElement& element) {
  return element.pronunciation[0] == '\t' ? element.pronunciation[1] : '\0';
}

const char* PronunciationOf(const anAuxiliaryDictionaryElement& element) {
  return element.pronunciation[0] == '\t' ? element.pronunciation + 2 : element.pronunciation;
}

void FreeAuxiliaryDictionaryResource(void* object, const aString*, const aString*) {
  delete static_cast<anAuxiliaryDictionaryResource*>(object);
}

// The two sentinels alone.
anAuxiliaryDictionaryResource* EmptyDictionary() {
  auto* dictionary = new anAuxiliaryDictionaryResource();
  dictionary->elements = {{"", ""}, {sentinelWord, ""}};
  // With the last index at 1 there is no entry between the sentinels, which is why other code
  // tests for an index below 2.
  dictionary->indexOfLastDictionaryElement = 1;
  return dictionary;
}

void TraceMergeEntry(uint32_t lastResult, uint32_t lastCustom, uint32_t lastSystem) {
  std::cerr << "[engauxdc.MergeDictionaries] Entered with LastResult = " << lastResult
            << "; LastLeft = " << lastCustom << "; LastRight = " << lastSystem << std::endl;
}
void TraceMergeExit(uint32_t lastResult) {
  std::cerr << "[engauxdc.MergeDictionaries] Exited with LastResult = " << lastResult << std::endl;
}

[[noreturn]] void RaiseFileFailure(anExceptionKind kind, uint16_t number, const char* text,
                                   std::string insert1, std::string insert2, std::string insert3,
                                   std::string insert4 = std::string(),
                                   std::string insert5 = std::string()) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE, std::move(insert1),
                             std::move(insert2), std::move(insert3), std::move(insert4),
                             std::move(insert5)))
      .raise();
}

aMessage ValidEntriesMessage(const std::string& fileName, uint32_t count) {
  return aMessage(37203, informationSeverity,
                  "[engauxdc.accessAuxiliaryDictionary] Auxiliary dictionary file \"%(1)\" contains %(2) "
                  "valid entr%(3).",
                  TTS_HERE, fileName, UnsignedImage(count), count == 1 ? "y" : "ies");
}

aMessage SortedElementsMessage(uint32_t last) {
  return aMessage(37205, informationSeverity,
                  "[engauxdc.accessAuxiliaryDictionary] After sorting, the auxiliary dictionary resource "
                  "contains %(1) elements.",
                  TTS_HERE, UnsignedImage(last));
}

}  // namespace

anAuxiliaryDictionaryResource::anAuxiliaryDictionaryResource() = default;
anAuxiliaryDictionaryResource::~anAuxiliaryDictionaryResource() = default;

std::vector<anAuxiliaryDictionaryElement> anAuxiliaryDictionaryResource::allElements() const {
  // The index is that of the closing sentinel, so one more slot is needed. Only the pointer pairs
  // are copied; the characters stay with this resource.
  std::vector<anAuxiliaryDictionaryElement> all(static_cast<std::size_t>(indexOfLastDictionaryElement) + 1);
  for (uint32_t i = 0; i <= indexOfLastDictionaryElement; ++i) all[i] = element(i);
  return all;
}

std::vector<char> AuxiliaryDictionaryText(const char* bytes, std::size_t size) {
  std::vector<char> text(bytes, bytes + size);
  // BuildAuxiliaryDictionary expects exactly these three extra bytes and subtracts them again. The
  // line feed ends a last line that has none of its own.
  text.insert(text.end(), {'\n', static_cast<char>(0xFF), '\0'});
  return text;
}

namespace {

// The file's bytes followed by a line feed, 0xFF and a NUL.
std::vector<char> ReadDictionaryText(const aString& fileName, uint32_t size) {
  // Cleared first so that the number reported after a failure does not stem from an earlier call.
  errno = 0;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  std::FILE* file = OpenDataFile(fileName);
  if (file == nullptr) {
    const int error = errno;
    RaiseFileFailure(pathOpenError, 37201,
                     "[engauxdc.accessAuxiliaryDictionary] A request to open file \"%(1)\" for binary "
                     "input failed:  errno is %(2) (\"%(3)\").",
                     fileName.text(), SignedImage(error), std::strerror(error));
  }
  // Three bytes more than the file, for the terminators written below once the read has succeeded.
  std::vector<char> text(static_cast<std::size_t>(size) + 3);
  errno = 0;
  const std::size_t read = std::fread(text.data(), 1, size, file);
  // Saved before fclose, which may change errno. Closing before the length test also means the
  // failure path leaves no open file.
  const int error = errno;
  std::fclose(file);
  if (read != size)
    RaiseFileFailure(IOError, 37202,
                     "[engauxdc.accessAuxiliaryDictionary] A request to read %(1) characters from file "
                     "\"%(2)\" failed:  %(3) characters were read; errno is %(4) (\"%(5)\").",
                     UnsignedImage(size), fileName.text(), UnsignedImage(static_cast<uint32_t>(read)),
                     SignedImage(error), std::strerror(error));
  text[size] = '\n';
  text[size + 1] = static_cast<char>(0xFF);
  text[size + 2] = '\0';
  return text;
}

// One element per valid line of the edited text, in order.
void ParseAuxiliaryDictionaryLines(char* text, uint32_t count,
                                   std::vector<anAuxiliaryDictionaryElement>& elements) {
  // Ends a field at a space, a control character or NUL. The cast keeps bytes from 0x80 up inside
  // words where char is signed.
  auto below = [](char c) { return static_cast<unsigned char>(c) < '!'; };
  char* p = text;
  // Numbering from 1 leaves slot 0 to the opening sentinel. The caller must have sized elements
  // for count + 2.
  for (uint32_t line = 1; line <= count; ++line) {
    while (*p == ' ') ++p;
    char* word = p;
    while (!below(*p)) ++p;
    char tag = '\0';
    // The length test demands at least one letter before the '$', so "$V" alone is a word and not
    // a tag.
    if (p - word >= 3 && p[-2] == '$') {
      // The terminator goes over the '$', so the word ends before its tag. The byte after the tag
      // is left as it is, since the field prefix will use that space.
      p[-2] = '\0';
      tag = p[-1];
    } else {
      *p++ = '\0';
    }
    while (*p == ' ') ++p;
    char* field = p;
    if (tag != '\0') {
      // The prefix is written into the two bytes just before the pronunciation. In "read$V red"
      // the NUL is at 4 and the pronunciation at 7, so the tab lands on 5 and V on 6, giving
      // "\tVred". At least one space must separate the fields, or the tab would overwrite the
      // word's terminator.
      field = p - 2;
      field[0] = '\t';
      field[1] = tag;
    }
    while (!below(*p)) ++p;
    // Must be noted before the terminator is stored, because that store may overwrite the line
    // feed itself. Without it the skip below would run on and swallow the next line.
    const bool lineEnds = *p == '\n';
    *p++ = '\0';
    // Anything after the pronunciation is passed over up to the line feed, and the step after that
    // moves to the start of the next line.
    if (!lineEnds)
      while (*p != '\n') ++p;
    if (!lineEnds) ++p;
    // Both pointers lead into the text buffer, which must neither move nor be freed while the
    // element is in use.
    elements[line] = {word, field};
  }
}

// A spelling against an element's word, byte by byte as unsigned values,
// without measuring the word first.
int CompareWord(std::string_view spelling, const char* word) {
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    const auto left = static_cast<unsigned char>(spelling[i]);
    const auto right = static_cast<unsigned char>(word[i]);
    // The word ends here: the spelling is the longer one.
    if (right == 0) return 1;
    if (left != right) return left < right ? -1 : 1;
  }
  // All letters agreed, so the word is either equal or longer: "cat" against "cats" finds 's' at
  // index 3 and gives -1. The order must match that of strcmp in
  // CompareAuxiliaryDictionaryElements, or the binary search in has would miss entries.
  return word[spelling.size()] == '\0' ? 0 : -1;
}

}  // namespace

// The pronunciation takes no part, so two elements with the same word and tag are equal even if
// they sound different. Untagged elements come first among those of one word, and has depends on
// that.
int CompareAuxiliaryDictionaryElements(const anAuxiliaryDictionaryElement& left,
                                       const anAuxiliaryDictionaryElement& right) {
  if (const int words = std::strcmp(left.word, right.word); words != 0) return words;
  return static_cast<int>(static_cast<unsigned char>(TagOf(left))) -
         static_cast<int>(static_cast<unsigned char>(TagOf(right)));
}

engauxdc::engauxdc(anEnglishFrontEnd& frontEnd, const aString&, const aString&)
    : frontEndField(frontEnd) {}

engauxdc::~engauxdc() = default;

void engauxdc::accessMergedAuxiliaryDictionary(const aString& supplementalSystemDictionaryFile,
                                               const aString& customUserDictionaryFile) {
  const aString systemName = SharedResourceName(supplementalSystemDictionaryFile);
  // An absent custom file gives an empty name, so the merged name then ends in "*".
  const aString customName =
      customUserDictionaryFile.isEmpty() ? aString() : SharedResourceName(customUserDictionaryFile);
  // The merge is shared under both names together, so a different custom file leads to a different
  // resource.
  const aString merged = systemName + aString("*") + customName;
  mergedHandleField.create(aString(resourceType), merged);
  const bool trace = (frontEndField.debugFlags & loadingTrace) != 0;
  if (trace)
    std::cerr << "[engauxdc.accessMergedAuxiliaryDictionary] Entered for \""
              << supplementalSystemDictionaryFile.text() << "\" and \"" << customUserDictionaryFile.text()
              << "\"." << std::endl;
  bool built = false;
  mergedField = static_cast<const anAuxiliaryDictionaryResource*>(mergedHandleField.acquireOrBuild(
      [&] {
        // The two source dictionaries are acquired only when the merge has to be built. If the
        // merged resource already exists, this lambda does not run.
        systemHandleField.create(aString(resourceType), systemName);
        const anAuxiliaryDictionaryResource* system =
            accessAuxiliaryDictionary(supplementalSystemDictionaryFile, false, systemHandleField);
        // The leading "*" keeps the custom resource apart from a system resource for the same
        // file. A custom file that cannot be accessed yields an empty dictionary, and under a
        // common name that could be served where a system dictionary must fail instead.
        customHandleField.create(aString(resourceType), aString("*") + customName);
        const anAuxiliaryDictionaryResource* custom =
            accessAuxiliaryDictionary(customUserDictionaryFile, true, customHandleField);
        built = true;
        auto* result = new anAuxiliaryDictionaryResource();
        if (custom->indexOfLastDictionaryElement < 2) {
          // Without custom entries the merge is the system dictionary
          // itself (their sentinels are alike): its elements are used, not
          // copied.
          if (trace) TraceMergeEntry(result->indexOfLastDictionaryElement, custom->indexOfLastDictionaryElement,
                                     system->indexOfLastDictionaryElement);
          // The system resource must therefore outlive this result, which owns no elements of its
          // own.
          result->entriesOf = system;
          result->indexOfLastDictionaryElement = system->indexOfLastDictionaryElement;
          if (trace) TraceMergeExit(result->indexOfLastDictionaryElement);
          return result;
        }
        // The merged elements still point into the text of the two source dictionaries, so those
        // must stay alive as well.
        MergeDictionaries(trace, result->elements, result->indexOfLastDictionaryElement, custom->allElements(),
                          custom->indexOfLastDictionaryElement, system->allElements(),
                          system->indexOfLastDictionaryElement);
        return result;
      },
      FreeAuxiliaryDictionaryResource));
  if (trace)
    std::cerr << "[engauxdc.accessMergedAuxiliaryDictionary] The merged auxiliary dictionary file "
                 "information\n   was obtained "
              << (built ? "by creating the shared resource:" : "from the shared resource:")
              << "\n   indexOfLastDictionaryElement is " << mergedField->indexOfLastDictionaryElement
              << "." << std::endl;
  // Prints both sentinels too, since the range runs from 0 up to and including the last index.
  if ((frontEndField.debugFlags & elementTrace) != 0)
    for (uint32_t i = 0; i <= mergedField->indexOfLastDictionaryElement; ++i) {
      const anAuxiliaryDictionaryElement element = mergedField->element(i);
      std::cerr << "   element[" << i << "] is {word = \"" << element.word << "\"";
      if (TagOf(element) != '\0')
        std::cerr << "; tag = " << TagOf(element);
      else
        std::cerr << " [untagged]";
      std::cerr << "; pronunciation = /" << PronunciationOf(element) << "/}." << std::endl;
    }
}

const anAuxiliaryDictionaryResource* engauxdc::accessAuxiliaryDictionary(
    const aString& fileName, bool ignoreInaccessibleFile, aReadOnlySharedResource& handle) {
  aMessageList* messages = frontEndField.messageListField;
  const bool trace = (frontEndField.debugFlags & loadingTrace) != 0;
  if (trace)
    std::cerr << "[engauxdc.accessAuxiliaryDictionary] Entered for file \"" << fileName.text()
              << "\"; IgnoreInaccessibleFile is " << BoolImage(ignoreInaccessibleFile) << std::endl;
  // Keeps this value if the builder does not run; each path inside the builder replaces it.
  const char* source = "from the shared resource";
  const auto* dictionary = static_cast<const anAuxiliaryDictionaryResource*>(handle.acquireOrBuild(
      [&]() -> anAuxiliaryDictionaryResource* {
        // No custom dictionary named: empty without asking for the size of
        // no file (a throw costs more than the rest of a start).
        if (ignoreInaccessibleFile && fileName.isEmpty()) {
          source = "by creating an empty dictionary";
          return EmptyDictionary();
        }
        uint32_t size = 0;
        try {
          // Only the size query is covered by the try block. A custom file whose size is known but
          // which cannot be opened or read still raises from ReadDictionaryText.
          size = FileSize(fileName);
        } catch (const anException&) {
          // A system dictionary is required, so its failure goes on to the caller; a custom one is
          // replaced by an empty dictionary.
          if (!ignoreInaccessibleFile) throw;
          if (!fileName.isEmpty() && messages != nullptr)
            messages->addMessage(aMessage(
                37228, warningSeverity,
                "[engauxdc.accessAuxiliaryDictionary] The custom user dictionary file \"%(1)\" "
                "could not be accessed; an empty custom user dictionary is used.",
                TTS_HERE, fileName.text()));
          source = "by creating an empty dictionary";
          return EmptyDictionary();
        }
        // A null result means that no usable image was found, and the text is then parsed.
        if (anAuxiliaryDictionaryResource* image = readImage(fileName, size)) {
          source = "from the file's image";
          return image;
        }
        source = "by reading the file";
        return buildDictionary(ReadDictionaryText(fileName, size), fileName.text());
      },
      FreeAuxiliaryDictionaryResource));
  if (trace)
    std::cerr << "[engauxdc.accessAuxiliaryDictionary] The dictionary was obtained " << source << "; "
              << dictionary->indexOfLastDictionaryElement + 1 << " elements." << std::endl;
  return dictionary;
}

// Edits, parses and sorts the text into a new dictionary that the caller owns. The text must end
// with the three bytes that AuxiliaryDictionaryText and ReadDictionaryText add, because they are
// subtracted from its size without a check.
anAuxiliaryDictionaryResource* BuildAuxiliaryDictionary(std::vector<char> text, const std::string& fileName,
                                                        const anAuxiliaryDictionarySyntax& syntax,
                                                        const anAuxiliaryDictionaryReport& report,
                                                        uint32_t* validLines) {
  aMessageList* messages = report.messages;
  auto dictionary = std::make_unique<anAuxiliaryDictionaryResource>();
  // The text moves into the dictionary before parsing, so the pointers that parsing stores refer
  // to the buffer that stays.
  dictionary->text = std::move(text);
  const auto size = static_cast<uint32_t>(dictionary->text.size() - 3);
  // The length passed includes the added line feed but not the 0xFF and NUL after it.
  const uint32_t count = EditAuxiliaryDictionaryLines(dictionary->text.data(), size + 1, fileName, syntax, messages);
  // Counts the lines before duplicates are removed, so it can exceed the number of entries in the
  // finished dictionary.
  if (validLines != nullptr) *validLines = count;
  const bool verbose = report.verbose && messages != nullptr;
  if (verbose) messages->addMessage(ValidEntriesMessage(fileName, count));
  if (count == 0 && messages != nullptr)
    messages->addMessage(aMessage(
        37204, warningSeverity,
        "[engauxdc.accessAuxiliaryDictionary] Auxiliary dictionary file \"%(1)\" contains no "
        "valid entries.",
        TTS_HERE, fileName));
  // Two more than the entries, for the sentinels: 3 valid lines give 5 elements and a last index
  // of 4.
  dictionary->elements.resize(static_cast<std::size_t>(count) + 2);
  dictionary->elements.front() = {"", ""};
  dictionary->elements.back() = {sentinelWord, ""};
  dictionary->indexOfLastDictionaryElement = count + 1;
  ParseAuxiliaryDictionaryLines(dictionary->text.data(), count, dictionary->elements);
  SortAuxiliaryDictionary(dictionary->elements, dictionary->indexOfLastDictionaryElement, report);
  if (verbose) messages->addMessage(SortedElementsMessage(dictionary->indexOfLastDictionaryElement));
  return dictionary.release();
}

// Removes duplicates and sorts only if needed. The first pass drops equal neighbours and notes
// whether any pair is out of order; if so, the entries are sorted and a second pass drops the
// duplicates that sorting has brought together. On return last is the closing sentinel's new index
// and the vector has last + 1 elements.
void SortAuxiliaryDictionary(std::vector<anAuxiliaryDictionaryElement>& elements, uint32_t& last,
                             const anAuxiliaryDictionaryReport& report) {
  if (last < 2) return;
  aMessageList* messages = report.messages;
  for (;;) {
    // One comparison per pair; the kept elements move down in place.
    bool sorted = true;
    uint32_t kept = 1;
    for (uint32_t i = 1; i < last; ++i) {
      // The last entry is not compared with the sentinel; -1 simply keeps it. A word that begins
      // with 0xFF could otherwise seem to be out of order.
      const int order = i + 1 < last ? CompareAuxiliaryDictionaryElements(elements[i], elements[i + 1]) : -1;
      if (order == 0) {
        if (messages != nullptr) {
          const char tag = TagOf(elements[i]);
          messages->addMessage(
              tag != '\0'
                  ? aMessage(37226, warningSeverity,
                             "[engauxdc.sortDictionary] The entry with word \"%(1)\" and tag %(2) has "
                             "the same word and tag as  a previous entry; it has been therefore been "
                             "deleted.",
                             TTS_HERE, elements[i].word, CharacterImage(tag))
                  : aMessage(37227, warningSeverity,
                             "[engauxdc.sortDictionary] The entry with word \"%(1)\" has the same word "
                             "as a previous entry; it has therefore been deleted.",
                             TTS_HERE, elements[i].word));
        }
        // Skipping element i keeps its later neighbour. For A, A, B with last = 4, the second A
        // moves to 1, B to 2 and the sentinel to 3.
        continue;
      }
      if (order > 0) sorted = false;
      elements[kept++] = elements[i];
    }
    elements[kept] = elements[last];
    elements.resize(static_cast<std::size_t>(kept) + 1);
    last = kept;
    if (sorted) return;
    if (report.sortTrace)
      std::cerr << "[engauxdc.SortDictionary] The auxiliary dictionary was not in sort; it will be "
                   "sorted."
                << std::endl;
    // Only the entries: a word beginning with 0xFF must not pass the sentinel.
    std::sort(elements.begin() + 1, elements.begin() + last,
              [](const anAuxiliaryDictionaryElement& a, const anAuxiliaryDictionaryElement& b) {
                return CompareAuxiliaryDictionaryElements(a, b) < 0;
              });
  }
}

// Tracing of the sort follows the lookup bit 0x8, not the loading bit that the access methods
// test.
anAuxiliaryDictionaryReport engauxdc::report() const {
  return {frontEndField.messageListField, frontEndField.verboseField,
          (frontEndField.debugFlags & lookUpTrace) != 0};
}

// Returns a dictionary that reads straight from a mapped image, or null if the text has to be
// parsed instead. A missing or outdated image gives null silently; a damaged one also adds a
// warning.
anAuxiliaryDictionaryResource* engauxdc::readImage(const aString& fileName, uint32_t size) {
  const std::string imageName = TextImageName(fileName.text());
  auto mapping = std::make_unique<aReadOnlyMapping>();
  // An empty text has no entries (37204), so it never has an image. A pipe,
  // folder or device in the image's place is refused like any data file's.
  if (size == 0) return nullptr;
  if (!mapping->open(imageName)) return nullptr;
  // Damage is told apart from an image of another text or syntax before
  // the text is hashed; either way the text is read as if there were none.
  anAuxiliaryDictionaryImageView view;
  std::string problem;
  if (!ReadAuxiliaryDictionaryImage(mapping->data(), mapping->size(), view, problem, ImageIsAsWritten(*mapping))) {
    if (frontEndField.messageListField != nullptr)
      frontEndField.messageListField->addMessage(aMessage(
          37230, warningSeverity,
          "[engauxdc.accessAuxiliaryDictionary] The image \"%(1)\" of the auxiliary dictionary file "
          "\"%(2)\" is damaged (%(3)); the file itself is read.",
          TTS_HERE, imageName, fileName.text(), problem));
    return nullptr;
  }
  // The stamp's size and the syntax are compared first because they cost nothing.
  // TextMatchesStamp, which has to go through the text, runs only when both agree.
  if (view.textStamp.size != size || !(view.syntax == syntax()) || !TextMatchesStamp(fileName.text(), view.textStamp))
    return nullptr;
  const anAuxiliaryDictionaryReport messages = report();
  if (messages.verbose && messages.messages != nullptr) {
    // The same two messages that parsing the text gives, so verbose output does not depend on the
    // source. Warnings about duplicates come only from sorting, so they do not appear on this
    // path.
    messages.messages->addMessage(ValidEntriesMessage(fileName.text(), view.validLines));
    messages.messages->addMessage(SortedElementsMessage(view.last));
  }
  auto dictionary = std::make_unique<anAuxiliaryDictionaryResource>();
  dictionary->indexOfLastDictionaryElement = view.last;
  dictionary->imageText = view.text;
  dictionary->imageTextSize = view.textSize;
  dictionary->imageOffsets = view.offsets;
  // The text and offsets set above point into the mapping, so the dictionary has to own it. Moving
  // the unique_ptr leaves the mapped addresses unchanged.
  dictionary->mapping = std::move(mapping);
  return dictionary.release();
}

anAuxiliaryDictionaryResource* engauxdc::buildDictionary(std::vector<char> text, const std::string& fileName) {
  return BuildAuxiliaryDictionary(std::move(text), fileName, syntax(), report());
}

void engauxdc::sortDictionary(std::vector<anAuxiliaryDictionaryElement>& elements, uint32_t& last) {
  SortAuxiliaryDictionary(elements, last, report());
}

// Merges two lists that must already be sorted and free of duplicates. The result must be neither
// of the inputs, since it is emptied first.
void engauxdc::MergeDictionaries(bool trace, std::vector<anAuxiliaryDictionaryElement>& result,
                                 uint32_t& lastResult,
                                 const std::vector<anAuxiliaryDictionaryElement>& custom,
                                 uint32_t lastCustom,
                                 const std::vector<anAuxiliaryDictionaryElement>& system,
                                 uint32_t lastSystem) {
  if (trace) TraceMergeEntry(lastResult, lastCustom, lastSystem);
  result.clear();
  // Enough for the case without common entries. With last indexes 3 and 5 there are 2 and 4
  // entries, and two sentinels make 8, which is 3 + 5.
  result.reserve(static_cast<std::size_t>(lastCustom) + lastSystem);
  result.push_back(custom[0]);
  uint32_t left = 1;
  uint32_t right = 1;
  while (left < lastCustom || right < lastSystem) {
    // A list that has run out is recognised by its index, not by comparing its sentinel, so words
    // that begin with 0xFF are merged properly too.
    const int order = left == lastCustom   ? 1
                      : right == lastSystem ? -1
                                            : CompareAuxiliaryDictionaryElements(custom[left], system[right]);
    if (order < 0) {
      result.push_back(custom[left++]);
    } else if (order > 0) {
      result.push_back(system[right++]);
    } else {
      // The custom entry replaces the system one.
      result.push_back(custom[left++]);
      ++right;
    }
  }
  result.push_back(custom[lastCustom]);
  lastResult = static_cast<uint32_t>(result.size() - 1);
  if (trace) TraceMergeExit(lastResult);
}

bool engauxdc::has(std::string_view spelling, char LLCTag, std::string& pronunciation) const {
  const bool trace = (frontEndField.debugFlags & lookUpTrace) != 0;
  // Emptied before any test, so a false return leaves no old pronunciation behind. The spelling
  // must not be a view of this string.
  pronunciation.clear();
  if (trace)
    std::cerr << "[engauxdc.has] Searching for \"" << spelling
              << "\" in the merged auxiliary dictionary; LLCTag is " << LLCTag << std::endl;
  if (mergedField == nullptr || mergedField->indexOfLastDictionaryElement < 2) {
    if (trace) std::cerr << "[engauxdc.has] The merged auxiliary dictionary is empty." << std::endl;
    return false;
  }
  const anAuxiliaryDictionaryResource& merged = *mergedField;
  // The run of elements whose word is the spelling: [first, end).
  auto bound = [&](bool after) {
    uint32_t low = 1;
    uint32_t high = merged.indexOfLastDictionaryElement;
    while (low < high) {
      const uint32_t middle = low + (high - low) / 2;
      const int order = CompareWord(spelling, merged.element(middle).word);
      if (order > 0 || (after && order == 0))
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  };
  const uint32_t first = bound(false);
  const uint32_t end = bound(true);
  // Only elements out of order (a damaged image's text) put the run's end
  // before its start.
  if (end <= first) {
    if (trace)
      std::cerr << "[engauxdc.has] Failure:  no merged auxiliary dictionary element has the spelling \""
                << spelling << "\"." << std::endl;
    return false;
  }
  // Untagged sorts first, so a tag on the first element means that the whole run is tagged.
  const bool onlyTagged = TagOf(merged.element(first)) != '\0';
  auto answer = [&](uint32_t index, const char* rule) {
    pronunciation = PronunciationOf(merged.element(index));
    if (trace)
      std::cerr << "[engauxdc.has] Success [rule " << rule << "]:  element " << index
                << " has the pronunciation \"" << pronunciation << "\"." << std::endl;
    return true;
  };
  // A single untagged entry answers for any requested tag, so no search by tag is needed.
  if (end - first == 1 && !onlyTagged) return answer(first, "3");
  if (LLCTag != NoLLCTag) {
    // The index is lowered inside the loop, so the unsigned value never goes below first. For a
    // run at 10 to 12 with end 13, the elements tested are 12, 11 and 10.
    for (uint32_t index = end; index != first;) {
      --index;
      if (TagOf(merged.element(index)) == LLCTag) {
        pronunciation = PronunciationOf(merged.element(index));
        if (trace)
          std::cerr << "[engauxdc.has] Success [rule 1/2]:  element " << index << " with tag " << LLCTag
                    << " has the pronunciation \"" << pronunciation << "\"." << std::endl;
        return true;
      }
    }
  }
  // Tagged forms are never used as a substitute: if a word has only N and V, a request without a
  // tag or with another tag fails.
  if (onlyTagged) {
    if (trace) {
      if (LLCTag == NoLLCTag)
        std::cerr << "[engauxdc.has] Failure [rule 2]:  LLCTag is NoLLCTag and only tagged forms exist."
                  << std::endl;
      else
        std::cerr << "[engauxdc.has] Failure [rule 2]:  No element has a tag of " << LLCTag << std::endl;
    }
    return false;
  }
  // No tag was asked for or none matched, so the untagged element at the head of the run is used.
  return answer(first, "1");
}
