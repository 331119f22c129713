// The polygon back end: Clipper's simplification and boolean operations
// behind the plain calls of clipper_calls.h. No exception leaves the module.
#include <clipper.hpp>

#include "Platform/win/clip/clipper_calls.h"

namespace {

ClipperLib::Path to_path(const qvxclip_path& input) {
  ClipperLib::Path path;
  path.reserve(input.points);
  for (size_t n = 0; n < input.points; n++) path.emplace_back(input.xy[2 * n], input.xy[2 * n + 1]);
  return path;
}

ClipperLib::Paths to_paths(const qvxclip_path* paths, size_t count) {
  ClipperLib::Paths out;
  out.reserve(count);
  for (size_t n = 0; n < count; n++) out.push_back(to_path(paths[n]));
  return out;
}

int deliver(const ClipperLib::Paths& paths, qvxclip_sink sink, void* context) {
  std::vector<int64_t> xy;
  for (const ClipperLib::Path& path : paths) {
    xy.clear();
    for (const ClipperLib::IntPoint& p : path) {
      xy.push_back(p.X);
      xy.push_back(p.Y);
    }
    if (sink(context, xy.data(), path.size()) != 0) return 0;
  }
  return 1;
}

int simplify(qvxclip_path input, int even_odd, qvxclip_sink sink, void* context) {
  try {
    ClipperLib::Paths simple;
    ClipperLib::SimplifyPolygon(to_path(input), simple, even_odd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero);
    return deliver(simple, sink, context);
  } catch (...) {
    return 0;
  }
}

int combine(const qvxclip_path* a, size_t a_count, const qvxclip_path* b, size_t b_count, int operation,
            qvxclip_sink sink, void* context) {
  ClipperLib::ClipType type;
  switch (operation) {
    case QVXCLIP_AND: type = ClipperLib::ctIntersection; break;
    case QVXCLIP_OR: type = ClipperLib::ctUnion; break;
    case QVXCLIP_DIFF: type = ClipperLib::ctDifference; break;
    case QVXCLIP_XOR: type = ClipperLib::ctXor; break;
    default: return 0;
  }
  try {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(to_paths(a, a_count), ClipperLib::ptSubject, true);
    clipper.AddPaths(to_paths(b, b_count), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    if (!clipper.Execute(type, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return 0;
    return deliver(result, sink, context);
  } catch (...) {
    return 0;
  }
}

const qvxclip_calls calls{QVXCLIP_VERSION, simplify, combine};

}  // namespace

extern "C" __attribute__((visibility("default"))) const qvxclip_calls* qvxclip_entry(void) { return &calls; }
