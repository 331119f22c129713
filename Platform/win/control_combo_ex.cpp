// "ComboBoxEx32": items with an image, a selected image, an indent and
// data, kept beside a drop-down list child that holds their texts and is
// drawn by this control.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/win/combo_ex.h"
#include "Platform/win/controls_detail.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// The child combo box is made as tall as this control: it keeps its closed
// box and opens its list in the rest.
constexpr int CHILD_ID = 1001;
// Items live in two places under the same index: the child combo box holds the texts, and a vector
// here holds the images, indent and data. Each insert, delete and reset must therefore reach both,
// which is why those messages are caught here before the remaining combo messages are forwarded.
// In the other direction the child sends WM_DRAWITEM and WM_COMMAND up to this control, which
// draws the row from both halves or passes the notification to its own parent. The state is
// attached at WM_NCCREATE and the child is created at WM_CREATE.
constexpr int INDENT = 10;

// A field whose mask bit is absent at insertion keeps its zero. The text is not kept here; it is
// fetched from the child when needed.
struct combo_ex_item {
  int image = 0, selected_image = 0, overlay = 0, indent = 0;
  LPARAM data = 0;
};

// The position in items equals the child's item index. The image list is only referenced: nothing
// here destroys it.
struct combo_ex_state : handle_object {
  HWND child = nullptr;
  HIMAGELIST images = nullptr;
  std::vector<combo_ex_item> items;
};

// Without a child the answer is CB_ERR, which is negative, so callers treat it like a refusal by
// the child.
LRESULT to_child(combo_ex_state& s, UINT message, WPARAM wparam, LPARAM lparam) {
  return s.child ? SendMessageA(s.child, message, wparam, lparam) : CB_ERR;
}

// Turns -1 into the current selection and checks any other index against items. The result is
// negative when nothing is selected or the index is out of range, and callers must test for that
// before indexing.
int item_index(const combo_ex_state& s, intptr_t index) {
  if (index == -1) return static_cast<int>(to_child(const_cast<combo_ex_state&>(s), CB_GETCURSEL, 0, 0));
  return index >= 0 && index < static_cast<intptr_t>(s.items.size()) ? static_cast<int>(index) : -1;
}

// Copies only the fields named in the mask, so it serves both a fresh item and a partial update of
// an existing one. CBEIF_TEXT is left to the callers.
void set_fields(combo_ex_item& item, const COMBOBOXEXITEMA& given) {
  if (given.mask & CBEIF_IMAGE) item.image = given.iImage;
  if (given.mask & CBEIF_SELECTEDIMAGE) item.selected_image = given.iSelectedImage;
  if (given.mask & CBEIF_OVERLAY) item.overlay = given.iOverlay;
  if (given.mask & CBEIF_INDENT) item.indent = given.iIndent;
  if (given.mask & CBEIF_LPARAM) item.data = given.lParam;
}

LRESULT insert_item(combo_ex_state& s, const COMBOBOXEXITEMA* given) {
  if (!given) return -1;
  intptr_t at = given->iItem;
  // Any position outside the list means append: with 3 items, both -1 and 7 become 3.
  if (at < 0 || at > static_cast<intptr_t>(s.items.size())) at = static_cast<intptr_t>(s.items.size());
  const char* text = (given->mask & CBEIF_TEXT) && given->pszText ? given->pszText : "";
  LRESULT index = to_child(s, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  // The child goes first. If it refuses, items is untouched and the two lists still match.
  if (index < 0) return -1;
  combo_ex_item item;
  set_fields(item, *given);
  // Uses the index the child reported, not the requested one, so both lists agree on where the
  // item went.
  s.items.insert(s.items.begin() + index, item);
  return index;
}

// Fills only the fields asked for by the mask and returns FALSE, writing nothing, when the index
// names no item.
LRESULT get_item(combo_ex_state& s, COMBOBOXEXITEMA* wanted) {
  if (!wanted) return FALSE;
  const int index = item_index(s, wanted->iItem);
  if (index < 0) return FALSE;
  const combo_ex_item& item = s.items[static_cast<size_t>(index)];
  if ((wanted->mask & CBEIF_TEXT) && wanted->pszText && wanted->cchTextMax > 0) {
    const LRESULT length = to_child(s, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // One extra byte holds the terminator, and a negative length (CB_ERR) counts as 0, so the size
    // never wraps to a huge value.
    std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    to_child(s, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // Leaves room for the terminator: with cchTextMax 4, "Blue" is returned as "Blu" plus the
    // zero.
    const size_t copy = std::min(std::strlen(text.c_str()), static_cast<size_t>(wanted->cchTextMax - 1));
    std::memcpy(wanted->pszText, text.data(), copy);
    wanted->pszText[copy] = 0;
  }
  if (wanted->mask & CBEIF_IMAGE) wanted->iImage = item.image;
  if (wanted->mask & CBEIF_SELECTEDIMAGE) wanted->iSelectedImage = item.selected_image;
  if (wanted->mask & CBEIF_OVERLAY) wanted->iOverlay = item.overlay;
  if (wanted->mask & CBEIF_INDENT) wanted->iIndent = item.indent;
  if (wanted->mask & CBEIF_LPARAM) wanted->lParam = item.data;
  return TRUE;
}

LRESULT set_item(combo_ex_state& s, const COMBOBOXEXITEMA* given) {
  if (!given) return FALSE;
  const int index = item_index(s, given->iItem);
  if (index < 0) return FALSE;
  set_fields(s.items[static_cast<size_t>(index)], *given);
  if ((given->mask & CBEIF_TEXT) && given->pszText) {
    // The child's text is replaced by deleting and reinserting the string. The selection is noted
    // beforehand, because deleting the selected string drops it. Both calls go straight to the
    // child and leave items alone, as the entry itself stays.
    const LRESULT selected = to_child(s, CB_GETCURSEL, 0, 0);
    to_child(s, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    to_child(s, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(given->pszText));
    if (selected == index) to_child(s, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  InvalidateRect(s.child, nullptr, TRUE);
  return TRUE;
}

void draw_item(combo_ex_state& s, const DRAWITEMSTRUCT* d) {
  HDC dc = d->hDC;
  RECT r = d->rcItem;
  // The closed box (ODS_COMBOBOXEDIT) keeps the window colours and the normal image; only rows of
  // the open list are highlighted.
  const bool selected = (d->itemState & ODS_SELECTED) && !(d->itemState & ODS_COMBOBOXEDIT);
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An item id of -1, sent when there is nothing to show, becomes a negative index, and only the
  // background is drawn.
  const int index = static_cast<int>(d->itemID);
  if (index < 0 || index >= static_cast<int>(s.items.size())) return;
  const combo_ex_item& item = s.items[static_cast<size_t>(index)];
  // Indent applies only in the list. With indent 2 the image starts at left + 2 + 20 = left + 22,
  // and with a 16 pixel image the text follows at left + 42.
  int x = r.left + 2 + ((d->itemState & ODS_COMBOBOXEDIT) ? 0 : item.indent * INDENT);
  int width = 0, height = 0;
  if (s.images && ImageList_GetIconSize(s.images, &width, &height)) {
    const int image = selected ? item.selected_image : item.image;
    ImageList_Draw(s.images, image, dc, x, r.top + (r.bottom - r.top - height) / 2, ILD_NORMAL);
    x += width + 4;
  }
  const LRESULT length = to_child(s, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
  to_child(s, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  RECT text_box{x, r.top, r.right, r.bottom};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // DT_NOPREFIX shows an ampersand in the text as it is instead of underlining the next letter.
  DrawTextA(dc, text.c_str(), -1, &text_box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Handles the control's own messages, those of its child and the combo messages sent by the
// application.
LRESULT combo_ex_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    attach_control_state(hwnd, std::make_shared<combo_ex_state>());
    return TRUE;
  }
  auto state = control_state<combo_ex_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  combo_ex_state& s = *state;
  switch (message) {
    case WM_CREATE: {
      RECT client{};
      GetClientRect(hwnd, &client);
      const uint32_t kind = window_style(hwnd) & CBS_TYPEMASK;
      // The child gets CBS_HASSTRINGS because an owner-drawn combo box would otherwise not keep
      // the texts. s.child is still null while CreateWindowExA runs, so drawing requests and
      // notifications sent meanwhile are ignored.
      s.child = CreateWindowExA(0, WC_COMBOBOX, "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | (kind ? kind : DWORD{CBS_DROPDOWNLIST}) |
                                    DWORD{CBS_OWNERDRAWFIXED} | DWORD{CBS_HASSTRINGS},
                                0, 0, client.right, client.bottom, hwnd,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(CHILD_ID)), nullptr, nullptr);
      // Returning -1 makes the creation of the whole control fail.
      return s.child ? 0 : -1;
    }
    case WM_SIZE:
      if (s.child)
        SetWindowPos(s.child, nullptr, 0, 0, LOWORD(lparam), HIWORD(lparam), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    // A notification from any other window is dropped. The extra test of s.child stops a zero
    // lparam from matching a child that does not exist.
    case WM_COMMAND:
      // The child's notifications go out under this control's id.
      if (reinterpret_cast<HWND>(lparam) == s.child && s.child)
        SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), HIWORD(wparam)),
                     reinterpret_cast<LPARAM>(hwnd));
      return 0;
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (d && d->hwndItem == s.child) draw_item(s, d);
      return TRUE;
    }
    // The structure is left as received, so the row height already in it stands.
    case WM_MEASUREITEM: return TRUE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The control draws nothing itself, but BeginPaint must still validate the region, or
      // WM_PAINT would keep coming.
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_SETFOCUS:
      if (s.child) SetFocus(s.child);
      return 0;
    case WM_ENABLE:
      if (s.child) EnableWindow(s.child, wparam != 0);
      return 0;
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return to_child(s, message, wparam, lparam);
    case CBEM_SETIMAGELIST: {
      HIMAGELIST old = s.images;
      s.images = reinterpret_cast<HIMAGELIST>(lparam);
      if (s.child) InvalidateRect(s.child, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.images);
    case CBEM_INSERTITEMA: return insert_item(s, reinterpret_cast<const COMBOBOXEXITEMA*>(lparam));
    case CBEM_GETITEMA: return get_item(s, reinterpret_cast<COMBOBOXEXITEMA*>(lparam));
    case CBEM_SETITEMA: return set_item(s, reinterpret_cast<const COMBOBOXEXITEMA*>(lparam));
    case CBEM_GETCOMBOCONTROL: return reinterpret_cast<LRESULT>(s.child);
    case CBEM_GETEDITCONTROL: return 0;
    case CB_DELETESTRING: {
      const LRESULT left = to_child(s, message, wparam, lparam);
      // Erases the entry only after the child has accepted the deletion, keeping the indexes
      // equal.
      if (left >= 0 && wparam < s.items.size()) s.items.erase(s.items.begin() + static_cast<ptrdiff_t>(wparam));
      return left;
    }
    case CB_RESETCONTENT:
      s.items.clear();
      return to_child(s, message, wparam, lparam);
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      COMBOBOXEXITEMA item{};
      item.mask = CBEIF_TEXT;
      // The cast through int32_t restores the sign of a 32-bit -1: a wparam of 0xFFFFFFFF becomes
      // -1, which insert_item takes as append.
      item.iItem = message == CB_ADDSTRING ? -1 : static_cast<intptr_t>(static_cast<int32_t>(wparam));
      item.pszText = reinterpret_cast<char*>(lparam);
      return insert_item(s, &item);
    }
    // Item data is answered from items, not by the child. wparam is unsigned, so an index of -1 is
    // a huge number and fails the range test.
    case CB_GETITEMDATA: return wparam < s.items.size() ? s.items[wparam].data : CB_ERR;
    case CB_SETITEMDATA:
      if (wparam >= s.items.size()) return CB_ERR;
      s.items[wparam].data = lparam;
      return TRUE;
    default:
      if ((message >= CB_GETEDITSEL && message <= 0x0164) || message == CB_SETMINVISIBLE ||
          message == CB_GETMINVISIBLE)
        return to_child(s, message, wparam, lparam);
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// Creating the control also needs the WC_COMBOBOX class to be registered, since WM_CREATE builds
// its child from it.
void register_combo_ex_class() { register_control_class(WC_COMBOBOXEX, combo_ex_proc, CS_DBLCLKS); }

}  // namespace win::detail
