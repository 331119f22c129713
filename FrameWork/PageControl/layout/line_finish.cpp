// Finishing a line: its height from its runs, each run placed on the common
// baseline (or by its vertical-align), the line aligned or justified in the
// available width, and its runs stored as render objects of the receiving
// box with their render-area entries.
#include <algorithm>
#include <cstdint>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/line_measure.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

// Closes the line held for line_box and turns its collected runs into stored render objects. The
// runs are first placed vertically, then cut, moved or stretched horizontally, and only then
// written and chained. Each step reads what earlier ones changed in the run records, so the order
// matters. line_measure_of supplies the font figures, while the box keeps the chain's ends and the
// content height from which later lines continue.
constexpr uint32_t LINE_FINISH_KEYWORD = 0x38000000u;
constexpr int32_t LINE_FINISH_MIDDLE = 2, LINE_FINISH_SUB = 5, LINE_FINISH_SUPER = 6, LINE_FINISH_TEXT_TOP = 7;
constexpr int32_t LINE_FINISH_NBSP = 160;
constexpr uint32_t LINE_FINISH_NBSP_OPTION = 0x10000000u;

// A text run whose link names another object fails this test, so its font does not raise the
// line's ascent.
bool line_finish_is_text(const ro_box_s& run) { return (run.type & RO_KIND_MASK) == RO_TEXT_RUN && run.link < 1; }

// How far a text run's vertical-align lifts it (negative: lowers it).
int32_t line_finish_lift(const ro_box_s& run, const line_measure_s& m, int32_t line_ascent) {
  const int32_t value = m.style.vertical_align;
  const auto word = static_cast<uint32_t>(value);
  const uint32_t unit = word & xString::PT_MASK;
  if (value == 0) return 0;
  if (unit == LINE_FINISH_KEYWORD) {
    switch (static_cast<int32_t>(word & 0xFF)) {
      case LINE_FINISH_MIDDLE: return run.height / 2;
      case LINE_FINISH_SUB: return -run.height * 40 / 100;
      case LINE_FINISH_SUPER: return run.height * 40 / 100;
      // Cancels the run's drop to the baseline: with a line ascent of 200 and a run ascent of 150,
      // the drop of 50 less this lift of 50 leaves offset 0.
      case LINE_FINISH_TEXT_TOP: return line_ascent - m.ascent;
      default: return 0;
    }
  }
  // The low 26 bits count hundredths of a percent: 5000 with an ascent of 200 gives 200 * 5000 /
  // 10000 = 100.
  if (unit == xString::PT_PERCENT) return static_cast<int32_t>(static_cast<int64_t>(m.ascent) * (word & 0x03FFFFFF) / 10000);
  if (unit == xString::PT_STRING) return 0;
  return value - m.descent;  // a length, in twips
}

}  // namespace

int compose::line_finish(int end_kind) {
  if (line_box < 0 || line_box > box_depth) {
    line_runs.clear();
    line_breaks.clear();
    line_run = -1;
    return ERROR_EOD;
  }
  box_state_s& box = box_stack[static_cast<size_t>(line_box)];
  // LINE_END_MARK_LAST (0x1000) lies above the low byte, so it can be combined with a kind and is
  // tested on end_kind itself.
  const int kind = end_kind & 0xFF;
  auto clear = [&] {
    line_runs.clear();
    line_breaks.clear();
    line_run = -1;
    box.flags &= ~BOX_LINE_OPEN;
    box.line_state &= ~(LINE_RUN_OPEN | LINE_SPACE_PENDING);
  };
  // 1. A last run without content is dropped; an empty line stores nothing.
  while (!line_runs.empty() && line_runs.back().s_line < 0 && line_runs.back().link < 1 &&
         (line_runs.back().flags & RUN_MARKER) == 0)
    line_runs.pop_back();
  if (line_runs.empty()) {
    clear();
    box.line_height = 0;
    return ERROR_EOD;
  }
  // The measuring pass discards the runs here: nothing is stored and the content height does not
  // grow.
  if (measuring_pass) {
    clear();
    return 0;
  }
  if (end_kind & LINE_END_MARK_LAST) line_runs.back().flags |= RUN_FORCED_END;
  // 2. A line of one no-break space.
  if (line_runs.size() == 1 && kind == LINE_END_OTHER && (options & LINE_FINISH_NBSP_OPTION) &&
      line_runs[0].char_code == LINE_FINISH_NBSP)
    line_runs[0].flags |= RUN_NBSP_LINE;
  // 3. The line's height and the largest ascent of its text.
  int32_t line_height = box.line_height, ascent = 0;
  for (const ro_box_s& run : line_runs) {
    line_height = std::max(line_height, run.height);
    if (line_finish_is_text(run)) ascent = std::max(ascent, line_measure_of(*this, run.style).ascent);
  }
  // 4. Each run's offset below the line's top.
  std::vector<int32_t> offsets(line_runs.size(), 0);
  for (size_t i = 0; i < line_runs.size(); ++i) {
    const ro_box_s& run = line_runs[i];
    if ((run.type & RO_KIND_MASK) == RO_TEXT_RUN) {
      if (run.link >= 1) continue;
      const line_measure_s m = line_measure_of(*this, run.style);
      // Offsets grow downwards. With a line ascent of 200, a run of ascent 150 starts 50 lower,
      // which puts both on one baseline; a positive lift moves the run up.
      offsets[i] = std::max(ascent - m.ascent, 0) - line_finish_lift(run, m, ascent);
    } else {
      switch (run.flags & DISPLAY_VALIGN_MASK) {
        case DISPLAY_VALIGN_TOP: break;
        case DISPLAY_VALIGN_MIDDLE: offsets[i] = (line_height - run.height) / 2; break;
        case DISPLAY_VALIGN_BOTTOM: offsets[i] = line_height - run.height; break;
        // The object's bottom rests on the baseline: ascent 200 and height 500 give -300, above
        // the line's top until the shift below.
        default: offsets[i] = ascent - run.height; break;
      }
    }
  }
  // The smallest offset becomes the line's top. Offsets 0 and -300 turn into 300 and 0, so a text
  // run 240 high then needs a line of at least 540.
  const int32_t top = *std::min_element(offsets.begin(), offsets.end());
  const int32_t line_top = box.content.y + box.line_y;
  for (size_t i = 0; i < line_runs.size(); ++i) {
    line_runs[i].a_y = line_top + offsets[i] - top;
    line_height = std::max(line_height, offsets[i] - top + line_runs[i].height);
  }
  // 5. A trailing space is no part of the line's width.
  ro_box_s& last = line_runs.back();
  if (last.flags & (RUN_SPACE_AFTER | RUN_NO_SPACE)) {
    const int32_t space = line_measure_of(*this, last.style).space;
    last.width = std::max(last.width - space, 0);
    // RUN_ADDED_SPACE (0xC) covers RUN_NO_SPACE (0x8), so the four low bits go together. With
    // RUN_SPACE_MARK gone, justification does not count the space just cut off.
    last.flags &= ~(RUN_SPACE_AFTER | RUN_SPACE_MARK | RUN_ADDED_SPACE);
  }
  // 6. Alignment in the free width.
  const int64_t used = static_cast<int64_t>(last.a_x) + last.width - box.line_x;
  const int64_t free = static_cast<int64_t>(box.line_available) - used;
  if (free > 0 && (box.text_align == 2 || box.text_align == 3)) {
    const auto move = static_cast<int32_t>(box.text_align == 2 ? free : free / 2);
    for (ro_box_s& run : line_runs) run.a_x += move;
  } else if (free >= 0 && box.text_align == 4 && kind == LINE_END_FULL) {
    int32_t spaces = 0;
    for (size_t i = 0; i < line_runs.size(); ++i)
      spaces += line_runs[i].space_count + ((line_runs[i].flags & RUN_SPACE_MARK) ? 1 : 0);
    // A line without spaces has nothing to stretch, and the divisions below need a divisor above
    // zero.
    if (spaces > 0) {
      const int64_t share = free + line_measure_of(*this, last.style).letter;
      // A share of 100 over 3 spaces gives 33 each and a remainder of 1, which goes to the
      // leftmost run with spaces.
      const auto each = static_cast<int32_t>(share / spaces);
      int32_t remainder = static_cast<int32_t>(share % spaces), growth = 0;
      for (ro_box_s& run : line_runs) {
        const int32_t own = run.space_count + ((run.flags & RUN_SPACE_MARK) ? 1 : 0);
        const int32_t extra = std::min(remainder, own);
        remainder -= extra;
        run.justify_extra = static_cast<uint16_t>(std::clamp(each, 0, 0xFFFF));
        run.justify_left = static_cast<uint16_t>(extra);
        // A run moves by the growth of the runs before it, so its own is added last. In the
        // example a first run with 2 spaces widens by 67; the next, with 1 space, starts 67
        // further right and widens by 33.
        run.a_x += growth;
        run.width += own * each + extra;
        growth += own * each + extra;
      }
    }
  }
  // 7. The runs stored, chained after the box's last render object.
  int result = 0;
  for (ro_box_s& run : line_runs) {
    run.p_ox = box.ox;
    run.l_ox = box.ro_last >= 1 ? box.ro_last : -1;
    run.n_ox = -1;
    run.ox = 0;  // a new index
    // Inserting comes first because the area entry needs the run's index; the slot is known only
    // after ra_put_entry, so put_object then writes the run again.
    if ((result = insert_object(&run)) < 0) break;
    ra_entry_s area{};
    area.flags = run.type & RO_KIND_MASK;
    if (run.flags & (RUN_MARKED | RUN_SPECIAL)) area.flags |= RA_RUN_MARKED;
    if (run.flags & RUN_SPECIAL) area.flags |= RA_RUN_SPECIAL;
    if (run.flags & RUN_NBSP_LINE) area.flags |= RA_RUN_NBSP_LINE;
    if (run.flags & RUN_SPACE_AFTER) area.flags |= RA_RUN_SPACE_AFTER;
    if (run.flags & RUN_NO_SPACE) area.flags |= RA_RUN_ADDED_SPACE;
    area.s_page = box.page;
    area.flow_key = box.flow_key;
    area.r_y = line_top;
    area.height = run.height;
    area.a_x = run.a_x;
    area.a_w = run.width;
    area.z = box.z;
    area.px = box.ox;
    area.ox = run.ox;
    area.s_pos = run.s_pos;
    area.e_pos = run.e_pos;
    area.s_line = run.s_line;
    area.e_line = run.e_line;
    int32_t slot = -1;
    if ((result = ra_put_entry(&area, &slot)) < 0) break;
    run.ra_index = slot;
    if ((result = put_object(&run)) < 0) break;
    // The earlier tail is already stored, so its forward link is read, changed and written back.
    if (run.l_ox >= 1) {
      ro_box_s previous{};
      previous.size = RO_BOX_SIZE;
      if ((result = get_object(run.l_ox, &previous)) < 0) break;
      previous.n_ox = run.ox;
      if ((result = put_object(&previous)) < 0) break;
    }
    if (box.r_ox < 1) box.r_ox = run.ox;
    box.ro_last = run.ox;
  }
  // 8. The line's height joins the box.
  if (result >= 0 && kind != LINE_END_NO_HEIGHT) box.content.height += line_height;
  box.line_height = 0;
  clear();
  return result < 0 ? result : 0;
}
