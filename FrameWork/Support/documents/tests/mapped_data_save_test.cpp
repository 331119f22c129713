// Saving: byte-for-byte output after edits, backups and numbered backups,
// the edit log, refusals that would lose text; and the recovery journal: a
// child process killed with SIGKILL mid-edit is found and replayed by the
// next process, crafted journals are refused, and the start-up sweep spares
// journals that can be recovered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "Platform/module_path.h"
#include "Platform/process.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;

namespace {

namespace fs = std::filesystem;
using lines = std::vector<std::string>;

void put_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string joined(const lines& model, const char* end) {
  std::string out;
  for (size_t i = 0; i < model.size(); ++i) {
    out += model[i];
    if (i + 1 < model.size()) out += end;
  }
  return out;
}

class MappedDataSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("md_save_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override {
    md_detail::force_no_memory_image(-1);
    fs::remove_all(folder);
  }
  std::string path(const char* name) { return (folder / name).string(); }
  int open(mapped_data* md, const std::string& name, uint64_t flags = MD_MAP_UNDO) {
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
    request.map_flags = flags;
    return md->map_file(&request);
  }
  fs::path folder;
};

TEST_F(MappedDataSaveTest, EditedCrLfFileSavesAsTheModel) {
  for (bool block_path : {false, true}) {
    SCOPED_TRACE(block_path);
    md_detail::force_no_memory_image(block_path ? 1 : 0);
    const std::string name = path("doc.txt");
    put_file(name, "alpha\r\nbeta\r\n\r\ngamma\r\ndelta");
    mapped_data md;
    ASSERT_EQ(open(&md, name), 0);
    std::mt19937 random(11);
    const md_model::chooser choose = [&random](uint32_t limit) { return limit == 0 ? 0 : uint32_t(random() % limit); };
    md_model::driver d{&md, nullptr, md_model::read_all(&md), {}};
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(d.step(choose, i)) << d.failure;
    // Form feeds end no line in the file; the model's own joining must do
    // the same, so compare through a reopened document as well as bytes.
    ASSERT_EQ(md.save(nullptr, MD_SAVE_NO_BACKUP, nullptr), 0);
    EXPECT_EQ(md.edits_since_save, 0u);
    EXPECT_EQ(md_model::read_all(&md), d.model);  // the document now reads from the saved file
    // A line that begins with a form feed has no line end around it in the
    // file, and a reopened file splits at every form feed.
    bool feed = false, leading_feed = false;
    for (const auto& line : d.model) {
      feed = feed || line.find('\f') != std::string::npos;
      leading_feed = leading_feed || (!line.empty() && line[0] == '\f');
    }
    if (!leading_feed) {
      EXPECT_EQ(read_file(name), joined(d.model, "\r\n"));
    }
    if (!feed) {
      md.close();
      mapped_data again;
      ASSERT_EQ(open(&again, name, 0), 0);
      EXPECT_EQ(md_model::read_all(&again), d.model);
    }
    EXPECT_FALSE(fs::exists(path("doc.~sav")));
    EXPECT_FALSE(fs::exists(path("doc.bak")));
  }
}

TEST_F(MappedDataSaveTest, FormFeedsAndCrOnly) {
  for (bool block_path : {false, true}) {
    md_detail::force_no_memory_image(block_path ? 1 : 0);
    const std::string name = path("ff.txt");
    put_file(name, "a\fb\nc");
    mapped_data md;
    ASSERT_EQ(open(&md, name), 0);
    const auto before = md_model::read_all(&md);
    ASSERT_EQ(md.save(nullptr, MD_SAVE_NO_BACKUP | MD_SAVE_CR_ONLY, nullptr), 0);
    EXPECT_EQ(read_file(name), "a\fb\rc");
    // The lines now read from the saved text, whose line ends are one byte.
    EXPECT_EQ(md_model::read_all(&md), before);
    // A cmp with the peer tool: the saved bytes equal what the model says.
    put_file(path("expected.txt"), "a\fb\rc");
    EXPECT_EQ(std::system(("cmp -s '" + name + "' '" + path("expected.txt") + "'").c_str()), 0);
  }
}

// One line buffer serves every line of a save and is not cleared between
// them: a short line after a long one, an empty line and a wide line that
// Windows-1252 can hold must each be written as they are, save after save.
TEST_F(MappedDataSaveTest, LinesAfterLongerOnesSaveByteForByte) {
  const std::string name = path("long.txt");
  const std::string long_line(5000, 'x');
  put_file(name, long_line + "\r\nab\r\n\r\n" + long_line.substr(0, 300) + "\r\nz");
  mapped_data md;
  ASSERT_EQ(open(&md, name), 0);
  ASSERT_EQ(md.write_line(2, u"caf\u00e9", nullptr), 0);
  const std::string expected = long_line + "\r\nab\r\ncaf\xe9\r\n" + long_line.substr(0, 300) + "\r\nz";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(md.save(nullptr, MD_SAVE_NO_BACKUP, nullptr), 0);
    EXPECT_EQ(read_file(name), expected);
  }
}

// The file's bytes a save writes for lines: each line, then CR LF unless a
// form feed begins it or the next one, or it is the last.
std::string saved_form(const lines& model) {
  std::string out;
  for (size_t i = 0; i < model.size(); ++i) {
    out += model[i];
    const bool feed = !model[i].empty() && model[i][0] == '\f';
    const bool next_feed = i + 1 < model.size() && !model[i + 1].empty() && model[i + 1][0] == '\f';
    if (i + 1 < model.size() && !feed && !next_feed) out += "\r\n";
  }
  return out;
}

// Lines are written from where they lie, several hundred at a time: lines
// of the file, edited lines, wide lines, empty lines and form feeds at the
// edges of those runs, a line too long for the window the others are read
// through, in a document read into memory and in one read from its file,
// save after save.
TEST_F(MappedDataSaveTest, LinesFromTheFileAndEditsSaveAcrossRuns) {
  const std::string name = path("runs.txt");
  std::string bytes;
  for (int i = 0; i < 1600; ++i) {
    if (i == 511 || i == 1024 || i == 1025) bytes += "\f";
    if (i % 97 != 3) bytes += "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 13), '.');
    // Longer than half the window a file is read through.
    if (i == 700) bytes += std::string(700000, 'w');
    bytes += i % 5 == 0 ? "\n" : "\r\n";
  }
  bytes += "last";
  struct edit {
    int line;
    const char* narrow;     // written as an 8-bit line, or
    const char16_t* wide;   // as a wide one
  };
  const edit edits[] = {
      {0, "first edited", nullptr},   {510, nullptr, u"caf\u00e9 510"}, {511, "eleven", nullptr},
      {512, "\ftwelve", nullptr},     {1023, "", nullptr},              {1026, nullptr, u"\fwide feed"},
      {1599, nullptr, u"\u00e9"},
  };
  for (bool block_path : {false, true}) {
    SCOPED_TRACE(block_path);
    md_detail::force_no_memory_image(block_path ? 1 : 0);
    put_file(name, bytes);
    mapped_data md;
    ASSERT_EQ(open(&md, name), 0);
    ASSERT_GT(md.line_count, 1100);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      for (const auto& e : edits) {
        if (e.narrow != nullptr) {
          ASSERT_EQ(md.write_line(e.line + round, e.narrow, nullptr), 0);
        } else {
          ASSERT_EQ(md.write_line(e.line + round, e.wide, nullptr), 0);
        }
      }
      const lines model = md_model::read_all(&md);
      ASSERT_EQ(md.save(nullptr, MD_SAVE_NO_BACKUP, nullptr), 0);
      EXPECT_EQ(read_file(name), saved_form(model));
      EXPECT_EQ(md_model::read_all(&md), model);
    }
  }
}

// Exports give back the file's text: a line cut at the maximum length joins
// its continuation in a pool and in a file, as in a save. Form feeds keep
// their line ends in a pool (which has no form-feed rule) and lose them in a
// file.
TEST_F(MappedDataSaveTest, ExportsJoinLinesCutAtTheMaximumLength) {
  const std::string unspaced(2000, 'x');
  const std::string spaced = std::string(700, 'x') + " " + std::string(1299, 'y');
  struct {
    std::string bytes;
    int pool_mode;  // 0 CR, 1 CR LF, 2 LF
    std::string pool;
    std::string file;  // export_file with CR LF
  } cases[] = {
      {"a\r\nb", 1, "a\r\nb", "a\r\nb"},
      {unspaced + "\r\nz", 2, unspaced + "\nz", unspaced + "\r\nz"},
      {spaced, 0, spaced, spaced},
      {unspaced + unspaced, 1, unspaced + unspaced, unspaced + unspaced},
      {"a\fb", 1, "a\r\n\f\r\nb", "a\fb"},
  };
  for (bool block_path : {false, true}) {
    md_detail::force_no_memory_image(block_path ? 1 : 0);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << block_path << " " << c.bytes.substr(0, 12));
      const std::string name = path("long.txt");
      put_file(name, c.bytes);
      mapped_data md;
      md_map_control_s request{};
      std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
      request.max_line_length = 1000;
      request.map_flags = MD_MAP_READ_ONLY | MD_MAP_SILENT;
      ASSERT_EQ(md.map_file(&request), 0);
      xStringPool pool("test");
      pool.set_new_lines_flag(c.pool_mode);
      ASSERT_EQ(md.export_to_pool(&pool), 0);
      EXPECT_EQ(std::string(pool.get_string_pointer(0), size_t(pool.get_pool_size())), c.pool);
      ASSERT_EQ(md.export_file(path("out.txt").c_str(), 0), 0);
      EXPECT_EQ(read_file(path("out.txt")), c.file);
    }
  }
}

TEST_F(MappedDataSaveTest, BackupsRotate) {
  const std::string name = path("report.htm");
  put_file(name, "v0");
  mapped_data md;
  ASSERT_EQ(open(&md, name), 0);
  for (int v = 1; v <= 4; ++v) {
    md_segment_s segment{};
    segment.region = {0, 0, 2, 0};
    const std::string text = "v" + std::to_string(v);
    segment.text = const_cast<char*>(text.c_str());
    ASSERT_EQ(md.write_segment(&segment), 0);
    ASSERT_EQ(md.save(nullptr, MD_SAVE_NUMBERED_BACKUPS | 3, nullptr), 0);
  }
  EXPECT_EQ(read_file(name), "v4");
  EXPECT_EQ(read_file(path("report htm (00).bak")), "v3");
  EXPECT_EQ(read_file(path("report htm (01).bak")), "v2");
  EXPECT_EQ(read_file(path("report htm (02).bak")), "v1");
  EXPECT_FALSE(fs::exists(path("report htm (03).bak")));

  ASSERT_EQ(md.save(nullptr, 0, nullptr), 0);
  EXPECT_EQ(read_file(path("report.bak")), "v4");
  EXPECT_EQ(read_file(name), "v4");
}

// One backup per file: a.txt alone keeps a.bak; once a.csv is beside it,
// each keeps the full name with ".bak", and a save of one leaves the other's
// backup as it was.
TEST_F(MappedDataSaveTest, FilesOfOneBaseKeepTheirOwnBackups) {
  const auto edit_and_save = [&](mapped_data* md, const char* text) {
    md_segment_s segment{};
    segment.region = {0, 0, 2, 0};
    segment.text = const_cast<char*>(text);
    ASSERT_EQ(md->write_segment(&segment), 0);
    ASSERT_EQ(md->save(nullptr, 0, nullptr), 0);
  };
  put_file(path("a.txt"), "t0");
  {
    mapped_data text;
    ASSERT_EQ(open(&text, path("a.txt")), 0);
    edit_and_save(&text, "t1");
  }
  EXPECT_EQ(read_file(path("a.bak")), "t0");
  EXPECT_FALSE(fs::exists(path("a.txt.bak")));

  put_file(path("a.csv"), "c0");
  mapped_data text, table;
  ASSERT_EQ(open(&text, path("a.txt")), 0);
  ASSERT_EQ(open(&table, path("a.csv")), 0);
  edit_and_save(&text, "t2");
  edit_and_save(&table, "c1");
  EXPECT_EQ(read_file(path("a.txt.bak")), "t1");
  EXPECT_EQ(read_file(path("a.csv.bak")), "c0");
  edit_and_save(&text, "t3");
  EXPECT_EQ(read_file(path("a.txt.bak")), "t2");
  EXPECT_EQ(read_file(path("a.csv.bak")), "c0");
  // The backup made while a.txt stood alone is left as it was.
  EXPECT_EQ(read_file(path("a.bak")), "t0");
}

TEST_F(MappedDataSaveTest, RefusalsAndOtherNames) {
  box_counter boxes;
  mapped_data untitled;
  ASSERT_EQ(untitled.map_new(MD_MAP_SILENT, 0, 0), 0);
  EXPECT_EQ(untitled.save(nullptr, 0, nullptr), ERROR_CONDITION | 1);
  ASSERT_EQ(untitled.insert_line(0, "new"), 0);
  ASSERT_EQ(untitled.save(path("made.txt").c_str(), 0, nullptr), 0);
  EXPECT_EQ(read_file(path("made.txt")), "new");
  EXPECT_STREQ(untitled.get_filename(), path("made.txt").c_str());

  const std::string name = path("ro.txt");
  put_file(name, "text");
  mapped_data read_only;
  ASSERT_EQ(open(&read_only, name, MD_MAP_READ_ONLY | MD_MAP_SILENT), 0);
  EXPECT_EQ(read_only.save(nullptr, 0, nullptr), ERROR_CANCEL | 5);
  EXPECT_EQ(read_file(name), "text");

  // NUL bytes read back as "~" and are saved as they are, over the source
  // and under another name, also beside an edited line and save after save.
  const std::string binary = path("bin.txt");
  const std::string with_nuls("a\0b\r\n\0\r\nplain\r\n\0\0end", 20);
  put_file(binary, with_nuls);
  mapped_data with_nul;
  ASSERT_EQ(open(&with_nul, binary, MD_MAP_SILENT), 0);
  const lines shown = md_model::read_all(&with_nul);
  EXPECT_EQ(shown, (lines{"a~b", "~", "plain", "~~end"}));
  ASSERT_EQ(with_nul.save(nullptr, MD_SAVE_NO_BACKUP, nullptr), 0);
  EXPECT_EQ(read_file(binary), with_nuls);
  EXPECT_EQ(md_model::read_all(&with_nul), shown);
  ASSERT_EQ(with_nul.write_line(2, "edited", nullptr), 0);
  ASSERT_EQ(with_nul.save(nullptr, MD_SAVE_NO_BACKUP, nullptr), 0);
  const std::string edited("a\0b\r\n\0\r\nedited\r\n\0\0end", 21);
  EXPECT_EQ(read_file(binary), edited);
  ASSERT_EQ(with_nul.save(path("copy.txt").c_str(), 0, nullptr), 0);
  EXPECT_EQ(read_file(path("copy.txt")), edited);

  // Text Windows-1252 cannot hold is refused unless UTF-8 output is asked.
  const std::string wide = path("wide.txt");
  put_file(wide, std::string("\xFF\xFE\x14\x04\r\0\n\0", 8));  // CYRILLIC CAPITAL DE
  {
    mapped_data cyrillic;
    ASSERT_EQ(open(&cyrillic, wide, MD_MAP_SILENT), 0);
    EXPECT_EQ(cyrillic.save(nullptr, 0, nullptr), ERROR_CONDITION | 7);
  }
  mapped_data as_utf8;
  ASSERT_EQ(open(&as_utf8, path("wide.txt"), MD_MAP_SILENT | MD_MAP_UTF_8_OUTPUT | MD_MAP_READ_ONLY), 0);
  ASSERT_EQ(as_utf8.save(path("wide8.txt").c_str(), 0, nullptr), 0);
  EXPECT_EQ(read_file(path("wide8.txt")), "\xD0\x94\r\n");
}

TEST_F(MappedDataSaveTest, EditLogEntries) {
  dll_control_s* app = support::app();
  const uint64_t kept = app->flags;
  app->flags |= md_detail::APP_EDIT_LOG;
  const std::string name = path("logged.txt");
  put_file(name, "x");
  {
    mapped_data md;
    ASSERT_EQ(open(&md, name, MD_MAP_EDIT_LOG | MD_MAP_UNDO), 0);
    md_segment_s segment{};
    segment.text = const_cast<char*>("y");
    ASSERT_EQ(md.write_segment(&segment), 0);
    ASSERT_EQ(md.save(nullptr, MD_SAVE_NO_BACKUP, nullptr), 0);
    ASSERT_EQ(md.write_segment(&segment), 0);
  }
  app->flags = kept;
  const std::string log = read_file(path("~logged.txt.log"));
  EXPECT_NE(log.find("open"), std::string::npos);
  EXPECT_NE(log.find("Edit Time: "), std::string::npos);
  EXPECT_NE(log.find(", Saved Edits: 1"), std::string::npos);
  EXPECT_NE(log.find("** Abandoned Changes **  Total Edit Time: "), std::string::npos);
  EXPECT_NE(log.find(", Total Edits: "), std::string::npos);
}

// ---------------------------------------------------------------------------
// Recovery.

// Run as a child (the environment names the folder): opens a journalled
// document, edits it, writes the model's text, says it is ready and waits
// to be killed.
TEST(MappedDataRecoveryChild, EditAndWait) {
  const char* where = std::getenv("MD_RECOVERY_CHILD");
  if (where == nullptr) GTEST_SKIP() << "runs only as the recovery test's child";
  const std::string folder = where;
  static mapped_data md;  // never destroyed: the process is killed
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s/source.txt", folder.c_str());
  request.map_flags = MD_MAP_JOURNAL | MD_MAP_UNDO | MD_MAP_READ_ONLY;
  ASSERT_EQ(md.map_file(&request), 0);
  std::mt19937 random(5);
  const md_model::chooser choose = [&random](uint32_t limit) { return limit == 0 ? 0 : uint32_t(random() % limit); };
  md_model::driver d{&md, nullptr, md_model::read_all(&md), {}};
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(d.step(choose, i)) << d.failure;
  put_file(folder + "/model.txt", joined(d.model, "\n"));
  put_file(folder + "/ready", "1");
  for (;;) platform::sleep_milliseconds(1000);
}

class MappedDataRecoveryTest : public MappedDataSaveTest {};

TEST_F(MappedDataRecoveryTest, AKilledChildsDocumentIsRecovered) {
  put_file(path("source.txt"), "one\ntwo\nthree\nfour");
  setenv("MD_RECOVERY_CHILD", folder.c_str(), 1);
  uint32_t child = 0;
  const std::string self = platform::module_file_name(reinterpret_cast<const void*>(&read_file));
  ASSERT_TRUE(platform::start_process(self.c_str(), {self, "--gtest_filter=MappedDataRecoveryChild.EditAndWait"},
                                      INVALID_HANDLE_VALUE, &child));
  unsetenv("MD_RECOVERY_CHILD");
  for (int i = 0; i < 3000 && !fs::exists(path("ready")); ++i) platform::sleep_milliseconds(10);
  ASSERT_TRUE(fs::exists(path("ready")));
  ASSERT_TRUE(platform::end_process(child));
  int code = 0;
  platform::wait_process(child, true, &code);

  std::vector<md_recovery_record_s> list;
  ASSERT_GE(mapped_data::recover_get_list(&list), 1);
  const md_recovery_record_s* found = nullptr;
  for (const auto& record : list)
    if (path("source.txt") == record.document_name) found = &record;
  ASSERT_NE(found, nullptr);
  EXPECT_GT(found->entry_count, 0u);
  mapped_data md;
  ASSERT_EQ(md.recover_file(found->journal_name, nullptr), 0);
  EXPECT_EQ(joined(md_model::read_all(&md), "\n"), read_file(path("model.txt")));
  // Recovery changed neither the journal nor the source.
  md_frj_header_s header{};
  EXPECT_EQ(mapped_data::recover_is_ok(found->journal_name, &header), 1);
  EXPECT_EQ(read_file(path("source.txt")), "one\ntwo\nthree\nfour");
  // The caller deletes what it recovered.
  fs::remove(found->journal_name);
  fs::remove(found->side_file_name);
}

TEST_F(MappedDataRecoveryTest, CraftedJournalsAreRefused) {
  put_file(path("source.txt"), "abc\ndef");
  mapped_data md;
  ASSERT_EQ(open(&md, path("source.txt"), MD_MAP_JOURNAL | MD_MAP_READ_ONLY), 0);
  md_segment_s segment{};
  segment.region = {1, 0, 1, 0};
  segment.text = const_cast<char*>("XY\nZ");
  ASSERT_EQ(md.write_segment(&segment), 0);
  // Copy the journal and side file as they are, then craft variants.
  std::vector<md_recovery_record_s> list;
  mapped_data::recover_get_list(&list);
  const md_recovery_record_s* mine = nullptr;
  for (const auto& record : list)
    if (path("source.txt") == record.document_name) mine = &record;
  ASSERT_NE(mine, nullptr);
  std::string journal = read_file(mine->journal_name);
  ASSERT_EQ(journal.size(), 8744u + 32u);
  // The copy names a copy of the side file; the document then closes (its
  // own files go, and the source is free to be opened for editing).
  put_file(path("side.tmp"), read_file(mine->side_file_name));
  std::memset(journal.data() + 257, 0, 4096);
  std::memcpy(journal.data() + 257, path("side.tmp").c_str(), path("side.tmp").size());
  md.close();
  {
    mapped_data good;
    put_file(path("j.tmp"), journal);
    ASSERT_EQ(good.recover_file(path("j.tmp").c_str(), nullptr), 0);
    EXPECT_EQ(md_model::read_all(&good), (lines{"aXY", "Zbc", "def"}));
  }
  struct variant {
    const char* what;
    std::string bytes;
    int code;
  };
  std::string other_title = journal;
  other_title[14] ^= 1;  // a letter of the application's title
  std::string bad_entry = journal;
  bad_entry[8744] = 31;  // an entry size that is not 32
  std::string bad_text = journal;
  const uint32_t far = 0x7FFFFFF0;
  std::memcpy(bad_text.data() + 8744 + 24, &far, 4);  // text beyond the side file
  const variant variants[] = {
      {"other title", other_title, ERROR_SYNTAX | 1},
      {"short header", journal.substr(0, 100), ERROR_EOD},
      {"bad entry size", bad_entry, ERROR_SYNTAX | 4},
      {"text out of the side file", bad_text, ERROR_SYNTAX | 5},
      {"truncated last entry", journal.substr(0, 8744 + 20), 0},
  };
  for (const variant& v : variants) {
    SCOPED_TRACE(v.what);
    put_file(path("j.tmp"), v.bytes);
    mapped_data replay;
    replay.state |= MD_MAP_SILENT;
    EXPECT_EQ(replay.recover_file(path("j.tmp").c_str(), nullptr), v.code);
  }
  md_frj_header_s header{};
  put_file(path("j.tmp"), other_title);
  EXPECT_EQ(mapped_data::recover_is_ok(path("j.tmp").c_str(), &header), 0);
  // A changed source: not listed, and replay refuses it.
  put_file(path("j.tmp"), journal);
  put_file(path("source.txt"), "abc\ndefg");
  EXPECT_EQ(mapped_data::recover_is_ok(path("j.tmp").c_str(), &header), 0);
  mapped_data changed;
  EXPECT_EQ(changed.recover_file(path("j.tmp").c_str(), nullptr), ERROR_SYNTAX | 2);
}

TEST_F(MappedDataRecoveryTest, UntitledJournalsReplayOverThePoolOrAnEmptyLine) {
  mapped_data md;
  ASSERT_EQ(md.map_new(MD_MAP_JOURNAL, 0, 0), 0);
  md_segment_s segment{};
  segment.text = const_cast<char*>("hello\nworld");
  ASSERT_EQ(md.write_segment(&segment), 0);
  std::vector<md_recovery_record_s> list;
  mapped_data::recover_get_list(&list);
  std::string journal;
  for (const auto& record : list)
    if (record.document_name[0] == 0 && read_file(record.side_file_name) == "hello\nworld") journal = record.journal_name;
  ASSERT_FALSE(journal.empty());
  mapped_data replay;
  ASSERT_EQ(replay.recover_file(journal.c_str(), nullptr), 0);
  EXPECT_EQ(md_model::read_all(&replay), (lines{"hello", "world"}));
}

TEST_F(MappedDataRecoveryTest, TheStartUpSweepSparesRecoverableJournals) {
  // A journal, its side file and another leftover of an ended process.
  uint32_t ended = 0;
  ASSERT_TRUE(platform::start_process("true", {"true"}, INVALID_HANDLE_VALUE, &ended));
  int code = 0;
  platform::wait_process(ended, true, &code);
  put_file(path("source.txt"), "abc");
  mapped_data md;
  ASSERT_EQ(open(&md, path("source.txt"), MD_MAP_JOURNAL | MD_MAP_READ_ONLY), 0);
  md_segment_s segment{};
  segment.text = const_cast<char*>("new ");
  ASSERT_EQ(md.write_segment(&segment), 0);
  std::vector<md_recovery_record_s> list;
  mapped_data::recover_get_list(&list);
  std::string journal_bytes, side_bytes;
  for (const auto& record : list)
    if (path("source.txt") == record.document_name) {
      journal_bytes = read_file(record.journal_name);
      side_bytes = read_file(record.side_file_name);
    }
  ASSERT_FALSE(journal_bytes.empty());
  const dll_control_s* app = support::app();
  std::string temp(app->tmp_path);
  if (temp.back() != '/') temp += '/';
  const std::string stem = temp + app->tmp_base + "-" + std::to_string(ended) + "-";
  const std::string side = stem + "side.tmp", journal = stem + "journal.tmp", other = stem + "other.tmp";
  // The crafted journal names the crafted side file.
  std::memset(journal_bytes.data() + 257, 0, 4096);
  std::memcpy(journal_bytes.data() + 257, side.c_str(), side.size());
  put_file(journal, journal_bytes);
  put_file(side, side_bytes);
  put_file(other, "left over");
  md.close();
  file::tfm_destroy();  // the sweep runs only before the table exists
  EXPECT_EQ(file::tfm_cleanup(), 0);
  EXPECT_TRUE(fs::exists(journal));
  EXPECT_TRUE(fs::exists(side));
  EXPECT_FALSE(fs::exists(other));
  fs::remove(journal);
  fs::remove(side);
}

// ---------------------------------------------------------------------------
// Two writers.

// Run as a child (the environment names the document and the writer's tag):
// a hundred rounds of open, change, save and close. Every save that reported
// success is noted in the writer's own list; an open or save that meets the
// other writer's hold reports the sharing violation and is tried again.
TEST(MappedDataSaveRaceChild, OpenChangeSaveRounds) {
  const char* document = std::getenv("MD_RACE_DOCUMENT");
  const char* tag = std::getenv("MD_RACE_TAG");
  if (document == nullptr || tag == nullptr) GTEST_SKIP() << "runs only as the two-writer test's child";
  std::string saved, refused;
  for (int round = 0; round < 100; ++round) {
    const std::string line = std::string(tag) + " " + std::to_string(round);
    for (int attempt = 0;; ++attempt) {
      ASSERT_LT(attempt, 20000) << "never had the document";
      mapped_data md;
      md_map_control_s request{};
      std::snprintf(request.file_name, sizeof request.file_name, "%s", document);
      request.map_flags = 0;
      const int opened = md.map_file(&request);
      if (opened < 0) {
        ASSERT_EQ(request.result & 0xFFFF, 32) << std::hex << opened << " " << request.result;
        platform::sleep_milliseconds(1);
        continue;
      }
      md_change_s change{};
      ASSERT_GE(md.transaction_open(nullptr, &change), 0);
      md_segment_s segment{};
      segment.region = {0, 0, 0, 0};
      const std::string text = line + "\r\n";
      segment.text = const_cast<char*>(text.c_str());
      ASSERT_GE(md.write_segment(&segment), 0);
      md.transaction_close();
      const int result = md.save(nullptr, MD_SAVE_NO_BACKUP | MD_SAVE_SILENT, nullptr);
      if (result == 0) {
        saved += line + "\n";
        break;
      }
      ASSERT_EQ(result & 0xFFFF, 32) << std::hex << result;
      refused += line + "\n";
    }
  }
  put_file(std::string(document) + "." + tag + ".saved", saved);
  put_file(std::string(document) + "." + tag + ".refused", refused);
}

TEST_F(MappedDataSaveTest, TwoWritersLoseNoSaveThatSucceeded) {
  const std::string name = path("shared.txt");
  put_file(name, "start");
  const std::string self = platform::module_file_name(reinterpret_cast<const void*>(&read_file));
  setenv("MD_RACE_DOCUMENT", name.c_str(), 1);
  std::vector<uint32_t> children;
  for (const char* tag : {"A", "B"}) {
    setenv("MD_RACE_TAG", tag, 1);
    uint32_t child = 0;
    ASSERT_TRUE(platform::start_process(
        self.c_str(), {self, "--gtest_filter=MappedDataSaveRaceChild.OpenChangeSaveRounds"}, INVALID_HANDLE_VALUE,
        &child));
    children.push_back(child);
  }
  unsetenv("MD_RACE_DOCUMENT");
  unsetenv("MD_RACE_TAG");
  for (uint32_t child : children) {
    int code = -1;
    platform::wait_process(child, true, &code);
    EXPECT_EQ(code, 0);
  }
  const std::string text = read_file(name);
  size_t saves = 0;
  for (const char* tag : {"A", "B"}) {
    std::istringstream list(read_file(name + "." + tag + ".saved"));
    for (std::string line; std::getline(list, line); ++saves)
      EXPECT_NE(text.find(line + "\r\n"), std::string::npos) << "lost: " << line;
  }
  EXPECT_EQ(saves, 200u);
  EXPECT_NE(text.find("start"), std::string::npos);
}

}  // namespace
