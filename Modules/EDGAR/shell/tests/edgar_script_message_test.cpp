// The EDGARResponse script functions through a script host with the full
// table, over the notice reader's fixtures: results of each kind of
// notice, a handle and a text giving the same tables, the series with and
// without the first-only flag, the entries' levels and sources, the empty
// lists, bad handles and texts, and the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"

namespace {

// Scripts load notices from the fixture folder, question them through the EDGARResponse functions
// and print the answers, which the tests compare as text. The function names, the handlers and the
// error table are set up once and shared by all the tests, so a test that swaps in a handler of
// its own has to register the module's again before it ends.
class edgar_script_message_test : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvxedgar_script::script_register();
    qvxedgar_shell::register_response_script_handlers();
    ASSERT_EQ(edgar_message::load_error_table(EDGAR_MESSAGE_TABLE), 0);
  }
  // Gives C++ code the full path of a fixture; scripts started through run build the same path
  // from the notices define.
  static std::string notice(const char* name) { return std::string(EDGAR_NOTICE_DATA) + "/" + name; }
  // A script whose `path(name)` is the fixture's path.
  static std::string run(const std::string& body) {
    // The define ends in a slash, so a body writes notices + "test_accepted.txt". The variables h,
    // t, l, s and e are declared for every body.
    return script_testing::run_script("#define notices \"" + std::string(EDGAR_NOTICE_DATA) +
                                      "/\"\nint main() {\nhandle h;\nstring t[][], l[], s;\nint e;\n" + body +
                                      "\nreturn 0;\n}\n");
  }
};

TEST_F(edgar_script_message_test, ResultCodesAndAcceptanceOfEachNotice) {
  // The three test notices give codes 1 to 3 and the three live ones 4 to 6, so a live code is the
  // matching test code plus 3. The suspended notices, 1 and 4, are the ones that count as not
  // accepted.
  const struct {
    const char* file;
    const char* printed;
  } cases[] = {
      {"test_suspended.txt", "1 0"},        {"test_accepted.txt", "2 1"},  {"test_accepted_xbrl.txt", "3 1"},
      {"live_suspended.txt", "4 0"},        {"live_accepted_series.txt", "5 1"},
      {"live_accepted_xbrl.txt", "6 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string out = run(std::string("h = EDGARResponseLoadFile(notices + \"") + c.file +
                                "\");\n"
                                "ConsolePrint(\"%d %d\", EDGARResponseGetAcceptedCode(h), EDGARResponseIsAccepted(h));\n");
    EXPECT_EQ(out, c.printed);
  }
}

TEST_F(edgar_script_message_test, PropertiesPartiesAndFileNumbers) {
  // Three notices are read in turn because the parts asked for are spread over them. The variable
  // h is reused without closing; handles left open are released when the script ends.
  const std::string out = run(
      "h = EDGARResponseLoadFile(notices + \"test_accepted_xbrl.txt\");\n"
      "l = EDGARResponseProps(h);\n"
      "ConsolePrint(\"%s|%s|%s|%s|%s|%s|%s|%s|%s|%s\\n\", l[\"AccessionNumber\"], l[\"CompanyName\"], l[\"FormType\"],"
      " l[\"ResultCode\"], l[\"TestFlag\"], l[\"ConfirmingCopyFlag\"], l[\"ReceiptDate\"], l[\"AcceptanceDate\"],"
      " l[\"FilingDate\"], l[\"Documents\"]);\n"
      "l = EDGARResponseGetFileNumbers(h);\n"
      "ConsolePrint(\"%d: %s %s\\n\", ArrayGetAxisDepth(l), l[0], l[1]);\n"
      "t = EDGARResponseGetRegistrants(h);\n"
      "ConsolePrint(\"%d: %s|%s|%s|%s\\n\", ArrayGetAxisDepth(t), t[0][\"CIK\"], t[0][\"Name\"], t[0][\"FormType\"],"
      " t[0][\"FileNumbers\"]);\n"
      "h = EDGARResponseLoadFile(notices + \"live_suspended.txt\");\n"
      "t = EDGARResponseGetOwners(h);\n"
      "ConsolePrint(\"%d: %s|%s|%s|%s / %s|%s\\n\", ArrayGetAxisDepth(t), t[0][\"CIK\"], t[0][\"Owner\"],"
      " t[0][\"FormType\"], t[0][\"FileNumbers\"], t[1][\"Owner\"], t[1][\"FileNumbers\"]);\n"
      "l = EDGARResponseGetIssuer(h);\n"
      "ConsolePrint(\"issuer %s|%s\\n\", l[\"CIK\"], l[\"Name\"]);\n"
      "h = EDGARResponseLoadFile(notices + \"test_accepted.txt\");\n"
      "t = EDGARResponseGetSubjectCompanies(h);\n"
      "ConsolePrint(\"%d: %s|%s\\n\", ArrayGetAxisDepth(t), t[0][\"CIK\"], t[0][\"Company\"]);\n"
      "l = EDGARResponseGetFiledBy(h);\n"
      "ConsolePrint(\"filed by %s|%s\\n\", l[\"CIK\"], l[\"Filer\"]);\n");
  // The same file numbers come in two shapes: separate entries from EDGARResponseGetFileNumbers,
  // and one cell joined with a comma and a space in the registrant's row. An owner without a file
  // number, DOE JANE, has an empty cell. The name BETA HOLDINGS & SONS <CORP> comes out as plain
  // characters, not as markup.
  EXPECT_EQ(out,
            "0001234567-27-000001|ACME WIDGETS INC|10-K|3|1|0|05-Jan-2027 16:21|05-Jan-2027 16:22|05-Jan-2027|3\n"
            "2: 001-12345 333-98765\n"
            "1: 0001234567|ACME WIDGETS INC|10-K|001-12345, 333-98765\n"
            "2: 0009876543|SMITH JOHN Q|4|001-55555 / DOE JANE|\n"
            "issuer 0001234567|ACME WIDGETS INC\n"
            "1: 0002222222|BETA HOLDINGS & SONS <CORP>\n"
            "filed by 0001234567|ACME WIDGETS INC\n");
}

TEST_F(edgar_script_message_test, MissingPartsGiveEmptyClustersAndEndOfData) {
  // The notice loads without trouble and simply lacks these parts. The code 81000000 then tells an
  // empty answer from a bad handle, which gives 85000006.
  const struct {
    const char* call;
  } cases[] = {
      {"l = EDGARResponseGetFileNumbers(h)"},       {"l = EDGARResponseGetIssuer(h)"},
      {"t = EDGARResponseGetRegistrants(h)"},       {"t = EDGARResponseGetOwners(h)"},
      {"t = EDGARResponseGetItems(h)"},             {"t = EDGARResponseGetSeries(h)"},
      {"t = EDGARResponseGetMessages(h)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Both t and l are printed for each call; the one the call does not assign was never filled,
    // so it counts 0 as well. The code is read into e before the depths are asked for.
    const std::string out = run(std::string("h = EDGARResponseLoadFile(notices + \"test_accepted.txt\");\n") + c.call +
                                ";\ne = GetLastError();\n"
                                "ConsolePrint(\"%d %d %08X\", ArrayGetAxisDepth(t), ArrayGetAxisDepth(l), e);\n");
    EXPECT_EQ(out, "0 0 81000000");
  }
}

TEST_F(edgar_script_message_test, HandleAndTextGiveTheSameTables) {
  const std::string text = test_files::read_file(notice("test_accepted_xbrl.txt"));
  // SOURCE stands for the argument under test and is replaced before the script runs, so a handle
  // and a text go through exactly the same statements.
  const std::string body =
      "t = EDGARResponseGetItems(SOURCE);\n"
      "ConsolePrint(\"%d:\", ArrayGetAxisDepth(t));\n"
      "for (e = 0; e < ArrayGetAxisDepth(t); e++) { ConsolePrint(\" %s=%s\", t[e][\"ItemNo\"], t[e][\"Description\"]); }\n"
      "t = EDGARResponseGetMessages(SOURCE);\n"
      "for (e = 0; e < ArrayGetAxisDepth(t); e++) { ConsolePrint(\"\\n%s|%s|%s|%s|%s|%s|%s|%s\", t[e][\"TypeBits\"],"
      " t[e][\"Level\"], t[e][\"Type\"], t[e][\"EDGARCode\"], t[e][\"Message\"], t[e][\"Submessage\"],"
      " t[e][\"Element\"], t[e][\"LineNumber\"]); }\n";
  auto with = [&](const std::string& source) {
    std::string b = body;
    // Each turn replaces the six letters of one SOURCE and searches again from the start, until
    // none is left. The replacement must not contain that word itself, or the loop would not end.
    for (size_t at; (at = b.find("SOURCE")) != std::string::npos;) b.replace(at, 6, source);
    return b;
  };
  const std::string by_handle = run("h = EDGARResponseLoadFile(notices + \"test_accepted_xbrl.txt\");\n" + with("h"));
  // The notice is read as text first and then loaded from it, so this run shares its reading step
  // with by_text and its handle step with by_handle.
  const std::string by_loaded =
      run("s = FileToString(notices + \"test_accepted_xbrl.txt\");\nh = EDGARResponseLoadString(s);\n" + with("h"));
  const std::string by_text = run("s = FileToString(notices + \"test_accepted_xbrl.txt\");\n" + with("s"));
  // Guards the comparisons below: with an unreadable fixture, three outputs could agree and prove
  // nothing.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(by_handle, by_text);
  EXPECT_EQ(by_loaded, by_text);
  // With a start position of 0, rfind matches only at the beginning, so the first line has to open
  // with a count of three items and the item number 2.02.
  EXPECT_EQ(by_text.substr(0, by_text.find('\n')).rfind("3: 2.02=", 0), 0u) << by_text;
  // The printed bits hold the level at the top and the source at the bottom: 0x20000002 gives
  // Error and XBRL. The rule number, the element and the line are also cut out of the message text
  // into fields of their own, here EFM.6.5.20, "us-gaap:Revenues" with its quotes, and 12.
  EXPECT_NE(by_text.find("\n0x20000002|Error|XBRL|XBRL_ERROR|1) [EFM.6.5.20] The element \"us-gaap:Revenues\" is not "
                         "defined in acme-20261231.xml on line 12.|EFM.6.5.20|\"us-gaap:Revenues\"|12"),
            std::string::npos)
      << by_text;
  // With the source bits at 0 the type is Unknown. The submessage and the element are empty, which
  // leaves three bars in a row before line number 7.
  EXPECT_NE(by_text.find("\n0x10000000|Warning|Unknown|DOCUMENT_COUNT|The number of documents does not match.|||7"),
            std::string::npos)
      << by_text;
}

TEST_F(edgar_script_message_test, SeriesRowsWithAndWithoutTheFirstOnlyFlag) {
  const std::string body =
      "for (e = 0; e < ArrayGetAxisDepth(t); e++) { ConsolePrint(\"%s|%s|%s|%s|%s|%s\\n\", t[e][\"Type\"],"
      " t[e][\"SeriesID\"], t[e][\"SeriesName\"], t[e][\"ClassID\"], t[e][\"ClassName\"], t[e][\"Ticker\"]); }\n";
  const std::string all =
      run("h = EDGARResponseLoadFile(notices + \"live_accepted_series.txt\");\nt = EDGARResponseGetSeries(h);\n" + body);
  EXPECT_EQ(all,
            "EXISTING|S000012345|Acme Growth Fund|C000011111|Class A|ACGAX\n"
            "EXISTING|S000012345|Acme Growth Fund|C000011112|Class I|\n"
            "NEW|[NEW ID]|Acme Income Fund|[NEW ID]|Class R|\n");
  // The second argument 1 asks for the series' details in its first row only.
  const std::string first =
      run("h = EDGARResponseLoadFile(notices + \"live_accepted_series.txt\");\nt = EDGARResponseGetSeries(h, 1);\n" +
          body);
  // The second class row of S000012345 loses the series ID and name but keeps its type, so a
  // reader of these rows has to carry the series down from the row above.
  EXPECT_EQ(first,
            "EXISTING|S000012345|Acme Growth Fund|C000011111|Class A|ACGAX\n"
            "EXISTING|||C000011112|Class I|\n"
            "NEW|[NEW ID]|Acme Income Fund|[NEW ID]|Class R|\n");
}

TEST_F(edgar_script_message_test, BadHandlesAndTextsGiveTheNeutralResults) {
  // The failed load of the empty text leaves h at 0, and the calls for the code and the page then
  // use that zero handle. Later calls try a handle already closed and one that belongs to an
  // ordinary file.
  const std::string out = run(
      "handle a;\n"
      "a = EDGARArchiveOpen(\"/nonexistent/x.txt\");\n"
      "h = EDGARResponseLoadFile(notices + \"no_outcome.txt\");\n"
      "ConsolePrint(\"no outcome %d %08X\\n\", h == 0, GetLastError());\n"
      "h = EDGARResponseLoadFile(notices + \"missing.txt\");\n"
      "ConsolePrint(\"missing %d %d\\n\", h == 0, GetLastError() != 0);\n"
      "h = EDGARResponseLoadString(\"\");\n"
      "ConsolePrint(\"empty %d %08X\\n\", h == 0, GetLastError());\n"
      "ConsolePrint(\"code %08X %08X\\n\", EDGARResponseGetAcceptedCode(h), GetLastError());\n"
      "ConsolePrint(\"text %08X %d\\n\", EDGARResponseGetAcceptedCode(\"just words\"), EDGARResponseIsAccepted(\"x\"));\n"
      "l = EDGARResponseProps(\"just words\");\ne = GetLastError();\n"
      "ConsolePrint(\"props %d %08X\\n\", ArrayGetAxisDepth(l), e);\n"
      "s = EDGARResponseToHTML(h);\n"
      "ConsolePrint(\"html '%s' %08X\\n\", s, GetLastError());\n"
      "h = EDGARResponseLoadFile(notices + \"test_accepted.txt\");\n"
      "CloseHandle(h);\n"
      "ConsolePrint(\"closed %08X\\n\", EDGARResponseGetAcceptedCode(h));\n"
      "h = OpenFile(notices + \"test_accepted.txt\");\n"
      "t = EDGARResponseGetItems(h);\ne = GetLastError();\n"
      "ConsolePrint(\"a file %08X %d %08X\\n\", EDGARResponseGetAcceptedCode(h), ArrayGetAxisDepth(t), e);\n");
  // Two codes divide the failures: 84000000 for a text that is no notice, and 85000006 for a
  // handle that is zero, closed or of another kind. EDGARResponseGetAcceptedCode returns the error
  // itself where a notice would give 1 to 6, while EDGARResponseIsAccepted just gives 0.
  EXPECT_EQ(out,
            "no outcome 1 84000000\n"
            "missing 1 1\n"
            "empty 1 84000000\n"
            "code 85000006 85000006\n"
            "text 84000000 0\n"
            "props 0 84000000\n"
            "html '' 85000006\n"
            "closed 85000006\n"
            "a file 85000006 0 85000006\n");
}

TEST_F(edgar_script_message_test, TheMessageAsAPage) {
  // Both searches ask for a position above 0, so the owner's name and the closing tag must come
  // after the page's first character.
  const std::string out = run(
      "h = EDGARResponseLoadFile(notices + \"live_suspended.txt\");\n"
      "s = EDGARResponseToHTML(h);\n"
      "ConsolePrint(\"%d %d\", FindInString(s, \"SMITH JOHN Q\") > 0, FindInString(s, \"</HTML>\") > 0);\n");
  EXPECT_EQ(out, "1 1");
}

TEST_F(edgar_script_message_test, LevelAndSourceOutsideTheKnownBits) {
  // Level 0x30000000 and source 3 come from no notice text; such an entry is
  // put in by hand.
  call_fixture f;
  auto* message = new edgar_message;
  // The braces zero every field, so whatever is not set below, the message text included, stays
  // empty.
  em_error_s entry{};
  entry.flags = 0x30000003u;
  std::snprintf(entry.edgar_code, sizeof entry.edgar_code, "ODD");
  // A negative number shows whether the line number is printed as a signed value; an unsigned
  // 32-bit reading would give 4294967292.
  entry.line_number = -4;
  message->messages.push_back(entry);
  // From here the script's object list holds the message, so the test does not delete it.
  ASSERT_EQ(f.s.register_object(message, qvxedgar_script::EM_OBJECT, 0, 0), 0);
  f.handle(message);
  sl_dll_session_s session{};
  // The session ties the call to the script that holds the registered message. The function is
  // then dispatched directly by its number, with no script text run.
  session.owner = &f.s;
  ASSERT_EQ(qvxedgar_script::script_function_dispatch(&session, 0x61000096u, f.call.get()), 0);
  const std::string text = f.cluster_text();
  for (const char* part : {"0x30000003", "Unknown", "ODD", "-4"}) EXPECT_NE(text.find(part), std::string::npos) << text;
  // Level bits outside the known ones must not fall back to a neighbouring level's name.
  EXPECT_EQ(text.find("Warning"), std::string::npos) << text;
  EXPECT_EQ(text.find("EnhancedMessage"), std::string::npos) << text;
  // The quote in the pattern makes it match a quoted name that ends in Message. Submessage does
  // not match, since its m is small.
  EXPECT_EQ(text.find("Message\""), std::string::npos) << text;
}

TEST_F(edgar_script_message_test, SurplusParametersAreScriptErrors) {
  // Each call gives one value too many; EDGARResponseGetSeries does take a flag as its second
  // value, so there the third is the surplus one.
  const char* const calls[] = {"EDGARResponseGetItems(h, 1)", "EDGARResponseGetSeries(h, 1, 2)",
                               "EDGARResponseLoadString(\"x\", 1)", "EDGARResponseIsAccepted(h, 0)"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    // The script is written out in full with the fixture's path in it, and its errors are kept so
    // that the result can be checked along with the printed text.
    const auto result = script_testing::run_keeping_errors(
        std::string("int main() {\nhandle h;\nh = EDGARResponseLoadFile(\"") + notice("test_accepted.txt") + "\");\n" +
        call + ";\nConsolePrint(\"went on\");\nreturn 0;\n}\n");
    EXPECT_NE(result.result, 0);
    EXPECT_EQ(result.printed.find("went on"), std::string::npos);
  }
}

// A message handle frees its object once: when the script closes it (a
// second close finds nothing) or, for one left open, when the script ends.
std::vector<const void*> g_messages_freed;
// Stands in for the module's release and so has to delete the object as well as count it. The
// stored addresses are only compared afterwards, never followed.
void counting_message_release(void* object) {
  g_messages_freed.push_back(object);
  delete static_cast<edgar_message*>(object);
}

TEST_F(edgar_script_message_test, MessageHandlesAreFreedOnce) {
  // The list is global and outlives a test run, so it is emptied before counting.
  g_messages_freed.clear();
  ASSERT_EQ(qvxedgar_script::set_object_releaser(qvxedgar_script::EM_OBJECT, &counting_message_release), 0);
  // Two messages are open at once and only h is closed, twice. The last call shows that k still
  // answers after that, with 4, the code of the suspended live notice.
  const std::string out = run(
      "handle k;\n"
      "h = EDGARResponseLoadFile(notices + \"test_accepted.txt\");\n"
      "k = EDGARResponseLoadFile(notices + \"live_suspended.txt\");\n"
      "CloseHandle(h);\n"
      "ConsolePrint(\"closed %08X\\n\", EDGARResponseGetAcceptedCode(h));\n"
      "CloseHandle(h);\n"
      "ConsolePrint(\"again %08X %d\\n\", EDGARResponseGetAcceptedCode(h), EDGARResponseGetAcceptedCode(k));\n");
  EXPECT_EQ(out, "closed 85000006\nagain 85000006 4\n");
  // One free for the closed handle, one at the end for the one left open.
  ASSERT_EQ(g_messages_freed.size(), 2u);
  // Both messages were alive at the same time, so equal addresses here would mean one object freed
  // twice and the other not at all.
  EXPECT_NE(g_messages_freed[0], g_messages_freed[1]);
  qvxedgar_shell::register_response_script_handlers();  // the module's own release again

  // The group's release called for an entry already released does nothing.
  script owner;
  auto* message = new edgar_message;
  ASSERT_EQ(owner.register_object(message, qvxedgar_script::EM_OBJECT, 0, 0), 0);
  sl_dll_session_s session{};
  session.owner = &owner;
  // The release function works on a position in the script's object list, not on a pointer or a
  // handle, so the entry's index is looked up first.
  const int index = owner.find_object_index(message);
  ASSERT_GE(index, 0);
  // The counting release has to be set again, since the module's own was put back after the first
  // part.
  ASSERT_EQ(qvxedgar_script::set_object_releaser(qvxedgar_script::EM_OBJECT, &counting_message_release), 0);
  g_messages_freed.clear();
  // The first call frees the message. The second, with the same index, must also return 0 but
  // leave the count at one, so releasing an entry twice does no harm.
  EXPECT_EQ(qvxedgar_script::script_object_release(&session, index), 0);
  EXPECT_EQ(qvxedgar_script::script_object_release(&session, index), 0);
  EXPECT_EQ(g_messages_freed.size(), 1u);
  // Put back before the refusals below are tried, so the module's release is the one in force when
  // the test ends.
  qvxedgar_shell::register_response_script_handlers();
  // A kind outside the two is refused.
  EXPECT_EQ(qvxedgar_script::set_object_releaser(qvxedgar_script::EA_OBJECT, &counting_message_release),
            ERROR_PARAMETER);
  // The kind is a valid one here, so it is the null function that is refused.
  EXPECT_EQ(qvxedgar_script::set_object_releaser(qvxedgar_script::EM_OBJECT, nullptr), ERROR_PARAMETER);
}

}  // namespace
