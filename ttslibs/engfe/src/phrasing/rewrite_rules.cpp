// The rewrite step of pseudo phonemes: deletion, insertion of the
// replacement before a following vowel, and the step's traces.
#include "engfe/phrasing/rewrite_rules.h"

#include <ostream>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"

namespace {

constexpr const char *DeleteTrace = "[engrrule.deletePhoneme] ";

std::string SymbolText(char Symbol) { return std::string(1, Symbol); }

// A std::string must not be made from a null pointer, so a word without orthography gives an empty
// text.
std::string OrthographyOf(const aCDSWord &Word) { return Word.orthography != nullptr ? Word.orthography : ""; }

[[noreturn]] void RaiseDeleteFailure(uint16_t Number, const char *Where, const char *Neighbour,
                                     const aCDSWord &Word) {
  anException(operationError,
              aMessage(Number, fatalErrorSeverity,
                       std::string(DeleteTrace) + "The phoneme to be deleted occurs at " + Where +
                           " (in the word \"%(1)\") and has no " + Neighbour + ".",
                       TTS_HERE, OrthographyOf(Word)))
      .raise();
}

// Where a boundary that was P moves; Message is raised when the neighbour it
// needs is missing.
struct aBoundaryMove {
  // Pointers to members let one loop in deletePhoneme handle all the boundaries listed in the
  // table below.
  aCDSPhoneme *aCDSSyllable::*field;
  aCDSPhoneme *aCDSSyllable::*partner; // the other end of a segment, or null
  bool startOfSegment;                 // moves to the successor
  bool needsSuccessor;                 // the neighbour whose absence fails
  uint16_t message;
  const char *where;
};

constexpr const char *NoPredecessor = "predecessor in that syllable";
constexpr const char *NoSuccessor = "successor in that syllable";

constexpr aBoundaryMove BoundaryMoves[] = {
    {&aCDSSyllable::vocend, nullptr, false, false, 38606, "the end of a syllable's vocalic region"},
    {&aCDSSyllable::ons_start, &aCDSSyllable::ons_end, true, true, 38607, "the beginning of a syllable's onset"},
    {&aCDSSyllable::ons_end, &aCDSSyllable::ons_start, false, true, 38608, "the end of a syllable's onset"},
    {&aCDSSyllable::nucl_end, nullptr, false, false, 38609, "the end of a syllable's nucelus"},
    {&aCDSSyllable::cod_start, &aCDSSyllable::cod_end, true, false, 38610, "the start of a syllable's coda"},
    {&aCDSSyllable::cod_end, &aCDSSyllable::cod_start, false, false, 38611, "the end of a syllable's coda"},
    {&aCDSSyllable::aff_start, &aCDSSyllable::aff_end, true, false, 38612, "the start of a syllable's affix"},
    {&aCDSSyllable::aff_end, &aCDSSyllable::aff_start, false, false, 38613, "the end of a syllable's affix"},
};


} // namespace

engrrule::engrrule(anEnglishFrontEnd &FrontEnd, std::ostream &Trace) : frontEnd(FrontEnd), trace(Trace) {}

bool engrrule::tracing() const { return (frontEnd.debugFlags & RewriteRuleTraceFlag) != 0; }

const aPhonemeInventory &engrrule::inventory() const { return *frontEnd.tree()->phonemeInventory(); }

void engrrule::traceWord(const aCDSWord &Word) const {
  trace << "[engrrule.execute] Word " << Word.ident << " has orthography \"" << OrthographyOf(Word) << "\", nphon "
        << Word.nphon;
  if (Word.nphon <= 0) {
    trace << '.' << std::endl;
    return;
  }
  trace << ", pronunciation is /";
  const aPhonemeInventory &phonemes = inventory();
  // Phonemes are linked on into the following word, so the walk must stop at last_phon and not at
  // the end of the chain.
  for (const aCDSPhoneme *p = Word.first_phon; p != nullptr; p = p->next) {
    if (p->stress == 1) trace << phonemes.primaryStressSymbol();
    if (p->stress == 2) trace << phonemes.secondaryStressSymbol();
    if (p->stress == 3) trace << phonemes.tertiaryStressSymbol();
    trace << p->name;
    if (p == Word.last_phon) break;
    // Comes after the stop above, so a syllable mark appears only between two syllables of this
    // word.
    if (p->next != nullptr && p->next->syl != p->syl) trace << phonemes.syllabificationSymbol();
  }
  trace << "/." << std::endl;
}

void engrrule::execute(aCDSWord *FirstWord) {
  if (tracing()) trace << "[engrrule.execute] Entered." << std::endl;
  const aPhonemeInventory &phonemes = inventory();
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->next) {
    if (tracing()) traceWord(*word);
    aCDSPhoneme *p = word->first_phon;
    // The count is taken before any change, so deletions and insertions in this word do not alter
    // how many of its original phonemes are examined.
    for (int32_t left = word->nphon; left > 0 && p != nullptr; --left) {
      // Must be read before resolve, because deletePhoneme clears the links of the phoneme it
      // removes.
      aCDSPhoneme *following = p->next;
      const aPhonemeDefinition *definition = phonemes.definition(p->name);
      // The first symbol of the insertion string names the phoneme that may take the pseudo
      // phoneme's place.
      if (definition->hasFeature(isPseudo)) resolve(*word, *p, *phonemes.definition(definition->insertionString()[0]));
      p = following;
    }
  }
  runFlag = 0;
  if (tracing()) trace << "[engrrule.execute] Ended." << std::endl;
}

// A pseudo phoneme at the end of its syllable is removed, and its replacement appears only before
// a following vowel, as the new onset there. Elsewhere in the syllable it is reported, and then
// deleted or, as the only phoneme of its word, replaced in place.
void engrrule::resolve(aCDSWord &Word, aCDSPhoneme &P, const aPhonemeDefinition &Replacement) {
  const aPhonemeInventory &phonemes = inventory();
  aCDSSyllable &syllable = *P.syl;
  aMessageList *messages = frontEnd.messageListField;
  const std::string orthography = OrthographyOf(Word);
  // At the end of a word the vowel must come from the next word. With P as the pseudo phoneme and
  // r as its replacement, "x P" before "V y" becomes "x" and "r V y"; before a consonant P just
  // disappears.
  if (&P == syllable.end && &P == Word.last_phon) {
    aCDSWord *next = Word.rnext;
    // A next word without phonemes has no vowel to take the replacement.
    const bool linking = next != nullptr && (Word.minor == nullptr || Word.minor->lex_end != &Word) &&
                         next->first_phon != nullptr && next->first_syl != nullptr;
    const bool vowel = linking && phonemes.definition(next->first_phon->name)->hasFeature(isVowel);
    deletePhoneme(Word, syllable, P);
    if (vowel) insertPhoneme(Replacement, *next);
  } else if (&P == syllable.end) {
    // Read before the deletion, which sets P.next to null.
    aCDSPhoneme *next = P.next;
    const bool vowel = next != nullptr && phonemes.definition(next->name)->hasFeature(isVowel);
    deletePhoneme(Word, syllable, P);
    if (vowel) insertPhoneme(Replacement, *next);
  } else if (Word.nphon <= 1) {
    if (messages != nullptr)
      messages->addMessage(aMessage(38616, errorSeverity,
                                    "[engrrule.execute] The word \"%(1)\" contains the pseudo phoneme %(2), but fails "
                                    "both the requirement that it be at the end of its syllable and the requirement "
                                    "that there be at least one other phoneme in its syllable.  The pseudo phoneme "
                                    "has been replaced by %(3).",
                                    TTS_HERE, orthography, SymbolText(P.name), SymbolText(Replacement.symbol())));
    // Only the symbol changes, so the links, the syllable's boundaries and nphon stay right, and
    // the word does not lose its last phoneme.
    P.name = Replacement.symbol();
  } else {
    if (messages != nullptr)
      messages->addMessage(aMessage(38615, warningSeverity,
                                    "[engrrule.execute] The word \"%(1)\" contains the pseudo phoneme %(2), but it "
                                    "is not at the end of its syllable, as is required.  The pseudo phoneme has been "
                                    "deleted.",
                                    TTS_HERE, orthography, SymbolText(P.name)));
    deletePhoneme(Word, syllable, P);
  }
}

// Takes P out of the phoneme chain and then corrects whatever may still point to it: the
// syllable's boundaries, the word's ends and the start of the minor phrase. Returns the word's
// minor phrase, which may be null.
aCDSMinorPhrase *engrrule::deletePhoneme(aCDSWord &Word, aCDSSyllable &Syllable, aCDSPhoneme &P) {
  // Checked before anything is changed, because a word must keep at least one phoneme.
  if (Word.nphon <= 1)
    anException(operationError,
                aMessage(38601, fatalErrorSeverity,
                         "[engrrule.deletePhoneme] The number of phonemes in the word \"%(1)\" is %(2), but must be "
                         "greater than one.",
                         TTS_HERE, OrthographyOf(Word),
                         std::to_string(Word.nphon)))
        .raise();
  if (tracing()) trace << DeleteTrace << "Entered to delete /" << P.name << "/." << std::endl;
  // Both neighbours are kept here, since P's own links are cleared before the boundaries are
  // moved.
  aCDSPhoneme *const before = P.last;
  aCDSPhoneme *const after = P.next;
  if (before != nullptr) before->next = after;
  if (after != nullptr) after->last = before;
  P.next = P.last = nullptr;

  if (Syllable.start == &P) {
    if (after == nullptr) RaiseDeleteFailure(38602, "the beginning of a syllable", NoSuccessor, Word);
    // The neighbour in the chain may belong to another syllable, and a syllable must not start
    // with a phoneme that is not its own.
    if (after->syl != &Syllable) RaiseDeleteFailure(38603, "the start of a syllable", NoSuccessor, Word);
    Syllable.start = after;
  }
  if (Syllable.end == &P) {
    if (before == nullptr) RaiseDeleteFailure(38604, "the end of a syllable", NoPredecessor, Word);
    if (before->syl != &Syllable) RaiseDeleteFailure(38605, "the end of a syllable", NoPredecessor, Word);
    Syllable.end = before;
  }
  for (const aBoundaryMove &move : BoundaryMoves) {
    // A reference to the field itself, so assigning to it below changes the syllable.
    aCDSPhoneme *&boundary = Syllable.*move.field;
    if (boundary != &P) continue;
    if ((move.needsSuccessor ? after : before) == nullptr)
      RaiseDeleteFailure(move.message, move.where, move.needsSuccessor ? NoSuccessor : NoPredecessor, Word);
    // When P is the whole segment, both ends become null. If a coda consists of P alone, the
    // cod_start row clears both fields and the cod_end row no longer matches; in a coda "t P" only
    // cod_end moves, back to t.
    if (move.partner != nullptr && Syllable.*move.partner == boundary) {
      boundary = Syllable.*move.partner = nullptr;
    } else {
      boundary = move.startOfSegment ? after : before;
    }
  }
  // The starts of the sonorant part and the nucleus, and the vowel, are not
  // boundaries the walk above moves; they must not keep a phoneme that left
  // the chain.
  aCDSPhoneme *inSyllable = after != nullptr && after->syl == &Syllable
                                ? after
                                : (before != nullptr && before->syl == &Syllable ? before : nullptr);
  // These fields move to the neighbour that lies in the same syllable, the successor first, or
  // become null if there is none.
  for (aCDSPhoneme *aCDSSyllable::*field : {&aCDSSyllable::vocstart, &aCDSSyllable::nucl_start, &aCDSSyllable::vowel})
    if (Syllable.*field == &P) Syllable.*field = inSyllable;
  // Since the word had more than one phoneme, a removed first phoneme leaves its successor as the
  // new start, and a removed last one its predecessor as the new end.
  if (Word.first_phon == &P) Word.first_phon = after;
  if (Word.last_phon == &P) Word.last_phon = before;
  --Word.nphon;

  aCDSMinorPhrase *minor = Word.minor;
  // The phrase also holds a direct pointer to its first phoneme, which must not stay on the one
  // just removed.
  if (minor != nullptr && minor->phostart == &P) {
    if (after == nullptr)
      anException(operationError,
                  aMessage(38614, fatalErrorSeverity,
                           std::string(DeleteTrace) +
                               "The phoneme to be deleted occurs at the beginning of a minor phrase (in the word "
                               "\"%(1)\") and has no successor.",
                           TTS_HERE, OrthographyOf(Word)))
          .raise();
    minor->phostart = after;
  }
  return minor;
}

// Sets only the syllable, the symbol and the chain links. The callers must adjust the syllable's
// boundaries, first_phon and nphon.
aCDSPhoneme &engrrule::newPhoneme(const aPhonemeDefinition &Definition, aCDSSyllable &Syllable,
                                  aCDSPhoneme &Before) {
  aCDSPhoneme *inserted = frontEnd.stores.newPhoneme();
  inserted->syl = &Syllable;
  inserted->name = Definition.symbol();
  // Before.last is read here and used again below before it is overwritten. If Before begins a
  // word, it may lead to the preceding word, and that link is kept through the new phoneme.
  inserted->last = Before.last;
  inserted->next = &Before;
  if (Before.last != nullptr) Before.last->next = inserted;
  Before.last = inserted;
  return *inserted;
}

void engrrule::insertPhoneme(const aPhonemeDefinition &Definition, aCDSPhoneme &Q) {
  aCDSSyllable &syllable = *Q.syl;
  aCDSWord *word = syllable.myword;
  if (tracing())
    trace << "[engrrule.insertPhoneme] Entered to insert /" << Definition.symbol() << "/ before /" << Q.name << "/."
          << std::endl;
  const bool startsSyllable = syllable.start == &Q;
  aCDSPhoneme &inserted = newPhoneme(Definition, syllable, Q);
  // If Q opened the syllable, the new phoneme takes over as its start and the start of its onset.
  // Otherwise the onset keeps its start and only grows at its end, so "V t" becomes "r V t" with
  // the onset r.
  if (startsSyllable) syllable.start = syllable.ons_start = &inserted;
  syllable.ons_end = &inserted;
  if (word != nullptr) {
    // Q need not be the first phoneme of the word, so first_phon moves only when it was.
    if (word->first_phon == &Q) word->first_phon = &inserted;
    ++word->nphon;
  }
}

// This form serves linking across words: the replacement goes in front of the next word's first
// phoneme. That word must have a first phoneme and a first syllable, which resolve checks before
// calling.
void engrrule::insertPhoneme(const aPhonemeDefinition &Definition, aCDSWord &Word) {
  aCDSPhoneme &first = *Word.first_phon;
  aCDSSyllable &syllable = *Word.first_syl;
  if (tracing())
    trace << "[engrrule.insertPhoneme] Entered to insert /" << Definition.symbol() << "/ before /" << first.name
          << "/." << std::endl;
  aCDSPhoneme &inserted = newPhoneme(Definition, syllable, first);
  // The word began with a vowel, so the inserted phoneme alone forms the onset and is both its
  // start and its end.
  syllable.start = syllable.ons_start = syllable.ons_end = &inserted;
  Word.first_phon = &inserted;
  // deletePhoneme has lowered the count of the preceding word, and the replacement is counted
  // here, in the word that now holds it.
  ++Word.nphon;
}
