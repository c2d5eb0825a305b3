#pragma once
// The sentence stores of the older multilingual front end: fixed-capacity
// record stores filled by the analysis of one sentence and cleared after it.

#include <cstdint>
#include <iosfwd>

class aMessageList;

class aMultiLingualFrontEnd;

struct aMLCDSAccent;
struct aMLCDSMajorPhrase;
struct aMLCDSMinorPhrase;
struct aMLCDSIntermediatePhrase;
struct aMLCDSAccentualPhrase;
struct aMLCDSWord;
struct aMLCDSSyllable;
struct aMLCDSPhoneme;

struct aMLCDSPhraseParameters {
  int32_t values[7];
};

struct aMLCDSAccent {
  int32_t ident;
  char* lex;
  aMLCDSWord* myword;
  aMLCDSSyllable* syl;
  aMLCDSPhoneme* phon;
  int32_t prom;
  int32_t tree_ident;
  aMLCDSAccent* next;
  aMLCDSAccent* last;
};

struct aMLCDSMajorPhrase {
  int32_t ident;
  aMLCDSWord *start, *end, *lex_start, *lex_end;
  int32_t type;
  int32_t lex_count;
  aMLCDSMinorPhrase *initial, *final;
  // downstep, final_lower, rate_scalar, h_legs, final_raise, end_effect, h_time_fract
  aMLCDSPhraseParameters params;
  aMLCDSMajorPhrase *next, *last;
};

struct aMLCDSMinorPhrase {
  int32_t ident;
  aMLCDSWord *start, *end, *lex_start, *lex_end;
  int32_t start_time, end_time;
  aMLCDSWord *nucl, *i_bt_word, *f_bt_word, *phr_a_word;
  int32_t type;
  int32_t i_pause, f_pause;
  uint8_t u_gender;
  int32_t u_bactr, u_frntr;
  aMLCDSAccent *phr_a, *i_bt, *f_bt;
  int32_t lex_count;
  aMLCDSIntermediatePhrase *first_iphrase, *last_iphrase;
  // baseline, halfway, top, iphrase_prom1, iphrase_prom2, word_prom1, word_prom2
  aMLCDSPhraseParameters params;
  aMLCDSMinorPhrase *next, *last;
  aMLCDSMajorPhrase* major;
  aMLCDSPhoneme* phostart;
};

struct aMLCDSIntermediatePhrase {
  int32_t ident;
  aMLCDSWord *start, *end;
  int32_t type;
  aMLCDSAccentualPhrase *first_aphrase, *last_aphrase;
  aMLCDSIntermediatePhrase *next, *last;
  aMLCDSMinorPhrase* minor;
  aMLCDSWord *lex_start, *lex_end;
  int32_t lex_count;
};

struct aMLCDSAccentualPhrase {
  int32_t ident;
  aMLCDSWord *start, *end;
  aMLCDSMinorPhrase* minor;
  aMLCDSIntermediatePhrase* iphrase;
  aMLCDSAccentualPhrase *next, *last;
  int32_t type;
  aMLCDSWord *lex_start, *lex_end;
  aMLCDSSyllable *first_syl, *last_syl;
};

struct aMLCDSWord {
  int32_t ident;
  char* orthography;
  int32_t position;
  int32_t type;
  uint8_t fate;
  uint8_t syntax;
  aMLCDSPhoneme *first_phon, *last_phon;
  int32_t nphon, nsyl;
  int32_t emphasis;
  int32_t boundary_emphasis;
  int32_t strength;
  aMLCDSSyllable *first_syl, *last_syl, *acc_syl;
  aMLCDSAccent* accent;
  int32_t pscale;
  int32_t rate;
  aMLCDSIntermediatePhrase* iphrase;
  aMLCDSAccentualPhrase* aphrase;
  aMLCDSMinorPhrase* minor;
  aMLCDSWord *rnext, *rlast, *next, *last;
  int32_t fpart;
  char* fpart_str;
  int32_t tokflags;
  int32_t add_aspiration, add_spectral_tilt;
  int32_t bookmark;
  char* comment;
};

struct aMLCDSSyllable {
  int32_t ident;
  int32_t type;
  int32_t stress;
  aMLCDSPhoneme *start, *end, *vowel, *vocstart, *vocend;
  aMLCDSWord* myword;
  aMLCDSPhoneme *ons_start, *ons_end, *nucl_start, *nucl_end, *cod_start, *cod_end;
  aMLCDSAccent* accent;
  aMLCDSSyllable *next, *last;
  aMLCDSAccentualPhrase* aphrase;
};

struct aMLCDSPhoneme {
  int32_t ident;
  uint8_t name;
  int32_t stress;
  int32_t start, end;
  int32_t dur;
  aMLCDSSyllable* syl;
  aMLCDSAccent* accent;
  aMLCDSPhoneme *next, *last;
  uint8_t isSyllableEnd;
  int32_t phnum;
  int32_t strength;
};

// What the escapes of one sentence leave for the later ones; kept by the
// stores but not emptied with them.
struct aMLEscapeState {
  char currentGender = 'm';
  int32_t pitchScaling = 1024;
  // Thousandths, copied into every later word.
  int32_t aspiration = 0;
  int32_t spectralTilt = 0;
  aMLCDSPhraseParameters majorDefaults{{615, 922, 768, 410, 1229, 512, 307}};
  aMLCDSPhraseParameters maleDefaults{{7700, 9600, 13824, 614, 819, 512, 717}};
  aMLCDSPhraseParameters femaleDefaults{{14336, 16896, 19968, 614, 819, 512, 717}};
  bool femaleDefaultsInUse = false;

  aMLCDSPhraseParameters& currentDefaults() { return femaleDefaultsInUse ? femaleDefaults : maleDefaults; }
};

template <typename aRecord, uint32_t Capacity> struct aMLCDSStore {
  static constexpr uint32_t capacity = Capacity;
  aRecord records[Capacity];
  uint32_t count = 0;
};

class mlfecds {
 public:
  explicit mlfecds(aMultiLingualFrontEnd* frontEnd) : frontEndField(frontEnd) {}

  // The next free record, filled with zero; 43101 to 43108 when full.
  aMLCDSAccent* newAccent();
  aMLCDSMajorPhrase* newMajor();
  aMLCDSMinorPhrase* newMinor();
  aMLCDSPhoneme* newPhoneme();
  aMLCDSSyllable* newSyllable();
  aMLCDSWord* newWord();
  aMLCDSIntermediatePhrase* newIphrase();
  aMLCDSAccentualPhrase* newAphrase();

  // Allocated as above and linked between two records (either may be null).
  aMLCDSSyllable* newLinkedSyllable(aMLCDSSyllable* previous, aMLCDSSyllable* next);
  aMLCDSPhoneme* newLinkedPhoneme(aMLCDSPhoneme* previous, aMLCDSPhoneme* next);
  aMLCDSWord* newLinkedWord(aMLCDSWord* previous, aMLCDSWord* next);
  aMLCDSAccentualPhrase* newLinkedAphrase(aMLCDSAccentualPhrase* previous, aMLCDSAccentualPhrase* next);
  aMLCDSIntermediatePhrase* newLinkedIphrase(aMLCDSIntermediatePhrase* previous, aMLCDSIntermediatePhrase* next);
  aMLCDSMinorPhrase* newLinkedMinor(aMLCDSMinorPhrase* previous, aMLCDSMinorPhrase* next);
  aMLCDSMajorPhrase* newLinkedMajor(aMLCDSMajorPhrase* previous, aMLCDSMajorPhrase* next);

  // A copy of the text with room for `extra` more characters (43109).
  char* newString(const char* text, uint32_t extra);
  // The two texts joined (43110).
  char* newString(const char* first, const char* second);

  // Every store empty.
  void clear();
  // The word-type flags by name, to the standard error stream.
  void printType(uint32_t flags) const;

  // The sentence's records, one block per record and one line per field;
  // a failure ends the dump and goes to `messages`. Nothing without words.
  void printStructures(std::ostream& stream, aMessageList& messages) const;
  static void printAccent(std::ostream& stream, const aMLCDSAccent& record, int indentation);
  static void printMajor(std::ostream& stream, const aMLCDSMajorPhrase& record, int indentation);
  static void printMinor(std::ostream& stream, const aMLCDSMinorPhrase& record, int indentation);
  static void printPhoneme(std::ostream& stream, const aMLCDSPhoneme& record, int indentation);
  static void printSyllable(std::ostream& stream, const aMLCDSSyllable& record, int indentation);
  // 16361 for a part-of-speech index outside 0 .. 84.
  static void printWord(std::ostream& stream, const aMLCDSWord& record, int indentation);
  static void printPhraseType(std::ostream& stream, uint32_t flags);
  static void printFate(std::ostream& stream, uint32_t flags);
  static void printSyntax(std::ostream& stream, uint32_t flags);
  static void printTokflags(std::ostream& stream, uint32_t flags);
  static void printType(std::ostream& stream, uint32_t flags);

  aMLCDSStore<aMLCDSAccent, 600> accentStore;
  aMLCDSStore<aMLCDSMajorPhrase, 24> majorStore;
  aMLCDSStore<aMLCDSMinorPhrase, 48> minorStore;
  aMLCDSStore<aMLCDSPhoneme, 2400> phonemeStore;
  aMLCDSStore<aMLCDSSyllable, 1200> syllableStore;
  aMLCDSStore<aMLCDSWord, 600> wordStore;
  char characterStore[10000];
  uint32_t characterCount = 0;
  aMLCDSStore<aMLCDSIntermediatePhrase, 128> iphraseStore;
  aMLCDSStore<aMLCDSAccentualPhrase, 256> aphraseStore;
  aMLEscapeState escapes;

 private:
  char* reserveCharacters(uint64_t need, uint16_t number);
  aMultiLingualFrontEnd* frontEndField;
};
