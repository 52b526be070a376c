#pragma once
// Localized strings: the English text is the key; with no translation the key
// itself is shown.
#include <QString>

namespace platform {

QString localizedString(const QString& key);
inline QString L(const char* key) { return localizedString(QString::fromUtf8(key)); }

}  // namespace platform
