#pragma once

#include "RecordWords.h"

// The engine's log lines and a run's outcome tell failures and breaks in
// the record's words, which every program hands in at its start: so does a
// test that reads them.
inline const bool kRecordWordsHanded = (HandRecordWords(), true);
