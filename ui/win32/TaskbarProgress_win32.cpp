#include "TaskbarProgress.h"

#include <QString>
#include <QWidget>
#include <windows.h>

#include <shobjidl.h>

namespace {

// The shell's task-bar object, made once on the main thread (COM is set up
// there by Qt); none when the shell offers none, and then nothing shows.
ITaskbarList3* TaskBar() {
  static ITaskbarList3* taskBar = [] {
    ITaskbarList3* made = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                  reinterpret_cast<void**>(&made))))
      return static_cast<ITaskbarList3*>(nullptr);
    if (FAILED(made->HrInit())) {
      made->Release();
      return static_cast<ITaskbarList3*>(nullptr);
    }
    return made;
  }();
  return taskBar;
}

HWND WindowOf(QWidget* window) { return reinterpret_cast<HWND>(window->winId()); }

void SetTooltip(QWidget* window, const QString& text) {
  if (auto* bar = TaskBar()) bar->SetThumbnailTooltip(WindowOf(window), reinterpret_cast<LPCWSTR>(text.utf16()));
}

}  // namespace

namespace TaskbarProgress {

void Show(QWidget* window, int percent) {
  auto* bar = TaskBar();
  if (!bar) return;
  bar->SetProgressState(WindowOf(window), TBPF_NORMAL);
  bar->SetProgressValue(WindowOf(window), static_cast<ULONGLONG>(percent), 100);
  SetTooltip(window, window->windowIconText());
}

void ShowError(QWidget* window) {
  auto* bar = TaskBar();
  if (!bar) return;
  bar->SetProgressState(WindowOf(window), TBPF_ERROR);
}

void Clear(QWidget* window) {
  auto* bar = TaskBar();
  if (!bar) return;
  bar->SetProgressState(WindowOf(window), TBPF_NOPROGRESS);
  SetTooltip(window, window->windowIconText());
}

}  // namespace TaskbarProgress
