// Prints the standard buttons of a question box as the window's Polish
// language set-up leaves them ("Tak Nie Anuluj" when Qt's Polish catalogue
// was found, "Yes No Cancel" when not). Copied beside the programs of the
// unpacked zip, it reads what they read: the zip's own translations/.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "Translation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallWindowLanguage("pl");
  QMessageBox box(QMessageBox::Information, "Uwaga", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  QString shown;
  for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
    shown += box.button(button)->text().remove('&') + ' ';
  std::printf("%s\n", shown.trimmed().toUtf8().constData());
  return 0;
}
