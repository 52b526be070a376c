/*
 * Holds one process-wide function pointer that beep() calls, null until setBeepHandler stores one.
 */
#include "platform/Beep.h"

namespace platform {

namespace {
BeepHandler beepHandler = nullptr;
}

void beep() {
  if (beepHandler) beepHandler();
}

BeepHandler setBeepHandler(BeepHandler handler) {
  BeepHandler previous = beepHandler;
  beepHandler = handler;
  return previous;
}

}  // namespace platform
