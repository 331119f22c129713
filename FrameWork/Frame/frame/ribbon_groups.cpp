// The ribbon's groups and tabs: adding tools while loading, the layout of a
// group's tools, which groups fit the body, key tips and keyboard focus,
// and the mouse in the body.
#include <algorithm>
#include <cstring>

#include "FrameWork/Frame/frame/capture_loop.h"
#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

// ---- ribbon_group -------------------------------------------------------

ribbon_group::ribbon_group(ribbon_tab* owner, ribbonmanager* m) : tab(owner), manager(m) {}

// The group owns the tools that add_tool made and deletes them, last one first.
ribbon_group::~ribbon_group() {
  for (int i = tool_count - 1; i >= 0; --i) delete tools[i];
}

HWND ribbon_group::tool_window() const { return tab ? tab->body : nullptr; }

// Tools of a sub group stand side by side, so widths add up and the tallest sets the height: 22 by
// 20 and 60 by 18 give 82 by 20. It starts from zero and can be run again after tools are
// remeasured.
void ribbon_group::finish_sub_group(ribbon_sub_group_s& sub) {
  sub.width = 0, sub.height = 0;
  for (int i = 0; i < sub.count; ++i) {
    int w = 0, h = 0;
    sub.tools[i]->get_size(&w, &h);
    sub.width += w;
    sub.height = std::max(sub.height, h);
  }
}

int ribbon_group::open_sub_group() {
  // At the limit nothing is opened and 0 is still returned; a sub group that was open stays open
  // and takes the tools that follow.
  if (sub_group_count >= RB_MAX_SUB_GROUPS) return 0;
  // Sub groups do not nest: opening one finishes the one still open.
  if (open_sub >= 0) finish_sub_group(sub_groups[open_sub]);
  open_sub = sub_group_count++;
  sub_groups[open_sub] = ribbon_sub_group_s{};
  return 0;
}

int ribbon_group::close_sub_group() {
  if (open_sub < 0) return 0;
  finish_sub_group(sub_groups[open_sub]);
  open_sub = -1;
  return 0;
}

// Both limits are checked before the tool is made, so a refused description allocates nothing.
// From the moment it is in the list, the tool belongs to the group.
int ribbon_group::add_tool(const ribbon_tool_s& description) {
  if (tool_count >= RB_MAX_TOOLS) return ERROR_MEMORY;
  if (description.kind < RT_SMALL || description.kind > RT_CUSTOM) return ERROR_SOFT;
  ts_tool* tool = make_ribbon_tool(description);
  if (!tool) return ERROR_SOFT;
  tool->set_owner(this);
  tools[tool_count++] = tool;
  if (open_sub >= 0) {
    ribbon_sub_group_s& sub = sub_groups[open_sub];
    // A tool that finds the sub group full still joins the group itself, and the sub group is
    // closed so that later tools stay outside it too.
    if (sub.count < RB_MAX_SUB_GROUP_TOOLS)
      sub.tools[sub.count++] = tool;
    else
      close_sub_group();
  }
  return 0;
}

int ribbon_group::create_layout(int x) { return layout(x, false); }
int ribbon_group::settings_layout(int x) { return layout(x, true); }

// Places the tools in passes by measured size, not by kind: large ones in a row, wide ones in
// columns, then small ones, first below the last wide column and the rest in up to three rows. The
// group's left and width come out of it. With settings set, tools are measured again first and
// positioned through move instead of place.
int ribbon_group::layout(int x, bool settings) {
  const int H = manager ? manager->body_height : 0;
  const int bottom = H - 21;
  const int bW = ribbonmanager::bWidth, bH = ribbonmanager::bHeight, lbH = ribbonmanager::lbHeight;
  if (settings)
    for (int i = 0; i < tool_count; ++i) tools[i]->remeasure();
  auto put = [&](ts_tool* tool, int px, int py) {
    if (settings)
      tool->move(px, py);
    else
      tool->place(px, py);
  };
  auto size = [](ts_tool* tool, int* w, int* h) { tool->get_size(w, h); };
  left = x;

  if (tool_count == 1) {
    int w, h;
    size(tools[0], &w, &h);
    // A lone tool that is tall enough is centred over the label: 40 wide under a label width of
    // 70, it starts 15 from the left. A lower one goes through the general passes.
    if (settings ? h >= lbH : h > bH + 10) {
      width = std::max(w + 4, label_width);
      put(tools[0], x + (width - w) / 2, 7);
      if (settings) close_sub_group();
      return 0;
    }
  }

  // Large tools side by side.
  int column = x + 2;
  for (int i = 0; i < tool_count; ++i) {
    int w, h;
    size(tools[i], &w, &h);
    if (h < lbH) continue;
    put(tools[i], column, 7);
    column += w;
  }
  const int after_large = column;

  // Wide tools in columns.
  int col_x = column, col_y = 7, widest = 0, wide_count = 0;
  int last_wide_bottom = 0;
  for (int i = 0; i < tool_count; ++i) {
    int w, h;
    size(tools[i], &w, &h);
    if (h >= lbH || w <= bW) continue;
    // The count keeps the first wide tool from opening a second column. With a bottom of 69 and
    // tools 22 high, two fit at 7 and 29; the third would end at 73, so it starts a new column at
    // 7.
    if (wide_count > 0 && col_y + h > bottom) {
      col_x += widest;
      col_y = 7, widest = 0;
    }
    put(tools[i], col_x, col_y);
    col_y += h;
    last_wide_bottom = col_y;
    widest = std::max(widest, w);
    ++wide_count;
  }
  // The right edge of the wide columns, or of the large tools when there are none; the rows of
  // small tools begin here.
  const int F = wide_count ? col_x + widest : after_large;

  // Small tools: first under the last column of wide tools.
  auto is_small = [&](ts_tool* tool) {
    int w, h;
    size(tool, &w, &h);
    return h <= bH && w <= bW;
  };
  int start = -1;  // the first small tool left for the rows
  // Worth trying only if at least one row of small tools fits under the last wide tool.
  bool step4 = wide_count > 0 && last_wide_bottom + bH <= bottom;
  if (step4) {
    int rx = col_x, ry = last_wide_bottom;
    bool stopped = false;
    for (int i = 0; i < tool_count && !stopped; ++i) {
      if (!is_small(tools[i])) continue;
      int w, h;
      size(tools[i], &w, &h);
      // Wraps only when the line already holds a tool; otherwise a tool wider than the column
      // would move down a row without gaining space.
      if (rx + w > F && rx > col_x) rx = col_x, ry += bH;
      if (ry + h > bottom) {
        // The first small tool without room, and the small tools after it, go to the rows beside
        // the columns.
        start = i;
        stopped = true;
        break;
      }
      put(tools[i], rx, ry);
      rx += w;
    }
    // Every small tool found a place: none is left for the rows.
    if (!stopped) start = tool_count;
  }
  // Still -1 when nothing was tried under the wide tools: then the rows take all small tools.
  if (start < 0) start = 0;

  int j = 0;
  for (int i = start; i < tool_count; ++i)
    if (is_small(tools[i])) ++j;
  int E = std::max(after_large, F);
  if (j > 0) {
    // Tools per row, rounded up so that three rows suffice: seven tools give (7 + 2) / 3 = 3,
    // hence rows of 3, 3 and 1.
    int c = (j + 2) / 3;
    int n = 0, rx = F, ry = 7;
    for (int i = start; i < tool_count; ++i) {
      if (!is_small(tools[i])) continue;
      if (n > 0 && n % c == 0) rx = F, ry += bH;
      int w, h;
      size(tools[i], &w, &h);
      put(tools[i], rx, ry);
      rx += w;
      E = std::max(E, rx);
      ++n;
    }
  }
  // The label may need more than the tools: with left at 5 and tools ending at 120 the width is
  // 118, unless the label width is larger.
  width = std::max(label_width, E - left + 3);
  if (settings)
    for (int s = 0; s < sub_group_count; ++s) finish_sub_group(sub_groups[s]);
  return 0;
}

int ribbon_group::show_tools() {
  const int H = manager ? manager->body_height : 0;
  for (int i = 0; i < tool_count; ++i) tools[i]->show_if_fits(right(), H - 5);
  return 0;
}

int ribbon_group::hide_tools() {
  for (int i = 0; i < tool_count; ++i) tools[i]->hide();
  return 0;
}

// Returns 0 when a tool or the launcher changed its look and ERROR_CANCEL when nothing did, which
// is how the tab knows whether to repaint. The launcher's zone is the group's lower right corner.
int ribbon_group::mouse_move(int, POINT point) {
  int result = ERROR_CANCEL;
  for (int i = 0; i < tool_count; ++i)
    if (tools[i]->mouse_move(left, point) == 0) result = 0;
  if (!no_launcher) {
    const int H = manager ? manager->body_height : 0;
    bool over = point.x > left + width - 15 && point.y > H - 20;
    if (over != (launcher_hot != 0)) {
      launcher_hot = over ? 1 : 0;
      result = 0;
    }
  }
  return result;
}

int ribbon_group::click(int, POINT point) {
  for (int i = 0; i < tool_count; ++i) tools[i]->click(left, point);
  if (!no_launcher) {
    const int H = manager ? manager->body_height : 0;
    if (point.x > left + width - 15 && point.y > H - 19)
      run_launcher(RECT{left + width - 15, H - 19, left + width - 2, H - 6});
  }
  return 0;
}

// Shows the launcher pressed while the mouse is held inside r, follows it through track_capture,
// and runs the function only if the button was released inside; letting go elsewhere cancels.
int ribbon_group::run_launcher(RECT r) {
  HWND target = tool_window();
  launcher_pressed = 1;
  if (target) InvalidateRect(target, &r, FALSE);
  capture_result released = track_capture(
      target, [&](POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; },
      [&](bool inside) {
        launcher_pressed = inside ? 1 : 0;
        if (target) InvalidateRect(target, &r, FALSE);
      });
  launcher_pressed = 0;
  if (target) InvalidateRect(target, &r, FALSE);
  if (!released.inside) return 0;
  POINT at = released.at;
  // The command carries the point in screen coordinates, so it is converted before run packs it.
  if (target) ClientToScreen(target, &at);
  return run(launcher_id, &at);
}

int ribbon_group::mouse_leave() {
  int result = ERROR_CANCEL;
  for (int i = 0; i < tool_count; ++i)
    if (tools[i]->mouse_leave() == 0) result = 0;
  if (launcher_hot) launcher_hot = 0, result = 0;
  return result;
}

// Moves the hot mark to the next, previous or last tool. Stepping off either end leaves no focus
// and returns ERROR_SOFT, the sign for ribbon_tab::move_focus to try another group.
int ribbon_group::move_focus(int vk) {
  if (tool_count == 0) return ERROR_SOFT;
  int next;
  if (vk == VK_END)
    next = tool_count - 1;
  else if (vk == VK_RIGHT)
    next = focus + 1;
  else
    next = focus - 1;
  // The old tool is cooled before the new index is checked, so no tool stays hot when the focus
  // leaves the group.
  if (focus >= 0 && focus < tool_count) {
    tools[focus]->hot = 0;
    tools[focus]->invalidate();
  }
  if (next < 0 || next >= tool_count) {
    focus = -1;
    return ERROR_SOFT;
  }
  focus = next;
  tools[focus]->hot = 1;
  tools[focus]->invalidate();
  return 0;
}

int ribbon_group::run(int function_id, POINT* point) {
  HWND target = manager ? manager->frame : nullptr;
  LPARAM lparam = point ? MAKELPARAM(point->x, point->y) : 0;
  // SendMessageA returns only after the command has been handled, so the update that follows sees
  // the state it left.
  if (target) SendMessageA(target, WM_COMMAND, static_cast<WPARAM>(function_id), lparam);
  if (manager) manager->update_ribbon();
  return 0;
}

// ---- ribbon_tab ---------------------------------------------------------

ribbon_tab::ribbon_tab(ribbonmanager* m) : manager(m) {}

ribbon_tab::~ribbon_tab() {
  for (int i = group_count - 1; i >= 0; --i) delete groups[i];
}

// Shows groups from the left while they fit; from the first that does not, this and all later ones
// collapse behind the overflow button. A negative width means the body's own client width is
// measured.
int ribbon_tab::layout_overflow(int client_width) {
  if (client_width < 0) {
    RECT r{};
    if (body) GetClientRect(body, &r);
    client_width = r.right - r.left;
  }
  int x = 5;
  overflow = 0;
  for (int i = 0; i < group_count; ++i) {
    ribbon_group* g = groups[i];
    // Groups before the last must leave room for the overflow button. With a bWidth of 20 and a
    // client width of 300, groups of 100, 100 and 80 end at 105, 209 and 293: the first two are
    // held to 280, the last to 300, and all fit.
    int limit = client_width - (i + 1 < group_count ? ribbonmanager::bWidth : 0);
    if (overflow || x + g->width > limit) {
      if (!overflow) {
        overflow = 1;
        overflow_x = x + 1;
      }
      g->collapsed = 1;
      g->hide_tools();
    } else {
      g->collapsed = 0;
      g->show_tools();
    }
    x += g->width + 4;
  }
  return 0;
}

// Besides hiding the tools it drops hot marks, key tips and focus, so none of them is left over
// when the tab is activated again.
int ribbon_tab::deactivate() {
  for (int i = 0; i < group_count; ++i) {
    ribbon_group* g = groups[i];
    for (int t = 0; t < g->tool_count; ++t) {
      ts_tool* tool = g->tools[t];
      tool->hide();
      tool->set_key_tip_shown(0);
      tool->hot = 0, tool->split_hot = 0;
    }
    g->focus = -1;
    g->collapsed = 1;
  }
  key_tips_shown = 0;
  focus_group = -1;
  hot_group = -1;
  return 0;
}

int ribbon_tab::activate(int client_width) {
  for (int i = 0; i < group_count; ++i) {
    groups[i]->show_tools();
    groups[i]->collapsed = 0;
  }
  // Runs after all groups were shown, as it hides again those that do not fit.
  return layout_overflow(client_width);
}

int ribbon_tab::show_key_tips() {
  key_tips_shown = 1;
  for (int i = 0; i < group_count; ++i) {
    ribbon_group* g = groups[i];
    if (g->collapsed) continue;
    for (int t = 0; t < g->tool_count; ++t)
      if (g->tools[t]->key_tip()[0]) g->tools[t]->set_key_tip_shown(1);
  }
  return 0;
}

// Narrows the shown tips to those starting with the typed text. With tips FA, FB and B, typing F
// hides B and returns ERROR_EOD to ask for more; FB returns that tool's function id; X matches
// none, so the tips are shown again and ERROR_SOFT is returned.
int ribbon_tab::match_key_tips(const char* typed, POINT* out) {
  if (!key_tips_shown) return ERROR_SOFT;
  size_t length = std::strlen(typed);
  bool partial = false;
  for (int i = 0; i < group_count; ++i) {
    ribbon_group* g = groups[i];
    for (int t = 0; t < g->tool_count; ++t) {
      ts_tool* tool = g->tools[t];
      if (!tool->key_tip_shown) continue;
      const char* tip = tool->key_tip();
      if (std::strncmp(tip, typed, length) != 0) {
        tool->set_key_tip_shown(0);
        continue;
      }
      // A tip shorter than the typed text has failed the comparison already, so one that is not
      // longer here is an exact match.
      if (std::strlen(tip) > length) {
        partial = true;
        continue;
      }
      // The point is the tool's lower left corner, in screen coordinates if the tool has a window.
      if (out) {
        *out = POINT{tool->x, tool->y + tool->height};
        if (tool->window) ClientToScreen(tool->window, out);
      }
      // A disabled tool still reports its id, marked by the extra bit so the caller can tell.
      if (!tool->enabled) return tool->function_id() | RB_DISABLED_BIT;
      // A negative key state means that Shift is down, which picks the alternate function of a
      // split tool.
      if (tool->is_split() && GetKeyState(VK_SHIFT) < 0) return tool->description.alt_id;
      return tool->function_id();
    }
  }
  if (partial) return ERROR_EOD;
  show_key_tips();
  return ERROR_SOFT;
}

int ribbon_tab::clear_key_tips() {
  key_tips_shown = 0;
  for (int i = 0; i < group_count; ++i) {
    ribbon_group* g = groups[i];
    for (int t = 0; t < g->tool_count; ++t) {
      g->tools[t]->set_key_tip_shown(0);
      if (g->tools[t]->hot) g->tools[t]->hot = 0, g->tools[t]->invalidate();
    }
  }
  if (focus_group >= 0 && focus_group < group_count) groups[focus_group]->focus = -1;
  focus_group = -1;
  return 0;
}

int ribbon_tab::move_focus(int vk) {
  if (focus_group < 0 || focus_group >= group_count) return ERROR_SOFT;
  if (groups[focus_group]->move_focus(vk) == 0) return 0;
  int step = vk == VK_RIGHT ? 1 : -1;
  int index = focus_group;
  for (int n = 0; n < group_count; ++n) {
    // Adding group_count keeps the index from going negative: left from group 0 of 4 gives (0 - 1
    // + 4) % 4 = 3. Groups without tools are skipped, and the loop ends after one full turn.
    index = (index + step + group_count) % group_count;
    if (groups[index]->tool_count) break;
  }
  focus_group = index;
  ribbon_group* g = groups[index];
  // From no focus, VK_RIGHT lands on tool 0; when moving left, the last tool is wanted, hence the
  // second step to the end.
  g->focus = -1;
  g->move_focus(VK_RIGHT);  // its first tool
  if (vk != VK_RIGHT) g->move_focus(VK_END);
  return 0;
}

// Repeats the start of 5 and the gap of 4 used by layout_overflow; the two must agree or the mouse
// hits the wrong group. Groups 100 and 80 wide cover 5 to 105 and 109 to 189, so 107 lies in the
// gap and gives -1.
int ribbon_tab::group_at(int x) const {
  int gx = 5;
  for (int i = 0; i < group_count; ++i) {
    // overflow_x is one past the first collapsed group's start, so the search stops at that group.
    if (overflow && gx + 1 >= overflow_x) break;
    if (x >= gx && x <= gx + groups[i]->width) return i;
    gx += groups[i]->width + 4;
  }
  return -1;
}

bool ribbon_tab::update_tools() {
  bool changed = false;
  for (int i = 0; i < group_count; ++i)
    for (int t = 0; t < groups[i]->tool_count; ++t)
      if (groups[i]->tools[t]->update_state()) changed = true;
  return changed;
}

int ribbon_tab::mouse_move(rbm_message_s* message) {
  if (!ribbonmanager::input_allowed()) return 0;
  if (!tracking && body) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, body, RB_HOVER_TIME};
    TrackMouseEvent(&track);
    tracking = 1;
  }
  // Through short the coordinates keep their sign: 0xFFFF is -1.
  POINT p{static_cast<short>(message->lparam & 0xFFFF), static_cast<short>((message->lparam >> 16) & 0xFFFF)};
  const int H = manager->body_height;
  bool repaint = false;
  // The strips along the top and bottom edges belong to no group, so a hot group is cooled there.
  if (p.y < 5 || p.y > H - 5) {
    if (hot_group >= 0) {
      groups[hot_group]->mouse_leave();
      hot_group = -1;
      repaint = true;
    }
  } else {
    int g = group_at(p.x);
    if (g >= 0) {
      bool newly = g != hot_group;
      if (newly && hot_group >= 0) groups[hot_group]->mouse_leave();
      hot_group = g;
      if (groups[g]->mouse_move(p.x, p) == 0 || newly) repaint = true;
    } else if (hot_group < 0) {
      int hot = overflow && p.x > overflow_x && p.x < overflow_x + ribbonmanager::bWidth ? 1 : 0;
      if (hot != overflow_hot) overflow_hot = hot, repaint = true;
    } else {
      groups[hot_group]->mouse_leave();
      hot_group = -1;
      repaint = true;
    }
  }
  if (repaint && body) InvalidateRect(body, nullptr, FALSE);
  return 0;
}

int ribbon_tab::mouse_leave(rbm_message_s*) {
  tracking = 0;
  if (hot_group >= 0) groups[hot_group]->mouse_leave();
  hot_group = -1;
  overflow_hot = 0;
  if (body) InvalidateRect(body, nullptr, FALSE);
  return 0;
}

int ribbon_tab::click(rbm_message_s* message) {
  if (!ribbonmanager::input_allowed()) return 0;
  POINT p{static_cast<short>(message->lparam & 0xFFFF), static_cast<short>((message->lparam >> 16) & 0xFFFF)};
  int g = group_at(p.x);
  if (g >= 0) return groups[g]->click(p.x, p);
  if (overflow && p.x > overflow_x && p.x < overflow_x + ribbonmanager::bWidth) return run_overflow_popup();
  return 0;
}

int ribbon_tab::run_overflow_popup() {
  RECT r{overflow_x, 0, overflow_x + ribbonmanager::bWidth, manager->body_height - 1};
  overflow_pressed = 1;
  if (body) InvalidateRect(body, &r, FALSE);
  bool inside = track_capture(
                    body, [&](POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; },
                    [&](bool now) {
                      overflow_pressed = now ? 1 : 0;
                      if (body) InvalidateRect(body, &r, FALSE);
                    })
                    .inside;
  if (!inside) {
    overflow_pressed = 0, overflow_hot = 0;
    if (body) InvalidateRect(body, &r, FALSE);
    return 0;
  }
  HMENU popup = overflow_menu();
  POINT corner{overflow_x, manager->body_height - 1};
  if (body) ClientToScreen(body, &corner);
  dll_control_s* app = support::app();
  auto* menus = app ? static_cast<menu_support*>(app->menu) : nullptr;
  if (menus && menu_support::is_valid_class(menus))
    menus->track_popup(popup, &corner, manager->frame, 0);
  // Destroying the popup also destroys the submenus attached to it.
  DestroyMenu(popup);
  overflow_pressed = 0;
  if (body) {
    InvalidateRect(body, &r, FALSE);
    // Posted to the body because the mouse may be elsewhere once the menu closes.
    PostMessageA(body, WM_MOUSELEAVE, 0, 0);
  }
  return 0;
}

// Makes one submenu for each collapsed group, listing its tools by text and function id. The
// caller has to destroy the returned menu.
HMENU ribbon_tab::overflow_menu() const {
  HMENU popup = CreatePopupMenu();
  for (int i = 0; i < group_count; ++i) {
    if (!groups[i]->collapsed) continue;
    HMENU sub = CreatePopupMenu();
    for (int t = 0; t < groups[i]->tool_count; ++t) {
      ts_tool* tool = groups[i]->tools[t];
      AppendMenuA(sub, MF_STRING, static_cast<UINT_PTR>(tool->function_id()), tool->text);
    }
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), groups[i]->label);
  }
  return popup;
}
