#include "FrameWatch.h"

// Where Qt follows the window manager's frame itself.
QMargins WindowFrame(const QWidget& window) { return QtFrame(window); }

// The system draws the frame and says it only for a window that exists.
std::optional<QMargins> FrameToCome() { return std::nullopt; }
