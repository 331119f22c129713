// The text view's clipboard commands on an offscreen view: copy and cut,
// paste of text at the caret and over a box, the family's data into HTML
// documents, RTF through Paste Special back through the frame, the paste
// popup's entries and the Paste Special conversions the view runs itself.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/offers/paste_choice.h"
#include "FrameWork/Clipboard/offers/offers_detail.h"
#include "FrameWork/Graphics/preview/image_preview.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/commands/tv_clipboard.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/controls.h"
#include "Platform/win/tests/global_block.h"
#include "Platform/win/tests/modal_steps.h"

using win_testing::block_with;

namespace {

// Runs the view's clipboard commands against the clipboard and checks the resulting text, caret,
// message box or posted command. A test fills the document, posts clipboard blocks, places the
// caret or a selection, and then calls the command. A frame window stands in for the application's
// and records the WM_COMMAND messages that reach it. The clipboard, the application record and the
// option copies are shared between tests, so the fixture sets up or restores what the tests
// change.
std::vector<WPARAM>& frame_commands() {
  static std::vector<WPARAM> commands;
  return commands;
}

// Records the command and still passes the message on, so the window otherwise behaves like a
// plain one.
LRESULT frame_recorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == win::WM_COMMAND) frame_commands().push_back(wparam);
  return win::DefWindowProcA(window, message, wparam, lparam);
}

struct posted {
  unsigned format;
  std::string bytes;
};

// Replaces the clipboard's content with the blocks; an empty list still goes through create_new
// and close. A control type of 0 adds no control record. A failing ASSERT leaves this helper
// alone, and the calling test runs on.
void post_clipboard(const std::vector<posted>& blocks, int control_type = 0) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  for (const posted& p : blocks) writer.set_clipboard_data(p.format, block_with(p.bytes));
  if (control_type) {
    cb_control_s record{};
    clipboard::setup_control(&record, control_type, "copied.htm");
    ASSERT_GE(writer.post_control(&record), 0);
  }
  writer.close();
}

std::string clipboard_text() {
  clipboard reader;
  // The marker keeps a clipboard that can't be opened apart from one that holds no text.
  if (reader.open_existing(nullptr) < 0) return "(closed)";
  char text[4096] = "";
  reader.get_ansi(text, sizeof text);
  return text;
}

class TextViewClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    ASSERT_EQ(clipboard::register_formats(), 0);
    frame_commands().clear();
    // A window class name can be registered once per process, so the static initializer does it
    // for the first test and later tests reuse the classes.
    static const bool registered = [] {
      win::WNDCLASSEXA c{};
      c.cbSize = sizeof c;
      c.lpfnWndProc = &frame_recorder;
      c.lpszClassName = "tv_clipboard_frame";
      win::RegisterClassExA(&c);
      win::WNDCLASSEXA preview{};
      preview.cbSize = sizeof preview;
      preview.lpfnWndProc = &img_preview_control_procedure;
      preview.lpszClassName = IMAGE_PREVIEW_CLASS;
      win::RegisterClassExA(&preview);
      return true;
    }();
    (void)registered;
    frame = win::CreateWindowExA(0, "tv_clipboard_frame", "frame", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Kept before it is overwritten, because TearDown must put the application's own frame back.
    saved_frame = textview::app()->hwFrame;
    textview::app()->hwFrame = frame;
    make_text_view(800, 400, &window, &view);
    // A fatal failure inside make_text_view returns from that helper alone, so SetUp has to stop
    // here itself. TearDown still runs afterwards, which is why it tests its handles.
    if (HasFatalFailure()) return;
    // The process id keeps test programs that run side by side out of each other's folder; the
    // removal below clears what an earlier process with the same id left.
    folder = std::filesystem::temp_directory_path() / ("tv_clipboard_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Zeroed so that no entry from an earlier test can influence this one.
    std::memset(clip::repeat_table(), 0, sizeof(clip::repeat_entry_s) * clip::REPEAT_TABLE_SIZE);
  }
  void TearDown() override {
    // IsWindow covers a view window that is already gone by the time the test ends.
    if (window && win::IsWindow(window)) win::DestroyWindow(window);
    textview::app()->hwFrame = saved_frame;
    if (frame) win::DestroyWindow(frame);
    // The picture test writes file names and a state into these copies, which would otherwise
    // carry over to the next test.
    clip::option_copies() = clip::paste_option_copies{};
    std::filesystem::remove_all(folder);
    platform::ui_set_quiet(false);
  }
  // Inserts the lines from index 0, ahead of whatever the document holds, so a test that fills it
  // again in a loop deletes the old lines first. The name becomes a path in the test's folder,
  // which the picture test later expects to find recorded.
  void fill(uint32_t type, const std::vector<std::string>& lines, const char* name = "doc.txt") {
    for (size_t i = 0; i < lines.size(); ++i)
      ASSERT_GE(view->document->insert_line(static_cast<int>(i), lines[i].c_str()), 0);
    view->document->file_type = type;
    // Registers a window when the document has none yet, preferring the edit window over the outer
    // one.
    if (view->document->get_window(0) == nullptr) view->document->register_window(view->edit_window ? view->edit_window : window);
    view->document->set_path(nullptr);
    const std::string path = (folder / name).string();
    view->document->current_name = view->document->caller_local_alloc_data_a(path.c_str(), 0);
  }
  // Joins the lines with "|" and no bar at the end, so a document of "aone" and "twob" reads
  // "aone|twob".
  std::string text() {
    std::string all;
    for (int n = 0; n < view->document->get_total_lines(); ++n) {
      // Sized from the document's longest line plus some room, since read_line is given no buffer
      // size. The length it reports, not a terminator, decides how much is appended.
      std::string line(static_cast<size_t>(view->document->longest_line) + 16, '\0');
      int length = 0;
      view->document->read_line(n, line.data(), &length);
      if (n) all += '|';
      all.append(line.data(), static_cast<size_t>(length));
    }
    return all;
  }
  // Takes line before column, the reverse of caret(). The end column is exclusive: 6 to 11 on
  // "Hello world" selects the five characters of "world".
  void select(int start_line, int start_column, int end_line, int end_column, bool box = false) {
    edx_select_s area{start_line, start_column, end_line, end_column, 0};
    // The selection kind goes into the top four bits: a box gives 0x30000001, a plain selection
    // 0x20000001.
    view->edit_select(static_cast<WPARAM>((box ? 0x3u : 0x2u) << 28 | 1u), reinterpret_cast<LPARAM>(&area));
  }
  // Drops the selection first, because the clipboard commands act on a selection when there is
  // one.
  void caret(int column, int line) {
    view->clear_selection(0);
    view->caret_column = column;
    view->caret_line = line;
  }
  HWND frame = nullptr, saved_frame = nullptr, window = nullptr;
  text_view* view = nullptr;
  std::filesystem::path folder;
};

// The refused copy must leave the "before" posted earlier on the clipboard. The second call passes
// 1, which cuts: "world" moves to the clipboard and "Hello " stays.
TEST_F(TextViewClipboard, CopyNeedsASelectionAndCutLeavesTheTextOnTheClipboard) {
  fill(FT_TEXT, {"Hello world"});
  post_clipboard({{win::CF_TEXT, "before"}});
  caret(0, 0);
  EXPECT_EQ(view->edit_clipboard_copy(0), ERROR_SOFT);
  EXPECT_NE(platform::ui_last_box_text().find("Select text prior to attempting to cut or copy."), std::string::npos);
  EXPECT_EQ(clipboard_text(), "before");

  select(0, 6, 0, 11);
  EXPECT_EQ(view->edit_clipboard_copy(1), 0);
  EXPECT_EQ(clipboard_text(), "world");
  EXPECT_EQ(text(), "Hello ");
}

// The box spans columns 1 to 3 of three lines, so "XY" replaces "bc" in "abcd" and gives "aXYd".
// Text with a line break or form feed is refused, and the document must stay as it was.
TEST_F(TextViewClipboard, TextOverABoxGoesIntoEveryLineOrIsRefused) {
  const struct {
    const char* clipboard;
    int result;
    const char* expected;
  } rows[] = {
      {"XY", 0, "aXYd|eXYh|iXYl"},
      {"one\r\ntwo", ERROR_CANCEL, "abcd|efgh|ijkl"},
      {"feed\f", ERROR_CANCEL, "abcd|efgh|ijkl"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.clipboard);
    while (view->document->get_total_lines() > 0) view->document->delete_line(0);
    fill(FT_TEXT, {"abcd", "efgh", "ijkl"});
    post_clipboard({{win::CF_TEXT, r.clipboard}});
    select(0, 1, 2, 3, true);
    // Makes sure that a box was really selected, since a plain selection would take a different
    // paste.
    ASSERT_EQ(view->select_mode, 2);
    EXPECT_EQ(view->edit_clipboard_paste(nullptr), r.result) << platform::ui_last_box_text();
    EXPECT_EQ(text(), r.expected);
    if (r.result < 0)
      EXPECT_NE(platform::ui_last_box_text().find("Only simple single line text"), std::string::npos);
  }
}

// Kinds 17 and 22 are the control types that the copy special test finds after copying a layout
// and a style. Posted beside plain text, they must not stop a text document from taking "PLAIN",
// while an HTML document must not fall back to it.
TEST_F(TextViewClipboard, FamilyLayoutsGoToTheHtmlPasteButArePlainTextElsewhere) {
  for (int kind : {17, 22}) {
    SCOPED_TRACE(kind);
    post_clipboard({{win::CF_TEXT, "PLAIN"}}, kind);
    while (view->document->get_total_lines() > 0) view->document->delete_line(0);
    fill(FT_TEXT, {"ab"});
    caret(1, 0);
    EXPECT_EQ(view->edit_clipboard_paste(nullptr), 0);
    EXPECT_EQ(text(), "aPLAINb");

    while (view->document->get_total_lines() > 0) view->document->delete_line(0);
    fill(FT_HTML, {"<p>ab</p>"}, "page.htm");
    caret(4, 0);
    // The result is left unchecked; what counts here is that the plain text did not go in.
    view->edit_clipboard_paste(nullptr);
    EXPECT_EQ(text().find("PLAIN"), std::string::npos) << text();
  }
}

TEST_F(TextViewClipboard, RtfIntoATextDocumentAsksAndRunsTheChoiceThroughTheFrame) {
  post_clipboard({{clipboard::registered_id(CBF_RTF), "{\\rtf1 x}"}});
  fill(FT_ANSI, {"ab"});
  caret(1, 0);
  const int result = modal_steps::run("Paste Special",
                                      {[](HWND d) {
                                         win::SendMessageA(win::GetDlgItem(d, 203), win::LB_SETCURSEL, 0, 0);
                                         // LB_SETCURSEL sends no notification, so the step sends
                                         // the selection change itself: control id 203 in the low
                                         // word, LBN_SELCHANGE in the high word.
                                         win::SendMessageA(d, win::WM_COMMAND,
                                                           static_cast<WPARAM>(203 | (win::LBN_SELCHANGE << 16)), 0);
                                         // Posted rather than sent, so the step returns before the
                                         // dialog handles OK.
                                         win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                                       }},
                                      [&] { return view->edit_clipboard_paste(nullptr); });
  EXPECT_EQ(result, 0);
  // Drains the message queue so that a command posted to the frame reaches frame_recorder before
  // the check. The document still reads "ab", because the paste hands the choice on instead of
  // inserting anything itself.
  win::MSG msg;
  while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
  EXPECT_EQ(frame_commands(), std::vector<WPARAM>{11066});
  EXPECT_EQ(text(), "ab");
}

// An HTML document offering text and RTF, and a text document with nothing on the clipboard, both
// get the single entry 11062 followed by the 0 that ends the list. A text document with text, CSV
// and RTF gets six entries, or seven with the developer flag set.
TEST_F(TextViewClipboard, PastePopupEntries) {
  int ids[8];
  fill(FT_HTML, {"<p></p>"}, "page.htm");
  post_clipboard({{win::CF_TEXT, "t"}, {clipboard::registered_id(CBF_RTF), "{\\rtf1 x}"}});
  tv_paste_popup_ids(*view, ids);
  EXPECT_EQ(std::vector<int>(ids, ids + 2), (std::vector<int>{11062, 0}));
  view->document->file_type = FT_TEXT;
  post_clipboard({});
  tv_paste_popup_ids(*view, ids);
  EXPECT_EQ(std::vector<int>(ids, ids + 2), (std::vector<int>{11062, 0}));
  post_clipboard({{win::CF_TEXT, "t"}, {clipboard::registered_id(CBF_CSV), "a,b"},
                  {clipboard::registered_id(CBF_RTF), "{\\rtf1 x}"}});
  const uint32_t kept = textview::app()->dev_flag;
  for (uint32_t dev : {0u, 1u}) {
    textview::app()->dev_flag = dev;
    const int count = tv_paste_popup_ids(*view, ids);
    std::vector<int> expected = {11044, 11045, 11046, 11066, 11067};
    // The developer entry comes before the last one, so the order matters in the comparison.
    if (dev) expected.push_back(11072);
    expected.push_back(11069);
    EXPECT_EQ(std::vector<int>(ids, ids + count), expected);
  }
  textview::app()->dev_flag = kept;
}

// Rows of 18 characters are added until the data reaches 12000, which takes 667 rows or 12006
// characters, so the conversion runs on far more than one short line.
TEST_F(TextViewClipboard, CsvToHtmlTableReplacesTheSelection) {
  std::string csv;
  while (csv.size() < 12000) csv += "alpha,beta,gamma\r\n";
  post_clipboard({{clipboard::registered_id(CBF_CSV), csv}, {win::CF_TEXT, csv}});
  fill(FT_HTML, {"<p>before OLD after</p>"}, "page.htm");
  // "<p>before " is ten characters long, so columns 10 to 13 cover exactly "OLD".
  select(0, 10, 0, 13);
  EXPECT_EQ(view->edit_clipboard_paste_special(clip::EDIT_PASTE_CSV_HTML), 0);
  const std::string now = text();
  EXPECT_EQ(now.find("OLD"), std::string::npos);
  EXPECT_NE(now.find("<p>before "), std::string::npos);
  EXPECT_NE(now.find("alpha"), std::string::npos);
  // rfind with position 0 can match only at the start, which makes this a prefix test; the table
  // must follow the text before the selection directly.
  EXPECT_EQ(now.rfind("<p>before <TABLE", 0), 0u) << now.substr(0, 200);
  EXPECT_EQ(now.substr(now.size() - 10), " after</p>") << now.substr(now.size() - 40);
  // The caret ends after the table.
  EXPECT_EQ(view->caret_line, view->document->get_total_lines() - 1);
  EXPECT_EQ(view->select_mode, 0);
}

// With only text on the clipboard, the picture conversions and the empty choice cancel with a
// message. The Unicode one answers 0 yet inserts nothing, so "ab" must survive all the rows.
TEST_F(TextViewClipboard, ConversionsWithoutAFormOfTheirOwn) {
  const struct {
    int id;
    int result;
    const char* message;
  } rows[] = {
      {clip::EDIT_PASTE_META_TEXT, ERROR_CANCEL, "Image Paste not Complete"},
      {clip::EDIT_PASTE_META_HTML, ERROR_CANCEL, "Image Paste not Complete"},
      {clip::EDIT_PASTE_NONE, ERROR_CANCEL, "No compatible format available to paste."},
      {clip::EDIT_PASTE_XBRL_ALL, static_cast<int>(0xC6000001u), nullptr},
      {clip::EDIT_PASTE_UNICODE, 0, nullptr},
  };
  fill(FT_TEXT, {"ab"});
  post_clipboard({{win::CF_TEXT, "text"}});
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    caret(1, 0);
    EXPECT_EQ(view->edit_clipboard_paste_special(r.id), r.result);
    // Rows without a message skip this check, as the last box text may still be that of an earlier
    // row.
    if (r.message) EXPECT_NE(platform::ui_last_box_text().find(r.message), std::string::npos);
    EXPECT_EQ(text(), "ab");
  }
  select(0, 0, 0, 1);
  // The mode is set by hand over a real selection, to bring the paste to its refusal of anything
  // but a point or a plain selection.
  view->select_mode = 3;
  EXPECT_EQ(view->edit_clipboard_paste_special(clip::EDIT_PASTE_TEXT), ERROR_CANCEL);
  EXPECT_NE(platform::ui_last_box_text().find("Paste can only be performed at a point"), std::string::npos);
}

TEST_F(TextViewClipboard, TextPasteSpecialInsertsAtTheCaret) {
  fill(FT_TEXT, {"ab"});
  post_clipboard({{win::CF_TEXT, "one\r\ntwo"}});
  caret(1, 0);
  EXPECT_EQ(view->edit_clipboard_paste_special(clip::EDIT_PASTE_TEXT), 0);
  EXPECT_EQ(text(), "aone|twob");
  EXPECT_EQ(view->caret_line, 1);
  EXPECT_EQ(view->caret_column, 3);
}

TEST_F(TextViewClipboard, HtmlConversionsInsertTheClipboardsCode) {
  const struct {
    int id;
    const char* expected;
  } rows[] = {
      {clip::EDIT_PASTE_HTML_CLEANED, "bold words"},
      {clip::EDIT_PASTE_HTML_NATIVE, "<b>bold words</b>"},
      {clip::EDIT_PASTE_TEXT_HTML, "plain words"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    while (view->document->get_total_lines() > 0) view->document->delete_line(0);
    fill(FT_HTML, {"<p>[]</p>"}, "page.htm");
    {
      // Both HTML and plain text are on offer, so the command id alone decides which of them goes
      // in. The block ends the writer's life before the paste opens the clipboard.
      clipboard writer;
      ASSERT_EQ(writer.create_new(nullptr), 0);
      writer.post_html("<p><b>bold words</b></p>", nullptr, nullptr);
      writer.post_ansi("plain words");
      writer.close();
    }
    // Column 4 lies between the brackets, since "<p>[" takes four characters.
    caret(4, 0);
    EXPECT_EQ(view->edit_clipboard_paste_special(r.id), 0) << platform::ui_last_box_text();
    const std::string now = text();
    EXPECT_EQ(now.rfind("<p>[", 0), 0u) << now;
    EXPECT_NE(now.find(r.expected), std::string::npos) << now;
  }
}

// Three conversions read the same RTF. The font table's "Arial" is not looked for; the checks are
// that the opening bracket stays first and the paragraph's text arrives.
TEST_F(TextViewClipboard, RtfConversionsInsertTheDocumentsText) {
  for (int id : {clip::EDIT_PASTE_RTF_ANSI, clip::EDIT_PASTE_RTF_ASCII, clip::EDIT_PASTE_RTF_AUTOFORMAT}) {
    SCOPED_TRACE(id);
    while (view->document->get_total_lines() > 0) view->document->delete_line(0);
    fill(FT_TEXT, {"[]"});
    post_clipboard({{clipboard::registered_id(CBF_RTF), "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0 Quarterly report\\par}"}});
    caret(1, 0);
    EXPECT_EQ(view->edit_clipboard_paste_special(id), 0) << platform::ui_last_box_text();
    const std::string now = text();
    EXPECT_EQ(now.rfind("[", 0), 0u) << now;
    EXPECT_NE(now.find("Quarterly report"), std::string::npos) << now;
  }
}

TEST_F(TextViewClipboard, APastedPictureIsRecordedForTheProject) {
  // A 40-byte header and two rows of 8 bytes: two pixels of 3 bytes make 6, padded to a multiple
  // of four. The bytes set below are the low bytes of header size 40, width 2, height 2, one plane
  // and 24 bits per pixel.
  std::string dib(40 + 8 * 2, '\0');
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 2;
  dib[12] = 1;
  dib[14] = 24;
  post_clipboard({{win::CF_DIB, dib}});
  fill(FT_HTML, {"<p></p>"}, "page.htm");
  // Fills in the image options beforehand, with the full path inside the test's folder so that
  // TearDown removes the picture too.
  eii_options_s& eii = clip::option_copies().eii;
  std::snprintf(eii.image_base_filename, sizeof eii.image_base_filename, "pic.png");
  std::snprintf(clip::eii_full_path(&eii), clip::EII_FULL_PATH_SIZE, "%s", (folder / "pic.png").c_str());
  clip::option_copies().eii_state = 2;
  caret(3, 0);
  // The list outlives a single paste, so it is emptied to let the size of 1 below prove that this
  // paste added one record.
  tv_pasted_images().clear();
  EXPECT_EQ(view->edit_clipboard_paste_special(clip::EDIT_PASTE_DIB_PNG), 0);
  ASSERT_EQ(tv_pasted_images().size(), 1u);
  EXPECT_EQ(tv_pasted_images()[0].image, "pic.png");
  EXPECT_EQ(tv_pasted_images()[0].document, (folder / "page.htm").string());
  EXPECT_TRUE(std::filesystem::exists(folder / "pic.png"));
  EXPECT_NE(text().find("src=\"pic.png\""), std::string::npos) << text();
}

// The command is given a function id, and the menu's record for that id supplies the code that
// selects the action. The three records added here tie the ids to their codes.
TEST_F(TextViewClipboard, CopySpecialCopiesLayoutsAndStylesByTheFunctionsCode) {
  menu_support menus;
  menus.load_functions(nullptr, 0, 0, 1);  // an empty table to add to
  const struct {
    int id;
    const char* code;
  } functions[] = {{11010, "EDIT_COPY_SPECIAL_APPEND"}, {11014, "EDIT_COPY_SPECIAL_LAYOUT"},
                   {11015, "EDIT_COPY_SPECIAL_STYLE"}};
  for (const auto& f : functions) {
    menu_function_s record{};
    record.FunctionID = f.id;
    std::snprintf(record.FunctionCode, sizeof record.FunctionCode, "%s", f.code);
    ASSERT_GE(menus.add_function_record(&record), 0);
  }
  void* kept = textview::app()->menu;
  // The application now points at a local object, so the old pointer has to be put back before the
  // test returns.
  textview::app()->menu = &menus;
  fill(FT_HTML,
       {"<table>", "<tr><td width=\"40\">a</td><td width=\"60\">b</td></tr>", "</table>",
        "<p style=\"margin-top: 6pt\">para</p>"},
       "page.htm");
  post_clipboard({{win::CF_TEXT, "before"}});
  caret(20, 1);
  EXPECT_EQ(view->edit_clipboard_copy_special(11014), 0) << platform::ui_last_box_text();
  EXPECT_EQ(clipboard::get_control_type(nullptr), 17);
  caret(30, 3);
  EXPECT_EQ(view->edit_clipboard_copy_special(11015), 0) << platform::ui_last_box_text();
  EXPECT_EQ(clipboard::get_control_type(nullptr), 22);
  // Clears the earlier box count, then the append function must answer 0 while still telling the
  // user that it is not there yet.
  platform::ui_reset_box_count();
  EXPECT_EQ(view->edit_clipboard_copy_special(11010), 0);
  EXPECT_NE(platform::ui_last_box_text().find("to be completed"), std::string::npos);
  textview::app()->menu = kept;
}

}  // namespace

namespace {

// Without a menu object the popup must answer ERROR_CONDITION and name the method in its box. With
// a menu object whose function table is empty, a negative result is enough.
TEST_F(TextViewClipboard, CopySpecialPopupWithoutItsMenuIsAClearError) {
  fill(FT_HTML, {"<p>para</p>"}, "page.htm");
  win::POINT at{5, 5};
  void* kept = textview::app()->menu;
  textview::app()->menu = nullptr;
  platform::ui_reset_box_count();
  EXPECT_EQ(view->edit_clipboard_copy_special_popup(&at), ERROR_CONDITION);
  EXPECT_NE(platform::ui_last_box_text().find("text_view::edit_clipboard_copy_special_popup"), std::string::npos)
      << platform::ui_last_box_text();
  // With menu support, a popup the resources do not hold is the menu layer's
  // error, not a crash or an empty menu.
  menu_support menus;
  menus.load_functions(nullptr, 0, 0, 1);
  textview::app()->menu = &menus;
  EXPECT_LT(view->edit_clipboard_copy_special_popup(&at), 0);
  textview::app()->menu = kept;
}

}  // namespace

namespace {

// Inserts its line directly instead of through fill(), which would register a window with the
// document and hide the case under test.
TEST_F(TextViewClipboard, AFreshViewsOwnDocumentTakesAPasteBeforeAnyTyping) {
  // No edit has told the view's own document of its window yet.
  ASSERT_GE(view->document->insert_line(0, "[]"), 0);
  post_clipboard({{win::CF_TEXT, "pasted"}});
  caret(1, 0);
  EXPECT_EQ(view->edit_clipboard_paste(nullptr), 0) << platform::ui_last_box_text();
  EXPECT_EQ(text(), "[pasted]");
}

}  // namespace

namespace {

// Without tab expansion 2000 characters stay on one line and 3000 are split into two, so the limit
// lies between them. With expansion on, even 18000 characters remain a single line.
TEST_F(TextViewClipboard, ConvertedLinesKeepTheLengthTheDocumentTakes) {
  const struct {
    bool expands_tabs;
    int length;
    int lines;
  } rows[] = {{false, 2000, 1}, {false, 3000, 2}, {true, 3000, 1}, {true, 18000, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.length) + (r.expands_tabs ? " expanding tabs" : ""));
    while (view->document->get_total_lines() > 0) view->document->delete_line(0);
    fill(FT_TEXT, {""});
    // Set or cleared for every row, because the document is reused and would keep the previous
    // row's state.
    if (r.expands_tabs) view->document->state |= MD_STATE_EXPAND_TABS;
    else view->document->state &= ~MD_STATE_EXPAND_TABS;
    post_clipboard({{win::CF_TEXT, std::string(static_cast<size_t>(r.length), 'w')}});
    caret(0, 0);
    EXPECT_EQ(view->edit_clipboard_paste_special(clip::EDIT_PASTE_TEXT), 0) << platform::ui_last_box_text();
    EXPECT_EQ(view->document->get_total_lines(), r.lines);
  }
}

}  // namespace
