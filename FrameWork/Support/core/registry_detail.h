// The registry library's own table of root key names (not for callers).
#pragma once
#include "Platform/registry_store.h"

namespace registry::detail {

struct root_name {
  const char* name;
  HKEY key;
};

extern const root_name root_names[];
extern const int root_name_count;

}  // namespace registry::detail
