// The user-interface side of the progress seam (core/progress_seam.h): the
// texts are formatted here and handed to the progress object.
#include "FrameWork/Support/core/progress_seam.h"

#include <cstdarg>
#include <cstdio>

#include "FrameWork/Support/ui/progress.h"

namespace progress_seam {

namespace {

constexpr int TEXT_SIZE = 1024;

}  // namespace

int set_message(progress* object, const char* format, ...) {
  char text[TEXT_SIZE];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return object->set_message("%s", text);
}

int set_submessage(progress* object, const char* format, ...) {
  char text[TEXT_SIZE];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return object->set_submessage("%s", text);
}

int update(progress* object, int percentage) { return object->update(percentage); }

bool is_message_tick(progress* object) { return object->is_message_tick(); }

int disable_cancel(progress* object) { return object->disable_cancel(); }

int get_state(progress* object) { return object->get_state(); }

}  // namespace progress_seam
