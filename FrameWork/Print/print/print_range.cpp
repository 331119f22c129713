// Page ranges: the range text's grammar ("1,3,5", "1-15 20-35", "10-") into
// a page list, and the page index that picks the module's pages to print by
// the options' range mode.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Turns range text into page records, and those into the selection that rendering walks.
// range_reader appends one record per page number; build_page_index numbers the module's pages,
// then replaces the requested records with the module's full ones. It leaves print_list pointing
// at the module's own list or at options.pages, and selected_pages hands out whichever it is.
// Parsing needs no module, so a page that does not exist is noticed only in build_page_index.
constexpr int RANGE_ERROR_SIZE = 256;
constexpr int MAX_PAGE_DIGITS = 4;

// Reads in a single pass: at_ only moves forward. The list and the error buffer belong to the
// caller; the buffer may be null, otherwise it must hold RANGE_ERROR_SIZE bytes.
class range_reader {
 public:
  range_reader(const char* text, mem_acd_s* pages, char* error) : at_(text), pages_(pages), error_(error) {}

  int run() {
    skip_blanks();
    if (!*at_) return 0;
    // The comma between items is optional, so the blank alone separates "1-15 20-35". After a
    // comma another item must follow: "1," fails in number().
    for (;;) {
      int result = item();
      if (result < 0) return result;
      skip_blanks();
      if (!*at_) return 0;
      if (*at_ == ',') {
        ++at_;
        skip_blanks();
      }
    }
  }

 private:
  void skip_blanks() {
    while (*at_ == ' ' || *at_ == '\t') ++at_;
  }

  // A failure with its text: the format with the detail, or the plain text.
  int fail(const char* format, const char* detail = nullptr) {
    if (error_) {
      if (detail) std::snprintf(error_, RANGE_ERROR_SIZE, format, detail);
      else std::snprintf(error_, RANGE_ERROR_SIZE, "%s", format);
    }
    return ERROR_EOD;
  }

  // A page number where one must stand.
  int number(uint32_t* value) {
    if (*at_ < '0' || *at_ > '9') return fail("page sequence required (%s)", at_);
    const char* start = at_;
    while (*at_ >= '0' && *at_ <= '9') ++at_;
    // Four digits keep the value at 9999 at most, so the sum below cannot overflow and a range
    // stays bounded. Leading zeros count: "00012" is refused.
    if (at_ - start > MAX_PAGE_DIGITS) {
      char digits[64];
      const size_t n = std::min<size_t>(size_t(at_ - start), sizeof digits - 1);
      std::memcpy(digits, start, n);
      digits[n] = 0;
      return fail("error in page specified (%s)", digits);
    }
    uint32_t v = 0;
    for (const char* p = start; p < at_; ++p) v = v * 10 + uint32_t(*p - '0');
    *value = v;
    return 0;
  }

  int add(uint32_t page_number, uint32_t flags) {
    print_page_s page{};
    page.page_number = page_number;
    page.flags = flags;
    return page_list::append(pages_, page);
  }

  int item() {
    uint32_t first = 0;
    int result = number(&first);
    if (result < 0) return result;
    if (first == 0) return fail("page 0 not allowed");
    skip_blanks();
    if (*at_ != '-') return add(first, 0);
    ++at_;
    skip_blanks();
    // For an open end only the start page is stored, with a flag, because the document's length is
    // not known here. This needs the end of the text, so a flagged record is the last one in the
    // list.
    if (!*at_) return add(first, PP_RANGE_TO_END);
    uint32_t last = 0;
    result = number(&last);
    if (result < 0) return result;
    if (last <= first) return fail("invalid range");
    for (uint32_t n = first; n <= last; ++n) {
      result = add(n, 0);
      if (result < 0) return result;
    }
    return 0;
  }

  const char* at_;
  mem_acd_s* pages_;
  char* error_;
};

}  // namespace

// Null or blank text succeeds with an empty list. After a failure the pages read before the error
// are still in the list.
int i_print::parse_page_range(const char* text, mem_acd_s* pages, char* error) {
  if (error) error[0] = 0;
  int result = page_list::clear(pages);
  if (result < 0) return result;
  if (!text) return 0;
  range_reader reader(text, pages, error);
  return reader.run();
}

print_page_s* i_print::selected_pages(int* count) { return page_list::pages(print_list, count); }

void i_print::use_pages(mem_acd_s* pages) { print_list = pages; }

int i_print::build_page_index(mem_acd_s* module_pages) {
  int module_count = 0;
  print_page_s* module = page_list::pages(module_pages, &module_count);
  // The index is copied along with a record, so a selected page still knows its place in the
  // module's list; render_page takes the job's page number from it.
  for (int i = 0; i < module_count; ++i) module[i].index = static_cast<uint32_t>(i);
  print_list = &options.pages;
  switch (options.range_mode) {
    case PO_RANGE_ALL:
      // Borrowed, not copied: module_pages must live as long as the selection is used.
      print_list = module_pages;
      return 0;
    case PO_RANGE_CURRENT: {
      int result = page_list::clear(&options.pages);
      if (result < 0) return result;
      for (int i = 0; i < module_count; ++i)
        if (module[i].flags & PP_CURRENT) return page_list::append(&options.pages, module[i]);
      mb::internal("i_print::build_page_index", 1, -1);
      return ERROR_FATAL;
    }
    case PO_RANGE_LIST: {
      int result = parse_page_range(options.range_text, &options.pages, nullptr);
      if (result < 0) return result;
      int requested = 0;
      print_page_s* wanted = page_list::pages(&options.pages, &requested);
      int found_at = -1;
      bool to_end = false;
      for (int r = 0; r < requested; ++r) {
        // Read before the record is overwritten below, which replaces its flags with the module's.
        to_end = (wanted[r].flags & PP_RANGE_TO_END) != 0;
        found_at = -1;
        for (int i = 0; i < module_count; ++i)
          if (module[i].page_number == wanted[r].page_number) {
            found_at = i;
            break;
          }
        if (found_at < 0) {
          mb::ok(print_strings::module(), print_strings::MSG_PAGE_NOT_IN_RANGE, int(wanted[r].page_number));
          page_list::clear(&options.pages);
          return ERROR_EOD;
        }
        wanted[r] = module[found_at];
      }
      // With pages 1 to 10 and "8-", the loop above ends with found_at 7, and this adds indexes 8
      // and 9.
      if (requested > 0 && to_end)
        for (int i = found_at + 1; i < module_count; ++i) {
          result = page_list::append(&options.pages, module[i]);
          if (result < 0) return result;
        }
      return 0;
    }
    default:
      // A mode without a case succeeds with an empty selection.
      return page_list::clear(&options.pages);
  }
}
