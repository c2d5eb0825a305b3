// The structure dump of a finished sentence's stores.

#include <ostream>
#include <string>

#include "common/frontend/flag_names.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "oldmlfe/mlfe_flag_tables.h"
#include "oldmlfe/mlfecds.h"

namespace {

// One record block: "begin: KIND", indented field lines, "end: KIND".
class aBlock {
 public:
  // The begin line goes out on construction and the end line on destruction, so the scope of a
  // block brackets its fields, even when an exception leaves that scope.
  aBlock(std::ostream& stream, const char* kind, int indentation)
      : stream(stream), kind(kind), indentation(static_cast<std::size_t>(indentation)) {
    stream << "begin: " << kind << '\n';
  }
  ~aBlock() { stream << "end: " << kind << '\n'; }
  // A copy would write a second end line when destroyed.
  aBlock(const aBlock&) = delete;
  aBlock& operator=(const aBlock&) = delete;

  // Returns the stream so that the caller adds the value and the line feed. With an indentation of
  // 4, number("ident", 7) gives four spaces, the name, a tab and 7. The begin and end lines are
  // not indented.
  std::ostream& label(const char* name) { return stream << std::string(indentation, ' ') << name << '\t'; }
  void number(const char* name, int32_t value) { label(name) << value << '\n'; }
  // A link is shown as the ident of the record it points to, so a reader can follow it to that
  // record's block. The callers mark such names with a leading asterisk, which tells them from
  // plain numbers.
  template <typename aRecord> void pointer(const char* name, const aRecord* record) {
    if (record != nullptr)
      label(name) << record->ident << '\n';
    else
      label(name) << "NULL\n";
  }
  // The print function writes the names and no line feed, so it is added here.
  void flags(const char* name, uint32_t value, void (*print)(std::ostream&, uint32_t)) {
    print(label(name), value);
    stream << '\n';
  }
  // The array type fixes the length at seven, matching the loop. A name describes the value at the
  // same index, so reordering a name list mislabels the dump.
  void parameters(const char* const (&names)[7], const aMLCDSPhraseParameters& params) {
    for (int i = 0; i < 7; ++i) number(names[i], params.values[i]);
  }

 private:
  std::ostream& stream;
  const char* kind;
  std::size_t indentation;
};

}  // namespace

// These wrappers bind one name table each, which gives them the signature that aBlock::flags takes
// as a function pointer.
void mlfecds::printPhraseType(std::ostream& s, uint32_t flags) { printFlagNames(s, flags, mlPhraseTypeNames); }
void mlfecds::printFate(std::ostream& s, uint32_t flags) { printFlagNames(s, flags, mlFateNames); }
void mlfecds::printSyntax(std::ostream& s, uint32_t flags) { printFlagNames(s, flags, mlSyntaxNames); }
void mlfecds::printTokflags(std::ostream& s, uint32_t flags) { printFlagNames(s, flags, mlTokenFlagNames); }
void mlfecds::printType(std::ostream& s, uint32_t flags) { printFlagNames(s, flags, mlWordTypeNames); }

void mlfecds::printAccent(std::ostream& stream, const aMLCDSAccent& r, int indentation) {
  aBlock b(stream, "accent", indentation);
  b.number("ident", r.ident);
  // A missing string drops the whole line, whereas a missing record is written as NULL.
  if (r.lex != nullptr) b.label("lex") << r.lex << '\n';
  b.pointer("*myword", r.myword);
  b.pointer("*syl", r.syl);
  b.pointer("*phon", r.phon);
  b.number("prom", r.prom);
  b.pointer("*next", r.next);
  b.pointer("*last", r.last);
}

void mlfecds::printMajor(std::ostream& stream, const aMLCDSMajorPhrase& r, int indentation) {
  // Majors and minors share one parameter type but name its slots differently: values[0] is
  // params.downstep here and params.baseline in printMinor.
  static const char* const params[7] = {"params.downstep",    "params.final_lower", "params.rate_scalar",
                                        "params.h_legs",      "params.final_raise", "params.end_effect",
                                        "params.h_time_fract"};
  aBlock b(stream, "major", indentation);
  b.number("ident", r.ident);
  b.pointer("*start", r.start);
  b.pointer("*end", r.end);
  b.pointer("*lex_start", r.lex_start);
  b.pointer("*lex_end", r.lex_end);
  b.flags("type", static_cast<uint32_t>(r.type), printPhraseType);
  b.number("lex_count", r.lex_count);
  b.pointer("*initial", r.initial);
  b.pointer("*final", r.final);
  b.parameters(params, r.params);
  b.pointer("*next", r.next);
  b.pointer("*last", r.last);
}

void mlfecds::printMinor(std::ostream& stream, const aMLCDSMinorPhrase& r, int indentation) {
  static const char* const params[7] = {"params.baseline",      "params.halfway",         "params.top",
                                        "params.iphrase_prom1", "params.iphrase_prom2",   "params.word_prom1",
                                        "params.word_prom2"};
  aBlock b(stream, "minor", indentation);
  b.number("ident", r.ident);
  b.pointer("*start", r.start);
  b.pointer("*end", r.end);
  b.pointer("*lex_start", r.lex_start);
  b.pointer("*lex_end", r.lex_end);
  b.number("start_time", r.start_time);
  b.number("end_time", r.end_time);
  b.pointer("*nucl", r.nucl);
  b.pointer("*i_bt_word", r.i_bt_word);
  b.pointer("*f_bt_word", r.f_bt_word);
  b.pointer("*phr_a_word", r.phr_a_word);
  b.flags("type", static_cast<uint32_t>(r.type), printPhraseType);
  b.number("i_pause", r.i_pause);
  b.number("f_pause", r.f_pause);
  // Written as a character, not a number: 102 comes out as f, and 0 puts a NUL byte into the
  // stream.
  b.label("u_gender") << static_cast<char>(r.u_gender) << '\n';
  b.number("u_bactr", r.u_bactr);
  b.number("u_frntr", r.u_frntr);
  b.pointer("*phr_a", r.phr_a);
  b.pointer("*i_bt", r.i_bt);
  b.pointer("*f_bt", r.f_bt);
  b.number("lex_count", r.lex_count);
  b.parameters(params, r.params);
  b.pointer("*next", r.next);
  b.pointer("*last", r.last);
  b.pointer("*major", r.major);
  b.pointer("*phostart", r.phostart);
}

// Valid part-of-speech values run from 0 to partOfSpeechTagCount - 1. Anything else raises an
// exception that leaves this method and ends the dump in printStructures.
void mlfecds::printWord(std::ostream& stream, const aMLCDSWord& r, int indentation) {
  // Checked first, so that a bad word prints no partial block.
  if (r.fpart < 0 || r.fpart >= static_cast<int32_t>(partOfSpeechTagCount))
    anException(valueError, aMessage(16361, fatalErrorSeverity,
                                     "[mlprstru.printWord]  The fpart field is %(1), but must be in the range 0 .. %(2).",
                                     TTS_HERE, SignedImage(r.fpart), UnsignedImage(partOfSpeechTagCount - 1)))
        .raise();
  aBlock b(stream, "word", indentation);
  b.number("ident", r.ident);
  // The text goes out as stored, without quoting, so a tab or line feed in it would appear in the
  // dump.
  if (r.orthography != nullptr) b.label("orthography") << r.orthography << '\n';
  b.number("position", r.position);
  b.flags("type", static_cast<uint32_t>(r.type), printType);
  b.flags("fate", r.fate, printFate);
  b.flags("syntax", r.syntax, printSyntax);
  b.pointer("*first_phon", r.first_phon);
  b.pointer("*last_phon", r.last_phon);
  b.number("nphon", r.nphon);
  b.number("nsyl", r.nsyl);
  b.number("emphasis", r.emphasis);
  b.number("boundary_emphasis", r.boundary_emphasis);
  b.number("strength", r.strength);
  b.pointer("*first_syl", r.first_syl);
  b.pointer("*last_syl", r.last_syl);
  b.pointer("*acc_syl", r.acc_syl);
  b.pointer("*accent", r.accent);
  b.number("pscale", r.pscale);
  b.number("rate", r.rate);
  b.pointer("*minor", r.minor);
  b.pointer("*rnext", r.rnext);
  b.pointer("*rlast", r.rlast);
  b.pointer("*next", r.next);
  b.pointer("*last", r.last);
  // The range check at the top is what makes this cast and lookup valid for a negative or too
  // large fpart, which cannot get this far.
  b.label("fpart") << partOfSpeechName(static_cast<uint32_t>(r.fpart)) << '\n';
  b.flags("tokflags", static_cast<uint32_t>(r.tokflags), printTokflags);
  b.number("add_aspiration", r.add_aspiration);
  b.number("add_spectral_tilt", r.add_spectral_tilt);
  b.number("bookmark", r.bookmark);
}

// For a syllable from makeBoundaryToneCarriers, start and end show the same ident, because its one
// phoneme is both.
void mlfecds::printSyllable(std::ostream& stream, const aMLCDSSyllable& r, int indentation) {
  aBlock b(stream, "syllable", indentation);
  b.number("ident", r.ident);
  b.number("type", r.type);
  b.number("stress", r.stress);
  b.pointer("*start", r.start);
  b.pointer("*end", r.end);
  b.pointer("*vowel", r.vowel);
  b.pointer("*vocstart", r.vocstart);
  b.pointer("*vocend", r.vocend);
  b.pointer("*myword", r.myword);
  b.pointer("*ons_start", r.ons_start);
  b.pointer("*ons_end", r.ons_end);
  b.pointer("*nucl_start", r.nucl_start);
  b.pointer("*nucl_end", r.nucl_end);
  b.pointer("*cod_start", r.cod_start);
  b.pointer("*cod_end", r.cod_end);
  b.pointer("*accent", r.accent);
  b.pointer("*next", r.next);
  b.pointer("*last", r.last);
}

void mlfecds::printPhoneme(std::ostream& stream, const aMLCDSPhoneme& r, int indentation) {
  aBlock b(stream, "phoneme", indentation);
  b.number("ident", r.ident);
  // Shown as a character, so the carrier phonemes of boundary tones appear as an asterisk.
  b.label("name") << static_cast<char>(r.name) << '\n';
  b.number("stress", r.stress);
  // Start and end are numbers in a phoneme, while in a syllable the same names are links to
  // phonemes.
  b.number("start", r.start);
  b.number("end", r.end);
  b.number("dur", r.dur);
  b.pointer("*syl", r.syl);
  b.pointer("*accent", r.accent);
  b.pointer("*next", r.next);
  b.pointer("*last", r.last);
  // Any non-zero value is reduced to 1, so the dump does not depend on how the flag was set.
  b.number("isSyllableEnd", r.isSyllableEnd != 0 ? 1 : 0);
  b.number("phnum", r.phnum);
  b.number("strength", r.strength);
}

// Writes the majors, then the minors with their tones, then the words with their syllables and
// phonemes, deeper records being indented further. An empty word store produces no output at all,
// not even the closing line.
void mlfecds::printStructures(std::ostream& stream, aMessageList& messages) const {
  if (wordStore.count == 0) return;
  // As in vphrphon, the head is found by going back from record 0, since tone words may have been
  // linked in before it.
  const aMLCDSWord* first = &wordStore.records[0];
  while (first->last != nullptr) first = first->last;
  constexpr int accentIndentation = 17;
  // Lets the callers below pass accent pointers without testing them for null.
  auto accentOf = [&](const aMLCDSAccent* accent) {
    if (accent != nullptr) printAccent(stream, *accent, accentIndentation);
  };
  try {
    // Without phrases this part and the minor loop print nothing, but the words still follow.
    if (first->minor != nullptr)
      for (const aMLCDSMajorPhrase* m = first->minor->major; m != nullptr; m = m->next) printMajor(stream, *m, 2);
    // There is no stop at the major's final on purpose: aPhraseBuilder links the minors across
    // majors, so one walk covers the sentence.
    for (const aMLCDSMinorPhrase* m = first->minor; m != nullptr; m = m->next) {
      printMinor(stream, *m, 4);
      accentOf(m->i_bt);
      accentOf(m->phr_a);
      accentOf(m->f_bt);
    }
    for (const aMLCDSWord* w = first; w != nullptr; w = w->next) {
      printWord(stream, *w, 10);
      // An accent tied to a syllable is left to the syllable loop. Accents of I_BT and F_BT words
      // have been given a syllable by makeBoundaryToneCarriers, and were printed under their minor
      // above.
      if (w->accent != nullptr && w->accent->syl == nullptr) accentOf(w->accent);
      for (const aMLCDSSyllable* s = w->first_syl; s != nullptr; s = s->next) {
        printSyllable(stream, *s, 14);
        accentOf(s->accent);
        // Tested after printing so that the last syllable is included. The chain may run on into
        // the next word, whose syllables would otherwise appear twice.
        if (s == w->last_syl) break;
      }
      for (const aMLCDSPhoneme* p = w->first_phon; p != nullptr; p = p->next) {
        printPhoneme(stream, *p, 16);
        accentOf(p->accent);
        // The stop is needed because makeBoundaryToneCarriers joins the phonemes of neighbouring
        // words into one chain.
        if (p == w->last_phon) break;
      }
    }
    // Reached just when nothing was raised, so a dump without this line was cut short.
    stream << "endsentence\n";
  } catch (const anException& failure) {
    // The failure ends up in the message list and is not passed on. Blocks written before it
    // remain in the stream.
    failure.report(messages);
  }
}
