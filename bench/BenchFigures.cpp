/*
 * Adds up the counts of several tiles and takes the median of their times, which needs every
 * single time and not the tiles' own medians.
 */
#include "BenchFigures.h"

#include <algorithm>

void TBenchFigures::add(const TBenchFigures& other) {
  Programmed += other.Programmed;
  Declined += other.Declined;
  Failed += other.Failed;
  ProgrammedSeconds.insert(ProgrammedSeconds.end(), other.ProgrammedSeconds.begin(), other.ProgrammedSeconds.end());
}

std::optional<double> TBenchFigures::medianSeconds() const { return Median(ProgrammedSeconds); }

std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  const std::size_t middle = values.size() / 2;
  // Afterwards nothing before the middle is larger than it, so the lower middle is the maximum of
  // that front part: 4, 1, 3, 2 gives 3 and 2, hence 2.5.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
  return (lower + upper) / 2;
}
