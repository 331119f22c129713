// The temporary file manager: one process-wide table of the temporary files
// this process made, deleted at unload, plus the start-up sweep of leftovers
// and the two questions asked before a file is overwritten.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/locks.h"

namespace file {

// An owner identifier holds at most this many characters.
constexpr int TFM_OWNER_SIZE = 24;

// Creates the table; 0 also when it exists already.
int tfm_init();
// Statistics of the table: entries used, slots allocated, text bytes used
// and free bytes. ERROR_CONDITION before the table exists.
int tfm_get_stats(int* index_last, int* index_slots, int* pool_last, int* free_bytes);
// Enters a temporary file under its owner (null or "": "(default)"). 0,
// ERROR_PARAMETER for an owner of 24 characters or more, or a memory code.
int tfm_add_entry(const char* name, const char* owner_id);
// The index of the live entry whose name equals `name` exactly; ERROR_EOD
// when absent or without a table, ERROR_CONDITION when a name is lost.
int tfm_find_file(const char* name, int* index_out = nullptr);
// Frees an entry; the file itself stays as it is.
int tfm_delete_entry(int index);
// Deletes every file still entered and frees the table (at unload); 0, or
// ERROR_EOD when there never was a table.
int tfm_destroy();
// Deletes leftovers of processes no longer running (once, at start-up).
int tfm_cleanup();
// A layer above may keep some leftovers (the document layer's recovery
// journals and the side files they name, until the user recovers or
// declines them): the filter answers true to keep `name` and may add
// further full names to keep. Null removes it.
typedef bool (*tfm_keep_filter)(const char* name, std::vector<std::string>* also_keep);
void tfm_set_keep_filter(tfm_keep_filter filter);
// The owner identifier of a live entry into `owner` (TFM_OWNER_SIZE bytes).
int tfm_get_owner(int index, char* owner);
// The table's lock, for callers that look up and remove under one hold.
mutex* tfm_get_lock();

// Temporary names are "<tmp_base>-<process id>-<anything>" in the record's
// tmp_path (".tmp", or the extension the caller asked for), so the sweep can
// tell whose file a leftover is. The
// start of such a name for this process (tmp_path, tmp_base, "-", id, "-").
std::string tfm_name_stem();

// Asks whether the existing file `name` may be overwritten: 0 when there is
// nothing to overwrite, ERROR_FILE with the low error when it cannot be
// opened (in use), else the answer of the question (IDOK or IDCANCEL).
int query_overwrite(const char* name);
// Asks whether a read-only file is to be saved under another name.
int query_save_read_only(const char* name);

}  // namespace file
