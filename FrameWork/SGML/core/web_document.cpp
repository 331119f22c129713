// Web documents within the download bounds: the settings read, one bounded
// GET, the body gathered whole, and a document mapped from it under its
// address.
#include "FrameWork/SGML/core/web_document.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"

namespace {

// Turns an http or https address into a mapped document and hands any other name to the ordinary
// file mapping. The request form of map tests the address, fetch gathers the body in a local
// string, and map_string then maps that text under the same request. The limits are read from the
// settings again for each fetch, so no state is held here between calls. A failed fetch comes back
// both as the return value and in the request's result field.
constexpr const char* WEB_SETTINGS_SECTION = "Application Control";
constexpr int WEB_FETCH_BLOCK = 65536;
// An answer that is neither 200 nor an error status: Windows' "the network
// path was not found" in the file codes.
constexpr int WEB_UNUSABLE_REPLY = ERROR_FILE | ERROR_CT_WINDOWS | 53;

}  // namespace

namespace web_document {

// The text must be a number from its first character to its last: "500" gives 500, while "500 MB"
// and a number too large for 64 bits give the fallback.
int64_t setting_number(const char* key, int64_t fallback) {
  char text[64] = {};
  if (ini::get_single_entry(nullptr, WEB_SETTINGS_SECTION, key, text, sizeof text) < 0 || !text[0]) return fallback;
  int64_t value = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, value);
  return error == std::errc() && at == end && value >= 0 ? value : fallback;
}

limits read_limits() {
  limits out;
  out.file_bytes = setting_number("Taxonomy File Limit", out.file_bytes);
  // Capped at 86400 because bounded_get multiplies the seconds by 1000 in 32 bits: 86400000 fits,
  // where 5000000 seconds would wrap.
  out.total_seconds =
      static_cast<uint32_t>(std::min<int64_t>(setting_number("Taxonomy Download Time Limit", out.total_seconds), 86400));
  out.low_speed_bytes =
      static_cast<uint32_t>(std::min<int64_t>(setting_number("Taxonomy Low Speed Limit", out.low_speed_bytes), INT32_MAX));
  out.low_speed_seconds =
      static_cast<uint32_t>(std::min<int64_t>(setting_number("Taxonomy Low Speed Time", out.low_speed_seconds), 86400));
  return out;
}

bool is_web(const char* address) {
  if (address == nullptr) return false;
  char head[9] = {};
  for (int i = 0; i < 8 && address[i]; ++i) {
    const char c = address[i];
    head[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return std::strncmp(head, "http://", 7) == 0 || std::strncmp(head, "https://", 8) == 0;
}

int bounded_get(const char* address, const limits& bounds, const char* headers, http* client) {
  auto parts = std::make_unique<uri_components_s>();
  int result = file::get_uri_components(address, parts.get());
  if (result < 0) return result;
  if ((result = client->connect(parts.get(), nullptr)) < 0) return result;
  client->set_transfer_limits(bounds.file_bytes, bounds.total_seconds * 1000u, bounds.low_speed_bytes,
                              bounds.low_speed_seconds);
  const char* query = parts->query[0] ? parts->query : nullptr;
  return client->get(parts->path, query, nullptr, headers);
}

int fetch(const char* address, std::string* body) {
  body->clear();
  http client;
  int result = bounded_get(address, read_limits(), nullptr, &client);
  if (result < 0) return result;
  if (client.status != 200) {
    const int code = http::status_to_windows_error(client.status);
    // A status the conversion has no error for still fails here, so a caller never takes an answer
    // other than 200 for an empty document.
    return code < 0 ? code : WEB_UNUSABLE_REPLY;
  }
  std::vector<char> block(WEB_FETCH_BLOCK);
  for (;;) {
    int count = WEB_FETCH_BLOCK;
    const int read = client.read(block.data(), &count);
    // Tested ahead of the failure branch, which would throw away the finished body.
    if (read == ERROR_EOD) break;
    if (read < 0) {
      body->clear();
      return read;
    }
    body->append(block.data(), static_cast<size_t>(count));
  }
  return 0;
}

int map(mapped_data* document, md_map_control_s* request) {
  if (document == nullptr || request == nullptr) return ERROR_PARAMETER;
  // A name with no terminator inside its array goes to map_file, because fetch needs a terminated
  // string.
  if (std::memchr(request->file_name, 0, sizeof request->file_name) == nullptr || !is_web(request->file_name))
    return document->map_file(request);
  std::string body;
  if (const int result = fetch(request->file_name, &body); result < 0) {
    request->result = result;
    return result;
  }
  return document->map_string(body.c_str(), nullptr, request);
}

int map(mapped_data* document, const char* file, uint64_t map_flags) {
  if (document == nullptr || file == nullptr) return ERROR_PARAMETER;
  if (!is_web(file)) return document->map_file(file, map_flags);
  auto request = std::make_unique<md_map_control_s>();
  // A name too long for the array is refused, since a shortened address would ask for another
  // document.
  if (std::snprintf(request->file_name, sizeof request->file_name, "%s", file) >=
      static_cast<int>(sizeof request->file_name))
    return ERROR_PARAMETER;
  request->map_flags = map_flags;
  return map(document, request.get());
}

}  // namespace web_document
