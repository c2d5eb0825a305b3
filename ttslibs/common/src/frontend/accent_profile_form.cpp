/*
 * Turns accent names from text into profile values and converts thousandths into capped 1/1024
 * units.
 */
#include "common/frontend/accent_profile_form.h"

#include <cmath>
#include <cstring>
#include <string>

#include "cppbase/exception.h"

namespace {

struct aFormProfile {
  const char *form;
  anAccentProfile profile;
};

// Entries are compared whole, so their order doesn't matter and H can't hide H*.
constexpr aFormProfile Forms[] = {
    {"H", accentH},          {"L", accentL},          {"*", accentStar},        {"-", accentDash},
    {"H*", accentHStar},     {"H%", accentHPercent},  {"L*", accentLStar},      {"L%", accentLPercent},
    {"H+L", accentHPlusL},   {"H*+H", accentHStarPlusH}, {"H*+L", accentHStarPlusL}, {"L*+H", accentLStarPlusH},
    {"L+H*", accentLPlusHStar},
};

} // namespace

anAccentProfile accentProfileFromForm(const char *Form, uint16_t EmptyNumber, uint16_t UnknownNumber) {
  if (Form == nullptr) return accentNone;
  if (*Form == '\0')
    anException(emptyStringError, aMessage(EmptyNumber, fatalErrorSeverity, "Form points to an empty string.", TTS_HERE))
        .raise();
  // The empty string must be ruled out first, or Form[1] would lie past its end. The ten digit
  // profiles have to be consecutive: 7 becomes accentDigit0 + 7, while 12 isn't a single digit and
  // is refused.
  if (Form[1] == '\0' && Form[0] >= '0' && Form[0] <= '9')
    return static_cast<anAccentProfile>(accentDigit0 + (Form[0] - '0'));
  for (const aFormProfile &entry : Forms)
    if (std::strcmp(entry.form, Form) == 0) return entry.profile;
  anException(formatError, aMessage(UnknownNumber, fatalErrorSeverity, "Form \"%(1)\" is not a valid accent profile.",
                                    TTS_HERE, std::string(Form)))
      .raise();
}

// Looks only at the first character, so H*+L gives accentH, while * or an empty string gives
// accentNone without an error.
anAccentProfile toneProfileFromForm(const char *Form) {
  if (Form == nullptr) return accentNone;
  if (Form[0] == 'H') return accentH;
  if (Form[0] == 'L') return accentL;
  return accentNone;
}

namespace {
// Clamps first, then rounds to the nearest unit: 500 becomes 512. From 64000 on the result would
// pass 65535, so it is capped.
uint16_t ConvertThousandths(int32_t Thousandths, int32_t Largest) {
  const int32_t input = Thousandths < 0 ? 0 : (Thousandths > Largest ? Largest : Thousandths);
  const double factor = std::floor(input * 0.001 * 1024 + 0.5);
  return factor >= 65535.0 ? uint16_t{65535} : static_cast<uint16_t>(factor);
}
} // namespace

uint16_t convertAdditionalAspiration(int32_t Thousandths) { return ConvertThousandths(Thousandths, 65535); }
uint16_t convertAdditionalSpectralTilt(int32_t Thousandths) { return ConvertThousandths(Thousandths, 973); }
