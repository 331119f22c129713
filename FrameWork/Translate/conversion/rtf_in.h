// rtf_in: reads an RTF document into a text container: text runs with
// their character and paragraph properties, table positions, pictures and
// the document information.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/Translate/conversion/rtf_support.h"
#include "FrameWork/Translate/conversion/txc.h"

class iStream;
class progress;

struct rtf_in_level_s {
  int32_t table;
  int16_t cell;
  int32_t row;
  uint16_t flags;  // 0x1 row defined, first cell not started; 0x2 row defined; 0x8 last row; 0x10 in a table
};

struct rtf_in_context_s {
  txc_entry_s entry;
  int first_entry;
  uint32_t paragraph_flags;  // 0x10 the paragraph has an entry; 0x100 a table identifier was assigned
  int16_t level;
  rtf_in_level_s levels[1];
};

struct rtf_in_state_s {
  rtf_in_context_s* context;
  uint32_t changed;  // 0x1 character, 0x2 paragraph properties
  txc_char_props_s character;
  txc_para_props_s paragraph;
  int32_t font;  // the current font's number (-1 none)
};

struct rtf_in_column_s {
  int16_t table;
  int16_t row;
  int16_t cell;
  int32_t right;
  uint32_t width;
  uint32_t borders[4][2];
};

// The deepest group nesting kept; deeper groups are read as if flat.
constexpr int RTF_IN_GROUP_LIMIT = 4096;

class rtf_in {
 public:
  rtf_in();
  ~rtf_in();
  rtf_in(const rtf_in&) = delete;
  rtf_in& operator=(const rtf_in&) = delete;

  int stream_to_txc();

  iStream* input_stream = nullptr;
  txc* container = nullptr;
  progress* progress_window = nullptr;

 private:
  int flush_text(bool only_when_pending);
  int add_token_text();
  int add_character(uint32_t byte);
  int process_format();
  int process_table();
  int process_special();
  int process_picture();
  int process_destination();
  int group_close();
  rtf_in_state_s& state() { return states.back(); }
  rtf_in_level_s& level() { return context.levels[0]; }

  std::unique_ptr<rtf_support> reader;
  bool content_seen = false;
  std::vector<rtf_in_state_s> states;
  // Groups opened past the limit, not kept on the stack.
  int flat_groups = 0;
  rtf_in_context_s context{};
  int32_t table_counter = 0;
  std::vector<rtf_in_column_s> columns;
  rtf_in_column_s column{};
  char16_t high_surrogate = 0;
};
