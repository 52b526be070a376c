/*
 * With glibc, queues one malloc_trim on the application's event loop; without an application
 * object nothing is queued.
 */
#include "platform/Memory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void releaseFreedMemorySoon() {
#if defined(__GLIBC__)
  if (QCoreApplication* app = QCoreApplication::instance())
    QTimer::singleShot(200, app, [] { malloc_trim(0); });
#endif
}

}  // namespace platform
