// The symbol dialog run offscreen with steps posted into its modal loop (a
// watchdog cancels a dialog left open): how the picker is set up for the
// font in force at the caret, the current symbol's fields, the choice
// written into the document, OK without a symbol and cancel. The picker
// reads the sets from the library's own string table. The tests have a
// program of their own that loads the toolkit back end, for the system's
// fonts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/symbol_picker.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {


constexpr char SYMBOL_CAPTION[] = "Insert HTML/Web Symbol";


std::string text_of(HWND w, int id) {
  char text[256] = {};
  win::GetDlgItemTextA(w, id, text, sizeof text);
  return text;
}
std::string combo_choice(HWND w, int id) {
  const auto at = win::SendDlgItemMessageA(w, id, win::CB_GETCURSEL, 0, 0);
  if (at < 0) return "(none)";
  char text[256] = {};
  win::SendDlgItemMessageA(w, id, win::CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  return text;
}
void press(HWND w, int button) { win::PostMessageA(w, win::WM_COMMAND, static_cast<WPARAM>(button), 0); }

const char* const XHTML_DOCUMENT =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><body>\n"
    "<p>ab</p>\n<p><span style=\"font-family: NoSuchFace, DejaVu Sans\">cd</span></p>\n"
    "<p><span style=\"font-family: NoSuchFace\">ef</span></p>\n</body></html>";

class SymbolDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
    ASSERT_EQ(fonts.init(), 0);
    record->font_table = &fonts;
    support::clear_function_response();
    load(XHTML_DOCUMENT);
  }
  void TearDown() override {
    document.map_close();
    editing::keep_app_record(nullptr);
  }
  void load(const std::string& text) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(FT_HTML), 0), 0);
    document.file_type = FT_HTML;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    dtd::release_edit_file_dtd(&document);
    ASSERT_EQ(dtd::set_edit_file_dtd(&document, 0, 0), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // The first symbol of the picker's set becomes current.
  void take_first(HWND w) { win::SendMessageA(win::GetDlgItem(w, 204), win::WM_KEYDOWN, win::VK_RIGHT, 0); }
  int run(const std::vector<std::function<void(HWND)>>& steps) {
    platform::ui_reset_box_count();
    editing tool;
    return modal_steps::run(SYMBOL_CAPTION, steps, [&] { return tool.html_insert_symbol(&exchange); });
  }

  std::unique_ptr<dll_control_s> record;
  font_table fonts;
  mapped_data document;
  edit_data_exchange exchange;
};

TEST_F(SymbolDialog, ThePickerFollowsTheFirstSystemFontOfTheFamilyInForce) {
  struct row {
    const char* name;
    int column, line;
    const char* font_choice;
    const char* shown;
    const char* group;
    bool groups_enabled;
  };
  const row rows[] = {
      {"the first name that is a system font", 55, 2, "NoSuchFace, DejaVu Sans", "DejaVu Sans", "All", true},
      {"no system font among the names", 42, 3, "NoSuchFace", "Default Font (serif)", "ISO-8859-1", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    caret(r.column, r.line);
    std::string font, shown, group;
    bool enabled = false;
    int groups = 0;
    EXPECT_EQ(run({[&](HWND w) {
                font = combo_choice(w, 201);
                shown = text_of(w, 202);
                group = combo_choice(w, 203);
                groups = static_cast<int>(win::SendDlgItemMessageA(w, 203, win::CB_GETCOUNT, 0, 0));
                enabled = win::IsWindowEnabled(win::GetDlgItem(w, 203)) != 0;
                press(w, win::IDCANCEL);
              }}),
              ERROR_CANCEL);
    EXPECT_EQ(font, r.font_choice);
    EXPECT_EQ(shown, r.shown);
    EXPECT_EQ(group, r.group);
    EXPECT_EQ(enabled, r.groups_enabled);
    EXPECT_EQ(groups, r.groups_enabled ? 15 : 1);
    EXPECT_EQ(document_text(document), XHTML_DOCUMENT);
  }
}

TEST_F(SymbolDialog, TheEuroOfTheAnsiGroupIsWrittenAsItsUnicodeNumber) {
  caret(55, 2);  // inside the DejaVu Sans span
  std::vector<std::string> fields;
  EXPECT_EQ(run({[&](HWND w) {
                   win::SendDlgItemMessageA(w, 203, win::CB_SETCURSEL, 2, 0);  // "ANSI"
                   win::PostMessageA(w, win::WM_COMMAND, static_cast<WPARAM>(win::CBN_SELCHANGE << 16 | 203),
                                     reinterpret_cast<LPARAM>(win::GetDlgItem(w, 203)));
                 },
                 [&](HWND w) { take_first(w); },
                 [&](HWND w) {
                   for (int id : {205, 206, 207, 208}) fields.push_back(text_of(w, id));
                   press(w, win::IDOK);
                 }}),
            0);
  EXPECT_EQ(fields, (std::vector<std::string>{"0x20AC", "&euro;", "Alt+0128", "EURO SIGN"}));
  // The font in force is the one chosen: no wrapper; the DTD asks for numbers.
  EXPECT_NE(document_text(document).find(">c&#8364;d</span>"), std::string::npos) << document_text(document);
  EXPECT_EQ(std::string(support::app()->cf_message), "EntityValue: 0x20AC; EntityName: &euro;; EntityFont: NoSuchFace, DejaVu Sans");
}

TEST_F(SymbolDialog, OkWithoutASymbolAsksForOneAndADoubleClickChooses) {
  caret(4, 1);  // in "ab", no font in force
  uint64_t boxes_after_ok = 0;
  std::string position_before = "?";
  EXPECT_EQ(run({[&](HWND w) {
                   position_before = text_of(w, 205);
                   press(w, win::IDOK);
                 },
                 [&](HWND w) {
                   boxes_after_ok = platform::ui_box_count();
                   take_first(w);
                 },
                 [&](HWND w) { win::SendDlgItemMessageA(w, 204, win::WM_LBUTTONDBLCLK, 0, 0); }}),
            0);
  EXPECT_EQ(position_before, "");
  EXPECT_EQ(boxes_after_ok, 1u) << "message 1024, the dialog kept open";
  // No font in force and no Times New Roman among the system's fonts: the
  // default set 1500, whose first symbol is the ampersand, written as a
  // number because the document's DTD asks for numeric references.
  EXPECT_NE(document_text(document).find("<p>a&#38;b</p>"), std::string::npos) << document_text(document);
}

}  // namespace
