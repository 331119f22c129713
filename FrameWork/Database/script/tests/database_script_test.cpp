// The "Database" script group run by scripts against unixODBC and the
// SQLite ODBC driver, over a private driver list and a small database made
// with the sqlite3 tool; the tables and binary values compared with what
// sqlite3 itself gives for the same query.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Database/script/database.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/script/script_bound.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

// The library's start-up once, then the script.
std::string run_script(const std::string& source) {
  static const int started = database::set_app_data(support::app());
  EXPECT_EQ(started, 0);
  return script_testing::run_script(source);
}

// The SQLite ODBC driver, where Debian puts it.
std::string sqlite_driver() {
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"}) {
    const std::string path = std::string(folder) + "/libsqlite3odbc.so";
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

const char* const FIXTURE_SQL = R"(CREATE TABLE t(a INTEGER, b TEXT);
INSERT INTO t VALUES(1, 'x');
INSERT INTO t VALUES(2, NULL);
INSERT INTO t VALUES(3, 'z "q", r');
CREATE TABLE bin(id INTEGER, data BLOB, label TEXT);
INSERT INTO bin VALUES(1, x'00FF10', 'three');
INSERT INTO bin VALUES(2, x'', 'none');
)";

// Prints a keyed list as {"key":"value",...}; the connection string of
// the fixture's database is `dsn`.
const char* const HELPERS = R"(
string list[];
string dsn;
void show(string title, int e) {
  int i;
  printf("%s {", title);
  for (i = 0; i < ArrayGetAxisDepth(list); i++) {
    if (i > 0) { printf(","); }
    printf("\"%s\":\"%s\"", ArrayGetKeyName(list, i), list[i]);
  }
  printf("} %08X\n", e);
}
)";

class DatabaseScripts : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    driver = sqlite_driver();
    if (driver.empty() || !peer::have("sqlite3")) return;
    folder = new peer::scratch_folder;
    peer::write_file(folder->file("odbcinst.ini"), "[SQLite3]\nDriver=" + driver + "\n");
    peer::write_file(folder->file("odbc.ini"), "");
    setenv("ODBCSYSINI", folder->path().c_str(), 1);
    setenv("ODBCINI", folder->file("odbc.ini").c_str(), 1);
    database_file = folder->file("fixture.db");
    ASSERT_TRUE(peer::run("sqlite3 '" + database_file + "'", FIXTURE_SQL).has_value());
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  void SetUp() override {
    if (folder == nullptr) GTEST_SKIP() << "the SQLite ODBC driver or sqlite3 is not installed";
  }
  // A script whose main connects first (handle c) and then runs `body`.
  static std::string run(const std::string& body) {
    return run_script(std::string(HELPERS) + "int main() {\n  handle c;\n  handle r;\n  int e;\n  string s;\n" +
                      "  dsn = \"DRIVER=SQLite3;Database=" + database_file + "\";\n  c = ODBCConnect(dsn);\n" + body +
                      "\n  return 0;\n}\n");
  }
  static std::string sqlite(const std::string& options, const std::string& sql) {
    return peer::run("sqlite3 " + options + " '" + database_file + "'", sql).value_or("(sqlite3 failed)");
  }

  static inline peer::scratch_folder* folder = nullptr;
  static inline std::string driver, database_file;
};

// Reading a result set row by row: names, arrays with and without names,
// the end of the rows, and values out of range.
TEST_F(DatabaseScripts, RowsAreReadAsArraysOfText) {
  std::string out = run(R"(
  r = ODBCQuery(c, "SELECT a, b FROM t WHERE a = 1");
  printf("columns %d\n", ODBCGetColumnCount(r));
  list = ODBCFetchColumnNames(r); e = GetLastError(); show("names", e);
  list = ODBCFetchArray(r, 1); e = GetLastError(); show("row", e);
  printf("has data %d\n", ODBCHasData(r));
  printf("next %08X %08X\n", ODBCNextRow(r), GetLastError());
  printf("has data %d\n", ODBCHasData(r));
  s = ODBCFetchData(r, 5); printf("data 5 '%s' %08X\n", s, GetLastError());
  printf("column count of 0: %d %08X\n", ODBCGetColumnCount(0), GetLastError());
  printf("column name 1 '%s'\n", ODBCFetchColumnName(r, 1));
  s = ODBCFetchColumnName(r, 2); printf("column name 2 '%s' %08X\n", s, GetLastError());
  r = ODBCQuery(c, "SELECT a, b FROM t ORDER BY a");
  list = ODBCFetchArray(r); e = GetLastError(); show("by index", e);
  list = ODBCFetchArray(r, 1); e = GetLastError(); show("null b", e);
  s = ODBCFetchData(r, 0); printf("current a '%s'\n", s);
  list = ODBCFetchArray(r); e = GetLastError(); show("third", e);
  list = ODBCFetchArray(r); e = GetLastError(); show("past the end", e);
)");
  EXPECT_EQ(out,
            "columns 2\n"
            "names {\"0\":\"a\",\"1\":\"b\"} 00000000\n"
            "row {\"a\":\"1\",\"b\":\"x\"} 00000000\n"
            "has data 1\n"
            "next 81000000 81000000\n"
            "has data 0\n"
            "data 5 '' 87000000\n"
            "column count of 0: -1 85000006\n"
            "column name 1 'b'\n"
            "column name 2 '' 87000000\n"
            "by index {\"0\":\"1\",\"1\":\"x\"} 00000000\n"
            "null b {\"a\":\"2\",\"b\":\"\"} 00000000\n"
            "current a '2'\n"
            "third {\"0\":\"3\",\"1\":\"z \"q\", r\"} 00000000\n"
            "past the end {} 81000000\n");
}

// The edges of connecting and querying.
TEST_F(DatabaseScripts, ConnectAndQueryEdges) {
  std::string out = run(R"(
  handle d;
  d = ODBCConnect("   ");
  printf("blank connect %d %08X\n", d == 0, GetLastError());
  d = ODBCConnect("DRIVER=NoSuchDriver");
  printf("unknown driver %d %08X [%s]\n", d == 0, GetLastError(), GetLastErrorMessage());
  r = ODBCQuery(c, "UPDATE t SET b = b WHERE a = 99");
  printf("update %d %08X '%s'\n", r == 0, GetLastError(), GetLastErrorMessage());
  r = ODBCQuery(c, "  ");
  printf("blank query %d %08X\n", r == 0, GetLastError());
  r = ODBCQuery(0, "SELECT 1");
  printf("no connection %d %08X\n", r == 0, GetLastError());
  r = ODBCQuery(c, "SELEKT nothing");
  printf("bad sql %d %08X [%s]\n", r == 0, GetLastError(), GetLastErrorMessage());
  r = ODBCQuery(c, "SELECT a FROM t WHERE a = %d OR b = '%s'", 3, "x");
  string found[][];
  found = ODBCFetchAll(r);
  printf("formatted rows %d: %s %s\n", ArrayGetAxisDepth(found), found[0][0], found[1][0]);
  printf("next row of 0: %08X %08X\n", ODBCNextRow(0), GetLastError());
  printf("has data of 0: %d %08X\n", ODBCHasData(0), GetLastError());
  printf("row count of 0: %d %08X\n", ODBCGetRowCount(0), GetLastError());
  printf("position of 0: %08X\n", ODBCSetResultPosition(0, 1));
)");
  EXPECT_EQ(out,
            "blank connect 1 87000000\n"
            "unknown driver 1 C5000000 [[01000] [unixODBC][Driver Manager]Can't open lib 'NoSuchDriver' : file not "
            "found (1)\r\n]\n"
            "update 1 00000000 'No Data'\n"
            "blank query 1 87000000\n"
            "no connection 1 85000006\n"
            "bad sql 1 88000000 [[S1000] [SQLite]near \"SELEKT\": syntax error (1) (1)\r\n]\n"
            "formatted rows 2: 1 3\n"
            "next row of 0: 85000006 85000006\n"
            "has data of 0: 0 85000006\n"
            "row count of 0: -1 85000006\n"
            "position of 0: 85000006\n");
}

// A connection holds 32 result sets at most: the 33rd query is refused
// before it runs, and a released result frees its slot.
TEST_F(DatabaseScripts, TheThirtyThirdResultIsRefused) {
  std::string out = run(R"(
  handle held[40];
  int i;
  for (i = 0; i < 32; i++) { held[i] = ODBCQuery(c, "SELECT a FROM t"); }
  printf("32 held: %d\n", held[31] != 0);
  r = ODBCQuery(c, "SELECT a FROM t");
  printf("33rd %d %08X '%s'\n", r == 0, GetLastError(), GetLastErrorMessage());
  CloseHandle(held[5]);
  r = ODBCQuery(c, "SELECT a FROM t");
  printf("after a release %d\n", r != 0);
)");
  EXPECT_EQ(out,
            "32 held: 1\n"
            "33rd 1 83000000 'Too many outstanding requests'\n"
            "after a release 1\n");
}

// Releasing a connection frees its result sets; their handles then answer
// as unknown instead of reaching freed memory.
TEST_F(DatabaseScripts, AResultOfAReleasedConnectionIsUnknown) {
  std::string out = run(R"(
  r = ODBCQuery(c, "SELECT a FROM t");
  CloseHandle(c);
  printf("columns %d %08X\n", ODBCGetColumnCount(r), GetLastError());
  list = ODBCFetchArray(r); e = GetLastError(); show("row", e);
)");
  EXPECT_EQ(out, "columns -1 85000006\nrow {} 85000006\n");
}

// ODBCFetchAll gives the table sqlite3 -csv prints for the same query,
// quotes and NULLs included; with names, the first row's keys are the
// column names.
TEST_F(DatabaseScripts, FetchAllEqualsSqliteCsv) {
  const std::string sql = "SELECT a, b, a * 10 AS tenfold FROM t ORDER BY a";
  std::string out = run(R"(
  string table[][];
  int i;
  int j;
  r = ODBCQuery(c, ")" + sql + R"(");
  table = ODBCFetchAll(r, 1);
  for (i = 0; i < ArrayGetAxisDepth(table); i++) {
    for (j = 0; j < ArrayGetAxisDepth(table, 1); j++) {
      s = table[i][j];
      if (FindInString(s, "\"") >= 0 || FindInString(s, ",") >= 0) {
        s = "\"" + ReplaceInString(s, "\"", "\"\"") + "\"";
      }
      if (j > 0) { printf(","); }
      printf("%s", s);
    }
    printf("\n");
  }
  printf("keys %s %s %s\n", ArrayGetKeyName(table, 0, 1), ArrayGetKeyName(table, 1, 1), ArrayGetKeyName(table, 2, 1));
  r = ODBCQuery(c, "SELECT a FROM t WHERE a > 100");
  table = ODBCFetchAll(r);
  e = GetLastError();
  printf("no rows %d %08X\n", ArrayGetAxisDepth(table), e);
)");
  const std::string csv = sqlite("-csv", sql + ";");
  std::string expected;
  for (char ch : csv)
    if (ch != '\r') expected += ch;
  EXPECT_EQ(out, expected + "keys a b tenfold\nno rows 0 81000000\n");
}

// A whole string table takes the rows straight from the result; a part of
// a larger array and a number table read them as cluster text. All three
// hold the same rows under the same keys.
TEST_F(DatabaseScripts, FetchAllFillsEveryKindOfTarget) {
  std::string out = run(R"(
  string direct[][];
  string layered[][][];
  int numbers[][];
  int i;
  int j;
  r = ODBCQuery(c, "SELECT a, b FROM t ORDER BY a");
  direct = ODBCFetchAll(r, 1);
  r = ODBCQuery(c, "SELECT a, b FROM t ORDER BY a");
  layered[1] = ODBCFetchAll(r, 1);
  r = ODBCQuery(c, "SELECT a, a * 2 FROM t ORDER BY a");
  numbers = ODBCFetchAll(r);
  for (i = 0; i < ArrayGetAxisDepth(direct); i++) {
    for (j = 0; j < ArrayGetAxisDepth(direct, 1); j++) { printf("[%s|%s]", direct[i][j], layered[1][i][j]); }
    printf(" %d %d\n", numbers[i][0], numbers[i][1]);
  }
  printf("keys %s %s, %s %s\n", ArrayGetKeyName(direct, 0, 1), ArrayGetKeyName(direct, 1, 1),
         ArrayGetKeyName(layered, 0, 2), ArrayGetKeyName(layered, 1, 2));
  printf("depths %d %d %d\n", ArrayGetAxisDepth(direct), ArrayGetAxisDepth(layered, 1), ArrayGetAxisDepth(numbers));
)");
  EXPECT_EQ(out,
            "[1|1][x|x] 1 2\n"
            "[2|2][|] 2 4\n"
            "[3|3][z \"q\", r|z \"q\", r] 3 6\n"
            "keys a b, a b\n"
            "depths 3 3 3\n");
}

// The same fills in loops, where the statements run from their bound forms
// and the register machine's call sites after their first turns: the whole
// string table still takes its rows straight from the result (the array the
// call's table is kept for), the number table its cluster text, each way
// the same as on the operation lists alone.
TEST_F(DatabaseScripts, FetchAllInLoopsFillsAsTheOperationListsDo) {
  const std::string body = R"(
  string direct[][];
  int numbers[][];
  int i;
  int sum;
  sum = 0;
  for (i = 0; i < 60; i++) {
    r = ODBCQuery(c, "SELECT a + %d AS a, b FROM t ORDER BY a", i);
    direct = ODBCFetchAll(r, 1);
    CloseHandle(r);
    r = ODBCQuery(c, "SELECT a * %d, a FROM t ORDER BY a", i);
    numbers = ODBCFetchAll(r);
    CloseHandle(r);
    sum = sum + TextToInteger(direct[2][0]) * 1000 + GetStringLength(direct[2]["b"]) * 100 + numbers[1][0] +
          ArrayGetAxisDepth(direct) + ArrayGetAxisDepth(direct, 1);
  }
  printf("sum %d, last %s [%s] %d, keys %s %s\n", sum, direct[0][0], direct[2][1], numbers[2][0],
         ArrayGetKeyName(direct, 0, 1), ArrayGetKeyName(direct, 1, 1));
)";
  const std::string expected = "sum 2001840, last 60 [z \"q\", r] 177, keys a b\n";
  sl_bound::set_test_switch(1);
  EXPECT_EQ(run(body), expected) << "the operation lists alone";
  sl_bound::set_test_switch(0);
  for (int machine : {0, 1}) {
    sl_bound::set_machine_switch(machine);
    EXPECT_EQ(run(body), expected) << "machine " << machine;
  }
  sl_bound::set_machine_switch(-1);
  sl_bound::set_test_switch(-1);
}

// Values far larger than the first buffer are read whole, text and bytes.
TEST_F(DatabaseScripts, LargeValuesAreReadWhole) {
  std::string out = run(R"S(
  handle m;
  r = ODBCQuery(c, "SELECT printf('%.*c', 3000000, 'y') || 'end', zeroblob(2500000)");
  s = ODBCFetchData(r, 0);
  printf("text %d, ends %s\n", GetStringLength(s), GetStringSegment(s, 3000000, 3));
  m = ODBCFetchBinary(r, 1);
  printf("bytes %d\n", GetLastError());
)S");
  EXPECT_EQ(out, "text 3000003, ends end\nbytes 2500000\n");
}

// Binary columns come back as memory objects holding the bytes sqlite3's
// hex() shows; a text column is refused.
TEST_F(DatabaseScripts, FetchBinaryEqualsSqliteHex) {
  const std::string written = folder->file("blob.bin");
  std::string out = run(R"(
  handle m;
  r = ODBCQuery(c, "SELECT id, data, label FROM bin ORDER BY id");
  ODBCNextRow(r);
  m = ODBCFetchBinary(r, 1, "blob");
  printf("%d bytes, object %d %s\n", GetLastError(), DataObjectGetSize(m), DataObjectGetDescriptor(m));
  DataObjectWriteFile(m, ")" + written + R"(");
  m = ODBCFetchBinary(r, 2);
  printf("text column %d %08X\n", m == 0, GetLastError());
  m = ODBCFetchBinary(r, 3);
  printf("out of range %d %08X\n", m == 0, GetLastError());
  ODBCNextRow(r);
  m = ODBCFetchBinary(r, 1);
  printf("empty %d %d %d\n", m != 0, GetLastError(), DataObjectGetSize(m));
)");
  EXPECT_EQ(out, "3 bytes, object 3 blob\ntext column 1 C6000000\nout of range 1 87000000\nempty 1 0 0\n");
  std::string hex;
  for (unsigned char byte : peer::read_file(written)) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", byte);
    hex += digits;
  }
  EXPECT_EQ(hex + "\n", sqlite("-noheader", "SELECT hex(data) FROM bin WHERE id = 1;"));
}

}  // namespace
