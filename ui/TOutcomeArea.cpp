#include "TOutcomeArea.h"

#include "OutcomeWords.h"

namespace {

// Lines of plain text as the label's paragraphs.
QString Paragraphs(const QString& text) { return text.toHtmlEscaped().replace('\n', "<br>"); }

}  // namespace

TOutcomeArea::TOutcomeArea(QWidget* parent) : QLabel(parent) {
  setObjectName("RunOutcome");
  setWordWrap(true);
  setTextFormat(Qt::RichText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setContentsMargins(10, 8, 10, 8);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  hide();
}

void TOutcomeArea::tell(const TOutcomeWords& words) {
  const QString what = QString::fromStdString(words.what), module = QString::fromStdString(words.module),
                next = QString::fromStdString(words.next);
  FTold = what + "\n" + module + "\n" + next;
  setText("<p><b>" + Paragraphs(what) + "</b></p><p>" + Paragraphs(module) + "</p><p>" + Paragraphs(next) + "</p>");
  // Read whole, as one text.
  setAccessibleName(FTold);
  show();
}

void TOutcomeArea::forget() {
  FTold.clear();
  hide();
  clear();
  setAccessibleName({});
}
