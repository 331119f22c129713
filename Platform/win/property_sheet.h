// Property sheets and wizards of the window layer: the layer's own sheet
// window with a tab strip (sheets) or Back/Next/Finish buttons (wizards),
// pages made from dialog templates when first shown, the PSN_ notifications
// and PSM_ messages with their Windows numbers, and the buttons found by id.
#pragma once
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"

namespace win {

struct PROPSHEETPAGEA;
typedef UINT (*LPFNPSPCALLBACKA)(HWND, UINT, PROPSHEETPAGEA*);
typedef int (*PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);

struct PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    const char* pszTemplate;  // a name, or a number made with MAKEINTRESOURCEA
    const DLGTEMPLATE* pResource;
  };
  union {
    HICON hIcon;
    const char* pszIcon;
  };
  const char* pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKA pfnCallback;
  UINT* pcRefParent;
  const char* pszHeaderTitle;
  const char* pszHeaderSubTitle;
  HANDLE hActCtx;
};

struct PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    const char* pszIcon;
  };
  const char* pszCaption;
  UINT nPages;
  union {
    UINT nStartPage;
    const char* pStartPage;
  };
  const PROPSHEETPAGEA* ppsp;
  PFNPROPSHEETCALLBACK pfnCallback;
  HBITMAP hbmWatermark;
  HANDLE hplWatermark;
  HBITMAP hbmHeader;
};

enum : DWORD {
  PSH_DEFAULT = 0x0, PSH_PROPTITLE = 0x1, PSH_USEHICON = 0x2, PSH_PROPSHEETPAGE = 0x8, PSH_WIZARDHASFINISH = 0x10,
  PSH_WIZARD = 0x20, PSH_USEPSTARTPAGE = 0x40, PSH_NOAPPLYNOW = 0x80, PSH_USECALLBACK = 0x100, PSH_HASHELP = 0x200,
  PSH_MODELESS = 0x400, PSH_WIZARDCONTEXTHELP = 0x1000, PSH_WIZARD_LITE = 0x400000, PSH_WIZARD97 = 0x1000000,
};
enum : DWORD { PSP_DEFAULT = 0x0, PSP_DLGINDIRECT = 0x1, PSP_USETITLE = 0x8, PSP_HASHELP = 0x20,
               PSP_USECALLBACK = 0x80 };
enum : UINT { PSCB_INITIALIZED = 1, PSCB_PRECREATE = 2 };
enum : UINT { PSPCB_ADDREF = 0, PSPCB_RELEASE = 1, PSPCB_CREATE = 2 };

// Notifications to pages (WM_NOTIFY with a PSHNOTIFY) and their answers,
// given through DWLP_MSGRESULT.
constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);
constexpr UINT PSN_APPLY = static_cast<UINT>(-202);
constexpr UINT PSN_RESET = static_cast<UINT>(-203);
constexpr UINT PSN_HELP = static_cast<UINT>(-205);
constexpr UINT PSN_WIZBACK = static_cast<UINT>(-206);
constexpr UINT PSN_WIZNEXT = static_cast<UINT>(-207);
constexpr UINT PSN_WIZFINISH = static_cast<UINT>(-208);
constexpr UINT PSN_QUERYCANCEL = static_cast<UINT>(-209);
enum : int { PSNRET_NOERROR = 0, PSNRET_INVALID = 1, PSNRET_INVALID_NOCHANGEPAGE = 2 };
struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};

// Messages to the sheet.
enum : UINT {
  PSM_SETCURSEL = WM_USER + 101, PSM_REMOVEPAGE = WM_USER + 102, PSM_CHANGED = WM_USER + 104,
  PSM_CANCELTOCLOSE = WM_USER + 107, PSM_UNCHANGED = WM_USER + 109, PSM_APPLY = WM_USER + 110,
  PSM_SETTITLEA = WM_USER + 111, PSM_SETWIZBUTTONS = WM_USER + 112, PSM_PRESSBUTTON = WM_USER + 113,
  PSM_SETCURSELID = WM_USER + 114, PSM_SETFINISHTEXTA = WM_USER + 115, PSM_GETTABCONTROL = WM_USER + 116,
  PSM_ISDIALOGMESSAGE = WM_USER + 117, PSM_GETCURRENTPAGEHWND = WM_USER + 118, PSM_HWNDTOINDEX = WM_USER + 129,
  PSM_INDEXTOHWND = WM_USER + 130, PSM_IDTOINDEX = WM_USER + 133, PSM_INDEXTOID = WM_USER + 134,
  PSM_GETRESULT = WM_USER + 135,
};
enum : DWORD { PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8 };
enum : int { PSBTN_BACK = 0, PSBTN_NEXT = 1, PSBTN_FINISH = 2, PSBTN_OK = 3, PSBTN_APPLYNOW = 4, PSBTN_CANCEL = 5,
             PSBTN_HELP = 6 };

// Ids of the sheet's own controls.
enum : int { IDC_PS_TABCONTROL = 12320, IDC_PS_APPLYNOW = 12321, IDC_PS_BACK = 12323, IDC_PS_NEXT = 12324,
             IDC_PS_FINISH = 12325 };

// The class of the sheet window.
inline constexpr char PROPERTY_SHEET_CLASS[] = "#32770";

// Runs a sheet or wizard modally: 1 when accepted by OK or Finish, 0 when
// cancelled or ended by WM_QUIT, -1 when it could not be made (the last
// error says why). PSH_MODELESS is refused with ERROR_INVALID_PARAMETER.
INT_PTR PropertySheetA(const PROPSHEETHEADERA* header);

}  // namespace win
