#include "TBenchWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

#include "BenchWords.h"
#include "PortList.h"
#include "PackageWords.h"
#include "SignatureWords.h"
#include "Words.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The engine's question boxes put CR between lines; a label breaks at LF.
QString Lines(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return Q(text);
}

// A row of the port list: the port, and what the system knows of it.
QString PortRow(const TPortInfo& port) {
  QString row = Q(port.Name);
  for (const std::string* fact : {&port.Description, &port.Manufacturer, &port.SerialNumber})
    if (!fact->empty()) row += "   " + Q(*fact);
  return row;
}

std::string DeviceOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString().toStdString(); }

// Whether the row's port has a tile, as the row last showed it: a change of
// the row that is no tick (its text) is no choice.
constexpr int kTicked = Qt::UserRole + 1;

void Tick(QListWidgetItem* item, bool ticked) {
  item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  item->setData(kTicked, ticked);
}

// How many columns the tiles take, for `count` of them.
int Columns(std::size_t count) { return count <= 1 ? 1 : count <= 4 ? 2 : count <= 9 ? 3 : 4; }

}  // namespace

// The port test shows nothing: it only opens and closes the port.
class TBenchWindow::TNoView final : public TWizardView {
 public:
  void showStep(TStepCode) override {}
  void showProgress(int) override {}
  void setEraseGauge(std::uint32_t) override {}
  void appendIdent(const std::string&) override {}
  bool askConfirmation(const TJudgement&) override { return false; }
};

TBenchWindow::TBenchWindow(TBenchSettings settings, const std::vector<std::string>& ports, QWidget* parent)
    : QWidget(parent),
      FBench(std::move(settings)),
      FNoView(std::make_unique<TNoView>()),
      FTester(std::make_unique<TFlashRun>(FNoView.get())) {
  setObjectName("BenchWindow");
  showMessage = [this](const QString& text) {
    QMessageBox(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this).exec();
  };
  askYesNo = [this](const QString& text) {
    QMessageBox box(QMessageBox::Information, Q(BenchQuestionTitle()), text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };

  FSetup = new QWidget(this);
  auto* portsBox = new QGroupBox(Q(BenchPortsCaption()), FSetup);
  Ports = new QListWidget(portsBox);
  Ports->setObjectName("ports");
  Ports->setMaximumHeight(110);
  Refresh = new QPushButton(Q(BenchRefreshCaption()), portsBox);
  Refresh->setObjectName("refresh");
  auto* portsLayout = new QHBoxLayout(portsBox);
  portsLayout->addWidget(Ports, 1);
  portsLayout->addWidget(Refresh, 0, Qt::AlignTop);

  auto* packageBox = new QGroupBox(Q(BenchPackageCaption()), FSetup);
  Package = new QLabel(packageBox);
  Package->setObjectName("package");
  Package->setWordWrap(true);
  Package->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Builtin = new QPushButton(Q(BenchBuiltinCaption()), packageBox);
  Builtin->setObjectName("builtin");
  PackageFile = new QPushButton(Q(BenchFileCaption()), packageBox);
  PackageFile->setObjectName("packageFile");
  auto* packageButtons = new QVBoxLayout;
  packageButtons->addWidget(Builtin);
  packageButtons->addWidget(PackageFile);
  packageButtons->addStretch(1);
  auto* packageLayout = new QHBoxLayout(packageBox);
  packageLayout->addWidget(Package, 1);
  packageLayout->addLayout(packageButtons);

  auto* ruleBox = new QGroupBox(Q(BenchRuleCaption()), FSetup);
  EveryModule = new QRadioButton(Q(BenchEveryModule()), ruleBox);
  EveryModule->setObjectName("everyModule");
  OnlyIfNewer = new QRadioButton(Q(BenchOnlyIfNewer()), ruleBox);
  OnlyIfNewer->setObjectName("onlyIfNewer");
  (FBench.settings().OnlyIfNewer ? OnlyIfNewer : EveryModule)->setChecked(true);
  auto* ruleLayout = new QVBoxLayout(ruleBox);
  ruleLayout->addWidget(EveryModule);
  ruleLayout->addWidget(OnlyIfNewer);
  StartAll = new QPushButton(Q(BenchStartAllCaption()), ruleBox);
  StartAll->setObjectName("startAll");
  StopAll = new QPushButton(Q(BenchStopAllCaption()), ruleBox);
  StopAll->setObjectName("stopAll");
  ruleLayout->addWidget(StartAll);
  ruleLayout->addWidget(StopAll);

  auto* setupLayout = new QHBoxLayout(FSetup);
  setupLayout->setContentsMargins(0, 0, 0, 0);
  setupLayout->addWidget(portsBox, 3);
  setupLayout->addWidget(packageBox, 3);
  setupLayout->addWidget(ruleBox, 1);

  auto* tiles = new QWidget(this);
  FGrid = new QGridLayout(tiles);
  FGrid->setContentsMargins(0, 0, 0, 0);
  Totals = new QLabel(this);
  Totals->setObjectName("totals");
  Totals->setWordWrap(true);
  Totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont totalsFont = Totals->font();
  totalsFont.setPointSize(12);
  totalsFont.setBold(true);
  Totals->setFont(totalsFont);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FSetup);
  layout->addWidget(tiles, 1);
  layout->addWidget(Totals);

  connect(Ports, &QListWidget::itemChanged, this, &TBenchWindow::portToggled);
  connect(Refresh, &QPushButton::clicked, this, &TBenchWindow::fillPortList);
  connect(Builtin, &QPushButton::clicked, this, &TBenchWindow::chooseBuiltinPackage);
  connect(PackageFile, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, Q(BenchPackageCaption()));
    if (!file.isEmpty()) choosePackageFile(file.toStdString());
  });
  connect(EveryModule, &QRadioButton::toggled, this, [this](bool on) {
    if (on) FBench.setOnlyIfNewer(false);
  });
  connect(OnlyIfNewer, &QRadioButton::toggled, this, [this](bool on) {
    if (on) FBench.setOnlyIfNewer(true);
  });
  connect(StartAll, &QPushButton::clicked, this, &TBenchWindow::startAll);
  connect(StopAll, &QPushButton::clicked, this, &TBenchWindow::stopAll);
  FBench.onTileChanged = [this](std::size_t index) { tileChanged(index); };
  FBench.onBenchChanged = [this] { benchChanged(); };
  FClock.setInterval(1000);
  connect(&FClock, &QTimer::timeout, this, [this] {
    for (std::size_t i = 0; i < FBench.tileCount(); ++i)
      if (FBench.tile(i).State == TTileState::Writing) tileChanged(i);
  });
  FClock.start();

  // The ports named on the command line are the bench's tiles whether or
  // not their adapters are plugged in now.
  for (const std::string& port : ports)
    if (const std::string problem = FBench.addPort(port); !problem.empty()) showMessage(Q(problem));
  fillPortList();
  layTiles();
  benchChanged();
  resize(1180, 840);
}

TBenchWindow::~TBenchWindow() {
  FBench.onTileChanged = nullptr;
  FBench.onBenchChanged = nullptr;
}

void TBenchWindow::fillPortList() {
  const QSignalBlocker quiet(Ports);
  Ports->clear();
  std::vector<TPortInfo> ports = GetSerialPortInfos();
  // A tile's port the system does not list (a pseudo-terminal, a link of
  // the operator's, an adapter not plugged in) is listed by its tile.
  for (std::size_t i = FBench.tileCount(); i-- > 0;) {
    const bool listed = std::any_of(ports.begin(), ports.end(), [&](const TPortInfo& p) {
      return FBench.tileOfPort(p.Name) == std::optional<std::size_t>(i);
    });
    if (!listed) ports.insert(ports.begin(), TPortInfo{FBench.tile(i).Slot.Key, {}, {}, {}, 0, 0});
  }
  for (const TPortInfo& port : ports) {
    auto* item = new QListWidgetItem(PortRow(port), Ports);
    item->setData(Qt::UserRole, Q(port.Name));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    Tick(item, FBench.tileOfPort(port.Name).has_value());
  }
}

QListWidgetItem* TBenchWindow::addPortRow(const std::string& port) {
  const QSignalBlocker quiet(Ports);
  auto* item = new QListWidgetItem(Q(port), Ports);
  item->setData(Qt::UserRole, Q(port));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  Tick(item, false);
  return item;
}

void TBenchWindow::portToggled(QListWidgetItem* item) {
  const bool ticked = item->checkState() == Qt::Checked;
  if (ticked == item->data(kTicked).toBool()) return;
  const QSignalBlocker quiet(Ports);
  const std::string port = DeviceOf(item);
  const auto tile = FBench.tileOfPort(port);
  if (ticked) {
    // Another name of a tile's adapter: two runs would write one module in turns.
    if (tile) {
      Tick(item, false);
      showMessage(Q(BenchSameAdapter(port, FBench.tile(*tile).Number)));
      return;
    }
    // The wizard's port test: a port that does not open gets no tile.
    if (const auto failure = FTester->testPort(port)) {
      Tick(item, false);
      item->setText(Q(BenchPortWontOpen(port, failure->reason)));
      return;
    }
    if (const std::string problem = FBench.addPort(port); !problem.empty()) {
      Tick(item, false);
      showMessage(Q(problem));
      return;
    }
    Tick(item, true);
    return;
  }
  // A tile whose run goes on stays.
  Tick(item, tile && !FBench.removeTile(*tile));
}

void TBenchWindow::chooseBuiltinPackage() { FBench.setPackage({}, FBench.settings().TrustedKeys); }

void TBenchWindow::choosePackageFile(const std::string& file) {
  FBench.setPackage(file, FBench.settings().TrustedKeys);
}

void TBenchWindow::startAll() {
  if (const std::string problem = FBench.startAll(); !problem.empty()) showMessage(Q(problem));
}

void TBenchWindow::stopAll() {
  if (FBench.anyStopBreaksModule() && !askYesNo(Lines(BreakQuestion()))) return;
  FBench.stopAll();
}

void TBenchWindow::startTile(std::size_t index) {
  if (const std::string problem = FBench.start(index); !problem.empty()) showMessage(Q(problem));
}

void TBenchWindow::stopTile(std::size_t index) {
  // As Break does in the wizard: a module whose erase began is left without a program.
  if (FBench.stopBreaksModule(index) && !askYesNo(Lines(BreakQuestion()))) return;
  FBench.stop(index);
}

void TBenchWindow::closeEvent(QCloseEvent* event) {
  if (!FBench.anyRunning()) {
    event->accept();
    return;
  }
  event->ignore();
  if (FClosing) return;
  // A module whose erase began is never left without its program: the
  // window goes once every run has ended.
  if (FBench.anyStopBreaksModule() && !askYesNo(Lines(BenchCloseQuestion()))) return;
  FClosing = true;
  FSetup->setEnabled(false);
  for (TBenchTileView* view : Tiles) {
    view->Start->setEnabled(false);
    view->Stop->setEnabled(false);
  }
  showTotals();
  // Closed from the event loop: the run that ended last is not destroyed
  // inside its own end.
  FBench.finishAll([this] { QTimer::singleShot(0, this, &QWidget::close); });
}

void TBenchWindow::layTiles() {
  for (TBenchTileView* view : Tiles) delete view;
  Tiles.clear();
  const int columns = Columns(FBench.tileCount());
  for (std::size_t i = 0; i < FBench.tileCount(); ++i) {
    auto* view = new TBenchTileView(FGrid->parentWidget());
    view->setObjectName(QString("tile%1").arg(FBench.tile(i).Number));
    connect(view->Start, &QPushButton::clicked, this, [this, i] { startTile(i); });
    connect(view->Stop, &QPushButton::clicked, this, [this, i] { stopTile(i); });
    FGrid->addWidget(view, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    Tiles.push_back(view);
    tileChanged(i);
  }
}

void TBenchWindow::tileChanged(std::size_t index) {
  if (index >= Tiles.size()) return;
  TBenchTileView* view = Tiles[index];
  view->show(FBench.tile(index), FBench.running(index), TBenchTile::TClock::now());
  if (FClosing) {
    view->Start->setEnabled(false);
    view->Stop->setEnabled(false);
  }
  view->setToolTip(Q(FBench.logPath(index)));
}

void TBenchWindow::benchChanged() {
  if (Tiles.size() != FBench.tileCount()) layTiles();
  const bool running = FBench.anyRunning();
  // What every module gets is settled while nothing runs.
  Builtin->setEnabled(!running);
  PackageFile->setEnabled(!running);
  EveryModule->setEnabled(!running);
  OnlyIfNewer->setEnabled(!running);
  StartAll->setEnabled(FBench.package().Package.has_value() && !FClosing);
  StopAll->setEnabled(running && !FClosing);
  showPackage();
  showTotals();
  if (const auto& p = FBench.package().Package) setWindowTitle(Q(BenchTitle(p->Version)));
}

void TBenchWindow::showPackage() {
  const TPackageLoad& load = FBench.package();
  const std::string& file = FBench.settings().PackageFile;
  if (!load.Package) {
    std::string why = PackageRefusal(load.Refusal.Kind);
    if (const std::string detail = PackageRefusalDetail(load.Refusal); !detail.empty())
      why += (why.empty() ? "" : " ") + detail;
    Package->setText(Q(BenchPackageRefused(why)));
    return;
  }
  const TPackage& p = *load.Package;
  const std::string signature = SignatureLine(p.Signature);
  Package->setText(Q(
      BenchPackageText(file.empty() ? BenchBuiltinPackage() : file, p.Version, PackageDate(p.Stamp), p.Sha256) + "\n" +
      (!signature.empty() ? signature
       : file.empty()     ? std::string()
                          : BenchNoSignature())));
}

void TBenchWindow::showTotals() {
  if (FClosing) {
    Totals->setText(Q(BenchClosing()));
    return;
  }
  const TBenchFigures all = FBench.totals();
  const auto median = all.medianSeconds();
  Totals->setText(Q(BenchTotals(
      BenchFigures(all.Programmed, all.Declined, all.Failed, median ? BenchSeconds(*median) : BenchNoMedian()),
      FBench.reportPath())));
}
