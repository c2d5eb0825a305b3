// Phrase phonology and tones.

#include "oldmlfe/mlphrphon.h"

#include <iostream>

#include "oldmlfe/mlesc.h"
#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// Tone words pass this test, unlike IsRealForPhrasing. countPhraseWords therefore has to run
// before vexpressTones, or the inserted tones could be taken for lexical words.
bool IsLexical(const aMLCDSWord* word) {
  return (word->type & (mlPunctuationWord | mlEscapeWord | mlBoundaryWord)) == 0;
}

// The first lexical word from `word` along `next` (or `last`), however far.
template <aMLCDSWord* aMLCDSWord::*Step> aMLCDSWord* LexicalFrom(aMLCDSWord* word) {
  while (word != nullptr && !IsLexical(word)) word = word->*Step;
  return word;
}

// Each record of a chain from `first` through `final` (or its end).
template <typename aRecord, typename anAction> void ForEachThrough(aRecord* first, aRecord* final, anAction action) {
  // The stop at `final` matters because the chains run on into the next parent phrase. The final
  // record is still acted on, and a null `final` lets the walk go to the end of the chain.
  for (aRecord* r = first; r != nullptr; r = r == final ? nullptr : r->next) action(r);
}

// Boundary words qualify here although IsLexical rejects them, and tone words do not, so the rnext
// and rlast of a new tone step over other tones.
bool ToneNeighbour(const aMLCDSWord* word) {
  return (word->type & (mlPunctuationWord | mlEscapeWord | mlToneWord)) == 0;
}

// A tone word linked between two words, in the minor phrase `minor`.
aMLCDSWord* NewToneWord(mlfecds& stores, aMLCDSWord* before, aMLCDSWord* after, const char* orthography,
                        int32_t type, aMLCDSAccent* accent, aMLCDSMinorPhrase* minor, const aMLCDSWord* model) {
  aMLCDSWord* word = stores.newLinkedWord(before, after);
  word->orthography = stores.newString(orthography, 0u);
  word->type = type;
  word->accent = accent;
  word->minor = minor;
  word->position = model->position;
  // Starts from the plain neighbour, so the word must already be linked in. Either search may end
  // in null at the edge of the sentence.
  word->rnext = word->next;
  while (word->rnext != nullptr && !ToneNeighbour(word->rnext)) word->rnext = word->rnext->next;
  word->rlast = word->last;
  while (word->rlast != nullptr && !ToneNeighbour(word->rlast)) word->rlast = word->rlast->last;
  return word;
}

void SomethingWrong(const char* what) { std::cerr << "[vphrphon.vexpressTones] Something's wrong:  " << what << '\n'; }

}  // namespace

// Fills the lexical bounds and counts that vexpressTones relies on. A phrase that already has a
// start and a non-zero count is left alone, so a repeated call does not add its words twice.
void countPhraseWords(aMLCDSMajorPhrase* first) {
  for (aMLCDSMajorPhrase* major = first; major != nullptr; major = major->next) {
    if (major->lex_count != 0 && major->lex_start != nullptr) continue;
    major->lex_start = LexicalFrom<&aMLCDSWord::next>(major->start);
    major->lex_end = LexicalFrom<&aMLCDSWord::last>(major->end);
    major->lex_count = 0;
    ForEachThrough(major->initial, major->final, [&](aMLCDSMinorPhrase* minor) {
      if (minor->lex_count != 0 && minor->lex_start != nullptr) return;
      minor->lex_start = LexicalFrom<&aMLCDSWord::next>(minor->start);
      minor->lex_end = LexicalFrom<&aMLCDSWord::last>(minor->end);
      ForEachThrough(minor->first_iphrase, minor->last_iphrase, [&](aMLCDSIntermediatePhrase* iphrase) {
        if (iphrase->lex_count != 0 && iphrase->lex_start != nullptr) return;
        iphrase->lex_start = LexicalFrom<&aMLCDSWord::next>(iphrase->start);
        iphrase->lex_end = LexicalFrom<&aMLCDSWord::last>(iphrase->end);
        iphrase->lex_count = 0;
        // LexicalFrom may run past the phrase, so the owner is checked. An intermediate phrase of
        // punctuation alone can get a lex_start in the next phrase, but its count stays 0.
        for (const aMLCDSWord* w = iphrase->lex_start; w != nullptr && w->iphrase == iphrase; w = w->rnext)
          ++iphrase->lex_count;
        ForEachThrough(iphrase->first_aphrase, iphrase->last_aphrase, [&](aMLCDSAccentualPhrase* aphrase) {
          // No count is kept for accentual phrases here, so the start alone tells whether the
          // bounds are filled.
          if (aphrase->lex_start != nullptr) return;
          aphrase->lex_start = LexicalFrom<&aMLCDSWord::next>(aphrase->start);
          aphrase->lex_end = LexicalFrom<&aMLCDSWord::last>(aphrase->end);
        });
      });
      minor->lex_count = 0;
      for (const aMLCDSWord* w = minor->lex_start; w != nullptr && IsLexical(w) && w->minor == minor; w = w->rnext) {
        ++minor->lex_count;
        // The major's total builds up from its minors: minors of 3 and 2 lexical words give it 5.
        // It is set to 0 before the minors are walked for that reason.
        ++major->lex_count;
      }
    });
  }
}

// Puts three tone words into each minor that has lexical bounds. For the words "yes sir ." the
// order becomes I_BT yes sir PHR_A F_BT followed by the full stop. Needs the bounds from
// countPhraseWords.
void vexpressTones(mlfecds& stores, aMLCDSMajorPhrase* first) {
  // Takes the pointer by reference so that a new record lands in the minor's own field. An accent
  // already there keeps its prominence.
  auto ensure = [&](aMLCDSAccent*& accent) {
    if (accent != nullptr) return;
    accent = stores.newAccent();
    accent->prom = mlNoProminence;
  };
  for (aMLCDSMajorPhrase* major = first; major != nullptr; major = major->next)
    ForEachThrough(major->initial, major->final, [&](aMLCDSMinorPhrase* minor) {
      ensure(minor->i_bt);
      ensure(minor->phr_a);
      ensure(minor->f_bt);
      if (aMLCDSWord* start = minor->lex_start; start == nullptr) {
        SomethingWrong("can't find lex_start for minor.");
      } else {
        aMLCDSWord* w = NewToneWord(stores, start->last, start, "I_BT", mlToneWord | mlInitialToneWord, minor->i_bt,
                                    minor, start);
        w->iphrase = start->iphrase;
        w->aphrase = start->aphrase;
        if (w->iphrase != nullptr) w->iphrase->start = w;
        if (w->aphrase != nullptr) w->aphrase->start = w;
        minor->i_bt_word = w;
        // With punctuation ahead of the first lexical word, the minor already starts before the
        // tone and its start stays. Otherwise the tone becomes the new start, and the major
        // follows if this is its first minor.
        if (minor->start == start) {
          minor->start = w;
          if (major->initial == minor) major->start = w;
        }
      }
      if (aMLCDSWord* end = minor->lex_end; end == nullptr) {
        SomethingWrong("can't find lex_end for minor.");
      } else {
        aMLCDSWord* w =
            NewToneWord(stores, end, end->next, "F_BT", mlToneWord | mlFinalToneWord, minor->f_bt, minor, end);
        w->iphrase = end->iphrase;
        w->aphrase = end->aphrase;
        if (w->iphrase != nullptr) w->iphrase->end = w;
        if (w->aphrase != nullptr) w->aphrase->end = w;
        minor->f_bt_word = w;
        // Mirrors the start: in "sir ." the minor ends at the full stop, so F_BT is inside it and
        // the end does not move.
        if (minor->end == end) {
          minor->end = w;
          if (major->final == minor) major->end = w;
        }
      }
      // PHR_A is placed relative to F_BT, so it has to come after it. The return leaves just this
      // minor, and the walk goes on with the next one.
      if (minor->f_bt_word == nullptr) {
        SomethingWrong("can't find anywhere to put phr_a word.");
        return;
      }
      minor->phr_a_word = NewToneWord(stores, minor->f_bt_word->last, minor->f_bt_word, "PHR_A",
                                      mlToneWord | mlPhraseAccentWord, minor->phr_a, minor, minor->f_bt_word);
    });
}

// Joins the accents of successive words into one list across majors. If one word has a1 and a2 and
// the next has b1, a2 and b1 are linked and each record gets its word in myword. It runs after
// vexpressTones so that the tones' accents are included.
void chainAccents(const mlfecds& stores, aMLCDSMajorPhrase* first) {
  aMLCDSAccent* lastLinked = nullptr;
  for (aMLCDSMajorPhrase* major = first; major != nullptr; major = major->next)
    ForEachThrough(major->start, major->end, [&](aMLCDSWord* word) {
      aMLCDSAccent* accent = word->accent;
      // Two neighbouring words may share a record, and linking it to itself would close a loop.
      if (accent == nullptr || accent == lastLinked) return;
      accent->last = lastLinked;
      if (lastLinked != nullptr) lastLinked->next = accent;
      // The walk is bounded by the store so that a record shared by two
      // words cannot make it circle.
      uint32_t left = stores.accentStore.count;
      for (aMLCDSAccent* r = accent; r != nullptr && left-- > 0; r = r->next) {
        r->myword = word;
        lastLinked = r;
      }
    });
}

// Gives I_BT and F_BT words a syllable of one phoneme, so that they have a place in the phoneme
// chain. PHR_A words are typed without either flag and get none.
void makeBoundaryToneCarriers(mlfecds& stores, aMLCDSWord* first) {
  for (aMLCDSWord* word = first; word != nullptr; word = word->next) {
    if ((word->type & (mlInitialToneWord | mlFinalToneWord)) == 0) continue;
    aMLCDSPhoneme* phoneme = stores.newPhoneme();
    aMLCDSSyllable* syllable = stores.newSyllable();
    phoneme->name = '*';
    phoneme->syl = syllable;
    syllable->start = syllable->end = phoneme;
    syllable->myword = word;
    syllable->aphrase = word->aphrase;
    word->first_phon = word->last_phon = phoneme;
    word->first_syl = word->last_syl = syllable;
    if ((word->type & mlInitialToneWord) != 0 && word->minor != nullptr) word->minor->phostart = phoneme;
    // An accent that already belongs to a syllable keeps it.
    if (word->accent != nullptr && word->accent->syl == nullptr) word->accent->syl = syllable;
  }
  // A second pass, because the carriers on both sides must exist before phoneme chains can be
  // joined. Words without phonemes are passed over without becoming `previous`, so a link can
  // reach across them.
  const aMLCDSWord* previous = nullptr;
  for (aMLCDSWord* word = first; word != nullptr; word = word->next) {
    if (word->first_phon == nullptr) continue;
    if (previous != nullptr && previous->minor == word->minor) {
      aMLCDSPhoneme* end = previous->last_syl != nullptr ? previous->last_syl->end : previous->last_phon;
      // Joins just free ends, leaving existing links intact. Words of different minors are not
      // joined here.
      if (end != nullptr && end->next == nullptr && word->first_phon->last == nullptr) {
        end->next = word->first_phon;
        word->first_phon->last = end;
      }
    }
    previous = word;
  }
}

void vphrphon(mlfecds& stores, const aTTSTree& tree, aMessageList& messages) {
  if (stores.wordStore.count == 0) return;
  // Record 0 need not be the head of the chain, since words can be linked in before it, so the
  // walk goes back to the real beginning.
  aMLCDSWord* first = &stores.wordStore.records[0];
  while (first->last != nullptr) first = first->last;
  // The phrase tree from vtreePhrases must be in place. Without it the stores are left as they
  // are.
  if (first->minor == nullptr || first->minor->major == nullptr) {
    std::cerr << "[mlvphrph.vphrphon]  Can't get major for sentence beginning with \""
              << (first->orthography != nullptr ? first->orthography : "") << "\".";
    return;
  }
  aMLCDSMajorPhrase* major = first->minor->major;
  do_escapes(stores, first, 2, tree, messages);
  countPhraseWords(major);
  vexpressTones(stores, major);
  chainAccents(stores, major);
  // Starts from the major rather than from `first`, because vexpressTones may have put an I_BT
  // ahead of that word and moved the major's start to it.
  makeBoundaryToneCarriers(stores, major->start);
}
