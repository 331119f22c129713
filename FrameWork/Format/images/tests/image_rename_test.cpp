// Renaming a picture offscreen (the rename page with posted steps): the
// image file renamed without replacing, the references of the document, its
// folder and its project rewritten (IMG and A alike), a file open in an edit
// window changed there and not saved, the others saved, and the page's and
// the command's refusals.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Format/images/image_tokens.h"
#include "FrameWork/Format/images/tests/image_fixture.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/message_bus.h"

using image_testing::lowered;
using image_testing::scratch_folder;

namespace {

// The page is found by this window caption, both by the driver and by the FindWindowA calls in the
// tests, so it must match the dialog's title exactly.
constexpr const char* rename_caption = "Image Rename";
// A macro rather than a constant, so that it joins the string literal written after it. It ends in
// a line feed, so a document's own markup begins on its second line.
#define HTML4 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"

// A saved file's text with the document model's CR LF line ends as LF.
std::string lf(std::string text) {
  // Drops each CR wherever it stands, not just one before an LF, so a saved file can be compared
  // with a literal written with \n alone.
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// The stand-in edit window of a document open elsewhere.
struct open_window {
  // Static because the handler is a plain function with no object to reach. The pointer is
  // borrowed, and null means that no such window exists; TearDown sets it back to null before the
  // next test.
  static inline mapped_data* document = nullptr;
  static LRESULT handle(HWND, UINT message, WPARAM, LPARAM lparam, bool) {
    // The window handle is ignored, so a made-up one is enough for a test. The lparam carries the
    // address of the exchange to fill, which then works on the same mapped data as the edit
    // manager's entry.
    if (message == WM_PRIVATE_GET_EDIT_EXCHANGE && document != nullptr) {
      reinterpret_cast<edit_data_exchange*>(lparam)->setup_from_mapped_data(document);
      return MESSAGE_HANDLED | 0xA38;
    }
    // Other messages, and requests made while no document is set, are left unhandled.
    return 0;
  }
};

// Fixture that puts its own edit manager and message handler into the application for one test and
// lets the test change the project name. These are process-wide, so what SetUp replaces TearDown
// must put back, or later tests would see it.
class ImageRename : public image_testing::image_test {
 protected:
  void SetUp() override {
    image_test::SetUp();
    image_rename::forget();
    ASSERT_EQ(manager.init(), 0);
    // The old values are kept before anything is replaced. The manager is a member of the fixture,
    // so the application must not point to it once the test is over.
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
    saved_handler = platform::set_message_handler(open_window::handle);
    std::snprintf(saved_project, sizeof saved_project, "%s", support::app()->fnProject);
  }
  void TearDown() override {
    platform::set_message_handler(saved_handler);
    open_window::document = nullptr;
    support::app()->edit_manager = saved_manager;
    std::snprintf(support::app()->fnProject, sizeof support::app()->fnProject, "%s", saved_project);
    image_test::TearDown();
  }
  // The page's new name typed, the scope boxes set, and OK.
  static std::vector<page_driver::step> rename_to(const char* name, int project, int folder, int keep_file = -1) {
    // Two steps: the first fills the page, the second presses OK. The lambda copies the pointer
    // and not the text of the name, so the string must live until the steps have run; literals and
    // the row tables do.
    return {[=] {
              // Looked up when the step runs, because the page does not exist yet while the steps
              // are being built.
              HWND page = page_of(rename_caption);
              tc::set(page, 203, name);
              bc::set(page, 204, project);
              bc::set(page, 205, folder);
              // With the default of -1 the box stays as the page itself set it, which the remote
              // image test relies on.
              if (keep_file >= 0) bc::set(page, 206, keep_file);
            },
            page_driver::ok()};
  }
  int run_rename(std::vector<page_driver::step> steps, const char* project_list = nullptr, hi_rename_s* out = nullptr) {
    // A new tool for each run, so nothing held in the tool object carries over from one rename to
    // the next.
    html_image tool;
    return page_driver::run(rename_caption, std::move(steps),
                            [&] { return tool.rename(&exchange, project_list, out); });
  }
  // A folder with the picture and a page showing it twice.
  void picture_folder() {
    // The picture is written before the document is loaded, so the reference at the caret resolves
    // to a file that exists.
    folder.write("pic.png", image_testing::data_bytes("wide.png"));
    folder.write("page.htm", HTML4 "<p><img src=\"pic.png\" alt=\"a\">\n<a href=\"pic.png\">big</a> <img src=\"Pic.png\"></p>");
    load_file(folder.file("page.htm"));
    // One character into the first IMG tag: the command works on the element at the caret and
    // refuses when the caret stands in plain text.
    caret("<img", 1);
  }

  scratch_folder folder{"image_rename"};
  edit_manager manager;
  void* saved_manager = nullptr;
  platform::message_handler saved_handler = nullptr;
  char saved_project[4096] = "";
};

TEST_F(ImageRename, TheDocumentAloneChangesAndTheFileIsRenamed) {
  picture_folder();
  // Both scope boxes are off, so only the loaded document is searched.
  ASSERT_EQ(run_rename(rename_to("photo.png", 0, 0)), 0);
  // The IMG and the A change; "Pic.png" differs in case and stays.
  EXPECT_EQ(text(), HTML4 "<p><img src=\"photo.png\" alt=\"a\">\n<a href=\"photo.png\">big</a> <img src=\"Pic.png\"></p>");
  EXPECT_TRUE(std::filesystem::exists(folder.file("photo.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("pic.png")));
  // Changed through the exchange: the file on disk is not saved.
  EXPECT_NE(folder.read("page.htm").find("src=\"pic.png\""), std::string::npos);
  ASSERT_FALSE(page_driver::boxes().empty());
  // The count is of references and not of tags of one kind: one src and one href make 2, and the
  // src that differs in case is not among them.
  EXPECT_NE(page_driver::boxes().back().find("Renamed 2 image references."), std::string::npos)
      << page_driver::boxes().back();
}

TEST_F(ImageRename, OneReferenceShowsNoCount) {
  folder.write("pic.png", image_testing::data_bytes("wide.png"));
  folder.write("page.htm", HTML4 "<p><img src=\"pic.png\"></p>");
  load_file(folder.file("page.htm"));
  caret("<img", 1);
  ASSERT_EQ(run_rename(rename_to("photo.png", 0, 0)), 0);
  EXPECT_EQ(text(), HTML4 "<p><img src=\"photo.png\"></p>");
  // The streamed back() is evaluated only when the check fails, that is when there is a box, so it
  // is never called on an empty list.
  EXPECT_TRUE(page_driver::boxes().empty()) << page_driver::boxes().back();
}

TEST_F(ImageRename, TheFolderSearchSavesClosedFilesAndChangesOpenOnesInTheirWindows) {
  picture_folder();
  // Two references to change and one near miss: "pic.png.bak" begins with the old name but must
  // stay, so the whole reference is compared and not its beginning.
  folder.write("other.html", HTML4 "<p><a href=\"pic.png\"><img src=\"pic.png\"></a> <img src=\"pic.png.bak\"></p>");
  folder.write("open.htm", HTML4 "<img src=\"pic.png\">");
  // Holds the old name but is not an HTML file, so the search must neither change nor count it.
  folder.write("notes.txt", "pic.png");
  // open.htm is open in an edit window of its own.
  int index = -1;
  ASSERT_EQ(manager.new_entry(&index), 0);
  em_entry_s* entry = manager.get_entry(index, 0);
  ASSERT_EQ(entry->data->map_file(folder.file("open.htm").c_str(), MD_MAP_KEEP_TABS), 0);
  // Any handle that is not null will do, as the handler never looks at it; it makes the entry one
  // that has a view.
  entry->views[0] = reinterpret_cast<HWND>(0x5150);
  open_window::document = entry->data;
  ASSERT_EQ(run_rename(rename_to("photo.png", 0, 1)), 0);
  EXPECT_EQ(lf(folder.read("other.html")), HTML4 "<p><a href=\"photo.png\"><img src=\"photo.png\"></a> <img src=\"pic.png.bak\"></p>");
  // The disk copy keeps the old name while the mapped data below has the new one: the change went
  // through the window's exchange and was not saved.
  EXPECT_EQ(lf(folder.read("open.htm")), HTML4 "<img src=\"pic.png\">");
  EXPECT_EQ(document_text(*entry->data), HTML4 "<img src=\"photo.png\">");
  EXPECT_EQ(lf(folder.read("notes.txt")), "pic.png");
  EXPECT_NE(text().find("src=\"photo.png\""), std::string::npos);
  // The log: the heading, the renamed file, each file scanned and each tag.
  const std::string& logged = image_rename::last_log();
  EXPECT_NE(logged.find("Rename Image from 'pic.png' to 'photo.png' for HTML files in '" + folder.path + "/'"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("Source image renamed '" + folder.file("pic.png") + "' to '" + folder.file("photo.png") + "'"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("Scanning HTML File: other.html"), std::string::npos) << logged;
  // The log quotes the tag as it was before the change, hence the old name here.
  EXPECT_NE(logged.find("Change tag: <a href=\"pic.png\">"), std::string::npos) << logged;
  // The files are page.htm, other.html and open.htm; their references are 2 + 2 + 1 = 5. The
  // loaded document and the open file count as changed although neither is saved.
  EXPECT_NE(logged.find("3 total files, 5 reference(s) renamed, 3 file(s) changed"), std::string::npos) << logged;
  // The question before altering files was asked.
  bool asked = false;
  // All the boxes are searched, since the question need not be the first or the last one shown.
  for (const std::string& box : page_driver::boxes())
    if (box.find("may permanently alter files") != std::string::npos) asked = true;
  EXPECT_TRUE(asked);
}

TEST_F(ImageRename, TheProjectListEndsAtItsFirstEmptyLine) {
  picture_folder();
  for (const char* name : {"one.htm", "two.htm", "three.htm"}) folder.write(name, HTML4 "<img src=\"pic.png\">");
  // The project lies in the document's own folder, which avoids the path conflict, and the names
  // in the list are found beside it. The project file itself is never created; only its path is
  // used.
  std::snprintf(support::app()->fnProject, sizeof support::app()->fnProject, "%s", folder.file("site.qpj").c_str());
  // The empty line after two.htm ends the list, so three.htm is never reached although it holds
  // the same reference.
  const std::string list = "one.htm\r\ntwo.htm\r\n\r\nthree.htm\r\n";
  ASSERT_EQ(run_rename(rename_to("photo.png", 1, 0), list.c_str()), 0);
  EXPECT_EQ(lf(folder.read("one.htm")), HTML4 "<img src=\"photo.png\">");
  EXPECT_EQ(lf(folder.read("two.htm")), HTML4 "<img src=\"photo.png\">");
  EXPECT_EQ(lf(folder.read("three.htm")), HTML4 "<img src=\"pic.png\">");
  EXPECT_NE(image_rename::last_log().find("for project 'site.qpj'"), std::string::npos) << image_rename::last_log();
}

TEST_F(ImageRename, ThePageRefusesWhatCannotBeRenamed) {
  picture_folder();
  folder.write("taken.png", "x");
  // No project is set, so a project path cannot be the cause of a refusal.
  support::app()->fnProject[0] = 0;
  struct row {
    const char* name;
    const char* typed;
    const char* box;
  } rows[] = {
      {"the same name", "pic.png", "Please change the name of the file/URI to continue."},
      {"a missing folder", "nowhere/pic2.png", "Resolved path is invalid or does not exist."},
      {"an existing file", "taken.png", "File already exists at that location."},
  };
  for (const row& r : rows) {
    // Cleared for each row, so that the first box looked at below belongs to this row.
    page_driver::boxes().clear();
    bool stayed_open = false;
    std::vector<page_driver::step> steps = rename_to(r.typed, 0, 0);
    // Runs after OK. A refusal leaves the page open, so this step notes that it is still there and
    // then cancels it; otherwise the modal page would not end and the run would not return.
    steps.push_back([&] {
      stayed_open = win::FindWindowA(nullptr, rename_caption) != nullptr;
      win::PostMessageA(win::FindWindowA(nullptr, rename_caption), win::WM_COMMAND, win::IDCANCEL, 0);
    });
    EXPECT_EQ(run_rename(steps), ERROR_CANCEL) << r.name;
    EXPECT_TRUE(stayed_open) << r.name;
    ASSERT_FALSE(page_driver::boxes().empty()) << r.name;
    EXPECT_NE(page_driver::boxes()[0].find(r.box), std::string::npos) << r.name << ": " << page_driver::boxes()[0];
    // The picture keeps its name after each refusal, so the next row starts from the same folder.
    EXPECT_TRUE(std::filesystem::exists(folder.file("pic.png"))) << r.name;
    // The file that was in the way still has its own contents and was not overwritten.
    EXPECT_EQ(lf(folder.read("taken.png")), "x");
  }
}

TEST_F(ImageRename, AProjectElsewhereConflictsWithTheDocument) {
  picture_folder();
  // The document is in the scratch folder and the project is not, and ticking the project box
  // brings the two together.
  std::snprintf(support::app()->fnProject, sizeof support::app()->fnProject, "%s", "/elsewhere/site.qpj");
  bool stayed_open = false;
  std::vector<page_driver::step> steps = rename_to("photo.png", 1, 0);
  steps.push_back([&] {
    stayed_open = win::FindWindowA(nullptr, rename_caption) != nullptr;
    win::PostMessageA(win::FindWindowA(nullptr, rename_caption), win::WM_COMMAND, win::IDCANCEL, 0);
  });
  EXPECT_EQ(run_rename(steps, "page.htm\r\n"), ERROR_CANCEL);
  EXPECT_TRUE(stayed_open);
  ASSERT_FALSE(page_driver::boxes().empty());
  EXPECT_NE(page_driver::boxes()[0].find("Current file and project paths are in conflict."), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder.file("pic.png")));
}

TEST_F(ImageRename, EdgarRefusesAPathAndAsksAboutANewExtension) {
  picture_folder();
  support::app()->flags = saved_flags | format::APP_EDGAR_MODE;
  bool stayed_open = false;
  // Breaks both rules at once: the name has a folder in it, and the extension goes from png to
  // jpg.
  std::vector<page_driver::step> steps = rename_to("sub/photo.jpg", 0, 0);
  steps.push_back([&] {
    stayed_open = win::FindWindowA(nullptr, rename_caption) != nullptr;
    win::PostMessageA(win::FindWindowA(nullptr, rename_caption), win::WM_COMMAND, win::IDCANCEL, 0);
  });
  // The folder has to exist before the run, or the refusal could be the one for a missing folder
  // instead of the one for a path.
  std::filesystem::create_directories(folder.file("sub"));
  EXPECT_EQ(run_rename(steps), ERROR_CANCEL);
  EXPECT_TRUE(stayed_open);
  std::string seen;
  // Joined in the order shown, so comparing two offsets in the text tells which box came first.
  for (const std::string& box : page_driver::boxes()) seen += box + "\n";
  const size_t extension = seen.find("Changing the file extension does not convert its contents.");
  const size_t path = seen.find("EDGAR image references cannot contain a path.");
  ASSERT_NE(extension, std::string::npos) << seen;
  ASSERT_NE(path, std::string::npos) << seen;
  EXPECT_LT(extension, path);
}

TEST_F(ImageRename, ARemoteImageRewritesOnlyTheReferences) {
  // One reference without a scheme and one with http, as both forms must be taken as remote.
  folder.write("page.htm", "<p><img src=\"//example.com/pic.png\"> <img src=\"http://example.com/a.png\"></p>");
  load_file(folder.file("page.htm"));
  struct row {
    const char* needle;
    const char* typed;
  } rows[] = {{"<img src=\"//", "//example.com/photo.png"}, {"<img src=\"http", "http://example.com/b.png"}};
  for (const row& r : rows) {
    caret(r.needle, 1);
    std::string shown;
    // This and the next start with values that fail the checks below, so a reading step that never
    // ran would be noticed.
    int kept = -1;
    bool enabled = true;
    std::vector<page_driver::step> steps = {[&] {
      HWND page = page_of(rename_caption);
      char text[256] = "";
      tc::get(page, 202, text, sizeof text);
      shown = text;
      kept = bc::get(page, 206);
      enabled = win::IsWindowEnabled(win::GetDlgItem(page, 206));
    }};
    // Added after the reading step, so the page is read as it opened, before a name is typed. The
    // box for keeping the file is found ticked and disabled, and these steps leave it alone.
    for (auto& step : rename_to(r.typed, 0, 0)) steps.push_back(step);
    page_driver::boxes().clear();
    // The message about a remote resource does not stop the command: it still ends with 0 and the
    // reference is rewritten.
    ASSERT_EQ(run_rename(steps), 0) << r.typed;
    EXPECT_EQ(shown, "(remote URI)");
    EXPECT_EQ(kept, 1);
    EXPECT_FALSE(enabled);
    EXPECT_NE(text().find(r.typed), std::string::npos) << text();
    ASSERT_FALSE(page_driver::boxes().empty());
    EXPECT_NE(page_driver::boxes()[0].find("Cannot rename a resource located remotely"), std::string::npos);
  }
}

TEST_F(ImageRename, ALockedOrMissingImageFile) {
  picture_folder();
  // Held without sharing by another open: a sharing violation, OK only.
  int code = 0;
  HANDLE held = file::open(folder.file("pic.png").c_str(), file::FO_WRITE, &code);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The constant is too large for an int, so it is cast to the negative value that the command
  // returns.
  EXPECT_EQ(run_rename({page_driver::ok()}), static_cast<int>(0x82100000u));
  // Closed before the file is removed, so that the second run meets a missing picture and not a
  // held one.
  file::close(held);
  ASSERT_FALSE(page_driver::boxes().empty());
  EXPECT_NE(page_driver::boxes().back().find("Cannot access resource for rename ("), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder.file("pic.png")));
  // A missing file asks; OK renames the references only.
  std::filesystem::remove(folder.file("pic.png"));
  std::string shown;
  std::vector<page_driver::step> steps = {[&] {
    char text[512] = "";
    tc::get(page_of(rename_caption), 202, text, sizeof text);
    shown = text;
  }};
  for (auto& step : rename_to("photo.png", 0, 0)) steps.push_back(step);
  ASSERT_EQ(run_rename(steps), 0);
  EXPECT_EQ(shown.front(), '(');
  EXPECT_EQ(shown.back(), ')');
  EXPECT_NE(text().find("src=\"photo.png\""), std::string::npos);
  // With no source file to rename, none is created under the new name either.
  EXPECT_FALSE(std::filesystem::exists(folder.file("photo.png")));
}

TEST_F(ImageRename, TheCommandsOwnRefusals) {
  folder.write("page.htm", "<p><img alt=\"no source\"> text</p>");
  load_file(folder.file("page.htm"));
  struct row {
    const char* needle;
    int offset, select_mode, kind, result;
    const char* box;
  } rows[] = {
      {"<img", 1, 0, 0, static_cast<int>(0x82100000u), "Could not locate an external reference."},
      {"text", 1, 0, 0, ERROR_CANCEL, "Cannot locate an element containing a reference"},
      {"<img", 1, 1, 0, ERROR_CANCEL, "Text cannot be selected"},
      {"<img", 1, 4, 2, ERROR_CANCEL, "Incorrect object type for selected mode."},
  };
  for (const row& r : rows) {
    caret(r.needle, r.offset);
    if (r.select_mode != 0) mode(r.select_mode, r.kind);
    page_driver::boxes().clear();
    html_image tool;
    // Called without the page driver, as each of these refusals comes from the command itself and
    // no page has to be answered.
    EXPECT_EQ(tool.rename(&exchange, nullptr, nullptr), r.result) << r.needle << " " << r.select_mode;
    EXPECT_TRUE(last_box_has(r.box)) << r.needle << " " << r.select_mode;
  }
}

}  // namespace

namespace {

// A file the document model cannot save (UTF-16 text holding a NUL
// character) is not counted as changed: without a log the save's error is
// the result, with one it is the log's error entry; the file stays as it
// was.
TEST_F(ImageRename, AFileThatCannotBeSavedIsNotCountedAsChanged) {
  // The NUL is added as a character of its own, because a string built from a literal would end at
  // a NUL written inside it.
  const std::string narrow = std::string(HTML4 "<p><img src=\"pic.png\">") + '\0' + "x</p>\n";
  // The UTF-16 little-endian mark, then each character as its byte and a zero byte. This is enough
  // because the text is plain ASCII: "p" becomes 70 00, and the NUL becomes 00 00.
  std::string held = "\xFF\xFE";
  for (const char c : narrow) {
    held += c;
    held += '\0';
  }
  folder.write("held.htm", held);
  const int alone = html_image::rename_resource(folder.file("held.htm").c_str(), "pic.png", "photo.png", nullptr);
  EXPECT_LT(alone, 0);
  // Compared byte for byte and not through lf, so even a change of line ends would show.
  EXPECT_EQ(folder.read("held.htm"), held);
  // The word class is needed because log is also the name of the mathematical function, which
  // would otherwise hide the type.
  class log entries;
  const int logged = html_image::rename_resource(folder.file("held.htm").c_str(), "pic.png", "photo.png", &entries);
  EXPECT_EQ(logged, 1);
  EXPECT_EQ(folder.read("held.htm"), held);
  bool reported = false;
  // A null pointer marks the end of the log, so no count is needed.
  for (int i = 0; entries.get_message_pointer(i) != nullptr; ++i)
    if (std::string(entries.get_message_pointer(i)).find("Error saving file: ") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
  // A file that cannot be opened: the error, or the log's entry and 0.
  EXPECT_LT(html_image::rename_resource(folder.file("missing.htm").c_str(), "pic.png", "photo.png", nullptr), 0);
  // The log still holds the entries of the save above; the search below is for another text, so
  // they cannot satisfy it.
  EXPECT_EQ(html_image::rename_resource(folder.file("missing.htm").c_str(), "pic.png", "photo.png", &entries), 0);
  bool opening = false;
  for (int i = 0; entries.get_message_pointer(i) != nullptr; ++i)
    if (std::string(entries.get_message_pointer(i)).find("Error opening file: ") != std::string::npos) opening = true;
  EXPECT_TRUE(opening);
}

}  // namespace
