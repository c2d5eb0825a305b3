/*
 * Prints the tagging records of a sentence as labelled text, each between a "begin:" and an "end:"
 * line with tab-separated fields in between. printStructures drives a whole dump: it starts at the
 * store's first word, follows its links to the phrases, then walks the words with their syllables,
 * phonemes and accents, calling the matching print function for each record. Those functions turn
 * flag words into names through constant tables and printFlagNames, and show a link to another
 * record through IdentImage instead of printing the target in place.
 */
#include "engfe/tagging/sentence_store_dump.h"

#include <ostream>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "engfe/text/english_lexer_token.h"

namespace {

// Takes N from the array itself, so a name can be added to a flag table or dropped from it without
// a count to keep in step.
template <size_t N> std::string Names(uint32_t Flags, const aFlagName (&Table)[N]) {
  return printFlagNames(Flags, Table, N);
}

// printFlagNames walks a table from front to back, so the order here is the order of the names in
// the output. Bit 0x80000 has an entry too, which makes a word that carries it show "unused80000"
// instead of losing the bit.
constexpr aFlagName TypeNames[] = {
    {PUNCTUATION, "PUNCTUATION"}, {APO_S, "APO_S"}, {WHITESPACE, "WHITESPACE"}, {QUOTED, "QUOTED"},
    {TRANSCRIPTION, "TRANSCRIPTION"}, {ESCAPE, "ESCAPE"}, {BOUNDARY, "BOUNDARY"},
    {END_OF_SENTENCE, "END_OF_SENTENCE"}, {MAJOR, "MAJOR"}, {MINOR, "MINOR"}, {TONE, "TONE"},
    {PHRASE_ACCENT, "PHRASE_ACCENT"}, {I_B_TONE, "I_B_TONE"}, {F_B_TONE, "F_B_TONE"}, {FLOATING, "FLOATING"},
    {ABBREV, "ABBREV"}, {PREPUNCT, "PREPUNCT"}, {PARAINITIAL, "PARAINITIAL"}, {0x80000, "unused80000"},
    {VEDOR_EXPANDED_NUMBER, "VEDOR_EXPANDED_NUMBER"}, {LEX_MARKED_AS_PROPER_NOUN, "LEX_MARKED_AS_PROPER_NOUN"},
    {INTERNAL_PARENTHESIS, "INTERNAL_PARENTHESIS"}, {MARKED_PARENTHESIS, "MARKED_PARENTHESIS"}};

constexpr aFlagName FateNames[] = {{DELETED, "DELETED"}, {DEACCENTED, "DEACCENTED"}, {ACCENTED, "ACCENTED"},
                                   {MARKED, "MARKED"},   {PMARKED, "PMARKED"},       {DOWNSTEP, "DOWNSTEP"},
                                   {CLITIC, "CLITIC"},   {EMPHATIC, "EMPHATIC"}};

constexpr aFlagName SyntaxNames[] = {
    {NPHRASE, "NPHRASE"}, {NPHRASE_LEFT, "NPHRASE_LEFT"}, {NPHRASE_RIGHT, "NPHRASE_RIGHT"}};

constexpr aFlagName TokenNames[] = {
    {IGNORE_TOKEN, "IGNORE_TOKEN"}, {PHONETIC, "PHONETIC"}, {HYPHEN, "HYPHEN"}, {SNUM, "SNUM"}, {PNUM, "PNUM"},
    {ALPHANUM, "ALPHANUM"}, {PROPER, "PROPER"}, {COMMON, "COMMON"}, {CAPLET, "CAPLET"},
    {VEDOR_EXPANDED, "VEDOR_EXPANDED"}, {NUMERIC, "NUMERIC"}, {ROMAN, "ROMAN"}, {ACRONYM, "ACRONYM"},
    {COMMA, "COMMA"}, {ABBREVS, "ABBREVS"}, {CACHE_HIT, "CACHE_HIT"}, {F_SPLIT, "F_SPLIT"},
    {F_SPELLED, "F_SPELLED"}, {PERIOD, "PERIOD"}, {SPACE, "SPACE"}, {SPACES, "SPACES"}, {NEWLINE, "NEWLINE"},
    {PUNCT, "PUNCT"}, {0x800000, "unused"}, {ESCTOKEN, "ESCTOKEN"}, {MUCHOWHITE, "MUCHOWHITE"},
    {COLON, "COLON"}, {QUESTMARK, "QUESTMARK"}, {EXCLAMATION, "EXCLAMATION"}, {END_DOT, "END_DOT"},
    {TITLE, "TITLE"}, {TRANSPUNCT, "TRANSPUNCT"}};

constexpr aFlagName PhraseTypeNames[] = {
    {INITIAL, "INITIAL"}, {TERMINAL, "TERMINAL"}, {QUESTION, "QUESTION"}, {PARENTHETICAL, "PARENTHETICAL"},
    {CONTINUATION, "CONTINUATION"}, {PHR_DOWNSTEP, "PHR_DOWNSTEP"}, {ALL_DOWNSTEP, "ALL_DOWNSTEP"},
    {FREE_PHR_ACCENTS, "FREE_PHR_ACCENTS"}, {NO_FREE_PHR_ACCENTS, "NO_FREE_PHR_ACCENTS"},
    {INTONATIONAL_TAG, "INTONATIONAL_TAG"}};

constexpr aFlagName PhonemeTypeNames[] = {
    {CONS, "CONS"}, {VOWELS, "VOWELS"}, {VOICED, "VOICED"}, {LATERAL, "LATERAL"}, {SYLLEND, "SYLLEND"},
    {NASAL, "NASAL"}, {LABIAL, "LABIAL"}, {DIPHTH, "DIPHTH"}, {VSTOP, "VSTOP"}, {UVSTOP, "UVSTOP"},
    {AFF, "AFF"}, {FRIC, "FRIC"}, {RETROFLEX, "RETROFLEX"}, {UVFRIC, "UVFRIC"}, {LIQUID, "LIQUID"},
    {DENTAL, "DENTAL"}, {VELAR, "VELAR"}, {GLIDE, "GLIDE"}, {NONPHONE, "NONPHONE"}, {SONORANT, "SONORANT"},
    {PBOUNDARY, "PBOUNDARY"}, {STRIDENT, "STRIDENT"}, {HIGH, "HIGH"}, {LOW, "LOW"}, {FRONT, "FRONT"},
    {BACK, "BACK"}, {GLOTTAL, "GLOTTAL"}, {SILENCE, "SILENCE"}, {TENSE, "TENSE"}};

constexpr aFlagName AccentInfoNames[] = {{OPEN, "OPEN"}, {GIVEN, "GIVEN"},           {PREPOSE, "PREPOSE"},
                                         {CUE, "CUE"},   {PHRASAL_VERB, "PHRASAL_VERB"}, {NP, "NP"},
                                         {CONTRAST, "CONTRAST"}};

// printAccentInfo hands this table to EnumerationImage with a literal count of 9. A name added or
// removed here needs the same change there, unlike the flag tables, whose size is deduced.
constexpr const char *ReasonNames[] = {"NO_REASON", "PHR_VERB",  "CLASS",     "FOCUS", "PREFIXED",
                                       "INFOSTAT",  "COMPNOM", "CUEPHRASE", "USER"};

// Writes the field lines of one record at one indent.
class aRecordPrinter {
public:
  // Opens the record at once, so the object has to be created after any check that may raise. Kind
  // is kept as a bare pointer and must outlive the printer; the callers pass string literals.
  // Indent applies to field lines only: begin and end lines start at column zero.
  aRecordPrinter(std::ostream &Stream, const char *Kind, uint8_t Indent)
      : stream(Stream), kind(Kind), indent(Indent, ' ') {
    stream << "begin: " << kind << '\n';
  }
  // Closes the record when the printing function leaves its scope, also when an exception passes
  // through, so no function has to write the end line itself.
  ~aRecordPrinter() { stream << "end: " << kind << '\n'; }
  // A copy would write a second end line for the same record.
  aRecordPrinter(const aRecordPrinter &) = delete;
  aRecordPrinter &operator=(const aRecordPrinter &) = delete;

  void field(const char *Label, const std::string &Value) { stream << indent << Label << '\t' << Value << '\n'; }
  void field(const char *Label, int32_t Value) { field(Label, SignedImage(Value)); }
  void unsignedField(const char *Label, uint32_t Value) { field(Label, UnsignedImage(Value)); }
  // A zero char leaves the value empty but still writes the label and tab, which keeps NUL bytes
  // out of the text.
  void character(const char *Label, char Value) {
    stream << indent << Label << '\t';
    if (Value != '\0') stream << Value;
    stream << '\n';
  }
  // A null string drops the whole line, so a missing orthography or lemma can be told from an
  // empty one, which prints its label with nothing after the tab.
  void text(const char *Label, const char *Value) {
    if (Value != nullptr) field(Label, std::string(Value));
  }
  // A template because the image depends on the record type of the target. Only that image is
  // written, so circular links through next and last cannot start a recursion.
  template <typename aRecord> void pointer(const char *Label, const aRecord *Target) {
    field(Label, IdentImage(Target));
  }

private:
  std::ostream &stream;
  const char *kind;
  std::string indent;
};

// K_UNSET is accepted first because the range test would reject it: the message gives its value as
// -1, below the lower bound of 0. Anything else outside 0 .. PartOfSpeechTagCount - 1 raises
// valueError, so PartOfSpeechTagImage is only reached with a tag in range.
std::string PartImage(aPartOfSpeechTag Part) {
  if (Part == K_UNSET) return "UNSET";
  if (Part < 0 || Part >= PartOfSpeechTagCount) {
    anException(valueError,
                aMessage(16361, fatalErrorSeverity,
                         "[engctree.printWord]  The fpart field is %(1), but must be in the range 0 .. %(2) or else must be K_UNSET (%(3)).",
                         TTS_HERE, SignedImage(Part), "84", "-1"))
        .raise();
  }
  return PartOfSpeechTagImage(Part);
}

void PrintAccentIfSet(std::ostream &Stream, const aCDSAccent *Accent) {
  if (Accent != nullptr) engctree::printAccent(Stream, *Accent, 17);
}

} // namespace

// Tests each table entry against Flags and joins the names of those that match. The bits not yet
// named are held in remaining, which decides on the separator: with entries A for bit 1 and B for
// bit 2, Flags 3 gives "A", leaves 2 and adds '|', then gives "B", leaves 0 and adds nothing, for
// "A|B". Zero matches no entry and is printed as "0".
std::string printFlagNames(uint32_t Flags, const aFlagName *Names, size_t Count) {
  if (Flags == 0) return "0";
  std::string image;
  uint32_t remaining = Flags;
  for (size_t i = 0; i < Count; ++i) {
    if ((Flags & Names[i].bit) == 0) continue;
    image += Names[i].name;
    remaining &= ~Names[i].bit;
    if (remaining != 0) image += '|';
  }
  return image;
}

std::string engctree::printType(uint32_t Flags) { return Names(Flags, TypeNames); }
std::string engctree::printFate(uint8_t Flags) { return Names(Flags, FateNames); }
std::string engctree::printSyntax(uint8_t Flags) { return Names(Flags, SyntaxNames); }
std::string engctree::printTokflags(uint32_t Flags) { return Names(Flags, TokenNames); }
std::string engctree::printPhraseType(uint32_t Flags) { return Names(Flags, PhraseTypeNames); }
std::string engctree::printPhonemeType(uint32_t Flags) { return Names(Flags, PhonemeTypeNames); }

std::string engctree::printAccentInfo(const anAccentInfo &Info) {
  return "{ " + Names(Info.flags, AccentInfoNames) + ", " +
         EnumerationImage("anAccentReason", ReasonNames, 9, Info.reason) + " }";
}

void engctree::printMajor(std::ostream &Stream, const aCDSMajorPhrase &Major, uint8_t Indent) {
  aRecordPrinter out(Stream, "major", Indent);
  out.field("ident", Major.ident);
  out.pointer("*start", Major.start);
  out.pointer("*end", Major.end);
  out.pointer("*lex_start", Major.lex_start);
  out.pointer("*lex_end", Major.lex_end);
  out.field("type", printPhraseType(Major.type));
  out.field("lex_count", Major.lex_count);
  out.pointer("*initial", Major.initial);
  out.pointer("*final", Major.final);
  out.field("params.downstep", Major.params.downstep);
  out.field("params.final_lower", Major.params.final_lower);
  out.field("params.rate_scalar", Major.params.rate_scalar);
  out.field("params.h_legs", Major.params.h_legs);
  out.field("params.final_raise", Major.params.final_raise);
  out.field("params.end_effect", Major.params.end_effect);
  out.field("params.h_time_fract", Major.params.h_time_fract);
  out.pointer("*next", Major.next);
  out.pointer("*last", Major.last);
}

// The links i_bt, phr_a and f_bt lead to accent records. They are only named here; printStructures
// prints the accents themselves right after this record.
void engctree::printMinor(std::ostream &Stream, const aCDSMinorPhrase &Minor, uint8_t Indent) {
  aRecordPrinter out(Stream, "minor", Indent);
  out.field("ident", Minor.ident);
  out.pointer("*start", Minor.start);
  out.pointer("*end", Minor.end);
  out.pointer("*lex_start", Minor.lex_start);
  out.pointer("*lex_end", Minor.lex_end);
  out.field("start_time", Minor.start_time);
  out.field("end_time", Minor.end_time);
  out.pointer("*nucl", Minor.nucl);
  out.pointer("*i_bt_word", Minor.i_bt_word);
  out.pointer("*f_bt_word", Minor.f_bt_word);
  out.pointer("*phr_a_word", Minor.phr_a_word);
  out.field("type", printPhraseType(Minor.type));
  out.field("i_pause", Minor.i_pause);
  out.field("f_pause", Minor.f_pause);
  out.character("u_gender", Minor.u_gender);
  out.field("u_bactr", Minor.u_bactr);
  out.field("u_frntr", Minor.u_frntr);
  out.pointer("*phr_a", Minor.phr_a);
  out.pointer("*i_bt", Minor.i_bt);
  out.pointer("*f_bt", Minor.f_bt);
  out.field("lex_count", Minor.lex_count);
  out.field("params.baseline", Minor.params.baseline);
  out.field("params.halfway", Minor.params.halfway);
  out.field("params.top", Minor.params.top);
  out.field("params.iphrase_prom1", Minor.params.iphrase_prom1);
  out.field("params.iphrase_prom2", Minor.params.iphrase_prom2);
  out.field("params.word_prom1", Minor.params.word_prom1);
  out.field("params.word_prom2", Minor.params.word_prom2);
  out.pointer("*next", Minor.next);
  out.pointer("*last", Minor.last);
  out.pointer("*major", Minor.major);
  out.pointer("*phostart", Minor.phostart);
}

// The number of lines varies: orthography, lemma and word_id are left out when null or zero, while
// the other fields are written for every word. A reader of the dump has to go by label and not by
// line position.
void engctree::printWord(std::ostream &Stream, const aCDSWord &Word, uint8_t Indent) {
  const std::string part = PartImage(Word.fpart);  // before any line: a bad word prints nothing
  aRecordPrinter out(Stream, "word", Indent);
  out.field("ident", Word.ident);
  out.field("ident2", Word.ident2);
  out.text("orthography", Word.orthography);
  out.unsignedField("position", Word.position);
  out.text("lemma", Word.lemma);
  out.field("type", printType(Word.type));
  out.field("fate", printFate(Word.fate));
  out.field("syntax", printSyntax(Word.syntax));
  out.pointer("*first_phon", Word.first_phon);
  out.pointer("*last_phon", Word.last_phon);
  out.field("nphon", Word.nphon);
  out.field("nsyl", Word.nsyl);
  out.field("emphasis", Word.emphasis);
  out.field("boundary_emphasis", Word.boundary_emphasis);
  out.field("strength", Word.strength);
  out.pointer("*first_syl", Word.first_syl);
  out.pointer("*last_syl", Word.last_syl);
  out.pointer("*acc_syl", Word.acc_syl);
  out.pointer("*accent", Word.accent);
  out.field("pscale", Word.pscale);
  out.field("rate", Word.rate);
  out.pointer("*minor", Word.minor);
  out.pointer("*rnext", Word.rnext);
  out.pointer("*rlast", Word.rlast);
  out.pointer("*next", Word.next);
  out.pointer("*last", Word.last);
  out.field("fpart", part);
  if (Word.word_id != '\0') out.character("word_id", Word.word_id);
  out.field("dl_start", Word.dl_start);
  out.unsignedField("inmode", Word.inmode);
  // A token type shows its name with the number in brackets after it; zero is written as plain "0"
  // and isn't looked up in EnglishLexerTokenImage.
  out.field("toktype", Word.toktype == 0 ? std::string("0")
                                         : EnglishLexerTokenImage(Word.toktype) + " (" +
                                               SignedImage(Word.toktype) + ")");
  out.field("tokflags", printTokflags(Word.tokflags));
  out.unsignedField("punctword", Word.punctword);
  out.unsignedField("numword", Word.numword);
  out.unsignedField("numflags", Word.numflags);
  out.unsignedField("nummode", Word.nummode);
  out.field("add_aspiration", Word.add_aspiration);
  out.field("add_spectral_tilt", Word.add_spectral_tilt);
  out.field("bookmark", Word.bookmark);
}

void engctree::printSyllable(std::ostream &Stream, const aCDSSyllable &Syllable, uint8_t Indent) {
  aRecordPrinter out(Stream, "syllable", Indent);
  out.field("ident", Syllable.ident);
  out.field("type", Syllable.type);
  out.field("stress", Syllable.stress);
  out.pointer("*start", Syllable.start);
  out.pointer("*end", Syllable.end);
  out.pointer("*vocstart", Syllable.vocstart);
  out.pointer("*vocend", Syllable.vocend);
  out.pointer("*myword", Syllable.myword);
  out.pointer("*ons_start", Syllable.ons_start);
  out.pointer("*ons_end", Syllable.ons_end);
  out.pointer("*nucl_start", Syllable.nucl_start);
  out.pointer("*nucl_end", Syllable.nucl_end);
  out.pointer("*cod_start", Syllable.cod_start);
  out.pointer("*cod_end", Syllable.cod_end);
  out.pointer("*aff_start", Syllable.aff_start);
  out.pointer("*aff_end", Syllable.aff_end);
  out.pointer("*accent", Syllable.accent);
  out.pointer("*next", Syllable.next);
  out.pointer("*last", Syllable.last);
}

// The name is a char and goes through character, because field would show its numeric code.
void engctree::printPhoneme(std::ostream &Stream, const aCDSPhoneme &Phoneme, uint8_t Indent) {
  aRecordPrinter out(Stream, "phoneme", Indent);
  out.field("ident", Phoneme.ident);
  out.character("name", Phoneme.name);
  out.field("stress", Phoneme.stress);
  out.field("start", Phoneme.start);
  out.field("end", Phoneme.end);
  out.field("dur", Phoneme.dur);
  out.pointer("*syl", Phoneme.syl);
  out.pointer("*accent", Phoneme.accent);
  out.pointer("*next", Phoneme.next);
  out.pointer("*last", Phoneme.last);
  out.field("type", printPhonemeType(Phoneme.type));
  out.field("phnum", Phoneme.phnum);
  out.field("strength", Phoneme.strength);
}

// The syl link is what printStructures checks to decide whether a word's accent is printed with
// the word or left to the syllable.
void engctree::printAccent(std::ostream &Stream, const aCDSAccent &Accent, uint8_t Indent) {
  aRecordPrinter out(Stream, "accent", Indent);
  out.field("ident", Accent.ident);
  out.text("lex", Accent.lex);
  out.pointer("*myword", Accent.myword);
  out.pointer("*syl", Accent.syl);
  out.pointer("*phon", Accent.phon);
  out.field("prom", Accent.prom);
  out.pointer("*next", Accent.next);
  out.pointer("*last", Accent.last);
}

// Writes the major phrases, then the minor ones with their accents, then the words. The phrase
// chains are reached through the first word: its minor link, and that record's major link, have to
// be the heads of their chains, because only next is followed. An empty store writes nothing, not
// even the endsentence line.
void engctree::printStructures(std::ostream &Stream, const engfecds &Stores) {
  const aCDSWord *first = Stores.firstWord;
  if (first == nullptr) return;
  // Without a minor phrase on the first word both phrase loops are skipped, yet the words are
  // still dumped.
  if (const aCDSMinorPhrase *firstMinor = first->minor) {
    for (const aCDSMajorPhrase *major = firstMinor->major; major != nullptr; major = major->next)
      printMajor(Stream, *major, 2);
    for (const aCDSMinorPhrase *minor = firstMinor; minor != nullptr; minor = minor->next) {
      printMinor(Stream, *minor, 4);
      PrintAccentIfSet(Stream, minor->i_bt);
      PrintAccentIfSet(Stream, minor->phr_a);
      PrintAccentIfSet(Stream, minor->f_bt);
    }
  }
  // A word with a bad fpart raises from printWord, which ends the dump after the records already
  // written and before endsentence.
  for (const aCDSWord *word = first; word != nullptr; word = word->next) {
    printWord(Stream, *word, 10);
    // An accent that has a syllable is left to the syllable loop below, which prints
    // syllable->accent; printing it here as well could show it twice.
    if (word->accent != nullptr && word->accent->syl == nullptr) printAccent(Stream, *word->accent, 17);
    // Runs from first_syl to last_syl inclusive. The break comes after the printing so that
    // last_syl itself is shown, and it keeps the walk inside this word when next leads on to
    // further syllables. A null first_syl prints none.
    for (const aCDSSyllable *syllable = word->first_syl; syllable != nullptr; syllable = syllable->next) {
      printSyllable(Stream, *syllable, 14);
      PrintAccentIfSet(Stream, syllable->accent);
      if (syllable == word->last_syl) break;
    }
    // Bounded like the syllables. Phonemes are taken from the word's own links and not from its
    // syllables, so a word without syllables can still show them.
    for (const aCDSPhoneme *phoneme = word->first_phon; phoneme != nullptr; phoneme = phoneme->next) {
      printPhoneme(Stream, *phoneme, 16);
      PrintAccentIfSet(Stream, phoneme->accent);
      if (phoneme == word->last_phon) break;
    }
  }
  Stream << "endsentence\n";
}
