// The namespace declarations editor over a headless exchange, its dialog
// driven offscreen: where the root tag may stand, the refusals, the
// details and uniqueness rules, the published names, and the root tag
// rebuilt after adding, changing and reordering declarations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/Format/namespace/doc_namespace.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"

using namespace page_driver;

namespace {

constexpr const char* CAPTION = "Document Namespace Properties";
constexpr const char* XHTML = "http://www.w3.org/1999/xhtml";
constexpr const char* IX = "http://www.xbrl.org/2013/inlineXBRL";

// The non-namespace attribute xml:lang stands last, after the declarations, which is also where
// the rebuilt tag puts such attributes. An unchanged list therefore gives back exactly this text,
// and tests can compare whole tags.
const char* const ROOT = "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                         "xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" xml:lang=\"en\">";

// before_root goes between the XML declaration and the root tag with nothing added, so a caller
// that wants the root on its own line must end it with a line break.
std::string xhtml_document(const std::string& before_root) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + before_root + std::string(ROOT) +
         "\n<head><title>T</title></head>\n<body><p>x</p></body>\n</html>";
}

// gtest builds a new fixture for each test, so the document and the exchange carry over only
// between loads inside one test.
class NamespaceEditor : public pages_test {
 protected:
  // Returns void because the ASSERT macros need it; a failed one leaves only this function and the
  // calling test runs on.
  void load(const std::string& text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    // No selection, and the caret back at the start: a test that loads several documents must not
    // hand the selection or position of one to the next, since a selection alone makes the editor
    // refuse.
    exchange.select_mode = 0;
    exchange.caret_column = exchange.edit_column = 0;
    exchange.caret_line = exchange.edit_line = 0;
  }
  int edit(std::vector<step> steps) {
    return run(CAPTION, std::move(steps), [&] { return format::document_namespace_properties(&exchange, &access); });
  }
  // The line of the document that holds the root tag.
  std::string root_line() {
    // The search is case-sensitive, so an upper-case "<HTML" gives an empty string. With no line
    // break after the tag, the length passed to substr is huge and is cut at the end of the text.
    const std::string text = document_text(document);
    const size_t at = text.find("<html");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
  }
  // Declared before the exchange that points at it: members are destroyed in reverse order, so the
  // exchange goes first.
  mapped_data document;
  edit_data_exchange exchange;
  sgml_access access;
};

HWND editor_page() { return win::FindWindowA(nullptr, CAPTION); }

// Sent, not posted: the page has handled the click when this returns, so a step can read the grid,
// buttons and details straight away. The high word of wParam is the notification code, 0 for a
// plain button click.
void press_control(HWND window, int control, int code = 0) {
  win::SendMessageA(window, win::WM_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(control),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, control)));
}
// Posted, for Add and Change, which open a second dialog. A sent click would hold the step until
// its handler had returned, while the step that fills in that dialog is still waiting its turn.
void post_control(HWND window, int control) {
  win::PostMessageA(window, win::WM_COMMAND, static_cast<WPARAM>(control),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(window, control)));
}
// Sets the selection and then sends the page the grid's change notification itself, so that its
// handler has run before the caller looks at the details or the buttons.
void select_grid_row(int row) {
  dc_ctrl::set_row_selection(editor_page(), doc_nsp_page::GRID, row);
  press_control(editor_page(), doc_nsp_page::GRID, DCN_SELECT_CHANGE);
}
std::string control_text(HWND window, int control) {
  char text[4096] = "";
  tc::get(window, control, text, sizeof text);
  return text;
}
bool control_enabled(int control) { return win::IsWindowEnabled(win::GetDlgItem(editor_page(), control)) != 0; }

// The edit dialog's fields typed and OK posted.
step fill_edit(const char* caption, const char* url, const char* prefix) {
  // The pointers are captured, not the text, so the strings must live until the dialog run is
  // over; literals do, a temporary std::string would not.
  return [caption, url, prefix] {
    HWND edit = win::FindWindowA(nullptr, caption);
    ASSERT_NE(edit, nullptr) << caption;
    cb::set_edit_text(edit, doc_nsp_edit_page::URL, url);
    cb::set_edit_text(edit, doc_nsp_edit_page::PREFIX, prefix);
    // Posted so that this step ends before OK is handled; the outcome, a closed dialog or a
    // refusal message, is for the next step to look at.
    win::PostMessageA(edit, win::WM_COMMAND, win::IDOK, 0);
  };
}

TEST_F(NamespaceEditor, WhereTheRootTagMayStand) {
  struct row {
    // Comments do not count towards the limit. The second row has the XML declaration, the DOCTYPE
    // and three br tags, five in all, and passes although its comment would make six; the third
    // has four br tags, a real six, and is refused.
    std::string before;
    int result;
  } rows[] = {
      {"<!-- one -->\n<!DOCTYPE html>\n<!-- two -->\n<!-- three -->\n", 0},
      {"<!DOCTYPE html>\n<!-- a -->" + std::string("<br/><br/><br/>"), 0},  // five others with the declaration
      {"<!DOCTYPE html>\n<br/><br/><br/><br/>", ERROR_CANCEL},           // six
  };
  for (const row& r : rows) {
    load(xhtml_document(r.before));
    // The messages pile up over the rows, and the checks below look at this row's alone.
    boxes().clear();
    EXPECT_EQ(edit({ok()}), r.result) << r.before;
    // A refusal must come before the dialog is shown, not after it.
    EXPECT_EQ(state().seen, r.result == 0) << r.before;
    if (r.result == 0) {
      // OK on an untouched list still has to leave the tag as it was, character for character.
      EXPECT_EQ(root_line(), ROOT) << r.before;
      for (const std::string& box : boxes()) EXPECT_EQ(box.find("not based in XML"), std::string::npos) << box;
    } else {
      // An ASSERT, because the next line indexes the list.
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_NE(boxes()[0].find("Unable to locate root html tag."), std::string::npos);
    }
  }
}

TEST_F(NamespaceEditor, RefusalsAndNotices) {
  // A selection.
  load(xhtml_document(""));
  exchange.set_select(0, 1, 5, 1, 1, 0);
  boxes().clear();
  // Called directly and not through edit(), as no dialog is expected and there are no steps to
  // drive one.
  EXPECT_EQ(format::document_namespace_properties(&exchange, &access), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Text cannot be selected when adjusting the namespace(s)."), std::string::npos);
  // An HTML 4 document: told, and the editor goes on.
  load("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<HTML lang=\"en\">\n<BODY>x</BODY>\n</HTML>");
  boxes().clear();
  EXPECT_EQ(edit({cancel()}), ERROR_CANCEL);
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes()[0].find("The document's schema or DTD is not based in XML."), std::string::npos);
  EXPECT_TRUE(state().seen);
  // Looked for in the whole text, since root_line() finds only a lower-case tag.
  EXPECT_NE(document_text(document).find("<HTML lang=\"en\">"), std::string::npos);
  // No document.
  edit_data_exchange empty;
  EXPECT_EQ(format::document_namespace_properties(&empty, &access), ERROR_CONDITION);
}

TEST_F(NamespaceEditor, DetailsAndUniqueness) {
  struct detail_row {
    const char* prefix;
    const char* url;
    const char* details;
  } details[] = {
      {"(default)", XHTML,
       "Prefix:            (default)\r\nURL:             http://www.w3.org/1999/xhtml\r\n"
       "Description:  W3C definition for XHTML namespace"},
      {"ix", "HTTP://WWW.XBRL.ORG/2013/INLINEXBRL",
       "Prefix:            ix\r\nURL:             HTTP://WWW.XBRL.ORG/2013/INLINEXBRL\r\n"
       "Description:  XBRL schema for Inline XBRL"},
      {"my", "http://example.com/mine", "Prefix:            my\r\nURL:             http://example.com/mine"},
  };
  // The description is looked up without regard to case, but the URL is shown as it was typed. A
  // URL that is not known, as in the last row, gets neither a description line nor a closing line
  // break.
  for (const detail_row& r : details) EXPECT_EQ(doc_nsp_page::details(r.prefix, r.url), r.details) << r.url;

  std::vector<nsd_entry_s> list(2);
  std::snprintf(list[0].prefix, sizeof list[0].prefix, "ix");
  std::snprintf(list[0].uri, sizeof list[0].uri, "%s", IX);
  std::snprintf(list[1].prefix, sizeof list[1].prefix, "(default)");
  std::snprintf(list[1].uri, sizeof list[1].uri, "%s", XHTML);
  struct unique_row {
    // The position in the list of the entry being changed, which the comparison skips, or -1 for a
    // new entry. With 1 the default namespace is skipped, but "ix" still collides with entry 0.
    int index;
    const char* prefix;
    const char* url;
    // Names the field that collides, ignoring case, or is null when the entry is unique.
    const char* duplicate;
  } uniques[] = {
      {-1, "IX", "http://example.com/a", "prefix"},
      {-1, "new", "HTTP://WWW.W3.ORG/1999/XHTML", "URL"},
      {-1, "new", "http://example.com/a", nullptr},
      {0, "IX", IX, nullptr},  // the entry being changed is not compared
      {1, "ix", "http://example.com/a", "prefix"},
  };
  for (const unique_row& r : uniques) {
    nsd_entry_s entry{};
    std::snprintf(entry.prefix, sizeof entry.prefix, "%s", r.prefix);
    std::snprintf(entry.uri, sizeof entry.uri, "%s", r.url);
    const char* found = doc_nsp_edit_page::duplicate_of(list, r.index, entry);
    // EXPECT_STREQ takes two null pointers as equal, so the unique rows need no branch of their
    // own.
    EXPECT_STREQ(found, r.duplicate) << r.prefix << " " << r.url;
  }
}

TEST_F(NamespaceEditor, ThePublishedNames) {
  // The order matters: element i is compared with the string resource 3920 + i.
  const char* const published[] = {published_uri::xhtml,
                                   published_uri::xml_schema_instance,
                                   published_uri::xlink,
                                   published_uri::xbrl_instance,
                                   published_uri::xbrl_dimensions_instance,
                                   published_uri::xbrl_dimensions_taxonomy,
                                   published_uri::iso4217,
                                   published_uri::inline_xbrl_11,
                                   published_uri::ixt_2015,
                                   published_uri::ixt_sec_2015,
                                   published_uri::xbrl_linkbase,
                                   "http://xbrl.sec.gov/dei/2014-01-31",
                                   "http://www.xbrl.org/2006/ref",
                                   "http://fasb.org/us-gaap/2016-01-31",
                                   "http://fasb.org/us-roles/2016-01-31"};
  // Three parallel runs of strings share the index: prefixes from 3900, URLs from 3920,
  // descriptions from 3940. An entry added to one needs its partner in the other two and in the
  // array above.
  for (int i = 0; i < 15; ++i) {
    const char* url = support::load_module_string(format::instance(), 3920 + i);
    const char* description = support::load_module_string(format::instance(), 3940 + i);
    const char* prefix = support::load_module_string(format::instance(), 3900 + i);
    // These must stop the test, as a std::string built from a null pointer is undefined.
    ASSERT_NE(url, nullptr) << i;
    ASSERT_NE(description, nullptr) << i;
    ASSERT_NE(prefix, nullptr) << i;
    EXPECT_STREQ(url, published[i]) << i;
    // A description string starts with its URL, up to the first '|', which ties it to its entry;
    // without a '|' the whole string would be compared.
    EXPECT_EQ(std::string(description).substr(0, std::string(description).find('|')), url) << i;
  }
  // 3920 + 15 and 3940 + 15: both runs end after fifteen entries.
  EXPECT_EQ(support::load_module_string(format::instance(), 3935), nullptr);
  EXPECT_EQ(support::load_module_string(format::instance(), 3955), nullptr);
}

TEST_F(NamespaceEditor, TheRootTagRebuilt) {
  auto entry = [](const char* prefix, const char* url) {
    nsd_entry_s e{};
    std::snprintf(e.prefix, sizeof e.prefix, "%s", prefix);
    std::snprintf(e.uri, sizeof e.uri, "%s", url);
    return e;
  };
  struct row {
    std::vector<nsd_entry_s> declarations;
    const char* old_tag;
    const char* tag;
  } rows[] = {
      {{entry("(default)", XHTML), entry("ix", IX)}, "<html xmlns=\"a\" lang=en xml:lang='en-US'>",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" lang=en "
       "xml:lang='en-US'>"},
      {{entry("ix", IX)}, "<html\r  xmlns:old=\"x\"\r  dir=\"ltr\">",
       "<html xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" dir=\"ltr\">"},
      {{}, "<html xmlns=\"a\">", "<html>"},
  };
  // Old declarations are dropped, the list is written first and in its order, and the other
  // attributes follow with their own quoting, as lang=en and xml:lang='en-US' show. "(default)"
  // becomes a bare xmlns. Line breaks and indents between attributes shrink to one space, and an
  // empty list leaves "<html>".
  for (const row& r : rows) {
    std::string tag;
    EXPECT_EQ(format::rebuild_root_tag(r.declarations, r.old_tag, &tag), 0) << r.old_tag;
    EXPECT_EQ(tag, r.tag);
  }
  // Hundreds of declarations fit; past the builder's limit the tag is refused.
  std::vector<nsd_entry_s> many;
  for (int i = 0; i < 500; ++i) many.push_back(entry(("p" + std::to_string(i)).c_str(), "http://example.com/ns"));
  std::string tag;
  EXPECT_EQ(format::rebuild_root_tag(many, "<html>", &tag), 0);
  // Neither the prefixes nor the URL hold an equals sign, so each declaration adds exactly one.
  EXPECT_EQ(std::count(tag.begin(), tag.end(), '='), 500);
  const std::string long_url = "http://example.com/" + std::string(480, 'n');
  // Each of these adds at most 510 characters to the tag, 499 of them the URL, so the 2200
  // together come to about 1.1 million.
  for (int i = 0; i < 2200; ++i) many.push_back(entry("q", long_url.c_str()));
  EXPECT_LT(format::rebuild_root_tag(many, "<html>", &tag), 0);
}

TEST_F(NamespaceEditor, HundredsOfDeclarationsAreKept) {
  // More declarations than the DTD's tag reader takes (256 attributes).
  std::string root = "<html lang=\"en\"";
  for (int i = 0; i < 300; ++i) root += " xmlns:p" + std::to_string(i) + "=\"http://example.com/ns" + std::to_string(i) + "\"";
  root += " xmlns=\"http://www.w3.org/1999/xhtml\">";
  std::vector<nsd_entry_s> read;
  ASSERT_EQ(format::root_declarations(root.c_str(), &read), 0);
  // 300 numbered prefixes and the default namespace; lang is no declaration and is left out.
  ASSERT_EQ(read.size(), 301u);
  // The list keeps the order of the tag, so index 299 is the last numbered prefix and the default,
  // written last, is 300.
  EXPECT_STREQ(read[299].prefix, "p299");
  EXPECT_STREQ(read[299].uri, "http://example.com/ns299");
  EXPECT_STREQ(read[300].prefix, "(default)");
  // Through the editor, unchanged: every declaration written back.
  load("<?xml version=\"1.0\"?>\n" + root + "\n<head><title>T</title></head><body>x</body></html>");
  ASSERT_EQ(edit({ok()}), 0);
  std::vector<nsd_entry_s> written;
  ASSERT_EQ(format::root_declarations(root_line().c_str(), &written), 0);
  EXPECT_EQ(written.size(), 301u);
  // lang stood first in the loaded tag; it ends up last because the declarations are written ahead
  // of the other attributes.
  EXPECT_NE(root_line().find(" lang=\"en\">"), std::string::npos);
}

TEST_F(NamespaceEditor, EditedInTheGridAndWrittenBack) {
  load(xhtml_document("<!DOCTYPE html>\n"));
  // The steps only record what they see; the values are checked once the dialog has closed.
  std::string first_rows, details, after_add, duplicate_box;
  bool none_selected_off = false, last_down_off = false;
  const int result = edit({
      [&] {
        none_selected_off = !control_enabled(doc_nsp_page::CHANGE) && !control_enabled(doc_nsp_page::REMOVE) &&
                            !control_enabled(doc_nsp_page::MOVE_UP) && !control_enabled(doc_nsp_page::MOVE_DOWN) &&
                            control_text(editor_page(), doc_nsp_page::DETAILS).empty();
        select_grid_row(0);
        details = control_text(editor_page(), doc_nsp_page::DETAILS);
        select_grid_row(1);
        last_down_off = control_enabled(doc_nsp_page::MOVE_UP) && !control_enabled(doc_nsp_page::MOVE_DOWN);
        // A prefix that differs only in case is refused, the page stays.
        post_control(editor_page(), doc_nsp_page::ADD);
      },
      fill_edit("Add Namespace Declaration", "http://example.com/other", "IX"),
      [&] {
        // "IX" collides with the listed "ix".
        duplicate_box = boxes().empty() ? "" : boxes().back();
        // The same dialog as before, still open after the refusal, so both fields are typed over
        // and OK is posted again.
        HWND add = win::FindWindowA(nullptr, "Add Namespace Declaration");
        ASSERT_NE(add, nullptr);
        cb::set_edit_text(add, doc_nsp_edit_page::PREFIX, "xlink");
        cb::set_edit_text(add, doc_nsp_edit_page::URL, published_uri::xlink);
        win::PostMessageA(add, win::WM_COMMAND, win::IDOK, 0);
      },
      [&] {
        // Inserted before the selected row, which stays selected.
        char cell[600] = "";
        for (int row = 0; row < dc_ctrl::get_row_count(editor_page(), doc_nsp_page::GRID); ++row) {
          dc_ctrl::get_cell_text(editor_page(), doc_nsp_page::GRID, row, 0, cell);
          after_add += std::string(cell) + ";";
        }
        // ix was selected as row 1; xlink goes in at 1 and pushes it to 2, which gives the "2" at
        // the end of the expected text.
        after_add += std::to_string(dc_ctrl::get_row_selection(editor_page(), doc_nsp_page::GRID));
        // The default namespace moved to the end, then ix (now second)
        // given another prefix.
        select_grid_row(0);
        // The selection has to travel with the moved row. The first press gives xlink, (default),
        // ix and the second xlink, ix, (default); a selection left at row 0 would have moved xlink
        // back down instead.
        press_control(editor_page(), doc_nsp_page::MOVE_DOWN);
        press_control(editor_page(), doc_nsp_page::MOVE_DOWN);
        select_grid_row(1);
        post_control(editor_page(), doc_nsp_page::CHANGE);
      },
      fill_edit("Change Namespace Declaration", IX, "inline"),
      ok(),
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(none_selected_off);
  EXPECT_EQ(details,
            "Prefix:            (default)\r\nURL:             http://www.w3.org/1999/xhtml\r\n"
            "Description:  W3C definition for XHTML namespace");
  EXPECT_TRUE(last_down_off);
  EXPECT_NE(duplicate_box.find("Namespace 'prefix' must be unique in list."), std::string::npos) << duplicate_box;
  EXPECT_EQ(after_add, "(default);xlink;ix;2");
  EXPECT_EQ(root_line(),
            "<html xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:inline=\"http://www.xbrl.org/2013/inlineXBRL\" "
            "xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">");
}

TEST_F(NamespaceEditor, CancelledOrRemovedDeclarations) {
  load(xhtml_document(""));
  const std::string before = document_text(document);
  EXPECT_EQ(edit({cancel()}), ERROR_CANCEL);
  EXPECT_EQ(document_text(document), before);
  // Remove keeps the same index selected, or the one before after the last.
  std::string selections;
  EXPECT_EQ(edit({[&] {
                    select_grid_row(1);
                    press_control(editor_page(), doc_nsp_page::REMOVE);
                    selections += std::to_string(dc_ctrl::get_row_selection(editor_page(), doc_nsp_page::GRID));
                    press_control(editor_page(), doc_nsp_page::REMOVE);
                    selections += std::to_string(dc_ctrl::get_row_selection(editor_page(), doc_nsp_page::GRID));
                  },
                  ok()}),
            0);
  // Not a range but two results in a row: removing row 1 of two selects 0, and removing the only
  // row left gives -1, no selection.
  EXPECT_EQ(selections, "0-1");
  // With both declarations gone, the other attribute survives.
  EXPECT_EQ(root_line(), "<html xml:lang=\"en\">");
}

TEST_F(NamespaceEditor, TheEditPageKeepsItsFieldsInBounds) {
  load(xhtml_document(""));
  const std::string before = document_text(document);
  // 19 + 500 = 519 characters.
  const std::string too_long = "http://example.com/" + std::string(500, 'x');
  struct attempt {
    std::string url;
    const char* prefix;
  } attempts[] = {{"", "p"}, {"http://example.com/a", ""}, {too_long, "p"}, {"http://example.com/a", "(default)"}};
  std::vector<step> steps = {[] { post_control(editor_page(), doc_nsp_page::ADD); }};
  std::vector<bool> still_open;
  std::vector<size_t> shown;
  for (const attempt& a : attempts) {
    // The pointer into a.url stays valid because attempts outlives the run and is not changed.
    steps.push_back(fill_edit("Add Namespace Declaration", a.url.c_str(), a.prefix));
    steps.push_back([&] {
      still_open.push_back(win::FindWindowA(nullptr, "Add Namespace Declaration") != nullptr);
      // A running total, so 1, 2, 3, 4 means exactly one message for each attempt.
      shown.push_back(boxes().size());
    });
  }
  steps.push_back([] {
    // The inner dialog is closed first; only then can cancel() end the page.
    win::PostMessageA(win::FindWindowA(nullptr, "Add Namespace Declaration"), win::WM_COMMAND, win::IDCANCEL, 0);
  });
  steps.push_back(cancel());
  boxes().clear();
  EXPECT_EQ(edit(steps), ERROR_CANCEL);
  // Empty, empty and too long fields are refused with a message each; the
  // duplicate default namespace name is refused as a prefix.
  EXPECT_EQ(still_open, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(shown, (std::vector<size_t>{1, 2, 3, 4}));
  ASSERT_EQ(boxes().size(), 4u);
  // The loaded root tag already declares a default namespace, listed under the name "(default)",
  // so typing that name collides with it.
  EXPECT_NE(boxes()[3].find("Namespace 'prefix' must be unique in list."), std::string::npos) << boxes()[3];
  EXPECT_EQ(document_text(document), before);
}

// A picture of the grid with the XHTML row selected, saved beside the test
// program (CTest format.namespace_snapshot_matches compares it).
class NamespaceSnapshots : public NamespaceEditor {};

TEST_F(NamespaceSnapshots, TheDeclarationsGrid) {
  load(xhtml_document(""));
  dialog_picture_s picture;
  // The row is selected before the picture is taken, and the dialog must still be open then, so
  // cancel comes last.
  EXPECT_EQ(edit({[] { select_grid_row(0); }, save_dialog_picture(CAPTION, "document_namespaces", &picture), cancel()}),
            ERROR_CANCEL);
  EXPECT_TRUE(picture.saved);
  // Only lower bounds, to catch an empty or collapsed picture without fixing an exact size.
  EXPECT_GT(picture.width, 200);
  EXPECT_GT(picture.height, 150);
  EXPECT_GT(picture.colours, 3) << "the grid, details and buttons are drawn";
}

}  // namespace
