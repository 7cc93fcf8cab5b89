#include "FormControls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <initializer_list>

#include "TOutcomeArea.h"
#include "TPortField.h"
#include "TStatusLine.h"
#include "TStepPanel.h"

namespace {

constexpr int kPanelHeight = 25;
constexpr int kButtonRowHeight = 28;
constexpr int kStatusHeight = 19;
const QColor kCream(0xFF, 0xFB, 0xF0);

QFont SansFont(bool bold = false) {
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setBold(bold);
  return font;
}

// What a button's caption needs across, its style's margins and frame
// included.
int CaptionWidth(const QPushButton* button) {
  const QStyle* style = button->style();
  return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
         2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
              style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
}

// The bottom row's buttons side by side from the left, each its designed
// 75 wide or as wide as its caption needs in the font it is drawn with, so
// that a font that draws wider (Windows' at 150 %) clips no caption.
void FitButtonRow(std::initializer_list<QPushButton*> buttons) {
  int left = 2;
  for (QPushButton* button : buttons) {
    button->setGeometry(left, 2, std::max(75, CaptionWidth(button)), 25);
    left += button->width();
  }
}

}  // namespace

void TFormControls::buildControls(QWidget* form) {
  form->setFont(SansFont());
  form->setAutoFillBackground(true);
  QPalette p = form->palette();
  p.setColor(QPalette::Window, kCream);
  form->setPalette(p);

  Pcmd1 = new TStepPanel("Pcmd1", form);
  Pcmd2 = new TStepPanel("Pcmd2", form);
  PcmdCom = new TStepPanel("PcmdCom", form);
  Pcmd5_Ident = new TStepPanel("Pcmd5_Ident", form);
  Pcmd5_MemCLR = new TStepPanel("Pcmd5_MemCLR", form);
  Pcmd5_ProgLn = new TStepPanel("Pcmd5_ProgLn", form);
  Pcmd7 = new TStepPanel("Pcmd7", form);
  Pcmd8 = new TStepPanel("Pcmd8", form);

  ComboBox1 = new QComboBox(PcmdCom);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  ComboBox1->setLineEdit(new TPortField(ComboBox1));
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setFont(SansFont(true));
  ComboBox1->setFixedSize(70, 21);
  ComboBox1->setEnabled(false);
  ComboBox1->setEditText("---");
  PcmdCom->captionNames(ComboBox1);

  auto gauge = [](QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setStyleSheet(
        "QProgressBar { background: #008080; border: none; }"
        "QProgressBar::chunk { background: #FAB005; }");
    bar->hide();
    return bar;
  };
  Gauge1 = gauge(Pcmd5_MemCLR, "Gauge1");
  Progres = gauge(Pcmd5_ProgLn, "Progres");

  Image1 = new QLabel(form);
  Image1->setObjectName("Image1");
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  RunOutcome = new TOutcomeArea(form);

  PDolny = new QFrame(form);
  PDolny->setObjectName("PDolny");
  PDolny->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto button = [this](const char* name, const QString& text, int left) {
    auto* b = new QPushButton(text, PDolny);
    b->setObjectName(name);
    b->setGeometry(left, 2, 75, 25);
    b->setAutoDefault(true);
    return b;
  };
  BitDalej = button("BitDalej", QCoreApplication::translate("TForm1", "&Dalej"), 2);
  // Enter presses Next wherever the focus is (the window's keyPressEvent),
  // and the button is drawn as the one Enter presses; a button that has the
  // focus takes Enter for itself, as in a dialog.
  BitDalej->setDefault(true);
  BitBreak = button("BitBreak", QCoreApplication::translate("TForm1", "&Przerwij"), 77);
  BitBreak->setEnabled(false);
  BitWstecz = button("BitWstecz", QCoreApplication::translate("TForm1", "&Wstecz"), 158);
  BitWstecz->hide();
  ButLog = button("ButLog", QCoreApplication::translate("TForm1", "--> &Log"), 0);
  ButInfo = new QToolButton(PDolny);
  ButInfo->setObjectName("ButInfo");
  ButInfo->setText(QCoreApplication::translate("TForm1", "&Info"));
  QFont arial("Arial");
  arial.setPixelSize(11);
  ButInfo->setFont(arial);
  ButInfo->setGeometry(0, 2, 75, 25);
  // Tab goes through the row from left to right.
  QWidget::setTabOrder(BitDalej, BitBreak);
  QWidget::setTabOrder(BitBreak, BitWstecz);
  QWidget::setTabOrder(BitWstecz, ButInfo);
  QWidget::setTabOrder(ButInfo, ButLog);

  StatusBar1 = new TStatusLine(form);
}

void TFormControls::layoutControls(QWidget* form) {
  const int w = form->width();
  int top = 0;
  for (TStepPanel* panel : panels()) {
    panel->setGeometry(0, top, w, kPanelHeight);
    top += kPanelHeight;
  }
  Gauge1->setGeometry(1, kPanelHeight - 4, w - 2, 4);
  Progres->setGeometry(1, kPanelHeight - 4, w - 2, 4);
  const int bottom = form->height() - kStatusHeight - kButtonRowHeight;
  Image1->setGeometry(0, top, w, bottom - top);
  // Drawn for the screen's pixels: the picture made for twice the size where
  // the screen is scaled, so that it is as sharp as the text beside it.
  static const QIcon picture(":/pictures/decoration.png");
  const qreal ratio = form->devicePixelRatio();
  QPixmap shown = picture.pixmap(picture.actualSize(QSize(424, 242)), ratio)
                      .scaled(Image1->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  shown.setDevicePixelRatio(ratio);
  Image1->setPixmap(shown);
  RunOutcome->setGeometry(Image1->geometry());
  PDolny->setGeometry(0, bottom, w, kButtonRowHeight);
  StatusBar1->setGeometry(0, form->height() - kStatusHeight, w, kStatusHeight);
  fitButtonRow();
  ButLog->move(PDolny->width() - ButLog->width() - 4, 2);
  ButInfo->move(ButLog->x() - ButInfo->width() - 1, 2);
  ComboBox1->move(PcmdCom->width() - ComboBox1->width() - 4, (PcmdCom->height() - ComboBox1->height()) / 2);
}

void TFormControls::listPorts(const std::vector<std::string>& ports, const std::string& chosen) {
  QStringList entries;
  for (const auto& port : ports) entries << QString::fromStdString(port);
  entries.sort(Qt::CaseInsensitive);
  const QString text = ComboBox1->currentText();
  ComboBox1->clear();
  ComboBox1->addItems(entries);
  // The field keeps its size; its list opens as wide as the longest name.
  QAbstractItemView* list = ComboBox1->view();
  int listWidth = list->sizeHintForColumn(0) + 2 * list->frameWidth();
  if (ComboBox1->count() > ComboBox1->maxVisibleItems()) listWidth += list->verticalScrollBar()->sizeHint().width();
  list->setMinimumWidth(listWidth);
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(text);
  if (chosen.empty()) return;
  for (int i = 0; i < ComboBox1->count(); ++i) {
    if (ComboBox1->itemText(i).compare(QString::fromStdString(chosen), Qt::CaseInsensitive) == 0) {
      ComboBox1->setCurrentIndex(i);  // a preselection: no choice is signalled, no test open
      return;
    }
  }
}

void TFormControls::fitButtonRow() { FitButtonRow({BitDalej, BitBreak}); }

std::array<TStepPanel*, 8> TFormControls::panels() const {
  return {Pcmd1, Pcmd2, PcmdCom, Pcmd5_Ident, Pcmd5_MemCLR, Pcmd5_ProgLn, Pcmd7, Pcmd8};
}

TPortField* TFormControls::portField() const { return static_cast<TPortField*>(ComboBox1->lineEdit()); }
