#pragma once

#include <initializer_list>
#include <span>
#include <string>

// Every fact the program tells has two voices, kept side by side in one row
// of its table in words/: the operator's (the Polish source of the
// catalogue, translated into the language the program runs in) and the
// record's (plain English for the log and the report, never translated:
// scripts and people far from the bench read it). Both fill the same values.

// Marks a row's operator text for lupdate (an alias of QT_TRANSLATE_NOOP,
// scripts/translations.sh) without needing Qt's headers.
#define VORN_NOOP(context, text) text

struct TVoices {
  const char* Context = nullptr;
  const char* Operator = nullptr;  // nullptr: the operator is told nothing
  const char* Record = nullptr;    // nullptr: the record keeps nothing
};

enum class TVoice { Operator, Record };

// The row's text in that voice with the values in place of %1, %2 ...;
// empty where the voice has no text.
std::string Say(const TVoices& voices, TVoice voice, std::initializer_list<std::string> values = {});

// The row of a table whose `key` is `value`; the first row where none is
// (the tables' test holds every value to a row).
template <class TRow, class TKey>
const TRow& RowOf(std::span<const TRow> rows, TKey TRow::*key, TKey value) {
  for (const TRow& row : rows)
    if (row.*key == value) return row;
  return rows.front();
}
