// Random keystrokes through the form selection dialog's type-ahead: the key
// filter lets only upper-case letters, digits, blanks, '-', '/' and control
// characters through, the search key stays bounded, and the selected line
// of the shipped forms library, sorted by each mode, is a line of the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Modules/EDGAR/submission/form_select_dialog.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<qvxedgar_form_line_s> lines[4];
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    qvxedgar_man& manager = qvxedgar_man::instance();
    if (manager.load_forms_library(EDGAR_FORMS_FILE) != 0) return false;
    for (int mode = 0; mode < 4; ++mode)
      lines[mode] = qvxedgar_form_select::build_lines(manager.get_form(0), manager.get_form_count(), mode, 1);
    return true;
  }();
  if (!ready || size < 1) return 0;
  std::string typed;
  for (size_t i = 1; i < size; ++i) {
    const char kept = qvxedgar_form_keys::filter_typed(static_cast<char>(data[i]));
    if (kept == 0) continue;
    const unsigned char u = static_cast<unsigned char>(kept);
    require(u < 32 || u == 127 || (kept >= 'A' && kept <= 'Z') || (kept >= '0' && kept <= '9') || kept == ' ' ||
            kept == '-' || kept == '/');
    if (u >= 32 && u != 127) typed += kept;
  }
  const std::string key = qvxedgar_form_keys::search_key(typed);
  require(key.size() <= 8 * qvxedgar_form_keys::TEXT_LIMIT);
  const std::vector<qvxedgar_form_line_s>& list = lines[data[0] & 3];
  const int line = qvxedgar_form_select::type_ahead_line(list, typed);
  require(line >= -1 && line < static_cast<int>(list.size()));
  require(!typed.empty() || line == -1);
  const std::string pasted = qvxedgar_form_keys::paste_as_typed(std::string(reinterpret_cast<const char*>(data), size));
  require(pasted.find('-') == std::string::npos);
  return 0;
}
