/*
 * Routes message text to a replaceable handler, or to stderr when none is set. The handler is
 * copied under the lock and called outside it, so it may itself call SetMessageHandler or
 * ShowMessage.
 */
#include "MessageHook.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace {
std::mutex gLock;
TMessageHandler gHandler;
}  // namespace

TMessageHandler SetMessageHandler(TMessageHandler handler) {
  std::lock_guard<std::mutex> guard(gLock);
  std::swap(gHandler, handler);
  return handler;
}

void ShowMessage(const std::string& text) {
  TMessageHandler handler;
  {
    std::lock_guard<std::mutex> guard(gLock);
    handler = gHandler;
  }
  if (handler) {
    handler(text);
  } else {
    std::cerr << text << "\n";  // through what PrepareConsole set up
  }
}
