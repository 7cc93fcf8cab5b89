/*
 * Keeps one run per tile and ties the tiles to the adapters plugged in. start() checks the package
 * and the report, then startRun() finds the port and launches the run; its events go through the
 * tile's take(), and its end through runEnded(), which picks the state that stays. A timer calls
 * lookForAdapters(), which launches a run again when a missing adapter is back. Two flags steer
 * this: Wanted says the operator wants the tile going, StopAsked that the end of the present run
 * was asked for.
 */
#include "ServiceBench.h"

#include <cerrno>
#include <cstring>

#include "BenchReport.h"
#include "BenchWords.h"
#include "FileSystem.h"
#include "LogFolder.h"
#include "PortNames.h"

namespace {

// How often the bench looks where its adapters are: a replugged adapter
// takes up its tile within this.
constexpr int kLookMs = 500;

}  // namespace

TServiceBench::TServiceBench(TBenchSettings settings, QObject* parent)
    : QObject(parent), FSettings(std::move(settings)) {
  FReport = FSettings.Report;
  setPackage(FSettings.PackageFile, FSettings.TrustedKeys);
  FLook.setInterval(kLookMs);
  connect(&FLook, &QTimer::timeout, this, &TServiceBench::lookForAdapters);
  FLook.start();
}

TServiceBench::~TServiceBench() {
  // The entries' runs wait for their processes as they go (TTileRun).
  FLook.stop();
  // All told first, so that none starts on another module while the bench
  // waits for the one before it.
  for (auto& entry : FTiles) {
    // Both callbacks are dropped before finish(), so nothing a run still tells reaches a bench
    // that is being destroyed.
    entry->Run.onEvent = nullptr;
    entry->Run.onEnd = nullptr;
    entry->Run.finish();
  }
}

void TServiceBench::setPackage(const std::string& file, const std::vector<std::string>& trustedKeys) {
  // Without a word to the caller the old package stays while any tile runs, so all running tiles
  // work from the same one.
  if (anyRunning()) return;
  FSettings.PackageFile = file;
  FSettings.TrustedKeys = trustedKeys;
  TTrust trust;
  trust.KeyFiles = trustedKeys;
  FPackage = LoadPackage(file, trust);
  benchChanged();
}

void TServiceBench::setOnlyIfNewer(bool onlyIfNewer) {
  // Runs already going keep the rule they were started with; runArguments() hands the new one to
  // the next start.
  FSettings.OnlyIfNewer = onlyIfNewer;
  benchChanged();
}

std::optional<std::size_t> TServiceBench::tileOfPort(const std::string& port) const {
  const TAdapterSlot slot = SlotOfPort(port, FSettings.Naming);
  const std::string device = PortDeviceKey(port);
  for (std::size_t i = 0; i < FTiles.size(); ++i) {
    // An adapter that is out has no port to compare, so the slot's key is compared as a device as
    // well.
    const TBenchTile& tile = FTiles[i]->Tile;
    // One device under two names is one adapter: two runs would write it in turns.
    if (tile.Slot == slot || (!tile.Port.empty() && PortDeviceKey(tile.Port) == device) ||
        PortDeviceKey(tile.Slot.Key) == device)
      return i;
  }
  return std::nullopt;
}

std::string TServiceBench::addPort(const std::string& port) {
  if (const auto other = tileOfPort(port)) return BenchSameAdapter(port, FTiles[*other]->Tile.Number);
  auto entry = std::make_unique<TEntry>();
  // A removed tile's number is not given out again: with tiles 1 to 3, removing 2 still makes the
  // next one 4. A log file named by the number therefore never gets lines from two tiles of one
  // bench.
  entry->Tile.Number = FNextNumber++;
  entry->Tile.Slot = SlotOfPort(port, FSettings.Naming);
  entry->Tile.Port = PortOfSlot(entry->Tile.Slot, FSettings.Naming);
  // The entry is on the heap, so this pointer holds while FTiles grows or shrinks. An index would
  // not: removing an earlier tile shifts it, so the callbacks look theirs up each time.
  TEntry* e = entry.get();
  e->Run.onEvent = [this, e](const TBenchEvent& event) {
    e->Tile.take(event, TBenchTile::TClock::now());
    for (std::size_t i = 0; i < FTiles.size(); ++i)
      if (FTiles[i].get() == e) changed(i);
    // Done is the one event that changes the figures, and so the totals.
    if (event.Kind == TBenchEvent::TKind::Done) benchChanged();
  };
  e->Run.onEnd = [this, e](const TRunExit& exit) {
    for (std::size_t i = 0; i < FTiles.size(); ++i)
      if (FTiles[i].get() == e) runEnded(i, exit);
  };
  FTiles.push_back(std::move(entry));
  benchChanged();
  return {};
}

bool TServiceBench::removeTile(std::size_t index) {
  // A running tile stays, since its callbacks still need the entry. Tiles behind a removed one
  // move down an index but keep their numbers.
  if (index >= FTiles.size() || FTiles[index]->Run.running()) return false;
  FTiles.erase(FTiles.begin() + static_cast<std::ptrdiff_t>(index));
  benchChanged();
  return true;
}

std::string TServiceBench::prepareReport() {
  // The name is chosen once and kept, so later starts and all tiles append to the same report.
  if (FReport.empty()) {
    std::string error;
    const std::string folder = LogFolder(error);
    if (folder.empty()) return BenchReportUnwritable(DefaultReportName(), error);
    FReport = PathInFolder(folder, DefaultReportName());
  }
  // The runs append to it: it must take their lines before any module is
  // written, or the bench would program modules and lose their record.
  std::FILE* file = OpenFile(FReport, "ab");
  if (file == nullptr) return BenchReportUnwritable(FReport, std::strerror(errno));
  std::fclose(file);
  return {};
}

std::string TServiceBench::start(std::size_t index) {
  if (!FPackage.Package) return BenchNoPackage();
  // A tile already running counts as started, so startAll() passes over it and goes on to the
  // rest.
  if (FTiles[index]->Run.running()) return {};
  if (std::string problem = prepareReport(); !problem.empty()) return problem;
  // The operator's start begins afresh, as a bench started anew on the
  // command line does: only an adapter that came back goes on where its
  // bench stood.
  FTiles[index]->Tile.Handled.reset();
  // Set before the launch, because a missing adapter is no error here: the tile then waits, and
  // lookForAdapters() starts it once the adapter is plugged in.
  FTiles[index]->Wanted = true;
  startRun(index);
  return {};
}

std::string TServiceBench::startAll() {
  if (FTiles.empty()) return BenchNoTiles();
  // The first problem ends the loop; tiles started before it keep running.
  for (std::size_t i = 0; i < FTiles.size(); ++i)
    if (std::string problem = start(i); !problem.empty()) return problem;
  return {};
}

void TServiceBench::startRun(std::size_t index) {
  TEntry& e = *FTiles[index];
  // Left over from the run before, it would make runEnded() take this run's end for one the
  // operator asked for.
  e.StopAsked = false;
  e.Tile.Port = PortOfSlot(e.Tile.Slot, FSettings.Naming);
  if (e.Tile.Port.empty()) {
    e.Tile.State = TTileState::AdapterMissing;
    changed(index);
    return;
  }
  // Cleared before the launch, so that nothing the new run tells is wiped out.
  e.Tile.runStarts();
  e.Run.start(FSettings.Program, runArguments(e));
  changed(index);
  benchChanged();
}

std::vector<std::string> TServiceBench::runArguments(const TEntry& e) const {
  const TPackage& package = *FPackage.Package;
  // Either --only-if-newer or --yes is always passed. The tile's number and key travel as one
  // word, such as "2:/dev/ttyS0" for a port bound to its device.
  std::vector<std::string> args{"--repeat",
                                "--port",
                                e.Tile.Port,
                                "--parent-channel",
                                "--events",
                                "--quiet",
                                "--tile",
                                std::to_string(e.Tile.Number) + ":" + e.Tile.Slot.Key,
                                FSettings.OnlyIfNewer ? "--only-if-newer" : "--yes",
                                "--report",
                                FReport,
                                "--log",
                                TileLogPath(FReport, e.Tile.Number)};
  if (!FSettings.PackageFile.empty()) {
    // The package the operator was shown, and no other: a file changed
    // since is refused by the run before anything is sent.
    args.insert(args.end(), {"--package", FSettings.PackageFile, "--expect-sha256", package.Sha256});
  }
  for (const std::string& key : FSettings.TrustedKeys) args.insert(args.end(), {"--trusted-key", key});
  if (!FSettings.Language.empty()) args.insert(args.end(), {"--lang", FSettings.Language});
  if (FSettings.TimeScale > 1) args.insert(args.end(), {"--time-scale", std::to_string(FSettings.TimeScale)});
  // start() clears Handled, so this is passed only to a run begun because the adapter came back.
  if (e.Tile.Handled) args.insert(args.end(), {"--handled", *e.Tile.Handled});
  return args;
}

// True from the beginning of the erase until the module's run ends, the span in which a stop
// leaves the module without a program.
bool TServiceBench::stopBreaksModule(std::size_t index) const {
  const TEntry& e = *FTiles[index];
  return e.Run.running() && e.Tile.EraseBegun;
}

bool TServiceBench::anyStopBreaksModule() const {
  for (std::size_t i = 0; i < FTiles.size(); ++i)
    if (stopBreaksModule(i)) return true;
  return false;
}

void TServiceBench::stop(std::size_t index) {
  TEntry& e = *FTiles[index];
  // Cleared even when nothing runs; otherwise a tile waiting for its adapter would start again at
  // the next look.
  e.Wanted = false;
  if (!e.Run.running()) {
    if (e.Tile.State == TTileState::AdapterMissing || e.Tile.State == TTileState::PortFailed) {
      e.Tile.State = TTileState::Stopped;
      changed(index);
    }
    return;
  }
  e.StopAsked = true;
  e.Run.breakOff();
  // A tile with a module in hand goes on showing that work until the run tells how it ended.
  if (!WorksOnModule(e.Tile.State)) e.Tile.State = TTileState::Stopping;
  changed(index);
}

void TServiceBench::stopAll() {
  for (std::size_t i = 0; i < FTiles.size(); ++i) stop(i);
}

void TServiceBench::finishAll(std::function<void()> done) {
  // `done` is called once: at the end of this method if nothing runs by then, else by runEnded()
  // for the last run to end.
  FAllEnded = std::move(done);
  for (std::size_t i = 0; i < FTiles.size(); ++i) {
    TEntry& e = *FTiles[i];
    e.Wanted = false;
    if (!e.Run.running()) continue;
    e.StopAsked = true;
    e.Run.finish();
  }
  if (!anyRunning() && FAllEnded) {
    // Emptied before the call, so the callback may use the bench again, or set a new one, without
    // being called twice.
    auto call = std::move(FAllEnded);
    FAllEnded = nullptr;
    call();
  }
}

bool TServiceBench::anyRunning() const {
  for (const auto& e : FTiles)
    if (e->Run.running()) return true;
  return false;
}

TBenchFigures TServiceBench::totals() const {
  TBenchFigures all;
  for (const auto& e : FTiles) all.add(e->Tile.Figures);
  return all;
}

std::string TServiceBench::logPath(std::size_t index) const {
  // Before the first start the report may have no name yet, and then there is no log either.
  return FReport.empty() ? std::string() : TileLogPath(FReport, FTiles[index]->Tile.Number);
}

// The order of the cases matters: an abnormal end outweighs a stop that was asked for, and a stop
// outweighs the exit code.
void TServiceBench::runEnded(std::size_t index, const TRunExit& exit) {
  TEntry& e = *FTiles[index];
  TBenchTile& tile = e.Tile;
  tile.EraseBegun = false;
  // Looked up afresh, because an empty port is what tells an adapter pulled out from a port that
  // would not open.
  tile.Port = PortOfSlot(tile.Slot, FSettings.Naming);
  if (exit.Abnormal != TRunExit::TAbnormal::None) {
    // It said nothing of its end: the report hears of it from here.
    const bool started = exit.Abnormal == TRunExit::TAbnormal::Crashed;
    std::string error;
    AppendWhole(FReport,
                DiedReportLine(tile.Number, tile.Slot.Key, tile.Port, FSettings.PackageFile,
                               RunAbnormalRecord(started, exit.SystemWords)),
                error);
    // No Done event will come for the module in hand, so it is counted here, and before the state
    // it is judged by is overwritten.
    if (WorksOnModule(tile.State)) ++tile.Figures.Failed;
    tile.State = TTileState::RunFailed;
    tile.Text = TileRunFailed(RunAbnormalText(started, exit.SystemWords));
    tile.Hint.clear();
    e.Wanted = false;
  } else if (e.StopAsked) {
    // A module broken off keeps saying what it was left with.
    if (tile.State != TTileState::Broken) tile.State = TTileState::Stopped;
  } else if (exit.Code == kExitNoPort) {
    // Wanted stays set here, unlike in the other ends nobody asked for, so the bench goes on by
    // itself when the adapter returns.
    tile.State = tile.Port.empty() ? TTileState::AdapterMissing : TTileState::PortFailed;
  } else if (exit.Code == kExitBadPackage || exit.Code == kExitUsage || exit.Code < 0) {
    tile.State = TTileState::RunFailed;
    tile.Text = TileRunFailed(exit.LastError);
    tile.Hint.clear();
    // Plugging the adapter in again would not cure these ends, so the tile waits for the operator.
    e.Wanted = false;
  } else {
    tile.State = TTileState::Stopped;
    e.Wanted = false;
  }
  changed(index);
  benchChanged();
  if (FAllEnded && !anyRunning()) {
    auto call = std::move(FAllEnded);
    FAllEnded = nullptr;
    call();
  }
}

void TServiceBench::lookForAdapters() {
  for (std::size_t i = 0; i < FTiles.size(); ++i) {
    TEntry& e = *FTiles[i];
    const std::string port = PortOfSlot(e.Tile.Slot, FSettings.Naming);
    const bool moved = port != e.Tile.Port;
    e.Tile.Port = port;
    if (!e.Run.running()) {
      // An adapter that would not open and is gone now is an adapter pulled out.
      if (e.Tile.State == TTileState::PortFailed && port.empty()) e.Tile.State = TTileState::AdapterMissing;
      // Only a missing adapter leads to a new start. A port that would not open is not tried again
      // every 500 ms; its adapter has to be pulled out first, which the line above turns into
      // AdapterMissing.
      if (e.Wanted && e.Tile.State == TTileState::AdapterMissing && !port.empty()) {
        startRun(i);
        // startRun() has already told the window of this tile.
        continue;
      }
    }
    if (moved) changed(i);
  }
}

void TServiceBench::changed(std::size_t index) {
  // The callbacks are optional; an empty std::function would throw when called.
  if (onTileChanged) onTileChanged(index);
}

void TServiceBench::benchChanged() {
  if (onBenchChanged) onBenchChanged();
}
