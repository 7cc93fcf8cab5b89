#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <xcb/xcb.h>

#include "FrameWatch.h"

namespace {

template <typename T>
using TXcbReply = std::unique_ptr<T, decltype(&std::free)>;

// Qt's xcb plugin reads _NET_FRAME_EXTENTS only at the moments it takes the
// frame for stale; a window manager that sets the property a moment later
// (openbox does, now and then) leaves Qt without a frame for the window's
// whole life. So the property is read here, at first asking and again at
// every change of it on one of our top-level windows.
class TFrameExtentsWatch : public QAbstractNativeEventFilter {
 public:
  explicit TFrameExtentsWatch(xcb_connection_t* connection) : FConnection(connection) {
    constexpr std::string_view name = "_NET_FRAME_EXTENTS";
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const TXcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    FAtom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t" || FAtom == XCB_ATOM_NONE) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->atom != FAtom) break;
        QWidget* window = QWidget::find(notify->window);
        if (window == nullptr || !window->isWindow()) break;
        FKnown[notify->window] = {window, read(notify->window)};
        QCoreApplication::postEvent(window, new QEvent(FrameChangedEvent()));
        break;
      }
      case XCB_DESTROY_NOTIFY: FKnown.erase(static_cast<const xcb_destroy_notify_event_t*>(message)->window); break;
      default: break;
    }
    return false;  // Qt has its own use for every event
  }

  std::optional<QMargins> frameOf(const QWidget& window) {
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    if (id == XCB_WINDOW_NONE || FAtom == XCB_ATOM_NONE) return std::nullopt;
    auto known = FKnown.find(id);
    // A window made after the property was last set has had no notice of it;
    // read once, every later change comes as an event.
    if (known == FKnown.end() || known->second.window != &window)
      known = FKnown.insert_or_assign(id, TKnown{&window, read(id)}).first;
    return known->second.frame;
  }

 private:
  struct TKnown {
    const QWidget* window;
    std::optional<QMargins> frame;
  };

  std::optional<QMargins> read(xcb_window_t window) const {
    const xcb_get_property_cookie_t cookie = xcb_get_property(FConnection, 0, window, FAtom, XCB_ATOM_CARDINAL, 0, 4);
    xcb_generic_error_t* error = nullptr;
    const TXcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(FConnection, cookie, &error), &std::free);
    std::free(error);  // a window gone meanwhile has no frame to tell
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || reply->value_len != 4) return std::nullopt;
    const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The property's order is left, right, top, bottom.
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                    static_cast<int>(extents[3]));
  }

  xcb_connection_t* FConnection;
  xcb_atom_t FAtom = XCB_ATOM_NONE;
  std::unordered_map<xcb_window_t, TKnown> FKnown;
};

TFrameExtentsWatch* Watch = nullptr;

// Made when first needed on an X display, and gone with the application,
// while its event dispatcher is still there to let go of the filter.
TFrameExtentsWatch* FrameExtentsWatch() {
  if (Watch != nullptr) return Watch;
  auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  Watch = new TFrameExtentsWatch(x11->connection());
  QCoreApplication::instance()->installNativeEventFilter(Watch);
  qAddPostRoutine([] {
    delete Watch;
    Watch = nullptr;
  });
  return Watch;
}

}  // namespace

QMargins WindowFrame(const QWidget& window) {
  TFrameExtentsWatch* watch = FrameExtentsWatch();
  const std::optional<QMargins> frame = watch == nullptr ? std::nullopt : watch->frameOf(window);
  return frame ? *frame : QtFrame(window);
}
