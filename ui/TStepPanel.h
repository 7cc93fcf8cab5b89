#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>

// One captioned step panel of the wizard: raised, its caption centred in
// bold, its colour telling who has to act.
class TStepPanel : public QFrame {
  Q_OBJECT
 public:
  TStepPanel(const QString& name, QWidget* parent);

  QString caption() const { return FLabel->text(); }
  // The caption is also the panel's name for a screen reader.
  void setCaption(const QString& text) {
    FLabel->setText(text);
    setAccessibleName(text);
  }
  // What a screen reader tells beside the caption: whether this is the
  // current step, done or failed (the colour alone says it to the eye).
  void setStateText(const QString& text) {
    if (accessibleDescription() != text) setAccessibleDescription(text);
  }
  // The caption names `control`, a control inside the panel.
  void captionNames(QWidget* control) { FLabel->setBuddy(control); }
  QColor color() const { return FColor; }
  void setColor(const QColor& color);

 signals:
  void doubleClicked();
  void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* FLabel;
  QColor FColor;
};

inline const QColor kGrey(0x80, 0x80, 0x80);
inline const QColor kLime(0x00, 0xFF, 0x00);
inline const QColor kAqua(0x00, 0xFF, 0xFF);
inline const QColor kYellow(0xFF, 0xFF, 0x00);
inline const QColor kRed(0xFF, 0x00, 0x00);
