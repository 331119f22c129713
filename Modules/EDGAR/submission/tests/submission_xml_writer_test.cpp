// The submission XML's building blocks over a small forms library: the
// field filter and its three exceptions, empty elements, escaping,
// comment-coded values, embedded attachments and the common sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/output_stream.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/user_interface.h"

namespace {

// The writers turn this token into the prefix "cor", and the whole-document test gets its URI from
// the DTD. A name space of 0 writes the section's own elements with no prefix.
constexpr uint32_t NS_COR = 0x6000000Bu;

// Reads the bytes unchanged, so that the carriage returns in the expected texts can be compared. A
// file that cannot be opened gives an empty string.
std::string read_written(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds a model already set to the 10-K form and a stream to a file of its own. Tests further
// down, in the reopened namespaces, use the same fixture and so the same form and filter.
class SubmissionXmlWriter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // 10-K carries two flags, shows the contact and hides the return-copy
    // flag; it carries no document type, live flag or submission type.
    const std::string forms =
        "v\nskip\n"
        "[10-K]\nTemplate=CoReg\nDescription=Annual\n"
        "bConfirmCopy=R\nbDelayAmend=O\nbRetCopy=H\nsConName=O\noFiler_sCIK=R\noFiler_sCCC=R\n"
        "bEmerging=O\nfSRO=O\noFiler_fFormType=O\noFiler_bDuty=H\n"
        "[S-1]\nTemplate=CoReg_Fee\nDescription=Registration\n";
    // Loaded before any test runs, because SetUp selects the 10-K by name and needs the library
    // for that.
    qvxedgar_man::instance().load_forms_text(forms.data(), static_cast<int>(forms.size()));
  }
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }

  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    path = ::testing::TempDir() + "sxml_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml";
    // The selected form decides which elements the filter lets through. A test for fields the 10-K
    // does not carry has to set write_all.
    ASSERT_EQ(model.set_form_name("10-K"), 0);
    start();
  }
  void TearDown() override { platform::ui_set_quiet(false); }

  // Stream and save data are replaced as a pair, since the save data only borrows the stream. The
  // fixture sets just the prefix and the indent; context and filter switch are left to the tests.
  void start() {
    stream = std::make_unique<oStream>();
    stream->set_flags(int(OS_BINARY));
    ASSERT_GE(stream->give_file(path.c_str(), 1), 0);
    save = std::make_unique<qvxedgar_save_data_s>();
    save->stream = stream.get();
    save->name_space = NS_COR;
    save->indent = 2;
  }
  // What was written since start().
  std::string written() {
    // Closing first brings the last bytes into the file before it is read.
    stream->close();
    std::string text = read_written(path);
    // From here the save data is new, with the prefix "cor" and indent 2. Anything a test set on
    // the old one is gone, so values needed afterwards have to be read before calling written().
    start();
    return text;
  }

  qvxedgar model;
  std::string path;
  std::unique_ptr<oStream> stream;
  // Comes after the stream so that it is destroyed first and never holds a pointer to a dead
  // stream.
  std::unique_ptr<qvxedgar_save_data_s> save;
};

TEST_F(SubmissionXmlWriter, FlagsFollowTheFieldFilter) {
  model.bConfirmCopy = 1;
  // A carried flag of 0 is written as false; only a field the form lacks leaves the element out.
  model.bDelayAmend = 0;
  model.bRetCopy = 7;  // anything but 1 is false
  // The expected text includes the return-copy flag, although the form marks it H: a hidden field
  // counts as carried.
  ASSERT_EQ(model.sf_flags_data(save.get()), 0);
  EXPECT_EQ(written(),
            "  <cor:flags>\r\n"
            "    <com:confirmingCopyFlag>true</com:confirmingCopyFlag>\r\n"
            "    <com:delayingAmendmentFlag>false</com:delayingAmendmentFlag>\r\n"
            "    <com:returnCopyFlag>false</com:returnCopyFlag>\r\n"
            "  </cor:flags>\r\n");
  // With the filter off (Section 16) every flag is there.
  save->write_all = 1;
  // With no name space the section's own tag loses its prefix, while the flags inside keep "com".
  save->name_space = 0;
  ASSERT_EQ(model.sf_flags_data(save.get()), 0);
  const std::string all = written();
  EXPECT_NE(all.find("<com:overrideInternetFlag>false</com:overrideInternetFlag>"), std::string::npos);
  EXPECT_NE(all.find("<com:serialFlag>"), std::string::npos);
  EXPECT_EQ(all.find("  <flags>\r\n"), 0u);
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

// The same value goes through different tokens, so a missing line can only come from the filter.
// The first three are written although the form does not carry them.
TEST_F(SubmissionXmlWriter, ElementsTheFilterNeverDrops) {
  struct Case {
    uint32_t token;
    uint32_t context;
    std::string line;
  };
  const Case cases[] = {
      {elo_tag::liveTestFlag, 0, "  <cor:liveTestFlag>LIVE</cor:liveTestFlag>\r\n"},
      {elo_tag::submissionType, 0, "  <cor:submissionType>LIVE</cor:submissionType>\r\n"},
      {elo_tag::conformedDocumentType, elo_tag::documents,
       "  <cor:conformedDocumentType>LIVE</cor:conformedDocumentType>\r\n"},
      // Carried by the form: written; not carried: left out.
      {elo_tag::filerId, elo_tag::filer, "  <cor:filerId>LIVE</cor:filerId>\r\n"},
      {elo_tag::serialFlag, 0, ""},
      {elo_tag::overrideInternetFlag, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The context decides which field a token stands for: filerId under filer is matched with the
    // form's oFiler_sCIK.
    save->context = c.context;
    // The result is 0 for dropped elements too; leaving one out is no error.
    EXPECT_EQ(model.sf_data_element(save.get(), c.token, "LIVE"), 0);
    EXPECT_EQ(written(), c.line);
  }
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

TEST_F(SubmissionXmlWriter, ValuesAreEscapedAsCharacterData) {
  struct Case {
    std::string value;
    std::string line;
  };
  // Bytes above 127 become references to their own value, so 0xE9 gives &#233;. Quotes stay as
  // they are, since they need no escape outside attributes, and byte 127 passes unchanged.
  const Case cases[] = {
      {"", "  <com:filerId />\r\n"},
      {"caf\xe9", "  <com:filerId>caf&#233;</com:filerId>\r\n"},
      {"a\tb", "  <com:filerId>a&#9;b</com:filerId>\r\n"},
      {"a\r\nb", "  <com:filerId>a&#13;&#10;b</com:filerId>\r\n"},
      {"<&>\"'", "  <com:filerId>&lt;&amp;&gt;\"'</com:filerId>\r\n"},
      // Controls XML cannot reference become a referenced question mark.
      {"\x01\x1f\x7f\x80\xff", "  <com:filerId>&#63;&#63;\x7f&#128;&#255;</com:filerId>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    save->name_space = elo_ns::com;
    // The 10-K carries the filer's CIK, so the filter does not interfere here and even an empty
    // value gets its element.
    save->context = elo_tag::filer;
    EXPECT_EQ(model.sf_data_element(save.get(), elo_tag::filerId, c.value.c_str()), 0);
    EXPECT_EQ(written(), c.line);
  }
}

TEST_F(SubmissionXmlWriter, CommentCodedValues) {
  // The hyphen becomes %2D and the semicolon %3B, so the text can neither end the comment nor be
  // taken for the separator between its parts.
  EXPECT_EQ(qvxedgar::sf_comment_field(save.get(), "Name", "A-B;C"), 0);
  EXPECT_EQ(written(), "  <!-- Field: Pseudo-Tag; ID: Name; Data: A%2DB%3BC -->\r\n");
  // A byte above 126 is coded with two digits, 0xE9 as %E9, and the percent sign itself as %25,
  // which keeps the coding reversible.
  EXPECT_EQ(qvxedgar::sf_comment_field(save.get(), "Full Name", "caf\xe9 <x> 100%"), 0);
  EXPECT_EQ(written(), "  <!-- Field: Pseudo-Tag; ID: Full Name; Data: caf%E9 %3Cx%3E 100%25 -->\r\n");
  // A value the line cannot hold ends the save instead of being cut.
  EXPECT_EQ(qvxedgar::sf_comment_field(save.get(), "Name", std::string(4060, 'x').c_str()), ERROR_OVERFLOW);
  // The length is found to be too great before anything is written, so no partial line is left in
  // the file.
  EXPECT_EQ(written(), "");
  // The one box comes from the overflow; the two values that fit raised none.
  EXPECT_EQ(platform::ui_box_count(), 1u);
}

TEST_F(SubmissionXmlWriter, SectionsAndTheirEmptyForms) {
  // An SRO list that starts with -1 still gives the section's two lines.
  ASSERT_EQ(model.sf_sros_data(save.get()), 0);
  EXPECT_EQ(written(), "  <cor:sros>\r\n  </cor:sros>\r\n");
  // Codes up to the first -1, as their texts.
  model.fSRO[0] = 1;
  // Code 0 is an ordinary entry. Only -1 ends the list, so a test for zero would stop too early.
  model.fSRO[1] = 0;
  model.fSRO[2] = -1;
  // Lies behind the end mark and must not appear in the output.
  model.fSRO[3] = 2;
  ASSERT_EQ(model.sf_sros_data(save.get()), 0);
  const std::string sros = written();
  EXPECT_EQ(sros.find("  <cor:sros>\r\n    <com:sroId>"), 0u) << sros;
  // Four line ends are the start tag, the codes 1 and 0, and the end tag. A fifth would mean that
  // the entry after -1 was written.
  EXPECT_EQ(std::count(sros.begin(), sros.end(), '\n'), 4) << sros;
  EXPECT_EQ(platform::ui_box_count(), 0u);
  // Items and notifications are left out while empty.
  ASSERT_EQ(model.sf_items_data(save.get()), 0);
  ASSERT_EQ(model.sf_items2_data(save.get()), 0);
  ASSERT_EQ(model.sf_notifications_data(save.get()), 0);
  ASSERT_EQ(model.sf_coreg_data(save.get()), 0);
  // The four calls share one stream, so this single check shows that none of them wrote anything.
  EXPECT_EQ(written(), "");
}

TEST_F(SubmissionXmlWriter, NotificationAddressesOfBothFamilies) {
  // Left out while the list is empty, in either form. The filter is off
  // here: the fixture's 10-K does not carry the e-mail list.
  save->write_all = 1;
  save->name_space = 0;
  ASSERT_EQ(model.sf_notifications_data_16(save.get()), 0);
  EXPECT_EQ(written(), "");
  model.Emails.push_back({"a@example.com"});
  // The ampersand shows that addresses are escaped like other values: it is written as &amp;.
  model.Emails.push_back({"b&c@example.com"});
  struct Case {
    const char* family;
    // Both writers have the same signature, so one loop can run them over the same list through a
    // member pointer.
    int (qvxedgar::*write)(qvxedgar_save_data_s*) const;
    uint32_t name_space;
    int write_all;
    std::string text;
  };
  const Case cases[] = {
      {"ordinary", &qvxedgar::sf_notifications_data, NS_COR, 1,
       "  <cor:notifications>\r\n"
       "    <com:internetNotificationAddress>a@example.com</com:internetNotificationAddress>\r\n"
       "    <com:internetNotificationAddress>b&amp;c@example.com</com:internetNotificationAddress>\r\n"
       "  </cor:notifications>\r\n"},
      // Section 16 has no prefix and its own element names, in list order.
      {"Section 16", &qvxedgar::sf_notifications_data_16, 0, 1,
       "  <notificationAddresses>\r\n"
       "    <notificationEmailAddress>a@example.com</notificationEmailAddress>\r\n"
       "    <notificationEmailAddress>b&amp;c@example.com</notificationEmailAddress>\r\n"
       "  </notificationAddresses>\r\n"},
  };
  for (const Case& c : cases) {
    save->name_space = c.name_space;
    save->write_all = c.write_all;
    ASSERT_EQ((model.*c.write)(save.get()), 0) << c.family;
    // Has to come before written(), which replaces the save data. The writer uses "com" for the
    // addresses inside and must put the caller's name space back for the next section.
    EXPECT_EQ(save->name_space, c.name_space) << c.family;
    EXPECT_EQ(written(), c.text) << c.family;
  }
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

TEST_F(SubmissionXmlWriter, InvestmentCompanyBlocks) {
  // fInvComp 4 is the N-4 type; the filter is off, as the 10-K of the
  // fixture carries neither field.
  save->write_all = 1;
  using F = qvxedgar;
  struct Case {
    // Selects one of four layouts for the same two model values, the company type and the flag.
    qvxedgar::inv_company_form form;
    int type;
    int flag;
    std::string text;
  };
  // The file carries the type's short text.
  const std::string t = "N-4";
  // Type -1 means no type is chosen, and then only the subject layout writes anything, provided
  // the flag is 1. In the structured layout the flag also changes the inner element: type 4
  // without it gives investCompany, with it investmentCompany holding two elements.
  const Case cases[] = {
      {F::INV_COMPANY_TEXT, 4, 0, "  <cor:invCompany>" + t + "</cor:invCompany>\r\n"},
      {F::INV_COMPANY_STRUCTURED, -1, 1, ""},
      {F::INV_COMPANY_STRUCTURED, 4, 0,
       "  <cor:invCompany>\r\n    <cor:investCompany>" + t + "</cor:investCompany>\r\n  </cor:invCompany>\r\n"},
      {F::INV_COMPANY_STRUCTURED, 4, 1,
       "  <cor:invCompany>\r\n    <cor:investmentCompany>\r\n"
       "      <com:isImCompany>true</com:isImCompany>\r\n"
       "      <com:invCompanyType>" + t + "</com:invCompanyType>\r\n"
       "    </cor:investmentCompany>\r\n  </cor:invCompany>\r\n"},
      {F::INV_COMPANY_FLAGGED, -1, 1, ""},
      // The flag only when it is 1.
      {F::INV_COMPANY_FLAGGED, 4, 0,
       "  <cor:invCompany>\r\n    <com:invCompanyType>" + t + "</com:invCompanyType>\r\n  </cor:invCompany>\r\n"},
      {F::INV_COMPANY_FLAGGED, 4, 1,
       "  <cor:invCompany>\r\n    <com:isImCompany>true</com:isImCompany>\r\n"
       "    <com:invCompanyType>" + t + "</com:invCompanyType>\r\n  </cor:invCompany>\r\n"},
      {F::INV_COMPANY_SUBJECT, -1, 0, ""},
      // Code 9 ("Not an Investment Company") has no text here.
      {F::INV_COMPANY_TEXT, 9, 0, "  <cor:invCompany />\r\n"},
      {F::INV_COMPANY_TEXT, 10, 0, "  <cor:invCompany>OTHER</cor:invCompany>\r\n"},
      // The flag alone opens the subject's block, with an empty type.
      {F::INV_COMPANY_SUBJECT, -1, 1,
       "  <cor:filerInvCompany>\r\n    <com:isImCompany>true</com:isImCompany>\r\n"
       "    <com:invCompanyType />\r\n  </cor:filerInvCompany>\r\n"},
      {F::INV_COMPANY_SUBJECT, 4, 0,
       "  <cor:filerInvCompany>\r\n    <com:invCompanyType>" + t +
           "</com:invCompanyType>\r\n  </cor:filerInvCompany>\r\n"},
  };
  for (const Case& c : cases) {
    model.fInvComp = c.type;
    model.bInvComp = c.flag;
    // Needed in every round, because written() at the end of the previous one has replaced the
    // save data.
    save->write_all = 1;
    ASSERT_EQ(model.sf_inv_company_data(save.get(), c.form), 0) << int(c.form) << " " << c.type << " " << c.flag;
    // Checked while the old save data still exists: the layouts with "com" elements inside must
    // restore the outer name space.
    EXPECT_EQ(save->name_space, NS_COR);
    EXPECT_EQ(written(), c.text) << int(c.form) << " " << c.type << " " << c.flag;
  }
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

// Covers the order of the elements inside a filer block and the two comment lines that close it.
TEST_F(SubmissionXmlWriter, FilerBlock) {
  // Fields not set below keep what new_filer gives them. The form type is one of these, and the
  // block shows the model's form, 10-K.
  qvxedgar_filer_s filer = qvxedgar::new_filer();
  std::strcpy(filer.sCIK, "0000021076");
  std::strcpy(filer.sCCC, "x1y2z3#4");
  std::strcpy(filer.sName, "THE CLOROX CO /DE/");
  filer.bEmerging = 1;
  filer.bDuty = 1;
  // Without this context the filter would not match the elements with the form's oFiler_ fields.
  save->context = elo_tag::filer;
  // The name and SIC lines appear although the form lists neither field, and the SIC line even
  // with no data. The duty flag is written although its field is hidden.
  ASSERT_EQ(model.sf_filer_data(save.get(), filer, -1, 0, 1), 0);
  EXPECT_EQ(written(),
            "  <cor:filer>\r\n"
            "    <cor:filerId>0000021076</cor:filerId>\r\n"
            "    <cor:filerCcc>x1y2z3#4</cor:filerCcc>\r\n"
            "    <cor:filerFormType>10-K</cor:filerFormType>\r\n"
            "    <cor:emergingGrowthCompanyFlag>true</cor:emergingGrowthCompanyFlag>\r\n"
            "    <cor:dutyToFileReportsRemains>true</cor:dutyToFileReportsRemains>\r\n"
            "    <!-- Field: Pseudo-Tag; ID: Name; Data: THE CLOROX CO /DE/ -->\r\n"
            "    <!-- Field: Pseudo-Tag; ID: SIC; Data:  -->\r\n"
            "  </cor:filer>\r\n");
}

// Compares line lengths rather than the text itself; the whole-document test further down decodes
// an attachment and compares its bytes.
TEST_F(SubmissionXmlWriter, AttachmentsAsBase64Lines) {
  struct Case {
    size_t size;
    std::vector<size_t> lines;  // characters per Base64 line
  };
  // A line takes 45 bytes and gives 60 characters. So 46 bytes give a full line and one of 4
  // characters, and 4095 bytes give exactly 91 full lines. The last row's list is empty because
  // 4096 is checked separately below.
  const Case cases[] = {{0, {}}, {45, {60}}, {46, {60, 4}}, {4095, std::vector<size_t>(91, 60)}, {4096, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes;
    // The step of 7 runs through all 256 byte values in the larger files, zero and line ends among
    // them, so the encoder cannot treat its input as text.
    for (size_t i = 0; i < c.size; ++i) bytes += char(i * 7 + 3);
    const std::string attachment = path + ".bin";
    std::ofstream(attachment, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    HANDLE file = file::open(attachment.c_str(), file::FO_READ);
    // The encoder adds to this counter, so it starts at 0 for the check after the write.
    save->bytes_done = 0;
    save->bytes_total = 1;  // a project whose attachments total 0 bytes
    // (the documents section's content element; any element shows the form)
    ASSERT_EQ(qvxedgar::sf_encode_document(save.get(), elo_tag::description, file), 0);
    file::close(file);
    // Copied now, because written() puts new save data in place of the one that holds the count.
    const uint64_t done = save->bytes_done;
    const std::string text = written();
    ASSERT_EQ(text.find("  <cor:description>\r\n"), 0u);
    EXPECT_EQ(save->indent, 2);
    std::vector<size_t> lines;
    std::string decoded_input;
    // Skips the line with the start tag, so the loop begins at the first Base64 line or, for an
    // empty file, at the end tag.
    size_t at = text.find("\r\n") + 2;
    // Base64 lines are indented by four spaces and the end tag by two, so the comparison fails at
    // the end tag and leaves the position there for the next check.
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos && text.compare(at, 4, "    ") == 0;
         at = end + 2)
      lines.push_back(end - at - 4);
    EXPECT_EQ(text.substr(at), "  </cor:description>\r\n");
    // One byte more than 91 full lines: the 92nd line holds a single byte, which takes 4
    // characters.
    if (c.size == 4096) {
      EXPECT_EQ(lines.size(), 92u);
      EXPECT_EQ(lines.back(), 4u);
    } else {
      EXPECT_EQ(lines, c.lines);
    }
    // One byte left over gives two characters and two padding signs.
    if (c.size == 46) {
      EXPECT_NE(text.find("==\r\n"), std::string::npos);
    }
    // The progress count rises by 45 for each line, even a short one: 46 bytes make two lines and
    // count as 90.
    EXPECT_EQ(done, uint64_t(45 * lines.size()));
  }
}

TEST(SubmissionXmlNames, GhdBecomesHtm) {
  struct Case {
    const char* source;
    const char* adjusted;
  };
  // Only a final ".ghd" is replaced, in any case and even when it is the whole name. A longer
  // extension or a name without the dot stays unchanged, as do the folder and the rest of the
  // name.
  const Case cases[] = {
      {"/p/EX-99.GHD", "/p/EX-99.htm"}, {"a.ghd", "a.htm"},  {"a.Ghd", "a.htm"},
      {"a.ghdx", "a.ghdx"},             {"ghd", "ghd"},      {"a.htm", "a.htm"},
      {".ghd", ".htm"},                 {"", ""},
  };
  for (const Case& c : cases) {
    // The size is passed with the buffer. Old and new extension are equally long, so the result
    // needs no more room than the source.
    char target[64];
    EXPECT_EQ(qvxedgar::sf_get_adjusted_name(c.source, target, sizeof target), 0);
    EXPECT_STREQ(target, c.adjusted) << c.source;
  }
}

}  // namespace

namespace {

// A small whole document, checked by a real XML parser: lxml without
// recovery and xmllint, and the embedded attachment decoded by Python's
// base64 against the file.
TEST_F(SubmissionXmlWriter, WholeDocumentParsesWithLxmlAndXmllint) {
  // The check needs outside programs, so a machine without them skips the test instead of failing
  // it.
  if (std::system("/usr/bin/python3 -c 'import lxml.etree' 2>/dev/null") != 0 ||
      std::system("xmllint --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-lxml or xmllint missing";
  std::string bytes;
  // The step of 31 is odd, so these 1000 bytes include every byte value.
  for (int i = 0; i < 1000; ++i) bytes += char(i * 31 + 7);
  const std::string attachment = path + ".bin";
  std::ofstream(attachment, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  char cor[512], com[512], xsi[512];
  // The URIs come from the same DTD the writers use, and the root declares them. Without the
  // declarations a parser would reject the prefixes.
  elo_dtd::namespace_to_uri(NS_COR, cor);
  elo_dtd::namespace_to_uri(elo_ns::com, com);
  elo_dtd::namespace_to_uri(0x60000004u, xsi);
  save->indent = 0;
  // Written as ready text because it carries attributes. The indent is 0 for the root and goes
  // back to 2 for the sections inside it.
  const std::string root = std::string("<cor:edgarSubmission xmlns:cor=\"") + cor + "\" xmlns:com=\"" + com +
                           "\" xmlns:xsi=\"" + xsi + "\">";
  ASSERT_EQ(qvxedgar::sf_data_tag(save.get(), root.c_str(), SF_TAG_LINE_AFTER), 0);
  save->indent = 2;
  model.bConfirmCopy = 1;
  std::strcpy(model.oFiler.sCIK, "0000021076");
  // Holds characters that would break the document if written raw: a Latin-1 byte, an ampersand,
  // angle brackets and a hyphen. The name goes into a comment line, so it is coded there and not
  // escaped.
  std::strcpy(model.oFiler.sName, "Caf\xe9 & <Co> A-B;C");
  ASSERT_EQ(model.sf_data_element(save.get(), elo_tag::submissionType, "10-K"), 0);
  ASSERT_EQ(model.sf_flags_data(save.get()), 0);
  ASSERT_EQ(model.sf_sros_data(save.get()), 0);
  save->context = elo_tag::filer;
  ASSERT_EQ(model.sf_filer_data(save.get(), model.oFiler, -1, 0, 1), 0);
  // Leaves the filer context, as the attachment that follows is a child of the root.
  save->context = 0;
  HANDLE file = file::open(attachment.c_str(), file::FO_READ);
  ASSERT_EQ(qvxedgar::sf_encode_document(save.get(), elo_tag::description, file), 0);
  file::close(file);
  save->indent = 0;
  // The root's end tag is built from the token's end form and written by the overload that takes
  // the element from the save data.
  save->element.set_element(elo_tag::end_of(elo_tag::edgarSubmission), NS_COR);
  ASSERT_EQ(qvxedgar::sf_data_tag(save.get(), SF_TAG_LINE_AFTER), 0);
  // Closed directly and not through written(), which would start the same file again before the
  // parsers could read it.
  stream->close();
  // The script gets the document and the attachment as arguments. Joining the split text removes
  // the line ends and indents from the Base64 before it is decoded; code 3 means that the document
  // parsed but its content differs.
  const std::string check = "/usr/bin/python3 -c \"import base64, sys; from lxml import etree; "
                            "doc = etree.parse(sys.argv[1], etree.XMLParser(recover=False)); "
                            "ns = {'cor': '" + std::string(cor) + "'}; "
                            "text = doc.find('cor:description', ns).text; "
                            "sys.exit(0 if base64.b64decode(''.join(text.split())) == open(sys.argv[2], 'rb').read() "
                            "and doc.find('cor:filer/cor:filerId', ns).text == '0000021076' else 3)\" '" +
                            path + "' '" + attachment + "'";
  EXPECT_EQ(std::system(check.c_str()), 0) << read_written(path);
  // A second parser reads the same file; --noout keeps it from printing the document, so only its
  // exit code counts.
  EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

}  // namespace

namespace {

// The writers' element tokens are the vocabulary's own.
TEST(SubmissionXmlTokens, NameTheVocabularysElements) {
  // Every token the writers name, against the DTD they format through.
  const struct {
    // The macro makes this string and the token from the same word, so a row cannot pair a name
    // with another element's token.
    const char* name;
    uint32_t token;
  } rows[] = {
#define ELO_TAG(name, token) {#name, elo_tag::name},
#include "Modules/EDGAR/submission/elo_tags.inc"
#undef ELO_TAG
  };
  // Has to be changed whenever an entry is added to or removed from the tag list.
  EXPECT_EQ(std::size(rows), 227u);
  for (const auto& row : rows) {
    uint32_t token = 0;
    EXPECT_GE(qvxedgar::ldtd().element_to_token(row.name, &token), 0) << row.name;
    EXPECT_EQ(token, row.token) << row.name;
    // The same name with a leading slash must give the end tag's token, which the writers compute
    // with end_of instead of looking it up.
    EXPECT_GE(qvxedgar::ldtd().element_to_token((std::string("/") + row.name).c_str(), &token), 0) << row.name;
    EXPECT_EQ(token, elo_tag::end_of(row.token)) << row.name;
  }
}

}  // namespace

namespace {

TEST_F(SubmissionXmlWriter, FeeBlockAndItsRecords) {
  // The 10-K of the fixture carries no fee fields, so the filter has to be off. The line recurs
  // because each written() resets it.
  save->write_all = 1;
  // Nothing set: no block unless forced.
  ASSERT_EQ(model.sf_fee_data(save.get(), 0, 0), 0);
  EXPECT_EQ(written(), "");
  save->write_all = 1;
  // The second argument forces the block, here with no content, so only its start and end lines
  // are written.
  ASSERT_EQ(model.sf_fee_data(save.get(), 1, 0), 0);
  EXPECT_EQ(written(), "  <cor:submissionFee>\r\n  </cor:submissionFee>\r\n");

  std::strcpy(model.sPayorCIK, "0000021076");
  std::strcpy(model.sPayorCCC, "abc#1234");
  std::strcpy(model.sPayorName, "Payor A-B");
  std::strcpy(model.sFeeAmount, "1500.00");
  save->write_all = 1;
  // The third argument changes the block's own prefix from "cor" to "comf". The block is written
  // without being forced, since it now has values.
  ASSERT_EQ(model.sf_fee_data(save.get(), 0, 1), 0);
  EXPECT_EQ(written(),
            "  <comf:submissionFee>\r\n"
            "    <comf:feePayorInformation>\r\n"
            "      <comf:filerId>0000021076</comf:filerId>\r\n"
            "      <comf:filerCcc>abc#1234</comf:filerCcc>\r\n"
            "      <!-- Field: Pseudo-Tag; ID: Name; Data: Payor A%2DB -->\r\n"
            "    </comf:feePayorInformation>\r\n"
            "    <comf:feeAmount>1500.00</comf:feeAmount>\r\n"
            "  </comf:submissionFee>\r\n");

  qvxedgar_offer_s offer = qvxedgar::new_offer();
  std::strcpy(offer.sSecName, "Common Stock");
  std::strcpy(offer.sPrice, "1000000");
  save->write_all = 1;
  // The record is passed in, not taken from the model's list. Its unset fields give no elements.
  ASSERT_EQ(model.sf_fee_sub_offer_data(save.get(), offer), 0);
  EXPECT_EQ(written(),
            "  <cor:submissionOffering>\r\n"
            "    <comf:feeOfferingSecurityName>Common Stock</comf:feeOfferingSecurityName>\r\n"
            "    <comf:feeOfferingAggregatePrice>1000000</comf:feeOfferingAggregatePrice>\r\n"
            "  </cor:submissionOffering>\r\n");

  qvxedgar_shares_s shares{};
  std::strcpy(shares.sSalesProceeds, "10");
  std::strcpy(shares.sRedeemedValPri, "2");
  // The sales writer, unlike the offering one, reads its records from the model's list.
  model.Shares.push_back(shares);
  model.bSharesItemized = 0;
  save->write_all = 1;
  // Not all unset fields are treated alike: net value and fee amount are written as empty
  // elements, while the others are left out.
  ASSERT_EQ(model.sf_fee_sales(save.get()), 0);
  EXPECT_EQ(written(),
            "  <comf:submissionSalesShares>\r\n"
            "    <comf:salesSharesItemizeFlag>false</comf:salesSharesItemizeFlag>\r\n"
            "    <comf:salesSharesLastFilingFlag>false</comf:salesSharesLastFilingFlag>\r\n"
            "    <comf:salesSharesInformation>\r\n"
            "      <comf:salesSharesSalesProceeds>10</comf:salesSharesSalesProceeds>\r\n"
            "      <comf:salesSharesRedeemedValuePrior>2</comf:salesSharesRedeemedValuePrior>\r\n"
            "      <comf:salesSharesNetValue />\r\n"
            "      <comf:salesSharesFeeAmount />\r\n"
            "    </comf:salesSharesInformation>\r\n"
            "  </comf:submissionSalesShares>\r\n");
}

TEST_F(SubmissionXmlWriter, DepositorAssetClassesAndModules) {
  save->write_all = 1;
  // With nothing set, none of the three sections opens its container; the single check after them
  // covers all three.
  ASSERT_EQ(model.sf_depositor_data(save.get()), 0);
  ASSERT_EQ(model.sf_absasset_data(save.get()), 0);
  ASSERT_EQ(model.sf_modsegref_data(save.get()), 0);
  EXPECT_EQ(written(), "");
  // The file number alone opens the depositor block, and the missing id is then written as an
  // empty element.
  std::strcpy(model.sDepNum, "333-1");
  qvxedgar_mod_ref_s ref{};
  // The value 1 is written as "M" in modOrSegFlag.
  ref.bModule = 1;
  std::strcpy(ref.sName, "MOD1");
  std::strcpy(ref.sCIK, "0000000001");
  std::strcpy(ref.sType, "EX-99");
  // Goes out as a comment line with the ID "Name", while the short name becomes the nickName
  // element.
  std::strcpy(ref.sLongName, "Module one");
  model.Mods.push_back(ref);
  save->write_all = 1;
  ASSERT_EQ(model.sf_depositor_data(save.get()), 0);
  ASSERT_EQ(model.sf_modsegref_data(save.get()), 0);
  EXPECT_EQ(written(),
            "  <cor:depositor>\r\n"
            "    <com:depositorId />\r\n"
            "    <com:depositorFileNumber>333-1</com:depositorFileNumber>\r\n"
            "  </cor:depositor>\r\n"
            "  <cor:moduleSegments>\r\n"
            "    <com:moduleSegment>\r\n"
            "      <com:modOrSegFlag>M</com:modOrSegFlag>\r\n"
            "      <com:nickName>MOD1</com:nickName>\r\n"
            "      <com:cik>0000000001</com:cik>\r\n"
            "      <com:documentType>EX-99</com:documentType>\r\n"
            "      <!-- Field: Pseudo-Tag; ID: Name; Data: Module one -->\r\n"
            "    </com:moduleSegment>\r\n"
            "  </cor:moduleSegments>\r\n");
}

}  // namespace
