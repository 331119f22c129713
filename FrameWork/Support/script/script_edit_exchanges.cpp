// The edit data exchanges other libraries make for a script's Edit Objects
// (the frame's edit-window functions): made initialised, closed when freed.
#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/script/script.h"

edit_data_exchange* script::create_edx_object() {
  return new (std::nothrow) edit_data_exchange;
}

int script::delete_edx_object(edit_data_exchange* exchange) {
  if (!edit_data_exchange::is_valid_class(exchange)) return ERROR_PARAMETER;
  delete exchange;  // closes it, and frees a document it owns
  return 0;
}
