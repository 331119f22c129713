// Path algebra of the file library: joining, splitting, relating and testing
// names of local files, Windows text and URLs, with both delimiters.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

struct join_case {
  const char* base;
  const char* relative;
  const char* expected;
  int result;
};

TEST(FilePathAddPaths, ResolvesRelativeNames) {
  const join_case cases[] = {
      {"C:\\a\\b\\", "..\\..\\x", "C:\\x", 0},
      {"C:\\a\\b\\", "..\\..\\..\\x", "", static_cast<int>(0x80040000u)},
      {"http://host/dir/", "../x.htm", "http://host/x.htm", 0},
      {"C:\\a", "x/y", "C:\\a\\x/y", 0},
      {"C:\\a\\b", "x.htm", "C:\\a\\b\\x.htm", 0},
      {"C:\\a\\b", "..\\x.htm", "C:\\a\\x.htm", 0},
      {"/home/u/docs/", "./a.htm", "/home/u/docs/a.htm", 0},
      {"/home/u/docs", "../pics/b.png", "/home/u/pics/b.png", 0},
      {"docs/sub", "../../x", "", static_cast<int>(0x80040000u)},
      {"/home/u", "/etc/x", "", static_cast<int>(0x80010000u)},
      {"C:\\a", "http://h/x", "", static_cast<int>(0x80010000u)},
      {"nodelimiter", "x", "", static_cast<int>(0x80010000u)},
      {"C:\\a\\b", "..", "", static_cast<int>(0x80020000u)},
      {"\\\\srv\\share\\", "..\\..\\x", "", static_cast<int>(0x80040000u)},
  };
  for (const join_case& c : cases) {
    char out[4096] = "junk";
    EXPECT_EQ(file::add_paths(c.base, c.relative, out, 0), c.result) << c.base << " + " << c.relative;
    EXPECT_STREQ(out, c.expected) << c.base << " + " << c.relative;
  }
}

TEST(FilePathAddPaths, ValidityTestSizesAndAliasing) {
  EXPECT_EQ(file::add_paths("C:\\a\\", "..\\x", nullptr, 0), 0);
  EXPECT_EQ(file::add_paths("C:\\a\\", "..\\..\\x", nullptr, 0), static_cast<int>(0x80040000u));
  char small[8];
  EXPECT_EQ(file::add_paths("/a/b", "cdefgh", small, sizeof small), ERROR_OVERFLOW);
  char base[4096] = "/a/b/";
  EXPECT_EQ(file::add_paths(base, "c.htm", base, sizeof base), 0);
  EXPECT_STREQ(base, "/a/b/c.htm");
  std::string long_name(4090, 'n');
  char out[4096];
  EXPECT_EQ(file::add_paths("/a/b/", long_name.c_str(), out, sizeof out), static_cast<int>(0x80080000u));
  box_counter boxes;
  char same[64] = "x.htm";
  EXPECT_EQ(file::add_paths("/a/", same, same, sizeof same), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(FilePathCatPaths, JoinsFolderAndName) {
  const join_case cases[] = {
      {"C:\\a", "x.htm", "C:\\a\\x.htm", 0},
      {"C:\\a\\", "\\x.htm", "C:\\a\\x.htm", 0},
      {"/home/u", "/x.htm", "/home/u/x.htm", 0},
      {"/home/u/", "sub/x.htm", "/home/u/sub/x.htm", 0},
      {"a\\b/c", "x", "a\\b/c/x", 0},
      {"", "x", "x", 0},
      {"C:\\a", "D:\\x", "", ERROR_SYNTAX},
      {"C:\\a", "\\\\srv\\x", "", ERROR_SYNTAX},
  };
  for (const join_case& c : cases) {
    char out[4096] = "junk";
    EXPECT_EQ(file::cat_paths(c.base, c.relative, out, 0), c.result) << c.base << " + " << c.relative;
    EXPECT_STREQ(out, c.expected) << c.base << " + " << c.relative;
  }
}

TEST(FilePathCatPaths, OverflowAndFolderWithoutDelimiter) {
  char out[8];
  EXPECT_EQ(file::cat_paths("/abcdefghij", "x", out, sizeof out), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "/abcdef");
  EXPECT_EQ(file::cat_paths("/abc", "xyzw", out, sizeof out), ERROR_OVERFLOW);
  box_counter boxes;
  char joined[64];
  EXPECT_EQ(file::cat_paths("folder", "x", joined, sizeof joined), 0);
  EXPECT_STREQ(joined, "folderx");
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(FilePathRelative, CreateRelativePath) {
  const join_case cases[] = {
      {"C:\\Docs\\A\\", "c:\\docs\\b\\x.htm", "..\\b\\x.htm", 0},
      {"C:\\Docs\\A", "C:\\Docs\\A\\sub\\x.htm", "sub\\x.htm", 0},
      {"C:\\Docs\\", "C:\\Docs\\", "", 0},
      {"C:\\a\\", "D:\\a\\x.htm", "", ERROR_RANGE},
      {"\\\\one\\s\\", "\\\\two\\s\\x", "", ERROR_RANGE},
      {"/home/u/a/b/", "/home/u/c/x.htm", "../../c/x.htm", 0},
      // This system's own names keep their case.
      {"/home/U/", "/home/u/x", "../u/x", 0},
  };
  for (const join_case& c : cases) {
    char out[4096] = "junk";
    EXPECT_EQ(file::create_relative_path(c.base, c.relative, out), c.result) << c.base << " -> " << c.relative;
    if (c.result == 0) {
      EXPECT_STREQ(out, c.expected) << c.base << " -> " << c.relative;
    }
  }
}

TEST(FilePathRelative, MakePathRelative) {
  const join_case cases[] = {
      {"C:\\Docs\\", "c:\\docs\\Sub\\X.htm", "Sub\\X.htm", 0},
      {"C:\\Docs", "C:\\Docs\\x.htm", "x.htm", 0},
      {"C:\\Docs", "C:\\Docs", "", 0},
      {"C:\\Docs", "C:\\Docsx\\a.htm", "C:\\Docsx\\a.htm", ERROR_EOD},
      {"/home/u", "/home/v/x", "/home/v/x", ERROR_EOD},
      {"/home/u", "x.htm", "x.htm", ERROR_EOD},
  };
  for (const join_case& c : cases) {
    char path[4096];
    strcpy(path, c.relative);
    EXPECT_EQ(file::make_path_relative(c.base, path), c.result) << c.base << " / " << c.relative;
    EXPECT_STREQ(path, c.expected) << c.base << " / " << c.relative;
  }
}

TEST(FilePathRelative, ApplyDefaultPath) {
  char name[4096] = "x.htm";
  EXPECT_EQ(file::apply_default_path(name, "/home/u/report.htm"), 0);
  EXPECT_STREQ(name, "/home/u/x.htm");
  strcpy(name, "sub\\x.htm");
  EXPECT_EQ(file::apply_default_path(name, "/home/u/report.htm"), 0);
  EXPECT_STREQ(name, "sub\\x.htm");
  std::string folder = "/" + std::string(4090, 'f') + "/r";
  strcpy(name, "long.htm");
  EXPECT_EQ(file::apply_default_path(name, folder.c_str()), ERROR_OVERFLOW);
  EXPECT_STREQ(name, "long.htm");
}

struct part_case {
  const char* path;
  const char* expected;
  int result;
};

TEST(FilePathParts, GetFilename) {
  const part_case cases[] = {
      {"http://host/a/page.htm?x=1#top", "page.htm", 8},
      {"http://host/a/page.htm#sec.1", "page.htm#sec.1", 14},
      {"http://host/a/page.htm#top", "page.htm", 8},
      {"C:\\a\\b/c.htm", "c.htm", 5},
      {"C:name.txt", "name.txt", 8},
      {"/home/u/", "", 0},
      {"", "", 0},
      {"plain", "plain", 5},
  };
  for (const part_case& c : cases) {
    char out[4096] = "junk";
    EXPECT_EQ(file::get_filename(c.path, out, 0), c.result) << c.path;
    EXPECT_STREQ(out, c.expected) << c.path;
  }
  char small[4];
  EXPECT_EQ(file::get_filename("/a/long.htm", small, sizeof small), ERROR_OVERFLOW);
  EXPECT_STREQ(small, "lon");
  char in_place[64] = "/a/b/c.htm";
  EXPECT_EQ(file::get_filename(in_place), 5);
  EXPECT_STREQ(in_place, "c.htm");
}

TEST(FilePathParts, GetPath) {
  const part_case cases[] = {
      {"/page.htm", "", ERROR_EOD},
      {"C:file", "", ERROR_EOD},
      {"", "", ERROR_EOD},
      {"x.htm", "", ERROR_EOD},
      {"http://host/dir/page.htm", "http://host/dir/", 0},
      {"http://host/page.htm", "http://host/", ERROR_EOD},
      {"http://host/dir/p.htm?a=b/c", "http://host/dir/", 0},
      {"C:\\dir\\a.htm", "C:\\dir\\", 0},
      {"/home/u/a.htm", "/home/u/", 0},
      {"docs\\sub/a.htm", "docs\\sub/", 0},
      {"\\\\srv\\share\\a.htm", "\\\\srv\\share\\", 0},
  };
  for (const part_case& c : cases) {
    char out[4096] = "junk";
    EXPECT_EQ(file::get_path(c.path, out, 0), c.result) << c.path;
    EXPECT_STREQ(out, c.expected) << c.path;
  }
}

TEST(FilePathParts, GetExtension) {
  const part_case cases[] = {
      {"a.b/c", "", ERROR_EOD},
      {"x.tar.gz", ".gz", 3},
      {"C:\\a.d\\f.HTM#top", ".HTM", 4},
      {"f.htm?q=a.b", ".htm", 4},
      {"http://host/d.x/page.php?f=a.txt", ".php", 4},
      {"http://host/page.htm#part.2", ".htm", 4},
  };
  for (const part_case& c : cases) {
    char out[4096] = "junk";
    EXPECT_EQ(file::get_extension(c.path, out, 0), c.result) << c.path;
    EXPECT_STREQ(out, c.expected) << c.path;
  }
  EXPECT_EQ(file::get_extension("x.htm#a", nullptr, 0), 6);
  char small[3];
  EXPECT_EQ(file::get_extension("x.html", small, sizeof small), ERROR_OVERFLOW);
  EXPECT_STREQ(small, ".h");
}

TEST(FilePathParts, NamesDrivesAndShares) {
  char out[4096];
  EXPECT_EQ(file::get_filename_name("/a/b.c/report.final.htm", out), 0);
  EXPECT_STREQ(out, "report");
  EXPECT_EQ(file::get_unc_share("\\\\srv\\pub\\x", out), 0);
  EXPECT_STREQ(out, "pub");
  EXPECT_EQ(file::get_unc_share("\\\\srv", out), ERROR_EOD);
  EXPECT_EQ(file::get_unc_share("\\\\srv\\", out), ERROR_EOD);
  EXPECT_EQ(file::get_unc("\\\\srv\\pub", out), 0);
  EXPECT_STREQ(out, "srv");
  EXPECT_EQ(file::get_unc("/srv/pub", out), ERROR_EOD);
  EXPECT_EQ(file::get_drive("d:\\x", out), 0);
  EXPECT_STREQ(out, "d:");
  EXPECT_EQ(file::get_drive("/x", out), ERROR_EOD);
  std::string long_share = "\\\\s\\" + std::string(4095, 'p');
  EXPECT_EQ(file::get_unc_share(long_share.c_str(), out), ERROR_OVERFLOW);
}

TEST(FilePathParts, FragmentsAndExtensionsRemoved) {
  char out[4096];
  EXPECT_EQ(file::get_id_reference(const_cast<char*>("http://h/p.htm#top"), out, 0), 14);
  EXPECT_STREQ(out, "top");
  char url[64] = "http://h/p.htm#x/y";
  EXPECT_EQ(file::get_id_reference(url, nullptr, 0), ERROR_EOD);
  EXPECT_STREQ(url, "");
  char path[64] = "/a.b/c.tar.gz";
  EXPECT_EQ(file::remove_extension(path, out), 0);
  EXPECT_STREQ(path, "/a.b/c.tar");
  EXPECT_STREQ(out, "gz");
  strcpy(path, "/a.b/c");
  EXPECT_EQ(file::remove_extension(path, out), 0);
  EXPECT_STREQ(path, "/a.b/c");
  EXPECT_STREQ(out, "");
}

TEST(FilePathParts, FileUrlsAndQuotedNames) {
  char out[4096];
  EXPECT_EQ(file::get_adjust_url_filename("file:///C:/x.htm", out), 1);
  EXPECT_STREQ(out, "C:/x.htm");
  EXPECT_EQ(file::get_adjust_url_filename("file:///home/u/x.htm", out), 1);
  EXPECT_STREQ(out, "/home/u/x.htm");
  EXPECT_EQ(file::get_adjust_url_filename("http://h/x.htm", out), 0);
  EXPECT_STREQ(out, "http://h/x.htm");
  const char* line = "  \"/my docs/a.htm\"  -x";
  EXPECT_EQ(file::get_filename_from_quotes(line, out), 20);
  EXPECT_STREQ(out, "/my docs/a.htm");
  EXPECT_EQ(file::get_filename_from_quotes("prog.exe arg", out), 9);
  EXPECT_STREQ(out, "prog.exe");
  EXPECT_EQ(file::get_filename_from_quotes("\"unclosed", out), ERROR_OVERFLOW);
  std::string huge(4094, 'n');
  EXPECT_EQ(file::get_filename_from_quotes(huge.c_str(), out), ERROR_OVERFLOW);
}

TEST(FilePathShapes, DelimitersAndLevels) {
  char path[64] = "docs\\a.htm";
  file::normalize_path_delimiters(path);
  EXPECT_STREQ(path, "docs/a.htm");
  strcpy(path, "C:/a/b");
  file::normalize_path_delimiters(path);
  EXPECT_STREQ(path, "C:\\a\\b");
  strcpy(path, "\\\\srv/x");
  file::normalize_path_delimiters(path);
  EXPECT_STREQ(path, "\\\\srv\\x");
  EXPECT_EQ(file::get_path_delimiter("a/b\\c"), '/');
  EXPECT_EQ(file::get_path_delimiter("abc"), 0);
  char connector[2];
  EXPECT_EQ(file::get_path_connector("abc", connector), ERROR_SOFT);
  EXPECT_EQ(file::get_path_connector("a\\b", connector), '\\');
  EXPECT_STREQ(connector, "\\");

  char out[64];
  EXPECT_EQ(file::path_level_up("/a/b/c/", out), 5);
  EXPECT_STREQ(out, "/a/b/");
  EXPECT_EQ(file::path_level_up("C:\\a\\b", out), 5);
  EXPECT_STREQ(out, "C:\\a\\");
  EXPECT_EQ(file::path_level_up("name", out), 0);
  EXPECT_STREQ(out, "");

  char16_t wide[] = u"a\\b/c";
  file::path_to_uri_delimiters(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"a/b/c");
  file::path_to_ms_delimiters(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"a\\b\\c");
}

TEST(FilePathShapes, AddPathDelimiter) {
  char path[64] = "a\\b/c";
  EXPECT_EQ(file::add_path_delimiter(path, '\\'), 0);
  EXPECT_STREQ(path, "a\\b/c/");
  EXPECT_EQ(file::add_path_delimiter(path, '\\'), 0);
  EXPECT_STREQ(path, "a\\b/c/");
  strcpy(path, "name");
  EXPECT_EQ(file::add_path_delimiter(path, '/'), 0);
  EXPECT_STREQ(path, "name/");
  path[0] = 0;
  EXPECT_EQ(file::add_path_delimiter(path, 0), 0);
  EXPECT_STREQ(path, "");
  box_counter boxes;
  strcpy(path, "name");
  EXPECT_EQ(file::add_path_delimiter(path, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(FilePathShapes, CollapsePath) {
  char out[4096];
  EXPECT_EQ(file::collapse_path("C:\\a\\b\\c\\report.htm", out, 10), 0);
  EXPECT_STREQ(out, "C:\\...\\report.htm");
  EXPECT_EQ(file::collapse_path("/home/u/docs/report.htm", out, 10), 0);
  EXPECT_STREQ(out, "/.../report.htm");
  EXPECT_EQ(file::collapse_path("C:\\a\\x.htm", out, 40), 0);
  EXPECT_STREQ(out, "C:\\a\\x.htm");
  EXPECT_EQ(file::collapse_path("C:\\a\\averyveryverylongname.htm", out, 5), 0);
  EXPECT_STREQ(out, "C:\\...\\averyveryverylongname.htm");
}

struct predicate_case {
  const char* text;
  int path, root, windows_root, windows_qualified, web_root, scheme, qualified;
};

TEST(FilePathPredicates, Shapes) {
  const predicate_case cases[] = {
      // text                path root wroot wqual web scheme qualified
      {"C:\\a\\x.htm",       1,   1,   1,    1,    0,  0,     1},
      {"C:/a/x.htm",         1,   1,   1,    0,    0,  0,     1},
      {"\\\\srv\\s\\x",      1,   1,   1,    1,    0,  0,     1},
      {"\\a\\x",             1,   1,   1,    0,    0,  0,     1},
      {"/home/u/x",          1,   1,   0,    0,    1,  0,     1},
      {"/home/u/",           1,   1,   0,    0,    1,  0,     0},
      {"http://h/x.htm",     1,   1,   0,    0,    1,  1,     1},
      {"zz9:x",              1,   0,   0,    0,    0,  0,     0},
      {"mailto:a@b",         1,   1,   0,    0,    1,  1,     1},
      {"//cdn/x.js",         1,   1,   0,    0,    1,  1,     1},
      {"docs/x.htm",         1,   0,   0,    0,    0,  0,     0},
      {"x.htm",              0,   0,   0,    0,    0,  0,     0},
      {"/home/*.htm",        1,   1,   0,    0,    1,  0,     0},
      {"",                   0,   0,   0,    0,    0,  0,     0},
  };
  for (const predicate_case& c : cases) {
    EXPECT_EQ(file::is_path(c.text), c.path) << c.text;
    EXPECT_EQ(file::is_path_root(c.text), c.root) << c.text;
    EXPECT_EQ(file::is_path_windows_root(c.text), c.windows_root) << c.text;
    EXPECT_EQ(file::is_path_windows_qualified(c.text), c.windows_qualified) << c.text;
    EXPECT_EQ(file::is_path_web_root(c.text), c.web_root) << c.text;
    EXPECT_EQ(file::is_uri_scheme(c.text), c.scheme) << c.text;
    EXPECT_EQ(file::is_qualified_filename(c.text), c.qualified) << c.text;
  }
  EXPECT_EQ(file::is_path_root(nullptr), 0);
}

TEST(FilePathPredicates, RootsDrivesAndUnc) {
  EXPECT_EQ(file::is_path_windows_root_top("C:\\"), 1);
  EXPECT_EQ(file::is_path_windows_root_top("C:\\a"), 0);
  EXPECT_EQ(file::is_path_windows_root_top("C:/"), 0);
  EXPECT_EQ(file::is_path_windows_root_top("\\\\srv"), 1);
  EXPECT_EQ(file::is_path_windows_root_top("\\\\srv\\"), 1);
  EXPECT_EQ(file::is_path_windows_root_top("\\\\srv\\s"), 0);
  char server[4096];
  EXPECT_EQ(file::is_path_unc("\\\\srv", server), 1);
  EXPECT_STREQ(server, "srv");
  EXPECT_EQ(file::is_path_unc("\\\\\\x", server), 0);
  EXPECT_EQ(file::is_path_unc(("\\\\" + std::string(4096, 's')).c_str(), server), 0);
  EXPECT_EQ(file::is_path_only("/a/b/"), 1);
  EXPECT_EQ(file::is_path_only("/a/b"), 0);
  EXPECT_EQ(file::is_folder_nav("."), 1);
  EXPECT_EQ(file::is_folder_nav(".."), 1);
  EXPECT_EQ(file::is_folder_nav("..."), 0);
  EXPECT_EQ(file::is_folder_nav(".x"), 0);
}

TEST(FilePathPredicates, FilenameValid) {
  std::string longest(255, 'a'), too_long(256, 'a');
  const struct {
    std::string name;
    int valid;
  } cases[] = {
      {longest, 1}, {too_long, 0}, {"a.", 0}, {" a", 0}, {"", 0}, {"a b.htm", 1},
      {"a/b", 0}, {"a\\b", 0}, {"a:b", 0}, {"a*", 0}, {"a?", 0}, {"a\"", 0},
      {"a<", 0}, {"a>", 0}, {"a|", 0}, {"a\tb", 0}, {"caf\xc3\xa9", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(file::is_filename_valid(c.name.c_str()), c.valid) << c.name;
}

TEST(FilePathPredicates, SamePathAndScope) {
  EXPECT_EQ(file::is_same_path("C:\\A\\x.htm", "c:\\a\\y.htm"), 1);
  EXPECT_EQ(file::is_same_path("/home/A/x", "/home/a/x"), 0);
  EXPECT_EQ(file::is_same_path("/home/a/x", "/home/a/y"), 1);
  EXPECT_EQ(file::is_same_path("x", "y"), 0);
  EXPECT_EQ(file::is_path_in_scope("C:\\Docs\\", "c:/docs/a.htm"), 1);
  EXPECT_EQ(file::is_path_in_scope("/home/u/", "/home/u/a"), 1);
  EXPECT_EQ(file::is_path_in_scope("/home/u/", "/home/U/a"), 0);
  EXPECT_EQ(file::is_path_in_scope("/home/u/long", "/home/u"), 0);
}

}  // namespace

namespace {

TEST(FilePathBadInput, NullTextsAreRefusedWithoutACrash) {
  char out[4096];
  EXPECT_EQ(file::add_paths(nullptr, "x", out, 0), ERROR_PARAMETER);
  EXPECT_EQ(file::cat_paths("/a", nullptr, out, 0), ERROR_PARAMETER);
  EXPECT_EQ(file::create_relative_path(nullptr, "/a", out), ERROR_PARAMETER);
  EXPECT_EQ(file::make_path_relative("/a", nullptr), ERROR_PARAMETER);
  EXPECT_EQ(file::get_filename(nullptr, out, 0), ERROR_PARAMETER);
  EXPECT_EQ(file::get_path(nullptr, out, 0), ERROR_PARAMETER);
  EXPECT_EQ(file::get_extension(nullptr, out, 0), ERROR_PARAMETER);
  EXPECT_EQ(file::get_unc_share(nullptr, out), ERROR_PARAMETER);
  EXPECT_EQ(file::collapse_path(nullptr, out, 10), ERROR_PARAMETER);
  EXPECT_EQ(file::normalize_path_delimiters(nullptr), ERROR_PARAMETER);
  EXPECT_EQ(file::apply_pseudonym(nullptr, nullptr), ERROR_PARAMETER);
  EXPECT_EQ(file::expand_environmental_strings(nullptr, out, 0), ERROR_PARAMETER);
  EXPECT_EQ(file::get_path_delimiter(nullptr), 0);
  EXPECT_EQ(file::is_path(nullptr), 0);
  EXPECT_EQ(file::is_filename_valid(nullptr), 0);
  EXPECT_EQ(file::is_same_path(nullptr, "/a/b"), 0);
  EXPECT_EQ(file::is_path_in_scope("/a", nullptr), 0);
  EXPECT_EQ(file::is_drop_box_path(nullptr), 0);
}

}  // namespace

namespace {

TEST(FilePathBadInput, NameWithoutTerminatorInAPathBuffer) {
  std::string long_name = "/a/" + std::string(4100, 'n') + ".htm";
  char out[4096] = "junk";
  EXPECT_EQ(file::get_filename(long_name.c_str(), out, 0), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(file::get_path(long_name.c_str(), out, 0), ERROR_OVERFLOW);
  EXPECT_EQ(file::get_extension(long_name.c_str(), out, 0), ERROR_OVERFLOW);
  EXPECT_EQ(file::get_filename_name(long_name.c_str(), out), ERROR_OVERFLOW);
  std::string long_url = "http://h/p#" + std::string(4100, 'f');
  EXPECT_EQ(file::get_id_reference(long_url.data(), out, 0), ERROR_OVERFLOW);
}

}  // namespace
