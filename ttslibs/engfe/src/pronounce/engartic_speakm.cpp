// The speak.m table of the pronunciation unit: loading, look-up, spelling.

#include <array>
#include <iostream>

#include "cppbase/images.h"
#include "engfe/pronounce/engartic.h"
#include "engfe/module/english_front_end.h"
#include "common/frontend/latin1_character_classes.h"
#include "module/engfe_resource_name.h"

namespace {

// Loads the speak.m table as a shared resource, looks keys up in it, and spells words letter by
// letter from its entries. A spelling is collected in the table's own codes and, for American
// English, converted as a whole at the end. The look-ups depend on the table pointer that loading
// sets; while it is null, each search simply finds nothing.
constexpr uint32_t loadingTrace = 0x400;
constexpr uint32_t speakMTrace = 0x40;

// Undoes the "new" in initializeSpeakMFile; the resource holds the object as void*, so the type in
// this cast must match what is built there.
void FreeSpeakMFileInformation(void* object, const aString*, const aString*) {
  delete static_cast<aSpeakMFileInformation*>(object);
}

struct aCodeSymbol {
  unsigned char code;
  char symbol;
};

// Codes not listed (0x0D and 0x34 among them) end the converted text.
constexpr aCodeSymbol codeSymbols[] = {
    {0x01, '*'}, {0x02, 'E'}, {0x03, 'i'}, {0x04, 'e'}, {0x05, 'a'}, {0x06, 'o'}, {0x07, 'u'},
    {0x08, 'U'}, {0x09, '>'}, {0x0A, 'O'}, {0x0B, '^'}, {0x0C, 'R'}, {0x0E, 'I'}, {0x0F, 'Y'},
    {0x10, 'A'}, {0x11, 'W'}, {0x12, 'r'}, {0x13, 'l'}, {0x14, 'w'}, {0x15, 'y'}, {0x16, 'm'},
    {0x17, 'n'}, {0x18, 'r'}, {0x19, 'l'}, {0x1A, 'm'}, {0x1B, 'n'}, {0x1C, 'N'}, {0x1D, 'b'},
    {0x1E, 'd'}, {0x1F, 'g'}, {0x20, ' '}, {0x21, 't'}, {0x22, '"'}, {0x23, 'v'}, {0x24, 'D'},
    {0x25, 'z'}, {0x26, 'Z'}, {0x27, '\''}, {0x28, 'T'}, {0x29, 's'}, {0x2A, '*'}, {0x2B, 'h'},
    {0x2C, 'p'}, {0x2D, '-'}, {0x2E, 'k'}, {0x2F, 'J'}, {0x30, 'C'}, {0x31, 'S'}, {0x32, '%'},
    {0x33, 't'}, {0x35, 'k'}, {0x36, 'f'}, {0x37, 'p'}, {0x48, ' '}, {0x4D, ' '},
};

constexpr std::array<char, 256> CodeToAmericanTable() {
  // Zero-filled first, so codes without an entry keep the 0 that stops the conversion.
  std::array<char, 256> table{};
  for (const aCodeSymbol& entry : codeSymbols) table[entry.code] = entry.symbol;
  return table;
}

// Indexed by code; 0 ends the converted text.
constexpr std::array<char, 256> theCodeToAmericanTable = CodeToAmericanTable();

}  // namespace

// Must run only once on a text, since a second run would look the resulting symbols up as codes.
void ConvertToAmericanAlphabet(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast keeps bytes above 0x7F from becoming negative indexes where char is signed.
    const char symbol = theCodeToAmericanTable[static_cast<unsigned char>(text[i])];
    if (symbol == '\0') {
      text.resize(i);
      break;
    }
    text[i] = symbol;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i + 1 < text.size() && text[i + 1] == '"') {
      // The mark follows its vowel in the table's text but must precede it here. The extra step
      // then passes over the moved vowel, so a stressed "^" stays while an unstressed one becomes
      // "&": ^"t^ turns into "^t&.
      std::swap(text[i], text[i + 1]);
      ++i;
    } else if (text[i] == '^') {
      text[i] = '&';
    }
  }
}

// Does not load the speak.m table; initializeSpeakMFile has to be called for that.
engartic::engartic(anEnglishFrontEnd& frontEnd, aPhonemeInventory* inventory, const aString&)
    : frontEndField(frontEnd),
      inventoryField(inventory),
      pronouncerField(std::make_unique<aMorphologicalPronouncer>(frontEnd.debugFlags, frontEnd.messageListField,
                                                                 dictionariesField)) {}

engartic::~engartic() = default;

void engartic::initializeSpeakMFile(const aString& fileName) {
  const bool trace = (frontEndField.debugFlags & loadingTrace) != 0;
  if (trace)
    std::cerr << "[engartic.initializeSpeakMFile] Entered for file \"" << fileName.text() << "\"."
              << std::endl;
  speakMHandleField =
      std::make_unique<aReadOnlySharedResource>(aString("EnglishFrontEnd.SpeakMFile"),
                                                SharedResourceName(fileName));
  bool read = false;
  // The builder runs only when the resource has to be made, which is what "read" records. The
  // pointer is borrowed from the resource behind the handle and must not be deleted here.
  speakMField = static_cast<const aSpeakMFileInformation*>(speakMHandleField->acquireOrBuild(
      [&] {
        read = true;
        return new aSpeakMFileInformation(ReadSpeakMFile(fileName.text()));
      },
      FreeSpeakMFileInformation));
  if (trace)
    std::cerr << "[engartic.initializeSpeakMFile] The speak.m file information\n"
              << (read ? "   was obtained by reading the file:\n"
                       : "   was obtained from the shared resource:\n")
              << "   dgTableEntryCount is " << speakMField->dgTableEntryCount << ";\n"
              << "   dgStringTableSize is " << speakMField->dgStringTableSize << "." << std::endl;
}

bool engartic::searchSpeakMFile(std::string_view key, std::string& out) const {
  const bool trace = (frontEndField.debugFlags & speakMTrace) != 0;
  if (trace) std::cerr << "[engartic.searchSpeakMFile] Entered; In = \"" << key << "\"." << std::endl;
  const char* value = speakMField != nullptr ? speakMField->find(key) : nullptr;
  // Appends, so a caller can collect several entries; a failed search leaves the string as it was.
  if (value != nullptr) out += value;
  if (trace)
    std::cerr << "[engartic.searchSpeakMFile] Ended; Out = \"" << (value != nullptr ? value : "")
              << "\"." << std::endl;
  return value != nullptr;
}

std::string engartic::spelling(std::string_view word) const {
  std::string out;
  spelling(word, out);
  return out;
}

// The result is cleared before the word is read, so the word must not be a view of it.
void engartic::spelling(std::string_view word, std::string& out) const {
  out.clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char key[] = {'*', Latin1LowerCase(word[i])};
    // The key has no terminating null, hence the explicit length. A letter without an entry adds
    // nothing, but its separators remain.
    searchSpeakMFile(std::string_view(key, 2), out);
    if (i + 1 < word.size()) out += "-*-";
  }
  // The separators pass through the conversion unchanged, as "-" and "*" map to themselves. A code
  // without a symbol in one letter's entry cuts off the letters after it too. Other variants keep
  // the table's codes.
  if (frontEndField.EnglishVariant == AmericanEnglish) ConvertToAmericanAlphabet(out);
}
