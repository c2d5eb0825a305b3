/*
 * Tags one sentence, held as a chain of words linked by rlast and rnext, and then adjusts the
 * words by their tags. determinePartsOfSpeech runs the steps in a fixed order: proper nouns are
 * marked, clitics such as "'s" are split off, candidates are looked up, the search runs, the
 * clitics are joined again, and measure words are made singular. The last two steps read fpart and
 * so must follow the search. For the time of the run the chain ends in the member sentenceEnd, and
 * a guard removes it however the run ends.
 */
#include <cstring>
#include <iostream>

#include "cppbase/images.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/tagging/tagger.h"

namespace {

// The sentence-end word stays in the chain and the braced copies live only
// while the sentence step runs, whatever way it ends.
class aSentenceStepGuard {
public:
  aSentenceStepGuard(aCDSWord &End, std::vector<std::unique_ptr<std::string>> &Copies, aCDSWord *First)
      : end(End), copies(Copies), first(First) {}
  ~aSentenceStepGuard() {
    // The normal path has already unlinked the end word, so the link is tested first. It must be
    // gone before the loop below, which would otherwise walk onto it.
    if (end.rlast != nullptr && end.rlast->rnext == &end) end.rlast->rnext = nullptr;
    end.rlast = nullptr;
    // A tag_spelling that differs from the orthography may point into one of the copies freed
    // below, so it is cleared first.
    for (aCDSWord *word = first; word != nullptr; word = word->rnext)
      if (word->tag_spelling != word->orthography) word->tag_spelling = nullptr;
    copies.clear();
  }
  aSentenceStepGuard(const aSentenceStepGuard &) = delete;
  aSentenceStepGuard &operator=(const aSentenceStepGuard &) = delete;

private:
  aCDSWord &end;
  std::vector<std::unique_ptr<std::string>> &copies;
  aCDSWord *first;
};

bool BeginsUpper(const char *Text) { return Text != nullptr && IsLatin1UpperCase(Text[0]); }

struct aMoneyWord {
  const char *plural;
  // How many characters to keep, which is not simply one less than the plural: "inches" keeps 4.
  size_t singularLength;
  bool measure;  // not made singular before "avoirdupois"
};
constexpr aMoneyWord MoneyWords[] = {
    {"dollars", 6, false}, {"cents", 4, false}, {"pounds", 5, true}, {"ounces", 5, true}};

// Nouns said as adverbs: "lost 5 lbs today" is a quantity, not a measure
// before a noun.
bool IsAdverbialNoun(const char *Text) {
  for (const char *noun : {"today", "tonight", "yesterday", "tomorrow", "apiece", "overall", "total"})
    if (std::strcmp(Text, noun) == 0) return true;
  return false;
}

// Measure words an abbreviation expands to, with the length of their
// singular ("feet" is rewritten as "foot").
constexpr aMoneyWord MeasureWords[] = {
    {"acres", 4, false},      {"centimeters", 10, false}, {"centiliters", 10, false}, {"feet", 4, false},
    {"gallons", 6, false},    {"grams", 4, false},        {"hectares", 7, false},     {"hours", 4, false},
    {"inches", 4, false},     {"kilograms", 8, false},    {"kilometers", 9, false},   {"kilowatts", 8, false},
    {"liters", 5, false},     {"meters", 5, false},       {"micrograms", 9, false},   {"milligrams", 9, false},   {"milliliters", 10, false},
    {"minutes", 6, false},    {"quarts", 5, false},       {"seconds", 6, false},      {"tablespoons", 10, false},
    {"teaspoons", 8, false},  {"weeks", 4, false},        {"yards", 4, false},        {"years", 4, false}};

// The units a prefix is written before ("megawatts", "millimoles",
// "tebibytes"): a measure word when its expansion ends in one.
bool EndsInPrefixedUnit(const char *Text) {
  const size_t length = std::strlen(Text);
  for (const char *unit : {"meters", "grams", "liters", "watts", "volts", "amps", "joules", "pascals", "moles",
                           "seconds", "bars", "bibytes"}) {
    const size_t unitLength = std::strlen(unit);
    // The unit must have something before it, so a bare "watts" does not count.
    if (length > unitLength && std::strcmp(Text + length - unitLength, unit) == 0) return true;
  }
  return false;
}

bool IsFractionWord(const char *Text) {
  for (const char *part : {"half", "third", "thirds", "quarter", "quarters", "fourth", "fourths", "fifth", "fifths",
                           "eighth", "eighths", "tenth", "tenths"})
    if (std::strcmp(Text, part) == 0) return true;
  return false;
}

// A measure after a number is one thing when a determiner comes before the
// number and a noun after the measure ("a 20 kg bag", "a 2.5 kg block"), and
// less than one after a fraction below one ("1/2 tsp"; "2 1/2 tsp" stays).
bool MeasureIsSingular(const aCDSWord &Measure) {
  // Walks back from the measure over an optional "square" or "cubic", an optional fraction word
  // and the words of the number, so that before ends up at the word in front of the whole
  // quantity.
  const aCDSWord *number = Measure.rlast;
  if (number != nullptr && number->orthography != nullptr &&
      (std::strcmp(number->orthography, "square") == 0 || std::strcmp(number->orthography, "cubic") == 0))
    number = number->rlast;
  if (number == nullptr || number->orthography == nullptr) return false;
  const bool fraction = IsFractionWord(number->orthography);
  const aCDSWord *before = fraction ? number->rlast : number;
  // Without a number word in front, the measure stays plural.
  if (before == nullptr || (before->type & VEDOR_EXPANDED_NUMBER) == 0) return false;
  // A decimal's words hold its point: "a 2.5 kg block".
  const auto partOfNumber = [](const aCDSWord *word) {
    // "point" belongs to the number only with a number word before it. In "a two point five
    // kilogram block" the walk passes "five", "point" and "two" and stops at "a".
    return (word->type & VEDOR_EXPANDED_NUMBER) != 0 ||
           (word->orthography != nullptr && std::strcmp(word->orthography, "point") == 0 && word->rlast != nullptr &&
            (word->rlast->type & VEDOR_EXPANDED_NUMBER) != 0);
  };
  while (before != nullptr && partOfNumber(before)) before = before->rlast;
  // A fraction is decided here, whatever follows the measure. "one half" makes it singular, but in
  // "two and one half" the walk stops at "and" and the plural stays.
  if (fraction)
    return before == nullptr || before->orthography == nullptr || std::strcmp(before->orthography, "and") != 0;
  const aCDSWord *next = Measure.rnext;
  // A quantity that opens the sentence has no determiner, one that closes it has no noun, and a
  // proper noun does not count as the thing measured.
  if (before == nullptr || next == nullptr || (next->tokflags & PROPER) != 0) return false;
  const bool determiner = before->fpart == K_AT || before->fpart == K_DT || before->fpart == K_PP_PS;
  // Adjectives, modals and base verbs pass too, so a container word such as "can" still counts
  // when it is tagged K_MD.
  const bool noun = next->fpart == K_NN || next->fpart == K_NNS || next->fpart == K_JJ || next->fpart == K_MD ||
                    next->fpart == K_VB;
  return determiner && noun;
}

// Rewrites a money or measure word as its singular.
void MakeSingular(aCDSWord &Word, const aMoneyWord &Measure) {
  // Both ways write into the word's own buffer, which must be writable. "foot" is as long as
  // "feet", so the closing zero stays; other words are cut short by a new one.
  if (std::strcmp(Measure.plural, "feet") == 0)
    std::memcpy(Word.orthography, "foot", 4);
  else
    Word.orthography[Measure.singularLength] = '\0';
  if (Word.fpart == K_NNS) Word.fpart = K_NN;
}

} // namespace

void engparts::determinePartsOfSpeech(aCDSWord *FirstWord) {
  if (FirstWord == nullptr) return;
  const bool trace = tracing(TaggingTraceFlag);
  // Set up before anything is changed, so an exception from a later step also finds its cleanup.
  aSentenceStepGuard guard(sentenceEnd, bracedCopies, FirstWord);
  // markProperNouns goes by capitals and sets PROPER afresh, so an expanded word flagged as proper
  // needs its capital before that call.
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->rnext)
    if ((word->tokflags & (VEDOR_EXPANDED | PROPER)) == (VEDOR_EXPANDED | PROPER) && word->orthography != nullptr)
      word->orthography[0] = Latin1UpperCase(word->orthography[0]);
  markProperNouns(FirstWord);
  aCDSWord *last = FirstWord;
  // Prepares the first candidate for lookUp, which looks up just those words that hold K_ILLEGAL
  // here. Proper nouns and periods are settled now, and a tag preset from a class letter is kept
  // unless the word is proper.
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->rnext) {
    if ((word->tokflags & PROPER) != 0) {
      word->parts[0] = K_NP;
    } else if (word->orthography != nullptr && word->orthography[0] == '.') {
      word->parts[0] = K_PERIOD;
    } else if (word->parts[0] == 0) {
      word->parts[0] = static_cast<uint8_t>(K_ILLEGAL);
    }
    last = word;
  }
  // The end word is a member used for one sentence after another, so it is reset first. It is
  // linked through rlast and rnext, not through next and last.
  sentenceEnd = aCDSWord{};
  sentenceEnd.orthography = emptyText;
  sentenceEnd.rlast = last;
  last->rnext = &sentenceEnd;
  // Comes before the lookup, so that "dog" and "'s" each get candidates of their own.
  splitClitics(FirstWord);
  lookUp(FirstWord);
  if (trace) ShowWordParts("yrb_lookup", FirstWord);
  triPartsSearch(FirstWord);
  if (trace) ShowWordParts("trisearch", FirstWord);
  joinSplitWords(FirstWord);
  // Uses sentenceEnd.rlast and not last, since splitting and joining may have changed which word
  // stands before the end. Unlinking it here keeps it from passing for the word after a measure.
  if (sentenceEnd.rlast->rnext == &sentenceEnd) sentenceEnd.rlast->rnext = nullptr;
  makeMoneyWordsSingular(FirstWord);
}

const char *engparts::bracedSpelling(aCDSWord &Word) {
  if ((Word.tokflags & PHONETIC) == 0 || Word.orthography == nullptr || !FindBracedWord(Word.orthography, bracedWord))
    return Word.orthography;
  // Each copy has its own allocation, because the pointers returned earlier must stay valid when
  // the vector grows.
  bracedCopies.push_back(std::make_unique<std::string>(bracedWord));
  presetTagFromClassLetter(Word);
  return bracedCopies.back()->c_str();
}

// Marks runs of capitalised words: a word is proper when it has a capital and so does a neighbour,
// as in "New York", unless its lower-case form is in the table of unlikely names. The sentence's
// first word counts as capitalised whatever its spelling, both for itself and for the word after
// it. A word that fails loses a PROPER flag it had before.
void engparts::markProperNouns(aCDSWord *FirstWord) {
  if (FirstWord == nullptr) return;
  // When the chain opens with a white-space word, the one after it is the first real word.
  const aCDSWord *first = (FirstWord->tokflags & MUCHOWHITE) != 0 ? FirstWord->rnext : FirstWord;
  FirstWord->tag_spelling = FirstWord->orthography;
  if (FirstWord->rlast != nullptr) FirstWord->rlast->tag_spelling = FirstWord->rlast->orthography;
  FirstWord->tag_spelling = const_cast<char *>(bracedSpelling(*FirstWord));
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->rnext) {
    aCDSWord *next = word->rnext;
    // Each word's spelling is set one step ahead, because the test needs the next word's capital.
    // bracedSpelling thus runs once for each word, and so does its presetting of tags.
    if (next != nullptr) next->tag_spelling = const_cast<char *>(bracedSpelling(*next));
    const bool nextUpper = next != nullptr && BeginsUpper(next->tag_spelling);
    const aCDSWord *before = word->rlast;
    const bool prevUpper =
        before != nullptr &&
        (BeginsUpper(before->tag_spelling != nullptr ? before->tag_spelling : before->orthography) || before == first);
    bool proper = false;
    if (word->tag_spelling != nullptr && (BeginsUpper(word->tag_spelling) || word == first) && (nextUpper || prevUpper)) {
      properSpelling.assign(word->tag_spelling);
      for (char &c : properSpelling) c = Latin1LowerCase(c);
      proper = gethash(properSpelling.c_str(), UnlikelyProperNounsTable) == nullptr;
    }
    if (proper) {
      word->tokflags |= PROPER;
    } else {
      word->tokflags &= ~uint32_t{PROPER};
    }
  }
}

void engparts::presetTagFromClassLetter(aCDSWord &Word) {
  const char *dollar = Word.orthography == nullptr ? nullptr : std::strchr(Word.orthography, '$');
  // The letter after the "$" is used only if text stands before the sign and something follows it.
  if (dollar != nullptr && dollar != Word.orthography && dollar[1] != '\0')
    Word.parts[0] = static_cast<uint8_t>(PartOfSpeechTagFromClass(dollar[1]));
}

// Cuts a word at its first apostrophe when the rest is a known clitic: "dog's" becomes "dog" and
// "'s", while "don't" stays whole because "'t" is not listed.
void engparts::splitClitics(aCDSWord *FirstWord) {
  for (aCDSWord *word = FirstWord; word != nullptr && word != &sentenceEnd; word = word->rnext) {
    char *apostrophe = word->orthography == nullptr ? nullptr : std::strchr(word->orthography, '\'');
    if (apostrophe == nullptr) continue;
    const size_t m = std::strlen(apostrophe);
    uint8_t preset = static_cast<uint8_t>(K_ILLEGAL);
    // A lone apostrophe after h, s, x or z, as in "dogs'", is a possessive and gets its tag at
    // once. The test against the word's start protects the read of apostrophe[-1].
    if (m == 1 && apostrophe != word->orthography && std::strchr("hsxz", apostrophe[-1]) != nullptr) {
      preset = K_PS;
    } else if (!(m == 2 && std::strchr("dms", apostrophe[1]) != nullptr && apostrophe[1] != '\0') &&
               !(m == 3 && (std::strcmp(apostrophe, "'ll") == 0 || std::strcmp(apostrophe, "'re") == 0 ||
                            std::strcmp(apostrophe, "'ve") == 0))) {
      continue;
    }
    // The clitic's text must be copied before the zero written over the apostrophe cuts it off.
    aCDSWord *clitic = insertWordAfter(*word, apostrophe);
    *apostrophe = '\0';
    // joinSplitWords knows by this flag which words to put back.
    clitic->fate = DELETED;
    // Replaces the tag copied from the main word, such as K_NP. K_ILLEGAL sends the clitic through
    // the lookup.
    clitic->parts[0] = preset;
    if (preset == K_PS) clitic->part_counts[0] = 1;
    // Goes on behind the clitic, which starts with an apostrophe itself and would otherwise be
    // split again without end.
    word = clitic;
  }
}

aCDSWord *engparts::insertWordAfter(aCDSWord &Model, const char *Text) {
  char *text = engctree::newString(stores, Text, 0);
  aCDSWord *word = stores.newVedorWord();
  // Kept aside because the copy of Model would overwrite the new word's own number.
  const int32_t ident = word->ident;
  *word = Model;
  word->ident = ident;
  word->type = 0;
  word->fate = 0;
  word->orthography = text;
  // The word goes into both chains, next/last and rnext/rlast. Its own links are read from Model
  // before Model's are changed. When Model is the last real word, the end word's rlast moves to
  // the new one.
  word->last = &Model;
  word->next = Model.next;
  if (Model.next != nullptr) Model.next->last = word;
  Model.next = word;
  word->rlast = &Model;
  word->rnext = Model.rnext;
  if (Model.rnext != nullptr) Model.rnext->rlast = word;
  Model.rnext = word;
  return word;
}

void engparts::joinSplitWords(aCDSWord *FirstWord) {
  for (aCDSWord *word = FirstWord; word != nullptr && word != &sentenceEnd; word = word->rnext) {
    aCDSWord *clitic = word->rnext;
    // Takes in every flagged word that follows, stopping at the end word.
    while (clitic != nullptr && clitic != &sentenceEnd && (clitic->fate & DELETED) != 0) {
      // A possessive clitic passes its role to a noun: K_NN becomes K_NN_PS. Other tags of the
      // main word stay, and a clitic with another tag, such as the "'s" of "it's", changes
      // nothing.
      if (clitic->fpart == K_PS) {
        if (word->fpart == K_NN) word->fpart = K_NN_PS;
        else if (word->fpart == K_NP) word->fpart = K_NP_PS;
        else if (word->fpart == K_NNS) word->fpart = K_NNS_PS;
      }
      const size_t length = std::strlen(word->orthography);
      const size_t cliticLength = std::strlen(clitic->orthography);
      char *room = word->orthography + length;
      // In place only where the split left the clitic's text behind the cut.
      const auto at = [](const char *Place) { return reinterpret_cast<uintptr_t>(Place); };
      // The range test comes first, so the bytes behind the cut are read just when they lie inside
      // the character store.
      const bool inStore = at(word->orthography) >= at(stores.characterStore) &&
                           at(room + cliticLength) < at(stores.characterStore + stores.characterCount);
      // After the cut the buffer holds "dog", a zero, "s" and a zero. If the text behind the cut
      // still matches the clitic, putting its first character back restores "dog's"; otherwise a
      // new string is made.
      const bool freed = inStore && cliticLength > 0 && room[cliticLength] == '\0' &&
                         std::memcmp(room + 1, clitic->orthography + 1, cliticLength - 1) == 0;
      if (freed) {
        *room = clitic->orthography[0];
      } else {
        char *joined = engctree::newString(stores, static_cast<int32_t>(length + cliticLength));
        std::memcpy(joined, word->orthography, length);
        std::memcpy(joined + length, clitic->orthography, cliticLength);
        word->orthography = joined;
      }
      // Unlink the clitic from both chains.
      word->next = clitic->next;
      // The clitic's neighbours are linked past it in both chains; if the end word follows, its
      // rlast returns to the main word.
      if (clitic->next != nullptr) clitic->next->last = word;
      word->rnext = clitic->rnext;
      if (clitic->rnext != nullptr) clitic->rnext->rlast = word;
      clitic = word->rnext;
    }
  }
}

void engparts::makeMoneyWordsSingular(aCDSWord *FirstWord) {
  const bool trace = tracing(TaggingTraceFlag);
  for (aCDSWord *word = FirstWord; word != nullptr; word = word->rnext) {
    const char *orthography = word->orthography == nullptr ? "" : word->orthography;
    if (trace)
      std::cerr << "[engparts.determinePartsOfSpeech]  Word \"" << orthography << "\" has tokflags 0x"
                << HexadecimalImage(word->tokflags, 8, false) << std::endl;
    if ((word->tokflags & VEDOR_EXPANDED) != 0) {
      for (const aMoneyWord &money : MoneyWords) {
        // Compares just the length of the plural, so a money word with something attached matches
        // too.
        if (std::strncmp(orthography, money.plural, std::strlen(money.plural)) != 0) continue;
        const aCDSWord *next = word->rnext;
        const char *following = next == nullptr || next->orthography == nullptr ? "" : next->orthography;
        // "five dollars bills" becomes "five dollar bills", because a noun follows. "lost five
        // pounds today" keeps its plural, as does "pounds avoirdupois". Pounds and ounces also
        // take the determiner and fraction test.
        if (next != nullptr && !(money.measure && std::strcmp(following, "avoirdupois") == 0) &&
            ((!IsAdverbialNoun(following) && (next->fpart == K_NN || next->fpart == K_NNS)) ||
             (money.measure && MeasureIsSingular(*word)))) {
          if (trace) std::cerr << "[engparts.determinePartsOfSpeech]  Changing \"" << orthography << "\" to singular." << std::endl;
          MakeSingular(*word, money);
        }
        break;
      }
      bool listed = false;
      for (const aMoneyWord &measure : MeasureWords) {
        if (std::strcmp(orthography, measure.plural) != 0) continue;
        if (MeasureIsSingular(*word)) MakeSingular(*word, measure);
        listed = true;
        break;
      }
      // Reached by units that are not listed by name. Here the singular is the word less its last
      // letter, so "millimoles" keeps 9 of 10 characters; a K_NP has become K_NNS by then, which
      // MakeSingular turns into K_NN.
      if (!listed && EndsInPrefixedUnit(orthography)) {
        // A unit the tagger's lexicon lacks ("millimoles") is no name.
        if (word->fpart == K_NP) word->fpart = K_NNS;
        if (MeasureIsSingular(*word)) MakeSingular(*word, aMoneyWord{orthography, std::strlen(orthography) - 1, false});
      }
      continue;
    }
    // Reached only by words that did not come from an expansion.
    if ((word->tokflags & COLON) != 0) word->tokflags |= PUNCT;
    if (trace) std::cerr << orthography << " |" << PartOfSpeechTagImage(word->fpart) << '|' << std::endl;
  }
}

void engparts::ShowWordParts(const char *Label, const aCDSWord *FirstWord) {
  std::cerr << "[engparts.ShowWordParts]  " << Label << " got:" << '\n';
  for (const aCDSWord *word = FirstWord; word != nullptr; word = word->rnext) {
    std::cerr << (word->orthography == nullptr ? "" : word->orthography) << '\t';
    // The first count of zero ends a word's list, as setCandidates leaves unused places at zero.
    for (int i = 0; i < 5 && word->part_counts[i] != 0; ++i)
      std::cerr << PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(word->parts[i])) << '/' << word->part_counts[i]
                << '\t';
    std::cerr << '\n';
  }
  std::cerr.flush();
}
