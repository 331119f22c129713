// The colouring rule, the colourers over small documents (the colour class
// of each character) and the worker over a live document.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/colour/bg_color_code.h"

namespace {

TEST(BccColouringRule, CheckSetAttrTable) {
  struct row {
    uint32_t word, value, expected;
  };
  const row rows[] = {
      {0x00000000, 0x40000000, 0x40000000},  // no colour on an empty word
      {0x00000123, 0x40000000, 0x00000123},  // a word of its own stays
      {0x40000000, 0x02000000, 0x02000000},  // a no-colour word takes the value
      {0x40000123, 0x02000000, 0x02000123},  // bit 30 cleared, colour set
      {0x0F800123, 0x02000000, 0x02000123},  // the old class and mark replaced
      {0x00000123, 0x02800000, 0x02800123},  // class and error mark
      {0xC0000123, 0x02000000, 0xC2000123},  // bit 31 keeps bit 30
      {0x00600000, 0x0F000000, 0x0F600000},  // revision bits 21-22 kept
      {0x00000000, 0xF07FFFFF, 0x00000000},  // only bits 23-27 of the value count
  };
  for (const row& r : rows) {
    uint32_t w = r.word;
    EXPECT_EQ(bg_color_code::check_set_attr(&w, r.value), 0);
    EXPECT_EQ(w, r.expected) << std::hex << r.word << " " << r.value;
  }
}

// One line's colours: the class of each character as a hex digit ('.' for
// none) and '!' where the error mark stands alone; '^' under a class digit
// in the marks string where a class carries the mark too.
struct coloured {
  std::vector<std::string> classes, marks;
};

class BccColour : public ::testing::Test {
 protected:
  // Colours lines first..last (-1: to the end) of the document.
  coloured colour(const std::vector<std::string>& lines, uint32_t file_type, int first = 0, int last = -1) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    uint64_t flags = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    document.file_type = file_type;
    painter.edgar_features = 1;
    EXPECT_EQ(painter.create_eda(), 0);
    EXPECT_EQ(painter.read_lines(first, last < 0 ? static_cast<int>(lines.size()) - 1 : last), 0);
    coloured out;
    std::string c, m;
    for (size_t i = 0; i <= painter.segment_text.size(); ++i) {
      if (i == painter.segment_text.size() || painter.segment_text[i] == '\r') {
        out.classes.push_back(c);
        out.marks.push_back(m);
        c.clear();
        m.clear();
        continue;
      }
      const uint32_t w = painter.segment_attributes[i];
      const int cls = (w >> 24) & 0xF;
      const bool error = (w & BCC_ATTR_ERROR) != 0;
      c += cls == 0 ? (error ? '!' : '.') : "0123456789ABCDEF"[cls];
      m += error ? '^' : ' ';
    }
    return out;
  }

  mapped_data document;
  bg_color_code painter{&document};
};

TEST_F(BccColour, EdgarLineWidthsAndTags) {
  const std::string l80(80, 'a'), l81(81, 'a'), l132(132, 'b'), l133(133, 'b');
  const coloured c = colour({l80, l81, "<TABLE>", l132, l133, "</TABLE>", "<PAGE", "<xyz", "a\x07z", "<R>r</R>"},
                            FT_ANSI);
  EXPECT_EQ(c.marks[0], std::string(80, ' '));
  EXPECT_EQ(c.marks[1], std::string(80, ' ') + "^");
  EXPECT_EQ(c.classes[2], "2222222");
  EXPECT_EQ(c.marks[3], std::string(132, ' '));
  EXPECT_EQ(c.marks[4], std::string(132, ' ') + "^");
  EXPECT_EQ(c.marks[6], "^^^^^") << "a cut tag that names an EDGAR tag";
  EXPECT_EQ(c.marks[7], "    ") << "text that names no tag";
  EXPECT_EQ(c.marks[8], " ^ ") << "the bell character";
  EXPECT_EQ(c.classes[9], "22212222") << "revised text between R and /R";
}

TEST_F(BccColour, PhpArrowNamesAndStrings) {
  const coloured c = colour({"<?php $a->name; $a->call(1); echo \"x\"; // note", "?>"}, FT_HTML);
  //                          <?php $a->name; $a->call(1); echo "x"; // note
  EXPECT_EQ(c.classes[0], "FFFFF.DD..DDDD..DD...........BBBB.CCC..EE.EEEE");
  EXPECT_EQ(c.classes[1], "FF");
}

TEST_F(BccColour, CodeKeywordsFunctionsAndNumbersNotLookedUp) {
  const char pool[] = "memcpy\0strlen\0";
  const int32_t index[] = {0, 7};
  painter.function_pool = pool;
  painter.function_index = index;
  painter.function_count = 2;
  const coloured c = colour({"#include x", "int n = strlen(s); 1abc /* a", " b */ memcpy"}, FT_C);
  EXPECT_EQ(c.classes[0], "FFFFFFFF..");
  // Tokens take the colours; the spaces between them keep none.
  EXPECT_EQ(c.classes[1], "BBB.....DDDDDD..........EE.E");
  EXPECT_EQ(c.classes[2], ".E.EE.DDDDDD");
}

TEST_F(BccColour, CodeSegmentStartingInsideABlockComment) {
  const coloured c = colour({"x /* one", "two", "three */ int"}, FT_C, 1, 2);
  EXPECT_EQ(c.classes[0], "EEE");
  EXPECT_EQ(c.classes[1], "EEEEE.EE.BBB");
}

TEST_F(BccColour, MarkupScriptSegmentHandsBackAfterItsClosingTag) {
  const coloured c = colour({"<html><body>", "<script>", "var a = 'x';", "if (a) {}</script><p>t</p>", "</body>"},
                            FT_HTML, 2, 3);
  EXPECT_EQ(c.classes[0], "BBB.....CCC.");
  EXPECT_EQ(c.classes[1], "BB.......222222222222.2222");
}

TEST_F(BccColour, MarkupPhpSegmentHandsBackAfterItsClosingDelimiter) {
  const coloured c = colour({"<p>", "<?php $a = 1;", "echo $a; ?><b>x</b>", "<p>"}, FT_HTML, 2, 3);
  EXPECT_EQ(c.classes[0], "BBBB.DD..FF222.2222");
  EXPECT_EQ(c.classes[1], "222");
}

TEST_F(BccColour, MarkupCommentContinuation) {
  const coloured c = colour({"<p>", "<!-- one", "two", "three --> <p>"}, FT_HTML, 2, 3);
  EXPECT_EQ(c.classes[0], "999");
  EXPECT_EQ(c.classes[1], "999999999.222");
}

TEST_F(BccColour, MarkupUnknownElementAndAttributeAfterTheEmptySlash) {
  const coloured c = colour({"<html><body><blorf>x</blorf><br / class=\"a\"><p id=\"b\">y</p>"}, FT_HTML);
  const std::string& cls = c.classes[0];
  const size_t blorf = std::string("<html><body>").size();
  EXPECT_EQ(cls.substr(blorf, 7), "!!!!!!!") << cls;
  const size_t br = cls.find('2', blorf + 16);
  ASSERT_NE(br, std::string::npos) << cls;
  // "<br / class="a">": the tag, the slash, then the attribute's name with
  // the error mark.
  const std::string line = "<html><body><blorf>x</blorf><br / class=\"a\"><p id=\"b\">y</p>";
  const size_t name = line.find("class");
  EXPECT_EQ(c.marks[0].substr(name, 5), "^^^^^") << cls;
  EXPECT_EQ(cls.substr(name, 6), "444444") << cls;
  const size_t id = line.find("id=");
  EXPECT_EQ(cls.substr(id, 7), "4445552") << cls;
  EXPECT_EQ(c.marks[0].substr(id, 7), "       ");
}

TEST_F(BccColour, TypeWithoutColourerHasItsBitsCleared) {
  std::string text = "int x;";
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
  document.file_type = FT_C_SHARP;
  const uint32_t old[6] = {0x0B000000, 0x0B800000, 0, 0x00000005, 0x40000000, 0xCF800000};
  ASSERT_EQ(document.write_attribute(0, old, 6), 0);
  ASSERT_EQ(painter.create_eda(), 0);
  ASSERT_EQ(painter.read_lines(0, 0), 0);
  const std::vector<uint32_t> expected = {0, 0, 0x40000000, 5, 0x40000000, 0xC0000000};
  EXPECT_EQ(painter.segment_attributes, expected);
}

// The worker's steps without the thread: a stale item's lines widen the
// recolouring of the same change; the write marks lines inside PHP and
// SCRIPT content for the views.
TEST_F(BccColour, SegmentTakesInThePendingItemOfTheSameChange) {
  std::vector<std::string> lines(30, "int a;");
  colour(lines, FT_C);
  struct row {
    uint32_t pending_change;
    int first, last;  // the segment
  };
  const row rows[] = {{7, 2, 21}, {6, 20, 21}};
  for (const row& r : rows) {
    painter.context_serial = 0;
    painter.pending = md_dirty_area_s{3, r.pending_change, 30, 30, 2, 4};
    md_dirty_area_s item{3, 7, 30, 30, 20, 21};
    ASSERT_EQ(painter.size_segment(&item), 0);
    EXPECT_EQ(painter.segment_first_line, r.first);
    EXPECT_EQ(painter.segment_last_line, r.last);
    EXPECT_EQ(item.first_line, r.first) << "the item holds the lines reported";
  }
}

TEST_F(BccColour, WriteMarksLinesInsidePhpAndScript) {
  colour({"<p>", "<?php echo 1;", "$a = 2;", "?>", "<script>", "var a;", "</script>", "<p>"}, FT_HTML);
  ASSERT_EQ(painter.write_segment(), 0);
  std::vector<int> flags;
  for (int line = 0; line < 8; ++line) {
    uint16_t f = 0;
    document.get_line_user_flags(line, &f);
    flags.push_back(f & 0xF);
  }
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 1, 0, 2, 2, 0}));
}

// A text write need not move the document's change count: before the
// worker writes, the segment's lines must still have the lengths they were
// read with, else the colours would land on other characters (and past the
// segment's words).
TEST_F(BccColour, SegmentFitsOnlyTheLinesItWasReadFrom) {
  struct row {
    const char* what;
    int line;            // the line rewritten, -1: none, -2: one deleted
    const char* text;
    bool fits;
  };
  const row rows[] = {
      {"nothing changed", -1, "", true},
      {"same length", 1, "int y;", true},
      {"a middle line longer", 1, "int yy = 2;", false},
      {"the first line shorter", 0, "int", false},
      {"a line deleted", -2, "", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    colour({"int a;", "int b;", "int c;"}, FT_C);
    if (r.line >= 0) {
      ASSERT_EQ(document.write_line(r.line, r.text, nullptr), 0);
    }
    if (r.line == -2) {
      ASSERT_EQ(document.delete_lines(2, 1), 0);
    }
    EXPECT_EQ(painter.segment_still_fits(), r.fits);
  }
}

// A segment that starts inside a tag spanning lines takes the whole tag.
TEST_F(BccColour, MarkupSegmentStartsAtTheTagAcrossItsFirstLine) {
  colour({"<p>", "<a href=\"x\"", "   title=\"y\">link</a>", "<p>"}, FT_HTML);
  md_dirty_area_s item{3, 99, 4, 4, 2, 2};
  ASSERT_EQ(painter.size_segment(&item), 0);
  EXPECT_EQ(painter.segment_first_line, 1);
  EXPECT_EQ(painter.segment_start, 0);
}

// ---- The worker ----

class BccWorker : public ::testing::Test {
 protected:
  void open(const std::vector<std::string>& lines, uint32_t file_type) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(text.c_str(), &flags, nullptr), 0);
    document.file_type = file_type;
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  }

  // Waits until the colour dirty list is empty and the worker idle.
  bool settle() {
    for (int k = 0; k < 400; ++k) {
      md_dirty_area_s item{};
      if (document.dirty_list_peek_next_item(BCC_DIRTY_LIST, &item) < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (document.dirty_list_peek_next_item(BCC_DIRTY_LIST, &item) < 0) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::vector<uint32_t> words(int line) {
    document.mutex_lock();
    std::vector<char> text(4096);
    std::vector<uint32_t> values(4096);
    int length = 0;
    document.read_line(line, text.data(), values.data(), &length);
    document.mutex_unlock();
    values.resize(static_cast<size_t>(length));
    return values;
  }

  // Replaces one line's text as an edit does: a segment write inside a
  // transaction, which lists the changed lines for the worker.
  void type(int line, const char* text) {
    md_change_s change{};
    ASSERT_EQ(document.transaction_open(nullptr, &change), 0);
    int length = 0;
    document.get_native_data_size(line, &length, nullptr);
    md_segment_s segment{};
    segment.region = edit_area_s{0, line, length, line};
    segment.text = const_cast<char*>(text);
    ASSERT_EQ(document.write_segment(&segment), 0);
    ASSERT_EQ(document.transaction_close(), 0);
  }

  void TearDown() override { bg_color_code::close(&document); }

  mapped_data document;
  edit_data_exchange exchange;
};

std::mutex bcc_seen_lock;
std::vector<std::pair<int, int>> bcc_seen_lines;
void bcc_record_lines(mapped_data*, int first, int last) {
  std::lock_guard<std::mutex> hold(bcc_seen_lock);
  bcc_seen_lines.emplace_back(first, last);
}

TEST_F(BccWorker, RunTwiceStartsOneWorkerAndColoursTheDocument) {
  open({"int a; /* c */", "while (a) {}"}, FT_C);
  ASSERT_EQ(bg_color_code::run(&exchange), 0);
  bg_color_code* first = bg_color_code::of(&document);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(bg_color_code::run(&exchange), 0);
  EXPECT_EQ(bg_color_code::of(&document), first);
  ASSERT_TRUE(settle());
  const std::vector<uint32_t> w = words(0);
  ASSERT_EQ(w.size(), 14u);
  EXPECT_EQ(w[0] & BCC_ATTR_COLOUR_BITS, 0x0B000000u);
  EXPECT_EQ(w[7] & BCC_ATTR_COLOUR_BITS, 0x0E000000u);
  EXPECT_EQ(bg_color_code::close(&document), 0);
  EXPECT_EQ(bg_color_code::of(&document), nullptr);
  EXPECT_EQ(document.background_slots[BCC_TASK_SLOT].stop, nullptr);
}

TEST_F(BccWorker, EditsSettleToTheColoursOfAFreshColouringAndViewsHearOfThem) {
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) lines.push_back(i % 7 == 3 ? "/* open" : i % 7 == 5 ? "close */ int x;" : "int y = 1;");
  open(lines, FT_C);
  {
    std::lock_guard<std::mutex> hold(bcc_seen_lock);
    bcc_seen_lines.clear();
  }
  ASSERT_EQ(bg_color_code::run(&exchange), 0);
  bg_color_code::of(&document)->invalidate_lines = bcc_record_lines;
  // Edits while the worker colours.
  type(3, "int z; // no comment now");
  type(12, "/* comment");
  type(40, "while (1) {} /*");
  type(41, "*/ return");
  ASSERT_TRUE(settle());
  std::vector<std::vector<uint32_t>> live;
  for (int i = 0; i < document.get_total_lines(); ++i) live.push_back(words(i));
  bg_color_code::close(&document);
  {
    std::lock_guard<std::mutex> hold(bcc_seen_lock);
    EXPECT_FALSE(bcc_seen_lines.empty());
  }
  // A fresh colouring of the final text.
  std::string text;
  for (int i = 0; i < document.get_total_lines(); ++i) {
    std::vector<char> buffer(4096);
    int length = 0;
    document.read_line(i, buffer.data(), &length);
    text += std::string(buffer.data(), static_cast<size_t>(length)) + (i + 1 < document.get_total_lines() ? "\r\n" : "");
  }
  mapped_data fresh;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(fresh.map_string(text.c_str(), &flags, nullptr), 0);
  fresh.file_type = FT_C;
  bg_color_code painter(&fresh);
  ASSERT_EQ(painter.create_eda(), 0);
  ASSERT_EQ(painter.read_lines(0, fresh.get_total_lines() - 1), 0);
  size_t at = 0;
  for (int i = 0; i < fresh.get_total_lines(); ++i) {
    for (size_t k = 0; k < live[static_cast<size_t>(i)].size(); ++k, ++at)
      ASSERT_EQ(live[static_cast<size_t>(i)][k] & BCC_ATTR_COLOUR_BITS,
                painter.segment_attributes[at] & BCC_ATTR_COLOUR_BITS)
          << "line " << i << " character " << k;
    ++at;  // the line end
  }
}

// Typing between the colouring of a segment and its write: the hook edits
// the line once, to a text of the same length, so only the edit count can
// tell that the colours are stale. Every later look at the line must find
// it without the comment colour of the discarded result.
std::atomic<int> bcc_coloured_calls{0};
std::atomic<bool> bcc_stale_written{false};
void bcc_type_during_write(bg_color_code* colour) {
  mapped_data* document = colour->document;
  if (bcc_coloured_calls++ == 0) {
    md_change_s change{};
    if (document->transaction_open(nullptr, &change) != 0) return;
    md_segment_s segment{};
    segment.region = edit_area_s{0, 0, 7, 0};
    segment.text = const_cast<char*>("int bb;");
    document->write_segment(&segment);
    document->transaction_close();
    return;
  }
  document->mutex_lock();
  char text[64] = "";
  uint32_t values[64] = {};
  int length = 0;
  document->read_line(0, text, values, &length);
  document->mutex_unlock();
  if (length > 0 && (values[0] & BCC_ATTR_COLOUR_BITS) == 0x0E000000u) bcc_stale_written = true;
}

TEST_F(BccWorker, TypingBetweenColouringAndWriteDiscardsTheStaleResult) {
  open({"int a;", "int c;"}, FT_C);
  ASSERT_EQ(bg_color_code::run(&exchange), 0);
  ASSERT_TRUE(settle());
  bcc_coloured_calls = 0;
  bcc_stale_written = false;
  bg_color_code::of(&document)->segment_coloured = bcc_type_during_write;
  type(0, "/* x */");
  ASSERT_TRUE(settle());
  bg_color_code::close(&document);
  EXPECT_GE(bcc_coloured_calls.load(), 2);
  EXPECT_FALSE(bcc_stale_written.load());
  // The line was coloured again as the text it now holds.
  const std::vector<uint32_t> w = words(0);
  ASSERT_EQ(w.size(), 7u);
  EXPECT_EQ(w[0] & BCC_ATTR_COLOUR_BITS, 0x0B000000u);
}

TEST_F(BccWorker, ItemsOfOtherKindsAreDroppedUncoloured) {
  open({"int a;", "int b;"}, FT_C);
  {
    std::lock_guard<std::mutex> hold(bcc_seen_lock);
    bcc_seen_lines.clear();
  }
  ASSERT_EQ(bg_color_code::run(&exchange), 0);
  bg_color_code::of(&document)->invalidate_lines = bcc_record_lines;
  ASSERT_TRUE(settle());
  // The words cleared behind the worker's back, then an item of kind 2.
  const uint32_t zero[6] = {};
  document.mutex_lock();
  document.write_attribute(1, zero, 6);
  document.mutex_unlock();
  size_t heard = 0;
  {
    std::lock_guard<std::mutex> hold(bcc_seen_lock);
    heard = bcc_seen_lines.size();
  }
  const md_dirty_area_s other{2, 0, 2, 2, 1, 1};
  document.dirty_list_add_region(&other);
  ASSERT_TRUE(settle());
  EXPECT_EQ(words(1)[0] & BCC_ATTR_COLOUR_BITS, 0u);
  std::lock_guard<std::mutex> hold(bcc_seen_lock);
  EXPECT_EQ(bcc_seen_lines.size(), heard);
}

TEST_F(BccWorker, CloseStopsABusyWorker) {
  std::vector<std::string> lines(3000, "int a; /* b */ while (c) { return d; }");
  open(lines, FT_C);
  ASSERT_EQ(bg_color_code::run(&exchange), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(bg_color_code::close(&document), 0);
  EXPECT_EQ(bg_color_code::of(&document), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  md_dirty_area_s item{};
  EXPECT_LT(document.dirty_list_peek_next_item(BCC_DIRTY_LIST, &item), 0) << "the colour list goes with the worker";
}

TEST_F(BccWorker, DocumentShutDownStopsTheWorker) {
  open({"int a;"}, FT_C);
  ASSERT_EQ(bg_color_code::run(&exchange), 0);
  EXPECT_EQ(document.shut_down_background_tasks(), 0);
  EXPECT_EQ(bg_color_code::of(&document), nullptr);
}

}  // namespace
