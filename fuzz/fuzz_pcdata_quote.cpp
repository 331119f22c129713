// Feeds arbitrary bytes to the character-data writer and readers and to the
// quoting pair: every flag set and small buffer sizes, checking that the
// output stays inside its buffer, ends with a NUL, and that quoting round
// trips whenever it succeeds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Platform/user_interface.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// A buffer with guard bytes after size, which must stay untouched.
struct guarded {
  explicit guarded(int size) : bytes(static_cast<size_t>(size) + 16, '\x5A') {}
  char* data() { return bytes.data(); }
  void verify(int size) const {
    for (size_t i = static_cast<size_t>(size); i < bytes.size(); ++i) check(bytes[i] == '\x5A');
    check(std::memchr(bytes.data(), 0, static_cast<size_t>(size)) != nullptr);
  }
  std::vector<char> bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  if (size < 3) return 0;
  const int flags = (data[0] | (data[1] << 8)) & 0x3FF;
  const int buffer_size = 1 + data[2] % 64;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const char* source = text.c_str();

  guarded pcdata(buffer_size);
  pcdata.data()[0] = 0;
  int position = 0;
  xString::append_string_as_pcdata(source, pcdata.data(), &position, buffer_size, flags);
  pcdata.verify(buffer_size);
  check(position >= 0 && position < buffer_size);

  for (int utf = 0; utf < 2; ++utf) {
    guarded read(buffer_size);
    position = 0;
    if (utf)
      xString::append_pcdata_as_utf(source, read.data(), &position, buffer_size);
    else
      xString::append_pcdata_as_text(source, read.data(), &position, buffer_size);
    read.verify(buffer_size);
  }

  guarded quoted(buffer_size);
  std::vector<char> own(text.size() + 1);
  std::memcpy(own.data(), source, text.size() + 1);
  const int length = xString::string_to_quoted_string(own.data(), quoted.data(), buffer_size);
  quoted.verify(buffer_size);
  if (length >= 0 && std::strlen(source) == text.size()) {
    guarded plain(buffer_size);
    check(xString::quoted_string_to_string(quoted.data(), plain.data(), buffer_size) ==
          static_cast<int>(std::strlen(source)));
    check(std::strcmp(plain.data(), source) == 0);
    plain.verify(buffer_size);
  }
  guarded unquoted(buffer_size);
  xString::quoted_string_to_string(own.data(), unquoted.data(), buffer_size);
  unquoted.verify(buffer_size);
  return 0;
}
