// The voice value: per-gender defaults, debug print and XML element.

#include "common/tree/voice.h"

#include <ostream>

#include "common/tree/xml_speech_tag.h"
#include "cppbase/images.h"

namespace {

// Fills a voice with default settings for a gender and writes a voice out, either as indented
// debug text or as a single XML element. The voice holds scaled integers: ratios in 1/1024, line
// frequencies in 1/102.4 Hz and tract scalings in thousandths, with 0 for none. The debug print
// shows the stored number beside its converted value, while the XML carries converted values only,
// so both sets of helpers must keep to the same scales.
struct aLineDefaults {
  uint16_t baseLine;
  uint16_t referenceLine;
  uint16_t topLine;
};

// Hz values times 102.4, rounded: female 120/145/215, male 65/90/160,
// neutral 92.5/117.5/187.5.
const aLineDefaults lineDefaults[] = {
    {12288, 14848, 22016}, {6656, 9216, 16384}, {9472, 12032, 19200}};

// A stored 1024 is 100%, so 768 gives 75% and 614 gives about 59.96%.
float Percentage(uint16_t value) { return static_cast<float>(value) / 1024.0f * 100.0f; }

void PrintRatio(std::ostream& stream, const std::string& inner, const char* name,
                uint16_t value) {
  stream << inner << name << " is " << value << " (" << Percentage(value) << "%);\n";
}

// The factor is shown as a division: 1250 prints as 1.0 / 0.8, which is 1.25. Zero means no
// scaling and is handled apart, as it would otherwise be a divisor.
void PrintTractScaling(std::ostream& stream, const std::string& inner, const char* name,
                       uint16_t value) {
  stream << inner << name << " is " << value;
  if (value == 0)
    stream << " (none);\n";
  else
    stream << " (1.0 / " << 1000.0f / static_cast<float>(value) << ");\n";
}

// Shows the line value and its frequency, for example 12288 as 120 Hz.
void PrintLine(std::ostream& stream, const std::string& inner, const char* name,
               uint16_t value) {
  stream << inner << name << " is " << value << " (" << static_cast<float>(value) / 102.4f
         << " Hz);\n";
}

// Gives the divisor and not the factor, so 1250 becomes 0.8. Zero stays 0.0, which avoids a
// division by zero and still marks the absence of scaling.
double TractScalingXML(uint16_t value) { return value == 0 ? 0.0 : 1000.0 / value; }
double PercentageXML(uint16_t value) { return value / 1024.0 * 100.0; }
double HertzXML(uint16_t value) { return value / 102.4; }

}  // namespace

// The ratios are decimal fractions times 1024, rounded: 614 stands for 0.6, 922 for 0.9 and 1229
// for 1.2.
void aVoice::assignDefaults(aVoiceGender newGender) {
  downStepRatio = 614;
  finalLoweringRatio = 922;
  rateScalar = 768;
  hStarLegsRatio = 410;
  finalRaisingRatio = 1229;
  endEffectTime = 512;
  hMinusTimeFraction = 307;
  gender = newGender;
  backTractScaling = 0;
  frontTractScaling = 0;
  alternatingWordProminence1 = 512;
  alternatingWordProminence2 = 717;
  // The table is indexed from femaleVoice, so its rows must follow the order of the gender values.
  // A gender outside the range is still stored, but the three lines keep whatever they held
  // before.
  if (newGender >= femaleVoice && newGender <= neutralVoice) {
    const aLineDefaults& lines = lineDefaults[newGender - femaleVoice];
    baseLine = lines.baseLine;
    referenceLine = lines.referenceLine;
    topLine = lines.topLine;
  }
}

aVoice DefaultVoice(aVoiceGender gender) {
  aVoice voice;
  voice.assignDefaults(gender);
  return voice;
}

// With framed set, the print is a complete block with a heading, an end remark and a newline.
// Without it, only the braces and their contents appear and no newline follows the closing brace,
// so the caller can continue the line.
void aVoice::print(std::ostream& stream, const std::string& indentation, bool framed,
                   bool printAddresses) const {
  const std::string inner = indentation + "   ";
  if (framed) {
    stream << indentation << "Voice object";
    if (printAddresses) stream << " at " << AddressImage(this);
    stream << " {\n";
  } else {
    stream << "{\n";
  }
  PrintRatio(stream, inner, "downStepRatio", downStepRatio);
  PrintRatio(stream, inner, "finalLoweringRatio", finalLoweringRatio);
  PrintRatio(stream, inner, "rateScalar", rateScalar);
  PrintRatio(stream, inner, "hStarLegsRatio", hStarLegsRatio);
  PrintRatio(stream, inner, "finalRaisingRatio", finalRaisingRatio);
  PrintRatio(stream, inner, "endEffectTime", endEffectTime);
  PrintRatio(stream, inner, "hMinusTimeFraction", hMinusTimeFraction);
  stream << inner << "gender is " << VoiceGenderImage(gender) << ";\n";
  PrintTractScaling(stream, inner, "backTractScaling", backTractScaling);
  PrintTractScaling(stream, inner, "frontTractScaling", frontTractScaling);
  PrintLine(stream, inner, "baseLine", baseLine);
  PrintLine(stream, inner, "referenceLine", referenceLine);
  PrintLine(stream, inner, "topLine", topLine);
  PrintRatio(stream, inner, "alternatingWordProminence1", alternatingWordProminence1);
  PrintRatio(stream, inner, "alternatingWordProminence2", alternatingWordProminence2);
  stream << indentation << "}";
  if (framed) {
    stream << " // end voice object";
    if (printAddresses) stream << " at " << AddressImage(this);
    stream << '\n';
  }
}

// Writes the document start and then one element with no content, all values being attributes.
// Lines appear in Hz, ratios as percentages and tract scalings as divisors, so a reader has to
// convert them back to get the stored integers.
void aVoice::writeXML(std::ostream& stream, unsigned indentation,
                      const char* documentType) const {
  WriteXMLDocumentStart(stream, "tts-voice:", "aVoice", documentType);
  anXMLEmptyTagAbstraction tag("tts-voice:", "aVoice", indentation, stream);
  tag.addAttribute("topLine", HertzXML(topLine));
  tag.addAttribute("referenceLine", HertzXML(referenceLine));
  tag.addAttribute("baseLine", HertzXML(baseLine));
  tag.addAttribute("frontTractScaling", TractScalingXML(frontTractScaling));
  tag.addAttribute("backTractScaling", TractScalingXML(backTractScaling));
  tag.addAttribute("alternatingWordProminence1", PercentageXML(alternatingWordProminence1));
  tag.addAttribute("alternatingWordProminence2", PercentageXML(alternatingWordProminence2));
  tag.addAttribute("gender", VoiceGenderImage(gender));
  tag.addAttribute("downStepRatio", PercentageXML(downStepRatio));
  tag.addAttribute("finalLoweringRatio", PercentageXML(finalLoweringRatio));
  tag.addAttribute("rateScalar", PercentageXML(rateScalar));
  tag.addAttribute("hStarLegsRatio", PercentageXML(hStarLegsRatio));
  tag.addAttribute("finalRaisingRatio", PercentageXML(finalRaisingRatio));
  tag.addAttribute("endEffectTime", PercentageXML(endEffectTime));
  // The element has always spelled this attribute without the "c".
  tag.addAttribute("hMinusTimeFration", PercentageXML(hMinusTimeFraction));
  tag.write();
}
