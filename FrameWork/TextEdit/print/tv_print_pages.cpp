// Page tables of text documents: text pages of plain ANSI text (EDGAR
// tables, revision marks, page tags, form feeds) and code pages of every
// other type, whose long lines are wrapped at the page width or cut.
#include <vector>

#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_print_options.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "FrameWork/TextEdit/print/tv_print_detail.h"

namespace {

constexpr char16_t FORM_FEED = 0x0C;

// The page being built: its entry, its digest and the height used so far.
struct tvp_page_builder {
  print_page_s entry{};
  md5_context_s digest{};
  int first_line = 0, first_column = 0;
  int64_t used = 0;
  int made = 0;

  void start(uint32_t number, int line, int column, uint32_t state) {
    entry = print_page_s{};
    entry.page_number = number;
    first_line = line;
    first_column = column;
    tv_page_entry::set_state(&entry, state);
    used = 0;
    md5::init_code(&digest);
  }
  void add_text(const std::u16string& text) { md5::update_code(&digest, text.data(), text.size() * sizeof(char16_t)); }
  // The last entry, which ends at the line count: a page that would hold
  // only that empty end line is not made after other pages.
  int finish_document(mem_acd_s* pages, int count) {
    if (made > 0 && first_line >= count) return 0;
    return finish(pages, count, 0);
  }
  // Stores the entry as ending on `last_line` at `end_column`.
  int finish(mem_acd_s* pages, int last_line, int end_column) {
    ++made;
    tv_page_entry::set(&entry, first_line, last_line, first_column, end_column);
    uint8_t sum[16];
    md5::finish_code(&digest, sum);
    tv_page_entry::set_digest(&entry, sum);
    return page_list::append(pages, entry);
  }
};

const tv_print_option_s& tvp_text_options() {
  return tv_option_sets::settings().print_options[tv_print_options::TEXT_PAGES];
}
const tv_print_option_s& tvp_code_options() {
  return tv_option_sets::settings().print_options[tv_print_options::CODE_PAGES];
}

}  // namespace

namespace tv_print_detail {

int read_expanded_line(mapped_data* document, int line, std::u16string* text) {
  text->clear();
  int size = 0;
  int result = document->get_native_data_size(line, &size, nullptr);
  if (result < 0) return result;
  std::vector<char16_t> raw(static_cast<size_t>(size) + 2);
  int length = 0;
  result = document->read_line(line, raw.data(), &length);
  if (result < 0) return result;
  if (length > size) length = size;
  const int tab = document->tab_size > 0 ? static_cast<int>(document->tab_size) : 8;
  text->reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    if (raw[static_cast<size_t>(i)] != u'\t') {
      text->push_back(raw[static_cast<size_t>(i)]);
      continue;
    }
    const size_t stop = (text->size() / static_cast<size_t>(tab) + 1) * static_cast<size_t>(tab);
    text->append(stop - text->size(), u' ');
  }
  return 0;
}

}  // namespace tv_print_detail

int tv_print::text_index_pages() {
  if (document == nullptr) return ERROR_PARAMETER;
  // 1.
  int result = text_create_fonts();
  if (result < 0) return result;
  result = page_list::clear(&pages);
  if (result < 0) return result;
  const tv_print_option_s& options = tvp_text_options();
  const bool edgar = tv_print_options::edgar_tags(options) != 0;
  const bool revisions = tv_print_options::revision_mode(options) != 0;
  const bool page_tags = edgar && tv_print_options::eject_on_page_tag(options) != 0;
  const bool break_before = tv_print_options::break_before_page_tag(options) != 0;
  tvp_page_builder page;
  page.start(1, 0, 0, 0);
  uint32_t in_table = 0, in_revision = 0;
  std::u16string text;
  const int count = document->get_total_lines();
  for (int line = 0; line < count; ++line) {
    // 2.
    result = tv_print_detail::read_expanded_line(document, line, &text);
    if (result < 0) return result;
    append_to_ucm(text.data(), static_cast<int>(text.size()));
    if (line == caret_line) page.entry.flags |= PP_CURRENT;
    const int length = static_cast<int>(text.size());
    // 3.
    if (edgar) {
      if (text_tag_test(text.data(), length, "TABLE") == 0) in_table = TVP_IN_TABLE;
      if (text_tag_test(text.data(), length, "/TABLE") == 0) in_table = 0;
    }
    if (revisions) {
      if (text_tag_test(text.data(), length, "R") == 0) in_revision = TVP_IN_REVISION;
      if (text_tag_test(text.data(), length, "/R") == 0) in_revision = 0;
    }
    const int line_height = in_table ? table_height : text_height;
    // 4. and 5.
    bool ends_page = false;
    if (page_tags && text_tag_test(text.data(), length, "PAGE") == 0) {
      // Before the tag the page ends on the line before, unless the tag is
      // the page's first line (no empty page is made).
      if (break_before && line > page.first_line) {
        if (line == caret_line) page.entry.flags &= ~PP_CURRENT;
        result = page.finish(&pages, line - 1, 0);
        if (result < 0) return result;
        page.start(page.entry.page_number + 1, line, 0, in_table | in_revision);
        if (line == caret_line) page.entry.flags |= PP_CURRENT;
        page.add_text(text);
        page.used += line_height;
        continue;
      }
      ends_page = !break_before;
    } else {
      ends_page = (length > 0 && text[0] == FORM_FEED) || page.used > height;
    }
    page.add_text(text);
    if (!ends_page) {
      page.used += line_height;
      continue;
    }
    result = page.finish(&pages, line, 0);
    if (result < 0) return result;
    page.start(page.entry.page_number + 1, line + 1, 0, in_table | in_revision);
  }
  // 6.
  return page.finish_document(&pages, count);
}

int tv_print::code_index_pages() {
  if (document == nullptr) return ERROR_PARAMETER;
  // 1.
  int result = code_create_fonts();
  if (result < 0) return result;
  print_height = height - text_height;
  result = page_list::clear(&pages);
  if (result < 0) return result;
  const tv_print_option_s& options = tvp_code_options();
  const bool wrap = tv_print_options::wrap_long_lines(options) != 0;
  const int columns = text_width > 0 ? width / text_width : 0;
  tvp_page_builder page;
  page.start(1, 0, 0, 0);
  std::u16string text;
  const int count = document->get_total_lines();
  for (int line = 0; line < count; ++line) {
    // 2.
    result = tv_print_detail::read_expanded_line(document, line, &text);
    if (result < 0) return result;
    append_to_ucm(text.data(), static_cast<int>(text.size()));
    if (line == caret_line) page.entry.flags |= PP_CURRENT;
    const int length = static_cast<int>(text.size());
    // 3. and 4. An empty line is one empty row. A page's digest takes the
    // line once however many of its rows the page holds: taken per row, a
    // line of a million characters would be hashed ten thousand times.
    int start = 0;
    bool digested = false;
    do {
      const int end = tv_print_detail::row_end(start, length, columns, wrap);
      if (!digested) page.add_text(text);
      digested = true;
      const bool form_feed = start < length && text[static_cast<size_t>(start)] == FORM_FEED;
      if (form_feed || page.used > print_height) {
        result = page.finish(&pages, line, end);
        if (result < 0) return result;
        if (end >= length) {
          page.start(page.entry.page_number + 1, line + 1, 0, 0);
        } else {
          page.start(page.entry.page_number + 1, line, end, 0);
          digested = false;
        }
      } else {
        page.used += text_height;
      }
      start = end;
    } while (start < length);
  }
  return page.finish_document(&pages, count);
}
