// Damaged and hostile submissions: a document cut at many places, deep
// nesting, one very long Base64 line, bad character references and huge
// numbers. Each load ends with 0, logs what the readers say, and writes
// nothing outside the loaded file's folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/strings/encoding.h"
#include "Modules/EDGAR/submission/embedded_documents.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"

namespace {

using namespace reader_testing;

// Answers the conflict page without a user by choosing CONFLICT_DISK, so repeated loads that meet
// a document already in the folder run through unattended.
int keep_disk(qvxedgar_cf_dlg* page) {
  page->choice = CONFLICT_DISK;
  return 0;
}

class HostileInput : public reader_fixture {
 protected:
  void SetUp() override {
    reader_fixture::SetUp();
    // The runner is global state, set after the base fixture is ready and cleared in TearDown so
    // that later tests do not inherit it.
    embedded_documents::set_conflict_runner(keep_disk);
  }
  void TearDown() override { embedded_documents::set_conflict_runner(nullptr); }
};

// One sample of many kinds of section: filers, a pseudo-tag comment, nested series and merger
// data, a fee and an embedded document. Cutting it therefore stops the reader in many different
// states.
const std::string RICH =
    "<cor:submissionType>10-K</cor:submissionType>\r\n<cor:filer><cor:filerId>0000021076</cor:filerId>"
    "<!-- Field: Pseudo-Tag; ID: Name; Data: Clorox -->\r\n</cor:filer>\r\n"
    "<cor:coregs><cor:filer><cor:filerId>2</cor:filerId></cor:filer></cor:coregs>\r\n"
    "<cor:seriesClasses><cor:reportSeriesClass><com:rptSeriesClassInfo><com:seriesId>S1</com:seriesId>"
    "<com:classId>C1</com:classId></com:rptSeriesClassInfo></cor:reportSeriesClass>\r\n"
    "<cor:mergeSeriesClass><com:mgrSeriesClass><com:acquiringInfo><com:acquiringCik>6</com:acquiringCik>"
    "</com:acquiringInfo><com:targetInfo><com:targetCik>7</com:targetCik><com:targetSeriesClassInfo>"
    "<com:seriesId>S7</com:seriesId><com:classId>C7</com:classId></com:targetSeriesClassInfo></com:targetInfo>"
    "</com:mgrSeriesClass></cor:mergeSeriesClass></cor:seriesClasses>\r\n"
    "<cor:edgarFee><cor:submissionFee><cor:feeAmount>$1.00</cor:feeAmount></cor:submissionFee></cor:edgarFee>\r\n"
    "<cor:documents><com:document><com:conformedName>a.htm</com:conformedName>\r\n"
    "<com:contents>\r\nPGh0bWw+PGJvZHk+QW5udWFsPC9ib2R5PjwvaHRtbD4K\r\n</com:contents></com:document></cor:documents>\r\n";

TEST_F(HostileInput, ADocumentCutAnywhereLoadsWhatItHolds) {
  const std::string whole = body(RICH);
  ASSERT_EQ(load(whole), 0);
  // The uncut text must load without a message; only then can the messages below be put down to
  // the cut.
  EXPECT_TRUE(logged.empty()) << joined(logged);
  // Cuts fall at 1, 8, 15 and so on, so they land inside tags, names, comments and Base64 text as
  // well as between elements.
  for (size_t cut = 1; cut < whole.size(); cut += 7) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(load(whole.substr(0, cut)), 0);
    EXPECT_EQ(count_containing(logged, "premature end of file"), 1) << joined(logged);
    // The shell's test succeeds, giving 0, when no a.htm exists one level above the load folder.
    // The quotes keep a folder name with blanks in one piece.
    EXPECT_EQ(std::system(("test ! -e '" + folder + "/../a.htm'").c_str()), 0);
  }
}

TEST_F(HostileInput, DeepNestingStaysFlat) {
  std::string deep;
  // The first tag opens the section and the other 99999 are refused inside it. With the three that
  // follow, the log holds 100002 out-of-context messages.
  for (int i = 0; i < 100000; ++i) deep += "<cor:coregs>";
  EXPECT_EQ(load(body(deep + "\r\n<cor:periodOfReport>P</cor:periodOfReport>")), 0);
  // Each inner section, then what follows them inside the outer one: the
  // element, its end and the root's end; the data ends inside it.
  EXPECT_EQ(count_containing(logged, "out of context"), 99999 + 3);
  EXPECT_EQ(count_containing(logged, "premature end of file"), 1);
  std::string unknown;
  for (int i = 0; i < 100000; ++i) unknown += "<x>";
  // None of the unknown tags is closed, yet the end of the filer must still be recognised, or the
  // period after it would not reach the model.
  EXPECT_EQ(load(body("<cor:filer>" + unknown + "</cor:filer><cor:periodOfReport>P</cor:periodOfReport>")), 0);
  EXPECT_STREQ(model.dPeriod, "P");
}

TEST_F(HostileInput, OneVeryLongBase64Line) {
  std::string bytes(3 * 1024 * 1024, '\0');
  // A fixed formula gives varied but repeatable bytes: for i = 1 the shift leaves 324027, whose
  // low eight bits are 187.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 2654435761u) >> 13);
  // Base64 turns 3 bytes into 4 characters, so 3145728 bytes need 4194304; the 8 extra leave room
  // for the terminator.
  std::string text(bytes.size() / 3 * 4 + 8, '\0');
  encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(bytes.data()), text.data(), int(bytes.size()), 0);
  // The spare zero bytes are cut off, as they would otherwise end up inside the document's
  // contents.
  text.resize(std::strlen(text.c_str()));
  EXPECT_EQ(load(body("<cor:documents><com:document><com:conformedName>big.txt</com:conformedName><com:contents>" +
                      text + "</com:contents></com:document></cor:documents>")),
            0);
  EXPECT_TRUE(logged.empty()) << joined(logged);
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
  EXPECT_TRUE(read_file(folder + "/big.txt") == bytes);
}

TEST_F(HostileInput, BadReferencesAndHugeNumbers) {
  EXPECT_EQ(load(body("<cor:description>a&#99999999999;b&#x;c&#;d&bogus;e&#0;f&#x41;</cor:description>"
                      "<cor:documents><com:document><com:conformedName>n.htm</com:conformedName>"
                      "<!-- Field: Pseudo-Tag; ID: File Size; Data: 99999999999999999999 -->"
                      "<!-- Field: Pseudo-Tag; ID: File Time; Data: x -->"
                      "<com:contents>QQ==</com:contents></com:document></cor:documents>")),
            0);
  // Each unusable reference becomes one '?', whether too large, empty, unknown or zero, while the
  // valid &#x41; is 65, the letter A. Five bad references in one string still log a single
  // message.
  EXPECT_STREQ(model.sDescription, "a?b?c?d?e?fA");
  EXPECT_EQ(count_containing(logged, "character entity error in string"), 1) << joined(logged);
  // The oversized file size and the unreadable time do not keep the document from being written
  // with its contents intact.
  EXPECT_EQ(read_file(folder + "/n.htm"), "A");
}

}  // namespace
