// The validator over small documents with a caller's log: the header and
// "Checking with:" lines, the run flags, the structure and end-of-document
// findings, fatal-only writing and the log's limit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/hv_state.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"
#include "Platform/user_interface.h"

namespace {

class HvDriver : public hv_test_jig {};

// Has a declaration, heading, title and body, so it serves as the document without structure
// findings.
const char* const HV_TEST_DECLARED =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
    "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P>x</P></BODY></HTML>";
// The same markup without the declaration, so the run has to fall back on a default DTD.
const char* const HV_TEST_BARE = "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P>x</P></BODY></HTML>";
const char* const HV_TEST_IXBRL =
    "<?xml version=\"1.0\"?>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">\n"
    "<head><title>t</title></head><body><p>x</p></div>\n"
    "<a name=\"1x\">a</a><p id=\"d\">y</p><p id=\"d\">z</p></body></html>";

// The "Checking with:" line for each run-flag word: the options stand when
// bits 0 to 22 are clear, else the word's switches replace them all.
TEST_F(HvDriver, CheckingWithDescribesTheRunFlags) {
  // The fragment, forced-XHTML and XBRL-fact bits leave the options standing when given alone, as
  // their descriptions show. A word with a DTD number such as 3 does not: it lists only the
  // switches the word itself names, and none for 3 by itself.
  const struct {
    const char* document;
    unsigned long flags;
    const char* description;
  } cases[] = {
      {HV_TEST_BARE, 0,
       "Default DTD as HTML 5  >> Additional Options: Namespace Test, Character Entity Check, Check Tag Nesting, HTML "
       "Quoting"},
      {HV_TEST_BARE, 3, "Default DTD as HTML 3.2"},
      {HV_TEST_BARE, 6 | HV_RUN_XML | HV_RUN_QUOTING | HV_RUN_TAG_NESTING,
       "Default DTD as XHTML 1.0 Transitional  >> Additional Options: Tag Case XML, Check Tag Nesting, Strict XML "
       "Quoting"},
      {HV_TEST_BARE, 3 | HV_RUN_QUOTING | HV_RUN_W3C_NAMES, "Default DTD as HTML 3.2  >> Additional Options: W3C "
                                                           "Compliant Names, HTML Quoting"},
      {HV_TEST_BARE, HV_RUN_FRAGMENT,
       "Default DTD as HTML 5  >> Additional Options: Namespace Test, Character Entity Check, Check Tag Nesting, HTML "
       "Quoting"},
      {HV_TEST_DECLARED, 0, "DTD Specified as HTML 4.0 Transitional"},
      {HV_TEST_DECLARED, HV_RUN_XBRL_FACT, "DTD Specified as HTML 4.0 Transitional, Adhoc HTML as XBRL Fact"},
      // Forced XHTML treats the document as declaring nothing.
      {HV_TEST_DECLARED, HV_RUN_FORCED_XHTML,
       "Default DTD as HTML 5  >> Additional Options: Tag Case XML, Namespace Test, Character Entity Check, Check Tag "
       "Nesting, HTML Quoting"},
      // An XBRL fact without a declaration loads kind 2.
      {HV_TEST_BARE, HV_RUN_XBRL_FACT,
       "Default DTD as XHTML EDGAR  >> Additional Options: Namespace Test, Character Entity Check, W3C Compliant Names, "
       "Check Tag Nesting, HTML Quoting"},
      {HV_TEST_IXBRL, 0, "DTD Specified as XHTML/iXBRL EDGAR 1.0/4.x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    const auto lines = run(c.document, c.flags);
    // Both header lines are read below, so a shorter log has to end the test here.
    ASSERT_GE(lines.size(), 2u);
    // The header ends with a space when no remark follows the name; the fatal-only run puts its
    // remark there.
    EXPECT_EQ(lines[0].text, std::string("Validating HTML for: ") + HV_TEST_PAGE + " ");
    EXPECT_EQ(lines[0].type, 0u);
    // A run without findings ends its last line ", completed with no errors".
    std::string checking = lines[1].text;
    // The "Checking with:" line is the last one only in a log of two lines. The ending is 26
    // characters long, and it is cut off so that one description serves runs with and without
    // findings.
    if (lines.size() == 2 && checking.size() > 26 && checking.substr(checking.size() - 26) == ", completed with no errors")
      checking.resize(checking.size() - 26);
    EXPECT_EQ(checking, std::string("     Checking with: ") + c.description);
    EXPECT_EQ(lines[1].type, 0u);
  }
}

// The same document is validated twice. The second run shows that it does have findings, so the
// two-line log of the first comes from the fatal-only option and not from faultless markup.
TEST_F(HvDriver, FatalOnlyHeaderAndCompletedWithNoErrors) {
  hv_options_s options = hv_options::defaults();
  options.fatal_errors_only = 1;
  hv_options::set(options);
  // Only warnings and advisories: no finding lines are written.
  const auto lines = run("<TABLE>stray<TR><TD>x</TD></TR></TABLE>");
  ASSERT_EQ(lines.size(), 2u) << joined(lines);
  EXPECT_EQ(lines[0].text,
            std::string("Validating HTML for: ") + HV_TEST_PAGE + " (displaying fatal/suspendable errors only)");
  EXPECT_NE(lines.back().text.find(", completed with no errors"), std::string::npos);
  // Findings of the run without fatal-only.
  hv_options::set(hv_options::defaults());
  const auto all = run("<TABLE>stray<TR><TD>x</TD></TR></TABLE>");
  EXPECT_EQ(count_of(all, "Warning: Text (PCDATA) \"stray\""), 1);
  EXPECT_EQ(count_of(all, "completed with no errors"), 0);
}

// The header stands at the margin and each later line begins with five spaces. The indent belongs
// to the caller's log, so it has to be 0 again after the run or lines the caller adds would be
// shifted.
TEST_F(HvDriver, CallersLogIsIndentedByFive) {
  const auto lines = run("<P>one<P>two");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].text.rfind("Validating HTML for:", 0), 0u);
  // A result of 0 from rfind with start 0 means that the line begins with the text.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].text.rfind("     ", 0), 0u) << lines[i].text;
  EXPECT_EQ(log->indent, 0);
}

// A declared Inline XBRL document: XML conventions, W3C names, nesting and
// strict quoting whatever the options say, with Fatal structure findings.
TEST_F(HvDriver, InlineXbrlForcesItsRules) {
  hv_options_s options = hv_options::defaults();
  // The rules under test are switched off here and the run is given no flags, so the findings
  // below can only come from the document's own type.
  options.tag_nesting = options.unique_names = options.w3c_names = options.xml_conventions = 0;
  options.value_quoting = 0;
  hv_options::set(options);
  const auto lines = run(HV_TEST_IXBRL);
  const struct {
    const char* text;
    uint32_t type;
    int line;
  } expected[] = {
      {"Error: Unable to locate corresponding open tag for \"div\"", 5, 2},
      {"Error: Non-W3C compliant name syntax for \"1x\" on attribute \"name\"", 5, 3},
      {"Error: Duplicate definition for name \"d\" (originally defined at line 4 position 19)", 5, 3},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.text);
    // The comparisons in the loop run only on a matching line; this makes a finding that never
    // appears fail as well.
    bool found = false;
    for (const auto& l : lines)
      if (l.text.find(e.text) != std::string::npos) {
        found = true;
        EXPECT_EQ(l.type, e.type);
        EXPECT_EQ(l.line, e.line);
      }
    EXPECT_TRUE(found) << joined(lines);
  }
  // The same document's findings with the plain HTML 3.2 rules are no longer fatal.
  const auto loose = run(HV_TEST_BARE, 3 | HV_RUN_TAG_NESTING);
  for (const auto& l : loose) EXPECT_NE(l.type, 5u) << l.text;
}

// The structure findings at the end of the document, and the fragment bit.
TEST_F(HvDriver, StructureFindingsAndFragments) {
  const struct {
    const char* document;
    unsigned long flags;
    // Each text in `present` has to occur exactly once and each in `absent` not at all. The second
    // case repeats the first document with the fragment bit, which takes the structure findings
    // away.
    std::vector<const char*> present, absent;
  } cases[] = {
      {"<P>x", 0, {"3480:(<HTML><HEAD>", "3483:HTML BODY group"}, {"HTML heading (<HEAD>"}},
      {"<P>x", HV_RUN_FRAGMENT, {}, {"(<HTML><HEAD>", "HTML BODY group", "HTML heading", "title within"}},
      {"<HTML><BODY>x</BODY></HTML>", 0, {"HTML heading (<HEAD>", "title within the HTML heading"}, {"(<HTML><HEAD>"}},
      {HV_TEST_BARE, 0, {"A DTD or XML schema should be declared"}, {"HTML heading", "title within", "BODY group"}},
      {HV_TEST_DECLARED, 0, {}, {"A DTD or XML schema", "HTML heading", "title within", "BODY group"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const auto lines = run(c.document, c.flags);
    for (const char* p : c.present) {
      // An entry that begins with "3" and has a colon carries a label before the text: "3483:HTML
      // BODY group" is looked up as "HTML BODY group". Other entries are used whole.
      const char* text = std::strchr(p, ':') != nullptr && p[0] == '3' ? std::strchr(p, ':') + 1 : p;
      EXPECT_EQ(count_of(lines, text), 1) << text << "\n" << joined(lines);
    }
    for (const char* a : c.absent) EXPECT_EQ(count_of(lines, a), 0) << a << "\n" << joined(lines);
    for (const auto& l : lines)
      if (l.text.find("Advisory:") != std::string::npos) EXPECT_EQ(l.type, 2u);
  }
}

// After "</BODY>" and "</HTML>": one finding, then nothing more is read;
// comments after "</HTML>" are still read.
TEST_F(HvDriver, ContentAfterTheDocumentCloses) {
  const struct {
    const char* document;
    const char* finding;
    int line, column;
  } cases[] = {
      {"<HTML><BODY>x</BODY>\nmore <B>bold</C></HTML>", "Error: Expected \"/HTML\" at end of document", 1, 0},
      {"<HTML><BODY>x</BODY>  </HTML>\n<!-- c --> <!-- d -->tail </B>",
       "Error: Additional content \"tail\" after \"/HTML\"", 1, 21},
      {"<HTML><BODY>x</BODY></HTML><P>a very long paragraph text that goes on and on",
       "Error: Additional content \"<P>\" after \"/HTML\"", 0, 27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const auto lines = run(c.document);
    // Counted instead of flagged, because a second report of the same finding would be a failure
    // too.
    int seen = 0;
    for (const auto& l : lines)
      if (l.text.find(c.finding) != std::string::npos) {
        ++seen;
        EXPECT_EQ(l.type, 4u);
        EXPECT_EQ(l.line, c.line);
        EXPECT_EQ(l.column, c.column);
      }
    EXPECT_EQ(seen, 1) << joined(lines);
    // Nothing after it was examined: the stray end tags give no finding.
    EXPECT_EQ(count_of(lines, "corresponding open tag"), 0) << joined(lines);
  }
}

// What counts as text at the end: images alone, nothing, a no-break space.
TEST_F(HvDriver, DocumentsWithoutText) {
  const struct {
    const char* document;
    const char* finding;  // null: neither finding
  } cases[] = {
      {"<IMG SRC=\"a.gif\"><IMG SRC=\"b.gif\">", "Warning: This document contains images but no text"},
      {"", "Warning: This document is effectively empty"},
      {"<P></P>", "Warning: This document is effectively empty"},
      {"&nbsp;", "Warning: This document is effectively empty"},
      {"&#160; &nbsp;", "Warning: This document is effectively empty"},
      {"<IMG SRC=\"a.gif\">&nbsp;", "Warning: This document contains images but no text"},
      {"&amp;", nullptr},
      {"word", nullptr},
      {"<IMG SRC=\"a.gif\">word", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    // The fragment bit keeps the findings about the outer structure away, as none of these
    // documents has one.
    const auto lines = run(c.document, HV_RUN_FRAGMENT);
    const int images = count_of(lines, "images but no text"), empty = count_of(lines, "effectively empty");
    if (c.finding == nullptr) {
      EXPECT_EQ(images + empty, 0) << joined(lines);
    } else {
      // The two findings exclude each other: exactly one of them may appear, and the next check
      // tells which.
      EXPECT_EQ(images + empty, 1) << joined(lines);
      EXPECT_EQ(count_of(lines, c.finding), 1) << joined(lines);
    }
  }
}

// More than 32,768 log lines: one stop line, Fatal, and the run ends.
TEST_F(HvDriver, TooManyErrorsStops) {
  // 400 lines of 100 stray end tags make 40,000 errors, well past the limit of 32,768 lines.
  std::string text;
  for (int line = 0; line < 400; ++line) {
    for (int i = 0; i < 100; ++i) text += "</B>";
    text += "\n";
  }
  // Starts at 1 so that a result that is not filled in cannot pass for the expected 0.
  int rc = 1;
  const auto lines = run(text, HV_RUN_FRAGMENT, &rc);
  EXPECT_EQ(rc, 0);
  // The count is exact: 32,768 + 2 = 32,770 lines, with the stop message as the last. Running into
  // the limit is not a failure of the call, which still answers 0.
  ASSERT_EQ(lines.size(), static_cast<size_t>(HV_LOG_LIMIT + 2));
  EXPECT_EQ(lines.back().text, "     Too many errors (32,000 max), stopped");
  EXPECT_EQ(lines.back().type, 5u);
  EXPECT_EQ(count_of(lines, "Too many errors"), 1);
}

// Errors of the entry itself.
TEST_F(HvDriver, EntryRefusals) {
  // Functions 2 and 3 accept null for everything and answer 0. Function 1 needs a document, and 7
  // is not a function, so both are refused with the parameter error.
  EXPECT_EQ(html_tools::html_validator(2, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(html_tools::html_validator(3, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(html_tools::html_validator(1, nullptr, nullptr, nullptr, 0), ERROR_PARAMETER);
  EXPECT_EQ(html_tools::html_validator(7, nullptr, nullptr, nullptr, 0), ERROR_PARAMETER);
  // A log that is not one.
  mapped_data document;
  load(document, "<P>x");
  // The buffer has the size and alignment of a log but no log was constructed in it, so the
  // refusal has to come from looking at its contents.
  alignas(info_view_log) char junk[sizeof(info_view_log)] = {};
  EXPECT_EQ(html_tools::html_validator(1, &document, junk, nullptr, 0), ERROR_PARAMETER);
  // A file that cannot be opened.
  info_view_log target;
  // Function 0 takes a file name in place of the document. The failure is returned as a negative
  // code and also written to the caller's log as its second line.
  const int rc = html_tools::html_validator(0, const_cast<char*>("/nonexistent/folder/page.htm"), &target, nullptr, 0);
  EXPECT_LT(rc, 0);
  ASSERT_EQ(target.get_message_count(), 2);
  char line[512] = "";
  int length = sizeof line - 1;
  target.text->read_line(1, line, &length);
  // This message is indented by four spaces, where the lines of a finished run have five.
  EXPECT_EQ(std::string(line, static_cast<size_t>(length)).rfind("    Unable to open file: ", 0), 0u);
  document.map_close();
}

// A file by name, through a caller's log: the header names the file part.
TEST_F(HvDriver, ValidatesAFileByName) {
  // An array and not a pointer to a literal, because mkstemps writes the chosen letters over the
  // X's. Its argument 4 is the length of ".htm", which stays at the end of the name.
  char path[] = "/tmp/hv_driver_XXXXXX.htm";
  const int fd = mkstemps(path, 4);
  ASSERT_GE(fd, 0);
  const std::string text = "<P>one<P>two\n";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  info_view_log target;
  EXPECT_EQ(html_tools::html_validator(0, path, &target, nullptr, 0), 0);
  char line[512] = "";
  int length = sizeof line - 1;
  target.text->read_line(0, line, &length);
  // Drops the five characters of "/tmp/", leaving the file part that the header shows.
  const std::string name = std::string(path).substr(5);
  EXPECT_EQ(std::string(line, static_cast<size_t>(length)), "Validating HTML for: " + name + " ");
  bool found = false;
  for (int i = 0; i < target.get_message_count(); ++i) {
    // The call writes the length of the line it read into this variable, so it is set again before
    // each read.
    length = sizeof line - 1;
    target.text->read_line(i, line, &length);
    // The nesting finding shows that the file's text was really validated; the header alone would
    // need only its name.
    found = found || std::string(line, static_cast<size_t>(length)).find("cannot be nested") != std::string::npos;
  }
  EXPECT_TRUE(found);
  unlink(path);
}

// The validator's own log: a tab per run, numbered by a process-wide
// counter, with the error summary and the tab icon.
std::vector<std::string>& hv_test_tabs() {
  // A function-local static is created at first use and lasts for the whole process, so each test
  // that uses the list clears it first.
  static std::vector<std::string> tabs;
  return tabs;
}
// Guards the list of tabs, because RunsFromSeveralThreads has the display called from several
// workers at once.
std::mutex hv_test_tabs_lock;
// Stands in for the information pane: it notes the tab's name and checks that the log arrives with
// an icon and at least three lines. EXPECT is used because a GoogleTest ASSERT returns without a
// value and would not compile in a function returning int.
int hv_test_record_tab(info_view_log* target, const char* name) {
  {
    // Held only for the list. The checks after it look at the log passed to this call, which needs
    // no lock.
    std::lock_guard<std::mutex> hold(hv_test_tabs_lock);
    hv_test_tabs().push_back(name);
  }
  EXPECT_NE(target->tab_icon, 0);
  EXPECT_GE(target->get_message_count(), 3);
  return 0;
}

TEST_F(HvDriver, OwnLogGoesToNumberedTabs) {
  hv_set_tab_display(hv_test_record_tab);
  hv_test_tabs().clear();
  mapped_data document;
  load(document, "<P>one<P>two");
  // A null log makes the validator use its own, and only then is the tab display called.
  EXPECT_EQ(html_tools::html_validator(1, &document, nullptr, nullptr, 0), 0);
  EXPECT_EQ(html_tools::html_validator(1, &document, nullptr, nullptr, 0), 0);
  hv_set_tab_display(nullptr);
  ASSERT_EQ(hv_test_tabs().size(), 2u);
  int first = 0, second = 0;
  ASSERT_EQ(std::sscanf(hv_test_tabs()[0].c_str(), "Validate HTML %d", &first), 1);
  ASSERT_EQ(std::sscanf(hv_test_tabs()[1].c_str(), "Validate HTML %d", &second), 1);
  // The counter belongs to the process and other tests may have advanced it, so only the step
  // between two runs is checked, not the numbers.
  EXPECT_EQ(second, first + 1);
  document.map_close();
}

// The project library may validate from workers while the options change:
// every run copies the options under their lock, and the tab counter and
// the run-wide table keep their own.
TEST_F(HvDriver, RunsFromSeveralThreads) {
  hv_set_tab_display(hv_test_record_tab);
  hv_test_tabs().clear();
  std::atomic<bool> stop{false};
  // Switches one option on and off for as long as the workers run, so that their runs overlap with
  // changes. It holds `stop` by reference and therefore has to be joined before this test returns.
  std::thread changer([&stop] {
    hv_options_s o = hv_options::defaults();
    for (int i = 0; !stop; ++i) {
      o.tag_nesting = i & 1;
      hv_options::set(o);
    }
  });
  std::vector<std::thread> workers;
  std::atomic<int> failures{0};
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&failures, w] {
      for (int i = 0; i < 25; ++i) {
        mapped_data document;
        uint64_t flags = MD_MAP_KEEP_TABS;
        // Failures are counted in an atomic and compared once after the joins, so the workers
        // share nothing else of the test but the recorder.
        if (document.map_string("<P ID=a>one<P ID=a>two</B>", &flags, nullptr) < 0) ++failures;
        info_view_log target;
        // Workers 1 and 3 pass a log of their own; workers 0 and 2 pass null and so use the
        // recorded tabs.
        void* given = (w & 1) ? &target : nullptr;
        if (html_tools::html_validator(1, &document, given, nullptr, 0) != 0) ++failures;
      }
    });
  // The workers are joined before `stop` is set, so the options keep changing until the last run
  // is over. The recorder is removed only after that, when no run can call it any more.
  for (auto& t : workers) t.join();
  stop = true;
  changer.join();
  hv_set_tab_display(nullptr);
  EXPECT_EQ(failures.load(), 0);
  // Two of the workers used the validator's own log: one numbered tab each run.
  ASSERT_EQ(hv_test_tabs().size(), 50u);
  std::set<std::string> distinct(hv_test_tabs().begin(), hv_test_tabs().end());
  // As many distinct names as runs means that no two threads were given the same number.
  EXPECT_EQ(distinct.size(), 50u);
}

// A typedMember of the XBRL dimension vocabulary is skipped with its
// content; without a closing tag the pass goes on after the tag.
TEST_F(HvDriver, TypedMemberIsSkipped) {
  const std::string head =
      "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
      "xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\" xmlns:xbrldi=\"http://xbrl.org/2006/xbrldi\">\n"
      "<head><title>t</title></head><body><p>x</p>\n";
  const struct {
    const char* name;
    const char* body;
    // The number of lines that mention "b" in quotes. Skipped content hides the unclosed element,
    // giving 0; when the pass reads on after the tag, it is met and reported once.
    int unclosed_b;
  } cases[] = {
      {"content skipped", "<xbrldi:typedMember dimension=\"d\"><b>in</xbrldi:typedMember>\n</body></html>", 0},
      {"no closing tag: read on", "<xbrldi:typedMember dimension=\"d\"><b>in\n</body></html>", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = run(head + c.body);
    EXPECT_EQ(count_of(lines, "\"b\""), c.unclosed_b) << joined(lines);
  }
}

// EDGAR mode: a Unicode document is told at once (Fatal), and no DTD
// declaration is asked for.
TEST_F(HvDriver, EdgarModeUnicodeAndDeclaration) {
  // Turns EDGAR mode on through the application record, as the peer program's switch does.
  record->flags |= 0x1000000u;
  mapped_data document;
  load(document, "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P>x</P></BODY></HTML>");
  // The text itself is plain ASCII, so the finding can only come from this state bit.
  document.state |= MD_STATE_ENCODING_UTF_8;
  info_view_log target;
  EXPECT_EQ(html_tools::html_validator(1, &document, &target, nullptr, 0), 0);
  // Cleared before the first ASSERT, which could otherwise leave the test with EDGAR mode still
  // on. The ull suffix makes the complement 64 bits wide, so higher flag bits are kept.
  record->flags &= ~0x1000000ull;
  std::vector<std::string> lines;
  std::vector<uint32_t> kinds;
  for (int i = 0; i < target.get_message_count(); ++i) {
    char line[2048] = "";
    int length = sizeof line - 1;
    target.text->read_line(i, line, &length);
    lines.emplace_back(line, static_cast<size_t>(length));
    iv_index_entry_s entry{};
    target.get_index_entry(i, &entry);
    kinds.push_back(entry.type);
  }
  ASSERT_GE(lines.size(), 3u);
  // Index 2 is the first line behind the two header lines, which is what "at once" means here. The
  // text says Error while the type checked below is 5, because a fatal finding has no word of its
  // own.
  EXPECT_EQ(lines[2],
            "     Error: File encoding can only be ASCII, current is UNICODE, open the file and 'save as' to overwrite "
            "and change the encoding");
  EXPECT_EQ(kinds[2], 5u);
  for (const auto& l : lines) EXPECT_EQ(l.find("A DTD or XML schema"), std::string::npos) << l;
  document.map_close();
}

// Hostile documents: each run answers 0, leaves the document as it was and
// keeps its log within bounds.
TEST_F(HvDriver, BadInputStaysInBounds) {
  // 1 << 20 is 1,048,576 characters in a single attribute value.
  const std::string mega(1 << 20, 'v');
  const std::string long_id(10000, 'x');
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a megabyte attribute value", "<P TITLE=\"" + mega + "\">x</P>"},
      {"an unclosed comment", "<P>x<!-- never closed " + std::string(5000, '-')},
      {"an unclosed tag", "<P CLASS=\"a\" STYLE=\"color: red"},
      {"broken UTF-8 and entities", "<P>\xC3\x28 \xE2\x82 \xF0\x9F\x98 &#xFFFFFFFF; &#99999999999; &bogus; &;</P>"},
      {"a crafted DOCTYPE", "<!DOCTYPE HTML PUBLIC \"" + long_id + "\" \"" + long_id + "\" [ <!ENTITY x \"y\"> ]>\n<P>x"},
      {"ten thousand open elements", [] {
         std::string t;
         for (int i = 0; i < 10000; ++i) t += "<B>";
         return t;
       }()},
      {"markup only", "<<<<>>>></></><!><?><!-- --><![CDATA[ ]]>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mapped_data document;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_GE(document.map_string(c.text.c_str(), &flags, nullptr), 0);
    const int lines = document.line_count;
    // The line lengths are taken before the runs and compared after all of them; a run that
    // changed the document's line count or the length of a line would show here.
    std::vector<int> lengths;
    std::vector<char> buffer(MD_MAX_LINE_LENGTH + 1);
    for (int i = 0; i < lines; ++i) {
      int length = 0;
      document.read_line(i, buffer.data(), &length);
      lengths.push_back(length);
    }
    // One log takes the lines of all three runs, so the bound checked below applies to them
    // together.
    info_view_log target;
    // The three words cover the standing options, a word that replaces them all, and the XBRL
    // fact. The cast gives every element the same type, which a braced list in a range loop needs.
    for (const unsigned long run_flags : {0ul, 6ul | HV_RUN_OPTION_MASK, static_cast<unsigned long>(HV_RUN_XBRL_FACT)}) {
      EXPECT_EQ(html_tools::html_validator(1, &document, &target, nullptr, run_flags), 0);
    }
    EXPECT_LE(target.get_message_count(), HV_LOG_LIMIT + 2);
    ASSERT_EQ(document.line_count, lines);
    for (int i = 0; i < lines; ++i) {
      int length = 0;
      document.read_line(i, buffer.data(), &length);
      EXPECT_EQ(length, lengths[static_cast<size_t>(i)]);
    }
  }
}

// The prefix rule of message texts: "|F|" and the other severity letters
// replace the severity; a bar with any other letter drops only the bar.
TEST_F(HvDriver, MessagePrefixRule) {
  mapped_data document;
  load(document, "<P>x</P>");
  info_view_log target;
  // Driven by hand instead of through html_validator, so that entries can be queued after the pass
  // while the object still holds its run.
  html_tools tools;
  ASSERT_EQ(tools.hv_setup(&document, &target, nullptr, true), 0);
  ASSERT_EQ(tools.html_validate(HV_RUN_FRAGMENT), 0);
  // The set-up run has already written lines; the cases are found by their distance from this
  // count.
  const int before = target.get_message_count();
  const struct {
    const char* text;
    // The severity passed in, which differs from the resulting type where a prefix applies.
    // "|F|fatal one" goes in as 3 and comes out as type 5 with the word Error, while "|X|kept"
    // stays 3 and loses only its first bar. "||bars" has no letter after the bar and keeps both.
    int severity;
    const char* line;
    uint32_t type;
  } cases[] = {
      {"|F|fatal one", 3, "Error: fatal one", 5},
      {"|I|info one", 4, "Info: info one", 1},
      {"|A|advisory one", 4, "Advisory: advisory one", 2},
      {"|W|warning one", 2, "Warning: warning one", 3},
      {"|E|error one", 1, "Error: error one", 4},
      {"|X|kept", 3, "Warning: X|kept", 3},
      {"||bars", 2, "Advisory: ||bars", 2},
      {"plain", 4, "Error: plain", 4},
  };
  for (const auto& c : cases) {
    sgml_error_s entry{};
    entry.start_column = 1;
    entry.start_line = 0;
    entry.end_column = entry.end_line = -1;
    entry.parameter = -1;
    entry.severity = static_cast<int16_t>(c.severity);
    // Only queues the entry; the lines appear in the log when hv_se_errors_to_log is called after
    // the loop.
    ASSERT_EQ(tools.hv_se_add_error(&entry, c.text), 0);
  }
  ASSERT_EQ(tools.hv_se_errors_to_log(), 0);
  ASSERT_EQ(target.get_message_count(), before + static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    char line[512] = "";
    int length = sizeof line - 1;
    // Case i is expected at `before` + i, so this also checks that the queue is written in the
    // order it was filled.
    target.text->read_line(before + static_cast<int>(i), line, &length);
    EXPECT_EQ(std::string(line, static_cast<size_t>(length)), cases[i].line);
    iv_index_entry_s entry{};
    target.get_index_entry(before + static_cast<int>(i), &entry);
    EXPECT_EQ(entry.type, cases[i].type) << cases[i].text;
    EXPECT_EQ(entry.start_column, 1);
    EXPECT_EQ(entry.file_type, 6401);
  }
  // A null entry is refused with an error code instead of being queued.
  EXPECT_EQ(tools.hv_se_add_error(nullptr, "x"), ERROR_CONDITION);
  document.map_close();
}

}  // namespace
