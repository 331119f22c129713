// The compiled DTD file: fixed 120-byte record headers, each followed by its
// record's data (the file header, the raw block of the text members, one
// record per token list, the two maps, the token user data, an extension).
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct dtd_record_header_s {
  uint32_t magic;  // 0x99887766
  uint32_t size;   // 120
  char name[32];
  char version[4];  // "1.1" in the file header
  uint32_t zero_1;
  char tag[8];  // the caller's tag in the file header
  uint32_t type;
  uint32_t word_1;  // dtd_type, or the search depth
  uint32_t word_2;  // dtd_flags, or the sorted count
  uint32_t word_3;  // list flags
  uint8_t zero_2[8];
  uint32_t content_kind;
  uint8_t zero_3[20];
  uint64_t pool_address;  // the writer's address of the record's pool
  uint8_t zero_4[8];
};
#pragma pack(pop)
static_assert(sizeof(dtd_record_header_s) == 120);

constexpr uint32_t DTD_FILE_MAGIC = 0x99887766u;
constexpr uint32_t DTD_RECORD_FILE = 0xEE000000u;
constexpr uint32_t DTD_RECORD_TOKEN_LIST = 0xEE000002u;
constexpr uint32_t DTD_RECORD_EAM = 0xEE000004u;
constexpr uint32_t DTD_RECORD_ECM = 0xEE000006u;
constexpr uint32_t DTD_RECORD_TUD = 0xEE000008u;
constexpr uint32_t DTD_RECORD_EXTENSION = 0xEE00000Au;
constexpr int DTD_RAW_BLOCK_SIZE = 7120;
