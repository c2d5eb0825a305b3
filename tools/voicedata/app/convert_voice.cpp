// voicedata_convert GROUP OUTDIR NAME [-rate HZ] [-phones SET] [NOTICE]
// Converts a grouped residual-LPC diphone file into NAME.inv (residual-LPC
// inventory), NAME.ndx and NAME.ctx (unit index and contexts) in OUTDIR,
// reads them back through the engine's readers, and keeps the source's
// notice beside them as NAME.NOTICE, marked as converted. With -rate the
// diphones are resampled to HZ and analysed again; without it they keep
// the group's rate. SET names the voice's phone set: "kal" (the default)
// or "italian".
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "voicedata/data_files.h"
#include "voicedata/voice_builder.h"
#include "voicedata/voice_check.h"

namespace {

std::string NoticePreface(const std::string& Group, uint32_t Rate) {
  std::ostringstream out;
  out << "CONVERTED DATA. The files beside this notice were converted from " << Group
      << "\ninto this engine's residual-LPC inventory, unit index and context formats\n"
         "(diphone names mapped to the engine's phoneme symbols, coefficients turned\n"
         "into line spectral frequency codes, residuals decoded to 16-bit samples).\n";
  if (Rate != 0)
    out << "Each diphone's speech was rebuilt, resampled to " << Rate
        << " Hz and analysed again\ninto new filters and residuals.\n";
  return out.str();
}

// The words after the program name: the positional ones, the rate of
// "-rate HZ" (0 when not given) and the phone set of "-phones SET"; false
// when they are not a command line.
bool ReadArguments(int argc, char** argv, std::vector<std::string>& Words, uint32_t& Rate, const aPhoneSet*& Phones) {
  Rate = 0;
  Phones = &KalPhoneSet();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-phones") == 0) {
      if (++i == argc || (Phones = FindPhoneSet(argv[i])) == nullptr) return false;
      continue;
    }
    if (std::strcmp(argv[i], "-rate") != 0) {
      Words.emplace_back(argv[i]);
      continue;
    }
    if (++i == argc) return false;
    const char* end = argv[i] + std::strlen(argv[i]);
    const auto [ptr, ec] = std::from_chars(argv[i], end, Rate);
    if (ec != std::errc() || ptr != end || Rate < 4000 || Rate > 48000) return false;
  }
  return Words.size() == 3 || Words.size() == 4;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  uint32_t rate = 0;
  const aPhoneSet* phones = nullptr;
  if (!ReadArguments(argc, argv, words, rate, phones)) {
    std::cerr << "usage: voicedata_convert GROUP OUTDIR NAME [-rate HZ] [-phones kal|italian] [NOTICE]"
                 "  (HZ from 4000 to 48000)\n";
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const std::string group = words[0], folder = words[1], name = words[2], notice = words.size() == 4 ? words[3] : "";
  std::vector<uint8_t> bytes;
  if (!ReadBytesFile(group, bytes)) {
    std::cerr << group << ": cannot be read\n";
    return 1;
  }
  aGroupFile file;
  std::string error;
  if (!file.open(bytes.data(), bytes.size(), error)) {
    std::cerr << group << ": " << error << "\n";
    return 1;
  }
  aVoiceFiles voice;
  const bool built = BuildVoiceFiles(file, voice, rate, *phones);
  for (const std::string& problem : voice.problems) std::cerr << group << ": left out " << problem << "\n";
  if (!built) {
    std::cerr << group << ": no unit could be converted\n";
    return 1;
  }
  const std::string base = folder + "/" + name;
  if (!WriteBytesFile(base + ".inv", voice.inventory) || !WriteBytesFile(base + ".ndx", voice.index.indexFile()) ||
      !WriteBytesFile(base + ".ctx", voice.index.contextFile()) || !WriteNoticeFile(base + ".NOTICE", NoticePreface(group, rate), notice)) {
    std::cerr << base << ": cannot be written\n";
    return 1;
  }
  if (const std::string refused = CheckVoiceFiles(base + ".inv", base + ".ndx", base + ".ctx"); !refused.empty()) {
    std::cerr << base << ": " << refused << "\n";
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%s: %zu units of %zu diphones, %zu unit names, %u Hz, order %u, worst LSF response error %.4f dB, %.1f s\n",
              base.c_str(), voice.unitCount, file.entries().size(), voice.index.unitCount(), voice.samplingRate,
              unsigned(voice.order), voice.worstResponseDb, seconds);
  return 0;
}
