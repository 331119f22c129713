// The render-area table of the compose object: one entry per painted
// object, the active index sorted for painting, the searches by y and by
// document position, and the list of objects taller than a view.
#include <algorithm>
#include <cstdlib>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Keeps the painted objects in ra_table and their paint order in active, which holds slot numbers
// and not entries. The first sorted_total positions of active are sorted; incremental puts append
// a tail up to active_total, which build_active_index merges in. Removal only blanks an entry, and
// its slot becomes reusable at that same rebuild. Lookups that return an entry hand out a copy
// with any running line shift applied. Methods here call each other while holding the lock, so it
// must be one that the same thread can take again.
bool ra_is_deleted(const ra_entry_s& entry) { return entry.ox == 0 || (entry.flags & RO_KIND_MASK) == 0; }

// Render and display objects: kinds 1 to 15 in bits 16-19.
bool ra_is_render_object(const ra_entry_s& entry) { return (entry.flags & 0x000F0000u) != 0; }

}  // namespace

// A copied entry gets the running shift when the worker has not reached it.
void compose::apply_ra_shift(int32_t slot, ra_entry_s* entry) const {
  // Slots up to shift_progress already hold their new lines; shifting them here would add the
  // delta twice.
  if (!shift_running() || slot <= shift_progress.load(std::memory_order_acquire)) return;
  // An object written during the pass already has its new position. The range test on ox guards
  // the index into entries.
  if (entry->ox > 0 && entry->ox <= object_count() &&
      (entries[static_cast<size_t>(entry->ox)].key & OX_KEY_PASS_WRITTEN) != 0)
    return;
  if (entry->s_line >= shift_threshold) {
    entry->s_line += shift_line_delta;
    if (entry->flow_key == shift_flow_key) entry->r_y += shift_y_delta;
  }
  if (entry->e_line >= shift_threshold) entry->e_line += shift_line_delta;
}

// A null index or a value of -1 asks for a slot, a freed one first and else a new one at the end;
// any other value overwrites that slot. The slot used is returned and also written to *index.
int compose::ra_put_entry(const ra_entry_s* entry, int32_t* index) {
  if (entry == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  int32_t slot = index != nullptr ? *index : -1;
  if (slot == -1) {
    if (!ra_free.empty()) {
      slot = ra_free.back();
      ra_free.pop_back();
    } else {
      if (ra_table.empty()) ra_table.reserve(2048);
      slot = static_cast<int32_t>(ra_table.size());
      ra_table.push_back(ra_entry_s{});
    }
  } else if (slot < 0 || slot >= ra_count()) {
    return ERROR_CONDITION;
  } else if (auto freed = std::find(ra_free.begin(), ra_free.end(), slot); freed != ra_free.end()) {
    // Left in ra_free, the slot would be handed to another object by a later put.
    ra_free.erase(freed);  // a freed slot written again is in use
  }
  ra_entry_s& stored = ra_table[static_cast<size_t>(slot)];
  stored = *entry;
  if (state_flags & COMPOSE_PASS_RECORDING) stored.flags |= RA_PASS_WRITTEN;
  if (phase_flags & COMPOSE_INCREMENTAL) {
    // The unsorted tail is searched so that a slot put several times in an incremental pass is
    // appended to it once.
    auto appended = active.begin() + sorted_total;
    if (std::find(appended, active.begin() + active_total, slot) == active.begin() + active_total) {
      active.resize(static_cast<size_t>(active_total));
      active.push_back(slot);
      active_total = static_cast<int32_t>(active.size());
    }
  }
  if (index != nullptr) *index = slot;
  return slot;
}

void compose::reset_view_regions(const char* caller) {
  for (compose_view* view : views) {
    if (view == nullptr) continue;
    if (!view->is_valid_view()) {
      mb::internal(caller, 1, 0);
      return;
    }
    view->mrt_reset();
  }
}

// The slot is not added to ra_free here, because active may still point to it; until the next
// build_active_index such a position answers ERROR_EOD.
int compose::ra_remove_entry(int32_t index) {
  auto_mutex hold(&lock);
  if (index < 0 || index >= ra_count()) return ERROR_CONDITION;
  // 1. and 2. The entry as it stands now, then deleted.
  ra_entry_s entry = ra_table[static_cast<size_t>(index)];
  // The view tests and the changed range below need the position as it is now, not the one stored
  // before the shift.
  apply_ra_shift(index, &entry);
  ra_table[static_cast<size_t>(index)].ox = 0;
  ra_table[static_cast<size_t>(index)].flags = 0;
  // 3. Its range entry.
  if (entry.flags & RA_IN_RANGE_LIST) {
    auto range = std::find_if(ranges.begin(), ranges.end(),
                              [index](const ra_range_s& r) { return r.kind == 1 && r.ra_index == index; });
    if (range == ranges.end()) return ERROR_CONDITION;
    // The range is marked unused in place, so the other ranges keep their positions.
    range->kind = 0;
    range->ra_index = 0;
    if ((state_flags & COMPOSE_MRT_RESET) == 0) {
      state_flags |= COMPOSE_MRT_RESET;
      reset_view_regions("compose::pc_mrt_reset");
    }
  }
  // 4. The views' mouse regions of the object.
  if (ra_is_render_object(entry)) {
    for (compose_view* view : views) {
      if (view == nullptr) continue;
      if (!view->is_valid_view()) {
        mb::internal("compose::pc_mrt_remove_object", 1, 0);
        break;
      }
      const int32_t top = view->visible_top();
      // With top 100 and height 50, an r_y of 90 or 151 resets the regions of the views, while 150
      // removes just this object's. The reset goes over the views itself, so the loop can end.
      if (entry.r_y < top || entry.r_y > top + view->visible_height()) {
        state_flags |= COMPOSE_MRT_RESET;
        reset_view_regions("compose::pc_mrt_reset");
        break;
      }
      view->mrt_remove_object(entry.ox);
    }
  }
  // 5. The changed range.
  if (!changed_any || entry.r_y < changed_low) changed_low = entry.r_y;
  if (!changed_any || entry.r_y + entry.height > changed_high) changed_high = entry.r_y + entry.height;
  // Set after both bounds: while it is false they hold nothing to compare with. A range of 100 to
  // 140 joined with an entry at 120 of height 50 becomes 100 to 170.
  changed_any = true;
  return 0;
}

int compose::ra_get_active(int32_t position, ra_entry_s* out) {
  if (out == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  if (position < 0 || position >= active_total) return ERROR_CONDITION;
  const int32_t slot = active[static_cast<size_t>(position)];
  if (slot < 0 || slot >= ra_count()) return ERROR_CONDITION;
  *out = ra_table[static_cast<size_t>(slot)];
  // A result apart from ERROR_CONDITION, so that get_live_object can step over deleted entries and
  // still stop at a bad position.
  if (ra_is_deleted(*out)) return ERROR_EOD;
  apply_ra_shift(slot, out);
  return 0;
}

// Deleted entries are returned as well, with ox 0; the caller has to check.
int compose::ra_get_entry(int32_t index, ra_entry_s* out) {
  if (out == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  if (index < 0 || index >= ra_count()) return ERROR_CONDITION;
  *out = ra_table[static_cast<size_t>(index)];
  apply_ra_shift(index, out);
  return 0;
}

// With positions 4 and 5 deleted, a forward search from 4 leaves *position at 6. When no live
// entry follows, the answer is ERROR_EOD and *position rests on the last one tried.
int compose::get_live_object(int32_t* position, ra_entry_s* out, bool backward) {
  if (position == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  for (;;) {
    int result = ra_get_active(*position, out);
    if (result != ERROR_EOD) return result;
    if (backward ? *position <= 0 : *position >= active_total - 1) return result;
    *position += backward ? -1 : 1;
  }
}

int compose::ra_compare(const ra_entry_s& a, const ra_entry_s& b) const {
  if (options & COMPOSE_BORDERS_LAST) {
    const bool a_marked = (a.flags & RA_MARKED_BORDER) != 0, b_marked = (b.flags & RA_MARKED_BORDER) != 0;
    if (a_marked != b_marked) return a_marked ? 1 : -1;
  }
  if (a.s_page != b.s_page) return a.s_page > b.s_page ? 1 : -1;
  if (a.r_y != b.r_y) return a.r_y > b.r_y ? 1 : -1;
  if (a.z != b.z) return a.z > b.z ? 1 : -1;
  return a.a_x > b.a_x ? 1 : -1;
}

int compose::build_active_index() {
  auto_mutex hold(&lock);
  // 1. and 2. The live entries; the deleted ones' slots go back.
  std::vector<int32_t> live;
  live.reserve(ra_table.size());
  ra_free.clear();
  for (int32_t slot = 0; slot < ra_count(); slot++) {
    if (ra_table[static_cast<size_t>(slot)].ox != 0)
      live.push_back(slot);
    else
      ra_free.push_back(slot);
  }
  // Collected upwards and taken from the back by ra_put_entry, so after the reversal the lowest
  // slot is reused first: of 3, 7 and 9, slot 3.
  std::reverse(ra_free.begin(), ra_free.end());
  // 3. A stable sort: ra_compare never calls two entries equal, so ties
  // keep their table order.
  std::stable_sort(live.begin(), live.end(), [this](int32_t a, int32_t b) {
    // The arguments are swapped on purpose. For a tie ra_compare answers -1 both ways, so "> 0" is
    // false both ways, as a sort needs; "< 0" with a before b would be true both ways and break
    // the ordering.
    return ra_compare(ra_table[static_cast<size_t>(b)], ra_table[static_cast<size_t>(a)]) > 0;
  });
  // 4. The new index.
  active.swap(live);
  sorted_total = active_total = static_cast<int32_t>(active.size());
  return 0;
}

// Gives the last sorted position whose r_y lies below y, or 0 if there is none. For r_y values 10,
// 20, 20, 30 and y 20, the search hits position 2 and the walk back ends at 0; for y 25 it ends at
// 2. The unsorted tail is not searched.
int compose::find_display_index(int32_t y) {
  auto_mutex hold(&lock);
  if (sorted_total == 0) return 0;
  auto r_y_at = [this](int32_t position) { return ra_table[static_cast<size_t>(active[static_cast<size_t>(position)])].r_y; };
  int32_t lo = 0, hi = sorted_total, mid = hi / 2;
  while (r_y_at(mid) != y) {
    if (r_y_at(mid) < y)
      lo = mid;
    else
      hi = mid;
    const int32_t next = (lo + hi) / 2;
    if (next == mid) break;
    mid = next;
  }
  while (mid > 0 && r_y_at(mid) >= y) --mid;
  return mid;
}

int compose::find_object_at_point(int32_t position, int32_t line, int32_t* out_position, ra_entry_s* out) {
  if (out_position == nullptr || out == nullptr) return ERROR_CONDITION;
  auto_mutex hold(&lock);
  int32_t nearest = -1, nearest_distance = 0;
  for (int32_t at = 0; at < active_total; at++) {
    ra_entry_s entry;
    if (ra_get_active(at, &entry) != 0 || !ra_is_render_object(entry)) continue;
    const bool inside = entry.s_line <= line && line <= entry.e_line && (line != entry.s_line || position >= entry.s_pos) &&
                        (line != entry.e_line || position <= entry.e_pos);
    if (inside) {
      *out_position = at;
      *out = entry;
      return 0;
    }
    const int32_t distance = std::abs(entry.s_line - line);
    // The strict comparison keeps the earliest in the index among equally near objects.
    if (nearest < 0 || distance < nearest_distance) nearest = at, nearest_distance = distance;
  }
  if (nearest < 0) {
    *out_position = ra_count() - 1;
    return ERROR_EOD;
  }
  *out_position = nearest;
  return ra_get_active(nearest, out);
}

int compose::collect_ranges_from(int32_t minimum_height) {
  auto_mutex hold(&lock);
  ranges.clear();
  for (int32_t slot = 0; slot < ra_count(); slot++) {
    ra_entry_s& entry = ra_table[static_cast<size_t>(slot)];
    if (!ra_is_deleted(entry) && entry.height >= minimum_height) {
      // The end saturates for an entry near the end of 32 bits.
      const auto end = static_cast<int32_t>(
          std::clamp<int64_t>(int64_t{entry.r_y} + entry.height, INT32_MIN, INT32_MAX));
      ranges.push_back(ra_range_s{1, static_cast<int16_t>(entry.z), entry.r_y, end, slot});
      // The flag mirrors membership in ranges; ra_remove_entry relies on it to know that there is
      // a range to clear.
      entry.flags |= RA_IN_RANGE_LIST;
    } else {
      entry.flags &= ~RA_IN_RANGE_LIST;
    }
  }
  return static_cast<int>(ranges.size());
}

int compose::attach_view(compose_view* view) {
  auto_mutex hold(&lock);
  for (compose_view*& slot : views)
    if (slot == nullptr) {
      slot = view;
      return 0;
    }
  return ERROR_CONDITION;
}

void compose::detach_view(compose_view* view) {
  auto_mutex hold(&lock);
  // The place is emptied, not removed, so attach_view can fill it again; loops over views
  // therefore test for null.
  for (compose_view*& slot : views)
    if (slot == view) slot = nullptr;
}
