#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SignatureFacts.h"

// Checks the package `bytes`, read from `packageFile`, against its detached
// minisign signature and the keys `trust` names. With no trusted key
// nothing is refused (a present signature is only told); with one, a
// package passes only when a trusted key made its signature, its trusted
// comment included.
TSignatureCheck CheckSignature(const std::vector<std::uint8_t>& bytes, const std::string& packageFile,
                               const TTrust& trust);

// Every file the check of a package read from `packageFile` reads: its
// signature, the keys named and whatever the key folders hold.
std::vector<std::string> FilesTheCheckReads(const std::string& packageFile, const TTrust& trust);
