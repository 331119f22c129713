// The regular file names of a folder, listed once and then kept up to date
// from the system's notices of names coming and going. A caller that asks
// about one folder again and again (a batch saving every file of a folder
// of thousands, each save choosing its backup's name) then pays for the
// changes since its last question, not for a reading of the whole folder.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Calls `visit` with each regular file of `folder` (a link counts as what it
// points at), in no particular order; false, with the last error set, when
// the folder cannot be listed. One folder is followed at a time, the last
// one asked about; where the system gives no notices (or lost some) the
// folder is listed again.
bool fs_watched_file_names(const char* folder, const std::function<void(const std::string& name)>& visit);
// As fs_watched_file_names for the names that begin with `start` only,
// found without a look at the others (in the order of their bytes).
bool fs_watched_file_names_starting(const char* folder, const std::string& start,
                                    const std::function<void(const std::string& name)>& visit);

}  // namespace platform
