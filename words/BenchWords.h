#pragma once

#include <string>

// The service bench window's words, in the operator's language.

std::string BenchTitle(const std::string& packageVersion);
// The setup's parts and buttons.
std::string BenchPortsCaption();
std::string BenchRefreshCaption();
std::string BenchPackageCaption();
std::string BenchBuiltinCaption();
std::string BenchFileCaption();
std::string BenchRuleCaption();
std::string BenchEveryModule();
std::string BenchOnlyIfNewer();
std::string BenchStartCaption();
std::string BenchStopCaption();
std::string BenchStartAllCaption();
std::string BenchStopAllCaption();
// A port of the list whose test open failed.
std::string BenchPortWontOpen(const std::string& port, const std::string& systemWords);

// The package, before anything starts: which, its version, date, SHA-256
// and what its signature check found.
std::string BenchPackageText(const std::string& file, const std::string& version, const std::string& date,
                             const std::string& sha256);
std::string BenchBuiltinPackage();
std::string BenchNoSignature();
std::string BenchPackageRefused(const std::string& why);

// A tile's states.
std::string TileIdle();
std::string TileWaiting();
// Beside how the module before ended.
std::string TileWaitingForNext();
std::string TileAsking();
std::string TilePreparing();
std::string TileErasing(unsigned seconds);
std::string TileRestarting();
std::string TileProgrammed(const std::string& version);
std::string TileDeclined(const std::string& version);
std::string TileFailed();
std::string TileBroken();
std::string TileAdapterMissing();
std::string TileStopping();
std::string TileStopped();
std::string TileRunFailed(const std::string& why);
// Why a tile's run ended without a word of its own: it could not be
// started, or (`started`) it crashed or was killed; for the tile, and for
// the report.
std::string RunAbnormalText(bool started, const std::string& systemWords);
std::string RunAbnormalRecord(bool started, const std::string& systemWords);
// The record of a run killed by the signal the system names.
std::string RunKilledRecord(const std::string& signal);
// The module's versions before its run and after it.
std::string TileVersions(const std::string& before, const std::string& after);
std::string TileTimeLeft(long seconds);
// The tile's adapter and the name its port has now.
std::string TileAdapter(const std::string& adapter, const std::string& port);
// What a tile or the whole bench counted.
std::string BenchFigures(unsigned programmed, unsigned declined, unsigned failed, const std::string& median);
std::string BenchTotals(const std::string& figures, const std::string& report);
std::string BenchNoMedian();
std::string BenchSeconds(double seconds);

// Why a port or a start is refused.
std::string BenchSameAdapter(const std::string& port, unsigned tile);
std::string BenchReportUnwritable(const std::string& path, const std::string& systemWords);
std::string BenchNoTiles();
std::string BenchNoPackage();

// The questions.
std::string BenchQuestionTitle();
std::string BenchCloseQuestion();
std::string BenchClosing();
