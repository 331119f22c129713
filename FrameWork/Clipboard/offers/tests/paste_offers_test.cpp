// The paste types offered for a target and the clipboard's formats, their
// list texts and source words, and the view chosen for a paste into a new
// window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/tests/global_block.h"

using win_testing::block_with;

namespace {

// Puts chosen formats on the clipboard, asks copy_paste for the paste types or the window view
// they allow, and compares the answers with fixed lists. A fake_format value becomes a clipboard
// id through format_id, post_formats writes and closes the clipboard, and offers reads the
// resulting list back, so posting has to come before reading. The application flags are shared by
// the whole process and steer some answers, so the tests that change them restore them afterwards.
// The remaining tests check the texts of the types and the table that picks a view.
enum fake_format { F_TEXT, F_CSV, F_HTML, F_RTF, F_DIB, F_GIF, F_JPEG, F_META, F_PNG };

// Registered formats get their ids at run time, so they cannot be constants of the enum; the
// fixture's SetUp calls register_formats before a test body asks for one.
unsigned format_id(fake_format f) {
  switch (f) {
    case F_TEXT: return win::CF_TEXT;
    case F_CSV: return clipboard::registered_id(CBF_CSV);
    case F_HTML: return clipboard::registered_id(CBF_HTML);
    case F_RTF: return clipboard::registered_id(CBF_RTF);
    case F_DIB: return win::CF_DIB;
    case F_GIF: return clipboard::registered_id(CBF_GIF);
    case F_JPEG: return clipboard::registered_id(CBF_JPG);
    case F_META: return win::CF_METAFILEPICT;
    case F_PNG: return clipboard::registered_id(CBF_PNG);
  }
  return 0;
}

// Puts the formats on the clipboard, and a control record of the given
// type when it is not 0.
void post_formats(const std::vector<fake_format>& formats, int control_type = 0) {
  // A failed ASSERT leaves this helper but not the test that called it, which then goes on with
  // whatever the clipboard holds.
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  // The same one-character block serves for every format, since the offers are expected to follow
  // from which formats are present and not from their content.
  for (fake_format f : formats) writer.set_clipboard_data(format_id(f), block_with("x"));
  if (control_type) {
    cb_control_s record{};
    clipboard::setup_control(&record, control_type, "offers test");
    ASSERT_GE(writer.post_control(&record), 0);
  }
  // Closed here so that the object reading next can open the clipboard itself.
  writer.close();
}

// Returns the list up to and including its closing 0, so expected lists must end in 0 too. The map
// passed in carries nothing but the source code; the formats come from what was posted before.
std::vector<int> offers(int target, uint32_t source_code, int preferred_only) {
  copy_paste object;
  cb_enum_data_s map{};
  map.source_code = source_code;
  int list[clip::PASTE_TYPE_LIST_SIZE + 4];
  // Fills each entry with 0x7F7F7F7F, so an entry the call did not write cannot pass for the
  // closing 0.
  std::memset(list, 0x7F, sizeof list);
  EXPECT_EQ(object.cps_get_formats(target, &map, list, preferred_only), 0);
  std::vector<int> out;
  for (int i = 0; i < clip::PASTE_TYPE_LIST_SIZE; ++i) {
    out.push_back(list[i]);
    // The 0 is pushed before the loop ends, so a list without offers comes back as {0} and not as
    // an empty vector.
    if (list[i] == 0) break;
  }
  return out;
}

class PasteOffers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Quiet mode lasts for the whole test; PasteToWindowReadsTheClipboard counts message boxes and
    // reads their text under it.
    platform::ui_set_quiet(true);
    ASSERT_EQ(clipboard::register_formats(), 0);
    kept_flags_ = clip::app()->flags;
  }
  void TearDown() override {
    clip::app()->flags = kept_flags_;
    platform::ui_set_quiet(false);
  }
  uint64_t kept_flags_ = 0;
};

// One row of the table test. A control_type of 0 posts no control record, and edgar sets or clears
// flag bit 0x01000000 for the row.
struct offer_case {
  const char* name;
  uint32_t target;
  std::vector<fake_format> formats;
  int control_type;
  uint32_t source_code;
  int preferred_only;
  bool edgar;
  std::vector<int> expected;
};

// 11062 is the entry that says nothing fits, and it stands alone in its lists. For the XFR target
// the control type decides: 18 brings 11082 to 11084, 24 brings 11085, and 5 brings nothing. EDGAR
// mode removes the conversions to PNG, such as 11050 and 11053, and the native PNG entry 11063.
TEST_F(PasteOffers, ListsFollowTargetFormatsSourceAndMode) {
  // Text is posted first, yet its entry 11044 is expected seventh, so the order of the offers does
  // not follow the order of posting.
  const std::vector<fake_format> every = {F_TEXT, F_CSV, F_HTML, F_RTF, F_DIB, F_GIF, F_JPEG, F_META, F_PNG};
  const offer_case cases[] = {
      {"text target with RTF, text and CSV", FT_TEXT, {F_RTF, F_TEXT, F_CSV}, 0, 0, 0, false,
       {11066, 11067, 11069, 11044, 11045, 11046, 0}},
      {"other targets ignore HTML and pictures", FT_ANSI, {F_HTML, F_DIB, F_PNG}, 0, 0, 0, false, {11062, 0}},
      {"HTML target, preferred formats only", FT_HTML, {F_RTF, F_HTML, F_TEXT}, 0, 0, 1, false,
       {11073, 11044, 11076, 0}},
      {"HTML target, every format", FT_HTML, every, 0, 0, 0, false,
       {11066, 11069, 11073, 11074, 11047, 11046, 11044, 11076, 11048, 11049, 11050, 11051, 11052, 11053, 11054,
        11055, 11056, 11060, 11057, 11059, 11063, 11064, 11065, 0}},
      {"HTML target in EDGAR mode with a PNG", FT_HTML, {F_PNG}, 0, 0, 0, true, {11064, 11065, 0}},
      {"EDGAR mode drops every PNG conversion", FT_HTML, {F_DIB, F_GIF, F_JPEG, F_META}, 0, 0, 0, true,
       {11048, 11049, 11051, 11052, 11054, 11055, 11057, 11059, 0}},
      {"GIF from Word or Excel is an image-only source", FT_HTML, {F_GIF, F_HTML, F_TEXT}, 0, 0x10043860, 0, false,
       {11051, 11052, 11053, 0}},
      {"GIF from another source keeps the rest", FT_HTML, {F_GIF, F_TEXT}, 0, 0x10030100, 0, false,
       {11044, 11076, 11051, 11052, 11053, 0}},
      {"the empty clipboard", FT_HTML, {}, 0, 0, 0, false, {11062, 0}},
      {"the empty clipboard, text target", FT_TEXT, {}, 0, 0, 0, false, {11062, 0}},
      {"XFR target, control type 18 and text, preferred", FT_XFR, {F_TEXT}, 18, 0, 1, false,
       {11082, 11083, 11084, 0}},
      {"XFR target, control type 18 and text, all", FT_XFR, {F_TEXT, F_CSV}, 18, 0, 0, false,
       {11044, 11045, 11082, 11083, 11084, 0}},
      {"XFR target, control type 24", FT_XFR, {F_HTML}, 24, 0, 0, false, {11085, 0}},
      {"XFR target, HTML and CSV without control data", FT_XFR, {F_HTML, F_CSV}, 0, 0, 1, false,
       {11045, 11086, 0}},
      {"XFR target, another control type", FT_XFR, {}, 5, 0, 0, false, {11062, 0}},
  };
  for (const offer_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bit is written in both directions for each row, so an EDGAR row does not carry its mode
    // into the next one.
    if (c.edgar) clip::app()->flags |= 0x01000000ull;
    else clip::app()->flags &= ~0x01000000ull;
    // Creating the clipboard anew discards the formats of the row before; the empty rows depend on
    // that.
    post_formats(c.formats, c.control_type);
    EXPECT_EQ(offers(static_cast<int>(c.target), c.source_code, c.preferred_only), c.expected);
  }
}

TEST_F(PasteOffers, UnreadableControlDataEndsTheXfrListWithoutTheNoneEntry) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  // Posted as a raw block, because post_control would write a well-formed record. The call still
  // has to return 0, but the list is a bare 0, where a readable record of type 5 gives 11062 and
  // then 0.
  writer.set_clipboard_data(clipboard::registered_id(CBF_CONTROL), block_with("not a control record"));
  writer.close();
  EXPECT_EQ(offers(static_cast<int>(FT_XFR), 0, 1), std::vector<int>{0});
}

TEST_F(PasteOffers, LoadListReadsTheMapAndItsSourceName) {
  post_formats({F_RTF, F_TEXT});
  copy_paste object;
  int list[clip::PASTE_TYPE_LIST_SIZE];
  char source[128];
  // The buffer starts full of x characters, so the empty name checked below must have been written
  // by the call.
  std::memset(source, 'x', sizeof source);
  ASSERT_EQ(object.cps_load_list(static_cast<int>(FT_TEXT), list, source, 0), 0);
  // The object still holds the clipboard open after a successful load.
  EXPECT_EQ(object.is_clipboard_open(), 1);
  EXPECT_STREQ(source, "");
  // Five entries cover the four offers and the closing 0. They match the first row of the table
  // test without 11045 and 11046, which need CSV.
  EXPECT_EQ(std::vector<int>(list, list + 5), (std::vector<int>{11066, 11067, 11069, 11044, 0}));
}

TEST(PasteTypeText, TextsAndSourceWords) {
  const struct {
    int type;
    const char* text;
    int file_type;
  } rows[] = {
      {11044, "Text\tPlain Text (no coding)", 6145},
      {11047, "CSV\tComma Separated Values to HTML Table", 10241},
      {11050, "DIB\tDIB Image to PNG Image", 12290},
      {11053, "GIF\tGIF Image to PNG Image", 12293},
      {11054, "JPEG\tNative JPEG Image (no conversion)", 12294},
      {11061, "Meta\tEnhance Meta to Text", 12291},
      {11062, "(No compatible format to paste)", 0},
      {11063, "PNG\tNative PNG (no conversion)", 12295},
      {11070, "RTF\tRich Text Format View Code", 6404},
      {11073, "HTML\tNative HTML to Cleaned HTML", 6401},
      {11077, "UNICODE\tPlain Text (no conversion)", 6147},
      {11084, "XFR\tLabels", 11010},
      {11086, "HTML\tHTML as XBRL Fact", 6401},
      {11080, "(error)", 0},
      {11081, "(error)", 0},
      {11043, "(error)", 0},
      {11087, "(error)", 0},
  };
  // This test does not use the fixture, so it keeps and restores the flags itself.
  const uint64_t kept = clip::app()->flags;
  clip::app()->flags &= ~0x01000000ull;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_STREQ(clip::paste_type_text(r.type), r.text);
    // The file type is found from the text and not from the number: 11073 and 11086 both start
    // with HTML and both give 6401, while the error texts give 0.
    EXPECT_EQ(clip::paste_type_source_file_type(clip::paste_type_text(r.type)), r.file_type);
  }
  clip::app()->flags |= 0x01000000ull;
  // The text of 11073 depends on the EDGAR bit, which is why the bit is cleared before the rows
  // are checked.
  EXPECT_STREQ(clip::paste_type_text(11073), "HTML\tNative HTML to EDGAR HTML");
  clip::app()->flags = kept;
  // The first word alone decides, without regard to case.
  EXPECT_EQ(clip::paste_type_source_file_type("meta"), 12291);
  EXPECT_EQ(clip::paste_type_source_file_type("png image"), 12295);
  // The whole word has to match, so a longer word that begins with PNG gives 0.
  EXPECT_EQ(clip::paste_type_source_file_type("PNGX\tx"), 0);
  EXPECT_EQ(clip::paste_type_source_file_type(""), 0);
}

// The order of the table decides, not the order in the map: with DIB listed before CSV the result
// is row 1, ahead of the DIB row 2. HTML with source code 0 passes over row 0, which wants a
// certain source, and ends at row 3.
TEST_F(PasteOffers, PasteToWindowPicksTheFirstFittingRow) {
  clipboard resolver;
  // Row 0 holds a registered id, so the table has to be loaded before its formats can be compared.
  ASSERT_EQ(copy_paste::load_ptx_list(&resolver), 0);
  ASSERT_NE(clip::ptx_table()[0].format, 0u);
  EXPECT_EQ(clip::ptx_table()[0].format, clipboard::registered_id(CBF_HTML));
  EXPECT_EQ(clip::ptx_table()[2].format, static_cast<unsigned>(win::CF_DIB));
  auto map_with = [](std::vector<unsigned> formats, uint32_t source) {
    cb_enum_data_s map{};
    // The map is zeroed first, so the entries after the given formats stay 0.
    for (size_t i = 0; i < formats.size(); ++i) map.entries[i].format = formats[i];
    map.source_code = source;
    return map;
  };
  const unsigned html = clipboard::registered_id(CBF_HTML), csv = clipboard::registered_id(CBF_CSV);
  const struct {
    const char* name;
    cb_enum_data_s map;
    int row;
  } rows[] = {
      {"HTML from a source of code 0 and text", map_with({win::CF_TEXT, html}, 0), 3},
      {"HTML from the code of row 1", map_with({html, win::CF_TEXT}, 0x10043200), 0},
      {"the source code is masked", map_with({html}, 0x100432FF), 0},
      {"CSV before a picture", map_with({win::CF_DIB, csv}, 0), 1},
      {"text from Visual Studio", map_with({win::CF_TEXT}, 0x10041000), 4},
      {"text from anything else", map_with({win::CF_TEXT}, 0x10030100), 5},
      {"nothing fitting", map_with({win::CF_UNICODETEXT}, 0), -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(clip::ptx_find(&r.map), r.row);
  }
}

TEST_F(PasteOffers, PasteToWindowReadsTheClipboard) {
  post_formats({F_HTML, F_TEXT});
  int view = 0, function = 0;
  unsigned type = 0;
  ASSERT_EQ(copy_paste::get_paste_to_window_format(&view, &function, &type, 0), 0);
  EXPECT_EQ(view, 5);
  EXPECT_EQ(function, 11042);
  EXPECT_EQ(type, FT_HTML);
  EXPECT_EQ(copy_paste::get_paste_to_window_format(&view, &function, &type, 1), ERROR_EOD);

  post_formats({F_TEXT});
  ASSERT_EQ(copy_paste::get_paste_to_window_format(&view, &function, &type, 0), 0);
  EXPECT_EQ(view, 7);
  EXPECT_EQ(type, FT_TEXT);

  post_formats({F_RTF});
  // Reset so that the count of 1 below belongs to the RTF call alone.
  platform::ui_reset_box_count();
  EXPECT_EQ(copy_paste::get_paste_to_window_format(&view, &function, &type, 0), ERROR_EOD);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("not compatible with any of the application view types"),
            std::string::npos)
      << platform::ui_last_box_text();
  // The local clipboard was closed: another reader opens it.
  clipboard reader;
  EXPECT_EQ(reader.open_existing(nullptr), 0);
}

}  // namespace
