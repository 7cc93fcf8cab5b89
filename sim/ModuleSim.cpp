/*
 * Simulates a flashable module in software, driven by the caller's clock. Feed queues arriving
 * bytes and parses them as application or boot loader frames, whichever mode the module is in, and
 * handlers schedule their answers through reply with the time each is through the line. Due later
 * hands out what has fallen due, and NextDue tells the caller when to look again. Nothing runs
 * between calls: unplugging, thawing and erase noise take effect only when Feed or Due is called
 * with a later time. The same options that shape the module also inject its faults.
 */
#include "ModuleSim.h"

#include <algorithm>
#include <iterator>

#include "ModuleProtocol.h"
#include "UFlasher.h"

namespace {

// Packs the last two decimal digits into one byte, tens in the high half: 17 becomes 0x17.
// Hundreds are dropped, so a year goes out as two calls, 2024 as 0x20 and 0x24.
std::uint8_t Bcd(int value) { return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

// The header and address go out in clear and only the payload is scrambled. Most handlers pass the
// running key the request left behind, but record answers are built with the record frame's own
// key.
TBytes LoaderReply(std::uint8_t address, const TBytes& payload, std::uint16_t key) {
  TBytes scrambled;
  Scramble(payload, 1, key, scrambled);
  TBytes out{0xEE, 0xEE, address};
  out.insert(out.end(), scrambled.begin(), scrambled.end());
  return out;
}

}  // namespace

TModuleSim::TModuleSim(TModuleSimOptions options)
    : FOptions(options), FInLoader(!options.HasApplication), FPlugOptions(options) {}

// The counters in FStats run on over the whole bench, so one module's share is the difference from
// the snapshot taken when it was plugged in. With 5 resets counted by now and 3 at the snapshot,
// it shows 2; kinds it never received are left out.
TPluggedModule TModuleSim::current() const {
  TPluggedModule module;
  std::copy(std::begin(FPlugOptions.Version), std::end(FPlugOptions.Version), module.VersionBefore);
  for (const auto& [kind, n] : FStats.Frames) {
    const auto before = FStatsAtPlug.Frames.find(kind);
    const int seen = n - (before == FStatsAtPlug.Frames.end() ? 0 : before->second);
    if (seen > 0) module.Frames[kind] = seen;
  }
  module.RecordsAccepted = FStats.RecordsAccepted - FStatsAtPlug.RecordsAccepted;
  module.Restarts = FStats.Restarts - FStatsAtPlug.Restarts;
  module.Memory = FMemory;
  return module;
}

// Once FGone is set the module is already in FLeft, so adding it again here would list it twice.
std::vector<TPluggedModule> TModuleSim::Modules() const {
  std::vector<TPluggedModule> modules = FLeft;
  if (FOptions.Modules > 0 && !FGone) modules.push_back(current());
  return modules;
}

// Moves the bench on to `nowUs`. Both Feed and Due call it first, so a module leaves or arrives
// before any byte passes in either direction.
bool TModuleSim::plugged(std::uint64_t nowUs) {
  // The operator unplugs a module a while after its handling ended: after
  // its restart or the last frame that reached its boot loader (a run that
  // failed), or, when it was only asked who it is (a run declined), after
  // the first answer it gave.
  const std::uint64_t handledAt = FLoaderFrameAt != 0 ? FLoaderFrameAt : FFirstAnswerAt;
  // A time of 0 stands for "not yet", which is why the places that store these times raise them to
  // at least 1. A module nobody has handled stays plugged in indefinitely.
  if (FOptions.Modules <= 0 || handledAt == 0) return true;
  // With handling ended at 10 s, StayMs 3000 and AwayMs 2000, the module leaves at 13 s and the
  // next one answers from 15 s. The handling times must survive the gap, because both moments are
  // computed from them.
  const std::uint64_t leavesAt = handledAt + FOptions.StayMs * 1000ull;
  if (nowUs < leavesAt) return true;
  // FGone makes this happen once per module, however often the gap is polled.
  if (!FGone) {
    // Unplugged: whatever was on its way to or from it is lost with it.
    FLeft.push_back(current());
    FGone = true;
    FInput.clear();
    FOutput.clear();
  }
  // After the last module has left, FLeft holds as many entries as the bench has modules, and the
  // line stays empty for good.
  if (static_cast<int>(FLeft.size()) >= FOptions.Modules || nowUs < leavesAt + FOptions.AwayMs * 1000ull) return false;
  // The next module, as it came back from the field.
  FGone = false;
  FLoaderFrameAt = 0;
  FFirstAnswerAt = 0;
  FProgramStartsAt = 0;
  FMemory.clear();
  // Taken before the new module gets any frame, so that current() starts it from zero.
  FStatsAtPlug = FStats;
  // A restart on the bench overwrites the version and date in FOptions, so the next module takes
  // its own back from the untouched FPlugOptions.
  std::copy(std::begin(FPlugOptions.Version), std::end(FPlugOptions.Version), FOptions.Version);
  FOptions.Year = FPlugOptions.Year;
  FOptions.Month = FPlugOptions.Month;
  FOptions.Day = FPlugOptions.Day;
  FInLoader = !FPlugOptions.HasApplication;
  FFrozenUntil = 0;
  FEraseEndsAt = 0;
  return true;
}

// Rounds up to whole microseconds: 6 bytes at 19200 baud are 66 bits, 3437.5 us, returned as 3438.
// A pace of 0 counts as 1, which keeps the divisor from being zero.
std::uint64_t TModuleSim::lineTime(std::size_t bytes) const {
  if (!FOptions.LineRate || FBaud == 0) return 0;
  // Start, 8 data and up to 2 stop bits.
  const std::uint64_t rate = std::uint64_t{FBaud} * std::max(1u, FOptions.LinePace);
  return (bytes * 11 * 1000000 + rate - 1) / rate;
}

// Two 6-byte frames taken together at time 0 and 19200 baud finish at 3438 and 6876 us. Without
// LineRate the line costs no time and the result is simply `nowUs`.
std::uint64_t TModuleSim::arrival(std::size_t bytes, std::uint64_t nowUs) {
  const std::uint64_t done = std::max(nowUs, FInputFreeAt) + lineTime(bytes);
  if (FOptions.LineRate) FInputFreeAt = done;
  return done;
}

void TModuleSim::countFrame(const std::string& kind, bool rightLine) {
  ++FStats.Frames[kind];
  if (!rightLine) ++FStats.WrongLineSetting;
}

// Returns when the last byte is through. `judged` marks the answers that ClearBit7 may damage,
// turning the leading 0xEE into 0x6E.
std::uint64_t TModuleSim::reply(TBytes bytes, std::uint64_t atUs, bool judged) {
  if (judged && FOptions.ClearBit7 && !bytes.empty()) bytes[0] &= 0x7F;
  const std::uint64_t start = std::max(atUs, FOutputFreeAt);
  const std::uint64_t done = start + lineTime(bytes.size());
  if (FOptions.LineRate) FOutputFreeAt = done;
  FOutput.emplace_back(done, std::move(bytes));
  // Without LineRate, an answer scheduled far ahead, such as the one to an erase, can be queued
  // before one that is due sooner. Due stops at the first entry that is not yet due, so the queue
  // must be in time order; the stable sort keeps answers due at the same moment in the order they
  // were made.
  std::stable_sort(FOutput.begin(), FOutput.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return done;
}

void TModuleSim::countWriting(std::size_t bytes, std::uint64_t doneUs) {
  FStats.WritingBytes += bytes;
  FStats.WritingEndUs = std::max(FStats.WritingEndUs, doneUs);
}

void TModuleSim::Feed(const std::uint8_t* bytes, std::size_t count, const TLineSettings& line, std::uint64_t nowUs) {
  if (FDead || !FOptions.Present || !plugged(nowUs)) return;
  // The answers are timed at this rate too, as lineTime reads it for both directions.
  FBaud = line.Baud;
  FInput.insert(FInput.end(), bytes, bytes + count);
  // The mode is looked up again for each frame, since one frame can switch it: a boot loader frame
  // waiting right behind an enter-loader frame goes to the right parser.
  for (;;) {
    // Input stays queued while frozen. A freeze begun by a record in this same loop stops the
    // frames behind it, and a later Feed, even one without bytes, takes them up.
    if (nowUs < FFrozenUntil) break;
    const bool progressed = FInLoader ? parseLoaderFrame(line, nowUs) : parseApplicationFrame(line, nowUs);
    if (!progressed || FDead) break;
  }
}

// Returns true when input was consumed and another look is worthwhile, false when more bytes are
// needed.
bool TModuleSim::parseApplicationFrame(const TLineSettings& line, std::uint64_t nowUs) {
  // FF FF aa 02 cmd S; anything else is noise to the application.
  while (!FInput.empty() && !(FInput.size() >= 2 && FInput[0] == 0xFF && FInput[1] == 0xFF)) {
    // A lone FF may be the first half of a header whose second half has yet to arrive.
    if (FInput.size() == 1 && FInput[0] == 0xFF) return false;
    FInput.erase(FInput.begin());
    ++FStats.SkippedBytes;
  }
  if (FInput.size() < 6) return false;
  const TBytes frame(FInput.begin(), FInput.begin() + 6);
  // The check byte is the low byte of the sum of the five before it. FF + FF + 02 adds up to
  // 0x200, so it comes to address plus command: for address 3 and command c, c + 3.
  unsigned sum = 0;
  for (int i = 0; i < 5; ++i) sum += frame[i];
  if (frame[3] != 0x02 || (sum & 0xFFu) != frame[5]) {
    // Only one byte is dropped, because the real frame may begin inside the rejected six, as when
    // a stray FF precedes its header.
    FInput.erase(FInput.begin());
    return true;
  }
  FInput.erase(FInput.begin(), FInput.begin() + 6);
  // A wrong line setting is only counted; the frame is still handled as usual.
  const bool rightLine = line.Baud == 19200;
  const std::uint64_t at = arrival(frame.size(), nowUs);
  if (frame[4] == module::kAppIdentify) {
    countFrame("identify", rightLine);
    if (frame[2] != FOptions.Address || at < FProgramStartsAt) return true;
    TBytes ident{0xFF,
                 0xFF,
                 FOptions.Address,
                 0x0A,
                 0x80,
                 FOptions.DeviceType,
                 FOptions.Version[0],
                 FOptions.Version[1],
                 FOptions.Version[2],
                 Bcd(FOptions.Day),
                 Bcd(FOptions.Month),
                 Bcd(FOptions.Year / 100),
                 Bcd(FOptions.Year % 100)};
    // Index 7, the second version byte, is left out of the sum, so its value does not affect the
    // check byte.
    unsigned s = 0;
    for (std::size_t i = 0; i < ident.size(); ++i)
      if (i != 7) s += ident[i];
    ident.push_back(static_cast<std::uint8_t>(s & 0xFFu));
    reply(ident, at, false);
    if (FFirstAnswerAt == 0) FFirstAnswerAt = std::max<std::uint64_t>(at, 1);
  } else if (frame[4] == module::kAppEnterLoader) {
    countFrame("enter-loader", rightLine);
    if (frame[2] == FOptions.Address) FInLoader = true;
  } else {
    countFrame("unknown", rightLine);
  }
  return true;
}

// Leaves the input untouched from the header on until the whole frame is there, so a partial frame
// is examined afresh on the next call.
std::optional<TModuleSim::TLoaderFrame> TModuleSim::takeLoaderFrame() {
  while (!FInput.empty() && !(FInput.size() >= 2 && FInput[0] == 0xEE && FInput[1] == 0xEE)) {
    if (FInput.size() == 1 && FInput[0] == 0xEE) return std::nullopt;
    FInput.erase(FInput.begin());
    ++FStats.SkippedBytes;
  }
  if (FInput.size() < 6) return std::nullopt;
  TLoaderFrame f;
  f.Key = static_cast<std::uint16_t>((FInput[3] << 8) | FInput[4]);
  // The frame has no length in clear, so the first payload byte is unscrambled alone to tell which
  // kind it is and how long it must be.
  TBytes first;
  Descramble(TBytes{FInput[5]}, 1, f.Key, first);
  f.Size = 6;
  f.Record = first[0] == kDataRecordMark || first[0] == kLastRecordMark;
  if (f.Record) {
    if (FInput.size() < 8) return std::nullopt;
    TBytes head;
    Descramble(TBytes(FInput.begin() + 5, FInput.begin() + 8), 1, f.Key, head);
    // Five bytes precede the payload, which holds six bytes before the data and a check byte after
    // it. A record with 16 data bytes is therefore 5 + 16 + 7 = 28 bytes long.
    f.Size = 5 + head[2] + 7u;
  } else if (first[0] == module::kGuard1) {
    f.Size = 8;
  }
  if (FInput.size() < f.Size) return std::nullopt;
  const TBytes frame(FInput.begin(), FInput.begin() + static_cast<std::ptrdiff_t>(f.Size));
  FInput.erase(FInput.begin(), FInput.begin() + static_cast<std::ptrdiff_t>(f.Size));
  f.Address = frame[2];
  // Scrambling and unscrambling end with the same key, so scrambling the
  // plain bytes again tells the key the payload leaves.
  Descramble(TBytes(frame.begin() + 5, frame.end()), 1, f.Key, f.Plain);
  TBytes again;
  f.Running = Scramble(f.Plain, 1, f.Key, again);
  return f;
}

bool TModuleSim::parseLoaderFrame(const TLineSettings& line, std::uint64_t nowUs) {
  const std::optional<TLoaderFrame> taken = takeLoaderFrame();
  if (!taken) return false;
  const TLoaderFrame& frame = *taken;
  const bool rightLine = line.Baud == 57600 && line.TwoStopBits;
  const std::uint64_t at = arrival(frame.Size, nowUs);
  const bool ours = frame.Address == FOptions.Address;
  // Each frame addressed to this module, even a damaged record, postpones its unplugging on a
  // bench.
  if (ours) FLoaderFrameAt = std::max<std::uint64_t>(at, 1);
  if (frame.Record) {
    countFrame("record", rightLine);
    return ours ? loaderRecord(frame, at, nowUs) : true;
  }
  const std::uint8_t op = frame.Plain[0];
  const char* kind = op == module::kGuard1      ? "reset"
                     : op == module::kOpVersion ? "version"
                     : op == module::kOpErase   ? "erase"
                     : op == module::kOpInvite  ? "invite"
                     : op == module::kOpRestart ? "restart"
                                                : "unknown";
  countFrame(kind, rightLine);
  if (!ours) return true;
  switch (op) {
    case module::kGuard1: loaderReset(frame, at); break;
    case module::kOpVersion: loaderVersion(frame, at); break;
    case module::kOpErase: loaderErase(frame, at); break;
    case module::kOpInvite: reply(LoaderReply(frame.Address, {module::kOpInvite}, frame.Running), at, true); break;
    case module::kOpRestart: loaderRestart(frame, at); break;
    default: break;
  }
  return true;
}

bool TModuleSim::loaderRecord(const TLoaderFrame& frame, std::uint64_t at, std::uint64_t nowUs) {
  // The check byte brings the sum from the third payload byte onwards to 0 modulo 256: if the
  // others add up to 0x1F0, it is 0x10. A record that fails gets no answer, and it does not
  // advance the count behind the every-N-th faults.
  unsigned sum = 0;
  for (std::size_t i = 2; i < frame.Plain.size(); ++i) sum += frame.Plain[i];
  if ((sum & 0xFFu) != 0) {
    ++FStats.BadCheckBytes;
    return true;
  }
  ++FRecordFrames;
  // `at` is when the frame ended, so its line time is taken off to get its start.
  if (FRecordFrames == 1) FStats.WritingStartUs = at - lineTime(frame.Size);
  countWriting(frame.Size, at);
  answerRecord(frame.Plain, frame.Address, frame.Key, at);
  if (FOptions.FreezeEvery > 0 && FRecordFrames % FOptions.FreezeEvery == 0)
    FFrozenUntil = nowUs + FOptions.FreezeMs * 1000ull;
  return !FDead;
}

// Answers only the complete three-byte sequence, and sends the same three bytes back in reverse
// order.
void TModuleSim::loaderReset(const TLoaderFrame& frame, std::uint64_t at) {
  const TBytes& plain = frame.Plain;
  const bool guardOk = plain.size() == 3 && plain[1] == module::kGuard2 && plain[2] == module::kOpReset;
  if (guardOk)
    reply(LoaderReply(frame.Address, {module::kOpReset, module::kGuard2, module::kGuard1}, frame.Running), at, true);
}

void TModuleSim::loaderVersion(const TLoaderFrame& frame, std::uint64_t at) {
  TBytes version(module::kLoaderVersion.begin(), module::kLoaderVersion.end());
  version[0] = FOptions.LoaderByte;
  FVersionAnsweredAt = std::max<std::uint64_t>(reply(LoaderReply(frame.Address, version, frame.Running), at, false), 1);
}

void TModuleSim::loaderErase(const TLoaderFrame& frame, std::uint64_t at) {
  // Only the first erase after a version answer is measured. The inner minimum gives 0 instead of
  // wrapping around when the erase arrived before that answer was through.
  if (FVersionAnsweredAt != 0 && !FStats.EraseAfterVersionUs)
    FStats.EraseAfterVersionUs = at - std::min(at, FVersionAnsweredAt);
  // The old contents vanish at once, though the answer waits until the erase time is over.
  FMemory.clear();
  FEraseEndsAt = at + FOptions.EraseMs * 1000ull;
  FNextNoiseAt = at;
  reply(LoaderReply(frame.Address, {module::kReplyErased}, frame.Running), FEraseEndsAt, true);
}

void TModuleSim::loaderRestart(const TLoaderFrame& frame, std::uint64_t at) {
  if (!FOptions.SilentRestart) reply(LoaderReply(frame.Address, {module::kOpRestart}, frame.Running), at, true);
  ++FStats.Restarts;
  FInLoader = false;
  FProgramStartsAt = at + FOptions.StartMs * 1000ull;
  // On a bench the new program answers from now on, until the module is
  // unplugged.
  if (FOptions.Modules > 0 && FOptions.PackageYear != 0) {
    std::copy(std::begin(FOptions.PackageVersion), std::end(FOptions.PackageVersion), FOptions.Version);
    FOptions.Year = FOptions.PackageYear;
    FOptions.Month = FOptions.PackageMonth;
    FOptions.Day = FOptions.PackageDay;
  }
}

// The order of the steps decides what each fault leaves behind: a wrong answer leaves the record
// unstored, while a death or a dropped answer comes after it was stored.
void TModuleSim::answerRecord(const TBytes& plain, std::uint8_t address, std::uint16_t key, std::uint64_t at) {
  const std::uint8_t ack = plain[0] == kLastRecordMark ? module::kReplyLastRecordOk : module::kReplyRecordOk;
  const TBytes right = LoaderReply(address, {ack}, key);
  // Resent records count as new frames. With N = 3 the third frame is refused, and its repetition,
  // being the fourth, can succeed.
  if (FOptions.WrongAnswerEvery > 0 && FRecordFrames % FOptions.WrongAnswerEvery == 0) {
    // The record is not taken. An answer that happens to read like the
    // right one is the right one: no program could tell them apart.
    const TBytes wrong = wrongAnswer(right, address, key);
    if (wrong != right) {
      ++FStats.WrongAnswers;
      countWriting(wrong.size(), reply(wrong, at, false));
      return;
    }
  }
  // The load address is 24 bits, highest byte first: 01 20 00 gives 0x012000.
  const std::uint32_t loadAddress = (plain[3] << 16) | (plain[4] << 8) | plain[5];
  const TBytes data(plain.begin() + 6, plain.end() - 1);
  auto it = FMemory.find(loadAddress);
  // Only the same data at the same address is a duplicate, as when a record is resent after its
  // answer was dropped. Different data there replaces the old and counts as accepted.
  if (it != FMemory.end() && it->second == data)
    ++FStats.Duplicates;
  else
    ++FStats.RecordsAccepted;
  FMemory[loadAddress] = data;
  if (FOptions.DieAfterRecords > 0 && FStats.RecordsAccepted >= FOptions.DieAfterRecords) {
    FDead = true;
    return;
  }
  if (FOptions.DropReplyEvery > 0 && FRecordFrames % FOptions.DropReplyEvery == 0) return;
  countWriting(right.size(), reply(right, at, true));
  if (FOptions.DoubleAckMs > 0) {
    // A second copy 1 to N ms after the first, varying from record to record.
    reply(right, at + 1000ull * (1 + static_cast<std::uint64_t>(FRecordFrames % FOptions.DoubleAckMs)), false);
    ++FStats.DoubledAnswers;
  }
  FLastAck = right;
}

// May return the right answer itself, for instance when no previous one exists yet; the caller
// compares the two and then treats the record normally.
TBytes TModuleSim::wrongAnswer(const TBytes& right, std::uint8_t address, std::uint16_t key) {
  using W = TModuleSimOptions::TWrongAnswer;
  switch (FOptions.WrongAnswer) {
    case W::None: break;
    case W::AllOnes: return TBytes(right.size(), 0xFF);
    case W::OtherAddress: {
      TBytes other = right;
      other[2] = static_cast<std::uint8_t>(address ^ 0x01);
      return other;
    }
    case W::OtherKey: {
      TBytes plain;
      Descramble(TBytes(right.begin() + 3, right.end()), 1, key, plain);
      // The offset changes only the high byte of the key, by a different amount from one frame to
      // the next: 0x3000 for the first.
      return LoaderReply(address, plain, static_cast<std::uint16_t>(key + 0x100 + FRecordFrames * 0x2F00));
    }
    case W::Previous: return FLastAck.empty() ? right : FLastAck;
    case W::Random: {
      TBytes noise(6);
      for (auto& byte : noise) byte = randomByte();
      return noise;
    }
    case W::Near: {
      TBytes near = right;
      std::uint8_t& keyByte = near.back();
      // Always yields a different byte: 0xC3 becomes 0x43, 0x43 becomes 0x03 and 0x03 becomes
      // 0x83.
      keyByte = (keyByte & 0x80) ? keyByte & 0x7F : (keyByte & 0x40) ? keyByte & 0xBF : keyByte | 0x80;
      return near;
    }
  }
  return right;
}

// A xorshift generator with a fixed, nonzero start, so the same calls give the same bytes in every
// run. Erase noise and random answers draw from the one sequence.
std::uint8_t TModuleSim::randomByte() {
  FRandom ^= FRandom << 13;
  FRandom ^= FRandom >> 17;
  FRandom ^= FRandom << 5;
  return static_cast<std::uint8_t>(FRandom >> 24);
}

TBytes TModuleSim::noise(std::uint64_t nowUs) {
  TBytes out;
  if (FOptions.EraseNoisePerSecond <= 0 || FEraseEndsAt == 0) return out;
  // At 50 bytes a second the gap is 20000 us, so an erase ending at 1500000 us has its last noise
  // byte no later than 1480000 us. A late call returns all the bytes missed since the previous
  // one.
  const std::uint64_t gapUs = 1000000ull / static_cast<std::uint64_t>(FOptions.EraseNoisePerSecond);
  // Noise stops before the answer: it never lands inside it.
  const std::uint64_t until = std::min(nowUs, FEraseEndsAt - std::min(FEraseEndsAt, gapUs));
  while (FNextNoiseAt <= until) {
    out.push_back(randomByte());
    FNextNoiseAt += gapUs;
  }
  if (nowUs >= FEraseEndsAt) FEraseEndsAt = 0;
  return out;
}

TBytes TModuleSim::Due(std::uint64_t nowUs) {
  if (!plugged(nowUs)) return {};
  TBytes out = noise(nowUs);
  while (!FOutput.empty() && FOutput.front().first <= nowUs) {
    out.insert(out.end(), FOutput.front().second.begin(), FOutput.front().second.end());
    FOutput.pop_front();
  }
  return out;
}

// The earliest of three moments: a queued reply, the end of a freeze with input waiting, and the
// next noise byte. After a freeze the caller has to call Feed, since Due does not parse input.
std::optional<std::uint64_t> TModuleSim::NextDue() const {
  std::optional<std::uint64_t> next;
  if (!FOutput.empty()) next = FOutput.front().first;
  if (!FInput.empty() && FFrozenUntil > 0 && (!next || FFrozenUntil < *next)) next = FFrozenUntil;
  if (FOptions.EraseNoisePerSecond > 0 && FEraseEndsAt > 0 && (!next || FNextNoiseAt < *next)) next = FNextNoiseAt;
  return next;
}

// Cuts address and data out of each record just as answerRecord does, so the result can be
// compared directly with Memory(). If two records share an address, the later one wins.
std::map<std::uint32_t, TBytes> PackageImage(const TBytes& package) {
  std::map<std::uint32_t, TBytes> image;
  const TPackageScan scan = ScanPackage(package);
  for (const TLDane& record : scan.Records) {
    TBytes plain;
    Descramble(record.Text, 1, record.Key, plain);
    const std::uint32_t address = (plain[3] << 16) | (plain[4] << 8) | plain[5];
    image[address] = TBytes(plain.begin() + 6, plain.end() - 1);
  }
  return image;
}
