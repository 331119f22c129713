// The View-menu commands of the text view: the display switches (bits of
// edit_flags), the sidebar, guides, zoom by half points, refreshing the
// background work and switching to the linked page view.
#include "FrameWork/TextEdit/commands/tv_view_toggles.h"

#include <algorithm>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Tools/colour/bg_color_code.h"
#include "FrameWork/Tools/spell/bg_spell_check.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/commands/tv_command_frame.h"
#include "FrameWork/TextEdit/commands/tv_find.h"
#include "FrameWork/TextEdit/commands/tv_go_to.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Carries out the view's display commands by changing its fields and then redrawing. The plain
// switches share tv_switch_flag(), the guide commands work on the view's fixed guides array and
// selected_guide, and the zoom commands meet in zoom_to(). Guide edits pass through a replaceable
// editor, with the built-in dialog as the fallback. Refresh and window switching also reach the
// linked page view, after checking that its window still exists.
constexpr uint32_t SIDEBAR_SHOWN_ONCE = 0x8000;
constexpr uint32_t SIDEBAR_FIRST_FEATURES = TVE_SHOW_LINE_NUMBERS | TVE_SHOW_LINE_MARKERS | TVE_SHOW_REVISIONS;
constexpr int ZOOM_FLOOR = 40, ZOOM_CEILING = 240, ZOOM_STEP = 5, ZOOM_DEFAULT = 80;

void after_switch(text_view* view) {
  view->notify_position();
  view->repaint();
}

}  // namespace

// Value 0 flips the bit, 1 sets it and 2 clears it. Another value is reported before the flags
// change or the view is redrawn.
int tv_switch_flag(text_view* view, uint32_t bit, int value) {
  switch (value) {
    case 0: view->edit_flags ^= bit; break;
    case 1: view->edit_flags |= bit; break;
    case 2: view->edit_flags &= ~bit; break;
    default: return tv_unknown_argument("text_view::view_switch");
  }
  after_switch(view);
  return 0;
}

int text_view::view_caret_highlight(int value) { return tv_switch_flag(this, TVE_CARET_HIGHLIGHT, value); }
int text_view::view_color_coding(int value) { return tv_switch_flag(this, TVE_COLOR_CODE, value); }
int text_view::view_line_endings(int value) { return tv_switch_flag(this, TVE_SHOW_LINE_ENDINGS, value); }
int text_view::view_line_markers(int value) { return tv_switch_flag(this, TVE_SHOW_LINE_MARKERS, value); }
int text_view::view_line_numbers(int value) { return tv_switch_flag(this, TVE_SHOW_LINE_NUMBERS, value); }
int text_view::view_line_revisions(int value) { return tv_switch_flag(this, TVE_SHOW_REVISIONS, value); }
int text_view::view_spell_highlight(int value) { return tv_switch_flag(this, TVE_SPELL_CHECK, value); }
int text_view::view_tabs_and_spaces(int value) { return tv_switch_flag(this, TVE_SHOW_SPACES, value); }

// Translates to tv_switch_flag() values, which run the other way: 1 hides the guides here but
// turns a plain switch on.
int text_view::view_guides(int value) {
  // The guides' own argument values: 1 or 6 off, 2 or 5 on.
  switch (value) {
    case 0: return tv_switch_flag(this, TVE_SHOW_GUIDES, 0);
    case 1:
    case 6: return tv_switch_flag(this, TVE_SHOW_GUIDES, 2);
    case 2:
    case 5: return tv_switch_flag(this, TVE_SHOW_GUIDES, 1);
    default: return tv_unknown_argument("text_view::view_guides");
  }
}

int text_view::view_line_markers_clear() {
  if (document != nullptr)
    for (int line = 0; line < document->line_count; ++line)
      document->and_line_user_flags(line, static_cast<uint16_t>(~LINE_MARKER_FLAG));
  repaint();
  return 0;
}

// Mode 0 toggles, 1 shows and 2 hides. The mode is checked before a field changes.
int text_view::view_sidebar(int mode, int width) {
  const bool shown = sidebar_width != 0;
  const bool show = mode == 0 ? !shown : mode == 1;
  if (mode < 0 || mode > 2) return tv_unknown_argument("text_view::view_sidebar");
  if (show) {
    // The first showing turns on line numbers, markers and revisions. The bit set next remembers
    // this in edit_flags, so later showings respect what the user has since switched off.
    if (!(edit_flags & SIDEBAR_SHOWN_ONCE)) edit_flags |= SIDEBAR_FIRST_FEATURES;
    edit_flags |= SIDEBAR_SHOWN_ONCE;
    // As unsigned, a negative width becomes very large, so one range test covers both ends: 300 is
    // kept, while 0, -5 and 1001 give the default width.
    const auto asked = static_cast<unsigned>(width);
    sidebar_width = asked >= 1 && asked <= 1000 ? static_cast<int>(asked) : TV_DEFAULT_SIDEBAR;
  } else {
    sidebar_width = 0;
  }
  notify_position();
  repaint();
  if (caret_state == 1 || caret_state == 2) {
    hide_caret();
    update_caret_if_focused();
  }
  return 0;
}

// ---- Guides ----

int tv_guide_count(const text_view* view) {
  // The guides in use fill the front of the array without gaps, and the first one with zero flags
  // ends the list. A guide must therefore have nonzero flags to count.
  int count = 0;
  while (count < TV_GUIDE_COUNT && view->guides[count].flags != 0) ++count;
  return count;
}

int tv_remove_guide(text_view* view, int index) {
  const int count = tv_guide_count(view);
  if (index < 0 || index >= count) return static_cast<int>(ERROR_SOFT);
  // Closes the gap to keep that rule. With four guides, removing index 1 moves 2 and 3 down to 1
  // and 2, and slot 3 is cleared.
  std::move(view->guides + index + 1, view->guides + count, view->guides + index);
  view->guides[count - 1] = guide_s{};
  // Keeps the selection on the same guide: with 3 selected, removing 1 makes it 2. Removing the
  // selected guide leaves -1, for none.
  if (view->selected_guide == index) view->selected_guide = -1;
  else if (view->selected_guide > index) --view->selected_guide;
  return 0;
}

int tv_apply_guide_edit(text_view* view, const guide_s& edited) {
  const int index = view->selected_guide;
  if (index < 0 || index >= tv_guide_count(view)) return static_cast<int>(ERROR_SOFT);
  view->guides_sorted = 1;
  // Compared before the old guide is overwritten, as the old column is gone afterwards.
  const bool moved = edited.column != view->guides[index].column;
  view->guides[index] = edited;
  if (moved) {
    // A guide moved onto another: the edited one stays, the other goes.
    for (int other = 0; other < tv_guide_count(view); ++other)
      if (other != view->selected_guide && view->guides[other].column == edited.column) {
        // Removing a lower slot also shifts selected_guide, so it still names the edited guide.
        // The loop stops here because the slots have moved.
        tv_remove_guide(view, other);
        break;
      }
  }
  view->repaint();
  return 0;
}

namespace {
// Null selects the built-in dialog. Once set, the editor handles both the default guide and the
// selected one.
tv_guide_editor guide_editor_in_use = nullptr;
}

void tv_set_guide_editor(tv_guide_editor editor) { guide_editor_in_use = editor; }

int tv_run_guide_dialog(text_view* view, guide_s* guide, int page_flags);  // tv_guide_page.cpp

int tv_edit_guide_properties(text_view* view, guide_s* guide, int page_flags) {
  if (guide_editor_in_use != nullptr) return guide_editor_in_use(view, guide, page_flags);
  return tv_run_guide_dialog(view, guide, page_flags);
}

// Edits new_guide in place; 2 is the dialog's GUIDE_DEFAULT bit.
int text_view::view_guide_default() { return tv_edit_guide_properties(this, &new_guide, 2); }

int text_view::view_guide_properties() {
  if (selected_guide < 0 || selected_guide >= tv_guide_count(this)) return static_cast<int>(ERROR_SOFT);
  // The dialog edits a copy, so a negative result leaves the view's guide untouched, even when
  // some fields were already written.
  guide_s copy = guides[selected_guide];
  if (const int r = tv_edit_guide_properties(this, &copy, 1); r < 0) return r;
  return tv_apply_guide_edit(this, copy);
}

int text_view::view_guide_remove() {
  // tv_remove_guide() checks the index but does not redraw, so its callers repaint.
  if (const int r = tv_remove_guide(this, selected_guide); r < 0) return r;
  repaint();
  return 0;
}

int text_view::view_guide_remove_all() {
  selected_guide = -1;
  std::fill(guides, guides + TV_GUIDE_COUNT, guide_s{});
  repaint();
  return 0;
}

// ---- Refresh and the linked view ----

int text_view::view_refresh(int) {
  // The background workers start again over the document as it is now.
  edit_data_exchange exchange;
  if (const int r = emx_get_edx(&exchange); r < 0) return r;
  // Restarts a worker just where the document already has one; a refresh does not turn checking or
  // colouring on.
  if (document != nullptr && bg_spell_check::of(document) != nullptr) bg_spell_check::refresh_bg_check(&exchange);
  if (document != nullptr && bg_color_code::of(document) != nullptr) bg_color_code::refresh(&exchange);
  notify_position();
  repaint();
  if (linked_page_view != nullptr && !link_search_failed && win::IsWindow(linked_page_view)) {
    vic* partner = static_cast<vic*>(message::get_vic_class(linked_page_view));
    if (vic::is_valid_class(partner)) {
      partner->view_refresh(1);
      // Puts the focus back on this view's edit window after the partner's refresh.
      win::SetFocus(edit_window);
    }
  }
  return 0;
}

int text_view::view_switch_window(int id) {
  constexpr int VIEW_SWITCH_TO_CODE_VIEW = 14711, VIEW_TOGGLE_CODE_VIEW = 14742;
  // Having no linked view is not an error: the command does nothing and returns 0.
  if (linked_page_view == nullptr || !win::IsWindow(linked_page_view)) return 0;
  vic* partner = static_cast<vic*>(message::get_vic_class(linked_page_view));
  // A nonzero answer from the parent means that moving the focus is enough, and the partner gets
  // no command.
  if (id == VIEW_SWITCH_TO_CODE_VIEW && parent_window != nullptr &&
      win::SendMessageA(parent_window, 2634, 0, 0) != 0) {
    win::SetFocus(linked_page_view);
    return 0;
  }
  if (id == VIEW_TOGGLE_CODE_VIEW || id == VIEW_SWITCH_TO_CODE_VIEW) {
    // Both ids are passed on as the toggle. The focus moves even if the partner object is not
    // valid.
    if (vic::is_valid_class(partner)) partner->view_switch_window(VIEW_TOGGLE_CODE_VIEW);
    win::SetFocus(linked_page_view);
  }
  return 0;
}

// ---- Zoom ----

namespace {

// The fonts are made before the layout is computed, since the layout depends on their size. A
// visible caret is then hidden and updated to match.
int zoom_to(text_view* view, int size) {
  view->font_size = size;
  view->create_fonts(size);
  view->recalc_layout();
  view->repaint();
  if (view->caret_state == 1 || view->caret_state == 2) {
    view->hide_caret();
    view->update_caret_if_focused();
  }
  view->show_font_size_status();
  return 0;
}

}  // namespace

// Accepts just 100, which restores the default size of 80; it does not scale by other percentages.
int text_view::view_zoom(int percent) {
  if (percent != 100) return static_cast<int>(ERROR_CANCEL);
  return zoom_to(this, ZOOM_DEFAULT);
}

int text_view::view_zoom_down() {
  // Tested before the step. From the default 80, eight steps of 5 reach the floor of 40, and the
  // next call returns ERROR_CANCEL with nothing changed.
  if (font_size <= ZOOM_FLOOR) return static_cast<int>(ERROR_CANCEL);
  return zoom_to(this, font_size - ZOOM_STEP);
}

int text_view::view_zoom_up() {
  // From 80, the ceiling of 240 is 32 steps away.
  if (font_size >= ZOOM_CEILING) return static_cast<int>(ERROR_CANCEL);
  return zoom_to(this, font_size + ZOOM_STEP);
}

