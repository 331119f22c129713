// The log model's exchange with the message log, and its exports: targets
// against base paths, template lines, the HTML results table and the three
// forms of each export.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/user_interface.h"

namespace {

// Gives each test a folder for the files it exports, with helpers that read files and pools back
// as strings to be compared.
class InfoViewLogExchange : public testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    // A folder of this test's own: tests run side by side.
    std::random_device random;
    folder = std::filesystem::temp_directory_path() /
             ("ivl_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(random()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string path(const char* name) const { return (folder / name).string(); }
  static std::string read_file(const std::string& name) {
    // Binary, so that line endings are compared exactly as written.
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string pool_text(xStringPool& pool) {
    // An empty pool is answered first, since it has no string to point at; otherwise the pool is
    // terminated before it is read as a C string.
    if (pool.get_pool_size() == 0) return "";
    pool.terminate();
    return pool.get_string_pointer(0);
  }
  std::filesystem::path folder;
};

std::string line_text(info_view_log& model, int line) {
  char text[4096] = "";
  // Passes the room in and gets the line's length back; the string is built from that length and
  // not from a terminator.
  int length = sizeof text - 1;
  if (model.text->read_line(line, text, &length) < 0) return "";
  return std::string(text, static_cast<size_t>(length));
}

// A model of four messages: kinds 5 and 7, a field and value, markup in a text.
void fill(info_view_log* model) {
  iv_index_entry_s entry{};
  entry.type = 5;
  entry.start_column = 3;
  entry.start_line = 8;
  entry.field = "Amount";
  entry.value = "12";
  entry.target = "/docs/filing/main.htm";
  model->add_string(&entry, "fatal one");
  // Reset, so that the field, value and target of one message do not carry over to the next.
  entry = {};
  entry.type = 7;
  model->add_string(&entry, "odd kind");
  entry = {};
  entry.type = 3;
  entry.target = "/docs/filing/parts/b.htm";
  // Plain text with characters that HTML must escape and that the log and the CSV must keep as
  // they are.
  model->add_string(&entry, "a < b & c");
  model->add_printf(1u, "info");
}

TEST_F(InfoViewLogExchange, ImportResolvesTargetsAndMovesLines) {
  class log source;
  // The folder against which the first entry's unrooted target is resolved.
  std::snprintf(source.base_path, log::PATH_SIZE, "%s", "/base/dir");
  log_entry_s entry{};
  entry.type = LOG_ERROR;
  entry.sx = 1;
  entry.sy = 3;
  entry.ex = 4;
  entry.ey = 3;
  source.set_target(&entry, "sub/a.htm");
  source.set_field(&entry, "F");
  // Adding to a log gives a positive result on success, hence the comparison with zero.
  ASSERT_GT(source.add_string(&entry, "relative"), 0);
  entry = {};
  entry.type = LOG_WARNING;
  // Lines of -1 check that the template's line is not added to a message without a position.
  entry.sy = -1;
  entry.ey = -1;
  source.set_target(&entry, "/abs/b.txt");
  ASSERT_GT(source.add_string(&entry, "rooted"), 0);
  // No target is set here, so the template's default has to step in.
  entry = {};
  ASSERT_GT(source.add_string(&entry, "no target"), 0);

  info_view_log model;
  iv_index_entry_s pattern{};
  pattern.start_line = 10;
  pattern.target = "/default/t.htm";
  // Passes 0 for as_html, so the texts are read as plain.
  ASSERT_EQ(model.import_log(&source, &pattern, 0, nullptr), 0);
  ASSERT_EQ(model.get_message_count(), 3);
  iv_index_entry_s first{}, second{}, third{};
  ASSERT_EQ(model.get_index_entry(0, &first), 0);
  ASSERT_EQ(model.get_index_entry(1, &second), 0);
  ASSERT_EQ(model.get_index_entry(2, &third), 0);
  EXPECT_STREQ(first.target, "/base/dir/sub/a.htm");
  EXPECT_EQ(first.start_line, 13);
  EXPECT_EQ(first.end_line, 13);
  EXPECT_EQ(first.start_column, 1);
  EXPECT_STREQ(first.field, "F");
  EXPECT_NE(first.file_type, 0);  // from the first target's extension, kept after
  EXPECT_EQ(second.file_type, first.file_type);
  EXPECT_STREQ(second.target, "/abs/b.txt");
  // Still -1, not 9.
  EXPECT_EQ(second.start_line, -1);
  EXPECT_STREQ(third.target, "/default/t.htm");
  EXPECT_EQ(line_text(model, 2), "no target");
  // The model counts imported messages by kind just as it does those added directly.
  EXPECT_EQ(model.error_count, 1);
  EXPECT_EQ(model.warning_count, 1);

  // A log that never held a message has no entries to give.
  class log empty;
  EXPECT_EQ(model.import_log(&empty, nullptr, 0, nullptr), ERROR_SOFT);
  // An HTML log's messages are read as HTML.
  class log html;
  html.log_flags |= LOG_FLAG_HTML;
  entry = {};
  html.add_string(&entry, "<b>x</b> &amp; y");
  info_view_log from_html;
  // Neither a template nor as_html is given, so only the log's own flag can bring about the HTML
  // reading.
  ASSERT_EQ(from_html.import_log(&html, nullptr, 0, nullptr), 0);
  // The tags are gone and the entity has become its character.
  EXPECT_EQ(line_text(from_html, 0), "x & y");
}

TEST_F(InfoViewLogExchange, ExportWritesTargetsRelativeToTheBasePath) {
  info_view_log model;
  fill(&model);
  // The folder above both targets that fill sets, so each can be shortened.
  std::snprintf(model.base_path, info_view_log::BASE_PATH_SIZE, "%s", "/docs/filing");
  std::snprintf(model.name, sizeof model.name, "%s", "Checks");
  class log out;
  ASSERT_EQ(model.export_log(&out), 0);
  ASSERT_EQ(out.get_message_count(0), 4);
  EXPECT_STREQ(out.name, "Checks");
  EXPECT_STREQ(out.base_path, "/docs/filing");
  log_entry_s entry{};
  ASSERT_EQ(out.get_message_entry(0, &entry), 0);
  // Below the base path, so only the rest is left; the third message keeps its subfolder as
  // parts/b.htm.
  EXPECT_STREQ(out.get_target(&entry), "main.htm");
  // Kinds 4 and 5 share a name in the HTML table but stay apart in the log.
  EXPECT_EQ(entry.type, 5u);
  EXPECT_EQ(entry.sx, 3);
  EXPECT_EQ(entry.sy, 8);
  char text[64] = "";
  out.get_shared_string(entry.field, text, sizeof text);
  EXPECT_STREQ(text, "Amount");
  ASSERT_EQ(out.get_message_entry(2, &entry), 0);
  EXPECT_STREQ(out.get_target(&entry), "parts/b.htm");
  ASSERT_EQ(out.get_message_entry(1, &entry), 0);
  // A kind without a name passes through the export unchanged.
  EXPECT_EQ(entry.type, 7u);
  // A message without a target gets none, not the base path.
  EXPECT_EQ(out.get_target(&entry), nullptr);
  // The text goes into the log unescaped; escaping belongs to the writers of each form.
  EXPECT_STREQ(out.get_message_pointer(2), "a < b & c");
  // Without a base path the targets stay as they are.
  info_view_log plain;
  fill(&plain);
  class log same;
  ASSERT_EQ(plain.export_log(&same), 0);
  ASSERT_EQ(same.get_message_entry(0, &entry), 0);
  EXPECT_STREQ(same.get_target(&entry), "/docs/filing/main.htm");
}

TEST_F(InfoViewLogExchange, HtmlResultsTable) {
  info_view_log model;
  fill(&model);
  xStringPool pool;
  // Leaves out the vocabulary, so the export builds its own.
  ASSERT_EQ(model.export_html(&pool), 0);
  const std::string html = pool_text(pool);
  // Covers the table tag, header cells and data cells. The blank TYPE cell comes from the message
  // of kind 7, and the escaped text from the third message.
  for (const char* part : {"<table title=\"Results File\" border=\"1\" style=\"width: 100%\">", "    <td>X</td>",
                           "    <td>Message</td>", "<td title=\"TYPE\">ERROR</td>", "<td title=\"TYPE\">&nbsp;</td>",
                           "<td title=\"FIELD\">Amount</td>", "<td title=\"POSY\">8</td>", "a &lt; b &amp; c",
                           "<td title=\"TYPE\">WARNING</td>", "<td title=\"TYPE\">INFO</td>", "    </tr>", "</table>"})
    EXPECT_NE(html.find(part), std::string::npos) << part << "\n" << html;
  // Five rows, header included; empty fields show a blank.
  size_t rows = 0;
  // Finds opening tags only, as "</tr>" does not contain "<tr>". Four messages and the header make
  // five.
  for (size_t at = 0; (at = html.find("<tr>", at)) != std::string::npos; ++at) ++rows;
  EXPECT_EQ(rows, 5u);
  EXPECT_NE(html.find("<td title=\"VALUE\">&nbsp;</td>"), std::string::npos);
  // The file is HTML a browser's parser reads without complaint.
  const std::string file = path("results.htm");
  ASSERT_EQ(model.export_html(file.c_str()), 0);
  // The file form must add nothing to what the pool form gives.
  EXPECT_EQ(read_file(file), html);
  // Comes after the checks that need no outside tool, so those run on every machine.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
  // The command fails if xmllint prints anything at all, warnings included.
  EXPECT_EQ(std::system(("xmllint --html --noout '" + file + "' 2>&1 | grep -q . && exit 1 || exit 0").c_str()), 0);
}

// Each export gives the same text into a pool, a named file and an open file.
TEST_F(InfoViewLogExchange, ThreeFormsOfEachExportAgree) {
  info_view_log model;
  fill(&model);
  using pool_form = int (info_view_log::*)(xStringPool*);
  using name_form = int (info_view_log::*)(const char*);
  using handle_form = int (info_view_log::*)(HANDLE);
  // The alias types pick the overload wanted from three functions of the same name.
  const struct {
    const char* name;
    pool_form to_pool;
    name_form to_name;
    handle_form to_handle;
  } forms[] = {
      {"csv", &info_view_log::export_csv, &info_view_log::export_csv, &info_view_log::export_csv},
      {"text", &info_view_log::export_text, &info_view_log::export_text, &info_view_log::export_text},
      {"xml", &info_view_log::export_xml, &info_view_log::export_xml, &info_view_log::export_xml},
      {"html", nullptr, &info_view_log::export_html, &info_view_log::export_html},
  };
  // The XML names the moment it was made: compared without that line.
  auto undated = [](std::string text) {
    // Removes the dated line together with the newline before it. The newline after it stays, so
    // the lines around it remain separate.
    const size_t at = text.find("DateGenerated");
    if (at == std::string::npos) return text;
    const size_t before = text.rfind('\n', at), end = text.find('\n', at);
    const size_t start = before == std::string::npos ? 0 : before;
    return text.erase(start, end == std::string::npos ? std::string::npos : end - start);
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    std::string from_pool;
    if (form.to_pool) {
      xStringPool pool;
      ASSERT_EQ((model.*form.to_pool)(&pool), 0);
      from_pool = pool_text(pool);
    } else {
      // The pool form of the HTML export takes a vocabulary as well, so its type does not fit the
      // table and it is called directly.
      xStringPool pool;
      ASSERT_EQ(model.export_html(&pool, nullptr), 0);
      from_pool = pool_text(pool);
    }
    // Two files for each export, so that the open-file form cannot pass on what the named form
    // wrote.
    const std::string named = path((std::string("named.") + form.name).c_str());
    ASSERT_EQ((model.*form.to_name)(named.c_str()), 0);
    const std::string opened = path((std::string("opened.") + form.name).c_str());
    int result = 0;
    HANDLE handle = file::create(opened.c_str(), 1, &result);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ASSERT_EQ((model.*form.to_handle)(handle), 0);
    // The test opened the file, so it closes it, and does so before reading it back.
    file::close(handle);
    // Without this, three empty results would agree and pass.
    EXPECT_FALSE(from_pool.empty());
    EXPECT_EQ(undated(read_file(named)), undated(from_pool));
    EXPECT_EQ(undated(read_file(opened)), undated(from_pool));
  }
  // The CSV as Python's csv module reads it: its header and a row a message.
  xStringPool csv;
  ASSERT_EQ(model.export_csv(&csv), 0);
  const std::string text = pool_text(csv);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("Type,ID,File,Location,Indent,Message", 0), 0u) << text;
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const std::string file = path("rows.csv");
  ASSERT_EQ(model.export_csv(file.c_str()), 0);
  // Five rows are the header and four messages. Row 3 is the third message, and its last column
  // must come back with the markup characters intact.
  const std::string check = "python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline='')));"
                            " sys.exit(0 if len(rows)==5 and rows[3][-1]=='a < b & c' else 1)\" '" +
                            file + "'";
  EXPECT_EQ(std::system(check.c_str()), 0) << text;
}

// Every message goes out, however many errors: the temporary log of an
// export has no limits.
TEST_F(InfoViewLogExchange, ExportsKeepEveryMessage) {
  info_view_log model;
  // Numbered from 0, so the last of the 2500 is "error 2499".
  for (int i = 0; i < 2500; ++i) model.add_printf(4u, "error %d", i);
  xStringPool csv;
  ASSERT_EQ(model.export_csv(&csv), 0);
  const std::string text = pool_text(csv);
  // Finding the last message shows that the export did not stop early at some error limit.
  EXPECT_NE(text.find("error 2499"), std::string::npos);
}

}  // namespace
