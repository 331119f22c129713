// Series and class sections over a small forms library: the three
// orderings, and the nesting of the merger, existing and new sections.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/output_stream.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/user_interface.h"

namespace {

using test_files::read_file;

// Builds a record from new_series() and derives both names from the IDs, so an expected name can
// be read off the ID: S000000001 gives "Fund S000000001". An empty ID still gives a name, "Fund "
// or "Class " with its trailing space, and the merger test expects exactly that. The IDs are
// copied with strcpy, so they must fit the record's arrays.
qvxedgar_series_s series(const char* series_id, const char* class_id, int all_series = 0, int all_class = 0) {
  qvxedgar_series_s s = qvxedgar::new_series();
  std::strcpy(s.sSeriesID, series_id);
  std::strcpy(s.sClassID, class_id);
  std::snprintf(s.sSeriesName, sizeof s.sSeriesName, "Fund %s", series_id);
  std::snprintf(s.sClassName, sizeof s.sClassName, "Class %s", class_id);
  s.bAllSeries = all_series;
  s.bAllClass = all_class;
  return s;
}

// The lines of a text without their indentation, comments shortened to
// "#id=data".
std::vector<std::string> lines_of(const std::string& text) {
  // Splits on CR LF alone. Text after the last CR LF is dropped, so a writer that leaves its final
  // line open loses that line here and the comparison fails.
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    std::string line = text.substr(at, end - at);
    // For a line of spaces only, find_first_not_of returns npos and erase clears the whole line.
    line.erase(0, line.find_first_not_of(' '));
    const std::string head = "<!-- Field: Pseudo-Tag; ID: ";
    if (line.compare(0, head.size(), head) == 0) {
      const size_t data = line.find("; Data: ");
      // The 8 is the length of "; Data: " and the 4 cuts off the closing " -->". A comment with ID
      // "Series Name" and data "Fund S000000001" becomes "#Series Name=Fund S000000001". A
      // trailing space in the data survives.
      line = "#" + line.substr(head.size(), data - head.size()) + "=" +
             line.substr(data + 8, line.size() - data - 8 - 4);
    }
    lines.push_back(line);
  }
  return lines;
}

// The forms library belongs to the qvxedgar_man singleton and is loaded once for the suite, while
// gtest builds a fresh fixture, and so a fresh model, for each test. Tests fill the model's lists,
// call one sf_ writer through run() and compare the lines it leaves in the file.
class SeriesSections : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The library is a single form section in memory. Its name has to match the one SetUp passes
    // to set_form_name, and each key in the list below becomes one "key=O" line. An element whose
    // field has no key here would show up as a message box, which TearDown counts.
    std::string forms = "v\nskip\n[N-1A]\nTemplate=CoReg_SC\nDescription=Fund\n";
    for (const char* key :
         {"oExSeries_sClassID", "oExSeries_bAllClass", "oExSeries_bAllSeries", "oExSeries_sSeriesID",
          "oMergSeries_sAcqCIK", "oMergSeries_sAcqClassID", "oMergSeries_fAcqInvComp", "oMergSeries_sAcqSeriesID",
          "oMergSeries_sTarCIK", "oMergSeries_sTarClassID", "oMergSeries_bAllClass", "oMergSeries_bAllSeries",
          "oMergSeries_fTarInvComp", "oMergSeries_sTarSeriesID", "oNewSeries_sClassName", "oNewSeries_sSeriesID",
          "oNewSeries_sSeriesName", "oNewSeries_bUseCompanyForClass", "oNewSeries_bUseCompanyForSeries",
          "oNewSeries_bUseSeriesForClass", "oAccessions_s"})
      forms += std::string(key) + "=O\n";
    qvxedgar_man::instance().load_forms_text(forms.data(), static_cast<int>(forms.size()));
  }
  // The singleton outlives this suite, so the library is cleared to keep it from reaching other
  // tests in the same process.
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }

  void SetUp() override {
    // Quiet mode and the counter reset come before set_form_name, so a message raised while the
    // form is being selected counts against the test too.
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    // The test's own name is part of the path, which keeps the tests from overwriting each other's
    // output.
    path = ::testing::TempDir() + "series_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml";
    ASSERT_EQ(model.set_form_name("N-1A"), 0);
  }
  void TearDown() override {
    EXPECT_EQ(platform::ui_box_count(), 0u);  // every element mapped to its field
    platform::ui_set_quiet(false);
  }

  // What `write` writes, as lines.
  template <typename Write>
  std::vector<std::string> run(uint32_t context, Write write) {
    // Repeated runs in one test reuse the same path, and the expected lists hold the lines of the
    // latest run only.
    oStream stream;
    stream.set_flags(int(OS_BINARY));
    // EXPECT is used because the ASSERT macros return without a value and so need a void function;
    // run() returns the lines.
    EXPECT_GE(stream.give_file(path.c_str(), 1), 0);
    qvxedgar_save_data_s save;
    save.stream = &stream;
    // The outermost elements in the expected lists carry this corsc prefix, while the elements
    // nested in them carry comsc.
    save.name_space = elo_ns::corsc;
    save.context = context;
    EXPECT_EQ(write(&save), 0);
    // The stream is closed before the file is read back, so that nothing it may still hold is
    // missing from the comparison.
    stream.close();
    return lines_of(read_file(path));
  }

  qvxedgar model;
  std::string path;
};

using Lines = std::vector<std::string>;

TEST_F(SeriesSections, ExistingSeriesAndClasses) {
  struct Case {
    const char* what;
    int inv_company;
    std::vector<qvxedgar_series_s> records;
    Lines lines;
  };
  // The first row stops at the all-series record: the series after it leaves no line. In the
  // second, two records with S000000001 share one rptSeriesClassInfo, and S000000002 opens
  // another, with the all-classes flag in place of a class ID. In the third, type 4 drops the
  // series level, so S1 appears nowhere, and the all-classes record ends the list before
  // C000000003. The records are written in the order given; nothing sorts them here.
  const Case cases[] = {
      {"all series first: nothing else", -1, {series("", "", 1), series("S000000001", "C000000001")},
       {"<corsc:reportSeriesClass>", "<comsc:rptIncludeAllSeriesFlag>true</comsc:rptIncludeAllSeriesFlag>",
        "</corsc:reportSeriesClass>"}},
      {"two classes under one series", 2,
       {series("S000000001", "C000000001"), series("S000000001", "C000000002"), series("S000000002", "", 0, 1)},
       {"<corsc:reportSeriesClass>", "<comsc:rptSeriesClassInfo>", "<comsc:seriesId>S000000001</comsc:seriesId>",
        "#Series Name=Fund S000000001", "<comsc:classId>C000000001</comsc:classId>", "#Class Name=Class C000000001",
        "<comsc:classId>C000000002</comsc:classId>", "#Class Name=Class C000000002", "</comsc:rptSeriesClassInfo>",
        "<comsc:rptSeriesClassInfo>", "<comsc:seriesId>S000000002</comsc:seriesId>", "#Series Name=Fund S000000002",
        "<comsc:includeAllClassesFlag>true</comsc:includeAllClassesFlag>", "</comsc:rptSeriesClassInfo>",
        "</corsc:reportSeriesClass>"}},
      {"N-4: classes only, all classes ends the list", 4,
       {series("S1", "C000000001"), series("S1", "", 0, 1), series("S1", "C000000003")},
       {"<corsc:reportClass>", "<comsc:rptClassId>C000000001</comsc:rptClassId>", "#Class Name=Class C000000001",
        "<comsc:rptIncludeAllClassesFlag>true</comsc:rptIncludeAllClassesFlag>", "</corsc:reportClass>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The model is reused from row to row, so both the company type and the list are set anew.
    model.fInvComp = c.inv_company;
    model.ExSer = c.records;
    EXPECT_EQ(run(elo_tag::seriesClasses, [&](qvxedgar_save_data_s* s) { return model.sf_exsc_data(s); }), c.lines);
  }
  // The subject co-registrant form: `reportseries`, and nothing without records.
  model.fInvComp = 4;
  model.ExSer = {series("S000000001", "C000000001")};
  // With the same type 4, sf_exsc_data wrote a flat reportClass. This writer still nests the class
  // in rptSeriesClassInfo, so the company type does not flatten its output.
  const Lines lines = run(elo_tag::seriesClasses, [&](qvxedgar_save_data_s* s) { return model.sf_exser_data(s); });
  EXPECT_EQ(lines.front(), "<corsc:reportseries>");
  EXPECT_EQ(lines[1], "<comsc:rptSeriesClassInfo>");
  model.ExSer.clear();
  // With an empty list not even the container element is written.
  EXPECT_TRUE(run(elo_tag::seriesClasses, [&](qvxedgar_save_data_s* s) { return model.sf_exser_data(s); }).empty());
}

TEST_F(SeriesSections, MergersGroupTheirTargets) {
  // The acquiring side and the target's type and CIK are fixed, so the records from this lambda
  // fall into one group. The arguments vary the target's series, class and flags. Target names are
  // the ID with a "T" in front, which tells them apart from the acquirer's "Fund" and "Class"
  // names.
  auto merger = [](const char* tar_series, const char* tar_class, int all_series, int all_class) {
    qvxedgar_series_s m = series("S000000009", "");
    m.fAcqInvComp = 1;
    std::strcpy(m.sAcqCIK, "0000000001");
    m.fTarInvComp = 9;
    std::strcpy(m.sTarCIK, "0000000002");
    std::strcpy(m.sTarSeriesID, tar_series);
    std::strcpy(m.sTarClassID, tar_class);
    std::snprintf(m.sTarSeriesName, sizeof m.sTarSeriesName, "T%s", tar_series);
    std::snprintf(m.sTarClassName, sizeof m.sTarClassName, "T%s", tar_class);
    m.bAllSeries = all_series;
    m.bAllClass = all_class;
    return m;
  };
  // These lines depend only on the values merger() fixes, so the rows below need to list just what
  // lies between targetCik and the end of targetInfo. The acquirer has no class ID: its class name
  // comment is written, but no class ID element follows it.
  const Lines head = {"<corsc:mergeSeriesClass>", "<comsc:mgrSeriesClass>", "<comsc:acquiringInfo>",
                      "<comsc:acquiringInvCompanyType>N-1A</comsc:acquiringInvCompanyType>",
                      "<comsc:acquiringCik>0000000001</comsc:acquiringCik>", "#Series Name=Fund S000000009",
                      "<comsc:acquiringSeriesId>S000000009</comsc:acquiringSeriesId>", "#Class Name=Class ",
                      "</comsc:acquiringInfo>", "<comsc:targetInfo>",
                      // code 9 has its text here
                      "<comsc:targetInvCompanyType>Not an Investment Company</comsc:targetInvCompanyType>",
                      "<comsc:targetCik>0000000002</comsc:targetCik>"};
  const Lines tail = {"</comsc:targetInfo>", "</comsc:mgrSeriesClass>", "</corsc:mergeSeriesClass>"};
  struct Case {
    const char* what;
    std::vector<qvxedgar_series_s> records;
    Lines body;
  };
  // In the first row, two records for S000000001 share one targetSeriesClassInfo, which ends with
  // the all-classes flag, and S000000002 opens a second. In the second row the all-series flag
  // does not end the list, unlike in the existing section: class C7 and the later all-classes flag
  // still follow, together in one targetClassInfo. The last row leaves targetInfo with its type
  // and CIK alone. Name comments come before the IDs here, after them in the existing section.
  const Case cases[] = {
      {"two target series in one group",
       {merger("S000000001", "C000000001", 0, 0), merger("S000000001", "", 0, 1), merger("S000000002", "C2", 0, 0)},
       {"<comsc:targetSeriesClassInfo>", "#Series Name=TS000000001", "<comsc:seriesId>S000000001</comsc:seriesId>",
        "#Class Name=TC000000001", "<comsc:classId>C000000001</comsc:classId>",
        "<comsc:includeAllClassesFlag>true</comsc:includeAllClassesFlag>", "</comsc:targetSeriesClassInfo>",
        "<comsc:targetSeriesClassInfo>", "#Series Name=TS000000002", "<comsc:seriesId>S000000002</comsc:seriesId>",
        "#Class Name=TC2", "<comsc:classId>C2</comsc:classId>", "</comsc:targetSeriesClassInfo>"}},
      {"all series, then classes without series; an empty record adds nothing",
       {merger("", "", 1, 0), merger("", "", 0, 0), merger("", "C7", 0, 0), merger("", "", 0, 1)},
       {"<comsc:targetIncludeAllSeriesFlag>true</comsc:targetIncludeAllSeriesFlag>", "<comsc:targetClassInfo>",
        "#Class Name=TC7", "<comsc:rptClassId>C7</comsc:rptClassId>",
        "<comsc:rptIncludeAllClassesFlag>true</comsc:rptIncludeAllClassesFlag>", "</comsc:targetClassInfo>"}},
      {"a run that gives nothing writes no container", {merger("", "", 0, 0)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.MerSer = c.records;
    Lines expected = head;
    expected.insert(expected.end(), c.body.begin(), c.body.end());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(run(elo_tag::mergeSeriesClass, [&](qvxedgar_save_data_s* s) { return model.sf_mgrsc_data(s); }),
              expected);
  }
  // Another target CIK starts another group.
  qvxedgar_series_s other = merger("S000000003", "", 0, 1);
  // The two records also differ in target series, but the first row above shows that two series
  // stay in one group. The changed CIK is therefore what makes the count 2.
  std::strcpy(other.sTarCIK, "0000000003");
  model.MerSer = {merger("S000000001", "", 0, 1), other};
  const Lines two = run(elo_tag::mergeSeriesClass, [&](qvxedgar_save_data_s* s) { return model.sf_mgrsc_data(s); });
  EXPECT_EQ(std::count(two.begin(), two.end(), "<comsc:mgrSeriesClass>"), 2);
}

TEST_F(SeriesSections, NewSeriesAndClasses) {
  // Starts from new_series() and not from series(), because the names must be free of the "Fund "
  // and "Class " prefixes and may be empty.
  auto fresh = [](const char* series_name, const char* class_name, const char* series_id, int series_as_class = 0,
                  int company_as_class = 0, int company_as_series = 0) {
    qvxedgar_series_s s = qvxedgar::new_series();
    std::strcpy(s.sSeriesName, series_name);
    std::strcpy(s.sClassName, class_name);
    std::strcpy(s.sSeriesID, series_id);
    s.bUseSeriesForClass = series_as_class;
    s.bUseCompanyForClass = company_as_class;
    s.bUseCompanyForSeries = company_as_series;
    return s;
  };
  struct Case {
    const char* what;
    int inv_company;
    std::vector<qvxedgar_series_s> records;
    Lines lines;
  };
  // In the first row three records named Growth form one newSeriesClass: the repeated class name
  // is written once, and the flag follows the last class. The second row shows the values of
  // bUseCompanyForSeries: 1 gives true, 5 gives false, and the zeros of the first row give no
  // element. The third row groups by series ID. In the fourth, type 6 gives one flat newClass: C
  // loses its series ID, and B's company flag, written last, replaces its name.
  const Case cases[] = {
      {"series name as class name, once", 1,
       {fresh("Growth", "", "", 1), fresh("Growth", "", "", 1), fresh("Growth", "Retail", "", 0, 0, 2)},
       {"<corsc:newSeriesClass>", "<comsc:seriesName>Growth</comsc:seriesName>",
        "<comsc:className>Growth</comsc:className>", "<comsc:className>Retail</comsc:className>",
        "<comsc:useSeriesNameAsClassNameFlag>true</comsc:useSeriesNameAsClassNameFlag>", "</corsc:newSeriesClass>"}},
      {"company name as series name: true for 1, false otherwise", -1,
       {fresh("", "A", "", 0, 0, 1), fresh("Value", "B", "", 0, 0, 5)},
       {"<corsc:newSeriesClass>", "<comsc:useCompNameAsSeriesNameFlag>true</comsc:useCompNameAsSeriesNameFlag>",
        "<comsc:className>A</comsc:className>", "</corsc:newSeriesClass>", "<corsc:newSeriesClass>",
        "<comsc:seriesName>Value</comsc:seriesName>",
        "<comsc:useCompNameAsSeriesNameFlag>false</comsc:useCompNameAsSeriesNameFlag>",
        "<comsc:className>B</comsc:className>", "</corsc:newSeriesClass>"}},
      {"all with series IDs: only newClass2", 2,
       {fresh("", "A", "S000000001"), fresh("", "B", "S000000001"), fresh("", "C", "S000000002")},
       {"<corsc:newClass2>", "<comsc:seriesId>S000000001</comsc:seriesId>", "<comsc:className>A</comsc:className>",
        "<comsc:className>B</comsc:className>", "</corsc:newClass2>", "<corsc:newClass2>",
        "<comsc:seriesId>S000000002</comsc:seriesId>", "<comsc:className>C</comsc:className>",
        "</corsc:newClass2>"}},
      {"N-6: class names, then the company flag", 6,
       {fresh("", "A", ""), fresh("", "B", "", 0, 1), fresh("", "C", "S000000001")},
       {"<corsc:newClass>", "<comsc:className>A</comsc:className>", "<comsc:className>C</comsc:className>",
        "<comsc:useCompNameAsClassNameFlag>true</comsc:useCompNameAsClassNameFlag>", "</corsc:newClass>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.fInvComp = c.inv_company;
    model.NewSer = c.records;
    EXPECT_EQ(run(elo_tag::newSeriesClass, [&](qvxedgar_save_data_s* s) { return model.sf_newsc_data(s); }), c.lines);
  }
}

TEST_F(SeriesSections, MultipleAccessionNumbers) {
  // The model is new for this test, so its accession list is still empty, and an empty list writes
  // no container.
  EXPECT_TRUE(run(0, [&](qvxedgar_save_data_s* s) { return model.sf_multiaccession_data(s); }).empty());
  model.Access = {{"0000000001-26-000001"}, {"0000000001-26-000002"}};
  // Starts at 1 so that the final 0 can only come from the lambda. It shows that the writer hands
  // the context back as it was passed in, although it opened and closed a container.
  uint32_t context_after = 1;
  EXPECT_EQ(run(0,
                [&](qvxedgar_save_data_s* s) {
                  int r = model.sf_multiaccession_data(s);
                  context_after = s->context;
                  return r;
                }),
            (Lines{"<corsc:multiAccessionNumbers>", "<comsc:accessionNumber>0000000001-26-000001</comsc:accessionNumber>",
                   "<comsc:accessionNumber>0000000001-26-000002</comsc:accessionNumber>",
                   "</corsc:multiAccessionNumbers>"}));
  EXPECT_EQ(context_after, 0u);
}

// Needs no forms library or output file, so it runs outside the fixture. The three lists are
// filled out of order and sorted by one call.
TEST(SeriesOrderings, SortTheThreeLists) {
  qvxedgar model;
  // Existing: all series first, then series IDs in byte order, within a
  // series all classes first.
  model.ExSer = {series("S2", "C1"), series("S1", "C2"), series("S1", "", 0, 1), series("", "", 1),
                 series("S1", "C1"), series("s0", "C1")};
  // New: company-as-series first, then names in byte order ("B" < "a").
  auto named = [](const char* name, int company) {
    qvxedgar_series_s s = qvxedgar::new_series();
    std::strcpy(s.sSeriesName, name);
    s.bUseCompanyForSeries = company;
    return s;
  };
  // Only the value 1 moves a record to the front. "B" has 2 and sorts by name among the zeros,
  // giving z, the empty name, B, a.
  model.NewSer = {named("a", 0), named("B", 2), named("z", 1), named("", 0)};
  // Merger: acquiring type as a signed number first.
  qvxedgar_series_s m1 = series("S1", ""), m2 = series("S0", ""), m3 = series("S0", "");
  // Compared as unsigned, -1 would be the largest value and sort last; the expected order puts it
  // first.
  m1.fAcqInvComp = -1;
  m2.fAcqInvComp = 3;
  m3.fAcqInvComp = 3;
  // m2 and m3 agree in acquiring type and series ID, so the target CIK decides, and m2's empty one
  // comes before "0000000001".
  std::strcpy(m3.sTarCIK, "0000000001");
  model.MerSer = {m3, m2, m1};
  model.sort_series_lists();
  std::vector<std::string> ex, fresh, merger;
  for (const auto& s : model.ExSer) ex.push_back(std::string(s.bAllSeries == 1 ? "*" : s.sSeriesID) + "/" +
                                                 (s.bAllClass == 1 ? "*" : s.sClassID));
  for (const auto& s : model.NewSer) fresh.push_back(s.sSeriesName);
  // The parts are joined without separators: type 3, series S0 and CIK 0000000001 read
  // "3S00000000001".
  for (const auto& s : model.MerSer) merger.push_back(std::to_string(s.fAcqInvComp) + s.sSeriesID + s.sTarCIK);
  EXPECT_EQ(ex, (std::vector<std::string>{"*/", "S1/*", "S1/C1", "S1/C2", "S2/C1", "s0/C1"}));
  EXPECT_EQ(fresh, (std::vector<std::string>{"z", "", "B", "a"}));
  EXPECT_EQ(merger, (std::vector<std::string>{"-1S1", "3S0", "3S00000000001"}));
  // Equal records compare 0 both ways; a prefix sorts first.
  const qvxedgar_series_s a = series("S1", "C1"), b = series("S1", "C1"), c = series("S1", "C10");
  // The results are compared with exactly -1, 0 and 1, so a comparison that returned some other
  // positive or negative number would fail here.
  EXPECT_EQ(qvxedgar::compare_ex_sc(nullptr, &a, &b), 0);
  EXPECT_EQ(qvxedgar::compare_ex_sc(nullptr, &a, &c), -1);
  EXPECT_EQ(qvxedgar::compare_ex_sc(nullptr, &c, &a), 1);
}

}  // namespace
