// The contact and documents sections over a small forms library and real
// attachment files in the test's folder: the four document shapes, the
// omitted-contents line of project files, the ".ghd" rule and the field
// filter under `documents`.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/output_stream.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/user_interface.h"

namespace {

using test_files::read_file;

// Each test gets its own model, folder and output stream. The forms library is shared by the whole
// suite through the manager's single instance.
class SubmissionXmlDocuments : public ::testing::Test {
 protected:
  // The two lines before the first section are not part of any form. After that, each field line
  // names a field the form carries, and the field filter goes by these lines.
  static void SetUpTestSuite() {
    // 10-D carries the related form; 8-K neither it nor the description;
    // MODULE the module fields.
    const std::string forms =
        "v\nskip\n"
        "[10-D]\nTemplate=CoReg\nDescription=Distribution\n"
        "sConName=O\nsConPhone=O\noDocs_sName=R\noDocs_sDesc=O\noDocs_fRel=O\n"
        "[8-K]\nTemplate=CoReg\nDescription=Current\nsConName=O\noDocs_sName=R\n"
        "[MODULE]\nTemplate=ModulesSegments\nDescription=Module\n"
        "oDocs_sName=R\noDocs_sDesc=O\noMods_sName=R\noMods_sModName=R\noMods_sCIK=O\noMods_sDesc=O\n"
        "[SDR]\nTemplate=SingleFiler\nDescription=SDR\noDocs_sName=R\noDocs_sDesc=O\noDocs_sCon=O\n";
    qvxedgar_man::instance().load_forms_text(forms.data(), static_cast<int>(forms.size()));
  }
  // The manager outlives this suite, so the forms are cleared here and do not stay loaded for
  // other suites in the same program.
  static void TearDownTestSuite() { qvxedgar_man::instance().clear_forms_library(); }

  void SetUp() override {
    platform::ui_set_quiet(true);
    // Boxes are counted even while the interface is quiet. Starting from zero makes the count at
    // the end of a test its own.
    platform::ui_reset_box_count();
    // The test's name is in the folder name, so the tests do not overwrite each other's
    // attachments or output.
    folder = ::testing::TempDir() + "sxdoc_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // With -p the command also succeeds when the folder is left from an earlier run; the quotes
    // keep a path with spaces in one piece.
    std::string make = "mkdir -p '" + folder + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    path = folder + "/out.xml";
    start();
  }
  void TearDown() override { platform::ui_set_quiet(false); }

  // Makes the stream and the save data anew together, because the save data holds a plain pointer
  // to the stream and a kept one would point at a destroyed object.
  void start() {
    stream = std::make_unique<oStream>();
    stream->set_flags(int(OS_BINARY));
    ASSERT_GE(stream->give_file(path.c_str(), 1), 0);
    save = std::make_unique<qvxedgar_save_data_s>();
    save->stream = stream.get();
    save->name_space = elo_ns::cor;
    save->indent = 2;
    // The filter looks fields up under this context, so a test of another section has to change it
    // first.
    save->context = elo_tag::documents;
  }
  // Returns what was written since the last start and begins again. The new save data loses the
  // file type, filter switch, prefix and context a test had set, so these must be set again before
  // the next write.
  std::string written() {
    // The close comes before the read, so that no bytes are still held in the stream.
    stream->close();
    std::string text = read_file(path);
    start();
    return text;
  }
  // An attachment file with its list entry.
  void attach(const char* name, const std::string& bytes, const char* type, const char* description,
              const char* related = nullptr, const char* confidential = nullptr) {
    const std::string full = folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // writer opens it.
    std::ofstream(full, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    pfl_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.path = const_cast<char*>(full.c_str());
    entry.size = int32_t(bytes.size());
    // The expected "File Time" shows the low half as a signed number: 0xFFFFFFFE gives -2,
    // followed by the high half 30000000.
    entry.modified = {0xFFFFFFFEu, 30000000u};
    entry.handle = INVALID_HANDLE_VALUE;
    entry.document_type = const_cast<char*>(type);
    entry.description = const_cast<char*>(description);
    // One list field serves two forms: 10-D writes it as the related form type, MODULE as the
    // module's nickname.
    entry.comment = const_cast<char*>(related);
    // This field also has two uses: MODULE writes it as the master segment's CIK, and the
    // confidential section turns it into true or false.
    entry.edit_status = const_cast<char*>(confidential);
    // Position -1 appends, so documents are written in the order of the attach calls.
    ASSERT_GE(model.file_list.insert_entry(&entry, -1), 0);
  }

  qvxedgar model;
  std::string folder, path;
  std::unique_ptr<oStream> stream;
  // Declared after the stream and therefore destroyed before it, so its pointer to the stream
  // stays valid as long as it exists.
  std::unique_ptr<qvxedgar_save_data_s> save;
};

// The block is left out when both values are empty; otherwise only the values that are set get an
// element.
TEST_F(SubmissionXmlDocuments, ContactOnlyWithANameOrPhone) {
  ASSERT_EQ(model.set_form_name("10-D"), 0);
  struct Case {
    const char* name;
    const char* phone;
    std::string text;
  };
  const Case cases[] = {
      {"", "", ""},
      {"A. Filer", "", "  <cor:contact>\r\n    <com:name>A. Filer</com:name>\r\n  </cor:contact>\r\n"},
      {"", "212-555-1212",
       "  <cor:contact>\r\n    <com:phoneNumber>212-555-1212</com:phoneNumber>\r\n  </cor:contact>\r\n"},
      {"A", "1", "  <cor:contact>\r\n    <com:name>A</com:name>\r\n    <com:phoneNumber>1</com:phoneNumber>\r\n"
                 "  </cor:contact>\r\n"},
  };
  for (const Case& c : cases) {
    std::strcpy(model.sConName, c.name);
    std::strcpy(model.sConPhone, c.phone);
    // The fixture starts in the documents context, but the contact fields are not under it. This
    // is repeated in each round because written() replaces the save data.
    save->context = 0;
    EXPECT_EQ(model.sf_contact_data(save.get()), 0);
    EXPECT_EQ(written(), c.text) << c.name << "/" << c.phone;
  }
}

// A comment-coded line as the writer formats it.
std::string comment(int indent, const std::string& id, const std::string& data) {
  // Builds the expected line independently of the writer. For example, "EX-99.GHD" becomes
  // "EX%2D99.GHD".
  std::string coded;
  for (unsigned char c : data) {
    // A hyphen must be coded because XML forbids two in a row inside a comment, and the percent
    // sign because it starts a code itself.
    if (c == '%' || c == '-' || c == ';' || c == '<' || c == '>' || c < 32 || c > 126) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      coded += hex;
    } else {
      coded += char(c);
    }
  }
  return std::string(size_t(indent), ' ') + "<!-- Field: Pseudo-Tag; ID: " + id + "; Data: " + coded + " -->\r\n";
}

TEST_F(SubmissionXmlDocuments, OrdinaryDocumentsWithContentsOrTheOmittedLine) {
  // The upper-case extension shows that the rule ignores case. Only the conformed name changes to
  // ".htm"; the comment lines keep the name as it is on disk.
  attach("EX-99.GHD", "abc", "EX-99", "Press release", "10-D");
  // An empty file with an empty description: it gets no description element, and its contents
  // element has a start and an end line with nothing between.
  attach("main.htm", "", "10-D", "");
  // The forms text lists no field for the document type, yet the element is expected with both
  // forms, as the filter does not drop it under documents.
  const std::string head =
      "  <cor:documents>\r\n"
      "    <com:document>\r\n"
      "      <com:conformedName>EX-99.htm</com:conformedName>\r\n"
      "      <com:conformedDocumentType>EX-99</com:conformedDocumentType>\r\n";
  const std::string first_comments = comment(6, "Full Name", folder + "/EX-99.GHD") +
                                     comment(6, "Relative Path", "EX-99.GHD") + comment(6, "File Size", "3") +
                                     comment(6, "File Time", "-2 30000000");
  const std::string second =
      "    <com:document>\r\n"
      "      <com:conformedName>main.htm</com:conformedName>\r\n"
      "      <com:conformedDocumentType>10-D</com:conformedDocumentType>\r\n";
  struct Case {
    const char* form;
    int file_type;
    std::string text;
  };
  const Case cases[] = {
      // 10-D: the related form; the submission embeds the contents.
      {"10-D", EDGAR_FT_XML,
       head + "      <com:relatedFormType>10-D</com:relatedFormType>\r\n"
              "      <com:description>Press release</com:description>\r\n" +
           first_comments + "      <com:contents>\r\n        YWJj\r\n      </com:contents>\r\n    </com:document>\r\n" +
           second + comment(6, "Full Name", folder + "/main.htm") + comment(6, "Relative Path", "main.htm") +
           comment(6, "File Size", "0") + comment(6, "File Time", "-2 30000000") +
           "      <com:contents>\r\n      </com:contents>\r\n    </com:document>\r\n  </cor:documents>\r\n"},
      // A project file: the omitted line in place of comments and contents;
      // 8-K carries no description and no related form.
      {"8-K", EDGAR_FT_PROJECT,
       head + "\t\t<!-- FILE CONTENTS OMITTED -->\r\n    </com:document>\r\n" + second +
           "\t\t<!-- FILE CONTENTS OMITTED -->\r\n    </com:document>\r\n  </cor:documents>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ASSERT_EQ(model.set_form_name(c.form), 0);
    save->file_type = c.file_type;
    // The second argument 0 asks for the ordinary document shape; the next test passes 1 for the
    // module shape.
    ASSERT_EQ(model.sf_documents_data(save.get(), 0), 0);
    EXPECT_EQ(written(), c.text);
  }
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

// The same three attachments go through three writers, which read the list's fields in different
// ways and use different containers and element names.
TEST_F(SubmissionXmlDocuments, ModuleConfidentialAndSection16Shapes) {
  attach("seg.ghd", "xyz", "EX-99", "Segment", "MYMOD", "0000123456");
  attach("b.txt", "", "EX-99", "", "", "No");
  attach("c.txt", "", "EX-99", "", "", "Yes");
  save->file_type = EDGAR_FT_PROJECT;
  const std::string omitted = "\t\t<!-- FILE CONTENTS OMITTED -->\r\n";

  ASSERT_EQ(model.set_form_name("MODULE"), 0);
  ASSERT_EQ(model.sf_documents_data(save.get(), 1), 0);
  const std::string modules = written();
  // Compares only up to the first document's end tag, which leaves the other two documents to the
  // searches below.
  EXPECT_EQ(modules.substr(0, modules.find("    </mod:document>")),
            "  <cor:documents>\r\n    <mod:document>\r\n"
            "      <mod:nickName>MYMOD</mod:nickName>\r\n"
            "      <mod:conformedName>seg.htm</mod:conformedName>\r\n"
            "      <mod:conformedDocumentType>EX-99</mod:conformedDocumentType>\r\n"
            "      <mod:masterSegCik>0000123456</mod:masterSegCik>\r\n"
            "      <mod:description>Segment</mod:description>\r\n" + omitted);
  // An empty module name is still written; "No" is no CIK to leave out.
  EXPECT_NE(modules.find("      <mod:nickName />\r\n      <mod:conformedName>b.txt"), std::string::npos);

  ASSERT_EQ(model.set_form_name("SDR"), 0);
  // Set again because written() has replaced the save data since the module section.
  save->file_type = EDGAR_FT_PROJECT;
  ASSERT_EQ(model.sf_documents_data_conf(save.get()), 0);
  const std::string confidential = written();
  // Position 0 means that the section begins with this text, not merely that it contains it.
  EXPECT_EQ(confidential.find("  <cor:documentsConfidential>\r\n    <com:document>\r\n"), 0u);
  struct Line {
    const char* text;
    bool present;
  };
  const Line lines[] = {
      // "0000123456" begins with no "N": true; "No" false; "Yes" true.
      {"      <com:conformedName>seg.htm</com:conformedName>\r\n", true},
      {omitted.c_str(), true},
      {"      <com:confidentiality>true</com:confidentiality>\r\n    </com:document>\r\n    <com:document>\r\n"
       "      <com:conformedName>b.txt",
       true},
      {"\r\n      <com:confidentiality>false</com:confidentiality>\r\n    </com:document>\r\n    <com:document>\r\n"
       "      <com:conformedName>c.txt",
       true},
      {"true</com:confidentiality>\r\n    </com:document>\r\n  </cor:documentsConfidential>\r\n", true},
  };
  for (const Line& line : lines) EXPECT_EQ(confidential.find(line.text) != std::string::npos, line.present) << line.text;

  // Section 16: no container, no ".ghd" rule, no filter, no prefix.
  save->name_space = 0;
  // The form is still SDR, so the filter has to be off for the Section 16 elements to be written.
  save->write_all = 1;
  save->file_type = EDGAR_FT_XML;
  ASSERT_EQ(model.sf_documents_data_16(save.get()), 0);
  const std::string section16 = written();
  // Cut at the first comment line, since those lines hold the full path, which depends on the
  // machine.
  EXPECT_EQ(section16.substr(0, section16.find("    <!--")),
            "  <edgarDocument>\r\n"
            "    <documentName>seg.ghd</documentName>\r\n"
            "    <documentType>EX-99</documentType>\r\n"
            "    <documentDescription>Segment</documentDescription>\r\n");
  // "xyz" is "eHl6" in Base64. The second document has no description, so its type is followed
  // directly by the comment lines.
  EXPECT_NE(section16.find("    <documentMimeBlock>\r\n      eHl6\r\n    </documentMimeBlock>\r\n  </edgarDocument>\r\n"
                           "  <edgarDocument>\r\n    <documentName>b.txt</documentName>\r\n"
                           "    <documentType>EX-99</documentType>\r\n    <!--"),
            std::string::npos)
      << section16;
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

TEST_F(SubmissionXmlDocuments, AVanishedAttachmentEndsTheSection) {
  ASSERT_EQ(model.set_form_name("8-K"), 0);
  attach("gone.htm", "x", "8-K", "");
  // Only the file goes; its list entry stays, so the writer meets the missing file when it needs
  // the contents.
  std::remove((folder + "/gone.htm").c_str());
  // The failure comes back as a negative result, so the caller can tell it from a section that was
  // written.
  EXPECT_LT(model.sf_documents_data(save.get(), 0), 0);
}

}  // namespace
