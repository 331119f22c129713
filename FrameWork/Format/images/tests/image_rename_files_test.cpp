// A rename over many files: every SRC and HREF equal to the old reference
// rewritten and nothing else, whether the saves go in place one by one or
// in groups, over pages written for the edges of the tag walk and over
// Debian's git-doc pages; a file read again while its save is held reads
// what was saved; a file that fails is left whole and named in the log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/images/tests/image_fixture.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/file_save.h"

using image_testing::scratch_folder;

namespace {

// The text without the CR of the document model's CR LF line ends.
std::string without_cr(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

#define HTML4 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"

struct walk_case {
  const char* name;
  const char* page;
  const char* after;  // the page once "pic.png" became "photo.png" (line ends as LF)
  int tags;
};

// Pages for the edges of the walk that finds the tags: text, references,
// a '<' that starts no tag, comments, tags over several lines, a form
// feed's line, several tags on a line, and values that only look alike.
const walk_case walk_cases[] = {
    {"plain", HTML4 "<p><img src=\"pic.png\" alt=\"a\"></p>\n", HTML4 "<p><img src=\"photo.png\" alt=\"a\"></p>\n", 1},
    {"quotes", HTML4 "<a href='pic.png'>x</a> <img src=pic.png>\n", HTML4 "<a href=\"photo.png\">x</a> <img src=\"photo.png\">\n", 2},
    {"case and folders", HTML4 "<img src=\"Pic.png\"><img src=\"PIC.PNG\"><img src=\"../pic.png\"><img src=\"pic.png.bak\">\n",
     HTML4 "<img src=\"Pic.png\"><img src=\"PIC.PNG\"><img src=\"../pic.png\"><img src=\"pic.png.bak\">\n", 0},
    {"references in text", HTML4 "a &amp; b &lt;&#8217; <img src=\"pic.png\"> &amp\n",
     HTML4 "a &amp; b &lt;&#8217; <img src=\"photo.png\"> &amp\n", 1},
    {"a lone less-than", HTML4 "a < b <img src=\"pic.png\"> c < d <\n<img src=\"pic.png\">\n",
     HTML4 "a < b <img src=\"photo.png\"> c < d <\n<img src=\"photo.png\">\n", 2},
    {"comment", HTML4 "<!-- <img src=\"pic.png\"> --><img src=\"pic.png\">\n<!--\n<a href=\"pic.png\">\n-->\n",
     HTML4 "<!-- <img src=\"pic.png\"> --><img src=\"photo.png\">\n<!--\n<a href=\"pic.png\">\n-->\n", 1},
    {"tag over lines", HTML4 "text\n<img\nsrc=\"pic.png\"\nalt=\"x\">\nmore\n", HTML4 "text\n<img src=\"photo.png\" alt=\"x\">\nmore\n", 1},
    {"several on a line", HTML4 "<img src=\"pic.png\"><img src=\"pic.png\">\n<a href=\"pic.png\"><img src=\"pic.png\"></a>\n",
     HTML4 "<img src=\"photo.png\"><img src=\"photo.png\">\n<a href=\"photo.png\"><img src=\"photo.png\"></a>\n", 4},
    {"numeric reference kept", HTML4 "<img src=\"pic&#46;png\"><img src=\"pic.png\">\n",
     HTML4 "<img src=\"pic&#46;png\"><img src=\"photo.png\">\n", 1},
    {"only elsewhere in tags", HTML4 "<img alt=\"pic.png\" src=\"x.png\"><a href=\"pic.png#top\" title=pic.png>pic.png</a>\n",
     HTML4 "<img alt=\"pic.png\" src=\"x.png\"><a href=\"pic.png#top\" title=pic.png>pic.png</a>\n", 0},
    {"long text first", nullptr, nullptr, 1},
    {"a tag early in the head", nullptr, nullptr, 1},
};

// 400 lines of text before the picture; with `early_tag` a paragraph in
// lower case first, which the document's head shows.
std::string long_text_page(bool early_tag) {
  std::string page = HTML4;
  if (early_tag) page += "<p>early</p>\n";
  for (int i = 0; i < 400; ++i) page += "words and more words &amp; a reference, line " + std::to_string(i) + "\n";
  return page + "<img src=\"pic.png\">\n";
}
std::string walk_page_of(const walk_case& row) {
  return row.page ? std::string(row.page) : long_text_page(std::string(row.name) == "a tag early in the head");
}

class RenameFiles : public image_testing::image_test {
 protected:
  void SetUp() override {
    image_test::SetUp();
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
  }
  void TearDown() override {
    support::app()->edit_manager = saved_manager;
    image_test::TearDown();
  }
  // Renames in every file, in a group of `group_size` (0: no group).
  int rename_all(const std::vector<std::string>& files, const char* from, const char* to, size_t group_size,
                 class log* entries) {
    int total = 0;
    std::unique_ptr<platform::grouped_saves> group;
    if (group_size > 0) group = std::make_unique<platform::grouped_saves>(group_size);
    for (const std::string& file : files) {
      const int count = html_image::rename_resource(file.c_str(), from, to, entries);
      if (count > 0) total += count;
    }
    return total;
  }
  edit_manager manager;
  void* saved_manager = nullptr;
};

TEST_F(RenameFiles, EveryWalkEdgeChangesOnlyTheReferencesInAndOutOfGroups) {
  for (size_t group_size : {size_t(0), size_t(1), size_t(3), size_t(64)}) {
    scratch_folder folder{"rename_walk"};
    std::vector<std::string> files;
    for (const walk_case& row : walk_cases) {
      const std::string name = folder.file(std::string(row.name) + ".htm");
      folder.write(std::string(row.name) + ".htm", walk_page_of(row));
      files.push_back(name);
    }
    class log entries;
    rename_all(files, "pic.png", "photo.png", group_size, &entries);
    for (size_t i = 0; i < files.size(); ++i) {
      const walk_case& row = walk_cases[i];
      const std::string page = walk_page_of(row);
      // A head that shows no tag has the tag written in the HTML's upper
      // case; one that shows tags in lower case, in lower case.
      const bool lower = page.find("<p>early") != std::string::npos;
      const std::string after = row.after ? std::string(row.after)
                                          : replaced(page, "<img src=\"pic.png\">",
                                                     lower ? "<img src=\"photo.png\">" : "<IMG SRC=\"photo.png\">");
      const std::string saved = folder.read(std::string(row.name) + ".htm");
      // A file without a change is not saved: its LF line ends stay.
      EXPECT_TRUE((row.tags > 0 ? without_cr(saved) : saved) == after)
          << row.name << ", group of " << group_size << ":\n" << saved.substr(saved.size() > 300 ? saved.size() - 300 : 0);
    }
    int changed_tags = 0;
    for (int i = 0; entries.get_message_pointer(i) != nullptr; ++i)
      if (std::string(entries.get_message_pointer(i)).find("Change tag: ") != std::string::npos) ++changed_tags;
    int expected = 0;
    for (const walk_case& row : walk_cases) expected += row.tags;
    EXPECT_EQ(changed_tags, expected) << "group of " << group_size;
  }
}

// A form feed stands on a line of its own; the tag after it is found as
// the walk reads it, whatever the saves do with the line ends around it.
TEST_F(RenameFiles, ATagAfterAFormFeedIsFound) {
  scratch_folder folder{"rename_feed"};
  folder.write("feed.htm", "<p>one\n\f<img src=\"pic.png\">\n\f\n<a href=\"pic.png\">x</a>\n");
  platform::grouped_saves group;
  EXPECT_EQ(html_image::rename_resource(folder.file("feed.htm").c_str(), "pic.png", "photo.png", nullptr), 2);
  group.put_in_place();
  const std::string saved = folder.read("feed.htm");
  EXPECT_EQ(saved.find("pic.png"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\f<img src=\"photo.png\""), std::string::npos) << saved;
}

// The same file reached twice (another spelling of its name, a second link
// to it) while its first save is held: read again as saved, so the second
// pass finds nothing to change under the same name, and a second link's
// own file (which the rename of the first name left as it was) changes.
TEST_F(RenameFiles, AFileReadAgainWhileItsSaveIsHeldReadsWhatWasSaved) {
  scratch_folder folder{"rename_again"};
  folder.write("a.htm", "<img src=\"pic.png\">\n");
  ASSERT_EQ(::link(folder.file("a.htm").c_str(), folder.file("b.htm").c_str()), 0);
  platform::grouped_saves group;
  EXPECT_EQ(html_image::rename_resource(folder.file("a.htm").c_str(), "pic.png", "photo.png", nullptr), 1);
  EXPECT_EQ(html_image::rename_resource((folder.path + "/./a.htm").c_str(), "pic.png", "photo.png", nullptr), 0);
  EXPECT_EQ(html_image::rename_resource(folder.file("b.htm").c_str(), "pic.png", "photo.png", nullptr), 1);
  group.put_in_place();
  EXPECT_EQ(without_cr(folder.read("a.htm")), "<img src=\"photo.png\" />\n");
  EXPECT_EQ(without_cr(folder.read("b.htm")), "<img src=\"photo.png\" />\n");
  EXPECT_TRUE(group.failures().empty());
}

// A write that fails part-way through the files: that file is left whole
// and its error is the log's entry; the files before and after it change.
TEST_F(RenameFiles, AFileThatCannotBeWrittenIsLeftWholeAndLogged) {
  scratch_folder folder{"rename_fault"};
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) folder.write(name, "<img src=\"pic.png\">\n");
  class log entries;
  platform::grouped_saves group;
  EXPECT_EQ(html_image::rename_resource(folder.file("a.htm").c_str(), "pic.png", "photo.png", &entries), 1);
  platform::set_save_write_fault(1);
  EXPECT_EQ(html_image::rename_resource(folder.file("b.htm").c_str(), "pic.png", "photo.png", &entries), 1);
  platform::set_save_write_fault(0);
  EXPECT_EQ(html_image::rename_resource(folder.file("c.htm").c_str(), "pic.png", "photo.png", &entries), 1);
  group.put_in_place();
  EXPECT_EQ(without_cr(folder.read("a.htm")), "<img src=\"photo.png\" />\n");
  EXPECT_EQ(folder.read("b.htm"), "<img src=\"pic.png\">\n");
  EXPECT_EQ(without_cr(folder.read("c.htm")), "<img src=\"photo.png\" />\n");
  std::vector<std::string> logged;
  for (int i = 0; entries.get_message_pointer(i) != nullptr; ++i) logged.push_back(entries.get_message_pointer(i));
  ASSERT_EQ(logged.size(), 4u);
  EXPECT_NE(logged[2].find("Error saving file: "), std::string::npos) << logged[2];
  // Nothing beside the pages and their backups.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    EXPECT_TRUE(name == "a.htm" || name == "b.htm" || name == "c.htm" || name.find(".bak") != std::string::npos)
        << name;
}

// Files whose bytes cannot show the reference are passed over; whatever
// could read as it is walked: references written with the five XML
// references, wide text, a reference with '&' or a quote itself.
// A file held without sharing by another open is reported as before, with
// or without the reference in it.
TEST_F(RenameFiles, OnlyFilesThatCouldShowTheReferenceAreWalked) {
  struct scan_case {
    const char* name;
    std::string page;
    const char* from;
    int tags;
  };
  std::string wide = "\xFF\xFE";
  for (const char c : std::string(HTML4 "<img src=\"pic.png\">\n")) {
    wide += c;
    wide += '\0';
  }
  const scan_case rows[] = {
      {"none", HTML4 "<p>no picture</p>\n", "pic.png", 0},
      {"other case", HTML4 "<img src=\"PIC.png\">\n", "pic.png", 0},
      {"plain", HTML4 "<img src=\"pic.png\">\n", "pic.png", 1},
      {"amp reference", HTML4 "<img src=\"a&amp;b.png\">\n", "a&b.png", 1},
      {"quote reference", HTML4 "<img src=\"a&apos;b.png\">\n", "a'b.png", 1},
      {"form feed", HTML4 "\f\n<img src=\"pic.png\">\n\f", "pic.png", 1},
      {"wide", wide, "pic.png", 1},
  };
  scratch_folder folder{"rename_scan"};
  for (const scan_case& row : rows) {
    folder.write(std::string(row.name) + ".htm", row.page);
    class log entries;
    EXPECT_EQ(html_image::rename_resource(folder.file(std::string(row.name) + ".htm").c_str(), row.from, "new.png",
                                          &entries),
              row.tags)
        << row.name;
    if (row.tags == 0) EXPECT_EQ(folder.read(std::string(row.name) + ".htm"), row.page) << row.name;
  }
  for (const char* page : {HTML4 "<p>no picture</p>\n", HTML4 "<img src=\"pic.png\">\n"}) {
    folder.write("held.htm", page);
    int code = 0;
    HANDLE held = file::open(folder.file("held.htm").c_str(), file::FO_WRITE, &code);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    class log entries;
    EXPECT_EQ(html_image::rename_resource(folder.file("held.htm").c_str(), "pic.png", "new.png", &entries), 0);
    file::close(held);
    ASSERT_NE(entries.get_message_pointer(0), nullptr) << page;
    EXPECT_NE(std::string(entries.get_message_pointer(0)).find("Error opening file: "), std::string::npos) << page;
    EXPECT_EQ(folder.read("held.htm"), page);
  }
}

// Debian's git-doc pages with an image and a link to it added: in and out
// of groups the saved pages are the pages with those two attributes
// changed (and the document model's CR LF line ends), byte for byte.
// The added line is written with LF after a page's own line end.
TEST_F(RenameFiles, GitDocPagesChangeOnlyInTheAddedReferences) {
  std::vector<std::filesystem::path> sources;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/doc/git/html", missing))
    if (entry.path().extension() == ".html") sources.push_back(entry.path());
  if (sources.size() < 50) GTEST_SKIP() << "git-doc is not installed";
  std::sort(sources.begin(), sources.end());
  sources.resize(50);
  const std::string added = "<p><a href=\"images/logo.png\"><img src=\"images/logo.png\" alt=\"logo\"></a></p>\n";
  const std::string rewritten = "<p><a href=\"images/mark.png\"><img src=\"images/mark.png\" alt=\"logo\" /></a></p>\n";
  for (size_t group_size : {size_t(0), size_t(8)}) {
    scratch_folder folder{"rename_git_doc"};
    std::vector<std::string> files, pages;
    for (size_t i = 0; i < sources.size(); ++i) {
      std::ifstream in(sources[i], std::ios::binary);
      std::string text(std::istreambuf_iterator<char>(in), {});
      const size_t body = text.find("<body");
      if (body != std::string::npos && i % 5 != 4) text.insert(text.find('>', body) + 1, "\r\n" + added);
      const std::string name = "page" + std::to_string(i) + ".html";
      folder.write(name, text);
      files.push_back(folder.file(name));
      pages.push_back(text);
    }
    const int tags = rename_all(files, "images/logo.png", "images/mark.png", group_size, nullptr);
    int expected_tags = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
      const std::string saved = folder.read("page" + std::to_string(i) + ".html");
      if (pages[i].find(added) == std::string::npos) {
        EXPECT_EQ(saved, pages[i]) << sources[i];
        continue;
      }
      expected_tags += 2;
      // The pages are XHTML: the rewritten IMG is closed as XHTML closes it.
      const std::string after = replaced(without_cr(pages[i]), added, rewritten);
      EXPECT_TRUE(saved == replaced(after, "\n", "\r\n")) << sources[i];
    }
    EXPECT_EQ(tags, expected_tags);
  }
}

}  // namespace
