// Durable saves: after renames inside a folder, the folder itself is put on
// the disk so that the new names survive a crash.
#pragma once

namespace platform {

// Flushes the folder that holds `name` (fsync of the directory); false with
// the last error set when the folder cannot be opened or flushed.
bool fs_flush_folder_of(const char* name);

}  // namespace platform
