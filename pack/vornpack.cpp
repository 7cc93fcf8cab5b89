// vornpack: describe, verify and build firmware packages.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "StandardStreams.h"
#include "Console.h"
#include "FileSystem.h"
#include "PackageBuilder.h"
#include "ModuleProtocol.h"
#include "OptionTable.h"
#include "RcDane.h"
#include "Sha256.h"
#include "UFlasher.h"
#include "CheckSignature.h"
#include "PrintableText.h"
#include "Language.h"
#include "UsageWords.h"
#include "PackageWords.h"
#include "SignatureWords.h"
#include "Words.h"

namespace {

// Exit status for a command line or build parameters that cannot be used, kept apart from 1, which
// tells of a file or package that failed.
constexpr int kUsage = 64;

// What build is asked to make.
struct TBuildRequest {
  TBuildParameters Params;
  // Stamp is the operator's text, seconds or a date; Params.Stamp gets only the seconds that
  // StampSeconds makes of it.
  std::string Image, Out, Stamp;
  // The two flags record that the option was given at all, even with an empty value. Image, Out
  // and Stamp have no flag: empty counts as not given.
  bool HaveVersion = false, HaveDevType = false, Force = false;
};

// build's options: each row reads one into the request.
TOptionTable BuildOptions(TBuildRequest& r) {
  // Makes a row's Take that stores the value unchecked and answers no problem. It keeps references
  // into the request, so the request must outlive the table.
  const auto text = [](std::string& into, bool* given = nullptr) {
    return [&into, given](const std::string& value) {
      into = value;
      if (given) *given = true;
      return std::string();
    };
  };
  // A number of at most 12 digits in `base`, no larger than `most`.
  const auto number = [](const std::string& value, int base, unsigned long long most, unsigned long long& into) {
    const char* digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    // The digits are tested before std::stoull, which by itself would accept a sign, leading
    // spaces or trailing text. With 12 digits at most, even a hexadecimal value stays below 2^48,
    // so the conversion cannot overflow and throw.
    if (value.empty() || value.size() > 12 || value.find_first_not_of(digits) != std::string::npos) return false;
    into = std::stoull(value, nullptr, base);
    return into <= most;
  };
  // The rows hold their own copy of number, since the local one is gone when this function
  // returns; the request they reach by reference.
  return TOptionTable(
      {
          {"--version", "D.DD", Tr("Pack", "wersja pakietu, tak jak poda ją moduł"),
           text(r.Params.Version, &r.HaveVersion)},
          {"--stamp", "SECONDS|YYYY-MM-DD", Tr("Pack", "data pakietu"), text(r.Stamp)},
          {"--devtype", "4", Tr("Pack", "typ urządzenia, dla którego jest pakiet"),
           text(r.Params.DevType, &r.HaveDevType)},
          {"--image", "FILE", Tr("Pack", "obraz pamięci modułu do zapisania"), text(r.Image)},
          {"--address", "HEX", Tr("Pack", "gdzie obraz zaczyna się w pamięci modułu (domyślnie 0)"),
           [&r, number](const std::string& v) {
             unsigned long long n = 0;
             // FFFFFF is the highest address accepted; 1000000 is refused and leaves
             // Params.Address as it was.
             if (!number(v, 16, 0xFFFFFF, n))
               return Fill(Tr("Pack", "--address przyjmuje 24-bitową liczbę szesnastkową, a nie „%1”"), v);
             r.Params.Address = static_cast<std::uint32_t>(n);
             return std::string();
           }},
          {"--record-data", "N", Tr("Pack", "bajty danych w jednym rekordzie"),
           [&r, number](const std::string& v) {
             unsigned long long n = 0;
             // This bound is wider than the 1..252 that TBuildParameters names. It keeps the cast
             // to int in range; a std::invalid_argument from BuildPackage is answered in Build.
             if (!number(v, 10, 1000, n))
               return Fill(Tr("Pack", "--record-data przyjmuje liczbę bajtów, a nie „%1”"), v);
             r.Params.RecordData = static_cast<int>(n);
             return std::string();
           }},
          {"--seed", "N", Tr("Pack", "ziarno kluczy rekordów (to samo ziarno, ten sam pakiet)"),
           [&r, number](const std::string& v) {
             unsigned long long n = 0;
             // The all-ones bound excludes nothing, so only the 12 digits limit a seed. Zero is a
             // seed like another: the optional tells it from none given.
             if (!number(v, 10, ~0ULL, n)) return Fill(Tr("Pack", "--seed przyjmuje liczbę, a nie „%1”"), v);
             r.Params.Seed = n;
             return std::string();
           }},
          {"--force", "", Tr("Pack", "buduje pakiet także dla innego typu urządzenia"),
           [&r](const std::string&) {
             r.Force = true;
             return std::string();
           }},
          {"-o", "OUT", Tr("Pack", "plik pakietu do zapisania"), text(r.Out)},
      },
      ArgumentFaultText);
}

int Usage(std::ostream& out = std::cerr, int code = kUsage) {
  out << Tr("Pack", "użycie:") << "\n"
      << "  vornpack [--lang " << LanguageChoices() << "] info FILE [--trusted-key FILE]... [--signature FILE]\n"
      << "                          " << Tr("Pack", "co zawiera pakiet, jego SHA-256, jego podpis i każde sprawdzenie")
      << "\n"
      << "  vornpack verify FILE [--trusted-key FILE]... [--signature FILE]\n"
      << "                          " << Tr("Pack", "ten sam werdykt, po cichu") << "\n";
  // The table's rows need a request to refer to, though here they are only printed and never take
  // a value. It is declared before the table so that it outlives it.
  TBuildRequest ignored;
  const TOptionTable build = BuildOptions(ignored);
  // The synopsis takes each option's value name from the table, so a renamed option must be
  // changed in this list too: a name without a row throws std::invalid_argument.
  build.PrintSynopsis(out, "vornpack",
                      {{"build",
                        {"--version", "--stamp", "--devtype", "--image", "[--address]", "[--record-data]", "[--seed]",
                         "[--force]", "-o"}}});
  out << "  vornpack export-builtin OUT\n"
         "  vornpack --help | --version\n"
      << Tr("Pack", "--lang: język tego, co program mówi (domyślnie: język systemu)") << "\n"
      << Tr("Pack", "opcje polecenia build:") << "\n";
  build.Print(out);
  return code;
}

// Answers the exit status, so that a caller can report and leave in one return statement.
int UsageError(const std::string& problem) {
  std::cerr << "vornpack: " << problem << "\n" << Tr("Pack", "Więcej: vornpack --help") << "\n";
  return kUsage;
}

// Reads an image file; no image larger than the module's 24-bit address
// space can be written, so a bigger file is refused before it is read.
bool ReadImage(const std::string& path, TBytes& bytes) {
  // Opened at its end, the file gives its size through tellg before a byte is read.
  std::ifstream in(PathFromUtf8(path), std::ios::binary | std::ios::ate);
  if (!in) {
    std::cerr << "vornpack: " << Fill(Tr("Pack", "nie można otworzyć %1: %2"), path, SystemSays(std::strerror(errno)))
              << "\n";
    return false;
  }
  const std::streamoff size = in.tellg();
  constexpr std::streamoff kMaxImage = std::streamoff{1} << 24;
  if (size > kMaxImage) {
    std::cerr << "vornpack: "
              << Fill(Tr("Pack", "%1 ma %2 B, więcej, niż obejmuje przestrzeń adresowa modułu (%3 B)"), path,
                      std::to_string(size), std::to_string(kMaxImage))
              << "\n";
    return false;
  }
  // tellg answers -1 on failure; without the lower bound of 0 that would turn into an enormous
  // size. The failure itself is reported by the size test below.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
  in.seekg(0);
  // A file that shrank since it was measured fails here, because read must deliver all size bytes.
  // An empty file passes and gives an empty image.
  if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    std::cerr << "vornpack: " << Fill(Tr("Pack", "nie można odczytać %1: %2"), path, SystemSays(std::strerror(errno)))
              << "\n";
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const TBytes& bytes) {
  std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing comes before the test because buffered bytes may reach the disk only now. A failed
  // open or write leaves its mark on the stream too, so the one test covers all three.
  out.close();
  if (!out) {
    std::cerr << "vornpack: " << Fill(Tr("Pack", "nie można zapisać %1: %2"), path, SystemSays(std::strerror(errno)))
              << "\n";
    return false;
  }
  return true;
}

// A label and its value, the values in one column whatever the language's
// labels (counted in characters, not bytes).
std::string Row(const std::string& label, const std::string& value) {
  // A label 5 characters wide gets 15 spaces; one of 20 or more still gets one, so that label and
  // value never touch.
  constexpr std::size_t kColumn = 20;
  std::size_t width = 0;
  for (const char c : label) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // Values come from the file: shown, never obeyed by the terminal.
  return label + std::string(width < kColumn ? kColumn - width : 1, ' ') + Printable(value) + "\n";
}

// A package's stamp read as a date.
struct TStampDate {
  bool IsDate = false;  // a number of seconds the programs can show as a date
  std::string Text;     // the date and time (UTC), or why it is none
};

// Shared by the report and by build, so a stamp that build accepts is one that info shows as a
// date.
TStampDate StampDate(const std::string& stamp) {
  const long long seconds = TextToInt(stamp, -1);
  // Any negative number is refused together with text that gives none. Zero is valid and stands
  // for the first second of 1970.
  if (seconds < 0) return {false, Tr("Pack", "nie jest liczbą sekund")};
  // The limit is the last second of the year 9999; one more would need a five-digit year.
  if (seconds > 253402300799) return {false, Tr("Pack", "po roku 9999")};
  using namespace std::chrono;
  const sys_seconds t{std::chrono::seconds{seconds}};
  // The whole days give the date and the rest the time of day: 86461 seconds are one day and 61
  // seconds, shown as 00:01:01 on the second day of 1970.
  const auto day = floor<days>(t);
  const year_month_day date{day};
  const hh_mm_ss time{t - day};
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld UTC", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  return {true, text};
}

// Loads the package the way the program does and reports on each check it
// reached.
int Info(const std::string& path, bool quiet, const TTrust& trust) {
  // Info and verify share this path and its exit status; quiet drops the report and the date
  // warning, while refusals still go to the error stream.
  TBytes bytes;
  TPackageScan scan;
  TPackageRefusal unreadable;
  // False means that there are no bytes to judge. A file that was read but is faulty goes on, with
  // the fault in scan.
  if (!ReadPackageFile(path, bytes, scan, unreadable)) {
    std::cerr << "vornpack: " << Fill(Tr("Pack", "pakiet nie może być odczytany: %1"), PackageRefusalDetail(unreadable))
              << "\n";
    return 1;
  }
  bool loaded = false;
  // Only a scan without a fault is followed by a real load. For a faulty package loaded stays
  // false, which leads to the refusal after the report.
  if (scan.Fault == TPackageFault::None) {
    TFirmWare firmware;
    loaded = firmware.loadFromBytes(bytes, 0, path);
    scan = ScanPackage(bytes);
  }

  // Fingerprint and signature check use the one buffer read above, so a package replaced on disk
  // meanwhile cannot make them speak of different contents.
  const std::string fingerprint = Sha256Hex(bytes.data(), bytes.size());
  // The signature of the bytes read, as the programs check it.
  const TSignatureCheck signature = CheckSignature(bytes, path, trust);
  // Every state but Refused passes, NoKey included: without a trusted key the package is still
  // accepted, and the report shows that no key was there.
  const bool signatureOk = signature.State != TSignatureState::Refused;
  const TStampDate date = StampDate(scan.Stamp);
  if (!quiet) {
    using F = TPackageFault;
    const F fault = scan.Fault;
    // A scan carries one fault, so these flags tell how far the checks got. A wrong device type
    // leaves headerOk true, since version and stamp can still be shown, but makes recordsRead
    // false.
    const bool headerOk = fault != F::TooLarge && fault != F::HeaderTruncated && fault != F::HeaderCheck;
    const bool recordsRead = headerOk && fault != F::DeviceType;
    std::size_t dataBytes = 0;
    // Counts the data alone, without marks, addresses, keys and check bytes. After a fault the sum
    // covers just the records the scan kept.
    for (const TLDane& record : scan.Records) dataBytes += RecordDataLength(record);
    auto check = [](const std::string& name, bool ok) {
      std::cout << Row(name, ok ? Tr("Pack", "dobrze") : Tr("Pack", "BŁĄD"));
    };
    const std::string told = SignatureLine(signature);
    std::cout << Row(Tr("Pack", "plik:"), path) << Row(Tr("Pack", "bajty pakietu:"), std::to_string(scan.Size))
              << Row(Tr("Pack", "sha-256:"), fingerprint)
              << Row(Tr("Pack", "podpis:"), told.empty() ? Tr("Pack", "brak, i nie ma zaufanego klucza") : told);
    // Version, stamp and type are shown only from a header whose check byte agreed; before that
    // they could be any bytes.
    if (headerOk) {
      std::cout << Row(Tr("Pack", "wersja:"), scan.Version)
                << Row(Tr("Pack", "data:"), scan.Stamp + " (" + date.Text + ")")
                << Row(Tr("Pack", "typ urządzenia:"), scan.DevType);
    }
    if (recordsRead) {
      const std::string records = std::to_string(scan.Records.size());
      std::cout << Row(Tr("Pack", "rekordy:"),
                       fault == F::None ? records : Fill(Tr("Pack", "%1 przed błędem"), records))
                << Row(Tr("Pack", "bajty danych:"), std::to_string(dataBytes));
    }
    // With no key there was nothing to check the signature against, so the row is left out instead
    // of showing a pass or a failure.
    if (signature.State != TSignatureState::NoKey) check(Tr("Pack", "podpis:"), signatureOk);
    check(Tr("Pack", "rozmiar dozwolony:"), fault != F::TooLarge);
    // From here a row appears only when the check it builds on has passed. With HeaderTruncated
    // the size row passes, this one fails, and neither the check byte nor the fields are reported,
    // as nothing is known about them.
    if (fault != F::TooLarge) check(Tr("Pack", "cały nagłówek:"), fault != F::HeaderTruncated);
    if (fault != F::TooLarge && fault != F::HeaderTruncated)
      check(Tr("Pack", "bajt kontr. nagł.:"), fault != F::HeaderCheck);
    if (headerOk) {
      check(Tr("Pack", "typ urządzenia 4:"), fault != F::DeviceType);
      // The programs accept such a header but cannot show its date next to
      // the module's in the version question.
      check(Tr("Pack", "data jest datą:"), date.IsDate);
    }
    if (recordsRead) {
      check(Tr("Pack", "całe rekordy:"), fault != F::RecordTruncated);
      check(Tr("Pack", "bajty kontr. rek.:"), fault != F::RecordCheck);
      // Both record rows are printed whichever of the two failed, but the end mark is judged only
      // when neither did.
      const bool walked = fault != F::RecordTruncated && fault != F::RecordCheck;
      if (walked) {
        check(Tr("Pack", "znak końca ostatni:"), fault != F::EndMarkEarly);
        // The same order goes on here: an early end mark hides the two rows below, and a package
        // without records is not asked for its closing mark as well.
        if (fault != F::EndMarkEarly) {
          check(Tr("Pack", "są rekordy:"), fault != F::NoRecords);
          if (fault != F::NoRecords) check(Tr("Pack", "kończy znak końca:"), fault != F::EndMarkMissing);
        }
      }
    }
  }
  // The package's own fault comes before the signature's, so a damaged file with a refused
  // signature is reported as damaged.
  if (!loaded) {
    std::cerr << "vornpack: " << Printable(path) << ": " << PackageRefusalDetail(RefusalOf(scan, path)) << "\n";
    return 1;
  }
  if (!signatureOk) {
    std::cerr << "vornpack: " << Printable(path) << ": " << SignatureRefusalDetail(signature) << "\n";
    return 1;
  }
  // A stamp that is no date is only a warning: the package loads, so the status stays 0.
  if (!date.IsDate && !quiet)
    std::cerr << "vornpack: " << Printable(path) << ": "
              << Fill(Tr("Pack",
                         "data „%1” nie jest datą, którą programy umieją pokazać; pytanie o wersję będzie bez niej"),
                      scan.Stamp)
              << "\n";
  return 0;
}

// The programs order a package against a module by the digits of its
// version, the module's three digits V0 V1 V2 against "V0.V1V2": any other
// form compares on another scale ("2.0" reads as 20, older than 1.04).
bool VersionOrderable(const std::string& version) {
  // The length is tested first, so the four positions exist. "1.06" passes, "2.0" is too short and
  // "10.5" has no dot in second place. The casts are needed because isdigit is undefined for
  // negative char values.
  return version.size() == 4 && std::isdigit(static_cast<unsigned char>(version[0])) && version[1] == '.' &&
         std::isdigit(static_cast<unsigned char>(version[2])) && std::isdigit(static_cast<unsigned char>(version[3]));
}

// A stamp is seconds since 1970 (UTC); a date YYYY-MM-DD is taken as its
// midnight, and the operator is told so. Empty when neither.
std::string StampSeconds(const std::string& text) {
  // Digits alone are always read as seconds, never as a date without dashes, and come back as
  // typed. Those past the year 9999 give the empty answer.
  if (!text.empty() && text.size() <= 12 && text.find_first_not_of("0123456789") == std::string::npos)
    return StampDate(text).IsDate ? text : std::string();
  int y = 0, m = 0, d = 0;
  char rest = 0;
  // The extra %c catches what follows the day: "2024-1-021" has ten characters but reads four
  // fields instead of three, and is refused.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3) return {};
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // The calendar check refuses a day such as February 30; a year before 1970 would give negative
  // seconds.
  if (!date.ok() || y < 1970) return {};
  // The date's count of days since the start of 1970 times 86400: the second day of 1970 gives
  // 86400.
  const std::string seconds = std::to_string(sys_days{date}.time_since_epoch().count() * 86400LL);
  std::cerr << "vornpack: " << Fill(Tr("Pack", "data %1 przyjęta jako %2 (%3)"), text, seconds, StampDate(seconds).Text)
            << "\n";
  return seconds;
}

// Everything the command line alone can decide is checked before the image is read, and the output
// is opened last.
int Build(const std::vector<std::string>& args) {
  TBuildRequest r;
  // The program name and the command are already gone from args, so reading starts at 0 and not at
  // Parse's default of 1.
  if (const std::string problem = BuildOptions(r).Parse(args, 0); !problem.empty())
    return UsageError("build: " + problem);
  TBuildParameters& params = r.Params;
  const std::string &image = r.Image, &out = r.Out, &stamp = r.Stamp;
  const bool haveVersion = r.HaveVersion, haveDevType = r.HaveDevType, force = r.Force;
  // Reports the first one missing in this order. An option given with an empty text counts as
  // missing for the stamp, the image and the output, but not for the version and the device type.
  for (const auto& [given, name] : {std::pair{haveVersion, "--version"},
                                    {!stamp.empty(), "--stamp"},
                                    {haveDevType, "--devtype"},
                                    {!image.empty(), "--image"},
                                    {!out.empty(), "-o"}})
    if (!given) return UsageError("build: " + Fill(Tr("Pack", "brak %1"), name));
  if (!VersionOrderable(params.Version))
    return UsageError("build: " + Fill(Tr("Pack",
                                          "wersja „%1” byłaby źle porównywana z wersją modułu: zapisz ją jako D.DD "
                                          "(1.06, 2.00)"),
                                       params.Version));
  // From here params holds seconds only; the operator's own text stays in stamp for the message
  // below.
  params.Stamp = StampSeconds(stamp);
  if (params.Stamp.empty())
    return UsageError("build: " +
                      Fill(Tr("Pack", "data „%1” nie jest ani liczbą sekund od 1970, ani datą YYYY-MM-DD"), stamp));
  // The type is compared as text, so "04" differs from "4" and needs --force.
  if (params.DevType != std::to_string(module::kDeviceType) && !force)
    return UsageError("build: " + Fill(Tr("Pack",
                                          "programy zapisują typ urządzenia %1, a nie „%2” (--force buduje "
                                          "mimo to)"),
                                       std::to_string(module::kDeviceType), params.DevType));
  TBytes bytes;
  if (!ReadImage(image, bytes)) return 1;
  try {
    // The package is complete before WriteFile is entered, so a build that throws leaves an
    // existing output file untouched.
    return WriteFile(out, BuildPackage(params, bytes)) ? 0 : 1;
  } catch (const std::invalid_argument& e) {
    std::cerr << "vornpack: " << e.what() << "\n";
    return kUsage;
  }
}

// Double-clicked in Explorer, the program has a console of its own that
// closes as soon as it ends: it says what it is and how to start it, and
// keeps the console open until a key is pressed.
int TellWhatThisIs() {
  TitleConsole("vornpack");
  std::cout << Tr("Pack",
                  "vornpack sprawdza pakiety z programem dla modułu VORN (i buduje je dla producenta).\n\n"
                  "Uruchamia się go w oknie wiersza poleceń: w folderze programu w Eksploratorze wpisz cmd w pasku "
                  "adresu i naciśnij Enter, a potem wpisz na przykład:\n"
                  "  vornpack info PAKIET.bin      opisuje pakiet i jego podpis\n"
                  "  vornpack verify PAKIET.bin    sprawdza pakiet i jego podpis\n"
                  "  vornpack --help               wszystkie polecenia\n"
                  "(w PowerShell: .\\vornpack info PAKIET.bin).")
            << "\n\n"
            << Tr("Cli", "Naciśnij dowolny klawisz, aby zamknąć to okno.") << std::flush;
  // The flush above puts the text on the screen before the program blocks here.
  WaitForKey();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The streams come first, since every later step may write to them, if only to report an error.
  EnsureStandardStreams();
  PrepareConsole();
  std::vector<std::string> args = ProgramArguments(argc, argv);
  // The operator's texts follow --lang, before the command, else the
  // system's language.
  InstallLanguage(ChooseLanguage(""));
  // The system's language is already installed here, so a wrong --lang can itself be reported in
  // words the operator reads. An empty answer from ChooseLanguage means that there is no such
  // language.
  if (args.size() >= 3 && args[1] == "--lang") {
    const std::string language = ChooseLanguage(args[2]);
    if (language.empty()) return UsageError(UsageFaultText(TUsageFault::LanguageChoice, LanguageChoices(), args[2]));
    InstallLanguage(language);
    // With both words removed, the rest of main sees the same positions whether or not --lang was
    // given.
    args.erase(args.begin() + 1, args.begin() + 3);
  }
  // Tested while the program name is still in args: a size of 1 means no command. In a shared
  // console the same call falls through to the usage error.
  if (args.size() == 1 && AloneInOwnConsole()) return TellWhatThisIs();
  args.erase(args.begin());
  if (args.empty()) return UsageError(Tr("Pack", "brak polecenia: info, verify, build albo export-builtin"));
  const std::string command = args[0];
  // From here args[0] is the command's first own argument.
  args.erase(args.begin());
  if ((command == "--help" || command == "-h") && args.empty()) return Usage(std::cout, 0);
  if (command == "--version" && args.empty()) {
    std::cout << "vornpack " << VORN_VERSION << " (built-in package " << BuiltinPackageVersion() << ")\n";
    return 0;
  }
  if ((command == "info" || command == "verify") && !args.empty()) {
    // FILE, then the keys to trust beside the system's and the program's folders.
    TTrust trust;
    // After the file at 0 come pairs of option and file name, hence the step of 2. A missing name
    // is reported before the option is looked at. Each --trusted-key adds a key file, while a
    // later --signature replaces an earlier one.
    for (std::size_t i = 1; i < args.size(); i += 2) {
      if (i + 1 >= args.size() || args[i + 1].empty())
        return UsageError(UsageFaultText(TUsageFault::NeedsFileName, args[i]));
      if (args[i] == "--trusted-key")
        trust.KeyFiles.push_back(args[i + 1]);
      else if (args[i] == "--signature")
        trust.SignatureFile = args[i + 1];
      else
        return UsageError(Fill(Tr("Pack",
                                  "%1 przyjmuje dokładnie jeden plik, potem --trusted-key FILE albo "
                                  "--signature FILE, a nie %2"),
                               command, args[i]));
    }
    return Info(args[0], command == "verify", trust);
  }
  if (command == "build") return Build(args);
  if (command == "export-builtin" && args.size() == 1) {
    const auto bytes = RcDaneBytes();
    return WriteFile(args[0], TBytes(bytes.begin(), bytes.end())) ? 0 : 1;
  }
  // Reached by these three only with the wrong number of arguments, so the message is about the
  // count and not about an unknown command.
  if (command == "info" || command == "verify" || command == "export-builtin")
    return UsageError(Fill(Tr("Pack", "%1 przyjmuje dokładnie jeden plik"), command));
  return UsageError(Fill(Tr("Pack", "nieznane polecenie %1"), command));
}
