// The keyboard's key states as the windowed layer will report them; until it
// exists nothing presses keys, and tests set states to stand for a person.
#pragma once

namespace platform {

// True while the virtual key is down (GetAsyncKeyState negative).
bool key_is_down(int virtual_key);
// Records a key going down or up.
void set_key_down(int virtual_key, bool down);
// Whether a key's state was recorded (set_key_down) since the start or the
// last release_all_keys; a key never recorded may be asked of the desktop.
bool key_state_known(int virtual_key);
// Every key up, and none recorded.
void release_all_keys();

}  // namespace platform
