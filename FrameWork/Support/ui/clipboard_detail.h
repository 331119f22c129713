// The tables of the clipboard's formats, shared by the clipboard files.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/ui/clipboard.h"

namespace clipboard_detail {

struct registered_format {
  const char* name;         // registered with the system
  const char* code_name;    // "cf_control" ...
  const char* description;  // "Quorvane Application" ...
  int file_type;
  int step;  // reported when its registration fails
};
extern const registered_format registered_formats[25];

struct standard_format {
  unsigned code;
  const char* code_name;  // null: the generic "cf_%04X" form
  const char* description;
  int file_type;
};
extern const standard_format standard_formats[];
extern const int standard_format_count;

// The family's blocks as bytes. The readers take blocks of any origin: a
// missing NUL, wrong signature or short data part gives 0x80000002.
enum block_kind { BLOCK_CONTROL, BLOCK_EXCHANGE, BLOCK_DELAY };
std::string write_control_block(block_kind kind, const cb_control_s* record);
std::string write_delay_block(const cb_delaycon_s* record);
// `sizes`: the string buffers' sizes (null or 0: 1,048,575).
int read_control_block(block_kind kind, const char* data, uint64_t size, cb_control_s* record, const int32_t sizes[4]);
int read_delay_block(const char* data, uint64_t size, cb_delaycon_s* record);

// The restricted mode's gate for blocks placed without a redirect hook: true
// when the block was taken into the process's store (the marker's placement
// result in *placed).
bool restricted_divert(unsigned format, void* block, void** placed);

// Source detection helpers: the display-name joining rule, the index of an
// enumerated name (or ERROR_EOD), the OLE owner-link rule (0 when it does
// not decide) and the owning program's rule.
int cm_create_app_name(char* out, const char* name, const char* kind, const char* version);
int cm_get_format(const cb_enum_entry_s* entries, const char* name);
int source_by_owner_link(const cb_enum_entry_s* entries, const char* data, uint64_t size, char* name);
int source_by_program(const cb_enum_entry_s* entries, const char* path, char* name);

}  // namespace clipboard_detail
