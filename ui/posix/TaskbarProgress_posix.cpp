#include "TaskbarProgress.h"

// Linux desktops share no task-bar progress; the window's icon text carries
// the application title and its share there.
namespace TaskbarProgress {
void Show(QWidget*, int) {}
void ShowError(QWidget*) {}
void Clear(QWidget*) {}
}  // namespace TaskbarProgress
