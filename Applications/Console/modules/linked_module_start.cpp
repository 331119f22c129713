// What every linked module's start-up shares: the record check, its
// descriptor in the module table, and the list of script groups it brings.
#include <cstdio>
#include <string>

#include "Applications/Console/modules/linked_modules.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "Platform/module_path.h"

namespace console_host {

namespace {

constexpr int MAX_SCRIPT_GROUPS = 31;
linked_script_group groups[MAX_SCRIPT_GROUPS];
int group_count = 0;

std::string program_file_name() {
  std::string path = platform::module_file_name(reinterpret_cast<const void*>(&start_linked_module));
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int start_linked_module(dll_control_s* record, dll_control* descriptor, const char* display_name) {
  std::string file = program_file_name();
  int result = support::check_app_record(record, file.c_str());
  if (result < 0) return result;
  if (descriptor == nullptr) return 0;
  std::snprintf(descriptor->name, sizeof descriptor->name, "%s", display_name);
  std::snprintf(descriptor->file_name, sizeof descriptor->file_name, "%s", file.c_str());
  descriptor->instance = nullptr;
  descriptor->set_version(DLL_VERSION_WORD);
  app_control::register_dll(descriptor);
  return 0;
}

void add_linked_script_group(uint32_t code, const char* name) {
  if (group_count < MAX_SCRIPT_GROUPS) groups[group_count++] = {code, name};
}

int linked_script_group_count() { return group_count; }

const linked_script_group* linked_script_groups() { return groups; }

}  // namespace console_host
