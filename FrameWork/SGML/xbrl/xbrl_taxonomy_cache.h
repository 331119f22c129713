// The taxonomy cache's downloads and upkeep: a web file fetched within the
// settings' bounds (size, time, speed) and put in place whole or not at all,
// its validators kept beside it for revalidation, and the cache as a whole
// held to its size by dropping the files used longest ago.
#pragma once
#include <cstdint>
#include <string>

class mapped_data;

namespace xm_cache {

// The bounds, from the "Application Control" section of the settings.
struct limits {
  int64_t file_bytes = int64_t(64) << 20;     // "Taxonomy File Limit"
  uint32_t total_seconds = 120;              // "Taxonomy Download Time Limit"
  uint32_t low_speed_bytes = 1024;           // "Taxonomy Low Speed Limit" (bytes a second)
  uint32_t low_speed_seconds = 30;           // "Taxonomy Low Speed Time"
  int64_t cache_bytes = int64_t(1) << 30;    // "Taxonomy Cache Limit"; 0: none
  bool revalidate = false;                   // "Taxonomy Cache Revalidate"
};
limits read_limits();

// The name beside a cached file that holds its validators. A cached name
// never holds '#' (the fragment is not part of it), so this one is free.
std::string validators_name(const std::string& path);

// Makes the cache file `path` (below the cache folder `root`) hold the web
// file `address`: fetched when missing, or revalidated when the settings ask
// (a failing revalidation keeps the copy); then marked as used and the cache
// kept within its bound. 0, or the fetch's error with nothing left behind.
int provide(const char* address, const std::string& path, const std::string& root);

// One GET of a web document (an instance named by its address) within the
// bounds above, its whole body in *body. 0, or the refusal or failure:
// Windows' "file too large" past the size, the time-out past the deadline
// or below the lowest speed.
int fetch_document(const char* address, std::string* body);

// Maps the document the XBRL loaders read: a web address fetched by
// fetch_document (the document stands for its address), anything else
// mapped from its file with the flags. 0, or the failure.
int map_document(const char* file, uint64_t map_flags, mapped_data* document);

}  // namespace xm_cache
