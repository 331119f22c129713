// Opens the polygon back end on first use and converts between the layer's
// points and the back end's plain paths.
#include "Platform/win/polygon_clipper.h"

#include <cstdint>
#include <mutex>
#include <string>

#include "Platform/library.h"
#include "Platform/module_path.h"
#include "Platform/win/clip/clipper_calls.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

constexpr const char* BACKEND_FILE = "/libqvxpolyclip.so";

struct loaded_clipper {
  std::once_flag once;
  void* library = nullptr;
  const qvxclip_calls* calls = nullptr;
};

loaded_clipper& state() {
  static auto* s = new loaded_clipper;  // kept to the very end of the process
  return *s;
}

std::string folder_of(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

void* open_beside(const std::string& folder) {
  if (folder.empty()) return nullptr;
  return platform::load_library((folder + BACKEND_FILE).c_str());
}

void load() {
  auto& s = state();
  // Beside the program first; a program linked against the shared base
  // library finds it beside that library.
  s.library = open_beside(platform::program_folder());
  if (!s.library)
    s.library = open_beside(folder_of(platform::module_file_name(reinterpret_cast<const void*>(&simplify_polygon))));
  if (!s.library) return;
  auto entry = reinterpret_cast<qvxclip_entry_function>(platform::library_symbol(s.library, "qvxclip_entry"));
  const qvxclip_calls* calls = entry ? entry() : nullptr;
  if (calls && calls->version == QVXCLIP_VERSION) s.calls = calls;
}

const qvxclip_calls* backend() {
  auto& s = state();
  std::call_once(s.once, load);
  if (!s.calls) SetLastError(126);  // ERROR_MOD_NOT_FOUND
  return s.calls;
}

// The back end's paths of one set, held for the length of a call.
struct plain_paths {
  std::vector<std::vector<int64_t>> points;
  std::vector<qvxclip_path> paths;

  explicit plain_paths(const polygon_set& set) {
    points.reserve(set.size());
    for (const polygon& shape : set) {
      std::vector<int64_t> xy;
      xy.reserve(shape.size() * 2);
      for (const POINT& p : shape) {
        xy.push_back(p.x);
        xy.push_back(p.y);
      }
      points.push_back(std::move(xy));
    }
    for (size_t n = 0; n < set.size(); n++) paths.push_back(qvxclip_path{points[n].data(), set[n].size()});
  }
};

// The result's paths: a polygon set of the layer's points. Coordinates made
// from 32-bit inputs stay within them; one that does not fails the call.
int collect(void* context, const int64_t* xy, size_t count) {
  auto* out = static_cast<polygon_set*>(context);
  try {
    polygon shape;
    shape.reserve(count);
    for (size_t n = 0; n < count; n++) {
      const int64_t x = xy[2 * n], y = xy[2 * n + 1];
      if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return 1;
      shape.push_back(POINT{LONG(x), LONG(y)});
    }
    out->push_back(std::move(shape));
    return 0;
  } catch (...) {
    return 1;
  }
}

}  // namespace

bool simplify_polygon(const polygon& input, int fill_mode, polygon_set* out) {
  const qvxclip_calls* calls = backend();
  if (!calls) return false;
  out->clear();
  plain_paths plain(polygon_set{input});
  if (!calls->simplify(plain.paths[0], fill_mode == ALTERNATE, collect, out)) {
    out->clear();
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

bool combine_polygons(const polygon_set& a, const polygon_set& b, int mode, polygon_set* out) {
  const qvxclip_calls* calls = backend();
  if (!calls) return false;
  const int operation = mode == RGN_AND ? QVXCLIP_AND : mode == RGN_OR ? QVXCLIP_OR : mode == RGN_DIFF ? QVXCLIP_DIFF : QVXCLIP_XOR;
  out->clear();
  plain_paths first(a), second(b);
  if (!calls->combine(first.paths.data(), first.paths.size(), second.paths.data(), second.paths.size(), operation,
                      collect, out)) {
    out->clear();
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

double polygon_double_area(const polygon& points) {
  const size_t count = points.size();
  if (count < 3) return 0;
  double twice = 0;
  for (size_t n = 0, previous = count - 1; n < count; previous = n++)
    twice += double(points[previous].x) * points[n].y - double(points[n].x) * points[previous].y;
  return twice;
}

}  // namespace win::detail
