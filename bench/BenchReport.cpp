/*
 * Makes the report line for a run that could not write its own, and the file names that go with a
 * report. Whatever such a run left unknown is written as null, so that a reader does not take it
 * for a measured zero.
 */
#include "BenchReport.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>

#include "LocalTime.h"

std::string DiedReportLine(unsigned tile, const std::string& adapter, const std::string& port,
                           const std::string& packageFile, const std::string& reason) {
  // The moment of writing stands for both start and end, which is why "seconds" is null and not 0.
  const std::string now = Iso8601Local(std::chrono::system_clock::now());
  QJsonObject package;
  package["file"] = QString::fromStdString(packageFile.empty() ? std::string("built-in") : packageFile);
  package["sha256"] = QJsonValue::Null;
  QJsonObject line;
  line["start"] = QString::fromStdString(now);
  line["end"] = QString::fromStdString(now);
  line["seconds"] = QJsonValue::Null;
  line["program"] = QStringLiteral("vornflash ") + VORN_VERSION;
  line["port"] = QString::fromStdString(port);
  line["tile"] = static_cast<int>(tile);
  line["adapter"] = QString::fromStdString(adapter);
  line["module"] = QJsonValue::Null;
  line["package"] = package;
  line["signature"] = QJsonValue::Null;
  line["result"] = QStringLiteral("error");
  line["exit_code"] = kExitError;
  line["reason"] = QString::fromStdString(reason);
  line["failing_step"] = QJsonValue::Null;
  for (const char* unknown : {"records_written", "resends", "bytes_sent", "bytes_received"})
    line[QLatin1String(unknown)] = QJsonValue::Null;
  return QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

std::string TileLogPath(const std::string& report, unsigned tile) {
  const std::size_t folder = report.find_last_of("/\\");
  const std::size_t dot = report.rfind('.');
  // A dot counts only inside the file's name and not as its first character: "/logs.d/bench" and
  // ".bench" have no extension and keep their whole name before "-tile2.txt".
  const bool hasExtension = dot != std::string::npos && dot > (folder == std::string::npos ? 0 : folder + 1);
  const std::string stem = hasExtension ? report.substr(0, dot) : report;
  return stem + "-tile" + std::to_string(tile) + ".txt";
}

// The time is local and goes down to the second, so two calls within one second give the same
// name.
std::string DefaultReportName() {
  return "vornbench-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString() + ".jsonl";
}
