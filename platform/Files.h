#pragma once
// Files the program writes are replaced whole: the new content goes to a
// temporary file in the same folder, every write checked and flushed, and is
// then renamed over the old file. A failed write leaves the old file as it was.
#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path with data. On failure returns false, fills error
// (when given) and prints a line on the standard error stream.
bool replaceFile(const QString& path, const QByteArray& data, QString* error = nullptr);

enum class ReadResult { Ok, Missing, Failed };
// Reads the whole file; Missing when there is no such file, Failed when it
// exists but could not be read.
ReadResult readFile(const QString& path, QByteArray* data);

// The user's Preferences folder (the XDG config folder, usually ~/.config).
QString preferencesFolder();
// The user's Application Support folder (the XDG data folder, usually ~/.local/share).
QString applicationSupportFolder();

}  // namespace platform
