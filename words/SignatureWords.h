#pragma once

#include <span>
#include <string>

#include "SignatureFacts.h"
#include "Voices.h"

// What a package's signature check found, in both voices: the operator's
// (both front ends and the package tool) and the record's (the log, the
// report and the package tool's English), worded from the checker's facts.

// One row per fault: its few words as a key file's or a signature file's
// reason (Short), and the refusal it makes (Refused; empty for the faults
// only a key file or a detail has).
struct TSignatureFaultRow {
  TSignatureFault Fault;
  TVoices Short;
  TVoices Refused;
};
std::span<const TSignatureFaultRow> SignatureFaultRows();

// One row per state: what the run's first line tells of the check.
struct TSignatureStateRow {
  TSignatureState State;
  TVoices Words;
};
std::span<const TSignatureStateRow> SignatureStateRows();

// One row per layout fault: the detail of a file whose lines or bytes are
// not the format's. Values: the count found, the count the format has.
struct TLayoutRow {
  TLayoutFault Layout;
  TVoices Words;
};
std::span<const TLayoutRow> LayoutRows();

// What the signature check found, for the run's first line: verified, not
// checked (no trusted key), or written without it (--allow-unsigned); empty
// where there is nothing to tell (the built-in package, no key and no
// signature).
std::string SignatureLine(const TSignatureCheck& check);
// Why a signature did not pass: the key id found, the ones trusted.
std::string SignatureRefusalDetail(const TSignatureCheck& check);
// The check as the log, the report and the package tool keep it:
// "signature verified: key 6E1B..., trusted comment "VORN 1.06"".
std::string SignatureRecord(const TSignatureCheck& check);
// A fault's few words in the record: "cannot be read", and its detail:
// "3 lines where 4 belong", the system's words.
std::string SignatureFaultRecord(TSignatureFault fault);
std::string SignatureDetailRecord(const TFaultDetail& detail);
