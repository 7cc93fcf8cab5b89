/*
 * A raised, coloured panel with a label stretched over it for the caption. setColor keeps the
 * colour and paints it through the Window palette role; clicks leave as signals for the owner to
 * act on.
 */
#include "TStepPanel.h"

#include <QMouseEvent>

TStepPanel::TStepPanel(const QString& name, QWidget* parent) : QFrame(parent), FLabel(new QLabel(this)) {
  setObjectName(name);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAutoFillBackground(true);
  QFont bold = font();
  bold.setBold(true);
  FLabel->setFont(bold);
  FLabel->setAlignment(Qt::AlignCenter);
  // The label covers the panel, so mouse events must pass through it to the handlers below.
  FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  setColor(kGrey);
}

void TStepPanel::setColor(const QColor& color) {
  FColor = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
}

void TStepPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QFrame::mouseDoubleClickEvent(event);
}

void TStepPanel::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->button(), event->modifiers());
  QFrame::mousePressEvent(event);
}

void TStepPanel::resizeEvent(QResizeEvent* event) {
  FLabel->setGeometry(rect());
  QFrame::resizeEvent(event);
}
