#pragma once

#include <initializer_list>
#include <string>

#include "ModuleIdent.h"
#include "StepTable.h"

// The operator's words of both front ends, from one catalogue: the Polish
// texts are the source, and another language is their translation where the
// program is built with Qt (Language.h chooses it). The engine hands over
// facts only; what the operator reads is worded here.

// A text of the catalogue in the language the program runs in (UTF-8).
std::string Tr(const char* context, const char* source);
// The text with the values in place of %1, %2 ...
std::string FillList(std::string text, std::initializer_list<std::string> values);
template <class... T>
std::string Fill(std::string text, const T&... values) {
  return FillList(std::move(text), {std::string(values)...});
}

// The system's own words (an error's text, in the system's language) set
// apart from the operator's sentence they follow: named as the system's and
// quoted.
std::string SystemSays(const std::string& words);

// The text as a sentence's start: its first letter a capital (the
// catalogue's texts begin with a small letter where they also stand
// after a program's name).
std::string SentenceStart(std::string text);
// The step panel's caption; empty for None and Current.
std::string PanelCaption(TPanel panel);
// The erase panel's caption once the erase was acknowledged.
std::string EraseDoneCaption();
// The write panel's caption with the share written.
std::string WritingDone(int percent);
// What a broken off or failed run puts in front of the step's caption.
std::string BrokenPrefix();
std::string ErrorPrefix();
// The window's title (and the command line's first line) for a package.
std::string ProgramTitle(const std::string& packageVersion);
// Whether to break off a run that has begun (both windows, the bench's
// tiles included); LF separates its lines.
std::string BreakQuestion();
// The version question; CR separates its lines.
std::string VersionQuestion(const TJudgement& judgement);
