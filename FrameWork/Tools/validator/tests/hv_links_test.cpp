// The reference cross-check over small documents whose links point into the
// link fixtures' folder: missing files, fragments by case, the document's
// own names, links that are not tested, and results reused within a run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/hv_reference.h"
#include "FrameWork/Tools/validator/hv_state.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

class HvLinks : public hv_test_jig {};

constexpr unsigned long HV_LINKS_HTML = 4 | HV_RUN_FRAGMENT;

// A finding whose text names a fixture's path.
struct hv_links_finding {
  std::string text;
  uint32_t type;
  int line, column;
};

TEST_F(HvLinks, FragmentsAndTheirFindings) {
  const std::string page = HV_TEST_PAGE;
  const struct {
    const char* name;
    std::string document;
    std::vector<hv_links_finding> expected;
  } cases[] = {
      {"three links to one missing file: one finding",
       "<P><A HREF=\"gone.htm\">a</A> <A HREF=\"gone.htm\">b</A> <A HREF=\"gone.htm\">c</A></P>",
       {{"Error: Unable to locate external reference \"" + std::string(HV_TEST_FOLDER) + "gone.htm\" (File Not Found)",
         4, 0, 3}}},
      {"a file that exists", "<P><A HREF=\"x.htm\">a</A><IMG SRC=\"a.gif\" ALT=\"a\"></P>", {}},
      {"a folder path with back slashes", "<P><A HREF=\"..\\links\\x.htm\">a</A></P>", {}},
      {"a fragment the file defines", "<P><A HREF=\"other.htm#Part1\">a</A> <A HREF=\"other.htm#mark\">b</A></P>", {}},
      {"a fragment defined only in other case", "<P><A HREF=\"other.htm#part1\">a</A></P>",
       {{"Warning: Exact named position \"part1\" not found in \"" + std::string(HV_TEST_FOLDER) +
             "other.htm\", text case did not match",
         3, 0, 3}}},
      {"a fragment the file lacks", "<P><A HREF=\"other.htm#nowhere\">a</A></P>",
       {{"Error: Named position \"nowhere\" not found in \"" + std::string(HV_TEST_FOLDER) + "other.htm\"", 4, 0, 3}}},
      {"an own fragment", "<P ID=\"here\"><A HREF=\"#here\">a</A></P>", {}},
      {"a misspelt own fragment", "<P ID=\"here\"><A HREF=\"#hrre\">a</A></P>",
       {{"Error: Named position \"hrre\" not found in \"" + page + "\"", 4, 0, 13}}},
      {"web and mail links with external links off",
       "<P><A HREF=\"http://127.0.0.1:9/x.htm\">a</A> <A HREF=\"mailto:a@b.example\">b</A></P>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    html_tools::hv_xr_initialize(nullptr);
    std::vector<hv_test_finding> expected;
    for (const auto& e : c.expected) expected.push_back({e.text.c_str(), e.type, e.line, e.column});
    hv_test_expect(run(c.document, HV_LINKS_HTML), expected);
  }
}

// The records say what became of each link.
TEST_F(HvLinks, RecordsCarryTheirResults) {
  html_tools tools;
  mapped_data document;
  load(document,
       "<P><A HREF=\"http://127.0.0.1:9/x.htm\">a</A> <A HREF=\"mailto:a@b.example\">b</A> <A HREF=\"gone.htm\">c</A> "
       "<A HREF=\"gone.htm\">d</A></P>");
  info_view_log target;
  ASSERT_EQ(tools.hv_setup(&document, &target, nullptr, true), 0);
  ASSERT_EQ(tools.html_validate(static_cast<int>(HV_LINKS_HTML)), 0);
  const hv_reference_s& own = tools.hv_state()->own;
  ASSERT_EQ(own.objects.size(), 4u);
  int web = 0, mail = 0, failed = 0, followed = 0;
  for (const hv_object_s& o : own.objects) {
    const std::string t = o.target;
    if (t.rfind("http:", 0) == 0) web = static_cast<int>(o.flags & 0xFF);
    if (t.rfind("mailto:", 0) == 0) mail = static_cast<int>(o.flags & 0xFF);
    if (t.find("gone.htm") != std::string::npos) {
      failed += (o.flags & 0x1) != 0;
      followed += (o.flags & 0x4) != 0;
      EXPECT_EQ(o.error, 2u);
    }
  }
  EXPECT_EQ(web, 0x2 | 0x8);
  EXPECT_EQ(mail, 0x2 | 0x10);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(followed, 1);
  // The run-wide table keeps one record per target, without a position.
  const hv_reference_s* run = hv_reference::run_wide();
  int kept = 0;
  for (const hv_object_s& o : run->objects)
    if (std::string(o.target).find("gone.htm") != std::string::npos) {
      ++kept;
      EXPECT_EQ(o.line, -1);
      EXPECT_NE(o.flags & 0x1, 0u);
    }
  EXPECT_EQ(kept, 1);
  document.map_close();
}

// A later document of the same run takes a missing file's result from the
// run-wide table: the file is not opened again (it exists by then).
TEST_F(HvLinks, LaterDocumentsReuseTheRunsResults) {
  char folder[] = "/tmp/hv_links_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string page = std::string(folder) + "/page.htm", late = std::string(folder) + "/late.htm";
  auto validate = [&](const char* text) {
    mapped_data document;
    load(document, text, page.c_str());
    log = std::make_unique<info_view_log>();
    EXPECT_EQ(html_tools::html_validator(1, &document, log.get(), nullptr, HV_LINKS_HTML), 0);
    document.map_close();
    return count_of_log("Unable to locate external reference");
  };
  EXPECT_EQ(validate("<P><A HREF=\"late.htm\">a</A></P>"), 1);
  { std::ofstream(late) << "<P>now here</P>\n"; }
  EXPECT_EQ(validate("<P>second <A HREF=\"late.htm\">a</A></P>"), 1);
  // A new run opens it.
  html_tools::hv_xr_initialize(nullptr);
  EXPECT_EQ(validate("<P>third <A HREF=\"late.htm\">a</A></P>"), 0);
  std::remove(late.c_str());
  rmdir(folder);
}

// A linked document open in a window is read there: a file that is not on
// disk at all passes, and its fragments are its window's names, even where
// the file on disk says otherwise.
TEST_F(HvLinks, DocumentsOpenInAWindowAreReadThere) {
  // The names outlive the manager's documents.
  const std::string unsaved = HV_TEST_FOLDER + "unsaved.htm", other = HV_TEST_FOLDER + "other.htm";
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  const struct {
    const std::string* name;
    const char* text;
  } windows[] = {{&unsaved, "<P ID=\"fresh\">new</P>"}, {&other, "<P ID=\"edited\">changed</P>"}};
  for (const auto& w : windows) {
    int index = -1;
    ASSERT_EQ(manager.new_entry(&index), 0);
    mapped_data* document = manager.get_mapped_data(index);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->map_new(MD_MAP_SILENT, static_cast<int>(HV_TEST_HTML_FILE), 0), 0);
    ASSERT_EQ(document->insert_line(0, w.text), 0);
    document->current_name = w.name->c_str();
  }
  const struct {
    const char* name;
    const char* document;
    const char* wanted;  // "" passes
  } cases[] = {
      {"a file only in a window", "<P><A HREF=\"unsaved.htm\">a</A></P>", ""},
      {"a fragment of the window's text", "<P><A HREF=\"unsaved.htm#fresh\">a</A></P>", ""},
      {"the window's text, not the file's", "<P><A HREF=\"other.htm#edited\">a</A></P>", ""},
      {"a fragment only the file on disk has", "<P><A HREF=\"other.htm#Part1\">a</A></P>",
       "Named position \"Part1\" not found"},
  };
  record->edit_manager = &manager;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    html_tools::hv_xr_initialize(nullptr);
    const auto lines = hv_test_findings(run(c.document, HV_LINKS_HTML));
    std::string found;
    for (const auto& l : lines) found += l.text + "\n";
    if (*c.wanted == 0)
      EXPECT_EQ(found, "");
    else
      EXPECT_NE(found.find(c.wanted), std::string::npos) << found;
  }
  record->edit_manager = nullptr;
  // Without the window the unsaved file is missing.
  html_tools::hv_xr_initialize(nullptr);
  EXPECT_EQ(count_of(run("<P><A HREF=\"unsaved.htm\">a</A></P>", HV_LINKS_HTML), "Unable to locate external reference"),
            1);
}

// A progress that keeps what the cross-check shows and can cancel.
class hv_links_progress : public progress {
 public:
  int set_message(const char* format, ...) override {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    messages.emplace_back(text);
    return 0;
  }
  int update(int percentage) override {
    if (!messages.empty() && messages.back().rfind("Link ", 0) == 0) percents.push_back(percentage);
    return cancel_at_link != 0 && static_cast<int>(percents.size()) == cancel_at_link ? ERROR_CANCEL : 0;
  }
  std::vector<std::string> messages;
  std::vector<int> percents;
  int cancel_at_link = 0;
};

// The cross-check fills the progress's second half, one step a group of
// links to one file; own fragments show nothing; a cancel ends the run.
TEST_F(HvLinks, LinkProgressAndCancel) {
  const std::string text =
      "<P ID=\"here\"><A HREF=\"#here\">h</A> <A HREF=\"x.htm\">a</A> <A HREF=\"other.htm#Part1\">b</A> "
      "<A HREF=\"other.htm#mark\">c</A> <IMG SRC=\"a.gif\" ALT=\"a\"></P>";
  for (const int cancel : {0, 2}) {
    SCOPED_TRACE(cancel);
    html_tools::hv_xr_initialize(nullptr);
    mapped_data document;
    load(document, text);
    info_view_log target;
    hv_links_progress shown;
    shown.cancel_at_link = cancel;
    html_tools tools;
    ASSERT_EQ(tools.hv_setup(&document, &target, &shown, true), 0);
    const int rc = tools.html_validate(static_cast<int>(HV_LINKS_HTML));
    std::vector<std::string> links;
    for (const auto& m : shown.messages)
      if (m.rfind("Link ", 0) == 0) links.push_back(m);
    // Five objects sorted by target: "#here", the GIF, two of other.htm, x.htm.
    if (cancel == 0) {
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(links, (std::vector<std::string>{"Link 2 of 5: a.gif", "Link 3 of 5: other.htm", "Link 4 of 5: x.htm"}));
      EXPECT_EQ(shown.percents, (std::vector<int>{61, 71, 81}));
    } else {
      EXPECT_EQ(rc, ERROR_CANCEL);
      EXPECT_EQ(links.size(), 2u);
    }
    document.map_close();
  }
}

}  // namespace
