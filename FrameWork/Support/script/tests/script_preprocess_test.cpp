// The preprocessor: comments and joined lines in the statement map,
// conditional compilation, includes, defines, pragmas with the trace log,
// resource sections and header comments.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

constexpr int CODE_DISABLE = static_cast<int>(0x80000FA0u);

// Gives each test its own folder, text pool and script. A test writes include files with put(),
// runs load() once, then checks the statement map through visible() and entry_of() and the log
// through messages(). The script is declared last because s.source points into the fixture's pool:
// members are destroyed in reverse, so the script goes first.
class ScriptPreprocess : public ::testing::Test {
 protected:
  void put(const std::string& name, const std::string& text) {
    // Binary mode keeps the line endings and odd bytes exactly as the test wrote them. The stream
    // closes on return, so the file is complete before a load opens it.
    std::ofstream out(folder.path(name), std::ios::binary);
    out << text;
  }
  // Loads text as the main script "main.cx" of the test folder (untitled
  // when titled is false).
  int load(const std::string& text, bool titled = true) {
    source.append_string(text.c_str(), static_cast<int>(text.size()));
    std::string path = titled ? folder.path("main.cx") : "";
    // The path has to be in place before load_include(), since quoted include names are resolved
    // against the main script's folder.
    std::snprintf(s.file_path, sizeof s.file_path, "%s", path.c_str());
    s.source = &source;
    return s.load_include(path.c_str());
  }
  // The error log, one text per entry.
  std::vector<std::string> messages() {
    std::vector<std::string> all;
    class log* errors = s.error_log();
    // Errors and warnings share this log, so a test that compares the whole list also proves that
    // nothing else was reported.
    for (int n = 0; n < errors->get_message_count(LOG_NONE); n++) {
      char text[4096] = "";
      errors->get_message(n, text, sizeof text);
      all.push_back(text);
    }
    return all;
  }
  std::string entry_text(int n) {
    sl_statement_s* entry = s.program.epm.at(n);
    // An entry holds no text of its own: file picks the pool and position is an offset into that
    // pool. The length bounds the text.
    const char* text = s.program.efm.at(entry->file)->pool->get_string_pointer(entry->position);
    return std::string(text, entry->length);
  }
  // "line:text" of every entry the parser would read (no skip bit).
  std::vector<std::string> visible() {
    std::vector<std::string> lines;
    for (int n = 0; n < s.program.epm.count(); n++) {
      sl_statement_s* entry = s.program.epm.at(n);
      // Drops consumed, resource and error-marked entries alike, as all of these are covered by
      // the mask.
      if (entry->word & SEP_SKIP_MASK) continue;
      lines.push_back(std::to_string(entry->file) + ":" + std::to_string(entry->line) + ":" + entry_text(n));
    }
    return lines;
  }
  // The entry of a file's line, or null.
  sl_statement_s* entry_of(int file, int line) {
    for (int n = 0; n < s.program.epm.count(); n++) {
      sl_statement_s* entry = s.program.epm.at(n);
      if (entry->file == file && entry->line == line) return entry;
    }
    return nullptr;
  }

  settings_test_folder folder;
  box_counter boxes;
  xStringPool source{"source"};
  script s;
};

using lines = std::vector<std::string>;

// ---- Comments ----

TEST(ScriptRemoveComments, CommentsLiteralsAndContinuations) {
  // state is what the previous line handed on and result is what this line hands back: 0 for
  // nothing removed, 1 for a comment removed, 2 for a block comment still open, 4 for a line that
  // continues on the next. A result of 2 is fed in as the state of the following row. In the raw
  // literal the backslash does not escape the closing quote, so the comment after it is still
  // found.
  struct row {
    const char* line;
    int state;
    const char* cleaned;
    int result;
  } rows[] = {
      {"a = 1; // note", 0, "a = 1; ", 1},
      {"a /* x */ = /* y */ 1;", 0, "a  =  1;", 1},
      {"a = 1; /* runs on", 0, "a = 1; ", 2},
      {"still inside */ b = 2;", 2, " b = 2;", 1},
      {"all comment", 2, "", 2},
      {"s = \"// not /* a comment\";", 0, "s = \"// not /* a comment\";", 0},
      {"s = \"say \\\"hi\\\"\"; // c", 0, "s = \"say \\\"hi\\\"\"; ", 1},
      {"r = R\"c:\\\"; // raw", 0, "r = R\"c:\\\"; ", 1},
      {"c = '/'; // slash", 0, "c = '/'; ", 1},
      {"x = 1 + \\", 0, "x = 1 + ", 4},
      {"plain", 0, "plain", 0},
      {"", 0, "", 0},
  };
  for (const row& r : rows) {
    char line[256];
    // remove_comments() edits the line in place, so the literal is copied to a writable buffer
    // first.
    std::strcpy(line, r.line);
    int position = 0;
    EXPECT_EQ(script::remove_comments(line, &position, r.state), r.result) << r.line;
    EXPECT_STREQ(line, r.cleaned) << r.line;
  }
  // A quote left open is an error and not a continuation. The last text ends in a backslash, yet
  // it gives the error code instead of 4 because the backslash lies inside the literal.
  const char* open_literals[] = {"s = \"no end;", "c = 'x;", "s = \"ends in \\"};
  for (const char* text : open_literals) {
    char line[64];
    std::strcpy(line, text);
    int position = 0;
    EXPECT_EQ(script::remove_comments(line, &position, 0), static_cast<int>(0x80000FC9u)) << text;
  }
  int position = 0;
  EXPECT_EQ(script::remove_comments(nullptr, &position, 0), ERROR_PARAMETER);
}

TEST_F(ScriptPreprocess, BlockCommentOverThreeLinesLeavesOneEntry) {
  ASSERT_EQ(load("a = 1; /* one\ntwo\nthree */ b = 2;\nc = 3;\n"), 0);
  ASSERT_EQ(s.program.epm.count(), 2);
  EXPECT_EQ(entry_text(0), "a = 1;  b = 2;");
  EXPECT_EQ(s.program.epm.at(0)->line, 0);
  EXPECT_EQ(s.program.epm.at(1)->line, 3);
  EXPECT_EQ(entry_text(1), "c = 3;");
  EXPECT_TRUE(messages().empty());
}

// Here the file table already holds the main script before load_include() runs, unlike in load().
// The loader must recognise the path and use that entry: a second one would make the count 2 and
// shift the file index of every line.
TEST_F(ScriptPreprocess, MainScriptEnteredByTheLoaderIsReadAsTheMain) {
  source.append_string("x;\n#include \"main.cx\"\n");
  std::snprintf(s.file_path, sizeof s.file_path, "%s", folder.path("main.cx").c_str());
  s.source = &source;
  ASSERT_EQ(s.program.allocate(), 0);
  sl_file_s main_file{};
  std::snprintf(main_file.path, sizeof main_file.path, "%s", s.file_path);
  main_file.pool = &source;
  ASSERT_EQ(s.program.efm.append(&main_file, 1, nullptr), 0);
  ASSERT_EQ(s.load_include(s.file_path), 0);
  EXPECT_EQ(s.program.efm.count(), 1);
  EXPECT_EQ(visible(), (lines{"0:0:x;"}));
  ASSERT_EQ(messages().size(), 1u);
  // rfind() with position 0 can match only at the start of the text, so this is a prefix test.
  EXPECT_EQ(messages()[0].rfind("Error 1011 line 2", 0), 0u) << messages()[0];
}

TEST_F(ScriptPreprocess, LinesSplitJoinAndEmptyLinesAreConsumed) {
  ASSERT_EQ(load("x = 1 + \\\r\n    2;\r\n\r\n// only a comment\ry = 3;"), 0);
  EXPECT_EQ(visible(), (lines{"0:0:x = 1 +     2;", "0:4:y = 3;"}));
  EXPECT_EQ(s.program.epm.count(), 4);
  EXPECT_EQ(s.program.epm.at(1)->word, SEP_CONSUMED);
  EXPECT_EQ(s.program.epm.at(2)->word, SEP_CONSUMED);
}

// Each of these is reported at the line where the open comment, joined line or literal starts, and
// the load still returns 0. Callers must look at the log to learn that the text was faulty.
TEST_F(ScriptPreprocess, UnfinishedLinesAreLoggedAndMarked) {
  struct row {
    const char* text;
    const char* message;
  } rows[] = {
      {"a = 1; /* never closed\nb = 2;\n", "Error 1044 line 1:"},
      {"a = 1 + \\", "Error 1044 line 1:"},
      {"s = \"open;\nb = 2;\n", "Error 1041 line 1:"},
  };
  for (const row& r : rows) {
    script fresh;
    xStringPool pool("source");
    pool.append_string(r.text);
    fresh.source = &pool;
    ASSERT_EQ(fresh.load_include(""), 0) << r.text;
    EXPECT_TRUE(fresh.program.epm.at(0)->word & SEP_ERROR_MARKED) << r.text;
    char text[4096] = "";
    fresh.error_log()->get_message(0, text, sizeof text);
    EXPECT_EQ(std::string(text).rfind(r.message, 0), 0u) << text;
  }
}

// ---- Conditional compilation ----

TEST_F(ScriptPreprocess, ConditionalBranchesKeepOnlyTheCompiledLines) {
  struct row {
    const char* text;
    lines kept;
  } rows[] = {
      {"#define A 1\n#ifdef A\nyes;\n#else\nno;\n#endif\nafter;\n", {"0:2:yes;", "0:6:after;"}},
      {"#ifdef A\nyes;\n#else\nno;\n#endif\nafter;\n", {"0:3:no;", "0:5:after;"}},
      {"#ifndef A\nyes;\n#endif\n", {"0:1:yes;"}},
      {"#define A\n#ifndef A\nno;\n#endif\n", {}},
      // Nested conditionals inside a skipped branch are counted, not read.
      {"#ifdef NONE\n#ifdef X\nno;\n#else\nno;\n#endif\nno;\n#else\nyes; /* #endif */\n#endif\n", {"0:8:yes;"}},
      {"#ifdef NONE\n/* #else\n*/ no;\n#endif\nafter;\n", {"0:4:after;"}},
  };
  for (const row& r : rows) {
    // A new script for each row keeps defines from leaking: the first row defines A, and the
    // second relies on A being undefined.
    script fresh;
    xStringPool pool("source");
    pool.append_string(r.text);
    fresh.source = &pool;
    ASSERT_EQ(fresh.load_include(""), 0) << r.text;
    lines kept;
    for (int n = 0; n < fresh.program.epm.count(); n++) {
      sl_statement_s* entry = fresh.program.epm.at(n);
      if (entry->word & SEP_SKIP_MASK) continue;
      kept.push_back("0:" + std::to_string(entry->line) + ":" +
                     std::string(pool.get_string_pointer(entry->position), entry->length));
    }
    EXPECT_EQ(kept, r.kept) << r.text;
    EXPECT_EQ(fresh.error_log()->get_message_count(LOG_NONE), 0) << r.text;
  }
}

TEST_F(ScriptPreprocess, ConditionalLinesAreMarked) {
  ASSERT_EQ(load("#define A\n#ifdef A\nx;\n#endif\n"), 0);
  // Compared for equality, so a further bit on a directive line would fail the test as well.
  EXPECT_EQ(s.program.epm.at(1)->word, SEP_CONSUMED | SEP_CONDITIONAL_DIRECTIVE);
  EXPECT_EQ(s.program.epm.at(3)->word, SEP_CONSUMED | SEP_CONDITIONAL_DIRECTIVE);
}

TEST_F(ScriptPreprocess, UnbalancedDirectivesAreReportedAtTheirLines) {
  struct row {
    const char* text;
    const char* message;
  } rows[] = {
      {"#ifdef A\n#else\n#endif\nx;\n#endif\n",
       "Error 1028 line 5: Orphan '#endif' (no matching open 'if' condition)."},
      {"#else\n", "Error 1029 line 1: Orphan '#else' (no matching open 'if' condition)."},
      {"#define A\n#ifdef A\n#else\n#else\n#endif\n", "Error 1029 line 4: Orphan '#else' (no matching open 'if' condition)."},
      {"x;\n#ifdef NONE\nx;\n", "Error 1027 line 2: End of file reached before resolving conditional directive."},
      {"#ifdef\n", "Error 1026 line 1: Expected term name for if directive (or term is too large)."},
      {"#if A\n", "Error 1038 line 1: Unknown or missing directive."},
      {"#elif A\n", "Error 1038 line 1: Unknown or missing directive."},
      {"  #bogus\n", "Error 1038 line 1: Unknown or missing directive."},
  };
  for (const row& r : rows) {
    script fresh;
    xStringPool pool("source");
    pool.append_string(r.text);
    fresh.source = &pool;
    ASSERT_EQ(fresh.load_include(""), 0) << r.text;
    ASSERT_EQ(fresh.error_log()->get_message_count(LOG_NONE), 1) << r.text;
    char text[4096] = "";
    fresh.error_log()->get_message(0, text, sizeof text);
    EXPECT_STREQ(text, r.message) << r.text;
  }
}

TEST_F(ScriptPreprocess, LongIfNameIsRefused) {
  // 253 characters is the longest name accepted. The refused first line opens no conditional, so
  // the single "#endif" is enough for the second.
  ASSERT_EQ(load("#ifdef " + std::string(254, 'N') + "\n#ifdef " + std::string(253, 'N') + "\n#endif\n"), 0);
  EXPECT_EQ(messages(), (lines{"Error 1026 line 1: Expected term name for if directive (or term is too large)."}));
}

// ---- Defines ----

TEST_F(ScriptPreprocess, RepeatedDefinesKeepTheFirstText) {
  ASSERT_EQ(load("#define A 1\n#define A 1\n#define A 2\n#define B\"x\"\n#define\n#define " +
                 std::string(64, 'L') + " 1\n#define " + std::string(63, 'L') + " 1\n#define T " +
                 std::string(4096, 't') + "\n"),
            0);
  EXPECT_EQ(messages(), (lines{"Error 1023 line 3: [Orginally defined at line 1] Define data does not match previous "
                               "definition.",
                               "Error 1021 line 5: Expected term name for define.",
                               "Error 1021 line 6: Expected term name for define.",
                               "Error 1022 line 8: Define data exceeds internal maximum."}));
  EXPECT_GE(s.define_find(std::string(63, 'L').c_str()), 0);
  int a = s.define_find("A");
  ASSERT_GE(a, 0);
  EXPECT_STREQ(s.define_get_text(a), "1");
  int b = s.define_find("B");
  ASSERT_GE(b, 0);
  EXPECT_STREQ(s.define_get_text(b), "\"x\"");
  // The refused define is still consumed, so the parser does not see its line.
  EXPECT_EQ(s.program.epm.at(2)->word & SEP_CONSUMED, SEP_CONSUMED);
}

TEST_F(ScriptPreprocess, DefineOfAnSdkNameNamesTheSdk) {
  // With -1 in both last arguments the define has no place in a script, and the message says "in
  // SDK" where it would otherwise give a line.
  ASSERT_GE(s.define_add("SDK_NAME", "7", -1, -1), 0);
  ASSERT_EQ(load("#define SDK_NAME 8\n"), 0);
  EXPECT_EQ(messages(),
            (lines{"Error 1023 line 1: [Orginally defined in SDK] Define data does not match previous definition."}));
}

// ---- Includes ----

TEST_F(ScriptPreprocess, IncludedFilesEnterTheMapWhereTheyAreIncluded) {
  // _INCLUDE_FILE counts as defined while an included file is read and not in the main script, so
  // the same test keeps "inner;" and drops "no;".
  put("inner.cxi", "#ifdef _INCLUDE_FILE\ninner;\n#endif\n#include \"deeper.cxi\"\n");
  put("deeper.cxi", "deeper;");
  ASSERT_EQ(load("#ifdef _INCLUDE_FILE\nno;\n#endif\n#include \"inner.cxi\"   \nmain;\n"), 0);
  // An included file's entries stand at the point of its include line, nested ones too, so map
  // order is reading order. File indexes follow the order in which the files are entered.
  EXPECT_EQ(visible(), (lines{"1:1:inner;", "2:0:deeper;", "0:4:main;"}));
  EXPECT_TRUE(messages().empty());
  ASSERT_EQ(s.program.efm.count(), 3);
  EXPECT_EQ(std::string(s.program.efm.at(1)->path), folder.path("inner.cxi"));
  sl_statement_s* include = entry_of(0, 3);
  ASSERT_NE(include, nullptr);
  EXPECT_EQ(include->word, SEP_CONSUMED | SEP_INCLUDE_LINE);
}

// A failed include costs its own line and the load goes on. once.cxi shows that a second include
// is refused even without a loop, and main.cx that the main script counts as already loaded.
TEST_F(ScriptPreprocess, IncludeFailuresAreLoggedAtTheIncludeLine) {
  put("loop_a.cxi", "#include \"loop_b.cxi\"\n");
  put("loop_b.cxi", "b;\n#include \"loop_a.cxi\"\n");
  put("once.cxi", "once;\n");
  put("bom.cxi", "\xEF\xBB\xBFx;\n");
  put("binary.cxi", std::string("x;\n\x01\x02", 5));
  ASSERT_EQ(load("#include \"missing.cxi\"\n"
                 "#include \"loop_a.cxi\"\n"
                 "#include \"once.cxi\"\n"
                 "#include \"once.cxi\"\n"
                 "#include \"main.cx\"\n"
                 "#include \"bom.cxi\"\n"
                 "#include \"binary.cxi\"\n"
                 "#include missing.cxi\n"
                 "#include \"\"\n"
                 "after;\n"),
            0);
  std::string path = folder.path("");
  lines logged = messages();
  ASSERT_EQ(logged.size(), 8u);
  // The loop is found in the second file, at its own line 2.
  EXPECT_EQ(logged[1].rfind("Error 1011 line 2", 0), 0u) << logged[1];
  EXPECT_NE(logged[1].find(path + "loop_a.cxi Cannot reload included file"), std::string::npos) << logged[1];
  // The loop message is checked by its parts and taken out, so the other seven can be compared
  // whole and in order.
  logged.erase(logged.begin() + 1);
  EXPECT_EQ(logged,
            (lines{"Error 1012 line 1: '" + path + "missing.cxi' Error accessing included file.",
                   "Error 1011 line 4: " + path +
                       "once.cxi Cannot reload included file or recurse into the same include file set.",
                   "Error 1011 line 5: " + path +
                       "main.cx Cannot reload included file or recurse into the same include file set.",
                   "Error 1008 line 6: " + path + "bom.cxi Source file/image must be 8-bit ASCII/ANSI encoded.",
                   "Error 1009 line 7: " + path + "binary.cxi Source file/image contains binary data.",
                   "Error 1042 line 8: Incorrectly structured statement.",
                   "Error 1042 line 9: Incorrectly structured statement."}));
  EXPECT_EQ(entry_of(0, 0)->word, SEP_CONSUMED | SEP_INCLUDE_LINE | SEP_ERROR_MARKED);
  EXPECT_EQ(visible().back(), "0:9:after;");
}

TEST_F(ScriptPreprocess, IncludeNamesResolveAgainstTheMainScript) {
  char name[script::PATH_SIZE];
  std::snprintf(s.file_path, sizeof s.file_path, "/scripts/main.cx");
  EXPECT_EQ(s.load_include_get_filename("\"lib/a.cxi\"  ", name), 0);
  // The base is the folder of s.file_path, and ".." is folded away: "../a.cxi" from /scripts gives
  // "/a.cxi". A rooted name or one with a drive letter is kept unchanged, and a name in angle
  // brackets goes to the Script/Include folder.
  EXPECT_STREQ(name, "/scripts/lib/a.cxi");
  EXPECT_EQ(s.load_include_get_filename("\"../a.cxi\"", name), 0);
  EXPECT_STREQ(name, "/a.cxi");
  EXPECT_EQ(s.load_include_get_filename("\"/abs/a.cxi\"", name), 0);
  EXPECT_STREQ(name, "/abs/a.cxi");
  EXPECT_EQ(s.load_include_get_filename("\"C:\\abs\\a.cxi\"", name), 0);
  EXPECT_STREQ(name, "C:\\abs\\a.cxi");
  EXPECT_EQ(s.load_include_get_filename("<sdk.h>", name), 0);
  EXPECT_NE(std::strstr(name, "Script/Include/sdk.h"), nullptr) << name;
  std::string long_qualified = "\"/" + std::string(4100, 'a') + "\"";
  std::string long_relative = "\"" + std::string(4100, 'a') + "\"";
  // The length limit holds for both forms, with the same code. Each result code is checked exactly
  // because the failures differ by code.
  EXPECT_EQ(s.load_include_get_filename(long_qualified.c_str(), name), static_cast<int>(0x84000FAEu));
  EXPECT_EQ(s.load_include_get_filename(long_relative.c_str(), name), static_cast<int>(0x84000FAEu));
  EXPECT_EQ(s.load_include_get_filename("'a.cxi'", name), static_cast<int>(0x84000FCAu));
  // Without a main script path a relative name has nothing to resolve against, so it fails instead
  // of falling back to some other folder.
  s.file_path[0] = 0;
  EXPECT_EQ(s.load_include_get_filename("\"a.cxi\"", name), static_cast<int>(0x84000FAFu));
}

TEST_F(ScriptPreprocess, ResourceFilesAreAllResourceLines) {
  put("icons.cxr", "IDI_ONE icon \"one.ico\"\nIDI_TWO icon \"two.ico\"\n");
  put("dialogs.rc", "#define IDD 1\n");
  ASSERT_EQ(load("#include \"icons.cxr\"\n#include \"dialogs.rc\"\nx;\n"), 0);
  EXPECT_EQ(visible(), (lines{"0:2:x;"}));
  EXPECT_EQ(entry_of(1, 0)->word, SEP_RESOURCE_LINE);
  EXPECT_EQ(entry_of(1, 1)->word, SEP_RESOURCE_LINE);
  EXPECT_EQ(entry_of(0, 1)->word, SEP_CONSUMED | SEP_INCLUDE_LINE | SEP_RC_INCLUDE);
  // A define inside a .rc file is carried out as well as marked as a resource line, so IDD can be
  // used afterwards. Its include line gets the extra SEP_RC_INCLUDE bit.
  EXPECT_EQ(entry_of(2, 0)->word, SEP_RESOURCE_LINE | SEP_CONSUMED);
  EXPECT_GE(s.define_find("IDD"), 0);
}

// ---- Pragmas ----

TEST_F(ScriptPreprocess, PragmasActAndUnknownOnesDoNotStopTheLoad) {
  ASSERT_EQ(load("#pragma Bogus 1\n#pragma allowbreak\n#pragma C Module: x\n#pragma\n#pragma ScriptVersion 1.0\n"
                 "#pragma AppVersion\nx;\n#pragma " + std::string(30, 'P') + "\n"),
            0);
  EXPECT_EQ(messages(), (lines{"Error 1032 line 1: ['Bogus'] Unknown pragma directive.",
                               "Error 1031 line 4: Expected term name for pragma.",
                               "Error 1031 line 6: Expected term name for pragma.",
                               "Error 1031 line 8: Expected term name for pragma."}));
  EXPECT_TRUE(s.run_flags & script::RF_ALLOW_BREAK);
  EXPECT_EQ(s.program.epm.at(0)->word, SEP_ERROR_MARKED);
  EXPECT_EQ(s.program.epm.at(1)->word, SEP_ERROR_MARKED | SEP_CONSUMED);
  EXPECT_EQ(visible(), (lines{"0:6:x;"}));
}

TEST_F(ScriptPreprocess, DisableEndsTheReadingAtOnce) {
  put("off.cxi", "#pragma Disable\nnever;\n");
  EXPECT_EQ(load("a;\n#include \"off.cxi\"\nb;\n"), CODE_DISABLE);
  EXPECT_EQ(visible(), (lines{"0:0:a;"}));
  EXPECT_TRUE(messages().empty());
}

TEST_F(ScriptPreprocess, LaterVersionShowsTheBoxAndFails) {
  ASSERT_EQ(load("#pragma ScriptVersion 9.0\n#pragma AppVersion ZZZ\n"), 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(messages(),
            (lines{"Error 1002 line 1: Script requires a later version of the application or script engine.",
                   "Error 1002 line 2: Script requires a later version of the application or script engine."}));
}

TEST_F(ScriptPreprocess, NoSdkRemovesDefinesAndWarnsAboutTheScriptsOwn) {
  ASSERT_EQ(load("#define MINE 1\n#pragma NoSDK\n#ifdef MINE\nno;\n#endif\n"), 0);
  EXPECT_EQ(messages(), (lines{"Warning 1033 line 2: Data defined prior to pragma was also deleted."}));
  EXPECT_EQ(s.define_get_count(), 0);
  EXPECT_TRUE(visible().empty());
}

TEST_F(ScriptPreprocess, DebugSetsTheProcessWideDumpFlag) {
  // The flag is shared by all scripts in the process, so it is cleared before the load and again
  // afterwards to keep it out of other tests.
  script::set_debug_dump(0);
  ASSERT_EQ(load("#pragma Debug\n"), 0);
  EXPECT_EQ(script::get_debug_dump(), 1);
  script::set_debug_dump(0);
}

TEST_F(ScriptPreprocess, DebugTraceOpensOneLogNamedAfterTheScript) {
  // The start tick is part of the log's file name, in hex, so it is fixed before the load to make
  // the name predictable.
  s.tick_run_start = 0x1234ABCD;
  ASSERT_EQ(load("#pragma DebugTrace\n#pragma DebugTrace other.log\n#pragma DebugTrace Robust\n"), 0);
  ASSERT_NE(s.trace_file, INVALID_HANDLE_VALUE);
  std::vector<std::string> found;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder.path("")))
    if (item.is_regular_file()) found.push_back(item.path().filename().string());
  EXPECT_EQ(found, (lines{"main [1234ABCD].log"}));
  lines logged = messages();
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_NE(logged[0].find("CadrelLogs/main [1234ABCD].log'] Trace log created."), std::string::npos) << logged[0];
  EXPECT_EQ(logged[1], "Warning 1034 line 2: Debug trace file already specified.");
  EXPECT_EQ(logged[2], "Warning 1034 line 3: Debug trace file already specified.");
}

TEST_F(ScriptPreprocess, DebugTraceNamesThatFail) {
  // A word that merely ends in "Robust" is a syntax error, not a file name. The second line has a
  // valid form but its folder does not exist, so it fails at creation and the handle stays
  // invalid.
  ASSERT_EQ(load("#pragma DebugTrace notRobust\n#pragma DebugTrace /no/such/folder/t.log\n"), 0);
  EXPECT_EQ(s.trace_file, INVALID_HANDLE_VALUE);
  lines logged = messages();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0], "Error 1037 line 1: Syntax error in pragma.");
  EXPECT_NE(logged[1].find("'/no/such/folder/t.log'] Unable to create debug trace log."), std::string::npos)
      << logged[1];
}

// ---- Resource sections ----

int image_lines = 0;
// Takes the place of the image parser. Adding up the kinds shows which ones arrived, and the
// returned index is the entry to go on with.
int count_image(script*, int line, uint32_t kind) {
  image_lines += static_cast<int>(kind);
  return line + 1;
}

TEST_F(ScriptPreprocess, ResourceSectionsMarkTheirLinesAndReportUnknownFields) {
  ASSERT_EQ(load("#define IMG bitmap\n#beginresource\nIDB_ONE IMG \"one.bmp\"\nIDI_TWO icon \"two.ico\"\n"
                 "odd words here\nlonely\n#endresource\nx;\n"),
            0);
  // The section's closing directive is itself a resource line, while the opening one is not.
  for (int line = 2; line <= 6; line++) EXPECT_TRUE(entry_of(0, line)->word & SEP_RESOURCE_LINE) << line;
  EXPECT_FALSE(entry_of(0, 1)->word & SEP_RESOURCE_LINE);
  EXPECT_FALSE(entry_of(0, 7)->word & SEP_RESOURCE_LINE);
  EXPECT_EQ(visible(), (lines{"0:7:x;"}));

  // The parser table is static and shared by all scripts, so it is saved here and put back right
  // after the call.
  sl_resource_parsers_s kept = sl_preprocess_s::parsers;
  sl_preprocess_s::parsers.image = count_image;
  image_lines = 0;
  // Goes in as the index of the first resource entry and comes back as the first entry after the
  // section: 2 becomes 7, the entry of "x;". Unknown fields are logged and passed over.
  int statement = 2;
  EXPECT_EQ(s.process_resources(&statement), 0);
  sl_preprocess_s::parsers = kept;
  EXPECT_EQ(statement, 7);
  EXPECT_EQ(image_lines, 1 + 3);  // one bitmap (through its define) and one icon
  EXPECT_EQ(messages(), (lines{"Error 2004 line 5: 'odd words' Unknown resource field or term.",
                               "Error 2004 line 6: 'lonely' Unknown resource field or term."}));
  // The counting parser records nothing, so the name cannot be found although its line was
  // handled.
  EXPECT_EQ(s.find_resource("IDB_ONE", nullptr), ERROR_EOD);
}

TEST_F(ScriptPreprocess, ResourceDirectivesOutOfContext) {
  ASSERT_EQ(load("#endresource\n#resource\n#beginresource\nx y\n"), 0);
  EXPECT_EQ(messages(), (lines{"Error 1039 line 1: Directive out of context.",
                               "Error 1039 line 3: Directive out of context.",
                               "Error 1040 line 2: Failure to close directive."}));
}

TEST_F(ScriptPreprocess, ResourceKindWithoutParserEndsTheLoad) {
  // The load accepts the line, since resource statements are read in the later process_resources()
  // pass. The failure carries the ERROR_REPORTED bit.
  ASSERT_EQ(load("#resource\nIDD_MAIN DIALOGEX 0, 0, 10, 10\n#endresource\n"), 0);
  int statement = 1;
  int result = s.process_resources(&statement);
  EXPECT_LT(result, 0);
  EXPECT_TRUE(result & ERROR_REPORTED);
}

TEST(ScriptResourceTerms, DefinesAreReplacedAndPunctuationStandsAlone) {
  script s;
  ASSERT_GE(s.define_add("STYLE", "WS_CHILD | WS_VISIBLE", 0, 0), 0);
  // A define whose text is its own name must come out once as plain text and not be replaced
  // without end.
  ASSERT_GE(s.define_add("LOOP", "LOOP", 0, 0), 0);
  sl_resource_scan_s scan;
  // Commas and define names inside quotes are left alone, and an escaped quote does not end the
  // text. The unquoted STYLE becomes three terms, and a quote left open runs to the end of the
  // line.
  scan.line = "CONTROL \"a, \\\"b\",STYLE,LOOP '41 STYLE ff' \"open";
  lines words;
  while (s.process_resources_next_term(&scan) > 0) words.push_back(scan.word);
  EXPECT_EQ(words, (lines{"CONTROL", "\"a, \\\"b\"", ",", "WS_CHILD", "|", "WS_VISIBLE", ",", "LOOP", "'41 STYLE ff'",
                          "\"open"}));
  sl_resource_scan_s long_word;
  long_word.line = std::string(2000, 'w');
  EXPECT_EQ(s.process_resources_next_term(&long_word), ERROR_OVERFLOW);
}

// ---- Header comments ----

TEST(ScriptHeaderComments, PoolFormUsesTheOutputPoolsLineEnding) {
  xStringPool source("source");
  source.append_string("#pragma C  Module: x // note\n#pragma c Title: a//b /* c */\n#pragma Cx no\nx;\n");
  xStringPool out("out");
  out.set_new_lines_flag(2);
  ASSERT_EQ(script::pragma_get_comments(&source, &out), 0);
  EXPECT_STREQ(out.get_string_pointer(0), "Module: x\nTitle: a//b\n");
  // The cast selects the pool form, because there is also one that takes a file path.
  EXPECT_EQ(script::pragma_get_comments(static_cast<xStringPool*>(nullptr), &out), ERROR_PARAMETER);
}

TEST_F(ScriptPreprocess, HeaderCommentsOfAnEmptyFileAreEndOfData) {
  put("empty.cx", "");
  xStringPool out("out");
  EXPECT_EQ(script::pragma_get_comments(folder.path("empty.cx").c_str(), &out), ERROR_EOD);
}

}  // namespace
