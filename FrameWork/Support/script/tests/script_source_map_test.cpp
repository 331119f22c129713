// Source map access: statement texts, files and lines, the call stack and
// the aggregate code writer, over loaded scripts and small hand-made maps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/module_path.h"

namespace {

// Reads statement text and positions back from a script object filled in one of two ways:
// script_with_lines loads real source, while mapped_script fills the file table (efm) and the
// statement table (epm) directly, with no parsing. A statement is read by taking its epm entry,
// finding the pool of its file through efm, and cutting out the text at the entry's position and
// length. The aggregate code tests walk the same entries and are steered by the bits of the
// entry's word. The call stack tests need neither table and work on a bare script object.
struct script_with_lines {
  script object;
  xStringPool pool{"test source"};
  int result = 0;

  // load takes no arguments, so the text must be in the pool and the pool set as source before it
  // runs. The outcome is kept in result for the test to assert, because googletest's ASSERT macros
  // cannot be used in a constructor.
  explicit script_with_lines(const std::string& text) {
    pool.append_string(text.data(), static_cast<int>(text.size()));
    object.source = &pool;
    object.keyword_load();
    result = object.load();
  }
  std::string line(int statement, int size = 0) {
    // The question mark would show up in a comparison if the call reported success without writing
    // anything. A negative code comes back as "error", so a test needs only one string comparison.
    char text[4096] = "?";
    int code = object.get_source_line(statement, text, size);
    return code < 0 ? "error" : text;
  }
};

// A statement map built by hand: one entry per line of each file, so that
// included files and statement words can be set as a test needs them.
struct mapped_script {
  script object;
  std::vector<xStringPool*> files;

  // Nothing is loaded here, so the program's tables have to be allocated by hand before add_file
  // and add_line append to them.
  mapped_script() { object.program.allocate(); }
  // Adds a file (entry 0 is the main script, whose pool the run owns).
  int add_file(const char* path) {
    sl_file_s file{};
    std::snprintf(file.path, sizeof file.path, "%s", path);
    file.pool = new xStringPool("test file");
    // Only the first file becomes the run's source, and only its pool is put in files for the
    // destructor to delete. A later pool belongs to the program's file table, so deleting it here
    // as well would free it twice.
    if (object.program.efm.count() == 0) {
      files.push_back(file.pool);
      object.source = file.pool;
    }
    int index = 0;
    object.program.efm.append(&file, 1, &index);
    return index;
  }
  // Appends a line of text to a file and a map entry for it.
  int add_line(int file, const char* text, uint32_t word = SEP_EXPRESSION) {
    xStringPool* pool = object.program.efm.at(file)->pool;
    sl_statement_s entry{};
    entry.file = static_cast<uint16_t>(file);
    entry.length = static_cast<uint16_t>(std::strlen(text));
    entry.line = line_count(file);
    pool->append_string(text, -1, &entry.position);
    // The line end goes into the pool after the text and is not part of entry.length, so a
    // statement reads back without it.
    pool->append_string("\n", 1);
    entry.first_term = entry.first_rule = entry.first_datum = -1;
    entry.word = word;
    int index = 0;
    object.program.epm.append(&entry, 1, &index);
    return index;
  }
  int line_count(int file) {
    int lines = 0;
    for (int n = 0; n < object.program.epm.count(); ++n) lines += object.program.epm.at(n)->file == file;
    return lines;
  }
  std::string aggregate() {
    xStringPool out("aggregate");
    int result = object.write_aggregate_code(&out, 0);
    if (result < 0) return "error";
    // An empty result is settled before asking for the address of offset 0, where an empty pool
    // has no text.
    if (out.get_pool_size() <= 0) return "";
    return std::string(out.get_string_pointer(0), size_t(out.get_pool_size()));
  }
  ~mapped_script() {
    // The main file's pool is the run's; the included ones go with the program.
    for (xStringPool* pool : files) delete pool;
  }
};

TEST(ScriptSourceMap, SourceLineHonoursTheBufferSize) {
  script_with_lines s("int alpha;\n");
  ASSERT_EQ(s.result, 0);
  // The size counts the closing NUL. A size of 4 leaves room for "int", 1 leaves room for the NUL
  // alone, and 11 just fits the ten characters of the statement. A size of 0 sets no limit, which
  // is why line() can use it as its default.
  struct {
    int size;
    const char* text;
  } cases[] = {{0, "int alpha;"}, {1, ""}, {4, "int"}, {11, "int alpha;"}, {200, "int alpha;"}};
  for (const auto& c : cases) EXPECT_EQ(s.line(0, c.size), c.text) << "size " << c.size;
}

TEST(ScriptSourceMap, IndexesOutsideTheMapAreInternalErrors) {
  script_with_lines s("int a;\nint b;\n");
  int count = s.object.program.epm.count();
  char text[64] = "x";
  // A value no lookup here would give, so the check after the loop shows that a failed call leaves
  // the caller's line number alone.
  int line = 7;
  for (int index : {count, -1, 1000}) {
    // A fresh counter for each index: the two failing calls below must raise one box apiece, which
    // makes two.
    box_counter boxes;
    EXPECT_EQ(s.object.get_source_line(index, text, sizeof text), ERROR_CONDITION) << index;
    EXPECT_EQ(s.object.get_map_source_info(index, &line, nullptr, nullptr), ERROR_CONDITION) << index;
    EXPECT_EQ(boxes.count(), 2u);
  }
  EXPECT_EQ(line, 7);
  EXPECT_EQ(s.object.get_source_line(0, nullptr, 10), ERROR_PARAMETER);
}

TEST(ScriptSourceMap, TwoStatementsOnOneLineShareItsFileAndLine) {
  script_with_lines s("int a;\nint b; int c;\nb = 1 ; c = 2;\n");
  ASSERT_EQ(s.result, 0);
  ASSERT_EQ(s.object.program.epm.count(), 5);
  const char* texts[] = {"int a;", "int b;", "int c;", "b = 1 ;", "c = 2;"};
  // Lines count from 0, and statements sharing a line repeat its number. The texts show where a
  // statement is cut: blanks between two statements belong to neither, while the blank before the
  // semicolon in "b = 1 ;" is kept.
  const int lines[] = {0, 1, 1, 2, 2};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(s.line(n), texts[n]);
    int line = -1, file = -1;
    char name[SL_FILE_PATH_SIZE] = "x";
    EXPECT_EQ(s.object.get_map_source_info(n, &line, name, &file), 0);
    EXPECT_EQ(line, lines[n]);
    EXPECT_EQ(file, 0);
    // The source was a bare pool with no path, so the name buffer must be overwritten with an
    // empty string instead of keeping its "x".
    EXPECT_STREQ(name, "");
  }
}

TEST(ScriptSourceMap, IncludedFilesAndTheRunSourceGiveTheirOwnText) {
  mapped_script m;
  m.add_file("/scripts/main.cx");
  int include = m.add_file("/scripts/lib/util.cx");
  m.add_line(0, "x = 1;");
  int in_library = m.add_line(include, "y = 2;");
  m.add_line(include, "z = 3;");
  int run_source = m.add_line(0, "w = 4;", SEP_EXPRESSION | SEP_RUN_SOURCE);

  char text[64];
  ASSERT_EQ(m.object.get_source_line(in_library, text, sizeof text), 0);
  EXPECT_STREQ(text, "y = 2;");
  int line = -1, file = -1;
  char name[SL_FILE_PATH_SIZE];
  // Entry in_library + 1 is "z = 3;", the second line of the included file. Its line is 1 although
  // it is the third entry of the map, because lines are counted within the file.
  ASSERT_EQ(m.object.get_map_source_info(in_library + 1, &line, name, &file), 0);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(file, include);
  EXPECT_STREQ(name, "/scripts/lib/util.cx");

  // The run-source bit reads the run's pool, whatever the file index says.
  m.object.program.epm.at(run_source)->file = static_cast<uint16_t>(include);
  // Both pools hold one six-character line before this position, so reading the included file's
  // pool by mistake would give "z = 3;" instead of "w = 4;".
  ASSERT_EQ(m.object.get_source_line(run_source, text, sizeof text), 0);
  EXPECT_STREQ(text, "w = 4;");
}

TEST(ScriptSourceMap, AStatementWithoutTextIsAnError) {
  mapped_script m;
  m.add_file("/scripts/main.cx");
  int statement = m.add_line(0, "x = 1;");
  m.object.program.efm.at(0)->pool = nullptr;
  char text[16];
  EXPECT_EQ(m.object.get_source_line(statement, text, sizeof text), ERROR_CONDITION);
  // The file entry gets its pool back before the fixture is torn down; m.files kept the address
  // meanwhile.
  m.object.program.efm.at(0)->pool = m.files[0];
}

TEST(ScriptSourceMap, InsertedEntriesKeepACopyUntilFilled) {
  mapped_script m;
  m.add_file("/s/main.cx");
  m.add_line(0, "a = 1;");
  m.add_line(0, "b = 2;");
  // Inserting at 1 shifts "b = 2;" to index 2 and leaves a copy of it at 1, so the new entry is
  // readable before anyone fills it in.
  ASSERT_EQ(m.object.insert_map_line(1), 0);
  ASSERT_EQ(m.object.program.epm.count(), 3);
  const char* texts[] = {"a = 1;", "b = 2;", "b = 2;"};
  char text[16];
  for (int n = 0; n < 3; ++n) {
    ASSERT_EQ(m.object.get_source_line(n, text, sizeof text), 0);
    EXPECT_STREQ(text, texts[n]);
  }
  // Many insertions at the front move the whole map and grow it.
  for (int n = 0; n < 6000; ++n) ASSERT_EQ(m.object.insert_map_line(0), 0);
  // Three entries plus 6000 insertions make 6003, so the old last statement now stands at index
  // 6002.
  ASSERT_EQ(m.object.get_source_line(6002, text, sizeof text), 0);
  EXPECT_STREQ(text, "b = 2;");
}

TEST(ScriptSourceMap, ListsEveryStatementToTheDiagnosticFile) {
  dll_control_s saved;
  // The whole application record is saved because the test redirects fnADM and starts the
  // diagnostic file. It is copied back before the final comparison, so later tests find the record
  // as it was.
  std::memcpy(&saved, support::app(), sizeof saved);
  std::string name = platform::temp_folder() + "script_source_map_listing";
  std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
  support::adm_force_start();
  {
    mapped_script m;
    m.add_file("/s/main.cx");
    m.add_line(0, "int a;", SEP_DECLARATION_GLOBAL);
    int lost = m.add_line(0, "gone", SEP_CONSUMED);
    // The map has a single file, so index 9 points nowhere and reading this statement fails. The
    // listing must report that on the entry's own line and not stop or leave the entry out.
    m.object.program.epm.at(lost)->file = 9;
    box_counter boxes;
    m.object.dump_source_lines();
  }
  support::adm_hold_open(0);
  std::ifstream in(name, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(name);
  std::memcpy(support::app(), &saved, sizeof saved);
  EXPECT_EQ(text,
            "     0 13000000 - |int a;|\r\n"
            "     1 00000100 - -- ERROR C8000000 READING LINE --\r\n");
}

TEST(ScriptCallStack, PushesAndPopsInOrder) {
  script object;
  // Made-up addresses that are never followed: the stack has only to store them and hand them back
  // for comparison.
  sl_function_s* calls[3] = {reinterpret_cast<sl_function_s*>(0x1000), reinterpret_cast<sl_function_s*>(0x2000),
                             reinterpret_cast<sl_function_s*>(0x3000)};
  const char* names[3] = {"main", "helper", "leaf"};
  for (int n = 0; n < 3; ++n) EXPECT_EQ(object.stack_push(calls[n], names[n]), n);
  EXPECT_EQ(object.stack_level(), 3);
  for (int n = 0; n < 3; ++n) {
    const sl_stack_s* entry = object.program.psm.at(n);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name, names[n]);
    EXPECT_EQ(entry->zero, 0u);
    EXPECT_EQ(entry->call, calls[n]);
  }
  EXPECT_EQ(object.stack_pop(), 0);
  // A popped entry is no longer reachable, and the next push takes its index 2 again.
  EXPECT_EQ(object.program.psm.at(2), nullptr);
  EXPECT_EQ(object.stack_push(calls[0], "again"), 2);
  EXPECT_STREQ(object.program.psm.at(2)->name, "again");
  for (int n = 0; n < 3; ++n) EXPECT_EQ(object.stack_pop(), 0);
  EXPECT_EQ(object.stack_level(), 0);
  EXPECT_EQ(object.stack_pop(), ERROR_CONTEXT);
}

TEST(ScriptCallStack, GrowsPastItsFirstBlockAndRestartsAtDepthZero) {
  script object;
  for (int n = 0; n < 5000; ++n) ASSERT_EQ(object.stack_push(nullptr, "deep"), n);
  EXPECT_EQ(object.stack_level(), 5000);
  // A new entry run starts the stack again at depth 0.
  object.program.stack_depth = 0;
  EXPECT_EQ(object.stack_push(nullptr, "fresh"), 0);
  // Setting the depth to 0 leaves the 5000 old entries in the table; the next push is what drops
  // them, so the count becomes 1.
  EXPECT_EQ(object.program.psm.count(), 1);
}

TEST(ScriptAggregateCode, CompactsEachLine) {
  struct {
    const char* line;
    const char* written;
  } cases[] = {
      {"if ( a  ==  b )  {", "if(a==b){"},
      {"\t return   total ;  ", "return total;"},
      {"name = \"two  words\" ;", "name= \"two  words\" ;"},
      {"text = 'it''s' + \"a\\\"  b\";", "text='it''s'+ \"a\\\"  b\";"},
      {"int   a ,  b [ 10 ] ;", "int a,b[10];"},
      {"x = y\t-  -z;", "x=y--z;"},
      {"#pragma   trace   on  ", "#pragma   trace   on"},
      {"#pragmatic  x", "#pragmatic x"},
      {"   ", nullptr},
  };
  for (const auto& c : cases) {
    mapped_script m;
    m.add_file("/s/main.cx");
    m.add_line(0, c.line);
    std::string expected = c.written ? std::string(c.written) + "\r" : "";
    EXPECT_EQ(m.aggregate(), expected) << c.line;
  }
}

TEST(ScriptAggregateCode, SkipsDirectivesAndIncludesAndWrapsResourceFiles) {
  mapped_script m;
  m.add_file("/s/main.cx");
  int resources = m.add_file("/s/dialogs.rc");
  int library = m.add_file("/s/lib.cx");
  m.add_line(0, "int a;");
  m.add_line(0, "#ifdef DEBUG", SEP_CONSUMED | SEP_CONDITIONAL_DIRECTIVE);
  m.add_line(0, "#include \"dialogs.rc\"", SEP_CONSUMED | SEP_INCLUDE_LINE | SEP_RC_INCLUDE);
  m.add_line(resources, "IDD_MAIN DIALOG 0, 0, 100, 50", SEP_CONSUMED | SEP_RESOURCE_LINE);
  m.add_line(resources, "BEGIN", SEP_CONSUMED | SEP_RESOURCE_LINE);
  m.add_line(0, "#include \"lib.cx\"", SEP_CONSUMED | SEP_INCLUDE_LINE);
  m.add_line(library, "b = 1;");
  m.add_line(0, "#define  LIMIT  10", SEP_CONSUMED);
  // The rc include line itself is not written; it opens the resource section, and the first entry
  // that is not a resource line closes it. Being consumed is no reason to leave a line out, since
  // #define is still written, whereas the conditional directive and the plain include are dropped.
  EXPECT_EQ(m.aggregate(),
            "int a;\r#beginresource\rIDD_MAIN DIALOG 0,0,100,50\rBEGIN\r#endresource\rb=1;\r#define LIMIT 10\r");
}

TEST(ScriptAggregateCode, AnRcIncludeThatBroughtNothingOpensNoSection) {
  mapped_script m;
  m.add_file("/s/main.cx");
  m.add_line(0, "#include \"empty.rc\"", SEP_CONSUMED | SEP_INCLUDE_LINE | SEP_RC_INCLUDE);
  // The next entry stands at the same text position: the include added no lines.
  int next = m.add_line(0, "x = 1;");
  m.object.program.epm.at(next)->position = m.object.program.epm.at(0)->position;
  m.object.program.epm.at(next)->length = 0;
  EXPECT_EQ(m.aggregate(), "");
}

TEST(ScriptAggregateCode, TellsBitmapAndIconLines) {
  // The first word is skipped before the type is looked for, so a lone "bitmap" counts as a name.
  // The type must match as a whole word, in either case: "icon" counts, "bitmaps" does not. The
  // first word is handed back whatever the answer, and is empty for an empty line.
  struct {
    const char* line;
    int binary;
    const char* first;
  } cases[] = {
      {"IDB_LOGO BITMAP \"logo.bmp\"", 1, "IDB_LOGO"}, {"  IDI_APP\ticon app.ico", 1, "IDI_APP"},
      {"IDD_MAIN DIALOG 0, 0, 10, 10", 0, "IDD_MAIN"}, {"IDB_X bitmaps", 0, "IDB_X"},
      {"bitmap", 0, "bitmap"},                          {"", 0, ""},
  };
  for (const auto& c : cases) {
    char first[SL_LINE_SIZE] = "?";
    EXPECT_EQ(script::write_aggregate_code_is_binary(c.line, first), c.binary) << c.line;
    EXPECT_STREQ(first, c.first) << c.line;
  }
  EXPECT_EQ(script::write_aggregate_code_is_binary(nullptr, nullptr), 0);
}

}  // namespace
