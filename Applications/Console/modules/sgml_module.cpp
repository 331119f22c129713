// The SGML script functions module (script group "SGML").
// CadrelBasic's start-up of it, until its own library takes this file's place.
#include "Applications/Console/modules/linked_modules.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/dll_control.h"

namespace sgml {

namespace {
dll_control descriptor;
}  // namespace

int set_app_data(dll_control_s* record) {
  // Naming the CSS validator here links it into the program: nothing else
  // in the console program calls it, and an unreferenced object of the
  // static library (with its start-up registration) would be left out.
  dtd::set_css_validator_hook(static_cast<dtd_css_validator>(&css_validate::validate_value));
  // The DTD engine's well-known namespaces come from the XBRL side's table.
  dtd::set_known_namespace_hook(&xbrl_dts::known_namespace_uri);
  int result = console_host::start_linked_module(record, &descriptor, "SGML");
  if (result < 0) return result;
  console_host::add_linked_script_group(0x5A000000, "SGML");
  return 0;
}

}  // namespace sgml
