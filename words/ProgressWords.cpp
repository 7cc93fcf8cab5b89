/*
 * Words the time left as minutes and two-digit seconds, and the address being scanned as a count
 * from 1.
 */
#include "ProgressWords.h"

#include "StepTable.h"
#include "Words.h"

std::string TimeLeftText(std::int64_t seconds) {
  // A negative estimate shows as 0:00; 65 seconds give 1 and 5, padded to 1:05.
  if (seconds < 0) seconds = 0;
  const std::int64_t s = seconds % 60;
  return Fill(Tr("Cli", "zostało %1"), std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s));
}

std::string ScanAddressText(std::uint8_t address, bool loader) {
  // Address 2 is shown as 3.
  const std::string at = std::to_string(address + 1), of = std::to_string(kModuleAddresses);
  return loader ? Fill(Tr("Progress", "loader: adres %1 z %2"), at, of) : Fill(Tr("Progress", "adres %1 z %2"), at, of);
}
