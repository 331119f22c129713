// URI schemes and the component split: how every library tells local
// paths, web addresses and cloud paths apart and finds where a path begins.
// Also the URI component encoding.
#include "FrameWork/Support/files/file_uri.h"

#include <cstring>

#include "FrameWork/Support/files/file_uri_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_decimal.h"

namespace file {

namespace detail {

bool copy_bounded(const char* text, int length, char* out, int size) {
  const bool fits = length < size;
  const int n = fits ? length : size - 1;
  if (n > 0) std::memcpy(out, text, static_cast<size_t>(n));
  out[n > 0 ? n : 0] = 0;
  return fits;
}

}  // namespace detail

namespace {

using detail::is_uri_delimiter;

// The longest scheme name, in letters, before its colon.
constexpr int MAX_SCHEME_LETTERS = 14;

// Field capacities in characters (the terminator not counted).
constexpr int NAME_CAPACITY = 254;
constexpr int AUTHORITY_CAPACITY = 126;
constexpr int PATH_CAPACITY = 4093;
constexpr int QUERY_CAPACITY = 1022;
constexpr int MAX_PORT_DIGITS = 11;

// Copies [from, to) of text into a field; false when it holds more than
// capacity characters (the field then keeps the first capacity).
bool take_field(const char* text, int from, int to, char* field, int capacity) {
  return detail::copy_bounded(text + from, to - from, field, capacity + 1);
}

int scheme_code(const char* scheme) {
  for (int code = 1; detail::uri_scheme_table[code][0] != 0; ++code)
    if (std::strcmp(detail::uri_scheme_table[code], scheme) == 0) return code;
  return URI_SCHEME_UNKNOWN;
}

bool is_encoded(unsigned char c) {
  if (c < 32 || c >= 0x80 || c == ' ') return true;
  return std::strchr("!\"#$%&'()*+,/:;<=>?@[\\]", c) != nullptr;
}

// The authority's user information, host and port (its '@' and its last
// ':' outside square brackets already found; -1 when absent).
int split_authority(uri_components_s* c, int at, int colon) {
  const char* a = c->authority;
  const int length = static_cast<int>(std::strlen(a));
  int host_from = 0;
  if (at >= 0) {
    const char* first_colon = static_cast<const char*>(std::memchr(a, ':', static_cast<size_t>(at)));
    const int user_end = first_colon ? static_cast<int>(first_colon - a) : at;
    if (!take_field(a, 0, user_end, c->user, AUTHORITY_CAPACITY)) return URI_ERROR_USER_OVERFLOW;
    if (first_colon && !take_field(a, user_end + 1, at, c->password, AUTHORITY_CAPACITY))
      return URI_ERROR_PASSWORD_OVERFLOW;
    host_from = at + 1;
  }
  if (colon < host_from) colon = -1;  // a ':' of the user information is no port
  const int host_end = colon >= 0 ? colon : length;
  if (!take_field(a, host_from, host_end, c->host, AUTHORITY_CAPACITY)) return URI_ERROR_HOST_OVERFLOW;
  if (colon < 0) return 0;
  const char* digits = a + colon + 1;
  const int count = length - colon - 1;
  if (count < 1 || count > MAX_PORT_DIGITS) return URI_ERROR_PORT_SYNTAX;
  for (int k = 0; k < count; ++k)
    if (digits[k] < '0' || digits[k] > '9') return URI_ERROR_PORT_SYNTAX;
  if (xString::decimal_to_int(digits, &c->port) < 0) return URI_ERROR_PORT_SYNTAX;
  return 0;
}

// Copies the authority that starts at `from`; returns where it ends, or a
// negative code.
int take_authority(const char* text, int from, int end, uri_components_s* c) {
  c->authority_position = from;
  int at = -1, colon = -1;
  bool bracketed = false;
  int k = from;
  for (; k < end && text[k] != '/' && text[k] != '?' && text[k] != '\\'; ++k) {
    const char ch = text[k];
    if (ch == '[') bracketed = true;
    else if (ch == ']') bracketed = false;
    else if (ch == '@') at = k - from;
    else if (ch == ':' && !bracketed) colon = k - from;
  }
  if (!take_field(text, from, k, c->authority, AUTHORITY_CAPACITY)) return URI_ERROR_AUTHORITY_OVERFLOW;
  if (const int r = split_authority(c, at, colon); r < 0) return r;
  return k;
}

// The path from `from` to '?' or the end, then the query up to '#' or the end.
int take_path_and_query(const char* text, int from, int end, uri_components_s* c) {
  int k = from;
  while (k < end && text[k] != '?') ++k;
  c->path_position = k > from ? from : -1;
  if (!take_field(text, from, k, c->path, PATH_CAPACITY)) return URI_ERROR_PATH_OVERFLOW;
  if (k >= end) return 0;
  c->query_position = k;
  int q = k + 1;
  while (q < end && text[q] != '#') ++q;
  if (!take_field(text, k + 1, q, c->query, QUERY_CAPACITY)) return URI_ERROR_QUERY_OVERFLOW;
  return 0;
}

}  // namespace

int get_uri_scheme(const char* text, char* scheme_out) {
  if (scheme_out) scheme_out[0] = 0;
  if (text == nullptr) return URI_SCHEME_NONE;
  if (text[0] == '/' && text[1] == '/') return URI_SCHEME_HTTP;
  if (text[0] == '\\' && text[1] == '\\') return URI_SCHEME_NONE;
  char scheme[MAX_SCHEME_LETTERS + 2];
  int n = 0;
  for (; detail::is_ascii_letter(text[n]); ++n) {
    if (n == MAX_SCHEME_LETTERS) return URI_SCHEME_NONE;
    scheme[n] = static_cast<char>(text[n] | 0x20);
  }
  if (text[n] != ':' || n < 2) return URI_SCHEME_NONE;  // no colon, or a drive letter
  scheme[n] = ':';
  scheme[n + 1] = 0;
  if (scheme_out) std::memcpy(scheme_out, scheme, static_cast<size_t>(n) + 2);
  return scheme_code(scheme);
}

int get_uri_components(const char* text, uri_components_s* components) {
  if (text == nullptr || components == nullptr) return ERROR_PARAMETER;
  uri_components_s* c = components;
  // 1. A clear record; javascript: and data: carry only their data.
  std::memset(c, 0, sizeof *c);
  c->authority_position = c->path_position = c->name_position = c->query_position = c->data_position = -1;
  c->scheme_type = get_uri_scheme(text, c->scheme);
  const int scheme_length = static_cast<int>(std::strlen(c->scheme));
  if (c->scheme_type == URI_SCHEME_JAVASCRIPT || c->scheme_type == URI_SCHEME_DATA) {
    c->data_position = scheme_length;
    return 0;
  }
  // 2. The delimiters after the scheme.
  int start = scheme_length;
  while (is_uri_delimiter(text[start])) ++start;
  // 3. A fragment only when the last '#', '/', '?' or '\' is a '#'.
  int end = static_cast<int>(std::strlen(text));
  for (int k = end - 1; k >= start; --k) {
    const char ch = text[k];
    if (ch != '#' && ch != '/' && ch != '?' && ch != '\\') continue;
    if (ch == '#') {
      c->name_position = k;
      if (!take_field(text, k + 1, end, c->name, NAME_CAPACITY)) return URI_ERROR_NAME_OVERFLOW;
      end = k;
    }
    break;
  }
  // 4.-6. The authority of a scheme that has one; then the path.
  if (c->scheme_type != URI_SCHEME_NONE && c->scheme_type != URI_SCHEME_FILE) {
    const int k = take_authority(text, start, end, c);
    if (k < 0) return k;
    if (k >= end) return 0;
    start = is_uri_delimiter(text[k]) ? k + 1 : k;
  }
  // 6.-7. Path and query.
  return take_path_and_query(text, start, end, c);
}

int get_uri_url_n_name(const char* text, char* url_out, char* name_out, int url_size, int name_size) {
  if (text == nullptr || url_size < 1 || name_size < 1) return ERROR_PARAMETER;
  const char* hash = std::strchr(text, '#');
  const int url_length = hash ? static_cast<int>(hash - text) : static_cast<int>(std::strlen(text));
  const char* name = hash ? hash + 1 : "";
  bool fits = true;
  if (url_out) fits = detail::copy_bounded(text, url_length, url_out, url_size);
  if (name_out) fits = detail::copy_bounded(name, static_cast<int>(std::strlen(name)), name_out, name_size) && fits;
  return fits ? 0 : ERROR_OVERFLOW;
}

namespace {

// The components of a cloud text, or ERROR_SOFT for any other text.
int split_cloud_text(const char* text, char* out, uri_components_s* c) {
  if (out == nullptr) return ERROR_PARAMETER;
  out[0] = 0;
  if (get_uri_scheme(text, nullptr) != URI_SCHEME_VFC) return ERROR_SOFT;
  return get_uri_components(text, c);
}

}  // namespace

int get_uri_root(const char* text, char* out) {
  uri_components_s c;
  if (const int r = split_cloud_text(text, out, &c); r < 0) return r;
  // Scheme (5) + "//" + authority (126) + '/' fit any path buffer.
  std::strcpy(out, c.scheme);
  std::strcat(out, "//");
  std::strcat(out, c.authority);
  std::strcat(out, "/");
  return 0;
}

int get_uri_authority(const char* text, char* out) {
  uri_components_s c;
  if (const int r = split_cloud_text(text, out, &c); r < 0) return r;
  std::strcpy(out, c.authority);
  return 0;
}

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
