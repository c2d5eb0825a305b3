// Words, escapes and phrase ends from the best paths of one analysis.

#include "fsl_tree_builder.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "common/frontend/latin1_character_classes.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/parts_of_speech_table.h"
#include "processor_clock.h"

namespace {

// The largest uint32_t value, so no real buffer position compares greater than it. Code that
// orders positions still has to test for it first, because it means "no position" and not "far
// along in the text".
constexpr uint32_t noAnnotation = 0xFFFFFFFFu;
// Stands in for the spelling of a word that has no letters of its own in the input text.
constexpr const char* expandedWord = "[expanded word]";

const aWordFateSet accentedFates{isAccentedFate};
const aWordFateSet deAccentedFates{isDeAccentedFate};
// A cliticized word gets both fates, as it is de-accented as well.
const aWordFateSet cliticFates{aWordFateSet(isCliticFate), isDeAccentedFate};
// The word stands before punctuation.
constexpr aWordFeature beforePunctuationFeature = static_cast<aWordFeature>(2);

std::string AnnotationImage(uint32_t Annotation) {
  return Annotation == noAnnotation ? std::string("[FSMNoAnnotation]") : UnsignedImage(Annotation);
}

}  // namespace

// If the start state is absent or out of range, no arc list is fetched and the state stays
// FSMNoState. The hasArc() tests in the loops below rely on a walk being able to begin like this.
aFSLMLFEPathWalk::aFSLMLFEPathWalk(aStandardFSM& Machine) : machineField(Machine), stateField(FSMNoState) {
  if (Machine.startState() != FSMNoState && Machine.startState() < Machine.numberOfStates())
    moveTo(Machine.startState());
}

void aFSLMLFEPathWalk::moveTo(anFSMState State) {
  stateField = State;
  machineField.accessArcs(State, arcsField, machineField.arcOrder());
}

// Does nothing when there is no arc. Unlike advanceUnlessFinal, it fetches the arcs of the next
// state even if that state is final.
void aFSLMLFEPathWalk::advance() {
  if (hasArc()) moveTo(nextState());
}

// Needs a current arc, since it reads the next state without testing for one; callers check
// hasArc() first. It returns true on reaching a final state, where it drops the arc list so that
// arcs leaving that state are not followed.
bool aFSLMLFEPathWalk::advanceUnlessFinal() {
  const anFSMState next = nextState();
  if (machineField.isFinalState(next)) {
    stateField = next;
    arcsField.release();
    // The count is zeroed by hand so that the walk has no arc left after the release.
    arcsField.count = 0;
    return true;
  }
  moveTo(next);
  return false;
}

// Dereferences the front end's tree, so the front end must have one before a builder is made.
aFSLMLFETreeBuilder::aFSLMLFETreeBuilder(anFSLBasedMLFrontEnd& FrontEnd)
    : frontEndField(FrontEnd), treeField(*FrontEnd.tree()), traceField(FrontEnd.debugFlag(10)) {}

// Without a message list the message is dropped, so callers need not test for one. The inserts
// replace %(1), %(2) and %(3) in the text.
void aFSLMLFETreeBuilder::post(uint16_t Number, aMessageSeverity Severity, const char* Text,
                               const std::string& Insert1, const std::string& Insert2, const std::string& Insert3) {
  if (frontEndField.messageListField != nullptr)
    frontEndField.messageListField->addMessage(
        aMessage(Number, Severity, Text, "fslmlfe", __LINE__, Insert1, Insert2, Insert3));
}

// A label without a symbol gives an empty string instead of null, so callers can pass the result
// to strlen. The length is then 0, which fails their tests for a single character.
const char* aFSLMLFETreeBuilder::symbol(anFSMLabel Label) const {
  const char* text = frontEndField.labelMap()->symbol(Label);
  return text != nullptr ? text : "";
}

// Ranks phrase boundaries by strength: 0 accentual, 1 intermediate, 2 minor, 3 for the three major
// ones, and -1 for anything else. Both higherPhraseBoundary and appendWord depend on this order.
int aFSLMLFETreeBuilder::boundaryKind(anFSMLabel Label) const {
  // The accentual and intermediate symbols may be missing from the label map, and their special
  // labels are then noLabel. Without this test a word with no boundary would match such a label
  // and appear to end a phrase.
  if (Label == noLabel) return -1;
  const anFSLBasedMLFrontEnd& f = frontEndField;
  if (Label == f.label(accentualPhraseBoundaryLabel)) return 0;
  if (Label == f.label(intermediatePhraseBoundaryLabel)) return 1;
  if (Label == f.label(minorPhraseBoundaryLabel)) return 2;
  if (Label == f.label(declarativeBoundaryLabel) || Label == f.label(exclamatoryBoundaryLabel) ||
      Label == f.label(interrogativeBoundaryLabel))
    return 3;
  return -1;
}

anFSMLabel aFSLMLFETreeBuilder::higherPhraseBoundary(anFSMLabel Left, anFSMLabel Right) const {
  const int leftKind = boundaryKind(Left), rightKind = boundaryKind(Right);
  if (traceField)
    std::cerr << "[fslmlfe.higherPhraseBoundary] Left = " << symbol(Left) << "; leftKind = " << leftKind
              << "; Right = " << symbol(Right) << "; rightKind = " << rightKind << "." << std::endl;
  return rightKind > leftKind ? Right : Left;
}

// Reads one word from the lexical path, from one word boundary up to the next, and gathers its
// lemma, parts, accent, boundary and range of positions. It returns true when there is no further
// word, and the contents of Word must then not be used. On false the walk stands on the closing
// boundary, which is also the opening boundary of the next word, so successive calls chain
// together.
bool aFSLMLFETreeBuilder::extractLemma(aFSLMLFEPathWalk& Walk, aFSLMLFEWordRecord& Word) {
  const anFSLBasedMLFrontEnd& f = frontEndField;
  const anFSMLabel wordBoundary = f.label(wordBoundaryLabel);
  Word = aFSLMLFEWordRecord();
  if (!Walk.hasArc()) return true;
  if (Walk.outputLabel() != wordBoundary && traceField)
    std::cerr << "[fslmlfe.extractLemma] Machine does not start with a word boundary; State = " << Walk.state()
              << std::endl;
  // Skips anything in front of the first boundary. After a word has been read this loop does not
  // run, as the walk is already on a boundary.
  while (Walk.outputLabel() != wordBoundary) {
    if (traceField)
      std::cerr << "[fslmlfe.extractLemma] Skipped arc:  " << symbol(Walk.inputLabel()) << ":"
                << symbol(Walk.outputLabel()) << std::endl;
    if (Walk.advanceUnlessFinal() || !Walk.hasArc()) return true;
  }
  // Steps past the opening boundary. Reaching a final state here is the normal end of the text:
  // the last boundary has no word behind it. Arcs that read a boundary and write nothing are
  // stepped over as well, but their positions are still offered to the word.
  do {
    if (Walk.advanceUnlessFinal() || !Walk.hasArc()) return true;
    Word.takeAnnotation(Walk.annotation());
  } while (Walk.inputLabel() == wordBoundary && Walk.outputLabel() == FSMEpsilon);
  const anFSLMLFEPartsOfSpeechTable& parts = *f.partsOfSpeechTable();
  for (;;) {
    Word.takeAnnotation(Walk.annotation());
    const anFSMLabel label = Walk.outputLabel();
    // Breaks without advancing, so that the next call finds this boundary.
    if (label == wordBoundary) break;
    if (label == FSMEpsilon) {
    } else if (boundaryKind(label) >= 0) {
      // Several boundary symbols may fall inside one word; the strongest is kept.
      Word.boundary = Word.boundary == noLabel ? label : higherPhraseBoundary(Word.boundary, label);
    } else if (label != noLabel && (label == f.label(accentedWordLabel) || label == f.label(cliticizedWordLabel) ||
                                    label == f.label(unaccentedWordLabel))) {
      // The noLabel test matters because the accent symbols are optional: a missing one has the
      // value noLabel, and an unlabelled arc would otherwise match it. If a word holds more than
      // one accent symbol, the last one wins.
      Word.accent = label;
    } else if (parts.contains(label)) {
      ((Word.parts += "{") += symbol(label)) += "}";
    } else if (const char* text = symbol(label); std::strlen(text) == 1) {
      // Single characters go into the lemma as they are, while longer symbols are put in braces so
      // that their limits stay visible. The symbols "a", "b" and "xy" give "ab{xy}".
      Word.lemma += text[0];
    } else {
      ((Word.lemma += "{") += text) += "}";
    }
    Walk.advance();
    // A path that stops inside a word ends the walk; the end check reports it.
    if (!Walk.hasArc()) return true;
  }
  if (traceField)
    std::cerr << "[fslmlfe.extractLemma] Ended; State = " << Walk.state() << "; Lemma = \"" << Word.lemma.text()
              << "\"; Parts = \"" << Word.parts.text() << "\"; First = " << AnnotationImage(Word.first)
              << "; Last = " << AnnotationImage(Word.last) << "; Accent = "
              << (Word.accent == noLabel ? "[none]" : symbol(Word.accent))
              << "; Boundary = " << (Word.boundary == noLabel ? "[none]" : symbol(Word.boundary)) << std::endl;
  return false;
}

// Collects the spelling of a word from the input text between its first and last positions. The
// input walk is shared by the words of a chunk and moves forward only, so words have to be passed
// in text order.
void aFSLMLFETreeBuilder::extractOrthography(aFSLMLFEPathWalk& Walk, aFSLMLFEWordRecord& Word,
                                             uint32_t ChunkLength) {
  aString& orthography = Word.orthography;
  orthography = aString();
  // Both ends are included, so positions 4 .. 7 reserve 4 characters. The cap by the chunk length
  // keeps an odd range from asking for a huge string, and the test before it keeps the subtraction
  // from wrapping round.
  if (Word.first <= Word.last) orthography.reserve(std::min(Word.last - Word.first + 1, ChunkLength));
  // Passes over input left between words, such as spaces and punctuation, as well as the last arc
  // of the previous word. If that word ended at 7 and this one starts at 9, the arcs at 7 and 8
  // are skipped here.
  while (Walk.hasArc() && Walk.annotation() < Word.first) {
    if (traceField)
      std::cerr << "[fslmlfe.extractOrthography] Skipped over \"" << symbol(Walk.inputLabel())
                << "\" symbol \"; annotation = " << Walk.annotation() << std::endl;
    Walk.advance();
  }
  bool examined = false;
  while (Walk.hasArc()) {
    const char* text = symbol(Walk.inputLabel());
    // Other characters inside the range are left out of the spelling but still count as examined.
    if (std::strlen(text) == 1 && (IsLatin1LetterOrDigit(text[0]) || text[0] == '-' || text[0] == '\''))
      orthography += text[0];
    const uint32_t annotation = Walk.annotation();
    if (Word.first <= annotation && annotation <= Word.last) examined = true;
    // Stops on the arc of the last position without passing it, so a following word that starts at
    // the same position can read that character again.
    if (annotation >= Word.last) break;
    Walk.advance();
  }
  if (orthography.isEmpty()) {
    // The range was visited but held no letter, digit, hyphen or apostrophe, as with a symbol that
    // is spoken as a word. This is normal and draws no warning, unlike a range that was not
    // reached.
    if (examined) {
      orthography = expandedWord;
    } else {
      orthography = "[spelling not known]";
      post(49124, warningSeverity,
           "[fslmlfe.extractOrthography] The buffer positions in the range %(1) .. %(2) were not examined, leading "
           "to an empty orthography, which has been replaced by \"[spelling not known]\".  This is most likely to "
           "be a result of a \"synchronization error\" and, if it so proves, Research should be notified of the "
           "problem.",
           UnsignedImage(Word.first), UnsignedImage(Word.last));
    }
  }
  if (traceField)
    std::cerr << "[fslmlfe.extractOrthography] Ended; State = " << Walk.state() << "   Orthography = \""
              << orthography.text() << "\"" << std::endl;
}

// Collects the phonemes of one word from the phonetic path. The phonetic walk is kept in step with
// the lexical one by word boundaries and, where the word has positions, by annotations. It stops
// on the closing boundary without passing it, and the next call takes that arc as its opening
// boundary.
void aFSLMLFETreeBuilder::extractTranscription(aFSLMLFEPathWalk& Walk, aFSLMLFEWordRecord& Word,
                                               uint32_t ChunkLength) {
  const anFSMLabel wordBoundary = frontEndField.label(wordBoundaryLabel);
  const aPhonemeInventory* inventory = treeField.phonemeInventory();
  const bool positionsExpected = Word.first != noAnnotation;
  aString& transcription = Word.transcription;
  transcription = aString();
  // An estimate only: the span of the word in the text, capped by the chunk length, plus some room
  // to spare.
  if (positionsExpected && Word.first <= Word.last)
    transcription.reserve(std::min(Word.last - Word.first, ChunkLength) + 11);
  anFSMState firstBoundary = FSMNoState, secondBoundary = FSMNoState;
  bool lastReached = false;
  while (Walk.hasArc()) {
    const anFSMLabel label = Walk.outputLabel();
    const uint32_t annotation = Walk.annotation();
    if (annotation != noAnnotation) {
      // Once the last position of the word has been seen, the next word boundary closes the word.
      // An earlier one lies inside it.
      if (annotation == Word.last) lastReached = true;
      // This position belongs to later text, so the word ends here and the arc is left for the
      // next call.
      if (positionsExpected && annotation > Word.last) {
        post(49125, informationSeverity,
             "[fslmlfe.extractTranscription] Found the buffer position %(1) where either no buffer position or one "
             "less than or equal to %(2) was expected.  This is probably valid, but might also indicate a "
             "\"synchronization error\"; in the latter alternative, Research should be notified of the problem.",
             UnsignedImage(annotation), UnsignedImage(Word.last));
        break;
      }
      if (!positionsExpected)
        post(49126, informationSeverity,
             "[fslmlfe.extractTranscription] Found the buffer position %(1) when no buffer positions were "
             "expected.  This is probably valid, but might also indicate a \"synchronization error\"; in the "
             "latter alternative,  Research should be notified of the problem.",
             UnsignedImage(annotation));
    }
    // The branch taken, for the per-arc trace.
    std::string taken = " -- IGNORED";
    bool ends = false;
    if (label == FSMEpsilon) {
    } else if (label == wordBoundary) {
      // The first boundary opens the word and adds nothing to the transcription.
      if (firstBoundary == FSMNoState) {
        firstBoundary = Walk.state();
        taken = " -- FIRST WORD BOUNDARY";
      } else if (lastReached) {
        // Take a word at positions 4 .. 9 that is made of two items. A boundary met after position
        // 6 is an inner one and becomes a syllable mark; the boundary met once 9 has been seen
        // ends the word.
        secondBoundary = Walk.state();
        taken = " -- FINAL WORD BOUNDARY [1]";
        ends = true;
      } else if (positionsExpected) {
        secondBoundary = Walk.state();
        if (annotation != noAnnotation && annotation >= Word.last) {
          taken = " -- FINAL WORD BOUNDARY [2]";
          ends = true;
        } else {
          // An inner word boundary of a multi-word item is a syllable break.
          transcription += inventory->syllabificationSymbol();
          taken = " -- APPENDED SYLLABLE MARK AT WORD BOUNDARY";
        }
      } else {
        // A word without positions gives no means of telling an inner boundary from a closing one,
        // so the second boundary ends it.
        secondBoundary = Walk.state();
        taken = " -- FINAL WORD BOUNDARY [3]";
        ends = true;
      }
    } else if (const char* text = symbol(label);
               std::strlen(text) == 1 && inventory != nullptr && inventory->findDefinition(text[0]) != nullptr) {
      transcription += text[0];
      // A phoneme before any boundary counts as the start of the word, so the boundary that
      // follows is taken as the closing one and not as the opening one.
      if (firstBoundary == FSMNoState) firstBoundary = Walk.state();
      taken = std::string(" -- APPENDED \"") + text[0] + "\" character";
    }
    if (traceField)
      std::cerr << "[fslmlfe.extractTranscription] Examining arc:  State = " << Walk.state() << "; "
                << symbol(Walk.inputLabel()) << ":" << symbol(label) << "; annotation = " << AnnotationImage(annotation)
                << "; next state = " << Walk.nextState() << taken << std::endl;
    // Leaves before advancing, which keeps the closing boundary as the current arc.
    if (ends) break;
    if (Walk.advanceUnlessFinal()) break;
  }
  // An inner boundary also sets secondBoundary, so this message means that no boundary at all
  // followed the start of the word.
  if (secondBoundary == FSMNoState)
    post(49127, informationSeverity,
         "[fslmlfe.extractTranscription] The main loop terminated without finding a second word boundary symbol.  "
         "This is probably valid, but might also be indicative of a \"synchronization error\"; in the latter "
         "alternative, Research should be notified of the problem.");
  // The tree is thus not handed an empty transcription.
  if (transcription.isEmpty()) transcription = "*";
  if (traceField)
    std::cerr << "[fslmlfe.extractTranscription] Ended; State = " << Walk.state() << "; Transcription = /"
              << transcription.text() << "/" << std::endl;
}

// Moves waiting escapes into the tree ahead of the word that starts at Position. The comparison is
// strict: for a word at 5, an escape at 4 goes in before it and an escape at 5 waits until after
// it.
void aFSLMLFETreeBuilder::appendEscapesBefore(uint32_t Position) {
  anFSLMLFEEscapesQueue& queue = frontEndField.escapesQueue();
  // No position (a word without annotations, or the end) takes them all.
  while (!queue.isEmpty() && (Position == noAnnotation || queue.firstPosition() < Position))
    queue.dequeueAndAppendToTree(treeField);
}

// Adds one word to the tree and then closes the phrase its boundary calls for. The accent label
// chooses the fates; an accent that matches none of the three labels leaves the set empty.
void aFSLMLFETreeBuilder::appendWord(const aFSLMLFEWordRecord& Word) {
  const anFSLBasedMLFrontEnd& f = frontEndField;
  aWordFateSet fates;
  if (Word.accent == f.label(accentedWordLabel))
    fates = accentedFates;
  else if (Word.accent == f.label(unaccentedWordLabel))
    fates = deAccentedFates;
  else if (Word.accent == f.label(cliticizedWordLabel))
    fates = cliticFates;
  const int kind = boundaryKind(Word.boundary);
  aWordFeatureSet features;
  // Minor and major boundaries mark the word as standing before punctuation; accentual and
  // intermediate ones do not.
  if (kind >= 2) features.insert(beforePunctuationFeature);
  try {
    treeField.appendWord(Word.orthography, Word.first, Word.lemma, Word.transcription, Word.parts, features,
                         fates);
    if (kind == 0) {
      treeField.endAccentualPhrase();
    } else if (kind == 1) {
      treeField.endIntermediatePhrase();
    } else if (kind == 2) {
      treeField.endMinorPhrase();
    } else if (kind == 3) {
      // A question is marked on the last minor phrase, and this is done before the major phrase is
      // ended.
      if (Word.boundary == f.label(interrogativeBoundaryLabel)) {
        auto* minor = static_cast<aMinorPhrase*>(treeField.minorPhraseLevel().last());
        if (minor != nullptr) minor->minorPhraseFeatureSetField.insert(yesNoQuestionIntonationPhraseFeature);
      }
      treeField.endMajorPhrase();
    }
  } catch (const anException& failure) {
    // A format error costs one word and the phrase end that came with it, and the build goes on.
    // Other kinds are rethrown and reach process(), which drops the analysis of the chunk.
    if (failure.kind() != formatError) throw;
    const std::string reason =
        frontEndField.messageListField != nullptr
            ? frontEndField.messageListField->formatMessage(failure.message(), false)
            : std::string();
    post(49116, errorSeverity,
         "[fslmlfe.buildTree] When invoked for the orthography \"%(1)\", appendWord reported this transcription "
         "format error:  \"%(2)\".  This word has therefore been omitted from the TTS tree.",
         Word.orthography.text(), reason);
  }
}

// Run after the last word to see whether both paths were used up. It only posts messages; the
// words already in the tree stay there.
void aFSLMLFETreeBuilder::checkEnds(aFSLMLFEPathWalk& Lexical, aFSLMLFEPathWalk& Phonetic) {
  if (!Lexical.isFinal())
    post(49117, errorSeverity,
         "[fslmlfe.buildTree] The main loop ended with the lexical analysis machine in state %(1), which is not a "
         "final state.  It is likely that some of the input text has not been correctly processed.",
         UnsignedImage(Lexical.state()));
  if (Phonetic.isFinal()) return;
  const anFSMState ended = Phonetic.state();
  // The last transcription normally leaves the phonetic walk on its closing word boundary, so a
  // non-final state is expected here as long as that boundary is the current output.
  if (!Phonetic.hasArc() || Phonetic.outputLabel() != frontEndField.label(wordBoundaryLabel)) {
    post(49119, errorSeverity,
         "[fslmlfe.buildTree] The main loop ended with the phonetic analysis machine in state %(1), which does not "
         "have a word boundary as its output label, as expected.  It is likely that some of the phonetic "
         "transcription text has not been correctly processed.  This is most probably caused by a "
         "\"synchronization error\" and, if it so proves, Research should be notified of the problem.",
         UnsignedImage(ended));
    return;
  }
  // Follows the rest of the path past that boundary. Epsilon outputs are harmless, but any other
  // output is transcription that no word has taken. The first such label is reported and the check
  // ends.
  while (!Phonetic.advanceUnlessFinal() && Phonetic.hasArc()) {
    const anFSMLabel label = Phonetic.outputLabel();
    if (label == FSMEpsilon) continue;
    post(49118, errorSeverity,
         "[fslmlfe.buildTree] The main loop ended with the phonetic analysis machine in state %(1), which is not a "
         "final state.  The non-Epsilon output label %(2) occurs in successor state %(3), so it is clear that some "
         "of the phonetic transcription text has not been correctly processed.  This is most probably caused by a "
         "\"synchronization error\" and, if it so proves, Research should be notified of the problem.",
         UnsignedImage(ended), symbol(label), UnsignedImage(Phonetic.state()));
    return;
  }
}

// Walks three paths side by side. The lexical path decides how many words there are and where they
// lie; spelling and transcription are then fetched from the other two. Lexical and Phonetic may be
// null when the chunk holds nothing but escapes.
void aFSLMLFETreeBuilder::build(aStandardFSM& Input, aStandardFSM* Lexical, aStandardFSM* Phonetic) {
  if (traceField)
    std::cerr << "[fslmlfe.buildTree] Entered; input machine states = " << Input.numberOfStates()
              << "; has escapes = " << (frontEndField.escapesQueue().isEmpty() ? "false" : "true") << "."
              << std::endl;
  const aProcessorStopWatch watch(traceField || frontEndField.verboseField);
  // Posts the elapsed time under the given number when verbose. The trace line is written only
  // when verbose is off, so the time is not reported twice.
  const auto report = [&](uint16_t Number) {
    if (frontEndField.verboseField)
      post(Number, informationSeverity,
           "[fslmlfe.buildTree] The elapsed processor time for the TTS tree build stage was %(1) seconds.",
           watch.image());
    else if (traceField)
      std::cerr << "[fslmlfe.buildTree] Ended; elapsed time was " << watch.image() << " seconds." << std::endl;
  };
  // With no analysis there are no words for the escapes to be placed between, so the whole queue
  // goes to the tree. The paragraph is not ended in this case.
  if (Input.isEmpty() || Lexical == nullptr || Phonetic == nullptr) {
    appendEscapesBefore(noAnnotation);
    report(49115);
    return;
  }
  if (traceField)
    std::cerr << "[fslmlfe.buildTree] Lexical analysis machine states = " << Lexical->numberOfStates()
              << "; phonetic analysis machine states = " << Phonetic->numberOfStates() << "." << std::endl;
  aFSLMLFEPathWalk input(Input), lexical(*Lexical), phonetic(*Phonetic);
  // Used only as an upper limit when strings are reserved.
  const uint32_t chunkLength = Input.numberOfStates();
  aFSLMLFEWordRecord word;
  // The lemma has to come first, because it sets the first and last positions that the other two
  // steps search by. The escapes go in just before the word itself.
  while (!extractLemma(lexical, word)) {
    // With no position there is nothing to look up in the input text, and the input walk stays
    // where it is for the next word that has one.
    if (word.first == noAnnotation) {
      word.orthography = expandedWord;
      if (traceField)
        std::cerr << "[fslmlfe.buildTree] First and Last are FSMNoAnnotation; orthography has therefore been set "
                     "to \"[expanded word]\"."
                  << std::endl;
    } else {
      extractOrthography(input, word, chunkLength);
    }
    extractTranscription(phonetic, word, chunkLength);
    appendEscapesBefore(word.first);
    appendWord(word);
  }
  checkEnds(lexical, phonetic);
  // Takes the escapes that stand after the last word, before the paragraph is closed.
  appendEscapesBefore(noAnnotation);
  treeField.endParagraph();
  // The end of the level is noted before the loop, which stops there even if that phrase has a
  // next node.
  auto* last = static_cast<aMinorPhrase*>(treeField.minorPhraseLevel().last());
  for (auto* minor = static_cast<aMinorPhrase*>(treeField.minorPhraseLevel().first()); minor != nullptr;
       minor = static_cast<aMinorPhrase*>(minor->nextNode())) {
    // Done after the paragraph has been ended, when the words and phrase ends of this chunk are in
    // the tree.
    minor->supplyMissingTones();
    if (minor == last) break;
  }
  report(49120);
}
