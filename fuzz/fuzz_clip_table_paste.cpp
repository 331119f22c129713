// Copied tables pasted back: a table index of any records (offsets and
// lengths anywhere, rows and columns of any size, in any order) beside a
// CF_HTML block of any bytes, pasted as cells, rows, a column, a layout, a
// whole table or a block style into documents with regular, spanned,
// ragged and nested tables. No paste may crash, hang or read past the
// block; a record outside the block is refused.
//
// With bit 7 of byte 3 set, the rest is a document instead: a block style,
// table layout or table cell is copied from it at the caret and pasted
// into the chosen document the family's way.
//
// Input: byte 0 picks the paste and the document, bytes 1 and 2 the caret,
// byte 3 the record count (at most 15), then the records (20 bytes each),
// then the words C and D (one byte each); the rest is the CF_HTML block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

constexpr const char* TABLE_PAGES[] = {
    "<html><body>\r<p>before</p>\r<table>\r<tr><td>a</td><td>b</td><td>c</td></tr>\r"
    "<tr><td>d</td><td>e</td><td>f</td></tr>\r</table>\r<p>after</p>\r</body></html>",
    "<html><body>\r<table border=1>\r<tr><th colspan=2>h</th><td rowspan=3>r</td></tr>\r<tr><td>x</td></tr>\r"
    "<tr><td>y</td><td>z</td><td>w</td><td>extra</td></tr>\r</table>\r</body></html>",
    "<html><body>\r<table><tr><td><table><tr><td>in</td><td>ner</td></tr></table></td><td>o</td></tr>\r"
    "<tr><td>p</td><td>q</td></tr></table>\r<div>loose <b>text</b></div>\r</body></html>",
    "<html><body>\r<table><tr><td>open\r<tr><td>no ends\r</table>\rbare text\r</body></html>",
};
constexpr int TABLE_OPERATIONS[] = {CB_OP_TABLE_CELLS, CB_OP_TABLE_REGION, CB_OP_TABLE_ROWS, CB_OP_TABLE_COLUMNS,
                                    CB_OP_TABLE_LAYOUT, CB_OP_TABLE,       CB_OP_HTML_BLOCK_STYLE,
                                    CB_OP_SPREADSHEET_CELLS};
constexpr const char* START_TAGS[] = {"<table border=\"1\">", "", "<table", "<p>"};
constexpr const char* STRINGS_B[] = {"0x00000032,0x0000003C", "", "font-weight: bold", ",,,x"};

void paste_table_copy(uint8_t pick, int column, int line, const std::vector<cb_table_index_s>& index,
                      uint8_t word_c, uint8_t word_d, const std::string& block) {
  mapped_data document;
  edit_data_exchange exchange;
  uint64_t flags = 0;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", "/docs/page.htm");
  request.handle = INVALID_HANDLE_VALUE;
  if (document.map_string(TABLE_PAGES[pick & 3], &flags, &request) != 0) return;
  if (exchange.setup_from_mapped_data(&document) != 0) return;
  exchange.flags |= EDX_SILENT;
  exchange.select_mode = 0;
  exchange.caret_column = column;
  exchange.caret_line = line;
  {
    clipboard writer;
    if (writer.create_new(nullptr) != 0) return;
    writer.post(reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()),
                clipboard::registered_id(CBF_HTML));
    if (!index.empty())
      writer.post(reinterpret_cast<const unsigned char*>(index.data()),
                  static_cast<int>(index.size() * sizeof(cb_table_index_s)), clipboard::registered_id(CBF_DATA));
    cb_control_s control{};
    control.type = static_cast<uint8_t>(TABLE_OPERATIONS[(pick >> 2) & 7]);
    std::string a = START_TAGS[(pick >> 5) & 3], b = STRINGS_B[(pick >> 6) & 3];
    control.strings[0] = a.data();
    control.strings[1] = b.data();
    control.words[2] = word_c;
    control.words[3] = word_d;
    writer.post_control(&control);
    writer.close();
  }
  html_paste object;
  object.paste_qvx_dispatch(&exchange);
}

// A copy from any document, then the paste of what it posted.
void copy_and_paste_back(uint8_t pick, int column, int line, const std::string& source) {
  mapped_data document;
  edit_data_exchange exchange;
  uint64_t flags = 0;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", "/docs/source.htm");
  request.handle = INVALID_HANDLE_VALUE;
  if (document.map_string(source.c_str(), &flags, &request) != 0) return;
  if (exchange.setup_from_mapped_data(&document) != 0) return;
  exchange.flags |= EDX_SILENT;
  exchange.select_mode = 0;
  exchange.caret_column = column;
  exchange.caret_line = line;
  int copied = 0;
  {
    html_post copy;
    switch ((pick >> 2) % 3) {
      case 0:
        copied = copy.copy_style(&exchange);
        break;
      case 1:
        copied = copy.copy_layout(&exchange);
        break;
      default:
        copied = copy.copy_table_cell(&document, column, line, nullptr);
        break;
    }
  }
  if (copied < 0) return;
  mapped_data target;
  edit_data_exchange target_exchange;
  flags = 0;
  std::snprintf(request.file_name, sizeof request.file_name, "%s", "/docs/page.htm");
  if (target.map_string(TABLE_PAGES[pick & 3], &flags, &request) != 0) return;
  if (target_exchange.setup_from_mapped_data(&target) != 0) return;
  target_exchange.flags |= EDX_SILENT;
  target_exchange.select_mode = 0;
  target_exchange.caret_column = column;
  target_exchange.caret_line = line % 6;
  html_paste object;
  object.paste_qvx_dispatch(&target_exchange);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    clipboard::register_formats();
    return true;
  }();
  (void)quiet;
  if (size < 6) return 0;
  const int column = data[1] % 64, line = data[2] % 8;
  if (data[3] & 0x80) {
    copy_and_paste_back(data[0], column, line, std::string(reinterpret_cast<const char*>(data + 4), size - 4));
    return 0;
  }
  const size_t count = data[3] % 16;
  size_t at = 4;
  std::vector<cb_table_index_s> index;
  for (size_t n = 0; n < count && at + sizeof(cb_table_index_s) <= size; ++n, at += sizeof(cb_table_index_s)) {
    cb_table_index_s record;
    std::memcpy(&record, data + at, sizeof record);
    index.push_back(record);
  }
  if (at + 2 > size) return 0;
  const uint8_t word_c = data[at], word_d = data[at + 1];
  at += 2;
  const std::string block(reinterpret_cast<const char*>(data + at), size - at);
  paste_table_copy(data[0], column, line, index, word_c, word_d, block);
  return 0;
}
