// Compiled-in resources found by module, type and name, as the system's
// resource loader finds them in a module's image. The base library's own
// table is resource_table_data.cpp; other libraries register theirs.
#pragma once
#include "Platform/win_types.h"

namespace support {

// Resource types: the standard HTML type (23) in its "#n" form, and the
// named XML type.
constexpr const char* RESOURCE_TYPE_HTML = "#23";
constexpr const char* RESOURCE_TYPE_XML = "XML";

struct resource_entry_s {
  const char* type;
  const char* name;
  const char* data;  // size bytes, not necessarily ended by a NUL
  int size;
};

// A module's resource of that type and name, or null. Names and named types
// compare without case, as the system's look-up does.
typedef const resource_entry_s* (*resource_reader)(const char* type, const char* name);

// Registers the resources of a module (a null reader removes them); at most
// 32 modules. 0, or ERROR_OVERFLOW when the registry is full.
int register_resource_table(HINSTANCE module, resource_reader reader);
// The resource of a module: the base library's for a null module or its own
// handle; null when the module or the resource is unknown.
const resource_entry_s* find_resource(HINSTANCE module, const char* type, const char* name);
// Searches a table of count entries (used by the readers).
const resource_entry_s* find_resource_in(const resource_entry_s* table, int count, const char* type,
                                         const char* name);

}  // namespace support
