#include <cerrno>
#include <cstring>
#include <optional>

#include "CommAccess.h"
#include "DeviceRegistry.h"
#include "EngineHarness.h"
#include "RcDane.h"
#include "Words.h"

namespace {

const TBytes kIdentQuestion0{0xFF, 0xFF, 0x00, 0x02, 0x80, 0x80};

TBytes IdentReply(std::uint8_t address, std::uint8_t devType = 4) {
  TBytes r{0xFF, 0xFF, address, 0x0A, 0x80, devType, 1, 0, 5, 0x19, 0x06, 0x20, 0x09};
  unsigned s = 0;
  for (std::size_t i = 0; i < r.size(); ++i)
    if (i != 7) s += r[i];
  r.push_back(static_cast<std::uint8_t>(s));
  return r;
}

bool HasLine(const std::string& line) {
  for (const auto& l : LogStore().Lines())
    if (l == line) return true;
  return false;
}

}  // namespace

class Steps : public EngineHarness {};

TEST_F(Steps, FirstSliceAsksAddressZero) {
  enter(11_step, cbr19200, false);
  EXPECT_EQ(slice(), 11_step);
  EXPECT_EQ(drain(), kIdentQuestion0);
  const auto lines = LogStore().Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "getVersionAppli(): Ask about version adr=00");
  EXPECT_EQ(lines[1], "TX:FF FF 00 02 80 80 ");
  EXPECT_EQ(slice(299), 11_step);
  EXPECT_TRUE(drain().empty());
  slice(1);
  EXPECT_EQ(drain(), kIdentQuestion0);
}

TEST_F(Steps, AddressScanEndsInStep16At57600WithTwoStopBits) {
  enter(11_step, cbr19200, false);
  slice();
  for (int address = 0; address < 16; ++address) {
    for (int t = 0; t < 5; ++t) slice(300);
    EXPECT_EQ(mod.getStep(), 11_step);
    slice(1);  // 1501 ms into the window: the next address
    if (address < 15) {
      EXPECT_EQ(mod.address(), address + 1);
      EXPECT_EQ(mod.getStep(), 11_step);
    }
  }
  EXPECT_EQ(mod.getStep(), 16_step);
  EXPECT_EQ(mod.address(), 0);
  EXPECT_EQ(lineSpeed(), B57600);
  EXPECT_TRUE(twoStopBits());
  EXPECT_TRUE(HasLine("getVersionAppli(): Ask about version adr=0F"));
}

// A bench's look: no program answered at any address, so the run ends
// where the boot loader's entry would begin, before it sends anything.
TEST_F(Steps, AScanForProgramsOnlyEndsBeforeTheBootLoadersFirstFrame) {
  mod.setProgramsOnly(true);
  enter(11_step, cbr19200, false);
  slice();
  for (int address = 0; address < 16; ++address) {
    for (int t = 0; t < 5; ++t) slice(300);
    EXPECT_FALSE(mod.stopRequested());
    drain();
    slice(1);
  }
  EXPECT_EQ(mod.getStep(), 16_step);
  // The worker stops before it runs a slice of step 16.
  EXPECT_TRUE(mod.stopRequested());
  EXPECT_TRUE(HasLine("getVersionAppli(): no program answered, nothing more to do"));
  const TBytes sent = drain();
  EXPECT_TRUE(sent.empty()) << HexDump(sent);
}

TEST_F(Steps, ModuleAnsweringAtAddressThreeIsJudged) {
  RegisterBuiltinPackage();
  ASSERT_TRUE(FirmWare.loadFirmWare(""));
  enter(11_step, cbr19200, false);
  slice();
  for (int i = 0; i < 3; ++i) {
    for (int t = 0; t < 5; ++t) slice(300);
    slice(1);
  }
  EXPECT_EQ(mod.address(), 3);
  drain();
  slice(300);
  EXPECT_EQ(drain(), (TBytes{0xFF, 0xFF, 0x03, 0x02, 0x80, 0x83}));
  reply(IdentReply(3, 5));  // another device type counts as no reply
  EXPECT_EQ(slice(), 11_step);
  EXPECT_FALSE(mod.question().has_value());
  mod.setStep(11_step);  // it stays first in the received bytes; start over with them empty
  reply(IdentReply(3));
  EXPECT_EQ(slice(), 12_step);
  EXPECT_EQ(mod.address(), 3);
  EXPECT_EQ(mod.identText(), "1.05 19.06.2009");
  ASSERT_TRUE(mod.question().has_value());
  EXPECT_EQ(VersionQuestion(*mod.question()),
            "Aktualna wersja programu 1.05 19.06.2009.\rŁadowana wersja programu (1.05 12.12.2025) jest "
            "nowszą wersją programu dla tego urządzenia !\rCzy przeprowadzić programowanie ?");
}

TEST_F(Steps, ResetCycleOfStep15) {
  mod.setResetPhase(0);
  enter(15_step, cbr19200, false);
  slice();
  EXPECT_EQ(drain(), (TBytes{0xFF, 0xFF, 0x00, 0x02, 0x04, 0x04}));
  EXPECT_EQ(lineSpeed(), B19200);
  slice(499);
  EXPECT_TRUE(drain().empty());
  slice(1);  // 500 ms: the reset frame at 57600
  const TBytes reset = drain();
  EXPECT_EQ(lineSpeed(), B57600);
  EXPECT_TRUE(twoStopBits());
  ASSERT_EQ(reset.size(), 8u);
  EXPECT_EQ(FramePayload(reset), (TBytes{0x5A, 0xC3, 0x04}));
  EXPECT_EQ(mod.expectedReply(), loaderReply({0x04, 0xC3, 0x5A}, KeyAfter(reset)));
  slice(500);  // 1000 ms: the boot loader version frame, same rate
  const TBytes version = drain();
  ASSERT_EQ(version.size(), 6u);
  EXPECT_EQ(FramePayload(version), TBytes{0x00});
  EXPECT_EQ(lineSpeed(), B57600);
  slice(500);  // 1500 ms: the request again at 19200
  EXPECT_EQ(drain(), (TBytes{0xFF, 0xFF, 0x00, 0x02, 0x04, 0x04}));
  EXPECT_EQ(lineSpeed(), B19200);
  for (int t = 2000; t <= 10000; t += 500) {
    slice(500);
    EXPECT_TRUE(drain().empty()) << t;  // phase 1 repeats: the key is set, nothing goes out
    EXPECT_EQ(mod.getStep(), 15_step);
  }
  EXPECT_EQ(lineSpeed(), B57600);
  EXPECT_EQ(slice(1), 2_step);
}

// A run begins its reset cycle with the request to enter the boot loader,
// wherever the last run left the cycle: from another phase the module would
// get its one reset frame while still running its program.
TEST_F(Steps, EveryRunBeginsTheResetCycleWithTheRequestToEnterTheBootLoader) {
  for (const std::int32_t left : {0, 1, 2}) {
    mod.setResetPhase(left);
    ASSERT_TRUE(mod.startProc());
    mod.breakProc();
    mod.waitForWorker();
    enter(15_step, cbr19200, false);
    slice();
    EXPECT_EQ(drain(), (TBytes{0xFF, 0xFF, 0x00, 0x02, 0x04, 0x04})) << left;
    slice(500);
    const TBytes reset = drain();
    ASSERT_EQ(reset.size(), 8u) << left;
    EXPECT_EQ(FramePayload(reset), (TBytes{0x5A, 0xC3, 0x04})) << left;
    mod.Comm.Close();
  }
}

TEST_F(Steps, Step15LeavesOnTheResetReplyOrALoaderRecord) {
  mod.setResetPhase(1);
  enter(15_step);
  slice();
  const TBytes reset = drain();
  reply(loaderReply({0x04, 0xC3, 0x5A}, KeyAfter(reset)));
  EXPECT_EQ(slice(20), 17_step);

  mod.setResetPhase(0);
  mod.setStep(15_step);
  reply({0xEE, 0xEE, 0x00, 0x03, 0x11, 0x22, 0x33});
  EXPECT_EQ(slice(), 18_step);
  EXPECT_EQ(lineSpeed(), B57600);
}

TEST_F(Steps, Step16SendsAFreshResetEvery800AndGivesUpAfterSixteenAddresses) {
  enter(16_step);
  slice();
  TBytes previous = drain();
  ASSERT_EQ(previous.size(), 8u);
  slice(799);
  EXPECT_TRUE(drain().empty());
  slice(1);
  const TBytes next = drain();
  ASSERT_EQ(next.size(), 8u);
  EXPECT_EQ(FramePayload(next), (TBytes{0x5A, 0xC3, 0x04}));
  EXPECT_NE(FrameKey(next), FrameKey(previous));  // a new key every send
  for (int address = 0; address < 15; ++address) {
    ticks += 3201 - 800 * (address == 0 ? 1 : 0);
    slice();
    EXPECT_EQ(mod.address(), address + 1);
    drain();
  }
  EXPECT_EQ(mod.getStep(), 16_step);
  slice(3201);
  EXPECT_EQ(mod.getStep(), 2_step);
}

TEST_F(Steps, Step16LeavesOnTheResetReply) {
  enter(16_step);
  slice();
  const TBytes reset = drain();
  reply(loaderReply({0x04, 0xC3, 0x5A}, KeyAfter(reset)));
  EXPECT_EQ(slice(10), 17_step);
}

TEST_F(Steps, Step17AsksWithAFreshKeyAndJudgesTheVersionByte) {
  enter(17_step);
  slice();
  const TBytes first = drain();
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(FramePayload(first), TBytes{0x00});
  EXPECT_TRUE(HasLine("czytajWersjeBoota(): Ask about version "));
  reply({0x11, 0x22});  // noise is emptied at the next send
  slice(999);
  EXPECT_TRUE(drain().empty());
  slice(1);
  const TBytes second = drain();
  ASSERT_EQ(second.size(), 6u);
  EXPECT_EQ(mod.receivedCount(), 0);
  EXPECT_NE(FrameKey(first), FrameKey(second));
  TBytes version(module::kLoaderVersion.begin(), module::kLoaderVersion.end());
  reply(loaderReply(version, KeyAfter(second)));
  EXPECT_EQ(slice(), 18_step);

  mod.setStep(17_step);
  slice();
  const TBytes third = drain();
  version[0] = 0x85;
  reply(loaderReply(version, KeyAfter(third)));
  EXPECT_EQ(slice(), 2_step);
}

TEST_F(Steps, Step18ResendsTheSameEraseAt60sAndGivesUpAt120s) {
  enter(18_step);
  slice();
  const TBytes erase = drain();
  EXPECT_EQ(FramePayload(erase), TBytes{0x01});
  slice(59999);
  EXPECT_TRUE(drain().empty());
  slice(1);
  EXPECT_EQ(drain(), erase);
  slice(40000);  // an acknowledgement at 100 s still counts
  reply(loaderReply({0x02}, KeyAfter(erase)));
  EXPECT_EQ(slice(), 19_step);
  EXPECT_EQ(slice(), 23_step);
  EXPECT_EQ(slice(), 22_step);
}

TEST_F(Steps, Step22InvitesWithAFreshKeyEachTime) {
  enter(22_step);
  slice();
  const TBytes a = drain();
  slice(1000);
  const TBytes b = drain();
  EXPECT_EQ(FramePayload(a), TBytes{0x12});
  EXPECT_EQ(FramePayload(b), TBytes{0x12});
  EXPECT_NE(FrameKey(a), FrameKey(b));
  EXPECT_EQ(slice(), 22_step);
  reply(loaderReply({0x12}, KeyAfter(b)));
  EXPECT_EQ(slice(), 24_step);
}

TEST_F(Steps, Step24WritesEachRecordAndStep27Restarts) {
  for (int key : {0x1111, 0x2222, 0x3333})
    LDaneList.push_back({static_cast<std::uint16_t>(key), TBytes{static_cast<std::uint8_t>(key), 1, 2, 3, 4, 5, 6}});
  enter(23_step);
  EXPECT_EQ(slice(), 22_step);
  mod.setStep(24_step);
  std::vector<int> percents;
  for (std::size_t i = 0; i < 3; ++i) {
    slice();
    const TBytes frame = drain();
    TBytes expected{0xEE, 0xEE, 0x00, static_cast<std::uint8_t>(LDaneList[i].Key >> 8),
                    static_cast<std::uint8_t>(LDaneList[i].Key)};
    expected.insert(expected.end(), LDaneList[i].Text.begin(), LDaneList[i].Text.end());
    EXPECT_EQ(frame, expected);
    const std::uint8_t ack = i < 2 ? 0x12 : 0x01;
    EXPECT_EQ(mod.expectedReply(), loaderReply({ack}, LDaneList[i].Key));
    slice(1000);  // a repeat is byte for byte the first
    EXPECT_EQ(drain(), expected);
    reply(mod.expectedReply());
    slice();
    percents.push_back(mod.percent());
    if (i < 2) {
      EXPECT_EQ(mod.getStep(), 25_step);
      EXPECT_EQ(slice(), 24_step);
    }
  }
  EXPECT_EQ(percents, (std::vector<int>{0, 33, 67}));
  EXPECT_EQ(mod.getStep(), 27_step);

  slice();
  const TBytes restart = drain();
  EXPECT_EQ(FramePayload(restart), TBytes{0x10});
  slice(2000);
  EXPECT_EQ(drain(), restart);
  for (int t = 4000; t <= 10000; t += 2000) slice(2000);
  EXPECT_EQ(mod.getStep(), 27_step);
  EXPECT_EQ(slice(1), 28_step);  // no reply: the run still ends normally
}

TEST_F(Steps, Step24GivesUpOnARecordAfter10sAndSkipsAnEmptyPackage) {
  enter(24_step);
  EXPECT_EQ(slice(), 27_step);  // no records at all
  LDaneList.push_back({0x4242, TBytes(7, 0x55)});
  mod.setStep(24_step);
  slice();
  for (int t = 0; t < 10; ++t) slice(1000);
  EXPECT_EQ(mod.getStep(), 24_step);
  EXPECT_EQ(slice(1), 2_step);
}

TEST_F(Steps, Step27AcknowledgedEndsIn28) {
  enter(27_step);
  slice();
  const TBytes restart = drain();
  reply(loaderReply({0x10}, KeyAfter(restart)));
  EXPECT_EQ(slice(), 28_step);
}

TEST_F(Steps, CodesWithoutASliceChangeNothing) {
  enter(13_step);
  for (int code : {0, 1, 2, 3, 4, 5, 9, 12, 13, 14, 20, 21, 26, 28, 29, 30, 31}) {
    mod.setStep(static_cast<TStepCode>(code));
    EXPECT_EQ(slice(100000), static_cast<TStepCode>(code));
    EXPECT_TRUE(drain().empty());
  }
}

// Records whose frames the test checks on the wire.
class Writing : public EngineHarness {
 protected:
  void records(std::initializer_list<std::uint16_t> keys) {
    for (std::uint16_t key : keys) LDaneList.push_back({key, TBytes{static_cast<std::uint8_t>(key), 1, 2, 3, 4, 5, 6}});
  }
  TBytes recordFrame(std::size_t i) const {
    TBytes frame{0xEE, 0xEE, 0x00, static_cast<std::uint8_t>(LDaneList[i].Key >> 8),
                 static_cast<std::uint8_t>(LDaneList[i].Key)};
    frame.insert(frame.end(), LDaneList[i].Text.begin(), LDaneList[i].Text.end());
    return frame;
  }
  TBytes ack(std::size_t i) {
    const std::uint8_t payload = i + 1 < LDaneList.size() ? 0x12 : 0x01;
    return loaderReply({payload}, LDaneList[i].Key);
  }
};

TEST_F(Writing, ADoubledAcknowledgementDoesNotSkipARecord) {
  records({0x1111, 0x2222, 0x3333});
  enter(24_step);
  slice();
  EXPECT_EQ(drain(), recordFrame(0));
  reply(ack(0));
  EXPECT_EQ(slice(), 25_step);
  EXPECT_EQ(slice(), 24_step);
  reply(ack(0));  // the second copy, before record 1 went out
  EXPECT_EQ(slice(), 24_step);
  EXPECT_EQ(mod.recordIndex(), 1);
  EXPECT_EQ(drain(), recordFrame(1));
  reply(ack(0));  // and after it: still not record 1's answer
  EXPECT_EQ(slice(), 24_step);
  EXPECT_EQ(mod.recordIndex(), 1);
  reply(ack(1));
  EXPECT_EQ(slice(), 25_step);
  EXPECT_EQ(mod.recordIndex(), 2);
}

TEST_F(Writing, ARepeatedRecordIsAnsweredOnlyByWhatArrivesAfterIt) {
  records({0x1111, 0x2222});
  enter(24_step);
  slice();
  drain();
  reply({0xEE, 0xEE});  // half an answer, then silence: the record goes again
  slice(1000);
  EXPECT_EQ(drain(), recordFrame(0));
  EXPECT_EQ(mod.receivedCount(), 0);
  reply({0x00});
  EXPECT_EQ(slice(), 24_step);
  reply(ack(0));
  EXPECT_EQ(slice(), 25_step);
}

// When the next record's answer reads exactly like the one just taken, a
// late copy of that one cannot be told from it: the record waits until the
// line has been quiet.
TEST_F(Writing, ARecordWhoseAnswerLooksLikeTheLastWaitsForAQuietLine) {
  records({0x1100, 0x11FF, 0x2222});  // one high byte: one scrambled acknowledgement
  ASSERT_EQ(ack(0), ack(1));
  enter(24_step);
  slice();
  drain();
  reply(ack(0));
  EXPECT_EQ(slice(), 25_step);
  EXPECT_EQ(slice(), 24_step);
  EXPECT_EQ(slice(10), 24_step);
  EXPECT_TRUE(drain().empty());
  reply(ack(0));  // the late copy: dropped, and the wait starts again
  EXPECT_EQ(slice(40), 24_step);
  EXPECT_EQ(mod.receivedCount(), 0);
  EXPECT_EQ(slice(TDataMod::kQuietMs - 1), 24_step);
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(slice(1), 24_step);
  EXPECT_EQ(drain(), recordFrame(1));
  EXPECT_EQ(mod.recordIndex(), 1);
  reply(ack(1));
  EXPECT_EQ(slice(), 25_step);
  EXPECT_EQ(slice(), 24_step);
  EXPECT_EQ(slice(), 24_step);  // different answers: no wait
  EXPECT_EQ(drain(), recordFrame(2));
}

// A module that did not store a record and answers with the last record's
// acknowledgement, or with a near copy of the right one, is not believed
// when the two differ in the byte that carries the key, however close.
TEST_F(Writing, ANearCopyOfAnotherAnswerIsNotTheRecordsAcknowledgement) {
  records({0x1100});
  const std::uint8_t first = ack(0)[3];
  // A second key whose acknowledgement differs from the first one's only by
  // bit 7 or bit 6 that the first one lacks.
  std::uint16_t near = 0;
  for (std::uint32_t key = 0x0100; key < 0x10000 && near == 0; key += 0x100) {
    const std::uint8_t other = loaderReply({0x12}, static_cast<std::uint16_t>(key))[3];
    if (other != first && ((other & ~0x80) == first || (other & ~0x40) == first))
      near = static_cast<std::uint16_t>(key);
  }
  ASSERT_NE(near, 0) << "no key gives a near copy";
  records({near, 0x2222});
  ASSERT_NE(ack(0), ack(1));
  enter(24_step);
  slice();
  drain();
  reply(ack(0));
  EXPECT_EQ(slice(), 25_step);
  EXPECT_EQ(slice(), 24_step);
  EXPECT_EQ(slice(), 24_step);
  EXPECT_EQ(drain(), recordFrame(1));  // no quiet line needed: the answers differ
  reply(ack(0));                       // stale, and a lost high bit away from record 1's
  EXPECT_EQ(slice(), 24_step);
  EXPECT_EQ(mod.recordIndex(), 1);
  EXPECT_EQ(slice(1000), 24_step);
  EXPECT_EQ(drain(), recordFrame(1));  // sent again: the module did not take it
  TBytes damagedMarker = ack(1);
  damagedMarker[0] &= 0x7F;
  reply(damagedMarker);  // the tolerance stays for the marker and the address
  EXPECT_EQ(slice(), 25_step);
  EXPECT_EQ(mod.recordIndex(), 2);
}

// An answer left over from the step before never answers the frame of the
// step entered after it.
TEST_F(Steps, AnEarlierStepsReplyDoesNotAnswerTheNextStep) {
  enter(16_step);
  slice();
  drain();
  const TBytes resetReply = mod.expectedReply();
  for (TStepCode step : {18_step, 22_step, 27_step}) {
    mod.setStep(step);
    reply(resetReply);
    EXPECT_EQ(slice(), step) << int(step);
    EXPECT_FALSE(drain().empty()) << int(step);  // its own frame went out
    reply(resetReply);
    EXPECT_EQ(slice(), step) << int(step);
  }
  mod.setStep(18_step);
  slice();
  const TBytes erase = drain();
  const TBytes erased = loaderReply({0x02}, KeyAfter(erase));
  reply(erased);
  EXPECT_EQ(slice(), 19_step);
  EXPECT_EQ(slice(), 23_step);
  EXPECT_EQ(slice(), 22_step);
  reply(erased);  // a doubled erase acknowledgement
  EXPECT_EQ(slice(), 22_step);
  const TBytes invite = drain();
  EXPECT_EQ(FramePayload(invite), TBytes{0x12});
}

TEST_F(Steps, AFrameThatCouldNotBeWrittenIsLoggedAsSuch) {
  enter(22_step);
  mod.Comm.Close();
  LogStore().Clear();
  slice();
  const auto lines = LogStore().Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind("TX:EE EE 00 ", 0), 0u);
  EXPECT_EQ(lines[2], "SendFrame(): write failed, the port is closed");
}

// A port whose event thread failed reports no byte again: a step waiting
// for an answer ends in an error at once, saying why, instead of at its limit.
TEST_F(Steps, APortThatStoppedReportingEndsTheRunInAnError) {
  enter(22_step);
  slice();
  drain();
  TComm64TestAccess::EventThreadFailed(mod.Comm);
  EXPECT_EQ(slice(), 2_step);
  EXPECT_EQ(LogStore().Lines().back(), "doStep(): the serial port stopped reporting received bytes");
  EXPECT_TRUE(drain().empty());
}

// A port whose device went away (an adapter pulled) brings no answer again:
// every step that waits for the module ends at once, saying why, instead of
// at its limit, and the address scan does not go on to reopen the port by
// name. Only the restart, whose limit ends the run as finished, ends so.
TEST_F(Steps, AVanishedPortEndsEveryWaitingStepAtOnce) {
  LDaneList.push_back({0x4242, TBytes(7, 0x55)});
  for (TStepCode step : {11_step, 15_step, 16_step, 17_step, 18_step, 22_step, 24_step, 27_step}) {
    testsupport::PtyPair adapter;
    mod.Comm.setDeviceName(adapter.slavePath());
    enter(step, step == 11_step ? cbr19200 : cbr57600);
    mod.Comm.pinDevice();
    slice();
    adapter.closeMaster();
    ASSERT_TRUE(testsupport::ServeUntil([&] { return mod.Comm.DeviceLoss() == TComm64::TDeviceLoss::Gone; }));
    const TStepCode expected = step == 27_step ? 28_step : 2_step;
    EXPECT_EQ(slice(), expected) << int(Value(step));
    EXPECT_EQ(mod.failureReason(), "the adapter was pulled or the port vanished") << int(Value(step));
    EXPECT_EQ(LogStore().Lines().back(), "doStep(): the adapter was pulled or the port vanished");
    mod.Comm.Close();
    mod.Comm.unpinDevice();
  }
}

// A reopen to switch the line settings that fails ends the run at once,
// worded as what happened: a device that is not there is a pulled adapter;
// a port busy in another program or refused says so, with the system's words.
TEST_F(Steps, AFailedReopenEndsTheRunWordedAsWhatHappened) {
  const std::string reopen = "the port would not open again to switch the line settings: ";
  const struct {
    const char* what;
    std::optional<TSerialDevice::TOpenError> error;  // none: the real device vanished
    TComm64::TDeviceLoss loss;
    std::string reason;
  } cases[] = {
      {"vanished", std::nullopt, TComm64::TDeviceLoss::Gone, "the adapter was pulled or the port vanished"},
      {"absent", TSerialDevice::TOpenError{ENODEV, std::strerror(ENODEV), TSerialDevice::TOpenFailureKind::NotFound},
       TComm64::TDeviceLoss::Gone, "the adapter was pulled or the port vanished"},
      {"busy", TSerialDevice::TOpenError{EBUSY, std::strerror(EBUSY), TSerialDevice::TOpenFailureKind::Busy},
       TComm64::TDeviceLoss::NotReopened, reopen + std::strerror(EBUSY)},
      {"refused", TSerialDevice::TOpenError{EACCES, std::strerror(EACCES), TSerialDevice::TOpenFailureKind::Permission},
       TComm64::TDeviceLoss::NotReopened, reopen + std::strerror(EACCES)},
  };
  const std::string name = std::string(kInProgramPortPrefix) + "reopen";
  for (const auto& c : cases) {
    testsupport::PtyPair adapter;
    int opens = 0;
    // The first open reaches the pseudo-terminal; a reopen fails as the case says.
    RegisterDevice(name, [&](TSerialDevice::TOpenError& error) -> std::shared_ptr<TSerialDevice> {
      if (opens++ == 0 || !c.error) return TSerialDevice::Open(adapter.slavePath(), error);
      error = *c.error;
      return nullptr;
    });
    mod.Comm.setDeviceName(name);
    enter(16_step);
    mod.Comm.pinDevice();
    if (!c.error) adapter.closeMaster();
    mod.LinkSwitch(cbr19200, true);
    EXPECT_FALSE(mod.Comm.IsOpen()) << c.what;
    EXPECT_EQ(mod.Comm.DeviceLoss(), c.loss) << c.what;
    EXPECT_EQ(slice(), 2_step) << c.what;
    EXPECT_EQ(mod.failureReason(), c.reason) << c.what;
    const int tried = opens;
    EXPECT_FALSE(mod.Comm.Open()) << c.what;
    EXPECT_EQ(opens, tried) << c.what << ": the run tried its port again";
    mod.Comm.unpinDevice();
    UnregisterDevice(name);
  }
}

// Every step that sends and waits, against its row of the step table: the
// frame goes out at once and again at every resend interval, the step holds
// at exactly its limit and moves on 1 ms later.
TEST_F(Steps, EachWaitingStepKeepsItsLimitAndResendInterval) {
  LDaneList.push_back({0x4242, TBytes(7, 0x55)});
  for (TStepCode step : {17_step, 18_step, 22_step, 24_step, 27_step}) {
    const TStepTiming& timing = StepInfo(step).Timing;
    ASSERT_GT(timing.ResendMs, 0u);
    enter(step);
    int sends = 0;
    for (std::uint32_t t = 0; t <= timing.LimitMs; t += timing.ResendMs) {
      EXPECT_EQ(slice(t == 0 ? 0 : timing.ResendMs), step) << int(Value(step)) << " at " << t;
      sends += !drain().empty();
    }
    EXPECT_EQ(sends, static_cast<int>(timing.LimitMs / timing.ResendMs) + 1) << int(Value(step));
    EXPECT_EQ(slice(1), timing.OnTimeout) << int(Value(step));
    if (timing.OnTimeout == 2_step) {
      // The reason names the limit and the sends, and that nothing came.
      const std::string tail = " within " + std::to_string(timing.LimitMs / 1000) + " s, after " +
                               std::to_string(sends) + " sends; nothing came";
      const std::string& reason = mod.failureReason();
      EXPECT_TRUE(reason.size() > tail.size() && reason.compare(reason.size() - tail.size(), tail.size(), tail) == 0)
          << reason;
      EXPECT_EQ(LogStore().Lines().back(), "doStep(): " + reason);
    }
    mod.Comm.Close();
  }
  EXPECT_EQ(StepInfo(27_step).Timing.OnTimeout, 28_step);  // the restart ends the run normally
  EXPECT_EQ(StepInfo(18_step).Timing.LimitMs, 120000u);
}

// The tick counter counts from the system's start and wraps every 49.7
// days: a step entered on a freshly started system, or just before the
// wrap and sliced just after it, still sends at its first slice, and then
// again exactly at its resend interval.
TEST_F(Steps, AStepsFirstSliceSendsWhateverTheTickCounterReads) {
  struct Entry {
    std::uint32_t enteredAt, firstSliceAt;
  };
  const Entry entries[] = {{0, 0}, {30000, 30000}, {0xFFFFFFFBu, 0xFFFFFFFBu}, {0xFFFFFFFBu, 10}};
  for (TStepCode step : {11_step, 15_step, 16_step, 17_step, 18_step, 22_step, 24_step, 27_step}) {
    const bool application = step == 11_step || step == 15_step;
    const std::uint32_t resendMs = StepInfo(step).Timing.ResendMs;
    ASSERT_GT(resendMs, 0u);
    for (const Entry& e : entries) {
      // A record of its own each time: the answer the last one took must
      // not read like this one's (that would wait for a quiet line).
      LDaneList.assign(1, {static_cast<std::uint16_t>(0x1234 + 0x1111 * (&e - entries)), TBytes(7, 0x55)});
      const std::string what = std::to_string(Value(step)) + " entered at " + std::to_string(e.enteredAt) +
                               ", first slice at " + std::to_string(e.firstSliceAt);
      mod.setResetPhase(0);
      ticks = e.enteredAt;
      enter(step, application ? cbr19200 : cbr57600, !application);
      ticks = e.firstSliceAt;
      EXPECT_EQ(slice(), step) << what;
      const TBytes first = drain();
      EXPECT_FALSE(first.empty()) << what;
      EXPECT_EQ(slice(resendMs - 1), step) << what;
      EXPECT_TRUE(drain().empty()) << what;
      EXPECT_EQ(slice(1), step) << what;
      const TBytes again = drain();
      EXPECT_FALSE(again.empty()) << what;
      // These steps repeat their frame byte for byte.
      if (step == 11_step || step == 18_step || step == 24_step || step == 27_step) {
        EXPECT_EQ(again, first) << what;
      }
      mod.Comm.Close();
    }
  }
}
