#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdapterSlot.h"
#include "BenchTile.h"
#include "TFlashRun.h"
#include "TileRun.h"

// What a bench is set to do.
struct TBenchSettings {
  std::string Program;      // the command line's program, whose bench each tile runs
  std::string PackageFile;  // empty: the built-in package
  std::vector<std::string> TrustedKeys;
  bool OnlyIfNewer = false;  // else every module is written
  // The bench's report; empty: one in the log folder, named at the first
  // start. Each tile's log goes beside it.
  std::string Report;
  std::string Language;    // what the runs say, as the window does
  unsigned TimeScale = 1;  // a simulated module's faster clock
  TAdapterNaming Naming = SystemAdapterNaming();
};

// The service bench the window shows: a tile per adapter, each running the
// command line's bench on its port as a process of its own, so that the
// window and the command line program modules by one engine and one set of
// rules. A tile that fails never stops another. A tile whose adapter is
// pulled out waits for it and goes on, on the name it comes back with.
// Everything happens on the main thread, from the event loop.
class TServiceBench : public QObject {
 public:
  // A tile changed (its index), or the bench did (tiles, totals, runs).
  std::function<void(std::size_t)> onTileChanged;
  std::function<void()> onBenchChanged;

  explicit TServiceBench(TBenchSettings settings, QObject* parent = nullptr);
  // Runs still going are told their parent went and waited for: a module
  // being written is finished.
  ~TServiceBench() override;

  const TBenchSettings& settings() const { return FSettings; }
  // The package the tiles will write, loaded and checked as their runs will
  // load it: what the operator sees before anything starts. Only while no
  // tile runs.
  void setPackage(const std::string& file, const std::vector<std::string>& trustedKeys);
  const TPackageLoad& package() const { return FPackage; }
  void setOnlyIfNewer(bool onlyIfNewer);

  // A tile for the port's adapter; what is wrong otherwise (the words of
  // the operator's language): the adapter or its device has a tile already.
  std::string addPort(const std::string& port);
  // The tile goes, with what it counted; only while its run is not going.
  bool removeTile(std::size_t index);
  std::size_t tileCount() const { return FTiles.size(); }
  const TBenchTile& tile(std::size_t index) const { return FTiles[index]->Tile; }
  // The tile of the port's adapter, if one has it.
  std::optional<std::size_t> tileOfPort(const std::string& port) const;

  // Starts the tile's run, or every tile's that does not run; what is wrong
  // otherwise (no package, a report that cannot be written).
  std::string start(std::size_t index);
  std::string startAll();
  // Stopping the tile would break off a module whose erase began: the
  // operator is asked first.
  bool stopBreaksModule(std::size_t index) const;
  bool anyStopBreaksModule() const;
  void stop(std::size_t index);
  void stopAll();
  // For the window's closing: every run finishes the module it writes and
  // ends; `done` when the last has ended (at once when none runs).
  void finishAll(std::function<void()> done);

  bool running(std::size_t index) const { return FTiles[index]->Run.running(); }
  bool anyRunning() const;
  TBenchFigures totals() const;
  // The report's path once the bench has started; each tile's log.
  const std::string& reportPath() const { return FReport; }
  std::string logPath(std::size_t index) const;

  // Looks where each adapter is now: the timer's work, also for tests.
  void lookForAdapters();

 private:
  struct TEntry {
    TBenchTile Tile;
    TTileRun Run;
    bool Wanted = false;  // started and not stopped: goes on when its adapter comes back
    bool StopAsked = false;
  };

  std::string prepareReport();
  void startRun(std::size_t index);
  std::vector<std::string> runArguments(const TEntry& entry) const;
  void runEnded(std::size_t index, const TRunExit& exit);
  void changed(std::size_t index);
  void benchChanged();

  TBenchSettings FSettings;
  TPackageLoad FPackage;
  std::vector<std::unique_ptr<TEntry>> FTiles;
  std::string FReport;
  unsigned FNextNumber = 1;
  QTimer FLook;
  std::function<void()> FAllEnded;
};
