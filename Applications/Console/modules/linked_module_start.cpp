// What every linked module's start-up shares: the record check, its
// descriptor in the module table, and the list of script groups it brings.
#include "Applications/Console/modules/linked_modules.h"
#include "FrameWork/Support/core/app_control.h"

namespace console_host {

namespace {

constexpr int MAX_SCRIPT_GROUPS = 31;
linked_script_group groups[MAX_SCRIPT_GROUPS];
int group_count = 0;

}  // namespace

int start_linked_module(dll_control_s* record, dll_control* descriptor, const char* display_name) {
  return app_control::start_linked_module(record, descriptor, display_name,
                                          reinterpret_cast<const void*>(&start_linked_module));
}

void add_linked_script_group(uint32_t code, const char* name) {
  if (group_count < MAX_SCRIPT_GROUPS) groups[group_count++] = {code, name};
}

int linked_script_group_count() { return group_count; }

const linked_script_group* linked_script_groups() { return groups; }

}  // namespace console_host
