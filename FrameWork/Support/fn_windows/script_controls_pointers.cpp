// The window messages whose wParam or lParam is a pointer: a script's 32-bit
// value in such a parameter would be read or written as an address, so
// ControlSendMessage refuses them.
#include <algorithm>
#include <iterator>

#include "FrameWork/Support/fn_windows/script_controls.h"

namespace {

constexpr uint8_t W = 1;  // wParam is a pointer
constexpr uint8_t L = 2;  // lParam is a pointer

struct pointer_message_s {
  uint32_t message;
  uint8_t pointers;
};

// clang-format off
const pointer_message_s pointer_message_rows[] = {
    {0x0001, L},      // WM_CREATE
    {0x000C, L},      // WM_SETTEXT
    {0x000D, L},      // WM_GETTEXT
    {0x0024, L},      // WM_GETMINMAXINFO
    {0x0046, L},      // WM_WINDOWPOSCHANGING
    {0x0047, L},      // WM_WINDOWPOSCHANGED
    {0x004E, L},      // WM_NOTIFY
    {0x0081, L},      // WM_NCCREATE
    {0x0083, L},      // WM_NCCALCSIZE
    {0x00B0, W | L},  // EM_GETSEL
    {0x00B2, L},      // EM_GETRECT
    {0x00B3, L},      // EM_SETRECT
    {0x00B4, L},      // EM_SETRECTNP
    {0x00C2, L},      // EM_REPLACESEL
    {0x00C4, L},      // EM_GETLINE
    {0x00CB, L},      // EM_SETTABSTOPS
    {0x0140, W | L},  // CB_GETEDITSEL
    {0x0143, L},      // CB_ADDSTRING
    {0x0145, L},      // CB_DIR
    {0x0148, L},      // CB_GETLBTEXT
    {0x014A, L},      // CB_INSERTSTRING
    {0x014C, L},      // CB_FINDSTRING
    {0x014D, L},      // CB_SELECTSTRING
    {0x0152, L},      // CB_GETDROPPEDCONTROLRECT
    {0x0158, L},      // CB_FINDSTRINGEXACT
    {0x0164, L},      // CB_GETCOMBOBOXINFO
    {0x0180, L},      // LB_ADDSTRING
    {0x0181, L},      // LB_INSERTSTRING
    {0x0189, L},      // LB_GETTEXT
    {0x018C, L},      // LB_SELECTSTRING
    {0x018D, L},      // LB_DIR
    {0x018F, L},      // LB_FINDSTRING
    {0x0191, L},      // LB_GETSELITEMS
    {0x0192, L},      // LB_SETTABSTOPS
    {0x0196, L},      // LB_ADDFILE
    {0x0198, L},      // LB_GETITEMRECT
    {0x01A2, L},      // LB_FINDSTRINGEXACT
    {0x0419, L},      // TBM_GETTHUMBRECT
    {0x041A, L},      // TBM_GETCHANNELRECT
    {0x0466, L},      // IPM_GETADDRESS
    {0x0C00, L},      // the tool control's add-button message (a file name)
    {0x1001, L},      // DTM_GETSYSTEMTIME
    {0x1002, L},      // DTM_SETSYSTEMTIME
    {0x1003, L},      // DTM_GETRANGE
    {0x1004, L},      // DTM_SETRANGE
    {0x1005, L},      // DTM_SETFORMATA
    {0x1305, L},      // TCM_GETITEMA
    {0x1306, L},      // TCM_SETITEMA
    {0x1307, L},      // TCM_INSERTITEMA
    {0x130A, L},      // TCM_GETITEMRECT
    {0x130D, L},      // TCM_HITTEST
    {0x1328, L},      // TCM_ADJUSTRECT
    {0x133C, L},      // TCM_GETITEMW
    {0x133D, L},      // TCM_SETITEMW
    {0x133E, L},      // TCM_INSERTITEMW
};
// clang-format on

}  // namespace

namespace sl_controls {

bool takes_pointer(uint32_t message, bool wparam_given, bool lparam_given) {
  for (const pointer_message_s& row : pointer_message_rows) {
    if (row.message != message) continue;
    return ((row.pointers & W) && wparam_given) || ((row.pointers & L) && lparam_given);
  }
  return false;
}

}  // namespace sl_controls
