// A proof run: the parameter rules, the output file, launching through a
// program's argument vector, the headers around documents, the progress
// window, a project's run order, and a module that proofs its own file type.
#include "FrameWork/Print/proof/tests/proof_fixture.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

class ProofRun : public ProofTest {
 protected:
  void SetUp() override {
    ProofTest::SetUp();
    // The response lives in the application object, which outlasts a single test, so one left by
    // an earlier test has to go first.
    support::clear_function_response();
    // The folders point at a path that nothing here creates, so no installed browser can be found
    // and started by a test. The table is reset after the folders change, so that entries found
    // under the earlier folders do not linger.
    proof::set_browser_folders((folder + "/none").c_str(), (folder + "/none").c_str(), (folder + "/none").c_str());
    proof::reset_browser_table();
  }
  void TearDown() override {
    // The folders and the table belong to the class and not to one proof, so they are set back
    // here before the base fixture tears down.
    proof::set_browser_folders("", "", "");
    proof::reset_browser_table();
    ProofTest::TearDown();
  }

  // A program that writes its argument count and arguments, one a line,
  // into `record`.
  std::string stub(const std::string& name, const std::string& record) {
    // The script writes to a ".part" file and renames it when finished. A rename within one folder
    // is atomic, so wait_for sees either no record or a whole one. The argument count comes first,
    // which tells one argument with blanks in it from several.
    const std::string path = write_file(name, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                                                  record + ".part' && mv '" + record + ".part' '" + record + "'\n");
    shell("chmod +x '" + path + "'");
    return path;
  }
  // The record a stub leaves, waited for up to five seconds.
  static std::string wait_for(const std::string& record) {
    // The launched program runs as a process of its own, so its record may appear only after
    // launch_file has returned. A missing file reads as empty text and leads to another try, 500
    // tries of 10 ms in all; the empty result at the end then fails the caller's comparison.
    for (int i = 0; i < 500; ++i) {
      const std::string text = read_file(record);
      if (!text.empty()) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
  static std::string response() { return support::app()->cf_message; }
};

TEST_F(ProofRun, ParameterRules) {
  // Each row gives the options before and after the load and the exact run flags. ClearOptions
  // removes the cover and image choices but leaves PRF_AVAIL_COVER. A switch beside it is applied
  // after the clearing, so AddFileHeader survives in the third row. Options not named keep their
  // value, and text of blanks alone counts as loaded but not as having parameters.
  const struct {
    const char* text;
    uint64_t before, after;
    uint32_t flags;
  } cases[] = {
      {"", PRF_ADD_COVER_PAGE, PRF_ADD_COVER_PAGE, PRF_RUN_LOADED},
      {"ClearOptions: true; AddCoverPage: false", PRF_ADD_COVER_PAGE | PRF_EMBED_IMAGES | PRF_AVAIL_COVER,
       PRF_AVAIL_COVER, PRF_RUN_LOADED | PRF_RUN_HAS_PARAMETERS},
      {"ClearOptions: true; AddFileHeader: true", PRF_ADD_COVER_PAGE, PRF_ADD_FILE_HEADER,
       PRF_RUN_LOADED | PRF_RUN_HAS_PARAMETERS},
      {"EmbedImages: yes; ShowRevisionMarkers: 1; AddPageHeader: no", PRF_ADD_PAGE_HEADER,
       PRF_EMBED_IMAGES | PRF_SHOW_REVISION_MARKERS, PRF_RUN_LOADED | PRF_RUN_HAS_PARAMETERS},
      {"Silent: true", 0, 0, PRF_RUN_LOADED | PRF_RUN_HAS_PARAMETERS | PRF_RUN_SILENT},
      {"NoQuery: true", 0, 0, PRF_RUN_LOADED | PRF_RUN_HAS_PARAMETERS | PRF_RUN_NO_QUERY},
      {"DoNotLaunch: true", 0, 0, PRF_RUN_LOADED | PRF_RUN_HAS_PARAMETERS | PRF_RUN_DO_NOT_LAUNCH},
      {"  \t ", 0, 0, PRF_RUN_LOADED},
  };
  for (const auto& c : cases) {
    current_parameters current(c.text);
    proof run;
    run.options = c.before;
    EXPECT_EQ(run.load_menu_function_parameter(nullptr), 0);
    EXPECT_EQ(run.options, c.after) << c.text;
    EXPECT_EQ(run.run_flags, c.flags) << c.text;
    EXPECT_EQ(run.has_menu_function_parameter(), (c.flags & PRF_RUN_HAS_PARAMETERS) ? 1 : 0) << c.text;
    // Parameters are read once per object.
    current_parameters later("AddCoverPage: true");
    // A second read would set PRF_ADD_COVER_PAGE, which every row but the first ends without. Even
    // the load of blank text uses up the one read.
    run.load_menu_function_parameter(nullptr);
    EXPECT_EQ(run.options, c.after) << c.text;
  }
}

TEST_F(ProofRun, SilentRunsKeepTheOptionsWithoutADialog) {
  current_parameters current("NoQuery: true; AddSummary: true");
  proof run;
  // After run_options exactly three options may remain: the text view flag set here, the summary
  // from the parameters, and PRF_PROJECT from the third argument of 1. Any other bit put in
  // through 0xE must be gone.
  run.options = PRF_TEXT_VIEW_AVAILABLE | 0xE;
  run.load_menu_function_parameter(nullptr);
  EXPECT_EQ(run.run_options(nullptr, nullptr, 1), 0);
  EXPECT_EQ(run.options, PRF_TEXT_VIEW_AVAILABLE | PRF_ADD_SUMMARY | PRF_PROJECT);
  // want_summary needs two bits: PRF_ADD_SUMMARY, which the parameters set, and PRF_AVAIL_SUMMARY,
  // which says that the page is offered.
  EXPECT_EQ(run.want_summary(), 0);  // the summary page is not offered
  run.options |= PRF_AVAIL_SUMMARY;
  EXPECT_EQ(run.want_summary(), 1);
}

TEST_F(ProofRun, DefaultOutputBesideTheDocumentOrInTheTemporaryFolder) {
  current_parameters current("");
  {
    proof run;
    ASSERT_EQ(run.use_default_outfile((folder + "/report.txt").c_str()), 0);
    EXPECT_EQ(std::string(run.destination), folder + "/temp_view.htm");
    EXPECT_TRUE(run.options & PRF_DEFAULT_OUTFILE);
    EXPECT_EQ(run.has_menu_function_parameter(), 0);
  }
  char temp[4096] = {};
  ASSERT_EQ(file::get_temp_path(temp), 0);
  // None of these names a local folder to write beside: no path at all, a web address, and a bare
  // file name. Each falls back to the temporary folder, as a null path does below.
  for (const char* path : {"", "https://example.com/a/report.htm", "report.txt"}) {
    proof run;
    ASSERT_EQ(run.use_default_outfile(path), 0) << path;
    // The folder and the name are joined without a slash, so the path from get_temp_path has to
    // end in one.
    EXPECT_EQ(std::string(run.destination), std::string(temp) + "temp_view.htm") << path;
  }
  proof run;
  ASSERT_EQ(run.use_default_outfile(nullptr), 0);
  EXPECT_EQ(std::string(run.destination), std::string(temp) + "temp_view.htm");
}

TEST_F(ProofRun, ADestinationThatCannotBeCreatedHasNoFallBack) {
  const std::string bad = folder + "/missing/out.htm";
  // No load comes first: use_default_outfile picks up Destination from the current parameters by
  // itself.
  current_parameters current(("Destination: " + bad).c_str());
  proof run;
  const int result = run.use_default_outfile((folder + "/doc.txt").c_str());
  // Only the top byte, the class of the error, is compared; the lower 24 bits may hold anything.
  EXPECT_EQ(result & 0xFF000000, ERROR_FILE & 0xFF000000);
  EXPECT_LT(result, 0);
  EXPECT_EQ(run.output_file, INVALID_HANDLE_VALUE);
  // The refused path stays in destination and is not replaced by temp_view.htm, so the caller's
  // choice is never silently redirected.
  EXPECT_EQ(std::string(run.destination), bad);

  const std::string good = folder + "/chosen.htm";
  current_parameters second(("Destination: " + good).c_str());
  // A new object is needed, because the first one has already used its single read of the
  // parameters.
  proof other;
  ASSERT_EQ(other.use_default_outfile(nullptr), 0);
  // The two flags tell a chosen file from the default one, and only the first may be set here.
  EXPECT_TRUE(other.options & PRF_DESTINATION_OUTFILE);
  EXPECT_FALSE(other.options & PRF_DEFAULT_OUTFILE);
}

TEST_F(ProofRun, TargetGetsTheFileAsItsOneArgument) {
  const std::string record = folder + "/argv.txt";
  const std::string program = stub("viewer", record);
  current_parameters current(("Target: " + program).c_str());
  proof run;
  run.load_menu_function_parameter(nullptr);
  // The blanks, the semicolon and the quotes would split or alter this name if it went through a
  // shell command line. A recorded count of 1 followed by the unchanged name shows that it went
  // straight into the argument vector.
  const std::string file = folder + "/a proof; with \"quotes\".htm";
  EXPECT_EQ(run.launch_file(file.c_str()), 0);
  EXPECT_EQ(wait_for(record), "1\n" + file + "\n");
  // A launch also reports the file in the function response, in the form "ResultFile: " and the
  // path.
  EXPECT_EQ(response(), "ResultFile: " + file);
}

TEST_F(ProofRun, WithoutAProgramTheFileGoesToXdgOpen) {
  const std::string record = folder + "/argv.txt";
  stub("xdg-open", record);
  // The value is copied before setenv, since the pointer from getenv need not stay valid after the
  // variable changes, and the old value is wanted again at the end.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // With the test folder in front, the stub named xdg-open is found before an installed one.
  setenv("PATH", (folder + ":" + path).c_str(), 1);
  // A program configured here would be another candidate for the launch, so the setting is emptied
  // first.
  print::po.proof_shell_path[0] = 0;
  current_parameters current("");
  proof run;
  // launch_file(nullptr) opens the run's own destination, so the path is filled in by hand in
  // place of opening an output file.
  std::snprintf(run.destination, sizeof run.destination, "%s/out.htm", folder.c_str());
  run.browser_function = 11248;  // not a browser function
  EXPECT_EQ(run.launch_file(nullptr), 0);
  EXPECT_EQ(wait_for(record), "1\n" + folder + "/out.htm\n");
  // PATH belongs to the whole process. The checks since it was changed are EXPECTs, which do not
  // leave the test, so this line is reached even when one fails.
  setenv("PATH", path.c_str(), 1);
}

TEST_F(ProofRun, NoLaunchAndDoNotLaunch) {
  const std::string record = folder + "/argv.txt";
  const std::string program = stub("viewer", record);
  {
    // NoLaunch starts nothing but still reports the file, while DoNotLaunch below starts nothing
    // and leaves the response empty. Both return 0.
    current_parameters current(("NoLaunch: true; Target: " + program).c_str());
    proof run;
    run.load_menu_function_parameter(nullptr);
    EXPECT_EQ(run.launch_file((folder + "/p.htm").c_str()), 0);
    EXPECT_EQ(response(), "ResultFile: " + folder + "/p.htm");
  }
  // Without this, the response from the first half would still be there when the second half
  // expects none.
  support::clear_function_response();
  {
    current_parameters current(("DoNotLaunch: true; Target: " + program).c_str());
    proof run;
    run.load_menu_function_parameter(nullptr);
    EXPECT_EQ(run.launch_file((folder + "/p.htm").c_str()), 0);
    EXPECT_EQ(response(), "");
  }
  // That a program was not started cannot be waited for, so a stub started by mistake gets 200 ms
  // to leave its record.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(read_file(record), "");
}

TEST_F(ProofRun, SendFileNeedsABrowser) {
  proof run;
  // A browser function is asked for while SetUp has left no browser to find, so the call ends with
  // ERROR_EOD and starts nothing.
  run.browser_function = FILE_SEND_A + 1;
  EXPECT_EQ(run.send_file("/tmp/x.htm"), ERROR_EOD);
}

TEST_F(ProofRun, SendFileCheckStatus) {
  // A document that was never mapped from a file has nothing on disk to send and gives ERROR_SOFT;
  // the one written by the fixture passes.
  mapped_data untitled;
  proof run;
  EXPECT_EQ(run.send_file_check_status(&untitled), ERROR_SOFT);
  auto saved = document("saved.htm", "<p>x</p>", 6401);
  EXPECT_EQ(run.send_file_check_status(saved.get()), 0);
}

// The heads and headers around the documents.
class ProofHeaders : public ProofTest {
 protected:
  void SetUp() override {
    ProofTest::SetUp();
    // The short bracketed templates show in the output which writer ran, F for a file header and P
    // for a page header. The fixed run date keeps the expected text independent of the clock.
    run.file_header_template = "[F {Name} {Page}/{TotalPages}]";
    run.page_header_template = "[P {Page}/{TotalPages}]";
    std::snprintf(run.run_date, sizeof run.run_date, "01/02/2025 03:04 PM");
  }
  proof run;
};

TEST_F(ProofHeaders, ProjectCoverWithHeadingAndCompatibilityMeta) {
  // The template has two closing head tags, one in lower and one in upper case, and the meta line
  // and the heading go in before both. Placeholders are expanded in the cover only: {Name} in the
  // title becomes "Proj", while {Name} in the inserted heading stays as it is.
  run.cover_template = "<HEAD>\n<TITLE>{Name}</TITLE></head>x</HEAD>";
  run.html_heading_template = "<STYLE>{Name}</STYLE>";
  run.name = "Proj";
  run.compatibility_meta = 1;
  run.options = PRF_ADD_COVER_PAGE;
  open_output(&run);
  ASSERT_EQ(run.write_project_cover(), 0);
  const std::string meta = "<META HTTP-EQUIV=\"X-UA-Compatible\" CONTENT=\"IE=edge\">";
  EXPECT_EQ(close_output(&run),
            "<HEAD>\n<TITLE>Proj</TITLE>" + meta + "<STYLE>{Name}</STYLE></head>x" + meta + "<STYLE>{Name}</STYLE></HEAD>");
}

TEST_F(ProofHeaders, BuiltInCoverStartsWithThePlaceholderAndEndsWithABreak) {
  run.options = PRF_ADD_COVER_PAGE;
  run.agent = "Agent & Co";
  open_output(&run);
  ASSERT_EQ(run.write_project_cover(), 0);
  const std::string out = close_output(&run);
  // The output has to begin with these 108 characters, because wrap_up later writes the real
  // DOCTYPE over them without moving the rest of the file.
  EXPECT_EQ(out.substr(0, 108), PROOF_DOCTYPE_PLACEHOLDER);
  // No name was set, so the title ends after the dash: an absent text expands to nothing.
  EXPECT_NE(out.find("<TITLE>Submission Proof - </TITLE>\r\n<!-- placeholder --></HEAD>"), std::string::npos);
  EXPECT_NE(out.find(">Agent & Co</TD>"), std::string::npos);
  EXPECT_NE(out.find(">01/02/2025 03:04 PM</TD>"), std::string::npos);
  // The cover brings the break that follows it, which is why the header of a project's first
  // document adds none of its own.
  const std::string end = "</TABLE>\r\n\r\n<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n";
  EXPECT_EQ(out.substr(out.size() - end.size()), end);
}

TEST_F(ProofHeaders, FileHeadersInAProject) {
  run.options = PRF_PROJECT | PRF_ADD_FILE_HEADER;
  // The anchor is "pqp" and the file name without its folder, so "/docs/a.htm" gives "pqpa.htm". A
  // null full_name leaves the anchor out.
  run.full_name = "/docs/a.htm";
  run.name = "a";
  run.file_pages = 3;
  open_output(&run);
  ASSERT_EQ(run.write_file_header(), 0);  // the first document: no break
  // files_written decides about the break: at 0 no document precedes this one, and from 1 on the
  // header starts with a break.
  run.files_written = 1;
  run.full_name = nullptr;
  ASSERT_EQ(run.write_file_header(), 0);  // the second: a break and no anchor
  EXPECT_EQ(close_output(&run),
            "<A NAME=\"pqpa.htm\"></A>\r\n[F a 1/3]"
            "<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n[F a 1/3]");

  run.options = PRF_PROJECT | PRF_ADD_SUMMARY;  // a summary: a break before the first too
  run.files_written = 0;
  open_output(&run);
  ASSERT_EQ(run.write_file_header(), 0);
  EXPECT_EQ(close_output(&run), "<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n");
}

TEST_F(ProofHeaders, WithoutFileHeadersAPageHeaderOrNothing) {
  run.file_page = 1;
  run.file_pages = 2;
  // When file headers are off, write_file_header supplies the first page's page header instead,
  // numbered from file_page and file_pages. With neither option set it succeeds and writes
  // nothing.
  run.options = PRF_ADD_PAGE_HEADER;
  open_output(&run);
  ASSERT_EQ(run.write_file_header(), 0);
  EXPECT_EQ(close_output(&run), "[P 1/2]");
  run.options = 0;
  open_output(&run);
  ASSERT_EQ(run.write_file_header(), 0);
  EXPECT_EQ(close_output(&run), "");
}

TEST_F(ProofHeaders, SingleDocumentHeadAndEndAndDefaultTexts) {
  auto doc = document("Report One.txt", "text", 6162);
  open_output(&run);
  ASSERT_EQ(run.write_single_file_header(doc.get()), 0);
  ASSERT_EQ(run.write_single_file_footer(), 0);
  // In a project, the head and end of a single document must not appear, so these two calls return
  // 0 and write nothing. The expected text therefore holds one head and one end, although each
  // writer ran twice.
  run.options = PRF_PROJECT;
  ASSERT_EQ(run.write_single_file_header(doc.get()), 0);
  ASSERT_EQ(run.write_single_file_footer(), 0);
  EXPECT_EQ(close_output(&run), std::string(PROOF_DOCTYPE_PLACEHOLDER) +
                                    "\r\n<HTML>\r\n<HEAD>\r\n<TITLE>Proof - Report One.txt</TITLE>\r\n</HEAD>\r\n"
                                    "<BODY>\r\n\r\n</BODY>\r\n</HTML>\r\n");

  proof other;
  other.load_default_info(doc.get());
  EXPECT_EQ(std::string(other.full_name), folder + "/Report One.txt");
  // The fallback is a single blank, not an empty text.
  EXPECT_EQ(std::string(other.project_name), " ");  // no Project-Name value
  ASSERT_NE(other.modified_time, nullptr);
  EXPECT_EQ(std::strlen(other.modified_time), 19u);  // mm/dd/yyyy hh:mm AM
}

TEST_F(ProofRun, ASingleTextDocumentFromStartToEnd) {
  current_parameters current("NoQuery: true; AddPageHeader: true; PageHeader: .");
  auto doc = document("story.txt", "first\r\n<PAGE>\r\nsecond", 6162);
  proof run;
  run.page_header_template = nullptr;
  // The order of a run: the output file is opened, the parameters are loaded, the options are
  // settled, the documents are written, and wrap_up fills in the DOCTYPE and the totals. Only then
  // is the file complete enough to read back.
  ASSERT_EQ(run.use_default_outfile(doc->get_filename()), 0);
  run.load_menu_function_parameter(nullptr);
  run.page_header_template = "[{Page}/{TotalPages} of {TotalProofPages}]";
  ASSERT_EQ(run.run_options(nullptr, nullptr, 0), 0);
  ASSERT_EQ(run.proof_file(doc.get()), 0);
  ASSERT_EQ(run.wrap_up(), 0);
  const std::string out = read_file(run.destination);
  const std::string pre = "<PRE STYLE=\"margin-bottom: 0; margin-top: 0\">";
  // The DOCTYPE has 63 characters and is padded with 45 blanks to the 108 of the placeholder. Each
  // total is a digit followed by a filler comment, 17 characters together, the same as the marker
  // it replaces. The <PAGE> tag stays visible, escaped, at the end of the page it closes.
  EXPECT_EQ(out, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">" + std::string(108 - 63, ' ') +
                     "\r\n<HTML>\r\n<HEAD>\r\n<TITLE>Proof - story.txt</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
                     "[1/2 of 2<!--         -->]" + pre + "\r\nfirst\r\n&lt;PAGE&gt;</PRE>\r\n"
                     "<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n[2/2 of 2<!--         -->]" + pre +
                     "\r\nsecond\r\n</PRE>\r\n\r\n</BODY>\r\n</HTML>\r\n");
  EXPECT_EQ(run.files_written, 1);
  EXPECT_EQ(run.proof_page, 2);
}

// A caller's progress window as the proof drives it.
class recording_progress : public progress {
 public:
  int set_message(const char* format, ...) override {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // The proof passes a format and its arguments, so the text is built here, where the arguments
    // still exist; a message longer than 511 characters is cut.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    messages.emplace_back(text);
    return 0;
  }
  int set_number_of_phases(int n) override {
    phases = n;
    return 0;
  }
  int set_phase(int n) override {
    // A phase of -1 is the request to move on by one, and only those requests are counted.
    if (n == -1) ++advanced;
    return 0;
  }
  std::vector<std::string> messages;
  int phases = 0, advanced = 0;
};

TEST_F(ProofRun, TheCallersProgressWindowOrOneOfItsOwnForTheDocument) {
  auto first = document("first.txt", "one", 6162);
  auto second = document("second.txt", "two", 6162);
  proof run;
  recording_progress window;
  run.progress = &window;
  // The number of phases comes from file_count, and each document moves the window on by one,
  // hence 2 and 2 below.
  run.file_count = 2;
  run.options |= PRF_PROJECT;
  open_output(&run);
  ASSERT_EQ(run.proof_file(first.get()), 0);
  ASSERT_EQ(run.proof_file(second.get()), 0);
  close_output(&run);
  EXPECT_EQ(window.phases, 2);
  EXPECT_EQ(window.advanced, 2);
  // Further messages may follow, but the first two must name the documents in the order they were
  // proofed.
  ASSERT_GE(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[0], "Processing first.txt...");
  EXPECT_EQ(window.messages[1], "Processing second.txt...");
  // A window supplied by the caller is neither replaced nor cleared by the run.
  EXPECT_EQ(run.progress, &window);

  // Without one, the document gets a window of its own, gone afterwards.
  proof alone;
  open_output(&alone);
  ASSERT_EQ(alone.proof_file(first.get()), 0);
  close_output(&alone);
  EXPECT_EQ(alone.progress, nullptr);
  EXPECT_EQ(support::app()->a_pd, nullptr);
  EXPECT_EQ(alone.files_written, 1);
}

TEST_F(ProofRun, AProjectInItsOrder) {
  current_parameters current("NoQuery: true");
  // The break at the very end opens a second, empty page, so this document counts as two pages and
  // the next one starts on page 3.
  auto one = document("one.txt", "1<PAGE>", 6162);
  auto two = document("two.txt", "2", 6162);
  proof run;
  ASSERT_EQ(run.use_default_outfile(nullptr), 0);
  run.options |= PRF_AVAIL_COVER | PRF_ADD_FILE_HEADER;
  run.load_menu_function_parameter(nullptr);
  ASSERT_EQ(run.run_options(nullptr, nullptr, 1), 0);
  run.name = "Project";
  // A cover is offered but not asked for, so this text opens the output instead. It is just the
  // placeholder, which gives wrap_up its 108 characters to overwrite.
  run.no_cover_template = PROOF_DOCTYPE_PLACEHOLDER;
  run.file_header_template = "[{Name} {ProofPage}/{TotalProofContentPages}]";
  ASSERT_EQ(run.start_project_proof(), 0);
  run.file_count = 2;
  // The caller sets name and full_name before each document; the file header takes its {Name} and
  // its anchor from them.
  run.name = "one";
  run.full_name = one->get_filename();
  ASSERT_EQ(run.proof_file(one.get()), 0);
  run.name = "two";
  run.full_name = two->get_filename();
  ASSERT_EQ(run.proof_file(two.get()), 0);
  ASSERT_EQ(run.wrap_up(), 0);
  const std::string out = read_file(run.destination);
  const std::string pre = "<PRE STYLE=\"margin-bottom: 0; margin-top: 0\">";
  // Skipping 108 characters leaves out the DOCTYPE. The total is 3, two pages and one, and with no
  // page headers asked for the empty second page has nothing above its text.
  EXPECT_EQ(out.substr(108), "<A NAME=\"pqpone.txt\"></A>\r\n[one 1/3<!--         -->]" + pre +
                                 "\r\n1&lt;PAGE&gt;</PRE>\r\n<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n" +
                                 pre + "\r\n</PRE>\r\n<DIV STYLE=\"Page-Break-Before: Always\"></DIV>\r\n"
                                 "<A NAME=\"pqptwo.txt\"></A>\r\n[two 3/3<!--         -->]" + pre +
                                 "\r\n2\r\n</PRE>\r\n");
}

// A module that proofs its own file type and looks at what it is given.
class proofing_module : public dll_control {
 public:
  proofing_module() {
    std::snprintf(name, sizeof name, "Proofing Module");
    // This entry is what claims the type: a document with file type 0x7E77 goes to the module,
    // while 0x7E78 finds no taker.
    proof_types[0] = 0x7E77;
  }
  int proof_create_html(mapped_data*, void* options) override {
    // The request belongs to the caller, so the values that the test looks at afterwards are
    // copied out during the call.
    seen = static_cast<proof_module_request_s*>(options);
    seen_options = seen->options;
    seen_proof = seen->running;
    char text[256];
    // The module writes through the running proof, so its placeholders see that run's fields, here
    // "Sheet", and its text lands in the same output file behind the header.
    seen_proof->process_string("<P>{Name}</P>", text);
    file::write(seen_proof->output_file, text, static_cast<int>(std::strlen(text)));
    return 0;
  }
  proof_module_request_s* seen = nullptr;
  uint64_t seen_options = 0;
  proof* seen_proof = nullptr;
};

TEST_F(ProofRun, AModuleProofsItsOwnType) {
  // Registration is for the whole process, so the static makes it happen once, and the module is
  // never deleted because it stays registered after the test.
  static proofing_module* module = [] {
    auto* made = new proofing_module;
    app_control::register_dll(made);
    return made;
  }();
  auto doc = document("sheet.xyz", "data", 0x7E77);
  proof run;
  run.name = "Sheet";
  run.options = PRF_ADD_PAGE_HEADER | PRF_ADD_IXBRL_MARKERS;
  run.page_header_template = "[{Page}/{TotalPages}]";
  run.file_page = 1;
  open_output(&run);
  EXPECT_EQ(run.proof_file(doc.get()), 0);
  // The page header comes first, written by proof_file before the module is called, and a document
  // proofed by a module counts as one page.
  EXPECT_EQ(close_output(&run), "[1/1]<P>Sheet</P>");
  EXPECT_EQ(module->seen_proof, &run);
  EXPECT_EQ(module->seen_options, PRF_ADD_PAGE_HEADER | PRF_ADD_IXBRL_MARKERS);
  EXPECT_EQ(run.files_written, 1);

  auto unknown = document("blob.qqq", "data", 0x7E78);
  open_output(&run);
  // A type that no module claims gives ERROR_SOFT, and not even a header is written.
  EXPECT_EQ(run.proof_file(unknown.get()), ERROR_SOFT);
  EXPECT_EQ(close_output(&run), "");
}

}  // namespace
