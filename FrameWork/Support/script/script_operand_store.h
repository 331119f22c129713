// Reading and writing a variable's value for the evaluator: the one place
// where operands and assignments reach the variable store.
#pragma once
#include <cstdint>

class variable_pool;
struct vp_subscript_s;

namespace script_operand_store {

int read(variable_pool* pool, int index, vp_subscript_s* subscript, int64_t* value);
int read(variable_pool* pool, int index, vp_subscript_s* subscript, double* value);
int read(variable_pool* pool, int index, vp_subscript_s* subscript, const char** text, int* length);
int read(variable_pool* pool, int index, vp_subscript_s* subscript, const char16_t** text, int* length);
int read(variable_pool* pool, int index, vp_subscript_s* subscript, void** value);
// Writes: 0, 16 when an integer was fitted to the variable's width, 1 when
// a text was cut, or an error.
int write(variable_pool* pool, int index, vp_subscript_s* subscript, int64_t value);
int write(variable_pool* pool, int index, vp_subscript_s* subscript, double value);
int write(variable_pool* pool, int index, vp_subscript_s* subscript, const char* text, int length);
int write(variable_pool* pool, int index, vp_subscript_s* subscript, const char16_t* text, int length);
int write(variable_pool* pool, int index, vp_subscript_s* subscript, void* value, int not_owned);

}  // namespace script_operand_store
