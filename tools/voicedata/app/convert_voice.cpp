// voicedata_convert GROUP OUTDIR NAME [NOTICE]
// Converts a grouped residual-LPC diphone file into NAME.inv (residual-LPC
// inventory), NAME.ndx and NAME.ctx (unit index and contexts) in OUTDIR,
// reads them back through the engine's readers, and keeps the source's
// notice beside them as NAME.NOTICE, marked as converted.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "voicedata/voice_builder.h"
#include "voicedata/voice_check.h"

namespace {

bool WriteFile(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  return bool(out);
}

bool WriteNotice(const std::string& Path, const std::string& Source, const std::string& Group) {
  std::ofstream out(Path, std::ios::trunc);
  out << "CONVERTED DATA. The files beside this notice were converted from " << Group
      << "\ninto this engine's residual-LPC inventory, unit index and context formats\n"
         "(diphone names mapped to the engine's phoneme symbols, coefficients turned\n"
         "into line spectral frequency codes, residuals decoded to 16-bit samples).\n"
         "The original notice follows unchanged.\n\n";
  if (!Source.empty()) {
    std::ifstream in(Source);
    if (!in) return false;
    out << in.rdbuf();
  }
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: voicedata_convert GROUP OUTDIR NAME [NOTICE]\n";
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const std::string group = argv[1], folder = argv[2], name = argv[3], notice = argc == 5 ? argv[4] : "";
  std::ifstream in(group, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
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
  const bool built = BuildVoiceFiles(file, voice);
  for (const std::string& problem : voice.problems) std::cerr << group << ": left out " << problem << "\n";
  if (!built) {
    std::cerr << group << ": no unit could be converted\n";
    return 1;
  }
  const std::string base = folder + "/" + name;
  if (!WriteFile(base + ".inv", voice.inventory) || !WriteFile(base + ".ndx", voice.index.indexFile()) ||
      !WriteFile(base + ".ctx", voice.index.contextFile()) || !WriteNotice(base + ".NOTICE", notice, group)) {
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
