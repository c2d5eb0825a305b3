// An English front end set up on a kit folder as a channel would, and what
// it says for a word that no dictionary holds: the morphological
// pronouncer's word where it builds one, else the letter rules'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class aMessageList;
class anEnglishFrontEnd;
class engartic;

class aKitFrontEnd {
public:
  // Empty, with Failure saying why, when the first message of severity
  // Error or above comes or no English front end sets up. Options are
  // further front-end options ("-dfl", trace switches).
  static std::unique_ptr<aKitFrontEnd> SetUp(const std::string &Folder, std::string &Failure,
                                             const std::vector<std::string> &Options = {});
  ~aKitFrontEnd();
  anEnglishFrontEnd &english();
  // What the front end has reported so far.
  aMessageList &messages();

private:
  struct aParts;
  explicit aKitFrontEnd(std::unique_ptr<aParts> Parts);
  std::unique_ptr<aParts> parts;
};

struct anUnlistedWord {
  std::string rules;                // the letter rules' pronunciation
  std::string built;                // the pronouncer's, empty when it builds none
  std::vector<uint16_t> endings;    // the endings the pronouncer joined
  std::string compoundFirst;        // a compound's first part, empty for none
  int32_t score = 0;                // the built pronunciation's rating (lower is better)
  std::string parts;                // the built word's parts: "letters:score:class" joined by "+"
  const std::string &said() const { return built.empty() ? rules : built; }
};

// The word (lower-case letters) through the pronouncer and the letter rules;
// AsName: capitalised and tagged a proper noun, as the front end hands the
// pronouncer a word of a text that it takes for a name.
anUnlistedWord PronounceUnlisted(engartic &Pronunciation, const std::string &Word, bool AsName = false);
