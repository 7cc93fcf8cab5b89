#pragma once

#include <QListWidget>
#include <QWidget>

// The about box: the package's version, date and source, and the boot
// loader version the program is written for. At most one exists.
class TFAbout : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kItemHeight = 13;  // pixels a line of the list
  explicit TFAbout(QWidget* parent = nullptr);
  ~TFAbout() override;

  QListWidget* ListBox1;

  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The open about box, none while there is none.
extern TFAbout* FAbout;

// The package date of a Stamp, as the about box shows it.
QString StampDateText(const std::string& stamp);
