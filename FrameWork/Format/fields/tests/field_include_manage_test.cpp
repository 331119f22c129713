// The Include-Text commands headless: removing one field or all of them
// (with content and files), the list the explorer shows, and the named
// areas the properties page offers.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "FrameWork/Format/fields/field_include_pages.h"
#include "FrameWork/Format/fields/tests/field_fixture.h"
#include "FrameWork/Support/core/function_response.h"
#include "Platform/file_system.h"

namespace include_manage_test {

// Runs the Include-Text removal, listing and named-area code without dialogs and judges it by the
// document's text, the files on disk and the response text in the application record.
// IncludeManage adds a fresh folder of files to include and a separate Trash folder, so a recycled
// file can be found again. The test documents are named as doc.htm in that same folder, which is
// where their relative file names are looked up.
std::string temp_folder(const char* base = "/tmp") {
  std::string pattern = std::string(base) + "/field_manage_XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp rewrites the X's in place, so it needs a writable buffer with its own terminating
  // zero.
  name.push_back(0);
  const char* made = mkdtemp(name.data());
  return made ? std::string(made) + "/" : std::string(base) + "/";
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the caller goes on.
void write_file(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

bool exists(const std::string& name) {
  struct stat info{};
  return ::stat(name.c_str(), &info) == 0;
}

std::string response() { return support::app()->cf_message; }

std::string two_fields(const std::string& first, const std::string& second) {
  return "<HTML><BODY>\n<P>top</P>\n<!-- Field: Include-Text; File: " + first +
         " -->\n<P>one</P>\n<!-- Field: /Include-Text -->\n<P>middle</P>\n<!-- Field: Include-Text; File: " + second +
         " -->\n<P>two</P>\n<!-- Field: /Include-Text -->\n<P>end</P>\n</BODY></HTML>\n";
}


class IncludeManage : public FieldTool {
 public:
  void SetUp() override {
    // The base goes first, as it sets up the application record the commands work with.
    FieldTool::SetUp();
    folder = temp_folder();
    trash = temp_folder();
    platform::fs_set_trash_folder(trash.c_str());
    write_file(folder + "a.htm", "<P>a</P>");
    write_file(folder + "b.htm", "<P>b</P>");
    support::clear_function_response();
  }
  void TearDown() override {
    // The Trash setting lies outside the fixture and would otherwise still name this test's folder
    // afterwards.
    platform::fs_set_trash_folder(nullptr);
    FieldTool::TearDown();
  }
  std::string folder, trash;
};

// The result is the number of fields removed. DeleteContent decides whether the paragraphs between
// the comments go too; text outside the fields stays in both cases.
TEST_F(IncludeManage, RemoveAllWithAndWithoutContent) {
  struct case_s {
    const char* params;
    int answer;
    std::vector<const char*> kept;
    std::vector<const char*> gone;
  } cases[] = {
      {"NoQuery: true; DeleteContent: true", 2, {"<P>top</P>", "<P>middle</P>", "<P>end</P>"},
       {"Field:", "<P>one</P>", "<P>two</P>"}},
      {"NoQuery: true", 2, {"<P>top</P>", "<P>one</P>", "<P>middle</P>", "<P>two</P>"}, {"Field:"}},
  };
  for (const case_s& c : cases) {
    SCOPED_TRACE(c.params);
    // Loaded anew for each case, since the case before has taken the fields out.
    load(two_fields("a.htm", "b.htm"), (folder + "doc.htm").c_str());
    params(c.params);
    support::clear_function_response();
    html_field tool;
    EXPECT_EQ(tool.include_text_remove_all(&exchange), c.answer);
    for (const char* k : c.kept) EXPECT_NE(text().find(k), std::string::npos) << k << "\n" << text();
    for (const char* g : c.gone) EXPECT_EQ(text().find(g), std::string::npos) << g << "\n" << text();
    // No line is left blank where a comment was.
    EXPECT_EQ(text().find("\n\n"), std::string::npos) << text();
    EXPECT_EQ(response(), "FieldsProcessed: 2; DeleteFileErrors: 0");
  }
  // Nothing to remove.
  load("<HTML><BODY><P>plain</P></BODY></HTML>", (folder + "doc.htm").c_str());
  params("NoQuery: true");
  html_field tool;
  // A document without fields gives a code and not a count of 0. The literal does not fit a signed
  // int, so it is cast to compare with the negative result.
  EXPECT_EQ(tool.include_text_remove_all(&exchange), static_cast<int>(0x82100000u));
}

TEST_F(IncludeManage, RemovingAFieldWithItsFileRecyclesItOrRefusesFirst) {
  // A file that cannot be reached: refused before anything is removed.
  load(two_fields("a.htm", "missing.htm"), (folder + "doc.htm").c_str());
  const std::string before = text();
  caret("<P>two</P>");
  params("NoQuery: true; DeleteFile: true");
  {
    html_field tool;
    // With -1, -1 the field is the one around the caret, so the caret call before each command
    // picks the target.
    EXPECT_EQ(tool.include_text_remove(&exchange, -1, -1), ERROR_CANCEL);
  }
  // The file is checked before the document is touched, so a refusal leaves the text exactly as it
  // was.
  EXPECT_EQ(text(), before);
  // A reachable one goes to the Trash with its field.
  caret("<P>one</P>");
  params("NoQuery: true; DeleteFile: true; DeleteContent: true");
  support::clear_function_response();
  {
    html_field tool;
    EXPECT_EQ(tool.include_text_remove(&exchange, -1, -1), 0);
  }
  EXPECT_EQ(text().find("<P>one</P>"), std::string::npos);
  EXPECT_NE(text().find("<P>two</P>"), std::string::npos);
  EXPECT_FALSE(exists(folder + "a.htm"));
  // The file moves to "files" and its record to "info", the layout of the freedesktop Trash.
  EXPECT_TRUE(exists(trash + "files/a.htm"));
  EXPECT_TRUE(exists(trash + "info/a.htm.trashinfo"));
  EXPECT_EQ(response(), "FieldsProcessed: 1; DeleteFileErrors: 0");
  // Outside any Include-Text field.
  caret("<P>top</P>");
  params("NoQuery: true");
  html_field tool;
  EXPECT_EQ(tool.include_text_remove(&exchange, -1, -1), ERROR_CANCEL);
}

TEST_F(IncludeManage, RemoveAllCountsFilesThatCouldNotBeRecycled) {
  // A Trash on another file system cannot take the files.
  if (!exists("/dev/shm")) GTEST_SKIP() << "no second file system";
  struct stat here{}, there{};
  ::stat(folder.c_str(), &here);
  ::stat("/dev/shm", &there);
  // Two folders with the same device number share a file system, and then the failure this test
  // needs would not occur.
  if (here.st_dev == there.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system";
  const std::string far_trash = temp_folder("/dev/shm");
  // Replaces the Trash chosen in SetUp; TearDown clears either one.
  platform::fs_set_trash_folder(far_trash.c_str());
  load(two_fields("a.htm", "b.htm"), (folder + "doc.htm").c_str());
  params("NoQuery: true; DeleteFiles: true");
  html_field tool;
  EXPECT_EQ(tool.include_text_remove_all(&exchange), 2);
  // Removing all fields does not stop at a file that cannot be recycled: both fields go, both
  // files stay, and the errors are only counted.
  EXPECT_EQ(response(), "FieldsProcessed: 2; DeleteFileErrors: 2");
  EXPECT_TRUE(exists(folder + "a.htm"));
  EXPECT_EQ(text().find("Field:"), std::string::npos);
}

TEST_F(IncludeManage, ExplorerListsTheOuterFieldsInOrder) {
  FILETIME written{};
  (void)written;
  load("<HTML><BODY>\n<!-- Field: Include-Text; File: a.htm; Name: X -->\n"
       "<!-- Field: Include-Text; File: b.htm -->\n<P>inner</P>\n<!-- Field: /Include-Text -->\n"
       "<!-- Field: /Include-Text -->\n<!-- Field: Include-Text; File: missing.htm -->\n<!-- Field: /Include-Text -->\n"
       "</BODY></HTML>\n",
       (folder + "doc.htm").c_str());
  html_field tool;
  // include_text_explore_map is given no exchange, so the tool must first be set up on the
  // document.
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  std::vector<fld_include_entry_s> list;
  ASSERT_EQ(tool.include_text_explore_map(&list), 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list[0].record.file, "a.htm");
  EXPECT_STREQ(list[0].record.name, "X");
  EXPECT_EQ(list[0].open.start_y, 1);
  EXPECT_EQ(list[0].close.start_y, 5);
  EXPECT_EQ(list[0].status_code, 0);
  EXPECT_EQ(list[0].up_to_date, 0);  // no stamp yet
  EXPECT_STREQ(list[1].record.file, "missing.htm");
  // A file that cannot be read keeps its entry, with the error in its status.
  EXPECT_NE(list[1].status_code, 0);
  EXPECT_NE(list[1].status_text.find("Error"), std::string::npos) << list[1].status_text;
}

// The list starts with a prompt and then holds the named areas in order. "Beta%3BGamma" is shown
// decoded as "Beta;Gamma", since a plain semicolon would end the parameter; the area without a
// name is left out. Where there is nothing to choose, a single line in brackets tells why, with
// error 2 for a file not found.
TEST_F(IncludeManage, NamedAreaPreview) {
  write_file(folder + "two.htm",
             "<BODY><!-- Field: Named-Area; Name: Alpha -->x<!-- Field: /Named-Area -->"
             "<!-- Field: Named-Area; Name: Beta%3BGamma; Options: Ignore --><!-- Field: /Named-Area -->"
             "<!-- Field: Named-Area; Options: Ignore --><!-- Field: /Named-Area --></BODY>");
  write_file(folder + "none.htm", "<BODY><P>no areas</P></BODY>");
  write_file(folder + "empty.htm", "");
  write_file(folder + "paper.pdf", "%PDF");
  struct case_s {
    const char* file;
    std::vector<std::string> items;
  } cases[] = {
      {"two.htm", {"(select item)", "Alpha", "Beta;Gamma"}},
      {"none.htm", {"(no named positions)"}},
      {"empty.htm", {"(no named positions)"}},
      {"paper.pdf", {"(names not supported)"}},
      {"missing.htm", {"(error 2 loading file)"}},
  };
  for (const case_s& c : cases)
    EXPECT_EQ(include_pages::named_area_preview((folder + c.file).c_str()), c.items) << c.file;
}

}  // namespace include_manage_test
