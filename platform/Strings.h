#pragma once
// Localized strings: the English text is the key; with no translation the key
// itself is shown.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace platform {

QString localizedString(const QString& key);
// The entries of a strings file's text: its lines of the form
//   "key" = "value";
// (ASCII white space around the parts, \" \n \\ escapes in both), key to
// value; every other line is passed over.
QHash<QString, QString> readStringsTable(const QByteArray& text);
inline QString L(const char* key) { return localizedString(QString::fromUtf8(key)); }
// A format with one "%i" (or "%d") filled in with the number: "Game #%i".
QString formatNumber(const QString& format, int value);
// The localized text of a key with one "%i" filled in.
inline QString L(const char* key, int value) { return formatNumber(L(key), value); }

}  // namespace platform
