#pragma once
// The platform's own preference store (QSettings of the organisation and
// program, where window frames are kept) written as safely as the program's
// own files. Qt's INI writer hands its text to a QSaveFile whose buffered
// tail is only flushed at commit, and Qt 6.4's commit does not notice when
// that flush fails: on a full disk a short file would replace the good one.
// This format writes the same INI text (Qt's own reader still reads it, and
// it reads what Qt wrote before), flushes and syncs it itself, and answers
// failure before the rename, so the old file stays byte for byte. A file
// that cannot be read (damaged, above platform::kMaxReadSize) is never
// overwritten. Failures are said on stderr.
#include <QSettings>

namespace platform {

// Registers the format and makes it the default of QSettings(); call once,
// after the application's organisation and name are set. Its folder is
// preferencesFolder() (relative XDG paths ignored). Answers the format.
QSettings::Format installSafeSettingsFormat();

// The INI text of a settings map as the format writes it (for tests).
QByteArray settingsIniText(const QSettings::SettingsMap& map);

}  // namespace platform
