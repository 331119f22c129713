// The message beep as the terminal bell on standard error, when a person is
// there to hear it.
#include "Platform/sound.h"

#include "Platform/error_stream.h"

namespace platform {

int message_beep(int) {
  if (error_stream_is_terminal()) error_stream_write("\a", 1);
  return 0;
}

}  // namespace platform
