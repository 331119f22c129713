// Crunched scripts: the request and option records of script crunching, the
// layout of a crunched script file and the stream cipher that hides it.
#pragma once
#include <cstddef>
#include <cstdint>

class log;
class xStringPool;

// A crunch request; the caller owns it and, with SL_CRUNCH_WANT_LOG, the log.
struct sl_crunch_s {
  xStringPool* source;
  xStringPool* output;
  const char* file_name;
  const void* signing_data;
  class log* error_log;  // out
  uint32_t flags;
};

constexpr uint32_t SL_CRUNCH_WANT_LOG = 0x1;
constexpr uint32_t SL_CRUNCH_SIGN = 0x2;
constexpr uint32_t SL_CRUNCH_ENCRYPT = 0x4;

// File errors of the two-path crunch name the side that failed.
constexpr int SL_CRUNCH_SOURCE_FLAG = 0x100000;
constexpr int SL_CRUNCH_DESTINATION_FLAG = 0x200000;

// The crunch options of the IDE's dialog.
struct sl_cc_options_s {
  char source[4096];
  char destination[4096];
  int32_t sign;
  int32_t encrypt;
};

// The debug options that steer how script runs report.
struct sl_options_s {
  int32_t display_log_only_on_errors;
  int32_t show_default_log;
  int32_t execution_trace_log;
  int32_t loaded;
};

// ---- Crunched script file ----
constexpr int SL_CRUNCH_MARKER_LENGTH = 16;
constexpr char SL_CRUNCH_MARKER[] = "//\x02" "Cadrel~~EFX/\r";
constexpr int SL_CRUNCH_HEADER_SIZE = 52;
constexpr uint32_t SL_CRUNCH_VERSION = 0x00010000;
constexpr int SL_CRUNCH_AT_VERSION = 20;
constexpr int SL_CRUNCH_AT_PLAIN_LENGTH = 24;
constexpr int SL_CRUNCH_AT_DATA_LENGTH = 28;
constexpr int SL_CRUNCH_AT_DATA_OFFSET = 32;
constexpr int SL_CRUNCH_KEY_SIZE = 16;

// True when the bytes begin with the marker and the zero byte after it.
bool sl_is_crunched(const void* data, size_t size);

// The cipher key: the setting "Cipher Key" (32 hexadecimal digits) of the
// section "Script Crunching" in "Cadrel Settings.ini", else the built-in key.
void sl_crunch_key(unsigned char key[SL_CRUNCH_KEY_SIZE]);

// Packs plain text into a crunched file image in out (emptied first): 0, or
// ERROR_SOFT ORed with the zlib error's magnitude, or a pool error.
int sl_crunch_pack(const char* plain, int length, xStringPool* out);
// Unpacks a crunched file image into out (emptied first): 0, or ERROR_SOFT
// ORed with the zlib error's magnitude for a damaged image.
int sl_crunch_unpack(const char* data, int size, xStringPool* out);
