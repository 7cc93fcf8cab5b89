// The USB adapter's latency timer as the simulator plays it, on a clock
// the test hands in.
#include <gtest/gtest.h>

#include <vector>

#include "UsbAdapterModel.h"

namespace {

struct TArrival {
  std::uint64_t atUs;
  std::size_t bytes;
};
struct TDelivery {
  std::uint64_t atUs;
  std::size_t bytes;
};

struct TCase {
  const char* name;
  std::uint64_t latencyUs;
  std::vector<TArrival> arrivals;
  std::vector<TDelivery> expected;  // every delivery with bytes, in order
};

// Feeds the arrivals and asks for deliveries at every microsecond step of
// interest (each arrival, each moment the adapter names, and 1 us before
// it), so that a delivery too early or too late shows.
std::vector<TDelivery> Play(const TCase& c) {
  TUsbAdapterModel adapter(c.latencyUs, 0);
  std::vector<TDelivery> got;
  std::uint8_t next = 0;
  std::uint8_t expectedByte = 0;
  auto collect = [&](std::uint64_t at) {
    const TBytes out = adapter.Deliver(at);
    for (const std::uint8_t b : out) EXPECT_EQ(b, expectedByte++) << c.name << ": bytes in order, each once";
    if (!out.empty()) got.push_back({at, out.size()});
  };
  std::size_t i = 0;
  std::uint64_t now = 0;
  while (i < c.arrivals.size() || adapter.NextDelivery()) {
    std::uint64_t when = i < c.arrivals.size() ? c.arrivals[i].atUs : ~std::uint64_t{0};
    if (const auto due = adapter.NextDelivery()) {
      if (*due < when) {
        if (*due > now + 1) collect(*due - 1);  // not a microsecond early
        when = std::max(*due, now);
      }
    }
    now = when;
    if (i < c.arrivals.size() && c.arrivals[i].atUs == now) {
      TBytes bytes(c.arrivals[i].bytes);
      for (auto& b : bytes) b = next++;
      adapter.Take(bytes, now);
      ++i;
    }
    collect(now);
  }
  return got;
}

TEST(UsbAdapterModel, HoldsBytesUntilAPacketIsFullOrTheTimerRunsOut) {
  const std::vector<TCase> cases = {
      {"no adapter: at once", 0, {{5000, 4}, {7000, 3}}, {{5000, 4}, {7000, 3}}},
      // The timer runs from the previous delivery, empty status packets
      // included: 16 ms ticks at 16, 32, 48 ms.
      {"an answer waits for the next tick", 16000, {{5000, 4}}, {{16000, 4}}},
      {"an answer right after a tick waits almost a whole period", 16000, {{16001, 4}}, {{32000, 4}}},
      {"an answer on a tick waits for the next", 16000, {{16000, 4}}, {{32000, 4}}},
      {"bytes of two answers between ticks go together", 16000, {{1000, 4}, {9000, 4}}, {{16000, 8}}},
      {"a long silence keeps the ticks", 16000, {{1000000, 4}}, {{1008000, 4}}},
      {"62 bytes go at once", 16000, {{5000, 62}}, {{5000, 62}}},
      {"the 62nd byte sends the packet", 16000, {{2000, 40}, {3000, 30}}, {{3000, 62}, {19000, 8}}},
      // The full packet starts the timer again: the rest waits a whole period from it.
      {"a full packet restarts the timer", 16000, {{10000, 62}, {12000, 1}}, {{10000, 62}, {26000, 1}}},
      {"two packets' worth at once", 16000, {{5000, 130}}, {{5000, 124}, {21000, 6}}},
      {"1 ms timer", 1000, {{5300, 4}, {5900, 4}, {8000, 4}}, {{6000, 8}, {9000, 4}}},
  };
  for (const TCase& c : cases) {
    const std::vector<TDelivery> got = Play(c);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].atUs, c.expected[k].atUs) << c.name << ", delivery " << k;
      EXPECT_EQ(got[k].bytes, c.expected[k].bytes) << c.name << ", delivery " << k;
    }
  }
}

TEST(UsbAdapterModel, NamesNoDeliveryWhenNothingWaits) {
  TUsbAdapterModel adapter(16000, 0);
  EXPECT_FALSE(adapter.NextDelivery());
  adapter.Take({1, 2}, 3000);
  ASSERT_TRUE(adapter.NextDelivery());
  EXPECT_EQ(*adapter.NextDelivery(), 16000u);
  EXPECT_TRUE(adapter.Deliver(15999).empty());
  EXPECT_EQ(adapter.Deliver(16000), (TBytes{1, 2}));
  EXPECT_FALSE(adapter.NextDelivery());
}

}  // namespace
