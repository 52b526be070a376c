#include "platform/Strings.h"

#include <QFile>
#include <QHash>
#include <QStringView>

#include "platform/Bundle.h"

namespace platform {
namespace {
// The white space of the strings file: ASCII's only.
void skipSpace(QStringView text, qsizetype& at) {
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
}

// The quoted string that begins at text[at], escapes as written; at moves
// past its closing quote. False when there is none there or it never closes.
bool readQuoted(QStringView text, qsizetype& at, QStringView& contents) {
  if (at >= text.size() || text[at] != u'"') return false;
  const qsizetype start = ++at;
  for (; at < text.size() && text[at] != u'"'; ++at)
    if (text[at] == u'\\' && ++at == text.size()) return false;
  if (at == text.size()) return false;
  contents = text.sliced(start, at - start);
  ++at;
  return true;
}

}  // namespace

QHash<QString, QString> readStringsTable(const QByteArray& text) {
  // Read by hand: the program reads its strings at every start, where a
  // regular expression would cost more than the reading.
  QHash<QString, QString> table;
  // One pass over the escapes: \" a quote, \n a new line, \\ a backslash,
  // any other kept as it stands.
  auto unescape = [](QStringView s) {
    QString text;
    text.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
      if (s[i] != u'\\' || i + 1 == s.size()) {
        text += s[i];
        continue;
      }
      const QChar next = s[++i];
      if (next == u'n')
        text += u'\n';
      else if (next == u'"' || next == u'\\')
        text += next;
      else
        text += s.sliced(i - 1, 2);
    }
    return text;
  };
  for (const QByteArray& raw : text.split('\n')) {
    const QString line = QString::fromUtf8(raw);
    QStringView key, value;
    qsizetype at = 0;
    skipSpace(line, at);
    if (!readQuoted(line, at, key)) continue;
    skipSpace(line, at);
    if (at == line.size() || line[at] != u'=') continue;
    skipSpace(line, ++at);
    if (!readQuoted(line, at, value)) continue;
    skipSpace(line, at);
    if (at == line.size() || line[at] != u';') continue;
    table.insert(unescape(key), unescape(value));
  }
  return table;
}

namespace {
// Reads "Localizable.strings" from the bundle.
QHash<QString, QString> loadTable() {
  QFile file(pathForResource("Localizable", "strings"));
  return file.open(QIODevice::ReadOnly) ? readStringsTable(file.readAll()) : QHash<QString, QString>();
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
