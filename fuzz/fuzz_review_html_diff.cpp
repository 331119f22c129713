// Fuzzes html_diff: the first byte picks the option words, the rest is cut
// at its first NUL into a base and a revised document. The comparison and
// every output mode must finish; the edit script must fit the word counts,
// its operations must lie inside both word lists in order, and comparing
// the other way round must find the same distance.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FrameWork/Review/diff/html_diff.h"

namespace {

void set_options(html_diff& diff, uint8_t bits) {
  diff.quiet = 1;
  diff.detect_case_changes = bits & 1;
  diff.detect_spacing_changes = (bits >> 1) & 1;
  diff.compare_entities = (bits >> 2) & 1;
  diff.compare_tags = (bits >> 3) & 1;
  diff.compare_style = (bits >> 4) & 1;
  diff.structure_mode = (bits >> 5) & 1;
  diff.line_mode = (bits >> 6) & 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t bits = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = rest.find('\0');
  const std::string base = rest.substr(0, cut);
  const std::string revised = cut == std::string::npos ? std::string() : rest.substr(cut + 1);

  html_diff diff;
  set_options(diff, bits);
  if (diff.build_differences(base.c_str(), revised.c_str()) < 0) return 0;
  const int n = static_cast<int>(diff.base_words().size());
  const int m = static_cast<int>(diff.revised_words().size());
  const int d = diff.distance();
  if (d < (n > m ? n - m : m - n) || d > n + m || ((n + m - d) & 1)) std::abort();
  int bs = 0, rs = 0;
  for (const html_diff_operation_s& op : diff.operations()) {
    if (op.bs < bs || op.rs < rs || op.be < op.bs || op.re < op.rs || op.be > n || op.re > m) std::abort();
    bs = op.be;
    rs = op.re;
  }
  std::string out;
  for (int mode = 0; mode <= 4; mode++) diff.create_output(mode, &out);

  html_diff reverse;
  set_options(reverse, bits);
  if (reverse.build_differences(revised.c_str(), base.c_str()) < 0) return 0;
  if (reverse.distance() != d) std::abort();
  return 0;
}
