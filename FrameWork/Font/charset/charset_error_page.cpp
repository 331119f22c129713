// The error dialog of a translation ("CharSetError01Dlg"): its list shows
// every error message in order.
#include <cstdio>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Font/charset/charset_sets.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/window.h"

// The template, compiled from charset_dialogs.rc.
int register_charset_dialogs(HINSTANCE module);

using namespace win;

namespace {

// The control id of the list box in the dialog template.
constexpr int ERROR_LIST = 201;

// The single page of the dialog. It owns neither the translator nor the caption, so both must live
// until the dialog closes. The release hook deletes through the derived type, matching the `new`
// in display_errors.
class cs_error_page : public dialog_page {
 public:
  cs_error_page(const charset* source, const char* caption) : source(source), caption(caption) {
    std::snprintf(template_name, sizeof template_name, "%s", "CharSetError01Dlg");
    module = charset_sets::module();
    release = [](dialog_page* page) { delete static_cast<cs_error_page*>(page); };
  }

  // Adds the messages in the order they were logged. With a null caption the template's own one
  // stays.
  int load() override {
    if (caption) win::SetWindowTextA(hw_page, caption);
    for (int i = 0; i < source->get_error_count(); ++i) lb::add_string(hw_page, ERROR_LIST, source->get_error_message(i));
    return 1;
  }

 private:
  const charset* source;
  const char* caption;
};

}  // namespace

// The template has to be registered before the dialog opens; the static does this on the first
// call that has errors to show, and later calls reuse it.
int charset::display_errors(const char* caption) {
  if (errors.empty()) return ERROR_EOD;
  charset_sets::register_table();
  static const bool registered = register_charset_dialogs(charset_sets::module()) == 0;
  (void)registered;
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = charset_sets::module();
  d.pages[0] = new cs_error_page(this, caption);
  return d.open();
}
