/*
 * Chooses the recorded units for each phoneme of a minor phrase and appends them to the tree as
 * selection items. For each phrase the tables are first matched to the voice, rules rewrite
 * phonemes and long phonemes are cut; only then does selection walk from the initial to the final
 * silence. The search result is kept between phonemes, with the matched node, the unit's symbol
 * count and the position in it, so that a phoneme either continues the current unit or starts a
 * new one. The current tree and phrase are also kept as state, so processMinor must set them
 * before any selection.
 */
#include "getaie/selection.h"

#include <cstring>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/phoneme.h"
#include "common/tree/speech_rendering.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

constexpr uint32_t startSet = readAction::start | readAction::decision;
constexpr char wildcard = '*';

bool Has(const aPhonemeDefinition* Definition, aPhonemeFeature Feature) {
  return Definition != nullptr && Definition->hasFeature(Feature);
}

// Null counts as neither, so the end of the phrase does not pass for a silence here.
bool IsSilenceOrStop(const anAbstractPhoneme* P) {
  return P != nullptr && (Has(P->synthesisDefinition(), isSilence) || Has(P->synthesisDefinition(), isStop));
}

// Turns bit positions into enumerators: 0x16 has bits 1, 2 and 4 set and gives the actions
// numbered 1, 2 and 4.
aReadActionSet ReadActions(uint32_t Word) {
  aReadActionSet set;
  for (uint32_t bit = 0; bit < 32; ++bit)
    if ((Word >> bit) & 1u) set.insert(static_cast<aReadAction>(bit));
  return set;
}

aString Joined(char A, char B) {
  const char text[] = {A, '-', B, 0};
  return aString(text);
}

// Turns an exception into a message on the tree, so the caller can go on with its next step.
// Number is used only for exceptions that bring no message of their own.
template <typename Step>
void Guarded(aTTSTree& Tree, uint16_t Number, Step step) {
  try {
    step();
  } catch (const anException& e) {
    e.report(Tree.messageHandler());
  } catch (...) {
    Tree.messageHandler().addMessage(aMessage(Number, fatalErrorSeverity,
                                              "aGetAIEProcessor::processMinor caught an unexpected exception.", TTS_HERE));
  }
}

}  // namespace

aGetAIEProcessor::aGetAIEProcessor(anIndexTableResource& Tables, const aSubstitutionRulesResource* Rules,
                                   uint32_t LongPhonemeLimit, bool SubstituteExisting, bool SubstituteWhileMatching)
    : tablesField(Tables),
      rulesField(Rules),
      searchField(Tables.indexTable(), Rules, SubstituteWhileMatching),
      substituteExistingField(SubstituteExisting),
      longPhonemeLimitField(LongPhonemeLimit) {}

void aGetAIEProcessor::process(aTTSTree& Tree) {
  // Fetched before the walk, which ends at this phrase even if nextNode would lead further.
  auto* last = static_cast<aMinorPhrase*>(Tree.minorPhraseLevel().last());
  for (auto* minor = static_cast<aMinorPhrase*>(Tree.minorPhraseLevel().first()); minor != nullptr;
       minor = static_cast<aMinorPhrase*>(minor->nextNode())) {
    processMinor(Tree, *minor);
    if (minor == last) break;
  }
}

void aGetAIEProcessor::processMinor(aTTSTree& Tree, aMinorPhrase& Minor) {
  // Checked outside Guarded, because Guarded itself reports through this handler.
  Tree.messageHandler();  // raises when the tree has none
  treeField = &Tree;
  minorField = &Minor;
  searchField.setMessages(&Tree.messageHandler());
  Guarded(Tree, 39201, [&] {
    if (aSpeechRendering* rendering = Minor.speechRenderingField) {
      if (!aSelectionControlObject::changeTableGender(tablesField, rendering->voice().gender, wildcard,
                                                      Tree.messageHandler())) {
        // Spoken with the tables that exist.
        rendering->voiceField.gender = tablesField.indexTable()->genderCode();
        // The key is derived from the voice, so it is computed again after the gender has been
        // changed.
        rendering->voiceKeyField = VoiceKey(rendering->voiceField);
      }
      // The search keeps the table it was last given and has to be told after a gender change.
      searchField.setTable(tablesField.indexTable());
    }
    // Rules come before cutting, so they see whole phonemes and the slices take the rewritten
    // symbol.
    substituteExisting(Tree, Minor);
    // A limit of 0 switches cutting off; splitLongPhoneme would insert empty slices without end if
    // called with it.
    if (longPhonemeLimitField != 0) substituteLongPhonemes(Minor, longPhonemeLimitField);
  });
  Guarded(Tree, 39202, [&] {
    anAbstractPhoneme* final = &Minor.finalSilence();
    for (anAbstractPhoneme* p = &Minor.initialSilence(); p != nullptr; p = p->nextAbstractPhoneme()) {
      // Caught for each phoneme, so one failure does not cost the rest of the phrase its
      // selection.
      try {
        selectPhoneme(*p);
      } catch (const anException& e) {
        e.report(Tree.messageHandler());
      } catch (...) {
        Tree.messageHandler().addMessage(aMessage(
            39206, fatalErrorSeverity, "aGetAIEProcessor::processMinor caught an unexpected exception.", TTS_HERE));
      }
      if (p == final) break;
    }
  });
}

// Expects a defined duration above a nonzero Limit. With a limit of 100, a duration of 250 becomes
// slices of 100, 100 and 50; P keeps the first and the others are inserted behind it in order.
void aGetAIEProcessor::splitLongPhoneme(anAbstractPhoneme& P, uint32_t Limit) {
  const char symbol = P.definition()->symbol();
  uint32_t remaining = P.duration();
  uint32_t slice = Limit;
  anAbstractPhoneme* current = &P;
  while (true) {
    if (Has(current->definition(), isStop)) {
      current->assignClosureDuration(slice / 2);
      current->assignBurstDuration(slice / 2);
    } else {
      current->assignDuration(slice);
    }
    remaining -= slice;
    // Tested before inserting, so an exact multiple leaves no empty slice: 200 gives two of 100.
    if (remaining == 0) return;
    current = current->insertAbstractPhoneme(symbol, afterInsertionPosition, placeInSameSegment);
    slice = remaining < Limit ? remaining : Limit;
  }
}

void aGetAIEProcessor::substituteLongPhonemes(aMinorPhrase& Minor, uint32_t Limit) {
  for (aPhoneme* p = Minor.firstPhoneme(); p != nullptr; p = static_cast<aPhoneme*>(p->nextNode())) {
    // Noted before the cut, because afterwards the phrase's last phoneme is a new slice and no
    // longer p.
    const bool last = p == Minor.lastPhoneme();
    if (p->duration() != UndefinedTiming && p->duration() > Limit) {
      splitLongPhoneme(*p, Limit);
      // The slices now end the phrase; none of them is over the limit.
      if (last) break;
    }
    if (p == Minor.lastPhoneme()) break;
  }
}

void aGetAIEProcessor::substituteExisting(aTTSTree& Tree, aMinorPhrase& Minor) {
  const aSubstitutionRuleSet* rules = rulesField != nullptr ? rulesField->ruleSet() : nullptr;
  // The count check also protects applyExistsRules, which uses the first rule without testing it
  // for null.
  if (!substituteExistingField || rules == nullptr || rules->existsRules() == 0) return;
  try {
    const anAbstractPhoneme* final = &Minor.finalSilence();
    anAbstractPhoneme* p = Minor.firstPhoneme();
    while (true) {
      // Go on after the stretch a rule rewrote, else after P: a rule that
      // failed further on has not looked at the phonemes it passed.
      anAbstractPhoneme* stop = applyExistsRules(*p, Minor.lastPhoneme()) ? substitutionField.stretchEnd() : p;
      // The last phoneme is asked for anew each round, since a rule may have inserted or deleted
      // at the end of the phrase.
      if (stop == Minor.lastPhoneme() || stop == final) break;
      p = stop->nextAbstractPhoneme();
      if (p == final) break;
    }
  } catch (const anException& e) {
    // Handled here and not left to the caller's guard, so long phonemes are still cut after a rule
    // has failed.
    e.report(Tree.messageHandler());
  } catch (...) {
    Tree.messageHandler().addMessage(aMessage(
        39205, fatalErrorSeverity, "aGetAIEProcessor::substituteExisting caught an unexpected exception.", TTS_HERE));
  }
}

// Tries the rules in order at P and applies the first that matches. start, matchLeftSide and
// applyRightSide must follow one another, since the match records the stretch that is then
// rewritten.
bool aGetAIEProcessor::applyExistsRules(anAbstractPhoneme& P, anAbstractPhoneme* Last) {
  const aSubstitutionRuleSet* rules = rulesField != nullptr ? rulesField->ruleSet() : nullptr;
  if (rules == nullptr) return false;
  const aSubstitutionRule* last = rules->lastExistsRule();
  for (const aSubstitutionRule* rule = rules->firstExistsRule();; rule = rule->nextRule()) {
    substitutionField.start(*rule, &P, Last);
    if (substitutionField.matchLeftSide()) return substitutionField.applyRightSide();
    if (rule == last) return false;
  }
}

bool aGetAIEProcessor::selectPhoneme(anAbstractPhoneme& P) {
  resultField.phoneme = &P;
  const unsigned c = resultField.count, i = resultField.index;
  // Decides from count and index whether P lies inside the current unit. Count 3 with index 1
  // continues, after which the index is 3 and the next phoneme starts a unit. Count 2 with index
  // 1, as useRoot leaves it, starts one at once.
  if (c >= 3) {
    if (i == c)
      selectNextUnit();
    else
      continueUnit();
  } else if (c == 0 || i != 0) {
    selectNextUnit();
  } else {
    continueUnit();
  }
  return true;
}

void aGetAIEProcessor::continueUnit() {
  ++resultField.index;
  uint32_t set = 0x1E;
  // On the unit's last step the index is pushed on to the count, which makes selectPhoneme start
  // anew, and bit 4 is dropped from the actions.
  if (resultField.count - resultField.index <= 1) {
    ++resultField.index;
    set = 0x0E;
  }
  storeSelection(readFromPreviousElement, set, searchField.unitName());
}

anAbstractPhoneme* aGetAIEProcessor::next() const {
  return resultField.phoneme == &minorField->finalSilence() ? nullptr : resultField.phoneme->nextAbstractPhoneme();
}

// Tries the longest unit first and falls back to two halves. If "a" is followed by "n" and no unit
// joins them, the phoneme gets "a-*" and then "*-n". Silence, insertion string and fricative steps
// may add items of their own before that, so one phoneme can carry several.
bool aGetAIEProcessor::selectNextUnit() {
  if (selectSilence()) return true;
  selectInsertionString();
  selectFricative();
  if (selectMultiPhone()) return true;
  if (selectPhonemeToSilence(resultField.phoneme->synthesisDefinition()->symbol())) return true;
  anAbstractPhoneme* following = next();
  return following != nullptr && selectSilenceToPhoneme(following->synthesisDefinition()->symbol());
}

// Fallback when no unit fits. Count 2 and index 1 make the next phoneme start a unit of its own.
void aGetAIEProcessor::useRoot() {
  resultField.node = tablesField.indexTable()->root(wildcard);
  resultField.count = 2;
  resultField.index = 1;
}

bool aGetAIEProcessor::selectSilence() {
  anAbstractPhoneme& p = *resultField.phoneme;
  if (!Has(p.synthesisDefinition(), isSilence)) return false;
  useRoot();
  const char s = p.synthesisDefinition()->symbol();
  const bool final = &p == &minorField->finalSilence();
  const bool initial = &p == &minorField->initialSilence();
  // Such a silence is complete as it is. Any other, including the initial one, gets a single item
  // and returns false, so a unit into the next phoneme is still looked for.
  if (final || (!initial && IsSilenceOrStop(next()))) {
    storeSelection(completedElement, startSet | readAction::multiPhone, Joined(s, s));
    return true;
  }
  const char name[] = {s, 0};
  storeSelection(singleSilenceElement, startSet, aString(name));
  return false;
}

void aGetAIEProcessor::selectInsertionString() {
  auto* phoneme = dynamic_cast<aPhoneme*>(resultField.phoneme);
  if (phoneme == nullptr || phoneme->definition() == nullptr) return;
  const char* insertion = phoneme->definition()->insertionString();
  if (insertion == nullptr || insertion[0] == 0 || insertion[1] == 0) return;
  // Only lengths 2 and 4 matter: a string of three symbols is used like one of two, and anything
  // beyond four is cut off.
  const std::string_view symbols(insertion, strnlen(insertion, 4));
  if (!searchField.searchSymbols(symbols.substr(0, 2), phoneme, resultField)) useRoot();
  storeSelection(insertionStringElement, startSet, Joined(symbols[0], symbols[1]));
  if (symbols.size() < 4) return;
  // The later steps of selectNextUnit read the synthesis definition, so they go on from the fourth
  // symbol.
  phoneme->synthesisDefinitionField = phoneme->phonemeInventory()->definition(symbols[3]);
  if (searchField.searchSymbols(symbols.substr(2, 2), phoneme, resultField)) {
    storeSelection(insertionStringBurstElement, startSet | readAction::multiPhone | readAction::startsAtStop,
                   Joined(symbols[2], symbols[3]));
  } else if (!selectPhonemeToSilence(symbols[2])) {
    anAbstractPhoneme* following = next();
    if (following != nullptr) selectSilenceToPhoneme(symbols[3]);
  }
}

void aGetAIEProcessor::selectFricative() {
  anAbstractPhoneme& p = *resultField.phoneme;
  const aPhonemeDefinition* synthesis = p.synthesisDefinition();
  if (!Has(synthesis, isFricative)) return;
  if (Has(p.definition(), isStop) && Has(p.definition(), isFricative)) return;
  anAbstractPhoneme* following = next();
  if ((Has(synthesis, isVoiced) || Has(synthesis, isVowel)) && following != nullptr &&
      Has(following->definition(), isSilence))
    return;
  // Works on a copy, so a search that finds nothing suitable leaves the current result as it was.
  anAIESearchResult probe = resultField;
  if (!searchField.searchInventory(&p, &p, probe, false) || probe.count != 1 || probe.node->inventoryLevels() > 1)
    return;
  // A unit that only opens a longer one is not a fricative unit of its own.
  if (const auto* node = dynamic_cast<const aNdxTableItem*>(probe.node)) {
    // The step count is bounded by the table size, so a sibling chain that runs in a circle still
    // ends.
    uint32_t steps = 0;
    for (const aNdxTableItem* child = node->firstChild(); child != nullptr && steps < tablesField.indexTable()->itemCount();
         child = child->nextSibling(), ++steps)
      if (child->offset() == node->offset()) return;
  }
  resultField = probe;
  storeSelection(fricativeElement, startSet, searchField.unitName());
}

bool aGetAIEProcessor::selectMultiPhone() {
  anAbstractPhoneme& p = *resultField.phoneme;
  searchField.findMatch(&p, &minorField->finalSilence(), resultField, true);
  // A match of one symbol does not reach the next phoneme; the caller then falls back to halves.
  if (resultField.count < 2) return false;
  uint32_t set = startSet | readAction::multiPhone;
  if (Has(p.synthesisDefinition(), isStop)) set |= readAction::startsAtStop;
  if (resultField.count > 2) set |= readAction::longUnit;
  storeSelection(completedElement, set, searchField.unitName());
  return true;
}

bool aGetAIEProcessor::selectPhonemeToSilence(char Symbol) {
  anAbstractPhoneme& p = *resultField.phoneme;
  aString name = Joined(wildcard, wildcard);
  const char unit[] = {Symbol, wildcard};
  // The wildcard on its own would only ask for the root, so it skips the search.
  if (Symbol != wildcard && searchField.searchSymbols(std::string_view(unit, 2), &p, resultField) &&
      resultField.count == 2)
    name = Joined(Symbol, wildcard);
  else
    useRoot();
  // Before a silence or stop this half is enough. Otherwise false tells the caller to add the half
  // that leads into the next phoneme.
  if (!IsSilenceOrStop(next())) {
    storeSelection(phonemeFollowedBySilenceElement, startSet | 0x16, name);
    return false;
  }
  uint32_t set = startSet | readAction::multiPhone;
  if (Has(p.synthesisDefinition(), isStop)) set |= readAction::startsAtStop;
  storeSelection(completedElement, set, name);
  return true;
}

bool aGetAIEProcessor::selectSilenceToPhoneme(char Symbol) {
  const char unit[] = {wildcard, Symbol};
  searchField.searchSymbols(std::string_view(unit, 2), resultField.phoneme, resultField);
  if (resultField.count != 2) useRoot();
  // The decision bit is left out because this item is the second half of a choice already made.
  storeSelection(silenceFollowedByPhonemeElement, startSet & ~readAction::decision, Joined(wildcard, Symbol));
  return true;
}

void aGetAIEProcessor::storeSelection(anAIESelectionKind Kind, uint32_t Set, const aString& Name) {
  const anAIEDatum datum = resultField.node != nullptr ? anAIEDatum(*resultField.node) : anAIEDatum();
  const unsigned c = resultField.count;
  anAIESelectionItem* item = treeField->appendAIESelectionItem(
      resultField.phoneme, Kind, static_cast<uint16_t>(c > 1 ? c - 1 : c), ReadActions(Set), datum);
  item->nameField = Name;
}
