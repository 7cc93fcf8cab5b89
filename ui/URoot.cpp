#include "URoot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <utility>

#include "LogStore.h"
#include "Notices.h"
#include "PortList.h"
#include "FrameWatch.h"
#include "UAbout.h"
#include "UMemo.h"
#include "TaskbarProgress.h"
#include "FailureWords.h"
#include "OutcomeWords.h"
#include "ProgressWords.h"
#include "TFlashRun.h"
#include "TOutcomeArea.h"
#include "TPanelLights.h"
#include "TPortField.h"
#include "TStatusLine.h"
#include "WindowSteps.h"
#include "Words.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QFont WithBold(QFont font, bool bold) {
  font.setBold(bold);
  return font;
}

// A button's caption in `colour`, bold or not. An enabled button's colours
// only: a disabled one keeps the system's disabled look whatever the blink
// was at.
void ShowCaptionIn(QAbstractButton* button, const QColor& colour, bool bold) {
  QPalette p = button->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    p.setColor(group, QPalette::ButtonText, colour);
  button->setPalette(p);
  button->setFont(WithBold(button->font(), bold));
}

// One step of a button's flashing: lit in `on` and bold, then plain.
void Blink(QAbstractButton* button, const QColor& on) {
  const bool lit = button->palette().color(QPalette::Active, QPalette::ButtonText) == on;
  ShowCaptionIn(button, lit ? QColor(Qt::black) : on, !lit);
}

void Unlit(QAbstractButton* button) { ShowCaptionIn(button, Qt::black, false); }

}  // namespace

// Returns the larger of `width` and the text's width in the combo's font, so a chain of calls
// gathers the widest text: with 120 so far, a text of 150 gives 150 and one of 90 leaves 120.
int fitWidth(const QComboBox* combo, const QString& text, int width) {
  return std::max(width, QFontMetrics(combo->font()).horizontalAdvance(text));
}

TForm1::TForm1(const std::vector<std::string>& args, QWidget* parent) : QWidget(parent) {
  showMessage = [this](const QString& text) { PlainMessageBox(text, this)->exec(); };
  askYesNo = [this](const QString& text, bool defaultYes) { return AskYesNo(text, defaultYes, this); };
  wireControls();
  FormCreate(args);
}

TForm1::~TForm1() {}

void TForm1::FormCreate(const std::vector<std::string>& args) {
  FLogCounter = -1;
  FCommandLine = ParseCommandLine(args);
  FPort = FCommandLine.Port;
  // A P= that named no file left the name empty: the built-in package is
  // written, and the operator is told (tellMissingPackage).
  TTrust trust;
  trust.KeyFiles = FCommandLine.TrustedKeys;
  FPackage = LoadPackage(FCommandLine.PackageFile, trust);
  FStarted = FPackage.Package.has_value();  // a refused package ends the program
  // Which package is written, as the command line's log says it first.
  if (FPackage.Package) AddLog(PackageLogLine(*FPackage.Package));
  FStep = TStepCode::WizardReset;
}

void TForm1::wireControls() {
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                 Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  move(kOuterLeft, kOuterTop);
  setFixedSize(kDesignSize);
  buildControls(this);

  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setInterval(1000);
  Timer2->start();

  connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, &TForm1::ComboBox1Change);
  // The field is too narrow for a device's path: its tooltip holds the whole name.
  connect(ComboBox1, &QComboBox::currentTextChanged, ComboBox1, &QWidget::setToolTip);
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBox1Edited);
  connect(BitDalej, &QPushButton::clicked, this, &TForm1::BitDalejClick);
  connect(BitBreak, &QPushButton::clicked, this, &TForm1::BitBreakClick);
  connect(BitWstecz, &QPushButton::clicked, this, &TForm1::BitWsteczClick);
  connect(ButInfo, &QToolButton::clicked, this, &TForm1::ButInfoClick);
  connect(ButLog, &QPushButton::clicked, this, &TForm1::ButLogClick);
  connect(Pcmd1, &TStepPanel::doubleClicked, this, &TForm1::Pcmd1DblClick);
  connect(Pcmd2, &TStepPanel::doubleClicked, this, &TForm1::Pcmd2DblClick);
  connect(PcmdCom, &TStepPanel::mousePressed, this, &TForm1::Pcmd3MouseDown);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  auto* logKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), this);
  logKey->setContext(Qt::ApplicationShortcut);
  connect(logKey, &QShortcut::activated, this, &TForm1::showLogWindow);
  layoutControls(this);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutControls(this);
}

bool TForm1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (FrameMayHaveChanged(event)) QTimer::singleShot(0, this, [this] { FOuter.apply(); });
  return handled;
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Just the first show sets up the wizard: hiding and showing the window again must not reset a
  // run. The message about a missing package is queued so that it does not hold up this event.
  if (!FShownOnce) {
    FShownOnce = true;
    FormShow();
    QTimer::singleShot(0, this, &TForm1::tellMissingPackage);
  }
}

void TForm1::FormShow() {
  resetTexts();
  showStep(TStepCode::WindowShown);
}

void TForm1::resetTexts() {
  int width = 0;
  showStep(TStepCode::WizardReset);
  BitWstecz->setText(tr("&Wstecz"));
  BitDalej->setText(tr("&Dalej"));
  const std::string version = FPackage.Package ? FPackage.Package->Version : std::string();
  // The version first as well: a window manager that shortens a long title
  // keeps its start. The width is the plain title text's.
  const QString title = Q(ProgramTitle(version));
  setWindowTitle(tr("v.%1 – %2").arg(Q(version), title));
  width = fitWidth(ComboBox1, title, width);
  for (TPanel panel : {TPanel::ServiceMode, TPanel::UnplugKrt, TPanel::PlugKrt, TPanel::LeaveService, TPanel::Port}) {
    FLights.panelOf(panel)->setCaption(Q(PanelCaption(panel)));
    width = fitWidth(ComboBox1, FLights.panelOf(panel)->caption(), width);
  }
  BitBreak->setText(tr("&Przerwij"));
  for (TPanel panel : {TPanel::Ident, TPanel::Erase, TPanel::Write}) {
    FLights.panelOf(panel)->setCaption(Q(PanelCaption(panel)));
    width = fitWidth(ComboBox1, FLights.panelOf(panel)->caption(), width);
  }
  ComboBox1->setEditText("---");
  portField()->setAccessibleName(PcmdCom->caption());
  Gauge1->setAccessibleName(Q(PanelCaption(TPanel::Erase)));
  Progres->setAccessibleName(Q(PanelCaption(TPanel::Write)));
  setWindowIconText("VornFlash");
  for (TStepPanel* panel : panels()) panel->setToolTip({});
  FOuter.setOuterWidth(width + 80);
  layoutControls(this);
}

void TForm1::showStep(TStepCode code) {
  using C = TStepCode;
  if (code != C::Broken && code != C::Error) {
    BitBreak->setFont(WithBold(BitBreak->font(), false));
    code = ShownCode(code);
  }
  if (code == C::PassToPortPage) return showStep(C::PagePort);
  FStep = code;
  // What the run did beside the clock lasts until the run shows another code.
  StatusBar1->setActivity({});
  FTimeLeft.reset();
  showOnTaskbar(code);
  const TStepInfo& info = StepInfo(code);
  if (code == C::FinishedOrDeclined) {
    // The engine shows this code for a run that ended well, written or
    // declined; which of the two, the run says.
    showResult(FRun && FRun->verdict() == TRunEnd::Declined ? TRunEnd::Declined : TRunEnd::Programmed);
    showStep(C::PagePlugKrt);
    applyButtons(info.Window);
    followWithFocus();
    return;
  }
  // A run broken off whose last pass still showed the end of writing: the
  // whole program reached the module.
  if (code == C::Restart && brokenOff())
    showOutcome(BrokenOutcome(RunResultText(TRunEnd::Broken, 0, 0), TLeftOnModule::WholeProgram));
  applyButtons(info.Window);
  applyControls(WindowStep(code), info.Timing.LimitMs);
  switch (code) {
    case C::Broken:
    case C::Error:
      if (TStepPanel* current = FLights.current())
        current->setCaption(Q(code == C::Broken ? BrokenPrefix() : ErrorPrefix()) + FLights.currentCaption());
      if (code == C::Broken) showResult(FRun ? FRun->verdict() : TRunEnd::Broken);
      if (code == C::Error) AddLog(ResultLogLine(TRunEnd::Error, FRun ? FRun->failureReason() : std::string()));
      break;
    case C::PageServiceMode: clearForNewRound(); break;
    case C::PagePort: testPresetPort(); break;
    case C::PortAccepted: clearForNewRun(); break;
    default: break;
  }
  FLights.light(info);
  if (code == C::WizardReset) FLights.forgetDone();
  if (code == C::Error) showFailureReason();
  FLights.tellStates();
  followWithFocus();
}

void TForm1::showOnTaskbar(TStepCode code) {
  if (code == TStepCode::Error)
    TaskbarProgress::ShowError(this);
  else if (StepIs(code, TStepFlag::ClearsProgress))
    TaskbarProgress::Clear(this);
}

void TForm1::applyControls(const TWindowStep& step, std::uint32_t limitMs) {
  if (step.Break != TSet::Keep) BitBreak->setEnabled(step.Break == TSet::On);
  if (step.PortList != TSet::Keep) ComboBox1->setEnabled(step.PortList == TSet::On);
  if (step.Erase == TGauge::Running) Gauge1->setRange(0, static_cast<int>(limitMs));
  if (step.Erase == TGauge::Full) Gauge1->setValue(Gauge1->maximum());
  if (step.Write == TGauge::Running) FWritingPace.start(TWritingPace::TClock::now());
  for (const auto& [gauge, look] : {std::pair{Gauge1, step.Erase}, std::pair{Progres, step.Write}}) {
    if (look == TGauge::Hidden) gauge->hide();
    if (look == TGauge::Running) gauge->show();
  }
  if (step.Erased) Pcmd5_MemCLR->setCaption(Q(EraseDoneCaption()));
}

void TForm1::clearForNewRound() {
  FLights.forgetDone();
  clearOutcome();
  fillPortList();
  StatusBar1->clearRun();
}

void TForm1::clearForNewRun() {
  StatusBar1->showPort(Q(FPort));
  // A new run: the picture comes back.
  clearOutcome();
  FModuleProgram.clear();
}

void TForm1::applyButtons(const TWindowSettings& settings) {
  if (settings.Next != TSet::Keep) BitDalej->setEnabled(settings.Next == TSet::On);
  if (settings.BreakReturns != TSet::Keep) {
    BitBreak->setText(settings.BreakReturns == TSet::On ? tr("&Powrót") : tr("&Przerwij"));
    fitButtonRow();
  }
  if (settings.Clock == TSet::On) StatusBar1->startClock();
  if (settings.Clock == TSet::Off) StatusBar1->stopClock();
}

void TForm1::followWithFocus() {
  using C = TStepCode;
  // A disabled button shows no blink.
  for (QAbstractButton* button : {BitDalej, BitBreak})
    if (!button->isEnabled()) Unlit(button);
  // Where the operator acts next; else the window itself, so that a key
  // pressed out of habit (Space at every step) presses nothing: least of
  // all "Powrót", which would reset the wizard at its end.
  QWidget* next = this;
  if (FStep == C::PagePort && ComboBox1->isEnabled())
    next = ComboBox1;
  else if (BitDalej->isEnabled())
    next = BitDalej;
  else if (FStep == C::Broken || FStep == C::Error)
    next = BitBreak;
  next->setFocus(Qt::OtherFocusReason);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    // Enter presses the button that has the focus (a tool button such as
    // Info leaves Enter to its window); Next's only where no button has it.
    if (auto* focused = qobject_cast<QAbstractButton*>(focusWidget())) {
      if (focused->isEnabled() && focused->isVisible()) focused->animateClick();
      return;
    }
    if (BitDalej->isEnabled()) BitDalej->animateClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm1::showResult(TRunEnd end) {
  // How the run ended closes its part of the log, as on the command line.
  AddLog(ResultLogLine(end, FRun ? FRun->failureReason() : std::string()));
  const qint64 ms = StatusBar1->elapsedMs();
  QString text = Q(RunResultText(end, FRun ? FRun->recordsWritten() : 0, static_cast<double>(ms) / 1000.0));
  // Written, but the restart went unconfirmed: said too.
  if (end == TRunEnd::Programmed && FRun && FRun->failure().Kind != TFailureKind::None)
    text += "\n" + Q(ProgrammedButText(FRun->failure()));
  StatusBar1->showEnd(text, text);
  const std::string result = text.section('\n', 0, 0).toStdString();
  const TFailure none;
  const TFailure& failure = FRun ? FRun->failure() : none;
  switch (end) {
    case TRunEnd::Programmed:
      showOutcome(ProgrammedOutcome(result, FPackage.Package ? FPackage.Package->Version : std::string(), failure));
      break;
    case TRunEnd::Declined: showOutcome(DeclinedOutcome(result, FModuleProgram)); break;
    case TRunEnd::Broken: {
      // Where the engine stands, which may be a step ahead of the window.
      const TStepCode at = FRun && StepIs(FRun->step(), TStepFlag::RunOn) ? FRun->step() : FStep;
      showOutcome(BrokenOutcome(result, LeftOnModuleAt(at)));
      break;
    }
    case TRunEnd::Error: showOutcome(ErrorOutcome(result, failure)); break;
  }
}

void TForm1::showAddress(std::uint8_t address, bool loader) {
  StatusBar1->setActivity(Q(ScanAddressText(address, loader)));
}

void TForm1::Timer2Timer() {
  using C = TStepCode;
  const TStepCode s = currentStep();
  // The operator's turn: Next flashes while it can be pressed; after an
  // error, Break (reading "Powrót").
  if (StepIs(s, TStepFlag::OperatorsTurn) && BitDalej->isEnabled())
    Blink(BitDalej, kLime);
  else if (s == C::Error && BitBreak->isEnabled())
    Blink(BitBreak, kRed);
}

void TForm1::fillPortList() {
  std::vector<std::string> ports;
  GetSerialPorts(ports);
  ports.insert(ports.end(), FExtraPorts.begin(), FExtraPorts.end());
  listPorts(ports, FPort);
}

void TForm1::showProgress(int percent) {
  // By the records acknowledged (the worker waits while this runs).
  const auto total = static_cast<std::int64_t>(FPackage.Package ? FPackage.Package->Records : 0);
  const auto left = FRun ? FWritingPace.left(TWritingPace::TClock::now(), FRun->recordsWritten(), total) : std::nullopt;
  FTimeLeft = left ? std::optional<double>(left->count()) : std::nullopt;
  StatusBar1->setActivity(left ? Q(TimeLeftText(static_cast<std::int64_t>(left->count() + 0.5))) : QString());
  Pcmd5_ProgLn->setCaption(Q(WritingDone(percent)));
  Progres->setValue(percent);
  setWindowIconText("VornFlash " + QString::number(percent) + "%");
  TaskbarProgress::Show(this, percent);
}

void TForm1::setEraseGauge(std::uint32_t elapsedMs) {
  // Held at the maximum, as a larger value would be ignored and leave the gauge short of full:
  // with a limit of 30000, 31200 ms shows as 30000. The comparison is unsigned, so a very long
  // time does not turn negative.
  Gauge1->setValue(static_cast<int>(std::min<std::uint32_t>(elapsedMs, static_cast<std::uint32_t>(Gauge1->maximum()))));
}

void TForm1::appendIdent(const std::string& identText) {
  FModuleProgram = identText;
  Pcmd5_Ident->setCaption(Pcmd5_Ident->caption() + " " + Q(identText));
}

bool TForm1::askConfirmation(const TJudgement& judgement) {
  QString text = Q(VersionQuestion(judgement));
  text.replace('\r', '\n');
  return ask(text, true);
}

void TForm1::BitDalejClick() {
  using C = TStepCode;
  const TStepCode s = currentStep();
  switch (s) {
    case C::WindowShown:
    case C::PageServiceMode:
    case C::PageUnplugKrt:
    case C::PassToPortPage:
    case C::PortAccepted:
    case C::Finished:
    case C::FinishedOrDeclined:
    case C::PagePlugKrt:
    case C::PageLeaveService: showStep(NextCode(s)); break;
    case C::PagePort:
      // A port whose last test failed is tried again: the operator may have
      // closed the program that held it, or plugged the adapter in.
      if (!FPort.empty() && FPortOk == 0) portChosen(FPort);
      if (FPort.empty()) {
        tell(tr("    Nie wybrano portu COM !   "));
      } else if (FPortOk == 0) {
        tell(PortFailureNotice(FPort, FPortFailure));
      } else {
        showStep(C::PortAccepted);
        if (FRun) {
          // Set only where a port has a pace of its own: a clock put in place
          // by other means (a test's) stays.
          if (!FPacedPort.empty()) FRun->setTimeScale(FPort == FPacedPort ? FPace : 1);
          if (const auto failure = FRun->start(FPort))
            portFailedAtStart(*failure);
          else
            adviseOnAdapter();
        }
      }
      break;
    default: break;
  }
}

// While the module is being programmed the window neither closes nor
// resets without a question.
static bool Programming(TStepCode s) { return StepIs(s, TStepFlag::RunOn); }

void TForm1::BitBreakClick() {
  using C = TStepCode;
  Unlit(BitBreak);
  const TStepCode s = currentStep();
  if (StepIs(s, TStepFlag::BreakResets)) {
    resetTexts();
    showStep(C::PageServiceMode);
  } else if (Programming(s)) {
    if (!ask(Q(BreakQuestion()), false)) return;
    if (FRun) FRun->breakOff();
    BitBreak->setText(tr("&Powrót"));
    fitButtonRow();
    showStep(C::Broken);
  }
}

void TForm1::BitWsteczClick() {
  const TStepCode s = currentStep();
  if (StepIs(s, TStepFlag::PageBack)) showStep(PreviousCode(s));
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (Programming(currentStep())) {
    event->ignore();  // the module is being programmed
    const QString why = tr("Trwa programowanie modułu: okno zamknie się dopiero po jego końcu");
    StatusBar1->sayBriefly(why);
    return;
  }
  if (FForm2) FForm2->close();
  if (FAbout) FAbout->close();
  event->accept();
}

void TForm1::ComboBox1Change(int index) {
  portChosen(index >= 0 ? ComboBox1->itemText(index).toStdString() : std::string());
}

// Typing drops the chosen port, because a port counts only when picked from the list. Next then
// answers that none is chosen.
void TForm1::ComboBox1Edited() { portChosen({}); }

// The port is taken as good until the test gives a failure, which is kept so that Next can explain
// it. Without FRun there is no test, and the port passes.
void TForm1::portChosen(const std::string& port) {
  FPortOk = 1;
  FPort = port;
  FPortFailure.reset();
  if (FRun) FPortFailure = FRun->testPort(FPort);
  if (FPortFailure) FPortOk = 0;
}

void TForm1::testPresetPort() {
  if (FPresetTested) return;
  FPresetTested = true;
  if (!FPort.empty()) portChosen(FPort);
}

void TForm1::portFailedAtStart(const TOpenFailure& failure) {
  // As a choice that failed its test: Next tests it again.
  FPortOk = 0;
  FPortFailure = failure;
  showStep(TStepCode::PagePort);
  showOutcome(PortFailureOutcome(FPort, failure));
  tell(PortFailureNotice(FPort, FPortFailure));
}

QString TForm1::refusedPackageText() const { return RefusedPackageNotice(FPackage.Refusal, FCommandLine.PackageFile); }

void TForm1::tellMissingPackage() {
  // A later "P=" naming a file that exists is the one written: nothing to tell.
  if (FCommandLine.MissingPackageFile.empty() || !FCommandLine.PackageFile.empty()) return;
  tell(MissingPackageNotice(FCommandLine.MissingPackageFile, LoadedPackage().Version));
}

void TForm1::tell(const QString& text) {
  if (FAbout) FAbout->close();
  showMessage(text);
}

bool TForm1::ask(const QString& text, bool defaultYes) {
  if (FAbout) FAbout->close();
  return askYesNo(text, defaultYes);
}

void TForm1::showOutcome(const TOutcomeWords& words) {
  RunOutcome->tell(words);
  Image1->hide();
}

void TForm1::clearOutcome() {
  RunOutcome->forget();
  Image1->show();
}

QString TForm1::outcomeText() const { return RunOutcome->told(); }

void TForm1::adviseOnAdapter() {
  if (FAdapterAdvised || !FRun) return;
  const auto facts = FRun->slowAdapter();
  if (!facts) return;
  FAdapterAdvised = true;
  const QString advice = AdapterAdvice(*facts);
  StatusBar1->showAdvice(advice);
}

void TForm1::showFailureReason() {
  const QString text = FRun ? FailureReason(FRun->failure()) : QString();
  if (text.isEmpty()) return;
  // Where the technician looks when the panel turns red: the reason and
  // what to do next, in the window's language.
  const QString advised = FailureAdvice(FRun->failure());
  if (TStepPanel* current = FLights.current()) current->setToolTip(advised);
  // A last pass that failed after the operator broke the run off leaves the
  // break's account standing.
  if (!brokenOff()) showOutcome(ErrorOutcome(RunResultText(TRunEnd::Error, 0, 0), FRun->failure()));
  StatusBar1->showEnd(text, advised);
}

void TForm1::ButLogClick() { tell(SaveLog()); }

void TForm1::ButInfoClick() {
  // One box at a time; the box's destructor sets FAbout back to null.
  if (FAbout) return;
  FAbout = new TFAbout();
  FAbout->show();
}

// First of three acts that open the log window: a double click here sets 100, one on Pcmd2 makes
// it 102, and a right press with Alt on PcmdCom opens the window. It can be begun again at any
// time.
void TForm1::Pcmd1DblClick() { FLogCounter = 100; }

// Without the first act the sequence falls back to 0.
void TForm1::Pcmd2DblClick() { FLogCounter = FLogCounter == 100 ? 102 : 0; }

void TForm1::Pcmd3MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  const bool open = button == Qt::RightButton && (modifiers & Qt::AltModifier) && FLogCounter == 102;
  // Any press on this panel ends the sequence, so the right press has to be the first one after
  // the two double clicks.
  FLogCounter = 0;
  if (open) showLogWindow();
}

void TForm1::showLogWindow() {
  if (!FForm2) return;
  // On a window already open, the two calls that follow bring it to the front and give it the
  // keyboard.
  FForm2->show();
  FForm2->raise();
  FForm2->activateWindow();
}
