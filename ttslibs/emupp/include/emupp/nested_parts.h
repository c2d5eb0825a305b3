#pragma once
// Parts cut out of a message body: forwarded and quoted messages, read in
// the next voice and announced with their depth; runs of quoted lines; and
// non-text content (attachments, uuencoded data), announced, not read.

#include <cstdint>
#include <string>

#include "emupp/elements.h"
#include "emupp/email_message.h"

// A message nested in another: a forwarded one (depth in attribute 6) or a
// quoted one (attribute 7).
class aNestedMessage : public anEMAILMessage {
 public:
  static constexpr int32_t forwardedDepthAttribute = 6, quotedDepthAttribute = 7;

  aNestedMessage(bool quoted, int32_t depth, const aRegionContext& context,
                 const aMessageResources& resources);
  // The next voice and the announcement first; the previous voice back
  // after the last child.
  void render() override;
  bool quoted() const { return quotedField; }

 private:
  bool quotedField;
  bool popped = false;
};

class aForwardedEMAILMessage : public aNestedMessage {
 public:
  aForwardedEMAILMessage(int32_t depth, const aRegionContext& context,
                         const aMessageResources& resources)
      : aNestedMessage(false, depth, context, resources) {}
};

class aQuotedMessage : public aNestedMessage {
 public:
  aQuotedMessage(int32_t depth, const aRegionContext& context, const aMessageResources& resources)
      : aNestedMessage(true, depth, context, resources) {}
};

// "quoted": a run of quoted lines; split on its first advance into quoted
// messages and the lines between them.
class aQuotedElement : public aCountedElement {
 public:
  static constexpr size_t initialsSize = 128;  // letters kept, with the end mark

  aQuotedElement(int32_t lineCount, int32_t depth, const aRegionContext& context,
                 const aMessageResources& resources);

  void advance() override;
  void process(int32_t flags) override;
  void render() override;
  void splitQuotes();
  // Length of a line's quotation prefix ("> ", ">", "AB> ", "AB>"), 0 when none;
  // letters before '>' go to quoterInitials.
  int32_t quotePrefixLength(const char* text);
  const std::string& quoterInitials() const { return initials; }

  int32_t depth;

 private:
  void closeRun(size_t first, size_t end, const std::string& runInitials);

  aMessageResources resources;
  std::string initials;
};

// "nontext": an attachment or uuencoded data; kind in attribute 8, the
// attachment's name in attribute 9.
class aNonTextRegion : public aTextElement {
 public:
  static constexpr int32_t kindAttribute = 8, nameAttribute = 9;

  aNonTextRegion(const char* kind, const aRegionContext& context,
                 const aLanguage* language = nullptr);
  void render() override;
};
