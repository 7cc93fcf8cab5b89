#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <xcb/xcb.h>

#include "FrameWatch.h"

namespace {

template <typename T>
using TXcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The _NET_FRAME_EXTENTS property of a window, if it has one.
std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_atom_t atom, xcb_window_t window) {
  const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4);
  xcb_generic_error_t* error = nullptr;
  const TXcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error), &std::free);
  std::free(error);  // a window gone meanwhile has no frame to tell
  if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || reply->value_len != 4) return std::nullopt;
  const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The property's order is left, right, top, bottom.
  return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                  static_cast<int>(extents[3]));
}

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
        FKnown[notify->window] = {window, ReadFrameExtents(FConnection, FAtom, notify->window)};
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
      known = FKnown.insert_or_assign(id, TKnown{&window, ReadFrameExtents(FConnection, FAtom, id)}).first;
    return known->second.frame;
  }

 private:
  struct TKnown {
    const QWidget* window;
    std::optional<QMargins> frame;
  };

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
  if (!frame) return QtFrame(window);
  // The window manager draws in device pixels, the window is placed in Qt's
  // scaled ones: a part of one counts whole, so that the frame is never
  // taken for smaller than it is.
  const qreal ratio = window.devicePixelRatio();
  const auto scaled = [ratio](int px) { return static_cast<int>(std::ceil(px / ratio - 1e-9)); };
  return {scaled(frame->left()), scaled(frame->top()), scaled(frame->right()), scaled(frame->bottom())};
}

std::optional<QMargins> FrameToCome() {
  if (QGuiApplication::platformName() != "xcb") return std::nullopt;
  // A connection of its own: Qt's reads its events on a thread of its own.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned(connection, &xcb_disconnect);
  if (xcb_connection_has_error(connection) != 0) return std::nullopt;
  const auto atom = [&](std::string_view name) {
    const TXcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  };
  const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS"), extents = atom("_NET_FRAME_EXTENTS");
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || screen == nullptr) return std::nullopt;
  // Asked only of a window manager that says it answers.
  const TXcbReply<xcb_get_property_reply_t> supported(
      xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, screen->root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
          nullptr),
      &std::free);
  if (!supported || supported->format != 32) return std::nullopt;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
  if (std::find(atoms, atoms + supported->value_len, request) == atoms + supported->value_len) return std::nullopt;
  // A window that is never shown, of the kind the program's window is.
  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // A window manager that knows the request answers at once; one that does
  // not never does.
  std::optional<QMargins> frame;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (!frame && std::chrono::steady_clock::now() < until) {
    const TXcbReply<xcb_generic_event_t> event(xcb_poll_for_event(connection), &std::free);
    if (!event) {
      if (xcb_connection_has_error(connection) != 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
    if (reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->atom != extents) continue;
    frame = ReadFrameExtents(connection, extents, window);
  }
  xcb_destroy_window(connection, window);
  xcb_flush(connection);
  return frame;
}
