// The Latin-1 lexer: one pass over the buffer per chunk.

#include "fslmlfe/latin1_lexer.h"

#include <iostream>
#include <memory>
#include <string_view>

#include "common/frontend/latin1_character_classes.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/controls/speech_control_creation.h"
#include "common/notation/transcription.h"
#include "common/tree/tts_tree.h"
#include "fslmlfe/message_list_sink.h"
#include "common/frontend/front_end_buffer.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fslmlfe/abbreviations_table.h"
#include "fslmlfe/fsl_front_end.h"
#include "ovfsl/standard_fsm.h"

namespace {

// Cuts the front end's text buffer into chunks and turns each into a linear acceptor: one arc per
// labelled character, annotated with its buffer position, and word boundary arcs between words.
// getInputText drives the work, and its helpers move the shared buffer cursor and extend the
// machine at lastStateField. Controls and transcriptions behind a back slash become no arcs but go
// with their position into the escapes queue, which the next call clears. chunkText gives back the
// raw text of the last chunk and reads it from the buffer itself, so it needs that text still in
// place.
constexpr uint32_t maximumEstimate = 500;

// Used both for the one-arc buffer and for the acceptor, so that arcs copied from one to the other
// carry the same components.
anFSMArcView AcceptorView() {
  anFSMArcView view;
  view.insert(annotationFSMArcComponent);
  view.insert(targetStateFSMArcComponent);
  view.insert(inputLabelFSMArcComponent);
  return view;
}

const char* TruthImage(bool Value) { return Value ? "true" : "false"; }

// "-debugtextlexer": the front end's buffer as the lexer finds or leaves it.
void PrintBuffer(const aFrontEnd& Buffer, const char* When) {
  std::cerr << "[fslmll1x.getInputText] Buffer data " << When << ":" << std::endl
            << "   bufferPosition is " << Buffer.bufferPositionField << "; unreadLength is "
            << Buffer.bufferRemainingField << "; endOfInput is " << TruthImage(Buffer.endOfInputField)
            << "; unprocessedText is " << TruthImage(Buffer.unprocessedTextField) << "; breakMinimum is "
            << Buffer.breakMinField << ";" << std::endl;
  if (Buffer.bufferRemainingField == 0 || Buffer.bufferNextField == nullptr)
    std::cerr << "   the input text buffer is empty." << std::endl;
  else
    std::cerr << "   |" << std::string_view(Buffer.bufferNextField, Buffer.bufferRemainingField) << "|" << std::endl;
}

// Takes what a look ahead's reading reports: it is read again in earnest.
class aDroppingHandler : public aMessageHandler {
 public:
  // Stays at the informational level whatever is handed in, so nothing a look ahead meets counts
  // as an error.
  aMessageSeverity maximumSeverity() const override { return informationSeverity; }
  void handleMessage(const aMessage&) override {}
};

// Whether the lexer takes a control of this scope out of the text (queued,
// or reported and dropped); the rest is read as text.
bool TakesControl(aSpeechControlScope Scope) {
  return Scope < invalidSpeechControlScope || Scope == invalidSpeechControlScope ||
         Scope == unsupportedSpeechControlScope;
}

// A mark that closes what came before it: a bracket or a quote.
bool IsClosingMark(char c) {
  // '\xbb' is the right-pointing double angle quote of Latin-1. endMark asks this only for what
  // follows escapes at the very end of the text.
  switch (c) {
    case ')': case ']': case '}': case '"': case '\'': case '\xbb':
      return true;
    default:
      return false;
  }
}

// Moves a label out of the table. The emptied entry makes getInputText's test for an ordinary
// label fail, so the character reaches the branch that treats it specially.
uint16_t TakeLabel(std::array<uint16_t, 256>& labels, char c) {
  const uint16_t label = labels[static_cast<unsigned char>(c)];
  labels[static_cast<unsigned char>(c)] = noLabel;
  return label;
}

}  // namespace

aFSLMLFELatin1Lexer::aFSLMLFELatin1Lexer(anFSLBasedMLFrontEnd& FrontEnd, const anFSMSymbolMap& LabelMap)
    : frontEndField(FrontEnd), arcField(AcceptorView(), 1) {
  // Control characters and white space get no label even if the map defines one, since the lexer
  // handles them itself. The table must be complete before the four labels below are taken out of
  // it.
  for (unsigned c = 0; c < 256; ++c) {
    const char symbol[2] = {static_cast<char>(c), '\0'};
    labelsField[c] = IsLatin1ControlOrSpace(symbol[0]) ? noLabel : LabelMap.symbolValue(symbol);
  }
  periodLabelField = TakeLabel(labelsField, '.');
  exclamationLabelField = TakeLabel(labelsField, '!');
  questionLabelField = TakeLabel(labelsField, '?');
  backslashLabelField = TakeLabel(labelsField, '\\');
}

// Leaves the state of "no chunk": length 0 makes chunkText return an empty text, and the position
// 0xFFFFFFFF marks that there is none.
void aFSLMLFELatin1Lexer::reset() {
  chunkStartField = nullptr;
  chunkLengthField = 0;
  chunkPositionField = 0xFFFFFFFFu;
}

// Skips white space and control characters and tells whether the gap is a break. No line end is no
// break, and two or more always are one. A single line end is a break only in line mode or when
// blanks follow it: "a\n  b" breaks, "a \nb" does not. At the end of the buffer the same rule
// applies.
bool aFSLMLFELatin1Lexer::advanceToNextGraphic() {
  aFrontEnd& buffer = frontEndField;
  const char* cursor = buffer.bufferNextField;
  const uint32_t unread = buffer.bufferRemainingField;
  uint32_t i = 0, lineEnds = 0, blanks = 0;
  while (i < unread) {
    const char c = cursor[i];
    if (IsLatin1Graphic(c)) break;
    if (IsLatin1Space(c)) {
      if (c == '\n' || c == '\r') {
        ++lineEnds;
        // Only blanks after the last line end count as an indentation, so those collected before
        // it are forgotten.
        blanks = 0;
        // A carriage return with its line feed is one line end; counted as two, every such line
        // would look like a paragraph break.
        if (c == '\r' && i + 1 < unread && cursor[i + 1] == '\n') ++i;
      } else {
        ++blanks;
      }
    } else if (buffer.messageListField != nullptr && reportsIgnored()) {
      buffer.messageListField->addMessage(aMessage(
          49201, warningSeverity,
          "[fslmll1x.%(1)] The character %(2) appears in the input text at buffer position %(3).  It is a Latin-1 "
          "control character and is therefore not permitted in the input text.  It has been ignored.",
          TTS_HERE, "advanceToNextGraphic", CharacterImage(c), UnsignedImage(buffer.bufferPositionField + i)));
    }
    ++i;
  }
  // The cursor moves only now, which is why the message above adds i to the buffer position.
  ConsumeFrontEndText(buffer, i);
  if (lineEnds == 0) return false;
  if (lineEnds == 1) return blanks > 0 || frontEndField.lineMode();
  return true;
}

// Returns the length of the escape at the cursor, or 0 when the back slash is to be read as text.
// It queues what it finds but consumes nothing, so the queued position is that of the back slash;
// the caller moves the cursor on.
uint32_t aFSLMLFELatin1Lexer::scanEscape() {
  aFrontEnd& buffer = frontEndField;
  const char* text = buffer.bufferNextField;
  const uint32_t unread = buffer.bufferRemainingField;
  const uint32_t position = buffer.bufferPositionField;
  const bool trace = buffer.debugTextScannerField || frontEndField.debugFlag(5);
  if (unread < 4) {
    if (trace)
      std::cerr << "[fslmll1x.scanEscape] Ended; buffer length is too small (" << unread << ") for a valid escape;"
                << std::endl;
    return 0;
  }
  if (text[1] == '(') {
    const aPhonemeInventory* inventory = buffer.tree()->phonemeInventory();
    // A transcription needs the inventory for its phonemes and the list for its messages; lacking
    // either, it is left in the text.
    if (inventory == nullptr || buffer.messageListField == nullptr) return 0;
    aTranscription* made = nullptr;
    aMessageListSink sink(*buffer.messageListField);
    const uint32_t consumed = CreateTranscription(text, unread, *inventory, made, sink, position, trace);
    std::unique_ptr<aTranscription> transcription(made);
    // A transcription left without phones says nothing: it is dropped.
    if (consumed > 0 && transcription != nullptr && !transcription->transcription().isEmpty())
      frontEndField.escapesQueue().enqueue(position, std::move(transcription));
    return consumed;
  }
  // Settles only the first of two back slashes. getInputText reads that one as a character and
  // looks at the second afresh.
  if (text[1] == '\\') return 0;
  // The buffer ends in a NUL, as the control reader needs.
  uint32_t consumed = 0;
  aSpeechControl* made = nullptr;
  CreateSpeechControl(text, consumed, made, std::string(), 0, 0);
  std::unique_ptr<aSpeechControl> control(made);
  if (control == nullptr) return 0;
  const aSpeechControlScope scope = control->scope();
  // Malformed or unknown: the back slash and what follows are read as text.
  if (!TakesControl(scope)) return 0;
  // Only scopes below the invalid one are queued. An invalid or unsupported control is reported if
  // there is a list, and its length is returned either way, so it never gets spoken as text.
  if (scope < invalidSpeechControlScope)
    frontEndField.escapesQueue().enqueue(position, std::move(control));
  else if (buffer.messageListField != nullptr)
    ReportRejectedSpeechControl(control.get(), scope, std::string(text, consumed).c_str(), *buffer.messageListField);
  return consumed;
}

// The look-ahead twin of scanEscape: same decisions, but nothing is queued or reported, since the
// text will be read again. A change to what scanEscape accepts must be made here too. The break
// "\!br" is added, because getInputText takes it before it calls scanEscape.
uint32_t aFSLMLFELatin1Lexer::escapeLength(const char* Text, uint32_t Unread) const {
  const aFrontEnd& buffer = frontEndField;
  if (Unread < 4 || Text[0] != '\\' || Text[1] == '\\') return 0;
  if (std::string_view(Text, 4) == "\\!br") return 4;
  if (Text[1] == '(') {
    const aPhonemeInventory* inventory = buffer.tree()->phonemeInventory();
    if (inventory == nullptr || buffer.messageListField == nullptr) return 0;
    aTranscription* made = nullptr;
    aDroppingHandler dropped;
    const uint32_t consumed = CreateTranscription(Text, Unread, *inventory, made, dropped, 0, false);
    delete made;
    return consumed;
  }
  uint32_t consumed = 0;
  aSpeechControl* made = nullptr;
  CreateSpeechControl(Text, consumed, made, std::string(), 0, 0);
  const std::unique_ptr<aSpeechControl> control(made);
  return control != nullptr && TakesControl(control->scope()) ? consumed : 0;
}

// Adds up a run of escapes together with the white space after each. For "\!br \!br Abc" it counts
// 4 + 1 + 4 + 1 and returns 10, the index of the "A". With no escape at the start it returns 0,
// even before white space.
uint32_t aFSLMLFELatin1Lexer::escapesLength(const char* Text, uint32_t Unread) const {
  uint32_t at = 0;
  for (uint32_t length = escapeLength(Text, Unread); length > 0; length = escapeLength(Text + at, Unread - at)) {
    at += length;
    while (at < Unread && IsLatin1Space(Text[at])) ++at;
  }
  return at;
}

// Lengthens the chain by one state and one arc. The target state has to exist before the arc names
// it, and the one-arc buffer is emptied first so that it holds just this arc.
void aFSLMLFELatin1Lexer::appendArc(aStandardFSM& Acceptor, uint16_t Label, int32_t Annotation) {
  const anFSMState next = Acceptor.addEmptyStates(1);
  arcField.count = 0;
  arcField.setArc(arcField.newArc(), Annotation, next, Label);
  Acceptor.addArcs(lastStateField, arcField);
  lastStateField = next;
}

// Keeps an overlong word from being cut shortly before its end: the next wordCutMargin characters
// must all be graphic. The first test also keeps the loop inside the unread text.
bool aFSLMLFELatin1Lexer::wordGoesOn() const {
  const aFrontEnd& buffer = frontEndField;
  if (buffer.bufferRemainingField < wordCutMargin) return false;
  for (uint32_t i = 0; i < wordCutMargin; ++i)
    if (!IsLatin1Graphic(buffer.bufferNextField[i])) return false;
  return true;
}

// Has a side effect, as each call uses up one report or counts one left out. Callers therefore ask
// once per ignored character, and only after they know there is a list to write to.
bool aFSLMLFELatin1Lexer::reportsIgnored() {
  if (ignoredReportsField < maximumIgnoredReports) {
    ++ignoredReportsField;
    return true;
  }
  ++ignoredUnreportedField;
  return false;
}

void aFSLMLFELatin1Lexer::reportUnreported() {
  if (ignoredUnreportedField != 0 && frontEndField.messageListField != nullptr)
    frontEndField.messageListField->addMessage(aMessage(
        49210, warningSeverity,
        "[fslmll1x.getInputText] %(1) more characters that are not permitted in the input text were ignored before "
        "buffer position %(2).",
        TTS_HERE, UnsignedImage(ignoredUnreportedField), UnsignedImage(frontEndField.bufferPositionField)));
  // Cleared even when no message was due, so each call of getInputText starts with the full
  // allowance.
  ignoredReportsField = 0;
  ignoredUnreportedField = 0;
}

// Must run before the character is consumed, as the message takes the buffer position as it
// stands.
void aFSLMLFELatin1Lexer::warnUnlabelled(char Character) {
  if (frontEndField.messageListField == nullptr || !reportsIgnored()) return;
  frontEndField.messageListField->addMessage(aMessage(
      49203, warningSeverity,
      "[fslmll1x.getInputText] The character %(1) appears in the input text at buffer position %(2).  Even though "
      "it is a Latin-1 graphic, the %(3) label definition file does not contain an entry for this character, which "
      "is therefore not permitted in the input text.  It has been ignored.",
      TTS_HERE, CharacterImage(Character), UnsignedImage(frontEndField.bufferPositionField),
      LanguageName(frontEndField.language())));
}

// Reads a period, exclamation or question mark at the cursor and returns true if the chunk ends
// behind it. The mark always ends up consumed. Pending and TokenStart belong to getInputText's
// loop and are kept up to date for it.
bool aFSLMLFELatin1Lexer::endMark(aStandardFSM& Acceptor, uint16_t Label, bool AbbreviationTest, bool& Pending,
                                  const char*& TokenStart, uint32_t ChunkBegin) {
  aFrontEnd& buffer = frontEndField;
  const char* mark = buffer.bufferNextField;
  // A mark the label map lacks never becomes a 0xFFFF arc.
  if (Label == noLabel)
    warnUnlabelled(*mark);
  else
    appendArc(Acceptor, Label, static_cast<int32_t>(buffer.bufferPositionField));
  ConsumeFrontEndText(buffer, 1);
  // A mark with no white space behind it, as in "3.14" or the first of "?!", does not end a
  // sentence. At the end of the buffer the loop stops by itself and getInputText adds the last
  // word boundary.
  if (buffer.bufferRemainingField == 0 || !IsLatin1Space(mark[1])) {
    Pending = Pending || Label != noLabel;
    return false;
  }
  if (Pending) {
    appendArc(Acceptor, frontEndField.label(wordBoundaryLabel), static_cast<int32_t>(buffer.bufferPositionField));
    Pending = false;
  }
  // Escapes (a bookmark, a setting) between two sentences join nothing:
  // what follows them decides, as it would without them. Those that close
  // the text stay with its last sentence, closing marks after them too
  // ("Piove? \!Mw1 \"" keeps its bookmark).
  const char* rest = mark + 2;
  // The mark is already consumed and rest starts after the white space behind it, so one character
  // fewer is unread than the buffer says. The remaining length is at least 1 here.
  const uint32_t unread = buffer.bufferRemainingField - 1;
  uint32_t blanks = 0;
  while (blanks < unread && IsLatin1Space(rest[blanks])) ++blanks;
  const uint32_t escapes = escapesLength(rest + blanks, unread - blanks);
  uint32_t closed = blanks + escapes;
  while (escapes > 0 && closed < unread && (IsLatin1Space(rest[closed]) || IsClosingMark(rest[closed]))) ++closed;
  const bool closing = escapes > 0 && closed == unread;
  // The character that decides: a second blank if there is one, else the first one behind the
  // escapes. In "Ciao. \!br Come" five characters are skipped and "C" decides.
  const char after = blanks > 0 ? rest[0] : escapes < unread ? rest[escapes] : '\0';
  // The token is compared with its period, so "Dr." is looked up with length 3. Only a period asks
  // for this test.
  const bool listed = AbbreviationTest && frontEndField.abbreviationsTable() != nullptr &&
                      frontEndField.abbreviationsTable()->contains(TokenStart,
                                                                   static_cast<uint32_t>(mark - TokenStart + 1));
  // A sentence ends if nothing but one white space is left, or if a second white space or a
  // capital follows. "Ciao. Come" ends after the period, "Ciao. come" goes on. A listed
  // abbreviation or closing escapes overrule this.
  const bool sentenceEnd = !listed && !closing &&
                           (buffer.bufferRemainingField == 1 || IsLatin1Space(after) || IsLatin1UpperCase(after));
  if (!sentenceEnd) {
    ConsumeFrontEndText(buffer, 1);
    return false;
  }
  const bool isBreak = advanceToNextGraphic();
  TokenStart = buffer.bufferNextField;
  const uint32_t breakMin = buffer.breakMinField;
  // Without an arc there is no chunk to end. Otherwise a break ends it at once, and a plain
  // sentence end only when the chunk has reached breakMin: with a minimum of 40, a sentence of 12
  // characters is joined by the next. A minimum of 0 ends the chunk at each sentence.
  return Acceptor.numberOfStates() >= 2 &&
         (isBreak || breakMin == 0 || buffer.bufferPositionField - ChunkBegin >= breakMin);
}

void aFSLMLFELatin1Lexer::getInputText(aStandardFSM& Acceptor) {
  aFrontEnd& buffer = frontEndField;
  const bool lexerTrace = buffer.debugTextLexerField;
  if (lexerTrace) PrintBuffer(buffer, "on entry to the lexer");
  Acceptor.clear();
  Acceptor.assignArcOrder(inputLabelFSMArcOrder);
  Acceptor.assignArcView(AcceptorView());
  // Escapes of the previous chunk that were not taken by now are lost, so the caller has to empty
  // the queue between two calls.
  if (!frontEndField.escapesQueue().isEmpty()) frontEndField.escapesQueue().clear();
  reset();
  // The result is ignored, because a break before the first character has no chunk to end.
  advanceToNextGraphic();
  if (buffer.bufferRemainingField == 0) {
    reportUnreported();
    if (lexerTrace) std::cerr << "[fslmll1x.getInputText] Acceptor is empty; the escapes queue is false." << std::endl;
    if (frontEndField.debugFlag(4))
      std::cerr << "[fslmll1x.getInputText] There is no input:  the buffer is empty." << std::endl;
    return;
  }

  uint32_t estimate = buffer.bufferRemainingField + 2;
  // Bounds the memory reserved for a long buffer, not the chunk. With no minimum, 30 unread
  // characters give 32 states and 2000 give 500; a minimum of 80 caps the estimate at 180.
  const uint32_t cap = buffer.breakMinField != 0 ? buffer.breakMinField + 100 : maximumEstimate;
  if (estimate > cap) estimate = cap;
  // A linear machine has one arc fewer than it has states.
  Acceptor.reserve(estimate, estimate - 1);
  lastStateField = Acceptor.addEmptyStates(1);
  const char* chunkStart = buffer.bufferNextField;
  const uint32_t chunkBegin = buffer.bufferPositionField;
  const uint16_t wordBoundary = frontEndField.label(wordBoundaryLabel);
  // True while characters have been added since the last word boundary. It guarantees that one gap
  // gives one boundary, however much white space it holds.
  bool pending = false;
  const char* tokenStart = chunkStart;
  bool chunkEnds = false;
  uint32_t wordBegin = chunkBegin;
  while (!chunkEnds && buffer.bufferRemainingField > 0) {
    const char c = *buffer.bufferNextField;
    const auto position = static_cast<int32_t>(buffer.bufferPositionField);
    const uint16_t label = labelsField[static_cast<unsigned char>(c)];
    // A long chunk ends between words, a long word within itself, where
    // a blank would have been.
    if (!pending) wordBegin = buffer.bufferPositionField;
    // While no word is open, wordBegin follows the cursor, so the word's length counts from its
    // first character. Either cut consumes nothing, and the next call goes on with this very
    // character.
    if (pending ? buffer.bufferPositionField - wordBegin >= maximumWordCharacters && wordGoesOn()
                : buffer.bufferPositionField - chunkBegin >= maximumChunkCharacters && Acceptor.numberOfStates() > 1) {
      if (pending) appendArc(Acceptor, wordBoundary, position);
      pending = false;
      chunkEnds = true;
      continue;
    }
    // Values from 0xFFFE up are not labels of characters. The taken marks, white space and unknown
    // characters fail this test and go to the branches below.
    if (label < 0xFFFE) {
      appendArc(Acceptor, label, position);
      pending = true;
      ConsumeFrontEndText(buffer, 1);
    } else if (IsLatin1Space(c)) {
      if (pending) appendArc(Acceptor, wordBoundary, position);
      pending = false;
      const bool isBreak = advanceToNextGraphic();
      tokenStart = buffer.bufferNextField;
      chunkEnds = isBreak && Acceptor.numberOfStates() > 1;
    } else if (c == '.') {
      chunkEnds = endMark(Acceptor, periodLabelField, true, pending, tokenStart, chunkBegin);
    } else if (c == '!' || c == '?') {
      chunkEnds = endMark(Acceptor, c == '!' ? exclamationLabelField : questionLabelField, false, pending,
                          tokenStart, chunkBegin);
    } else if (c == '\\') {
      // An explicit break ends the chunk if it has at least one arc and is swallowed otherwise. A
      // word still open gets its boundary after the loop.
      if (buffer.bufferRemainingField >= 4 && std::string_view(buffer.bufferNextField, 4) == "\\!br") {
        ConsumeFrontEndText(buffer, 4);
        advanceToNextGraphic();
        tokenStart = buffer.bufferNextField;
        chunkEnds = Acceptor.numberOfStates() >= 2;
      } else if (const uint32_t taken = scanEscape(); taken > 0) {
        ConsumeFrontEndText(buffer, taken);
        // An escape inside a word splits it. The boundary carries the position behind the escape,
        // as the cursor has already moved.
        if (pending) appendArc(Acceptor, wordBoundary, static_cast<int32_t>(buffer.bufferPositionField));
        pending = false;
      } else {
        if (backslashLabelField != noLabel) {
          appendArc(Acceptor, backslashLabelField, position);
          pending = true;
        } else if (buffer.messageListField != nullptr && reportsIgnored()) {
          buffer.messageListField->addMessage(aMessage(
              49202, warningSeverity,
              "[fslmll1x.getInputText] The back slash character (\"'\\'\") appears in the input text at buffer "
              "position %(1).  Even though it is a Latin-1 graphic, the %(2) label definition file does not "
              "contain an entry for this character, which is therefore not permitted in the input text.  It has "
              "been ignored.",
              TTS_HERE, UnsignedImage(buffer.bufferPositionField), LanguageName(frontEndField.language())));
        }
        ConsumeFrontEndText(buffer, 1);
      }
    } else if (IsLatin1Control(c)) {
      if (buffer.messageListField != nullptr && reportsIgnored())
        buffer.messageListField->addMessage(aMessage(
            49201, warningSeverity,
            "[fslmll1x.%(1)] The character %(2) appears in the input text at buffer position %(3).  It is a "
            "Latin-1 control character and is therefore not permitted in the input text.  It has been ignored.",
            TTS_HERE, "getInputText", CharacterImage(c), UnsignedImage(buffer.bufferPositionField)));
      ConsumeFrontEndText(buffer, 1);
    } else {
      // What is left are graphics the label map lacks. Like control characters they leave pending
      // alone, so the characters on both sides of one still form a single word.
      warnUnlabelled(c);
      ConsumeFrontEndText(buffer, 1);
    }
  }
  reportUnreported();
  // Only the start state exists, so the caller gets an empty machine, as for empty input. Escapes
  // met on the way stay queued.
  if (Acceptor.numberOfStates() == 1) {
    Acceptor.clear();
    return;
  }
  // The last word has no white space behind it to point at, so its boundary carries no position.
  if (pending) appendArc(Acceptor, wordBoundary, FSMNoAnnotation);
  Acceptor.assignStartState(0);
  Acceptor.assignFinalState(lastStateField, 0.0F);
  chunkStartField = chunkStart;
  // Counts everything consumed, including white space, escapes and ignored characters, so the text
  // shown by chunkText is the stretch as it stood in the buffer. The three fields must be set
  // before the trace below calls it.
  chunkLengthField = buffer.bufferPositionField - chunkBegin;
  chunkPositionField = chunkBegin;
  if (lexerTrace || frontEndField.debugFlag(4)) {
    uint32_t position = 0;
    const aString text = chunkText(position);
    std::cerr << "[fslmll1x.printInput] Input text" << std::endl
              << text.text() << " starting in position " << position << std::endl;
  }
  if (lexerTrace) {
    PrintBuffer(buffer, "on exit from the lexer");
    std::cerr << "[fslmll1x.getInputText] Acceptor has " << Acceptor.numberOfStates() << " state(s) and "
              << Acceptor.numberOfFinalStates() << " final state(s); the escapes queue is "
              << (frontEndField.escapesQueue().isEmpty() ? "empty" : "not empty") << "." << std::endl;
  }
  if (frontEndField.debugFlag(11) && frontEndField.messageListField != nullptr)
    frontEndField.printMachine(Acceptor, "[fslmll1x.getInputText] The input text machine as built by the lexer:");
  if (frontEndField.debugFlag(24))
    frontEndField.writeMachineToDebugFile(Acceptor, frontEndField.debugMachineName("input.text"));
}

aString aFSLMLFELatin1Lexer::chunkText(uint32_t& Position) const {
  Position = chunkPositionField;
  std::string text;
  for (uint32_t i = 0; i < chunkLengthField; ++i) {
    const char c = chunkStartField[i];
    if (IsLatin1Printable(c)) {
      text += c;
    } else {
      std::string image = CharacterImage(c);
      // Strips the quotes an image may come in, so that the character's name stands bare within
      // the text.
      if (image.size() >= 2 && image.front() == '\'' && image.back() == '\'') image = image.substr(1, image.size() - 2);
      text += image;
    }
  }
  return aString(text);
}
