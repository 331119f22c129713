// Look-ups in the generated composition and accent tables.
#include "FrameWork/Support/strings/unicode_composition.h"

#include <algorithm>

namespace unicode {

// The binary search needs the compositions sorted by base and then by mark, in the order the
// comparison below uses; an entry out of order may not be found.
char16_t compose_pair(char16_t base, char16_t mark) {
  const tables::composition_s* first = tables::compositions;
  const tables::composition_s* last = first + tables::composition_count;
  const auto* found = std::lower_bound(first, last, tables::composition_s{base, mark, 0},
                                       [](const tables::composition_s& a, const tables::composition_s& b) {
                                         return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                                       });
  // The search stops at the first entry not below the pair, which for a missing pair is a
  // different entry or the end, so both fields are compared.
  return found != last && found->base == base && found->mark == mark ? found->composed : 0;
}

char16_t accent_mark(char16_t unit) {
  if (unit >= 0x0300 && unit <= 0x036F) return unit;
  const tables::accent_mark_s* first = tables::accent_marks;
  const tables::accent_mark_s* last = first + tables::accent_mark_count;
  // This table must stay sorted by accent for the same reason.
  const auto* found = std::lower_bound(first, last, unit,
                                       [](const tables::accent_mark_s& a, char16_t u) { return a.accent < u; });
  return found != last && found->accent == unit ? found->mark : 0;
}

}  // namespace unicode
