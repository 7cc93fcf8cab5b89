#pragma once

#include <QLineEdit>

// The port list's field. A device's name that is wider than the field is
// shown by its end after an ellipsis: the end is what tells ports apart
// (ttyUSB0 from ttyUSB1, by-id names from one another). The text itself
// stays whole (the tooltip and a screen reader have it), and once the
// operator types into the field it is edited as any field is.
class TPortField : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;

  // What the field shows while it is not edited.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect textArea() const;
};
