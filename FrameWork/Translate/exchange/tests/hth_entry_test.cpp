// The clean-up converter's recognition of the source's program from its
// META elements, the choice of translation and the wrapper decisions.
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

namespace {

// Drives html_to_html objects directly, without a stream or a full conversion, and compares their
// decisions with tables of expected values. The META cases parse one element after another into
// the converter, let read_meta_entry fold it into the status word, and then ask generator_path for
// the route. The wrapper cases set the option, flags and mode by hand before asking which ends are
// wanted. A new converter for each case keeps status bits of one case out of the next.
TEST(HthEntry, MetaElementsChooseTheTranslation) {
  struct hth_case {
    std::vector<const char*> metas;
    uint32_t generator;
    int path;
    uint32_t encoding;
  };
  // Generator 1 leads to the Word path and 2 to the Excel path, but 3, both names in one CONTENT,
  // falls back to the general path. Of two ProgId elements the first wins: Excel.Sheet followed by
  // Word.Document stays 2. The NAME is matched without regard to case, and utf-8 without charset=
  // in front sets no encoding bit.
  const hth_case cases[] = {
      {{"<META NAME=\"ProgId\" CONTENT=\"Word.Document\">"}, 1, HTH_PATH_WORD, 0},
      {{"<META NAME=\"Generator\" CONTENT=\"Microsoft Word 15\">"}, 0, HTH_PATH_GENERAL, 0},
      {{"<META NAME=\"progid\" CONTENT=\"Excel.Sheet\">"}, 2, HTH_PATH_EXCEL, 0},
      {{"<META NAME=\"ProgId\" CONTENT=\"Word and Excel\">"}, 3, HTH_PATH_GENERAL, 0},
      {{"<META NAME=\"ProgId\" CONTENT=\"Excel.Sheet\">", "<META NAME=\"ProgId\" CONTENT=\"Word.Document\">"},
       2, HTH_PATH_EXCEL, 0},
      {{"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"}, 0, HTH_PATH_GENERAL,
       HTH_STATUS_UTF8},
      {{"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x-mac-roman macintosh\">"}, 0,
       HTH_PATH_GENERAL, HTH_STATUS_MACINTOSH},
      {{"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; utf-8\">"}, 0, HTH_PATH_GENERAL, 0},
      {{"<META CHARSET=\"UTF-8\">"}, 0, HTH_PATH_GENERAL, HTH_STATUS_UTF8},
      {{"<META NAME=\"Originator\" CONTENT=\"Word\">"}, 0, HTH_PATH_GENERAL, 0},
  };
  for (const auto& c : cases) {
    html_to_html converter;
    ASSERT_EQ(converter.access.set_dtd(4), 0);
    for (const char* meta : c.metas) {
      ASSERT_EQ(converter.access.element.string_to_element(meta), 0) << meta;
      // Reads the element just parsed, so it has to run before the next string_to_element replaces
      // that element.
      EXPECT_EQ(converter.read_meta_entry(), 0);
    }
    EXPECT_EQ(converter.status & HTH_GENERATOR_MASK, c.generator) << c.metas.back();
    EXPECT_EQ(converter.generator_path(), c.path) << c.metas.back();
    EXPECT_EQ(converter.status & (HTH_STATUS_UTF8 | HTH_STATUS_MACINTOSH), c.encoding) << c.metas.back();
  }
}

TEST(HthEntry, WrapperEnds) {
  struct hth_case {
    int include_header;
    uint32_t part_flags;
    uint32_t mode;
    int start;
    int end;
  };
  // Without part flags both ends follow include_html_header. The flags override it: 0x4 gives
  // neither end although the header is asked for, 0x8 alone gives the start and 0x10 alone the
  // end. The bit 0x100000 suppresses both ends, whether it stands in part_flags or in mode.
  const hth_case cases[] = {
      {1, 0, 0, 1, 1},
      {0, 0, 0, 0, 0},
      {1, 0x4, 0, 0, 0},
      {0, 0x8, 0, 1, 0},
      {0, 0x10, 0, 0, 1},
      {1, 0x8 | 0x10 | 0x100000, 0, 0, 0},
      {1, 0x8 | 0x10, 0x100000, 0, 0},
  };
  for (const auto& c : cases) {
    html_to_html converter;
    converter.options.include_html_header = c.include_header;
    converter.part_flags = c.part_flags;
    converter.mode = c.mode;
    EXPECT_EQ(converter.wrapper_start_wanted(), c.start) << c.part_flags << " " << c.mode;
    EXPECT_EQ(converter.wrapper_end_wanted(), c.end) << c.part_flags << " " << c.mode;
  }
}

TEST(HthEntry, OnlySevereResultsOfAPathAreReturned) {
  EXPECT_EQ(html_to_html::path_result(0), 0);
  // ERROR_SYNTAX and ERROR_EOD turn into 0, so a path that merely ran out of data counts as a
  // success; the memory and condition errors come through unchanged.
  EXPECT_EQ(html_to_html::path_result(ERROR_SYNTAX), 0);
  EXPECT_EQ(html_to_html::path_result(ERROR_EOD), 0);
  EXPECT_EQ(html_to_html::path_result(ERROR_MEMORY), ERROR_MEMORY);
  EXPECT_EQ(html_to_html::path_result(ERROR_CONDITION), ERROR_CONDITION);
}

}  // namespace
