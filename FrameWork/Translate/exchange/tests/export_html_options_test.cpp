// The HTML export's options: the defaults, parameter text, named sets in
// the style settings file, and the process defaults new objects start from;
// and the delivery of its text to a file or the clipboard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Translate/exchange/export_html.h"
#include "tests/support/scratch_folder.h"

namespace {

// The record's fields as one line, the destination last.
std::string shown(const export_html_s& o) {
  char text[4300];
  std::snprintf(text, sizeof text, "to%d opt%d dtd%d head%d com%d css%d col%d str%d img%d vtq%d ids%d rev%d pb%d [%s]",
                o.destination_mode, o.optimize_mode, o.dtd_version, o.add_header, o.remove_comments,
                o.remove_css_style, o.collapse_borders, o.remove_row_striping, o.remove_images, o.ids_to_names,
                o.remove_ids, o.revision_mode, o.page_break_mode, o.destination);
  return text;
}

constexpr char DEFAULTS[] = "to1 opt2 dtd48 head1 com1 css0 col1 str1 img0 vtq1 ids0 rev2 pb2 []";

TEST(ExportHtmlOptions, DefaultsAndTheDtdTable) {
  export_html exporter;
  export_html_s o;
  std::memset(&o, 0x5A, sizeof o);
  exporter.default_options(&o);
  EXPECT_EQ(shown(o), DEFAULTS);
  struct {
    const char* name;
    int code;
  } const names[] = {{"Generic HTML", 0}, {"HTML 3.2", 3},     {"HTML 4", 4},      {"HTML 5", 48},
                     {"XHTML 1.0", 80},   {"XHTML 1.1", 128},  {"EDGAR Hybrid HTML 3.2", 1},
                     {"XHTML/XBRL EDGAR 1.0/3.2", 2},          {"html 5", -1},     {"", -1}};
  for (const auto& k : names) EXPECT_EQ(export_html::find_dtd(k.name), k.code) << k.name;
}

// Each text applied to the defaults; absent keywords leave their fields.
TEST(ExportHtmlOptions, ParameterText) {
  struct {
    const char* text;
    int result;
    const char* options;
  } const cases[] = {
      {"", 0, DEFAULTS},
      {"NoQuery: yes", 1, DEFAULTS},
      {"NoQuery: no", 0, DEFAULTS},
      {"ExportTo: File\r\nDestination: /tmp/out.htm", 0,
       "to0 opt2 dtd48 head1 com1 css0 col1 str1 img0 vtq1 ids0 rev2 pb2 [/tmp/out.htm]"},
      {"Optimize: XBRL; DTD: XHTML 1.1; Revisions: None; PageBreaks: Remove", 0,
       "to1 opt1 dtd128 head1 com1 css0 col1 str1 img0 vtq1 ids0 rev0 pb1 []"},
      {"DTD: HTML 9", 0, DEFAULTS},           // no such DTD: kept
      {"Optimize: Sideways", 0, DEFAULTS},    // no such word: kept
      {"AddHeader: no\nRemoveHTMLComments: false\nRemoveCSSStyle: yes\nCollapseTableBorders: 0\n"
       "RemoveRowStriping: no\nRemoveImagesObjects: yes\nVTQIDsToNames: no\nRemoveIDs: yes\nNoQuery: true",
       1, "to1 opt2 dtd48 head0 com0 css1 col0 str0 img1 vtq0 ids1 rev2 pb2 []"},
  };
  for (const auto& k : cases) {
    export_html exporter;
    export_html_s o;
    exporter.default_options(&o);
    EXPECT_EQ(exporter.set_options(k.text, &o), k.result) << k.text;
    EXPECT_EQ(shown(o), k.options) << k.text;
  }
}

class export_html_settings : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test_support::scratch_folder("export_html_");
    std::memcpy(kept, support::app()->style_path, sizeof kept);
    std::snprintf(support::app()->style_path, sizeof support::app()->style_path, "%s",
                  (folder / "styles.ini").string().c_str());
  }
  void TearDown() override {
    std::memcpy(support::app()->style_path, kept, sizeof kept);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  char kept[sizeof(support::app()->style_path)];
};

// A saved set comes back whole except its destination; an unsaved set
// leaves the record alone; sets of other names are apart.
TEST_F(export_html_settings, NamedSetsRoundTrip) {
  export_html exporter;
  export_html_s saved;
  exporter.default_options(&saved);
  exporter.set_options("ExportTo: File; Optimize: None; DTD: HTML 3.2; AddHeader: no; RemoveCSSStyle: yes; "
                       "Revisions: Leave; PageBreaks: None; RemoveIDs: yes; Destination: /tmp/a.htm",
                       &saved);
  ASSERT_EQ(exporter.options_save(&saved, "Mine"), 0);
  export_html_s loaded;
  exporter.default_options(&loaded);
  ASSERT_EQ(exporter.options_load(&loaded, "Mine"), 0);
  EXPECT_EQ(shown(loaded), "to0 opt0 dtd3 head0 com1 css1 col1 str1 img0 vtq1 ids1 rev1 pb0 []");
  export_html_s other;
  exporter.default_options(&other);
  other.dtd_version = 80;
  ASSERT_EQ(exporter.options_load(&other, ""), 0);  // "Default" was never saved
  EXPECT_EQ(other.dtd_version, 80);
  ASSERT_EQ(exporter.options_save(&other, nullptr), 0);
  ASSERT_EQ(exporter.options_load(&loaded, "Default"), 0);
  EXPECT_EQ(loaded.dtd_version, 80);
  EXPECT_EQ(loaded.optimize_mode, 2);
}

// -1 reads with the options' DTD; each code of the table makes its DTD.
TEST(ExportHtmlOptions, DtdFromTheOptionsOrACode) {
  export_html exporter;
  exporter.options.dtd_version = 80;
  ASSERT_EQ(exporter.set_dtd(-1), 0);
  EXPECT_EQ(exporter.document_access.get_dtd_type(nullptr) & 0xFF, 80);
  for (const eh_dtd_s& entry : export_html::dtd_table) {
    EXPECT_EQ(exporter.set_dtd(entry.code), 0) << entry.name;
    // "Generic HTML" reads with the SGML library's default DTD.
    if (entry.code != 0) EXPECT_EQ(exporter.document_access.get_dtd_type(nullptr) & 0xFF, entry.code) << entry.name;
  }
}

TEST(ExportHtmlOptions, NewObjectsStartFromTheProcessDefaults) {
  const export_html_s kept = export_html::process_defaults();
  export_html_s chosen = kept;
  chosen.dtd_version = 2;
  chosen.remove_images = 1;
  export_html::set_process_defaults(chosen);
  export_html next;
  EXPECT_EQ(next.options.dtd_version, 2);
  EXPECT_EQ(next.options.remove_images, 1);
  EXPECT_EQ(next.object_size, sizeof(export_html));
  export_html::set_process_defaults(kept);
  EXPECT_EQ(shown(export_html().options), shown(kept));
}

}  // namespace

namespace {

class export_html_post : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test_support::scratch_folder("export_html_post_");
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
    pool.append_string("<P>one &amp; two</P>\r\n");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  xStringPool pool;
};

// The file form writes the text whole; a destination that cannot be
// created is shown to the user and returned, and leaves no file.
TEST_F(export_html_post, FileDestinations) {
  export_html exporter;
  export_html_s o = exporter.options;
  o.destination_mode = 0;
  const std::string good = (folder / "out.htm").string();
  std::snprintf(o.destination, sizeof o.destination, "%s", good.c_str());
  ASSERT_EQ(exporter.post_data(&pool, &o), 0);
  std::ifstream in(good, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<P>one &amp; two</P>\r\n");
  EXPECT_TRUE(test_boxes::box_texts().empty());
  const std::string bad = (folder / "missing" / "out.htm").string();
  std::snprintf(o.destination, sizeof o.destination, "%s", bad.c_str());
  EXPECT_LT(exporter.post_data(&pool, &o), 0);
  EXPECT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(bad));
  o.destination[0] = 0;
  EXPECT_LT(exporter.post_data(&pool, &o), 0);
}

// The clipboard form posts the text as text and as HTML; both read back
// through the clipboard layer.
TEST_F(export_html_post, ClipboardHoldsTextAndHtml) {
  export_html exporter;
  exporter.options.destination_mode = 1;
  ASSERT_EQ(exporter.post_data(&pool, nullptr), 0);
  clipboard board;
  ASSERT_GE(board.open_existing(nullptr), 0);
  char text[256] = "";
  ASSERT_GE(board.get_ansi(text, sizeof text), 0);
  xStringPool html;
  ASSERT_GE(board.get_html(&html), 0);
  board.close();
  EXPECT_NE(std::string(text).find("<P>one &amp; two</P>"), std::string::npos) << text;
  ASSERT_GT(html.get_pool_size(), 0);
  EXPECT_NE(std::string(html.get_string_pointer(0)).find("<P>one &amp; two</P>"), std::string::npos)
      << html.get_string_pointer(0);
}

}  // namespace
