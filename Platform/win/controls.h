// The standard controls as window classes of the layer: buttons, edits,
// statics, list and combo boxes, scroll bars, track bars, up-down controls,
// progress bars, tabs, date pickers, IP address fields and hypertext links,
// with their
// messages, notifications and the dialog-item helpers that reach them.
// The classes register themselves the first time a window names one.
#pragma once
#include "Platform/dialog_items.h"
#include "Platform/win/images.h"
#include "Platform/win/win_defs.h"

namespace win {

// The constants Platform/dialog_items.h already spells outside the namespace.
using ::CB_ADDSTRING;
using ::CB_ERR;
using ::CB_ERRSPACE;

// Class names.
inline constexpr char WC_BUTTON[] = "Button";
inline constexpr char WC_EDIT[] = "Edit";
inline constexpr char WC_STATIC[] = "Static";
inline constexpr char WC_LISTBOX[] = "ListBox";
inline constexpr char WC_COMBOBOX[] = "ComboBox";
inline constexpr char WC_SCROLLBAR[] = "ScrollBar";
inline constexpr char TRACKBAR_CLASS[] = "msctls_trackbar32";
inline constexpr char UPDOWN_CLASS[] = "msctls_updown32";
inline constexpr char PROGRESS_CLASS[] = "msctls_progress32";
inline constexpr char WC_TABCONTROL[] = "SysTabControl32";
inline constexpr char DATETIMEPICK_CLASS[] = "SysDateTimePick32";
inline constexpr char WC_IPADDRESS[] = "SysIPAddress32";
inline constexpr char WC_LINK[] = "SysLink";

// Registers every standard class (done on first need; harmless again).
void register_standard_controls();
// Whether windows of the rich edit class (RICHEDIT_CLASSA) can be made, as
// loading the rich edit library answers, without registering the standard
// classes when they are still to come. Sets the last error when not.
BOOL rich_edit_available();

// Wide window text. The layer keeps window text as UTF-16; the A forms
// pass through Windows-1252. These private messages carry the wide forms
// through window procedures (and subclass procedures) unchanged.
enum : UINT { WM_SETTEXT_WIDE = 0x0391, WM_GETTEXT_WIDE = 0x0392, WM_GETTEXTLENGTH_WIDE = 0x0393 };
BOOL SetWindowTextW(HWND hwnd, const char16_t* text);
int GetWindowTextW(HWND hwnd, char16_t* buffer, int size);
int GetWindowTextLengthW(HWND hwnd);

// Dialog items.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
BOOL SetDlgItemTextW(HWND dialog, int id, const char16_t* text);
UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int size);
UINT GetDlgItemTextW(HWND dialog, int id, char16_t* buffer, int size);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Lists the files of a pattern ("folder/*.txt") into a list box; path_id
// (0 for none) names a static control that gets the folder.
int DlgDirListA(HWND dialog, char* path_spec, int list_id, int path_id, UINT attributes);

// Notification header of WM_NOTIFY.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// Image kinds of BM_SETIMAGE and STM_SETIMAGE are those of images.h.

// Buttons.
enum : uint32_t {
  BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3, BS_RADIOBUTTON = 0x4,
  BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB,
  BS_TYPEMASK = 0xF, BS_BITMAP = 0x80, BS_ICON = 0x40, BS_PUSHLIKE = 0x1000, BS_NOTIFY = 0x4000,
};
enum : UINT {
  BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_SETSTATE = 0x00F3, BM_SETSTYLE = 0x00F4,
  BM_CLICK = 0x00F5, BM_GETIMAGE = 0x00F6, BM_SETIMAGE = 0x00F7,
};
enum : UINT { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4, BST_FOCUS = 8 };
enum : UINT { BN_CLICKED = 0, BN_DOUBLECLICKED = 5, BN_SETFOCUS = 6, BN_KILLFOCUS = 7 };

// Statics.
enum : uint32_t { SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_BITMAP = 0xE, SS_TYPEMASK = 0x1F,
                  SS_NOTIFY = 0x100 };
enum : UINT { STM_SETICON = 0x0170, STM_GETICON = 0x0171, STM_SETIMAGE = 0x0172, STM_GETIMAGE = 0x0173 };
enum : UINT { STN_CLICKED = 0, STN_DBLCLK = 1 };

// Edits.
enum : uint32_t {
  ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_UPPERCASE = 0x8, ES_LOWERCASE = 0x10,
  ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000,
  ES_DISABLENOSCROLL = 0x2000,
  ES_NUMBER = 0x2000,
};
enum : UINT {
  EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_GETRECT = 0x00B2, EM_GETLINECOUNT = 0x00BA,
  EM_LINESCROLL = 0x00B6, EM_SCROLLCARET = 0x00B7, EM_GETFIRSTVISIBLELINE = 0x00CE, EM_GETMODIFY = 0x00B8,
  EM_SETMODIFY = 0x00B9, EM_LINEINDEX = 0x00BB, EM_LINELENGTH = 0x00C1, EM_REPLACESEL = 0x00C2,
  EM_GETLINE = 0x00C4, EM_LIMITTEXT = 0x00C5, EM_SETLIMITTEXT = 0x00C5, EM_CANUNDO = 0x00C6, EM_UNDO = 0x00C7,
  EM_LINEFROMCHAR = 0x00C9, EM_SETPASSWORDCHAR = 0x00CC, EM_EMPTYUNDOBUFFER = 0x00CD, EM_SETREADONLY = 0x00CF,
  EM_GETPASSWORDCHAR = 0x00D2, EM_GETLIMITTEXT = 0x00D5,
};
enum : UINT { EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300, EN_UPDATE = 0x0400,
              EN_MAXTEXT = 0x0501 };

// Rich edit controls: edits of plain text that read and write RTF through
// their streams (paragraphs and escapes only).
inline constexpr char RICHEDIT_CLASSA[] = "RichEdit20A";
inline constexpr char RICHEDIT_CLASSW[] = "RichEdit20W";
inline constexpr char MSFTEDIT_CLASS[] = "RICHEDIT50W";
enum : UINT {
  EM_EXGETSEL = 0x0434, EM_EXLIMITTEXT = 0x0435, EM_EXSETSEL = 0x0437, EM_GETEVENTMASK = 0x043B,
  EM_SETEVENTMASK = 0x0445, EM_STREAMIN = 0x0449, EM_STREAMOUT = 0x044A, EM_SETTEXTMODE = 0x0459,
  EM_GETTEXTMODE = 0x045A,
};
enum : UINT { SF_TEXT = 0x1, SF_RTF = 0x2, SF_UNICODE = 0x10, SF_USECODEPAGE = 0x20, SFF_PLAINRTF = 0x4000,
              SFF_SELECTION = 0x8000 };
enum : UINT { TM_PLAINTEXT = 0x1, TM_RICHTEXT = 0x2, TM_SINGLELEVELUNDO = 0x4, TM_MULTILEVELUNDO = 0x8,
              TM_SINGLECODEPAGE = 0x10, TM_MULTICODEPAGE = 0x20 };
constexpr UINT CP_UTF8 = 65001;
struct CHARRANGE {
  LONG cpMin;
  LONG cpMax;
};
typedef DWORD (*EDITSTREAMCALLBACK)(uintptr_t cookie, BYTE* buffer, LONG count, LONG* done);
struct EDITSTREAM {
  uintptr_t dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
};
static_assert(sizeof(EDITSTREAM) == 24, "the Windows layout");

// List boxes.
enum : uint32_t {
  LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_MULTIPLESEL = 0x8, LBS_OWNERDRAWFIXED = 0x10, LBS_HASSTRINGS = 0x40,
  LBS_USETABSTOPS = 0x80, LBS_NOINTEGRALHEIGHT = 0x100, LBS_EXTENDEDSEL = 0x800, LBS_DISABLENOSCROLL = 0x1000,
  LBS_STANDARD = 0x00A00003,
};
enum : UINT {
  LB_ADDSTRING = 0x0180, LB_INSERTSTRING = 0x0181, LB_DELETESTRING = 0x0182, LB_RESETCONTENT = 0x0184,
  LB_SETSEL = 0x0185, LB_SETCURSEL = 0x0186, LB_GETSEL = 0x0187, LB_GETCURSEL = 0x0188, LB_GETTEXT = 0x0189,
  LB_GETTEXTLEN = 0x018A, LB_GETCOUNT = 0x018B, LB_SELECTSTRING = 0x018C, LB_DIR = 0x018D,
  LB_GETTOPINDEX = 0x018E, LB_FINDSTRING = 0x018F, LB_GETSELCOUNT = 0x0190, LB_GETSELITEMS = 0x0191,
  LB_SETTABSTOPS = 0x0192, LB_SETTOPINDEX = 0x0197, LB_GETITEMRECT = 0x0198, LB_GETITEMDATA = 0x0199,
  LB_SETITEMDATA = 0x019A, LB_SETCARETINDEX = 0x019E, LB_GETCARETINDEX = 0x019F, LB_SETITEMHEIGHT = 0x01A0,
  LB_GETITEMHEIGHT = 0x01A1, LB_FINDSTRINGEXACT = 0x01A2,
};
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;
enum : UINT { LBN_ERRSPACE = static_cast<UINT>(-2), LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3,
              LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5 };

// Attributes of LB_DIR, CB_DIR and DlgDirListA.
enum : UINT { DDL_READWRITE = 0x0, DDL_READONLY = 0x1, DDL_HIDDEN = 0x2, DDL_SYSTEM = 0x4, DDL_DIRECTORY = 0x10,
              DDL_ARCHIVE = 0x20, DDL_DRIVES = 0x4000, DDL_EXCLUSIVE = 0x8000 };

// Combo boxes.
enum : uint32_t { CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_TYPEMASK = 0x3,
                  CBS_AUTOHSCROLL = 0x40, CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200, CBS_OWNERDRAWFIXED = 0x10,
                  CBS_OWNERDRAWVARIABLE = 0x20, CBS_NOINTEGRALHEIGHT = 0x400 };
enum : UINT {
  CB_GETEDITSEL = 0x0140, CB_LIMITTEXT = 0x0141, CB_SETEDITSEL = 0x0142, CB_DELETESTRING = 0x0144,
  CB_DIR = 0x0145, CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147, CB_GETLBTEXT = 0x0148, CB_GETLBTEXTLEN = 0x0149,
  CB_INSERTSTRING = 0x014A, CB_RESETCONTENT = 0x014B, CB_FINDSTRING = 0x014C, CB_SELECTSTRING = 0x014D,
  CB_SETCURSEL = 0x014E, CB_SHOWDROPDOWN = 0x014F, CB_GETITEMDATA = 0x0150, CB_SETITEMDATA = 0x0151,
  CB_GETDROPPEDCONTROLRECT = 0x0152, CB_GETDROPPEDSTATE = 0x0157, CB_FINDSTRINGEXACT = 0x0158,
  CB_GETDROPPEDWIDTH = 0x015F, CB_SETDROPPEDWIDTH = 0x0160, CB_GETCOMBOBOXINFO = 0x0164,
  CB_SETMINVISIBLE = 0x1701, CB_GETMINVISIBLE = 0x1702,
};
constexpr LRESULT CB_OKAY = 0;
enum : UINT { CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5,
              CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8, CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10 };
struct COMBOBOXINFO {
  DWORD cbSize;
  RECT rcItem;
  RECT rcButton;
  DWORD stateButton;
  HWND hwndCombo;
  HWND hwndItem;
  HWND hwndList;
};
static_assert(sizeof(COMBOBOXINFO) == 64, "the Windows layout");
BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info);
// The id of a combo box's edit part.
constexpr int COMBO_EDIT_ID = 1001;

// Scroll-bar controls.
enum : uint32_t {
  SBS_HORZ = 0x0, SBS_VERT = 0x1, SBS_SIZEBOXTOPLEFTALIGN = 0x2, SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x4,
  SBS_SIZEBOX = 0x8, SBS_SIZEGRIP = 0x10,
};
enum : UINT { SBM_SETPOS = 0x00E0, SBM_GETPOS = 0x00E1, SBM_SETRANGE = 0x00E2, SBM_GETRANGE = 0x00E3,
              SBM_SETRANGEREDRAW = 0x00E6, SBM_SETSCROLLINFO = 0x00E9, SBM_GETSCROLLINFO = 0x00EA };

// Track bars.
enum : uint32_t {
  TBS_AUTOTICKS = 0x1, TBS_HORZ = 0x0, TBS_VERT = 0x2, TBS_BOTTOM = 0x0, TBS_RIGHT = 0x0, TBS_TOP = 0x4,
  TBS_LEFT = 0x4, TBS_BOTH = 0x8, TBS_NOTICKS = 0x10, TBS_ENABLESELRANGE = 0x20, TBS_FIXEDLENGTH = 0x40,
  TBS_NOTHUMB = 0x80, TBS_TOOLTIPS = 0x100, TBS_REVERSED = 0x200, TBS_DOWNISLEFT = 0x400,
};
enum : UINT {
  TBM_GETPOS = 0x0400, TBM_GETRANGEMIN = 0x0401, TBM_GETRANGEMAX = 0x0402, TBM_GETTIC = 0x0403,
  TBM_SETTIC = 0x0404, TBM_SETPOS = 0x0405, TBM_SETRANGE = 0x0406, TBM_SETRANGEMIN = 0x0407,
  TBM_SETRANGEMAX = 0x0408, TBM_CLEARTICS = 0x0409, TBM_SETSEL = 0x040A, TBM_SETSELSTART = 0x040B,
  TBM_SETSELEND = 0x040C, TBM_GETPTICS = 0x040E, TBM_GETTICPOS = 0x040F, TBM_GETNUMTICS = 0x0410,
  TBM_GETSELSTART = 0x0411, TBM_GETSELEND = 0x0412, TBM_CLEARSEL = 0x0413, TBM_SETTICFREQ = 0x0414,
  TBM_SETPAGESIZE = 0x0415, TBM_GETPAGESIZE = 0x0416, TBM_SETLINESIZE = 0x0417, TBM_GETLINESIZE = 0x0418,
  TBM_GETTHUMBRECT = 0x0419, TBM_GETCHANNELRECT = 0x041A, TBM_SETTHUMBLENGTH = 0x041B,
  TBM_GETTHUMBLENGTH = 0x041C, TBM_SETTOOLTIPS = 0x041D, TBM_GETTOOLTIPS = 0x041E, TBM_SETTIPSIDE = 0x041F,
  TBM_SETBUDDY = 0x0420, TBM_GETBUDDY = 0x0421,
};
enum : UINT { TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
              TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8 };
// Sides of TBM_SETTIPSIDE.
enum : int { TBTS_TOP = 0, TBTS_LEFT = 1, TBTS_BOTTOM = 2, TBTS_RIGHT = 3 };

// Up-down controls.
enum : uint32_t { UDS_WRAP = 0x1, UDS_SETBUDDYINT = 0x2, UDS_ALIGNRIGHT = 0x4, UDS_ARROWKEYS = 0x20,
                  UDS_HORZ = 0x40, UDS_NOTHOUSANDS = 0x80 };
enum : UINT {
  UDM_SETRANGE = 0x0465, UDM_GETRANGE = 0x0466, UDM_SETPOS = 0x0467, UDM_GETPOS = 0x0468, UDM_SETBUDDY = 0x0469,
  UDM_GETBUDDY = 0x046A, UDM_SETRANGE32 = 0x046F, UDM_GETRANGE32 = 0x0470, UDM_SETPOS32 = 0x0471,
  UDM_GETPOS32 = 0x0472,
};
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);
struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};

// Progress bars.
enum : UINT {
  PBM_SETRANGE = 0x0401, PBM_SETPOS = 0x0402, PBM_DELTAPOS = 0x0403, PBM_SETSTEP = 0x0404, PBM_STEPIT = 0x0405,
  PBM_SETRANGE32 = 0x0406, PBM_GETRANGE = 0x0407, PBM_GETPOS = 0x0408, PBM_SETBARCOLOR = 0x0409,
  PBM_SETBKCOLOR = 0x2001,
};
struct PBRANGE {
  int iLow;
  int iHigh;
};

// Tab controls.
enum : UINT {
  TCM_GETITEMCOUNT = 0x1304, TCM_GETITEMA = 0x1305, TCM_SETITEMA = 0x1306, TCM_INSERTITEMA = 0x1307,
  TCM_DELETEITEM = 0x1308, TCM_DELETEALLITEMS = 0x1309, TCM_GETITEMRECT = 0x130A, TCM_GETCURSEL = 0x130B,
  TCM_SETCURSEL = 0x130C, TCM_HITTEST = 0x130D, TCM_ADJUSTRECT = 0x1328, TCM_GETCURFOCUS = 0x132F,
  TCM_SETCURFOCUS = 0x1330,
};
enum : UINT { TCIF_TEXT = 0x1, TCIF_IMAGE = 0x2, TCIF_PARAM = 0x8, TCIF_STATE = 0x10 };
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);
struct TCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  char* pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
struct TCHITTESTINFO {
  POINT pt;
  UINT flags;
};

// Date and time pickers.
enum : uint32_t { DTS_UPDOWN = 0x1, DTS_SHOWNONE = 0x2, DTS_SHORTDATEFORMAT = 0x0, DTS_LONGDATEFORMAT = 0x4,
                  DTS_TIMEFORMAT = 0x9 };
enum : UINT { DTM_GETSYSTEMTIME = 0x1001, DTM_SETSYSTEMTIME = 0x1002, DTM_GETRANGE = 0x1003,
              DTM_SETRANGE = 0x1004, DTM_SETFORMATA = 0x1005 };
enum : int { GDT_ERROR = -1, GDT_VALID = 0, GDT_NONE = 1 };
enum : UINT { GDTR_MIN = 0x1, GDTR_MAX = 0x2 };
constexpr UINT DTN_DATETIMECHANGE = static_cast<UINT>(-759);
struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;
  SYSTEMTIME st;
};
// The text a picker shows: its format (DTM_SETFORMATA) applied to its value
// with the format letters of the Windows pickers; empty for no date.
int date_picker_text(HWND picker, char* buffer, int size);

// IP address fields.
enum : UINT { IPM_CLEARADDRESS = 0x0464, IPM_SETADDRESS = 0x0465, IPM_GETADDRESS = 0x0466, IPM_SETRANGE = 0x0467,
              IPM_SETFOCUS = 0x0468, IPM_ISBLANK = 0x0469 };
constexpr UINT IPN_FIELDCHANGED = static_cast<UINT>(-860);
struct NMIPADDRESS {
  NMHDR hdr;
  int iField;
  int iValue;
};
constexpr DWORD MAKEIPADDRESS(int b1, int b2, int b3, int b4) {
  return (static_cast<DWORD>(b1 & 0xFF) << 24) | (static_cast<DWORD>(b2 & 0xFF) << 16) |
         (static_cast<DWORD>(b3 & 0xFF) << 8) | static_cast<DWORD>(b4 & 0xFF);
}
constexpr LPARAM MAKEIPRANGE(int low, int high) { return static_cast<LPARAM>(((high & 0xFF) << 8) | (low & 0xFF)); }

// Hypertext links ("SysLink"): text with <a href="..." id="..."> markup;
// the window text keeps the markup, the control shows the text without it.
enum : uint32_t { LWS_TRANSPARENT = 0x1, LWS_IGNORERETURN = 0x2, LWS_NOPREFIX = 0x4, LWS_RIGHT = 0x20 };
enum : UINT { LM_HITTEST = 0x0700, LM_GETIDEALHEIGHT = 0x0701, LM_SETITEM = 0x0702, LM_GETITEM = 0x0703,
              LM_GETIDEALSIZE = LM_GETIDEALHEIGHT };
enum : UINT { LIF_ITEMINDEX = 0x1, LIF_STATE = 0x2, LIF_ITEMID = 0x4, LIF_URL = 0x8 };
enum : UINT { LIS_FOCUSED = 0x1, LIS_ENABLED = 0x2, LIS_VISITED = 0x4, LIS_HOTTRACK = 0x8,
              LIS_DEFAULTCOLORS = 0x10 };
constexpr int MAX_LINKID_TEXT = 48;
constexpr int L_MAX_URL_LENGTH = 2084;
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_RETURN = static_cast<UINT>(-4);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
struct LITEM {
  UINT mask;
  int iLink;
  UINT state;
  UINT stateMask;
  char16_t szID[MAX_LINKID_TEXT];
  char16_t szUrl[L_MAX_URL_LENGTH];
};
struct LHITTESTINFO {
  POINT pt;
  LITEM item;
};
// NM_CLICK and NM_RETURN carry the link: index, state, id and URL.
struct NMLINK {
  NMHDR hdr;
  LITEM item;
};

}  // namespace win
