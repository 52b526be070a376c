/*
 * Parses the bundle's strings file into a hash at the first lookup and answers later lookups from
 * that table, so a changed file shows only after a restart.
 */
#include "platform/Strings.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "platform/Bundle.h"

namespace platform {
namespace {
// Reads "Localizable.strings" from the bundle: lines of the form "key" = "value";
QHash<QString, QString> loadTable() {
  QHash<QString, QString> table;
  QFile file(pathForResource("Localizable", "strings"));
  if (!file.open(QIODevice::ReadOnly)) return table;
  static const QRegularExpression line(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;)re");
  for (const QByteArray& raw : file.readAll().split('\n')) {
    auto m = line.match(QString::fromUtf8(raw));
    // Matching goes line by line: a blank line, or an entry split over two lines, is skipped.
    if (!m.hasMatch()) continue;
    auto unescape = [](QString s) { return s.replace("\\\"", "\"").replace("\\n", "\n").replace("\\\\", "\\"); };
    table.insert(unescape(m.captured(1)), unescape(m.captured(2)));
  }
  return table;
}
}  // namespace

QString localizedString(const QString& key) {
  static const QHash<QString, QString> table = loadTable();
  auto it = table.find(key);
  // An empty translation counts as missing.
  return it == table.end() || it->isEmpty() ? key : *it;
}

QString formatNumber(const QString& format, int value) {
  QString text = format;
  // Only one placeholder is filled: "Game #%i" with 12 gives "Game #12".
  int at = text.indexOf(QLatin1String("%i"));
  if (at < 0) at = text.indexOf(QLatin1String("%d"));
  if (at >= 0) text.replace(at, 2, QString::number(value));
  return text;
}

}  // namespace platform
