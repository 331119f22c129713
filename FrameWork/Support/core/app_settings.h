// The settings registry: the process-wide table of settings objects, and the
// fan-outs that reset, distribute and collect all libraries' settings.
#pragma once

#include "FrameWork/Support/core/dll_settings.h"

namespace app_settings {

constexpr int SETTINGS_TABLE_SIZE = 128;

// Registration fills the first empty slot; ERROR_OVERFLOW when all are taken.
int register_dll(dll_settings* settings);
dll_settings* get_dll_settings_class(int slot);

// Fan-outs over all slots in order, skipping empty ones.
int settings_to_default();
int distribute_dll_settings(const char* text);
int distribute_dll_settings(xStringPool* pool);
int distribute_project_settings(xStringPool* pool);
int collect_dll_settings(xStringPool* pool);
int restore_project_settings();

// First-answer searches from slot 0 up to the first empty slot; ERROR_EOD
// when no object answers.
int set_environment_variable(const char* variable, const char* value);
int set_environment_variable(const char* variable, const char* group, const char* value);
int get_environment_variable(const char* variable, char* out, int size);
int get_environment_variable(const char* variable, const char* group, char* out, int size);

}  // namespace app_settings

namespace app_settings::detail {

// For the base library's tests: empty the table, or lay out gaps.
void clear_settings_table();
void put_settings(int slot, dll_settings* settings);

}  // namespace app_settings::detail
