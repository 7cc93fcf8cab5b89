/*
 * Shows a small list with the package's version, date and source. The opener stores the box in
 * FAbout; a click on the list closes it, closing deletes it, and the destructor clears FAbout so
 * that it can be opened again.
 */
#include "UAbout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "TFlashRun.h"

TFAbout* FAbout = nullptr;

QString StampDateText(const std::string& stamp) { return QString::fromStdString(PackageDate(stamp)); }

TFAbout::TFAbout(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString());
  setFixedSize(563, 186);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setGeometry(rect());
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  font.setBold(true);
  ListBox1->setFont(font);
  QPalette p = ListBox1->palette();
  p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  ListBox1->setPalette(p);
  // Mouse presses on a list arrive at its viewport, so the filter sits there and not on the list.
  ListBox1->viewport()->installEventFilter(this);
}

TFAbout::~TFAbout() {
  if (FAbout == this) FAbout = nullptr;
}

void TFAbout::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  FormShow();
}

void TFAbout::FormShow() {
  // Runs at each show, so the old lines go first.
  ListBox1->clear();
  const TPackage& package = LoadedPackage();
  // An empty file name stands for the package held in memory.
  const bool fromFile = !package.FileName.empty();
  ListBox1->addItem(tr("Firmware v.") + QString::fromStdString(package.Version) + "  " + StampDateText(package.Stamp) +
                    (fromFile ? tr(" (File)") : tr(" (Memory)")));
  if (fromFile) ListBox1->addItem(QString::fromStdString(package.FileName));
  ListBox1->addItem(tr("Loader   v.1.02d PL"));
  for (int i = 0; i < ListBox1->count(); ++i) ListBox1->item(i)->setSizeHint(QSize(0, kItemHeight));
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    // Deletion on close is deferred to the event loop, so the object still exists when the filter
    // returns.
    close();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
