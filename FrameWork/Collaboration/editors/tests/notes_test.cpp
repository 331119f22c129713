// Notes: the commands' message and placeholder dialogs, and the record
// functions that exist.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

using namespace editor_testing;

namespace {

// Both commands and record functions are exercised through one collaboration object per test. The
// fixture starts with no settings file, which the settings test at the end relies on.
class Notes : public EditorTest {
 protected:
  collaboration object;
};

TEST_F(Notes, TheCommandsSayNotesAreNotDone) {
  // The count is taken before the command because only the difference matters: one New Note call
  // raises one message box besides its dialog.
  const uint64_t boxes = platform::ui_box_count();
  EXPECT_EQ(run("New Note", {[] { press(window("New Note"), IDOK); }}, [&] { return object.note_new(); }), 0);
  EXPECT_EQ(platform::ui_box_count(), boxes + 1);
  EXPECT_NE(platform::ui_last_box_text().find("To me completed"), std::string::npos);
  EXPECT_EQ(run("Note List", {[] { press(window("Note List"), IDCANCEL); }}, [&] { return object.note_list(); }), 0)
      << "the list answers 0 whatever its dialog did";
  // The same button gives different answers: Cancel in New Note comes back as ERROR_CANCEL, while
  // the list above turns it into 0.
  EXPECT_EQ(run("New Note", {[] { press(window("New Note"), IDCANCEL); }}, [&] { return object.note_new(); }),
            ERROR_CANCEL);
}

TEST_F(Notes, WithoutDialogsTheListStillAnswersZero) {
  constexpr uint64_t NO_DIALOGS = 0x100;  // the record's flag that refuses every dialog
  // The application record is shared by the whole process, so its flags are saved here and put
  // back at the end. The checks between are EXPECT, which carry on after a failure, so the restore
  // still runs.
  const auto flags = support::app()->flags;
  support::app()->flags |= NO_DIALOGS;
  EXPECT_EQ(object.note_list(), 0);
  EXPECT_LT(object.note_new(), 0);
  support::app()->flags = flags;
}

TEST_F(Notes, TheRecordFunctions) {
  cm_c_note_s note{};
  // Filling the record with 0x55 first means that any zero found afterwards was written by the
  // function and was not there by chance.
  std::memset(&note, 0x55, sizeof note);
  EXPECT_EQ(collaboration::note_string_to_data("\"v1.0\",\"Subject\",\"Notes\",\"Data\"", &note), 0);
  for (int offset : note.field_offset) EXPECT_EQ(offset, 0) << "no field is read";
  EXPECT_EQ(note.text_area[0], 0);
  // The length is given because a string built from the literal alone would stop at the zero byte,
  // and the byte after the dash would go unchecked.
  EXPECT_EQ(std::string(note.text_area + 1, 2), std::string("-\0", 2));
  char text[16] = "unchanged";
  EXPECT_EQ(collaboration::note_data_to_string(&note, text), 0);
  // The conversion reports success yet leaves the caller's buffer alone, so a caller must not take
  // 0 as a sign that text was written.
  EXPECT_STREQ(text, "unchanged");

  xStringPool pool;
  pool.put_string("first");
  char* at = nullptr;
  // An empty text answers index 0 and the pool's own pointer for that index, even though "first"
  // was already put in the pool.
  EXPECT_EQ(collaboration::note_put_string(&pool, "", &at), 0);
  EXPECT_EQ(at, pool.get_string_pointer(0));
  EXPECT_GE(collaboration::note_put_string(&pool, "second", &at), 0);
  EXPECT_STREQ(at, "second");

  // The buffer starts as "x" so that the empty result proves it was cleared. A missing settings
  // file is not an error: the answer is still 0, and the empty path is the only sign of it.
  char path[4096] = "x";
  EXPECT_EQ(collaboration::note_get_settings_file(path), 0);
  EXPECT_STREQ(path, "");
  std::ofstream(folder / "Note Settings.ini") << "[Note Defaults]\r\n";
  EXPECT_EQ(collaboration::note_get_settings_file(path), 0);
  EXPECT_EQ(std::string(path), (folder / "Note Settings.ini").string());
}

}  // namespace
