// The frame library's start-up: the record it reads, its module instance
// (which carries its menu resources) and set_app_data.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/app_record.h"
#include "Platform/win_types.h"

namespace frame_module {

// The record handed to set_app_data; the base library's until then.
dll_control_s* app();
// The library's module instance; its menu resources are registered on
// first use.
HINSTANCE instance();
// Keeps the record frame::set_app_data accepted (null: the base library's).
void keep_record(dll_control_s* record);

// The application record's ribbon word: bit 0 makes a new view start in
// ribbon mode 1.
uint32_t ribbon_disable();
void set_ribbon_disable(uint32_t word);

}  // namespace frame_module
