/*
 * Learns letter-to-sound rules from a pronunciation dictionary, applies them and scores the
 * result. Dictionary entries become training words, whose letters are aligned with their phonemes;
 * the alignments supply candidate rules and the counts that rank them. LearnLetterRules starts
 * from one rule per letter, grows the table to its budget of entries and bytes, prunes it, swaps
 * weak rules for better ones and lets some rules carry a stress mark if bytes are left.
 * ApplyLetterRules reads the finished key and value pairs back into a rule set, so held-out words
 * are said from the table's own form.
 */
#include "engdata/letter_rules.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "engdata/american_pronunciation.h"
#include "letter_alignment.h"
#include "letter_rule_selection.h"
#include "letter_rule_set.h"
#include "letter_rule_stress.h"
#include "pronounce/letter_to_sound_word.h"

using namespace letter_learning;

namespace {

// The order matters: StressedPhonemes takes the symbols before 'C' for vowels, so a new vowel must
// go in front of it.
constexpr std::string_view PhonemeSymbols = "&^ao>WIeRAiEOYuUCDJNSTZhbdfgklmnprstvwyz";
// Rules a round adds to a table not yet full.
constexpr size_t RulesPerRound = 40;
// How often a full table gives up its idle rules and learns on.
constexpr size_t PruneRounds = 4;
// Rounds of swapping weak rules for better candidates in a full table.
constexpr size_t SwapRounds = 20;
// Rounds of changes judged on whole words, later ones changing little.
constexpr size_t ExactRounds = 12;
// An entry's price in bytes, as a multiple of the bytes an entry may take
// on average: with values shared, entries run out long before bytes.
constexpr size_t EntryPriceWeight = 100;
// Training words a rule's stress mark must put right beyond those it puts
// wrong (on tenth 8: 1 to 3 alike, 5 and more leave words wrong).
constexpr int StressCarrierGain = 2;

} // namespace

// Symbols outside PhonemeSymbols, stress marks among them, are dropped after "@" and "&" are
// folded into "o" and "^".
std::string PlainPhonemes(std::string_view AmericanPronunciation) {
  std::string plain;
  for (char c : AmericanPronunciation) {
    if (c == '@') c = 'o';
    if (c == '&') c = '^';
    if (PhonemeSymbols.find(c) != std::string_view::npos) plain += c;
  }
  return plain;
}

// The first '"' is held back until the next vowel, as it may stand before consonants: "st@p with
// the mark in front becomes st'op. Once a mark is placed, later ones are ignored.
std::string StressedPhonemes(std::string_view AmericanPronunciation) {
  std::string marked;
  bool pending = false, placed = false;
  for (char c : AmericanPronunciation) {
    if (c == '"' && !placed) pending = true;
    if (c == '@') c = 'o';
    if (c == '&') c = '^';
    if (PhonemeSymbols.find(c) == std::string_view::npos) continue;
    if (pending && PhonemeSymbols.find(c) < PhonemeSymbols.find('C')) {
      marked += '\'';
      pending = false;
      placed = true;
    }
    marked += c;
  }
  return marked;
}

std::vector<aLetterSoundWord> LetterSoundWords(const std::vector<aCmuEntry> &Entries) {
  std::vector<aLetterSoundWord> words;
  std::string previous;
  for (const aCmuEntry &entry : Entries) {
    // Relies on the readings of a word standing next to each other. The word is remembered before
    // the checks below, so when its first reading is rejected the later ones are not tried
    // instead.
    if (entry.word == previous) continue;  // the first reading only
    previous = entry.word;
    if (entry.word.size() < 2 || entry.word.size() > 20 ||
        !std::all_of(entry.word.begin(), entry.word.end(), [](char c) { return c >= 'a' && c <= 'z'; }) ||
        entry.word.find_first_of("aeiouy") == std::string::npos)
      continue;  // the engine spells these
    const auto pronunciation = AmericanPronunciation(entry);
    if (!pronunciation) continue;
    aLetterToSoundWord w;
    if (!w.load(entry.word)) continue;
    MarkLetters(w, StripPluralSuffix(w));
    if (w.overflow) continue;
    // Counted in the letters with their "#" edges, so a mark at k = 2 gives 3; -1 means no letter
    // has the primary mark.
    int stressedLetter = -1;
    for (int k = 0; k < w.length; ++k)
      if (w.mark(k) == 3) stressedLetter = k + 1;  // after the "#"
    const bool oneStress =
        std::count_if(entry.syllables.begin(), entry.syllables.end(), [](const auto &s) { return s.stressed; }) == 1;
    words.push_back({entry.word, "#" + std::string(w.text()) + "#", PlainPhonemes(*pronunciation),
                     StressedPhonemes(*pronunciation), stressedLetter, oneStress});
  }
  return words;
}

std::vector<std::pair<std::string, std::string>> LearnLetterRules(const std::vector<aLetterSoundWord> &Training,
                                                                  const aLetterRuleBudget &Budget) {
  anEmissionModel model;
  model.seed(Training);
  std::vector<std::vector<anEmission>> alignments(Training.size());
  // Alignment and model improve each other in turn: each pass aligns with the current model, then
  // counts the model anew from those alignments.
  for (int iteration = 0; iteration < 4; ++iteration) {
    for (size_t w = 0; w < Training.size(); ++w) alignments[w] = Align(Training[w], model);
    model.recount(Training, alignments);
  }
  std::vector<std::pair<std::string, std::vector<anEmission>>> aligned;
  for (size_t w = 0; w < Training.size(); ++w)
    if (!alignments[w].empty()) aligned.emplace_back(Training[w].letters, alignments[w]);
  aCandidateSpace space(aligned);

  // One rule per letter: its most frequent sound.
  std::map<char, std::map<std::string, int>> single;
  // Gives letters found only in words that could not be aligned an entry too, so they get a silent
  // rule and the walk does not stop at them.
  for (const aLetterSoundWord &word : Training)
    for (char letter : word.letters) single[letter].try_emplace("", 0);
  for (const auto &[text, emissions] : aligned)
    for (size_t i = 0; i < text.size(); ++i) ++single[text[i]][emissions[i]];
  aRuleSet rules;
  aRuleBytes bytes;
  bool full = false;
  const auto add = [&](aRule Rule) {
    Rule.soundId = space.sounds.id(Rule.sounds);
    bytes.add(Rule);
    rules.add(std::move(Rule));
  };
  for (const auto &[letter, sounds] : single) {
    // On a tie the first in map order wins: with "k" and "s" both at 7 it is "k".
    const auto most = std::max_element(sounds.begin(), sounds.end(),
                                       [](const auto &a, const auto &b) { return a.second < b.second; });
    add({std::string(1, letter), most->first, 1});
  }

  std::vector<int> pairCounts(space.pairCandidate.size()), rightNow(space.candidates.size()), worth, uses;
  std::set<std::string> pruned;  // rules taken out are not added again
  // Sounds and letters consumed are part of the name, so taking out one rule does not bar another
  // with the same key.
  const auto name = [](const aRule &Rule) { return Rule.key + '\x01' + static_cast<char>('0' + Rule.consumed) + Rule.sounds; };
  // A rule may go in when its key is new, it was never taken out and its
  // bytes fit.
  const auto fits = [&](const aRule &Rule) {
    if (bytes.total() + bytes.cost(Rule) > Budget.stringBytes || pruned.count(name(Rule)) != 0) return false;
    // The longest rule that begins the key is found: for a new "ch" that may be "c", which is no
    // obstacle; only an equal key is.
    const aRule *same = rules.longest(Rule.key);
    return same == nullptr || same->key != Rule.key;
  };
  // A budget of 10000 bytes and 500 entries gives a price of 2000.
  const size_t entryPrice = EntryPriceWeight * Budget.stringBytes / std::max<size_t>(Budget.entries, 1);
  std::vector<std::string> references;
  // ExactSwaps compares these by index with the words of space, so both must keep the order of
  // aligned.
  for (const auto &[text, emissions] : aligned) {
    references.emplace_back();
    for (const anEmission &emission : emissions) references.back() += emission;
  }
  for (size_t round = 0, prunings = 0, swapRounds = 0, exactRounds = 0;; ++round) {
    CountCandidates(space, rules, pairCounts, rightNow, worth, uses);
    // Removing a rule leaves the byte count as it was, so the room it frees shows only after this
    // recount.
    bytes.recount(rules);
    // A full table gives up the rules that put nothing right beyond the
    // next shorter key, and learns on in their room.
    if ((rules.size() >= Budget.entries || full) && prunings == PruneRounds) {
      const std::vector<aChoice> choices = RankedChoices(space, pairCounts, rightNow, bytes, entryPrice);
      const auto remove = [&](size_t r) {
        // Must come before the removal, and keeps swaps from bringing the same rule back round
        // after round.
        pruned.insert(name(rules.all()[r]));
        rules.remove(r);
      };
      if (swapRounds < SwapRounds) {
        ++swapRounds;
        // A round without a swap ends this stage early and leaves the rest to the whole-word
        // changes.
        if (SwapWeakRules(rules, worth, choices, Budget.entries, fits, add, remove) == 0) swapRounds = SwapRounds;
        continue;
      }
      if (exactRounds++ == ExactRounds || ExactSwaps(rules, space, references, choices, Budget.entries, fits, add, remove) == 0) break;
      continue;
    }
    if (rules.size() >= Budget.entries || full) {
      ++prunings;
      // A rule never taken goes; so does one that does worse than the next
      // shorter key, unless a shorter key of it goes too (their places
      // would then fall to a key not weighed against).
      std::set<std::string> worse;
      // Collected before anything is removed, so the outcome does not depend on rule order: if
      // "ch" and "che" both do worse, "ch" goes now and "che" is weighed again next round.
      for (size_t r = 0; r < worth.size(); ++r)
        if (rules.all()[r].alive && uses[r] > 0 && worth[r] < 0) worse.insert(rules.all()[r].key);
      const auto goes = [&](size_t r) {
        const aRule &rule = rules.all()[r];
        if (!rule.alive || rule.key.size() < 2) return false;
        if (uses[r] == 0) return true;
        if (worth[r] >= 0) return false;
        for (size_t length = 1; length < rule.key.size(); ++length)
          if (worse.count(rule.key.substr(0, length)) != 0) return false;
        return true;
      };
      size_t removed = 0;
      for (size_t r = 0; r < worth.size(); ++r)
        if (goes(r)) {
          pruned.insert(name(rules.all()[r]));
          rules.remove(r);
          ++removed;
        }
      full = false;
      // With nothing left to prune, the next time the table is full it goes straight to the swaps.
      if (removed == 0) prunings = PruneRounds;
      continue;
    }
    const std::vector<aChoice> choices =
        RankedChoices(space, pairCounts, rightNow, bytes, entryPrice);
    size_t taken = 0;
    for (const aChoice &choice : choices) {
      // The choices were ranked before this round's additions, so only a limited number go in
      // before everything is counted again.
      if (taken == RulesPerRound || rules.size() >= Budget.entries) break;
      if (!fits(choice.rule)) continue;
      add(choice.rule);
      ++taken;
    }
    // Entries may be left, but no choice could go in, so the table counts as full all the same.
    if (taken == 0) full = true;
  }

  bytes.recount(rules);
  if (bytes.total() < Budget.stringBytes) {
    std::vector<std::string> letters, phonemes, stressed;
    std::vector<int> stressedLetters;
    for (const aLetterSoundWord &word : Training) {
      letters.push_back(word.letters);
      stressedLetters.push_back(word.stressedLetter);
      phonemes.push_back(word.phonemes);
      // Where the primary stress is not known, a mark has nothing to learn.
      stressed.push_back(word.oneStress ? word.stressed : std::string());
    }
    MarkStressCarriers(rules, letters, stressedLetters, phonemes, stressed, StressCarrierGain,
                       [&](const aRuleSet &Rules) {
                         // The trial mark is already in the rule here, so the whole table is
                         // counted; on false MarkStressCarriers puts the old sounds back.
                         bytes.recount(Rules);
                         return bytes.total() <= Budget.stringBytes;
                       });
  }
  std::vector<std::pair<std::string, std::string>> table;
  for (const aRule &rule : rules.all())
    if (rule.alive) table.emplace_back("%" + rule.key, RuleValue(rule));
  return table;
}

std::vector<std::optional<std::string>> ApplyLetterRules(const std::vector<std::pair<std::string, std::string>> &Rules,
                                                         const std::vector<aLetterSoundWord> &Words,
                                                         std::vector<std::string> *Stressed) {
  aRuleSet rules;
  for (const auto &[key, value] : Rules) {
    // Each byte after PushBack stands for one letter given back: key "%che" with one such byte
    // consumes 3 - 1 = 2 letters. Without PushBack the whole key is consumed.
    const size_t push = value.find(PushBack);
    const std::string letters = key.substr(1);
    const size_t pushed = push == std::string::npos ? 0 : value.size() - push - 1;
    rules.add({letters, value.substr(0, push), letters.size() - pushed});
  }
  std::vector<std::optional<std::string>> sounds;
  if (Stressed != nullptr) Stressed->clear();
  for (const aLetterSoundWord &word : Words) {
    const auto said = SayWithStress(rules, word.letters, word.stressedLetter);
    sounds.push_back(said ? std::optional<std::string>(said->sounds) : std::nullopt);
    // A word no rule fits still gets an empty entry, which keeps both lists in step with Words.
    if (Stressed != nullptr) Stressed->push_back(said ? StressedImage(*said) : std::string());
  }
  return sounds;
}

// The fewest insertions, deletions and replacements, worked out in a single row: diagonal keeps
// the value the previous row had one place to the left, which has been overwritten by then. "kat"
// against "kot" gives 1, against "k" 2.
size_t PhonemeEditDistance(std::string_view From, std::string_view To) {
  std::vector<size_t> row(To.size() + 1);
  for (size_t j = 0; j <= To.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= From.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= To.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (From[i - 1] == To[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[To.size()];
}

void aHeldOutScore::add(std::string_view Said, std::string_view Reference) {
  ++words;
  right += Said == Reference;
  errors += PhonemeEditDistance(Said, Reference);
  // The error rate divides by the reference length, so one wrong sound in three gives 0.333, and
  // many extra sounds can push it above 1.
  phonemes += Reference.size();
}

void aHeldOutScore::add(std::string_view Said, std::string_view Reference, std::string_view SaidStressed,
                        std::string_view ReferenceStressed) {
  add(Said, Reference);
  stressCounted = true;
  // Words added without stressed forms still count in the total that the stress percentage divides
  // by.
  stressRight += SaidStressed == ReferenceStressed;
}

std::string aHeldOutScore::image() const {
  char text[220];
  std::snprintf(text, sizeof text, "%zu of %zu held-out words right (%.1f%%, stress aside), phoneme error rate %.3f",
                right, words, words == 0 ? 0.0 : 100.0 * static_cast<double>(right) / static_cast<double>(words),
                phonemes == 0 ? 0.0 : static_cast<double>(errors) / static_cast<double>(phonemes));
  if (!stressCounted) return text;
  char stress[80];
  std::snprintf(stress, sizeof stress, "; %zu right with the stress (%.1f%%)", stressRight,
                words == 0 ? 0.0 : 100.0 * static_cast<double>(stressRight) / static_cast<double>(words));
  return text + std::string(stress);
}
