// Hostile text for the input stream: line reading in both widths, after
// byte-order detection, must end, move forward on every call and stay
// inside the source; a backward scan from the end must reach the start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

void check(bool condition) {
  if (!condition) abort();
}

template <typename C>
void read_all_lines(iStream& s, int limit, int size) {
  std::vector<C> buffer(size_t(limit) + 1);
  int before = -1;
  s.get_position(&before);
  for (int calls = 0;; ++calls) {
    check(calls <= size + 2);
    int length = limit;
    const int result = s.read_line(buffer.data(), &length);
    int after = 0;
    s.get_position(&after);
    check(length >= 0 && length < limit && buffer[size_t(length)] == 0);
    check(after <= size);
    if (result == ERROR_EOD) {
      // A UTF-16 reader leaves a last odd byte unread.
      check(length == 0 && after >= size - int(sizeof(C) - 1));
      return;
    }
    check(result == 0 || result == ERROR_OVERFLOW);
    check(after > before);
    before = after;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the buffer's limit (2 to 65) and the width.
  const int limit = 2 + (data[0] & 0x3F);
  const bool wide = data[0] & 0x40;
  const bool detect = data[0] & 0x80;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const int length = int(size - 1);

  iStream s;
  s.set_silent();
  if (length == 0) {
    // give_pointer takes 0 as "up to the terminator"; use an empty text.
    check(s.give_pointer("", 0) == 0);
  } else {
    check(s.give_pointer(text, length) == 0);
  }
  const int flags = detect ? s.detect_unicode() : 0;
  if (wide || (flags & IS_UTF_16)) {
    read_all_lines<char16_t>(s, limit, length);
  } else {
    read_all_lines<char>(s, limit, length);
  }

  // Backwards from the end, one byte at a time, to the start.
  check(s.set_position(length) == 0);
  char c = 0;
  int steps = 0;
  while (s.get_previous_char(&c) == 0) ++steps;
  check(steps == length);
  char16_t unit = 0;
  check(s.set_position(length) == 0);
  steps = 0;
  while (s.get_previous_char(&unit) == 0) ++steps;
  check(steps == length / 2);
  return 0;
}
