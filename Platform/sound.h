// System sounds: the message beep. Without a sound device the terminal's bell
// stands for it; with no terminal the beep is silent and still succeeds.
#pragma once
#include <cstdint>

namespace platform {

// Plays the sound of the code (-1 the simple beep; others as MessageBeep's
// codes): 0, or a Windows error number. `terminal_bell` false counts the
// beep only, for a caller that rang it elsewhere (the window system's bell).
int message_beep(int sound, bool terminal_bell = true);

// Beeps made by this process so far, heard or not: tests count refusals by it.
uint64_t message_beep_count();

}  // namespace platform
