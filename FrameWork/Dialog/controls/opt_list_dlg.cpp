// The options list dialog and its option page base: opening every page as
// a hidden modeless child, listing the enabled ones, switching pages under
// the open page's veto, and the brushes pages take from their owner.
#include "FrameWork/Dialog/controls/opt_list_dlg.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
}

opt_list_dlg::opt_list_dlg() {
  std::snprintf(template_name, sizeof template_name, "OptionsListDlg");
  module = dialog_templates::module();
  for (int32_t& p : list_positions) p = -1;
}

opt_list_dlg::opt_list_dlg(const char* text) : opt_list_dlg() {
  if (text) std::snprintf(caption, sizeof caption, "%s", text);
}

// Tables hold 128 pages; a larger count is refused rather than read past them.
int opt_list_dlg::pages_in_use() const { return page_count < 0 ? 0 : page_count > MAX_PAGES ? MAX_PAGES : page_count; }

opt_list_dlg::~opt_list_dlg() {
  hide_open_page();
  for (::dialog*& d : page_dialogs) {
    if (!d) continue;
    // The pages stay with the caller: detach before the dialog goes.
    HWND page_window = d->pages[0] ? d->pages[0]->hw_page : nullptr;
    d->pages[0] = nullptr;
    d->page_count = 0;
    d->mode = 0;
    if (page_window && IsWindow(page_window)) DestroyWindow(page_window);
    delete d;
    d = nullptr;
  }
}

int opt_list_dlg::is_page_enabled(int) { return 1; }

void opt_list_dlg::hide_open_page() {
  if (open_page < 0 || open_page >= MAX_PAGES || !pages[open_page]) {
    open_page = -1;
    return;
  }
  HWND w = pages[open_page]->hw_page;
  if (w && IsWindow(w)) {
    ShowWindow(w, SW_HIDE);
    EnableWindow(w, FALSE);
  }
  open_page = -1;
}

int opt_list_dlg::load() {
  if (page_count > MAX_PAGES || page_count < 0) {
    mb::internal("opt_list_dlg::load", 1, page_count);
    return ERROR_OVERFLOW;
  }
  const int count = pages_in_use();
  // 1. Every page, last to first, as a hidden and disabled modeless child.
  for (int i = count - 1; i >= 0; --i) {
    opt_page_dlg* page = pages[i];
    if (!page) continue;
    auto* d = new ::dialog();
    d->pages[0] = page;
    d->parent = hw_page;
    d->mode = ::dialog::MODELESS;
    d->flags |= ::dialog::DF_NO_CENTRE;
    page->owner = this;
    page_dialogs[i] = d;
    if (d->open() < 0 || !page->hw_page) continue;
    ShowWindow(page->hw_page, SW_HIDE);
    EnableWindow(page->hw_page, FALSE);
  }
  // 2.
  if (caption[0]) SetWindowTextA(hw_page, caption);
  // 3. The listed pages in index order.
  int listed = 0;
  for (int i = 0; i < count; ++i) {
    list_positions[i] = -1;
    if (!pages[i] || !is_page_enabled(i)) continue;
    char name[256] = {};
    if (pages[i]->hw_page) GetWindowTextA(pages[i]->hw_page, name, sizeof name);
    SendDlgItemMessageA(hw_page, list_id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    list_positions[i] = listed++;
  }
  // 4.
  if (initial_page < 0 || initial_page >= count) initial_page = 0;
  if (count > 0) {
    SendDlgItemMessageA(hw_page, list_id, LB_SETCURSEL, static_cast<WPARAM>(list_positions[initial_page]), 0);
    open_option_page();
  }
  return 1;
}

int opt_list_dlg::open_option_page() {
  const int count = pages_in_use();
  // 1. The open page may refuse to be left.
  if (open_page >= 0) {
    int verdict = pages[open_page] ? pages[open_page]->validate() : 0;
    if (verdict < 0) {
      SendDlgItemMessageA(hw_page, list_id, LB_SETCURSEL, static_cast<WPARAM>(list_positions[open_page]), 0);
      return 0;
    }
    hide_open_page();
  }
  // 2.
  shown_position = static_cast<int>(SendDlgItemMessageA(hw_page, list_id, LB_GETCURSEL, 0, 0));
  if (shown_position < 0) return 0;
  // 3.
  for (int i = 0; i < count; ++i) {
    if (list_positions[i] != shown_position) continue;
    if (!pages[i] || !pages[i]->hw_page || !is_page_enabled(i)) return 0;
    EnableWindow(pages[i]->hw_page, TRUE);
    ShowWindow(pages[i]->hw_page, SW_SHOWNORMAL);
    open_page = i;
    return 0;
  }
  return 0;
}

int opt_list_dlg::close_option_page(int skip) {
  if (open_page < 0) return 0;
  if (!skip && pages[open_page]) {
    int verdict = pages[open_page]->validate();
    if (verdict < 0) return verdict;
  }
  hide_open_page();
  return 0;
}

int opt_list_dlg::action() {
  if (c_id == list_id && c_ac == LBN_SELCHANGE) {
    int now = static_cast<int>(SendDlgItemMessageA(hw_page, list_id, LB_GETCURSEL, 0, 0));
    if (now != shown_position) open_option_page();
  }
  return 0;
}

int opt_list_dlg::ok() {
  hide_open_page();
  return 0;
}

int opt_list_dlg::cancel() { return ok(); }

int opt_list_dlg::validate() {
  if (open_page < 0 || !pages[open_page]) return 0;
  return pages[open_page]->validate();
}

// Frame hosts hear that each modeless page dialog closes; without a frame
// nothing is sent.
int opt_list_dlg::destroy() {
  HWND frame = support::app() ? support::app()->hwFrame : nullptr;
  if (!frame || !IsWindow(frame) || frame == hw_page) return 0;
  for (int i = 0; i < pages_in_use(); ++i)
    if (pages[i] && pages[i]->hw_page)
      SendMessageA(frame, FRAME_PAGE_CLOSED, 0, reinterpret_cast<LPARAM>(pages[i]->hw_page));
  return 0;
}

int64_t opt_list_dlg::ctlcolordlg() {
  if (!dialog || dialog->mode != ::dialog::PROPERTY_SHEET) return 0;
  const int major = support::app() ? static_cast<int>(support::app()->win_major) : 10;
  theme* look = shared_theme();
  if (!look || major < 8) return 0;
  if (major == 8 && !look->isthemed()) return 0;
  return reinterpret_cast<int64_t>(look->getsyscolorbrush(COLOR_WINDOW));
}

opt_page_dlg::opt_page_dlg() = default;

int64_t opt_page_dlg::ctlcolordlg() { return owner ? owner->ctlcolordlg() : 0; }

int64_t opt_page_dlg::pre_message() {
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return ctlcolordlg();
    default: return 0;
  }
}
