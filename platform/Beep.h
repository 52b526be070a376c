#pragma once
// The system alert sound. The model sounds it through beep(); the handler
// that makes the sound is installed by the application (QApplication::beep),
// so code without a widget application beeps silently.

namespace platform {

using BeepHandler = void (*)();

// Sounds the alert through the installed handler; does nothing without one.
void beep();

// Installs the handler (null for silence) and answers the previous one.
BeepHandler setBeepHandler(BeepHandler handler);

}  // namespace platform
