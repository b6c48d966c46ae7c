#pragma once
// Weighted random choice: an index drawn with the probabilities of a weight table, and a whole number
// from a range that avoids one value. Draws use the running world's random source.
#include <map>
#include <vector>

namespace hc {

class Random;

struct Section {
  float minValue = 0;
  float maxValue = 0;
};

class WeightRandom {
 public:
  // Index i with probability weightArray[i]; -1 when the weights sum to less than 1 and the draw falls
  // past them. A weight of 0 is never chosen.
  static int GetWeigtRandom(const std::vector<float>& weightArray);
  // The same with each weight divided by the sum of all; a sum of 0 always gives -1.
  static int GetWeigtRandom(const std::vector<int>& weightArray);
  // A whole number in [minNumber, maxNumber) other than exportNumber; -1 when the range holds fewer than 2.
  static int GetRandomRangeExporet(int exportNumber, int minNumber, int maxNumber);

  // The two steps of a weighted draw: the cumulative sections, then the section a value falls in.
  static void Init(const std::vector<float>& weightArray);
  static int GetRandomType(float randmomValue);

 private:
  static Random& Source();
  // Shared by every draw and rebuilt by each, so draws must not interleave (they all run on the main thread).
  static std::map<int, Section>& valueSectionDic();
};

}  // namespace hc
