#pragma once
// The walk of one escape pass over a sentence and its working state.

#include <cstdint>
#include <string_view>

#include "oldmlfe/mlesc.h"

class aMessageList;
class aTTSTree;

// A phrase line or prominence given for the minor phrase being read.
struct anOverrideSlot {
  int32_t value = 0;
  bool set = false;
  bool sticky = false;
};

enum anOverrideSlotIndex { baselineSlot, halfwaySlot, topSlot, iphraseProm1Slot, iphraseProm2Slot, wordProm1Slot, wordProm2Slot };

class anEscapeWalk {
 public:
  anEscapeWalk(mlfecds& stores, aMLCDSWord* first, int mode, const aTTSTree& tree, aMessageList& messages);
  void run();

 private:
  void track(aMLCDSWord* word);
  void completeMinor();
  void beginMinor();

  void engineEscape(aMLCDSWord* word, const char* text);
  void modeOneEscape(aMLCDSWord* word, char kind, const char* operand, const char* text);
  void modeTwoEscape(aMLCDSWord* word, char kind, const char* operand, const char* text);
  void accentEscape(aMLCDSWord* next, const char* operand, bool focus);
  void rateEscape(const char* operand);
  void toneEscape(aMLCDSAccent*& slot, const char* operand, const char* high, const char* low);
  void pauseEscape(const char* operand, const char* text);
  void genderEscape(const char* operand, const char* text);
  void phraseParameter(const char* operand);

  // Control tags, "\Name=value\" or "\Emp\".
  void controlTag(aMLCDSWord* word, const char* text);
  void characterTag(std::string_view value);
  void voiceTag(std::string_view value);
  void speedTag(std::string_view value);
  void partOfSpeechTag(aMLCDSWord* word, std::string_view value);
  void resetTag();

  aMLCDSAccent* newAccent(aMLCDSWord* word, const char* label, int32_t prominence);
  void deaccent(aMLCDSWord* word, bool clitic);
  void setRate(int32_t value);
  void warn(uint16_t number, const char* text);

  mlfecds& stores;
  aMLEscapeState& state;
  aMLCDSWord* first;
  int mode;
  aMessageList& messages;
  bool paraInitial;
  int32_t rate;
  int32_t pitchScaling;
  aMLCDSMinorPhrase* minor = nullptr;
  aMLCDSMajorPhrase* major = nullptr;
  anOverrideSlot slots[7];
};

// The first `length` characters of both texts equal, ignoring case.
bool SameIgnoringCase(std::string_view text, std::string_view keyword);
// The decimal number at the start of the text, saturated to 32 bits; none
// read gives false.
bool ReadDecimal(const char* text, int32_t& value);
