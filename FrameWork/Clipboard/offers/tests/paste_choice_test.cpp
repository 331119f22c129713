// Paste Special offscreen, driven by steps posted into its modal loop under
// a watchdog: remembered picks, the list and its reloads, the image name it
// proposes, the refusals at OK and the option boxes it opens with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/capture.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/global_block.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

using win_testing::block_with;

namespace {

// Names the dialog twice over: modal_steps::run is given it to run the steps on that dialog, and
// FindWindowA looks it up to prove that the dialog is still open after a refused OK.
constexpr char CAPTION[] = "Paste Special";

// A document of the given type, saved under `name` (empty: untitled).
struct target_document {
  // Declared before the exchange, which is set up from a pointer to it, so the document is built
  // first and destroyed last.
  mapped_data document;
  edit_data_exchange exchange;
  // Maps the one-character text "x" as the content. The checks are EXPECT because gtest's fatal
  // ASSERT cannot be used in a constructor, so a failed setup is recorded and the test still runs
  // on.
  target_document(uint32_t type, const std::string& name) {
    uint64_t flags = 0;
    md_map_control_s request{};
    // The size limit cuts a path that is too long for the request's buffer. An empty name leaves
    // an empty string there, which is how the untitled document of
    // ImageChecksAtOkKeepTheDialogOpen is made.
    std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
    request.handle = INVALID_HANDLE_VALUE;
    EXPECT_EQ(document.map_string("x", &flags, &request), 0);
    // Set between the mapping and the exchange's setup, so the exchange is set up from a document
    // that already has its type.
    document.file_type = type;
    EXPECT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }
};

// One clipboard format with its data. The bytes are a std::string because the DIB blocks are made
// of zero bytes, which a plain C string would cut to nothing.
struct posted {
  unsigned format;
  std::string bytes;
};

// Starts a new clipboard, adds the blocks in the order given and closes it. A failed ASSERT
// returns from this helper only, so the calling test goes on with whatever the clipboard holds.
void post_clipboard(const std::vector<posted>& blocks) {
  clipboard writer;
  ASSERT_EQ(writer.create_new(nullptr), 0);
  for (const posted& p : blocks) writer.set_clipboard_data(p.format, block_with(p.bytes));
  writer.close();
}

// Reads the map of the clipboard as it is now, then puts the wanted source in place of the real
// one. Call it after post_clipboard, or the map describes the earlier contents.
cb_enum_data_s map_of(uint32_t source_code, const char* source_name = "") {
  clipboard reader;
  cb_enum_data_s map;
  EXPECT_GE(reader.get_clipboard_map(&map), 0);
  map.source_code = source_code;
  std::snprintf(map.source_name, sizeof map.source_name, "%s", source_name);
  return map;
}

HWND item(HWND dialog, int id) { return win::GetDlgItem(dialog, id); }

// Reads list box 203 line by line, with the tab between source and description kept. If the
// control does not exist the count is not positive and the result is empty.
std::vector<std::string> list_lines(HWND dialog) {
  std::vector<std::string> lines;
  const int count = static_cast<int>(win::SendMessageA(item(dialog, 203), win::LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // LB_GETTEXT is told no buffer size, so a list line has to fit in 255 characters and its
    // closing 0.
    char text[256] = "";
    win::SendMessageA(item(dialog, 203), win::LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.push_back(text);
  }
  return lines;
}

// Returns at most 4095 characters; GetWindowTextA cuts a longer text to the buffer.
std::string text_of(HWND dialog, int id) {
  char text[4096] = "";
  win::GetWindowTextA(item(dialog, id), text, sizeof text);
  return text;
}

// Selects a list line as the user does: the selection, then the notice.
void select_line(HWND dialog, int line) {
  win::SendMessageA(item(dialog, 203), win::LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  // LB_SETCURSEL does not notify the parent by itself, so the notice is sent by hand. The low word
  // holds the control id and the high word the notice: 203 with LBN_SELCHANGE (1) gives 65739.
  win::SendMessageA(dialog, win::WM_COMMAND, static_cast<WPARAM>(203 | (win::LBN_SELCHANGE << 16)),
                    reinterpret_cast<LPARAM>(item(dialog, 203)));
}

// BM_SETCHECK changes the box without a click notice, so WM_COMMAND follows. Its high word of 0 is
// BN_CLICKED, which is why the bare id is enough. The state is set first so that the handler finds
// the new one.
void click_box(HWND dialog, int id, int state) {
  win::SendMessageA(item(dialog, id), win::BM_SETCHECK, static_cast<WPARAM>(state), 0);
  win::SendMessageA(dialog, win::WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(item(dialog, id)));
}

// Posts instead of sending, so the running step can finish before the dialog acts on the button.
// Steps that must read the dialog's answer to OK at once use SendMessageA instead.
void press(HWND dialog, int id) { win::PostMessageA(dialog, win::WM_COMMAND, static_cast<WPARAM>(id), 0); }

class PasteSpecial : public ::testing::Test {
 protected:
  // A clipboard object takes the registered format ids when it is built, so
  // they are registered before the first fixture (and its `object_`) exists,
  // as the program's start does before any object.
  static void SetUpTestSuite() { ASSERT_EQ(clipboard::register_formats(), 0); }
  // Puts the process-wide state that the tests read or change back to a known start, since the
  // repeat table, the preferred flag and the option copies outlive a single test.
  void SetUp() override {
    // The last argument 0 keeps a platform already set in the environment, so the tests can still
    // be run on a real screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    // A static initialised by a lambda runs once per process, however many tests use the fixture.
    // A window class can be registered under its name only once, and it must exist before a window
    // of that class can be created.
    static const bool classes = [] {
      win::WNDCLASSEXA preview{};
      preview.cbSize = sizeof preview;
      preview.style = win::CS_DBLCLKS;
      preview.lpfnWndProc = &img_preview_control_procedure;
      preview.lpszClassName = IMAGE_PREVIEW_CLASS;
      win::RegisterClassExA(&preview);
      return true;
    }();
    (void)classes;
    // With all entries zero the table is empty, so the tests can expect their first remembered
    // pick in entry 0.
    std::memset(clip::repeat_table(), 0, sizeof(clip::repeat_entry_s) * clip::REPEAT_TABLE_SIZE);
    clip::preferred_formats_only() = 0;
    clip::option_copies() = clip::paste_option_copies{};
    // Saved because one test switches on the EDGAR flag in the shared application record; TearDown
    // writes the old value back.
    kept_flags_ = clip::app()->flags;
    // The process id keeps test programs that run at the same time apart. Tests of one process
    // share the name, so the folder is emptied before use: a leftover image_001.jpg would shift
    // the proposed image names.
    folder_ = std::filesystem::temp_directory_path() / ("paste_special_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    clip::app()->flags = kept_flags_;
    std::filesystem::remove_all(folder_);
    platform::ui_set_quiet(false);
  }
  // Builds a path in the test folder and creates no file there.
  std::string document_name(const char* name) const { return (folder_ / name).string(); }
  uint64_t kept_flags_ = 0;
  std::filesystem::path folder_;
  copy_paste object_;
};

TEST_F(PasteSpecial, OrdinaryPasteOfDataWithoutSourceTakesPlainText) {
  post_clipboard({{win::CF_TEXT, "text"}, {clipboard::registered_id(CBF_RTF), "{\\rtf1 x}"}});
  target_document doc(FT_TEXT, document_name("a.txt"));
  cb_enum_data_s map = map_of(0);
  // The call runs outside modal_steps, so no step is there to answer a dialog. The result is
  // ERROR_SOFT and not a paste type id, although RTF lies on the clipboard beside the text.
  EXPECT_EQ(object_.paste_special(&doc.exchange, 0, &map), ERROR_SOFT);
}

TEST_F(PasteSpecial, RepeatRemembersThePickBySourceAndFormat) {
  post_clipboard({{clipboard::registered_id(CBF_RTF), "{\\rtf1 x}"}});
  target_document doc(FT_TEXT, document_name("a.txt"));
  cb_enum_data_s map = map_of(0x10043860, "Word");
  int result = modal_steps::run(CAPTION,
                                {[](HWND d) {
                                   select_line(d, 0);
                                   click_box(d, 205, 1);
                                   press(d, win::IDOK);
                                 }},
                                [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_EQ(result, 11066);
  // The entry keeps the full source code. Under SOURCE_CODE_MASK the same code would read
  // 0x10043800, which is SOURCE_OFFICE, so this check also shows that the mask is not applied when
  // storing.
  EXPECT_EQ(clip::repeat_table()[0].source_code, 0x10043860u);
  EXPECT_EQ(clip::repeat_table()[0].source_format, FT_RTF);
  // The next ordinary paste from that source takes it without a dialog.
  EXPECT_EQ(object_.paste_special(&doc.exchange, 0, &map), 11066);
  // Paste Special itself still asks; OK without Repeat forgets the pick.
  result = modal_steps::run(CAPTION,
                            {[](HWND d) {
                               select_line(d, 2);
                               press(d, win::IDOK);
                             }},
                            [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_EQ(result, 11069);
  EXPECT_EQ(clip::repeat_table()[0].source_code, 0u);
}

TEST_F(PasteSpecial, SourceCodeZeroIsStoredInAFreeEntryAndNeverFound) {
  post_clipboard({{clipboard::registered_id(CBF_CSV), "a,b"}});
  target_document doc(FT_TEXT, document_name("a.txt"));
  cb_enum_data_s map = map_of(0);
  // Opens a new dialog for each pick, with Repeat checked each time. The line is copied into the
  // step, while the document and the map are shared by both picks.
  auto pick = [&](int line) {
    return modal_steps::run(CAPTION,
                            {[line](HWND d) {
                               select_line(d, line);
                               click_box(d, 205, 1);
                               press(d, win::IDOK);
                             }},
                            [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  };
  EXPECT_EQ(pick(0), 11045);
  EXPECT_EQ(clip::repeat_table()[0].paste_type, 11045u);
  EXPECT_EQ(pick(1), 11046);
  // An entry whose source code is 0 counts as free. The first pick puts 11045 in entry 0 with code
  // 0, so the second finds that entry free again and overwrites it with 11046, and entry 1 stays
  // unused.
  EXPECT_EQ(clip::repeat_table()[0].paste_type, 11046u);
  EXPECT_EQ(clip::repeat_table()[1].paste_type, 0u);
}

TEST_F(PasteSpecial, PreferredFormatsOnlyReloadsTheList) {
  post_clipboard({{clipboard::registered_id(CBF_RTF), "{\\rtf1 x}"}, {clipboard::registered_id(CBF_HTML), "<b>x</b>"}});
  target_document doc(FT_HTML, document_name("a.htm"));
  cb_enum_data_s map = map_of(0x10030100);
  // Has to follow SetUp, which clears the flag, and precede the dialog, which takes the opening
  // state of box 202 from it.
  clip::preferred_formats_only() = 1;
  const int result = modal_steps::run(
      CAPTION,
      {[](HWND d) {
         EXPECT_EQ(win::SendMessageA(item(d, 202), win::BM_GETCHECK, 0, 0), 1);
         EXPECT_EQ(list_lines(d), std::vector<std::string>{"HTML\tNative HTML to Cleaned HTML"});
         // click_box sends its messages, so the list is already reloaded when it returns and can
         // be read in the same step. The two RTF lines and native HTML join the one preferred
         // line.
         click_box(d, 202, 0);
         EXPECT_EQ(list_lines(d), (std::vector<std::string>{"RTF\tRich Text Format to Text (ANSI)",
                                                            "RTF\tRich Text Format then AutoFormat to Text",
                                                            "HTML\tNative HTML to Cleaned HTML",
                                                            "HTML\tNative HTML (no conversion)"}));
         press(d, win::IDCANCEL);
       }},
      [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(clip::preferred_formats_only(), 1);  // kept only after OK
}

TEST_F(PasteSpecial, AClipboardChangeWhileOpenRefreshesListAndSource) {
  post_clipboard({{win::CF_TEXT, "text"}});
  target_document doc(FT_TEXT, document_name("a.txt"));
  cb_enum_data_s map = map_of(0x10030100, "Chrome");
  const int result = modal_steps::run(CAPTION,
                                      {[](HWND d) {
                                         EXPECT_EQ(list_lines(d).size(), 1u);
                                         // Kept to show that the source text really changes,
                                         // beyond merely containing the new name.
                                         const std::string before = text_of(d, 201);
                                         {
                                           // The inner block ends the writer's life before the
                                           // checks. The list is read straight afterwards, so the
                                           // dialog must have refreshed by then.
                                           clipboard writer;
                                           ASSERT_EQ(writer.create_new(nullptr), 0);
                                           writer.set_clipboard_data(clipboard::registered_id(CBF_RTF),
                                                                     block_with("{\\rtf1 y}"));
                                           // The control record carries the name of the source
                                           // program and has to be posted before the writer
                                           // closes. The dialog shows that name in control 201 in
                                           // place of the source passed in with the map.
                                           cb_control_s record{};
                                           clipboard::setup_control(&record, 5, "change test");
                                           std::snprintf(record.app_name, sizeof record.app_name, "Penmarq");
                                           ASSERT_GE(writer.post_control(&record), 0);
                                           writer.close();
                                         }
                                         EXPECT_EQ(list_lines(d).size(), 3u);
                                         EXPECT_NE(text_of(d, 201), before);
                                         EXPECT_NE(text_of(d, 201).find("Penmarq"), std::string::npos)
                                             << text_of(d, 201);
                                         press(d, win::IDCANCEL);
                                       }},
                                      [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_EQ(result, ERROR_CANCEL);
}

TEST_F(PasteSpecial, ImageTypeProposesTheNextFreeNumberedName) {
  post_clipboard({{win::CF_DIB, std::string(40, '\0')}});
  target_document doc(FT_HTML, document_name("page.htm"));
  cb_enum_data_s map = map_of(0x10030100);
  std::string proposed_first, proposed_next;
  modal_steps::run(CAPTION,
                   {[&](HWND d) {
                      select_line(d, 1);  // DIB to JPEG
                      proposed_first = text_of(d, 1109);
                      // Takes the first proposal's name on disk, so the next free number is 2. The
                      // content does not matter, only that the file exists.
                      test_files::write_file(folder_ / "image_001.jpg", "j");
                      // Emptied so that a name found after the second pick must come from that
                      // pick and cannot be the first proposal left standing.
                      win::SetWindowTextA(item(d, 1109), "");
                      select_line(d, 1);
                      proposed_next = text_of(d, 1109);
                      // The title of the image group uses a short form of the type, unlike the
                      // list line "DIB Image to JPEG Image".
                      EXPECT_EQ(text_of(d, 1100), "DIB to JPEG");
                      press(d, win::IDCANCEL);
                    }},
                   [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_EQ(proposed_first, "image_001.jpg");
  EXPECT_EQ(proposed_next, "image_002.jpg");
}

TEST_F(PasteSpecial, ImageChecksAtOkKeepTheDialogOpen) {
  post_clipboard({{win::CF_DIB, std::string(40, '\0')}});
  // With no file name there is no document folder to put an image in, so OK must refuse with a
  // request to save first.
  target_document untitled(FT_HTML, "");
  cb_enum_data_s map = map_of(0x10030100);
  std::string box;
  HWND focused = nullptr, list = nullptr;
  modal_steps::run(CAPTION,
                   {[&](HWND d) {
                      select_line(d, 0);
                      platform::ui_reset_box_count();
                      // Sent, not posted: the refusal is complete when the call returns, so the
                      // box text, the focus and the open window can be checked in this step.
                      win::SendMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                      box = platform::ui_last_box_text();
                      focused = win::GetFocus();
                      list = item(d, 203);
                      EXPECT_NE(win::FindWindowA(nullptr, CAPTION), nullptr);
                      press(d, win::IDCANCEL);
                    }},
                   [&] { return object_.paste_special(&untitled.exchange, 1, &map); });
  EXPECT_NE(box.find("Save the active window to continue."), std::string::npos) << box;
  EXPECT_EQ(focused, list);

  // EDGAR mode: no PNG conversion offered, no folder in the file name.
  clip::app()->flags |= 0x01000000ull;
  // The flag is set before this second dialog opens, because it decides which types are listed as
  // well as which names are accepted at OK.
  target_document saved(FT_HTML, document_name("page.htm"));
  std::vector<std::string> lines;
  modal_steps::run(CAPTION,
                   {[&](HWND d) {
                      lines = list_lines(d);
                      select_line(d, 1);
                      // A folder typed into the file name field is split off at the slash, and the
                      // message quotes that part with its slash, "sub/".
                      win::SetWindowTextA(item(d, 1109), "sub/pic.jpg");
                      win::SendMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                      box = platform::ui_last_box_text();
                      press(d, win::IDCANCEL);
                    }},
                   [&] { return object_.paste_special(&saved.exchange, 1, &map); });
  EXPECT_EQ(lines, (std::vector<std::string>{"DIB\tDIB Image to GIF Image (low color)", "DIB\tDIB Image to JPEG Image"}));
  EXPECT_NE(box.find("Image path \"sub/\" is not allowed for an EDGAR submission."), std::string::npos) << box;
}

TEST_F(PasteSpecial, ImagePickStoresTheInsertionSettings) {
  post_clipboard({{win::CF_DIB, std::string(40, '\0')}});
  target_document doc(FT_HTML, document_name("page.htm"));
  cb_enum_data_s map = map_of(0x10030100);
  const int result = modal_steps::run(CAPTION,
                                      {[&](HWND d) {
                                         // Selecting the type also proposes the file name. Field
                                         // 1109 is not written here, so the image_001.png checked
                                         // below is that proposal.
                                         select_line(d, 2);  // DIB to PNG
                                         win::SetWindowTextA(item(d, 1106), "graphics");
                                         win::SetWindowTextA(item(d, 1112), "A chart");
                                         press(d, win::IDOK);
                                       }},
                                      [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_EQ(result, 11050);
  // The settings live in a copy shared by the process, which SetUp has reset, so the values found
  // here were stored by this pick's OK.
  eii_options_s& eii = clip::option_copies().eii;
  EXPECT_STREQ(eii.image_sub_path, "graphics");
  EXPECT_STREQ(eii.image_base_filename, "image_001.png");
  // The full path joins the document's folder, the subfolder and the base name. The test makes no
  // "graphics" folder, so the subfolder need not exist for the pick to succeed.
  EXPECT_EQ(std::string(clip::eii_full_path(&eii)), (folder_ / "graphics/image_001.png").string());
  EXPECT_STREQ(clip::eii_description(&eii), "A chart");
  EXPECT_EQ(eii.reserved, 0);
}

TEST_F(PasteSpecial, OpeningStateOfTheOptionBoxes) {
  // 100007 characters with the two tags, well above the length the preview is expected to hold.
  std::string html = "<p>" + std::string(100000, 'a') + "</p>";
  {
    clipboard writer;
    ASSERT_EQ(writer.create_new(nullptr), 0);
    writer.post_html(html.c_str(), nullptr, nullptr);
    writer.close();
  }
  target_document doc(FT_HTML, document_name("page.htm"));
  cb_enum_data_s map = map_of(0x10048000);
  // Started at -1, a value no check below accepts, so a step that did not run cannot pass as an
  // unchecked box or an empty preview.
  LRESULT celled_print = -1, celled_autoformat = -1, preview_length = -1;
  std::string status;
  modal_steps::run(CAPTION,
                   {[&](HWND d) {
                      // These three are read before a line is selected, so they show how the
                      // dialog opens and not what a pick sets.
                      celled_print = win::SendMessageA(item(d, 1305), win::BM_GETCHECK, 0, 0);
                      celled_autoformat = win::SendMessageA(item(d, 1405), win::BM_GETCHECK, 0, 0);
                      status = text_of(d, 207);
                      select_line(d, 1);  // native HTML
                      preview_length = win::SendMessageA(item(d, 1504), win::WM_GETTEXTLENGTH, 0, 0);
                      press(d, win::IDCANCEL);
                    }},
                   [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_EQ(celled_print, 1);
  EXPECT_EQ(celled_autoformat, 1);
  EXPECT_EQ(status, "(Options Using Application Settings)");
  // The preview is cut to 32768 characters of the much longer HTML.
  EXPECT_EQ(preview_length, 32768);
}

TEST_F(PasteSpecial, ImageNamesThatLeaveTheDocumentFolderAreRefused) {
  post_clipboard({{win::CF_DIB, std::string(40, '\0')}});
  target_document doc(FT_HTML, document_name("page.htm"));
  cb_enum_data_s map = map_of(0x10030100);
  // Each row names the field that must get the focus: 1106 for a bad subfolder (drive letter, step
  // upwards, absolute path), 1109 for a bad file name. In the fourth row "graphics" absorbs one
  // "..", and the second one leaves the document's folder. An empty name has its own message.
  const struct {
    const char* subfolder;
    const char* file_name;
    int focus;
    const char* message;
  } rows[] = {
      {"c:pictures", "a.png", 1106, "Correct file errors to continue"},
      {"../outside", "a.png", 1106, "Correct file errors to continue"},
      {"/etc", "a.png", 1106, "Correct file errors to continue"},
      {"graphics", "../../a.png", 1109, "Correct file errors to continue"},
      {"graphics", "", 1109, "Enter a filename to continue."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.subfolder) + " " + r.file_name);
    std::string box;
    HWND focused = nullptr, wanted = nullptr;
    const int result = modal_steps::run(CAPTION,
                                        {[&](HWND d) {
                                           // Comes before the fields are written, because the pick
                                           // proposes a file name. That matters most for the last
                                           // row, whose name must still be empty at OK.
                                           select_line(d, 2);
                                           win::SetWindowTextA(item(d, 1106), r.subfolder);
                                           win::SetWindowTextA(item(d, 1109), r.file_name);
                                           win::SendMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                                           box = platform::ui_last_box_text();
                                           focused = win::GetFocus();
                                           wanted = item(d, r.focus);
                                           press(d, win::IDCANCEL);
                                         }},
                                        [&] { return object_.paste_special(&doc.exchange, 1, &map); });
    // ERROR_CANCEL comes from the cancel at the end of the step, so the OK before it did not close
    // the dialog.
    EXPECT_EQ(result, ERROR_CANCEL);
    EXPECT_NE(box.find(r.message), std::string::npos) << box;
    EXPECT_EQ(focused, wanted);
  }
}

TEST_F(PasteSpecial, OkWithoutALineAsksForOne) {
  post_clipboard({{win::CF_TEXT, "text"}});
  target_document doc(FT_TEXT, document_name("a.txt"));
  cb_enum_data_s map = map_of(0x10030100);
  std::string box;
  modal_steps::run(CAPTION,
                   {[&](HWND d) {
                      // The dialog opens with no line selected, so OK without select_line reaches
                      // this refusal.
                      win::SendMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                      box = platform::ui_last_box_text();
                      press(d, win::IDCANCEL);
                    }},
                   [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_NE(box.find("Select a format for paste."), std::string::npos) << box;
}

// The dialog's regions: where each control lies (in dialog units) and which
// option group shows for the selected type, all groups in one shared area.
TEST_F(PasteSpecial, RegionsOfTheDialog) {
  post_clipboard({{clipboard::registered_id(CBF_RTF), "{\\rtf1 x}"}, {clipboard::registered_id(CBF_HTML), "<b>x</b>"}});
  target_document doc(FT_HTML, document_name("page.htm"));
  cb_enum_data_s map = map_of(0x10030100);
  struct region {
    int id;
    win::RECT units;  // left, top, right, bottom
  };
  const region regions[] = {
      {201, {57, 16, 197, 28}},   {202, {200, 16, 294, 28}}, {203, {12, 45, 282, 127}},
      {205, {12, 206, 232, 218}}, {204, {244, 206, 294, 220}}, {207, {12, 235, 182, 243}},
      {win::IDOK, {185, 232, 235, 246}}, {win::IDCANCEL, {240, 232, 290, 246}},
  };
  // Collects the ids of controls out of place, so that one failed run names all of them and not
  // just the first.
  std::vector<std::string> misplaced;
  std::vector<int> shown_for_cleaned, shown_for_native;
  auto visible_groups = [](HWND d) {
    std::vector<int> groups;
    // IsWindowVisible also needs the parents to be visible, so this gives a useful answer only
    // while the dialog itself is shown.
    for (int group : {1000, 1100, 1200, 1300, 1400, 1500, 1600})
      if (win::IsWindowVisible(item(d, group))) groups.push_back(group);
    return groups;
  };
  modal_steps::run(CAPTION,
                   {[&](HWND d) {
                      for (const region& r : regions) {
                        win::RECT expected = r.units;
                        // Turns dialog units, which depend on the dialog's font, into pixels of
                        // its client area.
                        win::MapDialogRect(d, &expected);
                        win::RECT actual{};
                        win::GetWindowRect(item(d, r.id), &actual);
                        win::POINT corners[2] = {{actual.left, actual.top}, {actual.right, actual.bottom}};
                        // GetWindowRect answers in screen coordinates; mapping both corners into
                        // the dialog makes them comparable with the expected rectangle. The two
                        // pixels allowed below take up rounding.
                        win::MapWindowPoints(nullptr, d, corners, 2);
                        if (std::abs(corners[0].x - expected.left) > 2 || std::abs(corners[0].y - expected.top) > 2 ||
                            std::abs(corners[1].x - expected.right) > 2 || std::abs(corners[1].y - expected.bottom) > 2)
                          misplaced.push_back(std::to_string(r.id));
                      }
                      // Every group title starts the shared area at 6,125.
                      for (int group : {1100, 1200, 1300, 1400, 1500, 1600}) {
                        // An empty rectangle serves to convert a single point, as only the upper
                        // left corner is compared.
                        win::RECT expected{6, 125, 6, 125};
                        win::MapDialogRect(d, &expected);
                        win::RECT actual{};
                        win::GetWindowRect(item(d, group), &actual);
                        win::POINT corner{actual.left, actual.top};
                        win::MapWindowPoints(nullptr, d, &corner, 1);
                        if (std::abs(corner.x - expected.left) > 2 || std::abs(corner.y - expected.top) > 2)
                          misplaced.push_back(std::to_string(group));
                      }
                      // Before a line is selected, group 1000 stands in the place of the type's
                      // options.
                      EXPECT_EQ(visible_groups(d), std::vector<int>{1000});
                      select_line(d, 2);  // cleaned HTML
                      shown_for_cleaned = visible_groups(d);
                      select_line(d, 3);  // native HTML
                      shown_for_native = visible_groups(d);
                      press(d, win::IDCANCEL);
                    }},
                   [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  EXPECT_TRUE(misplaced.empty()) << ::testing::PrintToString(misplaced);
  EXPECT_EQ(shown_for_cleaned, std::vector<int>{1600});
  EXPECT_EQ(shown_for_native, std::vector<int>{1500});
}

// A control's rectangle in a picture of its dialog's window.
win::RECT place_in_picture(HWND dialog, HWND control) {
  win::RECT outer{}, rect{};
  win::GetWindowRect(dialog, &outer);
  win::GetWindowRect(control, &rect);
  // Both rectangles are in screen coordinates, so subtracting the window's upper left corner gives
  // positions in a picture that includes the frame and title bar.
  return {rect.left - outer.left, rect.top - outer.top, rect.right - outer.left, rect.bottom - outer.top};
}

// Takes `by` off all four sides, so the width and height shrink by twice that. It keeps a
// control's border out of the count, leaving what is drawn inside.
win::RECT shrunk_by(win::RECT r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// A COLORREF holds red in its lowest byte, while the pictures hold it in the highest of three.
// COLORREF 0x00FF8040 becomes 0x4080FF.
uint32_t picture_rgb(COLORREF c) {
  return (static_cast<uint32_t>(win::GetRValue(c)) << 16) | (static_cast<uint32_t>(win::GetGValue(c)) << 8) |
         win::GetBValue(c);
}

// Pixels of text or lines: dark against the dialog's light colours.
int dark_pixels(const win::window_picture& picture, const win::RECT& area) {
  int found = 0;
  // The area is clipped to the picture, so a rectangle partly or wholly outside counts only what
  // exists, down to 0.
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, picture.height); ++y)
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, picture.width); ++x) {
      const uint32_t p = picture.at(x, y);
      // The sum of the three channels must be below 330. Grey 0x606060 gives 288 and counts,
      // 0x808080 gives 384 and does not. Pure blue, at 255, counts as well.
      if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 110) ++found;
    }
  return found;
}

// The dialog as the screen shows it: each control drawn inside its own
// rectangle (captions and list lines as text there, the selected line in
// the highlight colour), the face colour between them, and nothing where
// the hidden option groups lie.
TEST_F(PasteSpecial, PictureOfTheDialog) {
  post_clipboard({{clipboard::registered_id(CBF_RTF), "{\\rtf1 x}"}, {clipboard::registered_id(CBF_HTML), "<b>x</b>"}});
  target_document doc(FT_HTML, document_name("page.htm"));
  cb_enum_data_s map = map_of(0x10030100, "Word");
  // Filled inside the step while the dialog exists and examined after it has closed, as are the
  // rectangles below.
  win::window_picture picture, after_pick;
  win::RECT list{}, ok{}, cancel{}, source{}, preferred{}, first_line{}, options{}, gap{};
  bool capturable = false;
  modal_steps::run(CAPTION,
                   {[&](HWND d) {
                      list = place_in_picture(d, item(d, 203));
                      ok = place_in_picture(d, item(d, win::IDOK));
                      cancel = place_in_picture(d, item(d, win::IDCANCEL));
                      source = place_in_picture(d, item(d, 201));
                      preferred = place_in_picture(d, item(d, 202));
                      const int line_height =
                          static_cast<int>(win::SendMessageA(item(d, 203), win::LB_GETITEMHEIGHT, 0, 0));
                      // A band inside the first line, held clear of the list's edges; it is two
                      // pixels less high than a line.
                      first_line = {list.left + 3, list.top + 3, list.right - 20, list.top + 1 + line_height};
                      // Where the option groups lie (all hidden but the rule of group 1000).
                      options = {6, 133, 294, 200};
                      win::MapDialogRect(d, &options);
                      // The face between the list and the dialog's right edge.
                      gap = {283, 45, 294, 127};
                      win::MapDialogRect(d, &gap);
                      capturable = win::capture_on_this_thread();
                      // Taken before the pick, so the first picture shows the dialog with no line
                      // selected.
                      if (capturable) EXPECT_TRUE(win::capture_window(d, &picture));
                      select_line(d, 0);
                      if (capturable) EXPECT_TRUE(win::capture_window(d, &after_pick));
                      press(d, win::IDCANCEL);
                    }},
                   [&] { return object_.paste_special(&doc.exchange, 1, &map); });
  // Earlier clipboard tests of the same process may have started the
  // toolkit on a thread of their own; pictures are taken only on its thread.
  if (!capturable) GTEST_SKIP() << "the toolkit runs on another thread of this process";
  ASSERT_GT(picture.width, 0);
  const uint32_t face = picture_rgb(win::GetSysColor(win::COLOR_BTNFACE));
  const uint32_t highlight = picture_rgb(win::GetSysColor(win::COLOR_HIGHLIGHT));
  auto area_of = [](const win::RECT& r) { return (r.right - r.left) * (r.bottom - r.top); };
  struct drawn_control {
    const char* name;
    win::RECT* rect;
  };
  for (const drawn_control& c : {drawn_control{"OK", &ok}, {"Cancel", &cancel}, {"Preferred Formats Only", &preferred},
                                 {"list", &list}}) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(dark_pixels(picture, shrunk_by(*c.rect, 2)), 0) << "no caption or lines drawn inside";
  }
  // The source name shows in its read-only box.
  EXPECT_GT(dark_pixels(picture, shrunk_by(source, 2)), 0);
  // Every pixel must have the face colour, so a control that reaches even one pixel into the gap
  // fails the test.
  EXPECT_EQ(picture.count(gap, face), area_of(gap));
  EXPECT_EQ(picture.count(options, face), area_of(options));
  // No line is selected at first; the pick paints the first line's band.
  EXPECT_EQ(picture.count(first_line, highlight), 0);
  // A third is enough because the line's text is drawn over the highlight and takes pixels from
  // it.
  EXPECT_GT(after_pick.count(first_line, highlight), area_of(first_line) / 3);
  EXPECT_EQ(after_pick.count(gap, face), area_of(gap));
  // The pick shows its option group (RTF to text) in the shared area.
  EXPECT_GT(dark_pixels(after_pick, options), 0);
}

// Needs no fixture, as the function is static. The second call must return the same handle, so the
// icon is kept after the first load and callers share it.
TEST(PasteSpecialIcon, LoadedOnceAtSixteenPixels) {
  HICON icon = copy_paste::paste_special_get_icon();
  EXPECT_NE(icon, nullptr);
  EXPECT_EQ(copy_paste::paste_special_get_icon(), icon);
}

}  // namespace
