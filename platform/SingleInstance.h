#pragma once
// One running program per user: two programs on one settings file would count
// the same deal twice and overwrite each other's saved games. The lock is an
// advisory lock on a file beside the settings file, which the system drops
// when the process ends, however it ends (no stale lock after a crash).
#include <QString>

namespace platform {

enum class InstanceLock {
  Acquired,     // this is the only program of the user; kept until the end
  HeldByOther,  // another program of the user holds the lock
  Unavailable,  // no lock could be made (no folder, a read-only one)
};

// Takes the lock file at path (created when missing) for the life of the
// process. Taking it again in the same process answers Acquired.
InstanceLock lockSingleInstance(const QString& path);

}  // namespace platform
