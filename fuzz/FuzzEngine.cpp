// The engine's receive path and step machine, driven slice by slice with a
// clock the input moves and a module whose answers the input chooses: the
// right one, one with a lost high bit, stale ones, another record's, noise.
// The invariant: a record counts as acknowledged only after its own frame
// went out, and only for bytes that arrived after that and agree with its
// expected reply, the byte that carries its key exactly. Where the previous
// record's answer reads like its own, its frame went out only after a quiet
// line, so that no late copy of that answer can pass for its own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "LogStore.h"
#include "MainThread.h"
#include "ScriptedSerialDevice.h"
#include "DataModProbe.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

bool Agrees(unsigned e, unsigned r) { return r == e || (r | 0x80u) == e || (r | 0x40u) == e; }

// A record's acknowledgement: marker and address may have lost a high bit,
// its last byte (which the record's key decides) may not.
bool AgreesAt(const TBytes& expected, std::size_t q, unsigned r) {
  if (q + 1 == expected.size()) return r == expected[q];
  return Agrees(q < expected.size() ? expected[q] : 0, r);
}

// True when some tail of `bytes` holds `expected` as the engine may judge it.
bool SomeTailAgrees(const TBytes& expected, const TBytes& bytes) {
  for (std::size_t from = 0; from < bytes.size(); ++from) {
    const TBytes tail(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
    if (std::search(tail.begin(), tail.end(), expected.begin(), expected.end()) != tail.end()) return true;
    if (tail.size() < expected.size()) break;
    std::size_t matched = 0;
    bool broken = false;
    for (std::size_t q = 0; q < tail.size() && !broken; ++q) {
      if (AgreesAt(expected, q, tail[q]))
        ++matched;
      else if (matched > 0)
        broken = true;
    }
    if (!broken && matched == expected.size()) return true;
  }
  return false;
}

class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  bool more() const { return FPos < FSize; }
  std::uint8_t next() { return FPos < FSize ? FData[FPos++] : 0; }

 private:
  const std::uint8_t* FData;
  std::size_t FSize, FPos = 0;
};

TBytes Record(std::uint16_t key, std::uint8_t m, std::uint32_t address, bool last) {
  TBytes plain{last ? kLastRecordMark : kDataRecordMark,
               0,
               m,
               static_cast<std::uint8_t>(address >> 16),
               static_cast<std::uint8_t>(address >> 8),
               static_cast<std::uint8_t>(address)};
  for (unsigned i = 0; i < m; ++i) plain.push_back(static_cast<std::uint8_t>(i * 31));
  unsigned sum = 0;
  for (std::size_t i = 2; i < plain.size(); ++i) sum += plain[i];
  plain.push_back(static_cast<std::uint8_t>(256 - sum % 256));
  TBytes text;
  Scramble(plain, 1, key, text);
  return text;
}

// A record's frame after its address byte, which steps 11 and 16 choose.
TBytes RecordFrameTail(const TLDane& record) {
  TBytes tail{static_cast<std::uint8_t>(record.Key >> 8), static_cast<std::uint8_t>(record.Key)};
  tail.insert(tail.end(), record.Text.begin(), record.Text.end());
  return tail;
}

TBytes Acknowledgement(const TLDane& record, bool last, std::uint8_t address) {
  TBytes scrambled;
  Scramble({static_cast<std::uint8_t>(last ? 0x01 : 0x12)}, 1, record.Key, scrambled);
  return {0xEE, 0xEE, address, scrambled[0]};
}

bool EngineCode(TStepCode code) { return StepInfo(code).EnteredBy == TEnteredBy::Engine; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MainThread().Adopt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TInput in(data, size);
  using C = TStepCode;
  static const TStepCode kStarts[] = {C::AskIdentification, C::ResetIntoLoader, C::EnterLoaderWithoutApp,
                                      C::ReadLoaderVersion, C::EraseMemory,     C::InviteProgramming,
                                      C::WriteRecord};
  const TStepCode start = kStarts[in.next() % 7];
  const std::size_t n = 1 + in.next() % 8;
  LDaneList.clear();
  for (std::size_t i = 0; i < n; ++i) {
    // Few high key bytes, so that neighbours often share an acknowledgement.
    const auto key = static_cast<std::uint16_t>((in.next() % 4) << 8 | i);
    LDaneList.push_back({key, Record(key, static_cast<std::uint8_t>(in.next() % 16),
                                     static_cast<std::uint32_t>(0x100 * i), i + 1 == n)});
  }
  std::map<TBytes, std::size_t> frameOf;
  for (std::size_t i = 0; i < n; ++i) frameOf[RecordFrameTail(LDaneList[i])] = i;

  ScriptedLine() = TScriptedLine{};
  LogStore().Clear();
  std::uint32_t ticks = 1'000'000;
  {
    TDataMod engine;
    TDataModProbe mod(engine);
    mod.setTickSource([&] { return ticks; });
    mod.Comm.setDeviceName("scripted");
    mod.Comm.setBaudRate(cbr57600);
    if (!mod.Comm.Open()) Fail("open");
    mod.setStep(start);

    std::vector<bool> sent(n, false);
    // How long the line had been quiet when each record's frame first went out.
    std::vector<std::uint32_t> quietBeforeFirstSend(n, 0);
    std::uint32_t lastDeliveryAt = ticks - 1'000'000;
    TBytes sinceSend, lastDelivery;
    auto deliver = [&](TBytes bytes) {
      if (bytes.empty()) return;
      lastDelivery = bytes;
      lastDeliveryAt = ticks;
      sinceSend.insert(sinceSend.end(), bytes.begin(), bytes.end());
      auto& incoming = ScriptedLine().incoming;
      incoming.insert(incoming.end(), bytes.begin(), bytes.end());
      mod.CommRxCharSignal(&mod.Comm, static_cast<std::int32_t>(bytes.size()));
    };

    for (int ops = 0; in.more() && ops < 400; ++ops) {
      const std::uint8_t kind = in.next() % 8, arg = in.next();
      switch (kind) {
        case 0: ticks += arg * 40u; break;
        case 1: deliver(mod.expectedReply()); break;
        case 2: {
          TBytes damaged = mod.expectedReply();
          if (!damaged.empty()) damaged[arg % damaged.size()] &= (arg & 0x80) ? 0x7F : 0xBF;
          deliver(damaged);
          break;
        }
        case 3: {
          TBytes noise;
          for (int i = arg % 16; i > 0 && in.more(); --i) noise.push_back(in.next());
          deliver(noise);
          break;
        }
        case 4: {
          const std::size_t i =
              std::min<std::size_t>(n - 1, static_cast<std::size_t>(std::max(0, mod.recordIndex() + arg % 3 - 1)));
          deliver(Acknowledgement(LDaneList[i], i + 1 == n, mod.address()));
          break;
        }
        case 5: deliver(lastDelivery); break;
        case 6: ticks += arg; break;
        default:
          deliver(TBytes(mod.expectedReply().begin(),
                         mod.expectedReply().begin() + std::min<std::size_t>(arg % 4, mod.expectedReply().size())));
      }
      const TStepCode before = mod.getStep();
      const std::int32_t indexBefore = mod.recordIndex();
      ScriptedLine().written.clear();
      mod.doStep();
      const TStepCode after = mod.getStep();
      const std::int32_t index = mod.recordIndex();
      if (!EngineCode(after)) Fail("a step code the engine never enters");
      if (mod.percent() < 0 || mod.percent() > 100) Fail("written share");

      if (before == C::WriteRecord && (index != indexBefore || after == C::Restart)) {
        if (index != indexBefore && index != indexBefore + 1) Fail("more than one record at once");
        const auto i = static_cast<std::size_t>(indexBefore);
        if (i >= n) Fail("record index past the package");
        if (!sent[i]) Fail("a record taken as written whose frame never went out");
        if (!SomeTailAgrees(Acknowledgement(LDaneList[i], i + 1 == n, mod.address()), sinceSend)) {
          std::fprintf(stderr, "record %zu of %zu, step %d -> %d, expected %s, since its frame: %s\n", i, n,
                       int{Value(before)}, int{Value(after)},
                       HexDump(Acknowledgement(LDaneList[i], i + 1 == n, mod.address())).c_str(),
                       HexDump(sinceSend).c_str());
          for (const auto& line : LogStore().Lines()) std::fprintf(stderr, "  %s\n", line.c_str());
          Fail("a record taken as written without its acknowledgement after its frame");
        }
        if (i > 0) {
          const TBytes own = Acknowledgement(LDaneList[i], i + 1 == n, mod.address());
          if (SomeTailAgrees(own, Acknowledgement(LDaneList[i - 1], false, mod.address())) &&
              quietBeforeFirstSend[i] < TDataMod::kQuietMs)
            Fail("a record whose answer reads like the previous one's went out on a line that was not quiet");
        }
      }
      for (const TBytes& frame : ScriptedLine().written) {
        sinceSend.clear();
        if (frame.size() < 5 || frame[0] != 0xEE || frame[1] != 0xEE) continue;
        const auto it = frameOf.find(TBytes(frame.begin() + 3, frame.end()));
        if (it == frameOf.end()) continue;
        if (frame[2] != mod.address()) Fail("a record frame for another address");
        if (after != C::WriteRecord || it->second != static_cast<std::size_t>(index))
          Fail("a record frame out of turn");
        if (!sent[it->second]) quietBeforeFirstSend[it->second] = ticks - lastDeliveryAt;
        sent[it->second] = true;
      }
      if (after == C::Error || after == C::Finished || after == C::AwaitAnswer) break;
    }
  }
  return 0;
}
