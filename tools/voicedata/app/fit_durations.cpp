// voicedata_durations GROUP OUTFILE [-phones SET] [-tempo X] [NOTICE]
// Measures the phone durations of a grouped diphone voice, writes them as
// a duration information file for the multilingual duration module, reads
// it back through the module's reader, and keeps the source's notice
// beside it as OUTFILE.NOTICE. X (default 1) scales every duration: the
// diphones are spoken in careful nonsense words, slower than reading.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "mldur/duration_information.h"
#include "voicedata/data_files.h"
#include "voicedata/duration_model.h"

namespace {

// Options may stand anywhere among the positional words. Tempo is written only when "-tempo" is
// given, so the caller's value serves as the default, while Phones is always reset to the kal set.
bool ReadArguments(int argc, char** argv, std::vector<std::string>& Words, const aPhoneSet*& Phones, double& Tempo) {
  Phones = &KalPhoneSet();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-phones") == 0) {
      // The index is moved and checked before argv is read, so an option that ends the line is
      // refused.
      if (++i == argc || (Phones = FindPhoneSet(argv[i])) == nullptr) return false;
    } else if (std::strcmp(argv[i], "-tempo") == 0) {
      if (++i == argc) return false;
      const char* end = argv[i] + std::strlen(argv[i]);
      const auto [ptr, ec] = std::from_chars(argv[i], end, Tempo);
      // The whole word must be a number, so "1.5x" fails. The range test is negated rather than
      // reversed so that a NaN, which from_chars accepts, is refused too.
      if (ec != std::errc() || ptr != end || !(Tempo > 0.1 && Tempo <= 10.0)) return false;
    } else {
      Words.emplace_back(argv[i]);
    }
  }
  return Words.size() == 2 || Words.size() == 3;
}

std::string NoticePreface(const std::string& Group, double Tempo) {
  std::ostringstream out;
  out << "DERIVED DATA. The duration information file beside this notice was measured\n"
         "in the diphone voice "
      << Group
      << ":\neach phone's duration is the median of its halves in the voice's diphones\n"
         "(stressed vowels apart), times "
      << Tempo << ", with a stop's closure and burst split\nat a fixed share and phrase-final phones lengthened.\n";
  return out.str();
}

}  // namespace

// Returns 2 for a bad command line and 1 for any later failure.
int main(int argc, char** argv) {
  std::vector<std::string> words;
  const aPhoneSet* phones = nullptr;
  aDurationShape shape;
  if (!ReadArguments(argc, argv, words, phones, shape.tempo)) {
    std::cerr << "usage: voicedata_durations GROUP OUTFILE [-phones kal|italian] [-tempo X] [NOTICE]\n";
    return 2;
  }
  const std::string& group = words[0];
  const std::string& output = words[1];
  std::vector<uint8_t> bytes;
  aGroupFile file;
  // Preset for the case where reading fails, since only open fills in a message of its own.
  std::string error = "cannot be read";
  if (!ReadBytesFile(group, bytes) || !file.open(bytes.data(), bytes.size(), error)) {
    std::cerr << group << ": " << error << "\n";
    return 1;
  }
  const aPhoneDurations durations = MeasurePhoneDurations(file, *phones);
  // Diphones that did not read are reported but do not stop the run; only a voice with no measured
  // phone does.
  for (const std::string& problem : durations.problems) std::cerr << group << ": left out " << problem << "\n";
  if (durations.phones.empty()) {
    std::cerr << group << ": no phone could be measured\n";
    return 1;
  }
  const std::vector<uint8_t> information = DurationInformationFile(durations, *phones, shape);
  // Without a NOTICE argument the source is empty and the notice file holds the preface alone.
  if (!WriteBytesFile(output, information) ||
      !WriteNoticeFile(output + ".NOTICE", NoticePreface(group, shape.tempo), words.size() == 3 ? words[2] : "")) {
    std::cerr << output << ": cannot be written\n";
    return 1;
  }
  // The check reads the bytes in memory after they were written, so a refusal ends with 1 but
  // leaves the output on disk. The reader can refuse in two ways, by returning false or by
  // throwing.
  try {
    anMLDurationInformation check;
    if (!check.loadBytes(information.data(), information.size())) {
      std::cerr << output << ": the duration module's reader found no tree\n";
      return 1;
    }
  } catch (const anException& e) {
    std::cerr << output << ": the duration module's reader refused it: message " << e.message().messageNumber() << "\n";
    return 1;
  }
  std::printf("%s: %zu phones measured; ms plain/stressed:", output.c_str(), durations.phones.size());
  // The measured seconds are not yet scaled, so the tempo is applied here: 0.080 s at tempo 0.9
  // prints as 72. A phone without a stressed form shows 0 after the slash.
  for (const auto& [symbol, phone] : durations.phones)
    std::printf(" %c %.0f/%.0f", symbol, phone.seconds * 1000.0 * shape.tempo,
                phone.stressedSeconds * 1000.0 * shape.tempo);
  std::printf("\n");
  return 0;
}
