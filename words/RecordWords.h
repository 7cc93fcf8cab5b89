#pragma once

// Hands the record's words of words/ to the engine, whose log lines and
// run outcomes tell failures, breaks and signature checks in them. Once,
// at a program's start, before its first run.
void HandRecordWords();
