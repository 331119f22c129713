// data_sheet XML export: one sheet as an `s` element with its information
// entries, used styles, columns and rows, in the layout the form prescribes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/data_sheet_exchange.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

namespace ds_xml {

// Builds the XML text of one sheet in a string and hands it to the request's file or pool.
// export_as_xml writes the start tag and information entries, then the styles, columns and rows,
// and drains the text after the styles, after the columns and at the end, or earlier to a spill
// file when the rows grow large. Positions are written relative to the exported range, so a part
// of a sheet reads back as a sheet starting at 0. Text content and attribute values pass through
// escape, and runs of alike empty cells are folded into one element with a repeat count.
int utf8_sequence(const unsigned char* at, const unsigned char* end);
void escape(std::string& out, const char* text, size_t length, bool attribute);


// The length of a whole UTF-8 form of a Unicode character at `at` that ends
// by `end`, or 0.
int utf8_sequence(const unsigned char* at, const unsigned char* end) {
  uint32_t code = 0;
  const int n = unicode::decode_utf_8_sequence(reinterpret_cast<const char*>(at), nullptr, &code);
  // Surrogates and codes above 0x10FFFF are turned down although they decode, and so is a sequence
  // that would run past `end`. The 0 makes escape fall back to a reference for the single byte.
  if (n <= 0 || end - at < n || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// Works byte by byte, except that a whole UTF-8 sequence is copied unchanged. The length governs
// the loop, so a zero byte inside the text becomes a reference instead of ending it.
void escape(std::string& out, const char* text, size_t length, bool attribute) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = at + length;
  char ref[16];
  while (at < end) {
    unsigned char c = *at;
    if (c >= 0x80) {
      int n = utf8_sequence(at, end);
      if (n > 0) {
        out.append(reinterpret_cast<const char*>(at), n);
        at += n;
        continue;
      }
      // A high byte that starts no valid sequence is written by its value, so 0xE9 alone becomes
      // &#233;, and the scan goes on at the next byte.
      std::snprintf(ref, sizeof(ref), "&#%d;", c);
      out += ref;
    } else if (c < 0x20) {
      // Control characters become references, a tab &#9; and a line feed &#10;, so the line breaks
      // of cell text stay apart from those of the layout.
      std::snprintf(ref, sizeof(ref), "&#%d;", c);
      out += ref;
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      // The quote below is replaced only in attribute values, which are delimited by it; in
      // element content it stays as it is.
      out += "&gt;";
    } else if (c == '"' && attribute) {
      out += "&quot;";
    } else {
      out.push_back(static_cast<char>(c));
    }
    ++at;
  }
}

}  // namespace ds_xml

namespace {

using ds_xml::escape;

// Collects the output in `out` until export_write_out or export_spill empties it. `line_end` has
// no default and must be set before the first brk().
struct xml_writer {
  std::string out;
  const char* line_end;

  void brk() { out += line_end; }
  void indent(int n) { out.append(n, ' '); }
  void attribute(const char* name, const char* value) {
    out.push_back(' ');
    out += name;
    out += "=\"";
    escape(out, value, std::strlen(value), true);
    out.push_back('"');
  }
  void attribute_dec(const char* name, long long value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%lld", value);
    attribute(name, text);
  }
  void attribute_hex(const char* name, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%x", value);
    attribute(name, text);
  }
  // Starts with the line break, so the cursor is left behind the closing tag and the caller breaks
  // the line before whatever follows.
  void entry(const char* key, const char* value) {
    brk();
    indent(6);
    out += "<e";
    attribute("n", key);
    out.push_back('>');
    escape(out, value, std::strlen(value), false);
    out += "</e>";
  }
};

// The order is relied on by index: 0 to 5 match the texts array in export_as_xml, and 6 to 9 its
// four caller data words.
const char* const information_keys[] = {"_name", "_description", "_comment", "_tip", "_refid", "_display",
                                        "_cdw1",  "_cdw2",        "_cdw3",    "_cdw4", "_userdata"};

// Decides whether a cell without text gets an element. Spans and control data do not count here,
// so they are written along with a cell that qualifies by another field.
bool cell_worth_writing(const ds_cell_s& c) {
  return c.text != nullptr || c.attributes != nullptr || c.flags != 0 || c.text_width != 0 || c.text_height != 0 ||
         c.style_index != 0;
}

// Compares what a repeated element states once for the whole run. The flags are compared in full,
// so a difference in the bits above 0xFFFF, which are not written, also ends a run.
bool same_shape(const ds_cell_s& a, const ds_cell_s& b) {
  return a.flags == b.flags && a.span_across == b.span_across && a.span_down == b.span_down &&
         a.text_width == b.text_width && a.text_height == b.text_height && a.style_index == b.style_index &&
         a.control_data == b.control_data;
}

bool empty_text(const char* t) { return t == nullptr || *t == 0; }

}  // namespace

// Counts the cells right of the given one that can share its element, not including that cell. The
// caller must have established that the first cell has nothing to write as text, as only the
// followers are tested for it.
int data_sheet::export_find_common_cells(int row, int column) const {
  if (!is_in_sheet_scope(row, column)) return ERROR_RANGE;
  ds_cell_s first;
  if (is_null_position(row, column) || get_cell_record(row, column, &first) != 0) return 0;
  int count = 0;
  for (int c = column + 1; c < column_count; ++c) {
    ds_cell_s next;
    // A null position or an unreadable record ends the run, because a repeat count can only
    // describe adjacent columns without a gap.
    if (is_null_position(row, c) || get_cell_record(row, c, &next) != 0) break;
    // A follower that is not worth writing also ends the run: on its own it would get no element,
    // so the repeat must not create one.
    if (!empty_text(next.text) || !empty_text(next.attributes) || !cell_worth_writing(next) ||
        !same_shape(first, next))
      break;
    ++count;
  }
  return count;
}

int data_sheet::export_sheet_flush(ds_export_s* request, xStringPool* work) {
  int size = work->get_pool_size();
  if (size <= 0) return 0;
  // The text is copied out before the reset, so the request's own pool may receive it afterwards.
  std::string text(work->get_string_pointer(0), size);
  work->reset();
  return export_write_out(request, text);
}

int data_sheet::export_sheet_tag(xString::sgml_writer_s* writer, xStringPool* pool, int flags) {
  return xString::sgml_write_tag(writer, pool, static_cast<unsigned long>(static_cast<uint32_t>(flags)));
}

int data_sheet::export_sheet_entry(xString::sgml_writer_s* writer, xStringPool* pool, const char* key,
                                   const char* value, int indentation) {
  xString::sgml_reset(writer, "e");
  int result = xString::sgml_add_attribute(writer, "n", key);
  if (result < 0) return result;
  if ((result = export_sheet_tag(writer, pool, 0x40000000 | (indentation & 0xFFF))) < 0) return result;
  std::string text;
  // A null value is written as an empty element body, so the entry still appears with its key.
  escape(text, value != nullptr ? value : "", value != nullptr ? std::strlen(value) : 0, false);
  text += "</e>";
  return pool->append_string(text.c_str(), static_cast<int>(text.size()));
}

// Sends the text to the file if there is one, else to the pool, and empties `work` even when the
// write failed. Without a destination `work` is left alone and an error returned. Positive results
// are folded to 0, so callers test only for negative ones.
int data_sheet::export_write_out(ds_export_s* request, std::string& work) {
  if (work.empty()) return 0;
  int result = 0;
  if (request->file != nullptr) {
    result = request->file->write(work.data(), static_cast<int>(work.size()));
  } else if (request->pool != nullptr) {
    result = request->pool->append_string(work.data(), static_cast<int>(work.size()));
  } else {
    mb::internal("data_sheet::export_sheet_flush", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  work.clear();
  return result < 0 ? result : 0;
}

int data_sheet::export_as_xml(ds_export_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  // An end of 0 stands for the sheet's full extent. The resolved value is stored back, so the
  // caller's request is changed by the call. A sheet with no rows or columns then fails the range
  // test below.
  if (request->end_row == 0) request->end_row = row_count;
  if (request->end_column == 0) request->end_column = column_count;
  int first_row = request->first_row, first_column = request->first_column;
  int end_row = request->end_row, end_column = request->end_column;
  if (first_row < 0 || first_column < 0 || first_row >= end_row || first_column >= end_column ||
      end_row > row_count || end_column > column_count)
    return ERROR_RANGE;
  xml_writer w;
  // The line ending follows the pool's setting; a request without a pool gets the single carriage
  // return.
  bool crlf = request->pool != nullptr && request->pool->get_new_lines_flag() != 0;
  w.line_end = crlf ? "\r\n" : "\r";
  int result = 0;

  // The sheet's start tag and its information entries.
  const ds_sheet_information_s* info = static_cast<const ds_sheet_information_s*>(sheet_information);
  w.indent(2);
  w.out += "<s";
  if (sheet_number != -1) w.attribute_dec("p", sheet_number);
  w.attribute_dec("cols", end_column - first_column);
  w.attribute_dec("rows", end_row - first_row);
  w.attribute_dec("size", pool.is_allocated() ? pool.used() : 0);
  // The name in the information record wins over sheet_name, which is used when there is no record
  // or its name is empty.
  const char* name = info != nullptr && info->name[0] ? info->name : sheet_name;
  if (name[0] != 0) w.attribute("name", name);
  if (sheet_flags != 0) w.attribute_hex("f", sheet_flags);
  if (version_text[0] != 0) w.attribute("version", version_text);
  w.out.push_back('>');
  w.brk();
  w.indent(4);
  w.out += "<i>";
  if (info != nullptr) {
    const char* texts[] = {info->name, info->description, info->comment, info->tip, info->ref_id, info->display};
    for (int k = 0; k < 6; ++k)
      if (texts[k][0] != 0) w.entry(information_keys[k], texts[k]);
    const uint32_t words[] = {info->caller_data_1, info->caller_data_2, info->caller_data_3, info->caller_data_4};
    for (int k = 0; k < 4; ++k) {
      if (words[k] == 0) continue;
      char hex[16];
      // Eight hex digits, so 255 is written as 000000FF; the reader takes these entries as hex.
      // Zero words are left out, and zero is what a cleared record holds anyway.
      std::snprintf(hex, sizeof(hex), "%08X", words[k]);
      w.entry(information_keys[6 + k], hex);
    }
    if (info->user_data[0] != 0) w.entry("_userdata", info->user_data);
  } else if (sheet_name[0] != 0) {
    w.entry("_name", sheet_name);
  } else {
    char generated[32];
    // The generated name is used only when there is neither an information record nor a sheet
    // name.
    std::snprintf(generated, sizeof(generated), "Sheet %d", sheet_number);
    w.entry("_name", generated);
  }
  w.brk();
  w.indent(6);
  w.out += "</i>";
  w.brk();

  // Used styles.
  if ((request->flags & DS_EXPORT_NO_STYLES) == 0 && !styles.empty()) {
    // The use table must be built before the loop, since is_style_referenced is asked for each
    // style. Skipped styles keep their number unused, because each entry states its own index.
    style_create_use_table();
    w.indent(4);
    w.out += "<sd>";
    w.brk();
    std::string text(4096, 0);
    for (int s = 0; s < static_cast<int>(styles.size()); ++s) {
      if (is_style_referenced(s) == 0) continue;
      w.indent(6);
      w.out += "<e";
      w.attribute_hex("sx", static_cast<uint32_t>(s));
      if (styles[s].style_name[0] != 0) w.attribute("n", styles[s].style_name);
      // The buffer is refilled with zeros for each style, so c_str() stops at the end of this
      // style's text and nothing of a longer earlier one shows through.
      text.assign(1048576, 0);
      style_to_string(static_cast<const ds_style_info_s*>(&styles[s]), text.data(), 0);
      w.attribute("s", text.c_str());
      w.out += "/>";
      w.brk();
    }
    w.indent(6);
    w.out += "</sd>";
    w.brk();
    if ((result = export_write_out(request, w.out)) < 0) return result;
  }

  // Columns.
  if ((request->flags & DS_EXPORT_NO_COLUMNS) == 0 && column_array_on) {
    w.indent(4);
    w.out += "<l>";
    w.brk();
    // Entries carry no position: the reader numbers them from 0 in order, so the first exported
    // column becomes column 0, in step with the relative cell positions.
    for (int c = first_column; c < end_column && c < static_cast<int>(columns.size()); ++c) {
      const ds_column_s& column = columns[c];
      w.indent(6);
      w.out += "<e";
      // One byte longer than the field and zeroed, so a name that fills the field without a
      // terminator still ends.
      char column_name[sizeof(column.name) + 1] = {};
      std::memcpy(column_name, column.name, sizeof(column.name));
      if (column_name[0] != 0) w.attribute("n", column_name);
      w.attribute_hex("f", column.flags);
      // At most one width is written. The plain width is the fallback for a column without a
      // width_spec.
      if (column.width_spec != 0)
        w.attribute_hex("sw", column.width_spec);
      else if (column.width != 0)
        w.attribute_dec("cw", column.width);
      w.out += "/>";
      w.brk();
    }
    w.indent(6);
    w.out += "</l>";
    w.brk();
    if ((result = export_write_out(request, w.out)) < 0) return result;
  }

  // Rows.
  for (int r = first_row; r < end_row; ++r) {
    // Reports once per 4096 rows. The count lives in the request and is not reset here, so it can
    // run on over several exports against one total.
    if (request->progress_window != nullptr && request->progress_count % 4096 == 0 && request->progress_total > 0) {
      ds_progress_s* p = request->progress_window;
      char message[64];
      std::snprintf(message, sizeof(message), "Row %d of %d", r + 1, row_count);
      // Widened to 64 bits because the count times 100 would pass the int range beyond about 21
      // million rows.
      if (p->update != nullptr) p->update(p->context, static_cast<int>(int64_t(request->progress_count) * 100 / request->progress_total));
      if (p->set_submessage != nullptr) p->set_submessage(p->context, message);
    }
    ++request->progress_count;
    // Past 8 MiB the finished rows move to the spill file. The test stands before a row is begun,
    // so a spill never splits an element written here.
    if (request->spill != 0 && w.out.size() > 0x800000) {
      if ((result = export_spill(request, w.out)) < 0) return result;
    }
    if (r != first_row) w.brk();
    w.indent(4);
    w.out += "<r";
    w.attribute_dec("p", r - first_row);
    if (const ds_row_s* row = (row_array_on && r < static_cast<int>(rows.size())) ? &rows[r] : nullptr) {
      if (row->flags != 0) w.attribute_hex("f", row->flags);
      if (row->height_spec != 0) w.attribute_hex("sh", row->height_spec);
      if (row->caller_data != 0) w.attribute_hex("c", row->caller_data);
    }
    w.out.push_back('>');
    for (int c = first_column; c < end_column; ++c) {
      if (is_null_position(r, c)) continue;
      ds_cell_s cell;
      if ((result = get_cell_record(r, c, &cell)) < 0) return result;
      if (cell.text == nullptr && !cell_worth_writing(cell)) continue;
      const char* text = cell.text != nullptr ? cell.text : "";
      const char* attributes = cell.attributes;
      if (is_attribute_empty(attributes)) attributes = nullptr;
      // A non-cell keeps its flags, style and spans but loses text and attributes, as it does on
      // import.
      if (cell.flags & DS_CF_NON_CELL) text = "", attributes = nullptr;
      int repeat = 0;
      if (*text == 0 && attributes == nullptr) {
        repeat = export_find_common_cells(r, c);
        if (repeat < 0) return repeat;
        // The count runs to the sheet's edge and is cut to the exported range: at column 3 with
        // end column 6 at most 2 followers remain.
        repeat = std::min(repeat, end_column - 1 - c);
      }
      w.brk();
      w.indent(6);
      w.out += "<c";
      w.attribute_dec("p", c - first_column);
      if (repeat > 0) w.attribute_dec("r", repeat);
      // Only the low 16 bits are stored in the form; the reader masks the same way and sets its
      // own dirty bit.
      if ((cell.flags & 0xFFFF) != 0) w.attribute_hex("f", cell.flags & 0xFFFF);
      if (cell.control_data != 0) w.attribute_hex("d", cell.control_data);
      // Spans are cut at the range's edge: a span of 5 at column 8 with end column 10 is written
      // as 1.
      int across = std::min<int>(cell.span_across, end_column - 1 - c);
      int down = std::min<int>(cell.span_down, end_row - 1 - r);
      if (across > 0) w.attribute_dec("cs", across);
      if (down > 0) w.attribute_dec("rs", down);
      if (cell.style_index != 0) w.attribute_hex("sx", cell.style_index);
      w.out.push_back('>');
      escape(w.out, text, std::strlen(text), false);
      if (attributes != nullptr) {
        w.out += "<a>";
        escape(w.out, attributes, std::strlen(attributes), false);
        w.out += "</a>";
      }
      w.out += "</c>";
      // Skips the folded cells: column 2 with a repeat of 3 covers 2 to 5, and after the loop's
      // own step the next column is 6.
      c += repeat;
    }
    w.out += "</r>";
  }
  if (ds_progress_s* p = request->progress_window) {
    if (p->update != nullptr) p->update(p->context, 100);
    if (p->set_submessage != nullptr) p->set_submessage(p->context, "");
  }
  w.brk();
  w.indent(3);
  w.out += "</s>";
  w.brk();
  return export_write_out(request, w.out);
}

int data_sheet::export_spill(ds_export_s* request, std::string& work) {
  // Without a spill file the text stays in `work` and keeps growing until the final write.
  if (request->spill_file == nullptr) return 0;
  int result = 0;
  // The pool holds earlier output, so it goes out first to keep the order. It is reset even if
  // that write fails, and `work` is then still unwritten.
  if (request->pool != nullptr && request->pool->get_pool_size() > 0) {
    result = request->spill_file->write(request->pool->get_string_pointer(0),
                                        request->pool->get_pool_size());
    request->pool->reset();
    if (result < 0) return result;
  }
  result = request->spill_file->write(work.data(), static_cast<int>(work.size()));
  work.clear();
  return result < 0 ? result : 0;
}
