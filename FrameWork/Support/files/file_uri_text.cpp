// URL text handling without a full split: percent decoding, query
// parameters, address comparison and the in-place cuts of a URL.
#include <cstring>

#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/file_uri_detail.h"
#include "FrameWork/Support/core/result_codes.h"

namespace file {

namespace {

// Gives -1 for the terminator as for every other non-hex character, which is what keeps decode_url
// from looking past the end of its text.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Cuts the text at the last `mark` when none of `after` follows it.
void cut_at_last_unfollowed(char* text, char mark, const char* after) {
  // The candidate is replaced by a later mark and dropped when a character of `after` follows it.
  // With '#', "a#b#c" becomes "a#b".
  char* cut = nullptr;
  for (char* p = text; *p; ++p) {
    if (*p == mark) cut = p;
    else if (cut && std::strchr(after, *p)) cut = nullptr;
  }
  if (cut) *cut = 0;
}

}  // namespace

int decode_url(char* text, char* out) {
  if (text == nullptr) return ERROR_PARAMETER;
  // The decoded text is never longer than its source, so it may be written
  // over the source itself.
  char* to = out ? out : text;
  // Position of the first malformed percent sign. It is OR-ed into ERROR_SYNTAX at the end, while
  // decoding still runs through the whole text: "%41%zz" gives "A%zz" and ERROR_SYNTAX | 3.
  int bad = -1;
  const char* from = text;
  int w = 0;
  for (int k = 0; from[k]; ++k) {
    const int high = from[k] == '%' ? hex_value(from[k + 1]) : -1;
    // The second digit is read only when the first one is valid, so a text ending in "%" or "%4"
    // is not read beyond its terminator.
    const int low = high >= 0 ? hex_value(from[k + 2]) : -1;
    if (from[k] == '%' && low < 0) {
      if (bad < 0) bad = k;
      to[w++] = '%';
      continue;
    }
    if (from[k] != '%') {
      to[w++] = from[k];
      continue;
    }
    // "%2F" gives 2 * 16 + 15 = 47, a slash. The loop's own step passes the percent sign, the
    // added 2 passes the digits.
    to[w++] = static_cast<char>(high * 16 + low);
    k += 2;
  }
  to[w] = 0;
  return bad < 0 ? 0 : (ERROR_SYNTAX | bad);
}

// Call it repeatedly with the same cursor until ERROR_EOD: "a=1&b=2" gives a and 1, then b and 2,
// then the end. `max` leaves out the terminator, so both buffers hold max + 1 bytes.
int get_query_parameter(const char** cursor, char* name_out, char* value_out, int max) {
  if (name_out) name_out[0] = 0;
  if (value_out) value_out[0] = 0;
  if (cursor == nullptr || *cursor == nullptr || name_out == nullptr || value_out == nullptr || max < 0)
    return ERROR_PARAMETER;
  const char* p = *cursor;
  const char* equals = std::strchr(p, '=');
  if (equals == nullptr) {
    // A name alone: an empty value, the cursor at the end.
    const int length = static_cast<int>(std::strlen(p));
    *cursor = p + length;
    if (length == 0) return ERROR_EOD;
    return detail::copy_bounded(p, length, name_out, max + 1) ? 0 : ERROR_OVERFLOW;
  }
  if (equals == p) return ERROR_EOD;
  const char* value = equals + 1;
  const char* amp = std::strchr(value, '&');
  const int value_length = amp ? static_cast<int>(amp - value) : static_cast<int>(std::strlen(value));
  *cursor = amp ? amp + 1 : value + value_length;
  bool fits = detail::copy_bounded(p, static_cast<int>(equals - p), name_out, max + 1);
  // The copy stands before `&& fits` so that the value is still copied when the name did not fit.
  // The cursor has moved on by then in either case.
  fits = detail::copy_bounded(value, value_length, value_out, max + 1) && fits;
  return fits ? 0 : ERROR_OVERFLOW;
}

// Compares what follows "://", so the scheme does not count but letter case does. The first text
// is tested first: when neither has the mark, the result is -1.
int compare_http_urls(const char* a, const char* b) {
  const char* pa = a ? std::strstr(a, "://") : nullptr;
  const char* pb = b ? std::strstr(b, "://") : nullptr;
  if (pa == nullptr) return -1;
  if (pb == nullptr) return 1;
  const int r = std::strcmp(pa + 3, pb + 3);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int clip_uri_authority(char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  uri_components_s c;
  if (get_uri_components(text, &c) < 0 || c.path_position <= 0) return ERROR_EOD;
  if (c.path_position == 1) return 0;
  // Keep the delimiter before the path and everything from there on.
  char* from = text + c.path_position - 1;
  // Source and target overlap, hence memmove; the extra byte carries the terminator along.
  std::memmove(text, from, std::strlen(from) + 1);
  return 0;
}

// Leaves scheme and authority, the form to which qualify_url appends a rooted reference.
int clip_uri_path(char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  char scheme[16];
  if (get_uri_scheme(text, scheme) == URI_SCHEME_NONE) return ERROR_EOD;
  char* p = text + std::strlen(scheme);
  while (detail::is_uri_delimiter(*p)) ++p;
  while (*p && !detail::is_uri_delimiter(*p)) ++p;
  *p = 0;
  return 0;
}

int clip_query_or_id(char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  if (char* q = std::strchr(text, '?')) {
    *q = 0;
    return 0;
  }
  // A '#' with a dot or delimiter after it is taken as part of a name: "page#top" becomes "page",
  // "a#b.html" stays.
  cut_at_last_unfollowed(text, '#', "./\\");
  return 0;
}

int clip_id_reference(char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  // Unlike clip_query_or_id, a dot after the '#' does not protect it, but a '?' does: "a#b.c"
  // becomes "a", "a#b?c" stays.
  cut_at_last_unfollowed(text, '#', "/?\\");
  return 0;
}

int clip_file_extension(char* text) {
  if (text == nullptr) return ERROR_PARAMETER;
  char* dot = std::strrchr(text, '.');
  if (dot == nullptr) return ERROR_EOD;
  *dot = 0;
  return 0;
}

}  // namespace file
