// Registers the templates of qss_dialogs.rc under the library's handle.
#include "Modules/EDGAR/access/qss_dialogs.h"

#include <mutex>

#include "Modules/EDGAR/submission/edgar_strings.h"

int register_qss_dialogs(HINSTANCE module);
// The pictures of the LIVE warning and the connection indicator.
int register_access_bitmaps(HINSTANCE module);

namespace sec_man {

HINSTANCE qss_dialog_module() {
  static std::once_flag registered;
  HINSTANCE module = edgar_strings::instance();
  std::call_once(registered, [module] {
    register_qss_dialogs(module);
    register_access_bitmaps(module);
  });
  return module;
}

}  // namespace sec_man
