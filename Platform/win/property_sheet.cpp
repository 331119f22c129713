// The layer's property-sheet and wizard window: a dialog that holds a tab
// strip (sheets) or Back, Next and Finish (wizards), OK, Cancel, Apply and
// Help, and the pages, each a child dialog made from its template the first
// time it is shown. Page changes, OK, Apply, Cancel and the wizard buttons
// ask the pages through PSN_ notifications, as Windows does.
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/win/dialog_detail.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

namespace {

// Runs a sheet or wizard from a single sheet record that lives on the stack of PropertySheetA. The
// entry point parses the page templates into that record and creates the dialog with the record's
// address, which sheet_proc keeps in DWLP_USER and passes to the helpers. It then lays out the
// controls, activates a start page and enters the modal loop. Buttons, tab clicks and PSM_
// messages go through sheet_proc to the helpers, which question pages with notify and change pages
// through set_active. A page can end the sheet from inside a notification, so code that continues
// after one checks ended.
constexpr int MARGIN = 7;
constexpr int TAB_HEIGHT = 24;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int BUTTON_GAP = 6;

struct sheet_page {
  PROPSHEETPAGEA psp{};  // the copy whose address the page's WM_INITDIALOG gets
  // The parsed template serves twice: lay_out measures it before any page window exists, and
  // create_page builds the window from a copy of it.
  dialog_template_info info;
  std::string title;
  // Null until create_page succeeds. Other code reads null as "never made", so such a page gets no
  // notifications.
  HWND hwnd = nullptr;
  // Stays 0 for a template given in memory or by name.
  int resource_id = 0;  // the template's number, for wizard jumps by id
};

struct sheet {
  HWND hwnd = nullptr;
  DWORD flags = 0;
  bool wizard = false;
  // Must not grow or be reordered once a page window or callback has been given the address of its
  // psp. read_pages fills it completely before that.
  std::vector<sheet_page> pages;
  // -1 until the first page has been activated, so code that uses it as an index tests for >= 0
  // first.
  int current = -1;
  RECT page_area{};
  HWND tab = nullptr;
  // The PSWIZB_ bits last asked for; update_wizard_buttons turns them into button states.
  DWORD wizard_buttons = PSWIZB_BACK | PSWIZB_NEXT;
  bool accepted = false;
  // Set by end_sheet while handlers may still be running further up the stack; they test it to
  // avoid going on to another page or ending the sheet twice.
  bool ended = false;
  HINSTANCE instance = nullptr;
};

// Gives null for messages that arrive before WM_INITDIALOG has stored the pointer; sheet_proc
// leaves those unhandled.
sheet* sheet_of(HWND hwnd) { return reinterpret_cast<sheet*>(GetWindowLongPtrA(hwnd, DWLP_USER)); }

// Sends synchronously, so the note can live on the stack, and returns the page's answer. A page
// not made yet answers 0, which callers take as consent; cancel relies on this to loop over all
// pages without a test.
LRESULT notify(sheet& s, int index, UINT code, LPARAM lparam = 0) {
  HWND page = s.pages[static_cast<size_t>(index)].hwnd;
  if (!page) return 0;
  PSHNOTIFY note{{s.hwnd, 0, code}, lparam};
  return SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
}

// Makes the page's window once and keeps it for later visits. On failure hwnd stays null, so the
// next visit tries again, callback included.
bool create_page(sheet& s, int index) {
  sheet_page& page = s.pages[static_cast<size_t>(index)];
  if (page.hwnd) return true;
  // A callback answering 0 to PSPCB_CREATE stops the page. It gets the sheet's own copy of the
  // page, so a changed hInstance or pfnDlgProc takes effect below, while a changed template does
  // not, because info is already parsed.
  if ((page.psp.dwFlags & PSP_USECALLBACK) && page.psp.pfnCallback &&
      !page.psp.pfnCallback(nullptr, PSPCB_CREATE, &page.psp))
    return false;
  dialog_template_info info = page.info;
  // Turns a template written as a popup into a borderless child. Dropping WS_VISIBLE keeps the
  // page hidden until set_active has its consent, and DS_CONTROL lets keyboard navigation pass
  // from the sheet into the page's controls.
  info.style = (info.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_THICKFRAME | WS_BORDER |
                               WS_DLGFRAME | DS_MODALFRAME | DS_CENTER)) |
               WS_CHILD | DS_CONTROL;
  info.x = info.y = 0;
  HINSTANCE instance = page.psp.hInstance ? page.psp.hInstance : s.instance;
  page.hwnd = detail::create_dialog_from_info(instance, info, s.hwnd, page.psp.pfnDlgProc,
                                              reinterpret_cast<LPARAM>(&page.psp), false);
  if (!page.hwnd) return false;
  // A page lies over the tab strip's body: it goes above the strip and the
  // buttons, so that clicks on it reach its controls and Tab starts on them.
  SetWindowPos(page.hwnd, HWND_TOP, s.page_area.left, s.page_area.top, s.page_area.right - s.page_area.left,
               s.page_area.bottom - s.page_area.top, SWP_NOACTIVATE);
  return true;
}

// Does nothing for an id the sheet has no button for, so callers need not know which buttons were
// made.
void show_button(HWND sheet_window, int id, bool shown, bool enabled) {
  HWND button = GetDlgItem(sheet_window, id);
  if (!button) return;
  ShowWindow(button, shown ? SW_SHOWNA : SW_HIDE);
  EnableWindow(button, enabled);
}

// Without PSH_WIZARDHASFINISH, Next and Finish take turns: bits 0x5 (BACK and FINISH) hide Next,
// show Finish enabled and make it the default. With that flag both stay visible and Next remains
// the default.
void update_wizard_buttons(sheet& s) {
  if (!s.wizard) return;
  DWORD b = s.wizard_buttons;
  bool finish_wanted = (b & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  bool has_finish = (s.flags & PSH_WIZARDHASFINISH) != 0;
  show_button(s.hwnd, IDC_PS_BACK, true, (b & PSWIZB_BACK) != 0);
  show_button(s.hwnd, IDC_PS_NEXT, has_finish || !finish_wanted, (b & PSWIZB_NEXT) != 0);
  show_button(s.hwnd, IDC_PS_FINISH, has_finish || finish_wanted, !(b & PSWIZB_DISABLEDFINISH));
  int default_id = finish_wanted && !has_finish ? IDC_PS_FINISH : IDC_PS_NEXT;
  SendMessageA(s.hwnd, DM_SETDEFID, static_cast<WPARAM>(default_id), 0);
}

// Shows a page: made when first shown, asked with PSN_SETACTIVE (-1 keeps
// it from showing), the previous page hidden.
bool set_active(sheet& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.pages.size())) return false;
  if (!create_page(s, index)) return false;
  // Asked before current changes, so a refusal leaves the old page shown and recorded as current;
  // the refusing page keeps its hidden window.
  if (notify(s, index, PSN_SETACTIVE) == -1) return false;
  // The page ended the sheet while being asked. Answering true stops callers from falling back to
  // another page.
  if (s.ended) return true;
  int previous = s.current;
  s.current = index;
  HWND page = s.pages[static_cast<size_t>(index)].hwnd;
  // previous equals index when change_page brings the old page back after a failed switch; hiding
  // it then would be wrong.
  if (previous >= 0 && previous != index) ShowWindow(s.pages[static_cast<size_t>(previous)].hwnd, SW_HIDE);
  ShowWindow(page, SW_SHOWNA);
  if (s.tab) SendMessageA(s.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (HWND first = GetNextDlgTabItem(page, nullptr, FALSE)) SetFocus(first);
  update_wizard_buttons(s);
  return true;
}

// A page change asked for by the user or a PSM_ message: the current page
// may refuse to be left (PSN_KILLACTIVE answering non-zero).
bool change_page(sheet& s, int index) {
  // Asking for the current page succeeds without any notification.
  if (index == s.current) return true;
  if (index < 0 || index >= static_cast<int>(s.pages.size())) return false;
  if (s.current >= 0 && notify(s, s.current, PSN_KILLACTIVE) != 0) return false;
  int previous = s.current;
  if (set_active(s, index)) return true;
  // The old page has already agreed to be left, so it is activated again and gets a fresh
  // PSN_SETACTIVE. The result is still false, because the requested page did not show.
  if (previous >= 0) set_active(s, previous);
  return false;
}

// Records the outcome before EndDialog, since PropertySheetA and PSM_GETRESULT read it from the
// record and not from the dialog's result.
void end_sheet(sheet& s, bool accepted) {
  s.accepted = accepted;
  s.ended = true;
  EndDialog(s.hwnd, accepted ? 1 : 0);
}

// OK and Apply: the current page lets go, then every page made so far is
// told PSN_APPLY in order; one that answers invalid keeps the sheet open.
bool apply(sheet& s, bool closing) {
  // A page that refuses here stops everything before any page has seen PSN_APPLY.
  if (s.current >= 0 && notify(s, s.current, PSN_KILLACTIVE) != 0) return false;
  for (int i = 0; i < static_cast<int>(s.pages.size()) && !s.ended; ++i) {
    if (!s.pages[static_cast<size_t>(i)].hwnd) continue;
    // The notification's lParam tells pages whether the sheet is closing: 1 for OK, 0 for Apply.
    LRESULT answer = notify(s, i, PSN_APPLY, closing ? 1 : 0);
    if (answer == PSNRET_INVALID) {
      // Pages earlier in the order have already applied and are not undone. If page 2 answers
      // invalid, page 0 has stored its changes and the sheet moves to page 2, provided the current
      // page lets go again.
      change_page(s, i);
      return false;
    }
    if (answer == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  // False if a page ended the sheet during the loop, so that the OK branch does not end it again
  // with another result.
  return !s.ended;
}

// The current page can veto with a non-zero PSN_QUERYCANCEL. After that, made pages get PSN_RESET
// and their answers are ignored.
void cancel(sheet& s) {
  if (s.current >= 0 && notify(s, s.current, PSN_QUERYCANCEL) != 0) return;
  for (int i = 0; i < static_cast<int>(s.pages.size()); ++i) notify(s, i, PSN_RESET);
  end_sheet(s, false);
}

// Returns the first match, or -1, which change_page rejects as out of range.
int index_of_resource(const sheet& s, LRESULT id) {
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (s.pages[i].resource_id == static_cast<int>(id)) return static_cast<int>(i);
  return -1;
}

// Back and Next: the page answers -1 to stay, 0 for the neighbour, or the
// resource id of the page to go to.
void wizard_step(sheet& s, bool forward) {
  if (s.current < 0) return;
  LRESULT answer = notify(s, s.current, forward ? PSN_WIZNEXT : PSN_WIZBACK);
  if (answer == -1 || s.ended) return;
  // From page 2, answer 0 to Next gives target 3, and answer 105 gives the page whose template
  // number is 105. A step past either end, or an unknown number, yields an index that change_page
  // refuses before it asks the page to let go.
  int target = answer == 0 ? s.current + (forward ? 1 : -1) : index_of_resource(s, answer);
  change_page(s, target);
}

void command(sheet& s, int id, WPARAM wparam, LPARAM lparam) {
  switch (id) {
    case IDOK:
      if (!s.wizard && apply(s, true)) end_sheet(s, true);
      return;
    case IDCANCEL: cancel(s); return;
    case IDC_PS_APPLYNOW:
      // Apply greys out only after success; PSM_CHANGED enables it again.
      if (apply(s, false)) EnableWindow(GetDlgItem(s.hwnd, IDC_PS_APPLYNOW), FALSE);
      return;
    case IDC_PS_BACK: wizard_step(s, false); return;
    case IDC_PS_NEXT: wizard_step(s, true); return;
    case IDC_PS_FINISH:
      // Finish asks the current page alone; wizards closing this way send no PSN_APPLY.
      if (s.current >= 0 && notify(s, s.current, PSN_WIZFINISH) != 0) return;
      if (!s.ended) end_sheet(s, true);
      return;
    case IDHELP:
      if (s.current >= 0) notify(s, s.current, PSN_HELP);
      return;
    default:
      // Commands of buttons the caller added to the sheet go to the current page.
      if (s.current >= 0) SendMessageA(s.pages[static_cast<size_t>(s.current)].hwnd, WM_COMMAND, wparam, lparam);
  }
}

void press_button(sheet& s, int which) {
  // Indexed by the PSBTN_ numbers, so the order must match them: PSBTN_OK is 3 and ids[3] is IDOK.
  static const int ids[] = {IDC_PS_BACK, IDC_PS_NEXT, IDC_PS_FINISH, IDOK, IDC_PS_APPLYNOW, IDCANCEL, IDHELP};
  if (which < 0 || which > PSBTN_HELP) return;
  int id = ids[which];
  HWND button = GetDlgItem(s.hwnd, id);
  if (button && !IsWindowEnabled(button)) return;
  // Posted rather than sent, so a page that presses a button from inside a notification finishes
  // its handler before the sheet acts.
  PostMessageA(s.hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The answers to PSM_ messages; false for messages that are not the sheet's.
bool sheet_message(sheet& s, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  auto page_index = [&](HWND page) {
    for (size_t i = 0; i < s.pages.size(); ++i)
      if (s.pages[i].hwnd == page) return static_cast<int>(i);
    return -1;
  };
  switch (message) {
    case PSM_SETCURSEL: {
      // A page window in lparam takes precedence over the index in wparam.
      int index = lparam ? page_index(reinterpret_cast<HWND>(lparam)) : static_cast<int>(wparam);
      *answer = change_page(s, index);
      return true;
    }
    case PSM_SETCURSELID: *answer = change_page(s, index_of_resource(s, lparam)); return true;
    case PSM_CHANGED: EnableWindow(GetDlgItem(s.hwnd, IDC_PS_APPLYNOW), TRUE); *answer = 0; return true;
    case PSM_UNCHANGED: EnableWindow(GetDlgItem(s.hwnd, IDC_PS_APPLYNOW), FALSE); *answer = 0; return true;
    case PSM_CANCELTOCLOSE:
      // Only the caption changes: the button keeps IDCANCEL and still runs cancel.
      SetDlgItemTextA(s.hwnd, IDCANCEL, "Close");
      EnableWindow(GetDlgItem(s.hwnd, IDOK), FALSE);
      *answer = 0;
      return true;
    case PSM_APPLY: *answer = apply(s, false); return true;
    case PSM_SETTITLEA: {
      const char* title = reinterpret_cast<const char*>(lparam);
      // Null also counts as a resource number here, so no string is built from a null pointer.
      // Numbered titles become empty.
      std::string text = IS_INTRESOURCE(title) ? std::string() : title;
      if (wparam & PSH_PROPTITLE) text = "Properties for " + text;
      SetWindowTextA(s.hwnd, text.c_str());
      *answer = 0;
      return true;
    }
    case PSM_SETWIZBUTTONS:
      s.wizard_buttons = static_cast<DWORD>(lparam);
      update_wizard_buttons(s);
      *answer = 0;
      return true;
    case PSM_PRESSBUTTON: press_button(s, static_cast<int>(wparam)); *answer = 0; return true;
    case PSM_SETFINISHTEXTA:
      SetDlgItemTextA(s.hwnd, IDC_PS_FINISH, reinterpret_cast<const char*>(lparam));
      // Adding the bit brings Finish into view with its new text, in place of Next unless the
      // wizard shows both.
      s.wizard_buttons |= PSWIZB_FINISH;
      update_wizard_buttons(s);
      *answer = 0;
      return true;
    case PSM_GETTABCONTROL: *answer = reinterpret_cast<LRESULT>(s.tab); return true;
    case PSM_ISDIALOGMESSAGE: *answer = IsDialogMessageA(s.hwnd, reinterpret_cast<MSG*>(lparam)); return true;
    // Turns to 0 once the sheet has ended, though the page windows may still exist.
    case PSM_GETCURRENTPAGEHWND:
      *answer = s.current >= 0 && !s.ended ? reinterpret_cast<LRESULT>(s.pages[static_cast<size_t>(s.current)].hwnd)
                                           : 0;
      return true;
    case PSM_INDEXTOHWND:
      *answer = wparam < s.pages.size() ? reinterpret_cast<LRESULT>(s.pages[wparam].hwnd) : 0;
      return true;
    case PSM_HWNDTOINDEX: *answer = page_index(reinterpret_cast<HWND>(wparam)); return true;
    case PSM_IDTOINDEX: *answer = index_of_resource(s, lparam); return true;
    case PSM_INDEXTOID:
      *answer = wparam < s.pages.size() ? s.pages[wparam].resource_id : 0;
      return true;
    // -1 means the sheet is still running.
    case PSM_GETRESULT: *answer = s.ended ? (s.accepted ? 1 : 0) : -1; return true;
    default: return false;
  }
}

INT_PTR sheet_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(hwnd, DWLP_USER, lparam);
    // FALSE keeps the dialog manager from choosing the focus; set_active does that once a page
    // exists.
    return FALSE;
  }
  sheet* s = sheet_of(hwnd);
  if (!s) return FALSE;
  LRESULT answer = 0;
  if (message == WM_COMMAND) {
    command(*s, LOWORD(wparam), wparam, lparam);
    return TRUE;
  }
  if (message == WM_NOTIFY && s->tab) {
    auto* header = reinterpret_cast<NMHDR*>(lparam);
    if (header->hwndFrom == s->tab && header->code == TCN_SELCHANGING) {
      // The strip asks before it moves, so PSN_KILLACTIVE is sent here. The TCN_SELCHANGE branch
      // therefore calls set_active directly; change_page would ask the page a second time.
      bool refused = s->current >= 0 && notify(*s, s->current, PSN_KILLACTIVE) != 0;
      // A dialog procedure's return value only says that the message was handled; the real answer
      // travels in DWLP_MSGRESULT, where non-zero refuses the change.
      SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, refused);
      return TRUE;
    }
    if (header->hwndFrom == s->tab && header->code == TCN_SELCHANGE) {
      int chosen = static_cast<int>(SendMessageA(s->tab, TCM_GETCURSEL, 0, 0));
      // The strip has already selected the new tab, so a page that fails to show needs the
      // selection put back.
      if (!set_active(*s, chosen)) SendMessageA(s->tab, TCM_SETCURSEL, static_cast<WPARAM>(s->current), 0);
      return TRUE;
    }
  }
  if (sheet_message(*s, message, wparam, lparam, &answer)) {
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, answer);
    return TRUE;
  }
  return FALSE;
}

// The id goes in through the menu parameter, as for any child window, and is what GetDlgItem and
// WM_COMMAND use later.
HWND add_button(HWND sheet_window, int id, const char* text, int x, int y, bool default_button) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  HWND button = CreateWindowExA(0, WC_BUTTON, text, style, x, y, BUTTON_WIDTH, BUTTON_HEIGHT, sheet_window,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  if (button) {
    auto font = SendMessageA(sheet_window, WM_GETFONT, 0, 0);
    if (font) SendMessageA(button, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  }
  return button;
}

// Places the tab strip, the page area and the buttons, and sizes the sheet.
bool lay_out(sheet& s, const PROPSHEETHEADERA& header) {
  SIZE page_size{0, 0};
  // The largest width and the largest height are taken separately, so every page fits one common
  // area.
  for (const sheet_page& page : s.pages) {
    SIZE size = detail::dialog_template_pixels(page.info);
    page_size.cx = std::max(page_size.cx, size.cx);
    page_size.cy = std::max(page_size.cy, size.cy);
  }
  struct button_spec {
    int id;
    const char* text;
  };
  std::vector<button_spec> buttons;
  if (s.wizard) {
    buttons = {{IDC_PS_BACK, "< &Back"}, {IDC_PS_NEXT, "&Next >"}, {IDC_PS_FINISH, "Finish"}, {IDCANCEL, "Cancel"}};
  } else {
    buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    if (!(header.dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({IDC_PS_APPLYNOW, "&Apply"});
  }
  if (header.dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help"});
  // The last button has no gap after it: OK, Cancel and Apply take 3 * 81 - 6 = 237.
  int row_width = static_cast<int>(buttons.size()) * (BUTTON_WIDTH + BUTTON_GAP) - BUTTON_GAP;

  int width, buttons_top;
  if (s.wizard) {
    s.page_area = RECT{0, 0, page_size.cx, page_size.cy};
    width = std::max<int>(page_size.cx, row_width + 2 * MARGIN);
    buttons_top = page_size.cy + MARGIN;
  } else {
    // For a 300 by 200 page the area is {11, 35, 311, 235}. The strip spans 7 to 315 across and 7
    // to 239 down, leaving 4 around the page below the tabs. The sheet is max(322, 251) = 322 wide
    // and the buttons start at 246.
    s.page_area = RECT{MARGIN + 4, MARGIN + TAB_HEIGHT + 4, MARGIN + 4 + page_size.cx,
                       MARGIN + TAB_HEIGHT + 4 + page_size.cy};
    width = std::max<int>(page_size.cx + 8 + 2 * MARGIN, row_width + 2 * MARGIN);
    buttons_top = s.page_area.bottom + 4 + MARGIN;
    // The strip leaves the pages above it alone when it paints.
    s.tab = CreateWindowExA(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, MARGIN,
                            MARGIN, page_size.cx + 8, page_size.cy + TAB_HEIGHT + 8, s.hwnd,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(IDC_PS_TABCONTROL)), nullptr, nullptr);
    if (!s.tab) return false;
    // The tabs' captions in the sheet's font, as its buttons are.
    if (auto font = SendMessageA(s.hwnd, WM_GETFONT, 0, 0)) SendMessageA(s.tab, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    for (size_t i = 0; i < s.pages.size(); ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<char*>(s.pages[i].title.c_str());
      SendMessageA(s.tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
  }
  // Aligns the row to the right: with width 322 and a row of 237, the buttons start at 78, 159 and
  // 240, and the last ends at 315, one margin from the edge.
  int x = width - MARGIN - row_width;
  for (const button_spec& b : buttons) {
    bool default_button = b.id == (s.wizard ? int{IDC_PS_NEXT} : int{IDOK});
    if (!add_button(s.hwnd, b.id, b.text, x, buttons_top, default_button)) return false;
    x += BUTTON_WIDTH + BUTTON_GAP;
  }
  // Nothing has changed yet, so Apply waits for PSM_CHANGED.
  if (!s.wizard && !(header.dwFlags & PSH_NOAPPLYNOW)) EnableWindow(GetDlgItem(s.hwnd, IDC_PS_APPLYNOW), FALSE);
  SendMessageA(s.hwnd, DM_SETDEFID, static_cast<WPARAM>(s.wizard ? int{IDC_PS_NEXT} : int{IDOK}), 0);
  SetWindowPos(s.hwnd, nullptr, 0, 0, width, buttons_top + BUTTON_HEIGHT + MARGIN,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

// Copies and parses each page without making windows. One unreadable template fails the whole
// sheet.
bool read_pages(const PROPSHEETHEADERA& header, sheet* s) {
  for (UINT i = 0; i < header.nPages; ++i) {
    sheet_page page;
    // Steps through the array by the size of this structure and does not consult dwSize, so
    // callers must pass exactly this layout.
    page.psp = header.ppsp[i];
    bool ok;
    if (page.psp.dwFlags & PSP_DLGINDIRECT) {
      // A template in memory carries no length, so the reader gets an upper limit instead, or 0
      // for a null pointer.
      ok = read_dialog_template(page.psp.pResource, page.psp.pResource ? DIALOG_TEMPLATE_LIMIT : 0, &page.info);
    } else {
      std::vector<uint8_t> bytes;
      HINSTANCE module = page.psp.hInstance ? page.psp.hInstance : header.hInstance;
      ok = find_dialog_resource(module, page.psp.pszTemplate, &bytes) &&
           read_dialog_template(bytes.data(), bytes.size(), &page.info);
      if (IS_INTRESOURCE(page.psp.pszTemplate))
        page.resource_id = static_cast<int>(reinterpret_cast<uintptr_t>(page.psp.pszTemplate));
    }
    if (!ok) return false;
    // Titles given as resource numbers are not loaded; the template's own caption is used for
    // those.
    if ((page.psp.dwFlags & PSP_USETITLE) && page.psp.pszTitle && !IS_INTRESOURCE(page.psp.pszTitle))
      page.title = page.psp.pszTitle;
    else
      page.title = detail::wide_to_ansi(page.info.title);
    s->pages.push_back(std::move(page));
  }
  return true;
}

// Pages that were never shown get PSPCB_RELEASE too, so a callback must not assume that
// PSPCB_CREATE came first.
void release_pages(sheet& s) {
  for (sheet_page& page : s.pages)
    if ((page.psp.dwFlags & PSP_USECALLBACK) && page.psp.pfnCallback)
      page.psp.pfnCallback(nullptr, PSPCB_RELEASE, &page.psp);
}

}  // namespace

INT_PTR PropertySheetA(const PROPSHEETHEADERA* header) {
  // PSH_PROPSHEETPAGE is required because ppsp is read as an array of structures. The page count
  // must be 1 to 100.
  if (!header || !(header->dwFlags & PSH_PROPSHEETPAGE) || !header->ppsp || header->nPages == 0 ||
      header->nPages > 100) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (header->hwndParent && !IsWindow(header->hwndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  // Modeless sheets are not offered: every caller of the family runs its
  // sheets modally.
  if (header->dwFlags & PSH_MODELESS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The windows hold this record's address, so it must stay in scope until the modal loop has
  // returned.
  sheet s;
  s.flags = header->dwFlags;
  s.wizard = (header->dwFlags & (PSH_WIZARD | PSH_WIZARD_LITE | PSH_WIZARD97)) != 0;
  s.instance = header->hInstance;
  if (!read_pages(*header, &s)) return -1;

  // The sheet is a dialog in the first page's font.
  dialog_template_info info;
  info.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
  info.has_font = s.pages[0].info.has_font;
  info.point_size = s.pages[0].info.point_size;
  info.weight = s.pages[0].info.weight;
  info.italic = s.pages[0].info.italic;
  info.charset = s.pages[0].info.charset;
  info.face = s.pages[0].info.face;
  if (info.has_font) info.style |= DS_SETFONT;
  std::string caption = header->pszCaption && !IS_INTRESOURCE(header->pszCaption) ? header->pszCaption : "";
  if ((header->dwFlags & PSH_PROPTITLE) && !s.wizard) caption = "Properties for " + caption;
  info.title = detail::ansi_to_wide(caption.c_str());
  s.hwnd = detail::create_dialog_from_info(header->hInstance, info, header->hwndParent, sheet_proc,
                                           reinterpret_cast<LPARAM>(&s), true);
  if (!s.hwnd) return -1;
  if (!lay_out(s, *header)) {
    // DestroyWindow may overwrite the last error, so the cause is saved and set again.
    DWORD error = GetLastError();
    DestroyWindow(s.hwnd);
    SetLastError(error);
    return -1;
  }
  // Called when the sheet's buttons exist but no page does, so buttons added here are in place
  // before the first page appears.
  if ((header->dwFlags & PSH_USECALLBACK) && header->pfnCallback) header->pfnCallback(s.hwnd, PSCB_INITIALIZED, 0);

  int start = 0;
  if (header->dwFlags & PSH_USEPSTARTPAGE) {
    // Compares titles without stopping at a match, so the last page with that title wins; with no
    // match the sheet starts at page 0.
    for (size_t i = 0; i < s.pages.size(); ++i)
      if (header->pStartPage && s.pages[i].title == header->pStartPage) start = static_cast<int>(i);
  } else if (header->nStartPage < s.pages.size()) {
    start = static_cast<int>(header->nStartPage);
  }
  if (!set_active(s, start)) {
    bool shown = false;
    // If the start page refuses, the others are tried in order: with start 2 of 4 pages, that is
    // 0, 1, 3. Only when none shows does the call fail.
    for (int i = 0; i < static_cast<int>(s.pages.size()) && !shown; ++i) shown = i != start && set_active(s, i);
    if (!shown && !s.ended) {
      DestroyWindow(s.hwnd);
      release_pages(s);
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
  }
  detail::run_modal_dialog(s.hwnd, info.style);
  release_pages(s);
  // Read from the record, where accepted stays false unless OK or Finish set it, so a loop left by
  // WM_QUIT gives 0.
  return s.accepted ? 1 : 0;
}

}  // namespace win
