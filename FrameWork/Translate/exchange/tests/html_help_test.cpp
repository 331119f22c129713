// html_help: the project file, the nested contents lists and the index with
// their names cleaned, the writer's refusals, the file forms' names and
// write errors, and a written project compiled by chmcmd.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/exchange/html_help.h"
#include "tests/support/scratch_folder.h"

namespace {

// Builds small pools of help entries by hand, passes them to html_help and compares the contents
// list, index and project text it writes. An entry packs its kind into the upper 16 bits and its
// level into the lower ones, and the group number ties keywords to headings. Most tests use the
// forms that write into a string; the last uses the file forms in a scratch folder, then has
// chmcmd compile the result where it is installed. The project struct is shared between calls, and
// the writer fills in names and the font there as it goes.
hh_entry_s heading(int level, const char* text, const char* file = "a.htm", int group = 1, const char* alternative = "") {
  return hh_entry_s{HH_KIND_CONTENTS_HEADING << 16 | static_cast<uint32_t>(level), group, file, "", text, alternative};
}

// Everything but the folder and name stays zeroed, leaving the file names and font for the writer
// to fill in. The folder ends with a slash, as file names are added straight after it.
hh_project_s project_named(const char* name, const std::string& folder = "/tmp/") {
  hh_project_s project{};
  std::snprintf(project.project_folder, sizeof project.project_folder, "%s", folder.c_str());
  std::snprintf(project.project_name, sizeof project.project_name, "%s", name);
  return project;
}

// Opened in binary so that the CR LF pairs reach the comparison unchanged. A file that can't be
// opened reads as an empty string.
std::string read_text(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char header[] =
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n<HTML>\r\n<HEAD>\r\n";

TEST(HtmlHelp, ContentsNestHeadingsByLevel) {
  hh_entry_pool pool;
  pool.indexed = true;
  // The third heading has an alternative text, which replaces "a~b" in the list. The
  // HH_KIND_HEADING entry must be left out, and the last heading, with no text, is listed as
  // "(Default Title)".
  pool.records = {heading(1, "One"), heading(2, "Two"), heading(2, "a~b", "b.htm", 2, "Alt"),
                  hh_entry_s{HH_KIND_HEADING << 16 | 1, 1, "x.htm", "", "not listed", ""}, heading(1, "")};
  hh_project_s project = project_named("guide");
  html_help writer;
  std::string out;
  ASSERT_EQ(writer.create_table_of_contents(&project, &pool, &out), 0);
  // Only the opening part is compared, so whatever follows it in the head is left open.
  EXPECT_EQ(out.compare(0, std::strlen(header), header), 0);
  // The project came in without a font; the call writes its default back into the struct.
  EXPECT_STREQ(project.sitemap_font, "Arial,8,0");
  const std::string site =
      "<OBJECT TYPE=\"text/site properties\">\r\n"
      "     <PARAM NAME=\"Background\" VALUE=\"0xffffff\">\r\n"
      "     <PARAM NAME=\"Foreground\" VALUE=\"0xffffff\">\r\n"
      "     <PARAM NAME=\"ExWindow Styles\" VALUE=\"0x100\">\r\n"
      "     <PARAM NAME=\"Window Styles\" VALUE=\"0x800001\">\r\n"
      "     <PARAM NAME=\"Font\" VALUE=\"Arial,8,0\">\r\n"
      "     </OBJECT>\r\n";
  // The step from level 1 to 2 opens an inner UL and the step back closes it before the next item.
  // Each level indents by five more spaces, and the image number is 1 at level 1 and 39 at level
  // 2.
  const std::string lists =
      "<UL>\r\n"
      "     <LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
      "          <PARAM NAME=\"Name\" VALUE=\"One\">\r\n"
      "          <PARAM NAME=\"Local\" VALUE=\"a.htm\">\r\n"
      "          <PARAM NAME=\"ImageNumber\" VALUE=\"1\">\r\n"
      "          </OBJECT>\r\n"
      "     <UL>\r\n"
      "          <LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
      "               <PARAM NAME=\"Name\" VALUE=\"Two\">\r\n"
      "               <PARAM NAME=\"Local\" VALUE=\"a.htm\">\r\n"
      "               <PARAM NAME=\"ImageNumber\" VALUE=\"39\">\r\n"
      "               </OBJECT>\r\n"
      "          <LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
      "               <PARAM NAME=\"Name\" VALUE=\"Alt\">\r\n"
      "               <PARAM NAME=\"Local\" VALUE=\"b.htm\">\r\n"
      "               <PARAM NAME=\"ImageNumber\" VALUE=\"39\">\r\n"
      "               </OBJECT>\r\n"
      "     </UL>\r\n"
      "     <LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
      "          <PARAM NAME=\"Name\" VALUE=\"(Default Title)\">\r\n"
      "          <PARAM NAME=\"Local\" VALUE=\"a.htm\">\r\n"
      "          <PARAM NAME=\"ImageNumber\" VALUE=\"1\">\r\n"
      "          </OBJECT>\r\n"
      "</UL>\r\n"
      "</BODY>\r\n"
      "</HTML>\r\n";
  // The two parts are searched for as one string, so nothing may come between the site properties
  // and the first list.
  EXPECT_NE(out.find(site + lists), std::string::npos) << out;
}

TEST(HtmlHelp, NamesAreCleanedIntoWindows1252) {
  struct name_case {
    const char* text;
    const char* name;
  };
  // Tags are dropped, and runs of spaces, tabs and line breaks become one space, with none left at
  // the ends. &mdash; and &#151; both give byte 97, and a soft hyphen becomes a space. &amp;
  // becomes a question mark, and so does &#233;, although &eacute; gives E9. In the expected
  // strings a hex escape takes in every hex digit after it, so the space behind \xE9 also keeps
  // the b of "bold" out of the escape.
  const name_case cases[] = {
      {"Part &mdash; One", "Part \x97 One"},
      {"&amp; more", "? more"},
      {"caf&eacute;  <B>bold</B>  end", "caf\xE9 bold end"},
      {"a&shy;b &euro;&#150;&#151;&#233;", "a b \x80\x96\x97?"},
      {"  spaced\tout\r\n", "spaced out"},
      {"Tax<SUP>es</SUP>", "Taxes"},
  };
  for (const name_case& c : cases) {
    std::string name;
    EXPECT_EQ(html_help::adjust_name_parameter(c.text, &name), 0);
    EXPECT_EQ(name, c.name) << c.text;
  }
  std::string name;
  // A name that is too long is refused with an error, not cut short.
  EXPECT_EQ(html_help::adjust_name_parameter(std::string(5000, 'x'), &name), ERROR_OVERFLOW);
}

TEST(HtmlHelp, IndexListsKeywordsUnderTheirTopics) {
  hh_entry_pool pool;
  pool.indexed = true;
  // Entries of kind 0 are the keywords. Group 1 has its heading before the keyword, group 3 has it
  // after, and group 2 has none.
  pool.records = {heading(1, "Taxes", "t.htm", 1),
                  hh_entry_s{0, 1, "t.htm", "fed", "Tax|Federal", ""},
                  hh_entry_s{0, 2, "u.htm", "", "Lonely", ""},
                  hh_entry_s{0, 3, "v.htm", "", "Before", ""},
                  heading(1, "Later &amp; heading", "v.htm", 3)};
  // These are positions in records, and the items are written in exactly this order: 3, 2, 1 gives
  // Before, Lonely, Tax.
  pool.sorted_index = {3, 2, 1};
  hh_project_s project = project_named("guide");
  html_help writer;
  std::string out;
  ASSERT_EQ(writer.create_index(&project, &pool, &out), 0);
  // The first name is the keyword up to its bar, so "Tax|Federal" gives "Tax". The second is the
  // heading of the same group, or the keyword again when there is none, as for Lonely. An anchor
  // is joined to the file, giving t.htm#fed.
  const std::string items =
      "<UL>\r\n"
      "<LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
      "     <PARAM NAME=\"Name\" VALUE=\"Before\">\r\n"
      "     <PARAM NAME=\"Name\" VALUE=\"Later ? heading\">\r\n"
      "     <PARAM NAME=\"Local\" VALUE=\"v.htm\">\r\n"
      "     </OBJECT>\r\n"
      "<LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
      "     <PARAM NAME=\"Name\" VALUE=\"Lonely\">\r\n"
      "     <PARAM NAME=\"Name\" VALUE=\"Lonely\">\r\n"
      "     <PARAM NAME=\"Local\" VALUE=\"u.htm\">\r\n"
      "     </OBJECT>\r\n"
      "<LI> <OBJECT TYPE=\"text/sitemap\">\r\n"
      "     <PARAM NAME=\"Name\" VALUE=\"Tax\">\r\n"
      "     <PARAM NAME=\"Name\" VALUE=\"Taxes\">\r\n"
      "     <PARAM NAME=\"Local\" VALUE=\"t.htm#fed\">\r\n"
      "     </OBJECT>\r\n"
      "</UL>\r\n</BODY>\r\n</HTML>\r\n";
  EXPECT_NE(out.find(items), std::string::npos) << out;
}

TEST(HtmlHelp, RefusalsAreInternalErrors) {
  // Refusals can raise a dialog box, so a runner that answers by itself keeps the test from
  // waiting for a user.
  mb::set_dialog_runner(test_boxes::answer_box<1>);
  html_help writer;
  std::string out;
  hh_project_s project = project_named("guide");
  hh_entry_pool unindexed;
  // A pool whose indexed flag isn't set is refused before its lack of records matters.
  EXPECT_EQ(writer.create_table_of_contents(&project, &unindexed, &out), ERROR_CONDITION);
  EXPECT_EQ(writer.create_index(&project, &unindexed, &out), ERROR_CONDITION);
  hh_entry_pool empty;
  empty.indexed = true;
  // Marked as indexed, but with no sorted entries there is nothing to list.
  EXPECT_EQ(writer.create_index(&project, &empty, &out), ERROR_CONDITION);
  // Position 4 points past the end of an empty record list and must be refused, not read.
  empty.sorted_index = {4};
  EXPECT_EQ(writer.create_index(&project, &empty, &out), ERROR_CONDITION);
  hh_project_s no_folder = project_named("guide", "");
  EXPECT_EQ(writer.create_project(&no_folder, &out), ERROR_CONDITION);
  hh_project_s no_name = project_named("");
  EXPECT_EQ(writer.create_project(&no_name, &out), ERROR_CONDITION);
  // The project name only serves to derive file names. With all four given, the same nameless
  // project is accepted.
  std::snprintf(no_name.compiled_file, 64, "c.chm");
  std::snprintf(no_name.contents_file, 64, "c.hhc");
  std::snprintf(no_name.index_file, 64, "c.hhk");
  std::snprintf(no_name.project_file, 64, "c.hhp");
  EXPECT_EQ(writer.create_project(&no_name, &out), 0);
  // The runner is shared by the whole process, so it is put back for later tests. The checks above
  // are all EXPECT, which lets a failure still reach this line.
  mb::set_dialog_runner(nullptr);
}

TEST(HtmlHelp, FileFormsNameTheirFilesAndReportWriteErrors) {
  const std::filesystem::path folder = test_support::scratch_folder("html_help_");
  hh_project_s project = project_named("guide", folder.string() + "/");
  // The list ends at the null pointer. The project keeps only a pointer to it, so the array must
  // outlive the calls that use it.
  const char* files[] = {"a.htm", "b.htm", nullptr};
  project.file_list = files;
  hh_entry_pool pool;
  pool.indexed = true;
  pool.records = {heading(1, "First", "a.htm"), heading(2, "Second", "b.htm", 2),
                  hh_entry_s{0, 2, "b.htm", "k", "Key|word", ""}};
  pool.sorted_index = {2};
  html_help writer;
  // The cast picks the file form, since a bare nullptr would fit the string form as well. With no
  // name given, the file is named after the project, as guide.hhc.
  ASSERT_EQ(writer.create_table_of_contents(&project, &pool, static_cast<const char*>(nullptr)), 0);
  EXPECT_STREQ(project.contents_file, "guide.hhc");
  ASSERT_EQ(writer.create_index(&project, &pool, static_cast<const char*>(nullptr)), 0);
  ASSERT_EQ(writer.create_project(&project, static_cast<const char*>(nullptr)), 0);
  EXPECT_STREQ(project.project_file, "guide.hhp");
  const std::string hhp = read_text((folder / "guide.hhp").string());
  // The whole file is compared, so the order of the options and the empty line after each section
  // count too.
  EXPECT_EQ(hhp,
            "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=guide.chm\r\nContents file=guide.hhc\r\n"
            "Display compile progress=Yes\r\nFull-text search=Yes\r\nIndex file=guide.hhk\r\n"
            "Language=0x409 English (United States)\r\n\r\n[FILES]\r\na.htm\r\nb.htm\r\n\r\n[INFOTYPES]\r\n\r\n");
  // A file that cannot be written is reported, not passed as success.
  hh_project_s lost = project_named("guide", folder.string() + "/missing/");
  // The folder named "missing" is never created, so opening the file has to fail.
  EXPECT_LT(writer.create_project(&lost, static_cast<const char*>(nullptr)), 0);
  EXPECT_LT(writer.create_table_of_contents(&lost, &pool, static_cast<const char*>(nullptr)), 0);

  // chmcmd compiles the project; chmls lists its topics and sitemaps.
  if (std::system("command -v chmcmd >/dev/null && command -v chmls >/dev/null") != 0) {
    // GTEST_SKIP returns from the test, so the folder has to be removed first.
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "chmcmd (fp-utils) missing";
  }
  for (const char* name : {"a.htm", "b.htm"}) {
    // The topic pages are written only now: the calls above needed just their names, but chmcmd
    // reads the files themselves.
    std::ofstream html(folder / name, std::ios::binary);
    html << "<html><head><title>" << name << "</title></head><body><p>" << name << "</p></body></html>\r\n";
  }
  // Run from inside the folder, because the project lists its files by bare name.
  const std::string compile = "cd '" + folder.string() + "' && chmcmd guide.hhp >/dev/null 2>&1";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(folder / "guide.chm"));
  std::string listing;
  // Error output is joined to the listing so that it shows in the failure message. If the pipe
  // can't be opened the listing stays empty and the checks below fail.
  if (std::FILE* pipe = popen(("chmls '" + (folder / "guide.chm").string() + "' 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) listing.append(buffer, n);
    pclose(pipe);
  }
  // chmls lists names with a leading slash. The contents and index files must be in the archive
  // beside the two topics.
  for (const char* topic : {"/a.htm", "/b.htm", "/guide.hhc", "/guide.hhk"})
    EXPECT_NE(listing.find(topic), std::string::npos) << topic << "\n" << listing;
  std::filesystem::remove_all(folder);
}

}  // namespace
