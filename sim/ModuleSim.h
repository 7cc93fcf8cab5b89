#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "UTools.h"

// What the simulated module is and how it misbehaves.
struct TModuleSimOptions {
  std::uint8_t Address = 0;
  bool HasApplication = true;
  bool Present = true;  // false: the line leads to no module, nothing answers
  std::uint8_t Version[3] = {1, 0, 4};
  int Year = 2024, Month = 5, Day = 17;
  std::uint8_t DeviceType = 4;
  std::uint8_t LoaderByte = 0x84;  // first plain byte of the version reply
  std::uint32_t EraseMs = 1500;    // erase takes this long
  int DropReplyEvery = 0;          // drop every N-th record acknowledgement
  bool ClearBit7 = false;          // damage bit 7 of the first byte of judged replies
  int DieAfterRecords = 0;         // pull the plug after N accepted records
  bool LineRate = false;           // take the time the real line would ...
  unsigned LinePace = 1;           // ... or this many times less (a run shown faster)
  // The module is reached through a USB adapter whose latency timer is
  // this long (TUsbAdapterModel); 0: straight.
  std::uint32_t AdapterLatencyMs = 0;
  int DoubleAckMs = 0;  // send every record acknowledgement again, 1 to N ms later
  // Every N-th record frame is not taken and answered wrongly, as kind says.
  // Near: the right answer with a high bit of its key byte lost, as another
  // record's answer may read.
  enum class TWrongAnswer { None, AllOnes, OtherAddress, OtherKey, Previous, Random, Near };
  TWrongAnswer WrongAnswer = TWrongAnswer::None;
  int WrongAnswerEvery = 0;
  int FreezeEvery = 0;          // after every N-th record frame the module stops reading ...
  std::uint32_t FreezeMs = 0;   // ... for this long; what arrives meanwhile waits for it
  int EraseNoisePerSecond = 0;  // line noise (random bytes) while the erase runs
  bool SilentRestart = false;   // restarts without answering the restart frame
  std::uint32_t StartMs = 0;    // after its restart the program answers only this much later
  // A service bench: Modules > 0 modules are plugged in turn. After its
  // restart a programmed module answers with the package's version for
  // StayMs (it is still plugged), then is silent for AwayMs (unplugged);
  // then the next one, with Version and an empty memory, answers. After the
  // last one the line stays silent. A module whose run failed stays StayMs
  // after the last frame its boot loader took; one that was only asked
  // who it is (declined), StayMs after its first answer.
  int Modules = 0;
  std::uint32_t StayMs = 3000, AwayMs = 2000;
  // What a programmed module reports afterwards: the package's version and
  // the calendar day of its stamp.
  std::uint8_t PackageVersion[3] = {0, 0, 0};
  int PackageYear = 0, PackageMonth = 0, PackageDay = 0;
};

// One module of a bench as it left: what it reported before it was
// written, what reached it and what it holds.
struct TPluggedModule {
  std::uint8_t VersionBefore[3] = {0, 0, 0};
  std::map<std::string, int> Frames;  // by kind
  int RecordsAccepted = 0;
  int Restarts = 0;
  std::map<std::uint32_t, TBytes> Memory;
};

// The line settings under which a frame arrived.
struct TLineSettings {
  std::uint32_t Baud = 0;
  bool TwoStopBits = false;
};

struct TModuleSimStats {
  std::map<std::string, int> Frames;  // by kind
  int RecordsAccepted = 0;
  int Duplicates = 0;
  int BadCheckBytes = 0;
  int WrongLineSetting = 0;
  int Restarts = 0;
  int WrongAnswers = 0;
  int DoubledAnswers = 0;
  int SkippedBytes = 0;  // bytes that were no part of a frame
  // The writing phase: from the start of the first record frame to the end
  // of the last answer to a record, and the bytes both ways in between.
  std::uint64_t WritingStartUs = 0, WritingEndUs = 0;
  std::uint64_t WritingBytes = 0;
  // From the boot loader's last version answer to the first erase frame
  // that followed it, as the module saw them come off the line.
  std::optional<std::uint64_t> EraseAfterVersionUs;
};

// The module: its application (identification, entering the boot loader)
// and its boot loader (reset, version, erase, invitation, records, restart),
// fed with the bytes the program sends and answering with the bytes the
// module would send, at the moment it would send them.
class TModuleSim {
 public:
  explicit TModuleSim(TModuleSimOptions options);

  // Times are microseconds of a monotonic clock.
  // Bytes that arrived at `nowUs` under `line` (none: only go on with what
  // waited while the module was frozen).
  void Feed(const std::uint8_t* bytes, std::size_t count, const TLineSettings& line, std::uint64_t nowUs);
  // Bytes due for sending by `nowUs`.
  TBytes Due(std::uint64_t nowUs);
  // When the next reply falls due, if any is waiting.
  std::optional<std::uint64_t> NextDue() const;
  bool Dead() const { return FDead; }
  bool InLoader() const { return FInLoader; }

  const TModuleSimStats& Stats() const { return FStats; }
  // Bench mode: every module plugged so far, the one plugged now last.
  std::vector<TPluggedModule> Modules() const;
  // Written program memory: record data by load address.
  const std::map<std::uint32_t, TBytes>& Memory() const { return FMemory; }

 private:
  bool parseApplicationFrame(const TLineSettings& line, std::uint64_t nowUs);
  bool parseLoaderFrame(const TLineSettings& line, std::uint64_t nowUs);
  // A boot loader frame off the input, unscrambled.
  struct TLoaderFrame {
    std::size_t Size = 0;
    std::uint8_t Address = 0;
    std::uint16_t Key = 0;      // the frame's own key
    std::uint16_t Running = 0;  // the key its payload leaves, which the reply goes on with
    TBytes Plain;               // the payload
    bool Record = false;
  };
  // The next whole frame of the input, past any bytes before its start;
  // none while it has not all arrived.
  std::optional<TLoaderFrame> takeLoaderFrame();
  // What the boot loader does with each kind of frame that names its
  // address, once the frame has come off the line at `at`.
  bool loaderRecord(const TLoaderFrame& frame, std::uint64_t at, std::uint64_t nowUs);
  void loaderReset(const TLoaderFrame& frame, std::uint64_t at);
  void loaderVersion(const TLoaderFrame& frame, std::uint64_t at);
  void loaderErase(const TLoaderFrame& frame, std::uint64_t at);
  void loaderRestart(const TLoaderFrame& frame, std::uint64_t at);
  void answerRecord(const TBytes& plain, std::uint8_t address, std::uint16_t key, std::uint64_t at);
  TBytes wrongAnswer(const TBytes& right, std::uint8_t address, std::uint16_t key);
  std::uint8_t randomByte();
  // Noise bytes due by `nowUs` while an erase runs.
  TBytes noise(std::uint64_t nowUs);
  // Sends `bytes` once the module has them ready at `atUs` and the line out
  // is free.
  std::uint64_t reply(TBytes bytes, std::uint64_t atUs, bool judged);
  // Bytes of the writing phase (records and their answers) and when the
  // last of them is through.
  void countWriting(std::size_t bytes, std::uint64_t doneUs);
  std::uint64_t lineTime(std::size_t bytes) const;
  // When a frame of `bytes` that the module takes at `nowUs` has come off
  // the line: frames that waited in its input come off one after another.
  std::uint64_t arrival(std::size_t bytes, std::uint64_t nowUs);
  void countFrame(const std::string& kind, bool rightLine);
  // Bench mode: the plugged module's life by `nowUs`; false while the line
  // has no module on it (its input is lost).
  bool plugged(std::uint64_t nowUs);
  TPluggedModule current() const;

  TModuleSimOptions FOptions;
  bool FInLoader;
  bool FDead = false;
  TBytes FInput;
  std::uint32_t FBaud = 19200;
  std::deque<std::pair<std::uint64_t, TBytes>> FOutput;
  std::map<std::uint32_t, TBytes> FMemory;
  int FRecordFrames = 0;
  std::uint64_t FFrozenUntil = 0;
  std::uint64_t FInputFreeAt = 0;   // the line into the module is busy until then
  std::uint64_t FOutputFreeAt = 0;  // the line out of the module is busy until then
  TBytes FLastAck;
  std::uint64_t FEraseEndsAt = 0;        // while erasing: when the erase is done
  std::uint64_t FVersionAnsweredAt = 0;  // the boot loader's last version answer (0: none yet)
  std::uint64_t FNextNoiseAt = 0;
  std::uint32_t FRandom = 0x9E3779B9u;
  TModuleSimStats FStats;
  // Bench mode: the modules that left, the counts at which the plugged one
  // arrived, and when it restarted after its programming (0: not yet).
  std::vector<TPluggedModule> FLeft;
  TModuleSimStats FStatsAtPlug;
  std::uint64_t FLoaderFrameAt = 0;    // the last frame to its boot loader (its restart last)
  std::uint64_t FFirstAnswerAt = 0;    // its first answer to who it is
  std::uint64_t FProgramStartsAt = 0;  // after a restart: the program answers from then on
  bool FGone = false;
  const TModuleSimOptions FPlugOptions;  // what every module of a bench is when plugged
};

// The image a package writes, as the module stores it.
std::map<std::uint32_t, TBytes> PackageImage(const TBytes& package);
