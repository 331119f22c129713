// The settings table and the operations over it. Filled at start-up and used
// on the user-interface thread, like the module table, so it has no lock.
#include "FrameWork/Support/core/app_settings.h"

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

// The base settings object takes part in nothing.
int dll_settings::set_defaults() { return 0; }
int dll_settings::set_parameters(const char*) { return 0; }
int dll_settings::set_project_parameters(xStringPool*) { return ERROR_EOD; }
int dll_settings::get_parameters(xStringPool*) { return 0; }
void* dll_settings::get_query_page(int, uint32_t, int) { return nullptr; }
int dll_settings::restore_project_settings() { return 0; }
int dll_settings::set_environment_variable(const char*, const char*, const char*) { return ERROR_EOD; }
int dll_settings::set_environment_variable(const char*, const char*) { return ERROR_EOD; }
int dll_settings::get_environment_variable(const char*, const char*, char*, int) { return ERROR_EOD; }
int dll_settings::get_environment_variable(const char*, char*, int) { return ERROR_EOD; }
int dll_settings::get_first_run_page(int, frw_ent_s*) { return ERROR_EOD; }

namespace app_settings {

namespace {

dll_settings* settings_table[SETTINGS_TABLE_SIZE];

constexpr int DEFAULT_READ_SIZE = 1024;

// The first answer of zero or more from slot 0 up to the first empty slot.
template <typename Ask>
int first_answer(Ask ask) {
  for (dll_settings* settings : settings_table) {
    if (settings == nullptr) break;
    int result = ask(settings);
    if (result >= 0) return result;
  }
  return ERROR_EOD;
}

}  // namespace

int register_dll(dll_settings* settings) {
  if (settings == nullptr) return ERROR_PARAMETER;
  for (dll_settings*& slot : settings_table) {
    if (slot == nullptr) {
      slot = settings;
      return 0;
    }
  }
  return ERROR_OVERFLOW;
}

dll_settings* get_dll_settings_class(int slot) {
  if (slot < 0 || slot >= SETTINGS_TABLE_SIZE) return nullptr;
  return settings_table[slot];
}

int settings_to_default() {
  for (dll_settings* settings : settings_table)
    if (settings) settings->set_defaults();
  return 0;
}

int distribute_dll_settings(const char* text) {
  for (dll_settings* settings : settings_table) {
    if (!settings) continue;
    // A library that cannot take its settings does not stop the others;
    // only a severe error does.
    int result = settings->set_parameters(text);
    if (IsSevere(result)) return result;
  }
  return 0;
}

int distribute_dll_settings(xStringPool* pool) {
  if (!xStringPool::is_valid_class(pool) || pool->get_pool_size() <= 0)
    return ERROR_EOD;
  const char* text = pool->get_string_pointer(0);
  if (!text) return ERROR_FATAL;
  return distribute_dll_settings(text);
}

int distribute_project_settings(xStringPool* pool) {
  int answered = 0;
  for (dll_settings* settings : settings_table) {
    if (!settings) continue;
    int result = settings->set_project_parameters(pool);
    if (IsSevere(result)) return result;
    if (result >= 0) answered = 1;
  }
  return answered;
}

int collect_dll_settings(xStringPool* pool) {
  for (dll_settings* settings : settings_table) {
    if (!settings) continue;
    int result = settings->get_parameters(pool);
    if (result < 0) return result;
  }
  return 0;
}

int restore_project_settings() {
  for (dll_settings* settings : settings_table) {
    if (!settings) continue;
    int result = settings->restore_project_settings();
    if (result < 0) return result;
  }
  return 0;
}

int set_environment_variable(const char* variable, const char* value) {
  return first_answer([&](dll_settings* s) { return s->set_environment_variable(variable, value); });
}

int set_environment_variable(const char* variable, const char* group, const char* value) {
  return first_answer([&](dll_settings* s) {
    return group ? s->set_environment_variable(variable, group, value) : s->set_environment_variable(variable, value);
  });
}

int get_environment_variable(const char* variable, char* out, int size) {
  return get_environment_variable(variable, nullptr, out, size);
}

int get_environment_variable(const char* variable, const char* group, char* out, int size) {
  if (out == nullptr || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = DEFAULT_READ_SIZE;
  out[0] = 0;
  return first_answer([&](dll_settings* s) {
    return group ? s->get_environment_variable(variable, group, out, size)
                 : s->get_environment_variable(variable, out, size);
  });
}

}  // namespace app_settings

namespace app_settings::detail {

void clear_settings_table() {
  for (dll_settings*& slot : settings_table) slot = nullptr;
}

void put_settings(int slot, dll_settings* settings) {
  if (slot >= 0 && slot < SETTINGS_TABLE_SIZE) settings_table[slot] = settings;
}

}  // namespace app_settings::detail
