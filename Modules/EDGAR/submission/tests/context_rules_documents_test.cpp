// The document rules on small projects built in code: primary documents,
// unofficial PDF copies, counts per type and exhibits that depend on the
// form, checked by their exact log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

namespace {

// A project of one form whose documents are listed by name and type (no
// files are read by these rules).
struct document_project {
  // The database gets its base path before the model is attached to it; messages that quote a
  // document show that path in front of its name.
  explicit document_project(const char* form) {
    files.initialize();
    files.set_base_path("/tmp/documents/");
    model.set_project(&files, 0);
    model.set_form_name(form);
  }
  // Copies name and type into the lists before pointing the entry at them, so a caller may pass
  // the text of a temporary string, as the COVER loops do.
  void add(const char* name, const char* type) {
    names.emplace_back(name);
    types.emplace_back(type);
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(names.back().c_str());
    entry.document_type = const_cast<char*>(types.back().c_str());
    entry.member_flags = 8;
    // A failed ASSERT_GE leaves only add; the calling test continues with the document missing,
    // though it is already marked as failed.
    ASSERT_GE(files.insert_entry(&entry, -1), 0);
  }
  // The record's required stays 0 from its initialisation, so what is logged comes from the
  // document rules and not from a demand by the caller.
  std::vector<std::string> field_log(int field) {
    qvxedgar_validate_s record{};
    for (int& s : record.selection) s = -1;
    info_view_log log;
    record.log = &log;
    record.field = field;
    model.get_form_name(record.form_name, sizeof record.form_name);
    model.validate_with_context(&record);
    std::vector<std::string> out;
    for (const std::string& line : reader_testing::lines(log)) {
      size_t at = line.find_first_not_of(' ');
      out.push_back(at == std::string::npos ? line : line.substr(at));
    }
    return out;
  }
  // Counts lines equal to the whole expected text and ignores the rest of the log. Comparing with
  // 1 therefore also catches a message that is repeated.
  int count_of(int field, const std::string& line) {
    std::vector<std::string> logged = field_log(field);
    return static_cast<int>(std::count(logged.begin(), logged.end(), line));
  }
  // Declared before the model that is given its address, so it is destroyed after the model.
  pdb_class files;
  qvxedgar model;
  // Lists, because the entries hold pointers into these strings: a list never moves its elements
  // when it grows, while a vector would move them and leave pointers to short strings dangling.
  std::list<std::string> names, types;
};

const std::string no_primary = "Error: Submission should have a primary document.";
const std::string pdf_only_primary = "Error: Submission cannot contain a PDF for the only primary document.";
const std::string two_primaries = "Error: Submission cannot contain more than one primary document unless it is a PDF.";
const std::string sdr_primaries =
    "Error: Submission should have two primary documents.  Financial and Compliance reports are required.";

}  // namespace

class ContextRulesDocuments : public ::testing::Test {
 protected:
  void SetUp() override { value_check_testing::load_reference_data(); }
};

TEST_F(ContextRulesDocuments, PrimaryDocuments) {
  struct primary_case {
    const char* form;
    std::vector<std::pair<const char*, const char*>> documents;
    std::string expected_line;
    bool present;
  };
  // Each row checks one message, so a form appears several times. A lone report.pdf of type 10-K
  // draws the PDF message but not the missing primary one; types 10-K and 10-k count as the same;
  // for MODULE a single document of that type already draws the line; and SDR-CCO is content only
  // once SDR-CR is joined by SDR-FR.
  const primary_case cases[] = {
      {"10-K", {{"report.pdf", "10-K"}}, pdf_only_primary, true},
      {"10-K", {{"report.pdf", "10-K"}}, no_primary, false},
      {"10-K", {{"report.htm", "10-K"}}, no_primary, false},
      {"10-K", {{"ex.htm", "EX-99"}}, no_primary, true},
      {"10-K", {{"a.htm", "10-K"}, {"b.htm", "10-k"}}, two_primaries, true},
      {"MODULE", {{"m.htm", "MODULE"}}, two_primaries, true},
      {"MODULE", {{"m.htm", "EX-99"}}, two_primaries, false},
      {"SDR-CCO", {{"s.htm", "SDR-CR"}}, sdr_primaries, true},
      {"SDR-CCO", {{"s.htm", "SDR-CR"}}, no_primary, false},
      {"SDR-CCO", {{"s.htm", "SDR-CR"}, {"t.htm", "SDR-FR"}}, sdr_primaries, false},
  };
  for (const primary_case& c : cases) {
    document_project p(c.form);
    for (const auto& [name, type] : c.documents) p.add(name, type);
    // Either exactly one such line or none; other messages of field 21 do not matter in this test.
    EXPECT_EQ(p.count_of(21, c.expected_line), c.present ? 1 : 0) << c.form << " / " << c.expected_line;
  }
}

TEST_F(ContextRulesDocuments, UnofficialPdfCopiesNeedTheirTwin) {
  // The path in the message is the base path set by document_project followed by the name given to
  // add, so these three have to change together.
  const std::string missing =
      "Error: The unofficial PDF document (/tmp/documents/ex.pdf) must also have a corresponding official document "
      "(HTML/ASCII) of the same type (EX-99).";
  document_project alone("S-1");
  alone.add("s1.htm", "S-1");
  alone.add("ex.pdf", "EX-99");
  EXPECT_EQ(alone.count_of(21, missing), 1);
  document_project twin("S-1");
  twin.add("s1.htm", "S-1");
  twin.add("ex.pdf", "EX-99");
  // The HTML twin has its type in lower case on purpose: ex-99 has to match EX-99.
  twin.add("ex.htm", "ex-99");
  EXPECT_EQ(twin.count_of(21, missing), 0);
  // Beyond the missing twin message, the whole log must be empty, so the pair raises no other
  // complaint either.
  EXPECT_EQ(twin.field_log(21), std::vector<std::string>{});
}

TEST_F(ContextRulesDocuments, CountsAndExhibitPairs) {
  document_project covers("S-1");
  covers.add("s1.htm", "S-1");
  // Eleven covers are the first count above the limit of 10, and the message must come once, not
  // once per extra document.
  for (int i = 0; i < 11; ++i) covers.add(("c" + std::to_string(i) + ".htm").c_str(), "COVER");
  EXPECT_EQ(covers.count_of(21, "Error: Submission cannot contain more than 10 documents with type COVER."), 1);

  document_project ten("S-1");
  ten.add("s1.htm", "S-1");
  // Exactly ten is still allowed, which pins the limit from the other side.
  for (int i = 0; i < 10; ++i) ten.add(("c" + std::to_string(i) + ".htm").c_str(), "COVER");
  EXPECT_EQ(ten.field_log(21), std::vector<std::string>{});

  document_project xbrl("10-K");
  xbrl.add("k.htm", "10-K");
  // One document of each family is enough for the conflict; the two types differ in number only,
  // and both have the INS ending.
  xbrl.add("a.xml", "EX-101.INS");
  xbrl.add("b.xml", "EX-100.INS");
  EXPECT_EQ(xbrl.count_of(21, "Error: Submission should not contain both EX-100 and EX-101 documents."), 1);

  document_project images("10-K");
  images.add("k.htm", "10-K");
  // The upper case extension must be recognised as an image too. The next document is the reverse
  // case, an HTML file typed GRAPHIC, so each gives one message.
  images.add("logo.JPG", "EX-99");
  images.add("chart.htm", "GRAPHIC");
  // The full log is compared, order included. The expected vector is in parentheses because the
  // macro would otherwise take the comma between its strings as an argument separator.
  EXPECT_EQ(images.field_log(21),
            (std::vector<std::string>{"Error: Image files should have a \"Document Type\" of \"GRAPHIC\".",
                                      "Error: Only image files should have a \"Document Type\" of \"GRAPHIC\"."}));
}
