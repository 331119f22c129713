// Group 2's module resource functions: listing, reading and replacing the
// resources of an executable or library file through our own reader and
// writer of its resource section, so nothing of the module is loaded or run.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/fn_windows/module_icons.h"
#include "FrameWork/Support/fn_windows/pe_resource_update.h"
#include "FrameWork/Support/fn_windows/pe_resources.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_handles.h"
#include "Platform/file_system.h"

namespace {

constexpr int MODULE_PATH_SIZE = 4096;
constexpr int RESOURCE_NAME_SIZE = 256;
// "The specified resource type cannot be found in the image file" and
// "... resource name ...", the system's answers to a failed search.
constexpr int TYPE_NOT_FOUND = ERROR_WINDOWS_API | 1813;
constexpr int NAME_NOT_FOUND = ERROR_WINDOWS_API | 1814;

// The module most recently read, kept while its file is unchanged: a script
// that reads every resource of a module one by one parses the file once.
struct module_cache_s {
  std::mutex lock;
  std::string path;
  platform::file_status status;
  std::shared_ptr<const pe_module> module;
};

module_cache_s& module_cache() {
  static auto* cache = new module_cache_s;
  return *cache;
}

// Size and times alone can miss another program's rewrite within one clock
// tick of the last read (or one that sets the times back): the file's
// identity and its change time catch those.
bool same_status(const platform::file_status& a, const platform::file_status& b) {
  return a.identity == b.identity && a.changed == b.changed && a.size == b.size && a.modified == b.modified &&
         a.created == b.created;
}

// The resources of a module file: 0, or the reader's failure.
int read_module(const std::string& path, std::shared_ptr<const pe_module>* out) {
  platform::file_status before;
  bool known = platform::fs_status(path.c_str(), &before);
  // The key names the file whatever the current folder is.
  std::string key = !path.empty() && path[0] == '/' ? path : platform::fs_current_folder() + "/" + path;
  module_cache_s& cache = module_cache();
  if (known) {
    std::lock_guard guard(cache.lock);
    if (cache.module && cache.path == key && same_status(cache.status, before)) {
      *out = cache.module;
      return 0;
    }
  }
  auto module = std::make_shared<pe_module>();
  int result = pe_resources::read_file(path.c_str(), module.get());
  if (result < 0) return result;
  *out = module;
  // A file changed while it was read is not kept.
  platform::file_status after;
  if (known && platform::fs_status(path.c_str(), &after) && same_status(before, after)) {
    std::lock_guard guard(cache.lock);
    cache.path = key;
    cache.status = after;
    cache.module = module;
  }
  return 0;
}

// Writes a module's changes. The kept module is dropped whatever the outcome:
// a rewrite in the clock tick of the last read can leave the file's size and
// times as they were.
int commit_and_forget(pe_resource_update& update) {
  const int result = update.commit();
  module_cache_s& cache = module_cache();
  std::lock_guard guard(cache.lock);
  cache.module.reset();
  return result;
}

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
  std::shared_ptr<const pe_module> module;
  result = read_module(file, &module);
  if (result < 0) {
    set_last_error(result);
    set_last_error("File not found");
    return set_empty_cluster(call);
  }
  const std::vector<pe_resource>& resources = module->resources;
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
  std::shared_ptr<const pe_module> module;
  result = read_module(file, &module);
  if (result < 0) return fail(result, "Error loading module file");
  const std::vector<pe_resource>& resources = module->resources;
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

// ---- Replacing resources ----

namespace {

constexpr int NO_DATA = ERROR_PARAMETER | 4;
constexpr int BAD_SOURCE_OBJECT = static_cast<int>(0x85000006u);
constexpr uint16_t NEUTRAL_LANGUAGE = 0x0800;

// A whole file's bytes: 0, or the read failure's code.
int read_source_file(const char* path, std::string* bytes) {
  int error = 0;
  HANDLE file = file::open(path, file::FO_READ | file::FO_SHARE_READ, &error);
  if (file == reinterpret_cast<HANDLE>(-1)) return error < 0 ? error : ERROR_FILE | (error & 0xFFFF);
  uint32_t size = 0;
  int result = file::get_size(file, &size);
  if (result >= 0 && size > 0x7FFFFFF0u) result = ERROR_OVERFLOW;
  if (result >= 0) {
    bytes->resize(size);
    int done = 0;
    result = size ? file::read(file, bytes->data(), static_cast<int>(size), &done) : 0;
    if (result >= 0) bytes->resize(static_cast<size_t>(done));
  }
  file::close(file);
  return result < 0 ? result : 0;
}

pe_resource_key id_key(uint16_t id) {
  pe_resource_key key;
  key.id = id;
  return key;
}

}  // namespace

// The data parameter of the replacers: a data object the script holds, or
// the name of a file read whole. 0 with the bytes, a code the caller
// reports with `message`, or a parameter error (*parameter_error set).
int script::module_source_parameter(sp_call_s* call, int* n, const char* empty_message, const char* read_message,
                                    std::string* bytes, const char** message, bool* parameter_error) {
  *parameter_error = false;
  if (is_base_type_handle(call, *n)) {
    void* handle = nullptr;
    int result = get_parameter(call, n, &handle);
    if (result < 0) return *parameter_error = true, result;
    auto* block = static_cast<mem_acd_s*>(find_object(handle, SL_HANDLE_DATA));
    if (block == nullptr) return *message = "Bad source Data Object", BAD_SOURCE_OBJECT;
    if (block->pointer && block->used > 0 && block->element_size > 0)
      bytes->assign(static_cast<const char*>(block->pointer), static_cast<size_t>(block->used) * block->element_size);
    return 0;
  }
  char path[MODULE_PATH_SIZE];
  int result = get_parameter(call, n, path, MODULE_PATH_SIZE);
  if (result < 0) return *parameter_error = true, result;
  if (path[0] == 0) return *message = empty_message, NO_DATA;
  result = read_source_file(path, bytes);
  if (result < 0) *message = read_message;
  return result;
}

int script::replace_module_resource(sp_call_s* call) {
  int n = 0, type = 0;
  std::string file, name, data;
  int result = module_resource_parameters(call, &n, &file, &type, &name);
  if (result < 0) return result;
  const char* message = nullptr;
  bool parameter_error = false;
  result = module_source_parameter(call, &n, "Source resouce must be supplied", "Error reading source data file", &data,
                                   &message, &parameter_error);
  if (parameter_error) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto fail = [&](int code, const char* text) {
    set_last_error(code);
    if (text) set_last_error("%s", text);
    return set_return_code_value(call, code);
  };
  if (result < 0) return fail(result, message);
  if (data.empty()) return fail(NO_DATA, "No data for resource");
  data.resize((data.size() + 3) / 4 * 4, '\0');  // whole 32-bit words, zero-filled
  pe_resource_update update;
  if ((result = update.begin(file.c_str())) < 0) return fail(result, "Error reading module file");
  result = update.put(id_key(static_cast<uint16_t>(type)), pe_resources::key_of(name.c_str()), NEUTRAL_LANGUAGE, &data);
  if (result < 0) return fail(result, "Error updating the resource information");
  if ((result = commit_and_forget(update)) < 0) return fail(result, "Error updating module file");
  return set_return_code_value(call, 0);
}

int script::replace_module_icon(sp_call_s* call) {
  int n = 0;
  char path[MODULE_PATH_SIZE], group_name[RESOURCE_NAME_SIZE];
  int result = get_parameter(call, &n, path, MODULE_PATH_SIZE);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, group_name, RESOURCE_NAME_SIZE)) < 0) return result;
  std::string icons;
  const char* message = nullptr;
  bool parameter_error = false;
  result = module_source_parameter(call, &n, "Source icon must be supplied", "Error reading source icon file", &icons,
                                   &message, &parameter_error);
  if (parameter_error) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto fail = [&](int code, const char* text) {
    set_last_error(code);
    if (text) set_last_error("%s", text);
    return set_return_code_value(call, code);
  };
  if (result < 0) return fail(result, message);
  if (icons.empty()) return fail(NO_DATA, "No data for icon");
  module_icons::failure refused = module_icons::check_icon_file(icons);
  if (refused.code < 0) return fail(refused.code, refused.message);
  pe_resource_update update;
  if ((result = update.begin(path)) < 0) return fail(result, "Error loading module file");
  refused = module_icons::put_icon_group(update, pe_resources::key_of(group_name), icons);
  if (refused.code < 0) return fail(refused.code, refused.message);
  if ((result = commit_and_forget(update)) < 0) return fail(result, "Error updating module file");
  return set_return_code_value(call, 0);
}
