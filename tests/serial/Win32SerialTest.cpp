// The serial device on Windows against pseudo-terminals that
// tests/wine/serial.sh links as COM ports: the line it makes of a port left
// with flow control on, and a device whose far end closes (an adapter pulled
// out). Run through serial.sh; the ports it names come in the environment.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FtdiRegistry.h"
#include "SerialDevice.h"
#include "Win32Device.h"
#include "async64.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The port left with XON/XOFF and hardware flow on, its far end echoing.
std::string EchoPort() { return Env("VORN_ECHO_PORT"); }

// The n-th of the ports whose far end closes on request.
std::string ClosingPort(std::size_t n) {
  std::vector<std::string> ports;
  std::istringstream list(Env("VORN_CLOSING_PORTS"));
  for (std::string port; std::getline(list, port, ',');) ports.push_back(port);
  return n < ports.size() ? ports[n] : std::string();
}

// Closes the far end of a port as an adapter pulled out would.
void CloseFarEnd(const std::string& port) {
  const std::string marker = Env("VORN_PEER_DIR") + "\\close-" + port;
  const HANDLE file = ::CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << marker;
  ::CloseHandle(file);
}

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

// Runs `call` on a thread of its own for up to limitMs. A call that hangs,
// the fault looked for, fails its test instead of hanging the suite.
template <typename T>
std::optional<T> RunBounded(std::function<T()> call, int limitMs) {
  auto task = std::make_shared<std::packaged_task<T()>>(std::move(call));
  auto result = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (result.wait_for(milliseconds(limitMs)) != std::future_status::ready) return std::nullopt;
  return result.get();
}

// Opened and set up as the port component opens a port for a run.
std::shared_ptr<TSerialDevice> OpenForRun(const std::string& port) {
  TSerialDevice::TOpenError error;
  auto device = TSerialDevice::Open(port, error);
  EXPECT_TRUE(device) << port << ": " << error.reason;
  if (!device) return nullptr;
  device->SetQueueSizes(1024, 1024);
  device->SetTimeouts(TComm64::kReadIntervalMs);
  device->SetBaudRate(19200);
  device->SetParity(NOPARITY);
  device->SetStopBits(TWOSTOPBITS);
  device->SetByteSize(8);
  return device;
}

DCB StateOf(HANDLE handle) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  EXPECT_TRUE(::GetCommState(handle, &dcb)) << ::GetLastError();
  return dcb;
}

// The line the protocol needs, field by field.
void ExpectRawLine(const DCB& d, const std::string& after) {
  const struct {
    const char* field;
    unsigned actual;
    unsigned expected;
  } fields[] = {
      {"fBinary", d.fBinary, TRUE},
      {"fOutX", d.fOutX, FALSE},
      {"fInX", d.fInX, FALSE},
      {"fOutxCtsFlow", d.fOutxCtsFlow, FALSE},
      {"fOutxDsrFlow", d.fOutxDsrFlow, FALSE},
      {"fDsrSensitivity", d.fDsrSensitivity, FALSE},
      {"fDtrControl", d.fDtrControl, DTR_CONTROL_ENABLE},
      {"fRtsControl", d.fRtsControl, RTS_CONTROL_ENABLE},
      {"fErrorChar", d.fErrorChar, FALSE},
      {"fNull", d.fNull, FALSE},
      {"fAbortOnError", d.fAbortOnError, FALSE},
  };
  for (const auto& f : fields) EXPECT_EQ(f.actual, f.expected) << f.field << " after " << after;
}

// Puts back what a terminal program may leave on a port.
void SpoilLine(HANDLE handle) {
  DCB d = StateOf(handle);
  d.fOutX = TRUE;
  d.fInX = TRUE;
  d.fOutxCtsFlow = TRUE;
  d.fOutxDsrFlow = TRUE;
  d.fDtrControl = DTR_CONTROL_DISABLE;
  d.fRtsControl = RTS_CONTROL_HANDSHAKE;
  ASSERT_TRUE(::SetCommState(handle, &d)) << ::GetLastError();
  const DCB now = StateOf(handle);
  ASSERT_TRUE(now.fOutX && now.fInX && now.fOutxCtsFlow) << "the port did not take the flow control";
}

}  // namespace

TEST(Win32Errors, WhichErrorsMeanTheDeviceIsGone) {
  const struct {
    DWORD code;
    bool gone;
  } cases[] = {
      {ERROR_BAD_COMMAND, true},        {ERROR_DEVICE_REMOVED, true},   {ERROR_DEVICE_NOT_CONNECTED, true},
      {ERROR_DEV_NOT_EXIST, true},      {ERROR_GEN_FAILURE, true},      {ERROR_ACCESS_DENIED, true},
      {ERROR_FILE_NOT_FOUND, true},     {ERROR_NOT_READY, true},        {ERROR_BROKEN_PIPE, true},
      {ERROR_OPERATION_ABORTED, false},  // also a purge or a cancel: judged by asking the port
      {ERROR_IO_PENDING, false},        {ERROR_IO_INCOMPLETE, false},   {ERROR_INVALID_PARAMETER, false},
      {ERROR_SEM_TIMEOUT, false},       {ERROR_COUNTER_TIMEOUT, false}, {ERROR_TIMEOUT, false},
      {ERROR_INVALID_HANDLE, false},    {ERROR_SUCCESS, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MeansDeviceGone(c.code), c.gone) << "error " << c.code;
}

// Errors that a present device also gives now and then take a second look
// at the port before the device counts as gone; the rest prove it at once.
TEST(Win32Errors, WhichTransferErrorsProveTheDeviceGoneWithoutASecondLook) {
  const struct {
    DWORD code;
    bool proves;
  } cases[] = {
      {ERROR_GEN_FAILURE, false},       {ERROR_ACCESS_DENIED, false},     {ERROR_NOT_READY, false},
      {ERROR_OPERATION_ABORTED, false}, {ERROR_INVALID_PARAMETER, false}, {ERROR_SEM_TIMEOUT, false},
      {ERROR_BAD_COMMAND, true},        {ERROR_DEVICE_REMOVED, true},     {ERROR_DEVICE_NOT_CONNECTED, true},
      {ERROR_DEV_NOT_EXIST, true},      {ERROR_FILE_NOT_FOUND, true},     {ERROR_BROKEN_PIPE, true},
  };
  for (const auto& c : cases) EXPECT_EQ(TransferErrorShowsDeviceGone(c.code), c.proves) << "error " << c.code;
}

// A port that would not open is taken for a device that is not there only
// when the system says so; busy in another program is said as such.
TEST(Win32Errors, WhichOpenErrorsMeanTheDeviceIsNotThere) {
  using K = TSerialDevice::TOpenFailureKind;
  const struct {
    DWORD code;
    K kind;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, K::NotFound},
      {ERROR_PATH_NOT_FOUND, K::NotFound},
      {ERROR_DEV_NOT_EXIST, K::NotFound},
      {ERROR_DEVICE_REMOVED, K::NotFound},
      {ERROR_DEVICE_NOT_CONNECTED, K::NotFound},
      {ERROR_ACCESS_DENIED, K::Busy},
      {ERROR_SHARING_VIOLATION, K::Busy},
      {ERROR_GEN_FAILURE, K::Other},
      {ERROR_INVALID_NAME, K::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TSerialDevice::OpenFailureKindOf(static_cast<int>(c.code)), c.kind) << "error " << c.code;
    EXPECT_EQ(OpenErrorMeansAbsent(c.code), c.kind == K::NotFound) << "error " << c.code;
  }
  TSerialDevice::TOpenError error;
  EXPECT_FALSE(TSerialDevice::Open("COM250", error));
  EXPECT_TRUE(error.absent()) << error.code << " " << error.reason;
  EXPECT_EQ(error.kind, K::NotFound);
}

TEST(Win32Line, FlowControlLeftOnThePortIsTakenOffAtOpenAndAtEveryChange) {
  const std::string port = EchoPort();
  ASSERT_FALSE(port.empty()) << "run through tests/wine/serial.sh";
  {
    // The field case: the port as the program finds it.
    const HANDLE raw = ::CreateFileA(port.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(raw, INVALID_HANDLE_VALUE) << ::GetLastError();
    const DCB before = StateOf(raw);
    ::CloseHandle(raw);
    ASSERT_TRUE(before.fOutX && before.fInX && before.fOutxCtsFlow) << "the port was not left with flow control on";
  }
  const auto device = OpenForRun(port);
  ASSERT_TRUE(device);
  const HANDLE handle = NativeHandleOf(*device);
  const DCB opened = StateOf(handle);
  ExpectRawLine(opened, "opening");
  EXPECT_EQ(opened.BaudRate, 19200u);
  EXPECT_EQ(opened.Parity, NOPARITY);
  EXPECT_EQ(opened.StopBits, TWOSTOPBITS);
  EXPECT_EQ(opened.ByteSize, 8);

  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"SetBaudRate", [&] { device->SetBaudRate(9600); }},
      // The settings a pseudo-terminal takes; each call sets the whole line.
      {"SetParity", [&] { device->SetParity(NOPARITY); }},
      {"SetStopBits", [&] { device->SetStopBits(ONESTOPBIT); }},
      {"SetByteSize", [&] { device->SetByteSize(8); }},
  };
  for (const auto& c : changes) {
    ASSERT_NO_FATAL_FAILURE(SpoilLine(handle));
    c.apply();
    ExpectRawLine(StateOf(handle), c.change);
  }
  const DCB changed = StateOf(handle);
  EXPECT_EQ(changed.BaudRate, 9600u);
  EXPECT_EQ(changed.Parity, NOPARITY);
  EXPECT_EQ(changed.StopBits, ONESTOPBIT);
  EXPECT_EQ(changed.ByteSize, 8);
}

TEST(Win32Line, EveryByteValuePassesBothWaysOnAPortLeftWithFlowControl) {
  const auto device = OpenForRun(EchoPort());
  ASSERT_TRUE(device);
  // XON and XOFF among the rest, twice over, and a run of them.
  std::vector<std::uint8_t> sent;
  for (int round = 0; round < 2; ++round)
    for (int b = 0; b < 256; ++b) sent.push_back(static_cast<std::uint8_t>(b));
  sent.insert(sent.end(), {0x13, 0x13, 0x11, 0x13, 0x11, 0x11, 0x00, 0x00});
  const auto size = static_cast<std::int32_t>(sent.size());
  EXPECT_EQ(device->Write(sent.data(), size, 5000), size);
  std::vector<std::uint8_t> back(sent.size());
  std::int32_t got = 0;
  const auto start = Clock::now();
  while (got < size && MsSince(start) < 5000) {
    const std::int32_t n = device->Read(back.data() + got, size - got, 1000);
    if (n > 0) got += n;
  }
  ASSERT_EQ(got, size);
  EXPECT_EQ(back, sent);
  EXPECT_FALSE(device->Gone());
}

TEST(Win32Line, CancelEndsAPendingReadAtOnce) {
  const auto device = OpenForRun(EchoPort());
  ASSERT_TRUE(device);
  auto reading = std::async(std::launch::async, [&] {
    std::uint8_t buffer[16];
    return device->Read(buffer, sizeof buffer, TComm64::kTransferTimeoutMs);
  });
  // Whether the read has begun or not, it ends; a read after Cancel too.
  EXPECT_EQ(reading.wait_for(milliseconds(200)), std::future_status::timeout) << "a read with nothing to read ended";
  const auto start = Clock::now();
  device->Cancel();
  ASSERT_EQ(reading.wait_for(milliseconds(1500)), std::future_status::ready);
  EXPECT_EQ(reading.get(), -1);
  EXPECT_LT(MsSince(start), 1500);
  std::uint8_t one = 0;
  EXPECT_EQ(device->Read(&one, 1, TComm64::kTransferTimeoutMs), -1);
  EXPECT_FALSE(device->Gone()) << "a cancel is not a device gone";
}

// A read whose own wait runs out after bytes came in (the line went quiet
// before the read would end) hands those bytes over: the driver gave them to
// the read, and nobody else can read them again.
TEST(Win32Line, AReadEndedByItsWaitKeepsTheBytesItTook) {
  const auto device = OpenForRun(EchoPort());
  ASSERT_TRUE(device);
  const std::vector<std::uint8_t> sent{0xEE, 0xEE, 0x00, 0x13, 0x11};
  const auto size = static_cast<std::int32_t>(sent.size());
  ASSERT_EQ(device->Write(sent.data(), size, 5000), size);
  TSerialDevice::TStatus status;
  const auto start = Clock::now();
  while (device->ClearError(status) && status.inQueue < sent.size() && MsSince(start) < 5000)
    std::this_thread::sleep_for(milliseconds(5));
  ASSERT_EQ(status.inQueue, sent.size()) << "the echo did not come back";
  // Sixteen asked for, five there: the read ends only after the line's
  // 250 ms quiet interval, so its 100 ms wait runs out first.
  std::vector<std::uint8_t> back(16);
  EXPECT_EQ(device->Read(back.data(), 16, 100), size);
  back.resize(sent.size());
  EXPECT_EQ(back, sent);
  EXPECT_FALSE(device->Gone());
}

TEST(Win32Identity, TellsPortsApartAndStaysTheSameForOnePort) {
  const auto echo = OpenForRun(EchoPort());
  ASSERT_TRUE(echo);
  const std::string identity = echo->Identity();
  EXPECT_FALSE(identity.empty());
  std::string otherIdentity;
  {
    const auto other = OpenForRun(ClosingPort(1));
    ASSERT_TRUE(other);
    otherIdentity = other->Identity();
  }
  EXPECT_NE(otherIdentity, identity);
  const auto again = OpenForRun(ClosingPort(1));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Identity(), otherIdentity);
  std::cout << "identity of " << EchoPort() << ": " << identity << "\n";
}

// An event thread waiting on an idle line learns that the far end closed
// within about a second, with no transfer to tell it.
TEST(Win32Gone, AnIdlePortWhoseFarEndClosesIsGoneWithinASecond) {
  const std::string port = ClosingPort(0);
  const auto device = OpenForRun(port);
  ASSERT_TRUE(device);
  const std::string identity = device->Identity();
  TC32Thread events(device, kAllEvents, false);
  events.Start();
  EXPECT_FALSE(device->Gone());
  const auto start = Clock::now();
  CloseFarEnd(port);
  while (!device->Gone() && MsSince(start) < 5000) std::this_thread::sleep_for(milliseconds(10));
  const auto tookMs = MsSince(start);
  ASSERT_TRUE(device->Gone());
  std::cout << port << ": gone " << tookMs << " ms after its far end closed\n";
  EXPECT_LT(tookMs, 1500);
  EXPECT_EQ(device->Identity(), identity);
  std::uint8_t one = 0x55;
  EXPECT_EQ(device->Write(&one, 1, TComm64::kTransferTimeoutMs), -1);
  EXPECT_EQ(device->Read(&one, 1, TComm64::kTransferTimeoutMs), -1);
  EXPECT_TRUE(device->Gone()) << "gone stays gone";
  const auto stopping = Clock::now();
  events.Terminate();
  events.Stop();
  events.WaitFor();
  EXPECT_LT(MsSince(stopping), 1000);
}

TEST(Win32Gone, APendingReadEndsWhenTheFarEndCloses) {
  const std::string port = ClosingPort(1);
  const auto device = OpenForRun(port);
  ASSERT_TRUE(device);
  auto reading = std::async(std::launch::async, [&] {
    std::uint8_t buffer[16];
    return device->Read(buffer, sizeof buffer, TComm64::kTransferTimeoutMs);
  });
  const auto start = Clock::now();
  CloseFarEnd(port);
  ASSERT_EQ(reading.wait_for(milliseconds(3000)), std::future_status::ready);
  EXPECT_EQ(reading.get(), -1);
  std::cout << port << ": the read ended " << MsSince(start) << " ms after the far end closed\n";
  EXPECT_TRUE(device->Gone());
}

// The field fault: a write on a line whose far end had closed never ended.
TEST(Win32Gone, WritesEndOnceTheFarEndClosed) {
  const std::string port = ClosingPort(2);
  const auto device = OpenForRun(port);
  ASSERT_TRUE(device);
  CloseFarEnd(port);
  // Writes may still be taken until the far end has really gone.
  const auto start = Clock::now();
  std::optional<std::int32_t> written;
  while (MsSince(start) < 3000) {
    written = RunBounded<std::int32_t>(
        [device] {
          const std::uint8_t frame[8] = {0xEE, 0xEE, 0x01, 0x13, 0x11, 0x00, 0x05, 0x07};
          return device->Write(frame, sizeof frame, TComm64::kTransferTimeoutMs);
        },
        2000);
    ASSERT_TRUE(written.has_value()) << "a write did not end";
    if (*written == -1) break;
    std::this_thread::sleep_for(milliseconds(20));
  }
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, -1);
  EXPECT_TRUE(device->Gone());
  std::cout << port << ": gone " << MsSince(start) << " ms after its far end closed\n";
}

// The adapter behind a COM port as the registry tells it, from keys of the
// test's own laid out as FTDI's driver and the system lay theirs.
class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kRoot) + L"\\FTDIBUS").c_str(), 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &FFtdiBus, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kRoot) + L"\\SERIALCOMM").c_str(), 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &FSerialComm, nullptr),
              ERROR_SUCCESS);
    ftdiPort(L"VID_0403+PID_6001+A50285BIA", L"COM5", 16);
    ftdiPort(L"VID_0403+PID_6015+DN01ABCDA", L"COM12", 1);
    text(FSerialComm, L"\\Device\\VCP0", L"COM5");
    text(FSerialComm, L"\\Device\\VCP1", L"COM12");
    text(FSerialComm, L"\\Device\\Serial0", L"COM1");
    text(FSerialComm, L"\\Device\\Silabser0", L"COM6");
  }
  void TearDown() override {
    if (FFtdiBus) ::RegCloseKey(FFtdiBus);
    if (FSerialComm) ::RegCloseKey(FSerialComm);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
  }
  static void text(HKEY key, const wchar_t* name, const std::wstring& value) {
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  void ftdiPort(const std::wstring& device, const std::wstring& port, DWORD latency) {
    HKEY instance = nullptr, parameters = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(FFtdiBus, (device + L"\\0000").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &instance, nullptr),
              ERROR_SUCCESS);
    text(instance, L"Service", L"FTSER2K");
    text(instance, L"Mfg", L"@oem42.inf,%ftdi%;FTDI");
    ASSERT_EQ(
        ::RegCreateKeyExW(instance, L"Device Parameters", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &parameters, nullptr),
        ERROR_SUCCESS);
    text(parameters, L"PortName", port);
    ::RegSetValueExW(parameters, L"LatencyTimer", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&latency),
                     sizeof latency);
    ::RegCloseKey(parameters);
    ::RegCloseKey(instance);
  }

  static constexpr const wchar_t* kRoot = L"Software\\VornFlashTest\\Registry";
  HKEY FFtdiBus = nullptr, FSerialComm = nullptr;
};

TEST_F(RegistryFixture, FtdiLatencyTimerAndOtherDrivers) {
  using K = TAdapterLatency::TKind;
  struct TCase {
    const char* port;
    K kind;
    const char* driver;
    const char* maker;
    std::optional<std::uint32_t> timerMs;
    bool hint;
  };
  const TCase cases[] = {
      {"COM5", K::TimerAdapter, "FTSER2K", "FTDI", 16, true},
      {"com5", K::TimerAdapter, "FTSER2K", "FTDI", 16, true},  // Windows' names know no case
      {"COM12", K::TimerAdapter, "FTSER2K", "FTDI", 1, false},
      {"COM1", K::NotUsb, "Serial", "", std::nullopt, false},
      {"COM6", K::OtherAdapter, "Silabser", "", std::nullopt, false},
      {"COM9", K::Unknown, "", "", std::nullopt, false},
  };
  for (const TCase& c : cases) {
    const TAdapterLatency facts = RegistryAdapterLatency(FFtdiBus, FSerialComm, c.port);
    EXPECT_EQ(facts.kind, c.kind) << c.port;
    EXPECT_EQ(facts.driver, c.driver) << c.port;
    EXPECT_EQ(facts.maker, c.maker) << c.port;
    EXPECT_EQ(facts.timerMs, c.timerMs) << c.port;
    EXPECT_EQ(AdapterLatencyVerdict(facts).hint, c.hint) << c.port;
    EXPECT_EQ(facts.remedy,
              c.kind == K::TimerAdapter ? TAdapterLatency::TRemedy::DeviceManager : TAdapterLatency::TRemedy::None)
        << c.port;
  }
  // A system without FTDI's driver or without serial ports has no keys.
  EXPECT_EQ(RegistryAdapterLatency(nullptr, nullptr, "COM5").kind, K::Unknown);
}

// The port the suite opens (a pseudo-terminal under wine) has no FTDI
// driver behind it: the open says so and nothing else changes.
TEST(Win32Latency, AnOpenPortHasItsFacts) {
  TComm64 comm;
  comm.setDeviceName(EchoPort());
  ASSERT_TRUE(comm.Open());
  const auto facts = comm.AdapterLatency();
  ASSERT_TRUE(facts);
  EXPECT_NE(facts->kind, TAdapterLatency::TKind::TimerAdapter);
  EXPECT_FALSE(AdapterLatencyVerdict(*facts).hint);
  comm.Close();
}
