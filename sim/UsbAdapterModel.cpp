/*
 * Holds bytes from the line until a full packet gathers or the latency timer ticks, then queues
 * them for Deliver. Both Take and Deliver run the timer first, so the caller's times must not go
 * backwards.
 */
#include "UsbAdapterModel.h"

TUsbAdapterModel::TUsbAdapterModel(std::uint64_t latencyUs, std::uint64_t startUs)
    : FLatencyUs(latencyUs), FLastDeliveryUs(startUs) {}

void TUsbAdapterModel::tick(std::uint64_t nowUs) {
  // Advancing by whole periods keeps the timer's phase: with a latency of 16000 and the last
  // delivery at 0, a call at 40000 sets it to 32000.
  if (FLatencyUs == 0 || nowUs < FLastDeliveryUs + FLatencyUs) return;
  if (!FHeld.empty()) {
    FReady.insert(FReady.end(), FHeld.begin(), FHeld.end());
    FHeld.clear();
  }
  // The packet that carried them, and the empty ones after it.
  FLastDeliveryUs += (nowUs - FLastDeliveryUs) / FLatencyUs * FLatencyUs;
}

void TUsbAdapterModel::Take(const TBytes& bytes, std::uint64_t nowUs) {
  if (FLatencyUs == 0) {
    FReady.insert(FReady.end(), bytes.begin(), bytes.end());
    return;
  }
  tick(nowUs);
  FHeld.insert(FHeld.end(), bytes.begin(), bytes.end());
  // A full packet goes at once, and the timer starts again with it.
  if (FHeld.size() >= kPacketData) {
    // With 130 bytes held, 124 leave and 6 wait for the timer.
    const std::size_t whole = FHeld.size() / kPacketData * kPacketData;
    FReady.insert(FReady.end(), FHeld.begin(), FHeld.begin() + static_cast<std::ptrdiff_t>(whole));
    FHeld.erase(FHeld.begin(), FHeld.begin() + static_cast<std::ptrdiff_t>(whole));
    FLastDeliveryUs = nowUs;
  }
}

TBytes TUsbAdapterModel::Deliver(std::uint64_t nowUs) {
  tick(nowUs);
  TBytes out;
  out.swap(FReady);
  return out;
}

std::optional<std::uint64_t> TUsbAdapterModel::NextDelivery() const {
  // This time has already passed, so a caller waiting for it does not sleep.
  if (!FReady.empty()) return FLastDeliveryUs;
  if (!FHeld.empty()) return FLastDeliveryUs + FLatencyUs;
  return std::nullopt;
}
