#pragma once
// The system parameters of the e-mail preprocessor: the texts it inserts
// into the rewritten message, one per tag, and the speaker definitions.

#include <array>
#include <cstddef>
#include <istream>
#include <string>

class aListOfSpeakers;
class aMessageList;

// The text tags, in the order of their texts.
enum aVAVParameterText : size_t {
  shortSilenceText, mediumSilenceText, longSilenceText, breakText, emphasisText, tblColumnText,
  ellipsisText, mimeText, fromText, dateText, subjectText, nonTextOpen0Text, nonTextOpen1Text,
  nonTextOpenRestText, nonTextCloseText, itemText, emoticonOpenText, emoticonCloseText,
  forwardedOpenText, forwardedCloseText, quotedOpenText, quotedCloseText, returnText, uuencodedText,
  asciiGraphicText, xaiffText, xwavText, sigNameText, sigEmailText, sigFaxText, sigPhoneText,
  sigWebText, sigPostalText, sigQuoteText, sigMiscText,
  // Said of a part that could not be decoded; not in older files.
  unreadableText,
  parameterTextCount
};

class anVAVSystemParameters {
 public:
  static const char* const tagNames[parameterTextCount];

  bool loaded = false;
  std::array<std::string, parameterTextCount> texts;

  const std::string& text(aVAVParameterText which) const { return texts[which]; }
};

// Reads parameter lines from a stream (fileName only names it in messages)
// into parameters and speakers. True when at least one speaker is defined;
// then the first speaker is made current. 35207 to 35209.
bool ReadSystemParameters(std::istream& input, const std::string& fileName,
                          anVAVSystemParameters& parameters, aListOfSpeakers& speakers,
                          aMessageList& messages);
