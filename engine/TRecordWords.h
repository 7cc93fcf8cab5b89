#pragma once

#include <string>

#include "SignatureFacts.h"
#include "TFailure.h"
#include "TFlashRun.h"

// The record's words (plain English: the log's lines and the report) live
// with the operator's in words/, which sits above the engine. A program
// hands them in once at its start, before any run (HandRecordWords,
// words/RecordWords.h); the engine itself keeps facts only, and without
// them logs a fact's numbers.
struct TRecordWords {
  std::string (*Failure)(const TFailure&) = nullptr;
  std::string (*LeftOnModule)(TLeftOnModule) = nullptr;
  std::string (*Signature)(const TSignatureCheck&) = nullptr;
  std::string (*RunEnd)(TRunEnd) = nullptr;
};
void SetRecordWords(const TRecordWords& words);

std::string FailureRecordOf(const TFailure& failure);
std::string LeftOnModuleRecordOf(TLeftOnModule left);
std::string SignatureRecordOf(const TSignatureCheck& check);
std::string RunEndRecordOf(TRunEnd end);
