#pragma once

#include "async64.h"

// What tests reach inside the port component: a dispatch of their own, and
// the state the component enters when its event thread has failed.
class TComm64TestAccess {
 public:
  static void Dispatch(TComm64& comm, std::uint32_t mask) { comm.HandleEvents(comm.FThread.get(), mask); }
  static void EventThreadFailed(TComm64& comm) { comm.FEventsFailed.store(true); }
};
