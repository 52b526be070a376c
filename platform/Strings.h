#pragma once
// Localized strings: the English text is the key; with no translation the key
// itself is shown.
#include <QString>

namespace platform {

QString localizedString(const QString& key);
inline QString L(const char* key) { return localizedString(QString::fromUtf8(key)); }
// A format with one "%i" (or "%d") filled in with the number: "Game #%i".
QString formatNumber(const QString& format, int value);
// The localized text of a key with one "%i" filled in.
inline QString L(const char* key, int value) { return formatNumber(L(key), value); }

}  // namespace platform
