#pragma once
// Pronunciation of the English front end. So far: the speak.m table, shared
// by every front end of the process, its look-up and spelling a word letter
// by letter. The method cascade and the letter-to-sound rules join later.

#include <memory>
#include <string>
#include <string_view>

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"
#include "engfe/speakm_table.h"

class anEnglishFrontEnd;
class aPhonemeInventory;

class engartic {
 public:
  engartic(anEnglishFrontEnd& frontEnd, aPhonemeInventory* inventory, const aString& speakMFile);
  engartic(const engartic&) = delete;
  engartic& operator=(const engartic&) = delete;

  // Binds the process's table for the file, reading it when no front end
  // has yet (37135 to 37141, 37155).
  void initializeSpeakMFile(const aString& fileName);
  // Appends the value of key to out; false (out unchanged) when there is none.
  bool searchSpeakMFile(std::string_view key, std::string& out) const;
  // The word's letters named one by one, joined by "-*-"; converted to the
  // American alphabet for American English.
  std::string spelling(std::string_view word) const;

 private:
  anEnglishFrontEnd& frontEndField;
  std::unique_ptr<aReadOnlySharedResource> speakMHandleField;
  const aSpeakMFileInformation* speakMField = nullptr;
};

// Letter-to-sound codes to the American alphabet; a code without a symbol
// ends the text there. Then each stress mark moves in front of the symbol
// before it, and a "^" not so moved becomes "&".
void ConvertToAmericanAlphabet(std::string& text);
