// Insert File of a Word document (made by LibreOffice from a small page)
// into an HTML document: converted through the translation front end and
// spliced in at the caret as one undoable step. In a program of its own with
// the office back end beside it; without LibreOffice it skips.
#include "FrameWork/TextEdit/commands/tests/tv_file_fixture.h"

#include <cstdlib>

#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "Platform/office_documents.h"

namespace fs = std::filesystem;
using namespace tv_file_test;

namespace {

// The conversion the user picks in the import dialog: the source's format
// to the one asked for.
int choose_conversion(translate_select_s* select) {
  const int index = translate::xlcl_find_by_format(select->source_format, select->destination_format);
  if (index < 0) return ERROR_CANCEL;
  select->conversion = index;
  return 0;
}

class TextViewInsertOffice : public TextViewFileCommands {
 protected:
  void TearDown() override {
    translate::select_dialog = nullptr;
    TextViewFileCommands::TearDown();
  }
};

TEST_F(TextViewInsertOffice, AWordDocumentGoesIntoAnHtmlDocumentConverted) {
  if (!platform::office::available() || !peer::have("soffice"))
    GTEST_SKIP() << "LibreOffice or the office back end is not there";
  // LibreOffice makes the Word file from a small HTML page.
  write_bytes(path("memo.html"), "<html><body><p>Quarterly memo from Word</p></body></html>");
  const std::string command = "soffice -env:UserInstallation=file://" + folder.string() +
                              "/profile --headless --norestore --convert-to 'doc:MS Word 97' --outdir '" +
                              folder.string() + "' '" + path("memo.html").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(fs::exists(path("memo.doc")));
  translate::initialize_conversion_list();
  translate::select_dialog = choose_conversion;

  open("page.htm", "<html><body>\r\n<p>before</p>\r\n<p>after</p>\r\n</body></html>\r\n", 6401);
  if (HasFatalFailure()) return;
  view->clear_selection(0);
  view->caret_column = 0;
  view->caret_line = 2;
  const std::string original = joined_view_text(view);
  std::string name = path("memo.doc").string();
  ASSERT_EQ(view->insert_file(name.data()), 0) << platform::ui_last_box_text();
  const std::string inserted = joined_view_text(view);
  const size_t memo = inserted.find("Quarterly memo from Word");
  ASSERT_NE(memo, std::string::npos) << inserted;
  EXPECT_LT(inserted.find("before"), memo);
  EXPECT_GT(inserted.find("<p>after</p>"), memo);
  ASSERT_EQ(view->document->undo(1, nullptr), 0);
  EXPECT_EQ(joined_view_text(view), original) << "one undo takes the whole insert back";
}

}  // namespace
