// EDGARUpdateFeeTable: the check of the local fee rate table against
// EDGAR's copy, offering to replace it. It reads no parameters (surplus
// ones are ignored) and answers 0 whatever the check's outcome, which the
// user has seen in its boxes. The handler is set by the module's start-up,
// so CadrelBasic, which does not link the submission model, never has it.
#include "FrameWork/Support/script/script.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/fee_calculator.h"

namespace {

constexpr uint32_t UPDATE_FEE_TABLE_CODE = qvxedgar_script::GROUP_CODE | 0x037u;

int sk_edgar_update_fee_table(script* owner, sp_call_s* call) {
  fee_calculator::check_table();
  return owner->set_return_value(call, 0);
}

}  // namespace

namespace qvxedgar_shell {

void register_script_handlers() {
  qvxedgar_script::set_handler(UPDATE_FEE_TABLE_CODE, &sk_edgar_update_fee_table);
  register_library_script_handlers();
  register_session_script_handlers();
}

}  // namespace qvxedgar_shell
