// The entry points of the module's reference libraries (CIK, reporting
// owners, series and classes): their windows opened directly or through the
// two pop-up menus of the module's resources. The libraries themselves are
// built above this library and register their windows here.
#include <cstdio>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Modules/EDGAR/submission/form_select_dialog.h"
#include "Modules/EDGAR/submission/library_runners.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

namespace {

qvxedgar_library_runners_s library_runners_in_use{};

int lm_missing() { return ERROR_FUNCTION_NOT_SUPPORTED; }

// The menus share the form selection dialog's resources.
HINSTANCE lm_module() { return qvxedgar_form_select::resource_module(); }

// Loads a menu of the module and tracks its first pop-up at the point.
int lm_popup(const char* menu_name, const char* failing, const win::POINT* point) {
  win::HMENU menu = nullptr;
  win::HMENU popup = nullptr;
  if (const int code = menu_support::load_first_popup(lm_module(), menu_name, failing, &menu, &popup); code < 0)
    return code;
  menu_support::delete_duplicate_separators(popup);
  if (auto* support = static_cast<menu_support*>(support::app()->menu)) support->track_popup(popup, point, nullptr, 0);
  win::DestroyMenu(menu);
  return 0;
}

}  // namespace

namespace qvxedgar_libraries {

void set_runners(const qvxedgar_library_runners_s* runners) {
  library_runners_in_use = runners ? *runners : qvxedgar_library_runners_s{};
}

}  // namespace qvxedgar_libraries

int qvxedgar_man::lib_edit_cik() {
  return library_runners_in_use.cik_editor ? library_runners_in_use.cik_editor() : lm_missing();
}
int qvxedgar_man::lib_edit_ro() {
  return library_runners_in_use.ro_editor ? library_runners_in_use.ro_editor() : lm_missing();
}
int qvxedgar_man::lib_edit_sc() {
  return library_runners_in_use.sc_editor ? library_runners_in_use.sc_editor() : lm_missing();
}
int qvxedgar_man::lib_get_sub() {
  return library_runners_in_use.cik_reader ? library_runners_in_use.cik_reader() : lm_missing();
}
int qvxedgar_man::lib_get_ro(char* issuer_cik, char* ticker) {
  return library_runners_in_use.ro_reader ? library_runners_in_use.ro_reader(issuer_cik, ticker) : lm_missing();
}
int qvxedgar_man::lib_get_sc(const char* first, const char* second, mem_object* block) {
  if (first && second && block)
    return library_runners_in_use.sc_reader_with ? library_runners_in_use.sc_reader_with(first, second, block)
                                                 : lm_missing();
  return library_runners_in_use.sc_reader ? library_runners_in_use.sc_reader() : lm_missing();
}
int qvxedgar_man::lib_edit_popup(const win::POINT* point) {
  return lm_popup("ManLibraryMnu", "qvxedgar_man::library_edit_popup", point);
}
int qvxedgar_man::lib_get_popup(const win::POINT* point) {
  return lm_popup("GetLibraryMnu", "qvxedgar_man::library_popup", point);
}
