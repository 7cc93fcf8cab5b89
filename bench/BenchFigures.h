#pragma once

#include <optional>
#include <vector>

// What a bench keeps of its modules: how many were programmed, declined as
// not newer and failed, and how long a programmed module took.
struct TBenchFigures {
  unsigned Programmed = 0, Declined = 0, Failed = 0;
  std::vector<double> ProgrammedSeconds;

  void add(const TBenchFigures& other);
  // The median time of a programmed module; none before the first.
  std::optional<double> medianSeconds() const;
};

std::optional<double> Median(std::vector<double> values);
