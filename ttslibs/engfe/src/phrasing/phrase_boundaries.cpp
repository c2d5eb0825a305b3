// Minor and major phrases of a sentence from the boundary tree's predictions.
#include "engfe/phrasing/phrase_boundaries.h"

#include <iomanip>
#include <ostream>

#include "engfe/tagging/sentence_store_dump.h"
#include "phrasing/boundary_tree.h"

namespace {

constexpr const char *DivideTrace = "[engphras.divideIntoPhrases]  ";
constexpr const char *PredictTrace = "[engphras.getBoundaryPrediction]  ";

// Bit Value - 1 stands for Value, so members 0x5 holds 1 and 3. The range test keeps the shift
// within 32 bits; 0 and values above 32 belong to no set.
bool IsMember(const aBoundaryNode &Node, uint32_t Value) {
  return Value >= 1 && Value <= 32 && (Node.members & (1u << (Value - 1))) != 0;
}

} // namespace

engphras::engphras(engfecds &Stores, const uint32_t &DebugFlags, std::ostream &Trace, aMessageList *const &Messages)
    : stores(Stores), debugFlags(DebugFlags), trace(Trace), messages(Messages) {}

// Must run before each sentence. The features add to these counters from word to word, and the two
// sentence totals are counted again only when they are 0.
void engphras::clearCounters() {
  wordsRemaining = wordOrdinal = previousStretchLength = npRunLength = npLength = 0;
  primaryStressCount = cumulativePrimaryStress = stressedCount = cumulativeStressed = 0;
  cumulativeSyllables = wordsSincePunctuation = sentenceWordCount = sentenceSyllableCount = 0;
}

aCDSWord *engphras::insertCommaAfter(aCDSWord &Word) {
  char *text = engctree::newString(stores, ",", 0);
  aCDSWord *comma = stores.newWord();
  comma->orthography = text;
  // Typed MINOR, so an inserted comma ends a minor phrase and not a major one.
  comma->type = BOUNDARY | MINOR;
  comma->minor = Word.minor;
  aCDSWord *following = Word.next;
  comma->last = &Word;
  // The comma joins only the next and last chain. Walks along rnext do not meet it, so it does not
  // change the features of later words.
  comma->next = following;
  if (following != nullptr) following->last = comma;
  Word.next = comma;
  if (following != nullptr && stores.firstWord == following) stores.firstWord = comma;
  if (tracing())
    trace << DivideTrace << "Inserted word " << comma->ident << " with orthography \"" << comma->orthography
          << "\" and type " << engctree::printType(comma->type) << " before word " << IdentImage(following) << '.'
          << std::endl;
  return comma;
}

// Goes once through the words with one major and one minor phrase open, and closes them at each
// predicted boundary. Returns the first major phrase, or null without words.
aCDSMajorPhrase *engphras::divideIntoPhrases(aCDSWord *FirstWord) {
  clearCounters();
  if (FirstWord == nullptr) return nullptr;
  aCDSMajorPhrase *first = stores.newMajor();
  aCDSMajorPhrase *major = first;
  aCDSMinorPhrase *minor = stores.newMinor();
  major->type = INITIAL;
  major->start = FirstWord;
  minor->type = INITIAL;
  minor->start = FirstWord;
  minor->major = major;
  major->initial = minor;
  bool lastReal = false;
  aCDSWord *word = FirstWord;
  for (;; word = word->next) {
    // Set at each step, so both open phrases have a valid end wherever the loop stops.
    word->minor = minor;
    minor->end = word;
    major->end = word;
    if (word->rnext == nullptr) lastReal = true;
    const bool real = isPhrasingRealWord(*word);
    if (tracing())
      trace << DivideTrace << "Examining word " << word->ident << " with orthography \"" << word->orthography
            << "\"   nphon is " << word->nphon << "; nsyl is " << word->nsyl << "; type is "
            << engctree::printType(word->type) << (real ? "; is " : "; is not ") << "a real word." << std::endl;
    bool boundary = false;
    // Only real words ask for a prediction, because each request also advances the feature
    // counters.
    if (real) {
      boundary = getBoundaryPrediction(*word);
      if (tracing())
        trace << DivideTrace << "There is " << (boundary ? "a " : "no ") << "phrase boundary after \""
              << word->orthography << "\"." << std::endl;
    }
    if (boundary) {
      // A phrase should end with a boundary word. If punctuation follows, or this was the last
      // real word, the walk moves on to that boundary word and takes the words between into the
      // phrase; otherwise a comma is inserted.
      if ((word->type & PREPUNCT) != 0 || lastReal) {
        while ((word->type & BOUNDARY) == 0 && word->next != nullptr) {
          word = word->next;
          word->minor = minor;
        }
      } else {
        word = insertCommaAfter(*word);
      }
      // Nothing follows, so no new phrase is opened; it would have no words.
      if (word->next == nullptr) break;
      // After the last real word no phrase is opened either, and any words left over stay in the
      // current one.
      if (!lastReal) {
        const bool endsMajor = (word->type & MAJOR) != 0;
        if (tracing())
          trace << DivideTrace << "Ending " << (endsMajor ? "major" : "minor") << " phrase with word " << word->ident
                << " \"" << word->orthography << "\"." << std::endl;
        minor->end = word;
        aCDSMinorPhrase *nextMinor = stores.newMinor();
        nextMinor->start = word->next;
        nextMinor->last = minor;
        // This link is made even when a major phrase ends here, so the minor phrases form one
        // chain through the sentence. A walk within one major phrase must stop at its final.
        minor->next = nextMinor;
        if (endsMajor) {
          // The boundary word closes the major phrase as well as the minor.
          major->end = word;
          major->final = minor;
          aCDSMajorPhrase *nextMajor = stores.newMajor();
          nextMajor->start = word->next;
          nextMajor->initial = nextMinor;
          nextMajor->last = major;
          major->next = nextMajor;
          major = nextMajor;
        }
        // Set after the possible change of major phrase, so the new minor phrase belongs to the
        // right one.
        nextMinor->major = major;
        minor = nextMinor;
      }
    }
    if (word->next == nullptr) break;
  }
  minor->end = word;
  // Added to the type and not assigned, so a sentence with a single minor phrase is both INITIAL
  // and TERMINAL.
  minor->type |= TERMINAL;
  major->end = word;
  major->final = minor;
  return first;
}

bool engphras::getBoundaryPrediction(aCDSWord &Word) {
  // The last real word ends a phrase without asking the tree. No features are computed for it, so
  // the counters stay as they were.
  if (Word.rnext == nullptr) {
    if (tracing()) trace << PredictTrace << "returned true (no following real word)." << std::endl;
    return true;
  }
  uint32_t features[JunctureFeatureCount];
  // All features are computed, in ascending order, even if the tree reads only a few, because some
  // of them update counters that later features and later words use.
  for (int feature = 0; feature < JunctureFeatureCount; ++feature)
    features[feature] = computeJunctureFeature(feature, JunctureMissingValue(feature), Word);
  if (tracing()) {
    trace << PredictTrace << "CARTArray:" << std::endl;
    for (int first = 0; first < JunctureFeatureCount; first += 10) {
      const int last = first + 9 < JunctureFeatureCount ? first + 9 : JunctureFeatureCount - 1;
      trace << "   [" << first << " .. " << last << "] = ";
      for (int feature = first; feature <= last; ++feature) trace << std::setw(6) << features[feature];
      trace << std::endl;
    }
  }
  // The walk starts at node 0 and follows yes or no links until it reaches a leaf.
  int index = 0;
  for (;;) {
    const aBoundaryNode &node = BoundaryTree[index];
    if (tracing())
      trace << PredictTrace << "index is " << index << "; CARTNodes[index] -> any.type is "
            << static_cast<int>(node.kind) << std::endl;
    if (node.kind == aBoundaryNode::Leaf) {
      // In a leaf the feature field holds the outcome instead of a feature number; 2 means a
      // boundary.
      const bool boundary = node.feature == 2;
      if (tracing())
        trace << PredictTrace << "returned " << (boundary ? "true" : "false") << " (CART model prediction)."
              << std::endl;
      return boundary;
    }
    const uint32_t value = features[node.feature];
    // A set node asks whether the value is one of its members. Other nodes ask whether it lies
    // below the threshold, so a value equal to the threshold takes the no link.
    const bool yes = node.kind == aBoundaryNode::Set ? IsMember(node, value)
                                                     : static_cast<double>(value) < node.threshold;
    index = yes ? node.yes : node.no;
  }
}
