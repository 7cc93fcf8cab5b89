/*
 * Learns a window's place, frame, title and stacking by running the command-line tools xwininfo
 * and xprop and picking values out of their text with regular expressions. The queries share one
 * path: a tool that fails gives empty text, the patterns then match nothing, and the caller gets
 * an empty result. Moving a window goes the other way, as a client message sent over Qt's own xcb
 * connection.
 */
#include "XScreen.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

namespace {

// A tool that cannot start, runs past 10 s or exits with an error gives an empty string, so a
// failed query looks the same as a property not set yet.
QString Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(10000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<int> Field(const QString& text, const QString& pattern) {
  const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toInt();
}

}  // namespace

std::optional<TOnScreen> OnScreen(const QWidget& window) {
  const QString id = QString::number(window.winId());
  const QString info = Run("xwininfo", {"-id", id});
  // IsViewable means that the window and its ancestors are all mapped; a window mapped inside an
  // unmapped parent is reported as IsUnViewable.
  if (!info.contains(QRegularExpression("Map State:\\s+IsViewable"))) return std::nullopt;
  const auto x = Field(info, "Absolute upper-left X:\\s+(-?\\d+)"),
             y = Field(info, "Absolute upper-left Y:\\s+(-?\\d+)"), w = Field(info, "\\bWidth:\\s+(\\d+)"),
             h = Field(info, "\\bHeight:\\s+(\\d+)");
  if (!x || !y || !w || !h) return std::nullopt;
  const QRegularExpressionMatch extents =
      QRegularExpression("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)")
          .match(Run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
  if (!extents.hasMatch()) return std::nullopt;
  // The property lists left, right, top, bottom.
  const QMargins frame(extents.captured(1).toInt(), extents.captured(3).toInt(), extents.captured(2).toInt(),
                       extents.captured(4).toInt());
  // With inner 870x640 at 100,100 and a frame of 1 left, 1 right, 20 top and 5 bottom, outer() is
  // 872x665 at 99,80.
  return TOnScreen{QRect(*x, *y, *w, *h), frame};
}

void MoveFrameThroughWindowManager(const QWidget& window, QPoint outerTopLeft) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11->connection();
  const std::string name = "_NET_MOVERESIZE_WINDOW";
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, cookie, nullptr);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = atom->atom;
  std::free(atom);
  // North-west gravity (the frame's corner is the place), x and y given, from
  // a pager: the way a desktop moves a window for its user.
  message.data.data32[0] = XCB_GRAVITY_NORTH_WEST | 1u << 8 | 1u << 9 | 2u << 12;
  // A negative coordinate keeps its bits in the cast: -5 travels as 4294967291 and is read back as
  // signed.
  message.data.data32[1] = static_cast<std::uint32_t>(outerTopLeft.x());
  message.data.data32[2] = static_cast<std::uint32_t>(outerTopLeft.y());
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  // Sent to the root window with the substructure masks, which is where a window manager listens;
  // message.window names the window meant.
  xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  // xcb buffers requests, so without the flush the message could stay unsent. Nothing here waits
  // for the move: the window may still be at its old place on return.
  xcb_flush(connection);
}

std::vector<WId> StackingOrder() {
  std::vector<WId> order;
  const QString list = Run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  QRegularExpressionMatchIterator ids = QRegularExpression("0x[0-9a-fA-F]+").globalMatch(list);
  while (ids.hasNext()) order.push_back(static_cast<WId>(ids.next().captured(0).toULongLong(nullptr, 16)));
  return order;
}

// The greedy group runs to the last quote, so a title with quotes in it is not cut at the first
// one.
QString TitleOnScreen(const QWidget& window) {
  const QRegularExpressionMatch name =
      QRegularExpression("_NET_WM_NAME\\(UTF8_STRING\\) = \"(.*)\"")
          .match(Run("xprop", {"-id", QString::number(window.winId()), "_NET_WM_NAME"}));
  return name.hasMatch() ? name.captured(1) : QString();
}
