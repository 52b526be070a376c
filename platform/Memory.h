#pragma once
// Giving memory back to the system.

namespace platform {

// A little after the call (once the frames being drawn now are done), the
// heap's free memory goes back to the system rather than staying in the
// process: what was only needed meanwhile (decoded files, a closed game's
// window). Does nothing where the C library cannot do it.
void releaseFreedMemorySoon();

}  // namespace platform
