// The EDGAR script group through a script host with the full table: the
// tables, the handle kinds and their descriptions, the names without a
// handler, surplus parameters, and the archive functions over a small
// Section 16 filing.
#include "Modules/EDGAR/shell/edgar_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Support/script/tests/group_names.h"
#include "Modules/EDGAR/access/ea_object.h"

namespace {

namespace fs = std::filesystem;

// The expected strings of ArchiveFunctions are read out of this text, so an edit here has to be
// carried into them. The owner block stands before the issuer, which lets the test tell Smith Jane
// from Workiva Inc. The second document has no description, and its file name climbs one folder
// up.
const char* const filing_text =
    "<SEC-DOCUMENT>0001209191-23-002222.txt : 20230110\n"
    "<SEC-HEADER>0001209191-23-002222.hdr.sgml : 20230110\n"
    "ACCESSION NUMBER:\t\t0001209191-23-002222\n"
    "CONFORMED SUBMISSION TYPE:\t4\n"
    "REPORTING-OWNER:\n\n\tOWNER DATA:\n\t\tCOMPANY CONFORMED NAME:\t\t\tSmith Jane\n"
    "\t\tCENTRAL INDEX KEY:\t\t\t0001700001\n"
    "\tBUSINESS ADDRESS:\n\t\tSTREET 1:\t\t1 OWNER ROAD\n\t\tPHONE:\t\t\t515-555-0001\n"
    "ISSUER:\n\n\tCOMPANY DATA:\n\t\tCOMPANY CONFORMED NAME:\t\t\tWorkiva Inc\n"
    "\t\tCENTRAL INDEX KEY:\t\t\t0001445305\n"
    "\tFILING VALUES:\n\t\tFORM TYPE:\t\t4\n"
    "</SEC-HEADER>\n"
    "<DOCUMENT>\n<TYPE>4\n<SEQUENCE>1\n<FILENAME>form4.xml\n<DESCRIPTION>FORM 4\n<TEXT>\n<XML>\n"
    "<?xml version=\"1.0\"?>\n<ownershipDocument/>\n</XML>\n</TEXT>\n</DOCUMENT>\n"
    "<DOCUMENT>\n<TYPE>EX-24\n<SEQUENCE>2\n<FILENAME>../escape.txt\n<TEXT>\npower of attorney\n</TEXT>\n"
    "</DOCUMENT>\n"
    "</SEC-DOCUMENT>\n";

// The script names are read once, by the first script the process runs:
// the group registers before any test of this program runs one.
const int edgar_group_registered = qvxedgar_script::script_register();

// Each test gets its own folder holding a filing, a text file that is no filing, and an empty
// "out" folder for extracted documents. The run method turns a few script statements into a whole
// program and returns what it printed, so most tests here compare printed text.
class edgar_script_test : public testing::Test {
 protected:
  // The namespace-scope initialiser above has already registered the group, so this is a repeat
  // call in the same process and registration has to tolerate it.
  static void SetUpTestSuite() { qvxedgar_script::script_register(); }
  void SetUp() override {
    // A folder of this process and test: CTest runs the tests side by side.
    folder = fs::temp_directory_path() / ("edgar_script_test-" + std::to_string(getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that ended before TearDown may have left a folder of the
    // same name. Removing a path that does not exist is no error.
    fs::remove_all(folder);
    fs::create_directories(folder / "out");
    // Binary mode keeps the line ends as bare LF, which the check of the extracted file relies on.
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // script opens it.
    std::ofstream(folder / "form4.txt", std::ios::binary) << filing_text;
    std::ofstream(folder / "plain.txt", std::ios::binary) << "just some text\nand more\n";
  }
  void TearDown() override { fs::remove_all(folder); }
  // The body lands inside main, after a macro that makes the word folder a string literal; bodies
  // can therefore write folder + "/form4.txt". The path is pasted in unescaped, so it must hold no
  // character that such a literal treats specially.
  std::string run(const std::string& body) {
    return script_testing::run_script("#define folder \"" + folder.string() + "\"\nint main() {\n" + body +
                                      "\nreturn 0;\n}\n");
  }
  fs::path folder;
};

TEST_F(edgar_script_test, TablesCarryTheGroupsCodesInTheirOrder) {
  const gtm_s_entry_s* full = qvxedgar_script::function_table();
  // This has to stop the test on failure, because the loop and the look at row 79 below index the
  // table by this count.
  ASSERT_EQ(qvxedgar_script::function_count(), 79);
  std::set<std::string> names;
  for (int i = 0; i < 79; ++i) {
    // The upper 20 bits are the group's and the low 12 tell its functions apart: 0x61000150 masks
    // to 0x61000000.
    EXPECT_EQ(full[i].token & 0xFFFFF000u, 0x61000000u) << full[i].name;
    // Inserting a name that is already in the set yields false, so a duplicate row fails here
    // under its own name.
    EXPECT_TRUE(names.insert(full[i].name).second) << full[i].name;
  }
  // One row past the counted ones has an empty name, which marks the end for code that walks the
  // table without a count.
  EXPECT_STREQ(full[79].name, "");
  EXPECT_EQ(names.count("EDGARLookupCIK"), 1u);
  EXPECT_STREQ(full[9].name, "EDGARArchiveGetProperty");  // before GetOwner, as the group lists it
  EXPECT_STREQ(full[78].name, "EDGARNextDownloadUserAPIToken");
  EXPECT_EQ(full[78].token, 0x61000150u);
  // The console's table: 18 rows of the full one, in its order.
  const gtm_s_entry_s* console = qvxedgar_script::console_function_table();
  ASSERT_EQ(qvxedgar_script::console_function_count(), 18);
  // The position is not reset between console rows, so it moves forward through the full table. A
  // console row that is out of order or unknown there runs it up to 79 and fails the assertion
  // before full[at] is read.
  int at = 0;
  for (int i = 0; i < 18; ++i) {
    while (at < 79 && std::string(full[at].name) != console[i].name) ++at;
    ASSERT_LT(at, 79) << console[i].name;
    EXPECT_EQ(full[at].token, console[i].token);
  }
  EXPECT_STREQ(console[17].name, "EDGARLookupSeries");
}

TEST_F(edgar_script_test, HandleKindsAndTheirDescriptions) {
  const struct {
    int type;
    const char* full;
    const char* console;
  } cases[] = {
      {0x61000001, "EDGAR Archive Object", "EDGAR Archive Object"},
      {0x61000002, "EDGAR Message Object", ""},
      {0x61000003, "EDGAR System Object", ""},
      {0x61000004, "", ""},
  };
  for (const auto& c : cases) {
    // Both calls start from "junk", so an empty description has to be written by the function; one
    // that returned without touching the buffer would leave "junk" and fail.
    char text[64] = "junk";
    qvxedgar_script::script_get_object_description(nullptr, c.type, text);
    EXPECT_STREQ(text, c.full);
    std::strcpy(text, "junk");
    qvxedgar_script::script_console_object_description(nullptr, c.type, text);
    EXPECT_STREQ(text, c.console);
  }
  // An archive look-up finds only an archive of this script.
  script s;
  // Static storage outlives the script object declared above, so the registered address stays
  // valid until that object is gone.
  alignas(16) static char message[64];
  ASSERT_EQ(s.register_object(message, qvxedgar_script::EM_OBJECT, 0, 1), 0);
  // The script knows this pointer, but under the message kind, so the archive look-up must test
  // the kind as well as the address.
  EXPECT_EQ(qvxedgar_script::script_find_ea_object(&s, message), nullptr);
  EXPECT_EQ(qvxedgar_script::script_find_ea_object(&s, nullptr), nullptr);
  auto* archive = new ea_object;
  ASSERT_EQ(s.register_object(archive, qvxedgar_script::EA_OBJECT, 0, 0), 0);
  EXPECT_EQ(qvxedgar_script::script_find_ea_object(&s, archive), archive);
  // The archive is registered with s alone; a second script in the same process gets nothing for
  // the same pointer.
  script other;
  EXPECT_EQ(qvxedgar_script::script_find_ea_object(&other, archive), nullptr);
}

TEST_F(edgar_script_test, NamesWithoutAHandlerAnswerNothingAndSucceed) {
  // The calls pass three, none, one and two parameters of mixed types, and none of that stops the
  // script. The printed 0 shows that no last error was left either.
  const std::string out = run(
      "EDGARSystemSubmit(1, \"x\", 3);\n"
      "EDGARGetMailboxEntry();\n"
      "EDGARSetMailboxOptions(\"a\");\n"
      "EDGARUpdateLibraryEntry(1, 2);\n"
      "ConsolePrint(\"after %d\\n\", GetLastError());\n");
  EXPECT_EQ(out, "after 0\n");
}

TEST_F(edgar_script_test, ArchiveFunctions) {
  // SetLastError(0) between the failing reads makes each printed code belong to the call just
  // before it. The failed open of plain.txt sets h to 0, so the last line shows the answer for a
  // zero handle.
  const std::string out = run(
      "handle h;\nstring s, o[];\n"
      "h = EDGARArchiveOpen(folder + \"/form4.txt\");\n"
      "ConsolePrint(\"kind %d count %d\\n\", EDGARArchiveGetObjectType(h), EDGARArchiveGetFileCount(h));\n"
      "ConsolePrint(\"doc '%s' '%s' '%s' %d\\n\", EDGARArchiveGetDocName(h, 0), EDGARArchiveGetDocType(h, 0),"
      " EDGARArchiveGetDocDescription(h, 0), EDGARArchiveGetDocFileType(h, 0));\n"
      "ConsolePrint(\"form '%s' '%s'\\n\", EDGARArchiveGetProperty(h, \"FORM_TYPE\"), EDGARArchiveGetProperty(h, 15));\n"
      "ConsolePrint(\"name '%s'\\n\", EDGARArchiveGetProperty(h, \"registrant_name\"));\n"
      "s = EDGARArchiveGetProperty(h, 30);\n"
      "ConsolePrint(\"30 '%s' %08X\\n\", s, GetLastError());\n"
      "SetLastError(0);\n"
      "s = EDGARArchiveGetProperty(h, -2);\n"
      "ConsolePrint(\"-2 '%s' %08X\\n\", s, GetLastError());\n"
      "SetLastError(0);\n"
      "o = EDGARArchiveGetOwner(h, 0);\n"
      "ConsolePrint(\"owner 0 '%s' '%s' '%s'\\n\", o[\"OwnerName\"], o[\"OwnerCIK\"], o[\"BusinessPhone\"]);\n"
      "o = EDGARArchiveGetOwner(h, 1);\n"
      "ConsolePrint(\"owner 1 '%s' %08X\\n\", o[\"OwnerName\"], GetLastError());\n"
      "SetLastError(0);\n"
      "s = EDGARArchiveGetDocName(h, 2);\n"
      "ConsolePrint(\"doc 2 '%s' %08X\\n\", s, GetLastError());\n"
      "ConsolePrint(\"file %08X\\n\", EDGARArchiveGetDocFile(h, 0, folder + \"/out/\"));\n"
      "ConsolePrint(\"escape %08X\\n\", EDGARArchiveGetDocFile(h, 1, folder + \"/out/\"));\n"
      "ConsolePrint(\"named %08X\\n\", EDGARArchiveGetDocFile(h, 1, folder + \"/out/named.txt\"));\n"
      "CloseHandle(h);\n"
      "h = EDGARArchiveOpen(folder + \"/plain.txt\");\n"
      "ConsolePrint(\"plain %d %08X '%s'\\n\", h == 0, GetLastError(), GetLastErrorMessage());\n"
      "ConsolePrint(\"closed %08X\\n\", EDGARArchiveGetFileCount(h));\n");
  EXPECT_EQ(out,
            "kind 0 count 2\n"
            "doc 'form4.xml' '4' 'FORM 4' 10497\n"
            "form '4' '4'\n"
            "name 'Workiva Inc'\n"
            "30 '' 87000000\n"
            "-2 '' 87000000\n"
            "owner 0 'Smith Jane' '0001700001' '515-555-0001'\n"
            "owner 1 '' 87000000\n"
            "doc 2 '' 87000000\n"
            "file 00000000\n"
            "escape 84000000\n"
            "named 00000000\n"
            "plain 1 84001000 'Not a valid archive (no header)'\n"
            "closed 85000006\n");
  // Binary mode matters here, since a text-mode read could fold CR LF on some platforms and hide
  // the line ends being checked.
  std::ifstream written(folder / "out" / "form4.xml", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  // The lines of the XML wrapper are gone, and the bare LFs of the filing have become CR LF.
  EXPECT_EQ(text, "<?xml version=\"1.0\"?>\r\n<ownershipDocument/>\r\n");
  // Joined to "out/", the second document's own name would resolve to this path, one level above.
  // With a full target name in the script, the same document is written under that name instead.
  EXPECT_FALSE(fs::exists(folder / "escape.txt"));
  EXPECT_TRUE(fs::exists(folder / "out" / "named.txt"));
}

TEST_F(edgar_script_test, SurplusParametersAreScriptErrors) {
  // Each row passes one parameter more than the function takes; EDGARArchiveOpen accepts two, so
  // its row has three.
  const struct {
    const char* call;
  } cases[] = {
      {"EDGARArchiveGetFileCount(h, 1)"},
      {"EDGARArchiveGetObjectType(h, 1)"},
      {"EDGARArchiveGetDocName(h, 0, 1)"},
      {"EDGARArchiveGetProperty(h, 1, 2)"},
      {"EDGARArchiveGetOwner(h, 0, 0)"},
      {"EDGARArchiveGetDocFile(h, 0, folder + \"/out/\", 1)"},
      {"EDGARArchiveOpen(folder + \"/form4.txt\", 0, 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const std::string out = run(std::string("handle h;\nh = EDGARArchiveOpen(folder + \"/form4.txt\");\n") + c.call +
                                ";\nConsolePrint(\"went on\\n\");\n");
    // The script must end at the faulty call, so the print after it is not reached.
    EXPECT_EQ(out.find("went on"), std::string::npos);
    // The GetDocFile row names a valid document and folder, so a file here would mean the work was
    // done before the parameters were counted.
    EXPECT_FALSE(fs::exists(folder / "out" / "form4.xml"));
  }
}

// Both groups hand the name table their names as compiled images: every row
// of their tables, each with its code.
TEST(EdgarScriptNames, EachImageHoldsItsTablesRows) {
  const auto full = group_names::in_image(qvxedgar_script::function_image());
  // Without the count, two lists that came out equally empty or short would still compare equal
  // below.
  EXPECT_EQ(full.size(), 79u);
  EXPECT_EQ(full, group_names::listed(qvxedgar_script::function_table()));
  const auto console = group_names::in_image(qvxedgar_script::console_function_image());
  EXPECT_EQ(console.size(), 18u);
  EXPECT_EQ(console, group_names::listed(qvxedgar_script::console_function_table()));
}

}  // namespace
