// Phrasal phonology: completes the intonational structure of a phrased
// sentence in the stores. Every phrase learns its lexical extent, accented
// words their prominences, each minor phrase its nuclear accent and three
// tone words, and the sentence one chain of accents and of phonemes.
#include <string>

#include "cppbase/exception.h"
#include "engfe/phrasing/phrase_boundaries.h"

namespace {

// An accent prominence that no step has chosen yet.
constexpr int32_t UnsetProminence = -99000;

// FillTone copies these two values into an accent, each one only where the accent has no value of
// its own.
struct aTone {
  const char *text;
  int32_t prominence;
};

// Initial boundary tone, phrase accent, final boundary tone, pitch accent.
struct aToneTable {
  // placeTones gives the first three to the phrase's i_bt, phr_a and f_bt, and the pitch accent to
  // its accented words.
  aTone initial, phraseAccent, final, pitch;
};

constexpr aToneTable T0{{"H%", 512}, {"L", 512}, {"H", 0}, {"H*", 1024}};
constexpr aToneTable T1{{"H%", 512}, {"H", 512}, {"L", 0}, {"L*", 1024}};
constexpr aToneTable T2{{"L%", 512}, {"L", 512}, {"H", 1024}, {"-", 0}};
constexpr aToneTable T3{{"H%", 0}, {"H", 1024}, {"H", 1024}, {"-", 0}};
constexpr aToneTable T4{{"H%", 512}, {"L", 512}, {"L", 1024}, {"H*", 1024}};
constexpr aToneTable T5{{"H%", 512}, {"H", 512}, {"H", 1024}, {"L*", 1024}};

const aToneTable &ToneTable(uint32_t Type) {
  // A combination matches only when all its flags are set. The combined cases must therefore be
  // tested before their single flags: with TERMINAL first, a terminal question would get T4
  // instead of T5.
  auto has = [Type](uint32_t Flags) { return (Type & Flags) == Flags; };
  if (has(INTONATIONAL_TAG | QUESTION)) return T3;
  if (has(CONTINUATION)) return T0;
  if (has(INTONATIONAL_TAG)) return T2;
  if (has(TERMINAL | QUESTION)) return T5;
  if (has(TERMINAL)) return T4;
  if (has(QUESTION)) return T1;
  return T0;
}

// TONE is not tested here, which is one reason why the lexical extents are marked before
// placeTones adds its tone words.
bool IsLexical(const aCDSWord &Word) { return (Word.type & (PUNCTUATION | ESCAPE | BOUNDARY)) == 0; }

// The first lexical word from From towards To (inclusive) along the step;
// none when the phrase holds none.
aCDSWord *FirstLexical(aCDSWord *From, aCDSWord *To, aCDSWord *aCDSWord::*Step) {
  // Step is next or last, so the same loop finds the first lexical word from the left or from the
  // right. To is examined before the walk stops.
  for (aCDSWord *word = From; word != nullptr; word = word->*Step) {
    if (IsLexical(*word)) return word;
    if (word == To) break;
  }
  return nullptr;
}

// Calls Visit for each minor phrase of each major phrase from First on.
template <class aVisitor> void ForEachMinor(aCDSMajorPhrase *First, aVisitor Visit) {
  for (aCDSMajorPhrase *major = First; major != nullptr; major = major->next)
    for (aCDSMinorPhrase *minor = major->initial; minor != nullptr; minor = minor->next) {
      Visit(*minor);
      // Minor phrases are linked across major phrases, so without this stop the walk would run on
      // into the next major phrase and visit its minor phrases again.
      if (minor == major->final) break;
    }
}

// Calls Visit for each word from Start to End inclusive along next.
template <class aVisitor> void ForEachWord(aCDSWord *Start, aCDSWord *End, aVisitor Visit) {
  for (aCDSWord *word = Start; word != nullptr; word = word->next) {
    Visit(*word);
    if (word == End) break;
  }
}

// The phrase's word prominences are 22-bit signed quantities.
int32_t Signed22(int32_t Value) {
  // Keeps the low 22 bits and reads bit 21 as the sign: 0x3FFFFF becomes -1 and 0x1FFFFF stays
  // 2097151.
  const int32_t low = Value & 0x3FFFFF;
  return (low & 0x200000) != 0 ? low - 0x400000 : low;
}

void FillTone(engfecds &Stores, aCDSAccent &Accent, const aTone &Tone) {
  if (Accent.lex == nullptr) Accent.lex = engctree::newString(Stores, Tone.text, 0);
  // Compared with UnsetProminence and not with 0, because 0 is a real prominence in the tables.
  if (Accent.prom == UnsetProminence) Accent.prom = Tone.prominence;
}

aCDSAccent *NewTone(engfecds &Stores) {
  aCDSAccent *accent = Stores.newAccent();
  accent->prom = UnsetProminence;
  return accent;
}

[[noreturn]] void RaiseMissingExtent(uint16_t Number, const char *Field, const aCDSMinorPhrase &Minor) {
  anException(NULLError,
              aMessage(Number, fatalErrorSeverity,
                       std::string("[engphras.doPhrasalPhonology]  The ") + Field +
                           " field for minor phrase %(1) is NULL.",
                       TTS_HERE, std::to_string(Minor.ident)))
      .raise();
}

void SetLexicalExtent(aCDSWord *&LexStart, aCDSWord *&LexEnd, int32_t &LexCount, aCDSWord *Start,
                      aCDSWord *End) {
  // Both ends are null when no lexical word lies between Start and End. The count is only cleared
  // here; MarkLexicalExtents does the counting.
  LexStart = FirstLexical(Start, End, &aCDSWord::next);
  LexEnd = FirstLexical(End, Start, &aCDSWord::last);
  LexCount = 0;
}

void MarkLexicalExtents(aCDSMajorPhrase *First) {
  for (aCDSMajorPhrase *major = First; major != nullptr; major = major->next) {
    if (major->lex_count == 0 || major->lex_start == nullptr)
      SetLexicalExtent(major->lex_start, major->lex_end, major->lex_count, major->start, major->end);
    for (aCDSMinorPhrase *minor = major->initial; minor != nullptr; minor = minor->next) {
      if (minor->lex_count == 0 || minor->lex_start == nullptr) {
        SetLexicalExtent(minor->lex_start, minor->lex_end, minor->lex_count, minor->start, minor->end);
        // The walk follows rnext and ends at the first word that is not lexical or belongs to
        // another minor phrase. Each word counts for both levels, so newly counted minor phrases
        // of 3 and 2 words add 5 to their major phrase.
        for (aCDSWord *word = minor->lex_start; word != nullptr && word->minor == minor && IsLexical(*word);
             word = word->rnext) {
          ++minor->lex_count;
          ++major->lex_count;
        }
      }
      if (minor == major->final) break;
    }
  }
}

// Both parts are needed, since callers go on to use the accent record of the word.
bool IsAccented(const aCDSWord &Word) { return (Word.fate & ACCENTED) != 0 && Word.accent != nullptr; }

// Works from the end of the phrase back to its start. The last accented word gets 1024, and those
// before it alternate between word_prom1 and word_prom2: with four accented words the values are
// prom1, prom2, prom1, 1024 from left to right.
void AssignProminences(aCDSMinorPhrase &Minor) {
  int k = 0;
  for (aCDSWord *word = Minor.end; word != nullptr; word = word->last) {
    if ((word->fate & ACCENTED) != 0) {
      if ((word->fate & PMARKED) == 0 && word->accent != nullptr)
        word->accent->prom = k == 0 ? 1024 : Signed22(k % 2 == 1 ? Minor.params.word_prom1 : Minor.params.word_prom2);
      // Counted outside the inner test, so a PMARKED word keeps its own prominence but still takes
      // its turn in the alternation.
      ++k;
    }
    if (word == Minor.start) break;
  }
}

// The nucleus is the last accented word of the lexical extent, so the extents must already be
// marked. If there is none, nucl is left as it was.
void FindNucleus(aCDSMinorPhrase &Minor) {
  for (aCDSWord *word = Minor.lex_end; word != nullptr; word = word->last) {
    if (IsAccented(*word)) {
      Minor.nucl = word;
      return;
    }
    if (word == Minor.lex_start) return;
  }
}

void Downstep(aCDSMinorPhrase &Minor) {
  bool first = true;
  ForEachWord(Minor.start, Minor.end, [&first](aCDSWord &Word) {
    if ((Word.fate & ACCENTED) == 0) return;
    // The first accented word stays without the flag and sets the level from which the later ones
    // step down.
    if (!first) Word.fate |= DOWNSTEP;
    first = false;
  });
}

void ChainAccents(aCDSMajorPhrase *First) {
  aCDSAccent *previous = nullptr;
  for (aCDSMajorPhrase *major = First; major != nullptr; major = major->next)
    ForEachWord(major->start, major->end, [&previous](aCDSWord &Word) {
      aCDSAccent *accent = Word.accent;
      // Neighbouring words may share one accent record. Linking it a second time would make it
      // point to itself, so it is skipped and myword stays the first of those words.
      if (accent == nullptr || accent == previous) return;
      accent->last = previous;
      if (previous != nullptr) previous->next = accent;
      accent->myword = &Word;
      previous = accent;
    });
}

void GiveToneWordsASyllable(engfecds &Stores, aCDSWord *From) {
  for (aCDSWord *word = From; word != nullptr; word = word->next) {
    // Only the two boundary tones get a phoneme; phrase accent words are passed over. The single
    // '*' is both the start and the end of its syllable and of its word.
    if ((word->type & (I_B_TONE | F_B_TONE)) == 0) continue;
    aCDSPhoneme *phoneme = Stores.newPhoneme();
    aCDSSyllable *syllable = Stores.newSyllable();
    phoneme->name = '*';
    phoneme->syl = syllable;
    syllable->start = syllable->end = phoneme;
    syllable->myword = word;
    word->first_syl = word->last_syl = syllable;
    word->first_phon = word->last_phon = phoneme;
    // The phrase's phonemes now begin with the initial tone, so phostart must point to it.
    if ((word->type & I_B_TONE) != 0 && word->minor != nullptr) word->minor->phostart = phoneme;
  }
}

void ChainPhonemes(aCDSWord *From) {
  const aCDSWord *previous = nullptr;
  for (aCDSWord *word = From; word != nullptr; word = word->next) {
    aCDSPhoneme *first = word->first_phon;
    // A word without phonemes does not become previous, so the words on either side of it can
    // still be joined.
    if (first == nullptr) continue;
    if (previous != nullptr && previous->minor == word->minor) {
      aCDSPhoneme *end = previous->last_syl != nullptr ? previous->last_syl->end : previous->last_phon;
      // Joins only two open ends, within one minor phrase, so links that exist already are kept
      // and no phoneme is linked to itself.
      if (end != nullptr && end->next == nullptr && first->last == nullptr && end != first) {
        end->next = first;
        first->last = end;
      }
    }
    previous = word;
  }
}

} // namespace

aCDSWord *engphras::insertToneWord(const char *Orthography, uint32_t Type, aCDSAccent *Accent,
                                   aCDSMinorPhrase &Minor, aCDSWord *Before, aCDSWord *After) {
  char *text = engctree::newString(stores, Orthography, 0);
  aCDSWord *word = stores.newWord();
  word->orthography = text;
  word->type = Type;
  word->accent = Accent;
  word->minor = &Minor;
  // The new word points to its neighbours along both chains, but the neighbours' own rnext and
  // rlast are not changed. A walk along rnext from a lexical word therefore passes over tone
  // words.
  word->last = word->rlast = Before;
  word->next = word->rnext = After;
  if (Before != nullptr) Before->next = word;
  if (After != nullptr) After->last = word;
  // A word put in front of the first word of the stores takes over that place.
  if (After != nullptr && stores.firstWord == After) stores.firstWord = word;
  return word;
}

// For words a B c with nucleus B the result is I_BT a B PHR_A c F_BT. Needs the lexical extents
// and the nucleus, and raises an error for a phrase without a lexical word.
void engphras::placeTones(aCDSMinorPhrase &Minor) {
  const aToneTable &table = ToneTable(Minor.type);
  for (aCDSAccent **tone : {&Minor.i_bt, &Minor.phr_a, &Minor.f_bt})
    if (*tone == nullptr) *tone = NewTone(stores);
  FillTone(stores, *Minor.i_bt, table.initial);
  FillTone(stores, *Minor.phr_a, table.phraseAccent);
  FillTone(stores, *Minor.f_bt, table.final);

  aCDSWord *lexStart = Minor.lex_start;
  if (lexStart == nullptr) RaiseMissingExtent(38303, "lex_start", Minor);
  aCDSWord *initial = insertToneWord("I_BT", TONE | I_B_TONE, Minor.i_bt, Minor, lexStart->last, lexStart);
  initial->position = lexStart->position;
  Minor.i_bt_word = initial;
  // When the tone stands before the phrase's old first word, the start must move to it, and so
  // must the start of the major phrase if this is its first minor phrase. Later steps walk from
  // these starts and would miss the tone.
  if (Minor.start == lexStart) {
    Minor.start = initial;
    if (Minor.major != nullptr && Minor.major->initial == &Minor) Minor.major->start = initial;
  }

  aCDSWord *lexEnd = Minor.lex_end;
  if (lexEnd == nullptr) RaiseMissingExtent(38304, "lex_end", Minor);
  aCDSWord *final = insertToneWord("F_BT", TONE | F_B_TONE, Minor.f_bt, Minor, lexEnd, lexEnd->next);
  final->position = lexEnd->position;
  Minor.f_bt_word = final;

  // The final tone must be in place by now. Without a nucleus, final->last is the last lexical
  // word, and the phrase accent goes between that word and F_BT.
  aCDSWord *before = Minor.nucl != nullptr ? Minor.nucl : final->last;
  aCDSWord *accentWord =
      insertToneWord("PHR_A", TONE | PHRASE_ACCENT, Minor.phr_a, Minor, before, before == nullptr ? final : before->next);
  accentWord->position = before != nullptr ? before->position : accentWord->next->position;
  Minor.phr_a_word = accentWord;

  ForEachWord(Minor.start, Minor.end, [&](aCDSWord &Word) {
    // FillTone keeps a prominence set earlier, so the table's pitch prominence serves only words
    // that are still unset.
    if (IsAccented(Word))
      FillTone(stores, *Word.accent, table.pitch);
    else if ((Word.type & (PHRASE_ACCENT | FLOATING)) == (PHRASE_ACCENT | FLOATING) && Word.accent != nullptr)
      FillTone(stores, *Word.accent, table.phraseAccent);
  });
}

// The order of the passes matters: extents before nuclei, nuclei before tones, and tones before
// the accents are chained. Boundary tones need their phoneme before ChainPhonemes can join it to
// the words beside it.
void engphras::doPhrasalPhonology(aCDSMajorPhrase *FirstMajor) {
  if (FirstMajor == nullptr) return;
  MarkLexicalExtents(FirstMajor);
  ForEachMinor(FirstMajor, [](aCDSMinorPhrase &Minor) {
    // Intonational tags get neither alternating prominences nor a nucleus; placeTones fills what
    // is unset from their own tone tables.
    if ((Minor.type & INTONATIONAL_TAG) == 0) AssignProminences(Minor);
  });
  ForEachMinor(FirstMajor, [](aCDSMinorPhrase &Minor) {
    if ((Minor.type & INTONATIONAL_TAG) == 0) FindNucleus(Minor);
  });
  ForEachMinor(FirstMajor, [](aCDSMinorPhrase &Minor) {
    if ((Minor.type & (PHR_DOWNSTEP | ALL_DOWNSTEP)) != 0) Downstep(Minor);
  });
  ForEachMinor(FirstMajor, [this](aCDSMinorPhrase &Minor) { placeTones(Minor); });
  ChainAccents(FirstMajor);
  // Read again from the major phrase, because placeTones may have put an initial tone in front of
  // its old start.
  GiveToneWordsASyllable(stores, FirstMajor->start);
  ChainPhonemes(FirstMajor->start);
}
