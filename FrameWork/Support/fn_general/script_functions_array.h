// Shared steps of the script functions on arrays and variables: reading an
// array argument, the plain-array test and the key-name failure.
#pragma once
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

namespace sl_array_functions {

constexpr int KEY_SYNTAX = static_cast<int>(0x84000000u);

// An array argument named without subscripts at slot *n: its pool and entry,
// the cursor advanced; null with the parameter error in *error otherwise.
variable_pool* array_parameter(script* s, sp_call_s* call, int* n, int* entry, int* error);
// 1 for an entry of the plain array class; otherwise the last error becomes
// the not-dimensional code with the variable's name, and 0.
int is_plain_array(script* s, variable_pool* pool, int entry);
// An optional int axis (default given): 0, or the parameter error.
int optional_axis(script* s, sp_call_s* call, int* n, int* axis);
// Product of every axis's size (allocated) or depth (used).
int64_t axes_product(variable_pool* pool, int entry, bool used);
// Splits a key-name list and adds each name to the axis: the count added,
// or the stop code ORed with that count.
int add_key_names(script* s, variable_pool* pool, int entry, int axis, const char* text);

}  // namespace sl_array_functions
