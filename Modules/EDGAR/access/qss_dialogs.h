// The module handle under which the dialogs of queued filings
// ("SubmitScheduleDlg", "SubmitQSSWaitDlg", "SubmitWarnDlg", "SubmitWarn2Dlg"),
// the Submit pop-up ("SubmitMenu") and the library's pictures are found.
#pragma once
#include "Platform/win_types.h"

namespace sec_man {

// Registers the templates once; the library's module handle.
HINSTANCE qss_dialog_module();

}  // namespace sec_man
