#pragma once

class QWidget;

// The writing progress where the system shows running programs: on Windows
// the window's task-bar button fills like a gauge, red after an error. The
// application title ("VornFlash 37%") goes with it as the button's tooltip.
namespace TaskbarProgress {
void Show(QWidget* window, int percent);
void ShowError(QWidget* window);
void Clear(QWidget* window);
}  // namespace TaskbarProgress
