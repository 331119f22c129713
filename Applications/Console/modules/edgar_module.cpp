// The EDGAR data-support script group: the one step of the EDGAR module's
// start-up that CadrelBasic takes, until its own library replaces this file.
#include "Applications/Console/modules/linked_modules.h"

namespace qvxedgar_script {

int script_register() {
  console_host::add_linked_script_group(0x61000000, "EDGAR Data Support (qvxedgar)");
  return 0;
}

}  // namespace qvxedgar_script
