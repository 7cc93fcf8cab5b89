#include "TBenchTileView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "BenchWords.h"
#include "FailureWords.h"
#include "PortNames.h"
#include "Words.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* Label(QWidget* parent, const char* name, int points, bool bold) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPointSize(points);
  font.setBold(bold);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

}  // namespace

QColor TileColour(TTileState state) {
  switch (state) {
    case TTileState::Programmed:
    case TTileState::Declined: return QColor(0x9C, 0xF0, 0x9C);
    case TTileState::Failed:
    case TTileState::Broken:
    case TTileState::AdapterMissing:
    case TTileState::PortFailed:
    case TTileState::RunFailed: return QColor(0xF4, 0x8C, 0x8C);
    case TTileState::Identifying:
    case TTileState::Asking:
    case TTileState::Preparing:
    case TTileState::Erasing:
    case TTileState::Writing:
    case TTileState::Restarting: return QColor(0x9C, 0xE8, 0xF4);
    default: break;
  }
  return QColor(0xDC, 0xDC, 0xDC);
}

QString TileStateText(const TBenchTile& t) {
  switch (t.State) {
    case TTileState::Idle: return Q(TileIdle());
    case TTileState::Waiting: return Q(TileWaiting());
    case TTileState::Identifying: return Q(PanelCaption(TPanel::Ident));
    case TTileState::Asking: return Q(TileAsking());
    case TTileState::Preparing: return Q(TilePreparing());
    case TTileState::Erasing: return Q(TileErasing(t.EraseMs / 1000));
    case TTileState::Writing: return Q(WritingDone(t.Percent));
    case TTileState::Restarting: return Q(TileRestarting());
    case TTileState::Programmed: return Q(TileProgrammed(t.After));
    case TTileState::Declined: return Q(TileDeclined(t.Before));
    case TTileState::Failed: return Q(TileFailed());
    case TTileState::Broken: return Q(TileBroken());
    case TTileState::AdapterMissing: return Q(TileAdapterMissing());
    case TTileState::PortFailed: return Q(t.Text);
    case TTileState::Stopping: return Q(TileStopping());
    case TTileState::Stopped: return Q(TileStopped());
    case TTileState::RunFailed: return Q(t.Text);
  }
  return {};
}

TBenchTileView::TBenchTileView(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setMinimumWidth(360);
  Number = Label(this, "number", 26, true);
  Number->setWordWrap(false);
  Adapter = Label(this, "adapter", 11, false);
  State = Label(this, "state", 20, true);
  Detail = Label(this, "detail", 11, false);
  Versions = Label(this, "versions", 13, false);
  TimeLeft = Label(this, "timeLeft", 13, false);
  TimeLeft->setWordWrap(false);
  Figures = Label(this, "figures", 10, false);
  Progress = new QProgressBar(this);
  Progress->setObjectName("progress");
  Progress->setRange(0, 100);
  Progress->setMinimumHeight(22);
  Start = new QPushButton(Q(BenchStartCaption()), this);
  Start->setObjectName("start");
  Stop = new QPushButton(Q(BenchStopCaption()), this);
  Stop->setObjectName("stop");

  auto* head = new QHBoxLayout;
  head->addWidget(Number);
  head->addWidget(Adapter, 1);
  head->addWidget(Start);
  head->addWidget(Stop);
  auto* line = new QHBoxLayout;
  line->addWidget(Versions, 1);
  line->addWidget(TimeLeft);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(State);
  layout->addWidget(Progress);
  layout->addLayout(line);
  layout->addWidget(Detail);
  layout->addStretch(1);
  layout->addWidget(Figures);
}

void TBenchTileView::show(const TBenchTile& t, bool running, TBenchTile::TClock::time_point now) {
  setProperty("state", TileStateName(t.State));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, TileColour(t.State));
  setPalette(colours);
  Number->setText(QString::number(t.Number));
  // A port the system names no other way is its own adapter's name.
  const std::string port = PortName(t.Port);
  Adapter->setText(Q(port == PortName(t.Slot.Name) ? t.Slot.Name : TileAdapter(t.Slot.Name, port)));
  Adapter->setToolTip(Q(t.Slot.Key));
  State->setText(TileStateText(t));
  const bool writing = t.State == TTileState::Writing || t.State == TTileState::Restarting;
  Progress->setValue(writing ? t.Percent : t.State == TTileState::Programmed ? 100 : 0);
  const auto left = t.secondsLeft(now);
  TimeLeft->setText(left ? Q(TileTimeLeft(*left)) : t.WaitingForNext ? Q(TileWaitingForNext()) : QString());
  Versions->setText(Q(TileVersions(t.Before, t.After)));
  // The state's own words say it all for a port that failed or a run that did not start.
  const bool ownWords = t.State == TTileState::PortFailed || t.State == TTileState::RunFailed;
  const std::string detail = ownWords ? t.Hint : t.Text + (t.Hint.empty() ? "" : "\n" + HintPrefix() + t.Hint);
  Detail->setText(Q(detail));
  const auto median = t.Figures.medianSeconds();
  Figures->setText(Q(BenchFigures(t.Figures.Programmed, t.Figures.Declined, t.Figures.Failed,
                                  median ? BenchSeconds(*median) : BenchNoMedian())));
  Start->setEnabled(!running);
  Stop->setEnabled(running || t.State == TTileState::AdapterMissing || t.State == TTileState::PortFailed);
}
