// The zlib library behind the system's result codes: one-shot buffer forms,
// file-to-file forms over open handles, and a streaming protocol over a
// caller-owned control record.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

// The streaming control, zeroed by the caller before the first call. The
// first six fields mirror the library's stream record.
struct zlib_ctrl_s {
  unsigned char* next_in;
  uint32_t avail_in;
  uint32_t total_in;
  unsigned char* next_out;
  uint32_t avail_out;
  uint32_t total_out;
  int32_t level;  // -1 (6) or 0 to 9, read by start_compress
  void* stream;   // the library's record, owned until cleanup_control
  uint32_t flags;
};

// What the buffer forms answer for corrupt data.
constexpr int ZLIB_DATA_DAMAGED = int(0x80000003u);

constexpr uint32_t ZLIB_CTRL_INFLATE = 1;
constexpr uint32_t ZLIB_CTRL_DEFLATE = 2;

class zlib {
 public:
  // Buffer forms: a negative library status s comes back as 0x80000000 | -s
  // (0x80000002 a bad level, 0x80000003 corrupt data, 0x80000005 a
  // destination too small, whose size then holds the bytes produced).
  static int compress(void* destination, int* destination_size, const void* source, int source_size, int level);
  static int uncompress(void* destination, int* destination_size, const void* source, int source_size);
  // The most that compressing source_size bytes in one call can produce.
  static int64_t compress_bound(int source_size);

  // File forms, from the input's current position (compression) or from its
  // start (decompression, which reads gzip files by their signature and
  // every member of them). Not negative on success.
  static int compress(HANDLE input, HANDLE output, int level);
  static int uncompress(HANDLE input, HANDLE output);
  // Open errors come back ORed with 0x100000, create errors with 0x200000.
  static int uncompress(const char* input_name, const char* output_name);

  // Streaming forms: ERROR_SYNTAX for any failure of the library, the
  // control's six mirrored fields then left as they were.
  static int start_compress(zlib_ctrl_s* control);
  static int compress_chunk(zlib_ctrl_s* control);
  static int compress_remainder(zlib_ctrl_s* control);
  static int finish_compress(zlib_ctrl_s* control);
  static int start_uncompress(zlib_ctrl_s* control);
  static int start_uncompress_noheader(zlib_ctrl_s* control, const void* data, uint32_t length);
  // 0 progress, 1 end of stream, 2 a preset dictionary is needed.
  static int uncompress_chunk(zlib_ctrl_s* control);
  static int uncompress_remainder(zlib_ctrl_s* control);
  static int finish_uncompress(zlib_ctrl_s* control);
  static int cleanup_control(zlib_ctrl_s* control);

  static int load() { return 0; }
  static int free() { return 0; }
};
