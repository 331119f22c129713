// Quick symbol insertion: the reference written for each kind of code and
// DTD, with and without a font; the refusals inside tags and entities and
// for box selections (document and undo history untouched); and the
// "Symbol Map" options of the symbol settings file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/user_interface.h"

namespace {

const char* const HTML_DOCUMENT =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><BODY>\n<P>a&amp;b <B>c</B></P>\n"
    "</BODY></HTML>";
// Inline XBRL documents take numeric character references.
const char* const XHTML_DOCUMENT =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><body>\n"
    "<p>a&amp;b <b>c</b></p>\n</body></html>";

class Symbols : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
  }
  // The settings file name is held by the library, not by the fixture, so it has to be emptied or
  // it would carry over into the next test.
  void TearDown() override {
    document.map_close();
    editing::symbol_settings_file().clear();
    editing::keep_app_record(nullptr);
  }
  // Can be called many times in one test; each call starts with a new document and an empty undo
  // history. A failed ASSERT here leaves only this helper, and the calling test goes on.
  void load(const std::string& text) {
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(FT_HTML), 0), 0);
    document.file_type = FT_HTML;
    ASSERT_EQ(insert_text_lines(document, text), 0);
    // The DTD is chosen from the document's head, as for a loaded file.
    dtd::release_edit_file_dtd(&document);
    ASSERT_EQ(dtd::set_edit_file_dtd(&document, 0, 0), 0);
    // The exchange is set up last, when the document already has its text and DTD.
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // Moves the caret and the edit position together and drops any selection, so a test that needs
  // one must set it after this call.
  void caret(int column, int line) {
    exchange.caret_column = exchange.edit_column = column;
    exchange.caret_line = exchange.edit_line = line;
    exchange.select_mode = 0;
    exchange.select_count = 0;
  }
  // The text of a line after one insertion at the caret.
  std::string insert_at(const char* source, int column, int line, int code, const char* font, int* rc) {
    *rc = -1;
    insert_into(source, column, line, code, font, rc);
    return line_text(line);
  }
  // Reloads the source each time, so insertions do not build up from one call to the next.
  void insert_into(const char* source, int column, int line, int code, const char* font, int* rc) {
    load(source);
    caret(column, line);
    editing tool;
    *rc = tool.html_insert_symbol(&exchange, code, font);
  }
  // Lines count from 0 and the line must exist. On the last line no further break is found, and
  // the oversized length simply makes substr take the rest.
  std::string line_text(int line) {
    const std::string all = document_text(document);
    size_t at = 0;
    for (int i = 0; i < line; ++i) at = all.find('\n', at) + 1;
    return all.substr(at, all.find('\n', at) - at);
  }

  std::unique_ptr<dll_control_s> record;
  mapped_data document;
  edit_data_exchange exchange;
};

TEST_F(Symbols, TheReferenceWrittenForEachCodeDtdAndFont) {
  struct row {
    const char* name;
    bool xhtml;
    int code;
    const char* font;
    const char* inserted;
  };
  // Ampersand and angle brackets keep their names even where the DTD asks for numbers, as the
  // less-than row shows. With a font the code is written as a number: 8226 becomes &#8226;
  // although HTML has a name for it, while 38 stays &amp;.
  const row rows[] = {
      {"no-break space in HTML", false, 160, "", "&nbsp;"},
      {"no-break space where the DTD asks for numbers", true, 160, "", "&#160;"},
      {"ampersand", false, 38, "", "&amp;"},
      {"less-than", true, 60, "", "&lt;"},
      {"greater-than", false, 62, "", "&gt;"},
      {"copyright by name in HTML", false, 169, "", "&copy;"},
      {"em dash by name", false, 8212, "", "&mdash;"},
      {"copyright by number where the DTD asks for numbers", true, 169, "", "&#169;"},
      {"euro by number where the DTD asks for numbers", true, 8364, "", "&#8364;"},
      {"a font gives a FONT element and a number", false, 9746, "Wingdings",
       "<FONT STYLE=\"font-family: Wingdings\">&#9746;</FONT>"},
      {"a font with the ampersand keeps its name", false, 38, "MS Gothic",
       "<FONT STYLE=\"font-family: MS Gothic\">&amp;</FONT>"},
      {"a quote in a font name cannot end the attribute", false, 8226, "A\"B",
       "<FONT STYLE=\"font-family: A&quot;B\">&#8226;</FONT>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const int line = 1;
    const int column = 3;  // after "<P>", before "a"
    int rc = -1;
    const std::string text = insert_at(r.xhtml ? XHTML_DOCUMENT : HTML_DOCUMENT, column, line, r.code, r.font, &rc);
    ASSERT_EQ(rc, 0);
    const std::string expected_tail = r.xhtml ? "a&amp;b <b>c</b></p>" : "a&amp;b <B>c</B></P>";
    EXPECT_EQ(text, std::string(r.xhtml ? "<p>" : "<P>") + r.inserted + expected_tail);
    // The caret moves by the length of everything written, wrapper included: "&nbsp;" is six
    // characters, so it goes from 3 to 9.
    const int after = column + static_cast<int>(std::strlen(r.inserted));
    EXPECT_EQ(exchange.caret_column, after) << "the caret follows the text";
    EXPECT_EQ(exchange.caret_line, line);
  }
}

TEST_F(Symbols, RefusalsLeaveTheDocumentAndItsUndoHistoryAlone) {
  struct row {
    const char* name;
    int column, line;
    // The message number only selects which text the box must show; the returned code is
    // ERROR_CANCEL in every row.
    int select_mode;  // 0 none, 2 box
    int message;
  };
  // Line 1 is "<P>a&amp;b <B>c</B></P>".
  const row rows[] = {
      {"in the middle of &amp;", 6, 1, 0, 1025},
      {"just after the ampersand", 5, 1, 0, 1025},
      {"inside the B tag", 12, 1, 0, 1025},
      {"inside the P tag at the line start", 1, 1, 0, 1025},
      {"a box selection", 3, 1, 2, 1022},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(HTML_DOCUMENT);
    caret(r.column, r.line);
    // The box covers columns 3 to 5 of one line, so the row is refused for its selection and not
    // for its caret, which stands where insertion is otherwise allowed.
    if (r.select_mode) {
      exchange.select_mode = r.select_mode;
      exchange.select_count = 1;
      exchange.selection[0] = {};
      exchange.selection[0].start_column = 3;
      exchange.selection[0].start_line = 1;
      exchange.selection[0].end_column = 5;
      exchange.selection[0].end_line = 1;
    }
    platform::ui_reset_box_count();
    editing tool;
    EXPECT_EQ(tool.html_insert_symbol(&exchange, 169, ""), ERROR_CANCEL);
    EXPECT_EQ(platform::ui_box_count(), 1u);
    const std::string box = platform::ui_last_box_text();
    EXPECT_NE(box.find(r.message == 1025 ? "Cannot insert a symbol inside of a tag or existing entity."
                                         : "Only a single special character may be selected for conversion."),
              std::string::npos)
        << box;
    EXPECT_EQ(document_text(document), HTML_DOCUMENT);
    // A failing undo shows that no step was recorded, which comparing the text alone would miss if
    // a change had been made and taken back.
    EXPECT_NE(document.undo(1, nullptr), 0) << "nothing to undo";
  }
}

// The edges of the refusals above. A caret on the first character of a tag or entity, or just past
// its last one, counts as outside: column 4 is accepted where 5 is refused, and 11 where 12 is.
TEST_F(Symbols, BesideMarkupTheCaretMayInsert) {
  struct row {
    const char* name;
    int column;
    const char* line;
  };
  const row rows[] = {
      {"on the ampersand of &amp;", 4, "<P>a&copy;&amp;b <B>c</B></P>"},
      {"just after &amp;", 9, "<P>a&amp;&copy;b <B>c</B></P>"},
      {"on the opening bracket of <B>", 11, "<P>a&amp;b &copy;<B>c</B></P>"},
      {"just after <B>", 14, "<P>a&amp;b <B>&copy;c</B></P>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    int rc = -1;
    EXPECT_EQ(insert_at(HTML_DOCUMENT, r.column, 1, 169, "", &rc), r.line);
    EXPECT_EQ(rc, 0);
  }
}

TEST_F(Symbols, ALinearSelectionIsReplacedAndOneUndoTakesItBack) {
  load(HTML_DOCUMENT);
  caret(3, 1);
  exchange.select_mode = 1;
  exchange.select_count = 1;
  exchange.selection[0] = {};
  // The end column is exclusive, so 3 to 4 selects just the "a". This way of calling accepts a
  // plain letter; the command run from parameters refuses one.
  exchange.selection[0].start_column = 3;
  exchange.selection[0].start_line = 1;
  exchange.selection[0].end_column = 4;
  exchange.selection[0].end_line = 1;
  editing tool;
  ASSERT_EQ(tool.html_insert_symbol(&exchange, 8224, ""), 0);
  EXPECT_EQ(line_text(1), "<P>&dagger;&amp;b <B>c</B></P>");
  EXPECT_EQ(exchange.select_count, 0) << "the selection is cleared";
  // Removing the letter and writing the reference must form a single undo step, or one undo would
  // leave the line half restored.
  ASSERT_EQ(document.undo(1, nullptr), 0);
  EXPECT_EQ(document_text(document), HTML_DOCUMENT);
}

TEST_F(Symbols, CodesOutsideUnicodeAreRefused) {
  // 0x110000 is one past the last Unicode code, and -160 makes sure the sign is not simply lost,
  // which would give a no-break space.
  for (const int code : {-1, -160, 0x110000}) {
    SCOPED_TRACE(code);
    int rc = 0;
    EXPECT_EQ(insert_at(HTML_DOCUMENT, 3, 1, code, "", &rc), "<P>a&amp;b <B>c</B></P>");
    EXPECT_EQ(rc, ERROR_PARAMETER);
  }
}

class SymbolMap : public Symbols {
 protected:
  void SetUp() override {
    Symbols::SetUp();
    // The test name in the path keeps the tests of this fixture from sharing a folder, even when
    // they run at the same time.
    folder = std::filesystem::temp_directory_path() /
             ("cadrel_symbol_map_" + std::to_string(static_cast<long>(::testing::UnitTest::GetInstance()->random_seed())) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    file = (folder / "symbols.ini").string();
    // Binary mode keeps the line ends exactly as written here.
    std::ofstream out(file, std::ios::binary);
    // Each line is one parsing case: a number with a font, a hexadecimal number with an empty
    // font, a number without a comma, a font without a number, and 1114112, which is 0x110000 and
    // so one past Unicode.
    out << "[Symbol Map]\r\n"
           "Checkbox Checked=9746, Wingdings 2\r\n"
           "Checkbox Unchecked=0x2610,\r\n"
           "Bare Number=9745\r\n"
           "No Number=Wingdings\r\n"
           "Too High=1114112, Arial\r\n";
  }
  void TearDown() override {
    // With an error code passed in, a failed removal does not throw, and the base teardown still
    // runs.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Symbols::TearDown();
  }
  std::filesystem::path folder;
  std::string file;
};

TEST_F(SymbolMap, OptionsAreReadAsANumberAndAFont) {
  struct row {
    const char* name;
    int rc, code;
    const char* font;
  };
  // The values -7 and "untouched" are what the outputs hold before the call. A syntax error must
  // leave both alone, while a number without a font must replace the old font with an empty one.
  const row rows[] = {
      {"Checkbox Checked", 0, 9746, "Wingdings 2"},
      {"Checkbox Unchecked", 0, 0x2610, ""},
      {"Bare Number", 0, 9745, ""},
      {"No Number", ERROR_SYNTAX, -7, "untouched"},
      {"Too High", ERROR_SYNTAX, -7, "untouched"},
  };
  editing::symbol_settings_file() = file;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    int code = -7;
    char font[256] = "untouched";
    EXPECT_EQ(editing::html_get_symbol_style_option(r.name, &code, font), r.rc);
    EXPECT_EQ(code, r.code);
    EXPECT_STREQ(font, r.font);
  }
  int code = -7;
  char font[256] = "untouched";
  // Only the sign is checked for an option the file does not have; the outputs again stay as they
  // were.
  EXPECT_LT(editing::html_get_symbol_style_option("Not There", &code, font), 0);
  EXPECT_EQ(code, -7);
  // The same option was read successfully above, so the new result comes from the missing file
  // name alone.
  editing::symbol_settings_file().clear();
  EXPECT_EQ(editing::html_get_symbol_style_option("Checkbox Checked", &code, font), ERROR_EOD)
      << "no settings file named";
}

TEST_F(SymbolMap, ACheckBoxFromTheMapIsWrittenInItsFont) {
  editing::symbol_settings_file() = file;
  // Starts as 9745 so that the 9746 in the result can only have come from the map.
  int code = 9745;
  char font[256] = "";
  ASSERT_EQ(editing::html_get_symbol_style_option("Checkbox Checked", &code, font), 0);
  int rc = -1;
  EXPECT_EQ(insert_at(HTML_DOCUMENT, 3, 1, code, font, &rc),
            "<P><FONT STYLE=\"font-family: Wingdings 2\">&#9746;</FONT>a&amp;b <B>c</B></P>");
  EXPECT_EQ(rc, 0);
}

// The symbol command run from a script: "NoQuery: true" and the character
// in the parameters.
class SymbolCommand : public Symbols {
 protected:
  void SetUp() override {
    Symbols::SetUp();
    record->font_table = &font_table_stand_in;
    support::clear_function_response();
  }
  // The parameter pointer leads into the text member, so it is cleared while that string still
  // exists.
  void TearDown() override {
    record->c_function_params = nullptr;
    Symbols::TearDown();
  }
  // The parameters are copied into a member because the record keeps only a raw pointer to them.
  // Nothing is loaded here: the caller sets document, caret and selection first. The box count is
  // reset so that it covers this run alone.
  int run(const std::string& parameters) {
    text = parameters;
    record->c_function_params = text.data();
    platform::ui_reset_box_count();
    editing tool;
    return tool.html_insert_symbol(&exchange);
  }
  void select(int start, int end, int mode = 1) {
    exchange.select_mode = mode;
    exchange.select_count = 1;
    exchange.selection[0] = {};
    exchange.selection[0].start_column = start;
    exchange.selection[0].start_line = 1;
    exchange.selection[0].end_column = end;
    exchange.selection[0].end_line = 1;
  }
  std::string response() { return support::app()->cf_message; }
  int font_table_stand_in = 0;
  std::string text;
};

TEST_F(SymbolCommand, TheCharacterFromTheParametersIsWrittenAndReturned) {
  struct row {
    const char* name;
    bool xhtml;
    const char* parameters;
    const char* line;
    const char* response;
  };
  // 0x80 is read as the Windows-1252 byte and written as the euro, 8364, but the response repeats
  // the code as it was given. A name alone is answered with its code, 0x00B6 for &para;. The
  // doubled semicolon in the responses is the end of the entity followed by the separator. Unlike
  // quick insertion, a name given along with a font is kept.
  const row rows[] = {
      {"the euro at 0x80 where the DTD asks for numbers", true, "NoQuery: true\r\nEntityValue: 0x80",
       "<p>&#8364;a&amp;b <b>c</b></p>", "EntityValue: 0x0080; EntityName: ; EntityFont: "},
      {"a code by its DTD entity", false, "NoQuery: true\r\nEntityValue: 169", "<P>&copy;a&amp;b <B>c</B></P>",
       "EntityValue: 0x00A9; EntityName: ; EntityFont: "},
      {"a name alone", false, "NoQuery: true\r\nEntityName: &para;", "<P>&para;a&amp;b <B>c</B></P>",
       "EntityValue: 0x00B6; EntityName: &para;; EntityFont: "},
      {"a font wraps the character in a SPAN", false,
       "NoQuery: true\r\nEntityValue: 8226\r\nEntityName: &bull;\r\nEntityFont: Arial",
       "<P><SPAN STYLE=\"font-family: Arial\">&bull;</SPAN>a&amp;b <B>c</B></P>",
       "EntityValue: 0x2022; EntityName: &bull;; EntityFont: Arial"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(r.xhtml ? XHTML_DOCUMENT : HTML_DOCUMENT);
    caret(3, 1);
    // Cleared for each row, so a response left from the row before can't satisfy the check.
    support::clear_function_response();
    ASSERT_EQ(run(r.parameters), 0);
    EXPECT_EQ(line_text(1), r.line);
    EXPECT_EQ(response(), r.response);
  }
}

TEST_F(SymbolCommand, EdgarProgramsWrapInFont) {
  // This flag in the record switches the wrapper from SPAN to FONT. The record is new for each
  // test, so the flag does not need to be taken back.
  record->flags |= 0x1000000u;
  load(HTML_DOCUMENT);
  caret(3, 1);
  ASSERT_EQ(run("NoQuery: true\r\nEntityValue: 9746\r\nEntityFont: Wingdings"), 0);
  EXPECT_EQ(line_text(1), "<P><FONT STYLE=\"font-family: Wingdings\">&#9746;</FONT>a&amp;b <B>c</B></P>");
}

TEST_F(SymbolCommand, AFontAlreadyInForceIsNotWrappedAgain) {
  struct row {
    const char* name;
    const char* font;
    const char* line;
  };
  // The caret sits after "x", inside the SPAN.
  const row rows[] = {
      {"the same font", "Wingdings", "<P><SPAN STYLE=\"font-family: Wingdings, serif\">x&#9746;y</SPAN></P>"},
      {"the same font in other case", "WINGDINGS",
       "<P><SPAN STYLE=\"font-family: Wingdings, serif\">x&#9746;y</SPAN></P>"},
      {"another font", "Symbol",
       "<P><SPAN STYLE=\"font-family: Wingdings, serif\">x<SPAN STYLE=\"font-family: Symbol\">&#9746;</SPAN>y</SPAN>"
       "</P>"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><BODY>\n"
         "<P><SPAN STYLE=\"font-family: Wingdings, serif\">xy</SPAN></P>\n</BODY></HTML>");
    // The "<P>" takes 3 columns and the SPAN tag 44, so "x" is at 47 and 48 lies between "x" and
    // "y". The font in force is found in the list "Wingdings, serif" regardless of case; a
    // different font gets a SPAN nested inside the first.
    caret(48, 1);
    ASSERT_EQ(run(std::string("NoQuery: true\r\nEntityValue: 9746\r\nEntityFont: ") + r.font), 0);
    EXPECT_EQ(line_text(1), r.line);
  }
}

TEST_F(SymbolCommand, ASelectedSpecialCharacterIsReplaced) {
  // The literal is split after \xA9 because "b" is also a hexadecimal digit and would be read as
  // part of the escape.
  load("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><BODY>\n<P>a\xA9" "b</P>\n</BODY></HTML>");
  caret(4, 1);
  // The raw byte stands at column 4, after "<P>a".
  select(4, 5);
  ASSERT_EQ(run("NoQuery: true\r\nEntityValue: 169"), 0);
  EXPECT_EQ(line_text(1), "<P>a&copy;b</P>");
  // Undo must bring back the single byte itself, not a reference to the same character.
  ASSERT_EQ(document.undo(1, nullptr), 0);
  EXPECT_EQ(line_text(1), "<P>a\xA9" "b</P>");
}

TEST_F(SymbolCommand, RefusalsShowTheirMessageAndChangeNothing) {
  // Here the returned code differs by reason, so it is checked along with the message. Selections
  // run from start to an exclusive end: 3 to 4 is the letter "a", 3 to 5 is "a" and the ampersand
  // after it.
  struct row {
    const char* name;
    int caret_column;
    int start, end, mode;  // mode 0: no selection
    const char* parameters;
    int rc;
    const char* message;
  };
  // Line 1 is "<P>a&amp;b <B>c</B></P>".
  const row rows[] = {
      {"a plain letter selected", 3, 3, 4, 1, "NoQuery: true\r\nEntityValue: 169",
       editing_messages::SYMBOL_REFUSED_CHARACTER, "A special character, such as a dagger or copyright, must be selected"},
      {"two characters selected", 3, 3, 5, 1, "NoQuery: true\r\nEntityValue: 169",
       editing_messages::SYMBOL_REFUSED_SELECTION, "Only a single special character may be selected for conversion."},
      {"a box selection", 3, 3, 4, 2, "NoQuery: true\r\nEntityValue: 169", editing_messages::SYMBOL_REFUSED_SELECTION,
       "Deselect text for before inserting a character."},
      {"the caret in &amp;", 6, 0, 0, 0, "NoQuery: true\r\nEntityValue: 169", ERROR_CANCEL,
       "Cannot insert a symbol inside of a tag or existing entity."},
      {"no character given", 3, 0, 0, 0, "NoQuery: true", editing_messages::SYMBOL_NO_CHARACTER,
       "Character Parameter Required"},
      {"a code past 0xFFFF is no character", 3, 0, 0, 0, "NoQuery: true\r\nEntityValue: 0x10000",
       editing_messages::SYMBOL_NO_CHARACTER, "Character Parameter Required"},
  };
  // Each row runs twice, first with the box and then silently, to show that "Silent: true" changes
  // only the box and not the returned code. The last row also marks a narrower range than quick
  // insertion has: 0x10000 is treated as if no character had been given.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    load(HTML_DOCUMENT);
    caret(r.caret_column, 1);
    if (r.mode) select(r.start, r.end, r.mode);
    EXPECT_EQ(run(r.parameters), r.rc);
    EXPECT_EQ(platform::ui_box_count(), 1u);
    EXPECT_NE(platform::ui_last_box_text().find(r.message), std::string::npos) << platform::ui_last_box_text();
    EXPECT_EQ(document_text(document), HTML_DOCUMENT);
    EXPECT_NE(document.undo(1, nullptr), 0) << "nothing to undo";
    // Silent: the same code without a box.
    load(HTML_DOCUMENT);
    // Document, caret and selection are set up again so that the silent run starts from the same
    // state as the first.
    caret(r.caret_column, 1);
    if (r.mode) select(r.start, r.end, r.mode);
    EXPECT_EQ(run(std::string(r.parameters) + "\r\nSilent: true"), r.rc);
    EXPECT_EQ(platform::ui_box_count(), 0u);
  }
}

}  // namespace
