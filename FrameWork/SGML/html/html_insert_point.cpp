// Insert points and splice strings: scan to the caret, choose how many of
// the open elements an inserted block must close, and write the end tags
// that close them and the start tags that reopen them after the insertion.
#include <cstring>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/SGML/html/html_file_scan_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

using namespace hfs;

namespace {

constexpr int piece_size = HFS_SPLICE_TEXT_SIZE;

bool is_field_entry(const cfs_stack_s& e) { return (e.element_token & 0x000F0000u) != 0; }

// Whether the entry stays open for the mode; modes without a rule give -1.
int stays_open(const cfs_stack_s& e, int mode) {
  const uint32_t token = e.element_token;
  switch (mode) {
    case 0: return sgml_code::is_head_element(token) ? 1 : 0;
    case 1: return sgml_code::is_flow_container_element(token) || is_field_entry(e) ? 1 : 0;
    case 3: return sgml_code::is_head_element(token) || sgml_code::is_table_element(token) ? 1 : 0;
    default: return -1;
  }
}

}  // namespace

int html_file_scan::find_insert_point(mapped_data* target, int x, int y, int mode) {
  close(0);
  if (const int rc = set_mapped_data(target); rc < 0) return rc;
  return find_insert_point(x, y, mode);
}

int html_file_scan::find_insert_point(int x, int y, int mode) {
  // 1: the end point; a refused one leaves the old end in place.
  set_end_point(x, y);
  // 2, 3.
  if (const int rc = scan_section(); rc < 0) return rc;
  insert_area = {x, y, x, y};
  insert_mode = mode;
  // 4, 5: the first entry from the top that stays open.
  const int rule = mode & 0xF;
  if (rule != 0 && rule != 1 && rule != 3) return 0;
  int level = 0;
  for (int i = stack_count() - 1; i >= 0; --i) {
    if (stays_open(*stack_entry(i), rule) == 1) {
      level = i + 1;
      break;
    }
  }
  splice_level = level;
  splice_state = 1;
  return 0;
}

// Appends within the splice text size; ERROR_OVERFLOW when it would not fit.
int html_file_scan::append_piece(char* text, const char* piece) {
  const size_t used = std::strlen(text), more = std::strlen(piece);
  if (used + more + 1 > static_cast<size_t>(piece_size)) return ERROR_OVERFLOW;
  std::memcpy(text + used, piece, more + 1);
  return 0;
}

int html_file_scan::field_end_marker(const cfs_stack_s* entry, char* out, int size) {
  field.reset((entry->element_token & 0x000FFFFFu) | SGML_FIELD_CLOSE);
  return field.field_to_string(out, size);
}

int html_file_scan::get_splice_strings(edit_area_s* area, char* close_text, char* reopen_text, uint32_t tag_flags) {
  if (!close_text || !reopen_text) return ERROR_PARAMETER;
  close_text[0] = reopen_text[0] = 0;
  if (area) *area = insert_area;
  if (splice_state != 1) return 0;
  const int count = stack_count();
  const int level = splice_level < 0 ? 0 : splice_level;
  if (level >= count) return 0;
  char piece[piece_size];
  // 2: the reopen text, bottom up.
  if (const int rc = append_piece(reopen_text, "\r"); rc < 0) return rc;
  for (int i = level; i < count; ++i) {
    const cfs_stack_s& e = *stack_entry(i);
    if (e.element_token == CFS_TEXT_TOKEN) continue;
    const uint32_t flags = tag_flags | (is_field_entry(e) ? HFS_TAG_RAW : 0);
    if (const int rc = stack_get_tag(i, piece, sizeof piece, flags); rc < 0) return rc;
    if (!piece[0]) continue;
    const uint32_t number = number_of(e.element_token);
    if (!is_field_entry(e) && (number == TABLE || number == TR)) {
      if (const int rc = append_piece(reopen_text, "\r"); rc < 0) return rc;
    } else if (!is_field_entry(e) && (number == TD || number == TH)) {
      char indent[16] = "\r";
      if (e.s_x >= 1 && e.s_x <= 9) std::memset(indent + 1, ' ', static_cast<size_t>(e.s_x));
      if (const int rc = append_piece(reopen_text, indent); rc < 0) return rc;
    }
    if (const int rc = append_piece(reopen_text, piece); rc < 0) return rc;
  }
  // Text runs alone reopen nothing.
  if (std::strcmp(reopen_text, "\r") == 0) reopen_text[0] = 0;
  // 3: the close text, top down.
  for (int i = count - 1; i >= level; --i) {
    const cfs_stack_s& e = *stack_entry(i);
    if (e.element_token == CFS_TEXT_TOKEN) continue;
    piece[0] = 0;
    int rc = 0;
    if (is_field_entry(e)) {
      rc = field_end_marker(&e, piece, sizeof piece);
    } else {
      access->element.reset(end_code(e.element_token));
      rc = access->element.element_to_string(piece, sizeof piece);
    }
    if (rc < 0) return rc;
    if (const int added = append_piece(close_text, piece); added < 0) return added;
  }
  // 4.
  if (close_text[0]) return append_piece(close_text, "\r\r");
  return 0;
}
