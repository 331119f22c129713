// The disk cache of EDGAR Next API replies: GET replies of the status,
// filer-account and verification calls kept as JSON files under the cache
// folder, with their expiry and status in front and the filer's CCC
// protected.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/protected_text.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/sec_api_detail.h"
#include "Platform/file_save.h"

using sec_api_detail::pool_text;
using sec_api_detail::set_pool_text;

namespace {

// 1,048,575 bytes. The reader and the encoder allow 32 bytes more than this.
constexpr size_t CACHE_TEXT_LIMIT = 0xFFFFF;
// FILETIME counts in units of 100 ns, so one second is ten million of them.
constexpr int64_t TICKS_PER_SECOND = 10000000;

int64_t utc_ticks() {
  FILETIME ft;
  date::wapi_get_system_time_as_file_time(&ft);
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

// Splits the ticks into the two halves of a FILETIME and writes them as ISO 8601 in UTC. No buffer
// size is passed on, so the caller must provide enough room; write_to_cache gives 64 bytes.
bool iso_text(int64_t ticks, char* out) {
  FILETIME ft;
  ft.dwHighDateTime = static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
  ft.dwLowDateTime = static_cast<uint32_t>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFu);
  SYSTEMTIME st{};
  if (date::filetime_to_systemtime(&ft, &st) < 0) return false;
  return date::date_to_string(st, out, date::DS_ISO_8601 | date::DATE_FLAG_UTC) >= 0;
}

// The reverse of iso_text. The zone in the text is applied before the conversion, so the ticks are
// UTC and can be compared with utc_ticks. On failure the output keeps its old value.
bool iso_ticks(const char* text, int64_t* ticks) {
  SYSTEMTIME st{};
  WORD zone = 0;
  if (date::iso_string_to_date_time(text, &st, &zone) < 0) return false;
  date::adjust_time_by_iso_zone(&st, zone);
  FILETIME ft;
  if (date::systemtime_to_filetime(&st, &ft) < 0) return false;
  *ticks = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  return true;
}

// Letters, digits, "-" and "_" only: a name that cannot leave its folder.
bool is_safe_part(const std::string& part) {
  if (part.empty()) return false;
  for (char c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// The quoted value of the first "ccc": member: its start and length.
bool find_ccc_value(const std::string& text, size_t* start, size_t* length) {
  const size_t name = text.find("\"ccc\":");
  if (name == std::string::npos) return false;
  // Six is the length of "ccc": with its quotes and colon. Only spaces may follow before the
  // opening quote.
  size_t at = name + 6;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size() || text[at] != '"') return false;
  const size_t end = text.find('"', at + 1);
  // A value with no closing quote, or of 256 bytes or more, counts as not found.
  if (end == std::string::npos || end - at - 1 >= 256) return false;
  *start = at + 1;
  *length = end - at - 1;
  return true;
}

bool equal_nc(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Every quoted `from` (case ignored) replaced by quoted `to`.
std::string replace_quoted(const std::string& text, const std::string& from, const std::string& to) {
  // The quotes are part of the match, so only whole strings are replaced: with AB12 as the value,
  // "ab12" is changed but "ab123" is not.
  const std::string quoted_from = "\"" + from + "\"";
  const std::string quoted_to = "\"" + to + "\"";
  std::string out;
  out.reserve(text.size() + 64);
  size_t at = 0;
  while (at < text.size()) {
    if (text.size() - at >= quoted_from.size() && equal_nc(text.data() + at, quoted_from.data(), quoted_from.size())) {
      out += quoted_to;
      at += quoted_from.size();
    } else {
      out += text[at++];
    }
  }
  return out;
}

}  // namespace

// Leaves an empty string in the output on every failure, since the path is copied only after all
// checks have passed.
int sec_api::build_cache_name(char* out) {
  out[0] = 0;
  // The CIK folder and every part of the path must be plain names, so the
  // file stays under the cache root; otherwise nothing is cached.
  if (!is_safe_part(filer_cik)) return ERROR_SYNTAX;
  // One leading slash is dropped and the others become underscores: /a/b is stored as a_b.json in
  // the CIK's folder. A path with a dot or a question mark fails the check below and is not
  // cached.
  std::string name = api_path[0] == '/' ? api_path + 1 : api_path;
  for (char& c : name)
    if (c == '/') c = '_';
  if (!is_safe_part(name)) return ERROR_SYNTAX;
  char root[EDGAR_PATH_SIZE];
  edgar_prefs::get_api_cache_path(root, sizeof root);
  std::string path = root;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += std::string(filer_cik) + "/" + name + ".json";
  if (path.size() >= EDGAR_PATH_SIZE) return ERROR_OVERFLOW;
  std::snprintf(out, EDGAR_PATH_SIZE, "%s", path.c_str());
  return 0;
}

// Returns 0 in every case. A caller recognises a usable reply by the state SEC_API_DONE, not by
// the result.
int sec_api::load_from_cache() {
  // 1.
  if (std::strcmp(http_verb, "GET") != 0) return 0;
  char name[EDGAR_PATH_SIZE];
  if (build_cache_name(name) < 0) return 0;
  // 2. A file too long to be one of ours counts as unreadable.
  std::string text;
  {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      reply_text.reset();
      return 0;
    }
    // Asks for one byte more than the largest accepted size, so a file that is too long is noticed
    // without reading all of it.
    text.resize(CACHE_TEXT_LIMIT + 33);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
  }
  bool readable = text.size() <= CACHE_TEXT_LIMIT + 32;
  // 3.
  set_pool_text(reply_text, readable ? text : std::string());
  if (readable) cache_decode(&reply_text);
  reply.reset();
  auto loaded = std::make_unique<json>();
  const std::string decoded = pool_text(reply_text);
  readable = readable && loaded->load_string(decoded.c_str()) >= 0;
  // 4.
  const int64_t now = utc_ticks();
  // Starts a day in the past, so a stamp that is missing, not a string or not a date makes the
  // file expired.
  int64_t expiry = now - 86400 * TICKS_PER_SECOND;
  char message[JSON_MESSAGE_SIZE];
  if (readable) {
    const int until = loaded->get_element_using_object_notation("obj.apiCacheUntil", message, sizeof message);
    if (until >= 0 && loaded->get_object_type(until) == JSON_DATA_TYPE_STRING) {
      char stamp[64] = {};
      loaded->get_string_value(until, stamp, sizeof stamp);
      int64_t at = 0;
      if (iso_ticks(stamp, &at)) expiry = at;
    }
  }
  // 5.
  if (readable && now < expiry) {
    int code = 200;
    const int status = loaded->get_element_using_object_notation("obj.apiStatusCode", message, sizeof message);
    if (status >= 0 && loaded->get_object_type(status) == JSON_DATA_TYPE_NUMBER) loaded->get_numeric_value(status, &code);
    reply = std::move(loaded);
    // A stored code such as 404, or 204, leaves state and response_code as they were, although the
    // parsed reply is already in place.
    if (code >= 200 && code <= 299 && code != 204) {
      state = SEC_API_DONE;
      response_code = code;
    }
    return 0;
  }
  // 6.
  reply_text.reset();
  std::error_code ignored;
  std::filesystem::remove(name, ignored);
  return 0;
}

int sec_api::write_to_cache(http* connection) {
  // 1.
  const int override_time = edgar_prefs::api_cache_override();
  if (std::strcmp(http_verb, "GET") != 0 || override_time == 0 || current_kind != CALL_CACHED) return 0;
  char name[EDGAR_PATH_SIZE];
  if (build_cache_name(name) < 0) return 0;
  // 2-3.
  const int64_t now = utc_ticks();
  // A negative setting gives a time already past, so only a max-age from the server can make the
  // reply cacheable. With -1 and max-age 60 the expiry is 60 seconds ahead; with -1 and no max-age
  // the check below stops.
  int64_t expiry = now + static_cast<int64_t>(override_time) * TICKS_PER_SECOND;
  bool forced = false;
  http_cache_s cache{};
  if (connection && connection->get_cache_info(&cache) >= 0) {
    if (cache.max_age.present) {
      if (cache.max_age.value != 0) expiry = now + static_cast<int64_t>(cache.max_age.value) * TICKS_PER_SECOND;
      else forced = true;
    }
    if (cache.no_store.present) forced = true;
  }
  // 4.
  if (override_time < 0 && forced) return 0;
  if (expiry <= now) return 0;
  // 5.
  char until[64] = {};
  if (!iso_text(expiry, until)) return ERROR_SYNTAX;
  // The cache's members are put in front by dropping the body's opening brace: {"a":1} becomes
  // {"apiCacheUntil":"...","apiStatusCode":200,"a":1}. The result is one object, which
  // load_from_cache can parse as a whole.
  std::string text = "{\"apiCacheUntil\":\"" + std::string(until) + "\",\"apiStatusCode\":" +
                     std::to_string(response_code) + ",";
  if (forced) text += "\"apiCacheForced\":\"true\",";
  const std::string reply_body = pool_text(reply_text);
  text += !reply_body.empty() && reply_body[0] == '{' ? reply_body.substr(1) : reply_body;
  // 6. The file is the user's own (0600) and written whole or not at all.
  xStringPool pool;
  set_pool_text(pool, text);
  edgar_protect::wipe_text(&text);
  // When the CCC cannot be protected, the method stops before any folder or file is made.
  if (cache_encode(&pool) < 0) return 0;
  const std::string folder = std::filesystem::path(name).parent_path().string();
  file::create_directory_path(folder.c_str());
  const std::string out = pool_text(pool);
  platform::file_save save;
  // Commit is reached only after begin and write have both succeeded. Failures are not reported,
  // as the request already has its reply.
  if (save.begin(name, 0600) && save.write(out.data(), out.size())) save.commit();
  return 0;
}

int sec_api::cache_encode(xStringPool* pool) {
  std::string text = pool_text(*pool);
  size_t start = 0, length = 0;
  if (text.size() > CACHE_TEXT_LIMIT + 32 || !find_ccc_value(text, &start, &length)) return 0;
  // An empty value has nothing to protect (and would match every "").
  if (length == 0) return 0;
  std::string value = text.substr(start, length);
  // A value that already carries the prefix is left alone, so it is not protected twice.
  if (value.compare(0, 4, "enc:") == 0) return 0;
  std::string base64;
  if (!edgar_protect::protect_text(value, &base64)) {
    edgar_protect::wipe_text(&value);
    return ERROR_SYNTAX;
  }
  // Replaces the value wherever it stands as a whole string in the reply, not only in the ccc
  // member.
  std::string result = replace_quoted(text, value, "enc:" + base64);
  edgar_protect::wipe_text(&value);
  edgar_protect::wipe_text(&text);
  if (result.size() > CACHE_TEXT_LIMIT) return 0;
  set_pool_text(*pool, result);
  return 0;
}

// Undoes cache_encode in place. Text without a ccc value, or with one that has no prefix, stays as
// it is.
int sec_api::cache_decode(xStringPool* pool) {
  const std::string text = pool_text(*pool);
  size_t start = 0, length = 0;
  if (text.size() > CACHE_TEXT_LIMIT || !find_ccc_value(text, &start, &length)) return 0;
  const std::string value = text.substr(start, length);
  if (value.find("enc:") == std::string::npos || value.size() < 4) return 0;
  std::string plain;
  // When the value cannot be unprotected, the text keeps its encoded form and the result is still
  // 0.
  if (!edgar_protect::unprotect_text(value.substr(4), &plain)) return 0;
  std::string result = replace_quoted(text, value, plain);
  edgar_protect::wipe_text(&plain);
  set_pool_text(*pool, result);
  edgar_protect::wipe_text(&result);
  return 0;
}
