// Hostile fee rate tables: the first byte chooses the HTML form (through the
// data tables) or the text form ('#' first), the rest is the table. Read
// into a copy of a small forms library, every record must keep a known fee
// kind, finite rates that a record can hold and ended validity texts, and
// nothing may crash or hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Modules/EDGAR/submission/fee_calculator.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

const char* const fee_fuzz_forms =
    "v\nskip\n[10-K]\nTemplate=CoReg\n[24F-2NT]\nTemplate=SingleFiler\n[424B3]\nTemplate=CoReg_Fee\n"
    "[S-1]\nTemplate=CoReg_Fee\n[S-3]\nTemplate=CoReg_Fee\n[SC TO-T]\nTemplate=Subject_Fee\n";

bool fee_fuzz_ended(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::ui_set_quiet(true);
    return qvxedgar_man::instance().load_forms_text(fee_fuzz_forms, static_cast<int>(std::strlen(fee_fuzz_forms))) == 0;
  }();
  if (!ready || size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) text.insert(0, "#");
  qvxedgar_man& manager = qvxedgar_man::instance();
  std::vector<edgar_form_s> records(manager.get_form(0), manager.get_form(0) + manager.get_form_count());
  const int result = fee_calculator::read_into(text.data(), text.size(), records.data(), static_cast<int>(records.size()));
  require(result <= 0);
  for (const edgar_form_s& record : records) {
    require(std::isfinite(record.fee_rate) && std::isfinite(record.interest_rate));
    require(fee_fuzz_ended(record.fee_validity, sizeof record.fee_validity));
    require(fee_fuzz_ended(record.interest_validity, sizeof record.interest_validity));
    // The HTML form keeps to the named kinds; the text form takes the
    // number a line gives (one byte).
    if (!(data[0] & 1)) require(record.fee_type == 255 || (record.fee_type >= 1 && record.fee_type <= 4));
  }
  return 0;
}
