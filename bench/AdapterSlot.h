#pragma once

#include <string>

// A tile of the bench belongs to an adapter, not to the name the system
// gives the adapter's port today: a USB adapter moved to another socket or
// plugged in again keeps its tile, and two adapters never swap tiles.

// What a tile is bound to. Linux: a link under /dev/serial/by-id (the
// adapter, by its maker, model and serial number) or, for an adapter the
// system names only by its socket, by-path; a port the system names neither
// way (the PC's own, a pseudo-terminal) is bound to its device. Windows: the
// USB device's instance (its serial number) or, where it has none, its
// location, as the device's registry entry beside its COM name gives them;
// a port without either is bound to its COM name.
struct TAdapterSlot {
  std::string Key;
  std::string Name;  // the adapter as its tile names it
};

inline bool operator==(const TAdapterSlot& a, const TAdapterSlot& b) { return a.Key == b.Key; }

// Where the system names its adapters. Linux: the folder holding by-id/ and
// by-path/. Windows: empty for the system's own registry keys, or a key under
// HKEY_CURRENT_USER that holds an Enum and a SERIALCOMM key laid out as the
// system's (a test's).
struct TAdapterNaming {
  std::string Root;
};
TAdapterNaming SystemAdapterNaming();

// The slot of the port as the operator chose it.
TAdapterSlot SlotOfPort(const std::string& port, const TAdapterNaming& naming);
// The port the slot's adapter has now, as a run opens it; empty while the
// adapter is not plugged in.
std::string PortOfSlot(const TAdapterSlot& slot, const TAdapterNaming& naming);
