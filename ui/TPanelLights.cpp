#include "TPanelLights.h"

#include <QCoreApplication>

#include "FormControls.h"
#include "TStepPanel.h"

TStepPanel* TPanelLights::panelOf(TPanel panel) const {
  switch (panel) {
    case TPanel::ServiceMode: return FControls.Pcmd1;
    case TPanel::UnplugKrt: return FControls.Pcmd2;
    case TPanel::Port: return FControls.PcmdCom;
    case TPanel::Ident: return FControls.Pcmd5_Ident;
    case TPanel::Erase: return FControls.Pcmd5_MemCLR;
    case TPanel::Write: return FControls.Pcmd5_ProgLn;
    case TPanel::PlugKrt: return FControls.Pcmd7;
    case TPanel::LeaveService: return FControls.Pcmd8;
    case TPanel::Current: return FCurPanel;
    case TPanel::None: break;
  }
  return nullptr;
}

QColor TPanelLights::colorOf(TPanelColor color) {
  switch (color) {
    case TPanelColor::Lime: return kLime;
    case TPanelColor::Aqua: return kAqua;
    case TPanelColor::Yellow: return kYellow;
    case TPanelColor::Red: return kRed;
    case TPanelColor::None: break;
  }
  return kGrey;
}

void TPanelLights::light(const TStepInfo& info) {
  for (TStepPanel* panel : FControls.panels()) panel->setColor(kGrey);
  TStepPanel* chosen = panelOf(info.Panel);
  if (!chosen) return;
  // A step left for a later one has been taken.
  if (FCurPanel && FCurPanel != chosen && info.Panel != TPanel::Current) FDone.insert(FCurPanel);
  chosen->setColor(colorOf(info.Color));
  FCurPanel = chosen;
  FCurText = chosen->caption();
}

void TPanelLights::tellStates() {
  for (TStepPanel* panel : FControls.panels()) {
    const QColor c = panel->color();
    QString state;
    if (c == kLime)
      state = QCoreApplication::translate("TForm1", "bieżący krok: Twoja kolej");
    else if (c == kAqua)
      state = QCoreApplication::translate("TForm1", "bieżący krok: program pracuje");
    else if (c == kYellow)
      state = QCoreApplication::translate("TForm1", "przerwano");
    else if (c == kRed)
      state = QCoreApplication::translate("TForm1", "błąd");
    else if (FDone.count(panel) != 0)
      state = QCoreApplication::translate("TForm1", "wykonano");
    panel->setStateText(state);
  }
}
