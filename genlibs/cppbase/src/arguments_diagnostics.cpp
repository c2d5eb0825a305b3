// The processor's messages: checking a descriptor table, and the Command
// Line Errors it reports about the arguments.

#include <cstring>

#include "cppbase/arguments_processor.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"

// Two kinds of fault are handled in different ways here. A mistake in the program's own descriptor
// table is fatal: validateDescriptor walks the table entry by entry and raises a descriptorError
// at the first rule broken. A mistake in the user's arguments is put into a message by one of the
// diagnose functions and handed to report. Those functions take token numbers and texts mostly
// from currentItemIndexField (the token that opened the item) and currentTokenIndexField, so both
// must be up to date before a call. The ambiguity message also relies on the ascending keyword
// order that validateDescriptor enforces.
static const char sourceFile[] = "progargs";
// Serves both as the set tested in validateDescriptor and as the set quoted in message 15622, so a
// change here alters the rule and its explanation together. It has no upper-case letters because
// keywords are stored in lower case, while user tokens are compared ignoring case.
static const char keywordCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789-_";

// Joins the names as an English list: one name gives "a", two give "a" and "b", three give "a",
// "b", and "c". An empty vector gives an empty string.
std::string QuotedNameList(const std::vector<std::string> &Names) {
  std::string list;
  for (std::size_t i = 0; i < Names.size(); ++i) {
    // The separator goes in front of each name but the first. With three names, i = 1 gets a plain
    // comma and i = 2, the last, gets the comma with "and"; exactly two names get "and" without a
    // comma.
    if (i > 0) list += Names.size() == 2 ? " and " : (i + 1 == Names.size() ? ", and " : ", ");
    list += '"' + Names[i] + '"';
  }
  return list;
}

// Line comes from the caller's __LINE__, so the message points at the check that failed and not at
// this helper. Inserts 1 and 2 are fixed as the entry index, counted from 0, and the table
// address; a check supplies 3 and 4 only when its text uses them.
[[noreturn]] static void RaiseDescriptorError(std::uint16_t Number, std::uint32_t Line, const char *Text,
                                              std::uint32_t Entry, const aProgramArgumentsDescriptor *Table,
                                              std::string Insert3 = std::string(),
                                              std::string Insert4 = std::string()) {
  anException(descriptorError, aMessage(Number, fatalErrorSeverity, Text, sourceFile, Line, UnsignedImage(Entry),
                                        AddressImage(Table), std::move(Insert3), std::move(Insert4)))
      .raise();
}

// Returns the address of the end entry, so the result minus Descriptor is the number of keywords.
// The checks run in an order that lets later ones rely on earlier ones.
const aProgramArgumentsDescriptor *
aProgramArgumentsProcessor::validateDescriptor(const aProgramArgumentsDescriptor *Descriptor) {
  // Raised directly as a NULLError, because there is no entry or table address yet for
  // RaiseDescriptorError to name.
  if (Descriptor == nullptr)
    anException(NULLError, aMessage(15616, fatalErrorSeverity, "[validateDescriptor] Descriptor is NULL.", sourceFile,
                                    __LINE__))
        .raise();
  // The loop has no bound of its own: only an end entry or a raised error stops it, so every table
  // must close with a null or empty keyword.
  for (std::uint32_t index = 0;; ++index) {
    const aProgramArgumentsDescriptor &entry = Descriptor[index];
    const char *keyword = entry.keyword;
    // Must come before the other tests, which read characters of keyword. Null and "" both mark
    // the end.
    if (keyword == nullptr || keyword[0] == '\0') {
      // Value is a 32-bit number, but the message speaks of NULL, so it is widened to pointer size
      // and printed as an address.
      if (entry.value != 0)
        RaiseDescriptorError(15624, __LINE__,
                             "[validateDescriptor] Entry %(1) of the program arguments descriptor table (at address "
                             "%(2)) is an empty string, marking the end of the table, but its value field,which is "
                             "required to be NULL, is instead %(3).",
                             index, Descriptor,
                             AddressImage(reinterpret_cast<const void *>(static_cast<std::uintptr_t>(entry.value))));
      if (entry.option != nullptr)
        RaiseDescriptorError(15625, __LINE__,
                             "[validateDescriptor] Entry %(1) of the program arguments descriptor table (at address "
                             "%(2)) is an empty string, marking the end of the table, but its object field, which is "
                             "required to be NULL, is instead %(3).",
                             index, Descriptor, AddressImage(entry.option));
      return &entry;
    }
    if (keyword[0] != '-')
      RaiseDescriptorError(15617, __LINE__,
                           "[validateDescriptor] Entry  %(1) of the program arguments descriptor table (at address "
                           "%(2)) has the non-empty keyword field \"%(3)\"; it must begin with a hyphen.",
                           index, Descriptor, keyword);
    // Reading keyword[1] is valid because the test above found a hyphen at position 0. This
    // refuses a keyword that is only "-", which in an argument list ends the list.
    if (keyword[1] == '\0')
      RaiseDescriptorError(15618, __LINE__,
                           "[validateDescriptor] Entry %(1) of the program arguments descriptor table (at address "
                           "%(2)) has the non-empty keyword field \"%(3)\"; it must begin with a hyphen and continue "
                           "with one or more lower-case letters, digits, hyphens, and underscores.",
                           index, Descriptor, keyword);
    // Only the exact word is reserved, since it announces a path name in the arguments; "-paths"
    // would pass.
    if (std::strcmp(keyword, "-path") == 0)
      RaiseDescriptorError(15619, __LINE__,
                           "[validateDescriptor] Entry %(1) of the program arguments descriptor table (at address "
                           "%(2)) has the non-empty keyword field \"-path\"; the \"-path\" keyword is reserved and "
                           "must not appear in the program arguments descriptor table.",
                           index, Descriptor);
    // Strictly ascending byte order, so a duplicate (strcmp gives 0) fails like a misplaced entry.
    // "-ab" after "-a" is accepted. The order keeps keywords with a common beginning next to each
    // other.
    if (index > 0 && std::strcmp(keyword, Descriptor[index - 1].keyword) <= 0)
      RaiseDescriptorError(15620, __LINE__,
                           "[validateDescriptor] Entry %(1) of the program arguments descriptor table (at address "
                           "%(2)) has the non-empty keyword field \"%(3)\", while the preceding entry has the "
                           "non-empty keyword field \"%(4)\".  Each entry in the table must be distinct from, and "
                           "lexicographically greater than, the preceding entry.",
                           index, Descriptor, keyword, Descriptor[index - 1].keyword);
    // strspn counts the leading allowed characters and equals the full length only if all are
    // allowed: for "-rate%x" it gives 4 against a length of 6, so the entry is refused.
    if (std::strspn(keyword + 1, keywordCharacters) != std::strlen(keyword + 1))
      RaiseDescriptorError(15622, __LINE__,
                           "[validateDescriptor] Entry %(1) of the program arguments descriptor table (at address "
                           "%(2)) has the keyword field \"%(3)\".  Only characters from the character set \"%(4)\" "
                           "may appear in the keyword field of a descriptor entry.  In particular, upper-case letters "
                           "are not allowed.",
                           index, Descriptor, keyword, keywordCharacters);
    // Digits are allowed characters, so a keyword such as "-5" gets through the tests above; as an
    // argument it could not be told from a negative number.
    if (isRealNumber(keyword))
      RaiseDescriptorError(15621, __LINE__,
                           "[validateDescriptor] Entry %(1) of the program arguments descriptor table (at address "
                           "%(2)) has the keyword field \"%(3)\".  This keyword has the same form as a real number "
                           "token and is therefore not allowed to be defined as a keyword.",
                           index, Descriptor, keyword);
    if (entry.option == nullptr)
      RaiseDescriptorError(15623, __LINE__,
                           "[validateDescriptor] Entry %(1) of the program arguments descriptor table (at address "
                           "%(2)) has has the keyword field %(3) and an object field of NULL.  Only the final table "
                           "entry may validly have NULL specified for the object field.",
                           index, Descriptor, StringImage(keyword));
  }
}

// Match must be the first of at least two neighbouring entries that begin with Token, as Match[0]
// and Match[1] are taken without a test.
void aProgramArgumentsProcessor::diagnoseAmbiguousKeyword(const aProgramArgumentsDescriptor *Match,
                                                          const char *Token) {
  std::size_t n = std::strlen(Token);
  std::vector<std::string> keywords{Match[0].keyword, Match[1].keyword};
  // Collects the remaining candidates and stops at the end entry or the first keyword without the
  // prefix. For "-S" and the keywords "-save", "-speed", "-start", "-text", it adds "-start" and
  // stops at "-text". Stopping there misses nothing because the table is sorted.
  for (const aProgramArgumentsDescriptor *entry = Match + 2;
       entry->keyword != nullptr && entry->keyword[0] != '\0' && std::strlen(entry->keyword) >= n &&
       CompareIgnoringCaseN(entry->keyword, Token, static_cast<long>(n)) == 0;
       ++entry)
    keywords.push_back(entry->keyword);
  report(aMessage(15603, errorSeverity,
                  "[diagnoseAmbiguousKeyword] Command Line Error:  Token %(1) (\"%(2)\") is an ambiguous keyword "
                  "because it is an initial substring of the keywords {%(3)}, without being equal to any one of "
                  "them.  The keyword has therefore been ignored.",
                  sourceFile, __LINE__, UnsignedImage(currentTokenIndexField), Token, QuotedNameList(keywords)));
}

// The one message here with warning severity; the others about arguments are errors.
void aProgramArgumentsProcessor::diagnoseExtraneousHyphen() {
  report(aMessage(15604, warningSeverity,
                  "[diagnoseExtraneousHyphen] Command Line Error:  Token %(1) in the program arguments is a single "
                  "hyphen.  It was found where a keyword or a free-standing path name was expected.  A single hyphen "
                  "may validly appear only at the end of an argument list.  The token has therefore been ignored.",
                  sourceFile, __LINE__, UnsignedImage(currentTokenIndexField)));
}

// With "-path" as token 4 and the name as token 5, the item index is 4 and the token index 5, and
// both are quoted. Without the keyword the name stands alone and only the token index is used.
void aProgramArgumentsProcessor::diagnoseFreeStandingPathName(bool WithPathKeyword) {
  if (WithPathKeyword)
    report(aMessage(15605, errorSeverity,
                    "[diagnoseFreeStandingPathName] Command Line Error:  Tokens %(1) and %(2) in the program "
                    "arguments define the free-standing path name \"%(3) %(4)\".  The %(5) does not accept "
                    "free-standing path names as program arguments.  The tokens have therefore been ignored.",
                    sourceFile, __LINE__, UnsignedImage(currentItemIndexField), UnsignedImage(currentTokenIndexField),
                    token(currentItemIndexField), token(currentTokenIndexField), programNameField));
  else
    report(aMessage(15606, errorSeverity,
                    "[diagnoseFreeStandingPathName] Command Line Error:  Token %(1) in the program arguments defines "
                    "the free-standing path name \"%(2)\".  The %(3) does not accept free-standing path names as "
                    "program arguments.  The token has therefore been ignored.",
                    sourceFile, __LINE__, UnsignedImage(currentTokenIndexField), token(currentTokenIndexField),
                    programNameField));
}

// Only reports: it does not call the option's reset itself, so the caller must see to the default
// that the text says is back.
void aProgramArgumentsProcessor::diagnoseMissingArguments(std::uint32_t Accepted, std::uint32_t MinArguments,
                                                          std::uint32_t MaxArguments) {
  std::string keywordIndex = UnsignedImage(currentItemIndexField);
  std::string keyword = token(currentItemIndexField);
  // The current token must already lie beyond the list: at index 6, the list is said to end with
  // token 5.
  std::string lastToken = UnsignedImage(currentTokenIndexField - 1);
  static const char start[] = "[diagnoseMissingArguments] Command Line Error:  Token %(1) in the program arguments "
                              "is the keyword \"%(2)\", which requires ";
  static const char end[] = "The default value of this keyword has therefore been re-instated.";
  // The case of exactly one must be tested first, since 1 and 1 also satisfy the next condition
  // and would read "1 arguments". Counts 3 and 3 give 15608, 2 and 255 give 15609 ("2 or more"),
  // and 2 and 4 give 15610 ("from 2 to 4"). Insert 4 is the last token in 15608 and 15609 but the
  // maximum in 15610.
  if (MinArguments == MaxArguments && MinArguments == 1)
    report(aMessage(15607, errorSeverity,
                    std::string(start) + "one argument.  However, no arguments follow this keyword.  " + end,
                    sourceFile, __LINE__, keywordIndex, keyword));
  else if (MinArguments == MaxArguments || MaxArguments == UnboundedList)
    // The same sentence but for the count: "3 arguments" or "2 or more arguments".
    report(aMessage(MinArguments == MaxArguments ? 15608 : 15609, errorSeverity,
                    std::string(start) + (MinArguments == MaxArguments ? "%(3) arguments." : "%(3) or more arguments.") +
                        "  However, the argument list, which ends with token %(4), has %(5) argument(s).  " + end,
                    sourceFile, __LINE__, keywordIndex, keyword, UnsignedImage(MinArguments), lastToken,
                    UnsignedImage(Accepted)));
  else
    report(aMessage(15610, errorSeverity,
                    std::string(start) + "from %(3) to %(4) arguments.  However, the argument list has %(5) "
                                         "argument(s).  " +
                        end,
                    sourceFile, __LINE__, keywordIndex, keyword, UnsignedImage(MinArguments),
                    UnsignedImage(MaxArguments), UnsignedImage(Accepted)));
}

// The index is passed in instead of being read from the current-token field.
void aProgramArgumentsProcessor::diagnoseMissingPathName(std::uint32_t PathKeywordIndex) {
  report(aMessage(15611, errorSeverity,
                  "[diagnoseMissingPathName] Command Line Error:  Token %(1) in the program arguments is the "
                  "reserved \"-path\" keyword; it is also the last token in the program arguments.  The \"-path\" "
                  "keyword must always be followed by a path name token.  The token has therefore been ignored.",
                  sourceFile, __LINE__, UnsignedImage(PathKeywordIndex)));
}

// Token must be the text of the token at currentTokenIndexField, because the message pairs the
// two.
void aProgramArgumentsProcessor::diagnoseUnknownKeyword(const char *Token) {
  report(aMessage(15612, errorSeverity,
                  "[diagnoseUnknownKeyword] Command Line Error:  Token %(1) in the program arguments is \"%(2)\".  "
                  "This keyword is not defined for the %(3).  The token has therefore been ignored.",
                  sourceFile, __LINE__, UnsignedImage(currentTokenIndexField), Token, programNameField));
}
