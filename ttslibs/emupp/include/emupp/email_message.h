#pragma once
// One e-mail message: read line by line into message lines, then every line
// labelled by its form (headers, MIME boundaries and part headers, uuencoded
// data, forwarded parts, blank lines) with runs of other lines handed on as
// blocks.

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "emupp/text_region.h"
#include "fsm/fsm.h"

class anFsmMatcher;
class aSigBlockClassifier;

// The data block's rule machines and matchers a message uses (not owned).
struct aMessageResources {
  // Matcher slot numbers of the data block.
  enum aMatcherSlot : size_t {
    addressSlot = 3, mixedCaseSlot, subjectSlot, fromSlot, fromNameSlot, fromAddressSlot,
    dateSlot = 10, phoneSlot = 12, faxSlot, extensionSlot, emailSlot
  };

  const aLanguage* language = nullptr;
  FSM** grammar = nullptr;
  FSM** grammarRules = nullptr;
  // Matcher slots 3 to 15 of the data block, in slot order.
  anFsmMatcher* matchers[13] = {};
  aSigBlockClassifier* signatureClassifier = nullptr;

  anFsmMatcher* matcher(aMatcherSlot slot) const { return matchers[slot - 3]; }
};

// Length of a line's quotation prefix (" > ", ">", "AB> ", "AB>", also with
// ':', '|' or '@'), 0 when none. Letters before '>' go to initials (room for
// quoterInitialsSize characters) when it is not null.
constexpr size_t quoterInitialsSize = 128;
int32_t QuotePrefixLength(const char* text, char* initials);

class anEMAILMessage : public aTextElement {
 public:
  static constexpr int32_t longestMessage = 10000;  // input lines kept

  anEMAILMessage(const aRegionContext& context, const aMessageResources& resources);
  ~anEMAILMessage() override;

  // 1: all input read; 0: a "-~-~" line ended reading; -1: no memory.
  int initialParse(std::istream& input, bool trace);
  // False when a block's analysis failed.
  bool initialScan();

  // Stepping: advance picks the next child (parsing on the first call),
  // process rewrites it, renderStep writes it. True when the child written
  // is done.
  void advance() override;
  void process(int32_t flags) override;
  bool renderStep(std::ostream& stream);
  // Sender, date and subject announcements.
  void renderHeader();
  // Builds the element structure from the line labels; run by the first advance.
  virtual void parse();

  // Line processing flags.
  enum : int32_t {
    tableRowFlag = 1, itemNumberFlag = 2, noLineFeedFlag = 4, emailFlag = 8, phoneFlag = 16,
    faxFlag = 32
  };
  // A line rewritten into words interleaved with markup tags.
  std::string processLine(const char* text, int32_t flags);

  // Tabs expanded to the message's tab width.
  std::string transTabs(const std::string& text) const;
  // Every line of children [first, end) begins with a quotation prefix.
  bool isQuotedBlock(size_t first, size_t end) const;
  // Corrects the morning or afternoon letter of a spoken date by the hour
  // in the date text.
  static void fixMeridiem(const char* dateText, std::string& spoken);

  const aMessageResources& resources() const { return resourcesField; }
  // The work block's status record for machine operations.
  FSMStatus* status() const;

  uint16_t packetId = 0;
  int32_t depth = 0;
  int32_t tabWidth = 8;

 protected:
  // Labels the lines of one block by their content.
  virtual bool analyzeBlock(size_t first, size_t end, bool headerSeen, int32_t lineCount,
                            int32_t headerCount);
  // The rule of one matcher slot applied to a text: the best path's text,
  // or nothing when the rule gives no result.
  bool matchText(aMessageResources::aMatcherSlot slot, const char* text, std::string& out) const;

  aMessageResources resourcesField;

 private:
  void storeLine(const std::string& raw, const std::string& cooked, int32_t number);
  void parseHeader();
  void parseBody();
  // The core of an ordinary word, fragment by fragment.
  void writeFragments(std::string_view core, std::string& out);

  bool parsed = false;
  // What the context's cutAfterLine points to in the outermost message.
  int32_t cutAfterLineField = 0;
};
