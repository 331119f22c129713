// The project reader over small hand-made submissions: the declaration
// rule by file type, the encoding, first values kept and codes replaced,
// empty elements, cut values, character references, the value words, the
// order rule of invCompany, the end of the data and comment-coded fields
// at the top level.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/vocabularies.h"
#include "Modules/EDGAR/submission/project_info.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Platform/user_interface.h"

namespace {

using namespace reader_testing;

const std::string DECLARATION = declaration();
const std::string ROOT = root();
const std::string END = root_end();

class ProjectReader : public reader_fixture {
 protected:
  void SetUp() override {
    reader_fixture::SetUp();
    platform::ui_set_quiet(true);
  }
  void TearDown() override { platform::ui_set_quiet(false); }
};

TEST_F(ProjectReader, ACompleteSubmissionLoadsWithoutMessages) {
  EXPECT_EQ(load(body("  <cor:submissionType>10-K</cor:submissionType>\r\n"
                      "  <cor:periodOfReport>2026-12-31</cor:periodOfReport>\r\n"
                      "  <cor:filer>\r\n    <com:filerId>0000021076</com:filerId>\r\n"
                      "    <com:filerCcc>x1y2z3@a</com:filerCcc>\r\n"
                      "    <!-- Field: Pseudo-Tag; ID: Name; Data: The Clorox Company -->\r\n  </cor:filer>\r\n")),
            0);
  EXPECT_TRUE(logged.empty()) << joined(logged);
  char form[64] = "";
  model.get_form_name(form, sizeof form);
  EXPECT_STREQ(form, "10-K");
  EXPECT_STREQ(model.dPeriod, "2026-12-31");
  EXPECT_STREQ(model.oFiler.sCIK, "0000021076");
  EXPECT_STREQ(model.oFiler.sCCC, "x1y2z3@a");
  EXPECT_STREQ(model.oFiler.sName, "The Clorox Company");
}

// The declaration rule, the stray tags and the end of the data.
TEST_F(ProjectReader, TheDocumentsFrame) {
  const std::string inner = "  <cor:periodOfReport>2026-12-31</cor:periodOfReport>\r\n";
  struct Case {
    const char* what;
    std::string text;
    int type;
    std::vector<std::pair<std::string, int>> expected;  // a message part and how often
  };
  const Case cases[] = {
      {"XML without declaration", ROOT + inner + END, EDGAR_FT_XML, {{"preceeds XML tag", 1}}},
      {"decompressed project without declaration", ROOT + inner + END, EDGAR_FT_XML_COMPRESSED,
       {{"preceeds XML tag", 0}}},
      {"a second declaration", body(inner + DECLARATION), EDGAR_FT_XML, {{"out of context", 1}}},
      {"no end tag of the root", DECLARATION + ROOT + inner, EDGAR_FT_XML,
       {{"premature end of file", 1}}},
      {"data after the end", body(inner) + "<cor:act>33</cor:act>\r\n", EDGAR_FT_XML,
       {{"Additional data trailing end of document", 1}, {"premature end of file", 0}}},
      {"stray text", body("  some words here\r\n" + inner), EDGAR_FT_XML,
       {{"Extraneous text within source file", 1}}},
      {"an unknown end tag", body(inner + "  </cor:filer>\r\n"), EDGAR_FT_XML, {{"out of context", 1}}},
      {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"X-NOPE\" ?>" + ROOT + inner + END,
       EDGAR_FT_XML, {{"Unsupported encoding", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load(c.text, c.type), 0);
    for (const auto& [part, count] : c.expected) EXPECT_EQ(count_containing(logged, part), count) << joined(logged);
    EXPECT_STREQ(model.dPeriod, "2026-12-31");
  }
}

// How one value is read: first texts kept, codes replaced, empty elements,
// cut values, references.
TEST_F(ProjectReader, ValuesAsTheyAreRead) {
  EXPECT_EQ(load(body("  <cor:periodOfReport>2026-12-31</cor:periodOfReport>\r\n"
                      "  <cor:periodOfReport>2027-01-31</cor:periodOfReport>\r\n"
                      "  <cor:act>33</cor:act>\r\n  <cor:act>40</cor:act>\r\n"
                      "  <cor:accessionNumber />\r\n"
                      "  <cor:description>Caf&#233; &amp; &#8364; &lt;b&gt;</cor:description>\r\n")),
            0);
  EXPECT_STREQ(model.dPeriod, "2026-12-31");
  EXPECT_EQ(count_containing(logged, "\"<periodOfReport>\", duplicate data"), 1) << joined(logged);
  char act[64] = "";
  qvxedgar::flag_to_string(elo_tag::act, model.fAct, act, sizeof act);
  EXPECT_STREQ(act, "40");
  EXPECT_STREQ(model.sAccession, "");
  EXPECT_STREQ(model.sDescription, "Caf\xe9 & ? <b>");
  EXPECT_EQ(count_containing(logged, "character entity error in string"), 1) << joined(logged);
  EXPECT_EQ(logged.size(), 2u) << joined(logged);

  // A declaration without an encoding reads as UTF-8.
  EXPECT_EQ(load("<?xml version=\"1.0\" ?>" + ROOT +
                 "  <cor:description>Caf\xc3\xa9</cor:description>\r\n" + END),
            0);
  EXPECT_STREQ(model.sDescription, "Caf\xe9");
  EXPECT_TRUE(logged.empty()) << joined(logged);

  // 25 characters into a field of 20.
  EXPECT_EQ(load(body("  <cor:accessionNumber>0000021076-26-000001-XYZ</cor:accessionNumber>\r\n")), 0);
  EXPECT_STREQ(model.sAccession, "0000021076-26-000001");
  EXPECT_EQ(count_containing(logged, "\"<accessionNumber>\", data exceeds limit"), 1) << joined(logged);
}

TEST_F(ProjectReader, TheValueWords) {
  struct Case {
    const char* element;
    const char* text;
    int32_t qvxedgar::*field;
    int expected;
  };
  const Case cases[] = {
      {"shellCompanyFlag", "yes", &qvxedgar::bShellComp, -1},
      {"shellCompanyFlag", "true", &qvxedgar::bShellComp, 6},
      {"shellCompanyFlag", "0", &qvxedgar::bShellComp, 7},
      {"shellCompanyFlag", "", &qvxedgar::bShellComp, -1},
      {"smallBusinessFlag", "yes", &qvxedgar::bSmallBusiness, 0},
      {"smallBusinessFlag", "ON", &qvxedgar::bSmallBusiness, 1},
      {"feeTableIncludedFlag", "true", &qvxedgar::bFeeTable, 6},
      {"feeTableIncludedFlag", "N", &qvxedgar::bFeeTable, 7},
      {"feeTableIncludedFlag", "maybe", &qvxedgar::bFeeTable, -1},
      {"liveTestFlag", "TEST", &qvxedgar::bLive, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.text);
    model.bLive = 0;
    EXPECT_EQ(load(body(std::string("  <cor:") + c.element + ">" + c.text + "</cor:" + c.element + ">\r\n")), 0);
    EXPECT_EQ(model.*c.field, c.expected);
    EXPECT_TRUE(logged.empty()) << joined(logged);
  }
  // The older fee-table name sets the answer and says it was renamed.
  EXPECT_EQ(load(body("  <cor:feeTableInProspectusFlag>on</cor:feeTableInProspectusFlag>\r\n")), 0);
  EXPECT_EQ(model.bFeeTable, 6);
  EXPECT_EQ(count_containing(logged, "    Value for feeTableInProspectus  changed to feeTableIncluded"), 1);
}

TEST_F(ProjectReader, InvCompanyIsReadByTheFormBeforeIt) {
  // Before the form type it is a section: its plain text is stray.
  EXPECT_EQ(load(body("  <cor:invCompany>N-1A</cor:invCompany>\r\n"
                      "  <cor:submissionType>10-K</cor:submissionType>\r\n")),
            0);
  EXPECT_EQ(model.fInvComp, -1);
  EXPECT_EQ(count_containing(logged, "Extraneous text within source file"), 1) << joined(logged);
  // After a form of the CoReg template it is the type's text.
  EXPECT_EQ(load(body("  <cor:submissionType>10-K</cor:submissionType>\r\n"
                      "  <cor:invCompany>N-1A</cor:invCompany>\r\n")),
            0);
  EXPECT_NE(model.fInvComp, -1);
  EXPECT_TRUE(logged.empty()) << joined(logged);
  char type[64] = "";
  qvxedgar::sf_inv_company_text(model.fInvComp, 1, type, sizeof type);
  EXPECT_STREQ(type, "N-1A");
}

TEST_F(ProjectReader, TopLevelCommentFields) {
  EXPECT_EQ(load(body("  <!-- a plain comment -->\r\n"
                      "  <!-- Field: Pseudo-Tag; ID: lastFiled; Data: 2026-11-30 -->\r\n"
                      "  <cor:periodOfReport>2026-12-31</cor:periodOfReport>\r\n"
                      "  <!-- Field: Pseudo-Tag; ID: Other; Data: x -->\r\n"
                      "  <cor:act>33</cor:act>\r\n")),
            0);
  EXPECT_STREQ(model.lastFiled, "2026-11-30");
  EXPECT_STREQ(model.dPeriod, "2026-12-31");
  EXPECT_EQ(model.fAct, -1) << "read after the walk ended";
  EXPECT_TRUE(logged.empty()) << joined(logged);
  // A last-filed value past its 127 characters is cut and logged.
  const std::string long_value(140, '7');
  EXPECT_EQ(load(body("  <!-- Field: Pseudo-Tag; ID: lastFiled; Data: " + long_value + " -->\r\n")), 0);
  EXPECT_EQ(std::string(model.lastFiled), long_value.substr(0, 127));
  EXPECT_EQ(count_containing(logged, "data exceeds limit"), 1) << joined(logged);
}

// The root's namespace declarations reach the process-wide DTD once, not
// once a load, and a root of thousands of them adds a bounded number.
TEST_F(ProjectReader, NamespaceDeclarationsDoNotPileUp) {
  ASSERT_EQ(load(body("")), 0);
  const int count = qvxedgar::ldtd().xmlns_get_entry_count();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(load(body("")), 0);
  EXPECT_EQ(qvxedgar::ldtd().xmlns_get_entry_count(), count);
  std::string many = "<cor:edgarSubmission";
  for (int i = 0; i < 5000; ++i) many += " xmlns:p" + std::to_string(i) + "=\"urn:x:" + std::to_string(i) + "\"";
  EXPECT_EQ(load(DECLARATION + many + ">\r\n" + END), 0);
  EXPECT_LE(qvxedgar::ldtd().xmlns_get_entry_count(), 256);
}

}  // namespace
