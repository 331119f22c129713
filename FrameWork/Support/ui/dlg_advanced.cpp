// Record-based dialogs: dlg::advanced runs the pages of a caller's record
// as a modal dialog or a property sheet, calling each page's plain handler
// functions with a message block; named pointers ride along on the record.
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Runs a caller's record either as one modal dialog or as a property sheet. The dialog procedures
// recover the record from the window's user slot, which WM_INITDIALOG fills, pack each message
// into a block and hand it to the page's optional handlers. A handler's verdict of 0 lets an
// action go ahead; another value stops it and can name the control to focus. The record and its
// pages are used in place and must stay valid until the run returns. Named pointers belong in the
// record before handlers look them up.
constexpr int MAX_SHEET_PAGES = 32;
// Kept below the 16 bytes of the record's name field, so a name that passes the length check is
// stored whole with its terminator.
constexpr size_t CONTROL_NAME_LIMIT = 11;

// What a sheet page's DWLP_USER holds.
struct page_block {
  int index;
  advance_dialog_s* record;
};

// Value-initialised, so ctrl_id and ctrl_action stay 0 unless the WM_COMMAND branch fills them in.
adv_dlg_message_s block_for(HWND window, UINT message, WPARAM wparam, LPARAM lparam, advance_dialog_s* record,
                            int index) {
  adv_dlg_message_s m{};
  m.hwnd = window;
  m.message = message;
  m.wparam = wparam;
  m.lparam = lparam;
  m.dialog = record;
  m.page_index = index;
  return m;
}

// A page may leave a handler null; `otherwise` is then the answer. Callers pass 1 for init, which
// lets Windows set the default focus, and 0 for the rest, meaning not handled or no objection.
int call(adv_dlg_handler handler, adv_dlg_message_s* m, int otherwise) { return handler ? handler(m) : otherwise; }

// A refusal's focus: the control named in the low 16 bits when bits 24 to
// 31 are clear.
void focus_named(HWND window, int verdict) {
  // 0x000003E9 focuses control 1001, while 0x010003E9 moves no focus. Both are refusals to the
  // caller.
  if ((static_cast<uint32_t>(verdict) & 0xFF000000u) == 0 && (verdict & 0xFFFF))
    dlg::ctrl_focus(window, verdict & 0xFFFF);
}

INT_PTR advanced_dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* record =
      reinterpret_cast<advance_dialog_s*>(message == WM_INITDIALOG ? lparam : GetWindowLongPtrA(window, DWLP_USER));
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when the user slot is still zero, and
  // get the default handling.
  if (!record) return 0;
  adv_dlg_page_s* page = record->pages;
  adv_dlg_message_s m = block_for(window, message, wparam, lparam, record, 0);
  // Only an exact 1 swallows the message. The hook runs before WM_INITDIALOG stores the record, so
  // returning 1 for that message would leave later ones without a record.
  if (page->pre_message && page->pre_message(&m) == 1) return 1;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(window, DWLP_USER, lparam);
      dlg::handle_add(window);
      record->hw_parent = nullptr;
      page->hwnd = window;
      page->flags |= 0x1;
      if (record->caption[0]) SetWindowTextA(window, record->caption);
      return call(page->init, &m, 1);
    case WM_DESTROY:
      dlg::handle_delete(window);
      return call(page->destroy, &m, 0);
    case WM_PAINT:
      return call(page->paint, &m, 0);
    case 0x0053:  // WM_HELP
      if (page->help) return page->help(&m);
      dlg::help(window, page->help_topic, lparam, page->template_name);
      return 0;
    case WM_COMMAND: {
      m.ctrl_id = LOWORD(wparam);
      m.ctrl_action = HIWORD(wparam);
      switch (m.ctrl_id) {
        // validate runs first and ok only after it returns 0. A nonzero verdict from either keeps
        // the dialog open.
        case IDOK: {
          int verdict = call(page->validate, &m, 0);
          if (verdict == 0) verdict = call(page->ok, &m, 0);
          if (verdict != 0)
            focus_named(window, verdict);
          else
            EndDialog(window, m.ctrl_id);
          return 0;
        }
        case IDCANCEL:
        case IDABORT:
        case IDCLOSE:
          // A cancel handler replaces the default closing, so it has to end the dialog itself, for
          // instance through exit_dialog.
          if (page->cancel) return page->cancel(&m);
          EndDialog(window, m.ctrl_id);
          return 0;
        case IDHELP:
          if (page->help) return page->help(&m);
          dlg::help(window, page->help_topic, 0, page->template_name);
          return 0;
        default:
          return call(page->command, &m, 0);
      }
    }
    default:
      return 0;
  }
}

// PSN_APPLY: the page validates; the last page made accepts.
INT_PTR advanced_apply(HWND window, HWND sheet, adv_dlg_page_s* page, page_block* block, adv_dlg_message_s* m) {
  int verdict = call(page->validate, m, 0);
  if (verdict == 0 && page->ok) {
    // Each page that was created gets its own PSN_APPLY, so ok waits until no later page is
    // initialised. With pages 0 and 2 made, page 0 only validates and page 2 also runs its ok.
    bool later_made = false;
    for (int i = block->index + 1; i < MAX_SHEET_PAGES && block->record->pages[i].template_name[0]; ++i)
      if (block->record->pages[i].flags & 0x1) later_made = true;
    if (!later_made) verdict = page->ok(m);
  }
  if (verdict == 0) {
    SetWindowLongPtrA(window, DWLP_MSGRESULT, PSNRET_NOERROR);
    return 0;
  }
  // The high word of the verdict is the page to show and the low word the control to focus.
  // 0x000203E9 selects page 2 and focuses id 1001; a verdict without a high word selects page 0.
  SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>((static_cast<uint32_t>(verdict) >> 16) & 0xFFFF), 0);
  if (verdict & 0xFFFF) dlg::ctrl_focus(window, verdict & 0xFFFF);
  SetWindowLongPtrA(window, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
  // A nonzero return makes the sheet read the answer from DWLP_MSGRESULT.
  return 1;
}

INT_PTR advanced_page_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  page_block* block = nullptr;
  if (message == WM_INITDIALOG) {
    // For a sheet page, lparam points to the PROPSHEETPAGEA, and run_sheet put the block's address
    // in its lParam.
    auto* sheet_page = reinterpret_cast<PROPSHEETPAGEA*>(lparam);
    block = sheet_page ? reinterpret_cast<page_block*>(sheet_page->lParam) : nullptr;
  } else {
    block = reinterpret_cast<page_block*>(GetWindowLongPtrA(window, DWLP_USER));
  }
  if (!block || !block->record) return 0;
  adv_dlg_page_s* page = &block->record->pages[block->index];
  adv_dlg_message_s m = block_for(window, message, wparam, lparam, block->record, block->index);
  if (page->pre_message && page->pre_message(&m) == 1) return 1;
  switch (message) {
    case WM_INITDIALOG:
      dlg::handle_add(window);
      SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(block));
      block->record->hw_parent = GetParent(window);
      page->hwnd = window;
      page->flags |= 0x1;
      return call(page->init, &m, 1);
    case WM_DESTROY:
      dlg::handle_delete(window);
      return call(page->destroy, &m, 0);
    case WM_PAINT:
      return call(page->paint, &m, 0);
    case 0x0053:  // WM_HELP
      if (page->help) return page->help(&m);
      dlg::help(window, page->help_topic, lparam, page->template_name);
      return 0;
    case WM_COMMAND:
      m.ctrl_id = LOWORD(wparam);
      m.ctrl_action = HIWORD(wparam);
      if (m.ctrl_id == IDHELP) {
        if (page->help) return page->help(&m);
        dlg::help(window, page->help_topic, 0, page->template_name);
        return 0;
      }
      return call(page->command, &m, 0);
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (!header) return 0;
      if (header->code == PSN_SETACTIVE) {
        if (call(page->set_active, &m, 0) == 0) return 0;
        // -1 refuses the activation and sends the sheet on to another page.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, -1);
        return -1;
      }
      if (header->code == PSN_KILLACTIVE) {
        int verdict = call(page->kill_active, &m, 0);
        if (verdict == 0) return 0;
        if (verdict & 0xFFFF) dlg::ctrl_focus(window, verdict & 0xFFFF);
        // A nonzero result keeps the current page active.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, 1);
        return 1;
      }
      if (header->code == PSN_HELP) {
        if (page->help) return page->help(&m);
        dlg::help(window, page->help_topic, reinterpret_cast<int64_t>(header), page->template_name);
        return 0;
      }
      if (header->code == PSN_APPLY) return advanced_apply(window, header->hwndFrom, page, block, &m);
      return 0;
    }
    default:
      return 0;
  }
}

// The owner of a sheet: the active window when the frame owns it, else the frame.
HWND sheet_owner() {
  HWND frame = support::app()->hwFrame;
  HWND active = GetActiveWindow();
  // Climbs the owner chain, so a dialog opened from another dialog of the frame is owned by that
  // one. With no active window the frame is used.
  for (HWND w = active; w && frame; w = GetWindow(w, GW_OWNER))
    if (w == frame) return active;
  return frame;
}

int run_sheet(advance_dialog_s* record, bool inline_page) {
  PROPSHEETPAGEA pages[MAX_SHEET_PAGES];
  // Pages keep pointers into this array. The sheet is modal, so PropertySheetA returns only after
  // they are gone.
  page_block blocks[MAX_SHEET_PAGES];
  int count = 0;
  // The list ends at the first empty template name or at 32 pages; page_count is not consulted
  // here.
  for (; count < MAX_SHEET_PAGES && record->pages[count].template_name[0]; ++count) {
    blocks[count] = page_block{count, record};
    PROPSHEETPAGEA& p = pages[count];
    std::memset(static_cast<void*>(&p), 0, sizeof p);
    p.dwSize = sizeof p;
    p.dwFlags = PSP_USECALLBACK;
    p.hInstance = record->hinstance;
    p.pszTemplate = record->pages[count].template_name;
    p.pfnDlgProc = advanced_page_proc;
    p.lParam = reinterpret_cast<LPARAM>(&blocks[count]);
    // The record's inline page is a single struct with no terminating entry after it, so the loop
    // must stop at one.
    if (inline_page) {
      ++count;
      break;
    }
  }
  PROPSHEETHEADERA header;
  std::memset(static_cast<void*>(&header), 0, sizeof header);
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK;
  header.hwndParent = sheet_owner();
  header.hInstance = record->hinstance;
  header.pszCaption = record->caption;
  header.nPages = static_cast<UINT>(count);
  header.ppsp = pages;
  // Only -1 counts as failure. Other results are dropped, so OK and Cancel both give 0.
  if (PropertySheetA(&header) == -1) return static_cast<int>(GetLastError()) | ERROR_WINDOWS_API;
  return 0;
}

}  // namespace

int dlg::advanced(advance_dialog_s* record) { return advanced(record, support::app()->hAppInst); }

int dlg::advanced(advance_dialog_s* record, HINSTANCE module) {
  record->hinstance = module;
  // 1.
  bool inline_page = record->pages == nullptr;
  // Null pages selects the record's own inline page; a page_count of 0 or 1 is accepted and
  // becomes 1.
  if (inline_page) {
    if (record->page_count > 1) {
      mb::internal("dlg::advanced", 1, -1);
      return ERROR_PARAMETER;
    }
    record->page_count = 1;
    record->pages = &record->page;
  }
  // 2.
  if (!record->pages[0].template_name[0]) {
    mb::internal("dlg::advanced", 2, -1);
    return ERROR_PARAMETER;
  }
  // 3.
  int result;
  switch (record->mode) {
    case 0:
      if (record->page_count != 1) {
        mb::internal("dlg::advanced", 3, -1);
        return ERROR_PARAMETER;
      }
      result =
          basic(module, record->pages[0].template_name, advanced_dialog_proc, reinterpret_cast<int64_t>(record), 0);
      // IDOK becomes 0 and IDCANCEL becomes ERROR_CANCEL. Other values pass through, so a result
      // given to exit_dialog reaches the caller unless it equals one of these two ids.
      if (result == IDOK || result == IDCANCEL) result = result == IDOK ? 0 : ERROR_CANCEL;
      break;
    case 2:
      result = run_sheet(record, inline_page);
      break;
    case 1:
    case 3:
      result = 0;
      break;
    default:
      mb::internal("dlg::advanced", 3, -1);
      return ERROR_PARAMETER;
  }
  // The record keeps no pointer into itself.
  if (inline_page) record->pages = nullptr;
  return result;
}

// Returns 0 whatever the result, so a handler can end with this call.
int dlg::exit_dialog(adv_dlg_message_s* message, int result) {
  if (message) EndDialog(message->hwnd, result);
  return 0;
}

int dlg::set_control_pointer(advance_dialog_s* record, const char* name, void* pointer, int key) {
  const char* shown = name ? name : "";
  size_t length = std::strlen(shown);
  if (length == 0 || length > CONTROL_NAME_LIMIT) {
    mb::internal("dlg::set_control_pointer", shown, 2, -1);
    return ERROR_CONDITION;
  }
  for (adv_dlg_control_s& entry : record->controls) {
    // A null pointer marks a free slot, so storing null succeeds but occupies nothing. Names are
    // not checked for duplicates, and a ninth live entry is refused.
    if (entry.pointer) continue;
    std::snprintf(entry.name, sizeof entry.name, "%s", shown);
    entry.pointer = pointer;
    entry.key = key;
    return 0;
  }
  mb::internal("dlg::set_control_pointer", shown, 1, -1);
  return ERROR_CONDITION;
}

void* dlg::get_control_pointer(adv_dlg_message_s* message, const char* name, int key) {
  if (!message || !message->dialog || !name) return nullptr;
  // Name and key must both match, case included; of duplicates the earliest slot wins.
  for (const adv_dlg_control_s& entry : message->dialog->controls)
    if (entry.pointer && entry.key == key && std::strcmp(entry.name, name) == 0) return entry.pointer;
  return nullptr;
}
