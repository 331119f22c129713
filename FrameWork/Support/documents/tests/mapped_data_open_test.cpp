// Opening documents on both paths (memory image and block indexing in
// place): the same lines either way, line counts against wc -l, UTF-16 made
// by iconv, the line-record stream, tab expansion; and the object's own
// rules (views, background tasks, the conditional lock, validity).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "FrameWork/Support/documents/tests/mapped_data_scratch.h"

namespace {

namespace fs = std::filesystem;
using lines = std::vector<std::string>;

class MappedDataOpenTest : public mapped_data_scratch {
 protected:
  MappedDataOpenTest() : mapped_data_scratch("md_open_test_") {}
  // `file_image`: the block path over the file's image, as for a file too
  // large for the memory image.
  int open(mapped_data* md, const std::string& file, bool block_path, int max_line = 0, uint64_t flags = 0,
           bool file_image = false) {
    md_detail::force_no_memory_image(block_path ? 1 : 0);
    md_detail::force_file_image_from(file_image ? 1 : ~uint64_t{0});
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "%s", file.c_str());
    request.max_line_length = max_line;
    // Read-only: several documents of one test hold the same file.
    request.map_flags = flags | MD_MAP_READ_ONLY;
    const int r = md->map_file(&request);
    md_detail::force_file_image_from(0);
    return r;
  }
  // Every line as read in place, in runs of `run` lines; a line not held
  // in place is read as a copy.
  static lines lines_in_place(mapped_data* md, int run) {
    lines out;
    std::vector<const char*> texts(static_cast<size_t>(run));
    std::vector<int> lengths(static_cast<size_t>(run));
    std::vector<char> copy(MD_MAX_LINE_LENGTH + 1);
    for (int first = 0; first < md->line_count;) {
      const int n = md->read_lines_in_place(first, run, texts.data(), lengths.data());
      if (n <= 0) {
        int length = -1;
        EXPECT_EQ(md->read_line(first, copy.data(), nullptr, &length), 0);
        out.emplace_back(copy.data(), static_cast<size_t>(std::max(length, 0)));
        ++first;
        continue;
      }
      for (int k = 0; k < n && first + k < md->line_count; ++k)
        out.emplace_back(texts[static_cast<size_t>(k)], static_cast<size_t>(lengths[static_cast<size_t>(k)]));
      first += n;
    }
    return out;
  }
  static lines all_lines(mapped_data* md, std::vector<uint16_t>* flags = nullptr) {
    lines out;
    std::vector<char> text(MD_MAX_LINE_LENGTH + 1);
    for (int i = 0; i < md->line_count; ++i) {
      int length = -1;
      EXPECT_EQ(md->read_line(i, text.data(), nullptr, &length), 0);
      // Wide lines read as UTF-8 may hold more bytes than units.
      out.emplace_back(text.data(), std::max(size_t(length), std::strlen(text.data())));
      if (flags) {
        uint16_t f = 0;
        md->get_line_flags(i, &f);
        flags->push_back(f & (MD_LINE_OVERFLOW | MD_LINE_HAS_TABS));
      }
    }
    return out;
  }
};

TEST_F(MappedDataOpenTest, BothPathsGiveTheSameLines) {
  std::string across_blocks(65535, 'a');
  across_blocks += "\r\nb";  // CR ends the first 64 KiB block, LF begins the next
  std::string long_spaced;
  for (int i = 0; i < 300; ++i) long_spaced += "word ";
  std::string many_windows;
  for (int i = 0; many_windows.size() < 3u << 20; ++i) many_windows += std::string(size_t(i % 997), 'k') + "\r\n";
  struct {
    std::string bytes;
    int max_line;
    lines expected;  // empty: only compare the two paths
  } cases[] = {
      {"a\r\nb", 0, {"a", "b"}},
      {"a\n\rb", 0, {"a", "b"}},
      {"a\r\rb", 0, {"a", "", "b"}},
      {"a\n", 0, {"a", ""}},
      {"", 0, {""}},
      {"abc\fdef", 0, {"abc", "\f", "def"}},
      {"abc\r\n\fdef", 0, {"abc", "", "\f", "def"}},
      {"\fdef", 0, {"\f", "def"}},
      {"\f\nx", 0, {"\f", "", "x"}},
      {std::string(2000, 'x'), 1000, {std::string(990, 'x'), std::string(990, 'x'), std::string(20, 'x')}},
      {std::string(700, 'x') + " " + std::string(1299, 'y'), 1000,
       {std::string(700, 'x') + " ", std::string(990, 'y'), std::string(309, 'y')}},
      {"\t" + std::string(1000, 'x'), 1000, {"\t" + std::string(981, 'x'), std::string(19, 'x')}},
      {std::string("a\0b\nc", 5), 0, {"a~b", "c"}},
      {"\xEF\xBB\xBF", 0, {""}},
      {across_blocks, 0, {std::string(65535, 'a'), "b"}},
      // Control bytes that end nothing, and line ends on each side of an
      // 8-byte boundary, where the indexer's fast skip changes step.
      {"ab\x01\x08\x0b\x0e\x7f\x80\xff" "cdefgh\n1234567\r\n12345678\r9\n\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\n", 0,
       {"ab\x01\x08\x0b\x0e\x7f\x80\xff" "cdefgh", "1234567", "12345678", "9", std::string(9, '\x0b'), ""}},
      {long_spaced, 1000, {}},
      // A line longer than half a window, and lines across several windows.
      {std::string(600000, 'w') + "\nend\n", 0, {}},
      {many_windows, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes.substr(0, 40)) + " size " + std::to_string(c.bytes.size()));
    const std::string file = write_file(c.bytes);
    // The memory image, blocks and windows, and the file's own image.
    mapped_data image, blocks, mapped;
    ASSERT_EQ(open(&image, file, false, c.max_line), 0);
    ASSERT_EQ(open(&blocks, file, true, c.max_line), 0);
    ASSERT_EQ(open(&mapped, file, true, c.max_line, 0, true), 0);
    EXPECT_TRUE(image.state & MD_MAP_MEMORY_IMAGE);
    EXPECT_FALSE(blocks.state & MD_MAP_MEMORY_IMAGE);
    EXPECT_FALSE(blocks.reads_file_image());
    EXPECT_EQ(mapped.reads_file_image(), !c.bytes.empty());  // an empty file has nothing to map
    std::vector<uint16_t> image_flags, block_flags, mapped_flags;
    const lines from_image = all_lines(&image, &image_flags);
    EXPECT_EQ(from_image, all_lines(&blocks, &block_flags));
    EXPECT_EQ(from_image, all_lines(&mapped, &mapped_flags));
    EXPECT_EQ(image_flags, block_flags);
    EXPECT_EQ(image_flags, mapped_flags);
    EXPECT_EQ(image.longest_line, blocks.longest_line);
    EXPECT_EQ(image.longest_line, mapped.longest_line);
    EXPECT_EQ(image.state & ~MD_MAP_MEMORY_IMAGE, blocks.state);
    EXPECT_EQ(blocks.state, mapped.state);
    // Runs read in place agree too (a binary file's lines are read only as
    // copies, which turn its NULs into "~").
    if (!(image.state & MD_STATE_BINARY)) {
      const lines in_place = lines_in_place(&image, 512);
      EXPECT_EQ(in_place, lines_in_place(&blocks, 512));
      EXPECT_EQ(in_place, lines_in_place(&mapped, 512));
    }
    if (!c.expected.empty()) {
      EXPECT_EQ(from_image, c.expected);
    }
  }
}

TEST_F(MappedDataOpenTest, AFileCutShorterUnderItsImageFailsItsReads) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "line " + std::to_string(i) + " of a file that is cut while it is read\n";
  const std::string file = write_file(text);
  mapped_data mapped;
  ASSERT_EQ(open(&mapped, file, true, 0, 0, true), 0);
  ASSERT_TRUE(mapped.reads_file_image());
  const int last = mapped.line_count - 2;
  std::vector<char> line(MD_MAX_LINE_LENGTH + 1);
  int length = 0;
  ASSERT_EQ(mapped.read_line(last, line.data(), nullptr, &length), 0);
  EXPECT_EQ(std::string(line.data(), static_cast<size_t>(length)), "line 39999 of a file that is cut while it is read");
  // Another program cuts the file to two pages: a read past its new end is
  // an error, not a fault, and so is every read after it.
  fs::resize_file(file, 8192);
  EXPECT_LT(mapped.read_line(last, line.data(), nullptr, &length), 0);
  EXPECT_LT(mapped.read_line(0, line.data(), nullptr, &length), 0);
  const char* texts[4] = {};
  int lengths[4] = {};
  EXPECT_LT(mapped.read_lines_in_place(0, 4, texts, lengths), 0);
}

// The images' guard takes only faults inside an image: a bus error sent to
// the process still ends it as before.
TEST_F(MappedDataOpenTest, ABusErrorOutsideAnImageStillEndsTheProcess) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer takes bus errors itself and exits";
#endif
  const std::string file = write_file(std::string(10000, 'x') + "\n");
  EXPECT_EXIT(
      {
        mapped_data mapped;
        if (open(&mapped, file, true, 0, 0, true) != 0 || !mapped.reads_file_image()) std::exit(2);
        std::raise(SIGBUS);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGBUS), "");
}

TEST_F(MappedDataOpenTest, LineCountsOfLfFilesAreWcPlusOne) {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < 300000) {
    const int length = int(random() % 120);
    for (int i = 0; i < length; ++i) text += char('a' + random() % 26);
    text += '\n';
  }
  text += "tail";
  const std::string file = write_file(text);
  FILE* pipe = popen(("wc -l < '" + file + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  long counted = -1;
  ASSERT_EQ(std::fscanf(pipe, "%ld", &counted), 1);
  pclose(pipe);
  for (bool block_path : {false, true}) {
    mapped_data md;
    ASSERT_EQ(open(&md, file, block_path), 0);
    EXPECT_EQ(md.line_count, counted + 1) << block_path;
  }
}

TEST_F(MappedDataOpenTest, Utf16FilesMadeByIconv) {
  const std::string utf8 = "caf\xC3\xA9\r\nline\ttwo\n\x0Cz\xE2\x82\xAC";
  const std::string source = write_file(utf8, "utf8.txt");
  for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
    SCOPED_TRACE(encoding);
    const std::string target = (folder / "wide.txt").string();
    const bool little = std::strcmp(encoding, "UTF-16LE") == 0;
    // iconv writes no byte-order mark for an explicit byte order.
    {
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out.write(little ? "\xFF\xFE" : "\xFE\xFF", 2);
    }
    ASSERT_EQ(std::system(("iconv -f UTF-8 -t " + std::string(encoding) + " '" + source + "' >> '" + target + "'")
                              .c_str()),
              0);
    mapped_data md;
    ASSERT_EQ(open(&md, target, false, 0, MD_MAP_UTF_8_OUTPUT), 0);
    EXPECT_EQ(all_lines(&md), (lines{"caf\xC3\xA9", "line\ttwo", "", "\x0C", "z\xE2\x82\xAC"}));
    EXPECT_TRUE(md.state & MD_STATE_ENCODING_UNICODE);
    EXPECT_EQ(bool(md.state & MD_STATE_ENCODING_BIG_ENDIAN), !little);
    EXPECT_TRUE(md.state & MD_STATE_WIDE_CHARACTERS);
    EXPECT_EQ(md.does_file_contain_unicode(), md.line_count);
  }
}

// A prefix of a line is the start of what reading the whole line gives,
// with its attribute words and the whole length, from the file and from
// memory, for 8-bit and UTF-16 files.
TEST_F(MappedDataOpenTest, LinePrefixesAreTheStartsOfTheirLines) {
  const std::string ansi = write_file("abcdef\r\nxy\r\n\r\n" + std::string(70000, 'q') + "\r\n", "ansi.txt");
  const std::string wide = write_file(std::string("\xFF\xFEh\0i\0!\0\r\0\n\0\xAC\x20\r\0\n\0", 18), "wide.txt");
  for (const std::string& file : {ansi, wide})
    for (bool block_path : {false, true}) {
      SCOPED_TRACE(file + (block_path ? " by blocks" : " in memory"));
      mapped_data md;
      ASSERT_EQ(open(&md, file, block_path), 0);
      ASSERT_GE(md.line_count, 2);
      for (int line = 0; line <= md.line_count; ++line) {
        std::vector<char16_t> whole(MD_MAX_LINE_LENGTH + 2);
        std::vector<uint32_t> whole_words(MD_MAX_LINE_LENGTH + 2);
        int whole_length = -1;
        ASSERT_EQ(md.read_line(line, whole.data(), whole_words.data(), &whole_length), 0);
        for (int limit : {0, 1, 2, 3, 100, 100000}) {
          std::vector<char16_t> part(static_cast<size_t>(limit) + 1, u'#');
          std::vector<uint32_t> words(static_cast<size_t>(limit) + 1, 7);
          int length = -1, count = -1;
          ASSERT_EQ(md.read_line_prefix(line, limit, part.data(), words.data(), &length, &count), 0);
          EXPECT_EQ(count, whole_length) << line << " " << limit;
          EXPECT_EQ(length, std::min(limit, whole_length)) << line << " " << limit;
          for (int i = 0; i < length; ++i) {
            EXPECT_EQ(part[static_cast<size_t>(i)], whole[static_cast<size_t>(i)]) << line << " " << i;
            EXPECT_EQ(words[static_cast<size_t>(i)], whole_words[static_cast<size_t>(i)]) << line << " " << i;
          }
        }
      }
      char16_t text[4];
      int length = 0, count = 0;
      EXPECT_LT(md.read_line_prefix(md.line_count + 1, 3, text, nullptr, &length, &count), 0);
      EXPECT_EQ(md.read_line_prefix(0, -1, text, nullptr, &length, &count), ERROR_PARAMETER);
    }
}

TEST_F(MappedDataOpenTest, LineRecordStream) {
  std::string bytes(148, '\0');
  const unsigned char mark[8] = {0xFF, 0x5E, 0x5F, 0x5E, 'Q', 'V', 'X', '^'};
  std::memcpy(bytes.data(), mark, 8);
  auto record = [&bytes](const std::string& text, std::vector<uint32_t> attributes, const std::string& extra) {
    const uint32_t head[3] = {uint32_t(text.size()), uint32_t(attributes.size()), uint32_t(extra.size())};
    bytes.append(reinterpret_cast<const char*>(head), 12);
    bytes += text;
    bytes.append(reinterpret_cast<const char*>(attributes.data()), attributes.size() * 4);
    bytes += extra;
  };
  record("first", {}, "");
  record("ab", {7, 8}, std::string("\x10\0\0\0\0\0\0\xAE" "12345678", 16));
  const uint32_t objects = uint32_t(bytes.size());
  std::memcpy(bytes.data() + 144, &objects, 4);
  bytes += std::string(40, '\x01');  // the object section: no line is made of it
  mapped_data md;
  ASSERT_EQ(open(&md, write_file(bytes), false), 0);
  EXPECT_EQ(all_lines(&md), (lines{"first", "ab"}));
  uint16_t flags = 0;
  md.get_line_flags(1, &flags);
  EXPECT_TRUE(flags & MD_LINE_RECORD);
  uint32_t attributes[4] = {};
  char text[8];
  ASSERT_EQ(md.read_line(1, text, attributes, nullptr), 0);
  EXPECT_EQ(attributes[0], 7u);
  EXPECT_EQ(attributes[1], 8u);
  EXPECT_EQ(attributes[2], 0u);
}

TEST_F(MappedDataOpenTest, TabsAreExpandedOnlyWhenAsked) {
  const std::string file = write_file("a\tb\nplain");
  for (bool block_path : {false, true}) {
    mapped_data expanded, kept;
    expanded.tab_size = 4;
    ASSERT_EQ(open(&expanded, file, block_path, 0, MD_MAP_PROGRESS), 0);
    EXPECT_EQ(all_lines(&expanded), (lines{"a   b", "plain"}));
    ASSERT_EQ(open(&kept, file, block_path, 0, MD_MAP_PROGRESS | MD_MAP_KEEP_TABS), 0);
    EXPECT_EQ(all_lines(&kept), (lines{"a\tb", "plain"}));
    EXPECT_EQ(kept.is_tabbed(), 1);
  }
}

// A file of very short lines: the line index costs a few bytes a line
// (once eight), on both paths, and the lines read back as written, also
// after an edit has turned the index into its full form.
TEST_F(MappedDataOpenTest, AFileOfShortLinesKeepsASmallIndex) {
  lines expected;
  std::string text;
  for (int i = 0; i < 300000; ++i) {
    const int pick = i % 97;
    // A line ended by CR alone, and the line after it, are never empty: LF
    // CR and CR LF would be one break.
    std::string line = pick == 5                  ? std::string(6000, 'x')
                       : pick == 7                ? "t\tb"
                       : pick == 13 || pick == 14 ? "cr"
                                                  : std::string(size_t(i % 3), char('a' + i % 26));
    expected.push_back(line);
    text += line;
    text += pick == 11 ? "\r\n" : pick == 13 ? "\r" : "\n";
  }
  expected.push_back("");  // after the last break
  const std::string file = write_file(text);
  // The index of a million lines of up to two characters: about three
  // bytes a line (the file itself takes about two; words took eight).
  std::string short_lines;
  for (int i = 0; i < 1000000; ++i) short_lines += std::string(size_t(i % 3), 'z') + (i % 5 ? "\n" : "\r\n");
  const std::string short_file = write_file(short_lines, "short.txt");
  for (const bool block_path : {true, false}) {
    SCOPED_TRACE(block_path);
    {
      mapped_data md;
      ASSERT_EQ(open(&md, short_file, block_path, 0, MD_MAP_KEEP_TABS), 0);
      ASSERT_EQ(md.line_count, 1000001);
      const double per_line = double(md.line_table_bytes()) / md.line_count;
      EXPECT_LT(per_line, 4.0);
      std::printf("line index: %.2f bytes a line (%s)\n", per_line, block_path ? "blocks" : "memory image");
    }
    mapped_data md;
    ASSERT_EQ(open(&md, file, block_path, 0, MD_MAP_KEEP_TABS), 0);
    ASSERT_EQ(md.line_count, int(expected.size()));
    EXPECT_EQ(all_lines(&md), expected);
    ASSERT_EQ(md.insert_lines(1, 1), 0);
    lines edited = expected;
    edited.insert(edited.begin() + 1, "");
    EXPECT_EQ(all_lines(&md), edited);
  }
}

TEST_F(MappedDataOpenTest, OpenFailuresLeaveAClosedDocument) {
  mapped_data md;
  md.state |= MD_MAP_SILENT;
  EXPECT_EQ(md.map_file((folder / "absent.txt").c_str(), MD_MAP_SILENT), ERROR_FILE | 0x400000 | 2);
  EXPECT_EQ(md.line_count, 0);
  // A UTF-16 file of only its mark is one empty line.
  ASSERT_EQ(open(&md, write_file("\xFF\xFE"), true), 0);
  EXPECT_EQ(all_lines(&md), (lines{""}));
  // Set-up only: files open, no lines.
  ASSERT_EQ(open(&md, write_file("x\ny"), true, 0, MD_MAP_SET_UP_ONLY), 0);
  EXPECT_EQ(md.line_count, 0);
}

TEST(MappedDataObject, EmptinessAndRanges) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  EXPECT_EQ(md.line_count, 0);
  EXPECT_EQ(md.is_empty(), 1);
  ASSERT_EQ(md.map_string("", nullptr, nullptr), 0);
  EXPECT_EQ(md.line_count, 1);
  EXPECT_EQ(md.is_empty(), 1);
  ASSERT_EQ(md.map_string("\n", nullptr, nullptr), 0);
  EXPECT_EQ(md.is_empty(), 0);
  EXPECT_EQ(md.is_line_range_ok(2, 0), 1);
  EXPECT_EQ(md.is_line_range_ok(2, 1), 0);
  EXPECT_EQ(md.is_line_range_ok(-1, 0), 0);
}

TEST(MappedDataObject, RegisteredWindows) {
  mapped_data md;
  md.state |= MD_MAP_SILENT;
  auto window = [](intptr_t n) { return reinterpret_cast<HWND>(n); };
  EXPECT_EQ(md.register_window(window(1)), 0);
  EXPECT_EQ(md.register_window(window(1)), ERROR_SOFT);
  for (int i = 2; i <= 48; ++i) EXPECT_EQ(md.register_window(window(i)), 0);
  EXPECT_EQ(md.register_window(window(49)), ERROR_CONDITION);
  EXPECT_EQ(md.remove_window(window(1)), 0);
  EXPECT_EQ(md.remove_window(window(1)), ERROR_CONDITION);
  EXPECT_EQ(md.register_window(window(49)), 0);
}

TEST(MappedDataObject, BackgroundTasksAndTheConditionalLock) {
  auto md = std::make_unique<mapped_data>();
  EXPECT_EQ(md->shut_down_background_tasks(), 0);
  // A task whose stop function asks its thread to end; the thread clears
  // the slot as it leaves.
  static std::atomic<bool> stop_asked{false};
  stop_asked = false;
  md->background_slots[0].stop = [](mapped_data*) { stop_asked = true; };
  std::thread worker([&md] {
    while (!stop_asked) md->background_wait(5);
    md->background_slots[0] = {};
  });
  EXPECT_EQ(md->shut_down_background_tasks(), 0);
  EXPECT_EQ(md->is_shutting_down(), 1);
  worker.join();

  const int count = md->change_counter;
  EXPECT_EQ(md->mutex_conditional_lock(count + 1, 0), ERROR_SOFT | 1);
  std::thread other([&md] { EXPECT_EQ(md->mutex_lock(1), 0); md->mutex_unlock(); });
  other.join();  // the refused conditional lock left the lock free
  EXPECT_EQ(md->mutex_conditional_lock(count, 0), 0);
  md->mutex_unlock();

  const mapped_data* address = md.get();
  EXPECT_EQ(mapped_data::is_valid_class(address), 1);
  EXPECT_EQ(mapped_data::is_valid_class(nullptr), 0);
  md.reset();
  EXPECT_EQ(mapped_data::is_valid_class(address), 0);
}

TEST(MappedDataObject, WorkingFilePlacesAreReusedBySize) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  ASSERT_EQ(md.insert_line(0, "abcd"), 0);
  ASSERT_EQ(md.insert_line(1, "zz"), 0);
  md_data_entry_s first{}, again{};
  ASSERT_EQ(md.get_entry(0, &first), 0);
  ASSERT_EQ(md.write_line(0, "wxyz", nullptr), 0);
  ASSERT_EQ(md.get_entry(0, &again), 0);
  EXPECT_EQ(again.text_location, first.text_location);  // same length: in place
  ASSERT_EQ(md.write_line(0, "ab", nullptr), 0);        // shorter: the old place is freed
  ASSERT_EQ(md.write_line(1, "four", nullptr), 0);      // and reused for the old length
  md_data_entry_s second{};
  ASSERT_EQ(md.get_entry(1, &second), 0);
  EXPECT_EQ(second.text_location, first.text_location);
  char text[8];
  ASSERT_EQ(md.read_line(0, text, nullptr), 0);
  EXPECT_STREQ(text, "ab");
  ASSERT_EQ(md.read_line(1, text, nullptr), 0);
  EXPECT_STREQ(text, "four");
}

}  // namespace

namespace {

// Every line read through runs of in-place texts, a line read_line gives
// where a run cannot start; the line count's empty line ends the walk.
struct run_walk {
  lines texts;
  int runs = 0, copies = 0, short_runs = 0;
};
run_walk walk_in_runs(mapped_data* md, int asked) {
  run_walk walk;
  std::vector<const char*> texts(static_cast<size_t>(asked));
  std::vector<int> lengths(static_cast<size_t>(asked));
  std::vector<char> copy(MD_MAX_LINE_LENGTH + 1);
  for (int line = 0; line <= md->line_count;) {
    const int n = md->read_lines_in_place(line, asked, texts.data(), lengths.data());
    EXPECT_GE(n, 0) << line;
    if (n < 0) break;
    if (n == 0) {
      int length = 0;
      EXPECT_EQ(md->read_line(line, copy.data(), &length), 0);
      walk.texts.emplace_back(copy.data(), static_cast<size_t>(length));
      ++walk.copies;
      ++line;
      continue;
    }
    for (int i = 0; i < n; ++i)
      walk.texts.emplace_back(texts[static_cast<size_t>(i)], static_cast<size_t>(lengths[static_cast<size_t>(i)]));
    ++walk.runs;
    if (n < asked && line + n <= md->line_count) ++walk.short_runs;
    line += n;
  }
  return walk;
}

TEST_F(MappedDataOpenTest, RunsOfLinesInPlaceOnBothPaths) {
  // Three megabytes of lines of varied lengths, more than the window of the
  // source that the block path reads lines through.
  std::string bytes;
  lines expected;
  for (int i = 0; bytes.size() < 3u << 20; ++i) {
    std::string line(static_cast<size_t>(i * 37 % 300), static_cast<char>('a' + i % 26));
    expected.push_back(line);
    bytes += line + (i % 3 == 0 ? "\r\n" : "\n");
  }
  // The empty line after the last line end, and the line count's.
  expected.push_back("");
  expected.push_back("");
  const std::string file = write_file(bytes);
  for (const bool block_path : {false, true}) {
    SCOPED_TRACE(block_path ? "block path" : "memory image");
    mapped_data md;
    ASSERT_EQ(open(&md, file, block_path), 0);
    const run_walk walk = walk_in_runs(&md, 500);
    EXPECT_EQ(walk.texts, expected);
    EXPECT_EQ(walk.copies, 0);
    // The window's end ends a run on the block path only.
    if (block_path)
      EXPECT_GE(walk.short_runs, 2);
    else
      EXPECT_EQ(walk.short_runs, 0);
    // A read elsewhere moved the window: a run from there still gives the
    // right texts.
    std::vector<char> text(MD_MAX_LINE_LENGTH + 1);
    int length = 0;
    ASSERT_EQ(md.read_line(md.line_count - 2, text.data(), &length), 0);
    const char* texts[4];
    int lengths[4];
    ASSERT_EQ(md.read_lines_in_place(1, 4, texts, lengths), 4);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(std::string(texts[i], static_cast<size_t>(lengths[i])), expected[static_cast<size_t>(i + 1)]);
  }
}

TEST_F(MappedDataOpenTest, RunsOfLinesInPlaceEndBeforeAWideLine) {
  mapped_data md;
  for (const char* line : {"one", "", "three"}) ASSERT_GE(md.insert_line(md.line_count, line), 0);
  ASSERT_GE(md.insert_line(2, u"wide \u4e2d"), 0);
  const char* texts[8];
  int lengths[8];
  ASSERT_EQ(md.read_lines_in_place(0, 8, texts, lengths), 2);
  EXPECT_EQ(std::string(texts[0], static_cast<size_t>(lengths[0])), "one");
  EXPECT_EQ(lengths[1], 0);
  EXPECT_EQ(md.read_lines_in_place(2, 8, texts, lengths), 0);
  ASSERT_EQ(md.read_lines_in_place(3, 8, texts, lengths), 2) << "the line count ends the run as an empty line";
  EXPECT_EQ(std::string(texts[0], static_cast<size_t>(lengths[0])), "three");
  EXPECT_EQ(lengths[1], 0);
  EXPECT_EQ(md.read_lines_in_place(3, 1, texts, lengths), 1);
  EXPECT_EQ(md.read_lines_in_place(md.line_count + 1, 8, texts, lengths), ERROR_PARAMETER | 1);
  EXPECT_EQ(md.read_lines_in_place(-1, 8, texts, lengths), ERROR_PARAMETER | 1);
  EXPECT_EQ(md.read_lines_in_place(0, 8, nullptr, lengths), ERROR_PARAMETER);
}

// Runs of lines asked whether they carry marks: the flags allowed, any
// other flag (a wide line's), attributes, and ranges leaving the document.
TEST_F(MappedDataOpenTest, LinesWithoutMarksAreToldApart) {
  mapped_data md;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(md.map_string("one\ntwo\nthree\nfour", &flags, nullptr), 0);
  ASSERT_GE(md.write_line(1, "TWO", nullptr), 0);
  ASSERT_GE(md.insert_line(4, u"wide \u4e2d"), 0);
  const uint32_t marks[] = {0x00050001u, 0x00050001u, 0};
  ASSERT_EQ(md.write_attribute(3, marks, 2), 0);
  uint16_t plain = 0, changed = 0;
  ASSERT_EQ(md.get_line_flags(0, &plain), 0);
  ASSERT_EQ(md.get_line_flags(1, &changed), 0);
  ASSERT_EQ(plain, 0);
  ASSERT_EQ(changed, MD_LINE_CHANGED);
  ASSERT_EQ(md.line_count, 5);
  struct range_case {
    int first, count;
    uint16_t allowed;
    int expected;
  } cases[] = {
      {0, 1, 0, 1},              {0, 0, 0, 1},        {0, 2, 0, 0},  {0, 3, changed, 1},
      {2, 2, changed, 0},        {4, 1, changed, 0},  {0, 6, 0xFFFF, 0}, {-1, 1, 0, 0},
      {md.line_count, 1, 0, 0},  {md.line_count, 0, 0, 1},
  };
  for (const range_case& c : cases)
    EXPECT_EQ(md.lines_without_marks(c.first, c.count, c.allowed), c.expected) << c.first << "+" << c.count;
}

}  // namespace
