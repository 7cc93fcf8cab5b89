#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

// The hidden diagnostic log window. It shows the log store; lines are taken
// over in batches while the window is visible, so a long write never waits
// for the text area.
class TForm2 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kOuterLeft = 87, kOuterTop = 144, kOuterWidth = 870, kOuterHeight = 640;
  explicit TForm2(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* Button1;

 public slots:
  void Button1Click();
  // Takes over the lines appended since the last call.
  void syncLog();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // 870 x 640 at 87, 144 is the outer size and place, frame included: the
  // frame is known only once a window manager has put it around the shown
  // window, and it may change. The operator's own moves and sizes stay.
  void placeByOuterRule();
  bool FShown = false;
  std::optional<QMargins> FPlacedFrame;
  QTimer* FSync;
  std::uint64_t FGeneration = ~std::uint64_t{0};
  std::size_t FLinesShown = 0;
};
