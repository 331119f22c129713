// The taxonomy cache's downloads and upkeep: a web file fetched within the
// settings' bounds (size, time, speed) and put in place whole or not at all,
// its validators kept beside it for revalidation, and the cache as a whole
// held to its size by dropping the files used longest ago.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/SGML/core/web_document.h"

namespace xm_cache {

// The bounds, from the "Application Control" section of the settings: those
// of every web document's download, and the cache's own.
struct limits : web_document::limits {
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

}  // namespace xm_cache
