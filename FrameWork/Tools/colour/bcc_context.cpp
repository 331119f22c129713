// The context slot table of bg_color_code: lookups, the insert point, the
// update for one dirty item and the dump. The scanners that fill the table
// are in bcc_scanners.cpp.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/colour/bg_color_code.h"

namespace {

bool slot_used(const bcc_slot_s& s) { return s.flags != 0; }

// Whether (line, position) lies inside the slot.
bool slot_contains(const bcc_slot_s& s, int line, int position) {
  if (!slot_used(s) || (s.flags & BCC_STATE_MASK) == BCC_CLOSE_ONLY) return false;
  if (line < s.start_line || line > s.end_line) return false;
  if (line == s.start_line) return position >= s.start_position || (line == s.end_line && position <= s.end_position);
  if (line == s.end_line) return position <= s.end_position;
  return true;
}

// The index of the first used slot that starts at or after the line, or
// the table's size: a binary search, since the used slots lie in order of
// start line; empty slots between them are passed over.
size_t first_used_from(const std::vector<bcc_slot_s>& slots, int line) {
  size_t lo = 0, hi = slots.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    size_t used = mid;
    while (used < hi && !slot_used(slots[used])) ++used;
    if (used == hi || slots[used].start_line >= line)
      hi = mid;
    else
      lo = used + 1;
  }
  while (lo < slots.size() && !slot_used(slots[lo])) ++lo;
  return lo;
}

// Removes the empty slots and points the request's lists at the slots'
// new places.
void close_up(std::vector<bcc_slot_s>& slots, bcc_upcontext_s* request) {
  std::vector<int32_t> moved_to(slots.size(), -1);
  size_t kept = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slot_used(slots[i])) continue;
    moved_to[i] = static_cast<int32_t>(kept);
    slots[kept++] = slots[i];
  }
  slots.resize(kept);
  auto remap = [&](int32_t* list, int count) {
    for (int k = 0; k < count; ++k) list[k] = moved_to[static_cast<size_t>(list[k])];
  };
  remap(request->list_a, request->count_a);
  remap(request->list_b, request->count_b);
  remap(request->list_c, request->count_c);
}

// Lists or empties the slots that a widened rescan of lines lo to hi meets,
// as the edit's own slots are: the rescan finds them again.
void reclassify(std::vector<bcc_slot_s>& slots, bcc_upcontext_s* request, int lo, int hi) {
  // A context that ends inside and now starts inside too is one the rescan
  // finds again from its opening.
  for (int k = 0; k < request->count_b;) {
    bcc_slot_s& s = slots[static_cast<size_t>(request->list_b[k])];
    if (s.start_line < lo || s.start_line > hi) {
      ++k;
      continue;
    }
    s = bcc_slot_s{};
    request->list_b[k] = request->list_b[--request->count_b];
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    bcc_slot_s& s = slots[i];
    if (!slot_used(s) || (s.flags & BCC_INVALID)) continue;
    const int index = static_cast<int>(i);
    const bool starts_inside = s.start_line >= lo && s.start_line <= hi;
    const bool ends_inside = s.end_line >= lo && s.end_line <= hi;
    if (!starts_inside && !ends_inside) continue;  // before, after, or still spanning
    // A spanning context the widening reached leaves list C.
    for (int k = 0; k < request->count_c; ++k) {
      if (request->list_c[k] != index) continue;
      request->list_c[k] = request->list_c[--request->count_c];
      break;
    }
    if ((s.flags & BCC_HIDES_MARKUP) || (starts_inside && ends_inside)) {
      s = bcc_slot_s{};
    } else if (starts_inside) {
      if (request->count_a == 5) {
        s = bcc_slot_s{};
      } else {
        s.flags |= BCC_INVALID;
        request->list_a[request->count_a++] = index;
      }
    } else if (request->count_b == 5) {
      s = bcc_slot_s{};
    } else {
      s.flags |= BCC_INVALID;
      request->list_b[request->count_b++] = index;
    }
  }
}

// Adds one to the listed indexes in [from, to): the slots moved up.
void shift_list(int32_t* list, int count, int from, int to) {
  for (int k = 0; k < count; ++k)
    if (list[k] >= from && list[k] < to) ++list[k];
}

}  // namespace

bg_color_code::bg_color_code(mapped_data* document) : document(document) {
  static const uint32_t defaults[BCC_ROLE_COUNT] = {0x00800000, 0x02000000, 0x08000000, 0x09000000, 0x04000000,
                                                    0x05000000, 0x02000000, 0x01000000, 0x0C000000, 0x0B000000,
                                                    0x0E000000, 0x0D000000, 0x0F000000, 0x0A000000};
  std::copy(std::begin(defaults), std::end(defaults), colour_table);
}

int bg_color_code::scanner_kind() const {
  if (document == nullptr) return 0;
  switch (document->file_type) {
    case FT_ANSI:
      return edgar_features ? 'E' : 0;
    case FT_HTML: case FT_XML: case FT_XSD: case FT_RSS: case FT_XBRL: case FT_XFR:
    case FT_XML_SECTION_16: case FT_XDS: case FT_XDT: case FT_PHP: case FT_ERB:
      return 'M';
    case FT_C: case FT_C_PLUSPLUS: case FT_C_HEADER: case FT_C_SHARP: case FT_JAVA:
    case FT_JAVASCRIPT: case FT_RESOURCE_SCRIPT: case FT_CADREL:
      return 'C';
    default:
      return 0;
  }
}

int bg_color_code::eda_get_context(int line, int position, int* first) const {
  if (first) *first = -1;
  int flags = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    const bcc_slot_s& s = slots[i];
    if (!slot_used(s)) continue;
    if (s.start_line > line) break;
    if (first && *first < 0 && line <= s.end_line) *first = static_cast<int>(i);
    if (slot_contains(s, line, position)) flags |= s.flags;
  }
  return flags;
}

int bg_color_code::eda_size_context(md_dirty_area_s* area) const {
  for (const bcc_slot_s& s : slots) {
    if (!slot_used(s) || !(s.flags & BCC_HIDES_MARKUP)) continue;
    if (s.start_line > area->first_line || s.end_line < area->first_line) continue;
    area->first_line = s.start_line;
    area->last_line = std::max<int32_t>(area->last_line, int32_t{s.end_line});
  }
  return 0;
}

int bg_color_code::eda_find_last_slot() {
  int last_used = -1;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slot_used(slots[i])) last_used = static_cast<int>(i);
  if (last_used + 1 < static_cast<int>(slots.size())) return last_used + 1;
  slots.push_back(bcc_slot_s{});
  return static_cast<int>(slots.size()) - 1;
}

int bg_color_code::eda_insert_slot(int index) {
  if (index < 0 || index > static_cast<int>(slots.size())) return ERROR_PARAMETER;
  size_t empty = static_cast<size_t>(index);
  while (empty < slots.size() && slot_used(slots[empty])) ++empty;
  try {
    if (empty == slots.size()) slots.push_back(bcc_slot_s{});
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  std::move_backward(slots.begin() + index, slots.begin() + static_cast<long>(empty),
                     slots.begin() + static_cast<long>(empty) + 1);
  slots[static_cast<size_t>(index)] = bcc_slot_s{};
  return static_cast<int>(empty);  // the slots in [index, empty) moved up by one
}

int bg_color_code::eda_find_insert_point(int line, bcc_upcontext_s* request) {
  // The first used slot that starts after the line, and the last used one
  // before it; an empty slot between them is taken over without moving
  // anything. Invalid slots are not taken: they still wait for the end of
  // the scan, which turns them into the closings that they held.
  const int count = static_cast<int>(slots.size());
  const int after = static_cast<int>(first_used_from(slots, line + 1));
  int before = after - 1;
  while (before >= 0 && !slot_used(slots[static_cast<size_t>(before)])) --before;
  if (before + 1 < after) return before + 1;
  if (after == count) return eda_find_last_slot();
  const int moved_to = eda_insert_slot(after);
  if (moved_to < 0) return moved_to;
  if (request) {
    shift_list(request->list_a, request->count_a, after, moved_to);
    shift_list(request->list_b, request->count_b, after, moved_to);
    shift_list(request->list_c, request->count_c, after, moved_to);
  }
  return after;
}

int bg_color_code::eda_find_open_context(int line, uint16_t types) const {
  const size_t first = first_used_from(slots, line);
  if (first == slots.size()) return ERROR_EOD;
  const int from = static_cast<int>(first);
  for (int i = from - 1; i >= 1; --i) {
    const bcc_slot_s& s = slots[static_cast<size_t>(i)];
    if (!slot_used(s) || (s.flags & BCC_INVALID) || !(s.flags & types & BCC_TYPE_MASK)) continue;
    const int state = s.flags & BCC_STATE_MASK;
    if (state == BCC_OPEN_ONLY) return i;
    if (state == BCC_REGION) return ERROR_EOD;
  }
  return ERROR_EOD;
}

int bg_color_code::eda_find_close_context(int line, uint16_t types) const {
  size_t i = first_used_from(slots, line);
  while (i < slots.size() && (!slot_used(slots[i]) || (slots[i].flags & BCC_INVALID))) ++i;
  for (; i < slots.size(); ++i) {
    const bcc_slot_s& s = slots[i];
    if (!slot_used(s) || (s.flags & BCC_INVALID) || !(s.flags & types & BCC_TYPE_MASK)) continue;
    const int state = s.flags & BCC_STATE_MASK;
    if (state == BCC_CLOSE_ONLY) return static_cast<int>(i);
    if (state == BCC_REGION) return s.start_line > line ? static_cast<int>(i) : ERROR_EOD;
  }
  return ERROR_EOD;
}

int bg_color_code::update_eda(bcc_upcontext_s* request) {
  switch (scanner_kind()) {
    case 'E':
      return update_eda_edgar(request);
    case 'C':
      return update_eda_c_like(request, 0);
    case 'M':
      return update_eda_sgml(request);
    default:
      return 0;
  }
}

int bg_color_code::create_eda() {
  slots.clear();
  const int lines = document != nullptr ? bcc_total_lines(document) : 0;
  if (lines == 0) return 0;
  bcc_upcontext_s request{};
  request.first_line = 0;
  request.last_line = lines - 1;
  request.last_position = -1;
  const int r = update_eda(&request);
  return r < 0 ? r : 0;
}

int bg_color_code::eda_update_context(md_dirty_area_s* area) {
  // Step 1: already current for this change.
  if (static_cast<int32_t>(static_cast<uint32_t>(context_serial) - area->change_number) >= 0) {
    eda_size_context(area);
    return 0;
  }
  // Step 2: the request over the item's lines. The item's lines are counted
  // after the edit; the same lines before it ended `delta` lines earlier.
  bcc_upcontext_s request{};
  request.first_line = area->first_line;
  request.last_line = area->last_line;
  request.last_position = -1;
  const int delta = static_cast<int>(area->lines_after) - static_cast<int>(area->lines_before);
  const int first = area->first_line;
  const int old_last = std::max(first, area->last_line - delta);

  // Step 3: move, invalidate, list or drop every slot the edit touched.
  for (size_t i = 0; i < slots.size(); ++i) {
    bcc_slot_s& s = slots[i];
    if (!slot_used(s)) continue;
    const bool starts_inside = s.start_line >= first && s.start_line <= old_last;
    const bool ends_inside = s.end_line >= first && s.end_line <= old_last;
    const bool spans = s.start_line < first && s.end_line > old_last;
    if (s.start_line > old_last) s.start_line += delta;
    if (s.end_line > old_last) s.end_line += delta;
    // Lines the edit deleted: their slots hold the range's last line, so
    // that the table stays in order of start line while they wait.
    if (starts_inside) s.start_line = std::min<int32_t>(int32_t{s.start_line}, area->last_line);
    if (ends_inside) s.end_line = std::min<int32_t>(int32_t{s.end_line}, area->last_line);
    if (!starts_inside && !ends_inside && !spans) continue;
    if (s.flags & BCC_HIDES_MARKUP) {
      if (s.start_line < request.first_line ||
          (s.start_line == request.first_line && s.start_position < request.first_position)) {
        request.first_line = s.start_line;
        request.first_position = s.start_position;
      }
      if (s.end_line > request.last_line) {
        request.last_line = s.end_line;
        request.last_position = -1;
      }
      s = bcc_slot_s{};
      continue;
    }
    const int index = static_cast<int>(i);
    if (starts_inside) {
      if (ends_inside || request.count_a == 5) {
        s = bcc_slot_s{};
      } else {
        s.flags |= BCC_INVALID;
        request.list_a[request.count_a++] = index;
      }
    } else if (ends_inside) {
      if (request.count_b == 5) {
        s = bcc_slot_s{};
      } else {
        s.flags |= BCC_INVALID;
        request.list_b[request.count_b++] = index;
      }
    } else if (request.count_c < 5) {
      request.list_c[request.count_c++] = index;
    }
  }
  // A context that hides markup widened the request over lines the edit
  // did not touch: the slots there are rescanned too, as if the edit had
  // covered them (else the rescan would store them a second time). The
  // widening runs on through every context that hides markup and meets the
  // range (a comment ending on the line where the next one starts); one
  // sweep over those contexts, in their order of start line, finds its end.
  if (request.first_line < first || request.last_line > area->last_line) {
    // The contexts as line ranges, the request among them at its place;
    // the run of ranges that meet, one after the other, and holds the
    // request is the range to rescan.
    std::vector<std::pair<int, int>> ranges;
    for (const bcc_slot_s& s : slots)
      if (slot_used(s) && (s.flags & BCC_HIDES_MARKUP) && !(s.flags & BCC_INVALID))
        ranges.emplace_back(int{s.start_line}, int{s.end_line});
    const std::pair<int, int> asked{request.first_line, request.last_line};
    const auto place = std::lower_bound(ranges.begin(), ranges.end(), asked,
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t asked_at = static_cast<size_t>(place - ranges.begin());
    ranges.insert(place, asked);
    int lo = 0, hi = -1;
    bool holds = false;
    for (size_t k = 0; k < ranges.size(); ++k) {
      if (k == 0 || ranges[k].first > hi) {
        if (holds) break;
        lo = ranges[k].first;
        hi = ranges[k].second;
      } else {
        hi = std::max(hi, ranges[k].second);
      }
      holds = holds || k == asked_at;
    }
    const bool grew = lo < first || hi > area->last_line;
    if (grew) {
      request.first_line = lo;
      request.last_line = hi;
      request.last_position = -1;
      reclassify(slots, &request, lo, hi);
    }
  }
  // The scanners read whole lines. The slots the edit emptied are closed
  // up, so that the rescan's inserts find their places at once.
  request.first_position = 0;
  close_up(slots, &request);

  // Step 4: the rescan.
  if (const int r = update_eda(&request); r < 0) return r;

  // Step 5: a context whose end the edit took stays open, provisionally.
  const int last_document_line = std::max(0, bcc_total_lines(document) - 1);
  for (int k = 0; k < request.count_b; ++k) {
    bcc_slot_s& s = slots[static_cast<size_t>(request.list_b[k])];
    if (!(s.flags & BCC_INVALID)) continue;
    s.flags = static_cast<uint16_t>((s.flags & BCC_TYPE_MASK) | BCC_OPEN_ONLY);
    s.end_line = std::min(s.start_line + BCC_OPEN_ONLY_LINES, last_document_line);
    s.end_position = 0;
    request.first_line = std::min<int32_t>(request.first_line, int32_t{s.start_line});
    request.last_line = std::max<int32_t>(request.last_line, int32_t{s.end_line});
  }
  // Holes left by emptied slots are reused only where they fall between
  // the neighbours of a new slot; once they outnumber the used slots the
  // table closes them up, so that it stays in proportion to the contexts.
  // No slot index is held between updates.
  const size_t used = static_cast<size_t>(std::count_if(slots.begin(), slots.end(), slot_used));
  if (slots.size() > 2 * used + 16) {
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const bcc_slot_s& s) { return !slot_used(s); }),
                slots.end());
  }
  // Step 6.
  area->first_line = std::min(area->first_line, request.first_line);
  area->last_line = std::max(area->last_line, request.last_line);
  context_serial = static_cast<int32_t>(area->change_number);
  return 1;
}

std::vector<std::string> bg_color_code::eda_dump_lines() const {
  std::vector<std::string> out;
  char line[160];
  std::snprintf(line, sizeof line, "Dumping EDA: (%d)", context_serial);
  out.emplace_back(line);
  for (size_t i = 0; i < slots.size(); ++i) {
    const bcc_slot_s& s = slots[i];
    const int index = static_cast<int>(i);
    if (!slot_used(s)) {
      std::snprintf(line, sizeof line, "  %d: Empty", index);
    } else if (s.flags & BCC_INVALID) {
      std::snprintf(line, sizeof line, "  %d: Invalid", index);
    } else {
      const int state = s.flags & BCC_STATE_MASK;
      const char* kind = state == BCC_OPEN_ONLY ? "Only Open" : state == BCC_CLOSE_ONLY ? "Only Close" : "Region";
      std::snprintf(line, sizeof line, "  %d: 0x%2X(Type %d %s) (%d, %d)->(%d, %d)", index, s.flags, s.flags >> 4,
                    kind, s.start_line + 1, s.start_position + 1, s.end_line + 1, s.end_position + 1);
    }
    out.emplace_back(line);
  }
  return out;
}

int bg_color_code::eda_dump() const {
  support::adm_hold_open(1);
  for (const std::string& line : eda_dump_lines()) support::adm_message(line.c_str());
  support::adm_hold_open(0);
  return 0;
}
