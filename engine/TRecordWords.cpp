#include "TRecordWords.h"

namespace {

TRecordWords gWords;

std::string Number(int value) { return std::to_string(value); }

}  // namespace

void SetRecordWords(const TRecordWords& words) { gWords = words; }

std::string FailureRecordOf(const TFailure& f) {
  if (gWords.Failure != nullptr) return gWords.Failure(f);
  return f.Kind == TFailureKind::None ? std::string() : Number(static_cast<int>(f.Kind)) + "/" + Number(Value(f.Step));
}

std::string LeftOnModuleRecordOf(TLeftOnModule left) {
  if (gWords.LeftOnModule != nullptr) return gWords.LeftOnModule(left);
  return left == TLeftOnModule::Untouched ? std::string() : Number(static_cast<int>(left));
}

std::string RunEndRecordOf(TRunEnd end) {
  if (gWords.RunEnd != nullptr) return gWords.RunEnd(end);
  return Number(static_cast<int>(end));
}

std::string SignatureRecordOf(const TSignatureCheck& c) {
  if (gWords.Signature != nullptr) return gWords.Signature(c);
  return Number(static_cast<int>(c.State)) + "/" + Number(static_cast<int>(c.Fault));
}
