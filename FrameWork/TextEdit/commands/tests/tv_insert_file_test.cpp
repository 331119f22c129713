// Insert File at the caret: plain text over a linear selection as one undo
// step, and a missing file or a cancelled dialog with the document
// unchanged. The Word documents are tests/office/'s.
#include "FrameWork/TextEdit/commands/tests/tv_file_fixture.h"

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace fs = std::filesystem;
using namespace tv_file_test;

namespace {

class TextViewInsertFile : public TextViewFileCommands {
 protected:
  void select(int start_line, int start_column, int end_line, int end_column) {
    edx_select_s area{start_line, start_column, end_line, end_column, 0};
    view->edit_select(static_cast<WPARAM>(0x2u << 28 | 1u), reinterpret_cast<LPARAM>(&area));
  }
};

TEST_F(TextViewInsertFile, PlainTextReplacesTheSelectionAsOneUndoStep) {
  open("into.txt", "abcdef\r\nend\r\n", 6145);
  if (HasFatalFailure()) return;
  write_bytes(path("part.txt"), "X\r\nY");
  select(0, 2, 0, 4);
  std::string name = path("part.txt").string();
  ASSERT_EQ(view->insert_file(name.data()), 0);
  EXPECT_EQ(joined_view_text(view), "abX|Yef|end|");
  EXPECT_EQ(view->caret_line, 1);
  EXPECT_EQ(view->caret_column, 1);
  ASSERT_EQ(view->document->undo(1, nullptr), 0);
  EXPECT_EQ(joined_view_text(view), "abcdef|end|");
}

TEST_F(TextViewInsertFile, AMissingFileChangesNothing) {
  open("into.txt", "abc\r\n", 6145);
  if (HasFatalFailure()) return;
  std::string name = path("absent.txt").string();
  EXPECT_LT(view->insert_file(name.data()), 0);
  EXPECT_EQ(joined_view_text(view), "abc|");
  // A cancelled open dialog ends the command quietly.
  dialog.answer.clear();
  EXPECT_EQ(view->insert_file(nullptr), ERROR_CANCEL);
  EXPECT_EQ(dialog.title, "Insert Text File...");
}

}  // namespace
