// engfecds: the English front end's working memory for one sentence. Fixed
// stores of phrases, words, syllables, phonemes and accents, and a character
// store for every text they point to. Records are taken in order and never
// freed one by one: the stores are emptied when the next sentence begins.
#pragma once

#include <cstdint>

#include "engfe/tagging/part_of_speech_tag.h"

class aMessageList;
struct aCDSWord;
struct aCDSSyllable;
struct aCDSPhoneme;
struct aCDSAccent;
struct aCDSMinorPhrase;
struct aCDSMajorPhrase;

// Word type flags (aCDSWord::type).
enum aWordTypeFlag : uint32_t {
  PUNCTUATION = 0x1, APO_S = 0x2, WHITESPACE = 0x4, QUOTED = 0x8, TRANSCRIPTION = 0x10, ESCAPE = 0x20,
  BOUNDARY = 0x40, END_OF_SENTENCE = 0x80, MAJOR = 0x100, MINOR = 0x200, TONE = 0x400,
  PHRASE_ACCENT = 0x800, I_B_TONE = 0x1000, F_B_TONE = 0x2000, FLOATING = 0x4000, ABBREV = 0x8000,
  PREPUNCT = 0x20000, PARAINITIAL = 0x40000, VEDOR_EXPANDED_NUMBER = 0x100000,
  LEX_MARKED_AS_PROPER_NOUN = 0x200000, INTERNAL_PARENTHESIS = 0x400000, MARKED_PARENTHESIS = 0x800000
};

// Word fate flags (aCDSWord::fate).
enum aWordFateFlag : uint8_t {
  DELETED = 0x1, DEACCENTED = 0x2, ACCENTED = 0x4, DOWNSTEP = 0x8, MARKED = 0x10, PMARKED = 0x20,
  CLITIC = 0x40, EMPHATIC = 0x80
};

// Word syntax flags (aCDSWord::syntax).
enum aWordSyntaxFlag : uint8_t { NPHRASE = 0x1, NPHRASE_LEFT = 0x2, NPHRASE_RIGHT = 0x4 };

// Token flags (aCDSWord::tokflags).
enum aTokenFlag : uint32_t {
  IGNORE_TOKEN = 0x1, PHONETIC = 0x2, HYPHEN = 0x4, SNUM = 0x8, PNUM = 0x10, ALPHANUM = 0x20,
  PROPER = 0x40, COMMON = 0x80, CAPLET = 0x100, VEDOR_EXPANDED = 0x200, NUMERIC = 0x400, ROMAN = 0x800,
  ACRONYM = 0x1000, COMMA = 0x2000, ABBREVS = 0x4000, CACHE_HIT = 0x8000, F_SPLIT = 0x10000,
  F_SPELLED = 0x20000, PERIOD = 0x40000, SPACE = 0x80000, SPACES = 0x100000, NEWLINE = 0x200000,
  PUNCT = 0x400000, ESCTOKEN = 0x1000000, MUCHOWHITE = 0x2000000, COLON = 0x4000000,
  QUESTMARK = 0x8000000, EXCLAMATION = 0x10000000, END_DOT = 0x20000000, TITLE = 0x40000000,
  TRANSPUNCT = 0x80000000
};

// Accent information flags and reasons (aCDSWord::accent_info).
enum anAccentInfoFlag : uint16_t {
  OPEN = 0x1, GIVEN = 0x2, PREPOSE = 0x4, CUE = 0x8, PHRASAL_VERB = 0x10, NP = 0x20, CONTRAST = 0x80
};
enum anAccentReason : uint8_t {
  NO_REASON = 0, PHR_VERB = 1, CLASS = 2, FOCUS = 3, PREFIXED = 4, INFOSTAT = 5, COMPNOM = 6,
  CUEPHRASE = 7, USER = 8
};

// Phrase type flags (type of major and minor phrases).
enum aPhraseTypeFlag : uint32_t {
  INITIAL = 0x1, TERMINAL = 0x2, QUESTION = 0x4, PARENTHETICAL = 0x8, CONTINUATION = 0x10,
  PHR_DOWNSTEP = 0x20, ALL_DOWNSTEP = 0x40, FREE_PHR_ACCENTS = 0x80, NO_FREE_PHR_ACCENTS = 0x100,
  INTONATIONAL_TAG = 0x1000
};

// Phoneme class flags (aCDSPhoneme::type).
enum aPhonemeClassFlag : uint32_t {
  CONS = 0x1, VOWELS = 0x2, VOICED = 0x4, LATERAL = 0x8, SYLLEND = 0x10, NASAL = 0x20, LABIAL = 0x40,
  DIPHTH = 0x80, VSTOP = 0x100, UVSTOP = 0x200, AFF = 0x400, FRIC = 0x800, RETROFLEX = 0x1000,
  UVFRIC = 0x2000, LIQUID = 0x4000, DENTAL = 0x8000, VELAR = 0x10000, GLIDE = 0x40000,
  NONPHONE = 0x80000, SONORANT = 0x100000, PBOUNDARY = 0x200000, STRIDENT = 0x400000, HIGH = 0x800000,
  LOW = 0x1000000, FRONT = 0x2000000, BACK = 0x4000000, GLOTTAL = 0x8000000, SILENCE = 0x10000000,
  TENSE = 0x40000000
};

// The spoken name of a symbol (aCDSWord::punctword), 0 to 71.
using Actualization = uint8_t;
constexpr Actualization ActualizationCount = 72;
constexpr unsigned char NoActualization = 255;
// The text of a value; above 71 "??? Actualization ???".
const char *ActualizationImage(Actualization Value);
// The character's default actualization, or 255 when it has none.
unsigned char CharacterActualization(char Character);

struct anAccentInfo {
  uint16_t flags;
  uint8_t reason;
};

struct aCDSWord {
  int32_t ident;
  int32_t ident2;
  char *orthography;
  uint32_t position;
  char *lemma;
  aCDSPhoneme *first_phon, *last_phon;
  int32_t nphon, nsyl;
  int32_t emphasis;
  int32_t boundary_emphasis;
  int32_t strength;
  aCDSSyllable *first_syl, *last_syl;
  aCDSSyllable *acc_syl;
  aCDSAccent *accent;
  int32_t pscale;
  int32_t rate;
  aCDSMinorPhrase *minor;
  aCDSWord *rnext, *rlast;
  aCDSWord *next, *last;
  uint32_t inmode;
  int32_t toktype;
  uint32_t tokflags;
  uint32_t numflags;
  uint32_t nummode;
  int32_t add_aspiration;
  int32_t add_spectral_tilt;
  int32_t bookmark;
  char *tag_spelling;
  uint32_t type;
  uint8_t fate;
  uint8_t punctword;
  uint8_t numword;
  char word_id;
  uint8_t parts[5];
  aPartOfSpeechTag fpart;
  int16_t dl_start;
  int32_t part_counts[5];
  anAccentInfo accent_info;
  uint8_t syntax;
};

struct aCDSSyllable {
  int32_t ident;
  int32_t type;
  int32_t stress;
  aCDSPhoneme *start, *end;
  aCDSPhoneme *vowel;
  aCDSPhoneme *vocstart, *vocend;
  aCDSWord *myword;
  aCDSPhoneme *ons_start, *ons_end, *nucl_start, *nucl_end, *cod_start, *cod_end, *aff_start, *aff_end;
  aCDSAccent *accent;
  aCDSSyllable *next, *last;
};

struct aCDSPhoneme {
  int32_t ident;
  char name;
  int32_t stress;
  int32_t start, end;
  int32_t dur;
  aCDSSyllable *syl;
  aCDSAccent *accent;
  aCDSPhoneme *next, *last;
  uint32_t type;
  int32_t phnum;
  int32_t strength;
};

struct aCDSAccent {
  int32_t ident;
  char *lex;
  aCDSWord *myword;
  aCDSSyllable *syl;
  aCDSPhoneme *phon;
  int32_t prom;
  int32_t tree_node;
  aCDSAccent *next, *last;
};

struct aCDSMajorPhraseParameters {
  int32_t downstep, final_lower, rate_scalar, h_legs, final_raise, end_effect, h_time_fract;
};

struct aCDSMajorPhrase {
  int32_t ident;
  aCDSWord *start, *end;
  aCDSWord *lex_start, *lex_end;
  uint32_t type;
  int32_t lex_count;
  aCDSMinorPhrase *initial, *final;
  aCDSMajorPhraseParameters params;
  aCDSMajorPhrase *next, *last;
};

struct aCDSMinorPhraseParameters {
  int32_t baseline, halfway, top, iphrase_prom1, iphrase_prom2, word_prom1, word_prom2;
};

struct aCDSMinorPhrase {
  int32_t ident;
  aCDSWord *start, *end;
  aCDSWord *lex_start, *lex_end;
  int32_t start_time, end_time;
  aCDSWord *nucl;
  aCDSWord *i_bt_word, *f_bt_word, *phr_a_word;
  uint32_t type;
  int32_t i_pause, f_pause;
  char u_gender;
  int32_t u_bactr, u_frntr;
  aCDSAccent *phr_a, *i_bt, *f_bt;
  int32_t lex_count;
  aCDSMinorPhraseParameters params;
  aCDSMinorPhrase *next, *last;
  aCDSMajorPhrase *major;
  aCDSPhoneme *phostart;
};

// A fixed array of records and the number in use. The number comes first,
// on the page of the first records: a reset touches no page a sentence
// would not.
template <typename aRecord, uint32_t Capacity> struct aCDSStore {
  static constexpr uint32_t capacity = Capacity;
  uint32_t count;
  aRecord records[Capacity];
};

class engfecds {
public:
  static constexpr uint32_t characterCapacity = 10000;

  // Empty stores.
  engfecds();
  engfecds(const engfecds &) = delete;
  engfecds &operator=(const engfecds &) = delete;

  // Every count back to 0 and firstWord to none: the previous sentence's
  // records and texts are gone.
  void reset();

  // The next free record, zeroed, its ident its slot; a full store throws
  // (37301 to 37310, capacityError) and stays as it was.
  aCDSAccent *newAccent();
  aCDSMajorPhrase *newMajor();
  aCDSMinorPhrase *newMinor();
  aCDSPhoneme *newPhoneme();   // dur -1
  aCDSSyllable *newSyllable();
  aCDSWord *newVedorWord();    // emphasis and pscale -1
  aCDSWord *newWord();         // as newVedorWord; the store's first word becomes firstWord

  // The small stores and the counts first: a reset touches few pages.
  aCDSWord *firstWord;
  uint32_t characterCount;
  aCDSStore<aCDSMajorPhrase, 24> majorStore;
  aCDSStore<aCDSMinorPhrase, 48> minorStore;
  aCDSStore<aCDSAccent, 600> accentStore;
  aCDSStore<aCDSWord, 600> wordStore;
  aCDSStore<aCDSSyllable, 1200> syllableStore;
  aCDSStore<aCDSPhoneme, 2400> phonemeStore;
  char characterStore[characterCapacity];
};

// The message list of a unit with none; units keep a reference to their
// front end's list, which changes from call to call.
inline aMessageList *const NoMessageList = nullptr;

// The character store's copies, each a NUL-terminated text in
// characterStore; a text that does not fit throws (37303, 37307, 37308).
namespace engctree {
// Copies Text lower-cased; AllUpper is true only for a non-empty text of
// upper-case letters alone.
char *newString(engfecds &Stores, const char *Text, bool &AllUpper);
// Copies Text and keeps Extra more characters free after its terminator.
char *newString(engfecds &Stores, const char *Text, int32_t Extra);
// Room for Length characters, the terminator written at Length.
char *newString(engfecds &Stores, int32_t Length);
} // namespace engctree
