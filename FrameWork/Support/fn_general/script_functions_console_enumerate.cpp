// Enumerations of scripts: the functions of the name table, the registered
// extensions and the scripts of the background-script manager, each as a
// cluster table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/strings/token_table.h"

namespace {

constexpr int ES_ACTIVE = 0x1;
constexpr int ES_COMPLETE = 0x2;
constexpr int ES_ALL = ES_ACTIVE | ES_COMPLETE;

// Keywords and type names carry bits 16 to 19; built-in names that start
// with "_" are the engine's own. Extension functions are always listed.
bool is_listed_function(const gtm_s_entry_s& entry) {
  if (entry.token > 0xFFFFFFu) return true;
  if ((entry.token & 0xF0000u) != 0) return false;
  return entry.name[0] != '_';
}

// Every name of the table: the base list and each extension's list, in the
// table's order (by name, byte by byte).
std::vector<gtm_s_entry_s> listed_functions(script_name_table* table) {
  std::vector<gtm_s_entry_s> rows;
  auto add = [&rows](const gtm_s_entry_s& row) {
    if (is_listed_function(row)) rows.push_back(row);
  };
  // The base names from the image made when the program was compiled.
  const script_name_table::sorted_image_s& image = script_name_table::base_image();
  for (int n = 0; n < image.count; ++n) {
    const gtm_s_entry_s row{image.names + image.sorted[n].name, image.sorted[n].token};
    if (is_listed_function(row)) rows.push_back(row);
  }
  for (int k = 0; table != nullptr && k < table->extension_count(); ++k) sl_for_each_extension_name(*table->extension(k), add);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const gtm_s_entry_s& a, const gtm_s_entry_s& b) { return std::strcmp(a.name, b.name) < 0; });
  return rows;
}

}  // namespace

int script::enumerate_api_functions(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  script_name_table* table = name_table() != nullptr ? name_table() : script_name_table::process();
  std::vector<gtm_s_entry_s> rows = listed_functions(table);
  if (rows.empty()) return set_cluster_data(call, nullptr, nullptr, 0);
  result = set_return_cluster_table_start(call, static_cast<int>(rows.size()), 3);
  for (const gtm_s_entry_s& row : rows) {
    if (result < 0) break;
    char token[16];
    std::snprintf(token, sizeof token, "0x%08X", row.token);
    const char* owner = "[Base]";
    if (row.token > 0xFFFFFFu) {
      int index = table->find_extension(row.token, 0xFF000000u);
      owner = index >= 0 ? table->extension(index)->display_name : "";
    }
    result = set_return_cluster_table_row_start(call, -1);
    if (result >= 0) result = set_return_cluster_pair(call, "Function", row.name, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "Token", token, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "Extension", owner, 0);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

int script::enumerate_extensions(sp_call_s* call) {
  int result = no_parameters(call);
  if (result < 0) return result;
  script_name_table* table = name_table() != nullptr ? name_table() : script_name_table::process();
  int count = table != nullptr ? table->extension_count() : 0;
  if (count == 0) return set_cluster_data(call, nullptr, nullptr, 0);
  result = set_return_cluster_table_start(call, count, 2);
  for (int k = 0; k < count && result >= 0; ++k) {
    const sl_dll_extension_s* extension = table->extension(k);
    char group[16];
    std::snprintf(group, sizeof group, "0x%08X", extension->group_code);
    result = set_return_cluster_table_row_start(call, -1);
    if (result >= 0) result = set_return_cluster_pair(call, "Name", extension->display_name, 0);
    if (result >= 0) result = set_return_cluster_pair(call, "TokenGroup", group, 0);
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

namespace {

// The records of one side of the manager, read one at a time through its
// locked accessors: the list may change between reads.
void collect_scripts(int (*read)(int, sm_info_s*), std::vector<std::unique_ptr<sm_info_s>>* out) {
  for (int index = 0;; ++index) {
    auto info = std::make_unique<sm_info_s>();
    int found = read(index, info.get());
    if (found == ERROR_EOD) continue;
    if (found < 0) break;
    out->push_back(std::move(info));
  }
}

}  // namespace

int script::enumerate_scripts(sp_call_s* call) {
  int n = 0;
  int which = ES_ALL;
  int result = get_optional_parameter(call, &n, &which);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if ((which & ES_ALL) == 0) which = ES_ALL;
  if (!script_manager_exists()) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return set_cluster_data(call, nullptr, nullptr, 0);
  }
  std::vector<std::unique_ptr<sm_info_s>> scripts;
  if (which & ES_ACTIVE) collect_scripts(&script_manager_get_running_info, &scripts);
  if (which & ES_COMPLETE) collect_scripts(&script_manager_get_finished_info, &scripts);
  if (scripts.empty()) return set_cluster_data(call, nullptr, nullptr, 0);
  result = set_return_cluster_table_start(call, static_cast<int>(scripts.size()), 0);
  for (const auto& info : scripts) {
    if (result < 0) break;
    result = set_return_cluster_table_row_start(call, -1);
    if (result >= 0) result = support_add_script_props(call, info.get());
  }
  if (result >= 0) result = set_return_cluster_table_row_end(call);
  if (result >= 0) result = set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}
