// The form-family writers over a forms library with one form of each
// writer kind that carries every field: each family's whole document
// against its golden outline (tests/data/family_order, element order,
// leaf values and comment-coded fields), checked by lxml and xmllint with
// its embedded document decoded; then the families' edge cases over small
// projects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/output_stream.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/tests/submission_fill.h"
#include "Platform/user_interface.h"

namespace {

using namespace submission_fill;

using test_files::read_file;

// Both tools are needed, so one missing tool is enough to skip. A command's exit status of 0 means
// that it was found and ran.
bool have_checkers() {
  return std::system("/usr/bin/python3 -c 'import lxml.etree' 2>/dev/null") == 0 &&
         std::system("xmllint --version >/dev/null 2>&1") == 0;
}

class FamilyWriters : public ::testing::Test {
 protected:
  // Builds one forms library for the whole suite. The last argument of form_section decides
  // whether the form carries every field or none, which is what the field filter test relies on.
  static void SetUpTestSuite() {
    std::string forms = "v\nskip\n";
    // Each form is named "F-" plus its writer kind, and the golden test puts the names together
    // the same way. Changing the prefix here breaks the lookup there.
    for (const char* kind : kinds) forms += form_section(std::string("F-") + kind, kind, true);
    forms += form_section("F-NMFP", "NMFP_Submission", true);
    // The forms the single-filer families test by name.
    for (const char* name : {"SBS DISPUTE NOTICE", "NRSRO-UPD", "SDR-CCO", "N-RN", "10-K"})
      forms += form_section(name, "SingleFiler", true);
    forms += form_section("F-Light", "CORRESP", false);
    ASSERT_EQ(qvxedgar_man::instance().load_forms_text(forms.data(), int(forms.size())), 0);
  }
  // The library is a single shared object, so the invented forms are taken out again before other
  // suites in the same program use it.
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }

  void SetUp() override {
    platform::ui_set_quiet(true);
    // The edge case test expects a count of exactly 0 at its end, so boxes counted in earlier
    // tests must not carry over.
    platform::ui_reset_box_count();
    folder = ::testing::TempDir() + "families_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder is emptied first so that files of an earlier run are not checked again. Written
    // documents go into "xml" alone, because the checkers take that whole folder; the attachment
    // stays outside it.
    ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/xml'").c_str()), 0);
  }
  void TearDown() override { platform::ui_set_quiet(false); }

  // One attachment in the model's file list.
  void attach(qvxedgar& m) {
    const std::string full = folder + "/ex99.htm";
    std::ofstream(full, std::ios::binary) << "<html><body>Exhibit &amp; more</body></html>\n";
    pfl_entry_s entry{};
    entry.name = const_cast<char*>("ex99.htm");
    entry.path = const_cast<char*>(full.c_str());
    // The length of the text written above, counted with its final line feed. Change both
    // together, or the entry no longer describes the file.
    entry.size = 45;
    entry.modified = {123u, 456u};
    entry.handle = INVALID_HANDLE_VALUE;
    entry.document_type = const_cast<char*>("EX-99");
    entry.description = const_cast<char*>("Exhibit");
    entry.comment = const_cast<char*>("10-D");
    entry.edit_status = const_cast<char*>("No");
    // A negative return means that the entry was not taken. The ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_GE(m.file_list.insert_entry(&entry, -1), 0);
  }

  // The submission element of `m` as written.
  std::string write(const qvxedgar& m, const std::string& name, int* result = nullptr) {
    const std::string path = folder + "/xml/" + name + ".xml";
    oStream stream;
    stream.set_flags(int(OS_BINARY));
    EXPECT_GE(stream.give_file(path.c_str(), 1), 0);
    qvxedgar_save_data_s save;
    save.stream = &stream;
    const int r = m.sf_submission(&save);
    if (result) *result = r;
    else EXPECT_EQ(r, 0) << name;
    // Closed before the file is read, so that everything written through the stream has reached
    // the disk.
    stream.close();
    return read_file(path);
  }

  std::string folder;
};

TEST_F(FamilyWriters, EveryFamilyInItsGoldenOrder) {
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    qvxedgar m;
    ASSERT_EQ(m.set_form_name((std::string("F-") + kind).c_str()), 0);
    // -1 is the model's mark for no form. Without this check a misspelt name would show up only as
    // an empty document.
    ASSERT_NE(m.fSubmissionType, -1);
    fill(m);
    attach(m);
    // The count is taken before the write and compared after it. A box shown during the write
    // reports an element without a mapping, so the number must not move.
    const uint64_t boxes = platform::ui_box_count();
    const std::string text = write(m, kind);
    EXPECT_EQ(platform::ui_box_count(), boxes) << platform::ui_last_box_text();  // every element mapped
    // Stops here on empty text, since size() - 2 in the last check would wrap round to a huge
    // position.
    ASSERT_FALSE(text.empty());
    // Checks the first line end: the line feed must come right after a CR. Text without any line
    // feed fails too, because npos is then compared with npos + 1, which is 0.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // CR LF lines
    EXPECT_EQ(text.compare(text.size() - 2, 2, "\r\n"), 0);
  }
  if (!have_checkers()) GTEST_SKIP() << "python3-lxml or xmllint missing";
  // The variable only has to exist, even an empty value counts. With it the checker is called with
  // --update, so an ordinary run must leave it unset.
  const std::string update = std::getenv("CADREL_UPDATE_GOLDEN") ? "--update " : "";
  EXPECT_EQ(std::system(("/usr/bin/python3 '" EDGAR_TEST_DATA "/../check_family_xml.py' " + update + "'" + folder +
                         "/xml' '" EDGAR_TEST_DATA "/family_order'")
                            .c_str()),
            0);
  EXPECT_EQ(std::system(("xmllint --noout '" + folder + "'/xml/*.xml").c_str()), 0);
}

TEST_F(FamilyWriters, TheFamiliesEdgeCases) {
  // The `set` functions capture nothing, which lets them be plain function pointers. The expected
  // pieces include indentation and CR LF, so a match also proves nesting and neighbouring lines,
  // not just that an element is there.
  struct Case {
    const char* what;
    const char* form;
    void (*set)(qvxedgar&);
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // Two cases differ only in the form name: "SBS DISPUTE NOTICE" and "N-RN" share a writer, but
  // the first gets an sroId of NONE and the second an empty sros element.
  const Case cases[] = {
      {"CORRESP without contact: only return copy and override internet", "F-CORRESP", [](qvxedgar&) {},
       {"  <corresp:flags>\r\n    <corresp:returnCopyFlag>false</corresp:returnCopyFlag>\r\n"
        "    <corresp:overrideInternetFlag>false</corresp:overrideInternetFlag>\r\n  </corresp:flags>\r\n"},
       {"contact>"}},
      {"Ownership with an empty subject company", "F-Ownership", [](qvxedgar&) {},
       {"  <own:subCompanyFiler>\r\n    <own:filerId />\r\n    <own:irsNumber />\r\n    <own:filerName />\r\n"
        "  </own:subCompanyFiler>\r\n"},
       {}},
      {"serial co-registrant without references", "F-CoReg_Serial", [](qvxedgar&) {},
       {"  <corser:references>\r\n  </corser:references>\r\n", "<corser:ftExhibitFlag>false</corser:ftExhibitFlag>"},
       {"edgarFee"}},
      {"security-based swap: sros NONE", "SBS DISPUTE NOTICE", [](qvxedgar&) {},
       {"  <sf:sros>\r\n    <com:sroId>NONE</com:sroId>\r\n  </sf:sros>\r\n"}, {}},
      {"NRSRO: no sros", "NRSRO-UPD", [](qvxedgar& m) { m.fSRO[0] = 2; }, {}, {"sros"}},
      {"start period and period: no periodOfReport", "10-K",
       [](qvxedgar& m) {
         // With both dates set the period element must go. The next case sets the period alone,
         // and there it must appear.
         std::strcpy(m.dPeriod, "2026-12-31");
         std::strcpy(m.dPeriodStart, "2026-01-01");
       },
       {}, {"periodOfReport"}},
      {"period alone: periodOfReport", "10-K", [](qvxedgar& m) { std::strcpy(m.dPeriod, "2026-12-31"); },
       {"<sf:periodOfReport>2026-12-31</sf:periodOfReport>"}, {}},
      {"SubjectGroup with only the second form type", "F-SubjectGroup",
       [](qvxedgar& m) { m.oFiler.fFormType2 = m.fSubmissionType; },
       {"  <subgrp:comboFormTypes>\r\n    <subgrp:comboFormType>F-SubjectGroup</subgrp:comboFormType>\r\n"
        "  </subgrp:comboFormTypes>\r\n"},
       {}},
      {"co-registrant fee project without fee data", "F-CoReg_Fee", [](qvxedgar&) {},
       {"  <corf:edgarFee>\r\n  </corf:edgarFee>\r\n"}, {"submissionFee"}},
      {"subject group fee without fee data: no edgarFee", "F-SubjectGroup_Fee", [](qvxedgar&) {}, {}, {"edgarFee"}},
      {"an unset selection is an empty element", "F-CoReg", [](qvxedgar&) {},
       {"  <cor:shellCompanyFlag />\r\n  <cor:voluntaryFilerFlag />\r\n  <cor:wellKnownSeasonedIssuerFlag />\r\n"},
       {"subCompanyFiler", "fiscalYear", "successorCompany"}},
      {"N-RN is a single filer here: the SRO section", "N-RN", [](qvxedgar&) {}, {"  <sf:sros>\r\n  </sf:sros>\r\n"},
       {}},
      {"test filing", "F-Section16", [](qvxedgar& m) { m.bLive = 0; },
       {"<edgarSubmission>\r\n  <submissionType>F-Section16</submissionType>\r\n  <testOrLive>TEST</testOrLive>\r\n"
        "  <pointOfContact>\r\n    <contactName />\r\n    <contactPhoneNumber />\r\n    <contactEmailAddress />\r\n"
        "  </pointOfContact>\r\n  <returnCopy>false</returnCopy>\r\n</edgarSubmission>\r\n"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvxedgar m;
    ASSERT_EQ(m.set_form_name(c.form), 0);
    ASSERT_NE(m.fSubmissionType, -1);
    // Must follow set_form_name: the SubjectGroup case copies fSubmissionType, which is only set
    // once the form is known.
    c.set(m);
    const std::string text = write(m, "edge");
    for (const std::string& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
    for (const std::string& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << a << "\n" << text;
  }
  // No writer, no element: "NMFP_Submission" and a form with no kind.
  qvxedgar m;
  ASSERT_EQ(m.set_form_name("F-NMFP"), 0);
  EXPECT_EQ(write(m, "nmfp"), "");
  // Taking the form away by hand reaches the path for a model without one. Like the form whose
  // kind has no writer, it must give an empty file and a result of 0.
  m.fSubmissionType = -1;
  EXPECT_EQ(write(m, "none"), "");
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

TEST_F(FamilyWriters, TheFieldFilterLeavesOutWhatTheFormDoesNotCarry) {
  // A form with no fields keeps only the live flag, the submission type
  // and the document type, and the containers.
  qvxedgar m;
  ASSERT_EQ(m.set_form_name("F-Light"), 0);
  // Every field gets a value before the write, so whatever is absent from the text was left out by
  // the filter and not for want of data.
  fill(m);
  attach(m);
  const std::string text = write(m, "light");
  for (const char* kept : {"<corresp:liveTestFlag>LIVE</corresp:liveTestFlag>",
                           "<corresp:submissionType>F-Light</corresp:submissionType>",
                           "<com:conformedDocumentType>EX-99</com:conformedDocumentType>", "<corresp:filer>"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  for (const char* dropped : {"returnCopyFlag", "filerId", "conformedName", "internetNotificationAddress"})
    EXPECT_EQ(text.find(dropped), std::string::npos) << dropped;
}

TEST_F(FamilyWriters, AFailingWriteEndsTheWriter) {
  // An attachment that has gone: the documents section fails, and nothing
  // after it (the fee block) is written.
  qvxedgar m;
  ASSERT_EQ(m.set_form_name("F-Subject_Fee"), 0);
  fill(m);
  attach(m);
  // Removed after attach(), so the list still names a file that can no longer be opened when the
  // writer reaches the documents.
  std::remove((folder + "/ex99.htm").c_str());
  int result = 0;
  const std::string text = write(m, "broken", &result);
  EXPECT_LT(result, 0);
  // What was written before the failure stays in the file: the documents element is open, and
  // neither the fee block nor the closing root element follows. A caller must go by the negative
  // result and not by the file being there.
  EXPECT_NE(text.find("<subf:documents>"), std::string::npos);
  EXPECT_EQ(text.find("edgarFee"), std::string::npos);
  EXPECT_EQ(text.find("</subf:edgarSubmission>"), std::string::npos);
}

}  // namespace
