// The catalogue: Polish stays the system's own texts, and every text of the
// sources has its English translation in the catalogue the programs embed.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "Language.h"
#include "Words.h"

namespace {

struct TEntry {
  std::string translation;
  bool finished = false;
};
using TCatalogue = std::map<std::pair<std::string, std::string>, TEntry>;

TCatalogue ReadTs(const std::string& path) {
  TCatalogue catalogue;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return catalogue;
  QXmlStreamReader xml(&file);
  std::string context, source;
  while (!xml.atEnd()) {
    if (!xml.readNextStartElement()) continue;
    if (xml.name() == u"name") context = xml.readElementText().toStdString();
    if (xml.name() == u"source") source = xml.readElementText().toStdString();
    if (xml.name() == u"translation") {
      const bool finished = xml.attributes().value("type").isEmpty();
      catalogue[{context, source}] = {xml.readElementText().toStdString(), finished};
    }
  }
  return catalogue;
}

// The %1, %2 ... of a text: a translation fills the same values.
std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> found;
  for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size(); at = text.find('%', at + 1))
    if (text[at + 1] >= '0' && text[at + 1] <= '9') found.insert(text.substr(at, 2));
  return found;
}

TJudgement Facts(bool newer, bool dated) {
  TJudgement j;
  j.Newer = newer;
  j.ModuleVersion = "1.05";
  j.PackageVersion = "1.06";
  if (dated) {
    j.ModuleDate = "19.06.2009";
    j.PackageDate = "20.06.2009";
  }
  return j;
}

class Catalogue : public ::testing::Test {
 protected:
  void TearDown() override { InstallLanguage("pl"); }
};

}  // namespace

// lupdate reads the sources afresh: a text added without its translation,
// or whose translation is left unfinished, fails here.
TEST_F(Catalogue, EveryTextOfTheSourcesHasAFinishedEnglishTranslation) {
  const std::string fresh = (std::filesystem::temp_directory_path() / "vornflash_fresh_en.ts").string();
  std::filesystem::remove(fresh);
  const std::string command = std::string("cd '") + VORN_SOURCE_DIR + "' && '" + VORN_LUPDATE +
                              "' -silent -locations none -tr-function-alias translate+=Tr -source-language pl "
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
  for (const auto& [shown, own] : cases) EXPECT_EQ(shown, own);
}

TEST_F(Catalogue, EnglishWordsTheSameFacts) {
  ASSERT_TRUE(InstallLanguage("en"));
  EXPECT_EQ(PanelCaption(TPanel::Erase), "Erasing the memory");
  EXPECT_EQ(WritingDone(100), "Program written 100%");
  EXPECT_EQ(PackageRefusal(TRefusedAs::Damaged), "The file given is not a valid package file");
  EXPECT_EQ(VersionQuestion(Facts(false, true)),
            "Current program version 1.05 19.06.2009.\rThe program version being loaded (1.06 20.06.2009) is not a "
            "newer program version for this device !\rProgram the device ?");
  EXPECT_EQ(VersionQuestion(Facts(true, false)),
            "The program version being loaded (1.06) is a newer program version for this device !\r"
            "Program the device ?");
  // Back to Polish: the source texts again.
  ASSERT_TRUE(InstallLanguage("pl"));
  EXPECT_EQ(PanelCaption(TPanel::Erase), "Czyszczenie pamięci");
}

TEST(Language, ARequestOverridesTheSystemsLanguage) {
  const std::pair<std::string, std::string> cases[] = {{"pl", "pl"}, {"en", "en"}, {"de", ""}, {"PL", ""}};
  for (const auto& [requested, chosen] : cases) EXPECT_EQ(ChooseLanguage(requested), chosen) << requested;
  const std::string system = ChooseLanguage({});
  EXPECT_TRUE(system == "pl" || system == "en") << system;
}
