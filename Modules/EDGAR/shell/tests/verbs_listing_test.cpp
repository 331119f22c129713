// The listing verbs through the dispatcher: the document list's blocks, the
// entry properties of one document or all, and the submission's header
// data as text rows or an HTML table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/shell/tests/verbs_test_host.h"
#include "Modules/EDGAR/shell/verbs.h"
#include "Modules/EDGAR/submission/qvxedgar.h"

namespace verbs_listing_tests {

using namespace verbs_testing;
using listing_verbs = verbs_host;

// Two documents in one project separate what is printed per document from what is printed only
// when set. Prefix checks use rfind(text, 0) == 0, which looks at position 0 alone.
TEST_F(listing_verbs, DocumentListAndEntryProperties) {
  // /Type and /Description come after both /infile items, yet the listing below shows them on the
  // first document, a.htm; b.htm goes from its relative name straight to its time.
  const std::string project = make_project("p.pqp", "/infile:" + q(file("a.htm")) + " /infile:" + q(file("b.htm")) +
                                                        " /Type:10-K /Description:Annual");
  int answer = 0;
  const std::string list = run("/GetDocumentList /project:" + q(project), &answer);
  EXPECT_EQ(answer, 1) << list;
  // The expected text stops at "Document Time: " because the time itself differs from run to run.
  EXPECT_EQ(list.rfind("Document: 1\nDocument Name: " + folder + "/a.htm\nDocument Relative Name: a.htm\n"
                       "Document Type: 10-K\nDocument Description: Annual\nDocument Time: ",
                       0),
            0u)
      << list;
  EXPECT_NE(list.find("Document: 2\nDocument Name: " + folder + "/b.htm\nDocument Relative Name: b.htm\nDocument Time: "),
            std::string::npos)
      << list;
  // One line for two documents: an empty description gets no line at all.
  EXPECT_EQ(count_of(list, "Document Description:"), 1u);

  // DocumentNumber counts from 1 and Entry Index from 0, so number 1 gives index 0 here and number
  // 2 gives index 1 below.
  const std::string one = run("/GetEntryProperties /DocumentNumber:1 /project:" + q(project), &answer);
  EXPECT_EQ(one.rfind("Entry Index: 0\nEntry Name: a.htm\n", 0), 0u) << one;
  const std::string all = run("/GetEntryProperties /project:" + q(project), &answer);
  // When all entries are listed, a blank line precedes each one and "Entry Index: End" closes the
  // list; a single entry has no leading blank line.
  EXPECT_EQ(all.rfind("\nEntry Index: 0\n", 0), 0u) << all;
  EXPECT_NE(all.find("\nEntry Index: 1\nEntry Name: b.htm\n"), std::string::npos);
  EXPECT_NE(all.find("\nEntry Index: End\n\nResult: 0x00000000\n"), std::string::npos) << all;
  EXPECT_EQ(run("/GetEntryProperties /infile:sub\\a.htm /project:" + q(project), &answer),
            "Error: Syntax Error Parameter InFile (path specified)\nResult: 0x84000000\n");
  // To OutFile, with its message first.
  const std::string out = folder + "/props.txt";
  EXPECT_EQ(run("/GetEntryProperties /DocumentNumber:2 /outfile:" + q(out) + " /project:" + q(project), &answer),
            "Message: Result to Outfile " + out + "\nResult: 0x00000000\n");
  // CRLF shows here because read_text returns the raw bytes, while run() strips the CR from each
  // result line.
  EXPECT_EQ(read_text(out).rfind("Entry Index: 1\r\nEntry Name: b.htm\r\n", 0), 0u);
}

struct form_data_verbs : verbs_host {
  // A submission XML project with the given SRO codes and return copy.
  std::string project_with(std::initializer_list<int> sros, int return_copy) {
    pdb_class files;
    // The local file list is made current for the save, and the previous one must be put back
    // before return, since `files` dies with this function.
    pdb_class* saved = project::set_pdb_class(&files);
    files.initialize();
    qvxedgar model;
    model.set_project(&files, 0);
    model.fSubmissionType = qvxedgar_man::instance().lookup_form_type("10-K");
    int i = 0;
    // The caller supplies the closing -1 as part of `sros`; nothing here adds it.
    for (int code : sros) model.fSRO[i++] = code;
    model.bRetCopy = return_copy;
    std::snprintf(model.sConName, sizeof model.sConName, "%s", "Pat Filer");
    const std::string path = folder + "/f" + std::to_string(++made) + ".xml";
    // EXPECT rather than ASSERT: a failed save still reaches the restore below, and ASSERT cannot
    // be used in a function that returns a value.
    EXPECT_EQ(model.save_file(path.c_str(), 0), 0);
    project::set_pdb_class(saved);
    return path;
  }
  // Numbers the files f1.xml, f2.xml and so on, so a second project leaves the first intact for
  // later runs in the same test.
  int made = 0;
};

TEST_F(form_data_verbs, RowsTextAndHtml) {
  const std::string plain = project_with({10, 12, -1}, 0);
  int answer = 0;
  const std::string rows = run("/GetFormData /NoID /project:" + q(plain), &answer);
  EXPECT_EQ(answer, 1) << rows;
  EXPECT_NE(rows.find("Form Type: 10-K\n"), std::string::npos) << rows;
  // The SRO codes (which a 10-K does not file) straight from the model.
  {
    pdb_class files;
    qvxedgar model;
    model.fSubmissionType = qvxedgar_man::instance().lookup_form_type("10-K");
    model.fSRO[0] = 10;
    model.fSRO[1] = 12;
    model.fSRO[2] = -1;
    // Sits after the -1 and must not be listed: the expected line ends at PHLX.
    model.fSRO[3] = 4;
    command_line line;
    ASSERT_EQ(line.parse_command_line(("/GetFormData /NoID /result:" + q(result_name)).c_str()), 0);
    // Calling the verb directly skips the dispatcher, so the test opens the result file itself and
    // closes it before reading it back.
    ASSERT_EQ(line.result_create_file(), 0);
    progress report;
    qvxedgar_verbs::verb_call call{&line, &model, &files, &report};
    EXPECT_EQ(qvxedgar_verbs::get_form_data(call), 0);
    line.result_close();
    EXPECT_NE(read_text(result_name).find("SROS: NYSE PHLX\r\n"), std::string::npos) << read_text(result_name);
  }
  EXPECT_NE(rows.find("Contact Name: Pat Filer\n"), std::string::npos);
  // A zero return copy is left out unless /Verbose asks for it.
  EXPECT_EQ(rows.find("Return Copy"), std::string::npos);
  const std::string verbose = run("/GetFormData /NoID /Verbose /project:" + q(plain), &answer);
  EXPECT_NE(verbose.find("Return Copy: 0\n"), std::string::npos) << verbose;
  // The identifier column.
  const std::string with_id = run("/GetFormData /project:" + q(plain), &answer);
  char line[160];
  // Name and identifier are each padded to 32 columns: "Form Type" gets 23 blanks, "(form-type)"
  // gets 21.
  std::snprintf(line, sizeof line, "%-32s %-32s : %s\n", "Form Type", "(form-type)", "10-K");
  EXPECT_NE(with_id.find(line), std::string::npos) << with_id;

  const std::string none = project_with({0, -1}, 1);
  const std::string no_sros = run("/GetFormData /NoID /project:" + q(none), &answer);
  // With no SRO to name the whole line is dropped; /Verbose keeps the label with an empty value.
  EXPECT_EQ(no_sros.find("SROS"), std::string::npos) << no_sros;
  EXPECT_NE(run("/GetFormData /NoID /Verbose /project:" + q(none), &answer).find("SROS: \n"), std::string::npos);

  const std::string html = folder + "/form.htm";
  EXPECT_EQ(run("/GetFormData /HTML /NoID /outfile:" + q(html) + " /project:" + q(plain), &answer),
            "Result: 0x00000000\n");
  const std::string table = read_text(html);
  EXPECT_EQ(table.rfind("<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\">\r\n"
                        "<TR><TD WIDTH=\"50%\"></TD><TD WIDTH=\"50%\"></TD></TR>\r\n"
                        "<TR>\r\n    <TD>Form Type</TD>\r\n    <TD>10-K</TD></TR>\r\n",
                        0),
            0u)
      << table;
  // Ten characters: eight for the closing tag, two for CRLF.
  EXPECT_EQ(table.substr(table.size() - 10), "</TABLE>\r\n");
  // The page parses as HTML.
  // The page parses as HTML (html5lib, python3-html5lib): a table whose
  // rows hold two cells each.
  const std::string check =
      "/usr/bin/python3 -c \"import html5lib,sys; d=html5lib.parse(open(sys.argv[1]).read(), "
      "namespaceHTMLElements=False); rows=d.findall('.//tr'); "
      "sys.exit(0 if len(rows)>=3 and all(len(r.findall('td'))==2 for r in rows) else 1)\" " +
      q(html);
  // Probes for the parser first, so a machine without it reports a skip instead of a failure. The
  // checks above have already run by then.
  if (std::system("/usr/bin/python3 -c 'import html5lib' 2>/dev/null") == 0)
    EXPECT_EQ(std::system(check.c_str()), 0);
  else
    GTEST_SKIP() << "python3-html5lib is not installed";
}

}  // namespace verbs_listing_tests
