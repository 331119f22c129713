// The progress calls of the layers below the user-interface support: string
// and file tools given a progress object report through these, which the
// user-interface folder defines over the progress class.
#pragma once

class progress;

namespace progress_seam {

int set_message(progress* object, const char* format, ...) __attribute__((format(printf, 2, 3)));
int set_submessage(progress* object, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The object's answer: 0, or ERROR_CANCEL once the user cancelled.
int update(progress* object, int percentage);
bool is_message_tick(progress* object);
int disable_cancel(progress* object);
// The state word; bit 0 is set once the user cancelled.
int get_state(progress* object);

}  // namespace progress_seam
