// Random edits through transactions, segment writes and an edit exchange on
// documents opened from every kind of file, compared with a plain list of
// lines after each step, then undone and redone.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"

namespace {

namespace fs = std::filesystem;

// Drives the random-edit model over one text stored in several file forms. Helpers write each form
// into a folder made for the test and return its path; the test then maps that path, ties an edit
// exchange to the document and hands both to the model, which reports the first mismatch as text.
class MappedDataModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("md_model_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override {
    md_detail::force_no_memory_image(-1);
    fs::remove_all(folder);
  }
  // The stream closes as the function returns, so the bytes are on disk before a caller maps the
  // file. An existing file of that name is replaced.
  std::string write_file(const std::string& bytes, const char* name) {
    const std::string file = (folder / name).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return file;
  }
  // The same text through iconv, with the byte-order mark written first.
  std::string wide_file(const std::string& utf8, bool little) {
    const std::string source = write_file(utf8, "source.txt");
    const std::string target = (folder / (little ? "le.txt" : "be.txt")).string();
    {
      // This scope closes the stream before iconv appends; a mark still buffered would be written
      // later, over the start of the converted text.
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out.write(little ? "\xFF\xFE" : "\xFE\xFF", 2);
    }
    const std::string command = std::string("iconv -f UTF-8 -t ") + (little ? "UTF-16LE" : "UTF-16BE") + " '" +
                                source + "' >> '" + target + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return target;
  }
  // Each line becomes a 12-byte head, its text length and two zeros, then the text: "first line"
  // gives 10, 0, 0 and 22 bytes in all.
  std::string record_file(const md_model::lines& lines) {
    std::string bytes(148, '\0');
    const unsigned char mark[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
    std::memcpy(bytes.data(), mark, 8);
    for (const std::string& line : lines) {
      const uint32_t head[3] = {uint32_t(line.size()), 0, 0};
      bytes.append(reinterpret_cast<const char*>(head), 12);
      bytes += line;
    }
    return write_file(bytes, "records.qvx");
  }
  fs::path folder;
};

TEST_F(MappedDataModelTest, RandomEditsUndoneAndRedoneOnEveryKindOfFile) {
  const std::string text = "first line\r\nsecond\twith tab\r\n\r\nfourth\r\nlast";
  const md_model::lines records = {"first line", "second\twith tab", "", "fourth", "last"};
  struct variant {
    const char* name;
    std::string file;
    bool block_path;
  };
  const variant variants[] = {
      {"ANSI in memory", write_file(text, "ansi.txt"), false},
      {"ANSI in blocks", write_file(text, "ansi.txt"), true},
      {"UTF-8 with mark", write_file("\xEF\xBB\xBF" + text, "utf8.txt"), false},
      {"UTF-16 LE", wide_file(text, true), true},
      {"UTF-16 BE", wide_file(text, false), true},
      {"line records", record_file(records), false},
  };
  for (const variant& v : variants) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::string(v.name) + " seed " + std::to_string(seed));
      md_detail::force_no_memory_image(v.block_path ? 1 : 0);
      mapped_data md;
      md_map_control_s request{};
      std::snprintf(request.file_name, sizeof request.file_name, "%s", v.file.c_str());
      request.map_flags = MD_MAP_UNDO | MD_MAP_READ_ONLY;
      // The model's long pieces hold 600 to 1499 characters, so some pass this limit; the model
      // never splits them, so edits must leave such lines whole.
      request.max_line_length = 1000;
      ASSERT_EQ(md.map_file(&request), 0);
      // The model takes its starting lines from the document itself, so a wrongly opened file
      // would go unnoticed without this check.
      ASSERT_EQ(md_model::read_all(&md), records);
      edit_data_exchange edx;
      edx.setup_from_mapped_data(&md);
      std::mt19937 random(seed);
      // Gives 0 to limit - 1, and 0 for a zero limit, which would otherwise divide by zero. The
      // fixed seed makes a failing run repeatable.
      const md_model::chooser choose = [&random](uint32_t limit) { return limit == 0 ? 0 : uint32_t(random() % limit); };
      EXPECT_EQ(md_model::run(&md, &edx, choose, 40), "");
      edx.close();
    }
  }
}

}  // namespace
