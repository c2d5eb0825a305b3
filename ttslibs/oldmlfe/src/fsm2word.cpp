// From a word's phoneme string to its phoneme records, and the closing of
// the sentence's word chain.

#include "oldmlfe/fsm2word.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "common/phonemes/phoneme_features.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/message_list.h"
#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// Builds the sentence's word chain from the two best paths. readPaths checks both machines, has
// fsmToTokens list their labels, and tokensToWords walks the two lists together: lexical tokens
// fill in the words, and at a lexical word boundary the matching phoneme strings go through
// parsePhonoTranscription and the syllabifier. If at least one spoken word with phonemes results,
// linkWordChain closes the chain with a major boundary and sets the links between real words. All
// records come from the stores, and a failure is reported as a message and returned as false.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A syllable-end mark before the first phoneme finds none to mark and is dropped.
void MarkSyllableEnd(aMLCDSPhoneme* phoneme) {
  if (phoneme != nullptr) phoneme->isSyllableEnd = 1;
}

// A stress mark's own kind; a plain stress mark counts as primary.
int32_t StressOf(const aPhonemeDefinition& mark) {
  // The order decides for a mark with several stress features: the strongest wins.
  if (mark.hasFeature(isPrimaryStress)) return 1;
  if (mark.hasFeature(isSecondaryStress)) return 2;
  if (mark.hasFeature(isTertiaryStress)) return 3;
  return 1;
}

// A word that is spoken: no punctuation, escape, boundary or tone, and not
// white space alone.
bool IsRealWord(const aMLCDSWord* word) {
  constexpr int32_t notReal = mlPunctuationWord | mlEscapeWord | mlBoundaryWord | mlToneWord;
  return (word->type & notReal) == 0 && (word->tokflags & static_cast<int32_t>(mlMuchWhiteToken)) == 0;
}

const char* TextOrNull(const char* text) { return text != nullptr ? text : "[NULL]"; }

// Adds to the type instead of replacing it, so a minor boundary raised to major keeps its minor
// flag as well.
void MakeMajorBoundary(mlfecds& stores, aMLCDSWord* word) {
  word->orthography = stores.newString("..", 0u);
  word->fpart_str = stores.newString("..", 0u);
  word->type |= mlPunctuationWord | mlBoundaryWord | mlMajorWord;
}

}  // namespace

// Reads the string one character at a time: normal text gives phonemes and marks, "{...}" gives
// the orthography and "[...]" the duration of the phoneme before it. Stress marks and tones are
// held back until the next vowel or tone-bearing phoneme. What is still pending at the end of the
// string does not carry over to a second call.
void aWordBuilder::parsePhonoTranscription(aMLCDSWord* word, const char* text) const {
  enum { normal, braced, duration } state = normal;
  // A second string for the same word goes on from the phonemes it has.
  aMLCDSPhoneme* current = word->last_phon;
  int32_t pendingStress = 0;
  aMLCDSAccent* pendingAccent = nullptr;
  aMLCDSAccent* lastTone = nullptr;
  int32_t value = 0;
  for (const char* cursor = text; *cursor != '\0'; ++cursor) {
    const char c = *cursor;
    if (state == braced) {
      if (c == '}') {
        state = normal;
        std::fprintf(stderr, "{%s}\n", word->orthography);
      }
      continue;
    }
    // White space is dropped inside a duration too, so "[1 2]" reads as 12. Braced text has been
    // dealt with above.
    if (IsWhiteSpace(c)) continue;
    if (state == duration) {
      if (c == ']') {
        if (current != nullptr)
          current->dur = value;
        else
          std::fprintf(stderr, "No phoneme yet defined: ignoring this duration %d.\n", value);
        value = 0;
        state = normal;
      } else if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        // Holding the value down after each digit keeps a long run of digits from overflowing it.
        if (value > maximumPhonemeDuration) {
          std::fprintf(stderr, "Duration already too large: %d. Setting to default max: %d\n", value,
                       maximumPhonemeDuration);
          value = maximumPhonemeDuration;
        }
      } else {
        std::fprintf(stderr, "Illegal character in duration field: %c. Ignoring.\n", c);
      }
      continue;
    }
    // The orthography is copied here in one go; the braced state then just skips these characters.
    // Without a closing brace the rest of the string becomes the orthography and no more phonemes
    // are read.
    if (c == '{') {
      const char* close = std::strchr(cursor + 1, '}');
      const std::string orthography(cursor + 1, close != nullptr ? close : cursor + std::strlen(cursor));
      word->orthography = stores.newString(orthography.c_str(), 0u);
      word->type &= ~static_cast<int32_t>(mlTranscriptionWord);
      word->tokflags = mlCommonToken;
      state = braced;
      continue;
    }
    if (c == '[') {
      value = 0;
      state = duration;
      continue;
    }
    const aPhonemeDefinition& definition = *inventory.definition(c);
    // The mark stands ahead of the syllable's vowel, perhaps with consonants between, so it waits
    // in `pendingStress`. A second mark before the vowel replaces the first. A mark that also ends
    // a syllable closes the one before it.
    if (definition.isStressMark()) {
      pendingStress = StressOf(definition);
      if (definition.hasFeature(isSyllableEnd)) MarkSyllableEnd(current);
    } else if (definition.isToneSymbol()) {
      // The tones of one call are chained through `last` and `next`, including a tone that finds
      // no phoneme to sit on because another follows first.
      aMLCDSAccent* tone = stores.newAccent();
      tone->lex = stores.newString(std::string(1, c).c_str(), 0u);
      tone->last = lastTone;
      if (lastTone != nullptr) lastTone->next = tone;
      lastTone = pendingAccent = tone;
      if (language == Mandarin) MarkSyllableEnd(current);
    } else if (definition.hasFeature(isSyllableEnd)) {
      MarkSyllableEnd(current);
    } else {
      current = stores.newLinkedPhoneme(current, nullptr);
      current->name = static_cast<uint8_t>(c);
      // Set for the first phoneme alone, so a second string for the word extends the list and
      // keeps its head.
      if (word->first_phon == nullptr) word->first_phon = current;
      word->last_phon = current;
      if (definition.hasFeature(isBoundary)) MarkSyllableEnd(current);
      // Consonants leave the pending stress and tone untouched; the first vowel or tone-bearing
      // phoneme takes both.
      if (definition.hasFeature(isVowel) || definition.hasFeature(isToneBearingUnit)) {
        if (pendingStress != 0) current->stress = pendingStress;
        pendingStress = 0;
        if (pendingAccent != nullptr) {
          pendingAccent->phon = current;
          pendingAccent->myword = word;
          current->accent = pendingAccent;
          // The word points to its first tone and reaches later ones through the chain. An accent
          // given earlier by an accent marker stays in place.
          if (word->accent == nullptr) word->accent = pendingAccent;
          pendingAccent = nullptr;
        }
      }
    }
  }
}

// Makes sure the chain ends in a major boundary, then sets `rlast` and `rnext` in two passes.
// `first` and `last` must belong to the same chain, with `last` reachable from `first`.
void aWordBuilder::linkWordChain(mlfecds& stores, aMLCDSWord* first, aMLCDSWord* last) {
  if ((last->type & mlBoundaryWord) == 0) {
    // Inserted after `last` and given its position, as the boundary has no text of its own.
    aMLCDSWord* boundary = stores.newLinkedWord(last, last->next);
    boundary->position = last->position;
    MakeMajorBoundary(stores, boundary);
  } else if ((last->type & mlMajorWord) == 0) {
    MakeMajorBoundary(stores, last);
  }
  // Wider than IsRealWord above: a white-space or tone word counts here, as long as it is neither
  // escape nor boundary.
  auto isReal = [](const aMLCDSWord* w) { return (w->type & (mlEscapeWord | mlBoundaryWord)) == 0; };
  aMLCDSWord* previousReal = nullptr;
  for (aMLCDSWord* w = first; w != nullptr; w = w->next) {
    w->rlast = previousReal;
    // The flag goes to the nearest real word before the boundary, even across escapes: in "cat",
    // escape, ",," it lands on "cat".
    if ((w->type & mlBoundaryWord) != 0 && previousReal != nullptr) previousReal->type |= mlPrepunctWord;
    if (isReal(w)) previousReal = w;
  }
  aMLCDSWord* nextReal = nullptr;
  aMLCDSWord* end = first;
  while (end->next != nullptr) end = end->next;
  // Runs backwards because the next real word is known only once the words to the right have been
  // seen. The true end is searched for above, since a boundary may just have been added after
  // `last`.
  for (aMLCDSWord* w = end; w != nullptr; w = w->last) {
    w->rnext = nextReal;
    if (isReal(w)) nextReal = w;
    // Words linked in front of `first` are left alone.
    if (w == first) break;
  }
}

void aPathReader::error(uint16_t number, const char* text) {
  messages.addMessage(aMessage(number, errorSeverity, text, TTS_HERE));
}

aMLCDSWord* aPathReader::newWord(aMLCDSWord* previous, const char* why) {
  aMLCDSWord* word = stores.newLinkedWord(previous, nullptr);
  word->position = position;
  if (trace) std::cerr << "[fsm2word.tokensToWords] Allocated word node " << word->ident << " [" << why << "].\n";
  return word;
}

void aPathReader::altered(const aMLCDSWord* word, const std::string& what) const {
  if (!trace) return;
  std::cerr << "[fsm2word.tokensToWords] Altered word node " << word->ident << " [" << what << "]; "
            << (IsRealWord(word) ? "real" : "not real") << "; orthography \"" << TextOrNull(word->orthography)
            << "\"; type ";
  printFlagNames(std::cerr, static_cast<uint32_t>(word->type), mlWordTypeNames);
  std::cerr << "; fate ";
  printFlagNames(std::cerr, word->fate, mlFateNames);
  std::cerr << "; part of speech \"" << TextOrNull(word->fpart_str) << "\".\n";
}

// With `specified`, the syllable ends marked in the string are used; otherwise they are worked out
// from phoneme features. A transcription always takes the second way, while strings from the
// phonetic path follow the `syllabify` setting.
void aPathReader::parsePhonetic(aMLCDSWord* word, const char* text, bool specified) {
  words.parsePhonoTranscription(word, text);
  if (specified)
    syllabifier.vsyllabifySpecified(word);
  else
    syllabifier.vSyllabify(word);
}

// The lexical list leads, and the phonetic index moves only at a lexical word boundary. For "cat"
// the lists are boundary, letters, boundary and boundary, phonemes, boundary: the letters fill the
// word, then the closing boundary fetches the phonemes. Returns true if at least one spoken word
// has phonemes.
bool aPathReader::tokensToWords(const aLabelTokenList& lex, const aLabelTokenList& phon, aMLCDSWord*& first,
                                aMLCDSWord*& last) {
  aMLCDSWord* word = first = newWord(nullptr, "initial case");
  std::size_t li = 0, pi = 0;
  // Both lists open with a boundary that ends no word; stepping over the two together keeps them
  // aligned.
  if (!lex.empty() && !phon.empty()) li = pi = 1;
  auto setText = [&](char*& field, const std::string& text) { field = stores.newString(text.c_str(), 0u); };
  while (li < lex.size() && pi < phon.size()) {
    const aLabelToken& token = lex[li++];
    bool newWordDue = false;
    switch (token.kind) {
      case AccentMarker: {
        if (word->accent != nullptr)
          messages.addMessage(aMessage(43004, warningSeverity,
                                       "[fsm2word.fsmToWords] Assigning accent \"%(1)\" to a word that already has "
                                       "an accent.",
                                       TTS_HERE, word->orthography != nullptr ? word->orthography : ""));
        aMLCDSAccent* accent = stores.newAccent();
        accent->myword = word;
        word->accent = accent;
        // "ACC:+" accents the word with "*". "ACC:c" deaccents it and marks it clitic, and other
        // markers simply deaccent it, both with "-".
        if (token.text == "ACC:+") {
          word->fate = mlAccentedFate;
          accent->lex = stores.newString("*", 0u);
        } else {
          word->fate = token.text == "ACC:c" ? (mlDeaccentedFate | mlCliticFate) : mlDeaccentedFate;
          accent->lex = stores.newString("-", 0u);
        }
        altered(word, "accent node " + std::to_string(accent->ident));
        break;
      }
      case Escape:
        setText(word->orthography, token.text);
        word->fpart_str = stores.newString("ESCAPE", 0u);
        word->type = mlEscapeWord;
        word->first_phon = nullptr;
        // An escape takes a whole word record, so what follows must go into a fresh one.
        newWordDue = true;
        altered(word, "escape");
        break;
      case Orthography:
        if (word->orthography == nullptr) {
          setText(word->orthography, token.text);
        } else {
          // Adjacent letters were already joined by fsmToTokens, so a second piece means a part of
          // speech came between. The ";" keeps the parts of a compound's pieces separate.
          word->orthography = stores.newString(word->orthography, token.text.c_str());
          if (word->fpart_str != nullptr) word->fpart_str = stores.newString(word->fpart_str, ";");
        }
        altered(word, "orthography");
        break;
      case PartOfSpeech:
        word->fpart_str = word->fpart_str == nullptr ? stores.newString(token.text.c_str(), 0u)
                                                     : stores.newString(word->fpart_str, token.text.c_str());
        altered(word, "part of speech");
        break;
      case Punctuation: {
        setText(word->orthography, token.text);
        setText(word->fpart_str, token.text);
        // Text other than the three listed, such as that of a question or exclamation boundary,
        // gives a major boundary.
        const uint32_t level = token.text == ",," ? mlMinorWord
                               : token.text == "ii" ? mlIntermediateWord
                               : token.text == "aa" ? mlAccentualWord
                                                    : mlMajorWord;
        word->type = static_cast<int32_t>(mlPunctuationWord | mlBoundaryWord | level);
        altered(word, "punctuation");
        break;
      }
      case Transcription:
        setText(word->orthography, token.text);
        parsePhonetic(word, word->orthography, false);
        word->fpart_str = stores.newString("TRANSCRIPTION", 0u);
        word->type = mlTranscriptionWord;
        newWordDue = true;
        altered(word, "transcription");
        break;
      case WordBoundary:
        // A word may have several phoneme strings, added one after the other; tokens of other
        // kinds in the phonetic list are passed over.
        for (; pi < phon.size() && phon[pi].kind != WordBoundary; ++pi)
          if (phon[pi].kind == Orthography) parsePhonetic(word, phon[pi].text.c_str(), !syllabify);
        // `pi` now stands on the closing boundary or at the end. A new word is opened only if
        // something follows, so the last boundary leaves no empty word behind.
        if (pi + 1 < phon.size()) word = newWord(word, "phonTokenIterator case");
        if (pi < phon.size() && phon[pi].kind == WordBoundary) ++pi;
        break;
    }
    if (newWordDue) word = newWord(word, "not parsePhonoTranscription case");
  }
  // A word opened after the last boundary that never got anything.
  if (word != first && word->orthography == nullptr && word->next == nullptr && word->type == 0 &&
      word->fpart_str == nullptr && word->accent == nullptr && word->fate == 0 && word->first_phon == nullptr) {
    if (trace) std::cerr << "[fsm2word.tokensToWords] Removed word node " << word->ident << " from chain.\n";
    // `word != first` in the test guarantees a predecessor to fall back on.
    word = word->last;
    word->next = nullptr;
  }
  last = word;
  // Leftover tokens in one list mean the two paths disagree on the number of words, so phonemes
  // may sit on the wrong words and the whole chunk is refused.
  if (li < lex.size()) {
    error(43005,
          "[fsm2word.fsmToWords] More lexical words than phonetic words; probable misalignment in the grammar:  "
          "punting on this input.");
    return false;
  }
  if (pi < phon.size()) {
    error(43006,
          "[fsm2word.fsmToWords] More phonetic words than lexical words; probable misalignment in the grammar:  "
          "punting on this input.");
    return false;
  }
  // Input of punctuation or escapes alone ends here with false, and readPaths then leaves the
  // chain unlinked.
  for (const aMLCDSWord* w = first; w != nullptr; w = w->next)
    if (IsRealWord(w) && w->first_phon != nullptr) return true;
  return false;
}

void aPathReader::traceRegions() {
  if (!trace) return;
  static const char* const names[] = {"TEXT_EOF",    "TEXT_DONE",   "TEXT_ORDINARY",
                                      "TEXT_ESCAPE", "TEXT_PRONUNC", "TEXT_NEWPARAGRAPH"};
  context.regions.forEachRegion([&](const aTextRegion& region) {
    std::cerr << (region.kind <= TEXT_NEWPARAGRAPH ? names[region.kind] : "?") << ":\t|"
              << context.text.text(region.offset) << "|\n";
  });
}

// Wraps readPaths so that a single trace line covers all its ways out.
bool aPathReader::fsmToWords(FSM* lexical, FSM* phonetic) {
  const bool result = readPaths(lexical, phonetic);
  if (trace) std::cerr << "[fsm2word.fsmToWords] Returned " << (result ? "true" : "false") << '\n';
  return result;
}

bool aPathReader::readPaths(FSM* lexical, FSM* phonetic) {
  FSMStatus status{};
  const int32_t lexicalStates = lexical->cls->numstates(lexical, &status);
  const int32_t phoneticStates = phonetic->cls->numstates(phonetic, &status);
  // Both calls report into the same status, and its message is released here; freeing a null one
  // does nothing.
  std::free(status.message);
  if (trace)
    std::cerr << "[fsm2word.fsmToWords]\n[fsm2word.fsmToWords] lns = " << lexicalStates << "; pns = " << phoneticStates
              << '\n';
  // Checked before any token is made: a path of fewer than three states counts as input the
  // grammar did not accept.
  if (lexicalStates < 3) {
    error(43001,
          "[fsm2word.fsmToWords] Lexical analysis failure on input:  the FSMs failed to accept the lexical input.");
    traceRegions();
    return false;
  }
  if (phoneticStates <= 0) {
    error(43002,
          "[fsm2word.fsmToWords] Phonological analysis failure on input:  the FSMs failed to find any phonological "
          "equivalent of the lexical input.");
    traceRegions();
    return false;
  }
  const char* const separator = "[fsm2word.fsmToWords] ---------------------------\n";
  aLabelTokenList lexicalTokens, phoneticTokens;
  if (trace) std::cerr << "[fsm2word.fsmToWords] starting lexical analysis.\n" << separator;
  fsmToTokens(lexical, lexicalTokens);
  if (trace) std::cerr << separator << "[fsm2word.fsmToWords] starting phonetic analysis.\n" << separator;
  fsmToTokens(phonetic, phoneticTokens);
  if (trace) std::cerr << separator;
  aMLCDSWord *first = nullptr, *last = nullptr;
  const bool real = tokensToWords(lexicalTokens, phoneticTokens, first, last);
  if (trace)
    std::cerr << "[fsm2word.fsmToWords] tokensToWords "
              << (real ? "created at least one \"real\" word." : "created no \"real\" words.") << '\n';
  if (!real) return false;
  aWordBuilder::linkWordChain(stores, first, last);
  return true;
}
