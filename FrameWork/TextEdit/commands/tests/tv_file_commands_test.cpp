// The text view's Save and Save As over documents read from real files: an
// unchanged document is not written, the UTF-16 warning and its lossy save,
// the type and ribbon a new name brings, names from function parameters
// with and without Query, the dialog each type gets, and targets the safe
// save must refuse without losing or half-writing a file.
#include "FrameWork/TextEdit/commands/tests/tv_file_fixture.h"

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace tv_file_test;

namespace {

TEST_F(TextViewFileCommands, AnUnchangedDocumentIsNotWritten) {
  open("same.txt", "one\r\ntwo\r\n", 6145);
  // An ASSERT inside open() returns from open() alone, so each test checks for it here before
  // using a view that may have no document.
  if (HasFatalFailure()) return;
  struct stat before {};
  ASSERT_EQ(stat(path("same.txt").c_str(), &before), 0);
  EXPECT_EQ(view->file_save(-1), static_cast<int>(0x82100000u));
  struct stat after {};
  ASSERT_EQ(stat(path("same.txt").c_str(), &after), 0);
  // Rewriting the same text would leave equal bytes, so the inode number is compared too: putting
  // a new file in place of the old one would change it.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(read_bytes(path("same.txt")), "one\r\ntwo\r\n");
  EXPECT_EQ(dialog.runs, 0);
  EXPECT_TRUE(boxes.ids().empty());
}

TEST_F(TextViewFileCommands, AUtf16DocumentAsksOnceAndCancelLeavesTheFileAlone) {
  // "snow" and a snowman, which Windows-1252 cannot hold, as UTF-16 LE.
  const std::string utf16 = std::string("\xFF\xFE" "s\0n\0o\0w\0\x03\x26\r\0\n\0", 16);
  // The length is spelled out because the text holds zero bytes: 2 for the byte order mark, 8 for
  // "snow", 2 for the snowman and 4 for the line end make 16.
  open("wide.txt", utf16, 6145);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(view->document->state & MD_STATE_ENCODING_UNICODE) << "the document model reads UTF-16 as Unicode";
  edit();
  browse_test::next_answer() = mb::IDCANCEL;
  // The button's own value comes back as the result, unlike a cancelled save dialog, which gives
  // ERROR_CANCEL.
  EXPECT_EQ(view->file_save(-1), mb::IDCANCEL);
  EXPECT_EQ(boxes.ids(), std::vector<int>{1091});
  EXPECT_EQ(read_bytes(path("wide.txt")), utf16) << "Cancel writes nothing";

  // OK: the user accepted the loss; the file is ANSI from now on.
  browse_test::shown().clear();
  // Cancel has left the document modified and still marked Unicode, so this second save puts the
  // same question again.
  browse_test::next_answer() = mb::IDOK;
  EXPECT_EQ(view->file_save(-1), 0);
  EXPECT_EQ(boxes.ids(), std::vector<int>{1091});
  const std::string saved = read_bytes(path("wide.txt"));
  // The inserted line stands first: 8 characters and CR LF make the 10 bytes compared. What takes
  // the snowman's place is left open.
  EXPECT_EQ(saved.substr(0, 10), "new line\r\n");
  // In UTF-16 each of the plain letters carries a zero byte, so a single zero found here would
  // mean the text was not converted.
  EXPECT_EQ(saved.find('\0'), std::string::npos) << "written as 8-bit text";
  // With the encoding bits gone from the document's state, the next save has no loss to warn of.
  EXPECT_EQ(view->document->state & MD_STATE_ENCODING_MASK, 0u);

  // The recorded boxes are emptied first, so that the 1091 of the save before is not taken for a
  // new one.
  browse_test::shown().clear();
  edit("again");
  EXPECT_EQ(view->file_save(-1), 0);
  EXPECT_TRUE(boxes.ids().empty()) << "later saves ask nothing";
  EXPECT_EQ(read_bytes(path("wide.txt")).substr(0, 7), "again\r\n");
}

// Only the name decides here: each round saves the same HTML text, and the bytes must arrive
// unchanged whatever type the new extension brings.
TEST_F(TextViewFileCommands, SaveAsGivesTheDocumentTheTypeAndRibbonOfItsNewName) {
  const struct {
    const char* name;
    uint32_t type;
    int ribbon;
  } rows[] = {
      {"report.txt", 6145, 10},
      {"style.css", 6405, text_view::ribbon_page_for_type(6405)},
      {"notes.cx", 6145, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each round starts from a fresh report.htm, since the Save As before it has given the view's
    // document another name and type.
    open("report.htm", "<p>Report</p>\r\n", 6401);
    if (HasFatalFailure()) return;
    // The view starts on the ribbon page of type 6401 and the message list is emptied, so what is
    // seen afterwards comes from this Save As.
    view->ribbon_mode = text_view::ribbon_page_for_type(6401);
    frame_messages().clear();
    parameters(std::string("Filename: ") + path(row.name).string());
    EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
    EXPECT_EQ(view->document->file_type, row.type);
    EXPECT_EQ(view->ribbon_mode, row.ribbon);
    ASSERT_FALSE(frame_messages().empty()) << "the ribbon is set up again";
    EXPECT_EQ(frame_messages().back().second, row.ribbon);
    EXPECT_EQ(read_bytes(path(row.name)), "<p>Report</p>\r\n");
    EXPECT_STREQ(view->document->get_filename(), path(row.name).c_str());
    // The command reports the name it saved under in the same "Filename: " form in which it takes
    // one.
    EXPECT_EQ(std::string(textview::app()->cf_message), "Filename: " + path(row.name).string());
    EXPECT_EQ(dialog.runs, 0);
  }
}

TEST_F(TextViewFileCommands, AFilenameParameterSavesAtOnceUnlessQueryAsks) {
  open("draft.txt", "text\r\n", 6145);
  if (HasFatalFailure()) return;
  fs::create_directories(folder / "out");
  parameters("Filename: " + path("out/first.txt").string());
  EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
  EXPECT_EQ(dialog.runs, 0);
  EXPECT_EQ(read_bytes(path("out/first.txt")), "text\r\n");

  // With Query the dialog opens in that file's folder, proposing its name.
  dialog.answer = path("out/chosen.txt").string();
  parameters("Filename: " + path("out/second.txt").string() + "; Query: true");
  EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
  EXPECT_EQ(dialog.runs, 1);
  EXPECT_EQ(dialog.folder, (folder / "out").string() + "/");
  EXPECT_EQ(fs::path(dialog.file).filename(), "second.txt");
  // The parameter's name is only a proposal under Query: the dialog answered chosen.txt, so that
  // file is written and second.txt never appears.
  EXPECT_FALSE(fs::exists(path("out/second.txt")));
  EXPECT_EQ(read_bytes(path("out/chosen.txt")), "text\r\n");

  // A cancelled dialog ends the command and writes nothing.
  dialog.answer.clear();
  parameters("Filename: " + path("out/third.txt").string() + "; Query: true");
  EXPECT_EQ(view->file_save_as(-1, nullptr), ERROR_CANCEL);
  EXPECT_FALSE(fs::exists(path("out/third.txt")));
}

TEST_F(TextViewFileCommands, EachTypeGetsItsOwnSaveDialog) {
  const struct {
    uint32_t type;
    // Selects whether the 0x1000000 flag is set for the row. Type 6405 stands in the table twice
    // to show its effect: the CSS title and "css" extension without it, the general text title and
    // no extension with it.
    bool edgar;
    const char* title;
    const char* extension;
    const char* first_filter;
  } rows[] = {
      {6401, false, "Save HTML File As...", "", "HTML Files"},
      {6405, false, "Save CSS File As...", "css", "Text Files"},
      {26640, false, "Save Script File As...", "", "Cadrel (*.cx, *.ms)"},
      {26643, false, "Save Python File As...", "py", "Text Files"},
      {6405, true, "Save Text File As...", "", "Text Files"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    if (row.edgar) textview::app()->flags |= 0x1000000;
    else textview::app()->flags &= ~uint64_t{0x1000000};
    // Each row gets a new document without a file name. No function parameters are set either, so
    // file_save has to turn to the dialog.
    ASSERT_EQ(view->set_map_control_pointer(1, nullptr), 0);
    view->document->file_type = row.type;
    dialog.answer.clear();
    EXPECT_EQ(view->file_save(-1), ERROR_CANCEL) << "an untitled document asks for a name";
    EXPECT_EQ(dialog.title, row.title);
    EXPECT_EQ(dialog.default_extension, row.extension);
    // rfind with position 0 can match only at the start, so this checks that the filter list
    // begins with the expected entry.
    EXPECT_EQ(dialog.filters.rfind(row.first_filter, 0), 0u) << dialog.filters;
  }
  textview::app()->flags &= ~uint64_t{0x1000000};
}

TEST_F(TextViewFileCommands, TargetsTheSafeSaveRefusesLoseNoFile) {
  open("keep.txt", "kept\r\n", 6145);
  if (HasFatalFailure()) return;
  edit();
  // Root writes through file modes; a folder the kernel refuses stands in.
  std::string refusing = (folder / "locked").string();
  fs::create_directories(refusing);
  fs::permissions(refusing, fs::perms::owner_read | fs::perms::owner_exec);
  if (geteuid() == 0) refusing = "/proc";
  fs::create_directories(folder / "a folder");
  // Each target fails in its own way: a name already taken by a folder, a device that reports no
  // space on writing, a folder that takes no new file, and a name beyond the file system's limit.
  const std::string targets[] = {
      (folder / "a folder").string(),
      "/dev/full",
      refusing + "/new.txt",
      (folder / std::string(5000, 'n')).string(),  // longer than any name
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    parameters("Filename: " + target);
    EXPECT_LT(view->file_save_as(-1, nullptr), 0);
    EXPECT_EQ(read_bytes(path("keep.txt")), "kept\r\n");
    EXPECT_STREQ(view->document->get_filename(), path("keep.txt").c_str()) << "the document keeps its name";
    // The count of edits must survive the failure; at zero the document would pass for unchanged
    // and a later save could skip it.
    EXPECT_NE(view->document->edits_since_save, 0u) << "a failed save is not a save";
  }
  // Nothing may be left behind inside the folder that was named as the target, not even a partly
  // written file.
  EXPECT_TRUE(fs::is_empty(folder / "a folder"));
  EXPECT_FALSE(fs::exists(refusing + "/new.txt"));

  // Its own file in a folder that takes no new file: the old one stays.
  if (geteuid() != 0) {
    // The parameters still name the last refused target; they are cleared so that this is a plain
    // save to the document's own file.
    textview::app()->c_function_params = nullptr;
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_LT(view->file_save(-1), 0);
    // Write permission has to come back before the test ends: TearDown reopens only the "locked"
    // folder, and could not delete the files in this one.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(read_bytes(path("keep.txt")), "kept\r\n");
  }
}

TEST_F(TextViewFileCommands, ThePropertiesTextsFollowTheEncodingMarkers) {
  open("props.txt", "x\r\n", 6145);
  if (HasFatalFailure()) return;
  mapped_data& document = *view->document;
  const struct {
    uint64_t markers;
    const char* encoding;
  } rows[] = {
      {0, ""},
      {MD_STATE_WIDE_CHARACTERS, ""},
      {MD_STATE_ENCODING_UNICODE, "Encoded as UNICODE"},
      {MD_STATE_ENCODING_UNICODE | MD_STATE_ENCODING_UTF_8, "Encoded as UNICODE (UTF-8)"},
      {MD_STATE_ENCODING_UNICODE | MD_STATE_ENCODING_BIG_ENDIAN | MD_STATE_WIDE_CHARACTERS,
       "Encoded as UNICODE (big-endian)\r\nContains UNICODE 16 bit characters"},
  };
  for (const auto& row : rows) {
    // Only the encoding bits are exchanged, so one open document serves all rows and its other
    // state bits stay as they were.
    document.state = (document.state & ~MD_STATE_ENCODING_MASK) | row.markers;
    EXPECT_EQ(tv_properties_text(document, false).encoding, row.encoding);
  }
  document.state |= MD_STATE_READ_ONLY;
  const tv_properties_text_s text = tv_properties_text(document, true);
  EXPECT_EQ(text.status, "Open for Editing, Modified (read only)");
  EXPECT_EQ(text.format, "Text Document (ANSI)");
  EXPECT_EQ(text.title, "ANSI Text File Properties");
  // The title follows file_type as it stands at the call; the file is not read again after the
  // change.
  document.file_type = 6407;
  EXPECT_EQ(tv_properties_text(document, false).title, "CSS File Properties");
}

}  // namespace

namespace {

// An edit object that counts what the view asks of it.
struct counting_object : edit_object {
  // The counters live in the test and not in the object, so they can still be read once the object
  // has been deleted.
  int* completed;
  int* deleted;
  counting_object(int* c, int* d) : completed(c), deleted(d) {}
  ~counting_object() override { ++*deleted; }
  int edit_complete() override {
    ++*completed;
    return 0;
  }
};

TEST_F(TextViewFileCommands, AnEditObjectTakesTheSaveAndIsLetGoBySaveAs) {
  open("cell.txt", "cell\r\n", 6145);
  if (HasFatalFailure()) return;
  int completed = 0, deleted = 0;
  // The document takes the object over: the test never deletes it, and Save As is expected to do
  // so exactly once.
  view->document->edit_object = new counting_object(&completed, &deleted);
  edit();
  EXPECT_EQ(view->file_save(-1), 0);
  EXPECT_EQ(completed, 1) << "the saved file goes over to the source";
  // A plain save tells the object it is complete but keeps it attached, so further saves still go
  // through it.
  EXPECT_NE(view->document->edit_object, nullptr);

  // Save As asks first; Cancel keeps everything.
  parameters("Filename: " + path("copy.txt").string());
  browse_test::next_answer() = mb::IDCANCEL;
  EXPECT_EQ(view->file_save_as(-1, nullptr), mb::IDCANCEL);
  EXPECT_EQ(boxes.ids(), std::vector<int>{1093});
  EXPECT_FALSE(fs::exists(path("copy.txt")));
  EXPECT_NE(view->document->edit_object, nullptr);

  browse_test::next_answer() = mb::IDOK;
  // The parameters set for the cancelled attempt are still in place, so this call aims at copy.txt
  // again.
  EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
  EXPECT_EQ(read_bytes(path("copy.txt")), "new line\r\ncell\r\n");
  EXPECT_EQ(view->document->edit_object, nullptr);
  // A count of 1 rules out both a leaked object and a second delete, which clearing the pointer
  // alone would not show.
  EXPECT_EQ(deleted, 1) << "the object is parted from the document";
}

}  // namespace

namespace {

TEST_F(TextViewFileCommands, SaveAsRenamesTheWindowOfItsEditManagerEntry) {
  write_bytes(path("entry.txt"), "entry\r\n");
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  int index = -1;
  ASSERT_EQ(manager.new_entry(&index), 0);
  // The entry's document belongs to the manager, so it is filled in place here instead of through
  // open(), which creates one of its own.
  mapped_data* document = manager.get_mapped_data(index);
  ASSERT_EQ(document->map_file(path("entry.txt").c_str(), MD_MAP_UNDO | MD_MAP_SILENT), 0);
  document->file_type = 6145;
  ASSERT_EQ(view->set_map_control_pointer(0, document), 0);
  HWND container = win::CreateWindowExA(0, "tv_file_frame", "old caption", 0, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr);
  em_entry_s* entry = manager.get_entry(index, 1);
  entry->container = container;
  // This handle ties the view to its entry; the container beside it is the window whose caption
  // Save As changes.
  entry->views[0] = view->edit_window;
  textview::app()->edit_manager = &manager;

  parameters("Filename: " + path("renamed.txt").string());
  EXPECT_EQ(view->file_save_as(-1, nullptr), 0);
  EXPECT_EQ(boxes.ids(), std::vector<int>{}) << "the view is found by its window";
  char caption[512] = {};
  win::GetWindowTextA(container, caption, sizeof caption);
  EXPECT_NE(std::string(caption).find("renamed.txt"), std::string::npos) << caption;

  // A window the manager does not know: written, then the internal error.
  entry->container = nullptr;
  // With both handles gone no entry matches the view any more, although the manager itself is
  // still set.
  entry->views[0] = nullptr;
  parameters("Filename: " + path("lost.txt").string());
  EXPECT_EQ(view->file_save_as(-1, nullptr), ERROR_CONDITION);
  // The error text may arrive as the platform's last box or as a recorded one, so both are joined
  // before the search.
  std::string reported = platform::ui_last_box_text();
  for (const auto& box : browse_test::shown()) reported += box.text;
  EXPECT_NE(reported.find("text_view::file_save_as"), std::string::npos) << reported;
  // The file is there despite the error result, since the window is looked up only after the
  // write.
  EXPECT_TRUE(fs::exists(path("lost.txt")));

  // The manager is local and ends before TearDown destroys the view, so the application record and
  // the view both let go of it first.
  textview::app()->edit_manager = nullptr;
  view->set_map_control_pointer(0, nullptr);
  win::DestroyWindow(container);
}

}  // namespace
