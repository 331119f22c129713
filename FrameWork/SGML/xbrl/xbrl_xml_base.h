// The base a taxonomy document's relative locations resolve against: the
// document's folder, changed by each xml:base on the way to the element that
// holds the location (XML Base). Only the folder is kept; the web rule is
// applied afterwards to the resolved location, so a base cannot lead a web
// document to local files.
#pragma once
#include <cstring>
#include <string>

#include "FrameWork/Support/core/xml_mini_parse.h"

namespace xm_xml_base {

// The current tag's xml:base, or null.
inline const char* attribute(const xml_mini_parse& p) {
  for (int i = 0; i < p.attribute_count(); ++i)
    if (p.attribute(i).name && std::strcmp(p.attribute(i).name, "xml:base") == 0) return p.attribute(i).value;
  return nullptr;
}

// Where the path of a location starts: after "scheme://authority", after a
// drive letter, or at the start.
inline size_t path_start(const std::string& location) {
  const size_t scheme = location.find("://");
  if (scheme != std::string::npos && location.find_first_of("/?#") > scheme) {
    const size_t path = location.find('/', scheme + 3);
    return path == std::string::npos ? location.size() : path;
  }
  if (location.size() >= 2 && location[1] == ':') return 2;
  return 0;
}

// "." and ".." segments removed from the path part; ".." never climbs
// above the path's root.
inline std::string without_dot_segments(const std::string& location) {
  const size_t start = path_start(location);
  std::string out = location.substr(0, start);
  const std::string path = location.substr(start);
  const bool rooted = !path.empty() && path[0] == '/';
  std::string kept;  // segments, each followed by '/'
  size_t at = rooted ? 1 : 0;
  int climbs = 0;  // leading ".." of a relative path, kept as written
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    const bool last = end == std::string::npos;
    if (last) end = path.size();
    const std::string segment = path.substr(at, end - at);
    if (segment == ".") {
    } else if (segment == "..") {
      if (!kept.empty() && kept.size() > static_cast<size_t>(climbs) * 3) {
        const size_t cut = kept.rfind('/', kept.size() - 2);
        kept.resize(cut == std::string::npos ? 0 : cut + 1);
      } else if (!rooted) {
        kept += "../";
        ++climbs;
      }
    } else if (!last || !segment.empty()) {
      kept += segment;
      if (!last) kept += '/';
    }
    if (last) break;
    at = end + 1;
  }
  if (rooted) out += '/';
  return out + kept;
}

// True for a location that does not lean on a folder: a scheme, a rooted
// path or a drive letter.
inline bool is_absolute(const std::string& location) {
  if (location.empty()) return false;
  if (location[0] == '/' || location[0] == '\\') return true;
  if (location.size() >= 2 && location[1] == ':') return true;
  const size_t colon = location.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char c = location[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
  }
  return location.find('/') == std::string::npos || location.find('/') > colon;
}

// The folder `xml_base` makes of `folder` (a folder location, with or
// without its final '/'). A base names a document: "./base/" is the folder
// base, "./base" the folder itself. With a base the result ends in '/';
// without one the folder is kept as it is.
inline std::string folder_with_base(const std::string& folder, const char* xml_base) {
  if (xml_base == nullptr || xml_base[0] == 0) return folder;
  std::string here = folder;
  for (char& c : here)
    if (c == '\\') c = '/';
  if (!here.empty() && here.back() != '/') here += '/';
  std::string base = xml_base;
  for (char& c : base)
    if (c == '\\') c = '/';
  const size_t fragment = base.find_first_of("?#");
  if (fragment != std::string::npos) base.resize(fragment);
  std::string joined;
  if (base.size() > 1 && base[0] == '/' && base[1] == '/') {
    // A network-path base takes the folder's scheme.
    const size_t scheme = here.find("://");
    joined = scheme == std::string::npos ? base : here.substr(0, scheme + 1) + base;
  } else if (is_absolute(base)) {
    joined = base;
  } else {
    joined = here + base;
  }
  if (path_start(joined) == joined.size() && joined.find("://") != std::string::npos) joined += '/';
  const size_t slash = joined.rfind('/');
  joined.resize(slash == std::string::npos ? 0 : slash + 1);
  return without_dot_segments(joined);
}

}  // namespace xm_xml_base
