/*
 * Fills one table with the functions that word the record and installs it in a single call.
 */
#include "RecordWords.h"

#include "FailureWords.h"
#include "TRecordWords.h"
#include "SignatureWords.h"

void HandRecordWords() {
  TRecordWords words;
  words.Failure = FailureRecord;
  words.LeftOnModule = LeftOnModuleRecord;
  words.Signature = SignatureRecord;
  words.RunEnd = RunEndRecord;
  SetRecordWords(words);
}
