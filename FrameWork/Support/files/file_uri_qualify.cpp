// Qualifying a URL reference against a base URL, and cutting a URL back to
// its folder: the steps a browser-like resolver takes over our path algebra.
#include <cstring>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/file_uri_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_edit.h"

namespace file {

namespace detail {

int copy_then_append(const char* head, const char* tail, char* out, int size) {
  if (!copy_bounded(head, static_cast<int>(std::strlen(head)), out, size)) return ERROR_OVERFLOW;
  int position = static_cast<int>(std::strlen(out));
  const int r = xString::append_string(tail, out, &position, size);
  return r < 0 ? r : 0;
}

}  // namespace detail

int clip_uri_filename(char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  // 1. A plain path keeps its folder part.
  if (get_uri_scheme(text, nullptr) == URI_SCHEME_NONE) return get_path(text);
  // 2. Scan the part after the scheme's colon and slashes, up to '#' or '?'.
  const char* colon = std::strchr(text, ':');
  char* p = colon ? text + (colon - text) + 1 : text;
  while (detail::is_uri_delimiter(*p)) ++p;
  char* last_delimiter = nullptr;
  char* last_dot = nullptr;
  bool stopped = false;
  for (; *p; ++p) {
    if (*p == '#' || *p == '?') {
      *p = 0;
      stopped = true;
      break;
    }
    if (detail::is_uri_delimiter(*p)) last_delimiter = p;
    else if (*p == '.' && last_delimiter) last_dot = p;
  }
  // 3. Cut after the last delimiter unless only earlier folders hold dots.
  if (last_delimiter) {
    if (last_dot == nullptr) {
      last_delimiter[1] = 0;
    } else if (last_dot > last_delimiter) {
      last_delimiter[1] = 0;
      return 0;
    }
  }
  // 4. ERROR_EOD when no query or fragment ended the scan.
  return stopped ? 0 : ERROR_EOD;
}

int qualify_url(const char* base, const char* reference, char* out, int* flags, int size) {
  if (reference == nullptr || out == nullptr || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = PATH_BUFFER_SIZE;
  if (base == nullptr) base = "";
  int local_flags = 0;
  int& f = flags ? *flags : local_flags;
  // 1.-2. A fragment reference follows the base as it stands.
  f &= ~QU_RESULT_MASK;
  out[0] = 0;
  if (reference[0] == '#') {
    f |= QU_NAME_APPEND;
    return detail::copy_then_append(base, reference, out, size);
  }
  // 3. A reference with a scheme is already qualified.
  const int scheme = get_uri_scheme(reference, nullptr);
  f |= scheme & QU_SCHEME_MASK;
  if (scheme != URI_SCHEME_NONE)
    return detail::copy_bounded(reference, static_cast<int>(std::strlen(reference)), out, size) ? 0
                                                                                                : ERROR_OVERFLOW;
  // 4. Nothing to resolve against.
  if (base[0] == 0) {
    f |= QU_NO_PATH_BASIS;
    return ERROR_SOFT;
  }
  // 5. A relative reference joins the base as a folder.
  if (!detail::is_uri_delimiter(reference[0])) {
    const int r = add_paths(base, reference, out, size);
    if (r < 0) {
      f |= r;
      return r;
    }
    f |= QU_RELATIVE;
    return 0;
  }
  // 6.-7. A rooted reference follows the base's scheme and authority.
  f |= QU_ROOT_SPECIFIED;
  if (!detail::copy_bounded(base, static_cast<int>(std::strlen(base)), out, size)) return ERROR_OVERFLOW;
  clip_uri_path(out);
  int position = static_cast<int>(std::strlen(out));
  const int r = xString::append_string(reference, out, &position, size);
  return r < 0 ? r : 0;
}

}  // namespace file
