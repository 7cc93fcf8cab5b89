// A tile's adapter as udev names it, on a folder laid out as /dev/serial
// (by-id/ and by-path/ links) whose devices are pseudo-terminals.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AdapterSlot.h"
#include "Files.h"
#include "Pty.h"

namespace {

namespace fs = std::filesystem;

class AdapterSlot : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "by-id");
    fs::create_directories(root / "by-path");
  }
  // A link in by-id or by-path to `device`.
  std::string link(const char* kind, const std::string& name, const std::string& device) {
    const fs::path path = root / kind / name;
    fs::remove(path);
    fs::create_symlink(device, path);
    return path.string();
  }

  const testsupport::TTempFolder folder{"vorn_slots"};
  const fs::path root = folder.path() / "serial";
  const TAdapterNaming naming{root.string()};
  testsupport::PtyPair a, b;
};

}  // namespace

// The adapter's own name first, then its socket's, then the device itself;
// a link the operator named is kept as named.
TEST_F(AdapterSlot, BindsTheAdapterWhereTheSystemNamesIt) {
  const std::string id = "usb-FTDI_FT232R_USB_UART_A10K3P2X-if00-port0", path = "pci-0000:00:14.0-usb-0:2:1.0-port0";
  const struct {
    bool byId, byPath;
    bool chooseLink;  // the operator chose the by-path link, not the device
    std::string key, name;
  } cases[] = {
      {true, true, false, (root / "by-id" / id).string(), id},
      {false, true, false, (root / "by-path" / path).string(), path},
      {true, true, true, (root / "by-path" / path).string(), path},
      {false, false, false, a.slavePath(), a.slavePath()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    fs::remove_all(root / "by-id");
    fs::remove_all(root / "by-path");
    SetUp();
    link("by-id", "usb-Other_Adapter_X1-if00-port0", b.slavePath());
    if (c.byId) link("by-id", id, a.slavePath());
    std::string byPath;
    if (c.byPath) byPath = link("by-path", path, a.slavePath());
    const TAdapterSlot slot = SlotOfPort(c.chooseLink ? byPath : a.slavePath(), naming);
    EXPECT_EQ(slot.Key, c.key);
    EXPECT_EQ(slot.Name, c.name);
    EXPECT_EQ(PortOfSlot(slot, naming), a.slavePath());
  }
}

// Plugged in again, the adapter's link leads to another device: the slot
// follows it; unplugged, the link goes (or is left dangling) and the slot
// has no port until it comes back.
TEST_F(AdapterSlot, FollowsItsAdapterAcrossAReplug) {
  const std::string id = "usb-Prolific_PL2303-if00-port0";
  link("by-id", id, a.slavePath());
  const TAdapterSlot slot = SlotOfPort(a.slavePath(), naming);
  ASSERT_EQ(slot.Key, (root / "by-id" / id).string());
  fs::remove(slot.Key);
  EXPECT_EQ(PortOfSlot(slot, naming), "");
  link("by-id", id, (folder.path() / "gone").string());
  EXPECT_EQ(PortOfSlot(slot, naming), "");
  link("by-id", id, b.slavePath());
  EXPECT_EQ(PortOfSlot(slot, naming), b.slavePath());
  // Another adapter's port is not taken for this one.
  EXPECT_NE(SlotOfPort(a.slavePath(), naming), slot);
  EXPECT_EQ(SlotOfPort(b.slavePath(), naming), slot);
}

// Found by the device the name reaches, whatever the name: a name without
// /dev/, a link of the operator's elsewhere.
TEST_F(AdapterSlot, FindsTheAdapterOfAnyNameOfItsDevice) {
  const std::string id = "usb-Silicon_Labs_CP2102_0001-if00-port0";
  link("by-id", id, a.slavePath());
  const fs::path own = folder.path() / "my-port";
  fs::create_symlink(a.slavePath(), own);
  for (const std::string& port : {a.slavePath().substr(5), own.string()}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(SlotOfPort(port, naming).Key, (root / "by-id" / id).string());
  }
}

// A device that is gone names no port; a folder without by-id/ leaves the
// port bound to itself.
TEST_F(AdapterSlot, APortWithoutItsDeviceHasNone) {
  const std::string gone = (folder.path() / "ttyUSB9").string();
  const TAdapterSlot slot = SlotOfPort(gone, naming);
  EXPECT_EQ(slot.Key, gone);
  EXPECT_EQ(PortOfSlot(slot, naming), "");
  const TAdapterSlot alone = SlotOfPort(a.slavePath(), TAdapterNaming{(folder.path() / "nothing").string()});
  EXPECT_EQ(alone.Key, a.slavePath());
  EXPECT_EQ(PortOfSlot(alone, naming), a.slavePath());
}
