// The symbol popup of the text edit window and the way other modules reach
// the library's Unicode symbol set (the sets are in symbol_sets_table.cpp).
#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Editing/insert/symbol_sets_table.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_static.h"

namespace {

constexpr char SYMBOL_POPUP[] = "EditingHTMLSymbolPopup";
constexpr int UNICODE_SYMBOL_SET = 2000;

}  // namespace

int editing::html_symbol_popup(const win::POINT* point) {
  const int chosen = menu_static::present_popup_menu(instance(), SYMBOL_POPUP, point, 0);
  // The popup marks its answers with 0x20000000.
  if (chosen == (ERROR_CANCEL | 0x20000000)) return ERROR_CANCEL;
  if (chosen < 0) return chosen;
  return chosen & 0xFFFF;
}

int editing::get_unicode_symbol_set(HINSTANCE* module, int* first_id) {
  if (module != nullptr) *module = instance();
  if (first_id != nullptr) *first_id = UNICODE_SYMBOL_SET;
  return 0;
}
