// Saving a project: the target's extension chooses the project file, the
// submission XML or the compressed project; the prolog-only file of a kind
// without a writer; the project image and its cookie; attachments that
// fail to open; and a save that fails midway, which leaves the old file as
// it was. The attachments are real files of a real project database, with
// an edit manager as the desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"

namespace {

using test_files::read_file;

// Tells by the exit status whether the system Python can import lxml, so the strict parse can be
// skipped where it is not installed.
bool have_lxml() { return std::system("/usr/bin/python3 -c 'import lxml.etree' 2>/dev/null") == 0; }

// Written by quiet_box. SetUp resets only the count, so last_string_id means something only once
// boxes shows that a box came up in the current test.
int last_string_id = -1;
int boxes = 0;
// Records the box and answers OK in place of a dialog, so tests can check that a message was
// raised, and which one, without a window.
int quiet_box(mb::mb_control_s* box) {
  last_string_id = box->string_id;
  ++boxes;
  return mb::IDOK;
}

// Gives each test an empty folder, a project database, an edit manager and a model that is ready
// to save as a 10-K. Tests add documents with attach and then save into the same folder.
class ProjectSave : public ::testing::Test {
 protected:
  // The 10-K form has a writer behind its template. The N-MFP form is there for the test of a kind
  // that has none.
  static void SetUpTestSuite() {
    const std::string forms =
        "v\nskip\n"
        "[10-K]\nTemplate=CoReg\nDescription=Annual\n"
        "oDocs_sType=R\noDocs_sName=R\noDocs_sDesc=O\noFiler_sCIK=R\noFiler_sCCC=R\nbRetCopy=O\n"
        "[N-MFP]\nTemplate=NMFP_Submission\nDescription=Money market\n";
    qvxedgar_man::instance().load_forms_text(forms.data(), int(forms.size()));
  }
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }

  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    // The folder is named after the running test and wiped first, so files left by an earlier run
    // cannot satisfy a check.
    folder = ::testing::TempDir() + "psave_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
    pdb.set_project_filename((folder + "/p.pqp").c_str());
    pdb.set_base_path((folder + "/").c_str());
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
    saved_flags = support::app()->flags;
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    // The call returns the project that was current before, and TearDown hands it back.
    saved_project = project::set_pdb_class(&pdb);
    mb::set_dialog_runner(quiet_box);
    boxes = 0;
    model.set_project(&pdb, 0);
    ASSERT_EQ(model.set_form_name("10-K"), 0);
    std::strcpy(model.oFiler.sCIK, "0000021076");
    std::strcpy(model.oFiler.sCCC, "x1y2z3@a");
    model.bRetCopy = 1;
  }
  void TearDown() override {
    // Switched off here as well, so a test that ends early with the fault still set does not break
    // the saves of the tests after it.
    platform::set_save_write_fault(0);
    mb::set_dialog_runner(nullptr);
    project::set_pdb_class(saved_project);
    support::app()->edit_manager = saved_manager;
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
  }

  // Writes the bytes unchanged and lists the file under its name relative to the base path. Any
  // folder within the name must already exist, because the stream does not create one.
  void attach(const char* name, const std::string& bytes, const char* type) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.file_type = 6401;
    entry.document_type = const_cast<char*>(type);
    entry.member_flags = 8;
    ASSERT_GE(pdb.insert_entry(&entry, -1), 0);
  }
  std::string path(const char* name) const { return folder + "/" + name; }

  pdb_class pdb;
  edit_manager manager;
  void* saved_manager = nullptr;
  uint64_t saved_flags = 0;
  pdb_class* saved_project = nullptr;
  qvxedgar model;
  std::string folder;
};

TEST_F(ProjectSave, TheTargetsExtensionChoosesTheForm) {
  attach("annual.htm", "<html>10-K</html>\n", "10-K");
  const std::string head = "<?xml version=\"1.0\" ?>\r\n";
  struct Case {
    const char* name;
    int type;
  };
  // The mixed case shows that the extension is matched without regard to case, and ".txt" shows
  // that an extension which is neither of the two XML kinds gives a project file.
  const Case cases[] = {{"out.EIS", EDGAR_FT_XML_COMPRESSED}, {"out.Xml", EDGAR_FT_XML}, {"out.txt", EDGAR_FT_PROJECT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(qvxedgar::save_file_type(c.name), c.type);
    ASSERT_EQ(model.save_file(path(c.name).c_str(), 0), 0);
    std::string text = read_file(path(c.name));
    // Unpacked first, so the checks below read plain text for all three kinds.
    if (c.type == EDGAR_FT_XML_COMPRESSED) {
      const std::string plain = path("plain.xml");
      ASSERT_EQ(qvxedgar::decompress_eis(path(c.name).c_str(), plain.c_str(), nullptr, 1), 0);
      text = read_file(plain);
    }
    // An assertion rather than an expectation, because the offsets below count from the end of
    // this head.
    ASSERT_EQ(text.compare(0, head.size(), head), 0);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n  ");  // the root's end line, then two blanks
    if (c.type == EDGAR_FT_PROJECT) {
      // The head is 22 characters and a line end, so the notice must begin at offset 24, with
      // nothing in between.
      EXPECT_EQ(text.find("<!-- Projects Must be Exported Prior to Filing -->\r\n<!-- Generator: "), head.size());
      EXPECT_NE(text.find("<!-- File: out.txt -->\r\n<!-- User: "), std::string::npos);
      EXPECT_NE(text.find(" -->\r\n\r\n<!doctype pqp public \"~//QVX//DTD PROJECT 3X\">\r\n"), std::string::npos);
      EXPECT_NE(text.find("annual.htm"), text.find("<!-- EDGAR Online XML Data -->"));  // the project's list
      EXPECT_NE(text.find("\r\n<!-- EDGAR Online XML Data -->\r\n\r\n<cor:edgarSubmission"), std::string::npos);
      EXPECT_NE(text.find("\t\t<!-- FILE CONTENTS OMITTED -->\r\n"), std::string::npos);
      EXPECT_EQ(text.find("<com:contents>"), std::string::npos);
    } else {
      // For the two submission kinds the root element itself stands at that offset, so none of the
      // project file's comments or its doctype come before it.
      EXPECT_EQ(text.find("<cor:edgarSubmission"), head.size());
      EXPECT_NE(text.find("      <com:contents>\r\n        PGh0bWw+MTAtSzwvaHRtbD4K\r\n"), std::string::npos);
      EXPECT_EQ(text.find("<!doctype"), std::string::npos);
    }
  }
  // Three saves of one model must not add up their document counts.
  EXPECT_EQ(model.document_count, 1);
  EXPECT_EQ(boxes, 0);
  // Skips only the outside parsers. It comes last so that the checks above have already counted.
  if (!have_lxml()) GTEST_SKIP() << "python3-lxml missing";
  const std::string check = "/usr/bin/python3 -c \"import sys; from lxml import etree; "
                            "etree.parse(sys.argv[1], etree.XMLParser(recover=False))\" '" + path("out.Xml") + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
  // The shell line succeeds when xmllint accepts the file or is not installed. If it is installed
  // and rejects the file, the negated lookup fails and so does the test.
  EXPECT_EQ(std::system(("xmllint --noout '" + path("out.Xml") + "' 2>/dev/null || ! command -v xmllint").c_str()), 0);
}

// The two ways out differ for such a kind: the file save succeeds with the prolog alone, while the
// image save returns ERROR_EOD and leaves the pool empty.
TEST_F(ProjectSave, AKindWithoutAWriterGivesTheProlog) {
  ASSERT_EQ(model.set_form_name("N-MFP"), 0);
  ASSERT_EQ(model.save_file(path("mfp.xml").c_str(), 0), 0);
  EXPECT_EQ(read_file(path("mfp.xml")), "<?xml version=\"1.0\" ?>\r\n  ");
  xStringPool image{"test"};
  EXPECT_EQ(model.save_file_get_image(&image), ERROR_EOD);
  EXPECT_EQ(image.get_pool_size(), 0);
}

TEST_F(ProjectSave, NoFormTypeIsRefusedAndTouchesNothing) {
  std::ofstream(path("kept.xml"), std::ios::binary) << "old";
  // Undoes the form that SetUp chose. The file save then raises one box and cancels, and the image
  // save answers ERROR_SOFT.
  model.fSubmissionType = -1;
  EXPECT_EQ(model.save_file(path("kept.xml").c_str(), 0), ERROR_CANCEL);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(last_string_id, 6002);
  EXPECT_EQ(read_file(path("kept.xml")), "old");
  xStringPool image{"test"};
  EXPECT_EQ(model.save_file_get_image(&image), ERROR_SOFT);
}

TEST_F(ProjectSave, AFullDiskMidwayLeavesTheOldFile) {
  std::string big(200000, 'x');
  attach("big.txt", big, "EX-99");
  std::ofstream(path("kept.xml"), std::ios::binary) << "old";
  platform::set_save_write_fault(2);
  EXPECT_LT(model.save_file(path("kept.xml").c_str(), 0), 0);
  // Cleared before the second save, which must succeed on the same model and target after the
  // failed one.
  platform::set_save_write_fault(0);
  EXPECT_EQ(read_file(path("kept.xml")), "old");
  // and the next save goes through
  ASSERT_EQ(model.save_file(path("kept.xml").c_str(), 0), 0);
  // The document's contents are embedded in the XML, so the finished file must be larger than the
  // 200,000 bytes of the attachment.
  EXPECT_GT(read_file(path("kept.xml")).size(), big.size());
}

TEST_F(ProjectSave, ANameTooLongForItsCommentEndsTheSave) {
  // The full name's comment codes every hyphen as three characters, so a
  // path of 1,500 hyphens passes the comment's 4,095 characters.
  std::string relative;
  // Six folders of 250 hyphens make 1,500, which become 4,500 characters when coded, over the
  // limit of 4,095. The length is spread over folders because common file systems allow only about
  // 255 bytes for one name.
  for (int i = 0; i < 6; ++i) relative += std::string(250, '-') + "/";
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "/" + relative + "'").c_str()), 0);
  relative += "a.htm";
  attach(relative.c_str(), "<html></html>", "10-K");
  std::ofstream(path("kept.xml"), std::ios::binary) << "old";
  EXPECT_EQ(model.save_file(path("kept.xml").c_str(), 0), ERROR_OVERFLOW);
  EXPECT_EQ(read_file(path("kept.xml")), "old");
  // A project file leaves the comments out and saves.
  EXPECT_EQ(model.save_file(path("p2.pqp").c_str(), 0), 0);
}

TEST_F(ProjectSave, AttachmentsThatFailToOpenAreReported) {
  attach("here.htm", "x", "10-K");
  attach("gone.htm", "y", "EX-99");
  // Removed after it was attached, so the database still lists a document that has no file.
  std::remove(path("gone.htm").c_str());
  std::ofstream(path("kept.xml"), std::ios::binary) << "old";
  // With a result file the report goes there and the save is a soft failure.
  char result_name[4096] = "";
  HANDLE result_file = file::create(result_name, file::FO_TEMP_FILE);
  ASSERT_NE(result_file, INVALID_HANDLE_VALUE);
  const HANDLE saved_result = support::app()->hResult;
  // Put back right after the save, before the report is read and the handle closed, so the
  // application does not keep a closed handle.
  support::app()->hResult = result_file;
  EXPECT_EQ(model.save_file(path("kept.xml").c_str(), 0), ERROR_SOFT);
  support::app()->hResult = saved_result;
  // The save left the position behind the report it wrote, so reading has to start again from the
  // beginning.
  file::set_position(result_file, 0);
  char report[4096] = "";
  int done = 0;
  file::read(result_file, report, sizeof report - 1, &done);
  file::close(result_file);
  EXPECT_NE(std::string(report, size_t(done > 0 ? done : 0)).find("Message: "), std::string::npos);
  EXPECT_EQ(read_file(path("kept.xml")), "old");
  // A project file lists the documents without opening them for their contents.
  EXPECT_EQ(model.save_file(path("p2.pqp").c_str(), 0), 0);
}

// A document another program holds open (here a reader sharing read and
// write, as the other tools read documents) fails the exclusive open test:
// the save reports it and is refused, the old target untouched, for the
// plain and the compressed kinds alike; once the reader lets go it saves.
TEST_F(ProjectSave, ADocumentHeldByAnotherReaderRefusesTheSave) {
  attach("annual.htm", "<p>annual</p>", "10-K");
  for (const char* target : {"held.xml", "held.eis"}) {
    SCOPED_TRACE(target);
    std::ofstream(path(target), std::ios::binary) << "old";
    int opened = 0;
    HANDLE reader =
        file::open(path("annual.htm").c_str(), file::FO_READ | file::FO_SHARE_READ | file::FO_SHARE_WRITE, &opened);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Zeroed for each target, so a box from the first round cannot stand in for one that is
    // missing in the second.
    boxes = 0;
    EXPECT_EQ(model.save_file(path(target).c_str(), 0), int(0x82100000u));
    EXPECT_GE(boxes, 1) << "the open files are reported";
    EXPECT_EQ(read_file(path(target)), "old");
    file::close(reader);
    EXPECT_EQ(model.save_file(path(target).c_str(), 0), 0);
    EXPECT_NE(read_file(path(target)), "old");
  }
}

TEST_F(ProjectSave, TheImageAndItsCookie) {
  attach("annual.htm", "abc", "10-K");
  xStringPool image{"test"};
  ASSERT_EQ(model.save_file_get_image(&image), 0);
  const std::string text(image.get_string_pointer(0), size_t(image.get_pool_size()));
  EXPECT_EQ(text.find("<?xml version=\"1.0\" ?>\r\n<!-- Projects Must be Exported Prior to Filing -->\r\n"
                      "<!-- Generator: "),
            0u);
  EXPECT_NE(text.find(" -->\r\n\r\n<!doctype pqp public \"~//QVX//DTD PROJECT 3X\">\r\n"), std::string::npos);
  EXPECT_EQ(text.find("<!-- User: "), std::string::npos);
  EXPECT_EQ(text.find("<!-- Signature: "), std::string::npos);
  EXPECT_NE(text.find("\t\t<!-- FILE CONTENTS OMITTED -->"), std::string::npos);
  // The closing tag is 22 characters and the line end 2, which makes the 24 compared here. The
  // saved files end with two blanks more.
  EXPECT_EQ(text.substr(text.size() - 24), "</cor:edgarSubmission>\r\n");  // no two blanks
  // Without the application's cookie flag nothing is published.
  const uint64_t flags = support::app()->flags;
  // The flag is cleared only around this call. The check after it does not end the test when it
  // fails, so the line that restores the flags is still reached.
  support::app()->flags &= ~uint64_t(0x2000000);
  EXPECT_EQ(model.save_update_project_cookie(), ERROR_CANCEL);
  support::app()->flags = flags;
}

}  // namespace
