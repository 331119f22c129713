// Word tables of contents and indexes: the entries a TOC or INDEX field
// holds, paragraphs with tab runs and page references, rebuilt as a
// two-column table of entry and page number written straight to the output.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

bool hth_toc_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

constexpr uint32_t HTH_TOC_RIGHT = 0x38000002u;  // text-align "right"

struct hth_toc_entry_s {
  std::string text;
  std::string page;
  std::string target;
};

std::string hth_toc_trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  auto nbsp_at = [&](size_t at) {
    if (text.compare(at, 6, "&nbsp;") == 0) return static_cast<size_t>(6);
    if (text.compare(at, 6, "&#160;") == 0) return static_cast<size_t>(6);
    return text[at] == ' ' ? static_cast<size_t>(1) : static_cast<size_t>(0);
  };
  for (size_t n; begin < end && (n = nbsp_at(begin)) > 0;) begin += n;
  for (bool trimmed = true; trimmed && end > begin;) {
    trimmed = false;
    if (text[end - 1] == ' ') {
      --end;
      trimmed = true;
    } else if (end - begin >= 6 && (text.compare(end - 6, 6, "&nbsp;") == 0 || text.compare(end - 6, 6, "&#160;") == 0)) {
      end -= 6;
      trimmed = true;
    }
  }
  return text.substr(begin, end - begin);
}

}  // namespace

int html_to_html::parse_ms_toc_field(sgml_access* source, hth_ms_field_s* field, hth_block_profile_s* profile) {
  (void)profile;
  (void)field;
  return ms_field_contents_table(source, 0);
}

int html_to_html::parse_ms_index_field(sgml_access* source, hth_ms_field_s* field, const char* class_name) {
  (void)field;
  (void)class_name;
  return ms_field_contents_table(source, 1);
}

int html_to_html::ms_field_contents_table(sgml_access* source, int index) {
  // 2. The field's first comment names the table of contents or the index.
  const char* first = source->get_item_buffer();
  if (!first || std::strncmp(first, "<!--", 4) != 0) return ERROR_SYNTAX + 1;
  if (!std::strstr(first, "supportFields")) return ERROR_SYNTAX + 2;
  if (index ? !std::strstr(first, "INDEX") : !hth_contains_nc(first, "TOC")) return ERROR_SYNTAX + 2;
  // 4. The entries.
  std::vector<hth_toc_entry_s> entries;
  hth_toc_entry_s entry;
  int mode = 1;  // 1 entry text, 3 page text, 0 between entries
  bool space = false;
  int fields = 0, divisions = 0;
  bool finished = false;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  auto text_of = [&]() -> std::string& { return mode == 3 ? entry.page : entry.text; };
  auto flush = [&]() {
    entry.text = hth_toc_trim(entry.text);
    entry.page = hth_toc_trim(entry.page);
    if (!entry.text.empty() || !entry.page.empty()) entries.push_back(entry);
    entry = hth_toc_entry_s{};
    mode = 0;
  };
  const uint32_t t_p = hth_token(source, "P"), t_a = hth_token(source, "A"), t_span = hth_token(source, "SPAN");
  const uint32_t t_div = hth_token(source, "DIV"), t_table = hth_token(source, "TABLE");
  const uint32_t t_b = hth_token(source, "B"), t_i = hth_token(source, "I"), t_u = hth_token(source, "U");
  int result = 0;
  while (!finished) {
    const int read = source->parse.next_item(item, size);
    if (hth_toc_severe(read)) return read;
    if (read != 0) break;
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_SPACE) {
      space = true;
      continue;
    }
    if (type != SPI_TYPE_TAG) {
      if (std::strcmp(item, "##soft-page##") == 0) continue;
      if (mode == 0) continue;
      std::vector<char> text(std::strlen(item) * 8 + 16, 0);
      std::memcpy(text.data(), item, std::strlen(item) + 1);
      if (type == SPI_TYPE_TEXT) {
        if (status & HTH_STATUS_UTF8) process_utf_data(text.data(), 0, 1);
        else if (status & HTH_STATUS_MACINTOSH) process_mac_data(text.data());
        else process_ansi_data(text.data(), 0, 1);
      }
      std::string& target = text_of();
      const size_t limit = mode == 3 ? (index ? 64 : 2048) : 4096;
      if (space && !target.empty()) target += ' ';
      space = false;
      if (target.size() + std::strlen(text.data()) < limit) target += text.data();
      continue;
    }
    const uint32_t token = source->element.data.element;
    const uint32_t start = (token & 0x0FFFFFFFu) | 0x10000000u;
    const bool closing = sgml_element::is_close_tag(token);
    if (std::strncmp(item, "<!--", 4) == 0) {
      if (!std::strstr(item, "supportFields")) continue;
      if (!index && ms_field_is_mso_element(item, "field-begin")) ++fields;
      if (std::strstr(item, "PAGEREF")) mode = mode ? 3 : mode;
      if (ms_field_is_mso_element(item, "field-end")) {
        if (fields > 0) {
          --fields;
        } else {
          finished = true;
          // The end in a paragraph of its own: the rest of that paragraph goes with it.
          if (mode == 1 && hth_toc_trim(entry.text).empty() && hth_toc_trim(entry.page).empty()) {
            mode = 0;
            while (source->parse.next_item(item, size) == 0)
              if (source->parse.item_type == SPI_TYPE_TAG && source->element.data.element == ((t_p & 0x0FFFFFFFu) | 0x20000000u))
                break;
          }
        }
      }
      continue;
    }
    if (item[1] == '!' || item[1] == '?') continue;
    if (index && (start == t_table || start == t_div)) continue;
    if (start == t_table) break;
    if (start == t_div) {
      if (!closing) ++divisions;
      else if (divisions-- == 0) break;
      continue;
    }
    if (start == t_b || start == t_i || start == t_u) {
      if (mode != 0) text_of() += item;
      continue;
    }
    if (start == t_a && !closing) {
      char href[129] = {};
      const uint32_t attribute = hth_attribute_token(source->get_dtd(), "href");
      if (attribute && source->element.get_parameter(attribute, href, 128) >= 0 && href[0])
        entry.target = href[0] == '#' ? href + 1 : href;
      continue;
    }
    if (start == t_span && !closing) {
      if (hth_contains_nc(item, "mso-tab-count:")) {
        if (mode == 1) mode = 3;  // the page number follows the tab run
        const int skipped = skip_to_end_tag(source, token, nullptr);
        if (hth_toc_severe(skipped)) return skipped;
      }
      continue;
    }
    if (start == t_p && std::strstr(item, "o:p") == nullptr) {
      if (!closing) {
        mode = 1;
        entry = hth_toc_entry_s{};
        space = false;
      } else {
        flush();
      }
    }
  }
  if (mode != 0) flush();
  // 5.-6. The table.
  if (entries.empty()) return 0;
  xStringPool pool;
  html_code writer;
  writer.default_html_setup(&pool);
  writer.row_text_align = 0;
  writer.row_vertical_align = 0;
  result = writer.table_open(xString::PT_PERCENT | 10000u, 0, 0xFFFFFFFFu);
  for (size_t i = 0; result >= 0 && i < entries.size(); ++i) {
    hth_toc_entry_s& e = entries[i];
    if (!e.target.empty() && options.import_hyperlinks) {
      std::vector<char> name(e.target.size() + 2, 0);
      std::memcpy(name.data(), e.target.data(), e.target.size());
      correct_anchor_name(name.data());
      const std::string open = std::string("<A HREF=\"#") + name.data() + "\">";
      e.text = open + e.text + "</A>";
      if (!e.page.empty()) e.page = open + e.page + "</A>";
    }
    result = writer.table_row_open(0, nullptr, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
    writer.cell_text_align = 0;
    const uint32_t entry_width = xString::PT_PERCENT | (index ? 8000u : 9000u);
    const uint32_t page_width = xString::PT_PERCENT | (index ? 2000u : 1000u);
    if (result >= 0) result = writer.table_cell_write(e.text.c_str(), i == 0 ? entry_width : 0xFFFFFFFFu, 1, 0);
    writer.cell_text_align = HTH_TOC_RIGHT;
    if (result >= 0) result = writer.table_cell_write(e.page.c_str(), i == 0 ? page_width : 0xFFFFFFFFu, 1, 0);
    writer.cell_text_align = 0;
    if (result >= 0) result = writer.table_row_close();
  }
  if (result >= 0) result = writer.table_close();
  if (result < 0) return result;
  ++table_count;
  result = write_buffer(&pool, nullptr);
  return result < 0 ? (result | HTH_DESTINATION_ERROR) : 0;
}
