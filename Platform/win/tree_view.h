// "SysTreeView32": a tree of items, each with a text, an image and a
// selected image of the control's image list, a state (selected, expanded,
// bold, and a state image of the state image list in bits 12 to 15: the
// check boxes of a tree that ticks items), a children flag and data. Items are inserted under a parent at
// the front, at the back, after a sibling or in sorted order; they are
// expanded and collapsed (the parent is asked first, TVN_ITEMEXPANDING),
// selected (TVN_SELCHANGING, TVN_SELCHANGED), walked (TVM_GETNEXTITEM)
// and hit-tested. The control draws its rows with lines and expander
// buttons by its styles and a vertical scroll bar when the rows do not fit.
// Item handles are checked: a deleted or made-up item is refused.
#pragma once
#include <cstdint>

#include "Platform/win/controls.h"
#include "Platform/win/image_list.h"
#include "Platform/win/win_defs.h"

namespace win {

inline constexpr char WC_TREEVIEW[] = "SysTreeView32";

struct tree_item_tag;
typedef tree_item_tag* HTREEITEM;

inline HTREEITEM tree_item_constant(intptr_t value) {
  return reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(value));
}
inline const HTREEITEM TVI_ROOT = tree_item_constant(-0x10000);
inline const HTREEITEM TVI_FIRST = tree_item_constant(-0x0FFFF);
inline const HTREEITEM TVI_LAST = tree_item_constant(-0x0FFFE);
inline const HTREEITEM TVI_SORT = tree_item_constant(-0x0FFFD);

enum : uint32_t {
  TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_EDITLABELS = 0x8,
  TVS_DISABLEDRAGDROP = 0x10, TVS_SHOWSELALWAYS = 0x20, TVS_CHECKBOXES = 0x100, TVS_TRACKSELECT = 0x200,
  TVS_SINGLEEXPAND = 0x400, TVS_FULLROWSELECT = 0x1000,
};

enum : UINT {
  TVM_INSERTITEMA = 0x1100, TVM_DELETEITEM = 0x1101, TVM_EXPAND = 0x1102, TVM_GETITEMRECT = 0x1104,
  TVM_GETCOUNT = 0x1105, TVM_GETINDENT = 0x1106, TVM_SETINDENT = 0x1107, TVM_GETIMAGELIST = 0x1108,
  TVM_SETIMAGELIST = 0x1109, TVM_GETNEXTITEM = 0x110A, TVM_SELECTITEM = 0x110B, TVM_GETITEMA = 0x110C,
  TVM_SETITEMA = 0x110D, TVM_GETVISIBLECOUNT = 0x1110, TVM_HITTEST = 0x1111, TVM_SORTCHILDREN = 0x1113,
  TVM_ENSUREVISIBLE = 0x1114, TVM_SETITEMHEIGHT = 0x111B, TVM_GETITEMHEIGHT = 0x111C,
  TVM_GETITEMSTATE = 0x1127,
};

// TVM_EXPAND actions.
enum : UINT { TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3, TVE_COLLAPSERESET = 0x8000 };

// TVM_GETNEXTITEM and TVM_SELECTITEM relations.
enum : UINT {
  TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3, TVGN_CHILD = 0x4,
  TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6, TVGN_PREVIOUSVISIBLE = 0x7, TVGN_DROPHILITE = 0x8,
  TVGN_CARET = 0x9, TVGN_LASTVISIBLE = 0xA,
};

enum : UINT {
  TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10,
  TVIF_SELECTEDIMAGE = 0x20, TVIF_CHILDREN = 0x40,
};
enum : UINT {
  TVIS_SELECTED = 0x2, TVIS_CUT = 0x4, TVIS_DROPHILITED = 0x8, TVIS_BOLD = 0x10, TVIS_EXPANDED = 0x20,
  TVIS_EXPANDEDONCE = 0x40, TVIS_STATEIMAGEMASK = 0xF000,
};
// The state image index of an item's state (0: none), and the reverse.
inline constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) { return index << 12; }
inline constexpr UINT STATEIMAGEINDEX(UINT state) { return (state & TVIS_STATEIMAGEMASK) >> 12; }

// TVM_SETIMAGELIST and TVM_GETIMAGELIST lists.
enum : WPARAM { TVSIL_NORMAL = 0, TVSIL_STATE = 2 };

// TVM_HITTEST places.
enum : UINT {
  TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMINDENT = 0x8,
  TVHT_ONITEMBUTTON = 0x10, TVHT_ONITEMRIGHT = 0x20, TVHT_ONITEMSTATEICON = 0x40,
  TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON, TVHT_ABOVE = 0x100,
  TVHT_BELOW = 0x200, TVHT_TORIGHT = 0x400, TVHT_TOLEFT = 0x800,
};

// Notifications (WM_NOTIFY codes) and how a change came about.
constexpr UINT TVN_SELCHANGINGA = static_cast<UINT>(-401);
constexpr UINT TVN_SELCHANGEDA = static_cast<UINT>(-402);
constexpr UINT TVN_ITEMEXPANDINGA = static_cast<UINT>(-405);
constexpr UINT TVN_ITEMEXPANDEDA = static_cast<UINT>(-406);
constexpr UINT TVN_DELETEITEMA = static_cast<UINT>(-409);
constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
enum : UINT { TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2 };

struct TVITEMA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  char* pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};

struct TVINSERTSTRUCTA {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMA item;
};

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};

// TVN_SELCHANGING/ED, TVN_ITEMEXPANDING/ED and TVN_DELETEITEM: the action
// (TVC_ for selections, TVE_ for expansions), the old and the new item
// (handle, state and data filled in) and the point of a click.
struct NMTREEVIEWA {
  NMHDR hdr;
  UINT action;
  TVITEMA itemOld;
  TVITEMA itemNew;
  POINT ptDrag;
};

struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};

}  // namespace win
