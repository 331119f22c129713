// The table tab's view window in its first form (see iv_table_proc.h).
#include "FrameWork/InfoView/pane/iv_table_proc.h"

#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

LRESULT iv_table_proc_window(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_GET_WINDOW_TYPE_IV: return static_cast<LRESULT>(IV_TABLE_WINDOW_TYPE);
    case WM_SET_MAP_CLASS: return ERROR_FUNCTION_NOT_SUPPORTED;
    case WM_VIEW_PRE_CLOSE:
    case WM_VIEW_QUERY_CLOSE: return 0;
    case WM_CLOSE:
      if (HWND container = GetParent(hwnd))
        SendMessageA(container, WM_MDI_DELETE_VIEW, MDI_DELETE_KEEP_WINDOW, reinterpret_cast<LPARAM>(hwnd));
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY: support::log_print("    InfoView: Table Destroy"); return 0;
    default: return DefWindowProcA(hwnd, m, w, l);
  }
}
