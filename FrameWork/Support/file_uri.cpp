// URI component encoding: which bytes travel as themselves and which as
// percent escapes.
#include "FrameWork/Support/file_uri.h"

#include <cstring>

#include "FrameWork/Support/result_codes.h"

namespace file {

namespace {

bool is_encoded(unsigned char c) {
  if (c < 32 || c >= 0x80 || c == ' ') return true;
  return std::strchr("!\"#$%&'()*+,/:;<=>?@[\\]", c) != nullptr;
}

}  // namespace

int encode_uri_component(const char* text, char* out, int size) {
  if (!text || !out || size < 0) return ERROR_PARAMETER;
  static const char digits[] = "0123456789ABCDEF";
  int used = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (size != 0 && used > size - 4) {
      out[used] = 0;
      return ERROR_OVERFLOW;
    }
    if (!is_encoded(*p)) {
      out[used++] = static_cast<char>(*p);
      continue;
    }
    out[used++] = '%';
    out[used++] = digits[*p >> 4];
    out[used++] = digits[*p & 0x0F];
  }
  out[used] = 0;
  return 0;
}

}  // namespace file
