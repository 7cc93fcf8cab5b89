// A tile's adapter as Windows names it beside its COM name, on registry
// keys laid out as the system's that the test makes under HKEY_CURRENT_USER
// (under wine as on Windows).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "AdapterSlot.h"
#include "Utf16.h"

namespace {

class AdapterSlot : public ::testing::Test {
 protected:
  void SetUp() override { TearDown(); }
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, Widen(root).c_str()); }

  // Enum\<path> with its values; Device Parameters\PortName when `port` is given.
  void device(const std::string& path, const std::string& friendly, const std::string& location,
              const std::string& port) {
    const std::wstring key = Widen(root + "\\Enum\\" + path);
    set(key, L"FriendlyName", friendly);
    if (!location.empty()) set(key, L"LocationInformation", location);
    if (!port.empty()) set(key + L"\\Device Parameters", L"PortName", port);
  }
  // The port present now, as its driver's device names it.
  void present(const std::string& driverDevice, const std::string& port) {
    set(Widen(root + "\\SERIALCOMM"), Widen(driverDevice).c_str(), port);
  }
  void absent(const std::string& driverDevice) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, Widen(root + "\\SERIALCOMM").c_str(), 0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    ::RegDeleteValueW(key, Widen(driverDevice).c_str());
    ::RegCloseKey(key);
  }
  static void set(const std::wstring& path, const wchar_t* name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring data = Widen(value);
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
  }

  const std::string root = "Software\\VornFlashTest\\AdapterSlot" + std::to_string(::GetCurrentProcessId());
  const TAdapterNaming naming{root};
};

}  // namespace

// The serial number where the adapter has one (FTDI's bus, a CP210x), the
// socket where the system made its instance up (a CH340), the COM name
// where the registry names no adapter (listed in SERIALCOMM or not: a
// driver may list none); \\.\COM5 is COM5.
TEST_F(AdapterSlot, BindsTheAdapterWhereTheRegistryNamesIt) {
  device("FTDIBUS\\VID_0403+PID_6001+A10K3P2XA\\0000", "USB Serial Port (COM5)", "", "COM5");
  device("USB\\VID_10C4&PID_EA60\\0001", "Silicon Labs CP210x USB to UART Bridge (COM7)", "Port_#0001.Hub_#0002",
         "COM7");
  device("USB\\VID_1A86&PID_7523\\5&2a3b4c&0&2", "USB-SERIAL CH340 (COM3)", "Port_#0002.Hub_#0001", "COM3");
  device("USB\\VID_046D&PID_C52B\\5&1f&0&1", "USB Receiver", "Port_#0003.Hub_#0001", "");
  for (const auto& [driver, port] : {std::pair{"\\Device\\VCP0", "COM5"},
                                     {"\\Device\\Silabser0", "COM7"},
                                     {"\\Device\\CH341SER0", "COM3"},
                                     {"\\Device\\Serial0", "COM1"}})
    present(driver, port);
  const struct {
    std::string port, key, name, now;
  } cases[] = {
      {"COM5", "FTDIBUS\\VID_0403+PID_6001+A10K3P2XA\\0000", "USB Serial Port A10K3P2XA", "COM5"},
      {"\\\\.\\COM5", "FTDIBUS\\VID_0403+PID_6001+A10K3P2XA\\0000", "USB Serial Port A10K3P2XA", "COM5"},
      {"com7", "USB\\VID_10C4&PID_EA60\\0001", "Silicon Labs CP210x USB to UART Bridge 0001", "COM7"},
      {"COM3", "USB\\VID_1A86&PID_7523@Port_#0002.Hub_#0001", "USB-SERIAL CH340 Port_#0002.Hub_#0001", "COM3"},
      {"COM1", "COM1", "COM1", "COM1"},
      {"COM12", "COM12", "COM12", "COM12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    const TAdapterSlot slot = SlotOfPort(c.port, naming);
    EXPECT_EQ(slot.Key, c.key);
    EXPECT_EQ(slot.Name, c.name);
    EXPECT_EQ(PortOfSlot(slot, naming), c.now);
  }
}

// Unplugged, the port leaves SERIALCOMM while the device's entry stays;
// plugged in again it may have another COM name: the slot follows it.
TEST_F(AdapterSlot, FollowsItsAdapterAcrossAReplug) {
  device("FTDIBUS\\VID_0403+PID_6001+A10K3P2XA\\0000", "USB Serial Port (COM5)", "", "COM5");
  device("FTDIBUS\\VID_0403+PID_6001+B20X9ZQ1A\\0000", "USB Serial Port (COM6)", "", "COM6");
  present("\\Device\\VCP0", "COM5");
  present("\\Device\\VCP1", "COM6");
  const TAdapterSlot slot = SlotOfPort("COM5", naming);
  ASSERT_EQ(slot.Key, "FTDIBUS\\VID_0403+PID_6001+A10K3P2XA\\0000");
  absent("\\Device\\VCP0");
  EXPECT_EQ(PortOfSlot(slot, naming), "");
  device("FTDIBUS\\VID_0403+PID_6001+A10K3P2XA\\0000", "USB Serial Port (COM9)", "", "COM9");
  present("\\Device\\VCP0", "COM9");
  EXPECT_EQ(PortOfSlot(slot, naming), "COM9");
  EXPECT_NE(SlotOfPort("COM6", naming), slot);
}
