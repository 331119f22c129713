// Library-internal hooks of the time-zone override: where its zone name is
// read from, and a reset to the unread state for tests.
#pragma once

namespace date::detail {

// Writes the zone name the settings ask for (empty for none) into a buffer
// of `size` bytes.
using override_reader = void (*)(char* name, int size);

// The settings file's "Locale Override" / "Time Zone" value.
void read_override_from_settings(char* name, int size);

// Back to "Not Initialized", reading the name through `reader` next time
// (null: the settings file).
void reset_time_zone_override(override_reader reader);

}  // namespace date::detail
