// Reply headers, the Cache-Control directives and the session's cookie
// store as the HTTP client shows them to its callers.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/unicode.h"
#include "Platform/http_transport.h"

namespace {

constexpr int SCRATCH_SIZE = 1048575;
constexpr int WIN_INVALID_HANDLE = 6;
constexpr int WIN_MOD_NOT_FOUND = 126;

// Cookie flags as the system's cookie store reports them.
constexpr uint32_t COOKIE_IS_SECURE = 0x1;
constexpr uint32_t COOKIE_IS_SESSION = 0x2;
constexpr uint32_t COOKIE_HTTPONLY = 0x2000;
constexpr uint32_t COOKIE_HOST_ONLY = 0x4000;

void set_pair(http_cache_pair_s* pair, int32_t value) {
  pair->present = 1;
  pair->value = value;
}

// The leading digits after "=" of a directive.
int32_t directive_number(const char* field) {
  const char* equals = std::strchr(field, '=');
  int64_t value = 0;
  for (const char* p = equals ? equals + 1 : ""; *p >= '0' && *p <= '9' && value < INT32_MAX; ++p)
    value = value * 10 + (*p - '0');
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

void apply_directive(http_cache_s* cache, const char* field) {
  struct numbered {
    const char* prefix;
    http_cache_pair_s http_cache_s::*pair;
  };
  static const numbered with_value[] = {{"max-age=", &http_cache_s::max_age},
                                        {"s-maxage=", &http_cache_s::s_maxage},
                                        {"stale-while-revalidate=", &http_cache_s::stale_while_revalidate},
                                        {"stale-if-error=", &http_cache_s::stale_if_error}};
  static const numbered flags[] = {{"no-cache", &http_cache_s::no_cache},
                                   {"must-revalidate", &http_cache_s::must_revalidate},
                                   {"proxy-revalidate", &http_cache_s::proxy_revalidate},
                                   {"no-store", &http_cache_s::no_store},
                                   {"private", &http_cache_s::is_private},
                                   {"public", &http_cache_s::is_public},
                                   {"must-understand", &http_cache_s::must_understand},
                                   {"immutable", &http_cache_s::immutable}};
  for (const auto& d : with_value)
    if (strncasecmp(field, d.prefix, std::strlen(d.prefix)) == 0) return set_pair(&(cache->*d.pair), directive_number(field));
  for (const auto& d : flags)
    if (strcasecmp(field, d.prefix) == 0) return set_pair(&(cache->*d.pair), 1);
}

std::string cookie_text(const std::vector<platform::http_cookie>& cookies, const char* name) {
  std::string text;
  for (const auto& c : cookies) {
    if (name && *name && c.name != name) continue;
    if (!text.empty()) text += "; ";
    text += c.name + "=" + c.value;
  }
  return text;
}

// The FILETIME of Unix seconds.
uint64_t unix_to_filetime(int64_t seconds) {
  return static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL;
}

}  // namespace

int http::read_header(const char* name, char* value, int size, uint32_t* index) {
  if (!value || size < 1) return ERROR_PARAMETER;
  value[0] = 0;
  if (!name) return ERROR_PARAMETER;
  if (!hRequest) return ERROR_WINDOWS_API | WIN_INVALID_HANDLE;
  int at = index ? static_cast<int>(*index) : 0;
  std::string found;
  if (!hRequest->header(name, at, &found)) return ERROR_EOD;
  if (index) *index = static_cast<uint32_t>(at + 1);
  int length = static_cast<int>(found.size());
  if (size < SCRATCH_SIZE + 1 && length + 1 > SCRATCH_SIZE) return ERROR_OVERFLOW | ((length + 1) & 0xFFFFFF);
  int copied = length < size ? length : size - 1;
  std::memcpy(value, found.data(), copied);
  value[copied] = 0;
  return length < size ? 0 : (ERROR_OVERFLOW | (length & 0xFFFFFF));
}

int http::get_cache_info(http_cache_s* cache) {
  if (!cache) return ERROR_PARAMETER;
  std::memset(cache, 0, sizeof *cache);
  std::string value;
  if (!hRequest || !hRequest->header("Cache-Control", 0, &value)) return 0;
  csvString reader;
  reader.set_record(value.c_str());
  char field[256];
  for (;;) {
    int result = reader.get_field(field, sizeof field);
    if (result < 0) break;
    if (field[0]) apply_directive(cache, field);
  }
  return 0;
}

int http::get_cookie(const char* name, char* value, int size) {
  char url[160];
  std::snprintf(url, sizeof url, secure == 1 ? "https://%s/" : "http://%s/", server_name);
  return get_cookie(url, name, value, size);
}

int http::get_cookie(const char* url, const char* name, char* value, int size) {
  if (!url || !value || size < 1) return ERROR_PARAMETER;
  value[0] = 0;
  std::string text = cookie_text(platform::http_cookies_for(url), name);
  if (text.empty()) return get_cookie_protected(url, name, value, size);
  int needed = static_cast<int>(text.size()) + 1;
  if (needed <= size) {
    std::memcpy(value, text.c_str(), needed);
    return 0;
  }
  std::memcpy(value, text.data(), size - 1);
  value[size - 1] = 0;
  return ERROR_OVERFLOW | (needed & 0xFFFFFF);
}

// The browser component's protected-mode store does not exist here: the
// look-up fails as it does when the component is missing.
int http::get_cookie_protected(const char*, const char*, char* value, int size) {
  if (value && size > 0) value[0] = 0;
  return ERROR_FILE | ERROR_CT_WINDOWS | WIN_MOD_NOT_FOUND;
}

int http::save_cookies(xStringPool* pool, const char* url, const char* name) {
  if (!pool || !url) return ERROR_PARAMETER;
  std::vector<platform::http_cookie> cookies = platform::http_cookies_for(url);
  pool->append_string(url);
  pool->append_string_line_ending();
  for (const auto& c : cookies) {
    if (name && *name && c.name != name) continue;
    uint32_t flags = (c.secure ? COOKIE_IS_SECURE : 0) | (c.expires == 0 ? COOKIE_IS_SESSION : 0) |
                     (c.http_only ? COOKIE_HTTPONLY : 0) | (c.host_only ? COOKIE_HOST_ONLY : 0);
    for (const std::string& line : {c.name, c.value, c.domain, c.path}) {
      pool->append_string(line.c_str());
      pool->append_string_line_ending();
    }
    pool->print("0x%08x", flags);
    pool->append_string_line_ending();
    pool->print("%d", c.expires != 0 ? 1 : 0);
    pool->append_string_line_ending();
    if (c.expires != 0) {
      uint64_t time = unix_to_filetime(c.expires);
      pool->print("%d %d", static_cast<int32_t>(time >> 32), static_cast<int32_t>(time & 0xFFFFFFFFu));
    }
    pool->append_string_line_ending();
  }
  return 0;
}

int http::save_cookies(xStringPool* pool, const char16_t* url, const char16_t* name) {
  if (!pool || !url) return ERROR_PARAMETER;
  char narrow_url[2048], narrow_name[1024] = {};
  if (unicode::unicode_to_utf_8(url, narrow_url, sizeof narrow_url) < 0) return ERROR_OVERFLOW;
  if (name && unicode::unicode_to_utf_8(name, narrow_name, sizeof narrow_name) < 0) return ERROR_OVERFLOW;
  return save_cookies(pool, narrow_url, name ? narrow_name : nullptr);
}
