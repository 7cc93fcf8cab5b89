#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "UTools.h"

// The receiving half of a USB-to-RS-232 adapter as the common chips work
// it: what comes off the line waits in the chip until a USB packet's worth
// of data has gathered, or until the chip's latency timer runs out. The
// timer starts again at every packet the chip sends; with nothing to send it
// sends its status alone, so held bytes leave at the first tick of a timer
// running from the previous delivery. Times are microseconds of one
// monotonic clock, handed in by the caller.
class TUsbAdapterModel {
 public:
  static constexpr std::size_t kPacketData = 62;  // 64-byte USB packet less the two status bytes

  // latencyUs 0: no adapter, bytes pass at once.
  explicit TUsbAdapterModel(std::uint64_t latencyUs, std::uint64_t startUs = 0);

  // Bytes that came off the line at `nowUs`.
  void Take(const TBytes& bytes, std::uint64_t nowUs);
  // What has reached the computer by `nowUs`, in order; each byte once.
  TBytes Deliver(std::uint64_t nowUs);
  // When bytes held now reach the computer; none when nothing waits.
  std::optional<std::uint64_t> NextDelivery() const;

 private:
  // The timer's ticks up to `nowUs`: the first sends what was held.
  void tick(std::uint64_t nowUs);

  const std::uint64_t FLatencyUs;
  std::uint64_t FLastDeliveryUs;
  TBytes FHeld;   // in the chip
  TBytes FReady;  // sent to the computer, not yet handed out
};
