// The conversion log of Paste Special: the title first, then the messages
// the converted file carries in its line records, at the document lines the
// insert puts them on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/commands/tv_paste_log.h"

namespace {

struct paste_log_record_s {
  uint32_t column, flags;
  std::string text;
};

// A converted file of the line-record stream: each line's text and records.
void write_converted_file(const std::string& path, const std::vector<std::vector<paste_log_record_s>>& lines) {
  std::string bytes(148, '\0');
  const unsigned char mark[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
  std::memcpy(bytes.data(), mark, 8);
  for (const auto& records : lines) {
    std::string extra;
    for (const paste_log_record_s& r : records) {
      const uint32_t size = static_cast<uint32_t>(16 + r.text.size() + 1);
      const uint32_t words[4] = {size, 0xAE000000u, r.column, r.flags};
      extra.append(reinterpret_cast<const char*>(words), 16);
      extra += r.text;
      extra += '\0';
    }
    const uint32_t head[3] = {4, 0, static_cast<uint32_t>(extra.size())};
    bytes.append(reinterpret_cast<const char*>(head), 12);
    bytes += "line";
    bytes += extra;
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

class PasteLog : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("tv_paste_log_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    path = (folder / "converted.qvx").string();
    write_converted_file(path, {{{2, 4, "unknown control word"}}, {}, {{0, 3, "table cut"}}});
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", path.c_str());
    request.map_flags = MD_MAP_READ_ONLY;
    ASSERT_EQ(converted.map_file(&request), 0);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
  std::string path;
  mapped_data converted;
};

TEST_F(PasteLog, MessagesLandOnTheLinesTheInsertGivesThem) {
  const struct {
    const char* title;
    int first_line;
    int title_rows;
  } rows[] = {{nullptr, 0, 0}, {nullptr, 7, 0}, {"RTF Import to Auto Format", 7, 1}, {"", 3, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.first_line) + (r.title ? r.title : "(none)"));
    info_view_log log;
    const tv_paste_log_place_s place{"/docs/notes.txt", nullptr, r.first_line, 100};
    ASSERT_EQ(tv_paste_log_collect(&log, &converted, r.title, place), 2);
    ASSERT_EQ(log.get_message_count(), 2 + r.title_rows);
    iv_index_entry_s entry{};
    if (r.title_rows) {
      ASSERT_EQ(log.get_index_entry(0, &entry), 0);
      EXPECT_EQ(entry.type, IV_TYPE_FATAL);
      EXPECT_EQ(entry.start_line, -1);
    }
    ASSERT_EQ(log.get_index_entry(r.title_rows, &entry), 0);
    EXPECT_EQ(entry.start_line, r.first_line);
    EXPECT_EQ(entry.start_column, 2);
    EXPECT_EQ(entry.type, IV_TYPE_ERROR);
    EXPECT_STREQ(entry.target, "/docs/notes.txt");
    ASSERT_EQ(log.get_index_entry(r.title_rows + 1, &entry), 0);
    EXPECT_EQ(entry.start_line, r.first_line + 2);
    EXPECT_EQ(entry.type, IV_TYPE_WARNING);
  }
}

TEST_F(PasteLog, AFileWithoutMessagesLogsNothingToShow) {
  const std::string plain = (folder / "plain.txt").string();
  std::ofstream(plain) << "one\ntwo\n";
  mapped_data text;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", plain.c_str());
  request.map_flags = MD_MAP_READ_ONLY;
  ASSERT_EQ(text.map_file(&request), 0);
  info_view_log log;
  EXPECT_EQ(tv_paste_log_collect(&log, &text, nullptr, {"/docs/notes.txt", nullptr, 4, 10}), 0);
  EXPECT_EQ(log.get_message_count(), 0);
  // An empty log shows no tab.
  EXPECT_EQ(tv_paste_log_show(&log), 0);
  EXPECT_EQ(tv_paste_log_collect(nullptr, &text, nullptr, {}), ERROR_PARAMETER);
  EXPECT_EQ(tv_paste_log_collect(&log, nullptr, nullptr, {}), ERROR_PARAMETER);
}

}  // namespace
