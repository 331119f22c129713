// The open-file cache: the process-wide table of downloaded copies of http
// and https addresses, each with the one read-only handle that every open of
// that address shares, its users counted, the copy deleted when unwanted.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/locks.h"
#include "Platform/win_types.h"

namespace file {

// Entry flag bits.
constexpr uint32_t ICM_IN_USE = 1;
constexpr uint32_t ICM_REMOVE_AT_RELEASE = 2;
constexpr uint32_t ICM_FLUSHED = 4;

// Creates the table; 0 also when it exists already.
int icm_init();
// Statistics of the table: entries used, slots allocated, text bytes used
// and free bytes. ERROR_CONDITION before the table exists.
int icm_get_stats(int* index_last, int* index_slots, int* pool_last, int* free_bytes);
// Adds an entry with one reference and flags `flags | ICM_IN_USE`.
int icm_add_entry(const char* source_name, const char* cache_name, HANDLE handle, uint32_t flags);
// Look-ups: the index, ERROR_EOD when nothing matches or there is no
// table, ERROR_CONDITION when a name is missing from the pool.
int icm_find_file(const char* source_name, int* index = nullptr);
int icm_find_handle(HANDLE handle, int* index = nullptr);
// The entry's local copy or address into `name` (4096 bytes); the index.
int icm_handle_to_cache_name(HANDLE handle, char* name);
int icm_handle_to_source_name(HANDLE handle, char* name);
// The entry's handle, INVALID_HANDLE_VALUE on a bad index.
HANDLE icm_get_file_handle(int index);
int icm_increment(int index);
int icm_decrement(int index);
// Forgets one address (present users keep their handle) or all of them.
int icm_flush_file(const char* source_name);
int icm_flush();
// Removes an entry: closes its handle and deletes its copy.
int icm_delete_entry(int index);
// Removes everything (at unload); ERROR_EOD when there never was a table.
int icm_destroy();
// The table's lock, for a close that looks up and releases under one hold.
mutex* icm_get_lock();

// Reference count and flags of an entry, for diagnostics; false on a bad index.
bool icm_get_entry_state(int index, int* references, uint32_t* flags);

// ---- Opening and closing an address through the cache ----

// Downloads `url` into a new registered temporary file whose full name it
// writes to `name_out` (4096 bytes); no_cache keeps the response out of the
// internet cache. 0 or a code.
typedef int (*icm_downloader)(const char* url, char* name_out, int no_cache);
// Installs the download routine (null: the built-in one).
void icm_set_downloader(icm_downloader downloader);

// An http or https address opened for reading: the shared handle of its
// cached copy, moved to position 0, or a new download entered in the cache
// (with FO_NO_HTTP_CACHE, removed again when its last user lets go).
// INVALID_HANDLE_VALUE with the code in *result on failure.
HANDLE icm_open_url(const char* url, uint32_t flags, int* result = nullptr);
// Releases one user of a cached handle: the decrement's result, or
// ERROR_EOD when the cache does not hold the handle (the caller closes it).
int icm_release_handle(HANDLE handle);

}  // namespace file

namespace file {

// Unload: the open-file cache, then the temporary files still entered.
int release_file_tables();

}  // namespace file
