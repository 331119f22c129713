// Documents the SGML and XBRL readers take from the web: one GET within the
// bounds of the "Application Control" settings (the size of one file, the
// time of the whole download, a lowest speed), the body whole or nothing.
// A web page, feed, message or filing is outside data: a hostile server may
// answer without end or a byte at a time.
#pragma once
#include <cstdint>
#include <string>

class http;
class mapped_data;
struct md_map_control_s;

namespace web_document {

// The bounds of one download (the taxonomy's downloads share them).
struct limits {
  int64_t file_bytes = int64_t(64) << 20;  // "Taxonomy File Limit"
  uint32_t total_seconds = 120;            // "Taxonomy Download Time Limit"
  uint32_t low_speed_bytes = 1024;         // "Taxonomy Low Speed Limit" (bytes a second)
  uint32_t low_speed_seconds = 30;         // "Taxonomy Low Speed Time"
};
limits read_limits();

// A whole number of the settings' "Application Control" section; the
// fallback when it is absent, negative or not a number.
int64_t setting_number(const char* key, int64_t fallback);

// True for an address with the scheme "http:" or "https:" (in any case)
// followed by "//".
bool is_web(const char* address);

// One GET of the address on `client` within the bounds, with any extra
// request header lines; the caller reads the status and the body.
int bounded_get(const char* address, const limits& bounds, const char* headers, http* client);

// The whole body of a web document in *body. 0, or the refusal or failure:
// Windows' "file too large" past the size, the time-out past the deadline
// or below the lowest speed, the status's error for an answer other than 200.
int fetch(const char* address, std::string* body);

// Maps the document of request->file_name: a web address fetched by fetch
// (the document stands for its address; a failure is also the request's
// result), anything else mapped from its file as map_file does.
int map(mapped_data* document, md_map_control_s* request);
int map(mapped_data* document, const char* file, uint64_t map_flags);

}  // namespace web_document
