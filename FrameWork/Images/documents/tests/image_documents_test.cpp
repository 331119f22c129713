// Image documents in a real MDI frame offscreen: every kind of fixture
// opened with its messages, a soft load failure, Save of an unchanged
// picture, Save As refusals and parameters, written files read back by
// Pillow and ImageMagick, a GIF's transparent colour kept, the properties
// texts, and new pictures of the clipboard picture's size.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Images/documents/image_documents.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/controls.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "Platform/win/gdi.h"
#include "Platform/win/property_sheet.h"

using namespace win;
namespace fs = std::filesystem;

namespace {

// Gives each test a frame, an edit manager and a folder of its own. Pictures are opened from
// copies in that folder, message boxes are collected as texts, and modal dialogs are driven by
// posted steps, so no user is needed.
class ImageDocuments : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The exporters' progress windows and the pages' controls.
    dialog_module::register_window_classes();
    ASSERT_NE(make_frame(1 | FW_STATUS_BAR), nullptr);
    ASSERT_EQ(manager.init(), 0);
    // file_save_as looks up its window's entry through this pointer, so the record must point at
    // the fixture's manager before a picture is saved.
    support::app()->edit_manager = &manager;
    ASSERT_EQ(images::set_app_data(support::app()), 0);
    // The folder bears the test's name, so tests do not find each other's files.
    folder = fs::temp_directory_path() /
             ("image_documents_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
    support::app()->c_function_params = nullptr;
  }
  // The windows go first, while the record still points at the manager, and the pump lets their
  // last messages run. The pointers are then cleared, because the manager and the parameter buffer
  // end with the fixture.
  void TearDown() override {
    for (int i = 0; i < manager.get_total_entries(); ++i)
      if (em_entry_s* entry = manager.get_entry(i, 1); entry && (entry->flags & EM_IN_USE) && entry->container)
        DestroyWindow(entry->container);
    frame_jig::pump();
    support::app()->edit_manager = nullptr;
    support::app()->c_function_params = nullptr;
    fs::remove_all(folder);
    FrameTest::TearDown();
  }
  // Works on a copy, so a save does not change the test data. Overwriting is allowed because a
  // test may open the same picture twice.
  std::string fixture(const std::string& name) {
    const fs::path target = folder / name;
    fs::copy_file(fs::path(CADREL_TEST_DATA) / "images" / name, target, fs::copy_options::overwrite_existing);
    return target.string();
  }
  static int type_of(const std::string& path) { return file_types::get_file_type_by_extension(path.c_str()); }
  // Walks the entries from the end and takes the first one in use, asking its container window for
  // the view. Null means no entry is in use.
  image_view* last_view() {
    for (int i = manager.get_total_entries() - 1; i >= 0; --i) {
      em_entry_s* entry = manager.get_entry(i, 1);
      if (!entry || !(entry->flags & EM_IN_USE)) continue;
      HWND view = reinterpret_cast<HWND>(SendMessageA(entry->container, WM_MDI_GET_VIEW_HANDLE, 0, 0));
      return static_cast<image_view*>(message::get_window_class(view));
    }
    return nullptr;
  }
  // Counts the entries in use. The tests compare it before and after a call to see whether a
  // window was made.
  int open_entries() {
    int count = 0;
    for (int i = 0; i < manager.get_total_entries(); ++i)
      if (em_entry_s* entry = manager.get_entry(i, 1); entry && (entry->flags & EM_IN_USE)) ++count;
    return count;
  }
  image_view* open(const std::string& name, int* result = nullptr) {
    const std::string path = fixture(name);
    // Cleared before the open, so that boxes() afterwards holds only the messages of this picture.
    frame_jig::box_texts().clear();
    const int answer = image_view::mdi_open_image(path.c_str(), type_of(path), nullptr);
    if (result) *result = answer;
    // A negative answer gives null. Otherwise the view is looked up among the entries, since the
    // open call returns only a result.
    return answer < 0 ? nullptr : last_view();
  }
  // One line for each box, so an empty string means that none was shown.
  std::string boxes() {
    std::string all;
    for (const std::string& text : frame_jig::box_texts()) all += text + "\n";
    return all;
  }
  // Returns what the command printed, without trailing newlines and spaces, so it can be compared
  // with a plain text. A command that cannot be started gives an empty string.
  static std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }
  // Save As through the parameters; the image library's own options page
  // (PNG and GIF ask for theirs) is answered with OK.
  int save_with_options_page(image_view* view, const std::string& target) {
    set_parameters(("Filename: " + target).c_str());
    const std::string ext = target.substr(target.size() - 3);
    const std::string caption = ext == "png" ? "Export PNG" : ext == "gif" ? "Export GIF" : "Export JPEG";
    bool fired = false;
    const int result = posted_steps::run(
        caption, {caption},
        {[caption] { PostMessageA(FindWindowA(nullptr, caption.c_str()), WM_COMMAND, IDOK, 0); }},
        [&] { return view->file_save_as(-1, nullptr); }, &fired);
    // The flag is true when the watchdog had to end a dialog that the steps did not close, so the
    // save itself did not finish as planned.
    EXPECT_FALSE(fired) << "the watchdog ended the options page";
    return result;
  }
  // The record keeps only a pointer, so the text lives in a member of the fixture. It stays in
  // force for later saves until it is replaced or TearDown clears it.
  void set_parameters(const char* text) {
    std::snprintf(parameters, sizeof parameters, "%s", text);
    support::app()->c_function_params = parameters;
  }
  // Puts a bare picture header on the clipboard. The block has a fixed size whatever the header
  // claims, so even a huge picture costs only a few bytes here, and header_size can be set to a
  // false value.
  static void put_clipboard_dib(int width, int height, uint32_t header_size = sizeof(BITMAPINFOHEADER)) {
    HGLOBAL block = GlobalAlloc(0x2, sizeof(BITMAPINFOHEADER) + 4 * 4);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    // The 16 bytes after the header are zero, which is room for four black pixels of 32 bits.
    std::memset(header, 0, sizeof *header + 16);
    header->biSize = header_size;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 32;
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    // From here the clipboard owns the block, so it is not freed.
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
  }
  static void empty_clipboard() {
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
  }

  edit_manager manager;
  fs::path folder;
  char parameters[4096] = "";
};

// One fixture and what is expected after opening it. type_after follows the contents and can
// differ from the extension, as with png_named.gif.
struct open_case {
  const char* file;
  uint32_t type_after;
  const char* message;  // a piece of the one box shown, or null for none
  int width, height;
};

TEST_F(ImageDocuments, OpensEveryKindOfPictureWithItsMessages) {
  const open_case cases[] = {
      {"gvim.png", FT_PNG, nullptr, 16, 16},
      {"py.png", FT_PNG, "The image contains alpha blended colors.", 16, 16},
      {"python.gif", FT_GIF, nullptr, 16, 16},
      {"python.jpg", FT_JPEG, nullptr, 16, 16},
      {"python.bmp", FT_BITMAP, nullptr, 16, 16},
      {"exif.jpg", FT_EXIF, nullptr, 16, 16},
      {"png_named.gif", FT_PNG, "The file extension does not match the file contents.", 16, 16},
      {"cmyk.jpg", FT_JPEG, "The image file is in CMYK color format.", 16, 16},
      {"alpha.png", FT_PNG, "The image contains alpha blended colors.", 16, 16},
      {"deep.png", FT_PNG, "The image uses more colors than supported by editor.", 16, 16},
  };
  // The views stay open from one case to the next, so this also checks that last_view finds the
  // newest one among several.
  for (const open_case& c : cases) {
    SCOPED_TRACE(c.file);
    int result = 0;
    image_view* view = open(c.file, &result);
    // The cases that show a message must open as well; the box is only a notice.
    ASSERT_EQ(result, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document->file_type, c.type_after);
    EXPECT_EQ(view->image_info.width, c.width);
    EXPECT_EQ(view->image_info.height, c.height);
    EXPECT_EQ(view->transaction_id, 1) << "the base transaction";
    // Opening, with its base transaction, must not count as an edit, or a plain Save would rewrite
    // an untouched file.
    EXPECT_EQ(view->document->edits_since_save, 0u);
    EXPECT_STREQ(view->document->get_filename(), (folder / c.file).string().c_str());
    if (c.message == nullptr) {
      EXPECT_EQ(boxes(), "");
    } else {
      // Exactly one box, so an extra message fails the case even when the expected text is there.
      EXPECT_EQ(frame_jig::box_texts().size(), 1u) << boxes();
      EXPECT_NE(boxes().find(c.message), std::string::npos) << boxes();
    }
  }
}

// The fixture is a PNG under a GIF name. The proposal keeps the folder and the base name and
// changes only the extension.
TEST_F(ImageDocuments, AMismatchedExtensionIsProposedRightAtTheNextSave) {
  image_view* view = open("png_named.gif");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->extension_mismatch, 1u);
  EXPECT_EQ(image_documents::proposed_save_name(*view), (folder / "png_named.png").string());
}

TEST_F(ImageDocuments, ASoftLoadFailureLeavesAWhitePictureUnderTheFilesName) {
  // Starts at -1, so the 0 below can only have come from the open call.
  int result = -1;
  image_view* view = open("truncated.png", &result);
  EXPECT_EQ(result, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_NE(boxes().find("resulted in it not loading"), std::string::npos) << boxes();
  EXPECT_EQ(view->image_info.width, 100);
  EXPECT_EQ(view->image_info.height, 100);
  EXPECT_EQ(GetPixel(view->image_dc, 50, 50), RGB(255, 255, 255));
  EXPECT_STREQ(view->document->get_filename(), (folder / "truncated.png").string().c_str());
}

// With the program's open-status flag, an opened picture's lock status file
// names this program from the open on, and closing the window removes it.
TEST_F(ImageDocuments, OpeningWritesTheFilesOpenStatusAndClosingResetsIt) {
  constexpr uint32_t OPEN_STATUS_FLAG = 0x2000000;
  const uint32_t flags = support::app()->flags;
  support::app()->flags |= OPEN_STATUS_FLAG;
  image_view* view = open("py.png");
  // Restored before the first assertion, so a failure cannot leave the flag set for the tests that
  // follow.
  support::app()->flags = flags;
  ASSERT_NE(view, nullptr);
  const std::string path = (folder / "py.png").string();
  char status_name[4096] = "";
  ASSERT_EQ(file::create_file_open_status_name(path.c_str(), status_name), 0);
  EXPECT_TRUE(fs::exists(status_name)) << status_name;
  file::file_status_s status{};
  ASSERT_EQ(file::get_file_open_status(path.c_str(), &status), 0);
  EXPECT_NE(std::string(status.filename).find("py.png"), std::string::npos) << status.filename;
  // The view's parent is the window that is closed. The view is not used after this, and the pump
  // lets the remaining messages run before the status file is looked for.
  DestroyWindow(GetParent(view->window));
  frame_jig::pump();
  EXPECT_FALSE(fs::exists(status_name));
}

TEST_F(ImageDocuments, SaveOfAnUnchangedNamedPictureDoesNothing) {
  image_view* view = open("py.png");
  ASSERT_NE(view, nullptr);
  const auto written = fs::last_write_time(folder / "py.png");
  // This is UNCHANGED, ERROR_CANCEL with its extra bit. The result is negative as an int, so it is
  // compared unsigned. The write time shows that the file was left alone.
  EXPECT_EQ(static_cast<uint32_t>(view->file_save(-1)), 0x82100000u);
  EXPECT_EQ(fs::last_write_time(folder / "py.png"), written);
}

TEST_F(ImageDocuments, SaveOfAChangedPictureRewritesItsOwnFile) {
  image_view* view = open("gvim.png");
  ASSERT_NE(view, nullptr);
  const std::string path = (folder / "gvim.png").string();
  // A change: the top-left pixel made red, as a transaction.
  view->undo_start_transaction();
  SetPixel(view->image_dc, 0, 0, RGB(255, 0, 0));
  view->dirty_rect = RECT{0, 0, 1, 1};
  view->dirty_valid = 1;
  view->undo_finish_transaction(1);
  // Needed for the rest: with no edits, file_save would answer UNCHANGED and no options page would
  // appear.
  ASSERT_EQ(view->document->edits_since_save, 1u);
  bool fired = false;
  const int result = posted_steps::run(
      "Export PNG", {"Export PNG"},
      {[] { PostMessageA(FindWindowA(nullptr, "Export PNG"), WM_COMMAND, IDOK, 0); }},
      [view] { return view->file_save(-1); }, &fired);
  EXPECT_FALSE(fired);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(view->document->edits_since_save, 0u);
  EXPECT_STREQ(view->document->get_filename(), path.c_str());
  // Pillow may be absent, and then only the result, the name and the edit count are checked. With
  // it, the pixel is read back from the file, which shows that the change reached the disk.
  if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") == 0) {
    EXPECT_EQ(run("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" + path +
                  "').convert('RGB').getpixel((0, 0)))\""),
              "(255, 0, 0)");
  }
}

TEST_F(ImageDocuments, SaveAsRefusesNamesOfNoImageTypeOrOneThatCannotBeWritten) {
  struct refusal {
    const char* name;
    const char* message;
    int result;
  };
  // The first name is turned away because its type is no image. The other two are image types for
  // which the switch in file_save_as has no case, hence the different message and result.
  const refusal cases[] = {
      {"out.txt", "Unknown image type, file not saved.", ERROR_CANCEL},
      {"out.emf", "Unsupported image type, file not saved.", ERROR_CONDITION},
      {"out.ico", "Unsupported image type, file not saved.", ERROR_CONDITION},
  };
  image_view* view = open("py.png");
  ASSERT_NE(view, nullptr);
  // Set by hand to a value other than 0 or 1, so a refused save that cleared or raised the count
  // would show.
  view->document->edits_since_save = 2;
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.name);
    frame_jig::box_texts().clear();
    std::string target = (folder / c.name).string();
    // The name is passed as the target and no parameters are set, so no save dialog opens.
    EXPECT_EQ(view->file_save_as(-1, target.data()), c.result);
    EXPECT_NE(boxes().find(c.message), std::string::npos) << boxes();
    EXPECT_FALSE(fs::exists(target));
    EXPECT_STREQ(view->document->get_filename(), (folder / "py.png").string().c_str());
    EXPECT_EQ(view->document->edits_since_save, 2u);
  }
}

TEST_F(ImageDocuments, SaveAsReadsQualityAndResolutionFromItsParameters) {
  struct parameter_case {
    const char* parameters;
    int result;
    const char* response;
  };
  image_view* view = open("python.jpg");
  ASSERT_NE(view, nullptr);
  const std::string target = (folder / "out.jpg").string();
  // The numbers lie just outside the ranges: 0 and 101 for a quality of 1 to 100, 0 and 10001 for
  // a resolution of 1 to 10000. "high" is no number and gives the syntax error.
  const parameter_case cases[] = {
      {"Quality: 0", ERROR_RANGE, "Error: 'Quality' range"},
      {"Quality: 101", ERROR_RANGE, "Error: 'Quality' range"},
      {"Quality: high", ERROR_SYNTAX, "Error: 'Quality' syntax"},
      {"DPI: 0", ERROR_RANGE, "Error: 'DPI' range"},
      {"DPI: 10001", ERROR_RANGE, "Error: 'DPI' range"},
  };
  for (const parameter_case& c : cases) {
    SCOPED_TRACE(c.parameters);
    // The parameters are separated by a semicolon. The file name is valid in every case, so the
    // refusal can come only from the second parameter.
    set_parameters(("Filename: " + target + "; " + c.parameters).c_str());
    EXPECT_EQ(view->file_save_as(-1, nullptr), c.result);
    EXPECT_STREQ(support::app()->cf_message, c.response);
    EXPECT_FALSE(fs::exists(target)) << "nothing is written";
  }
  // The file name alone: quality 75 at 96 dots per inch.
  set_parameters(("Filename: " + target).c_str());
  // No step is posted here, so the save has to run to its end without a dialog that waits for an
  // answer.
  EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
  ASSERT_TRUE(fs::exists(target));
  EXPECT_STREQ(view->document->get_filename(), target.c_str());
  EXPECT_EQ(std::string(support::app()->cf_message), "Filename: " + target);
  if (std::system("command -v identify > /dev/null 2>&1") == 0) {
    // Only the first two characters are compared, since the tool may print a unit or decimals
    // after the number.
    EXPECT_EQ(run("identify -format '%x' '" + target + "'").substr(0, 2), "96");
    EXPECT_EQ(run("identify -format '%Q' '" + target + "'"), "75");
  }
}

// One view is saved four times in a row. Each save renames the document, so the later ones also
// show that a picture already saved under another name can be saved again.
TEST_F(ImageDocuments, WrittenFilesReopenElsewhereWithTheSameSize) {
  image_view* view = open("py.png");
  ASSERT_NE(view, nullptr);
  // The readers are optional. Where one is missing its check is skipped, and the result and the
  // edit count are still tested.
  const bool pillow = std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") == 0;
  const bool magick = std::system("command -v identify > /dev/null 2>&1") == 0;
  for (const char* name : {"out.png", "out.gif", "out.bmp", "out.jpg"}) {
    SCOPED_TRACE(name);
    const std::string target = (folder / name).string();
    ASSERT_EQ(save_with_options_page(view, target), 0);
    EXPECT_EQ(view->document->edits_since_save, 0u);
    if (pillow) {
      EXPECT_EQ(run("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" + target + "').size)\""),
                "(16, 16)");
    }
    if (magick) {
      EXPECT_EQ(run("identify -format '%w %h' '" + target + "'"), "16 16");
    }
  }
}

TEST_F(ImageDocuments, AGifKeepsItsTransparentColour) {
  image_view* view = open("python.gif");
  ASSERT_NE(view, nullptr);
  // The test means something only if the fixture has a transparent colour to begin with.
  ASSERT_TRUE(view->image_info.flags & IMAGE_HAS_TRANSPARENT);
  const std::string target = (folder / "kept.gif").string();
  ASSERT_EQ(save_with_options_page(view, target), 0);
  image_view* again = open("python.gif");
  ASSERT_NE(again, nullptr);
  // Pillow lists 'transparency' in a GIF's info only when the file names such a colour. This looks
  // at kept.gif, the saved file, and not at the picture just opened.
  EXPECT_EQ(std::string(run("/usr/bin/python3 -c \"from PIL import Image; print('transparency' in Image.open('" +
                            target + "').info)\"")),
            "True");
}

// These functions only turn values into text, so the test needs no frame and no fixture.
TEST(ImageDocumentTexts, NameTheTypeTheColoursAndTheTransparency) {
  struct colour_case {
    int depth;
    const char* text;
  };
  // Positive depths are counts and come back bare. Depth -64 has no fixed text and goes through
  // the digit doubling; its count of 20 digits is one more than a 64-bit unsigned integer can
  // hold.
  const colour_case colours[] = {
      {256, "256"},
      {2, "2"},
      {0, "0 Bit (1 colors)"},
      {-1, "1 Bit (2 colors)"},
      {-8, "8 Bit (256 colors)"},
      {-24, "24 Bit (16,777,216 colors)"},
      {-32, "32 Bit (4,294,967,295 colors)"},
      {-48, "48 Bit (281,474,976,710,656 colors)"},
      {-64, "64 Bit (18,446,744,073,709,551,616 colors)"},
      {-72, "72 Bit (4,722,366,482,869,645,213,696 colors)"},
      {-96, "96 Bit (79,228,162,514,264,337,593,543,950,336 colors)"},
  };
  for (const colour_case& c : colours) EXPECT_EQ(image_documents::colour_text(c.depth), c.text) << c.depth;
  // The first type, one from the middle and the last one check the table's offset. 0x3010 lies
  // above the table and 0 below it, and both give an empty text.
  EXPECT_EQ(image_documents::type_text(0x3001), "Windows Bitmap (BMP)");
  EXPECT_EQ(image_documents::type_text(0x3007), "Portable Network Graphics (PNG)");
  EXPECT_EQ(image_documents::type_text(0x300A), "JPEG with Exchangeable Image File Format Data (JPG/EXIF)");
  EXPECT_EQ(image_documents::type_text(0x3010), "");
  EXPECT_EQ(image_documents::type_text(0), "");
  image_info_s info{};
  EXPECT_EQ(image_documents::transparency_text(info), "None");
  info.flags = IMAGE_HAS_TRANSPARENT;
  info.transparent[0] = 3, info.transparent[1] = 2, info.transparent[2] = 1;  // blue, green, red
  EXPECT_EQ(image_documents::transparency_text(info), "R: 1 G: 2 B: 3");
  // A new document has no edits and no read-only state, so the plain text comes first. The two
  // changes below then add their parts one after the other.
  mapped_data document;
  EXPECT_EQ(image_documents::status_text(document), "Open for Editing");
  document.edits_since_save = 1;
  EXPECT_EQ(image_documents::status_text(document), "Open for Editing, Modified");
  document.state |= MD_STATE_READ_ONLY;
  EXPECT_EQ(image_documents::status_text(document), "Open for Editing, Modified (read only)");
}

TEST_F(ImageDocuments, ANewPictureTakesTheClipboardPicturesSize) {
  // The negative height marks a bitmap stored from the top down. The new picture must take it as
  // 23.
  put_clipboard_dib(37, -23);
  const int before = open_entries();
  ASSERT_EQ(image_view::mdi_new_image(65000, nullptr), 0);
  EXPECT_EQ(open_entries(), before + 1);
  image_view* view = last_view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->image_info.width, 37);
  EXPECT_EQ(view->image_info.height, 23);
  // The clipboard header says 32 bits, but the new picture has 24, written as a negative depth.
  EXPECT_EQ(view->image_info.colors, -24);
  EXPECT_EQ(view->document->file_type, FT_BITMAP);
  // This is the last pixel, at width - 1 and height - 1. The clipboard's pixels are zero, so white
  // shows that only the size was taken from there.
  EXPECT_EQ(GetPixel(view->image_dc, 36, 22), RGB(255, 255, 255));
  frame_jig::pump();
}

TEST_F(ImageDocuments, TheNewImageDialogGivesTheSizeAndChecksItsRange) {
  empty_clipboard();
  const std::string caption = "New Image";
  // The page's controls lie inside the dialog: found among its descendants.
  auto type = [caption](int id, const char* text) {
    // The caption, id and text are captured by value, because the step runs later, once the dialog
    // is open.
    return [caption, id, text] {
      // The callback cannot capture anything, so the id and text reach it through a pointer to
      // this local. EnumChildWindows returns only after its last callback, so the pointer stays
      // valid.
      std::pair<int, const char*> wanted(id, text);
      EnumChildWindows(
          FindWindowA(nullptr, caption.c_str()),
          [](HWND child, LPARAM data) -> BOOL {
            auto* w = reinterpret_cast<std::pair<int, const char*>*>(data);
            if (GetDlgCtrlID(child) == w->first) SetWindowTextA(child, w->second);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&wanted));
    };
  };
  auto press = [caption](int button) {
    // The button press is posted, so the step returns before the dialog acts on it.
    return [caption, button] { PostMessageA(FindWindowA(nullptr, caption.c_str()), WM_COMMAND, button, 0); };
  };
  const int before = open_entries();
  bool fired = false;
  // Id 202 is the width and 201 the height. The two sizes differ, so a swap of the fields would
  // fail the checks below.
  int result = posted_steps::run(caption, {caption}, {type(202, "30"), type(201, "20"), press(IDOK)},
                                 [] { return image_view::mdi_new_image(0, nullptr); }, &fired);
  EXPECT_FALSE(fired);
  ASSERT_EQ(result, 0);
  image_view* view = last_view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->image_info.width, 30);
  EXPECT_EQ(view->image_info.height, 20);
  EXPECT_EQ(GetPixel(view->image_dc, 29, 19), RGB(255, 255, 255));
  // A height of 0 is refused by the range check; Cancel makes nothing.
  frame_jig::box_texts().clear();
  // The refused OK has to leave the dialog open, as the Cancel that follows needs it. If it
  // closed, the result would not be ERROR_CANCEL.
  result = posted_steps::run(caption, {caption}, {type(201, "0"), press(IDOK), press(IDCANCEL)},
                             [] { return image_view::mdi_new_image(0, nullptr); }, &fired);
  EXPECT_FALSE(fired);
  EXPECT_EQ(result, ERROR_CANCEL);
  // The one extra entry is the picture made in the first part of this test.
  EXPECT_EQ(open_entries(), before + 1);
  // The one box is the range check's message for the height; Cancel adds none.
  EXPECT_EQ(frame_jig::box_texts().size(), 1u) << boxes();
  frame_jig::pump();
}

TEST_F(ImageDocuments, ThePropertiesSheetDescribesThePicture) {
  image_view* view = open("python.gif");
  ASSERT_NE(view, nullptr);
  view->document->edits_since_save = 1;
  const char caption[] = "Image File Properties";
  std::map<int, std::string> texts;
  // Gathers the texts of the details page by control id. Ids outside 501 to 508 are skipped, so
  // other controls of the sheet do not get into the map.
  auto collect = [&] {
    EnumChildWindows(
        FindWindowA(nullptr, caption),
        [](HWND child, LPARAM data) -> BOOL {
          char text[512] = {};
          GetWindowTextA(child, text, sizeof text);
          const int id = GetDlgCtrlID(child);
          if (id >= 501 && id <= 508) (*reinterpret_cast<std::map<int, std::string>*>(data))[id] = text;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
  };
  bool fired = false;
  // The details are the sheet's second page, index 1. It is selected with a sent message, so the
  // change is complete before the next step reads the controls. Cancel then ends the sheet.
  const int result = posted_steps::run(
      caption, {caption},
      {[&] { SendMessageA(FindWindowA(nullptr, caption), PSM_SETCURSEL, 1, 0); }, collect,
       [&] { PostMessageA(FindWindowA(nullptr, caption), WM_COMMAND, IDCANCEL, 0); }},
      [view] { return view->file_properties(); }, &fired);
  EXPECT_FALSE(fired);
  EXPECT_EQ(result, ERROR_CANCEL) << "a cancelled sheet answers its result";
  EXPECT_EQ(texts[501], "Graphics Interchange Format (GIF)");
  EXPECT_EQ(texts[502], "16");
  EXPECT_EQ(texts[503], "16");
  // Compared with the text functions applied to the view's own data, so this checks that the page
  // shows the right values in the right fields.
  EXPECT_EQ(texts[504], image_documents::colour_text(view->image_info.colors));
  EXPECT_EQ(texts[508], image_documents::transparency_text(view->image_info));
  // Without this the line above would also pass if the transparent colour were lost and both sides
  // said "None".
  EXPECT_NE(texts[508], "None");
}

TEST_F(ImageDocuments, AnEmptyClipboardOrAHugePictureMakesNoWindow) {
  const int before = open_entries();
  empty_clipboard();
  // An empty clipboard has a result of its own, different from that of a bad header below.
  EXPECT_EQ(image_view::mdi_new_image(65000, nullptr), ERROR_EOD);
  EXPECT_EQ(open_entries(), before);
  // A header too short or naming no picture is refused.
  for (const auto& [width, size] : {std::pair<int, uint32_t>{10, 12}, std::pair<int, uint32_t>{0, 40},
                                    std::pair<int, uint32_t>{-5, 40}}) {
    SCOPED_TRACE(width);
    put_clipboard_dib(width, 10, size);
    EXPECT_EQ(image_view::mdi_new_image(65000, nullptr), ERROR_CONDITION);
    EXPECT_EQ(open_entries(), before);
  }
  // Over the cap of 1 GiB of bitmap: the memory message, nothing made.
  put_clipboard_dib(20000, 20000);
  frame_jig::box_texts().clear();
  // At 24 bits a row takes 60,000 bytes, and 20,000 rows make 1,200,000,000 bytes, more than the
  // 1,073,741,824 of 1 GiB.
  EXPECT_EQ(image_view::mdi_new_image(65000, nullptr), ERROR_MEMORY);
  EXPECT_EQ(open_entries(), before);
  EXPECT_EQ(frame_jig::box_texts().size(), 1u);
  // The clipboard is not part of the fixture, so the huge header would otherwise stay there for
  // later tests.
  empty_clipboard();
}

}  // namespace
