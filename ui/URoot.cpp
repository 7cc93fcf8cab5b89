#include "URoot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <algorithm>

#include "LogStore.h"
#include "PortList.h"
#include "ProgramDir.h"
#include "UAbout.h"
#include "UMemo.h"
#include "UTrans.h"

TForm1* Form1 = nullptr;

namespace {

constexpr int kClientWidth = 424;
constexpr int kClientHeight = 489;
constexpr int kPanelHeight = 25;
constexpr int kButtonRowHeight = 28;
constexpr int kStatusHeight = 19;
const QColor kCream(0xFF, 0xFB, 0xF0);

QString Q(const std::string& s) { return QString::fromStdString(s); }

QFont SansFont(bool bold = false) {
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setBold(bold);
  return font;
}

// A decoration for the space under the step panels.
QPixmap Decoration() {
  QPixmap picture(424, 242);
  QPainter p(&picture);
  QLinearGradient sky(0, 0, 0, 242);
  sky.setColorAt(0, QColor(0xFF, 0xFB, 0xF0));
  sky.setColorAt(1, QColor(0xD8, 0xE4, 0xEC));
  p.fillRect(picture.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x30, 0x40, 0x50), 2));
  p.setBrush(QColor(0x3C, 0x5A, 0x6E));
  p.drawRoundedRect(QRect(120, 60, 184, 110), 8, 8);
  p.setBrush(QColor(0xFA, 0xB0, 0x05));
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPoint(145 + i * 22, 150), 5, 5);
  p.setPen(Qt::white);
  QFont title("DejaVu Sans");
  title.setPixelSize(30);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(120, 70, 184, 60), Qt::AlignCenter, "VORN");
  p.setPen(QPen(QColor(0x30, 0x40, 0x50), 3));
  p.drawLine(304, 115, 380, 115);
  p.drawLine(44, 115, 120, 115);
  return picture;
}

}  // namespace

int fitWidth(const QComboBox* combo, const QString& text, int width) {
  return std::max(width, QFontMetrics(combo->font()).horizontalAdvance(text));
}

TForm1::TForm1(const std::vector<std::string>& args, QWidget* parent) : QWidget(parent) {
  showMessage = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
  askYesNo = [this](const QString& text, bool defaultYes) {
    QMessageBox box(QMessageBox::Information, "Uwaga", text, QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
  buildControls();
  FormCreate(args);
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate(const std::vector<std::string>& args) {
  FLogCounter = -1;
  FCommandLine = ParseCommandLine(args);
  FPort = FCommandLine.Port;
  FStarted = FirmWare.loadFirmWare(FCommandLine.PackageFile);
  FFirmInfo = FirmWare.getInfo();
  if (TextToInt(FFirmInfo.DevType.view(), -1) != kDeviceType) FStarted = false;
  FStep = 3;
}

void TForm1::buildControls() {
  setFont(SansFont());
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kCream);
  setPalette(p);
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                 Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  move(321, 197);
  setFixedSize(kClientWidth, kClientHeight);

  Pcmd1 = new TStepPanel("Pcmd1", this);
  Pcmd2 = new TStepPanel("Pcmd2", this);
  PcmdCom = new TStepPanel("PcmdCom", this);
  Pcmd5_Ident = new TStepPanel("Pcmd5_Ident", this);
  Pcmd5_MemCLR = new TStepPanel("Pcmd5_MemCLR", this);
  Pcmd5_ProgLn = new TStepPanel("Pcmd5_ProgLn", this);
  Pcmd7 = new TStepPanel("Pcmd7", this);
  Pcmd8 = new TStepPanel("Pcmd8", this);

  ComboBox1 = new QComboBox(PcmdCom);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setFont(SansFont(true));
  ComboBox1->setFixedSize(70, 21);
  ComboBox1->setEnabled(false);
  ComboBox1->setEditText("---");
  ComboBox1->view()->setMinimumWidth(160);  // device paths are wider than the field
  connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, &TForm1::ComboBox1Change);
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBox1Edited);

  auto gauge = [](QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setStyleSheet("QProgressBar { background: #008080; border: none; }"
                       "QProgressBar::chunk { background: #FAB005; }");
    bar->hide();
    return bar;
  };
  Gauge1 = gauge(Pcmd5_MemCLR, "Gauge1");
  Progres = gauge(Pcmd5_ProgLn, "Progres");

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setAttribute(Qt::WA_TranslucentBackground);

  PDolny = new QFrame(this);
  PDolny->setObjectName("PDolny");
  PDolny->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto button = [this](const char* name, const QString& text, int left) {
    auto* b = new QPushButton(text, PDolny);
    b->setObjectName(name);
    b->setGeometry(left, 2, 75, 25);
    return b;
  };
  BitDalej = button("BitDalej", "Dalej", 2);
  BitBreak = button("BitBreak", "Przerwij", 77);
  BitBreak->setEnabled(false);
  BitWstecz = button("BitWstecz", "Wstecz", 158);
  BitWstecz->hide();
  ButLog = button("ButLog", "--> Log", 0);
  ButLog->setFixedWidth(60);
  ButInfo = new QToolButton(PDolny);
  ButInfo->setObjectName("ButInfo");
  ButInfo->setText("Info");
  QFont arial("Arial");
  arial.setPixelSize(11);
  ButInfo->setFont(arial);
  ButInfo->setGeometry(0, 2, 50, 25);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  StatusPanel0 = new QLabel(StatusBar1);
  StatusPanel0->setFixedWidth(70);
  StatusPanel1 = new QLabel(StatusBar1);
  StatusPanel1->setFixedWidth(200);
  StatusBar1->addWidget(StatusPanel0);
  StatusBar1->addWidget(StatusPanel1);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  Timer2 = new QTimer(this);
  Timer2->setInterval(1000);
  Timer2->start();

  connect(BitDalej, &QPushButton::clicked, this, &TForm1::BitDalejClick);
  connect(BitBreak, &QPushButton::clicked, this, &TForm1::BitBreakClick);
  connect(BitWstecz, &QPushButton::clicked, this, &TForm1::BitWsteczClick);
  connect(ButInfo, &QToolButton::clicked, this, &TForm1::ButInfoClick);
  connect(ButLog, &QPushButton::clicked, this, &TForm1::ButLogClick);
  connect(Pcmd1, &TStepPanel::doubleClicked, this, &TForm1::Pcmd1DblClick);
  connect(Pcmd2, &TStepPanel::doubleClicked, this, &TForm1::Pcmd2DblClick);
  connect(PcmdCom, &TStepPanel::mousePressed, this, &TForm1::Pcmd3MouseDown);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  layoutControls();
}

void TForm1::layoutControls() {
  const int w = width();
  const TStepPanel* order[] = {Pcmd1, Pcmd2, PcmdCom, Pcmd5_Ident, Pcmd5_MemCLR, Pcmd5_ProgLn, Pcmd7, Pcmd8};
  int top = 0;
  for (const TStepPanel* panel : order) {
    const_cast<TStepPanel*>(panel)->setGeometry(0, top, w, kPanelHeight);
    top += kPanelHeight;
  }
  Gauge1->setGeometry(1, kPanelHeight - 4, w - 2, 4);
  Progres->setGeometry(1, kPanelHeight - 4, w - 2, 4);
  const int bottom = height() - kStatusHeight - kButtonRowHeight;
  Image1->setGeometry(0, top, w, bottom - top);
  static const QPixmap picture = Decoration();
  Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  PDolny->setGeometry(0, bottom, w, kButtonRowHeight);
  StatusBar1->setGeometry(0, height() - kStatusHeight, w, kStatusHeight);
  ButLog->move(PDolny->width() - ButLog->width() - 4, 2);
  ButInfo->move(ButLog->x() - ButInfo->width() - 1, 2);
  ComboBox1->move(PcmdCom->width() - ComboBox1->width() - 4, (PcmdCom->height() - ComboBox1->height()) / 2);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutControls();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!FShownOnce) {
    FShownOnce = true;
    FormShow();
  }
}

void TForm1::FormShow() {
  resetTexts();
  showStep(4);
}

void TForm1::resetTexts() {
  int width = 0;
  showStep(3);
  BitWstecz->setText("Wstecz");
  BitDalej->setText("Dalej");
  setWindowTitle("Program modułu ethernetowego VORN  v." + Q(FFirmInfo.Version.str()));
  width = fitWidth(ComboBox1, windowTitle(), width);
  const std::pair<TStepPanel*, const char*> first[] = {
      {Pcmd1, "Uruchom tryb serwisowy w centrali alarmowej"},
      {Pcmd2, "Odłącz przewód KRT od modułu VORN"},
      {Pcmd7, "Podłącz przewód KRT do modułu"},
      {Pcmd8, "Wyjdź z trybu serwisowego w centrali alarmowej"},
      {PcmdCom, "Wybierz numer portu COM"}};
  for (const auto& [panel, text] : first) {
    panel->setCaption(QString::fromUtf8(text));
    width = fitWidth(ComboBox1, panel->caption(), width);
  }
  BitBreak->setText("Przerwij");
  const std::pair<TStepPanel*, const char*> second[] = {{Pcmd5_Ident, "Identyfikacja urządzenia"},
                                                        {Pcmd5_MemCLR, "Czyszczenie pamięci"},
                                                        {Pcmd5_ProgLn, "Zapis programu"}};
  for (const auto& [panel, text] : second) {
    panel->setCaption(QString::fromUtf8(text));
    width = fitWidth(ComboBox1, panel->caption(), width);
  }
  ComboBox1->setEditText("---");
  setWindowIconText("VornFlash");
  setFixedWidth(width + 80);
  layoutControls();
}

void TForm1::showStep(TStepCode code) {
  if (code != 1 && code != 2) {
    QFont f = BitBreak->font();
    f.setBold(false);
    BitBreak->setFont(f);
    code = std::clamp<TStepCode>(code, 3, 31);
  }
  FStep = code;
  for (TStepPanel* panel : {Pcmd1, Pcmd2, PcmdCom, Pcmd7, Pcmd8, Pcmd5_Ident, Pcmd5_MemCLR, Pcmd5_ProgLn})
    panel->setColor(kGrey);
  TStepPanel* chosen = nullptr;
  QColor color;
  const QString done = QString::fromUtf8("Czyszczenie pamięci wykonano");
  switch (code) {
    case 1:
    case 2:
      if (FCurPanel) {
        FCurPanel->setCaption(QString::fromUtf8(code == 1 ? "Przerwano ! " : "Błąd !  ") + FCurText);
        chosen = FCurPanel;
        color = code == 1 ? kYellow : kRed;
      }
      BitDalej->setEnabled(false);
      BitBreak->setText(QString::fromUtf8("Powrót"));
      Timer1->stop();
      break;
    case 5:
      chosen = Pcmd1, color = kLime;
      BitDalej->setEnabled(true);
      BitBreak->setEnabled(false);
      Timer1->stop();
      fillPortList();
      StatusPanel1->clear();
      Progres->hide();
      Gauge1->hide();
      break;
    case 6:
      chosen = Pcmd2, color = kLime;
      BitDalej->setEnabled(true);
      BitBreak->setText(QString::fromUtf8("Powrót"));
      BitBreak->setEnabled(true);
      break;
    case 7: showStep(8); return;
    case 8:
      chosen = PcmdCom, color = kLime;
      BitDalej->setEnabled(true);
      ComboBox1->setEnabled(true);
      break;
    case 9:
      BitDalej->setEnabled(false);
      ComboBox1->setEnabled(false);
      StatusPanel0->setText(Q(FPort));
      break;
    case 10:
      chosen = Pcmd5_Ident, color = kAqua;
      BitDalej->setEnabled(false);
      break;
    case 11:
      chosen = Pcmd5_Ident, color = kAqua;
      BitDalej->setEnabled(false);
      BitBreak->setText("Przerwij");
      break;
    case 16:
    case 17:
      chosen = Pcmd5_Ident, color = kAqua;
      BitDalej->setEnabled(false);
      startClock();
      break;
    case 18:
      chosen = Pcmd5_MemCLR, color = kAqua;
      BitDalej->setEnabled(false);
      Gauge1->setRange(0, 120000);
      Gauge1->show();
      startClock();
      break;
    case 19:
      BitDalej->setEnabled(false);
      Gauge1->setValue(120000);
      Pcmd5_MemCLR->setCaption(done);
      break;
    case 20:
    case 21: BitDalej->setEnabled(false); break;
    case 23:
      chosen = Pcmd5_ProgLn, color = kAqua;
      BitDalej->setEnabled(false);
      Gauge1->hide();
      Progres->show();
      Pcmd5_MemCLR->setCaption(done);
      break;
    case 24:
    case 26:
      chosen = Pcmd5_ProgLn, color = kAqua;
      BitDalej->setEnabled(false);
      break;
    case 25: chosen = Pcmd5_ProgLn, color = kAqua; break;
    case 27:
      BitDalej->setEnabled(true);
      Timer1->stop();
      break;
    case 28:
      BitDalej->setEnabled(true);
      BitBreak->setText(QString::fromUtf8("Powrót"));
      Timer1->stop();
      break;
    case 29:
      showStep(30);
      BitBreak->setText(QString::fromUtf8("Powrót"));
      BitDalej->setEnabled(true);
      Timer1->stop();
      return;
    case 30:
      chosen = Pcmd7, color = kLime;
      BitDalej->setEnabled(true);
      break;
    case 31:
      chosen = Pcmd8, color = kLime;
      BitDalej->setEnabled(false);
      break;
    default: break;
  }
  if (chosen) {
    chosen->setColor(color);
    FCurPanel = chosen;
    FCurText = chosen->caption();
  }
}

void TForm1::startClock() {
  if (Timer1->isActive()) return;
  FStartTime = QDateTime::currentDateTime();
  Timer1->start();
}

void TForm1::Timer1Timer() {
  const qint64 ms = FStartTime.msecsTo(QDateTime::currentDateTime());
  StatusPanel1->setText(QTime(0, 0).addMSecs(static_cast<int>(ms % 86400000)).toString("HH:mm:ss"));
}

void TForm1::blink(QAbstractButton* button, const QColor& on) {
  QPalette p = button->palette();
  QFont f = button->font();
  const bool lit = p.color(QPalette::ButtonText) == on;
  p.setColor(QPalette::ButtonText, lit ? QColor(Qt::black) : on);
  f.setBold(!lit);
  button->setPalette(p);
  button->setFont(f);
}

void TForm1::Timer2Timer() {
  const TStepCode s = currentStep();
  if (s == 1 || (s >= 4 && s <= 9) || (s >= 28 && s <= 31)) blink(BitDalej, kLime);
  else if (s == 2) blink(BitBreak, kRed);
}

void TForm1::fillPortList() {
  std::vector<std::string> ports;
  GetSerialPorts(ports);
  ports.insert(ports.end(), FExtraPorts.begin(), FExtraPorts.end());
  QStringList entries;
  for (const auto& port : ports) entries << Q(port);
  entries.removeDuplicates();
  entries.sort(Qt::CaseInsensitive);
  const QString text = ComboBox1->currentText();
  ComboBox1->clear();
  ComboBox1->addItems(entries);
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(text);
  if (FPort.empty()) return;
  for (int i = 0; i < ComboBox1->count(); ++i) {
    if (ComboBox1->itemText(i).compare(Q(FPort), Qt::CaseInsensitive) == 0) {
      ComboBox1->setCurrentIndex(i);  // a preselection: no test open, FPort stays
      return;
    }
  }
}

void TForm1::showProgress(int percent) {
  Pcmd5_ProgLn->setCaption(QString::fromUtf8("Zapis programu ") + QString("wykonano %1%2").arg(percent).arg("%"));
  Progres->setValue(percent);
  setWindowIconText("VornFlash " + QString::number(percent) + "%");
}

void TForm1::setEraseGauge(std::uint32_t elapsedMs) {
  Gauge1->setValue(static_cast<int>(std::min<std::uint32_t>(elapsedMs, 120000)));
}

void TForm1::appendIdent(const std::string& identText) {
  Pcmd5_Ident->setCaption(Pcmd5_Ident->caption() + " " + Q(identText));
}

bool TForm1::askConfirmation(const std::string& question) {
  QString text = Q(question);
  text.replace('\r', '\n');
  return askYesNo(text, true);
}

void TForm1::BitDalejClick() {
  const TStepCode s = currentStep();
  switch (s) {
    case 4: case 5: case 6: case 7: case 9: case 28: case 29: case 30: case 31:
      showStep(static_cast<TStepCode>(s + 1));
      break;
    case 8:
      if (FPort.empty()) {
        showMessage(QString::fromUtf8("    Nie wybrano portu COM !   "));
      } else if (FPortOk == 0) {
        showMessage(QString::fromUtf8("    Błąd otwarcia portu %1 !    ").arg(Q(FPort)));
      } else {
        showStep(9);
        if (FDataMod) FDataMod->startProc();
      }
      break;
    default: break;
  }
}

void TForm1::BitBreakClick() {
  QPalette p = BitBreak->palette();
  p.setColor(QPalette::ButtonText, Qt::black);
  BitBreak->setPalette(p);
  const TStepCode s = currentStep();
  if (s == 1 || s == 2 || (s >= 5 && s <= 9) || (s >= 28 && s <= 31)) {
    resetTexts();
    showStep(5);
  } else if (s >= 10 && s <= 27) {
    const QString question = QString::fromUtf8(
        "Czy napewno przerwać proces programowania ?\n"
        "Przerwanie programowania spowoduje, że urządzenie nie będzie działać !");
    if (!askYesNo(question, false)) return;
    if (FDataMod) FDataMod->breakProc();
    BitBreak->setText(QString::fromUtf8("Powrót"));
    showStep(1);
  }
}

void TForm1::BitWsteczClick() {
  const TStepCode s = currentStep();
  if (s >= 4 && s <= 8) showStep(static_cast<TStepCode>(s - 1));
}

void TForm1::closeEvent(QCloseEvent* event) {
  const TStepCode s = currentStep();
  if (s >= 10 && s <= 27) {
    event->ignore();  // the module is being programmed
    return;
  }
  if (FForm2) FForm2->close();
  if (FAbout) FAbout->close();
  event->accept();
}

void TForm1::ComboBox1Change(int index) {
  portChosen(index >= 0 ? ComboBox1->itemText(index).toStdString() : std::string());
}

void TForm1::ComboBox1Edited() { portChosen({}); }

void TForm1::portChosen(const std::string& port) {
  FPortOk = 1;
  FPort = port;
  if (!FDataMod) return;
  TComm64& comm = FDataMod->Comm;
  comm.setDeviceName(FPort);
  AddLog("Selected COM " + FPort);
  if (!comm.Open()) {
    AddLog("! Bad open COM " + FPort);
    FPortOk = 0;
  }
  comm.Close();
  AddLog("Opened COM " + FPort);
}

void TForm1::ButInfoClick() {
  if (FAbout) return;
  FAbout = new TFAbout();
  FAbout->show();
}

void TForm1::ButLogClick() {
  std::string error;
  if (!LogStore().SaveAndClear(ProgramDir() + "/logVorn.txt", error)) showMessage(Q(error));
}

void TForm1::Pcmd1DblClick() { FLogCounter = 100; }

void TForm1::Pcmd2DblClick() { FLogCounter = FLogCounter == 100 ? 102 : 0; }

void TForm1::Pcmd3MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  const bool open = button == Qt::RightButton && (modifiers & Qt::AltModifier) && FLogCounter == 102;
  FLogCounter = 0;
  if (open && FForm2) {
    FForm2->show();
    FForm2->raise();
    FForm2->activateWindow();
  }
}
