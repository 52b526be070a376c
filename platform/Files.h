#pragma once
// Files the program writes are replaced whole: the new content goes to a
// temporary file in the same folder, every write checked, the data flushed to
// the disk and checked again, and only then is it renamed over the old file.
// A failed write (a full disk, one that fills during the write, a quota, a
// read-only folder) leaves the old file byte for byte and says so on stderr.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The largest file readFile takes in by default: far above any settings file
// or saved game the program writes, far below what would strain memory.
inline constexpr qint64 kMaxReadSize = 32LL * 1024 * 1024;

// Replaces the file at path with data. On failure returns false, fills error
// (when given) and prints a line on the standard error stream; the old file,
// if any, is left as it was and no temporary file stays behind. A path that
// is a symbolic link replaces the file it points to.
bool replaceFile(const QString& path, const QByteArray& data, QString* error = nullptr);

enum class ReadResult { Ok, Missing, Failed };
// Reads the whole file; Missing when there is no such file, Failed when it
// exists but could not be read: not a plain file, a read error, a size above
// maxSize (the file is then not read at all) or no memory for its content.
// A failure other than a plain read error is said on stderr.
ReadResult readFile(const QString& path, QByteArray* data, qint64 maxSize = kMaxReadSize);

// Removes what an interrupted replaceFile (a kill or a crash between the
// write and the rename) left in folder: its own temporary files, and the
// temporaries of an earlier way of writing, "<name>.XXXXXX", for the given
// final names only. Answers how many files went.
int removeStrayTemporaryFiles(const QString& folder, const QStringList& finalNames = {});

// The user's Preferences folder: $XDG_CONFIG_HOME when it is an absolute
// path, else $HOME/.config. Empty when neither can be used (HOME unset or
// relative): nothing is then read from or written to the current folder.
QString preferencesFolder();
// The user's Application Support folder: $XDG_DATA_HOME when absolute, else
// $HOME/.local/share; empty as above.
QString applicationSupportFolder();
// Whether HOME names an absolute folder.
bool homeIsSet();

}  // namespace platform
