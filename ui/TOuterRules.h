#pragma once

#include <QMargins>
#include <QPoint>
#include <optional>

class QWidget;

// A window's outer width and place, frame included. A window manager tells
// the frame only after the window is shown, and may change it: the rules
// are applied again whenever it does. The place is the designed one, kept
// inside the screen's available area; the operator's own moves stay.
class TOuterRules {
 public:
  TOuterRules(QWidget& window, QPoint place) : FWindow(window), FPlace(place) {}

  // The outer width from now on, applied at once.
  void setOuterWidth(int width);
  // Applies the rules where the frame changed or a width waits.
  void apply();

 private:
  QWidget& FWindow;
  const QPoint FPlace;                   // the designed outer top left
  int FOuterWidth = 0;                   // none until setOuterWidth
  bool FWidthPending = false;            // a width set and not yet applied
  std::optional<QMargins> FPlacedFrame;  // the frame when the window was last placed
};
