// Message boxes and internal-error reports. Until the windowed subsystems
// exist, boxes go through the platform's headless sink (stderr and a
// counter); the signatures are the final ones.
#pragma once
#include <cstdarg>

#include "Platform/win_types.h"

namespace mb {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// A box with a text: type string ("S", "ID", ...), optional code label
// (shorter than 128 characters) and optional hint.
int ok(const char* text, const char* type = nullptr, const char* code_label = nullptr,
       const char* hint = nullptr);
// A box from a module's string table (null module: the base library's own),
// the entry used as a printf format for the arguments.
int ok(HINSTANCE module, int string_id, ...);

// Internal-error reports: the failing function ("class::method"), the step
// that failed and a code (-1 for none). Each returns 0.
int internal(const char* name, int step, int code);
int internal(const char* name, const char* parameter, int step, int code);
int internal(const char* name, const void* handle, int step, int code);

// Exhausted memory: 7057 names the table and code; 7058 is the plain form.
int memory(const char* name, int code);
int memory_user(const char* name, int code);

// Plain notices that never end the process.
void halt(const char* format, ...);
void printf(const char* format, ...);

}  // namespace mb
