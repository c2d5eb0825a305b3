/*
 * Estimates how long each phone lasts by cutting diphones at their middle frame and pooling the
 * pieces per phoneme symbol. The part before the cut is the second half of the left phone, the
 * part after it the first half of the right one. Medians of the two pools are then added,
 * separately for plain and stressed forms.
 */
#include "voicedata/duration_fit.h"

#include <algorithm>

namespace {

// Halves of one form of one phone.
struct aHalves {
  std::vector<double> first, second;
};

struct aPhoneHalves {
  aHalves plain, stressed;
  aHalves& form(const aVoicePhone& Phone) { return Phone.fallback ? stressed : plain; }
};

double Sum(aHalves& Halves) {
  // Half a phone is no duration: 0.0 tells the caller that this form was not measured.
  if (Halves.first.empty() || Halves.second.empty()) return 0.0;
  return Median(Halves.first) + Median(Halves.second);
}

bool IsSilence(const aVoicePhone& Phone) { return Phone.symbols == "*"; }

}  // namespace

// Reorders Values. For 4, 1, 3, 2 the upper middle is 3 and the largest value before it 2, giving
// 2.5.
double Median(std::vector<double>& Values) {
  if (Values.empty()) return 0.0;
  const size_t middle = Values.size() / 2;
  std::nth_element(Values.begin(), Values.begin() + long(middle), Values.end());
  const double upper = Values[middle];
  if (Values.size() % 2 == 1) return upper;
  return (*std::max_element(Values.begin(), Values.begin() + long(middle)) + upper) / 2.0;
}

aPhoneDurations MeasurePhoneDurations(const aGroupFile& Group, const aPhoneSet& Phones) {
  aPhoneDurations result;
  std::map<char, aPhoneHalves> halves;
  aGroupDiphone diphone;
  for (size_t i = 0; i < Group.entries().size(); ++i) {
    const aVoicePhone *left = nullptr, *right = nullptr;
    bool cluster = false;
    if (!SplitDiphoneName(Phones, Group.entries()[i].name, left, right, cluster) || cluster) continue;
    if (IsSilence(*left) || IsSilence(*right) || left->symbols.size() != 1 || right->symbols.size() != 1) continue;
    std::string error;
    if (!Group.readDiphone(i, diphone, error)) {
      result.problems.push_back(Group.entries()[i].name + ": " + error);
      continue;
    }
    if (diphone.times.empty() || diphone.midFrame >= diphone.times.size()) continue;
    const double boundary = diphone.times[diphone.midFrame], end = diphone.times.back();
    if (boundary <= 0.0 || end <= boundary) continue;
    halves[left->symbols[0]].form(*left).second.push_back(boundary);
    halves[right->symbols[0]].form(*right).first.push_back(end - boundary);
  }
  for (auto& [symbol, phone] : halves) {
    aMeasuredPhone measured;
    measured.halves = phone.plain.first.size() + phone.plain.second.size() + phone.stressed.first.size() +
                      phone.stressed.second.size();
    measured.seconds = Sum(phone.plain);
    measured.stressedSeconds = Sum(phone.stressed);
    // A symbol measured only in its stressed form is left out, since its plain duration is 0.
    if (measured.seconds > 0.0) result.phones[symbol] = measured;
  }
  return result;
}
