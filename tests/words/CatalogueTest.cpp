// The catalogue: Polish stays the system's own texts, and every text of the
// sources has its English translation in the catalogue the programs embed.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "AdapterWords.h"
#include "FailureWords.h"
#include "Language.h"
#include "PackageWords.h"
#include "SignatureWords.h"
#include "Words.h"

namespace {

// What a .ts file holds for one text. The map's key is the pair of context and source text, so the
// same words in two contexts are two entries, each with its own translation.
struct TEntry {
  std::string translation;
  // True when the translation element has no type attribute; lupdate marks a text still to be
  // translated with type="unfinished".
  bool finished = false;
};
using TCatalogue = std::map<std::pair<std::string, std::string>, TEntry>;

// Walks the XML once and remembers the last context name and source text seen; a translation
// element then closes the entry under both. This relies on the order in a .ts file: a context's
// name comes before its messages, and a message's source before its translation.
TCatalogue ReadTs(const std::string& path) {
  TCatalogue catalogue;
  QFile file(QString::fromStdString(path));
  // A file that does not open gives an empty catalogue, which the test's own assertions then turn
  // into a failure.
  if (!file.open(QIODevice::ReadOnly)) return catalogue;
  QXmlStreamReader xml(&file);
  std::string context, source;
  while (!xml.atEnd()) {
    // False here also means that the end of an enclosing element was reached, so the loop goes on
    // to the next message or context and leaves the stopping to atEnd, which is true after an XML
    // error as well.
    if (!xml.readNextStartElement()) continue;
    if (xml.name() == u"name") context = xml.readElementText().toStdString();
    if (xml.name() == u"source") source = xml.readElementText().toStdString();
    if (xml.name() == u"translation") {
      // Read before the text: readElementText moves the reader on to the closing tag, where the
      // attributes are gone.
      const bool finished = xml.attributes().value("type").isEmpty();
      catalogue[{context, source}] = {xml.readElementText().toStdString(), finished};
    }
  }
  return catalogue;
}

// The %1, %2 ... of a text: a translation fills the same values.
std::multiset<std::string> Placeholders(const std::string& text) {
  // A multiset, so the order of the values may differ between languages but their number may not:
  // "%1 of %2, %1" gives %1 twice and %2 once, and a translation that drops the second %1 is
  // unequal.
  std::multiset<std::string> found;
  // The size check keeps a percent sign at the very end from being read past. In "%1%" the first
  // sign gives "%1" and the last one ends the loop. The pair is two characters long, so "%12"
  // would count as "%1".
  for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size(); at = text.find('%', at + 1))
    if (text[at + 1] >= '0' && text[at + 1] <= '9') found.insert(text.substr(at, 2));
  return found;
}

// A judgement on module version 1.05 and package version 1.06. The newer flag is set apart from
// the versions, so Facts(false, ...) asks for the "not newer" wording although 1.06 is the higher
// number: the texts must follow the flag.
TJudgement Facts(bool newer, bool dated) {
  TJudgement j;
  j.Newer = newer;
  j.ModuleVersion = "1.05";
  j.PackageVersion = "1.06";
  // Without this the dates keep their defaults, and the question is expected to leave out the
  // sentence on the module's current version.
  if (dated) {
    j.ModuleDate = "19.06.2009";
    j.PackageDate = "20.06.2009";
  }
  return j;
}

// Fixture for the tests that switch the language. The installed language outlives a test, so each
// one installs what it needs first and the fixture puts Polish back.
class Catalogue : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, so a test that stops halfway in English does not pass English
  // on to the next one.
  void TearDown() override { InstallLanguage("pl"); }
};

}  // namespace

// lupdate reads the sources afresh: a text added without its translation,
// or whose translation is left unfinished, fails here.
TEST_F(Catalogue, EveryTextOfTheSourcesHasAFinishedEnglishTranslation) {
  const std::string fresh = (std::filesystem::temp_directory_path() / "vornflash_fresh_en.ts").string();
  std::filesystem::remove(fresh);
  const std::string command = std::string("cd '") + VORN_SOURCE_DIR + "' && '" + VORN_LUPDATE +
                              "' -silent -locations none -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=VORN_NOOP "
                              "-source-language pl "
                              "-target-language en ui words cli -ts '" +
                              fresh + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const TCatalogue found = ReadTs(fresh);
  std::filesystem::remove(fresh);
  const TCatalogue committed = ReadTs(VORN_SOURCE_DIR "/translations/vornflash_en.ts");
  ASSERT_GT(found.size(), 30u);  // the sources' texts were found at all

  ASSERT_TRUE(InstallLanguage("en"));
  for (const auto& [key, unused] : found) {
    const auto& [context, source] = key;
    const auto entry = committed.find(key);
    ASSERT_NE(entry, committed.end()) << context << ": \"" << source << "\" is not in vornflash_en.ts";
    EXPECT_TRUE(entry->second.finished && !entry->second.translation.empty())
        << context << ": \"" << source << "\" has no finished English translation";
    EXPECT_EQ(Placeholders(entry->second.translation), Placeholders(source)) << source;
    // The embedded catalogue is the committed one.
    EXPECT_EQ(Tr(context.c_str(), source.c_str()), entry->second.translation) << source;
  }
}

// The system's own texts, exactly: what the operator reads in Polish.
TEST_F(Catalogue, PolishIsTheSystemsOwnText) {
  ASSERT_TRUE(InstallLanguage("pl"));
  // Compared to the character: the space before the exclamation mark, the two spaces after "Błąd
  // !" and the \r between the lines of a question all count. The four VersionQuestion rows cross
  // newer or not with dated or not. Two rows expect an empty text, where the operator is shown no
  // words.
  const std::pair<std::string, std::string> cases[] = {
      {PanelCaption(TPanel::ServiceMode), "Uruchom tryb serwisowy w centrali alarmowej"},
      {PanelCaption(TPanel::UnplugKrt), "Odłącz przewód KRT od modułu VORN"},
      {PanelCaption(TPanel::Port), "Wybierz numer portu COM"},
      {PanelCaption(TPanel::Ident), "Identyfikacja urządzenia"},
      {PanelCaption(TPanel::Erase), "Czyszczenie pamięci"},
      {PanelCaption(TPanel::Write), "Zapis programu"},
      {PanelCaption(TPanel::PlugKrt), "Podłącz przewód KRT do modułu"},
      {PanelCaption(TPanel::LeaveService), "Wyjdź z trybu serwisowego w centrali alarmowej"},
      {PanelCaption(TPanel::Current), ""},
      {PackageRefusal(TRefusedAs::Damaged), "Wskazany plik nie jest prawidłowym plikiem"},
      {PackageRefusal(TRefusedAs::OtherDevice), ""},  // the program ends without a word
      {EraseDoneCaption(), "Czyszczenie pamięci wykonano"},
      {WritingDone(37), "Zapis programu wykonano 37%"},
      {BrokenPrefix(), "Przerwano ! "},
      {ErrorPrefix(), "Błąd !  "},
      {ProgramTitle("1.05"), "Program modułu ethernetowego VORN  v.1.05"},
      {VersionQuestion(Facts(true, true)),
       "Aktualna wersja programu 1.05 19.06.2009.\rŁadowana wersja programu (1.06 20.06.2009) jest nowszą wersją "
       "programu dla tego urządzenia !\rCzy przeprowadzić programowanie ?"},
      {VersionQuestion(Facts(false, true)),
       "Aktualna wersja programu 1.05 19.06.2009.\rŁadowana wersja programu (1.06 20.06.2009) nie jest nowszą "
       "wersją programu dla tego urządzenia !\rCzy przeprowadzić programowanie ?"},
      {VersionQuestion(Facts(true, false)),
       "Ładowana wersja programu (1.06) jest nowszą wersją programu dla tego urządzenia !\r"
       "Czy przeprowadzić programowanie ?"},
      {VersionQuestion(Facts(false, false)),
       "Ładowana wersja programu (1.06) nie jest nowszą wersją programu dla tego urządzenia !\r"
       "Czy przeprowadzić programowanie ?"},
  };
  // EXPECT and not ASSERT, so one run reports each text that differs.
  for (const auto& [shown, own] : cases) EXPECT_EQ(shown, own);
}

// A sample of the texts in English, with the same facts as the Polish rows. The prefixes are
// joined to a caption here, which shows that the prefix itself brings the colon and the space.
TEST_F(Catalogue, EnglishWordsTheSameFacts) {
  ASSERT_TRUE(InstallLanguage("en"));
  EXPECT_EQ(PanelCaption(TPanel::Erase), "Erasing the memory");
  EXPECT_EQ(WritingDone(100), "Program written 100%");
  EXPECT_EQ(PackageRefusal(TRefusedAs::Damaged), "The file given is not a valid package file");
  // English punctuation in English: the Polish texts keep theirs.
  EXPECT_EQ(BrokenPrefix() + PanelCaption(TPanel::Write), "Broken off: Writing the program");
  EXPECT_EQ(ErrorPrefix() + PanelCaption(TPanel::Ident), "Error: Identifying the device");
  EXPECT_EQ(ProgramTitle("1.05"), "VORN ethernet module program v.1.05");
  // The two questions here differ in both flags at once: this one is dated and not newer, the next
  // undated and newer. Their \r line breaks stand where the Polish ones do.
  EXPECT_EQ(VersionQuestion(Facts(false, true)),
            "Current program version 1.05 19.06.2009.\rThe program version being loaded (1.06 20.06.2009) is not a "
            "newer program version for this device.\rProgram the device?");
  EXPECT_EQ(VersionQuestion(Facts(true, false)),
            "The program version being loaded (1.06) is a newer program version for this device.\r"
            "Program the device?");
  // Back to Polish: the source texts again.
  ASSERT_TRUE(InstallLanguage("pl"));
  // The same caption was English at the start of this test, so this shows that a text is looked up
  // at each call and not kept from the first one.
  EXPECT_EQ(PanelCaption(TPanel::Erase), "Czyszczenie pamięci");
}

// Needs no fixture, as it only asks which language would be chosen and installs none.
TEST(Language, ARequestOverridesTheSystemsLanguage) {
  // An unknown language gives an empty string instead of a silent default, and the match is
  // case-sensitive: "PL" is refused although "pl" is accepted.
  const std::pair<std::string, std::string> cases[] = {{"pl", "pl"}, {"en", "en"}, {"de", ""}, {"PL", ""}};
  for (const auto& [requested, chosen] : cases) EXPECT_EQ(ChooseLanguage(requested), chosen) << requested;
  // With no request the answer depends on the machine the test runs on, so either language passes,
  // but an empty one does not.
  const std::string system = ChooseLanguage({});
  EXPECT_TRUE(system == "pl" || system == "en") << system;
}

namespace {

// Common numbers for the cases below: 10000 ms must be worded as "10 s" and ten sends as "(sends:
// 10)". Kinds whose text has no numbers simply carry them along.
TFailure Failure(TFailureKind kind, TStepCode step = TStepCode::None) {
  TFailure f(kind);
  f.Step = step;
  f.LimitMs = 10000;
  f.Sends = 10;
  return f;
}

}  // namespace

// Each failure kind with its numbers, and its hint, in both languages: the
// words are the operator's, the facts the engine's.
TEST_F(Catalogue, EachFailureKindIsWordedInBothLanguages) {
  TFailure record = Failure(TFailureKind::NoAnswer, TStepCode::WriteRecord);
  record.Record = 12;
  record.Records = 1545;
  record.CameInstead = TBytes(16, 0xFF);
  record.MoreCame = true;
  TFailure erase = Failure(TFailureKind::NoAnswer, TStepCode::EraseMemory);
  erase.LimitMs = 120000;
  erase.Sends = 2;
  TFailure loader = Failure(TFailureKind::LoaderVersion);
  loader.Found = 0x85;
  loader.Expected = 0x84;
  TFailure others = Failure(TFailureKind::OtherDevices);
  TModuleIdent five;
  five.DeviceType = 5;
  others.Others = {{0, five}, {3, five}};
  others.PackageType = "4";
  TFailure reopen = Failure(TFailureKind::PortNotReopened);
  reopen.SystemWords = "Device or resource busy";
  const struct {
    TFailure failure;
    const char *pl, *en, *hintPl, *hintEn;
  } cases[] = {
      {Failure(TFailureKind::NoModule),
       "Żaden moduł nie odpowiedział pod żadnym adresem (0 do 15): ani jego program, ani jego boot loader",
       "No module answered at any address (0 to 15), neither its program nor its boot loader",
       "Sprawdź przewód do modułu, czy przewód KRT jest odłączony od modułu i czy centrala jest w trybie serwisowym.",
       "Check the cable to the module, that the KRT lead is unplugged from the module, and that the control panel is "
       "in service mode."},
      {others,
       "Pod adresem 0 odpowiedziało urządzenie typu 5; pod adresem 3 odpowiedziało urządzenie typu 5; pakiet jest "
       "dla typu 4",
       "At address 0 a device of type 5 answered; at address 3 a device of type 5 answered; the package is for type 4",
       "Sprawdź, czy port prowadzi do modułu VORN i czy to właściwy pakiet: nic nie zapisano.",
       "Check that the port leads to a VORN module and that this is the right package: nothing was written."},
      {record,
       "Rekord 12 z 1545 nie został potwierdzony w ciągu 10 s (wysłań: 10); zamiast odpowiedzi nadeszło: FF FF FF FF "
       "FF FF FF FF FF FF FF FF FF FF FF FF ...",
       "Record 12 of 1545 was not acknowledged within 10 s (sends: 10); came instead: FF FF FF FF FF FF FF FF FF FF "
       "FF FF FF FF FF FF ...",
       "Moduł może być teraz bez programu: uruchom programowanie jeszcze raz, nie odłączając modułu; rekord "
       "odrzucony ponownie w tym samym miejscu oznacza, że pakiet nie pasuje do tego modułu.",
       "The module may be without its program now: run the programming again without unplugging it; a record "
       "refused again at the same place means the package does not suit this module."},
      {erase, "Czyszczenie pamięci nie zostało potwierdzone w ciągu 120 s (wysłań: 2); nic nie nadeszło",
       "The erase was not confirmed within 120 s (sends: 2); nothing came",
       "Moduł może być teraz bez programu: uruchom programowanie jeszcze raz, nie odłączając modułu; rekord "
       "odrzucony ponownie w tym samym miejscu oznacza, że pakiet nie pasuje do tego modułu.",
       "The module may be without its program now: run the programming again without unplugging it; a record "
       "refused again at the same place means the package does not suit this module."},
      {Failure(TFailureKind::NoAnswer, TStepCode::ResetIntoLoader),
       "Moduł nie wszedł do swojego boot loadera w ciągu 10 s (wysłań: 10); nic nie nadeszło",
       "The module did not enter its boot loader within 10 s (sends: 10); nothing came",
       "Program modułu nie przekazał sterowania boot loaderowi: wyłącz i włącz moduł, potem uruchom programowanie "
       "jeszcze raz.",
       "The module's program did not hand over to its boot loader: switch the module off and on, then run the "
       "programming again."},
      {Failure(TFailureKind::NoAnswer, TStepCode::ReadLoaderVersion),
       "Boot loader nie podał swojej wersji w ciągu 10 s (wysłań: 10); nic nie nadeszło",
       "The boot loader did not tell its version within 10 s (sends: 10); nothing came",
       "Boot loader zamilkł: sprawdź przewód i uruchom programowanie jeszcze raz.",
       "The boot loader went silent: check the cable, then run the programming again."},
      {loader, "Boot loader modułu ma bajt wersji 85 zamiast 84: tego boot loadera ten program nie zapisuje",
       "The module's boot loader has the version byte 85, not 84: this program does not write that boot loader",
       "Boot loader tego modułu nie jest tym, który ten program zapisuje: nic nie wyczyszczono.",
       "This module's boot loader is not one this program writes: nothing was erased."},
      {Failure(TFailureKind::RestartUnconfirmed, TStepCode::Restart),
       "Cały program zapisano, ale ponowne uruchomienie modułu nie zostało potwierdzone w ciągu 10 s",
       "The whole program was written, but the module's restart was not confirmed within 10 s",
       "Jeśli moduł nie działa, wyłącz go i włącz ponownie, a potem sprawdź jego wersję.",
       "If the module does not run, switch it off and on, then check its version."},
      {Failure(TFailureKind::PortGone), "Adapter został odłączony lub port zniknął",
       "The adapter was pulled or the port vanished",
       "Podłącz adapter ponownie i uruchom programowanie jeszcze raz; moduł, którego czyszczenie się zaczęło, do tego "
       "czasu nie ma programu.",
       "Plug the adapter in again and run the programming again; a module whose erase had begun has no program until "
       "then."},
      {Failure(TFailureKind::PortReplaced), "Nazwa portu prowadzi teraz do innego urządzenia niż to, na którym zaczęto",
       "The port's name now reaches another device than the one the run started on",
       "Podłącz adapter ponownie i uruchom programowanie jeszcze raz; moduł, którego czyszczenie się zaczęło, do tego "
       "czasu nie ma programu.",
       "Plug the adapter in again and run the programming again; a module whose erase had begun has no program until "
       "then."},
      {reopen, "Portu nie udało się ponownie otworzyć przy zmianie ustawień linii: system: „Device or resource busy”",
       "The port would not open again to switch the line settings: system: \"Device or resource busy\"",
       "Inny program mógł zająć port albo zmieniły się jego uprawnienia: zwolnij go i uruchom programowanie jeszcze "
       "raz; moduł, którego czyszczenie się zaczęło, do tego czasu nie ma programu.",
       "Another program may have taken the port, or its permissions changed: free it and run the programming again; "
       "a module whose erase had begun has no program until then."},
      {Failure(TFailureKind::EventsStopped), "Port szeregowy przestał zgłaszać odebrane bajty",
       "The serial port stopped reporting received bytes",
       "Odłącz adapter, podłącz go ponownie i uruchom programowanie jeszcze raz.",
       "Unplug the adapter, plug it in again and run the programming again."},
      {Failure(TFailureKind::None), "", "", "", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(InstallLanguage("pl"));
    EXPECT_EQ(FailureText(c.failure), c.pl);
    EXPECT_EQ(FailureHint(c.failure), c.hintPl) << c.pl;
    ASSERT_TRUE(InstallLanguage("en"));
    EXPECT_EQ(FailureText(c.failure), c.en);
    EXPECT_EQ(FailureHint(c.failure), c.hintEn) << c.en;
  }
  // What a break left, and a restart unconfirmed for another reason.
  ASSERT_TRUE(InstallLanguage("en"));
  EXPECT_EQ(LeftOnModuleText(TLeftOnModule::NoProgram),
            "Broken off after the erase had begun: the module has no program now; run the programming again without "
            "unplugging it.");
  EXPECT_EQ(LeftOnModuleText(TLeftOnModule::Untouched), "");
  EXPECT_EQ(ProgrammedButText(Failure(TFailureKind::PortGone)),
            "The whole program was written, but the module's restart was not confirmed: The adapter was pulled or the "
            "port vanished");
  EXPECT_EQ(HintPrefix(), "Hint: ");
  ASSERT_TRUE(InstallLanguage("pl"));
  EXPECT_EQ(LeftOnModuleText(TLeftOnModule::WholeProgram),
            "Przerwano po zapisaniu całego programu: ponowne uruchomienie modułu nie zostało potwierdzone.");
  EXPECT_EQ(HintPrefix(), "Wskazówka: ");
}

// The advice for a slow USB adapter: where each system lowers the timer,
// in both languages; nothing where no hint is due.
TEST_F(Catalogue, AdapterLatencyHintInBothLanguages) {
  // The base case that the next ones copy and change: a timer adapter at 16 ms with the udev
  // remedy. Changing a field here changes the copies too.
  TAdapterLatency onLinux;
  onLinux.kind = TAdapterLatency::TKind::TimerAdapter;
  onLinux.port = "ttyUSB0";
  onLinux.driver = "ftdi_sio";
  onLinux.maker = "FTDI";
  onLinux.timerMs = 16;
  onLinux.remedy = TAdapterLatency::TRemedy::Udev;
  // Maker and timer stay as they were; port, driver and remedy are replaced, so a different text
  // must come from those three.
  TAdapterLatency onWindows = onLinux;
  onWindows.port = "COM5";
  onWindows.driver = "FTSER2K";
  onWindows.remedy = TAdapterLatency::TRemedy::DeviceManager;
  TAdapterLatency refused = onLinux;  // the driver said no and the timer could not be read
  // With no value to name, the hint says that the answers come late instead of "after 16 ms".
  refused.timerMs.reset();
  refused.request = TAdapterLatency::TRequest::Refused;
  refused.requestErrorText = "Operation not permitted";
  // 1 ms is what the remedy would set, so there is nothing left to advise.
  TAdapterLatency fast = onLinux;
  fast.timerMs = 1;
  // Not a timer adapter: no latency is set and no hint is expected, whatever the driver.
  TAdapterLatency other;
  other.kind = TAdapterLatency::TKind::OtherAdapter;
  other.port = "ttyUSB1";
  other.driver = "cp210x";

  ASSERT_TRUE(InstallLanguage("pl"));
  // The port's name appears twice, in the sentence and in the sysfs path of the command, so the
  // command can be pasted as it stands.
  EXPECT_EQ(AdapterLatencyHint(onLinux),
            "Adapter USB portu ttyUSB0 (ftdi_sio, FTDI) przekazuje odpowiedzi modułu dopiero po 16 ms, więc zapis "
            "trwa dłużej. Skrócenie do 1 ms do odłączenia adaptera: echo 1 | sudo tee "
            "/sys/bus/usb-serial/devices/ttyUSB0/latency_timer; na stałe: reguła udev z README.");
  // The other remedy: a way through the Device Manager, with the port named again among the steps,
  // and no command.
  EXPECT_EQ(AdapterLatencyHint(onWindows),
            "Adapter USB portu COM5 (FTSER2K, FTDI) przekazuje odpowiedzi modułu dopiero po 16 ms, więc zapis trwa "
            "dłużej. Skrócenie do 1 ms: Menedżer urządzeń, Porty (COM i LPT), COM5, Właściwości, Ustawienia portu, "
            "Zaawansowane, Latency Timer (msec): 1.");
  // rfind from position 0 finds the text only at the very start, so this checks the beginning
  // alone. The full wording of the refused case is compared in English below.
  EXPECT_EQ(AdapterLatencyHint(refused).rfind(
                "Adapter USB portu ttyUSB0 (ftdi_sio, FTDI) przekazuje odpowiedzi modułu z opóźnieniem, więc zapis "
                "trwa dłużej. Skrócenie",
                0),
            0u);
  EXPECT_EQ(AdapterLatencyHint(fast), "");
  EXPECT_EQ(AdapterLatencyHint(other), "");

  ASSERT_TRUE(InstallLanguage("en"));
  EXPECT_EQ(AdapterLatencyHint(onLinux),
            "The USB adapter of port ttyUSB0 (ftdi_sio, FTDI) passes the module's answers on only after 16 ms, so "
            "writing takes longer. To lower it to 1 ms until the adapter is unplugged: echo 1 | sudo tee "
            "/sys/bus/usb-serial/devices/ttyUSB0/latency_timer; for good: the udev rule in the README.");
  EXPECT_EQ(AdapterLatencyHint(onWindows),
            "The USB adapter of port COM5 (FTSER2K, FTDI) passes the module's answers on only after 16 ms, so writing "
            "takes longer. To lower it to 1 ms: Device Manager, Ports (COM & LPT), COM5, Properties, Port Settings, "
            "Advanced, Latency Timer (msec): 1.");
  // The remedy is the same as for a timer that could be read. The driver's own error text, set
  // above, is not expected in the hint.
  EXPECT_EQ(AdapterLatencyHint(refused),
            "The USB adapter of port ttyUSB0 (ftdi_sio, FTDI) passes the module's answers on late, so writing takes "
            "longer. To lower it to 1 ms until the adapter is unplugged: echo 1 | sudo tee "
            "/sys/bus/usb-serial/devices/ttyUSB0/latency_timer; for good: the udev rule in the README.");
}

// The values go into their marks once each, every mark of theirs filled,
// and a value that itself looks like a mark (a file named "%2.bin") or
// holds a terminal's control bytes stays what it is.
TEST(Fill, EveryMarkOnceAndValuesAsTheyAre) {
  const struct {
    std::string text, filled;
  } cases[] = {
      {Fill("%1 and %2", "a", "b"), "a and b"},
      {Fill("%1, again %1", "port"), "port, again port"},
      {Fill("%1 then %2", "%2.bin", "x"), "%2.bin then x"},
      {Fill("%1 %3", "a", "b"), "a %3"},
      {Fill("100% of %1", "it"), "100% of it"},
      {Fill("%1", "\x1b[2Kforged"), "\\x1B[2Kforged"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.filled);
}
