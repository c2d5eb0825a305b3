// The syllable parser: whether a stretch of the candidate pronunciation is a
// possible reading of a stretch of the word's letters, found by parsing both
// together into syllables with the grammar and the terminals' patterns.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string_view>

#include "engfe/morphology/morph_lists.h"
#include "engfe/morphology/parse_patterns.h"
#include "morphology/syllable_parser.h"

using namespace syllableParser;

namespace {

// Decides whether a stretch of letters and a stretch of the candidate pronunciation split into the
// same syllables, and records those syllables. parseWord copies both stretches into an aParseRun,
// runGrammar walks the grammar's nodes over the copies with an explicit backtracking stack, and
// fillParsedSyllables turns the terminal matches left on that stack into the syllable table. The
// stack is thus both the search's memory and its result. When the parse fails, the table is filled
// by scanning the pronunciation and the letters separately.
constexpr uint32_t pronouncerTrace = 0x40000;
constexpr uint32_t parseFailedFlag = 0x8000;
// Pattern trials one parse may make: a word whose alternatives would take
// longer to exhaust fails instead.
constexpr int32_t trialBudget = 200000;
constexpr const char* traceHead = "[engartic.parseWord] ";

// The two pattern words' kinds of a syllable by its mark (0: none) and the
// first phoneme of its vowel.
uint32_t MarkKind(char mark) { return mark == '"' ? 1 : mark == '.' ? 2 : mark == '_' ? 4 : 3; }
// An unmarked syllable, or one marked "-", is told apart by its vowel: 4 for one of the four
// listed, 3 for another. A grave accent gives 2 here, where MarkKind gives 3.
uint32_t WeightKind(char mark, char vowel) {
  if (mark == '`') return 2;
  if ((mark == '\0' || mark == '-') && InSet("~&iR", vowel)) return 4;
  return MarkKind(mark);
}

}  // namespace

// Returns 1 when parsed, else 0. letterEnd is a 1-based position and is included; phonemeStart and
// phonemeEnd are 0-based indexes with the end left out.
int aMorphologicalPronouncer::parseWord(int mode, int letterEnd, int phonemeStart, int phonemeEnd, int markBoundaries,
                                        int callNumber) {
  aParseRun run;
  const bool trace = traces(pronouncerTrace);
  const char* source = pronunciationPointer->text;

  const int first = mode == 1 ? 1 : std::clamp(word.partLetterStart, 1, word.length + 1);
  const int last = std::min(letterEnd, word.length);
  // Outside mode 1, partLetterStart 4 and letterEnd 7 in a word of 9 letters give firstLetter 3
  // and letterCount 4. A start beyond letterEnd gives a count of 0, which fails without a search.
  run.firstLetter = first - 1;
  run.letterCount = std::max(last - first + 1, 0);
  std::memcpy(run.letters, word.letters + run.firstLetter, static_cast<size_t>(run.letterCount));
  std::memcpy(run.letters + run.letterCount, "  ", 3);

  const int textLength = static_cast<int>(strnlen(source, pronouncer::candidateTextSize - 1));
  const int start = std::clamp(phonemeStart, 0, textLength);
  const int end = std::clamp(phonemeEnd, start, textLength);
  run.textStart = start;
  // A stretch that does not open with a boundary gets a "-" in front, shifting the copy by one
  // against the candidate text. offset keeps that shift so positions can be mapped back.
  run.offset = start < end && IsTalvoBoundary(source[start]) ? 0 : 1;
  int n = 0;
  if (run.offset != 0) run.text[n++] = '-';
  for (int i = start; i < end; ++i) run.text[n++] = source[i] == '~' ? '&' : source[i];
  // Only the copy loses its marks. fillParsedSyllables reads them from the candidate text, and
  // replacing one character by one keeps the positions valid.
  if (markBoundaries != 0)
    for (int i = 0; i < n; ++i)
      if (IsTalvoBoundary(run.text[i])) run.text[i] = '=';
  run.textCount = n;
  std::memcpy(run.text + n, "  ", 3);

  if (trace)
    std::cerr << traceHead << "Call # " << callNumber << ":   \"" << std::string_view(run.letters, run.letterCount)
              << "\"   \"" << std::string_view(run.text, run.textCount) << "\"." << std::endl;
  if (run.letterCount > 0 && runGrammar(run, trace) && fillParsedSyllables(run)) return 1;

  if (join.replacements == 0 && attempt.changeCounter == 0) word.candidateFlags |= parseFailedFlag;
  // The word index just after the furthest letter any branch consumed, even a branch given up
  // later.
  pAsFar_ = run.firstLetter + run.furthest;
  // The scan clears each entry it fills, so the letter vowel groups must be written after it.
  scanSyllablesFrom(start, end);
  FindLetterVowelGroups(word.letters, run.firstLetter, run.firstLetter + run.letterCount, syllables);
  return 0;
}

// A depth-first search without recursion: each choice and each match pushes the state it started
// from, so undoing it is one assignment. The first parse that uses up both texts wins, which makes
// the order of branches and patterns significant.
bool aMorphologicalPronouncer::runGrammar(aParseRun& run, bool trace) {
  using anEntry = aParseRun::anEntry;
  aParseRun::aState& s = run.state;
  s = aParseRun::aState();
  run.depth = 0;
  run.furthest = 0;
  run.budget = trialBudget;
  const aMatchedText letters{run.letters, run.letterCount};
  const aMatchedText phonemes{run.text, run.textCount};

  // The first of the terminal's patterns from `from` on that matches at the
  // cursors, with the cursors after it; -1 for none.
  const auto tryPatterns = [&](int node, int from, int& letter, int& phoneme) {
    const int terminal = Node(node).arg;
    const auto list = Patterns(terminal);
    const char atLetter = run.letters[s.letter];
    const char atPhoneme = run.text[s.phoneme];
    for (int i = from; i < static_cast<int>(list.size()); ++i) {
      const aPattern& pattern = list[static_cast<size_t>(i)];
      if ((pattern.nameOnly && !word.capitalised) || !MayMatch(pattern, atLetter, atPhoneme)) continue;
      // Patterns rejected by the quick test cost nothing. Once the budget is spent no terminal can
      // match any more, and the remaining branches finish without further matching.
      if (--run.budget < 0) return -1;
      if (trace)
        std::cerr << traceHead << "pline is \"" << ParseTerminalPatterns(terminal)[static_cast<size_t>(i)] << "\""
                  << std::endl;
      letter = s.letter;
      phoneme = s.phoneme;
      if (MatchParsePattern(pattern, letters, letter, phonemes, phoneme)) {
        if (trace) std::cerr << traceHead << "MATCH" << std::endl;
        return i;
      }
    }
    if (trace) std::cerr << traceHead << "NO MATCH" << std::endl;
    return -1;
  };
  // Records a terminal's match and moves on; a full stack fails the branch.
  const auto take = [&](int node, int skip, int pattern, int letter, int phoneme) {
    if (run.depth == aParseRun::stackLimit) return false;
    anEntry& e = run.stack[run.depth++];
    // Saved before the cursors move: backtracking tries the next pattern from here, and
    // fillParsedSyllables takes the start of the match from it.
    e.before = s;
    e.node = static_cast<int8_t>(node);
    e.skip = static_cast<int8_t>(skip);
    e.pattern = static_cast<int16_t>(pattern);
    e.letterEnd = static_cast<uint8_t>(letter);
    e.phonemeEnd = static_cast<uint8_t>(phoneme);
    s.letter = static_cast<uint8_t>(letter);
    s.phoneme = static_cast<uint8_t>(phoneme);
    s.node = Node(node).next;
    // Kept outside the state, so backtracking does not lower it.
    run.furthest = std::max(run.furthest, letter);
    return true;
  };
  // Back to the last entry with an alternative; false when none is left.
  const auto backtrack = [&]() {
    while (run.depth > 0) {
      // A copy, because once the entry is popped take may write the next match into the same slot.
      const anEntry e = run.stack[run.depth - 1];
      s = e.before;
      const aNode& node = Node(e.node);
      // A choice has one alternative left, so its entry is used up. A terminal resumes with the
      // pattern after the one that matched.
      if (node.operation != terminal) {
        --run.depth;
        s.node = node.alt;
        return true;
      }
      // Traced before the pop, since traceLine takes an entry at the stack's depth for the live
      // state.
      if (trace) {
        std::cerr << traceHead << "RESUME " << NodeName(e.node) << std::endl;
        traceLine(run, run.depth - 1);
      }
      --run.depth;
      int letter = 0, phoneme = 0;
      const int pattern = tryPatterns(e.node, e.pattern + 1, letter, phoneme);
      if (pattern >= 0 && take(e.node, e.skip, pattern, letter, phoneme)) return true;
      if (e.skip != none) {
        s.node = e.skip;
        return true;
      }
    }
    return false;
  };
  // A terminal; `skip` (none: not optional) when its patterns give nothing.
  const auto enter = [&](int node, int skip) {
    s.node = static_cast<int8_t>(node);
    if (trace) traceLine(run, run.depth);
    int letter = 0, phoneme = 0;
    const int pattern = tryPatterns(node, 0, letter, phoneme);
    if (pattern >= 0 && take(node, skip, pattern, letter, phoneme)) return true;
    // A false result from here means the whole search is exhausted, not just this terminal.
    if (skip == none) return backtrack();
    s.node = static_cast<int8_t>(skip);
    return true;
  };

  for (;;) {
    if (s.node == none) {  // WRD returned
      // The grammar tests only the end of the letters. Leftover phonemes are caught here and send
      // the search back for another split.
      if (s.letter == run.letterCount && s.phoneme == run.textCount) {
        if (trace) std::cerr << traceHead << "SUCCESS" << std::endl;
        return true;
      }
      if (!backtrack()) return false;
      continue;
    }
    const aNode& node = Node(s.node);
    switch (node.operation) {
      case enterGroup:
        // Groups nest two deep, SYL inside WRD, which is all that returns has room for.
        s.returns[s.calls++] = node.next;
        s.node = node.arg;
        break;
      case giveBack:
        s.node = s.returns[--s.calls];
        break;
      case openGroup:
        s.repetitions = 0;
        s.node = node.next;
        break;
      case closeGroup:
        s.node = node.next;
        break;
      case letterEnd:
        if (s.letter == run.letterCount)
          s.node = node.next;
        else if (!backtrack())
          return false;
        break;
      case terminal:
        if (!enter(s.node, none)) return false;
        break;
      case atMost:
        // With a limit of 2, the first peak makes the count 1 and a second is tried with the
        // group's end as its skip; after the second the count is 2 and the group closes.
        if (++s.repetitions >= node.arg) {
          s.node = node.alt;
          break;
        }
        [[fallthrough]];
      default:  // a choice: the first branch now, the other on backtracking
        // A terminal on the first branch carries the other branch as its skip, so both share one
        // stack entry.
        if (Node(node.next).operation == terminal) {
          if (!enter(node.next, node.alt)) return false;
        } else if (run.depth == aParseRun::stackLimit) {
          // With no room to remember the choice, only the other branch is followed; at the
          // syllable repetition that means no further syllable.
          s.node = node.alt;
        } else {
          anEntry& e = run.stack[run.depth++];
          e = anEntry();
          e.before = s;
          e.node = s.node;
          s.node = node.next;
        }
        break;
    }
  }
}

// Stack order is word order: a stress terminal opens a syllable and the peaks after it set its
// vowel. Returns false when the table cannot hold all the syllables, which parseWord treats as a
// failed parse.
bool aMorphologicalPronouncer::fillParsedSyllables(const aParseRun& run) {
  const char* text = pronunciationPointer->text;
  // With textStart 5 and offset 1, position 3 of the copy is index 7 of the candidate text.
  // Position 0 is then the added "-" and maps to 4, outside the stretch.
  const auto inText = [&](int at) { return run.textStart + at - run.offset; };
  const auto inWord = [&](int at) { return run.firstLetter + at; };
  aSyllableTable& table = syllables;
  char marks[aSyllableTable::limit + 1] = {};
  int count = 0;
  aSyllableEntry* current = nullptr;
  for (int i = 0; i < run.depth; ++i) {
    const aParseRun::anEntry& e = run.stack[i];
    const aNode& node = Node(e.node);
    if (node.operation != terminal) continue;
    const int kind = node.arg;
    if (kind == parseTerminal::stress || kind == parseTerminal::stress2) {
      if (count == aSyllableTable::limit) return false;
      current = &table.syllable[static_cast<size_t>(++count)];
      *current = aSyllableEntry();
      // An unmarked syllable, or the "-" put in front, gives no mark.
      const bool own = e.before.phoneme >= run.offset && e.phonemeEnd > e.before.phoneme;
      const char mark = own && IsTalvoBoundary(text[inText(e.before.phoneme)]) ? text[inText(e.before.phoneme)] : '\0';
      marks[count] = mark;
      current->mark = mark != '\0' ? inText(e.before.phoneme) : -1;
      current->stress = StressCode(mark);
      current->onset = inText(e.phonemeEnd);
      current->letter = inWord(e.before.letter);
      current->vowel = -1;
    } else if ((kind == parseTerminal::peak || kind == parseTerminal::peak2) && current != nullptr) {
      // A second peak only moves the ends, so the vowel spans both peaks.
      if (current->vowel < 0) {
        current->vowel = inText(e.before.phoneme);
        current->letterVowel = inWord(e.before.letter);
      }
      current->vowelEnd = inText(e.phonemeEnd);
      current->letterVowelEnd = inWord(e.letterEnd);
    }
  }

  table.count = count;
  table.marked = 0;
  table.markPattern = table.stressPattern = 0;
  for (int i = 1; i <= count; ++i) {
    aSyllableEntry& s = table.syllable[static_cast<size_t>(i)];
    // An empty vowel at the onset keeps the reads of text[s.vowel] below off index -1.
    if (s.vowel < 0) s.vowel = s.vowelEnd = s.onset;
    // An "r" that closes the peak is not part of the vowel.
    if (s.letterVowelEnd - 1 > s.letterVowel && word.letters[s.letterVowelEnd - 1] == 'r') --s.letterVowelEnd;
    // A vowel from 3 to 5 with "r" at 4 shrinks to end at 4; a peak that is a single "r" keeps it.
    if (s.vowelEnd - 1 > s.vowel && text[s.vowelEnd - 1] == 'r') --s.vowelEnd;
    if (marks[i] == '"') ++table.marked;
    // Three bits a syllable, the last one lowest: a '"' syllable followed by an unmarked one gives
    // 1, then 1 * 8 + 3 = 11.
    table.markPattern = (table.markPattern << 3) | MarkKind(marks[i]);
    // The vowel comes from the candidate text, where "~" has not become "&" as it has in the copy.
    table.stressPattern = (table.stressPattern << 3) | WeightKind(marks[i], text[s.vowel]);
    table.lastTextVowel = s.vowel;
    table.lastTextVowelEnd = s.vowelEnd;
    table.lastWordVowel = s.letterVowel;
    table.lastWordVowelEnd = s.letterVowelEnd;
  }
  return true;
}

// An entry at or above the stack's depth stands for the live state, which has no matched pattern
// yet. The quoted texts are what had been consumed up to that point.
void aMorphologicalPronouncer::traceLine(const aParseRun& run, int entry) const {
  const bool entering = entry >= run.depth;
  const aParseRun::aState& at = entering ? run.state : run.stack[entry].before;
  const int node = entering ? run.state.node : run.stack[entry].node;
  const int pattern = entering ? -1 : run.stack[entry].pattern;
  const auto list = ParseTerminalPatterns(Node(node).operation == terminal ? Node(node).arg : -1);
  std::cerr << traceHead << "  " << entry << "  " << NodeName(node) << "  \""
            << std::string_view(run.letters, at.letter) << "\"  \"" << std::string_view(run.text, at.phoneme)
            << "\"  \"" << (pattern >= 0 ? list[static_cast<size_t>(pattern)] : std::string_view()) << "\""
            << std::endl;
}
