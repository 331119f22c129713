// The bitmap combo ("rc_bitmapcombo"): a label and a drop-down list whose
// items carry 16 by 16 images of the control's own image list.
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/combo_ex.h"
#include "Platform/win/controls.h"
#include "Platform/win/images.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int MAX_COMBO_WIDTH = 38;
constexpr int COMBO_HEIGHT = 120;
constexpr int LIST_WIDTH = 120;

LRESULT create_bitmap_combo(HWND window, const CREATESTRUCTA* create) {
  auto* r = ribbon_control::attach<rc_bitmap_combo_s>(window, create, "BitmapComboControlProc",
                                                      "bitmap_combo_control::wm_create");
  if (!r) return -1;
  const RECT& client = r->common.client;
  const int half = (client.right - client.left) / 2;
  r->combo_width = half - 2 < MAX_COMBO_WIDTH ? half - 2 : MAX_COMBO_WIDTH;
  r->images = ImageList_Create(16, 16, ILC_COLOR24, 10, 5);
  if (r->images) {
    if (HBITMAP empty = static_cast<HBITMAP>(LoadImageA(dialog_templates::module(), "EMPTY_BMP", IMAGE_BITMAP, 0, 0, 0))) {
      ImageList_Add(r->images, empty, nullptr);
      DeleteObject(empty);
    }
  }
  r->combo = CreateWindowExA(0, WC_COMBOBOXEX, "", WS_CHILD | WS_VISIBLE | WS_BORDER | DWORD{CBS_DROPDOWNLIST},
                             client.right - 1 - r->combo_width, 1, r->combo_width, COMBO_HEIGHT, window,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(ribbon_control::CHILD_ID)),
                             create ? create->hInstance : nullptr, nullptr);
  if (!r->combo) {
    mb::internal("bitmap_combo_control::wm_create", 2, static_cast<int>(GetLastError()));
    if (r->images) ImageList_Destroy(r->images);
    ribbon_control::release(window, r);
    return -1;
  }
  SendMessageA(r->combo, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(r->images));
  if (half < 122) SendMessageA(r->combo, CB_SETDROPPEDWIDTH, LIST_WIDTH, 0);
  return 0;
}

// The index of the item whose text equals `text` exactly, or -1.
int find_text(rc_bitmap_combo_s* r, const char* text) {
  const int count = static_cast<int>(SendMessageA(r->combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char item[261] = {};
    COMBOBOXEXITEMA wanted{};
    wanted.mask = CBEIF_TEXT;
    wanted.iItem = i;
    wanted.pszText = item;
    wanted.cchTextMax = sizeof item;
    if (SendMessageA(r->combo, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&wanted)) && std::strcmp(item, text) == 0)
      return i;
  }
  return -1;
}

LRESULT set_value(rc_bitmap_combo_s* r, rc_bitmap_item_s* given) {
  if (!ribbon_control::readable(given, sizeof *given)) return 0;
  // The text is read no further than the record holds.
  char text[260];
  std::memcpy(text, given->text, sizeof text);
  text[sizeof text - 1] = 0;
  switch (given->operation) {
    case bitmap_combo_control::ADD: {
      int index = given->index;
      if (given->bitmap) index = ImageList_Add(r->images, given->bitmap, nullptr);
      if (index == -1) {
        mb::internal("BitmapComboControlProc", 3, static_cast<int>(GetLastError()));
        return -1;
      }
      // The caller keeps the index to add the same picture again without it.
      given->index = index;
      COMBOBOXEXITEMA item{};
      item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
      item.iItem = -1;
      item.pszText = text;
      item.iImage = item.iSelectedImage = index;
      item.lParam = static_cast<LPARAM>(given->data);
      SendMessageA(r->combo, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
      return 0;
    }
    case bitmap_combo_control::REMOVE: {
      const int at = find_text(r, text);
      if (at >= 0) SendMessageA(r->combo, CBEM_DELETEITEM, static_cast<WPARAM>(at), 0);
      return 0;
    }
    case bitmap_combo_control::EMPTY: SendMessageA(r->combo, CB_RESETCONTENT, 0, 0); return 0;
    case bitmap_combo_control::SELECT: {
      const int at = find_text(r, text);
      if (at >= 0) SendMessageA(r->combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      return 0;
    }
    default: return 0;
  }
}

LRESULT get_value(rc_bitmap_combo_s* r) {
  r->value.operation = 0;
  r->value.text[0] = 0;
  r->value.data = 0;
  const LRESULT selected = SendMessageA(r->combo, CB_GETCURSEL, 0, 0);
  if (selected >= 0) {
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT | CBEIF_LPARAM;
    item.iItem = selected;
    item.pszText = r->value.text;
    item.cchTextMax = 256;
    SendMessageA(r->combo, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    r->value.data = static_cast<uint64_t>(item.lParam);
  }
  return reinterpret_cast<LRESULT>(&r->value);
}

}  // namespace

rc_bitmap_combo_s* ribbon_controls::bitmap_combo_record(HWND window) {
  return static_cast<rc_bitmap_combo_s*>(wfc::get_window_user_pointer(window));
}

LRESULT bitmap_combo_control::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return create_bitmap_combo(window, reinterpret_cast<const CREATESTRUCTA*>(lparam));
  rc_bitmap_combo_s* r = ribbon_controls::bitmap_combo_record(window);
  if (!r) return DefWindowProcA(window, message, wparam, lparam);
  LRESULT answer = 0;
  if (ribbon_control::labelled_message(&r->common, {r->combo, nullptr, 4, r->combo_width + 3}, message, wparam,
                                       lparam, &answer))
    return answer;
  switch (message) {
    case WM_NCDESTROY:
      if (r->combo) DestroyWindow(r->combo);
      if (r->images) ImageList_Destroy(r->images);
      ribbon_control::release(window, r);
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_COMMAND:
      if (LOWORD(wparam) == ribbon_control::CHILD_ID && HIWORD(wparam) == CBN_SELCHANGE)
        ribbon_control::notify(&r->common, 0);
      return 0;
    case ribbon_control::SET_VALUE: return set_value(r, reinterpret_cast<rc_bitmap_item_s*>(wparam));
    case ribbon_control::GET_VALUE: return get_value(r);
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}
