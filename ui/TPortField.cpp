#include "TPortField.h"

#include <QPainter>
#include <QStyleOptionFrame>

QRect TPortField::textArea() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  // QLineEdit's own inner margin on each side of its text.
  constexpr int kHorizontalMargin = 2;
  return style()
      ->subElementRect(QStyle::SE_LineEditContents, &option, this)
      .marginsRemoved(textMargins())
      .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

QString TPortField::shownText() const {
  if (isModified()) return text();
  return fontMetrics().elidedText(text(), Qt::ElideLeft, textArea().width());
}

void TPortField::paintEvent(QPaintEvent* event) {
  const QString shown = shownText();
  if (shown == text()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame option;
  initStyleOption(&option);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(textArea(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
