// Name tables of the diagnostic dumps (window messages, metafile records and
// the GDI constants they carry), kept apart from the dump logic.
#pragma once
#include <cstdint>

namespace diagnostic_tables {

struct code_name {
  uint32_t code;
  const char* name;
};

// The name of a window message by number, or null; and how many have one.
const char* window_message_text(uint32_t code);
int window_message_count();

constexpr int METAFILE_RECORD_TYPES = 122;
extern const char* const metafile_records[METAFILE_RECORD_TYPES];

// Each ended by a null name.
extern const code_name map_modes[], background_modes[], fill_modes[], mix_modes[], stretch_modes[],
    region_modes[], brush_styles[], flood_modes[], icm_modes[], layouts[], raster_operations[];

// The name of `code` in a null-ended table, or null.
const char* find_name(const code_name* table, uint32_t code);

}  // namespace diagnostic_tables
