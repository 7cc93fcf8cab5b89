// The window in the language its --lang names, as the program starts it.
#include "WindowFixture.h"

#include <QStyle>
#include <functional>

#include "Translation.h"
#include "Words.h"

namespace {

// Checks the window's captions, buttons, titles and version question against literal texts, once
// in Polish and once in English. The shared fixture takes the language from its own command line,
// installs it before the base set-up runs, and restores Polish after the base teardown; the two
// derived fixtures differ only in the code they pass. The tests read the first page's texts before
// they click on, because Break changes its caption on the second page. A shared helper then
// repeats that walk with doubled fonts and measures the bottom row.
class WindowInLanguage : public Window {
 protected:
  explicit WindowInLanguage(std::string language) : FLanguage(std::move(language)) {}
  void SetUp() override {
    InstallWindowLanguage(ParseCommandLine(args()).Language);  // what the program's main does
    Window::SetUp();
  }
  void TearDown() override {
    Window::TearDown();
    // The translation belongs to the application object, which outlives a single test, so it has
    // to be put back here.
    InstallPolishTranslation(*QCoreApplication::instance());  // the other suites expect Polish
  }
  // The English fixture yields {"--lang", "en"}, the list SetUp parses.
  std::vector<std::string> args() override { return {"--lang", FLanguage}; }

  // Next to the second page: Break then reads "Return" ("Powrót").
  void toSecondPage() {
    // Must start from the first page: step 4 goes to 5, then to 6, where Break is offered.
    Click(ui->BitDalej);
    Click(ui->BitDalej);
  }
  // The version question as the window puts it.
  QString question(bool newer) {
    TJudgement j;
    // The wording follows this flag, not the version numbers: with false the text says "not newer"
    // although 1.06 is above 1.05.
    j.Newer = newer;
    j.ModuleVersion = "1.05";
    j.ModuleDate = "19.06.2009";
    j.PackageVersion = "1.06";
    j.PackageDate = "20.06.2009";
    // Earlier questions are dropped so that front() is the one this call raises; if none is
    // raised, the empty result fails the comparison.
    questions.clear();
    form->askConfirmation(j);
    return questions.isEmpty() ? QString() : questions.front();
  }

 private:
  std::string FLanguage;
};

class WindowInPolish : public WindowInLanguage {
 protected:
  WindowInPolish() : WindowInLanguage("pl") {}
};
class WindowInEnglish : public WindowInLanguage {
 protected:
  WindowInEnglish() : WindowInLanguage("en") {}
};

QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// The system's own texts, exactly as the operator reads them.
TEST_F(WindowInPolish, ShowsTheSystemsOwnTexts) {
  // The shown texts are copied while this table is built, still on the first page, so Break reads
  // "&Przerwij" here and "&Powrót" only after toSecondPage().
  const std::pair<QString, QString> cases[] = {
      {ui->Pcmd1->caption(), U("Uruchom tryb serwisowy w centrali alarmowej")},
      {ui->Pcmd2->caption(), U("Odłącz przewód KRT od modułu VORN")},
      {ui->PcmdCom->caption(), U("Wybierz numer portu COM")},
      {ui->Pcmd5_Ident->caption(), U("Identyfikacja urządzenia")},
      {ui->Pcmd5_MemCLR->caption(), U("Czyszczenie pamięci")},
      {ui->Pcmd5_ProgLn->caption(), U("Zapis programu")},
      {ui->Pcmd7->caption(), U("Podłącz przewód KRT do modułu")},
      {ui->Pcmd8->caption(), U("Wyjdź z trybu serwisowego w centrali alarmowej")},
      {ui->BitDalej->text(), U("&Dalej")},
      {ui->BitBreak->text(), U("&Przerwij")},
      {ui->BitWstecz->text(), U("&Wstecz")},
      {ui->ButLog->text(), U("--> &Log")},
      {ui->ButInfo->text(), U("&Info")},
      {form->windowTitle(), U("v.1.05 – Program modułu ethernetowego VORN  v.1.05")},
      {question(true), U("Aktualna wersja programu 1.05 19.06.2009.\nŁadowana wersja programu (1.06 20.06.2009) jest "
                         "nowszą wersją programu dla tego urządzenia !\nCzy przeprowadzić programowanie ?")},
      {question(false), U("Aktualna wersja programu 1.05 19.06.2009.\nŁadowana wersja programu (1.06 20.06.2009) nie "
                          "jest nowszą wersją programu dla tego urządzenia !\nCzy przeprowadzić programowanie ?")},
  };
  for (const auto& [shown, own] : cases) EXPECT_EQ(shown, own);
  TForm2 logWindow;
  EXPECT_EQ(logWindow.windowTitle(), "Form2");
  EXPECT_EQ(logWindow.Button1->text(), "CLR");
  toSecondPage();
  EXPECT_EQ(ui->BitBreak->text(), U("&Powrót"));
  form->showProgress(37);
  EXPECT_EQ(ui->Pcmd5_ProgLn->caption(), U("Zapis programu wykonano 37%"));
}

TEST_F(WindowInEnglish, ShowsEnglishCaptionsAndButtons) {
  // The ampersand marks the Alt letter. Back has it on K, since B is already Break's.
  const std::pair<QString, QString> cases[] = {
      {ui->Pcmd1->caption(), "Switch the alarm control panel to service mode"},
      {ui->Pcmd2->caption(), "Unplug the KRT cable from the VORN module"},
      {ui->PcmdCom->caption(), "Choose the COM port"},
      {ui->Pcmd5_Ident->caption(), "Identifying the device"},
      {ui->Pcmd5_MemCLR->caption(), "Erasing the memory"},
      {ui->Pcmd5_ProgLn->caption(), "Writing the program"},
      {ui->Pcmd7->caption(), "Plug the KRT cable back into the module"},
      {ui->Pcmd8->caption(), "Leave service mode on the alarm control panel"},
      {ui->BitDalej->text(), "&Next"},
      {ui->BitBreak->text(), "&Break"},
      {ui->BitWstecz->text(), "Bac&k"},
      {form->windowTitle(), U("v.1.05 – VORN ethernet module program v.1.05")},
      {ui->ButLog->text(), "--> &Log"},
      {ui->ButInfo->text(), "&Info"},
      {question(false),
       "Current program version 1.05 19.06.2009.\nThe program version being loaded (1.06 20.06.2009) "
       "is not a newer program version for this device.\nProgram the device?"},
  };
  for (const auto& [shown, english] : cases) EXPECT_EQ(shown, english);
  TForm2 logWindow;
  EXPECT_EQ(logWindow.windowTitle(), "Log");
  EXPECT_EQ(logWindow.Button1->text(), "Clear");
  toSecondPage();
  EXPECT_EQ(ui->BitBreak->text(), "&Return");
  // The window still fits its widest text.
  int widest = QFontMetrics(ui->ComboBox1->font()).horizontalAdvance(QString::fromStdString(ProgramTitle("1.05")));
  for (auto* panel : panels())
    widest = std::max(widest, QFontMetrics(ui->ComboBox1->font()).horizontalAdvance(panel->caption()));
  // The longest text sets the outer width: if it measures 400 pixels, the frame must be 480 wide.
  EXPECT_EQ(form->frameGeometry().width(), widest + 80);
}

namespace {

// A font that draws the captions twice as wide as the design's (as
// Windows' can at 150 %): the bottom row's buttons grow to their captions,
// side by side, short of Info.
void ExpectCaptionsFit(TForm1& form, const std::function<void()>& toReturn) {
  const TFormParts ui(form);
  QFont wide = ui.BitBreak->font();
  // A font sized in points reports a pixel size of -1, so the unit in use is the one doubled: 13
  // pixels become 26, or 9 points become 18.
  if (wide.pixelSize() > 0)
    wide.setPixelSize(wide.pixelSize() * 2);
  else
    wide.setPointSizeF(wide.pointSizeF() * 2);
  ui.BitDalej->setFont(wide);
  ui.BitBreak->setFont(wide);
  // The step changes only after both fonts are set, so the buttons are measured with the wide font
  // and the second page's caption.
  toReturn();
  // What a caption needs across inside its button's margins and frame.
  const auto needed = [](const QPushButton* button) {
    const QStyle* style = button->style();
    // TextShowMnemonic leaves the ampersand out of the width. A text of 90 with margin 6 and frame
    // 2 needs 90 + 2 * (6 + 2) = 106.
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() +
           2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
  };
  // If this fails, only the helper returns; the calling test still runs its own check.
  ASSERT_GT(needed(ui.BitBreak), 75);  // wider than designed: the case at hand
  for (QPushButton* button : {ui.BitDalej, ui.BitBreak})
    EXPECT_GE(button->width(), needed(button)) << button->text().toStdString();
  // Break starts exactly where Next ends, so a wider Next pushes it right without gap or overlap.
  EXPECT_EQ(ui.BitBreak->x(), ui.BitDalej->x() + ui.BitDalej->width());
  EXPECT_LE(ui.BitBreak->x() + ui.BitBreak->width(), ui.ButInfo->x());
}

}  // namespace

TEST_F(WindowInPolish, CaptionsOfAWiderFontFitTheirButtons) {
  ExpectCaptionsFit(*form, [this] { toSecondPage(); });
  // Shows that the caption measured was the second page's, not the first page's "&Przerwij".
  EXPECT_EQ(ui->BitBreak->text(), U("&Powrót"));
}

TEST_F(WindowInEnglish, CaptionsOfAWiderFontFitTheirButtons) {
  ExpectCaptionsFit(*form, [this] { toSecondPage(); });
  EXPECT_EQ(ui->BitBreak->text(), "&Return");
}
