#pragma once

// What the window tells the operator beyond the wizard's own steps, in the
// window's language, and the boxes it is told in: the package it writes,
// a port that would not open, a slow adapter, why a run failed, where the
// log went.
#include <QMessageBox>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "TFlashRun.h"

// An operator message: the text and an OK button, no icon.
std::unique_ptr<QMessageBox> PlainMessageBox(const QString& text, QWidget* parent);
// The same with an error's icon, for what ends the program (a refused package).
std::unique_ptr<QMessageBox> ErrorMessageBox(const QString& text, QWidget* parent);
// A question answered Yes (true) or No; Enter answers `defaultYes`.
bool AskYesNo(const QString& text, bool defaultYes, QWidget* parent);

// A refused package: the refusal, the file named (`file`, empty for the
// built-in one) and the loader's reason; empty where the program ends
// without a word (a package for another device).
QString RefusedPackageNotice(const TPackageRefusal& refusal, const std::string& file);
// A "P=" named `file`, which is not there: the built-in package of
// `version` is written instead.
QString MissingPackageNotice(const std::string& file, const std::string& version);
// `port` would not open: the program's own message first, then the
// system's reason and what to do about it, where they are known.
QString PortFailureNotice(const std::string& port, const std::optional<TOpenFailure>& failure);
// The adapter behind the port holds the module's answers back.
QString AdapterAdvice(const TAdapterLatency& facts);
// Why a run failed (empty where it did not), and the same followed by what
// to do next.
QString FailureReason(const TFailure& failure);
QString FailureAdvice(const TFailure& failure);

// Saves the log collected since the last save into logVorn.txt in the log
// folder, added under the moment of the save, and says what became of it.
// Lines that could not be saved stay for the next try.
QString SaveLog();
