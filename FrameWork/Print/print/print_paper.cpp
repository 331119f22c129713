// Page metrics from the paper table: the paper size of a job's options and
// the arithmetic of a page setup block, in twips.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/print_detail.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Reads a paper code's size text from the string table, turns it into twips and stores it, either
// in the job's own options or in a setup block passed in. get_page_size repairs a bad code to 1
// and goes on; get_page_setup leaves the code alone and returns an error, and it also works out
// the margins and the content area. Both swap width and height for orientation 2.
constexpr int MAX_TABLE_CODE = 100;

// Width and height of a table text ("2159 2794": the first number, and the
// number from the sixth character), in twips.
void paper_from_text(const char* text, int orientation, int32_t* width, int32_t* height) {
  const int w = std::atoi(text);
  // A text of five characters or fewer has no second number, so the height is 0. The leading zero
  // in "0984 2254" keeps the second number at offset 5.
  const int h = std::strlen(text) > 5 ? std::atoi(text + 5) : 0;
  *width = paper_tenths_to_twips(w);
  *height = paper_tenths_to_twips(h);
  if (orientation == 2) std::swap(*width, *height);
}

const char* table_text(int code) {
  const char* text = print_strings::text(print_strings::PAPER_SIZE_BASE + code);
  return text && text[0] ? text : nullptr;
}

using print_detail::twips_of;

}  // namespace

int i_print::get_page_size() {
  page_setup_s& setup = options.setup;
  // The range check is not enough by itself: code 0 passes it, but its size is empty, so
  // table_text gives null and the next check resets the code to 1.
  if (setup.paper_size > MAX_TABLE_CODE || setup.paper_size < 0) {
    mb::ok(print_strings::module(), print_strings::MSG_BAD_PAPER_SIZE);
    setup.paper_size = 1;
  }
  const char* text = table_text(setup.paper_size);
  if (!text) {
    mb::ok(print_strings::module(), print_strings::MSG_BAD_PAPER_SIZE);
    setup.paper_size = 1;
    text = table_text(1);
    if (!text) {
      mb::internal("i_print::get_page_size", 1, -1);
      return ERROR_FATAL;
    }
  }
  paper_from_text(text, setup.orientation, &options.paper_width, &options.paper_height);
  return 0;
}

int i_print::get_page_setup(page_setup_s* setup) {
  if (!setup) return ERROR_PARAMETER;
  if (setup->paper_size > MAX_TABLE_CODE || setup->paper_size < 0) return ERROR_SOFT;
  const char* text = table_text(setup->paper_size);
  if (!text) {
    mb::internal("i_print::get_page_size", 1, -1);
    return ERROR_FATAL;
  }
  paper_from_text(text, setup->orientation, &setup->paper_width, &setup->paper_height);
  setup->left_twips = twips_of(setup->left_margin);
  setup->right_twips = twips_of(setup->right_margin);
  setup->top_twips = twips_of(setup->top_margin);
  setup->bottom_twips = twips_of(setup->bottom_margin);
  // Uses the twips set just above: a paper 12240 wide with margins of 1080 leaves 10080.
  setup->content_width = setup->paper_width - setup->right_twips - setup->left_twips;
  setup->content_height = setup->paper_height - setup->bottom_twips - setup->top_twips;
  return 0;
}
