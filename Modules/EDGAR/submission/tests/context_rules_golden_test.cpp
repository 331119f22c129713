// One realistic project per writer kind, validated end to end: the log
// equals its reviewed golden file (tests/data/context_golden/), so a changed
// rule shows as a diff. CADREL_WRITE_GOLDEN=1 rewrites the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <sstream>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

namespace {

// Each entry serves twice: it must equal a form's template name exactly, and it names the golden
// file, so renaming one means renaming its file too.
const char* const writer_kinds[] = {
    "ABS_15GFiler", "CoReg",      "CoReg_Fee",   "CoReg_SC",       "CoReg_SC_Fee", "CoReg_Serial",
    "CORRESP",      "ModulesSegments", "Ownership", "SD",          "Section16",    "SingleFiler",
    "SingleFiler_SC", "SingleFiler_SC_Fee", "Subject", "Subject_Fee", "Subject_SC", "SubjectCoreg",
    "SubjectGroup", "SubjectGroup_Fee", "SubjectGroup_SC"};

// Several forms can share a template, and the first in library order is used. Reordering the
// library can therefore change which form a golden file describes.
int first_form_of(const char* kind) {
  const qvxedgar_man& forms = qvxedgar_man::instance();
  for (int i = 0; i < forms.get_form_count(); ++i)
    if (std::strcmp(forms.get_form(i)->template_name, kind) == 0) return i;
  return -1;
}

// A filing as a filer agent would prepare it: filer, contact, notification,
// a primary document and an exhibit, and the kind's own sections.
class golden_project {
 public:
  golden_project(int form, const std::string& folder) : folder(folder) {
    // The folder is emptied first, so files left by an earlier run cannot influence the log.
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    files.initialize();
    files.set_project_filename((folder + "/p.pqp").c_str());
    files.set_base_path((folder + "/").c_str());
    // The project gets its file name and base path before the model is connected to it, and the
    // documents are attached last.
    model.set_project(&files, 0);
    model.fSubmissionType = form;
    char name[64] = {};
    model.get_form_name(name, sizeof name);
    qvxedgar_text::copy(model.oFiler.sCIK, "0000320193");
    qvxedgar_text::copy(model.oFiler.sCCC, "ab1#efgh");
    qvxedgar_text::copy(model.oFiler.sName, "Example Holdings Inc.");
    qvxedgar_text::copy(model.oFiler.sNum, "001-36743");
    qvxedgar_text::copy(model.sConName, "Jane Filer");
    qvxedgar_text::copy(model.sConPhone, "212-555-0100");
    qvxedgar_text::copy(model.sConEmail, "filings@example.com");
    qvxedgar_text_s email{};
    qvxedgar_text::copy(email.text, "notify@example.com");
    model.Emails.push_back(email);
    qvxedgar_text::copy(model.dPeriod, "12-31-2023");
    qvxedgar_text::copy(model.sSubComCIK, "0000789019");
    qvxedgar_text::copy(model.sSubComName, "Target Corp");
    // The primary document takes the form's own name as its type, so it changes with the writer
    // kind; the exhibit's type is fixed.
    attach("primary.htm", name, "<html><body>Primary document</body></html>\n");
    attach("ex99.htm", "EX-99.1", "<html><body>Press release</body></html>\n");
  }
  // Validates the whole project into a file and returns its bytes, unlike the other context rule
  // tests, which read a log object for one field.
  std::string exported() {
    const std::string path = folder + "/log.txt";
    HANDLE file = file::create(path.c_str(), file::FO_WRITE);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    model.validate(nullptr, file, 0);
    // The handle must be closed before the log is read back, so that everything written is in the
    // file.
    file::close(file);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  qvxedgar model;

 private:
  void attach(const char* name, const char* type, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the document is
    // complete on disk before its entry is inserted.
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    // The entry takes raw pointers into these strings. A std::list never moves its elements, so
    // pointers from the first call stay valid when the second adds more; a growing vector could
    // leave them dangling.
    names.emplace_back(name);
    types.emplace_back(type);
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(names.back().c_str());
    entry.document_type = const_cast<char*>(types.back().c_str());
    entry.member_flags = 8;
    ASSERT_GE(files.insert_entry(&entry, -1), 0);
  }
  std::string folder;
  pdb_class files;
  std::list<std::string> names, types;
};

// A file that cannot be opened gives an empty string rather than an error, so a missing golden
// file shows up as a mismatch with the log.
std::string read_golden(const std::string& name) {
  std::ifstream in(std::string(EDGAR_TEST_DATA) + "/context_golden/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

class ContextRulesGolden : public ::testing::Test {
 protected:
  void SetUp() override { value_check_testing::load_reference_data(); }
};

TEST_F(ContextRulesGolden, OneProjectPerWriterKind) {
  for (const char* kind : writer_kinds) {
    const int form = first_form_of(kind);
    if (form < 0) continue;  // a kind the shipped library has no form of
    golden_project p(form, testing::TempDir() + "context_golden_" + kind);
    const std::string log = p.exported();
    const std::string name = std::string(kind) + ".txt";
    // Only the presence of the variable is tested, not its value. After rewriting, the comparison
    // below still runs and reads back the file just written.
    if (std::getenv("CADREL_WRITE_GOLDEN")) {
      std::system(("mkdir -p '" + std::string(EDGAR_TEST_DATA) + "/context_golden'").c_str());
      std::ofstream(std::string(EDGAR_TEST_DATA) + "/context_golden/" + name, std::ios::binary) << log;
    }
    EXPECT_EQ(log, read_golden(name)) << kind;
  }
}
