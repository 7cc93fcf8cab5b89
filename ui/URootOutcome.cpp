// How the window ends a run in words: the outcome in the picture's place,
// the operator's boxes above the about box, and a port that would not open
// when the run was to start.
#include <QFontMetrics>

#include "FailureWords.h"
#include "OutcomeWords.h"
#include "TPortField.h"
#include "UAbout.h"
#include "URoot.h"
#include "Words.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Lines of plain text as the label's paragraphs.
QString Paragraphs(const QString& text) { return text.toHtmlEscaped().replace('\n', "<br>"); }

}  // namespace

TPortField* TForm1::portField() const { return static_cast<TPortField*>(ComboBox1->lineEdit()); }

void TForm1::tell(const QString& text) {
  if (FAbout) FAbout->close();
  showMessage(text);
}

bool TForm1::ask(const QString& text, bool defaultYes) {
  if (FAbout) FAbout->close();
  return askYesNo(text, defaultYes);
}

void TForm1::showOutcome(const TOutcomeWords& words) {
  const QString what = Q(words.what), module = Q(words.module), next = Q(words.next);
  FOutcome = what + "\n" + module + "\n" + next;
  RunOutcome->setText("<p><b>" + Paragraphs(what) + "</b></p><p>" + Paragraphs(module) + "</p><p>" + Paragraphs(next) +
                      "</p>");
  // Read whole, as one text.
  RunOutcome->setAccessibleName(FOutcome);
  Image1->hide();
  RunOutcome->show();
}

void TForm1::clearOutcome() {
  FOutcome.clear();
  RunOutcome->hide();
  RunOutcome->clear();
  RunOutcome->setAccessibleName({});
  Image1->show();
}

QString TForm1::portFailureMessage() const {
  // The program's own message first, then why and what to do about it.
  QString text = tr("    Błąd otwarcia portu %1 !    ").arg(Q(FPort));
  if (FPortFailure) {
    text += "\n\n" + Q(SystemSays(FPortFailure->reason));
    if (const std::string hint = OpenFailureHint(FPortFailure->kind); !hint.empty()) text += "\n" + Q(hint);
  }
  return text;
}

void TForm1::portFailedAtStart(const TOpenFailure& failure) {
  // As a choice that failed its test: Next tests it again.
  FPortOk = 0;
  FPortFailure = failure;
  showStep(TStepCode::PagePort);
  showOutcome(PortFailureOutcome(FPort, failure));
  tell(portFailureMessage());
}

void TForm1::showPortOnStatus() {
  const QString port = Q(FPort);
  StatusPanel0->setText(
      QFontMetrics(StatusPanel0->font()).elidedText(port, Qt::ElideLeft, StatusPanel0->contentsRect().width()));
  StatusPanel0->setToolTip(port);
}
