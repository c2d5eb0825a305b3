#include "voicedata/voice_builder.h"

#include <cstring>

#include "reslpccs/synthesizer.h"
#include "voicedata/resampled_diphone.h"
#include "voicedata/unit_record.h"
#include "voicedata/voice_phones.h"

namespace {

constexpr uint16_t unitLevels = 1;  // lets the index reader see the byte order

void AppendLittle(std::vector<uint8_t>& Out, uint32_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out.push_back(static_cast<uint8_t>(Value >> (8 * i)));
}

void WriteHeader(std::vector<uint8_t>& Out, uint32_t Rate, uint16_t Order) {
  Out.clear();
  AppendLittle(Out, Rate, 4);
  AppendLittle(Out, Rate, 4);
  uint32_t scale;
  std::memcpy(&scale, &inventoryLevelScale, sizeof scale);
  AppendLittle(Out, scale, 4);
  AppendLittle(Out, Order, 4);
}

// A unit that joins the index only after the plain units: a cluster form
// (with its right set) or a fallback phone's unit (without one).
struct aLaterUnit {
  std::string symbols;
  std::string rightSet;
  aUnitPlace place;
};

}  // namespace

bool BuildVoiceFiles(const aGroupFile& Group, aVoiceFiles& Files, uint32_t Rate, const aPhoneSet& Phones) {
  Files = aVoiceFiles();
  std::vector<aLaterUnit> clusters, fallbacks;
  std::vector<uint16_t> words;
  aGroupDiphone read, moved;
  aDiphoneResampler resampler(Rate);
  for (size_t i = 0; i < Group.entries().size(); ++i) {
    const std::string& name = Group.entries()[i].name;
    const aVoicePhone *left = nullptr, *right = nullptr;
    bool cluster = false;
    std::string error;
    if (!SplitDiphoneName(Phones, name, left, right, cluster)) {
      Files.problems.push_back(name + ": not two known phones");
      continue;
    }
    if (!Group.readDiphone(i, read, error) ||
        (Rate != 0 && read.samplingRate != Rate && !resampler.resample(read, moved, error))) {
      Files.problems.push_back(name + ": " + error);
      continue;
    }
    const aGroupDiphone& diphone = Rate != 0 && read.samplingRate != Rate ? moved : read;
    if (Files.unitCount == 0) {
      Files.samplingRate = diphone.samplingRate;
      Files.order = diphone.order;
      WriteHeader(Files.inventory, Files.samplingRate, Files.order);
    } else if (diphone.samplingRate != Files.samplingRate || diphone.order != Files.order) {
      Files.problems.push_back(name + ": sampling rate or filter order differs from the first unit's");
      continue;
    }
    aUnitPlan plan;
    plan.leftUnvoiced = left->unvoiced;
    plan.rightUnvoiced = right->unvoiced;
    plan.rightClosure = right->stop;
    plan.leftRelease = left->stop;
    plan.levelFactor = inventoryLevelScale * aResLPCSynthesisParameters::levelFactorPerScale;
    aUnitStatistics statistics;
    if (!BuildUnitRecord(diphone, plan, words, statistics, error)) {
      Files.problems.push_back(name + ": " + error);
      continue;
    }
    const aUnitPlace place{static_cast<uint32_t>(Files.inventory.size()), static_cast<uint16_t>(diphone.frameCount()),
                           unitLevels};
    for (uint16_t w : words) AppendLittle(Files.inventory, w, 2);
    ++Files.unitCount;
    if (statistics.worstResponseDb > Files.worstResponseDb) Files.worstResponseDb = statistics.worstResponseDb;
    for (char l : left->symbols)
      for (char r : right->symbols) {
        const std::string symbols{l, r};
        if (left->fallback || right->fallback) {
          fallbacks.push_back(aLaterUnit{symbols, std::string(), place});
          continue;
        }
        if (!cluster) {
          Files.index.addUnit(symbols, place);
          continue;
        }
        std::string set(Phones.clusterVowels);
        if (left->name == "s" && right->stop) set += "rlwy";
        clusters.push_back(aLaterUnit{symbols, set, place});
      }
  }
  // Variants join their plain units once all of those are known; a cluster
  // or fallback unit whose plain unit is missing stands in for it.
  for (const aLaterUnit& f : fallbacks)
    if (!Files.index.hasUnit(f.symbols)) Files.index.addUnit(f.symbols, f.place);
  // A cluster was recorded inside a word: across a word boundary the plain
  // unit serves ("that ran" was heard as "that track").
  for (const aLaterUnit& c : clusters)
    if (!Files.index.hasUnit(c.symbols)) {
      Files.index.addUnit(c.symbols, c.place);
    } else {
      Files.index.addRightVariant(c.symbols, c.rightSet, c.place);
      if (Phones.wordBoundary != 0) Files.index.addAcrossBoundary(c.symbols, Phones.wordBoundary);
    }
  return Files.unitCount > 0;
}
