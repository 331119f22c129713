// The five earlier generations kept beside a library's data file:
// "cikdata bin (00).bak" (the content just replaced) to "(04)" (the oldest).
#pragma once
#include <string>

namespace library_backups {

constexpr int GENERATIONS = 5;

// The name of generation `number` of the data file `path`.
std::string backup_name(const std::string& path, int number);

// Moves the generations one up (dropping the oldest and any stray (05)) by
// renames that never replace a file, then keeps `old_content` as (00),
// written through the safe save. False when (00) could not be written.
bool rotate(const std::string& path, const std::string& old_content);

}  // namespace library_backups
