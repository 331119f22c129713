// Hostile FTP LIST lines: a server may send anything, and the reader must
// stay inside the search data, give a terminated name that fits, and end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/ftp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.c_str();  // a line ends at its first NUL, as the listing reader hands it over
  WIN32_FIND_DATAA item;
  // Both a time early in a year and one late in it, so year-less dates go both ways.
  for (int64_t now : {int64_t{1767225600}, int64_t{1797559200}}) {
    if (!ftp_listing::parse_line(line.c_str(), now, &item)) continue;
    size_t length = strnlen(item.cFileName, sizeof item.cFileName);
    if (length == 0 || length >= sizeof item.cFileName) std::abort();
    if ((item.dwFileAttributes & 0x90u) == 0) std::abort();
  }
  char text[64];
  uint64_t value = 0;
  std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
  ftp_listing::size_text(value, text);
  if (strnlen(text, sizeof text) >= sizeof text) std::abort();
  return 0;
}
