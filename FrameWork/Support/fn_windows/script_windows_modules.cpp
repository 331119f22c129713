// Group 2's module resource functions: listing and reading the resources of
// an executable or library file through the own reader of its resource
// section, so nothing of the module is loaded or run.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_windows/pe_resources.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace {

constexpr int MODULE_PATH_SIZE = 4096;
constexpr int RESOURCE_NAME_SIZE = 256;
// "The specified resource type cannot be found in the image file" and
// "... resource name ...", the system's answers to a failed search.
constexpr int TYPE_NOT_FOUND = ERROR_WINDOWS_API | 1813;
constexpr int NAME_NOT_FOUND = ERROR_WINDOWS_API | 1814;

}  // namespace

// The module file and the integer type; with name given, also the resource
// name (at most 255 characters).
int script::module_resource_parameters(sp_call_s* call, int* n, std::string* file, int* type, std::string* name) {
  char path[MODULE_PATH_SIZE];
  int result = get_parameter(call, n, path, MODULE_PATH_SIZE);
  if (result < 0) return result;
  *file = path;
  result = get_parameter(call, n, type);
  if (result < 0) return result;
  if (name == nullptr) return 0;
  char text[RESOURCE_NAME_SIZE];
  result = get_parameter(call, n, text, RESOURCE_NAME_SIZE);
  if (result >= 0) *name = text;
  return result;
}

// The names of every resource of the type, as a list: ids as "#" and the
// number, names as they are; a name listed once for all its languages.
int script::enumerate_module_resources(sp_call_s* call) {
  int n = 0, type = 0;
  std::string file;
  int result = module_resource_parameters(call, &n, &file, &type, nullptr);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::vector<pe_resource> resources;
  result = pe_resources::read_file(file.c_str(), &resources);
  if (result < 0) {
    set_last_error(result);
    set_last_error("File not found");
    return set_empty_cluster(call);
  }
  pe_resource_key wanted;
  wanted.id = static_cast<uint16_t>(type);
  std::vector<std::string> names;
  for (const pe_resource& r : resources) {
    if (!pe_resources::key_matches(r.type, wanted)) continue;
    std::string name = pe_resources::key_text(r.name);
    if (names.empty() || names.back() != name) names.push_back(name);
  }
  if (names.empty()) return set_empty_cluster(call);
  for (const std::string& name : names) {
    result = set_return_cluster_pair(call, nullptr, name.c_str(), 0);
    if (result < 0) return result;
  }
  return 0;
}

// Copies the resource (its first language) into the variable's storage
// and gives its size, or ERROR_OVERFLOW | size when it does not fit.
int script::get_module_resource(sp_call_s* call) {
  int n = 0, type = 0;
  std::string file, name;
  int result = module_resource_parameters(call, &n, &file, &type, &name);
  if (result < 0) return result;
  int size = 0;
  void* buffer = get_parameter_write_pointer(call, &n, &size);
  if (buffer == nullptr) return size < 0 ? size : SP_ERROR_ADDRESS;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto fail = [&](int code, const char* message) {
    set_last_error(code);
    set_last_error("%s", message);
    return set_return_code_value(call, code);
  };
  std::vector<pe_resource> resources;
  result = pe_resources::read_file(file.c_str(), &resources);
  if (result < 0) return fail(result, "Error loading module file");
  pe_resource_key wanted_type;
  wanted_type.id = static_cast<uint16_t>(type);
  pe_resource_key wanted_name = pe_resources::key_of(name.c_str());
  bool type_found = false;
  const pe_resource* found = nullptr;
  for (const pe_resource& r : resources) {
    if (!pe_resources::key_matches(r.type, wanted_type)) continue;
    type_found = true;
    if (pe_resources::key_matches(r.name, wanted_name)) {
      found = &r;
      break;
    }
  }
  if (found == nullptr) return fail(type_found ? NAME_NOT_FOUND : TYPE_NOT_FOUND, "Error finding resource");
  if (found->data.empty()) return fail(ERROR_WINDOWS_API | 1812, "Error reading resource");
  int length = static_cast<int>(found->data.size());
  if (size < length) {
    int overflow = ERROR_OVERFLOW | (length & 0x00FFFFFF);
    set_last_error(overflow);
    return set_return_code_value(call, overflow);
  }
  std::memcpy(buffer, found->data.data(), found->data.size());
  return set_return_code_value(call, length);
}
