#pragma once
// Every test process runs with HOME and the XDG folders inside a fresh
// temporary folder, so a test never touches the real user's files.
#include <QString>

namespace testenv {

// The temporary home folder of this test process.
QString homeFolder();
// Sets HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR to folders below a new temporary folder, points
// GStreamer at the build's fixed set of plugins with a registry in that
// folder, drops the variables that would widen the Qt plugins the test
// build's qt.conf names, and keeps sound away from the user's sound server
// and card. Call before the Qt application object is made.
void isolateHome();
// Removes the temporary folder.
void cleanupHome();

}  // namespace testenv
