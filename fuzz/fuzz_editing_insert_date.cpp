// Insert-date texts for any format code and any time record: the first four
// bytes are the code, the next sixteen the record's eight words (out of
// range or not), as a "Format" parameter or a broken clock could give them.
// The text is written, ends inside its buffer and holds no NUL before its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Editing/editing/editing.h"
#include "Platform/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  if (size < 20) return 0;
  int32_t code = 0;
  std::memcpy(&code, data, 4);
  WORD words[8];
  std::memcpy(words, data + 4, sizeof words);
  SYSTEMTIME time{words[0], words[1], words[2], words[3], words[4], words[5], words[6], words[7]};
  char out[EDITING_DATE_TEXT_SIZE + 1];
  std::memset(out, 0x7F, sizeof out);
  const int length = editing::insert_date_text(time, code, out);
  if (length < 0 || length >= EDITING_DATE_TEXT_SIZE) std::abort();
  if (out[length] != 0 || std::strlen(out) != static_cast<size_t>(length)) std::abort();
  if (out[EDITING_DATE_TEXT_SIZE] != 0x7F) std::abort();
  return 0;
}
