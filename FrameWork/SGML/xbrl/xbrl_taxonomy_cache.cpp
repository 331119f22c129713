// The taxonomy cache's downloads and upkeep. A file is fetched into a save
// of its own (a temporary name in its folder, renamed into place when the
// whole body has come), so a refused, cut or failed download leaves nothing
// in the cache. A cached file's modified time is its last use: the cache is
// held to its size by removing the files used longest ago.
#include "FrameWork/SGML/xbrl/xbrl_taxonomy_cache.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/http.h"

namespace fs = std::filesystem;

namespace {

constexpr int FETCH_BLOCK = 65536;
// A reply the cache cannot use (no body, or a status that is not 200 or
// 304): Windows' "the network path was not found" in the file codes.
constexpr int UNUSABLE_REPLY = ERROR_FILE | ERROR_CT_WINDOWS | 53;

struct validators {
  std::string etag, last_modified;
};

validators read_validators(const std::string& path) {
  validators out;
  std::string text;
  {
    std::ifstream in(xm_cache::validators_name(path), std::ios::binary);
    char block[2048];
    in.read(block, sizeof block);
    text.assign(block, static_cast<size_t>(in.gcount()));
  }
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.compare(0, 6, "ETag: ") == 0) out.etag = line.substr(6);
    if (line.compare(0, 15, "Last-Modified: ") == 0) out.last_modified = line.substr(15);
    at = end + 1;
  }
  return out;
}

// A header value kept only when it cannot break a request line.
std::string safe_value(const std::string& value) {
  if (value.size() > 1024 || value.find_first_of("\r\n") != std::string::npos) return std::string();
  return value;
}

int write_validators(const std::string& path, const validators& kept) {
  const std::string name = xm_cache::validators_name(path);
  if (kept.etag.empty() && kept.last_modified.empty()) {
    std::error_code ignored;
    fs::remove(name, ignored);
    return 0;
  }
  std::string text;
  if (!kept.etag.empty()) text += "ETag: " + kept.etag + "\n";
  if (!kept.last_modified.empty()) text += "Last-Modified: " + kept.last_modified + "\n";
  int result = 0;
  HANDLE handle = file::create(name.c_str(), file::FO_WRITE, &result);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  return file::finish(handle, file::write(handle, text.data(), static_cast<int>(text.size())));
}

std::string header_of(http& client, const char* name) {
  char value[1100] = {};
  if (client.read_header(name, value, sizeof value) < 0) return std::string();
  return safe_value(value);
}

// One GET of the address into the save of `path`. *not_modified tells a 304
// answer to a conditional request (nothing written then).
int fetch(const char* address, const std::string& path, const xm_cache::limits& bounds, const validators* known,
          bool* not_modified) {
  *not_modified = false;
  std::string conditions;
  if (known && !known->etag.empty()) conditions += "If-None-Match: " + known->etag + "\r\n";
  if (known && !known->last_modified.empty()) conditions += "If-Modified-Since: " + known->last_modified + "\r\n";
  http client;
  int result = web_document::bounded_get(address, bounds, conditions.empty() ? nullptr : conditions.c_str(), &client);
  if (result < 0) return result;
  if (known && client.status == 304) {
    *not_modified = true;
    return 0;
  }
  if (client.status != 200) {
    const int code = http::status_to_windows_error(client.status);
    return code < 0 ? code : UNUSABLE_REPLY;
  }
  const validators received{header_of(client, "ETag"), header_of(client, "Last-Modified")};
  HANDLE handle = file::create(path.c_str(), file::FO_WRITE, &result);
  if (handle == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  std::vector<char> block(FETCH_BLOCK);
  int outcome = 0;
  for (;;) {
    int count = FETCH_BLOCK;
    const int read = client.read(block.data(), &count);
    if (read == ERROR_EOD) break;
    if (read < 0) {
      outcome = read;
      break;
    }
    if ((outcome = file::write(handle, block.data(), count)) < 0) break;
  }
  // The body is the whole body or nothing: a failed read drops the save.
  if ((result = file::finish(handle, outcome)) < 0) return result;
  return write_validators(path, received);
}

// Removes the files used longest ago until the cache holds at most
// `bound` bytes; `kept` (the file just provided) stays.
void hold_to_bound(const std::string& root, int64_t bound, const std::string& kept) {
  if (bound <= 0) return;
  struct entry {
    fs::file_time_type used;
    std::string name;
    int64_t size;
  };
  std::vector<entry> files;
  int64_t total = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    const std::string name = it->path().string();
    const int64_t size = static_cast<int64_t>(it->file_size(error));
    if (error) break;
    total += size;
    if (name.size() > 11 && name.compare(name.size() - 11, 11, "#validators") == 0) continue;
    files.push_back({it->last_write_time(error), name, size});
  }
  if (total <= bound) return;
  std::sort(files.begin(), files.end(), [](const entry& a, const entry& b) { return a.used < b.used; });
  for (const entry& one : files) {
    if (total <= bound) break;
    if (one.name == kept) continue;
    std::error_code ignored;
    if (!fs::remove(one.name, ignored)) continue;
    total -= one.size;
    const std::string side = xm_cache::validators_name(one.name);
    const auto side_size = fs::file_size(side, ignored);
    if (!ignored && fs::remove(side, ignored)) total -= static_cast<int64_t>(side_size);
  }
}

}  // namespace

namespace xm_cache {

limits read_limits() {
  limits out;
  static_cast<web_document::limits&>(out) = web_document::read_limits();
  out.cache_bytes = web_document::setting_number("Taxonomy Cache Limit", out.cache_bytes);
  out.revalidate = web_document::setting_number("Taxonomy Cache Revalidate", 0) != 0;
  return out;
}

std::string validators_name(const std::string& path) { return path + "#validators"; }

int provide(const char* address, const std::string& path, const std::string& root) {
  const limits bounds = read_limits();
  std::error_code error;
  const bool present = fs::is_regular_file(path, error);
  bool fetched = false;
  if (!present || bounds.revalidate) {
    const validators known = present ? read_validators(path) : validators{};
    bool not_modified = false;
    const int result = fetch(address, path, bounds, present ? &known : nullptr, &not_modified);
    // Offline, or a server that fails now: the copy at hand still serves.
    if (result < 0 && !present) return result;
    fetched = result >= 0 && !not_modified;
  }
  // Its modified time is its last use.
  fs::last_write_time(path, fs::file_time_type::clock::now(), error);
  // Only a download makes the cache grow.
  if (fetched) hold_to_bound(root, bounds.cache_bytes, path);
  return 0;
}

}  // namespace xm_cache
