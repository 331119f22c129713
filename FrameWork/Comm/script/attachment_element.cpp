// Reading the words of an attachment array element.
#include "FrameWork/Comm/script/attachment_element.h"

#include "FrameWork/Support/files/file_path.h"

namespace comm {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const char* skip_blanks(const char* p) {
  while (is_blank(*p)) ++p;
  return p;
}

}  // namespace

attachment_element_s parse_attachment_element(const char* element) {
  attachment_element_s out;
  if (element == nullptr) return out;
  if (file::is_path_root(element)) {
    out.kind = attachment_element_s::FILE_PATH;
    return out;
  }
  if (element[0] != '0' || (element[1] != 'x' && element[1] != 'X') || hex_value(element[2]) < 0) return out;
  const char* p = element + 2;
  uint64_t value = 0;
  bool too_large = false;
  for (; hex_value(*p) >= 0; ++p) {
    if (value >> 60) too_large = true;
    value = value << 4 | static_cast<uint64_t>(hex_value(*p));
  }
  if (too_large || (*p != 0 && !is_blank(*p))) {
    out.kind = attachment_element_s::BAD_HANDLE_WORD;
    return out;
  }
  out.kind = attachment_element_s::DATA_HANDLE;
  out.handle = value;
  p = skip_blanks(p);
  const char* name = p;
  while (*p && !is_blank(*p)) ++p;
  out.name.assign(name, static_cast<size_t>(p - name));
  out.type = skip_blanks(p);
  if (out.type.size() > ATTACHMENT_TYPE_LIMIT) out.type.resize(ATTACHMENT_TYPE_LIMIT);
  return out;
}

}  // namespace comm
