/*
 * Hands the built-in package to the resource registry and scans a copy for its version.
 */
#include "RcDane.h"
#include "Resources.h"
#include "UFlasher.h"

void RegisterBuiltinPackage() { RegisterResource("RC_DANE", RcDaneBytes()); }

std::string BuiltinPackageVersion() {
  const auto bytes = RcDaneBytes();
  return ScanPackage(TBytes(bytes.begin(), bytes.end())).Version;
}
