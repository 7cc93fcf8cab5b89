#pragma once

#include <initializer_list>
#include <string>

#include "ModuleIdent.h"
#include "StepTable.h"
#include "PackageFacts.h"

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
// The version question; CR separates its lines.
std::string VersionQuestion(const TJudgement& judgement);
// What the operator is told of a refused package, before the file's name
// and the loader's reason; empty where the program ends without a word of
// its own (a package for another device).
std::string PackageRefusal(TRefusedAs why);
// What was found wrong with a refused package, or why it cannot be read;
// empty where there is nothing to add (no built-in package).
std::string PackageRefusalDetail(const TPackageRefusal& refusal);
// What the signature check found, for the run's first line: verified, not
// checked (no trusted key), or written without it (--allow-unsigned); empty
// where there is nothing to tell (the built-in package, no key and no
// signature).
std::string SignatureLine(const TSignatureCheck& check);
// Why a signature did not pass: the key id found, the ones trusted.
std::string SignatureRefusalDetail(const TSignatureCheck& check);
