// Escape processing of control tags, "\Name=value\", "\Emp\" and "\Rst\".

#include <cstring>
#include <iostream>
#include <string>

#include "mlesc_walk.h"
#include "oldmlfe/mlfe_flag_tables.h"

namespace {

// Calls `action` with each comma-separated item of the value.
template <typename anAction> void ForEachItem(std::string_view value, anAction action) {
  // The action gets the item and the text from that item onwards. An empty value still gives one
  // call, with an empty item, as the action runs before the test for the end.
  for (;;) {
    const std::size_t comma = value.find(',');
    action(value.substr(0, comma), value);
    if (comma == std::string_view::npos) return;
    value.remove_prefix(comma + 1);
  }
}

// The values stand in the order of baselineSlot, halfwaySlot and topSlot, so a slot index below 3
// reads its own line.
constexpr aMLCDSPhraseParameters initialMaleLines{{7700, 9600, 13824}};
constexpr aMLCDSPhraseParameters initialFemaleLines{{14336, 16896, 19968}};

}  // namespace

void anEscapeWalk::controlTag(aMLCDSWord* word, const char* text) {
  const std::string_view tag(text + 1, std::strlen(text) - 1);  // without the first backslash
  auto is = [&](const char* name) { return SameIgnoringCase(tag, name); };
  // Drops the four characters of the name and the closing one: "Spd=fast\" has nine characters, so
  // 9 - 5 = 4 are kept. The size test keeps that subtraction from going below zero.
  const std::string_view value =
      tag.size() > 4 && tag[3] == '=' ? tag.substr(4, tag.size() - 5) : std::string_view();
  auto deleted = [&] { word->fate |= mlDeletedFate; };
  // A view has no terminator after the value, so the functions that take a C string need this
  // copy.
  const std::string valueText(value);
  if (is("Chr=")) return characterTag(value);
  if (is("Vce=")) return voiceTag(value);
  if (tag.size() == 4 && is("Rst\\")) return resetTag();
  if (is("Pit=")) {
    if (mode == 1) return;
    deleted();
    state.pitchScaling = 1024;
    anOverrideSlot& halfway = slots[halfwaySlot];
    // The other two lines are derived from this one, at 1.2 and 0.8 times its value with the
    // fraction cut off: 10000 gives 12000 and 8000.
    halfway.value = parseScaled(valueText.c_str()) / 10;
    slots[topSlot].value = static_cast<int32_t>(halfway.value * 1.2);
    slots[baselineSlot].value = static_cast<int32_t>(halfway.value * 0.8);
    for (int slot : {baselineSlot, halfwaySlot, topSlot}) slots[slot].set = slots[slot].sticky = true;
    return;
  }
  if (mode == 2) return;
  // Comes before the tag is recognised, so unknown and unsupported tags are removed too.
  deleted();
  if (is("Com=") || (tag.size() == 4 && is("Emp\\")) || is("Prt=")) {
    aMLCDSWord* next = nextRealWord(word);
    if (next == nullptr) {
      std::cerr << "Couldn't find next word after " << text << (is("Com=") ? ". Not adding comment.\n" : ".\n");
    } else if (is("Com=")) {
      // The first character of the value is left out, so "xabc" is stored as "abc". An empty value
      // is handled apart because the step would pass its terminator.
      next->comment = stores.newString(value.empty() ? "" : valueText.c_str() + 1, 0u);
    } else if (is("Prt=")) {
      partOfSpeechTag(next, value);
    } else {
      next->accent = newAccent(next, nullptr, mlNoProminence);
      next->fate |= mlAccentedFate | mlMarkedFate | mlPMarkedFate;
    }
  } else if (is("Mrk=")) {
    int32_t bookmark = 0;
    // Unlike the tags above, the bookmark stays on the tag's own word, which has just been marked
    // deleted.
    if (ReadDecimal(valueText.c_str(), bookmark)) word->bookmark = bookmark;
  } else if (is("Pro=")) {
    std::cerr << "The prosodic rules flag is not supported in QVOX.\n";
  } else if (is("Spd=")) {
    speedTag(value);
  } else if (is("Vol=")) {
    std::cerr << "Don't know how to set amplitude yet.\n";
  } else {
    std::cerr << "Ignoring SAPI tag '" << tag << "'\n";
  }
}

void anEscapeWalk::characterTag(std::string_view value) {
  ForEachItem(value, [&](std::string_view item, std::string_view onwards) {
    if (SameIgnoringCase(item, "Normal")) {
      if (mode == 1) {
        // In mode 1 only the pitch scale goes back to normal; the other mode restores the three
        // lines for the gender of the minor phrase.
        pitchScaling = state.pitchScaling = 1024;
        return;
      }
      const aMLCDSPhraseParameters& lines = minor->u_gender == 'f' ? initialFemaleLines : initialMaleLines;
      for (int slot : {baselineSlot, halfwaySlot, topSlot}) slots[slot] = {lines.values[slot], true, true};
    } else if (SameIgnoringCase(item, "Falsetto")) {
      pitchScaling = state.pitchScaling = 2048;
    } else if (SameIgnoringCase(item, "Monotone")) {
      if (mode == 1) return;
      const aMLCDSPhraseParameters& lines = minor->u_gender == 'f' ? initialFemaleLines : initialMaleLines;
      // A halfway line already given wins over the gender's default. Baseline and top are then
      // both put on it, for instance 9600 for a male voice with no line set, which leaves no range
      // between them.
      const int32_t halfway = slots[halfwaySlot].set ? slots[halfwaySlot].value : lines.values[halfwaySlot];
      for (int slot : {baselineSlot, topSlot}) slots[slot] = {halfway, true, true};
    } else {
      std::cerr << "Don't know how to set Chr=" << onwards << '\n';
    }
  });
}

void anEscapeWalk::voiceTag(std::string_view value) {
  static const char* const ignored[] = {"Language=", "Accent=", "Dialect=", "Speaker=", "Age=", "Style="};
  ForEachItem(value, [&](std::string_view item, std::string_view onwards) {
    // The return ends only this item; ForEachItem goes on with the next one.
    for (const char* name : ignored)
      if (SameIgnoringCase(item, name)) return;
    if (!SameIgnoringCase(item, "Gender=")) {
      std::cerr << "Don't know how to set Voice option" << onwards << '\n';
      return;
    }
    if (mode == 1) return;
    const std::string_view gender = item.substr(7);
    const char letter = SameIgnoringCase(gender, "Male") ? 'm' : (SameIgnoringCase(gender, "Female") ? 'f' : '\0');
    if (letter == '\0') return;
    state.currentGender = letter;
    minor->u_gender = static_cast<uint8_t>(letter);
  });
}

void anEscapeWalk::speedTag(std::string_view value) {
  static constexpr struct {
    const char* name;
    int32_t rate;
  } named[] = {{"slowest", 2048}, {"slow", 1229}, {"normal", 1024}, {"fast", 819}, {"fastest", 102}};
  // The lengths must agree as well, since the comparison looks only at the keyword's length:
  // otherwise "fastest" would stop at "fast" and get 819.
  for (const auto& entry : named)
    if (value.size() == std::strlen(entry.name) && SameIgnoringCase(value, entry.name)) {
      rate = entry.rate;
      return;
    }
  int32_t wordsPerMinute = 0;
  const std::string text(value);
  // Signed, unreadable and zero values leave the rate as it was. Larger numbers are capped before
  // the cast, which would turn 70000 into 4464.
  if (!text.empty() && text[0] != '-' && text[0] != '+' && ReadDecimal(text.c_str(), wordsPerMinute) &&
      wordsPerMinute > 0)
    rate = wordsPerMinuteToRate(static_cast<uint16_t>(wordsPerMinute > 65535 ? 65535 : wordsPerMinute));
}

void anEscapeWalk::partOfSpeechTag(aMLCDSWord* word, std::string_view value) {
  static constexpr struct {
    const char* name;
    int32_t tag;
  } names[] = {{"Unk", -1},    {"N", 1},      {"V", 10},    {"Adv", 9},    {"Adj", 5},     {"Propn", 4},
               {"Pron", 14},   {"Conj", 13},  {"Card", 17}, {"Ord", 17},   {"Det", 32},    {"Quant", 17},
               {"Punct", 0},   {"Cont", -1},  {"Interj", -1}, {"Abbr", -1}, {"Prep", 2}};
  for (const auto& entry : names)
    if (value.size() == std::strlen(entry.name) && SameIgnoringCase(value, entry.name)) {
      // A name with -1 is recognised but leaves the word's part of speech unchanged, just like an
      // unknown name.
      if (entry.tag >= 0) word->fpart = entry.tag;
      return;
    }
}

// Mode 1 resets the rate and pitch scales, the other mode the gender and the three lines, always
// to the male values. The prominence slots are not touched.
void anEscapeWalk::resetTag() {
  if (mode == 1) {
    rate = pitchScaling = state.pitchScaling = 1024;
    return;
  }
  state.currentGender = 'm';
  minor->u_gender = 'm';
  for (int slot : {baselineSlot, halfwaySlot, topSlot}) slots[slot] = {initialMaleLines.values[slot], true, true};
}
