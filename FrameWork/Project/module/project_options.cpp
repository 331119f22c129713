// The project module's settings object: the ten "Project Options" keys as
// parameter text, the two option pages, the first-run page, and the
// application's environment-variable requests answered with the project
// variables.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "FrameWork/Project/interface/project_variables.h"
#include "FrameWork/Project/module/project_module.h"
#include "FrameWork/Project/module/project_pages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// The keys in the order they are matched and written. An integer key
// names its field; a text key names its buffer and size.
struct options_key_s {
  const char* key;
  int kind;  // 0 proof low, 1 proof high, 2 integer field, 3 text field
  // Set for kind 2 only. As a pointer to member it fits any project_dll_options object, so the
  // table can stay constant.
  int32_t project_dll_options::tools_fields_s::*number;
  // A function and not a pointer to member, because the buffers differ in length and
  // template_folder lies outside tools.
  char* (*text)(project_dll_options* options);
  // The whole buffer with its ending zero, as options_copy expects it.
  int size;
};

char* options_path(project_dll_options* o) { return o->tools.default_project_path; }
char* options_number_format(project_dll_options* o) { return o->tools.number_format; }
char* options_date_format(project_dll_options* o) { return o->tools.date_format; }
char* options_default_name(project_dll_options* o) { return o->tools.default_name; }
char* options_default_folder(project_dll_options* o) { return o->tools.default_folder; }
char* options_template_folder(project_dll_options* o) { return o->template_folder; }

using fields = project_dll_options::tools_fields_s;
constexpr int OPTIONS_PATH = project_dll_options::PATH_SIZE;
constexpr int OPTIONS_PATTERN = project_dll_options::PATTERN_SIZE;
// A kind 2 row must name its field and a kind 3 row its buffer and size: options_take and
// get_parameters use them without a null test.
const options_key_s options_keys[] = {
    {"Proof Options", 0, nullptr, nullptr, 0},
    {"Proof Extended Options", 1, nullptr, nullptr, 0},
    {"Default Project Path", 3, nullptr, options_path, OPTIONS_PATH},
    {"Tools Number Format", 3, nullptr, options_number_format, OPTIONS_PATTERN},
    {"Tools Date Format", 3, nullptr, options_date_format, OPTIONS_PATTERN},
    {"Tools Default Name", 3, nullptr, options_default_name, OPTIONS_PATTERN},
    {"Tools Default Folder", 3, nullptr, options_default_folder, OPTIONS_PATTERN},
    {"Tools Flags", 2, &fields::flags, nullptr, 0},
    {"Tools Project Number", 2, &fields::project_number, nullptr, 0},
    {"Template Folder", 3, nullptr, options_template_folder, OPTIONS_PATH},
};

char options_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool options_same_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (options_lower(*a) != options_lower(*b)) return false;
  // Equal only when both texts ended together: "Tools" against "Tools Flags" leaves the loop at
  // the zero and the space, and gives false.
  return *a == *b;
}

// Read as 64 bits and then narrowed, so 4294967295 keeps its 32 bits and becomes -1. Text without
// a leading number gives 0.
int32_t options_decimal(const char* text) { return static_cast<int32_t>(std::strtoll(text, nullptr, 10)); }

// Text that is too long is cut and still ended by a zero: a 32-byte pattern buffer keeps 31
// characters.
void options_copy(char* out, int size, const char* text) { std::snprintf(out, static_cast<size_t>(size), "%s", text); }

void options_take(project_dll_options* options, const options_key_s& key, const char* value) {
  const uint64_t proof = project::proof_options();
  // Unsigned before it is widened to 64 bits; a negative number would otherwise fill the high half
  // with sign bits.
  const auto number = static_cast<uint32_t>(options_decimal(value));
  switch (key.kind) {
    // Each proof key replaces its own half and keeps the other, so the two may come in either
    // order. A 1 under "Proof Extended Options" sets 0x100000000.
    case 0: project::set_proof_options((proof & 0xFFFFFFFF00000000ull) | number); break;
    case 1: project::set_proof_options((proof & 0xFFFFFFFFull) | (static_cast<uint64_t>(number) << 32)); break;
    case 2: options->tools.*key.number = options_decimal(value); break;
    default: options_copy(key.text(options), key.size, value); break;
  }
}

void options_release_page(dialog_page* page) { delete page; }

}  // namespace

int project_dll_options::set_defaults() {
  project::set_proof_options(0);
  // Clears every field first; default_project_path gets no text below and so stays empty.
  tools = tools_fields_s{};
  options_copy(tools.number_format, PATTERN_SIZE, "<05>");
  options_copy(tools.date_format, PATTERN_SIZE, "2YMD");
  options_copy(tools.default_name, PATTERN_SIZE, ":N:");
  options_copy(tools.default_folder, PATTERN_SIZE, ":P:");
  // 0x10001 is mode 1, the local numbering, with FLAGS_TRUNCATE_CLIENT.
  tools.flags = static_cast<int32_t>(FLAGS_DEFAULT);
  tools.project_number = 0;
  options_copy(template_folder, PATH_SIZE, (support::program_folder() + "Templates/Project Wizard/").c_str());
  return 0;
}

// Changes only the keys that the text names; the others keep their present values. Without the
// section the code of find_section is returned and nothing has changed.
int project_dll_options::set_parameters(const char* text) {
  xStringPool pool("Project Settings");
  if (text != nullptr) pool.append_string(text);
  ini reader;
  const int found = reader.find_section(&pool, "Project Options");
  if (found < 0) return found;
  std::string key(256, '\0');
  std::string value(8192, '\0');
  for (;;) {
    const int read = reader.get_next_entry(&pool, key.data(), static_cast<int>(key.size()), value.data(),
                                           static_cast<int>(value.size()));
    // An overflow does not end the loop: the entry is still matched with what the buffers hold,
    // and the entries after it are read. Any other negative result ends it.
    if (read < 0 && read != ERROR_OVERFLOW) break;
    for (const options_key_s& entry : options_keys) {
      // c_str() because the strings keep their full buffer length; the text ends at its first
      // zero. A key that matches no row is skipped, and for a repeated key the last value stands.
      if (!options_same_no_case(key.c_str(), entry.key)) continue;
      options_take(this, entry, value.c_str());
      break;
    }
  }
  return 0;
}

int project_dll_options::get_parameters(xStringPool* pool) {
  if (pool == nullptr) return ERROR_PARAMETER;
  // A pool already in use is left as it is, and that counts as success.
  if (pool->item_is_initialized()) return 0;
  ini writer;
  int result = writer.put_section(pool, "Project Options");
  const uint64_t proof = project::proof_options();
  for (const options_key_s& entry : options_keys) {
    // Tested before each entry, so a failed section or entry stops the writing; the last entry's
    // result is tested after the loop.
    if (result < 0) return result;
    switch (entry.kind) {
      case 0: result = writer.put_entry(pool, entry.key, static_cast<int>(proof & 0xFFFFFFFFu)); break;
      case 1: result = writer.put_entry(pool, entry.key, static_cast<int>(proof >> 32)); break;
      case 2: result = writer.put_entry(pool, entry.key, static_cast<int>(tools.*entry.number)); break;
      default: result = writer.put_entry(pool, entry.key, static_cast<const char*>(entry.text(this))); break;
    }
  }
  return result < 0 ? result : 0;
}

void* project_dll_options::get_query_page(int index, uint32_t flags, int) {
  if (flags & 1) return nullptr;
  if (index == 0) return new (std::nothrow) pvd_options_page();
  // The page gets a copy of tools, so its edits reach the settings only through its wrapup.
  if (index == 1) return new (std::nothrow) pvt_options_page(tools, options_release_page);
  return nullptr;
}

int project_dll_options::set_environment_variable(const char* variable, const char* value) {
  return project::set_environment_variable(variable, value, 0);
}

int project_dll_options::get_environment_variable(const char* variable, char* out, int size) {
  return project::get_environment_variable(variable, out, size, 0);
}

int project_dll_options::get_first_run_page(int index, frw_ent_s* entry) {
  // There is one page, at index 0; any other index ends the list.
  if (index != 0 || entry == nullptr) return ERROR_EOD;
  auto* page = new (std::nothrow) pvd_frw_p1();
  // Tested before the entry is touched, so a failed allocation leaves it unchanged.
  if (page == nullptr) return ERROR_MEMORY;
  entry->page = page;
  options_copy(entry->name, sizeof entry->name, "Project Defaults");
  entry->mode = -1;
  return 0;
}
