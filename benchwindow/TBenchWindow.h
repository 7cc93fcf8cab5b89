#pragma once

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ServiceBench.h"
#include "TBenchTileView.h"
#include "TFlashRun.h"

// The service bench's window: the ports, the package and the rule chosen
// above; a tile per adapter; the totals and the report's path below.
class TBenchWindow : public QWidget {
 public:
  TBenchWindow(TBenchSettings settings, const std::vector<std::string>& ports, QWidget* parent = nullptr);
  ~TBenchWindow() override;

  TServiceBench& bench() { return FBench; }
  // Fills the port list from the system's, keeping the ports chosen.
  void fillPortList();
  // A row for a device the system's list misses (a pseudo-terminal, a
  // link of the operator's), unticked.
  QListWidgetItem* addPortRow(const std::string& port);
  // The port of the list's row was ticked or unticked.
  void portToggled(QListWidgetItem* item);
  void chooseBuiltinPackage();
  void choosePackageFile(const std::string& file);
  void startAll();
  void stopAll();
  void startTile(std::size_t index);
  void stopTile(std::size_t index);

  // Operator dialogs; tests put their own in place.
  std::function<void(const QString&)> showMessage;
  std::function<bool(const QString&)> askYesNo;

  QListWidget* Ports;
  QPushButton *Refresh, *Builtin, *PackageFile, *StartAll, *StopAll;
  QLabel *Package, *Totals;
  QRadioButton *EveryModule, *OnlyIfNewer;
  std::vector<TBenchTileView*> Tiles;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void tileChanged(std::size_t index);
  void benchChanged();
  void layTiles();
  void showPackage();
  void showTotals();

  TServiceBench FBench;
  // The port test, as the wizard's port step makes it.
  class TNoView;
  std::unique_ptr<TNoView> FNoView;
  std::unique_ptr<TFlashRun> FTester;
  QGridLayout* FGrid;
  QWidget* FSetup;
  QTimer FClock;  // the time left moves on
  bool FClosing = false;
};
