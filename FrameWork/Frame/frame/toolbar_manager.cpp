// The toolbar manager: the toolbar file, the dock windows, where a dragged
// toolbar docks and the fitting of docked toolbars after a resize.
#include "FrameWork/Frame/frame/toolbar_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/bar_resources.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

// Turns the toolbar file into toolbar objects, lays out four dock windows along the edges of the
// parent's client area, and decides where toolbars may dock and how they share a dock. init must
// run before load, because load creates its windows from the classes init registers. Toolbar sizes
// drive the layout: dockchange measures the toolbars of each side through thickness and sizes the
// docks to match. can_dock, onmove and onsizing work on client_rect, which is kept in screen
// coordinates, while fitbar and the toolbars' own positions use dock coordinates. During a resize,
// onsizing moves the docks first and then sends each docked toolbar not yet placed through fitbar.
LRESULT toolbar_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT toolbar_item_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

namespace {

// The order is shared with the procedures array in init and with atoms; load takes entry 2 for its
// docks.
constexpr const char* CLASS_NAMES[3] = {"tbm_tb_class", "tbm_tbo_class", "tbm_tbd_class"};
constexpr int VALUE_SIZE = 1024;

LRESULT dock_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: return keep_creation_pointer(window, lparam, "tbd_create");
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(window, &ps);
      RECT r{};
      GetClientRect(window, &r);
      FillRect(hdc, &r, GetSysColorBrush(COLOR_MENU));
      EndPaint(window, &ps);
      return 0;
    }
    // WM_PAINT fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_TIMER:
    case WM_QUERYENDSESSION:
    case WM_RBUTTONDOWN: return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}

void gradient(HDC hdc, RECT r, bool top_to_bottom) {
  COLORREF a = GetSysColor(COLOR_3DLIGHT), b = GetSysColor(COLOR_BTNSHADOW);
  // GradientFill takes 16-bit colour channels, so each 8-bit value moves to the high byte: 0xC0
  // becomes 0xC000.
  TRIVERTEX v[2] = {{r.left, r.top, static_cast<uint16_t>(GetRValue(a) << 8), static_cast<uint16_t>(GetGValue(a) << 8),
                     static_cast<uint16_t>(GetBValue(a) << 8), 0},
                    {r.right, r.bottom, static_cast<uint16_t>(GetRValue(b) << 8),
                     static_cast<uint16_t>(GetGValue(b) << 8), static_cast<uint16_t>(GetBValue(b) << 8), 0}};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(hdc, v, 2, &mesh, 1, top_to_bottom ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

int decimal(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

// A position from the file, kept where sums with sizes cannot overflow.
int position(const char* text) {
  // Text that is not a number gives 0, and 250000 is cut to 100000.
  long value = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::clamp(value, -100000L, 100000L));
}

// Along and across a dock: x and y exchanged on the left and right docks.
struct span {
  int start, end;
};
span along(const RECT& r, bool vertical) { return vertical ? span{r.top, r.bottom} : span{r.left, r.right}; }
// Both edges on the one axis move together, so the length is kept; a negative distance moves
// towards the dock's start.
void shift_along(RECT* r, bool vertical, int d) {
  if (vertical)
    r->top += d, r->bottom += d;
  else
    r->left += d, r->right += d;
}

}  // namespace

toolbarmanager::toolbarmanager() = default;

// Toolbars go first because their windows are children of the docks, and the classes go last
// because Windows refuses to unregister a class that still has windows.
toolbarmanager::~toolbarmanager() {
  for (int i = toolbar_count - 1; i >= 0; --i) delete toolbars[i];
  toolbar_count = 0;
  for (HWND dock : {top_dock, bottom_dock, right_dock, left_dock})
    if (dock && IsWindow(dock)) DestroyWindow(dock);
  for (HDC dc : {vertical_dc, horizontal_dc})
    if (dc) {
      // A bitmap cannot be deleted while it is selected into a device context, so another one
      // takes its place before the two strips are deleted below.
      SelectObject(dc, theme::getstockbmp());
      DeleteDC(dc);
    }
  if (vertical_bitmap) DeleteObject(vertical_bitmap);
  if (horizontal_bitmap) DeleteObject(horizontal_bitmap);
  for (int i = 0; i < 3; ++i)
    if (atoms[i]) UnregisterClassA(CLASS_NAMES[i], bar_resources());
}

int toolbarmanager::init() {
  WNDPROC procedures[3] = {toolbar_procedure, toolbar_item_procedure, dock_procedure};
  for (int i = 0; i < 3; ++i) {
    // A class that is already registered is skipped, so a call after a failed one carries on with
    // the class that failed.
    if (atoms[i]) continue;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // The classes are registered under bar_resources() but the windows are created with the
    // application's instance; CS_GLOBALCLASS lets the class be found all the same.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
    wc.hInstance = bar_resources();
    wc.lpfnWndProc = procedures[i];
    wc.lpszClassName = CLASS_NAMES[i];
    atoms[i] = RegisterClassExA(&wc);
    if (!atoms[i]) {
      int error = static_cast<int>(GetLastError());
      mb::internal("toolbarmanager::init", i + 1, error);
      return ERROR_WINDOWS_API | error;
    }
  }
  // The bitmaps are made from the screen's context because a new memory context holds a monochrome
  // bitmap, and one compatible with that would have no colours.
  HDC screen = GetDC(nullptr);
  horizontal_dc = CreateCompatibleDC(screen);
  horizontal_bitmap = CreateCompatibleBitmap(screen, 500, 27);
  vertical_dc = CreateCompatibleDC(screen);
  vertical_bitmap = CreateCompatibleBitmap(screen, 27, 500);
  ReleaseDC(nullptr, screen);
  SelectObject(horizontal_dc, horizontal_bitmap);
  SelectObject(vertical_dc, vertical_bitmap);
  // The horizontal gradient runs over 37 rows, so its last colour is not
  // quite reached within the bitmap's 27.
  gradient(horizontal_dc, RECT{0, 0, 500, 37}, true);
  // This strip serves the left and right docks, so the colour changes across its 27 columns and
  // stays the same down its length.
  gradient(vertical_dc, RECT{0, 0, 27, 500}, false);
  return 0;
}

// Reading ends at the first missing or incomplete entry. The result is 0 in every case, and the
// toolbars read up to then stay in the list.
int toolbarmanager::read_file(const char* file) {
  ini reader;
  if (!file || reader.set_filename(file, nullptr) < 0) return 0;
  char value[VALUE_SIZE];
  // An empty value counts as missing, just like a failed read.
  auto read = [&](const char* key, char* out) { return reader.read(key, out, VALUE_SIZE) >= 0 && out[0]; };
  for (int n = 0; toolbar_count < TB_MAX_TOOLBARS; ++n) {
    char key[24];
    // Entries must be numbered without gaps: Entry_000, Entry_001 and so on. With Entry_002
    // missing, Entry_003 is not reached.
    std::snprintf(key, sizeof key, "Entry_%03d", n);
    // The section is selected again on each pass because the loop body leaves the reader in a
    // toolbar's or an object's section.
    reader.set_section("Toolbars");
    if (!read(key, value)) break;
    char name[64];
    // The name is cut to 63 characters before the section name is built from it, so a longer name
    // is looked up in its cut form.
    std::snprintf(name, sizeof name, "%.63s", value);
    std::string section = std::string("Toolbar_") + name;
    if (reader.set_section(section.c_str()) < 0) break;
    char id[VALUE_SIZE], dock[VALUE_SIZE], px[VALUE_SIZE], py[VALUE_SIZE];
    // These keys are read before the toolbar is allocated, so leaving the loop here has nothing to
    // free.
    if (!read("ID", id) || !read("Dock", dock) || !read("X", px) || !read("Y", py)) break;
    auto* bar = new toolbar(this);
    std::snprintf(bar->name, sizeof bar->name, "%s", name);
    bar->id = decimal(id);
    bar->side = decimal(dock);
    if (bar->side < TB_TOP || bar->side > TB_FLOATING) bar->side = TB_FLOATING;
    // The home position is what onsizing starts from on each resize, while x and y follow where
    // the toolbar actually ends up.
    bar->x = bar->home_x = position(px);
    bar->y = bar->home_y = position(py);
    if (!read("Data", value)) {
      delete bar;
      break;
    }
    // The toolbar joins the list, which owns it, before its items are read. If an item turns out
    // incomplete, the toolbar stays with the items added so far.
    toolbars[toolbar_count++] = bar;
    bool stop = false;
    std::string data = value;
    size_t start = 0;
    while (start <= data.size() && !stop) {
      size_t comma = data.find(',', start);
      // The last name has no comma after it. Taking the end of the text instead puts start one
      // past the size, which ends the loop.
      if (comma == std::string::npos) comma = data.size();
      std::string item_name = data.substr(start, comma - start);
      start = comma + 1;
      while (!item_name.empty() && (item_name.front() == ' ' || item_name.front() == '\t')) item_name.erase(0, 1);
      while (!item_name.empty() && (item_name.back() == ' ' || item_name.back() == '\t')) item_name.pop_back();
      // Empty names are passed over, so "1,,2" and a trailing comma do no harm.
      if (item_name.empty()) continue;
      tb_item_s item{};
      // A name beginning with G is a separator and needs no Object_ section, so no object can be
      // reached under such a name.
      if (item_name[0] == 'G' || item_name[0] == 'g') {
        item.type = TB_GROUP;
        bar->add_item(item);
        continue;
      }
      reader.set_section(("Object_" + item_name).c_str());
      char text[VALUE_SIZE], description[VALUE_SIZE], function[VALUE_SIZE], type[VALUE_SIZE], icon[VALUE_SIZE];
      if (!read("Name", text) || !read("Description", description) || !read("ID", function) ||
          !read("Type", type) || !read("Icon", icon)) {
        stop = true;
        break;
      }
      std::snprintf(item.name, sizeof item.name, "%.63s", text);
      std::snprintf(item.description, sizeof item.description, "%.255s", description);
      item.function_id = decimal(function);
      item.type = decimal(type);
      // "F:open.bmp" gives a file name and "R:123" a resource number. With any other prefix the
      // file name stays empty and the number 0.
      if ((icon[0] == 'F' || icon[0] == 'f') && icon[1] == ':')
        std::snprintf(item.icon_file, sizeof item.icon_file, "%.279s", icon + 2);
      else if ((icon[0] == 'R' || icon[0] == 'r') && icon[1] == ':')
        item.icon_resource = decimal(icon + 2);
      // The result is not looked at: an item of unknown type, or one beyond TB_MAX_ITEMS, is left
      // out and reading goes on.
      bar->add_item(item);
      reader.set_section(section.c_str());
    }
    if (stop) break;
  }
  return 0;
}

int toolbarmanager::load(const char* file, HWND frame) {
  parent = frame;
  read_file(file);
  GetClientRect(parent, &client_rect);
  // GetClientRect measures from the client area's own corner; the rectangle is moved to screen
  // coordinates because can_dock compares it with the pointer's screen position.
  POINT corner{client_rect.left, client_rect.top};
  ClientToScreen(parent, &corner);
  OffsetRect(&client_rect, corner.x - client_rect.left, corner.y - client_rect.top);
  dll_control_s* app = support::app();
  HINSTANCE instance = app ? app->hAppInst : nullptr;
  const char* names[4] = {"TopDock", "BottomDock", "RightDock", "LeftDock"};
  HWND* docks[4] = {&top_dock, &bottom_dock, &right_dock, &left_dock};
  // The docks start hidden and with no size; dockchange sizes them and shows those that hold
  // something.
  for (int i = 0; i < 4; ++i) {
    *docks[i] = CreateWindowExA(0, CLASS_NAMES[2], names[i], WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0,
                                0, parent, nullptr, instance, this);
    if (!*docks[i]) {
      int error = static_cast<int>(GetLastError());
      mb::internal("toolbarmanager::load", i + 1, error);
      return ERROR_WINDOWS_API | error;
    }
  }
  GetWindowRect(parent, &window_rect);
  window_rect_known = true;
  // The docks take their thickness before the toolbars go into them.
  dockchange();
  for (int i = 0; i < toolbar_count; ++i) {
    int result = toolbars[i]->create();
    if (result < 0) return result;
  }
  // Only create gives a toolbar its width and height, so the first pass could count positions
  // alone. A toolbar at y 27 with one row of buttons counts as 27 before and 27 + 25 = 52 now.
  dockchange();
  return 0;
}

// The thickness of a side is the furthest extent of its toolbars from the dock's origin, not a
// sum: two toolbars 25 high at y 0 and y 27 give 52. A side without toolbars gives 0.
int toolbarmanager::thickness(int side, int leave_dragged) const {
  int most = 0;
  for (int i = 0; i < toolbar_count; ++i) {
    const toolbar* bar = toolbars[i];
    // With leave_dragged at 1 the toolbar under the pointer is not counted, so it cannot hold open
    // the dock it may be about to leave.
    if (bar->side != side || (leave_dragged == 1 && bar->dragging)) continue;
    int extent = side == TB_TOP || side == TB_BOTTOM ? bar->y + bar->height : bar->x + bar->width;
    most = std::max(most, extent);
  }
  return most;
}

int toolbarmanager::get_top_height(int leave_dragged) { return thickness(TB_TOP, leave_dragged); }
int toolbarmanager::get_bottom_height(int leave_dragged) { return thickness(TB_BOTTOM, leave_dragged); }
int toolbarmanager::get_left_width(int leave_dragged) { return thickness(TB_LEFT, leave_dragged); }
int toolbarmanager::get_right_width(int leave_dragged) { return thickness(TB_RIGHT, leave_dragged); }

int toolbarmanager::get_window(HWND* out, int side) {
  if (!out) return ERROR_SOFT;
  switch (side) {
    case TB_TOP: *out = top_dock; break;
    case TB_LEFT: *out = left_dock; break;
    case TB_RIGHT: *out = right_dock; break;
    case TB_BOTTOM: *out = bottom_dock; break;
    // A floating toolbar has no dock, so the frame is returned for it.
    default: *out = parent; break;
  }
  return 0;
}

// The caller only borrows the context; the manager deletes it in its destructor.
int toolbarmanager::get_bgdc(HDC* out, int side) {
  if (!out) return ERROR_SOFT;
  *out = side == TB_LEFT || side == TB_RIGHT ? vertical_dc : horizontal_dc;
  return 0;
}

// Top and bottom docks span the full width, and the side docks fill the height between them. In an
// 800 by 600 client area with 25 pixels at top, bottom and left, the left dock lies at 0, 25 and
// measures 25 by 550.
int toolbarmanager::dockchange() {
  if (!parent) return 0;
  RECT c{};
  GetClientRect(parent, &c);
  int T = thickness(TB_TOP, 0), B = thickness(TB_BOTTOM, 0), L = thickness(TB_LEFT, 0), R = thickness(TB_RIGHT, 0);
  int w = c.right - c.left, h = c.bottom - c.top;
  struct place {
    HWND dock;
    int x, y, w, h, thick;
  } places[4] = {{top_dock, c.left, c.top, w, T, T},
                 {bottom_dock, c.left, c.bottom - B, w, B, B},
                 {right_dock, c.right - R, c.top + T, R, h - T - B, R},
                 {left_dock, c.left, c.top + T, L, h - T - B, L}};
  for (const place& p : places) {
    if (!p.dock) continue;
    // When the top and bottom docks together are taller than the client area, the side docks'
    // height would be negative; it is held at 0.
    MoveWindow(p.dock, p.x, p.y, std::max(p.w, 0), std::max(p.h, 0), TRUE);
    ShowWindow(p.dock, p.thick > 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  return 0;
}

// The pointer alone chooses the side; the rectangle is then snapped and shifted in place, and it
// stays as it was when the answer is TB_FLOATING. Both are in screen coordinates.
int toolbarmanager::can_dock(POINT p, RECT* r) {
  const RECT& c = client_rect;
  if (p.x < c.left || p.x >= c.right || p.y < c.top || p.y >= c.bottom) return TB_FLOATING;
  int T = thickness(TB_TOP, 1), B = thickness(TB_BOTTOM, 1), L = thickness(TB_LEFT, 1), R = thickness(TB_RIGHT, 1);
  auto keep_across_width = [&] {
    if (r->right > c.right)
      OffsetRect(r, c.right - r->right, 0);
    else if (r->left < c.left)
      OffsetRect(r, c.left - r->left, 0);
  };
  auto keep_between_docks = [&] {
    if (r->bottom > c.bottom - B)
      OffsetRect(r, 0, c.bottom - B - r->bottom);
    else if (r->top < c.top + T)
      OffsetRect(r, 0, c.top + T - r->top);
  };
  // A dock accepts the pointer up to one row beyond its present thickness, which also lets a
  // toolbar enter an empty dock. Top and bottom are tested first, so they win in the corners.
  if (p.y < c.top + T + TB_ROW) {
    // The remainder is taken off to reach a row: 40 pixels below the edge gives 13 and snaps to
    // 27. The remainder keeps its sign, so 10 pixels above the edge gives -10 and snaps to 0.
    int off = (r->top - c.top) % TB_ROW;
    r->top -= off, r->bottom -= off;
    keep_across_width();
    return TB_TOP;
  }
  if (p.y > c.bottom - B - TB_ROW) {
    // Rows at the bottom are counted upwards from the client edge, so the rectangle moves down by
    // the remainder.
    int off = (c.bottom - r->bottom) % TB_ROW;
    r->top += off, r->bottom += off;
    keep_across_width();
    return TB_BOTTOM;
  }
  if (p.x < c.left + L + TB_ROW) {
    int off = (r->left - c.left) % TB_ROW;
    r->left -= off, r->right -= off;
    keep_between_docks();
    return TB_LEFT;
  }
  if (p.x > c.right - R - TB_ROW) {
    int off = (c.right - r->right) % TB_ROW;
    r->left += off, r->right += off;
    keep_between_docks();
    return TB_RIGHT;
  }
  return TB_FLOATING;
}

int toolbarmanager::onmove() {
  if (!parent) return 0;
  // The first call only records the window's rectangle when load has not done so yet.
  if (!window_rect_known) {
    GetWindowRect(parent, &window_rect);
    window_rect_known = true;
    return 0;
  }
  GetWindowRect(parent, &window_rect);
  GetClientRect(parent, &client_rect);
  POINT corner{0, 0};
  ClientToScreen(parent, &corner);
  OffsetRect(&client_rect, corner.x, corner.y);
  return 0;
}

int toolbarmanager::onsizing(const RECT* rect) {
  if (!rect) return 0;
  const RECT& n = *rect;
  const RECT o = window_rect;
  if (n.left == o.left && n.top == o.top && n.right == o.right && n.bottom == o.bottom) return 0;
  // The borders do not change while sizing, so each client edge moves exactly as far as the window
  // edge beside it.
  client_rect.left += n.left - o.left;
  client_rect.top += n.top - o.top;
  client_rect.right += n.right - o.right;
  client_rect.bottom += n.bottom - o.bottom;
  window_rect = n;
  auto resize = [](HWND dock, int dx, int dy, int dw, int dh) {
    if (!dock) return;
    RECT r{};
    GetWindowRect(dock, &r);
    POINT corner{r.left, r.top};
    // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
    // client coordinates.
    ScreenToClient(GetParent(dock), &corner);
    MoveWindow(dock, corner.x + dx, corner.y + dy, r.right - r.left + dw, r.bottom - r.top + dh, TRUE);
  };
  if (n.right - n.left != o.right - o.left) {
    // Growth is positive whichever edge moved: the right edge from 800 to 850 gives 50, the left
    // edge from 100 to 80 gives 20. The right dock shifts in both cases, because client
    // coordinates start at the left edge.
    int change = n.right != o.right ? n.right - o.right : o.left - n.left;
    resize(top_dock, 0, 0, change, 0);
    resize(bottom_dock, 0, 0, change, 0);
    resize(right_dock, change, 0, 0, 0);
  }
  if (n.bottom - n.top != o.bottom - o.top) {
    int change = n.bottom != o.bottom ? n.bottom - o.bottom : o.top - n.top;
    resize(left_dock, 0, 0, 0, change);
    resize(right_dock, 0, 0, 0, change);
    resize(bottom_dock, 0, change, 0, 0);
  }
  // All marks are cleared before the first toolbar is fitted, because fitbar may place a later
  // toolbar while fitting an earlier one, and the loop below must then pass it over.
  for (int i = 0; i < toolbar_count; ++i) toolbars[i]->placed = 0;
  for (int i = 0; i < toolbar_count; ++i) {
    toolbar* bar = toolbars[i];
    if (bar->side == TB_FLOATING || bar->placed) continue;
    // Starting from the home position and full size, not the current bounds, lets a toolbar that
    // was pushed or cut short recover when the frame grows again.
    RECT want{bar->home_x, bar->home_y, bar->home_x + bar->natural_width, bar->home_y + bar->natural_height};
    fitbar(&want, bar, -1, 0);
    bar->set_bounds(want);
  }
  return 0;
}

// Fits a rectangle, in dock coordinates, into the toolbar's dock. With probe -1 it may also move
// another toolbar; any other value only asks, and 0 then means the place is free. The inner calls
// are probes, which return before step 6, so the recursion goes one level deep. An excluded_id of
// 0 excludes nobody.
int toolbarmanager::fitbar(RECT* r, toolbar* bar, int probe, int excluded_id) {
  if (!r || !bar || bar->side == TB_FLOATING) return 0;
  HWND dock = nullptr;
  get_window(&dock, bar->side);
  RECT d{};
  if (dock) GetClientRect(dock, &d);
  const bool vertical = bar->vertical();
  // 1. Across the dock.
  if (vertical) {
    // Shifting comes before trimming, so the toolbar loses thickness only when the dock is too
    // thin for it.
    if (r->left < d.left) OffsetRect(r, d.left - r->left, 0);
    if (r->right > d.right) OffsetRect(r, d.right - r->right, 0);
    if (r->left < d.left) r->left = d.left;
    if (r->right - r->left > d.right - d.left) r->right = r->left + (d.right - d.left);
  } else {
    if (r->top < d.top) OffsetRect(r, 0, d.top - r->top);
    if (r->bottom > d.bottom) OffsetRect(r, 0, d.bottom - r->bottom);
    if (r->top < d.top) r->top = d.top;
    if (r->bottom - r->top > d.bottom - d.top) r->bottom = r->top + (d.bottom - d.top);
  }
  // 2. Along it.
  span dock_span = along(d, vertical);
  bool clamped = false;
  span s = along(*r, vertical);
  // The far end is corrected first and the near end second, so a toolbar that is too long starts
  // at the dock's beginning. In a dock of 0 to 400, 350 to 500 becomes 250 to 400, and 100 to 600
  // ends as 0 to 400.
  if (s.end > dock_span.end) shift_along(r, vertical, dock_span.end - s.end), clamped = true;
  s = along(*r, vertical);
  if (s.start < dock_span.start) shift_along(r, vertical, dock_span.start - s.start), clamped = true;
  s = along(*r, vertical);
  if (s.end - s.start > dock_span.end - dock_span.start) {
    if (vertical)
      r->bottom = r->top + (dock_span.end - dock_span.start);
    else
      r->right = r->left + (dock_span.end - dock_span.start);
    clamped = true;
  }
  // To a probe, a rectangle that had to be shifted or cut is a place that does not fit.
  if (clamped && probe != -1) return -1;
  // 3. The first toolbar in the way.
  int index = -1;
  RECT q{}, inter{};
  for (int i = 0; i < toolbar_count; ++i) {
    toolbar* other = toolbars[i];
    if (other == bar || other->side != bar->side || (excluded_id && other->id == excluded_id)) continue;
    RECT o{other->x, other->y, other->x + other->width, other->y + other->height};
    // Rectangles that merely touch do not intersect, so toolbars may stand edge to edge.
    if (IntersectRect(&inter, r, &o)) {
      index = i;
      q = o;
      break;
    }
  }
  if (index < 0) return clamped ? -1 : 0;
  // 4. To one side of it.
  span Q = along(q, vertical), R = along(*r, vertical), I = along(inter, vertical);
  int moved;  // of R along the dock; the obstacle is noted as moved the other way
  int answer;
  if (R.start >= Q.start && R.end <= Q.end) {
    // A toolbar lying wholly within the obstacle leaves by the nearer end. With the obstacle at
    // 100 to 300, one at 120 to 180 moves by -80 to 40 to 100. Adding 2 to the index keeps the
    // answer apart from 0 and -1.
    if (std::abs(I.start - Q.start) < std::abs(Q.end - I.end)) {
      moved = Q.start - R.end;
      answer = index + 2;
    } else {
      moved = Q.end - R.start;
      answer = -(index + 2);
    }
  } else {
    // On a partial overlap it moves by the shared length: 250 to 350 against 100 to 300 shares 50
    // and becomes 300 to 400.
    int w = I.end - I.start;
    if (R.start > Q.start && R.start < Q.end) {
      moved = w;
      answer = -(index + 2);
    } else {
      moved = -w;
      answer = index + 2;
    }
  }
  shift_along(r, vertical, moved);
  RECT noted = q;
  shift_along(&noted, vertical, -moved);
  // 5. A probe answers with that; otherwise the moved rectangle is tried.
  if (probe != -1) return answer;
  // Even a probe shifts the rectangle it is given, so it works on a copy.
  RECT trial = *r;
  int result = fitbar(&trial, bar, 1, 0);
  if (result == 0) return 0;
  if (moved > 0 && result == -1) {
    // Past the dock's far end: the other side of the obstacle instead.
    shift_along(r, vertical, -2 * moved);
    shift_along(&noted, vertical, 2 * moved);
    trial = *r;
    result = fitbar(&trial, bar, 1, 0);
    if (result == 0) return 0;
  }
  // 6. Push the obstacle to its noted place, or cut R short before it.
  toolbar* obstacle = toolbars[index];
  RECT pushed = noted;
  // The fitted toolbar is excluded by id, since its old bounds would otherwise block the place the
  // obstacle is to move to.
  if (fitbar(&pushed, obstacle, 1, bar->id) == 0) {
    // set_bounds marks the obstacle as placed, so the loop in onsizing does not fit it again.
    if (!obstacle->placed) obstacle->set_bounds(noted);
    return 0;
  }
  span N = along(noted, vertical);
  s = along(*r, vertical);
  // The length cannot fall below zero. A toolbar at 100 to 300 before a place starting at 220 is
  // cut to 100 to 220.
  int end = std::max(s.start, std::min(s.end, N.start));
  if (N.start <= s.start) {
    // The obstacle's place begins before R: R starts after it instead.
    int start = std::min(std::max(s.start, N.end), dock_span.end);
    if (vertical)
      r->top = start, r->bottom = std::max(start, std::min(s.end, dock_span.end));
    else
      r->left = start, r->right = std::max(start, std::min(s.end, dock_span.end));
  } else if (vertical) {
    r->bottom = end;
  } else {
    r->right = end;
  }
  return answer;
}
