// The accenter's chart: each stretch of a sentence (up to a word followed
// by punctuation) is parsed bottom-up with the phrase-structure rules; the
// best analyses of the longest spans mark noun phrases and accent or
// de-accent their words.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/frontend/latin1_character_classes.h"
#include "cppbase/exception.h"
#include "engfe/phrasing/accent_assignment.h"

namespace {

// Parses a sentence stretch by stretch and turns the best analyses into noun-phrase marks and
// accents. For each stretch buildChart fills the one-word cells, parseStretch joins neighbouring
// cells into longer spans, and markNounPhrases picks the longest spans and writes flags and fates
// into the words. Cells, the entry store, the position count and maxContentRun are shared between
// these steps. Entries are recycled at the next stretch, so no pointer to one may be kept beyond
// it. execute runs the chart before assignAccents, which depends on its marks.
bool IsPassedOver(const aCDSWord &Word) { return (Word.type & (PUNCTUATION | ESCAPE | BOUNDARY)) != 0; }

// A word refused here leaves its cell empty, so no constituent can include it or reach across it.
// The three day words are matched in lower case only.
bool IsChartWord(const aCDSWord &Word) {
  static constexpr aPartOfSpeechTag excluded[] = {
      K_RB,  K_VB,  K_VBD, K_CS,  K_PPS, K_PPSS, K_MD,  K_PPO,    K_BEZ, K_BEDZ, K_VBZ,
      K_BE,  K_HVD, K_BER, K_WRB, K_HV,  K_BED,  K_HVZ, K_BEN,    K_EX,  K_DO,   K_COLON,
      K_DOD, K_PPL, K_BEG, K_UH,  K_DOZ, K_BEM,  K_HVG, K_HVN,    K_ILLEGAL};
  if (std::find(std::begin(excluded), std::end(excluded), Word.fpart) != std::end(excluded)) return false;
  if ((Word.tokflags & (F_SPLIT | F_SPELLED)) != 0) return false;
  const char *text = Word.orthography == nullptr ? "" : Word.orthography;
  return std::strcmp(text, "today") != 0 && std::strcmp(text, "tomorrow") != 0 &&
         std::strcmp(text, "yesterday") != 0;
}

bool HasCapital(const char *Text) {
  for (; *Text != '\0'; ++Text)
    if (IsLatin1UpperCase(*Text)) return true;
  return false;
}

uint32_t Length(const ChartEntry &Entry) { return Entry.end - Entry.start; }

// Entry joins the end of the chain from Head to Tail.
void Chain(ChartEntry *&Head, ChartEntry *&Tail, ChartEntry *Entry) {
  Entry->previous = Tail;
  if (Tail != nullptr)
    Tail->next = Entry;
  else
    Head = Entry;
  Tail = Entry;
}

} // namespace

// The slot of cell (Start, End); a span of more than eight words or a start
// outside the chart throws (37002 and 37003 reading, 37006 and 37007 writing).
uint32_t engaccnt::cellIndex(uint32_t Start, uint32_t End, bool Writing) const {
  // Unsigned arithmetic makes an End at or before Start wrap to a huge span, which the first test
  // rejects. With eight slots per start, Start 3 and End 5 give span 1 and slot 25.
  const uint32_t span = End - Start - 1;
  const char *operation = Writing ? "[engaccnt.putChart]  " : "[engaccnt.getChart]  ";
  if (span >= maximumSpan)
    anException(indexError,
                aMessage(Writing ? 37006 : 37002, fatalErrorSeverity,
                         std::string(operation) +
                             "The \"span\" is %(1) (%(2) - %(3)), but must be less than %(4), the maximum allowed.",
                         TTS_HERE, std::to_string(static_cast<int32_t>(span)), std::to_string(End),
                         std::to_string(Start), std::to_string(maximumSpan)))
        .raise();
  if (Start >= positionCount)
    anException(indexError, aMessage(Writing ? 37007 : 37003, fatalErrorSeverity,
                                     std::string(operation) +
                                         "I is %(1), which is outside the range of the chart, which currently has "
                                         "%(2) phrase positions.",
                                     TTS_HERE, std::to_string(Start), std::to_string(positionCount)))
        .raise();
  return Start * maximumSpan + span;
}

ChartEntry *engaccnt::getChart(uint32_t Start, uint32_t End) const { return chartCells[cellIndex(Start, End, false)]; }

// Replaces the head of the cell; a chain that was there is dropped, not merged. Use appendToCell
// to keep it.
void engaccnt::putChart(uint32_t Start, uint32_t End, ChartEntry *Entry) {
  chartCells[cellIndex(Start, End, true)] = Entry;
}

ChartEntry *engaccnt::newChartEntry() {
  // Left unset: each entry is written whole as it is handed out.
  if (chartEntryStore == nullptr) chartEntryStore = std::make_unique_for_overwrite<ChartEntry[]>(chartEntryCapacity);
  if (chartEntryCount >= chartEntryCapacity)
    anException(capacityError,
                aMessage(37005, fatalErrorSeverity,
                         "[engaccnt.newChartEntry]  All of the %(1) entries in the chart entry store are currently "
                         "in use; there is no space left for a new chart entry.",
                         TTS_HERE, std::to_string(chartEntryCapacity)))
        .raise();
  // Entries are handed out in sequence and never freed singly; setting chartEntryCount to 0 gives
  // them all back.
  ChartEntry *entry = &chartEntryStore[chartEntryCount++];
  *entry = ChartEntry{nullptr, NoChartText, NoChartCategory, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, 0, 0, 0};
  return entry;
}

// Unlinks an entry from its cell, moving the cell's head when it was first. The links are cleared,
// so a caller walking the chain must fetch next beforehand.
void engaccnt::removeChartEntry(ChartEntry *Entry) {
  if (Entry->previous != nullptr)
    Entry->previous->next = Entry->next;
  else
    putChart(Entry->start, Entry->end, Entry->next);
  if (Entry->next != nullptr) Entry->next->previous = Entry->previous;
  Entry->next = Entry->previous = nullptr;
}

// Adds a whole chain behind the entries already in the cell; an empty chain changes nothing.
void engaccnt::appendToCell(uint32_t Start, uint32_t End, ChartEntry *Chain) {
  if (Chain == nullptr) return;
  ChartEntry *tail = getChart(Start, End);
  if (tail == nullptr) {
    putChart(Start, End, Chain);
    Chain->previous = nullptr;
    return;
  }
  while (tail->next != nullptr) tail = tail->next;
  tail->next = Chain;
  Chain->previous = tail;
}

void engaccnt::execute() {
  for (aCDSWord *word = stores.firstWord; word != nullptr; word = word->next) word->tag_spelling = nullptr;
  buildChart(stores.firstWord);
  assignAccents(stores.firstWord);
  if (tracing()) {
    printLocalFocus();
    printAccentReasons(stores.firstWord);
  }
  chartEntryCount = 0;
}

// Enters one word under four faces, so that rules can match whichever they name. "Dogs" with lemma
// "dog" gives "Dogs", "dogs", "dog" and an entry without text that carries the tag. Without a
// lemma the lower-case form stands in. The accent bit starts at 0 for a de-accented or clitic
// word, else 1.
void engaccnt::addChartWord(aCDSWord &Word, uint32_t Position) {
  bool allUpper = false;
  const char *lower = HasCapital(Word.orthography) ? engctree::newString(stores, Word.orthography, allUpper)
                                                   : Word.orthography;
  const struct {
    const char *text;
    uint8_t kind;
  } texts[] = {{Word.orthography, WrittenText},
               {lower, LowerCaseText},
               {Word.lemma != nullptr ? Word.lemma : lower, LemmaText},
               {nullptr, NoChartText}};
  const uint16_t bits = (Word.fate & (DEACCENTED | CLITIC)) != 0 ? 0 : 1;
  ChartEntry *chain = nullptr, *previous = nullptr;
  for (const auto &text : texts) {
    ChartEntry *entry = newChartEntry();
    entry->text = text.text;
    entry->textKind = text.kind;
    if (text.text == nullptr) entry->category = static_cast<uint8_t>(Word.fpart);
    entry->start = Position;
    entry->end = Position + 1;
    entry->lastWord = &Word;
    entry->accentBits = bits;
    Chain(chain, previous, entry);
  }
  putChart(Position, Position + 1, chain);
}

void engaccnt::buildChart(aCDSWord *FirstWord) {
  aCDSWord *word = FirstWord;
  while (word != nullptr) {
    // A stretch runs to the next word followed by punctuation.
    uint32_t n = 0;
    aCDSWord *last = word;
    for (; last != nullptr; last = last->rnext) {
      ++n;
      if ((last->type & PREPUNCT) != 0) break;
    }
    // Words after the last one followed by punctuation form no stretch and are left to
    // assignAccents.
    if (last == nullptr) return;
    maxContentRun = 0;
    // The chart grows but never shrinks. The extra position covers the cell after the last word,
    // which is emptied below when that word is excluded.
    if (n + 1 > positionCount) {
      positionCount = std::max(n + 1, minimumPositions);
      chartCells.assign(static_cast<std::size_t>(positionCount) * maximumSpan, nullptr);
    }
    chartEntryCount = 0;
    // Cells keep their pointers from the previous stretch, whose entries are about to be reused,
    // so they must be emptied before they are read.
    for (uint32_t p = 0; p < n; ++p) emptyCell(p, p + 1);
    uint32_t position = 0, run = 0;
    for (aCDSWord *w = word;; w = w->rnext) {
      if (!IsPassedOver(*w)) {
        if (IsChartWord(*w)) {
          addChartWord(*w, position);
          ++run;
        } else {
          emptyCell(position, position + 1);
          // An excluded word ends the run but still takes a position, whereas a passed-over one
          // takes none and does not break the run. The longest run bounds the length of a
          // constituent.
          maxContentRun = std::max(maxContentRun, run);
          run = 0;
          emptyCell(position + 1, position + 2);
        }
        ++position;
      }
      if (w == last) break;
    }
    maxContentRun = std::max(maxContentRun, run);
    parseStretch(n);
    markNounPhrases(n);
    if ((debugFlags & ChartTraceFlag) != 0) printChart(n);
    word = last->rnext;
  }
}

void engaccnt::parseStretch(uint32_t Positions) {
  for (uint32_t p = 0; p < Positions; ++p) {
    ChartEntry *entry = getChart(p, p + 1);
    if (entry == nullptr) continue;
    // The tail is fixed before unary results are appended, so those results are not expanded in
    // turn.
    ChartEntry *last = entry;
    while (last->next != nullptr) last = last->next;
    for (;; entry = entry->next) {
      scoreEntry(*entry, nullptr, 20);
      appendToCell(p, p + 1, combine(nullptr, entry, p, p + 1, nullptr));
      if (entry == last) break;
    }
  }
  maxContentRun = std::min<uint32_t>(maxContentRun, maximumSpan - 1);
  // Shorter lengths come first, so both halves of a span are already finished and pruned. A span
  // from 0 to 3 is tried as 0-1 with 1-3 and as 0-2 with 2-3.
  for (uint32_t length = 2; length <= maxContentRun; ++length) {
    for (uint32_t k = 0; k + length <= Positions; ++k) {
      const uint32_t end = k + length;
      emptyCell(k, end);
      // Starting from 0 means that a cell whose analyses all score below zero ends up empty.
      int32_t best = 0;
      for (uint32_t m = k + 1; m < end; ++m) {
        for (ChartEntry *x = getChart(k, m); x != nullptr; x = x->next) {
          for (ChartEntry *y = getChart(m, end); y != nullptr; y = y->next) {
            appendToCell(k, end, combine(x, y, k, end, &best));
            // Restricting the thesaurus to the lemma entries keeps a noun pair from being tried
            // once for each combination of faces.
            if (length != 2 || x->textKind != LemmaText || y->textKind != LemmaText) continue;
            const auto nominal = [](const ChartEntry &e) {
              return e.lastWord != nullptr && (e.lastWord->fpart == K_NN || e.lastWord->fpart == K_NNS);
            };
            if (!nominal(*x) || !nominal(*y)) continue;
            const int32_t stress = rogetStress(x->text, y->text);
            if (stress == 0) continue;
            ChartEntry *entry = newChartEntry();
            entry->category = K_NN;
            entry->subcategory = stress > 0 ? 1 : 0;
            entry->name = "ROGET";
            entry->left = x;
            entry->right = y;
            entry->firstWord = x->lastWord;
            entry->lastWord = y->lastWord;
            entry->start = k;
            entry->end = end;
            combineAccentBits(*entry, x, y);
            // With base 0 the thesaurus ranks below a listed compound. Two lemma entries score 20
            // each, so a positive stress gives 45, while "dollar bill" from the rules gets 20 + 5
            // + 40 = 65 and a plain noun pair gets 0.
            scoreEntry(*entry, &best, 0);
            appendToCell(k, end, entry);
          }
        }
      }
      for (ChartEntry *entry = getChart(k, end); entry != nullptr;) {
        ChartEntry *next = entry->next;
        if (entry->score != best) removeChartEntry(entry);
        entry = next;
      }
    }
  }
}

// Looks up each pairing of the parts' faces and returns a chain of new entries, or null when no
// rule fits; the caller puts it in the cell. A null Left means a single word, matched against
// rules with an empty left side. That is how "Avenue" gains the name RIGHTSTREET, which can then
// join a noun before it.
ChartEntry *engaccnt::combine(ChartEntry *Left, ChartEntry *Right, uint32_t Start, uint32_t End, int32_t *Best) {
  // Each constituent offers its text, its category and its name.
  aPhraseStructureElement lefts[3], rights[3];
  int leftCount = 0, rightCount = 0;
  const auto describe = [](const ChartEntry &Entry, aPhraseStructureElement *Out) {
    int count = 0;
    if (Entry.text != nullptr) Out[count].text = Entry.text, Out[count++].textKind = Entry.textKind;
    if (Entry.category != NoChartCategory)
      Out[count].category = Entry.category, Out[count++].subcategory = Entry.subcategory;
    if (Entry.name != nullptr) Out[count++].name = Entry.name;
    return count;
  };
  if (Left == nullptr) {
    leftCount = 1;
    rights[0].text = Right->text;
    rights[0].textKind = Right->textKind;
    rightCount = 1;
  } else {
    leftCount = describe(*Left, lefts);
    rightCount = describe(*Right, rights);
  }
  ChartEntry *head = nullptr, *tail = nullptr;
  BinaryPhraseStructureRule key;
  for (int i = 0; i < leftCount; ++i) {
    key.left = lefts[i];
    for (int j = 0; j < rightCount; ++j) {
      key.right = rights[j];
      for (const BinaryPhraseStructureRule &rule : findRules(key)) {
        ChartEntry *entry = newChartEntry();
        entry->category = rule.category;
        entry->subcategory = rule.subcategory;
        entry->name = rule.name;
        entry->left = Left;
        entry->right = Right;
        // One-word entries carry just lastWord, so it serves as the first word when Left is a
        // single word.
        entry->firstWord = Left == nullptr ? nullptr : Left->firstWord != nullptr ? Left->firstWord : Left->lastWord;
        entry->lastWord = Right->lastWord;
        entry->start = Start;
        entry->end = End;
        combineAccentBits(*entry, Left, Right);
        scoreEntry(*entry, Best, 20);
        Chain(head, tail, entry);
      }
    }
  }
  return head;
}

// Adds the children's scores, which must already be set, and favours a longer right part: over
// three words, a split of one and two earns 5, two and one loses 5.
void engaccnt::scoreEntry(ChartEntry &Entry, int32_t *Best, int32_t Base) {
  int32_t score = Entry.name != nullptr || Entry.text != nullptr ? Base : 0;
  score += 5 * Entry.subcategory;
  if (Entry.left != nullptr && Entry.right != nullptr)
    score += 5 * (static_cast<int32_t>(Length(*Entry.right)) - static_cast<int32_t>(Length(*Entry.left))) +
             Entry.left->score + Entry.right->score;
  Entry.score = score;
  if (Best != nullptr) *Best = std::max(*Best, score);
}

// Bit 0 belongs to the last word, so the left bits move up by the right part's length. A noun
// compound with subcategory 0 silences a one-word right part: "dog food" becomes 10, "dollar bill"
// with subcategory 1 stays 11. Joining 11 to an accented single word otherwise gives 101, dropping
// the middle accent between two others. The entry's category and subcategory must be set first.
void engaccnt::combineAccentBits(ChartEntry &Entry, const ChartEntry *Left, const ChartEntry *Right) {
  if (Left == nullptr) {
    Entry.accentBits = Right != nullptr ? Right->accentBits : 1;
    return;
  }
  const uint32_t a = Length(*Right);
  const auto lacksAccent = [](const ChartEntry &e) {
    return e.lastWord == nullptr || (e.lastWord->fate & ACCENTED) == 0;
  };
  if (lacksAccent(*Right) && Entry.subcategory == 0 && Entry.category == K_NN && a == 1)
    Entry.accentBits = static_cast<uint16_t>(Left->accentBits << 1);
  else if (lacksAccent(*Left) && Length(*Left) > 1 && a < 3 && ((Right->accentBits >> (a - 1)) & 1) != 0 &&
           (Left->accentBits & 1) != 0)
    Entry.accentBits = static_cast<uint16_t>(((Left->accentBits & ~1u) << a) | Right->accentBits);
  else
    Entry.accentBits = static_cast<uint16_t>((Left->accentBits << a) | Right->accentBits);
}

// Works from the right end and tries the longest span first, down to two words. With a run of 3
// and end at 5 it looks at 2-5, then 3-5; if neither is filled, end moves to 4.
void engaccnt::markNounPhrases(uint32_t Positions) {
  if (maxContentRun == 0) return;
  static constexpr aPartOfSpeechTag determiners[] = {K_AT, K_PP_PS, K_DT, K_WDT, K_DTI, K_DTS, K_WP_PS};
  uint32_t end = Positions;
  while (end > 0) {
    ChartEntry *entry = nullptr;
    uint32_t i = end > maxContentRun ? end - maxContentRun : 0;
    for (; i + 2 <= end; ++i)
      if ((entry = getChart(i, end)) != nullptr) break;
    if (entry == nullptr) {
      --end;
      continue;
    }
    if (entry->firstWord != nullptr && entry->lastWord != nullptr) {
      uint32_t bits = entry->accentBits;
      bool rightmost = true;
      for (aCDSWord *word = entry->lastWord; word != nullptr; word = word->rlast) {
        if (IsPassedOver(*word)) continue;
        word->syntax |= NPHRASE;
        if (rightmost) word->syntax |= NPHRASE_RIGHT;
        rightmost = false;
        // Words decided earlier and determiners keep their fate, but still get the NP flag and use
        // up their bit.
        const bool free = (word->fate & (DEACCENTED | ACCENTED | MARKED | PMARKED | CLITIC)) == 0 &&
                          std::find(std::begin(determiners), std::end(determiners), word->fpart) ==
                              std::end(determiners);
        if (free) (bits & 1) != 0 ? accentWord(*word) : deaccentWord(*word);
        word->accent_info.flags |= NP;
        if (word == entry->firstWord) {
          word->syntax |= NPHRASE_LEFT;
          break;
        }
        bits >>= 1;
      }
    }
    // The next search ends where this phrase began, so marked phrases cannot overlap.
    end = i;
  }
}
