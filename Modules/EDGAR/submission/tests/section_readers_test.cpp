// The section readers over small sections: code sets at and past their
// bounds, the include-all flags of reported series and classes, series
// expanded into entries, merger targets, combined form types, the order
// rule of rule 13 periods, and encoded CCCs and long comment values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/filetypes/pass_hash.h"
#include "FrameWork/Support/strings/encoding.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"

namespace {

using namespace reader_testing;

// Wraps small XML sections in a complete submission, loads them through the shared fixture, and
// checks both the fields left in the model and the lines logged. The loads here return 0 even when
// data is dropped or cut, so the log is where such losses show. Several tests load repeatedly into
// one model, and their later expectations hold only because a load replaces what the previous one
// left. Code values are not written out: the text at index 0 of a list is fed in, and code 0 must
// come back.
std::string code_text(int list, int index) {
  char text[256] = "";
  edgar_strings::get(*edgar_strings::find_code_list(list), index, text, sizeof text);
  return text;
}

// The value goes in unescaped, so it must already be valid XML text. A count of 0 gives an empty
// string.
std::string repeated(const std::string& element, const std::string& value, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "<com:" + element + ">" + value + "</com:" + element + ">\r\n";
  return out;
}

// The comment an encoded CCC travels in.
std::string encrypted_ccc_comment(const std::string& ccc) {
  // The encoder works in place and may return more bytes than it was given, hence the 64 spare
  // bytes.
  std::vector<char> buffer(ccc.size() + 64, 0);
  std::memcpy(buffer.data(), ccc.data(), ccc.size());
  // Goes in as the plain length and comes back as the encoded length, which sizes the base64 step
  // below.
  int length = int(ccc.size());
  EXPECT_EQ(pass_hash::encode(buffer.data(), &length, nullptr, nullptr), 0);
  // Base64 needs four characters for every three bytes, so double the length plus 8 is enough: 8
  // bytes become 12 characters in a buffer of 24. The zero fill also ends the string that is built
  // from it.
  std::vector<char> text(size_t(length) * 2 + 8, 0);
  encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(buffer.data()), text.data(), length, 0);
  return "<!-- EncryptedCCC: " + std::string(text.data()) + " -->";
}

using SectionReaders = reader_fixture;

TEST_F(SectionReaders, CodeSetsAtAndPastTheirBounds) {
  const std::string asset = code_text(edgar_strings::absasset_class, 0);
  // Stops the test here, since the counts below mean nothing without a real label.
  ASSERT_FALSE(asset.empty());
  EXPECT_EQ(load(body("<cor:absAssetClasses>\r\n" + repeated("absAssetClass", asset, 18) +
                      "</cor:absAssetClasses>\r\n<cor:periodOfReport>2026-12-31</cor:periodOfReport>\r\n")),
            0);
  // Eighteen valid values go in and 17 are kept. Counting the slots that hold code 0 shows that
  // the last value was dropped without disturbing the others.
  int held = 0;
  for (int code : model.fABSAssetClassType) held += code == 0;
  EXPECT_EQ(held, 17);
  EXPECT_EQ(count_containing(logged, "Too many ABS Assets (max 17)"), 1) << joined(logged);
  EXPECT_EQ(logged.size(), 1u) << joined(logged);
  EXPECT_STREQ(model.dPeriod, "2026-12-31") << "the element after the section is read";

  // Items and second items past their slots: the rest dropped, one message.
  const std::string item = code_text(edgar_strings::item, 0);
  const std::string item2 = code_text(edgar_strings::item2, 0);
  EXPECT_EQ(load(body("<cor:items>\r\n" + repeated("item", item, 35) + "</cor:items>\r\n<cor:itemsType2>\r\n" +
                      repeated("itemType2", item2, 12) + "</cor:itemsType2>\r\n")),
            0);
  // A full array has code 0 in every slot and no closing -1, so code that walks these arrays must
  // stop at their size as well as at -1.
  for (int code : model.fItemIDs) EXPECT_EQ(code, 0);
  for (int code : model.fItemType2) EXPECT_EQ(code, 0);
  EXPECT_EQ(count_containing(logged, "\"<item>\", data exceeds limit"), 1) << joined(logged);
  EXPECT_EQ(count_containing(logged, "\"<itemType2>\", data exceeds limit"), 1) << joined(logged);

  // Fewer than the slots: a -1 follows the last; an unknown value is logged.
  EXPECT_EQ(load(body("<cor:items>\r\n" + repeated("item", item, 2) + repeated("item", "9.99x", 1) +
                      "</cor:items>\r\n")),
            0);
  // The two valid items take slots 0 and 1. The unknown "9.99x" is logged but takes no slot, so
  // the closing -1 stands at index 2.
  EXPECT_EQ(model.fItemIDs[1], 0);
  EXPECT_EQ(model.fItemIDs[2], -1);
  EXPECT_EQ(count_containing(logged, "invalid value"), 1) << joined(logged);
}

// Each class of a series becomes its own entry that repeats the series id and name, so S1 with C1
// and C2 gives two entries. A series without classes still gives one, with the class fields empty.
// Once the all-series flag is read, a series info after it adds no entry, and the section logs a
// single message.
TEST_F(SectionReaders, ReportedSeriesAndClasses) {
  struct Case {
    const char* what;
    std::string section;
    std::vector<std::string> entries;  // series id|class id|series name|class name|all series|all classes
    // How many logged lines must contain "out of context".
    int out_of_context;
  };
  const Case cases[] = {
      {"all series, then a series info skipped",
       "<cor:seriesClasses><cor:reportSeriesClass><com:rptIncludeAllSeriesFlag>true</com:rptIncludeAllSeriesFlag>"
       "<com:rptSeriesClassInfo><com:seriesId>S1</com:seriesId></com:rptSeriesClassInfo>"
       "<com:rptIncludeAllSeriesFlag>true</com:rptIncludeAllSeriesFlag>"
       "</cor:reportSeriesClass></cor:seriesClasses><cor:periodOfReport>P</cor:periodOfReport>",
       {"|||||1|0"}, 1},
      {"reportseries: skipped to its own end",
       "<cor:reportseries><com:rptIncludeAllSeriesFlag>true</com:rptIncludeAllSeriesFlag>"
       "<com:rptSeriesClassInfo><com:seriesId>S1</com:seriesId></com:rptSeriesClassInfo>"
       "</cor:reportseries><cor:periodOfReport>P</cor:periodOfReport>",
       {"|||||1|0"}, 1},
      {"all classes only",
       "<cor:seriesClasses><cor:reportClass><com:rptIncludeAllClassesFlag>true</com:rptIncludeAllClassesFlag>"
       "</cor:reportClass></cor:seriesClasses><cor:periodOfReport>P</cor:periodOfReport>",
       {"|||||0|1"}, 0},
      {"a series with two classes",
       "<cor:seriesClasses><cor:reportSeriesClass><com:rptSeriesClassInfo><com:seriesId>S1</com:seriesId>"
       "<!-- Field: Pseudo-Tag; ID: Series Name; Data: Growth -->"
       "<com:classId>C1</com:classId><!-- Field: Pseudo-Tag; ID: Class Name; Data: A -->"
       "<com:classId>C2</com:classId><!-- Field: Pseudo-Tag; ID: Class Name; Data: B -->"
       "</com:rptSeriesClassInfo></cor:reportSeriesClass></cor:seriesClasses><cor:periodOfReport>P</cor:periodOfReport>",
       {"|S1|C1|Growth|A|0|0", "|S1|C2|Growth|B|0|0"}, 0},
      {"reportseries: a series without classes is one entry",
       "<cor:reportseries><com:rptSeriesClassInfo><com:seriesId>S1</com:seriesId></com:rptSeriesClassInfo>"
       "<com:rptSeriesClassInfo><com:seriesId>S2</com:seriesId><com:classId>C9</com:classId>"
       "</com:rptSeriesClassInfo></cor:reportseries><cor:periodOfReport>P</cor:periodOfReport>",
       {"|S1||||0|0", "|S2|C9|||0|0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load(body(c.section)), 0);
    std::vector<std::string> got;
    // Each entry is flattened to one string, so a mismatch prints whole records and the order of
    // entries is compared too.
    for (const qvxedgar_series_s& s : model.ExSer)
      got.push_back("|" + std::string(s.sSeriesID) + "|" + s.sClassID + "|" + s.sSeriesName + "|" + s.sClassName + "|" +
                    std::to_string(s.bAllSeries) + "|" + std::to_string(s.bAllClass));
    EXPECT_EQ(got, c.entries);
    EXPECT_EQ(count_containing(logged, "out of context"), c.out_of_context) << joined(logged);
    EXPECT_STREQ(model.dPeriod, "P") << "the walk goes on after the section";
  }
}

// A new series follows the same rule as a reported one: three class names under Growth give three
// entries, and Income, which has none, gives one with an empty class name.
TEST_F(SectionReaders, NewSeriesExpandIntoEntries) {
  EXPECT_EQ(load(body("<cor:seriesClasses><cor:newSeriesClass><com:seriesName>Growth</com:seriesName>"
                      "<com:className>A</com:className><com:className>B</com:className>"
                      "<com:className>C</com:className></cor:newSeriesClass>"
                      "<cor:newSeriesClass><com:seriesName>Income</com:seriesName></cor:newSeriesClass>"
                      "</cor:seriesClasses>")),
            0);
  EXPECT_TRUE(logged.empty()) << joined(logged);
  std::vector<std::string> got;
  for (const qvxedgar_series_s& s : model.NewSer) got.push_back(std::string(s.sSeriesName) + "/" + s.sClassName);
  // Sorted after the load.
  EXPECT_EQ(got, (std::vector<std::string>{"Growth/A", "Growth/B", "Growth/C", "Income/"}));
}

// The acquiring side is given once but must be repeated in the entry of every target class. Here
// the class name comment comes before the id it belongs to, while in the reported series above it
// follows the id, so the reader has to pair T1 with C71 and T2 with C72.
TEST_F(SectionReaders, MergerTargetsCarryTheAcquiringSide) {
  EXPECT_EQ(load(body("<cor:seriesClasses><cor:mergeSeriesClass><com:mgrSeriesClass>"
                      "<com:acquiringInfo><com:acquiringCik>0000000006</com:acquiringCik>"
                      "<com:acquiringSeriesId>S6</com:acquiringSeriesId></com:acquiringInfo>"
                      "<com:targetInfo><com:targetCik>0000000007</com:targetCik><com:targetClassInfo>"
                      "<!-- Field: Pseudo-Tag; ID: Class Name; Data: T1 -->"
                      "<com:rptClassId>C71</com:rptClassId>"
                      "<!-- Field: Pseudo-Tag; ID: Class Name; Data: T2 -->"
                      "<com:rptClassId>C72</com:rptClassId></com:targetClassInfo></com:targetInfo>"
                      "</com:mgrSeriesClass></cor:mergeSeriesClass></cor:seriesClasses>")),
            0);
  EXPECT_TRUE(logged.empty()) << joined(logged);
  // Must stop the test on a wrong size, because the checks below index entries 0 and 1 directly.
  ASSERT_EQ(model.MerSer.size(), 2u);
  for (const qvxedgar_series_s& s : model.MerSer) {
    EXPECT_STREQ(s.sAcqCIK, "0000000006");
    // The acquiring series id is kept in the general sSeriesID field.
    EXPECT_STREQ(s.sSeriesID, "S6");
    EXPECT_STREQ(s.sTarCIK, "0000000007");
  }
  EXPECT_STREQ(model.MerSer[0].sTarClassID, "C71");
  EXPECT_STREQ(model.MerSer[0].sTarClassName, "T1");
  EXPECT_STREQ(model.MerSer[1].sTarClassID, "C72");
  EXPECT_STREQ(model.MerSer[1].sTarClassName, "T2");
}

TEST_F(SectionReaders, OrderRulesOfSmallSections) {
  // A third combined form type has no place.
  EXPECT_EQ(load(body("<cor:comboFormTypes><com:comboFormType>10-K</com:comboFormType>"
                      "<com:comboFormType>8-K</com:comboFormType><com:comboFormType>S-1</com:comboFormType>"
                      "</cor:comboFormTypes>")),
            0);
  // The combined types are stored in the filer record in the order read: the first in fFormType,
  // the second in fFormType2. The third changes neither of them.
  EXPECT_EQ(model.oFiler.fFormType, qvxedgar_man::instance().lookup_form_type("10-K"));
  EXPECT_EQ(model.oFiler.fFormType2, qvxedgar_man::instance().lookup_form_type("8-K"));
  EXPECT_EQ(count_containing(logged, "\"<comboFormType>\", out of context"), 1) << joined(logged);

  // A period before its item.
  EXPECT_EQ(load(body("<cor:rule13><cor:rule13P1><cor:rule13P1ItemPeriod><cor:period>2026-01-05</cor:period>"
                      "<cor:rule13P1Item>1.01</cor:rule13P1Item></cor:rule13P1ItemPeriod></cor:rule13P1></cor:rule13>")),
            0);
  // The log text is matched as a substring, so its spelling here has to equal the reader's message
  // exactly.
  EXPECT_EQ(count_containing(logged, "\"<period>\", preceeded period"), 1) << joined(logged);
  // The date came before any item it could belong to, so it is dropped. The item that follows
  // still sets its own flag, and the flag of the enclosing section is set as well.
  EXPECT_STREQ(model.dRule13P1Item101, "");
  EXPECT_EQ(model.bRule13P1Item101, 1);
  EXPECT_EQ(model.bRule13P1, 1);

  // A later fiscal year end has no place either.
  EXPECT_EQ(load(body("<cor:fiscalYear><cor:fiscalYearEnd>1231</cor:fiscalYearEnd>"
                      "<cor:fiscalYearEnd>0630</cor:fiscalYearEnd></cor:fiscalYear>")),
            0);
  // The first value stays; a later one is logged and does not overwrite it.
  EXPECT_STREQ(model.dFiscalYear, "1231");
  EXPECT_EQ(count_containing(logged, "out of context"), 1) << joined(logged);
}

TEST_F(SectionReaders, EncodedCccsAndLongCommentValues) {
  EXPECT_EQ(load(body("<cor:coregs><cor:filer><cor:filerId>0000000002</cor:filerId>" +
                      encrypted_ccc_comment("x1y2z3@a") + "</cor:filer></cor:coregs>")),
            0);
  ASSERT_EQ(model.CoReg.size(), 1u);
  // Eight characters is the longest CCC that is kept whole, so this one comes back unchanged and
  // nothing is logged.
  EXPECT_STREQ(model.CoReg[0].sCCC, "x1y2z3@a");
  EXPECT_TRUE(logged.empty()) << joined(logged);

  // Ten characters over the 150 that the name field keeps.
  const std::string long_name(160, 'N');
  EXPECT_EQ(load(body("<cor:filer>" + encrypted_ccc_comment("abcdefghijk") +
                      "<!-- Field: Pseudo-Tag; ID: Name; Data: " + long_name + " -->"
                      "<!-- Field: Pseudo-Tag; ID: SIC; Data: 1234567890123456 --></cor:filer>")),
            0);
  // Values that are too long are cut, not rejected: the CCC from 11 to 8 characters, the name from
  // 160 to 150, the SIC from 16 to 12. Each cut logs one message, which makes the three counted
  // below. The CCC limit applies to the decoded text.
  EXPECT_STREQ(model.oFiler.sCCC, "abcdefgh");
  EXPECT_EQ(std::string(model.oFiler.sName), long_name.substr(0, 150));
  EXPECT_STREQ(model.oFiler.sSIC, "123456789012");
  EXPECT_EQ(count_containing(logged, "data exceeds limit"), 3) << joined(logged);

  // A plain comment ends the filer record; what follows it is stray.
  EXPECT_EQ(load(body("<cor:filer><cor:filerId>1</cor:filerId><!-- note --><cor:filerCcc>c</cor:filerCcc>"
                      "</cor:filer>")),
            0);
  EXPECT_STREQ(model.oFiler.sCIK, "1");
  // The load before this one left "abcdefgh" here, so the empty value also shows that the filer
  // record is reset for each load.
  EXPECT_STREQ(model.oFiler.sCCC, "");
}

}  // namespace
