// ZIP archives on disk: an indexer that walks an archive's records and
// extracts stored or deflated entries into memory blocks (checking each
// entry's CRC-32 and size), and a writer that collects files from disk into
// a new archive of stored or deflated entries with a central directory.
// No encryption, no ZIP64, no comments.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

// The deflate stream and buffers one archive's entries share.
struct pk_zip_writer_s;
// The window of the archive that indexing reads its records through.
struct pk_zip_reader_s;

class progress;

struct pk_zip_entry_s {
  char* name;           // entry name (reader) or source path (writer); valid after normalize_pointers
  int32_t name_offset;  // in `names`
  FILETIME modified;    // UTC (reader)
  uint32_t method;      // 0 stored, 8 deflated; PK_ZIP_SKIP leaves the entry out when writing
  int32_t folder_offset;  // folder inside the archive (writer), 0 for none
  uint32_t compressed_size;
  uint32_t uncompressed_size;
  uint64_t offset;  // reader: the data's start; writer: the local header's
  uint32_t crc32;
  uint32_t flags;  // the general-purpose flags of the local header (reader)
};

constexpr uint32_t PK_ZIP_SKIP = 0x10000000;
// Indexing refuses an entry whose name climbs out of the folder it is
// extracted to (a leading '/' or '\', a drive letter, a ".." step).
constexpr int PK_ZIP_CLIMBING_NAME = 6;

class pk_zip {
 public:
  static constexpr int NAME_SIZE = 4096;
  static constexpr int ERROR_TEXT_SIZE = 512;
  // A claimed size above this many times the compressed size is refused
  // before anything is allocated (deflate expands at most about 1,032:1).
  static constexpr uint64_t MAX_EXPANSION = 1032;
  // The largest entry extracted into memory: the setting "Extract Size
  // Limit" (bytes) of [Application Control], 1 GB when it is not set; an
  // entry above it is refused with ERROR_OVERFLOW before any allocation.
  static constexpr uint64_t DEFAULT_EXTRACT_LIMIT = uint64_t(1) << 30;
  static uint64_t extract_size_limit();
  // A byte count of [Application Control] named `key`, or `fallback`.
  static uint64_t limit_setting(const char* key, uint64_t fallback);

  pk_zip();
  ~pk_zip();
  pk_zip(const pk_zip&) = delete;
  pk_zip& operator=(const pk_zip&) = delete;

  // Reading.
  int index_file(const char* archive_name);
  int index_file(HANDLE handle);
  int find_entry(const char* name);
  int extract_file(int index, mem_acd_s* destination);
  int close_index();
  int entry_count() const { return entries.used; }
  pk_zip_entry_s* entry(int index);

  // Writing.
  int add_file(const char* source_path, const char* folder, int compress, int defer);
  int add_file_wrapup();
  int write_zip(const char* output_name);
  int write_zip(HANDLE output);

  int normalize_pointers();
  int dump_list();

  // Told about each entry while writing, when set (the window layer fills
  // the hook; nothing is shown without it).
  static int (*progress_hook)(progress* window, int percent, const char* file);

  char archive_name[NAME_SIZE];
  HANDLE handle;
  char base_folder[NAME_SIZE];
  mem_acd_s entries;
  xStringPool names;
  // The extraction size limit, read from the settings once per index (0:
  // not read yet), so a folder's thousands of entries read it once.
  uint64_t entry_size_limit = 0;
  // Where the names stood, and how many entries there were, when every
  // entry's pointer was last set.
  const char* pointed_names = nullptr;
  int pointed_entries = 0;
  int64_t last_header_offset;
  char last_error[ERROR_TEXT_SIZE];
  progress* progress_window;
  uint32_t owner_mark;

 private:
  int prepare_table();
  int add_entry(pk_zip_entry_s** added);
  int store_name(const char* text, int length, int32_t* offset);
  int fail_index(int reason, int64_t position);
  int index_local_header(pk_zip_reader_s* input, uint64_t archive_size, uint64_t* position);
  int find_descriptor(HANDLE input, uint64_t archive_size, uint64_t start, bool wide, uint64_t* distance,
                      bool* found);
  int extract_file_deflate(const unsigned char* data, uint32_t length, mem_acd_s* destination, uint32_t expected);
  int write_entry(pk_zip_writer_s* writer, pk_zip_entry_s* e, const char* source,
                  const char* stored_name, uint16_t date_word, uint16_t time_word);
  int write_encoded_file(pk_zip_writer_s* writer, const char* source, uint32_t method,
                         uint32_t* compressed, uint32_t* crc, uint32_t* plain);
};
