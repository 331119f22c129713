// Dialog boxes of the window layer: templates in the Windows layouts (plain
// and extended, from memory or a module's dialog table), dialog units from
// the dialog font, the dialog class and its default procedure, modeless and
// modal dialogs (the owner disabled while the modal loop runs), keyboard
// navigation (IsDialogMessageA) and EndDialog.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "Platform/win/win_defs.h"

namespace win {

typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The template headers exactly as Windows lays them out (2-byte packing).
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18, "the Windows layouts");

// Dialog styles.
enum : uint32_t {
  DS_ABSALIGN = 0x01, DS_SYSMODAL = 0x02, DS_3DLOOK = 0x04, DS_FIXEDSYS = 0x08, DS_NOFAILCREATE = 0x10,
  DS_LOCALEDIT = 0x20, DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_NOIDLEMSG = 0x100, DS_SETFOREGROUND = 0x200,
  DS_CONTROL = 0x400, DS_CENTER = 0x800, DS_CENTERMOUSE = 0x1000, DS_CONTEXTHELP = 0x2000,
  DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS,
};

// Command ids of the standard buttons.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7, IDCLOSE = 8,
             IDHELP = 9, IDTRYAGAIN = 10, IDCONTINUE = 11 };

// Window extra bytes of a dialog class, and the dialog longs in them.
enum : int { DLGWINDOWEXTRA = 30, DWLP_MSGRESULT = 0, DWLP_DLGPROC = 8, DWLP_USER = 16 };

// Dialog messages and answers.
enum : UINT { DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1, DM_REPOSITION = WM_USER + 2,
              WM_NEXTDLGCTL = 0x0028, WM_CTLCOLORDLG = 0x0136 };
enum : WORD { DC_HASDEFID = 0x534B };
enum : UINT {
  DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_WANTMESSAGE = 0x4, DLGC_HASSETSEL = 0x8,
  DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20, DLGC_RADIOBUTTON = 0x40, DLGC_WANTCHARS = 0x80,
  DLGC_STATIC = 0x100, DLGC_BUTTON = 0x2000,
};
// The WM_ENTERIDLE source of a modal dialog loop.
enum : UINT { MSGF_DIALOGBOX = 0 };

// The class of dialogs whose template names none.
inline constexpr char DIALOG_CLASS[] = "#32770";

// One control of a template, as read.
struct dialog_item_info {
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD id = 0;
  std::string class_name;  // ordinals become their class names
  std::u16string text;
  int text_ordinal = -1;  // a resource number in place of text (icons, bitmaps)
  std::vector<uint8_t> creation_data;
};

// A whole template, as read.
struct dialog_template_info {
  bool extended = false;
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD help_id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string menu;        // a name, "#n" for a number, empty for none
  std::string class_name;  // empty for the dialog class
  std::u16string title;
  bool has_font = false;
  int point_size = 0;
  int weight = 0;
  bool italic = false;
  int charset = 0;
  std::string face;
  std::vector<dialog_item_info> items;
};

// The largest template the layer reads (in-memory templates come from
// scripts; a count or text running past this is refused).
constexpr size_t DIALOG_TEMPLATE_LIMIT = 1 << 20;

// Reads a plain or extended template of at most `size` bytes. False (last
// error ERROR_INVALID_PARAMETER, 87) for a truncated or malformed one.
bool read_dialog_template(const void* data, size_t size, dialog_template_info* out);

// Dialogs from templates. The template is read up to DIALOG_TEMPLATE_LIMIT
// bytes; the _sized forms take the template's true size.
HWND CreateDialogIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialog_template, HWND parent, DLGPROC proc,
                                LPARAM param);
HWND create_dialog_sized(HINSTANCE instance, const void* dialog_template, size_t size, HWND parent, DLGPROC proc,
                         LPARAM param);
HWND CreateDialogParamA(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param);
// Modal dialogs: -1 when the dialog could not be made (the last error says
// why), else the value given to EndDialog; 0 when a WM_QUIT (posted again)
// or the dialog's destruction ended the loop first.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DLGTEMPLATE* dialog_template, HWND parent, DLGPROC proc,
                                LPARAM param);
INT_PTR dialog_box_sized(HINSTANCE instance, const void* dialog_template, size_t size, HWND parent, DLGPROC proc,
                         LPARAM param);
INT_PTR DialogBoxParamA(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
// Whether the window is a dialog of the layer, and whether a modal loop runs it.
bool is_dialog_window(HWND hwnd);
bool is_modal_dialog(HWND hwnd);

// Templates by name from a module's dialog table (the resource compiler of
// the build, and tests, put them there). A number name ("#12", or an integer
// resource made with MAKEINTRESOURCE) finds the template added as "#12".
BOOL add_dialog_resource(HINSTANCE module, const char* name, const void* dialog_template, size_t size);
// The registered template's bytes, or false with 1814 as last error.
bool find_dialog_resource(HINSTANCE module, const char* name, std::vector<uint8_t>* out);

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Dialog units: horizontal units are a quarter of the font's average
// character width, vertical units an eighth of its height.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: width in the low word, height above.
LONG GetDialogBaseUnits();

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);

// Asks the window system for the user's attention to the window's top
// level (the back end's request_attention); the answer is whether that
// window was the active one, or FALSE with ERROR_INVALID_WINDOW_HANDLE.
BOOL FlashWindow(HWND hwnd, BOOL invert);

// The message beep: the window system's bell while a back end is loaded
// (silent offscreen), the terminal's bell otherwise; every beep is counted
// (platform::message_beep_count).
BOOL MessageBeep(UINT type);

inline const char* MAKEINTRESOURCEA(int id) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(const char* name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

}  // namespace win
