#pragma once
// The tree an e-mail message is held in: lines are the leaves, elements
// group lines and nested messages. Scanning labels the lines, parsing groups
// them, processing and rendering turn them into the text spoken.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class aListOfSpeakers;
class aMessageList;
class aTokenizeDataBlock;
class anVAVSystemParameters;
enum aLanguage : uint32_t;
enum aVAVParameterText : size_t;
enum aMessageSeverity : uint32_t;

// Region types: the kinds of lines and elements.
enum aRegionType : int32_t {
  deletedRegion = -2,
  unsetRegion = -1,
  plainLineRegion = 0,
  mimeRegion = 256,
  uuEndRegion,
  uuStartRegion,
  forwardEndRegion,
  forwardStartRegion,
  blankRegion,
  fromHeaderRegion,
  toHeaderRegion,
  dateHeaderRegion,
  subjectHeaderRegion,
  ccHeaderRegion,
  contentTypeHeaderRegion,
  miscHeaderRegion,
  dataRegion,
  graphicRegion,
  headlineRegion,
  itemRegion,
  ptextRegion,
  sigRegion,
  tableRegion,
  addressRegion,
  quotedRegion,
  itemStartRegion,
  tagFnStartRegion,
  tagFnEndRegion,
  tagFaStartRegion,
  tagFaEndRegion,
  separatorRegion
};

// The label name of a region type of 256 to 283, "DELETED" for -2, else null.
const char* RegionTypeName(int32_t type);

// What every region is built with.
struct aRegionContext {
  aMessageList* messages = nullptr;
  uint8_t traceFlag = 0;
  uint8_t showLabelsFlag = 0;
  uint8_t showDeletedFlag = 0;
  aTokenizeDataBlock* workBlock = nullptr;
  std::ostream* initialStream = nullptr;
  const anVAVSystemParameters* parameterTexts = nullptr;
  aListOfSpeakers* speakers = nullptr;
  // The number of the last line read of a message whose reading was cut
  // at its length limit (0 when it was read whole); set by the message.
  const int32_t* cutAfterLine = nullptr;
};

class anVAVTextRegion {
 public:
  explicit anVAVTextRegion(const aRegionContext& context);
  virtual ~anVAVTextRegion() = default;
  anVAVTextRegion(const anVAVTextRegion&) = delete;
  anVAVTextRegion& operator=(const anVAVTextRegion&) = delete;

  virtual void print(std::ostream& stream) const = 0;
  virtual void process(int32_t flags);
  void dump(std::ostream& stream) const { print(stream); }
  virtual void render();
  virtual void advance();
  // Lines answer these; any other region warns (36501 to 36505).
  virtual const char* rawForm();
  virtual int32_t rawLength();
  virtual const char* cookedForm();
  virtual int32_t cookedLength();
  virtual void setCookedFrom(const char* text);

  int32_t type() const { return typeField; }
  void setType(int32_t type) { typeField = type; }
  // Null until set.
  const char* label() const { return labelField ? labelField->c_str() : nullptr; }
  void setLabel(const char* text);
  int32_t firstLine() const { return firstLineField; }
  void setFirstLine(int32_t line) { firstLineField = line; }
  int32_t lastLine() const { return lastLineField; }
  void setLastLine(int32_t line) { lastLineField = line; }
  bool isDone() const { return doneField != 0; }
  void setDone(uint8_t done) { doneField = done; }
  std::ostream* stream() const { return streamField; }
  void setStream(std::ostream* stream) { streamField = stream; }
  const aRegionContext& context() const { return contextField; }

  // Writes a processed text's tokens to the stream, markup tags as their
  // parameter texts, then a line-feed.
  void renderLine(const char* text);
  // Writes one parameter text to the stream; nothing without parameters.
  void writeParameter(aVAVParameterText which);

 protected:
  void warn(uint16_t number, const char* text) const;
  // Adds a numbered message to the region's message list.
  void report(uint16_t number, aMessageSeverity severity, const char* text,
              std::string insert1 = {}, std::string insert2 = {}, std::string insert3 = {}) const;

  aRegionContext contextField;
  int32_t typeField = unsetRegion;
  std::optional<std::string> labelField;
  int32_t firstLineField = -1;
  int32_t lastLineField = -1;
  std::ostream* streamField = nullptr;
  uint8_t doneField = 0;
};

// One line of plain character data: the text as read and the text that
// processing rewrites.
class aPCDataRegion : public anVAVTextRegion {
 public:
  aPCDataRegion(const aRegionContext& context, const char* text, int32_t lineNumber);

  void print(std::ostream& stream) const override;
  const char* rawForm() override { return rawText.c_str(); }
  int32_t rawLength() override { return rawLengthField; }
  const char* cookedForm() override { return cookedText ? cookedText->c_str() : nullptr; }
  int32_t cookedLength() override { return cookedLengthField; }
  void setCookedFrom(const char* text) override;

  const std::string& raw() const { return rawText; }
  // The cooked text, empty when cleared.
  std::string cooked() const { return cookedText ? *cookedText : std::string(); }

 private:
  std::string rawText;
  int32_t rawLengthField = 0;
  std::optional<std::string> cookedText;
  int32_t cookedLengthField = 0;
};

class anEMAILMessage;

class aMessageLine : public aPCDataRegion {
 public:
  aMessageLine(const aRegionContext& context, const char* text, int32_t lineNumber,
               anEMAILMessage* owner)
      : aPCDataRegion(context, text, lineNumber), ownerField(owner) {}
  anEMAILMessage* owner() const { return ownerField; }

  // Unfolds soft breaks, marks separator lines, and has the owner rewrite
  // any other line into words and markup tags.
  void process(int32_t flags) override;
  // Nothing for a deleted line, a pause for a separator, else the words.
  void render() override;

 private:
  anEMAILMessage* ownerField;
};

// Twelve owned texts of an element, null at first.
class anVAVAttributes {
 public:
  static constexpr int32_t count = 12;
  // An index outside 0 to 11 writes an error line to the error stream.
  void set(int32_t index, const char* text);
  const char* get(int32_t index) const;

 private:
  std::array<std::optional<std::string>, count> values;
};

// A region with children. Its cursor walks the children while the message
// is rendered step by step: advance picks the child to work on, process
// rewrites it, render writes it; fresh tells the first step from later ones.
class aTextElement : public anVAVTextRegion {
 public:
  using aChildList = std::vector<std::unique_ptr<anVAVTextRegion>>;

  aTextElement(const char* typeName, const aRegionContext& context, const aLanguage* language);

  void print(std::ostream& stream) const override;
  bool hasTypeIn(const int32_t* types, int32_t count, const anVAVTextRegion& region) const;
  // The type name: "message", "quoted", "plain", "signature", ...
  const std::string& name() const { return typeName; }
  // The element's type name, or null for a region that is no element.
  static const char* NameOf(const anVAVTextRegion& region);

  void setAttribute(int32_t index, const char* text) { attributes.set(index, text); }
  const anVAVAttributes& attributeTable() const { return attributes; }
  anVAVAttributes& attributeTable() { return attributes; }
  void addChild(std::unique_ptr<anVAVTextRegion> child) { children.push_back(std::move(child)); }
  void insertChild(size_t position, std::unique_ptr<anVAVTextRegion> child);
  // Deletes every child; the cursor goes back to the start.
  void clearChildren();
  // Moves siblings[first..last] into this element's children, in order.
  void adoptChildren(aChildList& siblings, size_t first, size_t last);
  const aChildList& childList() const { return children; }
  aChildList& childList() { return children; }
  uint8_t fresh() const { return freshField; }
  void setFresh(uint8_t fresh) { freshField = fresh; }
  const aLanguage* languageSetting() const { return languageField; }

  // The cursor over the children.
  size_t cursorPosition() const { return cursor; }
  bool cursorAtEnd() const { return cursor >= children.size(); }
  bool cursorOnLast() const { return !children.empty() && cursor + 1 == children.size(); }
  // The child at the cursor, null at the end.
  anVAVTextRegion* cursorRegion() const {
    return cursor < children.size() ? children[cursor].get() : nullptr;
  }
  anVAVTextRegion* currentRegion() const { return current; }
  // Cursor on the first child.
  void startCursor();
  // Passes over deleted children at the cursor, marking each done.
  void skipDeleted();
  // The next child, when the one at the cursor is done and not the last.
  void stepWhenDone();
  // One step of the cursor: past deleted children, then the child there is
  // advanced when stepsInside says so, else marked done; the element is done
  // when its last child is, or when no child is left.
  void stepChild(bool (*stepsInside)(const anVAVTextRegion&));

  // The non-text announcement of a kind (1 graphic, 2 uuencoded,
  // 3 audio/x-aiff, 4 audio/x-wav, other: no kind text; 0 writes nothing).
  void announceNonText(int32_t kind);

 protected:
  // Every child with the element's stream, in order; breakAfter writes the
  // break text and a blank after each.
  void renderChildren(bool breakAfter = false);
  // Every child with these flags.
  void processChildren(int32_t flags);

  std::string typeName;
  anVAVAttributes attributes;
  std::vector<std::unique_ptr<anVAVTextRegion>> children;
  anVAVTextRegion* current = nullptr;
  size_t cursor = 0;
  uint8_t freshField = 1;
  const aLanguage* languageField;
};
