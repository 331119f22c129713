// The tree control "SysTreeView32": its items and their handles, insertion,
// deletion, expansion and selection with the parent's notifications, the
// walk between items, hit tests, keys, the vertical scroll bar and the
// painting of lines, expander buttons (through the desktop style), images
// and labels.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/win/controls_detail.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/style_parts.h"
#include "Platform/win/tree_view.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// Width in pixels of one level's column; the same width holds the expander button and the lines.
constexpr int TREE_DEFAULT_INDENT = 19;
// TVM_SETINDENT raises anything smaller to this.
constexpr int TREE_MIN_INDENT = 5;
// Odd, so the button has a single centre pixel with 4 pixels on each side of it.
constexpr int TREE_BUTTON_SIZE = 9;
// The state bits a parent may set through tree_apply. TVIS_SELECTED is left out because the
// selection lives only in tree_state::caret and is merged in when a state is read.
constexpr UINT TREE_KEPT_STATES =
    TVIS_CUT | TVIS_DROPHILITED | TVIS_BOLD | TVIS_EXPANDED | TVIS_EXPANDEDONCE | TVIS_STATEIMAGEMASK;
// LPSTR_TEXTCALLBACK: texts asked of the parent are not kept (shown empty).
constexpr intptr_t TREE_TEXT_CALLBACK = -1;

// Item numbers are unique in the process and never reused, so a handle of a
// deleted item, or of another tree's item, finds nothing.
std::atomic<uintptr_t> tree_next_item{1};

// One item. The map in tree_state owns it; `parent` and `kids` are plain links that own nothing,
// so unlinking a node and freeing it are two separate steps.
struct tree_node {
  // 0 stands for no item: the counter starts at 1, so tree_select can use 0 for "select nothing".
  uintptr_t id = 0;
  std::string text;
  int image = 0;
  int selected_image = 0;
  // Lets the parent announce children it has not inserted yet: the button shows and tree_expand
  // accepts the item, which gives the parent a chance to fill it on TVN_ITEMEXPANDING.
  bool children_flag = false;
  UINT state = 0;
  LPARAM data = 0;
  tree_node* parent = nullptr;  // null at the root level
  // In display order, which insertion and sorting set.
  std::vector<tree_node*> kids;
  // Mutable because painting and measuring reach the node through const pointers.
  mutable int text_width = -1;  // measured in the tree's font when first needed

  bool has_children() const { return children_flag || !kids.empty(); }
  bool expanded() const { return (state & TVIS_EXPANDED) != 0; }
  // The handle carries the number, not the address, so a stale handle is looked up and missed
  // rather than dereferenced.
  HTREEITEM handle() const { return reinterpret_cast<HTREEITEM>(id); }
};

// The state of one tree window. Each item stands in `nodes` and also in exactly one level, either
// `roots` or its parent's `kids`; tree_insert and tree_delete must keep the two in step.
struct tree_state : handle_object {
  std::unordered_map<uintptr_t, std::unique_ptr<tree_node>> nodes;
  std::vector<tree_node*> roots;
  // The selected item, null for none. This is the only record of the selection, so deleting the
  // item has to clear it.
  tree_node* caret = nullptr;
  // An index into tree_rows, not an item, so it is clamped again whenever the rows change.
  int top = 0;  // the first row shown
  int indent = TREE_DEFAULT_INDENT;
  int item_height = 16;
  bool height_set = false;  // TVM_SETITEMHEIGHT fixed it
  // Both lists are only stored and handed back on replacement; they are never destroyed here.
  HIMAGELIST images = nullptr;
  HIMAGELIST state_images = nullptr;  // drawn left of the image by an item's state image index
  bool focused = false;
  // Distance from the thumb's start to the point where it was pressed; -1 means no drag is on.
  int thumb_grip = -1;   // where the vertical bar's thumb is held while dragged
  int side_grip = -1;    // the same for the horizontal bar
  int left = 0;          // pixels the rows are scrolled sideways
  // -1 means unknown. tree_rows_changed resets it, so a change to texts, indent or expansion has
  // to end there.
  mutable int content_width = -1;  // the widest row, measured when asked after a change

  tree_node* find(HTREEITEM item) const {
    auto it = nodes.find(reinterpret_cast<uintptr_t>(item));
    return it == nodes.end() ? nullptr : it->second.get();
  }
  // Returns the level itself, not a copy, so tree_delete can erase from it.
  std::vector<tree_node*>& siblings_of(const tree_node* node) { return node->parent ? node->parent->kids : roots; }
};

bool tree_is_root(HTREEITEM item) { return !item || item == TVI_ROOT; }

// 0 for a root item, 2 for a root's grandchild.
int tree_depth(const tree_node* node) {
  int depth = 0;
  for (const tree_node* p = node->parent; p; p = p->parent) ++depth;
  return depth;
}

// The rows shown: the root items and, under each expanded item, its own.
void tree_collect_rows(const std::vector<tree_node*>& level, std::vector<tree_node*>& rows) {
  // Only the item's own flag is looked at. Collapsing a parent leaves the flags of the items below
  // alone, so reopening it brings back the deeper levels as they were.
  for (tree_node* node : level) {
    rows.push_back(node);
    if (node->expanded()) tree_collect_rows(node->kids, rows);
  }
}

// Built afresh on each call at a cost that grows with the rows shown. The list and any row index
// from it hold only until the tree changes, which a notification to the parent can cause.
std::vector<tree_node*> tree_rows(const tree_state& s) {
  std::vector<tree_node*> rows;
  tree_collect_rows(s.roots, rows);
  return rows;
}

// Gives -1 for an item hidden under a collapsed parent; callers take that as "not shown".
int tree_row_of(const tree_state& s, const tree_node* node) {
  auto rows = tree_rows(s);
  auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// The frame is painted within the client area, which is why tree_inner takes a pixel off each
// side.
bool tree_framed(HWND hwnd) {
  return (window_style(hwnd) & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// The area rows and bars are drawn in: inside the frame.
RECT tree_inner(HWND hwnd) {
  // A framed client area of 200 by 100 gives 1, 1, 199, 99.
  RECT rect;
  GetClientRect(hwnd, &rect);
  if (tree_framed(hwnd)) InflateRect(&rect, -1, -1);
  return rect;
}

bool tree_root_buttons(HWND hwnd) { return (window_style(hwnd) & TVS_LINESATROOT) != 0; }

// The list's icon width plus a gap of 3 pixels before the label, so icons 16 wide take 19. Without
// a list the label starts at the item's left edge.
int tree_image_width(const tree_state& s) {
  int width = 0, height = 0;
  if (!s.images || !ImageList_GetIconSize(s.images, &width, &height)) return 0;
  return width + 3;
}

// The room of the state images, left of the images: every row keeps it,
// whether its item shows a state image or not.
int tree_state_image_width(const tree_state& s) {
  int width = 0, height = 0;
  if (!s.state_images || !ImageList_GetIconSize(s.state_images, &width, &height)) return 0;
  return width;
}

// Measures in a memory DC of its own, so it works outside WM_PAINT too. An empty text or a failed
// DC gives a zero size.
SIZE tree_text_size(HWND hwnd, const std::string& text) {
  SIZE size{0, 0};
  if (HDC hdc = CreateCompatibleDC(nullptr)) {
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    if (font) SelectObject(hdc, font);
    if (!text.empty()) GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    DeleteDC(hdc);
  }
  return size;
}

// An item's text width in the tree's font, measured once until the text or
// the font changes.
int tree_text_width(HWND hwnd, const tree_node* node) {
  // tree_apply and WM_SETFONT put the width back to -1; new code that changes the text or the font
  // has to do the same.
  if (node->text_width < 0) node->text_width = static_cast<int>(tree_text_size(hwnd, node->text).cx);
  return node->text_width;
}

// How far the widest row reaches from the rows' left edge, unscrolled.
int tree_content_width(HWND hwnd, const tree_state& s) {
  if (s.content_width >= 0) return s.content_width;
  int widest = 0;
  // With buttons at the root, an indent of 19, images taking 19 and a text 50 wide, an item at
  // depth 2 counts (2 + 1) * 19 + 19 + 50 + 4 = 130. The 4 is the padding that tree_label_rect
  // adds.
  const int root_columns = tree_root_buttons(hwnd) ? 1 : 0, image = tree_image_width(s);
  for (const tree_node* node : tree_rows(s))
    widest = std::max(widest, (tree_depth(node) + root_columns) * s.indent + image + tree_text_width(hwnd, node) + 4);
  s.content_width = widest;
  return widest;
}

// Which bars the tree shows: the vertical one when its rows do not fit, the
// horizontal one when its widest row does not, as Windows' tree does (each
// takes room from the other's direction).
struct tree_bars {
  bool vertical = false, horizontal = false;
};

// The single place that decides on the bars. Sizes, limits, painting and mouse handling all ask
// it, so they agree on the room left for the rows.
tree_bars tree_bars_needed(HWND hwnd, const tree_state& s) {
  RECT inner = tree_inner(hwnd);
  const int height = inner.bottom - inner.top, width = inner.right - inner.left, bar = scroll_bar_size();
  const int rows = static_cast<int>(tree_rows(s).size()), item = std::max(s.item_height, 1);
  tree_bars bars;
  // A row that fits only in part does not count as fitting, and even a tiny window is taken to
  // hold one row.
  bars.vertical = rows > std::max(1, height / item);
  bars.horizontal = tree_content_width(hwnd, s) > width - (bars.vertical ? bar : 0);
  // The horizontal bar costs height, so the rows are counted again. With height 100, rows of 16
  // and a bar of 17, 6 rows fit at first but only 83 / 16 = 5 afterwards, so a sixth row now needs
  // the vertical bar. The horizontal answer needs no second look, as it is already true here.
  if (bars.horizontal && !bars.vertical) bars.vertical = rows > std::max(1, (height - bar) / item);
  return bars;
}

// Counts whole rows only and never gives less than 1, so a page step always moves.
int tree_visible_rows(HWND hwnd, const tree_state& s) {
  RECT inner = tree_inner(hwnd);
  const int below = tree_bars_needed(hwnd, s).horizontal ? scroll_bar_size() : 0;
  return std::max(1, static_cast<int>(inner.bottom - inner.top - below) / std::max(s.item_height, 1));
}

// The largest `top` that still fills the view: 20 rows with 6 visible give 14, and 0 when
// everything fits.
int tree_top_limit(HWND hwnd, const tree_state& s) {
  return std::max(0, static_cast<int>(tree_rows(s).size()) - tree_visible_rows(hwnd, s));
}

// An empty rectangle means there is no bar; callers test for that with IsRectEmpty, or let
// PtInRect fail on it.
RECT tree_bar_rect(HWND hwnd, const tree_state& s) {
  tree_bars bars = tree_bars_needed(hwnd, s);
  if (!bars.vertical) return RECT{};
  RECT inner = tree_inner(hwnd);
  // With both bars shown, each stops short of the corner where they would meet. The max calls keep
  // the rectangle from turning inside out in a window smaller than the bar.
  return RECT{std::max<LONG>(inner.left, inner.right - scroll_bar_size()), inner.top, inner.right,
              std::max<LONG>(inner.top, inner.bottom - (bars.horizontal ? scroll_bar_size() : 0))};
}

RECT tree_side_bar_rect(HWND hwnd, const tree_state& s) {
  tree_bars bars = tree_bars_needed(hwnd, s);
  if (!bars.horizontal) return RECT{};
  RECT inner = tree_inner(hwnd);
  return RECT{inner.left, std::max<LONG>(inner.top, inner.bottom - scroll_bar_size()),
              std::max<LONG>(inner.left, inner.right - (bars.vertical ? scroll_bar_size() : 0)), inner.bottom};
}

// The width the rows are shown in, left of a vertical bar.
int tree_view_width(HWND hwnd, const tree_state& s) {
  // At least 1, so the page size handed to the scroll bar is never zero or negative.
  RECT inner = tree_inner(hwnd);
  return std::max(1, static_cast<int>(inner.right - inner.left) -
                         (tree_bars_needed(hwnd, s).vertical ? scroll_bar_size() : 0));
}

int tree_left_limit(HWND hwnd, const tree_state& s) {
  return std::max(0, tree_content_width(hwnd, s) - tree_view_width(hwnd, s));
}

// Publishes the range, page and position that painting, presses and drags read back through
// GetScrollInfo, so it must run after a change and before such a read.
void tree_sync_bar(HWND hwnd, const tree_state& s) {
  // The maximum is the last row's index, hence the - 1: 20 rows give 0 to 19, and with a page of 6
  // the highest position is 14, the same as tree_top_limit.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                  std::max(static_cast<int>(tree_rows(s).size()) - 1, 0),
                  static_cast<UINT>(tree_visible_rows(hwnd, s)), s.top, 0};
  // FALSE asks for no redraw, since tree_paint draws the bars itself.
  SetScrollInfo(hwnd, SB_VERT, &info, FALSE);
  SCROLLINFO side{sizeof side, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(tree_content_width(hwnd, s) - 1, 0),
                  static_cast<UINT>(tree_view_width(hwnd, s)), s.left, 0};
  SetScrollInfo(hwnd, SB_HORZ, &side, FALSE);
}

void tree_scroll_sideways(HWND hwnd, tree_state& s, int left) {
  // Callers may pass any value, even a negative one; it is brought into range here.
  left = std::clamp(left, 0, tree_left_limit(hwnd, s));
  if (left == s.left) return;
  s.left = left;
  tree_sync_bar(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void tree_scroll_to(HWND hwnd, tree_state& s, int top) {
  top = std::clamp(top, 0, tree_top_limit(hwnd, s));
  // At either end nothing moves, so there is no needless repaint.
  if (top == s.top) return;
  s.top = top;
  tree_sync_bar(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// After rows came, went or changed the top may lie past the end, and the
// rows may be narrower than the place scrolled to.
void tree_rows_changed(HWND hwnd, tree_state& s) {
  // Must come before the two clamps: both limits depend on tree_bars_needed, which reads the
  // cached width and would otherwise judge by the old rows.
  s.content_width = -1;
  s.top = std::clamp(s.top, 0, tree_top_limit(hwnd, s));
  s.left = std::clamp(s.left, 0, tree_left_limit(hwnd, s));
  tree_sync_bar(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls by the least amount. With top 5 and 6 rows visible, row 12 gives a top of 12 - 6 + 1 =
// 7, so rows 7 to 12 show; a row above the view becomes the first one.
void tree_show_row(HWND hwnd, tree_state& s, int row) {
  if (row < 0) return;
  int rows = tree_visible_rows(hwnd, s);
  if (row < s.top) tree_scroll_to(hwnd, s, row);
  else if (row >= s.top + rows) tree_scroll_to(hwnd, s, row - rows + 1);
}

// --- Geometry of a row: the indent columns, the button in the last of
// them, the image and the label. ---

// The left edge of the item's image (or label) in client coordinates.
int tree_item_left(HWND hwnd, const tree_state& s, const tree_node* node) {
  // An item at depth 1 with TVS_LINESATROOT stands behind two columns: with an indent of 19 and
  // the rows scrolled by 10, that is 2 * 19 - 10 = 28 pixels from the inner edge.
  int columns = tree_depth(node) + (tree_root_buttons(hwnd) ? 1 : 0);
  return tree_inner(hwnd).left + columns * s.indent - s.left;
}

RECT tree_row_rect(HWND hwnd, const tree_state& s, int row) {
  RECT inner = tree_inner(hwnd);
  RECT bar = tree_bar_rect(hwnd, s);
  // A row above the first one shown gets a position above the inner area; callers clip or skip it.
  int top = inner.top + (row - s.top) * s.item_height;
  return RECT{inner.left, top, IsRectEmpty(&bar) ? inner.right : bar.left, top + s.item_height};
}

RECT tree_label_rect(HWND hwnd, const tree_state& s, const tree_node* node, int row) {
  RECT line = tree_row_rect(hwnd, s, row);
  // From left to right come the state image, the image and the label. The 4 extra pixels leave 2
  // on each side of the text, which tree_paint starts at left + 2.
  int left = tree_item_left(hwnd, s, node) + tree_state_image_width(s) + tree_image_width(s);
  return RECT{left, line.top, left + tree_text_width(hwnd, node) + 4, line.bottom};
}

// The column the item's button and lines stand in; empty at the root level
// without TVS_LINESATROOT.
RECT tree_button_column(HWND hwnd, const tree_state& s, const tree_node* node, int row) {
  // An empty column also means no button and no lines, because both are placed from it.
  if (!node->parent && !tree_root_buttons(hwnd)) return RECT{};
  RECT line = tree_row_rect(hwnd, s, row);
  int right = tree_item_left(hwnd, s, node);
  return RECT{right - s.indent, line.top, right, line.bottom};
}

RECT tree_button_rect(HWND hwnd, const tree_state& s, const tree_node* node, int row) {
  // Painting and hit testing share this rectangle, so a button that is not drawn cannot be clicked
  // either.
  if (!(window_style(hwnd) & TVS_HASBUTTONS) || !node->has_children()) return RECT{};
  RECT column = tree_button_column(hwnd, s, node, row);
  if (IsRectEmpty(&column)) return RECT{};
  // For a column from 0 to 19 the centre is 9 and the button spans 5 to 14, which is 9 pixels.
  int cx = (column.left + column.right) / 2, cy = (column.top + column.bottom) / 2;
  return RECT{cx - TREE_BUTTON_SIZE / 2, cy - TREE_BUTTON_SIZE / 2, cx - TREE_BUTTON_SIZE / 2 + TREE_BUTTON_SIZE,
              cy - TREE_BUTTON_SIZE / 2 + TREE_BUTTON_SIZE};
}

// Scrolls an item's row into view, and its label sideways: its left edge
// first (from the left, with the item's button), then as much of the rest
// as fits.
void tree_show_item(HWND hwnd, tree_state& s, const tree_node* node) {
  // An item under a collapsed parent has no row and is left alone; callers that want it shown must
  // expand its parents first.
  const int row = tree_row_of(s, node);
  if (row < 0) return;
  tree_show_row(hwnd, s, row);
  RECT label = tree_label_rect(hwnd, s, node, row);
  RECT inner = tree_inner(hwnd);
  // A label that sticks out on the right moves by its overhang, but no further than brings its
  // start to the left edge. In a view from 0 to 200, a label at 80 to 230 moves by 30, and one at
  // 80 to 300 by 80 rather than 100.
  const int right = inner.left + tree_view_width(hwnd, s);
  // The target is the item's button column, not the label. With the inner edge at 0, rows scrolled
  // by 60, no images, an item at -3 and an indent of 19, the new position is 60 - 22 = 38, which
  // puts the column at 0 and the item at 19.
  if (label.left < inner.left)
    tree_scroll_sideways(hwnd, s, s.left - (inner.left - (tree_item_left(hwnd, s, node) - s.indent)));
  else if (label.right > right)
    tree_scroll_sideways(hwnd, s, s.left + std::min(label.right - right, label.left - static_cast<int>(inner.left)));
}

// --- Notifications ---

void tree_fill_item(TVITEMA& item, const tree_state& s, const tree_node* node) {
  // The structure stays zeroed, which is how the parent sees "no item" when nothing was or will be
  // selected.
  if (!node) return;
  // The text is not sent; a parent that wants it asks with TVM_GETITEM.
  item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  item.hItem = node->handle();
  item.state = node->state | (node == s.caret ? UINT{TVIS_SELECTED} : 0u);
  item.stateMask = 0xFFFF;
  item.lParam = node->data;
}

// Returns the parent's answer. For the "ING" codes a nonzero answer refuses the change; for the
// others the callers ignore it.
LRESULT tree_notify(HWND hwnd, tree_state& s, UINT code, UINT action, const tree_node* old_node,
                    const tree_node* new_node, POINT at = {0, 0}) {
  NMTREEVIEWA info{};
  info.action = action;
  tree_fill_item(info.itemOld, s, old_node);
  tree_fill_item(info.itemNew, s, new_node);
  info.ptDrag = at;
  return notify_parent(hwnd, &info.hdr, code);
}

// Makes `node` the selected item (null: none). The parent may refuse; the
// item's parents are expanded so that it shows. Items are looked up again
// after each notification: the parent may have changed the tree meanwhile.
bool tree_expand(HWND hwnd, tree_state& s, tree_node* node, UINT action, bool by_user);

// True when the item ends up selected or already was; false when the parent refused or the item
// vanished on the way.
bool tree_select(HWND hwnd, tree_state& s, tree_node* node, UINT cause) {
  // Selecting the same item again only scrolls it into view; the parent hears nothing.
  if (node == s.caret) {
    if (node) tree_show_item(hwnd, s, node);
    return true;
  }
  // Kept as a number because the parent may delete the item during the notification, and the
  // pointer would then be dangling.
  const uintptr_t wanted = node ? node->id : 0;
  if (tree_notify(hwnd, s, TVN_SELCHANGINGA, cause, s.caret, node)) return false;
  node = wanted ? s.find(reinterpret_cast<HTREEITEM>(wanted)) : nullptr;
  if (wanted && !node) return false;
  std::vector<uintptr_t> closed;
  // Collects the closed parents from the nearest outwards, again by number, since each expansion
  // can notify the parent.
  for (tree_node* p = node ? node->parent : nullptr; p; p = p->parent)
    if (!p->expanded()) closed.push_back(p->id);
  // Runs backwards, so the outermost parent opens first. The parent window can refuse an
  // expansion; the item is then still selected, though it has no row to scroll to.
  for (auto it = closed.rbegin(); it != closed.rend(); ++it)
    if (tree_node* p = s.find(reinterpret_cast<HTREEITEM>(*it))) tree_expand(hwnd, s, p, TVE_EXPAND, false);
  node = wanted ? s.find(reinterpret_cast<HTREEITEM>(wanted)) : nullptr;
  if (wanted && !node) return false;
  tree_node* old_node = s.caret;
  // Set before TVN_SELCHANGED, so a parent that asks for TVGN_CARET while handling it gets the new
  // item.
  s.caret = node;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (node) tree_show_item(hwnd, s, node);
  tree_notify(hwnd, s, TVN_SELCHANGEDA, cause, old_node, node);
  return true;
}

// Expands or collapses an item. A message expands without asking the parent
// once the item was expanded before (TVIS_EXPANDEDONCE), as Windows does; a
// click or key always asks. False when nothing changed.
bool tree_expand(HWND hwnd, tree_state& s, tree_node* node, UINT action, bool by_user) {
  if (!node) return false;
  const bool reset = (action & TVE_COLLAPSERESET) != 0;
  // TVE_TOGGLE is the collapse and expand bits together, so this drops modifiers such as
  // TVE_COLLAPSERESET, which was read just above.
  action &= TVE_TOGGLE;
  if (action == TVE_TOGGLE) action = node->expanded() ? TVE_COLLAPSE : TVE_EXPAND;
  const bool opening = action == TVE_EXPAND;
  if (action != TVE_EXPAND && action != TVE_COLLAPSE) return false;
  // A reset goes on even when the item is already closed, because its children still have to be
  // deleted.
  if (opening == node->expanded() && !reset) return false;
  // children_flag alone is enough here, so the parent can insert the real children while it
  // handles TVN_ITEMEXPANDING.
  if (opening && !node->has_children()) return false;
  const uintptr_t id = node->id;
  // Also decides whether TVN_ITEMEXPANDED is sent at the end, so the parent hears both
  // notifications or neither of them for a plain change.
  const bool ask = by_user || !(node->state & TVIS_EXPANDEDONCE);
  if (ask && opening != node->expanded() && tree_notify(hwnd, s, TVN_ITEMEXPANDINGA, action, nullptr, node)) return false;
  // The parent may have deleted this very item while it was being asked.
  node = s.find(reinterpret_cast<HTREEITEM>(id));
  if (!node) return false;
  if (opening) {
    node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  } else {
    node->state &= ~UINT{TVIS_EXPANDED};
  }
  if (reset) {
    // Forgetting the earlier expansion makes the next one ask the parent again, which lets it fill
    // the item anew.
    node->state &= ~UINT{TVIS_EXPANDEDONCE};
    // By handle: the parent may delete some of them itself as it hears of others.
    std::vector<HTREEITEM> gone;
    for (const tree_node* kid : node->kids) gone.push_back(kid->handle());
    for (HTREEITEM kid : gone) SendMessageA(hwnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(kid));
    node = s.find(reinterpret_cast<HTREEITEM>(id));
    // The item went while its children were being deleted. The tree did change, so the answer is
    // still true.
    if (!node) return true;
  }
  // Before the selection moves, so that tree_show_item scrolls within the limits of the shortened
  // list.
  tree_rows_changed(hwnd, s);
  // A collapse that hides the selected item hands the selection to the item.
  if (!opening)
    for (tree_node* p = s.caret ? s.caret->parent : nullptr; p; p = p->parent)
      if (p == node) {
        // tree_select opens only the parents of the item it is given, not the item itself, so the
        // item just collapsed stays closed.
        tree_select(hwnd, s, node, TVC_UNKNOWN);
        break;
      }
  // tree_select notifies the parent as well, so the pointer is looked up once more.
  node = s.find(reinterpret_cast<HTREEITEM>(id));
  if (ask && node) tree_notify(hwnd, s, TVN_ITEMEXPANDEDA, action, nullptr, node);
  return true;
}

// --- Items in and out ---

void tree_apply(tree_node& node, const TVITEMA& item) {
  // Fields not named in the mask keep their value; on a new node that is the default. The caller
  // has to run tree_rows_changed afterwards, as a new text or state can change the rows and their
  // width.
  if (item.mask & TVIF_TEXT) {
    node.text = item.pszText && reinterpret_cast<intptr_t>(item.pszText) != TREE_TEXT_CALLBACK ? item.pszText : "";
    node.text_width = -1;
  }
  if (item.mask & TVIF_IMAGE) node.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node.selected_image = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) node.data = item.lParam;
  if (item.mask & TVIF_CHILDREN) node.children_flag = item.cChildren != 0;
  if (item.mask & TVIF_STATE) {
    // Only bits in both masks change. Given a bold item, a stateMask of TVIS_EXPANDED with state 0
    // closes it and leaves it bold.
    UINT mask = item.stateMask & TREE_KEPT_STATES;
    node.state = (node.state & ~mask) | (item.state & mask);
  }
}

HTREEITEM tree_insert(HWND hwnd, tree_state& s, const TVINSERTSTRUCTA* insert) {
  if (!insert) return nullptr;
  tree_node* parent = nullptr;
  // An unknown parent handle makes the insertion fail; the item does not fall back to the root
  // level.
  if (!tree_is_root(insert->hParent) && !(parent = s.find(insert->hParent))) return nullptr;
  auto node = std::make_unique<tree_node>();
  // Atomic, so trees living on different threads never draw the same number.
  node->id = tree_next_item.fetch_add(1);
  node->parent = parent;
  tree_apply(*node, insert->item);
  std::vector<tree_node*>& level = parent ? parent->kids : s.roots;
  // The end is the default: it serves TVI_LAST, a null hInsertAfter and a sibling that is not
  // found in this level.
  auto at = level.end();
  HTREEITEM after = insert->hInsertAfter;
  if (after == TVI_FIRST) {
    at = level.begin();
  } else if (after == TVI_SORT) {
    // After the last item whose text sorts before or with the new one.
    at = std::upper_bound(level.begin(), level.end(), node->text, [](const std::string& text, const tree_node* n) {
      return compare_no_case(text, n->text) < 0;
    });
  } else if (after && after != TVI_LAST) {
    tree_node* sibling = s.find(after);
    auto it = std::find(level.begin(), level.end(), sibling);
    // A handle of an item in another level is not found here, so the new item goes to the end.
    if (it != level.end()) at = it + 1;
  }
  // The plain pointer is taken before ownership moves into the map; the node's address stays the
  // same through that move.
  tree_node* raw = node.get();
  level.insert(at, raw);
  s.nodes.emplace(raw->id, std::move(node));
  tree_rows_changed(hwnd, s);
  return raw->handle();
}

// Lists children before their parent. For A with children B and C the order is B, C, A, and
// TVN_DELETEITEM is sent in that order.
void tree_forget(HWND hwnd, tree_state& s, tree_node* node, std::vector<tree_node*>& order) {
  for (tree_node* kid : node->kids) tree_forget(hwnd, s, kid, order);
  order.push_back(node);
}

// Deletes an item with everything under it (every item for the root). The
// parent hears TVN_DELETEITEM for each; a selected item that goes hands the
// selection to its next sibling, else its previous one, else its parent.
bool tree_delete(HWND hwnd, tree_state& s, HTREEITEM item) {
  std::vector<tree_node*> doomed;
  tree_node* node = nullptr;
  if (tree_is_root(item)) {
    for (tree_node* root : s.roots) tree_forget(hwnd, s, root, doomed);
  } else {
    node = s.find(item);
    if (!node) return false;
    tree_forget(hwnd, s, node, doomed);
  }
  // True also when the selected item lies somewhere below the deleted one, not only when it is
  // that item.
  bool caret_goes = std::find(doomed.begin(), doomed.end(), s.caret) != doomed.end();
  HTREEITEM heir = nullptr;  // by handle: the notifications may take it too
  // The heir must be found while the item still stands in its level. Deleting every item leaves
  // none, and the tree ends without a selection.
  if (caret_goes && node) {
    auto& level = s.siblings_of(node);
    auto it = std::find(level.begin(), level.end(), node);
    if (it + 1 != level.end()) heir = (*(it + 1))->handle();
    else if (it != level.begin()) heir = (*(it - 1))->handle();
    else if (node->parent) heir = node->parent->handle();
  }
  // Unlinked first, so that the notifications find the tree as it will be.
  if (node) {
    auto& level = s.siblings_of(node);
    level.erase(std::find(level.begin(), level.end(), node));
    // A parent that lost its last child is no longer expanded, so children inserted later start
    // out hidden under it.
    if (node->parent && node->parent->kids.empty()) node->parent->state &= ~UINT{TVIS_EXPANDED};
  } else {
    s.roots.clear();
  }
  // Keeps the nodes alive until the function returns. The handles are already gone from the map,
  // yet `doomed` can still be read while the parent is told.
  std::vector<std::unique_ptr<tree_node>> held;
  for (tree_node* gone : doomed) {
    auto it = s.nodes.find(gone->id);
    held.push_back(std::move(it->second));
    s.nodes.erase(it);
  }
  // Before the notifications, so that none of them can meet a caret pointing at a deleted item.
  if (caret_goes) s.caret = nullptr;
  for (tree_node* gone : doomed) {
    NMTREEVIEWA info{};
    // Only the handle and the parent's own value are given, which is what it needs to release data
    // tied to the item. The handle no longer finds anything in the tree.
    info.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    info.itemOld.hItem = gone->handle();
    info.itemOld.lParam = gone->data;
    notify_parent(hwnd, &info.hdr, TVN_DELETEITEMA);
  }
  // Must come before the heir is selected, as showing it scrolls within the new limits.
  tree_rows_changed(hwnd, s);
  // This is an ordinary selection: the parent is asked and may refuse, and then nothing is
  // selected.
  if (tree_node* next = heir ? s.find(heir) : nullptr) tree_select(hwnd, s, next, TVC_UNKNOWN);
  return true;
}

void tree_sort(std::vector<tree_node*>& level, bool recurse) {
  // Stable, so items whose texts differ only in case keep their order. It is also the order that
  // insertion with TVI_SORT relies on.
  std::stable_sort(level.begin(), level.end(),
                   [](const tree_node* a, const tree_node* b) { return compare_no_case(a->text, b->text) < 0; });
  if (recurse)
    for (tree_node* node : level) tree_sort(node->kids, true);
}

// Answers with null for an unknown handle, and at either end of a level or of the rows.
HTREEITEM tree_next(HWND hwnd, const tree_state& s, UINT relation, HTREEITEM item) {
  auto handle = [](const tree_node* n) { return n ? n->handle() : nullptr; };
  const tree_node* node = tree_is_root(item) ? nullptr : s.find(item);
  // "Visible" in the next and previous relations means a row under expanded parents, whether or
  // not it is scrolled into view.
  auto rows = tree_rows(s);
  auto row_step = [&](int step) -> HTREEITEM {
    if (!node) return nullptr;
    auto it = std::find(rows.begin(), rows.end(), node);
    if (it == rows.end()) return nullptr;
    int at = static_cast<int>(it - rows.begin()) + step;
    return at >= 0 && at < static_cast<int>(rows.size()) ? rows[at]->handle() : nullptr;
  };
  switch (relation) {
    case TVGN_ROOT: return s.roots.empty() ? nullptr : s.roots.front()->handle();
    case TVGN_CARET: return handle(s.caret);
    case TVGN_DROPHILITE: return nullptr;
    // This one does follow the scrolling: it is the row at the top of the view.
    case TVGN_FIRSTVISIBLE: return s.top < static_cast<int>(rows.size()) ? rows[s.top]->handle() : nullptr;
    // The last row of the whole expanded list, not the last one that fits in the window.
    case TVGN_LASTVISIBLE: return rows.empty() ? nullptr : rows.back()->handle();
    case TVGN_CHILD: {
      if (tree_is_root(item)) return s.roots.empty() ? nullptr : s.roots.front()->handle();
      return node && !node->kids.empty() ? node->kids.front()->handle() : nullptr;
    }
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      if (!node) return nullptr;
      const auto& level = node->parent ? node->parent->kids : s.roots;
      // The item is always found in its own level, so stepping one on from it is valid.
      auto it = std::find(level.begin(), level.end(), node);
      if (relation == TVGN_NEXT) return it + 1 != level.end() ? (*(it + 1))->handle() : nullptr;
      return it != level.begin() ? (*(it - 1))->handle() : nullptr;
    }
    case TVGN_PARENT: return node ? handle(node->parent) : nullptr;
    case TVGN_NEXTVISIBLE: return row_step(1);
    case TVGN_PREVIOUSVISIBLE: return row_step(-1);
    default: (void)hwnd; return nullptr;
  }
}

HTREEITEM tree_hit(HWND hwnd, const tree_state& s, TVHITTESTINFO* info) {
  if (!info) return nullptr;
  // Cleared first, so each early return leaves no item in the structure.
  info->hItem = nullptr;
  RECT client;
  GetClientRect(hwnd, &client);
  POINT at = info->pt;
  // The flags can combine: a point past the top left corner gives TVHT_ABOVE with TVHT_TOLEFT.
  UINT outside = 0;
  if (at.y < client.top) outside |= TVHT_ABOVE;
  if (at.y >= client.bottom) outside |= TVHT_BELOW;
  if (at.x < client.left) outside |= TVHT_TOLEFT;
  if (at.x >= client.right) outside |= TVHT_TORIGHT;
  if (outside) {
    info->flags = outside;
    return nullptr;
  }
  RECT inner = tree_inner(hwnd);
  auto rows = tree_rows(s);
  // The frame line above the rows is handled apart because integer division rounds towards zero:
  // -1 / 16 is 0 and would name the first row. With top 5, inner top 0 and rows of 16, y = 40
  // gives 5 + 2 = row 7.
  int row = at.y < inner.top ? -1 : s.top + (at.y - inner.top) / std::max(s.item_height, 1);
  if (row < 0 || row >= static_cast<int>(rows.size())) {
    info->flags = TVHT_NOWHERE;
    return nullptr;
  }
  const tree_node* node = rows[row];
  RECT button = tree_button_rect(hwnd, s, node, row);
  RECT column = tree_button_column(hwnd, s, node, row);
  int left = tree_item_left(hwnd, s, node);
  // The tests below go from left to right, each relying on the earlier ones having failed, so
  // their order matters.
  RECT label = tree_label_rect(hwnd, s, node, row);
  // The whole column counts as the button, as Windows takes a click near it.
  if (!IsRectEmpty(&button) && at.x >= column.left && at.x < column.right) info->flags = TVHT_ONITEMBUTTON;
  else if (at.x < left) info->flags = TVHT_ONITEMINDENT;
  else if (at.x < left + tree_state_image_width(s)) info->flags = TVHT_ONITEMSTATEICON;
  else if (at.x < label.left) info->flags = TVHT_ONITEMICON;
  else if (at.x < label.right) info->flags = TVHT_ONITEMLABEL;
  else info->flags = TVHT_ONITEMRIGHT;
  info->hItem = node->handle();
  return info->hItem;
}

// --- Painting ---

// Dotted lines, every other pixel, as Windows draws a tree's.
void tree_dots(HDC hdc, int x0, int y0, int x1, int y1, COLORREF color) {
  // A dot is set where x + y is even, counted in client coordinates rather than from the line's
  // start, so the pieces drawn row by row join into one even pattern. Both ends are included.
  if (x0 == x1) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      if (((x0 + y) & 1) == 0) SetPixel(hdc, x0, y, color);
  } else {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
      if (((x + y0) & 1) == 0) SetPixel(hdc, x, y0, color);
  }
}

bool tree_has_next_sibling(const tree_state& s, const tree_node* node) {
  // The list is compared by its last entry, so the answer follows the current sort order.
  const auto& level = node->parent ? node->parent->kids : s.roots;
  return !level.empty() && level.back() != node;
}

void tree_paint_lines(HWND hwnd, HDC hdc, const tree_state& s, const tree_node* node, int row) {
  COLORREF color = GetSysColor(COLOR_GRAYTEXT);
  RECT column = tree_button_column(hwnd, s, node, row);
  if (IsRectEmpty(&column)) return;
  int cx = (column.left + column.right) / 2, cy = (column.top + column.bottom) / 2;
  bool first_root = !node->parent && !s.roots.empty() && s.roots.front() == node;
  // The upright line starts at the middle for the very first root, which has nothing above it, and
  // ends at the middle for the last item of a level.
  tree_dots(hdc, cx, first_root ? cy : column.top, cx, tree_has_next_sibling(s, node) ? column.bottom - 1 : cy, color);
  tree_dots(hdc, cx, cy, column.right - 2, cy, color);
  // The lines of the parents that go on below this row.
  int x = cx;
  for (const tree_node* p = node->parent; p; p = p->parent) {
    // Each level up lies one indent further left, so x lands in the middle of that parent's
    // column.
    x -= s.indent;
    // Without TVS_LINESATROOT the root items have no column, so there is no place for their line.
    if (!p->parent && !tree_root_buttons(hwnd)) break;
    if (tree_has_next_sibling(s, p)) tree_dots(hdc, x, column.top, x, column.bottom - 1, color);
  }
}

void tree_paint_button(HDC hdc, const tree_node* node, RECT button, RECT column) {
  unsigned state = part_has_children | (node->expanded() ? unsigned{part_open} : 0u);
  // The style draws its sign or arrow centred in the row's column.
  RECT place{column.left, column.top, column.right, column.bottom};
  // Wipes the dotted lines behind the button before anything is drawn over them.
  FillRect(hdc, &button, GetSysColorBrush(COLOR_WINDOW));
  // The drawing below is the fallback for when the style does not paint this part.
  if (draw_style_part(hdc, part_tree_expander, state, place)) return;
  HBRUSH frame = GetSysColorBrush(COLOR_BTNSHADOW);
  FrameRect(hdc, &button, frame);
  int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  // For a button from 5 to 14 the stroke covers pixels 7 to 11, leaving 2 free at each side; the
  // plus adds an upright of the same length.
  RECT minus{button.left + 2, cy, button.right - 2, cy + 1};
  FillRect(hdc, &minus, GetSysColorBrush(COLOR_WINDOWTEXT));
  if (!node->expanded()) {
    RECT plus{cx, button.top + 2, cx + 1, button.bottom - 2};
    FillRect(hdc, &plus, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
}

void tree_paint(HWND hwnd, HDC hdc, tree_state& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
  const uint32_t style = window_style(hwnd);
  const bool enabled = IsWindowEnabled(hwnd);
  RECT inner = tree_inner(hwnd);
  // The clip below keeps rows off the bars and the frame. It has to be lifted again before those
  // are painted, as they lie outside it.
  const int saved = SaveDC(hdc);
  RECT bar = tree_bar_rect(hwnd, s), side = tree_side_bar_rect(hwnd, s);
  IntersectClipRect(hdc, inner.left, inner.top, IsRectEmpty(&bar) ? inner.right : bar.left,
                    IsRectEmpty(&side) ? inner.bottom : side.top);
  // One list serves the whole pass, and painting starts at `top`, so the rows above cost no
  // drawing.
  auto rows = tree_rows(s);
  int image_height = 0, image_width = 0;
  if (s.images) ImageList_GetIconSize(s.images, &image_width, &image_height);
  for (int row = s.top; row < static_cast<int>(rows.size()); ++row) {
    RECT line = tree_row_rect(hwnd, s, row);
    // A row that is only partly inside is still drawn and cut off by the clip.
    if (line.top >= inner.bottom) break;
    const tree_node* node = rows[row];
    if (style & TVS_HASLINES) tree_paint_lines(hwnd, hdc, s, node, row);
    RECT button = tree_button_rect(hwnd, s, node, row);
    if (!IsRectEmpty(&button)) tree_paint_button(hdc, node, button, tree_button_column(hwnd, s, node, row));
    const bool selected = node == s.caret;
    int left = tree_item_left(hwnd, s, node);
    if (s.state_images) {
      int state_width = 0, state_height = 0;
      ImageList_GetIconSize(s.state_images, &state_width, &state_height);
      // Index 0 means the item has no state image; its room is skipped all the same, so that
      // labels line up with hit testing.
      if (const UINT index = STATEIMAGEINDEX(node->state))
        ImageList_Draw(s.state_images, static_cast<int>(index), hdc, left,
                       line.top + (s.item_height - state_height) / 2, ILD_NORMAL);
      left += state_width;
    }
    if (s.images)
      ImageList_Draw(s.images, selected ? node->selected_image : node->image, hdc, left,
                     line.top + (s.item_height - image_height) / 2, ILD_NORMAL);
    RECT label = tree_label_rect(hwnd, s, node, row);
    COLORREF text = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    // Without the focus the selection shows only with TVS_SHOWSELALWAYS, and then in the button
    // colour with normal text.
    if (selected && (s.focused || (style & TVS_SHOWSELALWAYS))) {
      FillRect(hdc, &label, GetSysColorBrush(s.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      if (s.focused) text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    RECT text_rect{label.left + 2, label.top, label.right, label.bottom};
    paint_text(hdc, node->text, text_rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, text);
    if (selected && s.focused) DrawFocusRect(hdc, &label);
  }
  RestoreDC(hdc, saved);
  // Brings the stored scroll values up to date before they are read back for the bars.
  tree_sync_bar(hwnd, s);
  if (!IsRectEmpty(&bar)) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, SB_VERT, &info);
    paint_scroll_parts(hdc, scroll_layout(bar, true, info), enabled);
  }
  if (!IsRectEmpty(&side)) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, SB_HORZ, &info);
    paint_scroll_parts(hdc, scroll_layout(side, false, info), enabled);
  }
  // Last, so that the frame lies over everything else.
  if (tree_framed(hwnd)) paint_field_frame(hdc, client);
}

// --- Input ---

LRESULT tree_vscroll(HWND hwnd, tree_state& s, WPARAM wparam) {
  int rows = tree_visible_rows(hwnd, s);
  switch (LOWORD(wparam)) {
    case SB_LINEUP: tree_scroll_to(hwnd, s, s.top - 1); break;
    case SB_LINEDOWN: tree_scroll_to(hwnd, s, s.top + 1); break;
    case SB_PAGEUP: tree_scroll_to(hwnd, s, s.top - rows); break;
    case SB_PAGEDOWN: tree_scroll_to(hwnd, s, s.top + rows); break;
    case SB_TOP: tree_scroll_to(hwnd, s, 0); break;
    case SB_BOTTOM: tree_scroll_to(hwnd, s, tree_top_limit(hwnd, s)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: tree_scroll_to(hwnd, s, static_cast<int16_t>(HIWORD(wparam))); break;
    default: break;
  }
  return 0;
}

LRESULT tree_hscroll(HWND hwnd, tree_state& s, WPARAM wparam) {
  const int page = tree_view_width(hwnd, s);
  switch (LOWORD(wparam)) {
    // One line sideways is one indent.
    case SB_LINEUP: tree_scroll_sideways(hwnd, s, s.left - s.indent); break;
    case SB_LINEDOWN: tree_scroll_sideways(hwnd, s, s.left + s.indent); break;
    case SB_PAGEUP: tree_scroll_sideways(hwnd, s, s.left - page); break;
    case SB_PAGEDOWN: tree_scroll_sideways(hwnd, s, s.left + page); break;
    case SB_TOP: tree_scroll_sideways(hwnd, s, 0); break;
    case SB_BOTTOM: tree_scroll_sideways(hwnd, s, tree_left_limit(hwnd, s)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: tree_scroll_sideways(hwnd, s, static_cast<int16_t>(HIWORD(wparam))); break;
    default: break;
  }
  return 0;
}

// A press on one of the two bars (vertical: the right-hand one): an arrow
// scrolls a line, the track a page, the thumb starts a drag.
void tree_press_scroll_bar(HWND hwnd, tree_state& s, POINT at, bool vertical) {
  tree_sync_bar(hwnd, s);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &info);
  scroll_bar_pieces pieces =
      scroll_layout(vertical ? tree_bar_rect(hwnd, s) : tree_side_bar_rect(hwnd, s), vertical, info);
  // Nothing to scroll: the press is swallowed without starting a drag.
  if (!pieces.can_scroll) return;
  auto scroll = [&](WPARAM code) { vertical ? tree_vscroll(hwnd, s, code) : tree_hscroll(hwnd, s, code); };
  const int along = vertical ? at.y : at.x;
  const int thumb_start = vertical ? pieces.thumb.top : pieces.thumb.left;
  const int thumb_end = vertical ? pieces.thumb.bottom : pieces.thumb.right;
  // The arrows are tested first. After that only the position along the bar counts: before the
  // thumb is a page back, past it a page on.
  if (PtInRect(&pieces.first, at)) scroll(SB_LINEUP);
  else if (PtInRect(&pieces.last, at)) scroll(SB_LINEDOWN);
  else if (!IsRectEmpty(&pieces.thumb) && along < thumb_start) scroll(SB_PAGEUP);
  else if (!IsRectEmpty(&pieces.thumb) && along >= thumb_end) scroll(SB_PAGEDOWN);
  else if (!IsRectEmpty(&pieces.thumb)) {
    (vertical ? s.thumb_grip : s.side_grip) = along - thumb_start;
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    // WM_LBUTTONUP ends the drag and clears the grip.
    SetCapture(hwnd);
  }
}

// The thumb dragged to `along` (y on the vertical bar, x on the other).
void tree_drag_scroll_thumb(HWND hwnd, tree_state& s, int along, bool vertical) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &info);
  scroll_bar_pieces pieces =
      scroll_layout(vertical ? tree_bar_rect(hwnd, s) : tree_side_bar_rect(hwnd, s), vertical, info);
  const int track_start = vertical ? pieces.track.top : pieces.track.left;
  const int track_length = vertical ? pieces.track.bottom - pieces.track.top : pieces.track.right - pieces.track.left;
  const int thumb_length = vertical ? pieces.thumb.bottom - pieces.thumb.top : pieces.thumb.right - pieces.thumb.left;
  const int travel = track_length - thumb_length;
  const int limit = vertical ? tree_top_limit(hwnd, s) : tree_left_limit(hwnd, s);
  // The thumb fills its track or everything fits. This also keeps the division below from dividing
  // by zero.
  if (travel <= 0 || limit <= 0) return;
  // Taking off the grip keeps the thumb under the same point of the pointer instead of jumping to
  // it.
  const int offset = std::clamp(along - (vertical ? s.thumb_grip : s.side_grip) - track_start, 0, travel);
  // Adding half the travel rounds to the nearest position: with travel 80 and limit 14, offset 40
  // gives (560 + 40) / 80 = 7 and offset 80 gives exactly 14.
  const WPARAM code = MAKEWPARAM(SB_THUMBTRACK, (offset * limit + travel / 2) / travel);
  vertical ? tree_vscroll(hwnd, s, code) : tree_hscroll(hwnd, s, code);
}

void tree_key(HWND hwnd, tree_state& s, WPARAM key) {
  NMTVKEYDOWN down{};
  down.wVKey = static_cast<WORD>(key);
  // Sent before the rows are listed, because the parent may change the tree in response.
  notify_parent(hwnd, &down.hdr, TVN_KEYDOWN);
  auto rows = tree_rows(s);
  if (rows.empty()) return;
  // -1 when nothing is selected or the selected item is hidden; VK_DOWN then leads to row 0.
  int row = s.caret ? tree_row_of(s, s.caret) : -1;
  // One row less than the view, so a page step keeps one row in sight from the page before.
  int page = std::max(1, tree_visible_rows(hwnd, s) - 1);
  int last = static_cast<int>(rows.size()) - 1;
  // Clamps the target, so the cases below may step past either end.
  auto go = [&](int to) { tree_select(hwnd, s, rows[std::clamp(to, 0, last)], TVC_BYKEYBOARD); };
  switch (key) {
    case VK_UP: go(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: go(row + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(last); break;
    case VK_PRIOR: go(row - page); break;
    case VK_NEXT: go(row < 0 ? page : row + page); break;
    // An open item closes first; only a closed or childless one passes the selection to its
    // parent.
    case VK_LEFT:
      if (!s.caret) go(0);
      else if (s.caret->expanded()) tree_expand(hwnd, s, s.caret, TVE_COLLAPSE, true);
      else if (s.caret->parent) tree_select(hwnd, s, s.caret->parent, TVC_BYKEYBOARD);
      break;
    // The counterpart of VK_LEFT: the first press opens the item, the next one goes to its first
    // child.
    case VK_RIGHT:
      if (!s.caret) go(0);
      else if (!s.caret->expanded() && s.caret->has_children()) tree_expand(hwnd, s, s.caret, TVE_EXPAND, true);
      else if (!s.caret->kids.empty()) tree_select(hwnd, s, s.caret->kids.front(), TVC_BYKEYBOARD);
      break;
    case VK_RETURN: {
      NMHDR header{};
      notify_parent(hwnd, &header, NM_RETURN);
      break;
    }
    default: break;
  }
}

// A typed character goes to the next row (after the selected one, round
// to the top) whose text begins with it.
void tree_char(HWND hwnd, tree_state& s, WPARAM character) {
  // Control characters such as Enter and Escape also arrive as WM_CHAR and must not start a
  // search.
  if (character < 0x20 || character > 0xFF) return;
  auto rows = tree_rows(s);
  if (rows.empty()) return;
  int start = s.caret ? tree_row_of(s, s.caret) : -1;
  const std::string prefix(1, static_cast<char>(character));
  for (size_t step = 1; step <= rows.size(); ++step) {
    // With 5 rows and row 3 selected the order is 4, 0, 1, 2, 3, so the selected row comes last
    // and repeating a letter steps through the matches. With no selection the search starts at row
    // 0.
    tree_node* node = rows[(static_cast<size_t>(start + 1) + step - 1) % rows.size()];
    if (starts_with_no_case(node->text, prefix)) {
      tree_select(hwnd, s, node, TVC_BYKEYBOARD);
      return;
    }
  }
}

void tree_font_height(HWND hwnd, tree_state& s, HGDIOBJ font) {
  // A height fixed by TVM_SETITEMHEIGHT wins over the font and the images.
  if (s.height_set) return;
  int height = 16;
  if (HDC hdc = CreateCompatibleDC(nullptr)) {
    if (font) SelectObject(hdc, font);
    TEXTMETRICA metrics{};
    // The height is the font's plus 3, unless images need more: a font of 13 gives 16, and images
    // 16 high raise that to 17.
    if (GetTextMetricsA(hdc, &metrics) && metrics.tmHeight > 0) height = metrics.tmHeight + 3;
    DeleteDC(hdc);
  }
  int width = 0, image_height = 0;
  if (s.images && ImageList_GetIconSize(s.images, &width, &image_height)) height = std::max(height, image_height + 1);
  if (s.state_images && ImageList_GetIconSize(s.state_images, &width, &image_height))
    height = std::max(height, image_height + 1);
  s.item_height = height;
  tree_rows_changed(hwnd, s);
}

LRESULT tree_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The state is created with the window's first steps; a message that finds none gets the default
  // handling.
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<tree_state>());
  auto state = control_state<tree_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  tree_state& s = *state;
  switch (message) {
    case WM_CREATE: tree_font_height(hwnd, s, nullptr); return 0;
    case TVM_INSERTITEMA: return reinterpret_cast<LRESULT>(tree_insert(hwnd, s, reinterpret_cast<TVINSERTSTRUCTA*>(lparam)));
    case TVM_DELETEITEM: return tree_delete(hwnd, s, reinterpret_cast<HTREEITEM>(lparam)) ? TRUE : FALSE;
    case TVM_EXPAND: return tree_expand(hwnd, s, s.find(reinterpret_cast<HTREEITEM>(lparam)), static_cast<UINT>(wparam), false) ? TRUE : FALSE;
    case TVM_GETCOUNT: return static_cast<LRESULT>(s.nodes.size());
    case TVM_GETINDENT: return s.indent;
    case TVM_SETINDENT:
      s.indent = std::max(TREE_MIN_INDENT, static_cast<int>(wparam));
      tree_rows_changed(hwnd, s);
      return 0;
    case TVM_GETIMAGELIST:
      return wparam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(s.images)
             : wparam == TVSIL_STATE ? reinterpret_cast<LRESULT>(s.state_images)
                                     : 0;
    case TVM_SETIMAGELIST: {
      if (wparam != TVSIL_NORMAL && wparam != TVSIL_STATE) return 0;
      // A reference, so the code below can read the old list and store the new one whichever of
      // the two was named.
      HIMAGELIST& slot = wparam == TVSIL_STATE ? s.state_images : s.images;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lparam);
      // Row height depends on the images, so it is worked out again.
      tree_font_height(hwnd, s, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(tree_next(hwnd, s, static_cast<UINT>(wparam), reinterpret_cast<HTREEITEM>(lparam)));
    case TVM_SELECTITEM: {
      auto item = reinterpret_cast<HTREEITEM>(lparam);
      tree_node* node = item ? s.find(item) : nullptr;
      // A null item is allowed and clears the selection, while an unknown handle fails.
      if (item && !node) return FALSE;
      if (wparam == TVGN_CARET) return tree_select(hwnd, s, node, TVC_UNKNOWN) ? TRUE : FALSE;
      if (wparam == TVGN_FIRSTVISIBLE) {
        int row = node ? tree_row_of(s, node) : -1;
        if (row < 0) return FALSE;
        // The position is clamped, so an item near the end may come into view below the top row.
        tree_scroll_to(hwnd, s, row);
        return TRUE;
      }
      return wparam == TVGN_DROPHILITE ? TRUE : FALSE;
    }
    case TVM_GETITEMA: {
      auto* item = reinterpret_cast<TVITEMA*>(lparam);
      const tree_node* node = item ? s.find(item->hItem) : nullptr;
      if (!node) return FALSE;
      // The text is copied only into a buffer that the caller supplied along with its size.
      if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0)
        copy_out(node->text, item->pszText, item->cchTextMax);
      if (item->mask & TVIF_IMAGE) item->iImage = node->image;
      if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selected_image;
      if (item->mask & TVIF_PARAM) item->lParam = node->data;
      if (item->mask & TVIF_CHILDREN) item->cChildren = node->has_children() ? 1 : 0;
      // TVIS_SELECTED is added from the caret here, as the item's own state never holds it.
      if (item->mask & TVIF_STATE) item->state = (node->state | (node == s.caret ? UINT{TVIS_SELECTED} : 0u)) & item->stateMask;
      return TRUE;
    }
    case TVM_SETITEMA: {
      auto* item = reinterpret_cast<const TVITEMA*>(lparam);
      tree_node* node = item ? s.find(item->hItem) : nullptr;
      if (!node) return FALSE;
      tree_apply(*node, *item);
      // An item without children cannot stay expanded; otherwise children inserted later would
      // show at once.
      if (node->kids.empty() && !node->children_flag) node->state &= ~UINT{TVIS_EXPANDED};
      tree_rows_changed(hwnd, s);
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      const tree_node* node = s.find(reinterpret_cast<HTREEITEM>(wparam));
      if (!node) return 0;
      return static_cast<LRESULT>((node->state | (node == s.caret ? UINT{TVIS_SELECTED} : 0u)) & static_cast<UINT>(lparam));
    }
    case TVM_GETITEMRECT: {
      // The RECT holds the item on the way in; wparam asks for the label only.
      auto* rect = reinterpret_cast<RECT*>(lparam);
      if (!rect) return FALSE;
      HTREEITEM item;
      // Copied bytewise because the memory is typed as a RECT but carries a handle. It has to be
      // read before the result overwrites it.
      std::memcpy(&item, rect, sizeof item);
      const tree_node* node = s.find(item);
      int row = node ? tree_row_of(s, node) : -1;
      if (row < 0) return FALSE;
      *rect = wparam ? tree_label_rect(hwnd, s, node, row) : tree_row_rect(hwnd, s, row);
      return TRUE;
    }
    case TVM_GETVISIBLECOUNT: return tree_visible_rows(hwnd, s);
    case TVM_HITTEST: return reinterpret_cast<LRESULT>(tree_hit(hwnd, s, reinterpret_cast<TVHITTESTINFO*>(lparam)));
    case TVM_ENSUREVISIBLE: {
      tree_node* node = s.find(reinterpret_cast<HTREEITEM>(lparam));
      if (!node) return FALSE;
      const uintptr_t id = node->id;
      // Opens the closed parents from the outermost inwards as tree_select does, but leaves the
      // selection alone.
      std::vector<uintptr_t> closed;
      for (tree_node* p = node->parent; p; p = p->parent)
        if (!p->expanded()) closed.push_back(p->id);
      for (auto it = closed.rbegin(); it != closed.rend(); ++it)
        if (tree_node* p = s.find(reinterpret_cast<HTREEITEM>(*it))) tree_expand(hwnd, s, p, TVE_EXPAND, false);
      node = s.find(reinterpret_cast<HTREEITEM>(id));
      if (node) tree_show_item(hwnd, s, node);
      return node ? TRUE : FALSE;
    }
    case TVM_SORTCHILDREN: {
      auto item = reinterpret_cast<HTREEITEM>(lparam);
      tree_node* node = tree_is_root(item) ? nullptr : s.find(item);
      if (!tree_is_root(item) && !node) return FALSE;
      tree_sort(node ? node->kids : s.roots, wparam != 0);
      // Sorting changes neither the number of rows nor their widths, so the scroll limits still
      // hold and a repaint is enough.
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      int old = s.item_height;
      auto height = static_cast<int>(static_cast<int16_t>(LOWORD(wparam)));
      // -1 goes back to the height taken from the font; 0 and other negative values change
      // nothing.
      if (height == -1) {
        s.height_set = false;
        tree_font_height(hwnd, s, reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0)));
      } else if (height > 0) {
        s.item_height = height;
        s.height_set = true;
        tree_rows_changed(hwnd, s);
      }
      return old;
    }
    case TVM_GETITEMHEIGHT: return s.item_height;
    case WM_SETFONT:
      DefWindowProcA(hwnd, message, wparam, lparam);
      // Widths measured in the old font are dropped before the layout is worked out again.
      for (auto& [id, node] : s.nodes) node->text_width = -1;
      tree_font_height(hwnd, s, reinterpret_cast<HGDIOBJ>(wparam));
      if (lparam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SIZE: tree_rows_changed(hwnd, s); return 0;
    case WM_SETFOCUS: s.focused = true; InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_KILLFOCUS: s.focused = false; InvalidateRect(hwnd, nullptr, FALSE); return 0;
    // Without this a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: tree_key(hwnd, s, wparam); return 0;
    case WM_CHAR: tree_char(hwnd, s, wparam); return 0;
    case WM_VSCROLL: return tree_vscroll(hwnd, s, wparam);
    case WM_HSCROLL: return tree_hscroll(hwnd, s, wparam);
    // Three rows for each full step of 120: a delta of 240 moves the top up by 6 rows, a negative
    // one moves it down.
    case WM_MOUSEWHEEL: tree_scroll_to(hwnd, s, s.top - 3 * (static_cast<int16_t>(HIWORD(wparam)) / 120)); return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      // The bars are tested before the items because tree_hit knows nothing of them and would
      // report the row beneath.
      RECT bar = tree_bar_rect(hwnd, s), side = tree_side_bar_rect(hwnd, s);
      if (PtInRect(&bar, at)) {
        tree_press_scroll_bar(hwnd, s, at, true);
        return 0;
      }
      if (PtInRect(&side, at)) {
        tree_press_scroll_bar(hwnd, s, at, false);
        return 0;
      }
      TVHITTESTINFO hit{at, 0, nullptr};
      // When no item was hit the handle is null, which finds nothing.
      tree_node* node = s.find(tree_hit(hwnd, s, &hit));
      if (!node) return 0;
      if (hit.flags & TVHT_ONITEMBUTTON) tree_expand(hwnd, s, node, TVE_TOGGLE, true);
      else if (hit.flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)) tree_select(hwnd, s, node, TVC_BYMOUSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.thumb_grip >= 0 && GetCapture() == hwnd) tree_drag_scroll_thumb(hwnd, s, GET_Y_LPARAM(lparam), true);
      if (s.side_grip >= 0 && GetCapture() == hwnd) tree_drag_scroll_thumb(hwnd, s, GET_X_LPARAM(lparam), false);
      return 0;
    case WM_LBUTTONUP: {
      // The release that ends a thumb drag is not reported to the parent as a click.
      if (s.thumb_grip >= 0 || s.side_grip >= 0) {
        s.thumb_grip = s.side_grip = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
      }
      NMHDR header{};
      notify_parent(hwnd, &header, NM_CLICK);
      return 0;
    }
    case WM_RBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_RBUTTONUP: {
      // The page gives its context menu for the item under the pointer.
      NMHDR header{};
      notify_parent(hwnd, &header, NM_RCLICK);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      RECT bar = tree_bar_rect(hwnd, s), side = tree_side_bar_rect(hwnd, s);
      // The second press of a quick pair arrives as a double click, so it has to work the bar just
      // as a single press does.
      if (PtInRect(&bar, at)) {
        tree_press_scroll_bar(hwnd, s, at, true);
        return 0;
      }
      if (PtInRect(&side, at)) {
        tree_press_scroll_bar(hwnd, s, at, false);
        return 0;
      }
      TVHITTESTINFO hit{at, 0, nullptr};
      HTREEITEM item = tree_hit(hwnd, s, &hit);
      // The first press of the pair has already toggled the item by its button; doing it again
      // would undo that.
      if (!item || (hit.flags & TVHT_ONITEMBUTTON)) return 0;
      NMHDR header{};
      // Unless the parent takes the double click, it opens or closes the item.
      if (!notify_parent(hwnd, &header, NM_DBLCLK))
        if (tree_node* node = s.find(item)) tree_expand(hwnd, s, node, TVE_TOGGLE, true);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        tree_paint(hwnd, hdc, s);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    case WM_DESTROY:
      // The items go with the window, unannounced: the parent may be
      // going already.
      s.roots.clear();
      // The nodes are freed together with the links to them, so later messages meet an empty tree
      // with no selection.
      s.nodes.clear();
      s.caret = nullptr;
      return 0;
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, which tree_proc handles.
void register_tree_class() { register_control_class(WC_TREEVIEW, tree_proc, CS_DBLCLKS); }

}  // namespace win::detail
