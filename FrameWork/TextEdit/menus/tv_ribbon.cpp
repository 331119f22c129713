// The ribbon tabs a text view enables for its document type, and the tab it
// presents when it becomes active.
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/win/message.h"

namespace {

constexpr uint32_t RIBBON_HTML = 6401, RIBBON_PHP = 26633, RIBBON_ERB = 26639, RIBBON_EDGAR_HTML = 11041;
constexpr uint64_t IDE_HOSTS_VIEWS = uint64_t{1} << 45;
constexpr uint64_t EDGAR_MODE = 0x1000000;
constexpr int SCRIPT_TAB = 13;

// The 1 in wParam asks for the tab to be enabled; lParam carries its number.
void enable_ribbon_tab(HWND frame, int tab) { win::SendMessageA(frame, WM_RIBBON_GROUP, 1, tab); }

}  // namespace

// Defaults are set first and the tabs of the document type are added on top. Without an
// application record the frame is null and no flag counts as set.
int text_view::ribbon_setup(int present) {
  // 1.
  ribbon_setup_defaults();
  const dll_control_s* record = frame_module::app();
  HWND frame = record ? record->hwFrame : nullptr;
  const uint64_t flags = record ? record->flags : 0;
  const uint32_t original = document ? document->file_type : 0;
  // 2.
  uint32_t type = original;
  // This must precede the range test: 26633 is 0x6809 and would otherwise take the script branch.
  // As 6401 (0x1901) it gets the HTML tabs, and the original type is kept so that it can still add
  // the script tab.
  if (type == RIBBON_EDGAR_HTML || type == RIBBON_PHP || type == RIBBON_ERB) type = RIBBON_HTML;
  if ((type & 0xF000) == 0x6000) {
    if (flags & IDE_HOSTS_VIEWS) enable_ribbon_tab(frame, SCRIPT_TAB);
  } else {
    // 3.
    for (int tab : {5, 10}) enable_ribbon_tab(frame, tab);
    if (type == RIBBON_HTML) {
      for (int tab : {6, 8, 7, 9, 17}) enable_ribbon_tab(frame, tab);
      if (!(flags & EDGAR_MODE)) enable_ribbon_tab(frame, 22);
      if (original == RIBBON_PHP) enable_ribbon_tab(frame, SCRIPT_TAB);
    }
  }
  // 4.
  for (int tab = 100; tab <= 103; ++tab) enable_ribbon_tab(frame, tab);
  if (present == 1) win::SendMessageA(frame, WM_PRESENT_RIBBON, 0, ribbon_mode);
  return 0;
}
