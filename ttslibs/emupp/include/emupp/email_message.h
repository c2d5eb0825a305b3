#pragma once
// One e-mail message: read line by line into message lines, then every line
// labelled by its form (headers, MIME boundaries and part headers, uuencoded
// data, forwarded parts, blank lines) with runs of other lines handed on as
// blocks.

#include <cstdint>
#include <istream>
#include <string>

#include "emupp/text_region.h"
#include "fsm/fsm.h"

class anFsmMatcher;
class aSigBlockClassifier;

// The data block's rule machines and matchers a message uses (not owned).
struct aMessageResources {
  const aLanguage* language = nullptr;
  FSM** grammar = nullptr;
  FSM** grammarRules = nullptr;
  // Matcher slots 3 to 15 of the data block, in slot order.
  anFsmMatcher* matchers[13] = {};
  aSigBlockClassifier* signatureClassifier = nullptr;
};

class anEMAILMessage : public aTextElement {
 public:
  static constexpr int32_t longestMessage = 10000;  // input lines kept

  anEMAILMessage(const aRegionContext& context, const aMessageResources& resources);

  // 1: all input read; 0: a "-~-~" line ended reading; -1: no memory.
  int initialParse(std::istream& input, bool trace);
  // False when a block's analysis failed.
  bool initialScan();
  // Writes the next part of the message to stream; done once all is written.
  // For now the whole message at once: the cooked text of its lines.
  void renderStep(std::ostream& stream);

  uint16_t packetId = 0;
  int32_t depth = 0;
  int32_t tabWidth = 8;

 protected:
  // Labels the lines of one block by their content.
  virtual bool analyzeBlock(size_t first, size_t end, bool headerSeen, int32_t lineCount,
                            int32_t headerCount);

 private:
  void storeLine(const std::string& raw, const std::string& cooked, int32_t number);

  aMessageResources resourcesField;
};
