// What the value controls share: rounding reals to their units, the
// image of a pitch line, and the print frame: the label line, the base
// fields three blanks deeper, one line per own field, the closing line.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include "common/controls/speech_control.h"

// floor(real x unit + 0.5), the unit a 32-bit real.
inline uint16_t Scaled(double value, float unit) {
  // A vocal-tract factor above 65.535 does not fit: it takes the largest value.
  const double scaled = std::floor(value * static_cast<double>(unit) + 0.5);
  return scaled >= 65535.0 ? uint16_t{65535} : scaled <= 0.0 ? uint16_t{0} : static_cast<uint16_t>(scaled);
}

inline std::string LineImage(uint16_t line) {
  std::ostringstream out;
  out << line << " (" << static_cast<float>(line / 102.4f) << "Hz)";
  return out.str();
}

// The frame of every control here: heading, the base fields, own fields.
class aControlPrint {
 public:
  aControlPrint(std::ostream& stream, const std::string& indentation, const aSpeechControl& control,
                const std::string& address, const char* label)
      : stream(stream), indentation(indentation), inner(indentation + "   "), address(address),
        label(label) {
    stream << indentation << label << address << " {\n";
    control.aSpeechControl::print(stream, inner, false);
  }
  ~aControlPrint() {
    // The label in lower case; "H- time fraction" and "H* legs ratio" keep their capital.
    std::string closing = label;
    const bool keepCapital = closing[0] == 'H' && !std::isalpha(static_cast<unsigned char>(closing[1]));
    for (std::size_t i = keepCapital ? 1 : 0; i < closing.size(); ++i)
      closing[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(closing[i])));
    stream << indentation << "} // end " << closing << address << '\n';
  }
  aControlPrint& field(const char* name, const std::string& value) {
    stream << inner << name << " is " << value << ";\n";
    return *this;
  }

 private:
  std::ostream& stream;
  const std::string indentation;
  const std::string inner;
  const std::string address;
  const char* label;
};

inline std::string RealText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

