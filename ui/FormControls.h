#pragma once

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;
class TOutcomeArea;
class TPortField;
class TStatusLine;
class TStepPanel;

// The wizard window's controls, by their form names, made and placed as the
// window is designed: eight step panels, the port list on the port's panel,
// a gauge under the erase panel and one under the writing panel, the
// picture with the run's outcome in its place, the button row and the
// status bar. What the controls do at each step is the window's own.
struct TFormControls {
  // Makes the controls on `form`, in its font and colours, Tab going
  // through the button row from left to right.
  void buildControls(QWidget* form);
  // Places them in `form`'s client area: the panels from the top, the row
  // and the status bar at the bottom, the picture between, drawn for the
  // screen's pixels.
  void layoutControls(QWidget* form);
  // The port list holds `ports`, sorted, and keeps what its field shows;
  // the one named `chosen` (in any case) is selected where it is listed.
  // The field keeps its size; its list opens as wide as the longest name.
  void listPorts(const std::vector<std::string>& ports, const std::string& chosen);
  // Next and Break side by side from the left, each as wide as its caption
  // needs, after either caption changed.
  void fitButtonRow();
  // The eight step panels, top to bottom.
  std::array<TStepPanel*, 8> panels() const;
  TPortField* portField() const;

  TStepPanel *Pcmd1 = nullptr, *Pcmd2 = nullptr, *PcmdCom = nullptr, *Pcmd5_Ident = nullptr, *Pcmd5_MemCLR = nullptr,
             *Pcmd5_ProgLn = nullptr, *Pcmd7 = nullptr, *Pcmd8 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QProgressBar *Gauge1 = nullptr, *Progres = nullptr;
  QLabel* Image1 = nullptr;
  TOutcomeArea* RunOutcome = nullptr;  // the end of a run, in the picture's place
  QFrame* PDolny = nullptr;
  QPushButton *BitDalej = nullptr, *BitBreak = nullptr, *BitWstecz = nullptr, *ButLog = nullptr;
  QToolButton* ButInfo = nullptr;
  TStatusLine* StatusBar1 = nullptr;
};
