// WfcSnapshot: a wfc window whose page shows what the drawing object draws
// (shapes, lines and curves, gradients, transparency, wrapped text, a masked
// image, a focus rectangle), painted through the window's own WM_PAINT and
// saved as a PNG; with --controls, a dialog-coloured page of the standard
// controls in the desktop style instead; with --sheet, --wizard or
// --progress, a two-page property sheet, a wizard page or a progress window
// at the size their templates give; with --grid, the data grid's
// demonstration dialog with a cell of each kind and an open drop-down (with
// --grid-bars, a grid with its own scroll bars, scrolled; with --edits,
// edits scrolled sideways and down with their bars); with
// --pickers, the colour picker, a tool strip, a bitmap combo and a time
// combo's open grid; with --open or --save, the library's file dialog over a
// folder of its own with more files than its list shows; with --folder, the
// folder browser's tree opened down to that folder.
// Usage: WfcSnapshot [--controls] [file.png [width height]],
//        WfcSnapshot --sheet|--wizard|--progress|--grid|--pickers|--open|--save|--folder|--grid-bars|--edits [file.png].
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/file_dialog.h"
#include "FrameWork/Dialog/controls/time_combo_dlg.h"
#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/custom_control_messages.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/file_save.h"
#include "Platform/volumes.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/tree_view.h"
#include "Platform/win/window.h"

using namespace win;

// The sheet and wizard pages, compiled from snapshot_pages.rc.
int register_snapshot_pages(HINSTANCE module);

namespace {

// The end of a snapshot: the file's name, or why it could not be written.
int saved_or_failed(bool saved, const char* out, DWORD error) {
  if (!saved) {
    std::fprintf(stderr, "WfcSnapshot: %s could not be written (error %u)\n", out, static_cast<unsigned>(error));
    return 1;
  }
  std::printf("%s\n", out);
  return 0;
}

// A small bitmap file in memory: 24-bit colour stripes, or a one-bit disc.
std::vector<BYTE> demo_image(bool mask) {
  const int size = 32;
  int bits = mask ? 1 : 24, stride = mask ? 4 : size * 3, palette = mask ? 8 : 0;
  int offset = 14 + 40 + palette;
  std::vector<BYTE> file(static_cast<size_t>(offset + stride * size), 0);
  file[0] = 'B';
  file[1] = 'M';
  file[10] = static_cast<BYTE>(offset);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = size;
  h.biHeight = size;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  std::memcpy(file.data() + 14, &h, sizeof h);
  if (mask) file[58] = file[59] = file[60] = 255;  // index 1 is white
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      BYTE* row = file.data() + offset + stride * y;
      if (mask) {
        int dx = x - size / 2, dy = y - size / 2;
        if (dx * dx + dy * dy < (size / 2) * (size / 2)) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        row[x * 3] = static_cast<BYTE>(x * 8);       // blue
        row[x * 3 + 1] = static_cast<BYTE>(y * 8);   // green
        row[x * 3 + 2] = static_cast<BYTE>(255 - x * 4);  // red
      }
    }
  return file;
}

class snapshot_page : public wfc {
 public:
  int paint_client(gdi_object* gdi) override {
    HFONT title = CreateFontA(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT body = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    gdi->set_font(title);
    gdi->text_set_color(RGB(20, 40, 90));
    gdi->text_print(16, 10, "gdi_object page, %d x %d", client_width, client_height);
    gdi->set_font(body);

    // Shapes with owned and temporary pens and brushes.
    gdi->set_pen(RGB(30, 30, 30), PS_SOLID, 2, 0);
    gdi->set_brush(RGB(250, 220, 120), 0);
    gdi->shape_rect(16, 50, 96, 110);
    gdi->shape_rect_round_corner(106, 50, 186, 110, 24, 24);
    RECT disc{196, 50, 256, 110};
    gdi->fill_ellipse(&disc, RGB(120, 180, 240));
    POINT star[10];
    for (int i = 0; i < 10; ++i) {
      static const int dx[10] = {30, 37, 58, 41, 47, 30, 13, 19, 2, 23};
      static const int dy[10] = {0, 20, 21, 34, 56, 43, 56, 34, 21, 20};
      star[i] = POINT{266 + dx[i], 52 + dy[i]};
    }
    gdi->fill_poly(star, 10, RGB(220, 60, 60), -1, -1);

    // Lines and curves.
    gdi->line(16, 130, 150, 130, 1, RGB(0, 0, 0));
    gdi->line(16, 140, 150, 160, 3, RGB(0, 120, 0));
    gdi->move_to(160, 170);
    gdi->poly_bezier_to(190, 110, 240, 220, 270, 140);
    RECT arc_box{280, 120, 340, 180};
    gdi->arc(&arc_box, 340, 150, 310, 120);

    // A gradient, then a translucent band over part of it.
    RECT band{16, 190, 200, 214};
    gdi->fill_rect_grad(&band, RGB(255, 255, 255), RGB(40, 90, 200), 0);
    gdi->fill_rect_trans(100, 186, 300, 218, RGB(255, 0, 0), 80, nullptr);

    // A paragraph wrapped to a width, drawn line by line.
    char text[] =
        "The drawing object wraps this paragraph at spaces so that every line fits the column it is "
        "given; a carriage return would start a new line of its own.";
    int lines = 0;
    gdi->text_set_color(RGB(0, 0, 0));
    gdi->text_measure_and_wrap(text, 220, &lines);
    int line_height = gdi->text_measure_height();
    int below = gdi->text_draw_multi_line(16, 226, line_height, text, 0, 0);

    // A masked image and a stencil beside the paragraph.
    auto image = demo_image(false), mask = demo_image(true);
    gdi->draw_dibits_masked(image.data(), 260, 226, 48, -48, mask.data(), false);
    gdi->draw_stencil_mask(mask.data(), 320, 226, 48, -48, RGB(90, 0, 140), true);
    gdi->draw_dibits(image.data(), 380, 226 - 48, 48, 48, 0, 0, -1, -1);

    RECT focus{12, 222, 244, below + 4};
    gdi->draw_focus_rectangle(&focus);

    gdi->restore_font();
    DeleteObject(title);
    DeleteObject(body);
    return 0;
  }
};

snapshot_page* creating = nullptr;

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  wm_packet_s packet{window, message, wparam, lparam, nullptr, static_cast<uint32_t>(wparam),
                     static_cast<uint32_t>(lparam), 0};
  wfc* object = message == WM_CREATE ? creating : reinterpret_cast<wfc*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!object) return DefWindowProcA(window, message, wparam, lparam);
  return object->message_dispatch(&packet);
}

// A page of the standard controls on the dialog face colour, each in a
// state that shows its drawing: checked and third-state marks, a selected
// list row, a filled progress bar, a chosen tab.
HWND controls_page(HWND page) {
  int id = 100;
  auto add = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h) {
    // Edits and lists get the sunken edge a dialog template gives them.
    bool sunken = std::strcmp(cls, WC_EDIT) == 0 || std::strcmp(cls, WC_LISTBOX) == 0;
    return CreateWindowExA(sunken ? DWORD{WS_EX_CLIENTEDGE} : 0u, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, page,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id++)), nullptr, nullptr);
  };
  add(WC_BUTTON, "Buttons", BS_GROUPBOX, 8, 6, 150, 150);
  add(WC_BUTTON, "Push", BS_PUSHBUTTON, 18, 26, 60, 24);
  add(WC_BUTTON, "Default", BS_DEFPUSHBUTTON, 84, 26, 64, 24);
  SendMessageA(add(WC_BUTTON, "Checked", BS_AUTOCHECKBOX, 18, 58, 120, 18), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(add(WC_BUTTON, "Third state", BS_AUTO3STATE, 18, 80, 120, 18), BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageA(add(WC_BUTTON, "Chosen", BS_AUTORADIOBUTTON, 18, 102, 120, 18), BM_SETCHECK, BST_CHECKED, 0);
  add(WC_BUTTON, "Other", BS_AUTORADIOBUTTON, 18, 124, 120, 18);

  add(WC_STATIC, "Name:", SS_LEFT, 170, 12, 60, 16);
  add(WC_EDIT, "Editable text", ES_AUTOHSCROLL, 230, 10, 140, 22);
  add(WC_STATIC, "Fixed:", SS_LEFT, 170, 40, 60, 16);
  add(WC_EDIT, "Read-only text", ES_AUTOHSCROLL | ES_READONLY, 230, 38, 140, 22);
  HWND combo = add(WC_COMBOBOX, "", CBS_DROPDOWNLIST, 170, 68, 200, 24);
  for (const char* item : {"Drop-down list", "Second", "Third"})
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
  // More rows than fit: the list shows its scroll bar.
  HWND list = add(WC_LISTBOX, "", DWORD{LBS_NOTIFY} | WS_VSCROLL, 170, 100, 200, 56);
  for (const char* item : {"List row", "Selected row", "Another row", "Fourth row", "Fifth row"})
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(list, LB_SETCURSEL, 1, 0);

  HWND progress = add(PROGRESS_CLASS, "", 0, 8, 166, 150, 18);
  SendMessageA(progress, PBM_SETRANGE32, 0, 100);
  SendMessageA(progress, PBM_SETPOS, 60, 0);
  HWND track = add(TRACKBAR_CLASS, "", TBS_HORZ, 170, 164, 200, 28);
  SendMessageA(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessageA(track, TBM_SETPOS, TRUE, 3);
  HWND bar = add(WC_SCROLLBAR, "", SBS_HORZ, 8, 196, 150, 17);
  SendMessageA(bar, SBM_SETRANGE, 0, 100);
  SendMessageA(bar, SBM_SETPOS, 40, TRUE);
  HWND number = add(WC_EDIT, "7", ES_AUTOHSCROLL, 170, 198, 50, 22);
  HWND spin = add(UPDOWN_CLASS, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 220, 198, 16, 22);
  SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(number), 0);
  SendMessageA(spin, UDM_SETRANGE32, 0, 99);
  SendMessageA(spin, UDM_SETPOS32, 0, 7);
  HWND address = add(WC_IPADDRESS, "", 0, 244, 198, 130, 22);
  SendMessageA(address, IPM_SETADDRESS, 0, static_cast<LPARAM>(MAKEIPADDRESS(192, 168, 0, 1)));

  HWND tabs = add(WC_TABCONTROL, "", 0, 8, 226, 240, 60);
  for (const char* name : {"First", "Second", "Third"}) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(name);
    SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)),
                 reinterpret_cast<LPARAM>(&item));
  }
  SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
  // A fixed day, so that the picture is the same on every day it is drawn.
  HWND date = add(DATETIMEPICK_CLASS, "", DTS_SHORTDATEFORMAT, 256, 232, 114, 22);
  SYSTEMTIME day{};
  day.wYear = 2024, day.wMonth = 3, day.wDay = 15;
  SendMessageA(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
  return page;
}

// A page of edits that scroll: a single-line one whose caret at the end of a
// long text moved it sideways, and a multi-line one with both bars, its
// caret on the last line's end.
HWND edits_page(HWND page) {
  auto add = [&](const char* text, DWORD style, int id, int x, int y, int w, int h) {
    return CreateWindowExA(WS_EX_CLIENTEDGE, WC_EDIT, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, page,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  };
  const char single_text[] = "A single line longer than its box, shown at its end";
  HWND single = add(single_text, ES_AUTOHSCROLL, 100, 10, 10, 220, 22);
  SendMessageA(single, EM_SETSEL, sizeof single_text - 1, sizeof single_text - 1);
  SendMessageA(single, EM_SCROLLCARET, 0, 0);
  // Lines that grow, so that each shows its tail once scrolled to the last.
  std::string lines;
  for (int i = 1; i <= 12; ++i) {
    lines += "Line " + std::to_string(i) + ":";
    for (int word = 0; word < i + 4; ++word) lines += " note";
    if (i < 12) lines += "\r\n";
  }
  HWND multi = add(lines.c_str(), DWORD{ES_MULTILINE} | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL,
                   101, 10, 42, 220, 110);
  for (HWND edit : {single, multi}) SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  SendMessageA(single, EM_SCROLLCARET, 0, 0);
  SendMessageA(multi, EM_SETSEL, lines.size(), lines.size());
  SendMessageA(multi, EM_SCROLLCARET, 0, 0);
  return page;
}

LRESULT plain_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

// Paints a window and then its children, parents first as the screen shows them.
void paint_tree(HWND window) {
  UpdateWindow(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) paint_tree(child);
}

int controls_snapshot(const char* out, int width, int height, HWND (*fill)(HWND) = controls_page) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = plain_procedure;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "wfc_snapshot_controls";
  RegisterClassExA(&wc);
  HWND page = CreateWindowExA(0, "wfc_snapshot_controls", "Controls", 0, 0, 0, width, height, nullptr, nullptr,
                              nullptr, nullptr);
  if (!page)
    page = CreateWindowExA(0, "wfc_snapshot_controls", "Controls", 0, 0, 0, width, height, HWND_MESSAGE, nullptr,
                           nullptr, nullptr);
  if (!page) {
    std::fprintf(stderr, "WfcSnapshot: no window (error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  fill(page);
  ShowWindow(page, SW_SHOWNA);  // only shown windows paint
  InvalidateRect(page, nullptr, TRUE);
  paint_tree(page);
  bool saved = save_bitmap_png(window_surface(page), out);
  DWORD error = GetLastError();
  DestroyWindow(page);
  return saved_or_failed(saved, out, error);
}


// Saves a shown top-level window, painted parents first, as a PNG.
bool save_window(HWND window, const char* out) {
  InvalidateRect(window, nullptr, TRUE);
  paint_tree(window);
  return save_bitmap_png(window_surface(window), out);
}

// A page of a sheet or wizard: a few labelled fields; once shown it saves
// the sheet's picture and cancels it.
class sheet_snapshot_page : public dialog_page {
 public:
  const char* out = nullptr;
  bool* saved = nullptr;
  int enterpage() override {
    if (out) PostMessageA(hw_page, WM_COMMAND, MAKEWPARAM(900, 0), 0);
    return 0;
  }
  int action() override {
    if (c_id != 900) return 0;
    *saved = save_window(hw_parent, out);
    post_cancel();
    return 0;
  }
};

int sheet_snapshot(const char* out, bool wizard) {
  const HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5A00);
  register_snapshot_pages(module);
  bool saved = false;
  dialog d;
  d.mode = wizard ? dialog::WIZARD : dialog::PROPERTY_SHEET;
  if (wizard) d.flags |= dialog::DF_WIZARD_FINISH;
  std::snprintf(d.caption, sizeof d.caption, "%s", wizard ? "New Submission" : "Document Properties");
  for (int i = 0; i < 2; ++i) {
    auto* page = new sheet_snapshot_page;
    std::snprintf(page->template_name, sizeof page->template_name, "SnapshotPage%d", i + 1);
    page->module = module;
    if (i == 0) {
      page->out = out;
      page->saved = &saved;
    }
    d.pages[i] = page;
  }
  d.open();
  if (!saved) {
    std::fprintf(stderr, "WfcSnapshot: %s could not be written (error %u)\n", out,
                 static_cast<unsigned>(GetLastError()));
    return 1;
  }
  std::printf("%s\n", out);
  return 0;
}

int progress_snapshot(const char* out) {
  progress bar;
  bar.set_flags(0);  // the standard layout with its drawn bar
  if (bar.create("Saving %s", 0, nullptr, nullptr) < 0 || !bar.window()) {
    std::fprintf(stderr, "WfcSnapshot: no progress window (error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  bar.set_message("Writing report.htm");
  bar.set_submessage("Page 3 of 8");
  bar.update(40);
  bool saved = save_window(bar.window(), out);
  DWORD error = GetLastError();
  bar.destroy();
  return saved_or_failed(saved, out, error);
}


INT_PTR plain_dialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The grid's demonstration dialog filled with a cell of each kind: check
// boxes, a radio button, push buttons, a progress bar, numbers, a list box
// with its scroll bar, a selected row and the caret, and an open drop-down
// over the rows below its combo cell.
int grid_snapshot(const char* out) {
  const bool made_theme = !support::app()->theme && theme_create_for_process() >= 0;
  dialog_module::register_window_classes();
  HWND dialog = CreateDialogParamA(dialog_templates::module(), "DataControlTest01Dlg", nullptr, plain_dialog, 0);
  HWND grid = dialog ? GetDlgItem(dialog, 101) : nullptr;
  data_control* object = grid ? data_control::from_window(grid) : nullptr;
  if (!object) {
    std::fprintf(stderr, "WfcSnapshot: no grid (error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  // Room for every column.
  SetWindowPos(dialog, nullptr, 0, 0, 560, 250, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowPos(grid, nullptr, 0, 0, 440, 200, SWP_NOMOVE | SWP_NOZORDER);
  for (int button = 1; button <= 2; ++button)
    SetWindowPos(GetDlgItem(dialog, button), nullptr, 460, 10 + 30 * (button - 1), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const int id = 101;
  const char* rows[] = {"1\tApples\t1,204.50\t\t35%", "0\tPears\t-310.00\t\t80%", "1\tPlums\t12.25\t\t0%",
                        "0\tFigs\t\t\t", "0\tDates\t7\t\t"};
  for (const char* row : rows) dc_ctrl::add_string(dialog, id, row);
  dc_ctrl::set_grid_mode(dialog, id, 3);
  for (int r = 0; r < 5; ++r) dc_ctrl::set_cell_type(dialog, id, r, 0, DS_CF_DISPLAY_CHECKBOX_AUTO);
  for (int r = 0; r < 3; ++r) {
    dc_ctrl::set_cell_type(dialog, id, r, 3, DS_CF_DISPLAY_PUSHBUTTON);
    object->sheet->set_cell_attributes(r, 3, r == 2 ? "Sell" : "Buy");
    dc_ctrl::set_cell_type(dialog, id, r, 4, DS_CF_DISPLAY_PROGRESS);
    dc_ctrl::set_cell_type(dialog, id, r, 2, DS_CF_DISPLAY_NUMERIC);
  }
  dc_ctrl::set_cell_type(dialog, id, 3, 1, DS_CF_DISPLAY_COMBOBOX);
  object->sheet->set_cell_attributes(3, 1, "Figs|Dates|Kiwis|Limes");
  dc_ctrl::set_cell_type(dialog, id, 4, 2, DS_CF_DISPLAY_LISTBOX);
  object->sheet->set_cell_attributes(4, 2, "North|South|East|West|Centre|Coast");
  dc_ctrl::set_row_height(dialog, id, 4, 52);
  object->update_window(0, 1);
  // The selected row as a script selects it.
  dc_ctrl::set_row_selection(dialog, id, 1);
  object->caret_row = 2, object->caret_column = 1;
  ShowWindow(dialog, SW_SHOW);
  SetFocus(grid);
  object->drop_column = 1, object->drop_row = 3;
  bool saved = save_window(dialog, out);
  DWORD error = GetLastError();
  DestroyWindow(dialog);
  if (made_theme) theme_destroy_for_process();
  return saved_or_failed(saved, out, error);
}

// A dialog grid whose style asks for both scroll bars, with more rows and
// columns than it shows, scrolled down a little, a row selected.
int grid_bars_snapshot(const char* out) {
  const bool made_theme = !support::app()->theme && theme_create_for_process() >= 0;
  dialog_module::register_window_classes();
  HWND dialog = CreateDialogParamA(dialog_templates::module(), "DataControlTest01Dlg", nullptr, plain_dialog, 0);
  if (!dialog) {
    std::fprintf(stderr, "WfcSnapshot: no dialog (error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  SetWindowPos(dialog, nullptr, 0, 0, 420, 220, SWP_NOMOVE | SWP_NOZORDER);
  ShowWindow(GetDlgItem(dialog, 101), SW_HIDE);
  for (int button = 1; button <= 2; ++button)
    SetWindowPos(GetDlgItem(dialog, button), nullptr, 330, 10 + 30 * (button - 1), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const int id = 202;
  HWND grid = CreateWindowExA(0, "data_control", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL |
                                                         WS_HSCROLL,
                              10, 10, 300, 180, dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                              nullptr);
  if (!grid) {
    std::fprintf(stderr, "WfcSnapshot: no grid (error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  const char* fruits[] = {"Apples", "Pears", "Plums", "Figs", "Dates", "Kiwis", "Limes", "Melons"};
  for (int row = 0; row < 30; ++row) {
    char text[128];
    std::snprintf(text, sizeof text, "%d\t%s\t%d.50\tcrate %d\tshelf %d\tnorth", row + 1, fruits[row % 8],
                  100 + 7 * row, row % 5, row % 3);
    dc_ctrl::add_string(dialog, id, text);
  }
  dc_ctrl::set_grid_mode(dialog, id, 3);
  data_control::from_window(grid)->update_window(0, 1);
  SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
  dc_ctrl::set_row_selection(dialog, id, 4);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(grid);
  bool saved = save_window(dialog, out);
  DWORD error = GetLastError();
  DestroyWindow(dialog);
  if (made_theme) theme_destroy_for_process();
  return saved_or_failed(saved, out, error);
}

// A bitmap of one colour, 16 by 16, with a frame of another when given.
HBITMAP solid_bitmap(COLORREF colour, COLORREF frame = 0xFF000000u) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 16, 16};
  if (frame != 0xFF000000u) {
    HBRUSH edge = CreateSolidBrush(frame);
    FillRect(dc, &all, edge);
    DeleteObject(edge);
    all = RECT{2, 2, 14, 14};
  }
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// The small controls of the dialog library: the colour picker, a tool strip,
// a bitmap combo and a time combo with its grid open (the grid is a window
// of its own, drawn into the picture where it shows).
int pickers_snapshot(const char* out) {
  const bool made_theme = !support::app()->theme && theme_create_for_process() >= 0;
  dialog_module::register_window_classes();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = plain_procedure;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "wfc_snapshot_pickers";
  RegisterClassExA(&wc);
  const int width = 420, height = 360;
  HWND page = CreateWindowExA(0, "wfc_snapshot_pickers", "Pickers", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                              nullptr, nullptr);
  if (!page) {
    std::fprintf(stderr, "WfcSnapshot: no window (error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  ShowWindow(page, SW_SHOWNA);
  auto child = [&](const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, page,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  };
  HWND picker = child("cpicker_control", "", 0, 10, 10, 63, 63, 300);
  uint32_t colours[2] = {RGB(200, 30, 30), RGB(30, 60, 200)};
  SendMessageA(picker, 3124, reinterpret_cast<WPARAM>(colours), 0);
  // The tool strip is reached by its id below.
  child("tool_control", "", 0, 90, 10, 300, 26, 301);
  const COLORREF faces[] = {RGB(220, 60, 60), RGB(60, 160, 60), RGB(60, 90, 210), RGB(230, 180, 40)};
  for (int i = 0; i < 4; ++i) {
    // The strip draws a button's image without the colour of its corner.
    HBITMAP face = solid_bitmap(faces[i], RGB(255, 255, 255));
    tb_ctrl::add_button_as_bitmap(page, 301, 110 + i, face);
    DeleteObject(face);
    if (i == 1) tb_ctrl::add_spacer(page, 301, 8, 0x60000);
  }
  HWND combo_control = child("rc_bitmapcombo", "Style", 0, 90, 44, 200, 26, 302);
  struct combo_item {
    uint32_t operation;
    HBITMAP bitmap;
    int32_t index;
    char text[260];
    uint64_t data;
  };
  for (int i = 0; i < 3; ++i) {
    combo_item item{};
    item.bitmap = solid_bitmap(faces[i]);
    std::snprintf(item.text, sizeof item.text, "%s", i == 0 ? "Red" : i == 1 ? "Green" : "Blue");
    SendMessageA(combo_control, 3124, reinterpret_cast<WPARAM>(&item), 0);
    DeleteObject(item.bitmap);
  }
  combo_item choose{};
  choose.operation = 3;
  std::snprintf(choose.text, sizeof choose.text, "Green");
  SendMessageA(combo_control, 3124, reinterpret_cast<WPARAM>(&choose), 0);
  HWND time_combo = child(WC_COMBOBOX, "", CBS_DROPDOWN, 10, 84, 120, 24, 303);
  time_combo_dlg times;
  times.hw_page = page;
  times.add_combo(303);
  SetWindowTextA(time_combo, "9:07 PM");
  RECT client{};
  GetClientRect(time_combo, &client);
  SendMessageA(time_combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 4, client.bottom / 2));
  tc_combo_s* entry = time_combo_dlg::find_combo(time_combo);
  HWND grid = entry ? entry->list : nullptr;
  InvalidateRect(page, nullptr, TRUE);
  paint_tree(page);
  // The page, then the open grid where it lies over the page.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateBitmap(width, height, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  HDC from = CreateCompatibleDC(nullptr);
  HGDIOBJ old_from = SelectObject(from, window_surface(page));
  BitBlt(dc, 0, 0, width, height, from, 0, 0, SRCCOPY);
  if (grid) {
    InvalidateRect(grid, nullptr, TRUE);
    UpdateWindow(grid);
    RECT at{};
    GetWindowRect(grid, &at);
    POINT corner{at.left, at.top};
    ScreenToClient(page, &corner);
    SelectObject(from, window_surface(grid));
    BitBlt(dc, corner.x, corner.y, at.right - at.left, at.bottom - at.top, from, 0, 0, SRCCOPY);
  }
  SelectObject(from, old_from);
  DeleteDC(from);
  SelectObject(dc, old);
  DeleteDC(dc);
  bool saved = grid && save_bitmap_png(picture, out);
  DWORD error = grid ? GetLastError() : 1168;
  DeleteObject(picture);
  SendMessageA(time_combo, CB_SHOWDROPDOWN, FALSE, 0);
  times.remove_combo(303);
  DestroyWindow(page);
  if (made_theme) theme_destroy_for_process();
  return saved_or_failed(saved, out, error);
}

}  // namespace

// --- The file dialog: its modal loop runs until a thread timer has saved
// the dialog's picture and cancelled it; a second timer ends the loop if the
// dialog never comes. ---

const char* file_dialog_out = nullptr;
bool file_dialog_saved = false;

void capture_file_dialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = GetActiveWindow();
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, id);
  file_dialog_saved = save_window(dialog, file_dialog_out);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void file_dialog_watchdog(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::fprintf(stderr, "WfcSnapshot: the file dialog did not open\n");
  PostQuitMessage(1);
}

// A folder of a fixed name, so that the path the dialog shows is the same
// on every machine: two sub-folders and more text files than the list shows.
std::string snapshot_folder() {
  namespace fs = std::filesystem;
  std::string folder = "/tmp/cadrel-snapshot-files/Documents";
  std::error_code error;
  fs::create_directories(folder + "/Drafts", error);
  fs::create_directories(folder + "/Exhibits", error);
  for (const char* name : {"annual report.txt", "board minutes.txt", "budget.txt", "cover letter.txt",
                           "exhibit list.txt", "notes.txt", "press release.txt", "proxy statement.txt",
                           "quarterly report.txt", "schedule.txt", "summary.txt", "table of contents.txt"}) {
    std::string file = folder + "/" + name;
    static const char text[] = "snapshot\n";
    if (!fs::exists(file, error)) platform::save_whole_file(file.c_str(), text, sizeof text - 1);
  }
  return folder;
}

int file_dialog_snapshot(const char* out, bool save) {
  std::string folder = snapshot_folder();
  file_dialog_out = out;
  char file[1024] = "";
  if (save) std::snprintf(file, sizeof file, "%s", "report.txt");
  static const char filters[] = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
  file_dialog_s request{};
  request.filters = filters;
  request.filter_index = 1;
  request.initial_folder = folder.c_str();
  request.title = save ? "Save As" : "Open";
  request.default_extension = "txt";
  request.file = file;
  request.file_size = sizeof file;
  request.save = save;
  SetTimer(nullptr, 0, 50, capture_file_dialog);
  UINT_PTR watchdog = SetTimer(nullptr, 0, 20000, file_dialog_watchdog);
  file_dialog::run(&request);
  KillTimer(nullptr, watchdog);
  return saved_or_failed(file_dialog_saved, out, GetLastError());
}

// --- The folder browser over the same folder: one drive (a mount table of
// its own, no labels), the scope cut to the snapshot's folder so that only
// the way to it shows, and the folder asked for opened. ---

void capture_folder_dialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = GetActiveWindow();
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, id);
  HWND tree = GetDlgItem(dialog, 301);
  auto chosen = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
  SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, chosen);
  UpdateWindow(dialog);
  file_dialog_saved = save_window(dialog, file_dialog_out);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

bool no_volume_label(const char*, std::string*) { return false; }

int folder_dialog_snapshot(const char* out) {
  std::string folder = snapshot_folder();
  file_dialog_out = out;
  platform::volume_set_mount_table("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
  browse::set_volume_label_reader(no_volume_label);
  browse::add_open_path_scope("/tmp/cadrel-snapshot-files");
  file_browse_s request{};
  request.instance = dialog_module::instance();
  request.scope_mode = BROWSE_OPEN;
  std::snprintf(request.path, FB_PATH_SIZE, "%s", folder.c_str());
  SetTimer(nullptr, 0, 50, capture_folder_dialog);
  UINT_PTR watchdog = SetTimer(nullptr, 0, 20000, file_dialog_watchdog);
  browse::open_folder(&request);
  KillTimer(nullptr, watchdog);
  return saved_or_failed(file_dialog_saved, out, GetLastError());
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--folder") == 0)
    return folder_dialog_snapshot(argc > 2 ? argv[2] : "wfc_folder.png");
  if (argc > 1 && std::strcmp(argv[1], "--grid") == 0) return grid_snapshot(argc > 2 ? argv[2] : "wfc_grid.png");
  if (argc > 1 && std::strcmp(argv[1], "--edits") == 0)
    return controls_snapshot(argc > 2 ? argv[2] : "wfc_edits.png", 240, 162, edits_page);
  if (argc > 1 && std::strcmp(argv[1], "--grid-bars") == 0)
    return grid_bars_snapshot(argc > 2 ? argv[2] : "wfc_grid-bars.png");
  if (argc > 1 && (std::strcmp(argv[1], "--open") == 0 || std::strcmp(argv[1], "--save") == 0))
    return file_dialog_snapshot(argc > 2 ? argv[2] : "wfc_file_dialog.png", std::strcmp(argv[1], "--save") == 0);
  if (argc > 1 && std::strcmp(argv[1], "--pickers") == 0)
    return pickers_snapshot(argc > 2 ? argv[2] : "wfc_pickers.png");
  if (argc > 1 && (std::strcmp(argv[1], "--sheet") == 0 || std::strcmp(argv[1], "--wizard") == 0 ||
                   std::strcmp(argv[1], "--progress") == 0)) {
    const char* out = argc > 2 ? argv[2] : "wfc_dialog.png";
    if (std::strcmp(argv[1], "--progress") == 0) return progress_snapshot(out);
    return sheet_snapshot(out, std::strcmp(argv[1], "--wizard") == 0);
  }
  bool controls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
  if (controls) {
    --argc;
    ++argv;
  }
  const char* out = argc > 1 ? argv[1] : (controls ? "wfc_controls.png" : "wfc_snapshot.png");
  int width = argc > 3 ? std::atoi(argv[2]) : (controls ? 380 : 480);
  int height = argc > 3 ? std::atoi(argv[3]) : 300;
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "WfcSnapshot: the size must be from 1 to 8192 pixels each way\n");
    return 2;
  }
  if (controls) return controls_snapshot(out, width, height);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.lpszClassName = "wfc_snapshot_page";
  RegisterClassExA(&wc);

  snapshot_page page;
  creating = &page;
  HWND window = CreateWindowExA(0, "wfc_snapshot_page", "Snapshot", 0, 0, 0, width, height, nullptr, nullptr,
                                nullptr, nullptr);
  // Without a screen only message-only windows exist; they paint alike.
  if (!window)
    window = CreateWindowExA(0, "wfc_snapshot_page", "Snapshot", 0, 0, 0, width, height, HWND_MESSAGE, nullptr,
                             nullptr, nullptr);
  creating = nullptr;
  if (!window) {
    std::fprintf(stderr, "WfcSnapshot: no window (error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  page.background_mode = 4;  // a vertical gradient behind the page
  page.background_color = RGB(255, 255, 255);
  page.background_color_2 = RGB(225, 232, 245);
  SendMessageA(window, WM_PAINT, 0, 0);
  bool saved = save_bitmap_png(window_surface(window), out);
  DWORD error = GetLastError();
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  gdi_object::release_default_paint_buffer();
  return saved_or_failed(saved, out, error);
}
