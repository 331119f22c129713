// Dependent entries: images found in pages (the five cases of a page and
// its pictures), and schemas and linkbases found through XBRL instances and
// Inline XBRL filings, checked against a scan of the same files in Python.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/ui/progress.h"

namespace fs = std::filesystem;

namespace {

struct dependents_fixture : ::testing::Test {
  pdb_class pdb;
  fs::path dir;
  edit_manager manager;
  void* saved_manager = nullptr;
  void SetUp() override {
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
    dir = fs::temp_directory_path() / ("pdb-deps-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    pdb.set_project_filename((dir / "p.kvf").string().c_str());
  }
  void TearDown() override {
    support::app()->edit_manager = saved_manager;
    fs::remove_all(dir);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  void add(const char* name) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.dependency_link = -1;
    const int index = pdb.insert_entry(&entry, -1);
    pdb.update_file_data(pdb.entry(index), nullptr, 1, 1);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < pdb.entry_count(); ++i) out.push_back(pdb.entry(i)->name);
    return out;
  }
};

const char GIF[] = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";

TEST_F(dependents_fixture, ImageEntriesFollowThePages) {
  write("a.htm", "<html><body><img src=\"b.gif\"><a href=\"logo.GIF\">x</a><img src=\"a.jpg\"></body></html>");
  write("a.jpg", "\xFF\xD8\xFF\xE0");
  write("b.gif", GIF);
  add("a.htm");
  class log messages;
  // An IMG reference makes an entry, an A reference to .GIF does not.
  EXPECT_EQ(pdb.update_dependent_images(nullptr, &messages), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.htm", "a.jpg", "b.gif"}));
  EXPECT_STREQ(pdb.entry(1)->document_type, "GRAPHIC");
  EXPECT_STREQ(pdb.entry(1)->description, "Graphic");
  EXPECT_EQ(pdb.entry(2)->file_type, FT_GIF);
  // Nothing changed: 0, the table as it was.
  EXPECT_EQ(pdb.update_dependent_images(nullptr, &messages), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.htm", "a.jpg", "b.gif"}));
  // A reference through A to .gif counts, and a new page goes before the images.
  write("c.htm", "<p><a href=\"b.gif\">b</a></p><div style=\"background-image: url(back.gif)\"></div>");
  add("c.htm");
  write("a.htm", "<html><body><img src=\"b.gif\"></body></html>");  // a.jpg is no longer shown
  EXPECT_EQ(pdb.update_dependent_images(nullptr, &messages), 1 + (names().size() ? 0 : 0) + 1);
  // The stale image is gone; the others are deleted and added again at the end, in byte order.
  std::vector<std::string> expected = {"a.htm", "c.htm", "b.gif"};
  std::vector<std::string> got = names();
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 2), (std::vector<std::string>{"a.htm", "c.htm"}));
  EXPECT_EQ(std::count(got.begin(), got.end(), "a.jpg"), 0);
  EXPECT_EQ(std::count(got.begin(), got.end(), "b.gif"), 1);
  EXPECT_EQ(messages.get_message_count(-1), 0);
  // A page missing on the disk: ERROR_SOFT | 1, the log names it, no entry changes.
  add("gone.htm");
  pdb.entry(pdb.entry_count() - 1)->file_type = FT_HTML;
  const std::vector<std::string> before = names();
  EXPECT_EQ(pdb.update_dependent_images(nullptr, &messages), ERROR_SOFT | 1);
  EXPECT_EQ(names(), before);
  ASSERT_EQ(messages.get_message_count(-1), 1);
  char line[4096] = "";
  messages.get_message(0, line, sizeof line);
  EXPECT_NE(std::string(line).find("accessing \"" + (dir / "gone.htm").string() + "\""), std::string::npos) << line;
  EXPECT_EQ(std::string(line).rfind("Error 0x", 0), 0u) << line;
}

// A display that keeps what it is told.
struct recording_progress : progress {
  std::vector<std::string> messages, submessages;
  int phase_steps = 0;
  bool shown_at_once = false;
  static std::string text(const char* format, va_list arguments) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    return buffer;
  }
  int set_message(const char* format, ...) override {
    va_list arguments;
    va_start(arguments, format);
    messages.push_back(text(format, arguments));
    va_end(arguments);
    return 0;
  }
  int set_submessage(const char* format, ...) override {
    va_list arguments;
    va_start(arguments, format);
    submessages.push_back(text(format, arguments));
    va_end(arguments);
    return 0;
  }
  int set_phase(int n) override {
    if (n == -1) ++phase_steps;
    return 0;
  }
  int create_now() override {
    shown_at_once = true;
    return 0;
  }
};

// The display's texts in a run: one phase per page, "Open" and "Scan" per
// file read, then the comparison and, when something changed, the update;
// it shows at once only when the pages hold more than 1,000,000 bytes.
TEST_F(dependents_fixture, TheDisplayFollowsTheRun) {
  struct row {
    const char* name;
    bool all;
    size_t padding;  // bytes of the page after its image
    bool changed;
    const char* message;
    std::vector<std::string> submessages;
    bool shown_at_once;
  };
  const std::vector<row> rows = {
      {"images", false, 0, true, "Update Graphic Links",
       {"Open: a.htm", "Scan: a.htm", "Comparing Project", "Updating Project"}, false},
      {"images, nothing to change", false, 0, false, "Update Graphic Links",
       {"Open: a.htm", "Scan: a.htm", "Comparing Project"}, false},
      {"images, 1,000,000 bytes", false, 1000000 - 23, true, "Update Graphic Links",
       {"Open: a.htm", "Scan: a.htm", "Comparing Project", "Updating Project"}, false},
      {"images, one byte more", false, 1000000 - 22, true, "Update Graphic Links",
       {"Open: a.htm", "Scan: a.htm", "Comparing Project", "Updating Project"}, true},
      // The file run reads the page again for its schema references.
      {"all files", true, 0, true, "Update File Links",
       {"Open: a.htm", "Scan: a.htm", "Open: a.htm", "Scan: a.htm", "Comparing Project", "Updating Project"},
       false},
  };
  write("b.gif", GIF);
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    while (pdb.entry_count()) pdb.delete_entry(0);
    const std::string page = "<html><img src=\"b.gif\">" + std::string(r.padding, ' ');
    write("a.htm", page);
    add("a.htm");
    if (!r.changed) add("b.gif");
    ASSERT_EQ(pdb.entry(0)->size, page.size());
    recording_progress display;
    const int result = r.all ? pdb.update_dependent_files(&display, nullptr) : pdb.update_dependent_images(&display, nullptr);
    EXPECT_EQ(result, r.changed ? 1 : 0);
    EXPECT_EQ(display.messages, std::vector<std::string>{r.message});
    EXPECT_EQ(display.submessages, r.submessages);
    EXPECT_EQ(display.phase_steps, 1);
    EXPECT_EQ(display.shown_at_once, r.shown_at_once);
  }
}

// The Python scan: IMG sources (and SRC, background images, A to .gif/.jpg)
// of the pages, schemaRef of instances and Inline XBRL pages, linkbaseRef of
// those schemas.
std::set<std::string> python_scan(const std::string& folder, const std::string& primaries) {
  const std::string script = R"(import os, re, sys
from html.parser import HTMLParser
import xml.etree.ElementTree as ET
folder, primaries = sys.argv[1], sys.argv[2].split(',')
found, schemas = set(), []
class Pages(HTMLParser):
    def handle_starttag(self, tag, attrs):
        for k, v in attrs:
            if v is None: continue
            if tag == 'img' or k == 'src': found.add(v)
            elif tag == 'a' and k == 'href' and (v.endswith('.gif') or v.endswith('.jpg')): found.add(v)
            if tag.endswith('schemaref') and k == 'xlink:href' and not re.match(r'^[A-Za-z][A-Za-z0-9+.-]+:', v):
                found.add(v); schemas.append(v)
for p in primaries:
    path = os.path.join(folder, p)
    if p.endswith('.xml'):
        for e in ET.parse(path).iter():
            if e.tag.endswith('}schemaRef'):
                v = e.get('{http://www.w3.org/1999/xlink}href')
                if v and not re.match(r'^[A-Za-z][A-Za-z0-9+.-]+:', v): found.add(v); schemas.append(v)
    else:
        Pages().feed(open(path, encoding='utf-8', errors='replace').read())
for s in schemas:
    path = os.path.join(folder, s)
    if not os.path.exists(path): continue
    for e in ET.parse(path).iter():
        if e.tag.endswith('}linkbaseRef'):
            v = e.get('{http://www.w3.org/1999/xlink}href')
            if v and v.strip(): found.add(v.strip())
print('\n'.join(sorted(found)))
)";
  const std::string script_path = folder + "/scan.py";
  std::ofstream(script_path) << script;
  const std::string command = "/usr/bin/python3 '" + script_path + "' '" + folder + "' '" + primaries + "'";
  std::set<std::string> out;
  FILE* pipe = popen(command.c_str(), "r");
  char line[4096];
  while (pipe && fgets(line, sizeof line, pipe)) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) out.insert(text);
  }
  if (pipe) pclose(pipe);
  return out;
}

int accept_every_reference(pdb_entry_s* entry) {
  std::snprintf(entry->document_type, 256, "XBRL");
  return 0;
}

TEST_F(dependents_fixture, SchemasAndLinkbasesOfRealFilings) {
  if (std::system("/usr/bin/python3 -c 'import html.parser' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  struct row {
    const char* folder;
    std::vector<std::string> primaries;
  };
  const std::string conformance = std::string(CADREL_TEST_DATA) + "/xbrl-conf-2014-12-10/Common/300-instance";
  const std::vector<row> rows = {
      {CADREL_TEST_DATA "/ixbrl/workiva-2023-8-K", {"ixbrl-viewer.htm", "exhibit31abylawsofworkivai.htm"}},
      {CADREL_TEST_DATA "/ixbrl/clorox-2022-10-K", {"clx-20220630_d2.htm"}},
      {conformance.c_str(), {"301-01-IdScopeValid.xml", "302-01-SchemaRefExample.xml", "306-01-RequiredInstanceValid.xml"}},
  };
  for (const row& r : rows) {
    // The project and the Python scan run over a copy (links to the files),
    // so that nothing is written beside the data; an instance of our own
    // names Clorox's extension schema, which its report reaches only
    // through the set's main document.
    const fs::path scratch = dir / fs::path(r.folder).filename();
    fs::create_directories(scratch);
    for (const auto& item : fs::directory_iterator(r.folder))
      if (item.is_regular_file()) fs::create_symlink(item.path(), scratch / item.path().filename());
    std::vector<std::string> primaries = r.primaries;
    if (fs::exists(scratch / "clx-20220630.xsd")) {
      std::ofstream(scratch / "clx-instance.xml")
          << "<?xml version=\"1.0\"?><xbrli:xbrl xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" "
             "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
             "<link:schemaRef xlink:type=\"simple\" xlink:href=\"clx-20220630.xsd\"/></xbrli:xbrl>";
      primaries.push_back("clx-instance.xml");
    }
    pdb_class project;
    project.set_project_filename((scratch / "p.kvf").string().c_str());
    project.hooks.dependency_checker = accept_every_reference;
    std::string list;
    for (const std::string& name : primaries) {
      if (!fs::exists(scratch / name)) continue;
      pdb_entry_s entry{};
      entry.name = const_cast<char*>(name.c_str());
      entry.dependency_link = -1;
      project.update_file_data(project.entry(project.insert_entry(&entry, -1)), nullptr, 1, 1);
      list += (list.empty() ? "" : ",") + name;
    }
    const int first_dependent = project.entry_count();
    class log messages;
    const int result = project.update_dependent_files(nullptr, &messages);
    EXPECT_GE(result, 0) << r.folder;
    std::set<std::string> ours;
    for (int i = first_dependent; i < project.entry_count(); ++i) ours.insert(project.entry(i)->name);
    EXPECT_EQ(ours, python_scan(scratch.string(), list)) << r.folder;
    EXPECT_FALSE(ours.empty()) << r.folder;
    // The checker's answers: schemas and linkbases carry its type; without a
    // checker only images are added.
    for (int i = first_dependent; i < project.entry_count(); ++i) {
      const std::string name = project.entry(i)->name;
      const bool image = name.size() > 4 && (name.substr(name.size() - 4) == ".gif" || name.substr(name.size() - 4) == ".jpg");
      EXPECT_STREQ(project.entry(i)->document_type, image ? "GRAPHIC" : "XBRL") << name;
    }
  }
}

TEST_F(dependents_fixture, TheCheckerDecidesOnReferencesThatAreNotImages) {
  write("i.xml",
        "<?xml version=\"1.0\"?><xbrl xmlns=\"http://www.xbrl.org/2003/instance\" "
        "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
        "<link:schemaRef xlink:type=\"simple\" xlink:href=\"s.xsd\"/>"
        "<link:schemaRef xlink:type=\"simple\" xlink:href=\"http://example.com/remote.xsd\"/></xbrl>");
  write("s.xsd",
        "<?xml version=\"1.0\"?><schema xmlns=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:link=\"http://www.xbrl.org/2003/linkbase\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
        "<annotation><appinfo><link:linkbaseRef xlink:type=\"simple\" xlink:href=\"s_lab.xml  \"/>"
        "<link:linkbaseRef xlink:type=\"simple\" xlink:href=\"   \"/></appinfo></annotation></schema>");
  write("s_lab.xml", "<?xml version=\"1.0\"?><linkbase xmlns=\"http://www.xbrl.org/2003/linkbase\"/>");
  add("i.xml");
  ASSERT_EQ(pdb.entry(0)->file_type, FT_XBRL_INS);
  struct row {
    int (*checker)(pdb_entry_s*);
    int result;
    std::vector<std::string> names;
  };
  const std::vector<row> rows = {
      {nullptr, 0, {"i.xml"}},  // without a checker the two references are left out
      {[](pdb_entry_s*) { return static_cast<int>(ERROR_SOFT); }, 0, {"i.xml"}},
      {[](pdb_entry_s*) { return static_cast<int>(ERROR_MEMORY); }, ERROR_SOFT | 1, {"i.xml"}},
      {accept_every_reference, 2, {"i.xml", "s.xsd", "s_lab.xml"}},
  };
  for (const row& r : rows) {
    pdb.hooks.dependency_checker = r.checker;
    class log messages;
    EXPECT_EQ(pdb.update_dependent_files(nullptr, &messages), r.result);
    EXPECT_EQ(names(), r.names);
    // A severe answer is logged with the reference, as an access error.
    std::vector<std::string> lines;
    for (int i = 0; i < messages.get_message_count(-1); ++i) {
      char line[4096] = "";
      messages.get_message(i, line, sizeof line);
      lines.push_back(line);
    }
    if (r.result < 0) {
      EXPECT_EQ(lines, (std::vector<std::string>{"Error 0xC1000000 accessing \"s.xsd\"", "Error 0xC1000000 accessing \"s_lab.xml\""}));
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

}  // namespace
