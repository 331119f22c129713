// The library's compiled-in resources that the resource compiler does not
// make: the embedded scripts, kept as HTML resources (library-internal).
#pragma once

namespace support {
struct resource_entry_s;
}

namespace edgar_resources {

// The resource of that type and name, or null (the module's reader).
const support::resource_entry_s* find(const char* type, const char* name);

}  // namespace edgar_resources
