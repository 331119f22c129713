// The message boxes' dialogs: the base library's six message-box templates
// run by one dialog procedure. A windowed program installs the runner; the
// console and no-terminal answers of the boxes stay as they are without it.
#pragma once

namespace mb {
struct mb_control_s;
}

namespace message_box_dialog {

// Makes the dialogs the message boxes' runner (mb::set_dialog_runner).
void install();
// Runs one prepared box: the button id, or -1 with the last error set.
int run(mb::mb_control_s* box);

}  // namespace message_box_dialog
