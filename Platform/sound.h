// System sounds: the message beep. Without a sound device the terminal's bell
// stands for it; with no terminal the beep is silent and still succeeds.
#pragma once

namespace platform {

// Plays the sound of the code (-1 the simple beep; others as MessageBeep's
// codes): 0, or a Windows error number.
int message_beep(int sound);

}  // namespace platform
