#include "core/weight_random.h"

#include "platform/random.h"
#include "platform/world.h"

namespace hc {

std::map<int, Section>& WeightRandom::valueSectionDic() {
  static std::map<int, Section> sections;
  return sections;
}

Random& WeightRandom::Source() {
  if (World* w = World::Current()) return w->random();
  static Random fallback;  // tools that draw without a running world
  return fallback;
}

void WeightRandom::Init(const std::vector<float>& weightArray) {
  auto& sections = valueSectionDic();
  sections.clear();
  float sum = 0;
  for (size_t i = 0; i < weightArray.size(); ++i) {
    Section s{sum, sum + weightArray[i]};
    sum = s.maxValue;
    sections[static_cast<int>(i)] = s;
  }
}

int WeightRandom::GetRandomType(float randmomValue) {
  for (const auto& [index, section] : valueSectionDic())
    if (section.maxValue > randmomValue) return index;
  return -1;
}

int WeightRandom::GetWeigtRandom(const std::vector<float>& weightArray) {
  Init(weightArray);
  return GetRandomType(Source().Range(0.0f, 1.0f));
}

int WeightRandom::GetWeigtRandom(const std::vector<int>& weightArray) {
  long long sum = 0;
  for (int w : weightArray) sum += w;
  // Weights summing to 0 give empty sections: the draw still happens (a seeded run stays the same run)
  // and falls past them all, so the result is -1.
  std::vector<float> shares;
  shares.reserve(weightArray.size());
  for (int w : weightArray) shares.push_back(sum == 0 ? 0.0f : static_cast<float>(w) / static_cast<float>(sum));
  return GetWeigtRandom(shares);
}

int WeightRandom::GetRandomRangeExporet(int exportNumber, int minNumber, int maxNumber) {
  Random& random = Source();
  int draw = random.Range(minNumber, maxNumber);
  if (static_cast<long long>(maxNumber) - minNumber < 2) return -1;
  while (draw == exportNumber) draw = random.Range(minNumber, maxNumber);
  return draw;
}

}  // namespace hc
