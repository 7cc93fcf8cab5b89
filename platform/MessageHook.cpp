#include "MessageHook.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex gLock;
TMessageHandler gHandler;
}  // namespace

void SetMessageHandler(TMessageHandler handler) {
  std::lock_guard<std::mutex> guard(gLock);
  gHandler = std::move(handler);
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
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}
