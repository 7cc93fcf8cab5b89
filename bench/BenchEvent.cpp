/*
 * Turns one line of a run's output into a TBenchEvent. The same reader fills the fields for every
 * kind of event, so a key the line lacks leaves its field at zero, false or empty, and a line
 * without the mark or without a JSON object behind it gives none.
 */
#include "BenchEvent.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using K = TBenchEvent::TKind;

// The match is exact. An unlisted name becomes Other, which a tile passes over.
K KindOf(const QString& name) {
  const std::pair<const char*, K> kinds[] = {
      {"waiting", K::Waiting}, {"module", K::Module},   {"step", K::Step},
      {"percent", K::Percent}, {"erasing", K::Erasing}, {"answer", K::Answer},
      {"done", K::Done},       {"handled", K::Handled}, {"port lost", K::PortLost},
  };
  for (const auto& [text, kind] : kinds)
    if (name == QLatin1String(text)) return kind;
  return K::Other;
}

std::string Text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString().toStdString(); }

}  // namespace

std::optional<TBenchEvent> ParseBenchEvent(const std::string& line) {
  if (line.empty() || line[0] != kEventMark) return std::nullopt;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line.substr(1)));
  if (!doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  TBenchEvent e;
  e.Kind = KindOf(o.value("event").toString());
  e.Code = static_cast<std::uint8_t>(o.value("code").toInt());
  e.Percent = o.value("percent").toInt();
  // Read as a double because toInt() answers 0 for a number above int's range, which an unsigned
  // 32-bit time can reach.
  e.Ms = static_cast<std::uint32_t>(o.value("ms").toDouble());
  e.LimitMs = static_cast<std::uint32_t>(o.value("limit_ms").toDouble());
  e.Module = static_cast<unsigned>(o.value("module").toInt());
  e.Version = Text(o, "version");
  e.Yes = o.value("yes").toBool();
  e.Newer = o.value("newer").toBool();
  e.Result = Text(o, "result");
  e.Before = Text(o, "before");
  e.After = Text(o, "after");
  e.Seconds = o.value("seconds").toDouble();
  e.Text = Text(o, "text");
  e.Hint = Text(o, "hint");
  e.Reason = Text(o, "reason");
  // "module" is a number in other events and a string here; without a string the optional stays
  // empty, and that clears the tile's own.
  if (e.Kind == K::Handled && o.value("module").isString()) e.Handled = Text(o, "module");
  return e;
}
