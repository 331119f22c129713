// The style palette dialog: the rows of its two pages for a document with a
// style block, a linked sheet and a sheet it imports (headless), and the
// dialog offscreen: the untitled question, the buttons, the "to be
// completed" notices, a rule edited in the rule dialog and written back,
// and a cancelled dialog that writes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/Format/css/css_palette_pages.h"
#include "FrameWork/Format/css/tests/css_page_driver.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "Platform/win/property_sheet.h"

using namespace page_driver;

namespace {

constexpr const char* CAPTION = "CSS Style Palette";
constexpr uint32_t HTML_FILE_TYPE = 6401;

// A document with a style block and a linked sheet.
struct styled_folder {
  std::string path;
  // The process id in the name keeps test programs that run side by side apart. Two folders alive
  // in one process would share this path, and the first to go would delete the other's files, so a
  // test holds one at a time.
  styled_folder() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/css_palette_" + std::to_string(::getpid());
    std::filesystem::create_directories(path + "/styles");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a test opens it. The link is relative and is found from the document's own folder.
    std::ofstream(path + "/doc.htm") << "<html>\n<head>\n<title>T</title>\n"
                                        "<link rel=\"stylesheet\" type=\"text/css\" href=\"styles/main.css\">\n"
                                        "<style>\np {color: red}\nh1 {font-size: 14pt}\n</style>\n"
                                        "</head>\n<body><p>x</p></body>\n</html>\n";
    std::ofstream(path + "/styles/main.css") << "div {margin-top: 4pt}\n";
  }
  ~styled_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Tests reach a document in two ways: open_file() lets the exchange map one from disk, read back
// through exchange.document, while load() maps a string into the fixture's own document and sets
// the exchange over it.
class PaletteManager : public pages_test {
 protected:
  void open_file(const std::string& name) {
    // One test opens a file on each pass with the same exchange, so the document of the pass
    // before is closed first.
    if (exchange.document != nullptr) exchange.close();
    ASSERT_EQ(exchange.setup_from_file(name.c_str(), MD_MAP_KEEP_TABS), 0);
    exchange.document->file_type = HTML_FILE_TYPE;
    exchange.select_mode = 0;
    exchange.caret_column = exchange.edit_column = 0;
    exchange.caret_line = exchange.edit_line = 0;
  }
  void load(const char* text) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(text, &flags, nullptr), 0);
    document.file_type = HTML_FILE_TYPE;
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
  // Declared before the exchange and so destroyed after it: an exchange set over this document
  // never outlives it.
  mapped_data document;
  edit_data_exchange exchange;
};

// The page of the sheet at `index`, shown.
HWND page_window(int index) {
  // The message that asks for a page window answers for the current page, so the wanted page is
  // made current first. The sheet stays on that page afterwards.
  HWND sheet = win::FindWindowA(nullptr, CAPTION);
  win::SendMessageA(sheet, win::PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Cells are parted by tabs and a row ends in a newline. A grid without rows gives an empty string,
// which the untitled test relies on. 201 is the grid's id on both pages.
std::string grid_rows(HWND page, int columns) {
  std::string out;
  const int rows = dc_ctrl::get_row_count(page, 201);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      char cell[4096] = "";
      dc_ctrl::get_cell_text(page, 201, row, column, cell);
      out += cell;
      out += column + 1 < columns ? "\t" : "\n";
    }
  }
  return out;
}

// Builds the message a control sends its parent: the id in the low word, the notification code in
// the high word, the control's window as the last parameter. Code 0 is a button click. It is sent
// and not posted, so the page has handled it when press() returns and its fields can be read at
// once.
void press(HWND page, int control, int code = 0) {
  win::SendMessageA(page, win::WM_COMMAND, (static_cast<WPARAM>(code) << 16) | static_cast<WPARAM>(control),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, control)));
}

std::string text_of(HWND page, int control) {
  char text[4096] = "";
  tc::get(page, control, text, sizeof text);
  return text;
}

bool enabled(HWND page, int control) { return win::IsWindowEnabled(win::GetDlgItem(page, control)) != 0; }

TEST_F(PaletteManager, RowsOfTheRulesAndTheirSources) {
  styled_folder folder;
  open_file(folder.path + "/doc.htm");
  css_palette tool;
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  ASSERT_GE(tool.styles->load_palette(exchange.document, 0), 0);
  cp_dialog_a rules(tool.styles.get(), "");
  std::string all_rules;
  // Indexes start at 0 and the number shown at 1, padded to four places: rule_row(0) starts with
  // three blanks and a 1.
  for (int i = 0; i < tool.styles->get_rule_count(); ++i) all_rules += rules.rule_row(i) + "\n";
  // The palette's order: the linked sheet before the style block, as the
  // head lists them.
  EXPECT_EQ(all_rules,
            "   1\tmain.css\t(all)\tdiv\tmargin-top: 4pt\n"
            "   2\t(embedded)\t(all)\tp\tcolor: red\n"
            "   3\t(embedded)\t(all)\th1\tfont-size: 14pt\n");
  EXPECT_EQ(rules.rule_row(99), "");

  // Every kind and status of a source, on both pages.
  struct row {
    // Kind and status vary apart. Against the 0x10000 row, adding 0x100 turns the last cell from
    // OK to Error and adding 0x200000 turns it to Read-Only, while the first cell stays LINK.
    uint32_t flags;
    const char* path;
    const char* location;  // of a rule from it
    // The path is split after its last slash, which stays with the folder: /s/a/main.css gives
    // main.css and /s/a/. The two pages can name one source differently: 0x30000 is (sheet) for a
    // rule but (error) among the links.
    const char* link_row;
  } rows[] = {
      {0x00000, "", "(embedded)", "(embedded)\t(local)\t\tOK"},
      {0x10000, "/s/a/main.css", "main.css", "LINK\tmain.css\t/s/a/\tOK"},
      {0x20000, "/s/b/more.css", "more.css", "@import\tmore.css\t/s/b/\tOK"},
      {0x30000, "/s/c/sheet.css", "(sheet)", "(error)\t--\t/s/c/\tOK"},
      {0x40000, "/s/d/odd.css", "(error)", "(error)\t--\t/s/d/\tOK"},
      {0x10100, "/s/e/gone.css", "gone.css", "LINK\tgone.css\t/s/e/\tError"},
      {0x210000, "/s/f/locked.css", "locked.css", "LINK\tlocked.css\t/s/f/\tRead-Only"},
  };
  css palette;
  sgml_access access;
  access.set_dtd(48);
  palette.set_sgml_access_class(&access);
  ASSERT_GE(palette.load_string(const_cast<char*>("p {color: red}"), nullptr), 0);
  ASSERT_EQ(palette.get_rule_count(), 1);
  cp_dialog_a one_rule(&palette, "");
  cp_dialog_b links(&palette);
  for (const row& r : rows) {
    // The list holds one source at a time, so the row under test has index 0 on each pass and
    // index 1 is past the end.
    palette.sources.clear();
    auto source = std::make_unique<css_source_s>();
    std::memset(source.get(), 0, sizeof(css_source_s));
    source->flags = r.flags;
    std::snprintf(source->file_name, sizeof source->file_name, "%s", r.path);
    palette.sources.push_back(std::move(source));
    palette.get_rules()[0].lx = 0;
    EXPECT_EQ(one_rule.rule_row(0), std::string("   1\t") + r.location + "\t(all)\tp\tcolor: red") << std::hex << r.flags;
    EXPECT_EQ(links.source_row(0), r.link_row) << std::hex << r.flags;
  }
  EXPECT_EQ(links.source_row(1), "");
}

TEST_F(PaletteManager, UntitledEmptyWindowAsksFirst) {
  load("\n  \n");
  struct row {
    // Answer 2 is Cancel and 1 is OK, as Windows numbers the buttons. Both rows end in
    // ERROR_CANCEL, the first at the question and the second at the cancel() step in the dialog,
    // so the dialog flag is what tells them apart.
    int answer;
    int result;
    bool dialog;
  } rows[] = {{2, ERROR_CANCEL, false}, {1, ERROR_CANCEL, true}};
  for (const row& r : rows) {
    box_answer() = r.answer;
    boxes().clear();
    css_palette tool;
    const int result = run(CAPTION, {cancel()}, [&] { return tool.manager(&exchange); });
    EXPECT_EQ(result, r.result);
    ASSERT_GE(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("The window is untitled and will be treated as an HTML file"), std::string::npos)
        << boxes()[0];
    EXPECT_EQ(state().seen, r.dialog);
  }
  // A document with text is not asked about.
  load("<p>text</p>");
  boxes().clear();
  css_palette tool;
  // A start value that differs from the empty text of a grid without rows: if the step never ran,
  // the comparison below would fail.
  std::string rows_seen = "unread";
  EXPECT_LT(run(CAPTION, {[&] { rows_seen = grid_rows(page_window(0), 5); }, cancel()},
                [&] { return tool.manager(&exchange); }),
            0);
  EXPECT_TRUE(boxes().empty()) << boxes()[0];
  EXPECT_EQ(rows_seen, "");
  EXPECT_EQ(document_text(document), "<p>text</p>");
}

TEST_F(PaletteManager, AnExchangeThatIsNotOne) {
  css_palette tool;
  edit_data_exchange* none = nullptr;
  EXPECT_EQ(tool.manager(none), static_cast<int>(0xC8000001u));
  edit_data_exchange unset;  // a live exchange without a document
  EXPECT_EQ(tool.manager(&unset), ERROR_CONDITION);
}

TEST_F(PaletteManager, ButtonsNoticesAndARuleEdited) {
  styled_folder folder;
  open_file(folder.path + "/doc.htm");
  css_palette tool;
  std::string before_selection, selector, declaration, edited_row, links;
  bool edit_off = true, up_off = false, down_on = false, first_up_off = false;
  size_t notices = 0;
  const int result = run(
      CAPTION,
      {[&] {
         HWND page = page_window(0);
         before_selection = text_of(page, cp_dialog_a::INFO_SELECTOR);
         edit_off = !enabled(page, cp_dialog_a::EDIT) && !enabled(page, cp_dialog_a::REMOVE) &&
                    enabled(page, cp_dialog_a::ADD) && enabled(page, cp_dialog_a::TOOLS);
         dc_ctrl::set_row_selection(page, 201, 2);
         press(page, 201, DCN_SELECT_CHANGE);
         selector = text_of(page, cp_dialog_a::INFO_SELECTOR);
         declaration = text_of(page, cp_dialog_a::INFO_DECLARATION);
         // True when up is on and down is off, as fits the last of three rows. The first row,
         // checked next, has it the other way round.
         up_off = enabled(page, cp_dialog_a::MOVE_UP) && !enabled(page, cp_dialog_a::MOVE_DOWN);
         dc_ctrl::set_row_selection(page, 201, 0);
         press(page, 201, DCN_SELECT_CHANGE);
         first_up_off = !enabled(page, cp_dialog_a::MOVE_UP) && enabled(page, cp_dialog_a::MOVE_DOWN);
         down_on = enabled(page, cp_dialog_a::EDIT);
         // Boxes shown earlier are left out of the count: five commands must add five. One box
         // with another text sets the count to 0 and fails the check after run(). Up is disabled
         // on row 0, but its command goes straight to the page and so still brings its notice.
         const size_t shown = boxes().size();
         for (int button : {cp_dialog_a::ADD, cp_dialog_a::REMOVE, cp_dialog_a::TOOLS, cp_dialog_a::MOVE_UP,
                            cp_dialog_a::MOVE_DOWN})
           press(page, button);
         notices = boxes().size() - shown;
         for (size_t i = shown; i < boxes().size(); ++i)
           if (boxes()[i] != "to be completed") notices = 0;
         // The last rule edited: the rule dialog opens inside this step's
         // post and is answered by the next steps.
         dc_ctrl::set_row_selection(page, 201, 2);
         press(page, 201, DCN_SELECT_CHANGE);
         // A sent message returns when its handler does, so the rule dialog would hold this step
         // open while the step that answers it waits. Posted, the command lets this step return
         // first.
         win::PostMessageA(page, win::WM_COMMAND, cp_dialog_a::EDIT,
                           reinterpret_cast<LPARAM>(win::GetDlgItem(page, cp_dialog_a::EDIT)));
       },
       [] {
         HWND rule = win::FindWindowA(nullptr, "CSS Rule Declaration");
         ASSERT_NE(rule, nullptr);
         win::SendMessageA(rule, win::PSM_SETCURSEL, 1, 0);  // the font page
         HWND font = reinterpret_cast<HWND>(win::SendMessageA(rule, win::PSM_GETCURRENTPAGEHWND, 0, 0));
         cb::set_edit_text(font, 205, "18pt");
         win::PostMessageA(rule, win::WM_COMMAND, win::IDOK, 0);
       },
       [&] {
         HWND page = page_window(0);
         char cell[4096] = "";
         // Column 4, counted from 0, is the declaration. It is read before page_window(1) turns
         // the sheet to the other page.
         dc_ctrl::get_cell_text(page, 201, 2, 4, cell);
         edited_row = cell;
         links = grid_rows(page_window(1), 4);
       },
       ok()},
      [&] { return tool.manager(&exchange); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(before_selection, "");
  EXPECT_TRUE(edit_off);
  EXPECT_EQ(selector, "h1");
  EXPECT_EQ(declaration, "font-size: 14pt");
  EXPECT_TRUE(up_off);
  EXPECT_TRUE(first_up_off);
  EXPECT_TRUE(down_on);
  EXPECT_EQ(notices, 5u);
  EXPECT_EQ(edited_row, "font-size: 18pt");
  EXPECT_NE(links.find("LINK\tmain.css"), std::string::npos) << links;
  EXPECT_NE(links.find("(embedded)\t(local)"), std::string::npos) << links;
  // Written back: the edited rule in the document's style block.
  const std::string text = document_text(*exchange.document);
  EXPECT_NE(text.find("font-size: 18pt"), std::string::npos) << text;
  EXPECT_EQ(text.find("font-size: 14pt"), std::string::npos) << text;
  EXPECT_NE(text.find("color: red"), std::string::npos) << text;
}

TEST_F(PaletteManager, ACancelledOrUnchangedPaletteWritesNothing) {
  struct row {
    step answer;
    bool cancelled;
  } rows[] = {{cancel(), true}, {ok(), false}};
  for (const row& r : rows) {
    // Made anew on each pass at the same path; the destructor has removed the files of the pass
    // before by then.
    styled_folder folder;
    open_file(folder.path + "/doc.htm");
    const std::string before = document_text(*exchange.document);
    const std::string sheet = read_file(folder.path + "/styles/main.css");
    css_palette tool;
    const int result = run(CAPTION, {r.answer}, [&] { return tool.manager(&exchange); });
    EXPECT_EQ(result < 0, r.cancelled);
    // Shows that the dialog did open, so the unchanged text can't come from an early return.
    EXPECT_TRUE(state().seen);
    EXPECT_EQ(document_text(*exchange.document), before);
    EXPECT_EQ(read_file(folder.path + "/styles/main.css"), sheet);
  }
}

// A picture of the palette over a style block, saved beside the test
// program (CTest format.css_palette_snapshot_matches compares it).
class PaletteSnapshots : public PaletteManager {};

TEST_F(PaletteSnapshots, TheStylePalette) {
  load("<html><head><style>\np {color: red; margin-top: 4pt}\nh1 {font-size: 14pt}\n"
       "div.note > span {font-weight: bold}\n</style></head><body>x</body></html>");
  css_palette tool;
  dialog_picture_s picture;
  EXPECT_LT(run(CAPTION,
                {[] {
                   // The row is selected before the picture is taken, so the picture shows the
                   // page with a rule chosen.
                   HWND page = page_window(0);
                   dc_ctrl::set_row_selection(page, 201, 1);
                   press(page, 201, DCN_SELECT_CHANGE);
                 },
                 save_dialog_picture(CAPTION, "css_style_palette", &picture), cancel()},
                [&] { return tool.manager(&exchange); }),
            0);
  EXPECT_TRUE(picture.saved);
  EXPECT_GT(picture.width, 200);
  EXPECT_GT(picture.height, 150);
  EXPECT_GT(picture.colours, 3) << "the grid and buttons are drawn";
}

}  // namespace
