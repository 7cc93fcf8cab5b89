#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CommandLine.h"
#include "FormControls.h"
#include "TOuterRules.h"
#include "TPanelLights.h"
#include "TStepPanel.h"
#include "TFlashRun.h"

class QComboBox;
class QTimer;
class TFlashRun;
class TForm2;
struct TOutcomeWords;
struct TWindowStep;

// The wizard window: eight step panels, a picture, the button row and the
// status bar. Every step code it shows goes through showStep.
class TForm1 : public QWidget, public TWizardView, private TFormControls {
  Q_OBJECT
 public:
  static constexpr int kOuterLeft = 321, kOuterTop = 197;
  // The client area at the design scale.
  static constexpr QSize kDesignSize{424, 489};
  explicit TForm1(const std::vector<std::string>& args, QWidget* parent = nullptr);
  ~TForm1() override;

  // Start-up: false when the package was refused and the program must end.
  bool started() const { return FStarted; }
  // When the package was refused: what the operator is told (the refusal
  // in the window's words, the file and the loader's reason); empty where
  // the program ends without a word (a package for another device).
  QString refusedPackageText() const;
  const TCommandLine& commandLine() const { return FCommandLine; }
  void setRun(TFlashRun* run) { FRun = run; }
  void setLogWindow(TForm2* form) { FForm2 = form; }
  // Devices put into the port list beside those the system knows.
  void addExtraPort(const std::string& device) { FExtraPorts.push_back(device); }
  // A run on `port` goes with a clock `scale` times faster: the
  // demonstration's module shows a run faster, and the gauges and limits
  // keep their proportions. Any other port runs on the real clock.
  void setPaceOf(const std::string& port, unsigned scale) {
    FPacedPort = port;
    FPace = scale;
  }

  // A port chosen before the operator chooses one, as C=n chooses it: it is
  // selected in the list and tested when the port step first shows.
  void presetPort(const std::string& port) { FPort = port; }

  // The operator's messages and questions; tests and the walk put their
  // own in place of the message boxes.
  using TShowMessage = std::function<void(const QString&)>;
  using TAskYesNo = std::function<bool(const QString&, bool defaultYes)>;
  void setDialogs(TShowMessage message, TAskYesNo question) {
    showMessage = std::move(message);
    askYesNo = std::move(question);
  }

  void showStep(TStepCode code) override;
  TStepCode currentStep() const { return FStep; }

  // TWizardView: the worker thread's displays, run on this thread.
  void showProgress(int percent) override;
  void setEraseGauge(std::uint32_t elapsedMs) override;
  void appendIdent(const std::string& identText) override;
  bool askConfirmation(const TJudgement& judgement) override;
  void showAddress(std::uint8_t address, bool loader) override;

  // The outcome shown, as one text (empty while the picture is shown).
  QString outcomeText() const;
  // The time writing still needs as last estimated, in seconds; none
  // outside writing and before the first record.
  std::optional<double> timeLeft() const { return FTimeLeft; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void BitDalejClick();
  void BitBreakClick();
  void BitWsteczClick();
  void ComboBox1Change(int index);
  void ComboBox1Edited();
  void ButInfoClick();
  void ButLogClick();
  void Pcmd1DblClick();
  void Pcmd2DblClick();
  void Pcmd3MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  // Shows the log window and brings it to the front: the hidden gesture's
  // end, and Ctrl+Shift+L at every step for desktops whose window manager
  // takes Alt with the right button for itself.
  void showLogWindow();
  void Timer2Timer();

 private:
  // The test tree reads through it what no control shows (the chosen port
  // and its test, the clock's start) and ticks the blink without waiting.
  friend struct TForm1Probe;

  void FormShow();
  void resetTexts();
  // How the run ended: on the status bar in short (the whole text in its
  // tooltip), and whole in the outcome area with the module's state and
  // the next step.
  void showResult(TRunEnd end);
  // The port list read anew: the system's ports and the extra ones.
  void fillPortList();
  // An operator message and a question: the about box, which stays on top,
  // closes first, so that it never covers them.
  void tell(const QString& text);
  bool ask(const QString& text, bool defaultYes);
  // The end of a run, whole, where the picture stands; the picture comes
  // back with clearOutcome (Powrót and a new run).
  void showOutcome(const TOutcomeWords& words);
  void clearOutcome();
  // The task bar's progress: red after an error, none where no run is shown.
  void showOnTaskbar(TStepCode code);
  // Break, the port list, the gauges and the erase panel's caption as the
  // window's own steps say for a code; `limitMs` is the code's limit.
  void applyControls(const TWindowStep& step, std::uint32_t limitMs);
  // The wizard starts over at its first page: nothing of the last run stays
  // shown, and the port list is read anew.
  void clearForNewRound();
  // A run starts on the accepted port: nothing the last one showed or
  // learned stays.
  void clearForNewRun();
  void FormCreate(const std::vector<std::string>& args);
  // The controls made, their signals taken, and placed.
  void wireControls();
  void portChosen(const std::string& port);
  // Once at the first showing of the port step: a port preset on the
  // command line gets the test open a choice in the list gets.
  void testPresetPort();
  // Start-up's notice of a "P=" that named no file.
  void tellMissingPackage();
  // Why the run ended in an error, on the red panel and the status bar.
  void showFailureReason();
  // Once in a program: the adapter behind the port holds answers back.
  void adviseOnAdapter();
  bool FAdapterAdvised = false;
  // Next, Break's caption and the clock as the step table says for a code.
  void applyButtons(const TWindowSettings& settings);
  // Puts the keyboard's focus where the operator acts next.
  void followWithFocus();
  // The port would not open when the run was to start: said as a choice
  // says it, and the port step is offered again.
  void portFailedAtStart(const TOpenFailure& failure);

  // The dialogs themselves (setDialogs).
  TShowMessage showMessage;
  TAskYesNo askYesNo;

  QTimer* Timer2;  // the blink of the button the operator presses next

  // Window state.
  TStepCode FStep = TStepCode::WizardReset;
  std::string FPort;
  std::uint8_t FPortOk = 0;
  std::optional<TOpenFailure> FPortFailure;  // why the chosen port would not open
  TPackageLoad FPackage;                     // the package written, or why it was refused
  TPanelLights FLights{*this};
  std::int32_t FLogCounter = -1;

  TCommandLine FCommandLine;
  std::vector<std::string> FExtraPorts;
  std::string FPacedPort;
  unsigned FPace = 1;
  TFlashRun* FRun = nullptr;
  TForm2* FForm2 = nullptr;
  bool FStarted = false;
  bool FShownOnce = false;
  bool FPresetTested = false;
  TOuterRules FOuter{*this, QPoint(kOuterLeft, kOuterTop)};  // its width from resetTexts
  TWritingPace FWritingPace;
  std::optional<double> FTimeLeft;
  std::string FModuleProgram;  // what the module said of its program in this run
  // The operator broke this run off, as the run has it.
  bool brokenOff() const { return FRun && FRun->brokenOff(); }
};

// The larger of `width` and the pixel width of `text` in the port list's font.
int fitWidth(const QComboBox* combo, const QString& text, int width);
