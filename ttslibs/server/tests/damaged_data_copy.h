#pragma once
// Copies of the voice's data made of links to the build's files, one of
// them damaged, with a set-up file naming them; and what the engine tests
// over such copies send and wait for.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "default_voice_client.h"
#include "tts_run_on_files.h"

namespace damagedData {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An open of the set-up file at the rate of the 16 kHz voice it names, on
// a channel of the model given (in-line by default).
inline aPackageBytes OpenAtVoiceRate(uint16_t packetId, const std::string &setupFile, uint8_t Model = 1) {
  return OpenRequestPackage(aChannelOpenPacket(0, 0, packetId, 4, Linear16Format(16000), Model, 2, 1,
                                               aSpeakerParameterBlock(), setupFile.c_str()));
}

// A device is a link to /dev/zero: bytes without end. Padded: whole, with
// a few bytes after its end that fill no record.
enum aDamage { emptied, truncated, zeroed, junk, folder, fifo, swapped, deviceLink, padded };
inline const char *DamageName(aDamage d) {
  static const char *names[] = {"empty", "truncated", "zeroed", "junk", "folder", "pipe", "swapped", "device", "padded"};
  return names[d];
}

// The shipped chains a damaged copy is made for: English, e-mail read by
// the English chain, Italian.
enum aKit { english, email, italian };
inline const char *KitName(aKit k) {
  static const char *names[] = {"english", "email", "italian"};
  return names[k];
}

// The data a channel of the kit reads, as the build made it.
struct aVoiceData {
  explicit aVoiceData(aKit Kit = english) : kit(Kit) {}
  aKit kit;
  std::string language() const { return kit == italian ? "itaits" : "engusg"; }
  std::string languages() const { return std::string(TTS_BINARY_DIR) + "/data/languages/" + language(); }
  std::string voices() const { return std::string(TTS_BINARY_DIR) + "/data/voices"; }
  // The voice at the 16 kHz the opens ask for, and its rule file.
  std::string voice(const std::string &Kilohertz = "16") const {
    return kit == italian ? "lp" + Kilohertz + "ititf" : "kal" + Kilohertz + "usenm";
  }
  std::string rules() const { return kit == italian ? "ititsubs.rules" : "kal16usenm.rules"; }
};

// A copy of the kit's data made of links to the real files, but for one
// file, which is damaged; and a set-up file naming it, as the shipped one of
// its chain does.
class aDamagedCopy {
public:
  aDamagedCopy(const fs::path &Root, const aVoiceData &Data) : root(Root), data(Data) {
    link(Data.languages(), root / "kit");
    link(Data.voices(), root / "voices");
    link(Data.languages(), root / "source");
    link(Data.languages() + "/intonation", root / "source/intonation");
    std::ofstream setup(setupFile());
    const std::string voice = (root / "voices" / Data.voice()).string();
    if (Data.kit == email) {
      for (const char *folder : {"", "/rules", "/dict"})
        link(Data.languages() + "/emupp" + folder, root / ("emupp" + std::string(folder)));
      setup << "emupp emupp -americanenglish -fsmbase " << (root / "emupp/rules").string() << " -dictdir "
            << (root / "emupp/dict").string() << " -params " << (root / "emupp/params.txt").string() << "\n";
    }
    if (Data.kit == italian)
      setup << "frontend fslmlfrend -italian -femalevoice -dd " << (root / "kit").string() << "\nduration duration -i "
            << voice << ".dur\n";
    else
      setup << "frontend vezudeza -americanenglish -dd " << (root / "kit").string() << "\nduration dur\n";
    setup << "intonation intonation -directory " << (root / "source/intonation").string() << " -parameters "
          << (root / "source/intonation/nnparams").string() << "\n"
          << "getaie getaie -i " << voice << ".ndx -c " << voice << ".ctx -s " << (root / "source" / Data.rules()).string()
          << "\n"
          // The inventory picked by the rate, as the shipped files pick it:
          // a broken one beside the other rates' whole ones is named as broken.
          << "reslpccs reslpccs " << (Data.kit == italian ? "-gain 0.4" : "-zeromean") << " -i "
          << (root / "voices" / Data.voice("${QVOX_FREQUENCY_SUFFIX}")).string() << ".inv\n";
  }

  // The linked files the channel may read, relative to the copy's root: the
  // kit and source folders are one folder of the build tree, the voices
  // folder holds every voice; an e-mail copy's own files are the
  // preprocessor's.
  std::vector<fs::path> files() const {
    std::vector<fs::path> found;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_symlink()) continue;
      const fs::path relative = entry.path().lexically_relative(root);
      const std::string folder = relative.parent_path().string(), name = relative.filename().string();
      const bool emupp = folder.rfind("emupp", 0) == 0;
      const bool read = name.find(".NOTICE") == std::string::npos &&
                        (data.kit == email ? emupp
                         : folder == "kit" ? name != data.rules()
                         : folder == "source" ? name == data.rules()
                         : folder == "voices" ? name.rfind(data.voice() + ".", 0) == 0
                                              : true);
      if (read) found.push_back(relative);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // Replaces the link Relative by a damaged copy of its file; empty when a
  // swap finds no other file of the kind.
  std::string damage(const fs::path &Relative, aDamage Damage) const {
    const fs::path at = root / Relative;
    const fs::path real = fs::read_symlink(at);
    if (Damage == swapped) {
      const fs::path other = OtherOfTheKind(real);
      if (other.empty()) return {};
      fs::remove(at);
      fs::create_symlink(other, at);
      return at.string();
    }
    const auto size = fs::file_size(real);
    std::string bytes;
    if (Damage == truncated || Damage == junk || Damage == zeroed || Damage == padded) {
      std::ifstream in(real, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(at);
    if (Damage == folder) {
      fs::create_directory(at);
    } else if (Damage == fifo) {
      EXPECT_EQ(::mkfifo(at.c_str(), 0600), 0);
    } else if (Damage == deviceLink) {
      fs::create_symlink("/dev/zero", at);
    } else {
      if (Damage == truncated) bytes.resize(size > 16 ? size - size / 3 : 0);
      if (Damage == zeroed) bytes.assign(size, '\0');
      if (Damage == padded) bytes += std::string("\x01\x02\x03\x04\x05\x06\x07", 7);
      if (Damage == junk) {
        std::mt19937 random(static_cast<unsigned>(size));
        for (char &c : bytes) c = static_cast<char>(random());
      }
      std::ofstream(at, std::ios::binary) << bytes;
    }
    return at.string();
  }

  // Puts a file of its own in place of the link Relative, with the linked
  // file's bytes, for a test to change in place; its path.
  std::string own(const fs::path &Relative) const {
    const fs::path at = root / Relative;
    const fs::path real = fs::read_symlink(at);
    fs::remove(at);
    fs::copy_file(real, at);
    return at.string();
  }

  // An e-mail set-up file's name ends in "me.chn", as the shipped ones do.
  std::string setupFile() const { return root.string() + (data.kit == email ? "me.chn" : ".chn"); }

private:
  // Another file of the build's data with the same extension and other
  // bytes: the first in name order, or none.
  static fs::path OtherOfTheKind(const fs::path &File) {
    std::vector<fs::path> kind;
    for (const auto &entry : fs::recursive_directory_iterator(std::string(TTS_BINARY_DIR) + "/data"))
      if (entry.is_regular_file() && entry.path().extension() == File.extension() && !File.extension().empty() &&
          fs::absolute(entry.path()) != fs::absolute(File))
        kind.push_back(fs::absolute(entry.path()));
    std::sort(kind.begin(), kind.end());
    const auto bytes = [](const fs::path &Path) {
      std::ifstream in(Path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string own = bytes(File);
    for (const fs::path &other : kind)
      if (bytes(other) != own) return other;
    return {};
  }

  static void link(const fs::path &From, const fs::path &To) {
    fs::create_directories(To);
    for (const auto &entry : fs::directory_iterator(From))
      if (entry.is_regular_file()) fs::create_symlink(fs::absolute(entry.path()), To / entry.path().filename());
  }
  fs::path root;
  aVoiceData data;
};

// The reply to the request with this packet id, or null within the limit.
inline const aDecodedPackage *WaitForReply(aTTSProcess &Engine, uint16_t PacketId, std::vector<aDecodedPackage> &Replies,
                                    std::chrono::milliseconds Limit) {
  const auto deadline = std::chrono::steady_clock::now() + Limit;
  for (size_t seen = 1;; ++seen) {
    const std::vector<uint8_t> &bytes = Engine.soFar().output;
    Replies.clear();
    size_t used = 0;
    for (size_t whole = WholePackageCount(bytes); Replies.size() < whole;) Replies.push_back(DecodePackageAt(bytes, used));
    for (const aDecodedPackage &reply : Replies)
      if (reply.referenceId() == PacketId) return &reply;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Engine.waitForPackages(Replies.size() + 1, left)) return nullptr;
  }
}

// The speech of one text on an open channel: its samples, once its end of
// speech came within the limit. AtFirstSamples runs once the first came.
inline std::optional<std::vector<uint8_t>> SpeechOf(aTTSProcess &Engine, uint16_t Channel, const std::string &Text,
                                                    uint16_t PacketId, std::chrono::milliseconds Limit = 60s,
                                                    const std::function<void()> &AtFirstSamples = {}) {
  if (!Engine.send(TextPackage(Channel, Text, PacketId))) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + Limit;
  std::vector<uint8_t> samples;
  size_t decoded = 0, used = 0; // whole packages and their bytes taken so far
  for (;;) {
    const std::vector<uint8_t> &bytes = Engine.soFar().output;
    for (const size_t whole = WholePackageCount(bytes); decoded < whole; ++decoded) {
      const aDecodedPackage reply = DecodePackageAt(bytes, used);
      if (reply.type() != waveSyntPacketType || reply.referenceId() != PacketId) continue;
      if (samples.empty() && AtFirstSamples) AtFirstSamples();
      samples.insert(samples.end(), reply.data.begin(), reply.data.end());
      if ((GetU16(reply.body.data() + 8) & endOfSpeechBoundary) != 0) return samples;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Engine.waitForPackages(decoded + 1, left)) return std::nullopt;
  }
}

} // namespace damagedData
