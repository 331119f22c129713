// Task records: the text form both ways (checked against Python's csv
// reader), the fill rule's limits, and the HTML form.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Collaboration/core/tests/collab_fixture.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

using collab_testing::record_scope;

// A task whose fields hold the given texts ("" for the rest).
cm_c_task_s make_task(const std::vector<std::string>& fields, const char* id = "") {
  // Builds a line and lets the library read it, so offsets and text area are laid out by the code
  // under test and not by hand. The texts follow the version in field order, and those left out at
  // the end become empty.
  std::string line = "\"v1.0\"";
  for (const std::string& f : fields) {
    std::string quoted;
    // A quote inside a text is doubled, as CSV requires; left single it would end the field early.
    for (char c : f) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += ",\"" + quoted + "\"";
  }
  cm_c_task_s task{};
  EXPECT_EQ(collaboration::task_string_to_data(line.c_str(), &task), 0);
  // The identifier is not part of the text form, so it has to be set directly.
  std::strcpy(task.task_id, id);
  return task;
}

std::string to_text(const cm_c_task_s& task) {
  // Zeroed because the task writer appends behind the text already present; without a zero at the
  // start it would look for the end of garbage.
  std::vector<char> text(20000, 0);
  EXPECT_EQ(collaboration::task_data_to_string(&task, text.data()), 0);
  return text.data();
}

TEST(TaskRecord, EmptyRecordWritesTwentyQuotedFields) {
  cm_c_task_s task{};
  std::string expected = "\"v1.0\"";
  for (int i = 0; i < 19; ++i) expected += ",\"\"";
  EXPECT_EQ(to_text(task), expected);
  cm_c_task_s back{};
  // Filled with a pattern so that zero offsets afterwards prove the reader cleared them, while
  // members it must not touch still show the pattern.
  std::memset(&back, 0x55, sizeof back);
  ASSERT_EQ(collaboration::task_string_to_data(expected.c_str(), &back), 0);
  for (int i = 0; i < CM_TASK_FIELD_COUNT; ++i) EXPECT_EQ(back.field_offset[i], 0) << i;
  // Identifier, stamp and location are left as they were.
  EXPECT_EQ(back.location, 0x55555555);
}

TEST(TaskRecord, TextFormAppendsBehindAKey) {
  cm_c_task_s task = make_task({"Sub"});
  char text[1024] = "UT00001@2024-01-02T03:04:05: ";
  collaboration::task_data_to_string(&task, text);
  // Searching backwards from position 0 can match only at the start, so this tests that the key is
  // still in front and the record follows it directly.
  EXPECT_EQ(std::string(text).rfind("UT00001@2024-01-02T03:04:05: \"v1.0\",\"Sub\",\"\",", 0), 0u) << text;
}

TEST(TaskRecord, ParsingCases) {
  // Each case names just the fields it is about. Indexes start behind the version, so the twenty
  // values of a full line give fields 0 to 18.
  struct parse_case {
    const char* line;
    int result;
    std::vector<std::pair<int, std::string>> fields;  // field, text
  } cases[] = {
      // Quotes and commas kept.
      {"\"v1.0\",\"a \"\"b\"\", c\",\"In Progress\"", 0, {{0, "a \"b\", c"}, {1, "In Progress"}}},
      // A short line: the missing fields are empty.
      {"\"v1.0\",\"Only\"", 0, {{0, "Only"}, {1, ""}, {18, ""}}},
      // Any version is accepted, quoted or not.
      {"v9,\"S\",\"St\"", 0, {{0, "S"}, {1, "St"}}},
      {"\"\",,\"St\"", 0, {{0, ""}, {1, "St"}}},
      // Nothing at all.
      {"", 0, {{0, ""}}},
      // The last of twenty fields and one more, ignored.
      {"\"v1.0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"U\",\"x\"", 0,
       {{18, "U"}, {0, ""}}},
  };
  for (const auto& c : cases) {
    cm_c_task_s task{};
    ASSERT_EQ(collaboration::task_string_to_data(c.line, &task), c.result) << c.line;
    for (const auto& [field, text] : c.fields)
      EXPECT_EQ(std::string(collaboration::task_field(&task, field)), text) << c.line << " field " << field;
  }
}

TEST(TaskRecord, FirstTextAtOffsetThreeAndTheAreaLimit) {
  cm_c_task_s task = make_task({"ab", "cd"});
  // "ab" takes offsets 3 and 4 and its zero 5, so "cd" begins at 6. Byte 0 of the area stays zero,
  // which makes offset 0 read as an empty text.
  EXPECT_EQ(task.field_offset[0], 3);
  EXPECT_EQ(task.field_offset[1], 6);
  EXPECT_EQ(task.text_area[0], 0);
  const struct {
    size_t length;
    int result;
  } limits[] = {{4090, 0}, {4091, ERROR_OVERFLOW}};
  for (const auto& l : limits) {
    const std::string line = "\"v1.0\",\"" + std::string(l.length, 'x') + "\"";
    cm_c_task_s big{};
    EXPECT_EQ(collaboration::task_string_to_data(line.c_str(), &big), l.result) << l.length;
    // A refused text leaves its field at offset 0, so the field reads as empty and not as a
    // cut-off text.
    EXPECT_EQ(big.field_offset[0], l.result == 0 ? 3 : 0);
  }
  // Two texts that fill the area: the second one is refused, the first kept.
  const std::string line = "\"v1.0\",\"" + std::string(4000, 'a') + "\",\"" + std::string(100, 'b') + "\",\"c\"";
  cm_c_task_s two{};
  // The first text takes offsets 3 to 4002 and its zero 4003. The second would start at 4004 and
  // need 101 bytes, well past the end.
  EXPECT_EQ(collaboration::task_string_to_data(line.c_str(), &two), ERROR_OVERFLOW);
  EXPECT_EQ(std::strlen(collaboration::task_field(&two, 0)), 4000u);
  EXPECT_EQ(two.field_offset[1], 0);
  // Reading stops at the first text that does not fit: the single letter behind it would have
  // fitted but is not stored.
  EXPECT_EQ(two.field_offset[2], 0);
}

TEST(TaskRecord, PythonCsvReadsTheWrittenLines) {
  // Without the interpreter there is nothing to compare with, so the test is skipped and does not
  // fail.
  if (!peer::have("python3")) GTEST_SKIP() << "python3 is not installed";
  // From no fields at all to all nineteen. Between them are quotes, separators standing alone,
  // written escapes, leading blanks, a tab and bytes above 0x7F, each of which a CSV writer could
  // get wrong.
  const std::vector<std::vector<std::string>> records = {
      {},
      {"Review \"draft\", then file", "In Progress", "50", "High"},
      {"", "", "", "", "", "", "", "", "a\\r\\nb \\\\ c", "  leading", "2024-01-02T03:04:05Z"},
      {"x", "y", "z", "\xe9\xe8", ",", "\"", "\"\"", "'", ";", "\t", "end", "", "", "", "", "", "", "a@b.c; d@e.f",
       "last"},
  };
  std::string lines;
  // Rows end in a lone carriage return. The script opens the file with newline set to an empty
  // string, so Python passes that ending to the csv reader untranslated.
  for (const auto& r : records) lines += to_text(make_task(r)) + "\r";
  const std::string script =
      "import csv,sys,json\n"
      "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='latin-1')))\n"
      "print(json.dumps(rows,ensure_ascii=True))\n";
  peer::scratch_folder folder;
  peer::write_file(folder.file("t.py"), script);
  peer::write_file(folder.file("lines.csv"), lines);
  auto out = peer::run("python3 '" + folder.file("t.py") + "' '" + folder.file("lines.csv") + "'");
  ASSERT_TRUE(out.has_value());
  // Expected rows in the same JSON form, Latin-1 bytes as \u00XX.
  std::string expected = "[";
  for (size_t r = 0; r < records.size(); ++r) {
    expected += r ? ", [\"v1.0\"" : "[\"v1.0\"";
    // All nineteen fields are expected even for a shorter record, because the writer puts out the
    // empty ones too.
    for (int f = 0; f < 19; ++f) {
      const std::string text = f < static_cast<int>(records[r].size()) ? records[r][f] : "";
      std::string json;
      // Unsigned matters here: as a signed char the byte E9 would be negative, fall under the
      // control characters and print as ffffffe9 and not as 00e9.
      for (unsigned char c : text) {
        char escaped[8];
        if (c == '"' || c == '\\') json += std::string("\\") + static_cast<char>(c);
        else if (c == '\t') json += "\\t";
        else if (c < 0x20 || c >= 0x7F) std::snprintf(escaped, sizeof escaped, "\\u%04x", c), json += escaped;
        else json += static_cast<char>(c);
      }
      expected += ", \"" + json + "\"";
    }
    expected += "]";
  }
  // The line end comes from Python's print.
  expected += "]\n";
  EXPECT_EQ(*out, expected);
}

std::string to_html(const cm_c_task_s& task, const cm_template_s* request) {
  std::vector<char> text(40000, 0);
  EXPECT_EQ(collaboration::task_data_to_html(&task, text.data(), request), 0);
  return text.data();
}

TEST(TaskRecord, HtmlFormFillsPlaceholdersInAnyCapitals) {
  record_scope scope;
  // The seventh text is the owner, whose two leading blanks become two non-breaking spaces. The
  // tenth is the description, whose written line break becomes a real one in HTML.
  cm_c_task_s task = make_task({"a<b & c", "Waiting", "", "", "", "", "  Ann", "", "", "one\\r\\ntwo"}, "CT00007");
  std::strcpy(task.time_stamp, "2024-05-06T07:08:09");
  cm_template_s request{};
  // Request members left null show as non-breaking spaces, while a placeholder with an unknown
  // name stays in the output as written.
  request.template_text =
      "[{{Status}}|{{SUBJECT}}|{{percent}}|{{owner}}|{{description}}|{{location}}|{{task_id}}|{{stamp}}|"
      "{{change}}|{{project_title}}|{{project_file}}|{{app_name}}|{{unknown}}]";
  request.change = "Update";
  EXPECT_EQ(to_html(task, &request),
            "[Waiting|a&lt;b &amp; c|&nbsp;|&nbsp;&nbsp;Ann|one<BR>two|Template|CT00007|2024-05-06T07:08:09|Update|"
            "&nbsp;|&nbsp;|Cadrel|{{unknown}}]");
  // With a project given, the title placeholder yields the label "Project:"; without one it gave
  // only a non-breaking space.
  request.project_file = "/work/p.pmq";
  request.project_name = "P & Q";
  request.template_text = "{{project_title}} {{project_file}} {{project_name}} {{project_description}}";
  EXPECT_EQ(to_html(task, &request), "Project: /work/p.pmq P &amp; Q &nbsp;");
  // An unknown first letter leaves the location empty, not "&nbsp;".
  std::strcpy(task.task_id, "XT00001");
  request.template_text = "<{{location}}>";
  EXPECT_EQ(to_html(task, &request), "<>");
  // The date is the local time in ISO form.
  request.template_text = "{{date}}";
  EXPECT_TRUE(std::regex_match(to_html(task, &request), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
}

TEST(TaskRecord, BuiltInRowTemplate) {
  record_scope scope;
  cm_c_task_s task = make_task({"Sub", "Done", "100", "Low"}, "UT00003");
  char text[8192] = "<table>";
  // A null request selects the built-in row, which is appended behind the opening table tag
  // already in the buffer.
  ASSERT_EQ(collaboration::task_data_to_html(&task, text, nullptr), 0);
  const std::string html = text;
  EXPECT_EQ(html.rfind("<table><tr", 0), 0u) << "appended behind the text";
  EXPECT_NE(html.find("style=\"width: 34%\">Sub</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("style=\"width: 6%\">Low</td>"), std::string::npos);
  EXPECT_NE(html.find("font-size: 80%\">User</span>"), std::string::npos);
  EXPECT_NE(html.find("colspan=\"6\""), std::string::npos);
  // Unknown placeholders are left standing, so braces in the result would reveal a name in the
  // built-in row that the filler does not know.
  EXPECT_EQ(html.find("{{"), std::string::npos) << html;
}

}  // namespace
