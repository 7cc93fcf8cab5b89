#include "FrameWatch.h"

// Where Qt follows the window manager's frame itself.
QMargins WindowFrame(const QWidget& window) { return QtFrame(window); }
