// The tags a parser read lately with what each read gave (element, slots,
// heap, flags, result bits), so that a tag met again byte for byte takes a
// copy of that read instead of being read again (sgml_parse_markup.cpp
// keeps and takes them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"

// What a tag's read did besides filling the record: which of the element's
// position and status fields it set (each only where it met an attribute
// of that kind), for a copy to set the same ones.
constexpr uint8_t TAG_READ_NAMED = 0x01;       // style_offset
constexpr uint8_t TAG_READ_VALUED = 0x02;      // style_column and style_line
constexpr uint8_t TAG_READ_STATUS = 0x04;      // element_status
constexpr uint8_t TAG_READ_TRANSLATED = 0x08;  // value_kept

// One tag read: its bytes (from "<" to ">", on one line) and what the read
// left. Positions that move with the tag are kept relative to where it
// began: the columns a read sets lie past the tag's "<" and name, and the
// others are 0; a slot whose column is neither is learnt from a second read
// of the same bytes elsewhere, and until then a copy is taken only where the
// kept read began.
struct sgml_parse::tag_copy_s {
  static constexpr size_t longest = 1024;
  uint32_t hash = 0;      // of the bytes up to the first ">"; 0 for none
  bool held = false;      // a read is kept (else the bytes were only seen)
  bool refused = false;   // a second read differed: these bytes are read each time
  bool columns_known = false;
  bool far = false;       // read from column 0xFFFF on, where every column set is held at 0xFFFF
  int start_x = 0;        // where the kept read began
  // The tag's bytes, then its slots, its heap and each slot's "moves", in
  // one block: a copy reads one place.
  std::vector<unsigned char> block;
  uint32_t text_size = 0, slot_count = 0, heap_size = 0;
  uint32_t result_bits = 0;
  int line_ends = 0;
  uint32_t element = 0, name_space = 0;
  uint16_t flags_before = 0, flags_after = 0;
  uint8_t marks = 0;
  int style_offset = 0;
  int style_column = 0;  // less the tag's start
  uint32_t element_status = 0;
  bool value_kept = false;
  int noted_position = -1;  // the CSS position the read left noted, -1 for none
  int start_y = 0;          // the line the kept read began on
  // The error entries the read added with their texts (each ended by its
  // NUL), and for each entry's six numbers (columns, lines, offset,
  // parameter) whether it moves with the tag's column (bit 2f) or line
  // (bit 2f+1). Which do is learnt as for the slots, from a read that began
  // in another column, and one on another line: until then a copy is taken
  // only in the kept read's column, or on its line.
  std::vector<sgml_error_s> errors;
  std::string error_texts;
  std::vector<uint16_t> error_moves;
  bool error_columns_known = true, error_lines_known = true;

  const char* text() const { return reinterpret_cast<const char*>(block.data()); }
  sgml_parameter_s* slots() { return reinterpret_cast<sgml_parameter_s*>(block.data() + text_size); }
  const sgml_parameter_s* slots() const {
    return reinterpret_cast<const sgml_parameter_s*>(block.data() + text_size);
  }
  const unsigned char* heap() const { return block.data() + text_size + sizeof(sgml_parameter_s) * slot_count; }
  // Per slot: its column moves with the tag.
  uint8_t* moves() { return block.data() + text_size + sizeof(sgml_parameter_s) * slot_count + heap_size; }
  const uint8_t* moves() const {
    return block.data() + text_size + sizeof(sgml_parameter_s) * slot_count + heap_size;
  }
  // The bytes, slots and heap of a read (no slot moving yet); false when
  // there is no memory for them.
  bool hold(const char* bytes, size_t n, const sgml_parameter_s* from, size_t count, const unsigned char* heap_from,
            size_t heap_n) {
    try {
      block.resize(n + sizeof(sgml_parameter_s) * count + heap_n + count);
    } catch (...) {
      return false;
    }
    text_size = static_cast<uint32_t>(n);
    slot_count = static_cast<uint32_t>(count);
    heap_size = static_cast<uint32_t>(heap_n);
    if (n) std::memcpy(block.data(), bytes, n);
    if (count) std::memcpy(slots(), from, sizeof(sgml_parameter_s) * count);
    if (heap_n) std::memcpy(block.data() + text_size + sizeof(sgml_parameter_s) * count, heap_from, heap_n);
    if (count) std::memset(moves(), 0, count);
    return true;
  }
};

// Everything besides its bytes that a tag's read depends on: the DTD (its
// object and change number, which moves with every change of its tables,
// flags, kind and checks), the bound element's settings and the parser's
// modes (with the list of plain elements still checked, by its change
// number). Any change and the kept reads are forgotten.
struct sgml_parse::tag_setting_s {
  const sgml_element* element = nullptr;
  const dtd* vocabulary = nullptr;
  uint64_t dtd_changes = 0;
  uint64_t element_words[4] = {};
  const dtd* lookup_dtd = nullptr;
  const char* style_line_prefix = nullptr;
  uint64_t parser_words = 0;
  uint64_t checked_plain_changes = 0;
};

// A parser that goes leaves its kept reads to the next parser made on its
// thread (one set waits): a command that reads each table or each part of a
// document with a parser of its own reads the same tags through the same
// vocabulary, and the setting check tells whether they still hold.
struct sgml_parse::tag_copies_s {
  static constexpr size_t places = 64;
  tag_setting_s setting;
  bool setting_held = false;
  tag_copy_s kept[places];

  void forget() {
    for (tag_copy_s& k : kept) {
      k.hash = 0;
      k.held = false;
      k.refused = false;
    }
  }
};
