// The Win32 types, structures and numbers the window layer speaks, written by
// hand from the public documentation; every value keeps its Windows meaning.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace win {

// Handles are pointers to structs that get no definition here, so the compiler keeps an HMENU from
// being passed as an HDC while nobody can dereference either.
struct HMENU__;
typedef HMENU__* HMENU;
struct HDC__;
typedef HDC__* HDC;
struct HGDIOBJ__;
typedef HGDIOBJ__* HGDIOBJ;
// These five are the same type as HGDIOBJ: the compiler accepts a pen where a font is meant, and
// overloads cannot tell them apart.
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBITMAP;
typedef HGDIOBJ HRGN;
struct HCURSOR__;
typedef HCURSOR__* HCURSOR;
struct HMONITOR__;
typedef HMONITOR__* HMONITOR;
// As wide as a pointer, so that handles and procedure addresses pass through without loss;
// get_long in window.cpp returns both as LONG_PTR.
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uint16_t ATOM;

// The meaning of the result depends on the message: in CreateWindowExA a 0 from WM_NCCREATE
// refuses the window, while WM_CREATE refuses with -1.
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// A point does not say whose coordinates it holds; ClientToScreen, ScreenToClient and
// MapWindowPoints convert it in place.
struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// The right and bottom edges lie outside: RECT{10, 10, 30, 20} is 20 wide and 10 high, and a point
// at x = 30 is not in it.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct WNDCLASSEXA {
  // RegisterClassExA refuses the record unless this equals sizeof(WNDCLASSEXA).
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
  HICON hIconSm;
};

// The fields run exactly backwards through CreateWindowExA's arguments, so height comes before
// width and y before x. CreateWindowExA fills them by position, so their order must not change.
struct CREATESTRUCTA {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};

// Here cx and cy are a size, not a corner. The flags are SWP_ bits, from which DefWindowProcA
// decides whether WM_MOVE and WM_SIZE follow.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};

// Owner-drawn controls and menu items (WM_DRAWITEM, WM_MEASUREITEM).
struct DRAWITEMSTRUCT {
  // CtlType takes one ODT_ value; itemAction and itemState take combinations of ODA_ and ODS_
  // bits.
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  uintptr_t itemData;
};
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  // The width and height are the answer: the receiver of WM_MEASUREITEM writes them into the
  // sender's record.
  UINT itemWidth;
  UINT itemHeight;
  uintptr_t itemData;
};
enum : UINT { ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_STATIC = 5 };
enum : UINT { ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4 };
enum : UINT { ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8, ODS_FOCUS = 0x10,
              ODS_COMBOBOXEDIT = 0x1000 };

// Special window handles.
inline HWND const HWND_MESSAGE = reinterpret_cast<HWND>(static_cast<intptr_t>(-3));
// SetWindowPos's places: above every window that is not topmost, and back.
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<intptr_t>(0xFFFF));
// The top place is a null handle, so a call that passes nullptr without SWP_NOZORDER raises the
// window.
inline HWND const HWND_TOP = nullptr;
// Not a window but a small number, which restack_child must compare with before it searches the
// siblings for a handle.
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<intptr_t>(1));

// Window messages.
enum : UINT {
  WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
  WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E,
  WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUERYENDSESSION = 0x0011, WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014, WM_SYSCOLORCHANGE = 0x0015, WM_SHOWWINDOW = 0x0018, WM_SETTINGCHANGE = 0x001A,
  WM_SETCURSOR = 0x0020, WM_MOUSEACTIVATE = 0x0021, WM_GETMINMAXINFO = 0x0024, WM_DRAWITEM = 0x002B,
  WM_MEASUREITEM = 0x002C, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_WINDOWPOSCHANGING = 0x0046,
  WM_WINDOWPOSCHANGED = 0x0047, WM_NOTIFY = 0x004E, WM_CONTEXTMENU = 0x007B, WM_NCCREATE = 0x0081,
  WM_NCDESTROY = 0x0082, WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084, WM_NCPAINT = 0x0085,
  WM_NCLBUTTONDOWN = 0x00A1, WM_NCRBUTTONDOWN = 0x00A4, WM_NCMBUTTONDOWN = 0x00A7,
  WM_NCACTIVATE = 0x0086, WM_GETDLGCODE = 0x0087, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102, WM_DEADCHAR = 0x0103, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106, WM_KEYLAST = 0x0109, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115,
  WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117, WM_MENUSELECT = 0x011F, WM_ENTERIDLE = 0x0121,
  // WM_MOUSEFIRST and WM_MOUSEMOVE share a number, so one switch cannot have a case for both.
  // WM_MOUSELAST likewise equals WM_MOUSEHWHEEL.
  WM_CTLCOLOREDIT = 0x0133, WM_CTLCOLORSTATIC = 0x0138, WM_MOUSEFIRST = 0x0200, WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A, WM_XBUTTONDOWN = 0x020B, WM_XBUTTONUP = 0x020C,
  WM_XBUTTONDBLCLK = 0x020D, WM_MOUSEHWHEEL = 0x020E, WM_MOUSELAST = 0x020E, WM_PARENTNOTIFY = 0x0210, WM_SIZING = 0x0214,
  WM_CAPTURECHANGED = 0x0215, WM_MOUSELEAVE = 0x02A3, WM_CUT = 0x0300, WM_COPY = 0x0301,
  WM_PASTE = 0x0302, WM_CLEAR = 0x0303, WM_UNDO = 0x0304, WM_USER = 0x0400, WM_APP = 0x8000,
};

// Window styles.
enum : uint32_t {
  // WS_OVERLAPPED is 0 and cannot be tested with a mask; it is the absence of WS_POPUP and
  // WS_CHILD.
  WS_OVERLAPPED = 0x00000000u, WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_MINIMIZE = 0x20000000u,
  WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u, WS_CLIPSIBLINGS = 0x04000000u,
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together (0x00800000 | 0x00400000), so a test for a
  // caption must compare both bits and not just look for a non-zero result.
  WS_CLIPCHILDREN = 0x02000000u, WS_MAXIMIZE = 0x01000000u, WS_CAPTION = 0x00C00000u,
  WS_BORDER = 0x00800000u, WS_DLGFRAME = 0x00400000u, WS_VSCROLL = 0x00200000u, WS_HSCROLL = 0x00100000u,
  WS_SYSMENU = 0x00080000u, WS_THICKFRAME = 0x00040000u, WS_GROUP = 0x00020000u, WS_TABSTOP = 0x00010000u,
  WS_OVERLAPPEDWINDOW = 0x00CF0000u, WS_POPUPWINDOW = 0x80880000u,
  // The WS_EX_ bits belong to a separate word and reuse the values above: WS_EX_LAYERED and
  // WS_SYSMENU are both 0x00080000. Testing one against the wrong word compiles and gives a wrong
  // answer.
  WS_EX_NOPARENTNOTIFY = 0x00000004u, WS_EX_TOPMOST = 0x00000008u, WS_EX_TRANSPARENT = 0x00000020u,
  WS_EX_TOOLWINDOW = 0x00000080u, WS_EX_WINDOWEDGE = 0x00000100u, WS_EX_CLIENTEDGE = 0x00000200u, WS_EX_CONTROLPARENT = 0x00010000u,
  WS_EX_LAYERED = 0x00080000u, WS_EX_NOACTIVATE = 0x08000000u,
};

// SetLayeredWindowAttributes flags.
enum : DWORD { LWA_COLORKEY = 0x1, LWA_ALPHA = 0x2 };

// Class styles.
enum : UINT {
  CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008, CS_OWNDC = 0x0020,
  CS_PARENTDC = 0x0080, CS_SAVEBITS = 0x0800, CS_GLOBALCLASS = 0x4000, CS_DROPSHADOW = 0x00020000,
};

// The lowest int, -2147483648. It lies outside the sizes CreateWindowExA accepts, which must
// therefore recognise it before checking ranges.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Window long indexes.
enum : int {
  // Negative indexes name fields of the window record; indexes from 0 up are byte offsets into the
  // window's extra bytes.
  GWLP_WNDPROC = -4, GWLP_HINSTANCE = -6, GWLP_HWNDPARENT = -8, GWL_STYLE = -16, GWL_EXSTYLE = -20,
  GWLP_USERDATA = -21, GWLP_ID = -12,
};
// Class long indexes.
enum : int { GCLP_HBRBACKGROUND = -10, GCLP_HCURSOR = -12, GCL_STYLE = -26, GCLP_WNDPROC = -24 };

// ShowWindow commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
             SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWNA = 8, SW_RESTORE = 9 };

// SetWindowPos flags.
enum : UINT {
  // The SWP_NO bits switch things off: flags of 0 move, size, restack and redraw at once.
  SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
  SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_SHOWWINDOW = 0x0040, SWP_HIDEWINDOW = 0x0080,
};

// GetWindow relations.
enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };

// PeekMessage options.
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1, PM_NOYIELD = 2 };

// SendMessageTimeout flags.
enum : UINT { SMTO_NORMAL = 0, SMTO_BLOCK = 1, SMTO_ABORTIFHUNG = 2 };

// WM_SIZE kinds, WM_MOUSEACTIVATE answers, hit tests.
enum : int { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
// Values repeat between the families (MA_ACTIVATE and HTCLIENT are both 1), so a number has a
// meaning only with the message it answers.
enum : int { MA_ACTIVATE = 1, MA_NOACTIVATE = 3, HTCLIENT = 1, HTCAPTION = 2, HTMENU = 5 };
// Some hit codes are negative, so one taken from a low word needs its sign back: 0xFFFF is
// HTTRANSPARENT, -1, as DefWindowProcA reads it through int16_t.
enum : int { MA_ACTIVATEANDEAT = 2, MA_NOACTIVATEANDEAT = 4, HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0 };
enum : int { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// System commands.
enum : UINT { SC_CLOSE = 0xF060, SC_MOUSEMENU = 0xF090, SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120 };

// Messages of the frame window and the window manager.
enum : UINT {
  // WM_WININICHANGE has the number of WM_SETTINGCHANGE; a switch can name just one of them.
  WM_ACTIVATEAPP = 0x001C, WM_WININICHANGE = 0x001A, WM_COPYDATA = 0x004A, WM_DISPLAYCHANGE = 0x007E,
  WM_NCMOUSEMOVE = 0x00A0, WM_NCXBUTTONDOWN = 0x00AB, WM_MOVING = 0x0216, WM_ENTERSIZEMOVE = 0x0231,
  WM_EXITSIZEMOVE = 0x0232, WM_NCMOUSELEAVE = 0x02A2, WM_THEMECHANGED = 0x031A,
};
// The edge WM_SIZING drags.
enum : WPARAM { WMSZ_BOTTOMRIGHT = 8 };

// WM_COPYDATA's record: lpData holds cbData bytes.
struct COPYDATASTRUCT {
  uintptr_t dwData;
  DWORD cbData;
  void* lpData;
};

// WM_GETMINMAXINFO's record.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// Mouse and key modifier bits of mouse messages.
enum : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };
// The MK_ values are bits of the mask of held buttons, while XBUTTON1 and XBUTTON2 name the button
// that a WM_XBUTTON message is about.
enum : UINT { MK_XBUTTON1 = 0x20, MK_XBUTTON2 = 0x40, XBUTTON1 = 0x1, XBUTTON2 = 0x2 };

// TrackMouseEvent flags.
enum : DWORD { TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_NONCLIENT = 0x10, TME_CANCEL = 0x80000000u };

// Virtual keys used by the layer itself.
enum : int {
  VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04, VK_BACK = 0x08,
  VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
  VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_CAPITAL = 0x14, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  // The number pad digits and the function keys are consecutive: VK_NUMPAD0 + 5 is the 5 key, and
  // VK_F1 + 9 is VK_F10.
  VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_F1 = 0x70, VK_F4 = 0x73, VK_F6 = 0x75, VK_F10 = 0x79, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1,
  VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_XBUTTON1 = 0x05, VK_XBUTTON2 = 0x06,
  VK_PACKET = 0xE7,
};

// Windows error numbers the layer sets as last error.
enum : DWORD {
  ERROR_INVALID_HANDLE = 6,
  ERROR_INVALID_DATA = 13,
  ERROR_NOT_SUPPORTED = 50,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_INSUFFICIENT_BUFFER = 122,
  ERROR_INVALID_WINDOW_HANDLE = 1400,
  ERROR_INVALID_MENU_HANDLE = 1401,
  ERROR_INVALID_CURSOR_HANDLE = 1402,
  ERROR_WINDOW_OF_OTHER_THREAD = 1408,
  ERROR_CLASS_ALREADY_EXISTS = 1410,
  ERROR_CLASS_DOES_NOT_EXIST = 1411,
  ERROR_CLASS_HAS_WINDOWS = 1412,
  ERROR_TLW_WITH_WSCHILD = 1406,
  ERROR_NOT_CHILD_WINDOW = 1442,
  ERROR_INVALID_INDEX = 1413,
  ERROR_CONTROL_ID_NOT_FOUND = 1421,
  ERROR_NO_SYSTEM_RESOURCES = 1450,
  ERROR_TIMEOUT = 1460,
  ERROR_INVALID_THREAD_ID = 1444,
  ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION = 1459,
  ERROR_MESSAGE_SYNC_ONLY = 1159,
  ERROR_NOT_ENOUGH_QUOTA = 1816,
  ERROR_RESOURCE_NAME_NOT_FOUND = 1814,
  ERROR_CHILD_WINDOW_MENU = 1436,
  ERROR_POPUP_ALREADY_ACTIVE = 1446,
  ERROR_MENU_ITEM_NOT_FOUND = 1456,
};

// The result is unsigned. A coordinate of -5 comes out as 65531, so coordinates go through
// GET_X_LPARAM and GET_Y_LPARAM.
inline WORD LOWORD(uint64_t value) { return static_cast<WORD>(value & 0xFFFF); }
// Takes bits 16 to 31, not the upper half of a 64-bit value.
inline WORD HIWORD(uint64_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
// Each half is cut to 16 bits: (-5, 10) packs to 0x000AFFFB. The step through uint32_t keeps the
// upper 32 bits zero even when bit 31 is set.
inline LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
// Larger values lose their upper bits: a control id of 0x12345 arrives as 0x2345.
inline WPARAM MAKEWPARAM(int low, int high) {
  return static_cast<WPARAM>(static_cast<uint32_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16)));
}
// The cast to short restores the sign, 0xFFFB becoming -5, which points left of or above the
// origin need.
inline int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(lp & 0xFFFF); }
inline int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>((lp >> 16) & 0xFFFF); }

}  // namespace win
