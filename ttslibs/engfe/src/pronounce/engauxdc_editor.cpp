// The line editor of the auxiliary dictionary files: repairs what it can,
// blanks out comments and refused lines, and counts the valid entries.

#include <cstring>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/pronounce/engauxdc.h"
#include "engfe/module/english_front_end.h"
#include "common/frontend/latin1_character_classes.h"

namespace {

// Six messages share this text, so only the message number tells in which part of the line the
// control character stood. post fills %(3) with the character and %(4) with its column.
const char* const controlReplaced =
    "contains the control character %(3) in column %(4).  It has been replaced by a space.";
const char* const noPronunciation =
    "contains a word which is not followed by a pronunciation.  The line has therefore been ignored.";

// The text in rest continues the sentence that post opens with the line number and file name, so
// it starts with a verb and leaves %(1) and %(2) to that opening.
struct anEditorMessage {
  uint16_t number;
  const char* rest;
};

// Looked up by position: post reads entry number - 37206, so 37213 takes the entry at index 7. The
// numbers must run on without a gap and in order, and a new message belongs at the end.
const anEditorMessage editorMessages[] = {
    {37206, controlReplaced},
    {37207,
     "has the character %(3) in column %(4).  The first non-blank character of an auxiliary "
     "dictionary file line must be a lower case letter.  The line has therefore been ignored."},
    {37208,
     "contains the upper case letter %(3) in column %(4).  It has been replaced by the "
     "corresponding lower case letter."},
    {37209,
     "contains a word which is followed by a comment.  Since a comment runs to the end of the line, "
     "the word necessarily can not be followed by a pronunciation.  The line has therefore been "
     "ignored."},
    {37210, noPronunciation},
    {37211, controlReplaced},
    {37212,
     "has the character %(3) in column %(4).  This character is not allowed inside a word.  The "
     "line has therefore been ignored."},
    {37213,
     "contains the character %(3) in column %(4) following a dollar sign.  This character is not "
     "defined as a valid \"tag\" character.  The line has therefore been ignored."},
    {37214,
     "contains a word with a tag which is followed by a comment.  Since a comment runs to the end of "
     "the line, the word necessarily can not be followed by a pronunciation.  The line has therefore "
     "been ignored."},
    {37215,
     "contains a word with a tag that is not followed by a white space character.  The line has "
     "therefore been ignored."},
    {37216, noPronunciation},
    {37217,
     "contains a word which is followed by a comment, i.e., no pronunciation is given for the word.  "
     "The line has therefore been ignored."},
    {37218, controlReplaced},
    {37219,
     "has the character %(3) in column %(4), which should begin a pronunciation, but this character "
     "is not defined in the phoneme inventory.  The line has therefore been ignored."},
    {37220,
     "has the character %(3) in column %(4).  This character is not allowed inside a "
     "pronunciation, even though it is defined in the phoneme inventory, because it is not defined "
     "as an English front end \"Talvobet\" character.  The line has therefore been ignored."},
    {37221, controlReplaced},
    {37222,
     "has the character %(3) in column %(4).  This character is not allowed inside a pronunciation "
     "because it is not defined in the phoneme inventory.  The line has therefore been ignored."},
    {37223, controlReplaced},
    {37224,
     "has the character %(3) in column %(4).  Any characters after the pronunciation of an "
     "auxiliary dictionary file line must be placed inside a comment.  This character and the "
     "characters up to the end of the line have therefore been ignored."},
    {37225, controlReplaced},
};

// The one-letter classes of the part-of-speech tags other than tag 0.
bool IsTagLetter(char character) {
  // strchr also finds the terminating zero, and at() gives 0 past the end of the text. Without the
  // first test a "$" as the very last character would seem to have a tag.
  return character != '\0' && std::strchr(",ABCDFKOPRSTUVWbcefgijnqvwz", character) != nullptr;
}

// A good line moves through these from left to right. The comment state serves real comments,
// refused lines and stray text after a pronunciation; they differ only in where the blanking
// starts.
enum anEditorState { lineStart, word, gap, pronunciation, after, comment };

// A state machine that edits the text in place without changing its length. Each step handles one
// position and returns the next; a step that only changes the state may return the same position.
// Every line end that is reached becomes a newline after a valid line and a space after any other,
// so the newlines left in the text match the count returned.
class aLineEditor {
 public:
  aLineEditor(const anAuxiliaryDictionarySyntax& syntax, aMessageList* messages, char* text, uint32_t length,
              const std::string& fileName)
      : syntaxField(syntax), messagesField(messages), textField(text), lengthField(length),
        fileNameField(fileName) {}

  // A line is counted, and its comment or refused text blanked, only when its line end is reached,
  // so the text has to close its last line with one.
  uint32_t run() {
    uint32_t i = 0;
    while (i < lengthField) i = step(i);
    return validLinesField;
  }

 private:
  // The bound lets callers look one character ahead at the end of the text. The unsigned value
  // keeps characters above 127 usable as an index into the table of defined characters.
  unsigned char at(uint32_t i) const {
    return i < lengthField ? static_cast<unsigned char>(textField[i]) : 0;
  }
  bool isLineEnd(uint32_t i) const { return at(i) == '\n' || at(i) == '\r'; }
  bool isComment(uint32_t i) const { return at(i) == '/' && at(i + 1) == '/'; }
  bool isDefined(uint32_t i) const { return syntaxField.defined[at(i)]; }
  uint32_t column(uint32_t i) const { return i - lineStartField + 1; }

  void post(uint16_t number, uint32_t i) {
    // Without a list the edits and the count are the same; only the reports are left out.
    if (messagesField == nullptr) return;
    // A zeroed or junk file would otherwise give a warning per byte.
    if (warningsField == maximumWarnings)
      messagesField->addMessage(aMessage(
          37229, warningSeverity,
          "[engauxdc.editAndCountLines] The auxiliary dictionary file \"%(1)\" has more than %(2) "
          "faults; the warnings for the rest of it are not shown.",
          TTS_HERE, fileNameField, UnsignedImage(maximumWarnings)));
    // The count moves past the limit here, so the test for equality above holds once: the 51st
    // fault adds the closing message, and later ones add nothing.
    if (warningsField++ >= maximumWarnings) return;
    const anEditorMessage& message = editorMessages[number - 37206];
    messagesField->addMessage(aMessage(
        number, warningSeverity,
        std::string("[engauxdc.editAndCountLines] Line %(1) of the auxiliary dictionary file "
                    "\"%(2)\" ") +
            message.rest,
        TTS_HERE, UnsignedImage(lineField), fileNameField, CharacterImage(static_cast<char>(at(i))),
        UnsignedImage(column(i))));
  }
  // A control character: reported and blanked; the state goes on.
  uint32_t blankControl(uint16_t number, uint32_t i) {
    // Posted before the edit, because post reads the character from the text.
    post(number, i);
    textField[i] = ' ';
    return i + 1;
  }
  // The rest of the line, and the line itself, are blanked at its end.
  uint32_t refuse(uint16_t number, uint32_t i) {
    post(number, i);
    stateField = comment;
    // Blanking from the start of the line also removes a word or pronunciation already accepted.
    commentStartField = lineStartField;
    // Needed beside the blanking: the word and pronunciation flags may be set by now, and endLine
    // would otherwise count the line.
    refusedField = true;
    // A line end is not skipped, so that the next step reaches endLine with it.
    return isLineEnd(i) ? i : i + 1;
  }
  uint32_t startComment(uint32_t i) {
    stateField = comment;
    commentStartField = i;
    return i + 2;
  }
  // A tab becomes a space; returns the next position.
  uint32_t blank(uint32_t i) {
    if (textField[i] == '\t') textField[i] = ' ';
    return i + 1;
  }

  uint32_t endLine(uint32_t i) {
    if (stateField == comment)
      std::memset(textField + commentStartField, ' ', i - commentStartField);
    // A CR LF pair counts as one line: the CR becomes a space and the LF takes the role of the
    // line end.
    if (at(i) == '\r' && at(i + 1) == '\n') textField[i++] = ' ';
    const bool valid = wordField && pronunciationField && !refusedField;
    // Joining a dropped line to the next one as blanks keeps every later character at its place.
    textField[i] = valid ? '\n' : ' ';
    if (valid) ++validLinesField;
    ++lineField;
    lineStartField = i + 1;
    stateField = lineStart;
    wordField = pronunciationField = refusedField = false;
    return i + 1;
  }

  uint32_t step(uint32_t i) {
    const char c = static_cast<char>(at(i));
    // Line ends are taken before the states see them. After refuse the state is comment and the
    // position unchanged, so the next step falls to endLine.
    if (isLineEnd(i)) {
      switch (stateField) {
        case word:
          return refuse(37210, i);
        case gap:
          return refuse(37216, i);
        default:
          return endLine(i);
      }
    }
    constexpr uint16_t letterClasses = latin1UpperCaseClass | latin1LowerCaseClass;
    switch (stateField) {
      case lineStart:
        // An elision begins with its apostrophe: "'tis", "'em".
        if (HasLatin1Class(c, letterClasses) ||
            (c == '\'' && HasLatin1Class(static_cast<char>(at(i + 1)), letterClasses))) {
          stateField = word;
          wordField = true;
          // The position stays, so the word state examines this letter too: the "C" of "Cat" is
          // reported and made lower case there.
          return i;
        }
        if (c == ' ' || c == '\t') return blank(i);
        if (isComment(i)) return startComment(i);
        if (IsLatin1Control(c)) return blankControl(37206, i);
        return refuse(37207, i);
      case word:
        if (HasLatin1Class(c, latin1LowerCaseClass) || c == '\'' || c == '-') return i + 1;
        if (IsLatin1UpperCase(c)) {
          post(37208, i);
          textField[i] = Latin1LowerCase(c);
          return i + 1;
        }
        if (c == '$') return tag(i + 1);
        if (c == ' ' || c == '\t') {
          stateField = gap;
          return blank(i);
        }
        if (isComment(i)) return refuse(37209, i);
        if (IsLatin1Control(c)) {
          // The blanked character ends the word, so what follows is read as the pronunciation.
          stateField = gap;
          return blankControl(37211, i);
        }
        return refuse(37212, i);
      case gap:
        if (c == ' ' || c == '\t') return blank(i);
        if (isComment(i)) return refuse(37217, i);
        if (IsLatin1Control(c)) return blankControl(37218, i);
        if (isDefined(i)) {
          stateField = pronunciation;
          pronunciationField = true;
          // The comment test above comes first, so "//" never starts a pronunciation. Staying here
          // lets the next state apply its American exclusions to the first character as well.
          return i;
        }
        return refuse(37219, i);
      case pronunciation:
        if (c == ' ' || c == '\t') {
          stateField = after;
          return blank(i);
        }
        if (isComment(i)) return startComment(i);
        if (IsLatin1Control(c)) {
          stateField = after;
          return blankControl(37221, i);
        }
        if (isDefined(i)) {
          if (syntaxField.american && std::strchr("'+PKx", c) != nullptr)
            return refuse(37220, i);
          return i + 1;
        }
        return refuse(37222, i);
      case after:
        if (c == ' ' || c == '\t') return blank(i);
        if (isComment(i)) return startComment(i);
        if (IsLatin1Control(c)) return blankControl(37223, i);
        post(37224, i);
        // Unlike refuse, this blanks only from the stray character on; the line keeps its
        // pronunciation and is still counted.
        stateField = comment;
        commentStartField = i;
        return i + 1;
      case comment:
        if (IsLatin1Control(c)) return blankControl(37225, i);
        return i + 1;
    }
    return i + 1;
  }

  // At the character after "$".
  uint32_t tag(uint32_t i) {
    // A tag is exactly one letter with a space or tab behind it: "lead$B led" passes, while
    // "lead$BC led" is refused at the "C".
    if (!IsTagLetter(static_cast<char>(at(i)))) return refuse(37213, i);
    if (at(i + 1) == ' ' || at(i + 1) == '\t') {
      stateField = gap;
      return blank(i + 1);
    }
    if (isComment(i + 1)) return refuse(37214, i + 1);
    return refuse(37215, i + 1);
  }

  // Held by reference, as is the file name, so both must outlive the editor; it lives for one
  // call.
  const anAuxiliaryDictionarySyntax& syntaxField;
  aMessageList* messagesField;
  char* textField;
  uint32_t lengthField;
  const std::string& fileNameField;
  anEditorState stateField = lineStart;
  uint32_t lineField = 1;
  uint32_t lineStartField = 0;
  uint32_t commentStartField = 0;
  bool wordField = false;
  bool pronunciationField = false;
  bool refusedField = false;
  uint32_t validLinesField = 0;
  uint32_t warningsField = 0;
  static constexpr uint32_t maximumWarnings = 50;
};

}  // namespace

uint32_t EditAuxiliaryDictionaryLines(char* text, uint32_t length, const std::string& fileName,
                                      const anAuxiliaryDictionarySyntax& syntax, aMessageList* messages) {
  return aLineEditor(syntax, messages, text, length, fileName).run();
}

anAuxiliaryDictionarySyntax engauxdc::syntax() const {
  anAuxiliaryDictionarySyntax syntax;
  // The inventory is asked once per byte value, not once per character.
  const aPhonemeInventory* inventory = frontEndField.tree()->phonemeInventory();
  // Without an inventory no character is defined, and each line that gets as far as a
  // pronunciation is refused with 37219.
  for (unsigned c = 0; c < syntax.defined.size(); ++c)
    syntax.defined[c] = inventory != nullptr && inventory->findDefinition(static_cast<char>(c)) != nullptr;
  syntax.american = frontEndField.EnglishVariant == AmericanEnglish;
  return syntax;
}

uint32_t engauxdc::editAndCountLines(char* text, uint32_t length, const std::string& fileName) {
  return EditAuxiliaryDictionaryLines(text, length, fileName, syntax(), frontEndField.messageListField);
}
