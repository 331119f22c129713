// Case change of the text edit window: the string form the EDGAR library
// also calls, and the conversion of a linear, box or multiple selection in
// place, one transaction per command. The case rules are the string
// library's (xString::case_change); this file maps the window's mode word
// onto them and walks the selection.
#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// The string library's mode word for the window's: the conversion in the
// low four bits, markup awareness moved from 0x10000 to its own flag.
uint32_t string_mode(int mode) {
  uint32_t out = static_cast<uint32_t>(mode) & CASE_CHANGE_MODE_MASK;
  if (static_cast<uint32_t>(mode) & EDITING_CASE_MARKUP) out |= CASE_CHANGE_SGML;
  return out;
}

// The work buffers of a selection of `size` bytes: 4096 bytes each up to
// 4085 bytes, else the size plus 15.
size_t work_size(int size) { return size <= 4085 ? 4096 : static_cast<size_t>(size) + 15; }

}  // namespace

int editing::case_change(const char* text, char* out, int mode) {
  const int conversion = mode & static_cast<int>(CASE_CHANGE_MODE_MASK);
  if (conversion < 2 || conversion > 6 || (mode & ~(static_cast<int>(CASE_CHANGE_MODE_MASK) | EDITING_CASE_MARKUP))) {
    mb::internal("editing::case_change", 1, -1);
    return ERROR_PARAMETER | 3;
  }
  if (text == nullptr || out == nullptr) return ERROR_PARAMETER;
  return xString::case_change(text, out, string_mode(mode));
}

int editing::convert_area(int start_column, int start_line, int end_column, int end_line, int mode,
                          std::vector<char>* source, std::vector<char>* target) {
  md_segment_s segment{};
  segment.region = {start_column, start_line, end_column, end_line};
  segment.flags = MD_SEGMENT_CR;
  segment.text = source->data();
  segment.size = static_cast<int32_t>(source->size());
  if (const int rc = document->read_segment(&segment); rc < 0) return rc;
  if (const int rc = case_change(source->data(), target->data(), mode); rc < 0) return rc;
  md_segment_s written{};
  written.region = {start_column, start_line, end_column, end_line};
  written.text = target->data();
  return exchange->write_segment(&written);
}

int editing::case_change(edit_data_exchange* edx, int mode) {
  if (const int rc = setup_sgml_stuff(edx); rc < 0) return rc;
  const int kind = exchange->select_mode;
  if (exchange->select_count <= 0 || (kind != 1 && kind != 2 && kind != 3)) {
    if (!silent) mb::internal("editing::case_change", 1, -1);
    return ERROR_CONDITION;
  }
  // 1.
  const int size = exchange->get_select_byte_count();
  if (size < 0) return size;
  std::vector<char> source, target;
  try {
    source.assign(work_size(size), 0);
    target.assign(work_size(size), 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if (const int rc = exchange->transaction_open(1); rc < 0) return rc;
  const edx_select_s* entries = exchange->selection;
  if (kind == 1) {
    // 2.
    const edx_select_s& e = entries[0];
    if (const int rc = convert_area(e.start_column, e.start_line, e.end_column, e.end_line, mode, &source, &target);
        rc < 0)
      return abandon_transaction(rc);
  } else if (kind == 2) {
    // 3. Display columns to native positions, line by line.
    const edx_select_s box = entries[0];
    std::string line_text;
    for (int line = box.start_line; line <= box.end_line && line < document->get_total_lines(); ++line) {
      if (const int rc = read_document_line(line, &line_text); rc < 0) return abandon_transaction(rc);
      int first = 0, last = 0;
      if (document->realized_to_native_position(line, box.start_column, &first) < 0) continue;
      if (document->realized_to_native_position(line, box.end_column, &last) < 0) last = INT32_MAX;
      const int length = static_cast<int>(line_text.size());
      if (first >= length) continue;
      last = std::min(last, length);
      if (last <= first) continue;
      if (const int rc = convert_area(first, line, last, line, mode, &source, &target); rc < 0)
        return abandon_transaction(rc);
    }
  } else {
    // 4. Last entry first.
    for (int i = exchange->select_count - 1; i >= 0; --i) {
      const edx_select_s e = entries[i];
      if (const int rc = convert_area(e.start_column, e.start_line, e.end_column, e.end_line, mode, &source, &target);
          rc < 0)
        return abandon_transaction(rc);
    }
  }
  exchange->transaction_close();
  exchange->update_window_as_required(0);
  return 0;
}
