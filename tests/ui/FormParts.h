#pragma once

// The wizard window as a test meets it: its controls found by their names,
// pressed with the mouse and the keyboard, and through TForm1Probe the
// little state that no control shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TPortField.h"
#include "TStatusLine.h"
#include "TStepPanel.h"
#include "URoot.h"

// The window's friend in the test tree.
struct TForm1Probe {
  // The port chosen (or preset) and whether its test open succeeded (1).
  static const std::string& port(const TForm1& form) { return form.FPort; }
  static std::uint8_t portOk(const TForm1& form) { return form.FPortOk; }
  // When the run's clock started.
  static QDateTime clockStarted(const TForm1& form) { return form.StatusBar1->clockStarted(); }
  // One tick of the blink's timer, without waiting a second for it.
  static void blinkTick(TForm1& form) { form.Timer2Timer(); }
};

// The control of the window named `name`; a missing one ends the test run.
template <class T>
T* Named(const QObject& window, const char* name) {
  T* found = window.findChild<T*>(name);
  if (found == nullptr) {
    ADD_FAILURE() << "the window has no " << name;
    std::abort();
  }
  return found;
}

// The window's controls, by the names it gives them.
struct TFormParts {
  explicit TFormParts(const QWidget& form)
      : Pcmd1(Named<TStepPanel>(form, "Pcmd1")),
        Pcmd2(Named<TStepPanel>(form, "Pcmd2")),
        PcmdCom(Named<TStepPanel>(form, "PcmdCom")),
        Pcmd5_Ident(Named<TStepPanel>(form, "Pcmd5_Ident")),
        Pcmd5_MemCLR(Named<TStepPanel>(form, "Pcmd5_MemCLR")),
        Pcmd5_ProgLn(Named<TStepPanel>(form, "Pcmd5_ProgLn")),
        Pcmd7(Named<TStepPanel>(form, "Pcmd7")),
        Pcmd8(Named<TStepPanel>(form, "Pcmd8")),
        ComboBox1(Named<QComboBox>(form, "ComboBox1")),
        Gauge1(Named<QProgressBar>(form, "Gauge1")),
        Progres(Named<QProgressBar>(form, "Progres")),
        Image1(Named<QLabel>(form, "Image1")),
        RunOutcome(Named<QLabel>(form, "RunOutcome")),
        PDolny(Named<QFrame>(form, "PDolny")),
        BitDalej(Named<QPushButton>(form, "BitDalej")),
        BitBreak(Named<QPushButton>(form, "BitBreak")),
        BitWstecz(Named<QPushButton>(form, "BitWstecz")),
        ButLog(Named<QPushButton>(form, "ButLog")),
        ButInfo(Named<QToolButton>(form, "ButInfo")),
        StatusBar1(Named<QStatusBar>(form, "StatusBar1")),
        StatusPanel0(Named<QLabel>(form, "StatusPanel0")),
        StatusPanel1(Named<QLabel>(form, "StatusPanel1")),
        StatusAdvice(Named<QLabel>(form, "StatusAdvice")),
        Timer1(Named<QTimer>(form, "Timer1")) {}

  // The port list's field.
  TPortField* portField() const { return static_cast<TPortField*>(ComboBox1->lineEdit()); }

  TStepPanel *Pcmd1, *Pcmd2, *PcmdCom, *Pcmd5_Ident, *Pcmd5_MemCLR, *Pcmd5_ProgLn, *Pcmd7, *Pcmd8;
  QComboBox* ComboBox1;
  QProgressBar *Gauge1, *Progres;
  QLabel *Image1, *RunOutcome;
  QFrame* PDolny;
  QPushButton *BitDalej, *BitBreak, *BitWstecz, *ButLog;
  QToolButton* ButInfo;
  QStatusBar* StatusBar1;
  QLabel *StatusPanel0, *StatusPanel1, *StatusAdvice;
  QTimer* Timer1;  // the run's clock
};

// A press of the left mouse button on `control`.
inline void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// A double click of the left button, released after it.
inline void DoubleClick(QWidget* control) {
  QTest::mouseDClick(control, Qt::LeftButton);
  QTest::mouseRelease(control, Qt::LeftButton);
}

// The entry `index` picked from the port list: it becomes the current one
// and the list says it was chosen, as it does when the operator picks it.
inline void Choose(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}
