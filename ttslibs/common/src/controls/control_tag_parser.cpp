// Control tags of the speech interface: the tags the engine carries out
// become working controls, the defined ones it does not carry out are
// unsupported, everything else is rejected with the reason.
#include <cstring>
#include <string>

#include "common/controls/error_speech_controls.h"
#include "common/controls/voice_speech_controls.h"
#include "common/controls/word_marker_controls.h"
#include "common/tree/word.h"
#include "controls/control_parsing.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"

namespace {

// One tag being dispatched: its text, its form and where a three- or
// four-letter name puts its operand.
class aTag {
 public:
  // The operand offset counts the opening back slash, the name and the "=", so a three-letter name
  // puts its operand at 5 and a four-letter name at 6. Context and form are held by reference and
  // must outlive the tag.
  aTag(const aControlContext& context, const char* text, const aControlTagForm& form,
       const char* name)
      : context(context),
        text(text),
        form(form),
        nameLength(static_cast<uint32_t>(std::strlen(name))),
        at(nameLength + 2) {}

  // No operand, and written with the name's own length.
  bool isBare() const {
    // Names are matched by their beginning, so "\rstx\" also reaches the rule for "rst". There
    // text[4] is "x" instead of the closing back slash, and the tag does not count as bare.
    return form.operandPosition == 0 && form.attributePosition == 0 && text[at - 1] == '\\';
  }
  // Comparing with the expected offset also turns away a longer word that merely starts with the
  // name, because its operand lies further on.
  bool isString() const { return form.operandPosition == at && text[at] == '"'; }
  // The first character must be a digit, so an operand written with a sign is not a number here.
  bool isNumber() const {
    return form.operandPosition == at && text[at] >= '0' && text[at] <= '9';
  }
  // The quoted operand without its quotes (the tag ends quote, back slash).
  const char* stringText() const { return text + at + 1; }
  uint32_t stringLength() const { return form.consumed - at - 3; }
  bool stringIs(const char* word) const { return Equal(stringText(), stringLength(), word); }

  // Lengths are compared first, so the text needs no terminator of its own and "norm" does not
  // pass for "normal".
  static bool Equal(const char* a, uint32_t length, const char* word) {
    return std::strlen(word) == length && CompareIgnoringCaseN(a, word, length) == 0;
  }

  // Kind's constructor must take the tag's text and length first, then whatever the rule adds.
  template <class Kind, class... Arguments>
  std::unique_ptr<aSpeechControl> make(Arguments... arguments) const {
    return std::make_unique<Kind>(text, form.consumed, arguments...);
  }
  // The tag's text is the first insert, so a rule supplies inserts from the second on. As a
  // default argument, __builtin_LINE() gives the line of the call, which tells apart the places
  // that refuse a tag.
  template <class Kind>
  std::unique_ptr<aSpeechControl> reject(uint16_t number, std::string insert2 = {},
                                         std::string insert3 = {}, std::string insert4 = {},
                                         uint32_t sourceLine = __builtin_LINE()) const {
    return context.reject<Kind>(text, form.consumed, number, std::string(text, form.consumed),
                                std::move(insert2), std::move(insert3), std::move(insert4),
                                sourceLine);
  }
  std::unique_ptr<aSpeechControl> unsupported(uint16_t number) const {
    return reject<anUnsupportedControl>(number);
  }

  const aControlContext& context;
  const char* text;
  // Refers to a local of ParseSAPIControlTag, so a tag must not be kept after its rule returns.
  const aControlTagForm& form;
  const uint32_t nameLength;
  const uint32_t at;  // where a string or number operand of this name begins
};

// A tag whose only rule is "a number or a string, else refused".
std::unique_ptr<aSpeechControl> NumberOnly(const aTag& tag, uint16_t accepted, uint16_t refused) {
  // The value of an accepted number is not examined, and a quoted string is refused like anything
  // else.
  return tag.isNumber() ? tag.unsupported(accepted) : tag.reject<aMalformedControl>(refused);
}

std::unique_ptr<aSpeechControl> Character(const aTag& tag) {
  if (!tag.isString() || tag.stringLength() == 0) return tag.reject<aMalformedControl>(26104);
  if (tag.stringIs("normal")) return tag.make<aNormalVoiceControl>();
  if (tag.stringIs("monotone")) return tag.make<aMonotoneVoiceControl>();
  if (tag.stringIs("falsetto")) return tag.make<aPitchScalingControl>(2.0f, true);
  // The message depends on length alone: a word of eight characters that matched none above gets
  // 26102, all others 26103.
  return tag.unsupported(tag.stringLength() == 8 ? 26102 : 26103);
}

std::unique_ptr<aSpeechControl> BookMark(const aTag& tag) {
  if (!tag.isNumber()) return tag.reject<anInvalidControl>(26111);
  // Zero is the one number refused here; the inserts give the permitted range.
  if (tag.form.value == 0) return tag.reject<anInvalidControl>(26110, "1", "4294967295");
  return tag.make<aBookMarkControl>(tag.form.value);
}

std::unique_ptr<aSpeechControl> Pitch(const aTag& tag) {
  if (!tag.isNumber()) return tag.reject<anInvalidControl>(26115, "0", "533");
  // 0 and 533 are both accepted. The value goes in front of the bounds, so the inserts sit one
  // place later than in the refusal above.
  if (tag.form.value > 533)
    return tag.reject<anInvalidControl>(26114, UnsignedImage(tag.form.value), "0", "533");
  return tag.make<aPitchControl>(static_cast<float>(tag.form.value));
}

std::unique_ptr<aSpeechControl> PartOfSpeech(const aTag& tag) {
  if (!tag.isString() || tag.stringLength() == 0) return tag.reject<aMalformedControl>(26121);
  const aPartOfSpeech partOfSpeech = PartOfSpeechFromAbbreviation(tag.stringText(), tag.stringLength());
  // unassignedPartOfSpeech is how the lookup reports an abbreviation it does not know, so it must
  // not reach the control.
  if (partOfSpeech == unassignedPartOfSpeech) return tag.reject<anInvalidControl>(26120);
  return tag.make<aPartOfSpeechControl>(partOfSpeech);
}

std::unique_ptr<aSpeechControl> Speed(const aTag& tag) {
  if (tag.isNumber()) {
    const uint32_t wordsPerMinute = tag.form.value;
    // The range has to be tested before the value is narrowed to 16 bits: 65736 would otherwise
    // become 200 and pass as a valid rate.
    if (wordsPerMinute < 75 || wordsPerMinute > 310)
      return tag.reject<anInvalidControl>(26131, UnsignedImage(wordsPerMinute), "75", "310");
    return tag.make<aSpeechRateControl>(
        static_cast<float>(WordsPerMinuteToRateFactor(static_cast<uint16_t>(wordsPerMinute))),
        true);
  }
  if (tag.isString()) {
    static constexpr struct {
      const char* word;
      // A smaller factor means faster speech, so the table runs from 0.1 for the fastest to 2.0
      // for the slowest.
      float factor;
    } rates[] = {{"fastest", 0.1f}, {"fast", 0.8f}, {"normal", 1.0f}, {"slow", 1.2f}, {"slowest", 2.0f}};
    for (const auto& rate : rates)
      if (tag.stringIs(rate.word)) return tag.make<aSpeechRateControl>(rate.factor, true);
    const uint32_t length = tag.stringLength();
    // An unmatched word is reported by its length: "quick" has five characters and gets 26134.
    // Below four characters, the empty string included, it falls through to the general refusal
    // that operands of the wrong kind also get.
    if (length >= 4) return tag.reject<anInvalidControl>(length == 4 ? 26132 : length == 7 ? 26133 : 26134);
  }
  return tag.reject<anInvalidControl>(26135, "75", "310");
}

std::unique_ptr<aSpeechControl> Voice(const aTag& tag) {
  if (tag.form.attributePosition != tag.at) return tag.reject<aMalformedControl>(26148);
  const char* name = tag.text + tag.at;
  // The searches for "=" and the closing quote are not checked for null, so they rely on
  // attributePosition being set only for a complete attribute. In gender="male" the name length is
  // 6, the value starts 8 characters after the name, past "=" and the quote, and its length is 4.
  const auto nameLength = static_cast<uint32_t>(std::strchr(name, '=') - name);
  const char* value = name + nameLength + 2;
  const auto valueLength = static_cast<uint32_t>(std::strchr(value, '"') - value);
  if (aTag::Equal(name, nameLength, "gender")) {
    if (aTag::Equal(value, valueLength, "male")) return tag.make<aGenderControl>(maleVoice, true);
    if (aTag::Equal(value, valueLength, "female")) return tag.make<aGenderControl>(femaleVoice, true);
    if (aTag::Equal(value, valueLength, "neutral")) return tag.unsupported(26141);
    // Only the length of the unmatched value picks the message; the same is done for an unmatched
    // attribute name at the end.
    return tag.reject<anInvalidControl>(valueLength == 4 ? 26139 : valueLength == 6 ? 26140 : 26142);
  }
  static constexpr struct {
    const char* name;
    uint16_t message;
  } others[] = {{"age", 26136},     {"style", 26137},   {"accent", 26138},
                {"dialect", 26144}, {"speaker", 26144}, {"language", 26145}};
  // For these attributes the name settles the outcome and the value is never compared.
  for (const auto& other : others)
    if (aTag::Equal(name, nameLength, other.name)) return tag.unsupported(other.message);
  return tag.reject<anInvalidControl>(nameLength == 6 ? 26143 : 26146);
}

using aTagRule = std::unique_ptr<aSpeechControl> (*)(const aTag&);

// In the order the names are compared.
constexpr struct {
  // Compared as a prefix of the tag, first match wins. No present name begins another; a new one
  // that extends a shorter name must stand before it.
  const char* name;
  aTagRule rule;
} tagRules[] = {
    {"chr", Character},
    {"com", [](const aTag& tag) {
       // The comment's content is not examined, so an empty string is accepted too.
       return tag.isString() ? tag.make<aCommentControl>() : tag.reject<aMalformedControl>(26105);
     }},
    {"ctx", [](const aTag& tag) {
       return tag.isString() ? tag.unsupported(26106) : tag.reject<aMalformedControl>(26107);
     }},
    {"emp", [](const aTag& tag) {
       return tag.isBare() ? tag.make<anEmphasizeWordControl>(2.0f) : tag.reject<aMalformedControl>(26108);
     }},
    {"eng", [](const aTag& tag) { return tag.unsupported(26109); }},
    {"mrk", BookMark},
    {"pau", [](const aTag& tag) {
       return tag.isNumber() ? tag.unsupported(26112) : tag.reject<anInvalidControl>(26113);
     }},
    {"pit", Pitch},
    {"prn", [](const aTag& tag) {
       // Only the "=" is required; what follows it makes no difference to the result.
       return tag.text[tag.at - 1] == '=' ? tag.unsupported(26116) : tag.reject<aMalformedControl>(26117);
     }},
    {"pro", [](const aTag& tag) { return NumberOnly(tag, 26118, 26119); }},
    {"prt", PartOfSpeech},
    {"rms", [](const aTag& tag) { return NumberOnly(tag, 26122, 26123); }},
    {"rmw", [](const aTag& tag) { return NumberOnly(tag, 26124, 26125); }},
    {"rpit", [](const aTag& tag) { return NumberOnly(tag, 26126, 26127); }},
    {"rspd", [](const aTag& tag) { return NumberOnly(tag, 26128, 26129); }},
    {"rst", [](const aTag& tag) {
       return tag.isBare() ? tag.make<aResetControl>() : tag.reject<aMalformedControl>(26130);
     }},
    {"spd", Speed},
    {"vce", Voice},
    {"vol", [](const aTag& tag) { return NumberOnly(tag, 26149, 26150); }},
};

}  // namespace

// Checks the form first, then hands the tag to the first rule whose name it begins with. A control
// comes back on every path, working, unsupported or rejected, and consumed is set before any of
// them returns.
std::unique_ptr<aSpeechControl> ParseSAPIControlTag(const aControlContext& context,
                                                    const char* text, uint32_t& consumed) {
  aControlTagForm form = ParseControlTagForm(context, text);
  consumed = form.consumed;
  // The member has to be moved explicitly, since a unique_ptr cannot be copied and only whole
  // locals move by themselves on return.
  if (form.rejection != nullptr) return std::move(form.rejection);
  const std::string tagText(text, consumed);
  // A list is answered as a whole, before any name is looked at, so none of its items is carried
  // out.
  if (form.isList)
    return context.reject<anUnsupportedControl>(text, consumed, 26101, tagText);
  for (const auto& entry : tagRules) {
    const auto length = static_cast<long>(std::strlen(entry.name));
    // Skips the opening back slash and compares just the name's length, leaving it to the rule to
    // notice extra letters through its operand offset.
    if (CompareIgnoringCaseN(text + 1, entry.name, length) == 0)
      return entry.rule(aTag(context, text, form, entry.name));
  }
  return context.reject<anUnknownControl>(text, consumed, 26151, tagText);
}
