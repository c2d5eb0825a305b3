// Reading the system parameters file: tag and value lines, "#" comments,
// speaker blocks.

#include "emupp/system_parameters.h"

#include <cstdlib>

#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "cppbase/text_functions.h"
#include "emupp/speakers.h"

// Parses the system parameters line by line and stores the results in two places, the parameter
// texts and the list of speakers. ReadSystemParameters() splits a line into tag and value;
// ApplyTag() then tries the tag as a parameter text, as the start of a speaker, and last as a
// field of the current speaker. Speaker fields must therefore follow their speaker line. The
// position of a name in this table is also the index of its text, so the table and the text
// constants must change together.
const char* const anVAVSystemParameters::tagNames[parameterTextCount] = {
    "short_silence", "medium_silence", "long_silence", "break", "emphasis", "tblcolumn",
    "ellipsis", "mimetext", "fromtext", "datetext", "subjecttext", "nontextopen0",
    "nontextopen1", "nontextopenrest", "nontextclose", "itemtext", "emoticonopen",
    "emoticonclose", "forwardedopen", "forwardedclose", "quotedopen", "quotedclose",
    "returntext", "uuencoded", "asciigraphic", "xaiff", "xwav", "signame", "sigemail",
    "sigfax", "sigphone", "sigweb", "sigpostal", "sigquote", "sigmisc", "unreadable"};

namespace {

constexpr size_t longestLine = 2048;

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The speaker field a tag sets, or null for a tag that is not a speaker field.
double* SpeakerField(const std::string& tag, anVAVSpeaker& speaker) {
  struct aField {
    const char* tag;
    // A pointer to member lets one static table serve whichever speaker is passed in.
    double anVAVSpeaker::*field;
  };
  static const aField fields[] = {{"top", &anVAVSpeaker::top},     {"ref", &anVAVSpeaker::ref},
                                  {"base", &anVAVSpeaker::base},   {"rate", &anVAVSpeaker::rate},
                                  {"front", &anVAVSpeaker::front}, {"back", &anVAVSpeaker::back}};
  for (const aField& f : fields)
    if (CompareIgnoringCase(tag.c_str(), f.tag) == 0) return &(speaker.*f.field);
  return nullptr;
}

// Applies one tag; false when the tag is not known here.
bool ApplyTag(const std::string& tag, const std::string& value, anVAVSystemParameters& parameters,
              aListOfSpeakers& speakers, aMessageList& messages) {
  for (size_t i = 0; i < parameterTextCount; ++i) {
    if (CompareIgnoringCase(tag.c_str(), anVAVSystemParameters::tagNames[i]) == 0) {
      parameters.texts[i] = value;
      return true;
    }
  }
  if (CompareIgnoringCase(tag.c_str(), "speaker") == 0) {
    speakers.addSpeaker(value);
    return true;
  }
  // A field tag ahead of the first speaker line has nothing to act on, so the caller reports it as
  // an invalid tag.
  if (!speakers.hasSpeakers()) return false;
  anVAVSpeaker& speaker = *speakers.currentSpeaker;
  if (double* field = SpeakerField(tag, speaker)) {
    *field = std::strtod(value.c_str(), nullptr);
    return true;
  }
  if (CompareIgnoringCase(tag.c_str(), "gender") == 0) {
    // Only the first word counts: "female (alto)" is stored as "female". An unknown word is stored
    // too, with a warning, and writeSwitch() then leaves the gender escape out; an empty value
    // does the same without a warning.
    size_t end = 0;
    while (end < value.size() && !IsWhite(value[end])) ++end;
    speaker.gender = value.substr(0, end);
    if (!speaker.gender.empty() && GenderLetter(speaker.gender) == nullptr)
      messages.addMessage(aMessage(35210, warningSeverity,
                                   "emupp: Speaker %(1) has the gender %(2), which is neither female "
                                   "(f) nor male (m); its voice keeps the gender it has.",
                                   TTS_HERE, speaker.name, speaker.gender));
    return true;
  }
  return false;
}

}  // namespace

bool ReadSystemParameters(std::istream& input, const std::string& fileName,
                          anVAVSystemParameters& parameters, aListOfSpeakers& speakers,
                          aMessageList& messages) {
  std::string line;
  while (std::getline(input, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The carriage return is already gone here, so 2048 characters followed by CR LF are kept
    // whole.
    if (line.size() > longestLine) {
      messages.addMessage(aMessage(
          35207, warningSeverity,
          "emupp: System parameter file contains a line longer than %(1) characters. Truncating",
          TTS_HERE, "2048"));
      line.resize(longestLine);
    }
    size_t at = 0;
    while (at < line.size() && IsWhite(line[at])) ++at;
    if (at == line.size() || line[at] == '#') continue;
    // A line "  top 3.5" gives the tag "top" and the value "3.5". Blanks at the end of a line stay
    // part of the value.
    size_t tagEnd = at;
    while (tagEnd < line.size() && !IsBlankOrTab(line[tagEnd])) ++tagEnd;
    const std::string tag = line.substr(at, tagEnd - at);
    size_t valueStart = tagEnd;
    while (valueStart < line.size() && IsWhite(line[valueStart])) ++valueStart;
    const std::string value = line.substr(valueStart);
    if (!ApplyTag(tag, value, parameters, speakers, messages))
      messages.addMessage(aMessage(
          35208, warningSeverity,
          "emupp: System parameter file contains an invalid tag %(1). Ignoring.", TTS_HERE, tag));
  }
  // Texts without any speaker in the list count as a failure, though the texts already applied
  // stay stored. On success the reset makes the first speaker current, where parsing had left the
  // last one added.
  if (speakers.hasSpeakers()) {
    parameters.loaded = true;
    speakers.resetSpeakers();
    return true;
  }
  messages.addMessage(aMessage(
      35209, errorSeverity, "emupp: System parameter file %(1) contains no valid speaker definitions.",
      TTS_HERE, fileName));
  parameters.loaded = false;
  return false;
}
