// The reflow settings record: its defaults and default layouts, the section
// "HTML Block Options" written and read back with its run-length coded
// layouts and the texts that leave them alone, the module's settings text,
// and the settings page offscreen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Format/module/format.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/rle.h"
#include "FrameWork/Support/strings/xstring_hex.h"

namespace {

// Exercises the settings record as a struct with defaults, as section text, as part of the
// module's settings and as the data behind the page. options_text writes a record through
// get_html_options, and set_html_options reads it back. with_layout_bytes builds a section by
// hand, so that the reader also gets lists of a wrong length or an older numbering. The module
// test works on one shared settings object and therefore ends by setting its defaults again. The
// page test runs its steps on an open sheet and then compares the record the page holds.
std::string options_text(html_format_s* record) {
  xStringPool pool("test");
  EXPECT_EQ(block::get_html_options(&pool, record), 0);
  return pool.get_string_pointer(0);
}

// The section with the layouts replaced by the code of `bytes`.
std::string with_layout_bytes(const std::vector<unsigned char>& bytes) {
  // A lone escape byte 0xEE is coded as two bytes, so the code can be twice as long as the input;
  // the 8 extra bytes leave room for very short input.
  std::vector<unsigned char> code(2 * bytes.size() + 8);
  const int length = rle::compress_buffer(bytes.data(), static_cast<int>(bytes.size()), code.data(),
                                          static_cast<int>(code.size()), 0xEE);
  std::vector<char> hex(2 * static_cast<size_t>(length) + 1);
  xString::hex_buffer_to_string(code.data(), hex.data(), length);
  return std::string("[HTML Block Options]\r\nReflow List=") + hex.data() + "\r\n";
}

// The saved list is the memory image of the layouts, so an offset into these bytes is an offset
// into the structs: 48 bytes a layout, with the key at 0 and the description at 4. Twenty layouts
// make 960 bytes.
std::vector<unsigned char> layout_bytes(const html_format_s& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.layouts);
  return {bytes, bytes + HTML_FORMAT_LIST_SIZE};
}

TEST(BlockFormat, TheDefaultRecordRoundTrips) {
  html_format_s record{};
  ASSERT_EQ(block::set_format_defaults(&record), 0);
  const std::string text = options_text(&record);
  // Under the 0x80000000 mark the low digits count hundredths of a point: 0x7D0 is 2000, so the
  // auto indent is 20pt, and 0x258 is 600, so the space after is 6pt.
  for (const char* entry : {"Auto Indent Value=0x800007D0", "Width=0xFFFFFFFF", "Space Before=0x00000000",
                            "Space After=0x80000258", "Gutter Space=0x800001F4", "Full Justify=1\r\n",
                            "As Specified First=0x800003E8", "As Specified Left=0x00000000"})
    EXPECT_NE(text.find(entry), std::string::npos) << entry << "\n" << text;
  EXPECT_NE(text.find("[HTML Block Options]"), std::string::npos);
  html_format_s back{};
  // The fill differs from anything in the defaults, so a field that the reader leaves out keeps
  // 0x5A bytes and fails the comparison of the whole record.
  std::memset(&back, 0x5A, sizeof back);
  ASSERT_EQ(block::set_html_options(text.c_str(), &back), 0);
  EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
}

TEST(BlockFormat, DefaultLayoutsFollowTheIndentStep) {
  // Layouts come in groups of five, and their indents are whole steps. At 30pt Hang-2 has 3000 and
  // 6000 (0xBB8, 0x1770), Flush-5 has four steps twice (0x2EE0), and Legal-5 has five steps in its
  // first line only (0x3A98). The keys run from digit 1 upwards, and the tenth layout of a key row
  // takes digit 0: Flush-5 is 16070, not 16080.
  struct row {
    int index;
    int key;
    const char* description;
    uint32_t first, left;
  } rows[] = {
      {0, 16071, "Hang-1", 0, 0x80000BB8u},           {1, 16072, "Hang-2", 0x80000BB8u, 0x80001770u},
      {5, 16076, "Flush-1", 0, 0},                    {9, 16070, "Flush-5", 0x80002EE0u, 0x80002EE0u},
      {10, 16091, "Para-1", 0x80000BB8u, 0},          {19, 16090, "Legal-5", 0x80003A98u, 0},
  };
  html_format_s record{};
  block::set_format_defaults(&record);
  record.auto_indent = 0x80000BB8u;  // 30pt
  block::initialize_format_props(&record);
  EXPECT_EQ(record.space_after, 0x80000258u) << "the header stays";
  for (const row& r : rows) {
    const html_set_s& layout = record.layouts[r.index];
    EXPECT_EQ(layout.key, r.key) << r.index;
    EXPECT_STREQ(layout.description, r.description);
    EXPECT_EQ(layout.first_indent, r.first) << r.description;
    EXPECT_EQ(layout.left_indent, r.left) << r.description;
    EXPECT_EQ(layout.gutter, 0xFFFFFFFFu);
    EXPECT_EQ(layout.justify, -1);
  }
  char key[16];
  struct key_row {
    int key;
    const char* text;
  } keys[] = {{16070, "Ctrl+0"}, {16079, "Ctrl+9"}, {16090, "Alt+0"}, {16099, "Alt+9"}, {16080, ""}, {0, ""}};
  for (const key_row& k : keys) {
    format::layout_key_text(k.key, key, sizeof key);
    EXPECT_STREQ(key, k.text) << k.key;
  }
}

TEST(BlockFormat, SavedLayoutsAreTakenOnlyWhole) {
  html_format_s defaults{};
  block::set_format_defaults(&defaults);
  std::vector<unsigned char> stored = layout_bytes(defaults);
  // Another description and first key of the newer numbering.
  std::memcpy(stored.data() + 4, "Mine", 5);
  // Keys are stored low byte first: 0x98, 0x3A is 0x3A98. The second key, 7, does not follow
  // 15000, yet it has to become 16072, so the new keys go by the layout's position and not by a
  // fixed distance from the old ones.
  std::vector<unsigned char> old_form = stored;
  old_form[0] = 0x98;  // 15000
  old_form[1] = 0x3A;
  old_form[48] = 7;  // the second key of an older numbering too
  old_form[49] = 0;
  std::vector<unsigned char> short_list(stored.begin(), stored.end() - 1);
  std::vector<unsigned char> long_list = stored;
  long_list.push_back(0);
  // first_key counts only for rows that are taken. The bad texts fail at different stages: G is no
  // hexadecimal digit, 4100 digits decode to 2050 bytes, and a single EE is an escape without its
  // count.
  struct row {
    const char* name;
    std::string text;
    bool taken;
    int first_key;
  } rows[] = {
      {"newer numbering kept", with_layout_bytes(stored), true, 16071},
      {"older numbering renumbered", with_layout_bytes(old_form), true, 16071},
      {"959 bytes", with_layout_bytes(short_list), false, 0},
      {"961 bytes", with_layout_bytes(long_list), false, 0},
      {"not hexadecimal", "[HTML Block Options]\r\nReflow List=EE0G\r\n", false, 0},
      {"longer than 2048 bytes", "[HTML Block Options]\r\nReflow List=" + std::string(4100, 'A') + "\r\n", false, 0},
      {"broken run", "[HTML Block Options]\r\nReflow List=EE\r\n", false, 0},
  };
  for (const row& r : rows) {
    html_format_s record{};
    block::set_format_defaults(&record);
    record.layouts[3].first_indent = 0x12345;  // marks an unchanged record
    // A refused list is no error of the call: the section was found, so the result is 0 and the
    // layouts simply stay as they were.
    ASSERT_EQ(block::set_html_options(r.text.c_str(), &record), 0) << r.name;
    if (!r.taken) {
      EXPECT_EQ(record.layouts[3].first_indent, 0x12345u) << r.name;
      continue;
    }
    EXPECT_STREQ(record.layouts[0].description, "Mine") << r.name;
    EXPECT_EQ(record.layouts[0].key, r.first_key) << r.name;
    EXPECT_EQ(record.layouts[1].key, 16072) << r.name;
    EXPECT_EQ(record.layouts[9].key, 16070) << r.name;
    EXPECT_EQ(record.layouts[19].key, 16090) << r.name;
    EXPECT_EQ(record.layouts[1].left_indent, defaults.layouts[1].left_indent) << "positions stay";
  }
}

TEST(BlockFormat, TheRunLengthCodeOfTheLayouts) {
  // A run is the escape, a count and the value, so five zeros become EE 05 00. Counts 1 and 2
  // stand for that many literal escape bytes and have no value after them, which is why three
  // escapes need EE 03 EE. A pair such as 2, 2 stays as it is, because its code would be longer.
  struct row {
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> code;
  } rows[] = {
      {{0xEE, 0xEE}, {0xEE, 0x02}},
      {{0xEE}, {0xEE, 0x01}},
      {{0, 0, 0, 0, 0}, {0xEE, 0x05, 0x00}},
      {{1, 2, 2}, {1, 2, 2}},
      {{0xEE, 0xEE, 0xEE}, {0xEE, 0x03, 0xEE}},
  };
  for (const row& r : rows) {
    std::vector<unsigned char> code(16);
    const int length =
        rle::compress_buffer(r.bytes.data(), static_cast<int>(r.bytes.size()), code.data(), 16, 0xEE);
    code.resize(static_cast<size_t>(length > 0 ? length : 0));
    EXPECT_EQ(code, r.code);
  }
  // In the settings text: the first layout's key 16071 (0x3EC7) and its
  // description's trailing zeros.
  html_format_s record{};
  block::set_format_defaults(&record);
  // The key takes four bytes, C7 3E 00 00. Its two zeros are too few for a run, and the H of
  // "Hang-1" follows them, so they appear uncoded.
  EXPECT_NE(options_text(&record).find("Reflow List=C73E0000"), std::string::npos);
}

TEST(BlockFormat, OtherKeysAndTheMissingSection) {
  html_format_s record{};
  block::set_format_defaults(&record);
  const html_format_s before = record;
  EXPECT_LT(block::set_html_options("[Other]\r\nWidth=0x1\r\n", &record), 0);
  EXPECT_LT(block::set_html_options(nullptr, &record), 0);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  ASSERT_EQ(block::set_html_options("[html block options]\r\nwidth = 0x18002710\r\nFull Justify=0\r\n"
                                    "Unknown=5\r\nGutter Space=0\r\n",
                                    &record),
            0);
  EXPECT_EQ(record.width, 0x18002710u);
  EXPECT_EQ(record.full_justify, 0);
  EXPECT_EQ(record.gutter_space, 0u);
  EXPECT_EQ(std::memcmp(record.layouts, before.layouts, sizeof record.layouts), 0);
}

TEST(BlockFormat, TheModuleSavesAndRestoresTheSection) {
  format_dll_options& options = format::settings_object();
  ASSERT_EQ(options.set_defaults(), 0);
  html_format_s& module_record = format::block_format();
  EXPECT_EQ(module_record.auto_indent, 0x800007D0u);
  module_record.width = 0x18001388u;
  xStringPool pool("settings");
  ASSERT_EQ(options.get_parameters(&pool), 0);
  const std::string text = pool.get_string_pointer(0);
  EXPECT_LT(text.find("[Preformatted Text]"), text.find("[HTML Block Options]"));
  options.set_defaults();
  EXPECT_EQ(module_record.width, 0xFFFFFFFFu);
  ASSERT_EQ(options.set_parameters(text.c_str()), 0);
  EXPECT_EQ(module_record.width, 0x18001388u);
  // Without the preformatted section nothing is read, not even the blocks'.
  module_record.width = 0xFFFFFFFFu;
  // The cut runs to the end of the text, so it drops the preformatted section only because that
  // one is written first, as checked above. The width was reset just before, so a value read from
  // the blocks' section would show.
  const std::string blocks_only = text.substr(text.find("[HTML Block Options]"));
  EXPECT_LT(options.set_parameters(blocks_only.c_str()), 0);
  EXPECT_EQ(module_record.width, 0xFFFFFFFFu);
  // The module's options page 1 is the reflow page.
  void* page = options.get_query_page(1, 0, 0);
  ASSERT_NE(page, nullptr);
  auto* reflow = static_cast<dialog_page*>(page);
  EXPECT_STREQ(reflow->template_name, "BlockReflowOptions01Dlg");
  reflow->release(reflow);
  EXPECT_EQ(options.get_query_page(1, 1, 0), nullptr);
  EXPECT_EQ(options.get_query_page(2, 0, 0), nullptr);
  options.set_defaults();
}

// ---- The page offscreen ----

class ReflowPage : public page_driver::pages_test {};

TEST_F(ReflowPage, DefaultsGutterAndAnEmptyField) {
  using namespace page_driver;
  html_format_s record{};
  block::set_format_defaults(&record);
  std::vector<std::string> row0;
  auto* page = new block_reflow_page(record, true);
  // Gives back a step instead of acting at once: hw_page is a usable window only after the sheet
  // has opened, so it is read when the step runs.
  auto gutter_of = [&](const char* text) {
    return [page, text] { cb::set_edit_text(page->hw_page, 218, text); };
  };
  // Defaults with a 30pt step; the gutter "4pt (right)" on layout 0, then
  // row 1 chosen (which stores layout 0); then "Left Gutter" on layout 1.
  struct selection {
    static void choose(block_reflow_page* p, int row) {
      lb::select(p->hw_page, 208, row);
      // Selecting a list box row by message does not notify the parent, so the step sends
      // LBN_SELCHANGE itself, with the control id in the low word and the notification in the high
      // word.
      win::SendMessageA(p->hw_page, win::WM_COMMAND,
                        static_cast<WPARAM>(208 | (win::LBN_SELCHANGE << 16)),
                        reinterpret_cast<LPARAM>(win::GetDlgItem(p->hw_page, 208)));
    }
  };
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  html_format_s confirmed{};
  const int result = run(
      "Block Reflow",
      {type_text(page, 201, "30pt"), click_control(page, 217), gutter_of("4pt (right)"),
       [page] { selection::choose(page, 1); }, gutter_of("Left Gutter"), [page] { selection::choose(page, 2); },
       gutter_of("(default)"),
       // An empty roll indent: the row stays where it was.
       type_text(page, 201, ""), [page] { selection::choose(page, 5); },
       [page, &row0] { row0.push_back(std::to_string(lb::get_current_selection(page->hw_page, 208))); },
       type_text(page, 201, "30pt"), ok()},
      [&] {
        const int opened = sheet.open();
        confirmed = page->record;
        return opened;
      });
  ASSERT_GE(result, 0);
  EXPECT_EQ(confirmed.auto_indent, 0x80000BB8u);
  EXPECT_EQ(confirmed.layouts[1].first_indent, 0x80000BB8u) << "Hang-2 at 30pt";
  EXPECT_EQ(confirmed.layouts[1].left_indent, 0x80001770u);
  // 0x190 is 400 hundredths, so 4pt. A left gutter is stored as 0 and "(default)" as all ones, so
  // the three choices stay distinct.
  EXPECT_EQ(confirmed.layouts[0].gutter, 0x80000190u) << "4pt (right)";
  EXPECT_EQ(confirmed.layouts[1].gutter, 0u) << "Left Gutter";
  EXPECT_EQ(confirmed.layouts[2].gutter, 0xFFFFFFFFu) << "(default)";
  ASSERT_EQ(row0.size(), 1u);
  EXPECT_EQ(row0[0], "2") << "the old row stays selected";
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().find("Auto/Roll Indent"), std::string::npos) << boxes().back();
}

}  // namespace
