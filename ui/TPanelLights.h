#pragma once

#include <QColor>
#include <QString>
#include <set>

#include "TFlashRun.h"

struct TFormControls;
class TStepPanel;

// The step panels' lights: all grey but the one the step table names for
// a code, lit in its colour; which panels' steps were taken since the
// wizard's reset; and each panel's state as a screen reader says it.
class TPanelLights {
 public:
  explicit TPanelLights(const TFormControls& controls) : FControls(controls) {}

  // The widget of a panel of the step table (Current: the one lit last).
  TStepPanel* panelOf(TPanel panel) const;
  // Grey panels, and the one the step table names for a code lit in its
  // colour; the panel left for it counts as done.
  void light(const TStepInfo& info);
  // Each panel's state for a screen reader: current, done, failed.
  void tellStates();
  // The wizard starts over: no step is taken yet.
  void forgetDone() { FDone.clear(); }
  // The panel lit last, and its caption as it was when it was lit.
  TStepPanel* current() const { return FCurPanel; }
  const QString& currentCaption() const { return FCurText; }

 private:
  static QColor colorOf(TPanelColor color);

  const TFormControls& FControls;
  TStepPanel* FCurPanel = nullptr;
  QString FCurText;
  std::set<const TStepPanel*> FDone;  // panels of steps taken since the wizard's reset
};
