// The tree control: where items are inserted, the walk between them,
// expansion and selection with the parent's say, handles that are gone,
// clicks and keys, and its painting (the expander buttons, the selected
// label, the scroll bar) on an offscreen page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/image_list.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tree_view.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// What the page heard from its tree, and how it answers.
struct tree_listener {
  std::vector<UINT> codes;
  std::vector<UINT> actions;
  std::vector<HTREEITEM> old_items, new_items;
  bool refuse_expanding = false;
  bool refuse_selection = false;
  bool take_double_click = false;
  // Children put under an item the first time it is about to expand.
  std::vector<std::string> lazy_children;
  WORD last_key = 0;
  // An item the page deletes itself on hearing of the first deletion.
  HTREEITEM delete_when_told = nullptr;
};
tree_listener* listening = nullptr;

LRESULT tree_page_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_NOTIFY || !listening) return DefWindowProcA(hwnd, message, wparam, lparam);
  auto* header = reinterpret_cast<NMHDR*>(lparam);
  tree_listener& l = *listening;
  l.codes.push_back(header->code);
  if (header->code == TVN_KEYDOWN) {
    l.last_key = reinterpret_cast<NMTVKEYDOWN*>(lparam)->wVKey;
    return 0;
  }
  if (header->code == NM_DBLCLK) return l.take_double_click ? 1 : 0;
  if (header->code == TVN_DELETEITEMA && l.delete_when_told) {
    HTREEITEM item = l.delete_when_told;
    l.delete_when_told = nullptr;
    SendMessageA(header->hwndFrom, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
  }
  if (header->code == NM_CLICK || header->code == NM_RCLICK || header->code == NM_RETURN) return 0;
  auto* info = reinterpret_cast<NMTREEVIEWA*>(lparam);
  l.actions.push_back(info->action);
  l.old_items.push_back(info->itemOld.hItem);
  l.new_items.push_back(info->itemNew.hItem);
  if (header->code == TVN_ITEMEXPANDINGA) {
    if (l.refuse_expanding) return 1;
    if (info->action == TVE_EXPAND &&
        !SendMessageA(header->hwndFrom, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(info->itemNew.hItem)))
      for (const std::string& text : l.lazy_children) {
        TVINSERTSTRUCTA insert{info->itemNew.hItem, TVI_LAST, {}};
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>(text.c_str());
        SendMessageA(header->hwndFrom, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
      }
  }
  if (header->code == TVN_SELCHANGINGA) return l.refuse_selection ? 1 : 0;
  return 0;
}

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = tree_page_proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "tree_view_page";
    RegisterClassExA(&wc);
    page = CreateWindowExA(0, "tree_view_page", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 240, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    listening = &heard;
    tree = make_tree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  }
  void TearDown() override {
    listening = nullptr;
    DestroyWindow(page);
  }
  HWND make_tree(DWORD style, int height = 200) {
    HWND hwnd = CreateWindowExA(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 200, height,
                                page, reinterpret_cast<HMENU>(static_cast<intptr_t>(301)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  HTREEITEM add(HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST, bool children = false,
                HWND in = nullptr) {
    TVINSERTSTRUCTA insert{parent, after, {}};
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char*>(text);
    insert.item.cChildren = children ? 1 : 0;
    return reinterpret_cast<HTREEITEM>(SendMessageA(in ? in : tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  HTREEITEM next(UINT relation, HTREEITEM item = nullptr) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }
  std::string text(HTREEITEM item) {
    char buffer[64] = {};
    TVITEMA info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = buffer;
    info.cchTextMax = sizeof buffer;
    return SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info)) ? buffer : "<refused>";
  }
  // The texts of an item's children (the root's for null), in order.
  std::vector<std::string> children(HTREEITEM parent = nullptr) {
    std::vector<std::string> out;
    for (HTREEITEM item = next(TVGN_CHILD, parent); item; item = next(TVGN_NEXT, item)) out.push_back(text(item));
    return out;
  }
  std::vector<std::string> visible_rows() {
    std::vector<std::string> out;
    for (HTREEITEM item = next(TVGN_ROOT); item; item = next(TVGN_NEXTVISIBLE, item)) out.push_back(text(item));
    return out;
  }
  bool expanded(HTREEITEM item) {
    return (SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  }
  BOOL expand(HTREEITEM item, UINT action) {
    return static_cast<BOOL>(SendMessageA(tree, TVM_EXPAND, action, reinterpret_cast<LPARAM>(item)));
  }
  BOOL select(HTREEITEM item) {
    return static_cast<BOOL>(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)));
  }
  RECT item_rect(HTREEITEM item, bool label) {
    RECT rect{};
    std::memcpy(&rect, &item, sizeof item);
    EXPECT_TRUE(SendMessageA(tree, TVM_GETITEMRECT, label, reinterpret_cast<LPARAM>(&rect)));
    return rect;
  }
  int count(UINT code) const {
    int n = 0;
    for (UINT c : heard.codes) n += c == code;
    return n;
  }
  COLORREF pixel(int x, int y) {
    UpdateWindow(page);
    UpdateWindow(tree);
    HDC dc = GetDC(tree);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(tree, dc);
    return c;
  }
  HWND page = nullptr;
  HWND tree = nullptr;
  tree_listener heard;
};

TEST_F(TreeViewTest, ItemsGoWhereTheirInsertionPlaceSays) {
  struct step {
    const char* text;
    int after;  // -1 first, -2 last, -3 sorted, else the index of an item inserted before
  };
  struct {
    const char* name;
    std::vector<step> steps;
    std::vector<std::string> order;
  } cases[] = {
      {"at the back", {{"b", -2}, {"a", -2}, {"c", -2}}, {"b", "a", "c"}},
      {"at the front", {{"b", -2}, {"a", -1}, {"c", -1}}, {"c", "a", "b"}},
      {"sorted without case", {{"delta", -3}, {"Alpha", -3}, {"charlie", -3}, {"Bravo", -3}},
       {"Alpha", "Bravo", "charlie", "delta"}},
      {"equal texts sort after their like", {{"x", -3}, {"X", -3}}, {"x", "X"}},
      {"after a sibling", {{"a", -2}, {"c", -2}, {"b", 0}}, {"a", "b", "c"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    std::vector<HTREEITEM> made;
    for (const step& s : c.steps) {
      HTREEITEM after = s.after == -1 ? TVI_FIRST : s.after == -2 ? TVI_LAST : s.after == -3 ? TVI_SORT : made[s.after];
      made.push_back(add(TVI_ROOT, s.text, after));
      ASSERT_NE(made.back(), nullptr);
    }
    EXPECT_EQ(children(), c.order);
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), static_cast<LRESULT>(c.order.size()));
  }
}

TEST_F(TreeViewTest, TheWalkFollowsParentsSiblingsAndWhatIsExpanded) {
  HTREEITEM a = add(TVI_ROOT, "a"), b = add(TVI_ROOT, "b");
  HTREEITEM a1 = add(a, "a1"), a2 = add(a, "a2"), a2x = add(a2, "a2x");
  EXPECT_EQ(next(TVGN_ROOT), a);
  EXPECT_EQ(next(TVGN_NEXT, a), b);
  EXPECT_EQ(next(TVGN_NEXT, b), nullptr);
  EXPECT_EQ(next(TVGN_PREVIOUS, a2), a1);
  EXPECT_EQ(next(TVGN_PARENT, a2x), a2);
  EXPECT_EQ(next(TVGN_PARENT, a), nullptr);
  EXPECT_EQ(next(TVGN_CHILD, a), a1);
  EXPECT_EQ(next(TVGN_CHILD, TVI_ROOT), a);
  // Collapsed items hide theirs from the visible walk.
  EXPECT_EQ(visible_rows(), (std::vector<std::string>{"a", "b"}));
  expand(a, TVE_EXPAND);
  expand(a2, TVE_EXPAND);
  EXPECT_EQ(visible_rows(), (std::vector<std::string>{"a", "a1", "a2", "a2x", "b"}));
  EXPECT_EQ(next(TVGN_LASTVISIBLE), b);
  EXPECT_EQ(next(TVGN_PREVIOUSVISIBLE, b), a2x);
  expand(a, TVE_COLLAPSE);
  EXPECT_EQ(visible_rows(), (std::vector<std::string>{"a", "b"}));
  // A sub-tree goes with its item.
  EXPECT_TRUE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a2)));
  EXPECT_EQ(children(a), (std::vector<std::string>{"a1"}));
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(count(TVN_DELETEITEMA), 2);
}

// The parent fills an item when it first expands; later expansions by
// message do not ask again until the item is reset, as on Windows.
TEST_F(TreeViewTest, TheParentIsAskedBeforeAnItemFirstExpands) {
  HTREEITEM folder = add(TVI_ROOT, "folder", TVI_LAST, true);
  heard.lazy_children = {"one", "two"};
  EXPECT_TRUE(expand(folder, TVE_EXPAND));
  EXPECT_EQ(children(folder), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(count(TVN_ITEMEXPANDINGA), 1);
  EXPECT_EQ(count(TVN_ITEMEXPANDEDA), 1);
  EXPECT_FALSE(expand(folder, TVE_EXPAND));  // already open
  EXPECT_TRUE(expand(folder, TVE_COLLAPSE));
  EXPECT_TRUE(expand(folder, TVE_TOGGLE));
  EXPECT_TRUE(expanded(folder));
  EXPECT_EQ(count(TVN_ITEMEXPANDINGA), 1);
  // A reset drops the children and forgets the item was expanded.
  EXPECT_TRUE(expand(folder, TVE_COLLAPSE | TVE_COLLAPSERESET));
  EXPECT_TRUE(children(folder).empty());
  heard.refuse_expanding = true;
  EXPECT_FALSE(expand(folder, TVE_EXPAND));
  EXPECT_FALSE(expanded(folder));
  EXPECT_EQ(count(TVN_ITEMEXPANDINGA), 2);
  // An item without children has nothing to open.
  HTREEITEM leaf = add(TVI_ROOT, "leaf");
  EXPECT_FALSE(expand(leaf, TVE_EXPAND));
  EXPECT_EQ(count(TVN_ITEMEXPANDINGA), 2);
}

TEST_F(TreeViewTest, SelectionAsksTheParentAndMovesWhenItsItemGoes) {
  HTREEITEM a = add(TVI_ROOT, "a"), b = add(TVI_ROOT, "b"), c = add(TVI_ROOT, "c");
  HTREEITEM b1 = add(b, "b1");
  EXPECT_TRUE(select(a));
  ASSERT_EQ(count(TVN_SELCHANGEDA), 1);
  EXPECT_EQ(heard.new_items.back(), a);
  EXPECT_EQ(heard.old_items.back(), nullptr);
  heard.refuse_selection = true;
  EXPECT_FALSE(select(c));
  EXPECT_EQ(next(TVGN_CARET), a);
  heard.refuse_selection = false;
  // Selecting a hidden item opens its parents.
  EXPECT_TRUE(select(b1));
  EXPECT_TRUE(expanded(b));
  EXPECT_EQ(heard.old_items.back(), a);
  // Collapsing the parent of the selected item selects the parent.
  expand(b, TVE_COLLAPSE);
  EXPECT_EQ(next(TVGN_CARET), b);
  // A deleted selected item hands the selection on: its next sibling, else
  // the previous one, else its parent.
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(next(TVGN_CARET), c);
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(c));
  EXPECT_EQ(next(TVGN_CARET), a);
  HTREEITEM a1 = add(a, "a1");
  select(a1);
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a1));
  EXPECT_EQ(next(TVGN_CARET), a);
  EXPECT_TRUE(select(nullptr));
  EXPECT_EQ(next(TVGN_CARET), nullptr);
}

// The page may delete items itself while it hears of deletions: the item
// that was to take the selection, or the next child of a reset.
TEST_F(TreeViewTest, DeletionsThePageMakesWhileItIsToldAreSafe) {
  HTREEITEM first = add(TVI_ROOT, "first"), second = add(TVI_ROOT, "second");
  select(first);
  heard.delete_when_told = second;  // the heir of the selected item
  EXPECT_TRUE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(first)));
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(next(TVGN_CARET), nullptr);
  HTREEITEM parent = add(TVI_ROOT, "parent", TVI_LAST, true);
  add(parent, "one");
  HTREEITEM two = add(parent, "two");
  add(parent, "three");
  expand(parent, TVE_EXPAND);
  heard.delete_when_told = two;
  EXPECT_TRUE(expand(parent, TVE_COLLAPSE | TVE_COLLAPSERESET));
  EXPECT_TRUE(children(parent).empty());
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 1);
}

// Handles of deleted items, of another tree's items and made-up values
// are refused by every message that takes one.
TEST_F(TreeViewTest, ItemsThatAreGoneOrForeignAreRefused) {
  HTREEITEM gone = add(TVI_ROOT, "gone");
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(gone));
  HWND other = make_tree(0, 50);
  HTREEITEM foreign = add(TVI_ROOT, "foreign", TVI_LAST, false, other);
  ASSERT_NE(foreign, nullptr);
  HTREEITEM made_up = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(0x7654321));
  for (HTREEITEM bad : {gone, foreign, made_up}) {
    EXPECT_EQ(text(bad), "<refused>");
    TVITEMA item{};
    item.mask = TVIF_PARAM;
    item.hItem = bad;
    EXPECT_FALSE(SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(select(bad));
    EXPECT_FALSE(expand(bad, TVE_EXPAND));
    EXPECT_FALSE(SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(bad)));
    EXPECT_EQ(add(bad, "child"), nullptr);
    EXPECT_EQ(next(TVGN_NEXT, bad), nullptr);
  }
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeViewTest, ClicksAndKeysOpenAndSelectAsTheUserExpects) {
  HTREEITEM first = add(TVI_ROOT, "first", TVI_LAST, true);
  HTREEITEM second = add(TVI_ROOT, "second");
  heard.lazy_children = {"inner"};
  // A click on the button opens the item, asking the parent; on the label it selects.
  RECT row = item_rect(first, false);
  RECT label = item_rect(first, true);
  TVHITTESTINFO hit{{row.left + 8, (row.top + row.bottom) / 2}, 0, nullptr};
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), first);
  EXPECT_EQ(hit.flags, UINT{TVHT_ONITEMBUTTON});
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.pt.x, hit.pt.y));
  SendMessageA(tree, WM_LBUTTONUP, 0, MAKELPARAM(hit.pt.x, hit.pt.y));
  EXPECT_TRUE(expanded(first));
  EXPECT_EQ(children(first), (std::vector<std::string>{"inner"}));
  EXPECT_EQ(next(TVGN_CARET), nullptr);  // the button selects nothing
  SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(label.left + 3, label.top + 3));
  EXPECT_EQ(next(TVGN_CARET), first);
  EXPECT_EQ(heard.actions.back(), UINT{TVC_BYMOUSE});
  // Right goes into the open item, Left back to its parent, then closes it.
  SendMessageA(tree, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(text(next(TVGN_CARET)), "inner");
  SendMessageA(tree, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(next(TVGN_CARET), first);
  SendMessageA(tree, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_FALSE(expanded(first));
  SendMessageA(tree, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(next(TVGN_CARET), second);
  EXPECT_EQ(heard.actions.back(), UINT{TVC_BYKEYBOARD});
  SendMessageA(tree, WM_CHAR, 'f', 0);  // the next row beginning with the letter
  EXPECT_EQ(next(TVGN_CARET), first);
  // Every key is told to the parent first (F5 refills a folder tree).
  SendMessageA(tree, WM_KEYDOWN, 0x74, 0);
  EXPECT_EQ(heard.last_key, 0x74);
  // A double click the parent leaves opens the item; one it takes does not.
  label = item_rect(first, true);
  SendMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(label.left + 3, label.top + 3));
  EXPECT_TRUE(expanded(first));
  heard.take_double_click = true;
  SendMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(label.left + 3, label.top + 3));
  EXPECT_TRUE(expanded(first));
  EXPECT_EQ(count(NM_DBLCLK), 2);
}

// State images (the check boxes of a tree that ticks items): the index in
// bits 12 to 15 of an item's state, the room they take left of the
// images, and the hit test that tells a click on one from a click on the
// label; a right click is told to the page.
TEST_F(TreeViewTest, StateImagesAreKeptInTheStateAndHitTestedLeftOfTheLabel) {
  HTREEITEM trust = add(TVI_ROOT, "trust", TVI_LAST, true);
  HTREEITEM series = add(trust, "series");
  const RECT plain_label = item_rect(trust, true);
  HIMAGELIST boxes = ImageList_Create(13, 13, ILC_COLOR32, 3, 1);
  EXPECT_EQ(SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(boxes)), 0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_STATE, 0)), boxes);
  EXPECT_EQ(SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
  const struct {
    HTREEITEM item;
    UINT index;
  } ticks[] = {{trust, 3}, {series, 2}, {trust, 1}, {series, 15}};
  for (const auto& t : ticks) {
    TVITEMA set{};
    set.mask = TVIF_STATE;
    set.hItem = t.item;
    set.state = INDEXTOSTATEIMAGEMASK(t.index) | TVIS_BOLD;
    set.stateMask = TVIS_STATEIMAGEMASK;  // the bold bit is not asked for
    ASSERT_TRUE(SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&set)));
    const UINT state = static_cast<UINT>(SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(t.item), 0xFFFF));
    EXPECT_EQ(STATEIMAGEINDEX(state), t.index);
    EXPECT_EQ(state & TVIS_BOLD, 0u);
  }
  // The label moves right by the state image's width; the state image's
  // room lies between the indent and the label.
  const RECT label = item_rect(trust, true);
  EXPECT_EQ(label.left, plain_label.left + 13);
  const struct {
    int x;
    UINT flags;
  } places[] = {{label.left - 13, TVHT_ONITEMSTATEICON}, {label.left - 1, TVHT_ONITEMSTATEICON},
                {label.left + 2, TVHT_ONITEMLABEL}, {label.left - 14, TVHT_ONITEMBUTTON}};
  for (const auto& p : places) {
    TVHITTESTINFO hit{{p.x, (label.top + label.bottom) / 2}, 0, nullptr};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), trust);
    EXPECT_EQ(hit.flags, p.flags) << p.x;
  }
  SendMessageA(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(label.left + 2, label.top + 2));
  SendMessageA(tree, WM_RBUTTONUP, 0, MAKELPARAM(label.left + 2, label.top + 2));
  EXPECT_EQ(count(NM_RCLICK), 1);
  // Painting with the state images set does not fail on indexes past the
  // list's end (15 here).
  expand(trust, TVE_EXPAND);
  pixel(1, 1);
  EXPECT_EQ(SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_STATE, 0), reinterpret_cast<LRESULT>(boxes));
  EXPECT_EQ(item_rect(trust, true).left, plain_label.left);
  ImageList_Destroy(boxes);
}

// A long tree scrolls; the selected item is kept in view, and hit tests and
// item rectangles follow the rows shown.
TEST_F(TreeViewTest, ALongTreeScrollsAndKeepsTheSelectionInView) {
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 40; ++i) items.push_back(add(TVI_ROOT, ("item " + std::to_string(i)).c_str()));
  const int height = static_cast<int>(SendMessageA(tree, TVM_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(height, 0);
  const int shown = static_cast<int>(SendMessageA(tree, TVM_GETVISIBLECOUNT, 0, 0));
  EXPECT_EQ(shown, 198 / height);
  select(items[30]);
  HTREEITEM top = next(TVGN_FIRSTVISIBLE);
  EXPECT_EQ(top, items[30 - shown + 1]);
  RECT rect = item_rect(items[30], false);
  TVHITTESTINFO hit{{rect.left + 60, rect.top + 1}, 0, nullptr};
  SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.hItem, items[30]);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &info));
  EXPECT_EQ(info.nMax, 39);
  EXPECT_EQ(info.nPos, 30 - shown + 1);
  SendMessageA(tree, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(next(TVGN_FIRSTVISIBLE), items[0]);
  SendMessageA(tree, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(next(TVGN_FIRSTVISIBLE), items[3]);
  // Deleting rows at the end never leaves the view past the last row.
  SendMessageA(tree, WM_VSCROLL, SB_BOTTOM, 0);
  for (int i = 39; i >= shown - 1; --i) SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(items[i]));
  EXPECT_EQ(next(TVGN_FIRSTVISIBLE), items[0]);
}

TEST_F(TreeViewTest, ButtonsTheSelectedLabelAndTheBarArePainted) {
  HTREEITEM open = add(TVI_ROOT, "open", TVI_LAST, true);
  add(open, "inside");
  HTREEITEM closed = add(TVI_ROOT, "closed", TVI_LAST, true);
  HTREEITEM leaf = add(TVI_ROOT, "leaf");
  expand(open, TVE_EXPAND);
  SetFocus(tree);
  select(leaf);
  auto button_pixels = [&](HTREEITEM item) {
    RECT row = item_rect(item, false);
    std::vector<COLORREF> out;
    for (int y = row.top; y < row.bottom; ++y)
      for (int x = row.left + 3; x < row.left + 16; ++x) out.push_back(pixel(x, y));
    return out;
  };
  auto dark = [](const std::vector<COLORREF>& pixels) {
    int n = 0;
    for (COLORREF c : pixels) n += ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) < 400;
    return n;
  };
  // The open and the closed button differ, and a leaf has none (only lines).
  EXPECT_NE(button_pixels(open), button_pixels(closed));
  EXPECT_GT(dark(button_pixels(closed)), 3);
  EXPECT_GT(dark(button_pixels(closed)), dark(button_pixels(leaf)));
  // The selected label is in the highlight colour while the tree has the focus.
  RECT label = item_rect(leaf, true);
  EXPECT_EQ(pixel(label.left + 1, (label.top + label.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
  RECT other = item_rect(closed, true);
  EXPECT_EQ(pixel(other.left + 1, (other.top + other.bottom) / 2), GetSysColor(COLOR_WINDOW));
  // No bar while the rows fit; one once they do not.
  const int bar_x = 200 - GetSystemMetrics(SM_CXVSCROLL) / 2 - 2;
  EXPECT_EQ(pixel(bar_x, 100), GetSysColor(COLOR_WINDOW));
  for (int i = 0; i < 30; ++i) add(TVI_ROOT, "more");
  EXPECT_NE(pixel(bar_x, 100), GetSysColor(COLOR_WINDOW));
}

// Rows wider than the tree scroll sideways with a bar at the bottom; a
// selected item's label is brought into view, its left edge first.
TEST_F(TreeViewTest, WideRowsScrollSidewaysAndTheSelectedLabelShows) {
  HWND narrow = make_tree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 120);
  SetWindowPos(narrow, nullptr, 0, 0, 120, 120, SWP_NOMOVE | SWP_NOZORDER);
  auto add_to = [&](HTREEITEM parent, const char* text) { return add(parent, text, TVI_LAST, false, narrow); };
  auto side = [&] {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(narrow, SB_HORZ, &info));
    return info;
  };
  auto pixel_at = [&](int x, int y) {
    UpdateWindow(narrow);
    HDC dc = GetDC(narrow);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(narrow, dc);
    return c;
  };
  HTREEITEM top = add_to(TVI_ROOT, "top");
  const int bar_y = 120 - GetSystemMetrics(SM_CYHSCROLL) / 2 - 2;
  EXPECT_EQ(pixel_at(60, bar_y), GetSysColor(COLOR_WINDOW)) << "no bar while the rows fit";
  HTREEITEM deep = top;
  for (const char* text : {"one", "two", "three", "four"}) deep = add_to(deep, text);
  HTREEITEM wide = add_to(deep, "a folder with a long name");
  SendMessageA(narrow, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(wide));
  EXPECT_NE(pixel_at(60, bar_y), GetSysColor(COLOR_WINDOW)) << "the bar";
  SCROLLINFO info = side();
  EXPECT_GT(info.nMax + 1, static_cast<int>(info.nPage));
  EXPECT_GT(info.nPos, 0) << "scrolled to the selected label";
  RECT label{};
  std::memcpy(&label, &wide, sizeof wide);
  ASSERT_TRUE(SendMessageA(narrow, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
  EXPECT_GE(label.left, 1) << "its left edge shows";
  EXPECT_LT(label.left, 60);
  // The bar's rows are not the tree's.
  const int height = static_cast<int>(SendMessageA(narrow, TVM_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(SendMessageA(narrow, TVM_GETVISIBLECOUNT, 0, 0), (118 - GetSystemMetrics(SM_CYHSCROLL)) / height);
  SendMessageA(narrow, WM_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(side().nPos, 0);
  SendMessageA(narrow, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(side().nPos, info.nMax + 1 - static_cast<int>(info.nPage));
  // Selecting the root item brings the rows' left edge back; with the wide
  // rows folded away there is nothing to scroll.
  SendMessageA(narrow, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(top));
  EXPECT_EQ(side().nPos, 0);
  SendMessageA(narrow, WM_HSCROLL, SB_BOTTOM, 0);
  SendMessageA(narrow, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(top));
  EXPECT_EQ(side().nPos, 0);
  EXPECT_EQ(pixel_at(60, bar_y), GetSysColor(COLOR_WINDOW));
}

}  // namespace
