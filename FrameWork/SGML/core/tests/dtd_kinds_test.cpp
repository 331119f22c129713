// Built-in DTD kinds loaded into a dtd (case, flags, maps, names), the kind
// tests, DOCTYPE declarations read and written, and the kind list of a
// dialog's combo box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/window.h"

namespace {

// Loads built-in kinds into dtd objects by number and checks the names, flags and maps that
// result, then reads and writes DOCTYPE text, then drives a combo box that lists the kinds. The
// default kind is static state shared by every dtd, so the fixture saves it before each test and
// puts it back afterwards. The DOCTYPE tests go from text to a doc_type_s record and from a record
// to text. The combo box tests need a real page window with a child control, built again for each
// test.
class Kinds : public ::testing::Test {
 protected:
  void SetUp() override { saved = dtd::get_default_html(); }
  void TearDown() override { dtd::set_default_html(saved); }
  int saved = 0;
};

TEST_F(Kinds, DefaultKindIsHtml5) {
  // Zero is not kept as a kind of its own: with the default at 0, loading kind 0 gives 48, and
  // get_default_html then reports 48 as well.
  dtd::set_default_html(0);
  dtd d;
  ASSERT_EQ(d.default_html(0, nullptr), 0);
  EXPECT_EQ(d.dtd_type & 0xFF, 48u);
  EXPECT_STREQ(d.description, "HTML 5.x");
  EXPECT_STREQ(d.class_name, "html");
  // The mask looks at bits 0, 1, 4 and 5 together, so this also fails if one of the other three is
  // set beside bit 0.
  EXPECT_EQ(d.dtd_flags & 0x33, 0x1u);
  EXPECT_EQ(dtd::get_default_html(), 48);
  char name[DTD_NAME_BUFFER];
  ASSERT_EQ(d.token_to_element(0x10000010u, name), 0);
  EXPECT_STREQ(name, "blockquote");
}

TEST_F(Kinds, UnknownKindsChangeNothing) {
  dtd d;
  EXPECT_EQ(d.default_html(160, nullptr), ERROR_RANGE);
  EXPECT_EQ(d.default_html(8, nullptr), ERROR_RANGE);
  // A refused number must be turned down before any table is made, which leaves the dtd as it was
  // constructed.
  EXPECT_FALSE(d.elements.built);
}

TEST_F(Kinds, XhtmlNamesAreLowerAndCaseSensitiveUnlessAsked) {
  dtd strict;
  ASSERT_EQ(strict.default_html(80, nullptr), 0);
  uint32_t token = 0;
  // A successful look-up may return any non-negative number, so it is tested with GE and not
  // against 0.
  EXPECT_GE(strict.element_to_token("blockquote", &token), 0);
  EXPECT_EQ(strict.element_to_token("BLOCKQUOTE", &token), ERROR_EOD);
  EXPECT_EQ(strict.dtd_flags & 0x7000, 0x7000u);
  EXPECT_TRUE(strict.is_dtd_xml());
  EXPECT_EQ(strict.force_dtd_case(0), ERROR_CONTEXT);

  dtd loose;
  // The high bit is added to the same kind 80 and only loosens the comparison: upper-case names
  // are now found, while the stored names stay lower case, as "href" below shows.
  ASSERT_EQ(loose.default_html(80 | 0x10000000u, nullptr), 0);
  EXPECT_GE(loose.element_to_token("BLOCKQUOTE", &token), 0);
  EXPECT_GE(loose.attribute_to_token("HREF", &token), 0);
  char name[DTD_NAME_BUFFER];
  loose.token_to_attribute(0x300000ACu, name);
  EXPECT_STREQ(name, "href");
}

TEST_F(Kinds, MapsFollowTheKind) {
  dtd d;
  ASSERT_EQ(d.default_html(3, nullptr), 0);
  dtd_context_s ctx{};
  uint32_t value = 0;
  // Element 0x10000012 is BR. Its head row in the 3.2 context set holds 0x30, so this value shows
  // that kind 3 loaded that set.
  EXPECT_EQ(d.ecl_find_first_entry(&ctx, 0x10000012u, &value), 0);
  EXPECT_EQ(value, 0x30u) << "HTML 3.2 context set";
  EXPECT_EQ(d.eal_find_entry(&ctx, 0x1000003Cu, 0x30000145u, &value), 0);
  dtd html4;
  ASSERT_EQ(html4.default_html(4, nullptr), 0);
  EXPECT_EQ(html4.ecl_find_first_entry(&ctx, 0x10000012u, &value), ERROR_EOD) << "no context set";
  EXPECT_TRUE(html4.is_dtd_basic_html());
  dtd xhtml;
  ASSERT_EQ(xhtml.default_html(6, nullptr), 0);
  EXPECT_FALSE(xhtml.is_dtd_basic_html());
  EXPECT_TRUE(xhtml.use_inline_span());
}

TEST_F(Kinds, KindNames) {
  char name[64];
  EXPECT_EQ(dtd::dtd_type_to_name(1, name), 0);
  // The trailing space belongs to the name, and the combo box row is expected to carry it too.
  EXPECT_STREQ(name, "HTML EDGAR ");
  EXPECT_EQ(dtd::dtd_type_to_name(0x100030, name), 0);
  EXPECT_STREQ(name, "HTML 5");
  EXPECT_EQ(dtd::dtd_type_to_name(160, name), ERROR_EOD);
  // A failed call empties the buffer, so the "HTML 5" of the call before must not remain in it.
  EXPECT_STREQ(name, "");
}

TEST(Doctype, Parse) {
  // The version is the DTD's number times 100, so 4.01 gives 401 and 3.2 gives 320. A DOCTYPE for
  // another root, such as math, is read without error but gives kind 0. Failing texts must leave
  // all four fields at zero.
  struct parse_case { const char* text; int rc; uint32_t kind; uint32_t version; uint32_t level; uint32_t syntax; };
  const parse_case cases[] = {
      {"<!DOCTYPE html>", 0, 48, 500, 0, 0},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", 0, 4, 401, 3, 0},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">", 0, 5, 401, 4, 0},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" 'x'>", 0, 96, 100, 6, 2},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\">", 0, 80, 110, 4, 2},
      {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML Basic 1.1//EN\">", 0, 144, 110, 5, 2},
      {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", 0, 3, 320, 1, 0},
      {"<!doctype html public \"-//IETF//DTD HTML 2.0//EN\">", 0, 16, 200, 0, 0},
      {"<!DOCTYPE math>", 0, 0, 0, 0, 0},
      {"", ERROR_EOD, 0, 0, 0, 0},
      {"<!ELEMENT x>", static_cast<int>(0x84000001u), 0, 0, 0, 0},
      {"<!DOCTYPE html PUBLIC \"a\" \"b\" junk>", static_cast<int>(0x84000002u), 0, 0, 0, 0},
      {"<!DOCTYPE html PUBLIC \"unterminated", static_cast<int>(0x84000002u), 0, 0, 0, 0},
  };
  for (const parse_case& c : cases) {
    doc_type_s record{};
    EXPECT_EQ(dtd::doctype_parse(c.text, &record), c.rc) << c.text;
    EXPECT_EQ(record.detected_kind, c.kind) << c.text;
    EXPECT_EQ(record.version, c.version) << c.text;
    EXPECT_EQ(record.level, c.level) << c.text;
    EXPECT_EQ(record.syntax, c.syntax) << c.text;
  }
  doc_type_s record{};
  // The text is "<" and 300 letters, 301 characters in all, and the result carries that length in
  // the low bits of the overflow code.
  EXPECT_EQ(dtd::doctype_parse(("<" + std::string(300, 'x')).c_str(), &record), ERROR_OVERFLOW | 301);
}

TEST(Doctype, Create) {
  struct create_case { uint32_t kind; const char* text; };
  const create_case cases[] = {
      {48, "<!doctype html>"},
      {5, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"},
      {3, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">"},
      {128, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">"},
      {1, ""}, {2, ""}, {7, ""},
  };
  for (const create_case& c : cases) {
    doc_type_s record{};
    // Only the kind is filled in, so the text has to come from it alone. Kinds 1, 2 and 7 have no
    // DOCTYPE: they succeed with an empty string.
    record.detected_kind = c.kind;
    char text[1024];
    EXPECT_EQ(dtd::doctype_create(&record, text), 0);
    EXPECT_STREQ(text, c.text) << c.kind;
  }
  doc_type_s xhtml{};
  xhtml.detected_kind = 80 | 0x100;
  char text[1024];
  dtd::doctype_create(&xhtml, text);
  EXPECT_STREQ(xhtml.xml_declaration, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_STREQ(xhtml.root_namespace, "http://www.w3.org/1999/xhtml");
  // What was written parses back to the kind.
  doc_type_s back{};
  ASSERT_EQ(dtd::doctype_parse(text, &back), 0);
  // The record was written with 80 | 0x100, which is 0x150. The text does not carry the extra bit,
  // so parsing gives plain 80.
  EXPECT_EQ(back.detected_kind, 80u);
}

}  // namespace

namespace {

using namespace win;

LRESULT kind_page_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The kind list of a dialog: a combo box on a message-only page.
class KindSelection : public ::testing::Test {
 protected:
  static constexpr int combo_id = 201;
  void SetUp() override {
    // Set before the first window is made. The last argument 0 keeps a value the environment
    // already has.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = kind_page_proc;
    wc.lpszClassName = "dtd_kind_page";
    // The result is not checked because the class stays registered: when a second test runs in the
    // same process this call fails, and the window is made from the class registered before.
    RegisterClassExA(&wc);
    page = CreateWindowExA(0, "dtd_kind_page", "", 0, 0, 0, 300, 200, HWND_MESSAGE, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(page, nullptr);
    // For a child window the menu argument is its control ID, which is how the calls below reach
    // the combo box from the page and combo_id.
    combo = CreateWindowExA(0, WC_COMBOBOX, "", WS_CHILD | DWORD{CBS_DROPDOWNLIST}, 0, 0, 200, 24, page,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(combo_id)), nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
  }
  // Destroying the page destroys its child combo box too.
  void TearDown() override { DestroyWindow(page); }
  HWND page = nullptr;
  HWND combo = nullptr;
};

TEST_F(KindSelection, NamesAddedAndKindSelectedBothWays) {
  ASSERT_EQ(dtd::cb_set_html_selection(page, combo_id, 0x100 | 80), 0);  // only the low byte counts
  EXPECT_EQ(cb::get_lb_item_count(page, combo_id), 15);
  char text[64] = "";
  cb::get_lb_item(page, combo_id, 7, text);
  EXPECT_STREQ(text, "HTML EDGAR ");
  // Rows are not in the order of the kind numbers: 80 stands in row 11, while row 9 is kind 7.
  EXPECT_EQ(cb::get_lb_current_selection(page, combo_id), 11);
  EXPECT_EQ(dtd::cb_get_html_selection(page, combo_id, 0), 80);

  struct pick { int row; int kind; };
  // The rows are selected through the control and not through dtd, so reading the kind is tested
  // apart from setting it. The first and last rows are among them.
  for (const pick& p : {pick{0, 0}, pick{1, 16}, pick{6, 48}, pick{9, 7}, pick{14, 144}}) {
    ASSERT_GE(cb::select_lb_item(page, combo_id, p.row), 0);
    EXPECT_EQ(dtd::cb_get_html_selection(page, combo_id, 0), p.kind) << p.row;
  }
}

TEST_F(KindSelection, UnknownKindStillFillsTheList) {
  EXPECT_EQ(dtd::cb_set_html_selection(page, combo_id, 160), ERROR_SOFT);
  EXPECT_EQ(cb::get_lb_item_count(page, combo_id), 15);
  EXPECT_LT(dtd::cb_get_html_selection(page, combo_id, 0), 0) << "nothing selected";
  // A row that is no selection name gives no kind.
  cb::reset(page, combo_id);
  cb::add_string(page, combo_id, "Something else");
  cb::select_lb_item(page, combo_id, 0);
  // Row 0 gave kind 0 in the test above but gives an error here, so the kind comes from the row's
  // text and not from its position.
  EXPECT_EQ(dtd::cb_get_html_selection(page, combo_id, 0), ERROR_EOD);
}

}  // namespace
