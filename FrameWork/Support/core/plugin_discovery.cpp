// Plug-in discovery at start-up: optional shared libraries and script
// modules found in the program folder join the module table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/process.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/script_seam.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "Platform/library.h"

namespace {

// What a plug-in's initialize_module receives.
struct plugin_start_block_s {
  uint64_t size;
  void* record;
  void* progress_window;
};
// The block is handed to code in separately loaded libraries, which read it by layout, so its
// fields must keep their order and sizes.
static_assert(sizeof(plugin_start_block_s) == 24, "the start-up block is 24 bytes");

typedef int (*initialize_module_function)(plugin_start_block_s* block);

// The upper half of a plug-in's result marks success and the lower half is its slot in the module
// table: 0x7A930005 means slot 5.
constexpr uint32_t PLUGIN_REGISTERED = 0x7A930000u;
constexpr int MAX_OPEN_TYPES = 32;

// While this is null, each type name resolves to 0, so the look-up has to be set before discovery
// runs.
app_control::file_type_lookup type_lookup = nullptr;
// The script modules discovery made; released when the process ends.
std::vector<std::unique_ptr<dll_control>> script_modules;

// The plain names of the folder's files with the extension, in name order.
std::vector<std::string> list_files(const std::string& folder, const char* extension) {
  std::vector<std::string> names;
  // With an error code a folder that can't be opened gives an empty list instead of an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code kind_error;
    if (!entry.is_regular_file(kind_error)) continue;
    if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
  }
  // Directory order is not defined; sorting makes modules register in the same order at each
  // start.
  std::sort(names.begin(), names.end());
  return names;
}

bool table_has_room() {
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; slot++)
    if (!app_control::get_dll_control_class(slot)) return true;
  return false;
}

uint32_t file_type_of(const char* name) { return type_lookup && *name ? type_lookup(name) : 0; }

// Step 2: one library of the folder that was listed, by its full path;
// kept only when it registered a module.
void initialize_library(const std::string& path, dll_control_s* record, progress* progress_window) {
  HMODULE library = platform::load_library(path.c_str());
  if (!library) return;
  auto initialize = reinterpret_cast<initialize_module_function>(platform::library_symbol(library, "initialize_module"));
  if (initialize) {
    // The block lives on this stack frame, so a plug-in may use its address during the call but
    // must not keep it.
    plugin_start_block_s block{sizeof(plugin_start_block_s), record, progress_window};
    int result = initialize(&block);
    uint32_t code = static_cast<uint32_t>(result);
    // A slot that holds no module cannot keep the library: a refusal.
    dll_control* module = (result > 0 && (code & 0xFFFF0000u) == PLUGIN_REGISTERED)
                              ? app_control::get_dll_control_class(static_cast<int>(code & 0xFFFF))
                              : nullptr;
    if (module) {
      // The module now holds the library handle, so this path must return before the free below;
      // unloading would take away code the module still needs.
      module->library = library;
      return;
    }
  }
  process::free_library(library);
}

std::string header_value(const char* header, const char* key, int kept) {
  // One byte more than the look-up is told of, all zero at first, so the text is closed. A failed
  // look-up gives an empty string, which callers treat as a missing line.
  std::vector<char> value(static_cast<size_t>(kept) + 1);
  if (xString::get_parameter_value(header, key, value.data(), kept, "\r\n") < 0) return std::string();
  return value.data();
}

std::vector<std::string> words_of(const std::string& text, size_t limit) {
  std::vector<std::string> words;
  size_t at = 0;
  while (words.size() < limit) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) break;
    size_t end = text.find_first_of(" \t\r\n", at);
    words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    // After the last word this is npos, and a search from npos finds nothing, which ends the loop
    // on the next turn.
    at = end;
  }
  return words;
}

void copy_field(char* field, size_t size, const std::string& text) {
  // Text that is too long is cut to leave room for the zero, so size must be at least 1.
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  field[length] = 0;
}

// Steps 4.1 to 4.9: one script module, registered when its header is complete.
void register_script_module(const std::string& folder, const std::string& name) {
  xStringPool lines("app_control");
  if (script_seam::pragma_get_comments((folder + name).c_str(), &lines) < 0 || lines.get_pool_size() == 0) return;
  std::string header(lines.get_string_pointer(0), static_cast<size_t>(lines.get_pool_size()));
  std::string module_name = header_value(header.c_str(), "Module", 32);
  std::string title = header_value(header.c_str(), "New Title", 128);
  std::string description = header_value(header.c_str(), "New Description", 256);
  std::string new_types = header_value(header.c_str(), "New Types", 256);
  std::vector<std::string> new_function = words_of(header_value(header.c_str(), "New Function", 256), 2);
  // These four lines are required; the description, sort code and open lines may be missing.
  if (module_name.empty() || title.empty() || new_types.empty() || new_function.empty()) return;
  // "(none)" is a deliberate answer and gives type 0, unlike an empty line, which has already
  // refused the module.
  uint32_t new_type = new_types == "(none)" ? 0 : file_type_of(new_types.c_str());
  std::string sort_code = header_value(header.c_str(), "New Sort Code", 24);
  std::vector<std::string> open_words = words_of(header_value(header.c_str(), "Open Types", 256), MAX_OPEN_TYPES);
  std::string open_function = header_value(header.c_str(), "Open Function", 64);

  // Script modules live for the rest of the process, as the table's slots do.
  auto owned = std::make_unique<dll_control>();
  // The plain pointer stays usable after ownership moves into script_modules at the end.
  dll_control* module = owned.get();
  dll_script_module_s& block = module->script_module;
  copy_field(module->name, sizeof module->name, module_name);
  copy_field(module->file_name, sizeof module->file_name, name);
  copy_field(block.title, sizeof block.title, title);
  copy_field(block.description, sizeof block.description, description);
  copy_field(block.sort_code, sizeof block.sort_code, sort_code);
  // words_of was limited to two words, so the index is 0 or 1.
  for (size_t i = 0; i < new_function.size(); i++) copy_field(block.new_function[i], 64, new_function[i]);
  copy_field(block.open_function, sizeof block.open_function, open_function);
  block.new_file_type = new_type;
  block.new_command_id = 0;
  // This and the view entry below point into the module's own block. The module lies on the heap
  // and does not move when its owner does, so they stay valid.
  module->description = block.description;
  module->instance = support::app()->hAppInst;
  module->library = nullptr;
  module->flags = DLL_SCRIPT_MODULE_FLAGS;
  module->new_views[0] = {block.sort_code, new_type, 0, block.title, block.description};
  int count = 0;
  // Names without a known type are skipped and leave no gap; count can't pass the 32 words taken.
  for (const std::string& word : open_words)
    if (uint32_t type = file_type_of(word.c_str())) module->open_types[count++] = type;
  // A refused module is not moved, so it is destroyed on return.
  if (app_control::register_dll(module) >= 0) script_modules.push_back(std::move(owned));
}

}  // namespace

namespace app_control {

void set_file_type_lookup(file_type_lookup lookup) { type_lookup = lookup; }

int discover_and_initialize(void*, progress* progress_window) {
  // File names are added straight to this text, so it has to end with a path separator.
  std::string folder = support::program_folder();
  if (folder.empty()) return 0;
  // Libraries go first and so take their table slots ahead of the scripts. One that fails to load
  // or register is skipped, and the result is still 0.
  for (const std::string& name : list_files(folder, ".so"))
    initialize_library(folder + name, support::app(), progress_window);
  for (const std::string& name : list_files(folder, ".cx")) {
    // Checked again for each script, since the one before may have taken the last slot; a full
    // table saves reading the remaining headers.
    if (!table_has_room()) break;
    register_script_module(folder, name);
  }
  return 0;
}

}  // namespace app_control
