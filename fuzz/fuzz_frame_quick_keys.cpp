// Fuzz target: quick-key tables. The first byte picks the form:
// 0: the rest is a file-type text for translate_file_types;
// 1: the rest, one definition a line, is a module's default definitions,
//    loaded over a menu object with a few key and mapped functions, then
//    every plain key is translated;
// 2: the rest is a custom ".xds" sheet in the user's folder, loaded.
// A load may refuse, never read past its entries or keep an entry with a
// zero key or function.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/ui/menu_support.h"

namespace {

HINSTANCE const module = reinterpret_cast<HINSTANCE>(0x7E57F022);
constexpr int FIRST_DEFAULT = 30000;
std::map<int, std::string> strings;

const char* read_string(int id) {
  auto it = strings.find(id);
  return it == strings.end() ? nullptr : it->second.c_str();
}

const std::map<int, std::string> definitions = {
    {16004, "F4_KEY\t|K\t|\t|M\t|\t|\t|\t|F4\t|Quick Key F4"},
    {16005, "F5_KEY\t|K\t|\t|M\t|\t|\t|\t|F5\t|Quick Key F5"},
    {16100, "K_KEY_CONTROL\t|K\t|\t|M\t|\t|\t|\t|Ctrl+K\t|Quick Key Ctrl+K"},
    {12001, "SCRIPT_RUN_DEBUG\t|\t|\t|Cadrel\t|\t|&Debug\t|Debug\t|\t|Run in debug mode"},
    {12002, "EDIT_REPEAT\t|\t|\t|Edit\t|\t|&Repeat\t|Repeat\t|\t|Repeat the last operation"},
};

std::string folder() {
  static std::string name = [] {
    auto made = std::filesystem::temp_directory_path() / ("fuzz_frame_quick_keys_" + std::to_string(getpid()));
    std::filesystem::create_directories(made / "Quorvane" / "Quick Keys");
    return made.string() + "/";
  }();
  return name;
}

menu_support& menu() {
  static menu_support table = [] {
    strings = definitions;
    support::register_string_table(module, read_string);
    return menu_support();
  }();
  static const bool loaded = table.load_functions(module, 12000, 17000, 1) >= 0;
  (void)loaded;
  return table;
}

void check(quick_keys& table) {
  for (int i = 0; i < table.get_entry_count(); ++i) {
    quick_key_s entry;
    if (table.get_entry(i, &entry) < 0 || entry.KeyID == 0 || entry.FunctionID == 0) __builtin_trap();
    if (i > 0 && quick_keys::sort_list_compare(nullptr, &table.entries[i - 1], &table.entries[i]) > 0)
      __builtin_trap();
  }
  // Plain keys only: a chord would wait for the keyboard.
  for (int key : {16004, 16005}) {
    bool chords = false;
    for (const quick_key_s& e : table.entries)
      if (e.KeyID == key && e.ChordADisplay[0]) chords = true;
    if (!chords) table.translate_entry(key, 0, "Text");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  dll_control_s* record = support::app();
  record->menu = &menu();
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s", folder().c_str());
  std::snprintf(record->app_path, sizeof record->app_path, "%s", folder().c_str());
  switch (data[0] % 3) {
    case 0: {
      uint32_t types[6] = {};
      int result = quick_keys::translate_file_types(text.c_str(), types);
      if (result >= 0 && result != 0) __builtin_trap();
      break;
    }
    case 1: {
      strings = definitions;
      int id = FIRST_DEFAULT;
      size_t at = 0;
      while (at <= text.size() && id < FIRST_DEFAULT + 64) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        strings[id++] = text.substr(at, end - at);
        at = end + 1;
      }
      std::filesystem::remove(folder() + "Quorvane/Quick Keys/Fuzz View.xds");
      quick_keys table;
      std::snprintf(table.view_name, sizeof table.view_name, "%s", "Fuzz View");
      table.load_default_items(module, FIRST_DEFAULT);
      check(table);
      break;
    }
    default: {
      std::ofstream(folder() + "Quorvane/Quick Keys/Fuzz View.xds", std::ios::binary | std::ios::trunc) << text;
      quick_keys table;
      std::snprintf(table.view_name, sizeof table.view_name, "%s", "Fuzz View");
      table.load_custom_items();
      check(table);
      break;
    }
  }
  return 0;
}
