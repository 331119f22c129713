// Message log exports (text, CSV, HTML, XML) against exact texts, and the
// XML import: round trips with hostile values and broken documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "tests/support/scratch_folder.h"

namespace {

// An empty pool returns an empty string before get_string_pointer is called, so that a test which
// exports nothing fails on the text comparison. The length comes from the pool size, not from a
// terminating zero.
std::string pool_text(xStringPool& pool) {
  int size = pool.get_pool_size();
  return size ? std::string(pool.get_string_pointer(0), static_cast<size_t>(size)) : std::string();
}

// A small log: a warning with a point, an indented error with a field and
// value, a fatal message with a range and an id, and a plain line.
void fill(class log& target) {
  log_entry_s entry{};
  entry.type = LOG_WARNING;
  entry.sx = 2;
  entry.sy = 4;
  // -1 marks a coordinate as absent, because 0 is a real position. With only sx and sy set, the
  // entry is a point, and the exports write no end position for it.
  entry.ex = entry.ey = -1;
  target.set_target(&entry, "a.txt");
  target.add_string(&entry, "Warning: odd <b> & \"q\"");
  // Starting again from a zeroed entry drops the a.txt target. Without this the error would carry
  // it too, and its empty File column in the CSV test would no longer match.
  entry = log_entry_s{};
  entry.type = LOG_ERROR;
  entry.sx = entry.sy = entry.ex = entry.ey = -1;
  target.set_field(&entry, "Name");
  target.set_value(&entry, "Bob");
  // The indent belongs to the log, not to the entry, and add_string applies the value current at
  // the call. It goes back to 0 so that the two later messages stay at the left margin.
  target.indent = 3;
  target.add_string(&entry, "Error: bad");
  target.indent = 0;
  entry = log_entry_s{};
  entry.type = LOG_FATAL;
  entry.sx = 1;
  entry.sy = 0;
  entry.ex = 5;
  entry.ey = 2;
  entry.page = 7;
  std::strcpy(entry.id, "E12");
  target.add_string(&entry, "100% gone");
  target.add_message("plain");
}

TEST(MessageLogExport, Text) {
  class log target;
  fill(target);
  xStringPool pool;
  // Flag 2 makes the pool end lines with \n, while flag 1, used in the CSV test, gives \r\n. The
  // expected texts depend on this being set before the export.
  pool.set_new_lines_flag(2);
  ASSERT_EQ(0, target.export_log_text(&pool));
  EXPECT_EQ("Warning: odd <b> & \"q\"\n   Error: bad\n100% gone\nplain\n", pool_text(pool));
}

TEST(MessageLogExport, Csv) {
  class log target;
  fill(target);
  xStringPool pool;
  pool.set_new_lines_flag(1);
  ASSERT_EQ(0, target.export_log_csv(&pool));
  // Location is row then column, counted from one: sy 4 and sx 2 become 5:3, and the fatal range
  // starting at sy 0, sx 1 becomes 1:2 with its end left out. An entry without a position but with
  // a field shows Name:Bob instead. Quotes inside a message are doubled.
  EXPECT_EQ(
      "Type,ID,File,Location,Indent,Message\r\n"
      "\"Warning\",\"\",\"a.txt\",\"5:3\",\"0\",\"Warning: odd <b> & \"\"q\"\"\"\r\n"
      "\"Error\",\"\",\"\",\"Name:Bob\",\"3\",\"Error: bad\"\r\n"
      "\"Fatal\",\"E12\",\"\",\"1:2\",\"0\",\"100% gone\"\r\n"
      "\"None\",\"\",\"\",\"\",\"0\",\"plain\"\r\n",
      pool_text(pool));
}

TEST(MessageLogExport, Html) {
  class log target;
  fill(target);
  dll_control_s* record = support::app();
  // The page title quotes app_title from the application record, which is not local to this test.
  // The old text is kept and put back straight after the export, so that other users of the record
  // don't see the fixed title.
  std::string kept = record->app_title;
  std::snprintf(record->app_title, sizeof record->app_title, "Cadrel");
  xStringPool pool;
  pool.set_new_lines_flag(2);
  ASSERT_EQ(0, target.export_log_html(&pool));
  std::snprintf(record->app_title, sizeof record->app_title, "%s", kept.c_str());
  // Left padding is 10pt plus 2pt for each indent step, so indent 3 gives 16pt. In message text <,
  // > and & are escaped while double quotes stay as they are. The plain message gets no colour,
  // and the fatal one is bold.
  EXPECT_EQ(
      "<html>\n<head>\n    <title>Export Log (Cadrel)</title>\n</head>\n<body style='font: 9pt Arial'>\n"
      "<p style='margin: 0; color: rgb(128,0,128); padding-left: 10pt; text-indent: -10pt'>"
      "Warning: odd &lt;b&gt; &amp; \"q\"</p>\n"
      "<p style='margin: 0; color: rgb(128,0,0); padding-left: 16pt; text-indent: -10pt'>Error: bad</p>\n"
      "<p style='margin: 0; font-weight: bold; color: rgb(128,0,0); padding-left: 10pt; text-indent: -10pt'>"
      "100% gone</p>\n"
      "<p style='margin: 0; padding-left: 10pt; text-indent: -10pt'>plain</p>\n"
      "</body>\n</html>\n",
      pool_text(pool));
}

TEST(MessageLogExport, XmlEntriesAndSharedStrings) {
  class log target;
  fill(target);
  xStringPool pool;
  pool.set_new_lines_flag(2);
  ASSERT_EQ(0, target.export_log_xml(&pool));
  std::string text = pool_text(pool);
  ASSERT_EQ(0u, text.find("<?xml version=\"1.0\" ?>\n<logFile xmlns=\""));
  EXPECT_NE(std::string::npos, text.find("\n  <content>\n    <meta>\n      <entry id=\"Application\">"));
  EXPECT_NE(std::string::npos, text.find("<entry id=\"DateGenerated\">"));
  EXPECT_EQ(std::string::npos, text.find("LogFlags"));
  size_t shared = text.find("      </meta>\n");
  // The meta block holds a generation date, so only the part from its closing tag onwards is
  // compared exactly. The search has to succeed first, as substr throws when given npos.
  ASSERT_NE(std::string::npos, shared);
  // Shared strings are numbered from 1 in the order fill sets them, and the entries refer to those
  // numbers. A point is written as y and x, a range as sy, sx, ey and ex. The fatal entry still
  // writes sy="0", since only -1 means absent.
  EXPECT_EQ(
      "      </meta>\n"
      "    <sharedStrings>\n"
      "      <entry id=\"1\">a.txt</entry>\n"
      "      <entry id=\"2\">Name</entry>\n"
      "      <entry id=\"3\">Bob</entry>\n"
      "      </sharedStrings>\n"
      "    <logEntries>\n"
      "      <entry type=\"warning\" target=\"1\" y=\"4\" x=\"2\">Warning: odd &lt;b&gt; &amp; \"q\"</entry>\n"
      "      <entry type=\"error\" indent=\"3\" field=\"2\" value=\"3\">Error: bad</entry>\n"
      "      <entry type=\"fatal\" id=\"E12\" page=\"7\" sy=\"0\" sx=\"1\" ey=\"2\" ex=\"5\">100% gone</entry>\n"
      "      <entry type=\"none\">plain</entry>\n"
      "      </logEntries>\n"
      "    </content>\n"
      "  </logFile>\n",
      text.substr(shared));
}

TEST(MessageLogExport, XmlHeaderAttributesAreEscaped) {
  class log target;
  std::snprintf(target.name, sizeof target.name, "a \"b\" <c> & d");
  std::snprintf(target.default_target, log::PATH_SIZE, "x'\"y");
  // This value does two things in the output: it adds format="html" to the content element and
  // writes a LogFlags entry as eight hex digits. Attribute values also escape double quotes,
  // unlike message text, but leave apostrophes alone.
  target.log_flags = 0x10;
  target.add_message("t");
  xStringPool pool;
  pool.set_new_lines_flag(2);
  ASSERT_EQ(0, target.export_log_xml(&pool));
  std::string text = pool_text(pool);
  EXPECT_NE(std::string::npos,
            text.find("  <content name=\"a &quot;b&quot; &lt;c&gt; &amp; d\" target=\"x'&quot;y\" format=\"html\">\n"));
  EXPECT_NE(std::string::npos, text.find("<entry id=\"LogFlags\">0x00000010</entry>"));
}

// Compares two logs entry by entry. Target, field and value are compared by the text they refer
// to, since the same string may have a different index in each log. The count is asserted first so
// that the loop doesn't read entries the second log lacks; that assertion leaves this helper, not
// the calling test.
void expect_same_entries(class log& first, class log& second) {
  ASSERT_EQ(first.get_message_count(0), second.get_message_count(0));
  for (int index = 0; index < first.get_message_count(0); ++index) {
    log_entry_s a, b;
    first.get_message_entry(index, &a);
    second.get_message_entry(index, &b);
    EXPECT_STREQ(first.get_message_pointer(index), second.get_message_pointer(index)) << index;
    EXPECT_EQ(a.type, b.type) << index;
    EXPECT_EQ(a.sx, b.sx) << index;
    EXPECT_EQ(a.sy, b.sy) << index;
    EXPECT_EQ(a.ex, b.ex) << index;
    EXPECT_EQ(a.ey, b.ey) << index;
    EXPECT_EQ(a.page, b.page) << index;
    EXPECT_STREQ(a.id, b.id) << index;
    const char* names[] = {"target", "field", "value"};
    int32_t left[] = {a.target, a.field, a.value};
    int32_t right[] = {b.target, b.field, b.value};
    for (int at = 0; at < 3; ++at) {
      // The result of get_shared_string isn't checked. Zeroed buffers make an entry without such a
      // string compare as empty text on both sides.
      char one[256] = {}, two[256] = {};
      first.get_shared_string(left[at], one, sizeof one);
      second.get_shared_string(right[at], two, sizeof two);
      EXPECT_STREQ(one, two) << index << " " << names[at];
    }
  }
}

TEST(MessageLogImport, RoundTripWithHostileValues) {
  class log source;
  fill(source);
  // The text already contains &amp;, which must come back as those five characters and not as a
  // bare &. The %s%d would show up if it were ever used as a format, and the control and high
  // bytes must survive as well. The space after \xFF is needed, because the e of "end" would
  // otherwise be read as another hex digit.
  const char* hostile = "q\"uo<te>&amp; 'x' %s%d \t\x01\x1F\x80\xFF end";
  log_entry_s entry{};
  entry.type = LOG_ADVISORY;
  // Only the rows are set, so a range with no columns has to survive the round trip too.
  entry.sx = entry.ex = -1;
  entry.sy = 3;
  entry.ey = 9;
  std::snprintf(entry.id, sizeof entry.id, "\"<&>\"");
  source.set_target(&entry, hostile);
  source.set_field(&entry, "f<&>\"");
  source.set_value(&entry, "v\r\nw");
  source.add_string(&entry, hostile);
  std::string long_text(4095, 'z');
  source.add_message(LOG_INFO, "%s", long_text.c_str());
  std::snprintf(source.name, sizeof source.name, "%s", hostile);
  std::snprintf(source.default_target, log::PATH_SIZE, "%s", hostile);
  std::snprintf(source.base_path, log::PATH_SIZE, "/base/<&>");
  // The top bit is set, so the value doesn't fit a signed 32-bit integer and the import has to
  // read it as unsigned.
  source.log_flags = 0x80000011;

  xStringPool pool;
  ASSERT_EQ(0, source.export_log_xml(&pool));
  class log copy;
  ASSERT_EQ(0, copy.import_log_xml(pool.get_string_pointer(0)));
  expect_same_entries(source, copy);
  EXPECT_STREQ(source.name, copy.name);
  EXPECT_STREQ(source.default_target, copy.default_target);
  EXPECT_STREQ(source.base_path, copy.base_path);
  EXPECT_EQ(source.log_flags, copy.log_flags);
}

TEST(MessageLogImport, FilesByExtension) {
  namespace fs = std::filesystem;
  fs::path folder = test_support::scratch_folder("log_export_");
  class log source;
  fill(source);
  struct ext_case {
    const char* file;
    const char* starts;
  };
  // The extension is matched without regard to case. The names a.html and noext are both expected
  // to give XML, the same as b.xml.
  const ext_case cases[] = {{"a.TXT", "Warning: odd"}, {"a.HTM", "<html>\r\n"}, {"a.csv", "Type,ID"},
                            {"a.html", "<?xml"},       {"noext", "<?xml"},      {"b.xml", "<?xml"}};
  for (const ext_case& c : cases) {
    std::string name = (folder / c.file).string();
    ASSERT_EQ(0, source.export_log(name.c_str())) << c.file;
    // Binary mode keeps the \r\n that the .HTM case looks for; text mode on Windows would turn it
    // into \n.
    std::ifstream in(name, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(0u, read.str().find(c.starts)) << c.file;
  }
  class log copy;
  ASSERT_EQ(0, copy.import_log((folder / "b.xml").string().c_str()));
  expect_same_entries(source, copy);
  std::ofstream((folder / "empty.xml").string()).close();
  EXPECT_EQ(ERROR_EOD, copy.import_log((folder / "empty.xml").string().c_str()));
  EXPECT_LT(copy.import_log((folder / "missing.xml").string().c_str()), 0);
  fs::remove_all(folder);
}

TEST(MessageLogImport, BrokenAndPrefixedDocuments) {
  struct import_case {
    const char* text;
    int result;
    int entries;
  };
  // Where a document breaks decides the result. Without a content element it is ERROR_EOD, inside
  // meta ERROR_SYNTAX + 1, inside sharedStrings ERROR_SYNTAX + 2. Trouble inside logEntries is no
  // error: the import returns 0 and keeps what it has read, so a self-closed entry ends the
  // reading and the entry after it is lost. The root element may have another name or be left out,
  // and namespace prefixes are ignored.
  const import_case cases[] = {
      {"", ERROR_EOD, 0},
      {"<logFile><nothing/></logFile>", ERROR_EOD, 0},
      {"<c><content><meta><entry id='LogName'>n</entry><oops/></meta></content>", ERROR_SYNTAX + 1, 0},
      {"<content><sharedStrings><entry>s</entry><oops/>", ERROR_SYNTAX + 2, 0},
      {"<content><meta><entry id='x'>", ERROR_SYNTAX + 1, 0},
      {"<l:logFile xmlns:l='u'><l:content><l:logEntries><l:entry type='error' y='1'>a</l:entry>"
       "<l:entry>b</l:entry></l:logEntries></l:content></l:logFile>",
       0, 2},
      {"<content><logEntries><entry>kept</entry><entry>unclosed", 0, 1},
      {"<content><logEntries><entry>one</entry><entry/><entry>lost</entry>", 0, 1},
      {"<content><logEntries><entry type='bogus' indent='900' x='q'>&bogus; &#65; &#x3C;</entry>", 0, 1},
      {"<content><logEntries><entry a1='' a2 a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 a13 type='error' =x>t</entry>", 0, 1},
  };
  for (const import_case& c : cases) {
    class log target;
    EXPECT_EQ(c.result, target.import_log_xml(c.text)) << c.text;
    EXPECT_EQ(c.entries, target.get_message_count(0)) << c.text;
  }
  class log target;
  // Unusable attributes don't reject the entry: an unknown type becomes 0 and a bad x becomes -1.
  // An unknown entity stays as written, while &#65; and &#x3C; decode to A and <.
  target.import_log_xml("<content><logEntries><entry type='bogus' indent='900' x='q'>&bogus; &#65; &#x3C; 5%</entry>");
  log_entry_s entry;
  target.get_message_entry(0, &entry);
  EXPECT_EQ(0u, entry.type);
  EXPECT_EQ(-1, entry.sx);
  EXPECT_STREQ("&bogus; A < 5%", target.get_message_pointer(0));
  EXPECT_EQ(0, target.indent);
}

TEST(MessageLogImport, FlagsAndLimitsDuringImport) {
  struct flag_case {
    const char* text;
    uint32_t flags;
  };
  // The digits are hex with or without a 0x prefix, and empty text sets 0. Flags start at 7, so a
  // result of 7 shows that the text was refused, for a bad digit in 12g or for exceeding 32 bits
  // in 0x100000000. The import returns 0 even then.
  const flag_case cases[] = {{"0x1F", 0x1F}, {"0XaB", 0xAB}, {"", 0}, {"12g", 7}, {"0x100000000", 7}, {"ff", 0xFF}};
  for (const flag_case& c : cases) {
    class log target;
    target.log_flags = 7;
    std::string text = std::string("<content><meta><entry id='LogFlags'>") + c.text + "</entry></meta>";
    EXPECT_EQ(0, target.import_log_xml(text.c_str()));
    EXPECT_EQ(c.flags, target.log_flags) << c.text;
  }
  class log target;
  // With a limit of two, the three errors and one plain entry leave three messages, and the import
  // still succeeds.
  target.error_limit = 2;
  EXPECT_EQ(0, target.import_log_xml("<content><logEntries><entry type='error'>1</entry><entry type='error'>2</entry>"
                                     "<entry type='error'>3</entry><entry>4</entry></logEntries>"));
  EXPECT_EQ(3, target.get_message_count(0));
}

TEST(MessageLogImport, CopyFromAnotherLog) {
  class log source, copy;
  EXPECT_EQ(ERROR_EOD, copy.import_log(&source));
  fill(source);
  // The receiving log's own indent is added to that of the entry: 2 plus 3 gives the five leading
  // spaces expected below.
  copy.indent = 2;
  EXPECT_EQ(0, copy.import_log(&source));
  EXPECT_EQ(4, copy.get_message_count(0));
  EXPECT_STREQ("     Error: bad", copy.get_message_pointer(1));
  box_counter boxes;
  EXPECT_EQ(ERROR_CONDITION, copy.import_log(&copy));
  EXPECT_EQ(1u, boxes.count());
}

// Shared string indexes are valid only within one log, so copying an entry has to register its
// strings again. In both logs the target is the first string set, so an index copied unchanged
// would lead to "copy's own" instead of in.txt.
TEST(MessageLogImport, CopiedEntriesKeepTheirTargetsAndFields) {
  class log source, copy;
  log_entry_s mine{};
  // The copy's own shared strings take the first indexes.
  ASSERT_EQ(0, copy.set_target(&mine, "copy's own"));
  ASSERT_GE(copy.add_string(&mine, "own"), 1);
  log_entry_s entry{};
  entry.type = LOG_ERROR;
  ASSERT_EQ(0, source.set_target(&entry, "in.txt"));
  ASSERT_EQ(0, source.set_field(&entry, "Amount"));
  ASSERT_GE(source.add_string(&entry, "bad amount"), 1);
  ASSERT_EQ(0, copy.import_log(&source));
  log_entry_s copied;
  ASSERT_EQ(0, copy.get_message_entry(1, &copied));
  char text[64];
  ASSERT_EQ(0, copy.get_target(&copied, text, sizeof text));
  EXPECT_STREQ("in.txt", text);
  ASSERT_EQ(0, copy.get_shared_string(copied.field, text, sizeof text));
  EXPECT_STREQ("Amount", text);
  // The source entry never had a value set, and 0 has to stay 0 rather than be mapped to a string.
  EXPECT_EQ(0, copied.value);
}

}  // namespace
