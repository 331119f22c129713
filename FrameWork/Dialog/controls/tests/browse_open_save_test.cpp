// The open and save requests around their dialog, with a stand-in dialog
// that answers as a user would: the list form of one and several files, a
// cancel that remembers nothing, the filter the user left selected, the
// name of the document itself taken without a question, the save checks
// and scopes, and a dialog that cannot be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/controls/file_dialog.h"
#include "FrameWork/Dialog/controls/tests/browse_box_recorder.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"

namespace fs = std::filesystem;

namespace {

// What the stand-in saw and how it answers.
struct stand_in {
  // Every test that reaches the dialog must set this first, because calling an empty std::function
  // throws. A return of 1 is a choice, 0 is none.
  std::function<int(file_dialog_s*)> answer;
  // This copy is shallow: its pointer members still refer to the storage of the request, which is
  // why folder, title and places are also kept as strings.
  file_dialog_s seen{};
  std::string seen_folder, seen_title;
  std::vector<std::string> seen_places;
  // It counts calls to the dialog, so a test can show that a request was turned down before any
  // dialog ran.
  int runs = 0;
};
stand_in* active = nullptr;

// The request is recorded before the answer runs, because the answer writes into the same
// structure. After choose(text, 2), seen.filter_index still holds the number the dialog was
// offered, not the 2.
int stand_in_runner(file_dialog_s* request) {
  active->seen = *request;
  active->seen_folder = request->initial_folder ? request->initial_folder : "";
  active->seen_title = request->title ? request->title : "";
  // One test may run several dialogs, and without this the places of earlier runs would pile up.
  active->seen_places.clear();
  for (const char* place : request->places)
    if (place) active->seen_places.emplace_back(place);
  ++active->runs;
  return active->answer(request);
}

// Answers with `text` (NULs written as "|") and the filter number.
std::function<int(file_dialog_s*)> choose(const std::string& text, int filter = 0) {
  // Text and filter are captured by value, since the returned function outlives the temporaries
  // that callers pass in.
  return [text, filter](file_dialog_s* request) {
    std::string answer = text;
    for (char& c : answer)
      if (c == '|') c = '\0';
    // A list ends at an empty string, so two NULs follow the text: "/r|a.txt" is written as "/r",
    // NUL, "a.txt", NUL, NUL. A single path gets the same ending.
    answer += '\0';
    answer += '\0';
    std::memcpy(request->file, answer.data(), answer.size());
    // Zero leaves the filter number as the request offered it.
    if (filter) request->filter_index = filter;
    return 1;
  };
}

// Turns a list of NUL-ended strings into one comparable string, with a bar after each entry: "/r",
// NUL, "a.txt", NUL, NUL gives "/r|a.txt|". The list must end in an empty string, as that alone
// stops the loop.
std::string as_bars(const char* list) {
  std::string out;
  const char* at = list;
  while (*at) {
    out += at;
    out += '|';
    at += std::strlen(at) + 1;
  }
  return out;
}

class BrowseRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    saved_dialog_flags = dialog_module::app()->flags;
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/browse_requests_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    // Pointing the settings file into the new folder means that no path or filter is remembered
    // when a test starts.
    std::snprintf(support::app()->ini_name, APP_PATH_SIZE, "%s/app.ini", root.c_str());
    dialog_module::app()->browse_flags = 0;
    active = &dialog;
    file_dialog::set_runner(stand_in_runner);
    // An empty path clears a scope. A folder left in one would make later choices fail with the
    // scope code.
    browse::add_open_path_scope("");
    browse::add_save_path_scope("");
    request = std::make_unique<file_browse_s>();
    request->instance = dialog_module::instance();
  }
  void TearDown() override {
    // The runner goes before the pointer is cleared, so stand_in_runner is never installed while
    // active is null.
    file_dialog::set_runner(nullptr);
    active = nullptr;
    browse::add_open_path_scope("");
    browse::add_save_path_scope("");
    *support::app() = saved;
    dialog_module::app()->flags = saved_dialog_flags;
    fs::remove_all(root);
  }
  // An entry that was never written reads as "", which the tests take as the sign that nothing was
  // remembered.
  std::string remembered(const char* key) {
    char out[FB_PATH_SIZE] = {};
    ini::get_single_entry(nullptr, BROWSE_SETTINGS_SECTION, key, out, sizeof out);
    return out;
  }
  std::string file(const std::string& name, const char* text = "x") {
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(root + "/" + name) << text;
    return root + "/" + name;
  }
  dll_control_s saved;
  uint64_t saved_dialog_flags = 0;
  std::string root;
  stand_in dialog;
  std::unique_ptr<file_browse_s> request;
  // The recorder lives as long as the fixture, so box numbers add up over all requests of a test
  // until shown() is cleared.
  browse_test::box_recorder boxes;
};

TEST_F(BrowseRequests, SeveralFilesComeBackAsFolderThenNames) {
  char list[4096] = {};
  request->multi_list = list;
  request->multi_list_size = sizeof list;
  request->title = const_cast<char*>("Pick Reports");
  struct {
    std::string answer;
    std::string list;
  } cases[] = {
      {root + "|a.txt|b.txt", root + "|a.txt|b.txt|"},
      // One file in a multiple choice is put into the same form.
      {root + "/only.txt", root + "|only.txt|"},
  };
  for (const auto& k : cases) {
    dialog.answer = choose(k.answer);
    ASSERT_EQ(browse::open_file(request.get()), 0);
    EXPECT_EQ(as_bars(list), k.list);
    EXPECT_TRUE(dialog.seen.multiple);
    // The key is the request's title followed by the kind of entry, and the folder is stored with
    // a closing slash for both forms of answer.
    EXPECT_EQ(remembered("Pick Reports Last Open Path"), root + "/");
  }
}

TEST_F(BrowseRequests, ACancelRemembersNothing) {
  request->title = const_cast<char*>("Pick");
  dialog.answer = [](file_dialog_s*) { return 0; };
  EXPECT_EQ(browse::open_file(request.get()), ERROR_CANCEL);
  EXPECT_EQ(remembered("Pick Last Open Path"), "");
  EXPECT_EQ(remembered("Pick Last Open Filter"), "");
  EXPECT_TRUE(boxes.ids().empty());
}

// A dialog that cannot be made (no display) is reported and answers
// 0xC5000000 with its error for an open; a save only cancels.
TEST_F(BrowseRequests, ADialogThatCannotBeMade) {
  dialog.answer = [](file_dialog_s* request) {
    // A zero return alone counts as a cancel; the error number beside it is what marks a dialog
    // that failed.
    request->error = 1459;
    return 0;
  };
  EXPECT_EQ(browse::open_file(request.get()), ERROR_WINDOWS_API | 1459);
  EXPECT_EQ(browse::save_file(request.get()), ERROR_CANCEL);
}

TEST_F(BrowseRequests, TheFilterTheUserLeftAndTheRememberedStart) {
  // Filters are pairs of label and pattern. The literal's own NUL follows the written one and ends
  // the list.
  char filters[] = "Text\0*.txt\0Web pages\0*.htm;*.html\0";
  request->filters = filters;
  request->title = const_cast<char*>("Export");
  const std::string chosen = root + "/page.htm";
  // Filter numbers start at 1, so 2 is "Web pages".
  dialog.answer = choose(chosen, 2);
  ASSERT_EQ(browse::open_file(request.get()), 0);
  EXPECT_EQ(std::string(request->file_name), chosen);
  EXPECT_EQ(request->filter_index, 2);
  EXPECT_EQ(remembered("Export Last Open Filter"), "2");
  // The next request of that title starts there; the default title when none.
  auto next = std::make_unique<file_browse_s>();
  next->title = const_cast<char*>("Export");
  next->filters = filters;
  // Cancelling is enough here, as only the starting values shown to the dialog matter.
  dialog.answer = [](file_dialog_s*) { return 0; };
  browse::open_file(next.get());
  EXPECT_EQ(dialog.seen_folder, root + "/");
  // The new request never set a filter number, so this 2 comes from the remembered entry.
  EXPECT_EQ(dialog.seen.filter_index, 2);
  auto untitled = std::make_unique<file_browse_s>();
  browse::open_file(untitled.get());
  EXPECT_EQ(dialog.seen_title, "Open Select File...");
  EXPECT_STREQ(dialog.seen.filters, "All Files (*.*)");
}

TEST_F(BrowseRequests, AChoiceOutsideTheOpenScopeIsRefused) {
  browse::add_open_path_scope((root + "/allowed").c_str());
  request->title = const_cast<char*>("Scoped");
  dialog.answer = choose(root + "/elsewhere/x.txt");
  // The dialog did return a choice, so the cancel code carries extra bits that tell this refusal
  // from a plain cancel.
  EXPECT_EQ(browse::open_file(request.get()), ERROR_CANCEL | 0x100001);
  EXPECT_EQ(boxes.ids(), std::vector<int>{5031});
  EXPECT_EQ(remembered("Scoped Last Open Path"), "");
}

TEST_F(BrowseRequests, ASaveAsksBeforeOverwritingButNotForTheDocumentItself) {
  const std::string present = file("Report.txt");
  request->title = const_cast<char*>("Save Report");
  dialog.answer = choose(present);
  browse_test::next_answer() = mb::IDNO;
  EXPECT_EQ(browse::save_file(request.get()), ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), std::vector<int>{5027});
  EXPECT_EQ(remembered("Save Report Last Save Path"), "");
  // The document's own name, in another case, asks nothing.
  browse_test::shown().clear();
  // The request keeps a pointer into this string, so the string must stay alive and unchanged
  // until existing_name is reset below.
  std::string existing = root + "/REPORT.TXT";
  request->existing_name = existing.data();
  EXPECT_EQ(browse::save_file(request.get()), 0);
  EXPECT_TRUE(boxes.ids().empty());
  EXPECT_EQ(remembered("Save Report Last Save Path"), root + "/");
  // With no overwrite check at all.
  request->existing_name = nullptr;
  // Report.txt is still on disk and no longer the document's own name, so only this flag keeps box
  // 5027 away.
  request->flags = FB_OWN_FLAGS | FB_NO_OVERWRITE_CHECK;
  EXPECT_EQ(browse::save_file(request.get()), 0);
  EXPECT_TRUE(boxes.ids().empty());
}

TEST_F(BrowseRequests, TheSaveOffersTheProjectFoldersThatExist) {
  fs::create_directories(root + "/projects");
  fs::create_directories(root + "/work");
  std::snprintf(dialog_module::app()->fnMyProjects, APP_PATH_SIZE, "%s/projects", root.c_str());
  // This one names a file, and the place offered is its folder, "work/". The "gone" folder is
  // never created and so must not appear.
  std::snprintf(dialog_module::app()->fnProject, APP_PATH_SIZE, "%s/work/book.prj", root.c_str());
  std::snprintf(dialog_module::app()->fnBasePath, APP_PATH_SIZE, "%s/gone", root.c_str());
  dialog.answer = choose(root + "/new.txt");
  EXPECT_EQ(browse::save_file(request.get()), 0);
  EXPECT_EQ(dialog.seen_places, (std::vector<std::string>{root + "/projects", root + "/work/"}));
  // TearDown restores only the flags of this record, so the paths have to be emptied here.
  dialog_module::app()->fnMyProjects[0] = dialog_module::app()->fnProject[0] = dialog_module::app()->fnBasePath[0] = 0;
}

TEST_F(BrowseRequests, ASaveRefusals) {
  char list[64] = {};
  request->multi_list = list;
  EXPECT_EQ(browse::save_file(request.get()), ERROR_CONDITION);
  // A save takes no list of files, and the refusal comes before the dialog is run.
  EXPECT_EQ(dialog.runs, 0);
  request->multi_list = nullptr;
  dialog.answer = choose(root + "/missing/x.txt");
  EXPECT_EQ(browse::save_file(request.get()), ERROR_FILE | 0x800000 | 3);
  browse::add_save_path_scope((root + "/allowed").c_str());
  dialog.answer = choose(root + "/x.txt");
  EXPECT_EQ(browse::save_file(request.get()), ERROR_CANCEL | 0x100001);
  // The refused request is reported as an internal error first (7053).
  EXPECT_EQ(boxes.ids(), (std::vector<int>{7053, 5021, 5031}));
}

// Flags: the application's options unless the caller's own stand, the
// extension of the chosen filter added, and the pair of a default extension.
TEST_F(BrowseRequests, SaveFlagsExtensionsAndTheDefaultPair) {
  char filters[] = "Text\0*.txt\0Web pages\0*.html;*.htm\0";
  request->filters = filters;
  request->default_extension = const_cast<char*>("htm");
  // With -1 the filter is found from the default extension: "htm" occurs in the second pattern, so
  // the dialog starts at 2.
  request->filter_index = -1;
  request->flags = FB_OWN_FLAGS | FB_ADD_EXTENSION;
  dialog.answer = choose(root + "/page");
  ASSERT_EQ(browse::save_file(request.get()), 0);
  EXPECT_EQ(dialog.seen.filter_index, 2);
  // The extension added is the first of the chosen filter, "html", and not the default "htm".
  EXPECT_EQ(std::string(request->file_name), root + "/page.html");
  // Without FB_KEEP_PATH the caller's folder gives way to the remembered one.
  request->title = const_cast<char*>("Keep");
  browse::write_remembered("Keep", BROWSE_LAST_SAVE_PATH, "/remembered/", BROWSE_LAST_SAVE_FILTER, 1);
  std::snprintf(request->path, FB_PATH_SIZE, "%s", "/callers/");
  request->flags = FB_OWN_FLAGS;
  dialog.answer = [](file_dialog_s*) { return 0; };
  browse::save_file(request.get());
  EXPECT_EQ(dialog.seen_folder, "/remembered/");
  // The folder is set afresh so that this run differs from the last only by FB_KEEP_PATH.
  std::snprintf(request->path, FB_PATH_SIZE, "%s", "/callers/");
  request->flags = FB_OWN_FLAGS | FB_KEEP_PATH;
  browse::save_file(request.get());
  EXPECT_EQ(dialog.seen_folder, "/callers/");
}

TEST_F(BrowseRequests, AnEdgarNameIsQueried) {
  dialog_module::app()->flags |= 0x1000000;
  request->flags = FB_OWN_FLAGS | FB_EDGAR_NAME;
  dialog.answer = choose(root + "/Bad Name!.htm");
  browse_test::next_answer() = mb::IDCANCEL;
  EXPECT_EQ(browse::save_file(request.get()), ERROR_CANCEL);
  EXPECT_EQ(boxes.ids(), std::vector<int>{5028});
  browse_test::shown().clear();
  // FB_NO_EDGAR_NAME wins when both are set, and the same name passes without box 5028.
  request->flags = FB_OWN_FLAGS | FB_EDGAR_NAME | FB_NO_EDGAR_NAME;
  EXPECT_EQ(browse::save_file(request.get()), 0);
  EXPECT_TRUE(boxes.ids().empty());
}

}  // namespace
