// Gathered segment writes against the same writes made one by one: the
// document's lines and line flags, the caret and the selection come out the
// same, and a stretch that could not be written again unchanged keeps the
// writes apart.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Format/tools/segment_batch.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"

namespace {

struct batch_write_s {
  edit_area_s region;
  const char* text;
};

// What one run leaves behind. All of it must match between the joined and the separate run except
// `writes`, which is held against the number each way of writing should make.
struct batch_result_s {
  std::string text;
  std::vector<uint16_t> user_flags;
  std::vector<uint16_t> line_flags;  // every flag, the document's change marks too
  int caret_column = 0, caret_line = 0;
  std::vector<edx_select_s> selection;
  int writes = 0;
};

struct batch_case_s {
  const char* name;
  const char* document;
  // Passed to the mapping as MD_MAP_KEEP_TABS; the two tab-only cases differ in nothing else.
  bool keep_tabs;
  // The order matters: a write moves only what follows it, so regions nearer the start keep their
  // coordinates while the later ones are replaced.
  std::vector<batch_write_s> writes;  // last to first
  int flagged_line;                   // a line given a user flag first, or -1
  int joined_writes;                  // segment writes made when joined
  // Has a default because it stands last, so cases that need no changed line leave it out.
  int changed_line = -1;              // a line written over with its own text first, or -1
};

// Runs one case on a document and exchange of its own, so nothing carries over between runs. The
// checks are EXPECT ones because a function returning a value cannot hold ASSERT, and so the lines
// that put joining back on are reached even after a failed check.
batch_result_s run_batch(const batch_case_s& c, bool joined, int caret_column, int caret_line) {
  mapped_data document;
  uint64_t flags = c.keep_tabs ? MD_MAP_KEEP_TABS : 0;
  EXPECT_EQ(document.map_string(c.document, &flags, nullptr), 0);
  edit_data_exchange exchange;
  EXPECT_EQ(exchange.setup_from_mapped_data(&document), 0);
  if (c.flagged_line >= 0) document.set_line_user_flags(c.flagged_line, 0x5);
  if (c.changed_line >= 0) {
    // The same text again: the line carries the document's change mark.
    std::vector<char> line(4096);
    int length = 0;
    EXPECT_GE(document.read_line(c.changed_line, line.data(), &length), 0);
    // The segment takes a pointer into this string, so it has to live until write_segment has
    // returned. The length comes from read_line, as the buffer is longer than the line.
    std::string same(line.data(), static_cast<size_t>(length));
    exchange.segment = md_segment_s{};
    // From column 0 to the line's length on the same line: the line break stays outside the
    // region, so the line count cannot change. This write goes past the batch and is not part of
    // `out.writes`.
    exchange.segment.region = {0, c.changed_line, length, c.changed_line};
    exchange.segment.text = same.data();
    EXPECT_GE(exchange.write_segment(), 0);
    uint16_t marks = 0;
    document.get_line_flags(c.changed_line, &marks);
    // Compared whole, not bit by bit: the line must carry the change mark and no other flag before
    // the batch starts.
    EXPECT_EQ(marks, MD_LINE_CHANGED) << c.name;
  }
  // A caret and selection entries before, between and after the writes.
  std::vector<edx_select_s> ranges = {{0, 1, 0, 2, 0}, {1, 0, 3, 1, 0}, {4, 0, 6, 2, 0}, {2, 1, 2, 1, 0}};
  // The exchange works on the vector's own storage, and the moved entries are read back from it
  // below. The vector must not grow while the exchange holds this pointer.
  exchange.selection = ranges.data();
  exchange.select_count = static_cast<int>(ranges.size());
  exchange.select_mode = 1;
  exchange.caret_column = caret_column;
  exchange.caret_line = caret_line;
  // A static switch, shared by every batch, so it is set before the batch is made and put back to
  // joining after the run for the tests that follow.
  segment_batch::set_joining(joined);
  batch_result_s out;
  {
    EXPECT_GE(exchange.transaction_open(0), 0);
    segment_batch batch(&exchange);
    for (const batch_write_s& w : c.writes) EXPECT_EQ(batch.write(w.region, w.text), 0) << c.name;
    // The flush comes before transaction_close, so writes still gathered are made inside the
    // transaction. The counter is read after it, when the last of them has been counted.
    EXPECT_EQ(batch.flush(), 0) << c.name;
    exchange.transaction_close();
    out.writes = batch.writes_made();
  }
  segment_batch::set_joining(true);
  out.text = document_text(document);
  // The line count is taken from the document after the writes, so a run that left more or fewer
  // lines also shows in the length of the flag lists.
  for (int y = 0; y < document.get_total_lines(); ++y) {
    uint16_t f = 0;
    document.get_line_user_flags(y, &f);
    out.user_flags.push_back(f);
    document.get_line_flags(y, &f);
    out.line_flags.push_back(f);
  }
  out.caret_column = exchange.caret_column;
  out.caret_line = exchange.caret_line;
  out.selection = ranges;
  // `ranges` is destroyed before `exchange`, being declared later, so the exchange lets go of the
  // pointer while it is still valid.
  exchange.selection = nullptr;
  exchange.select_count = 0;
  return out;
}

// Runs every case at every caret position twice, apart and joined. The separate run is the
// reference, so the cases state no expected text, only how many writes joining should leave.
TEST(SegmentBatch, JoinedWritesGiveWhatSeparateWritesGive) {
  const char* paragraphs = "<p>one</p>\n\n<p>two</p>\n  \n<p>three</p>\n\n<p>four</p>\n";
  const std::vector<batch_case_s> cases = {
      {"paragraphs with blank lines between",
       paragraphs,
       true,
       {{{0, 6, 0, 7}, "<p>\n  four\n</p>\n"},
        {{0, 4, 0, 5}, "<P>three</P>\n"},
        {{0, 2, 0, 3}, "<p>two\nlines</p>\n"},
        {{0, 0, 0, 1}, ""}},
       -1,
       1},
      {"writes inside lines and across them",
       "alpha beta gamma\ndelta epsilon\nzeta eta theta\n",
       true,
       {{{5, 2, 8, 2}, "ETA"}, {{6, 1, 5, 2}, "x\ny\nz "}, {{6, 0, 10, 0}, "B"}, {{0, 0, 1, 0}, "A\n"}},
       -1,
       1},
      {"adjacent writes with nothing between",
       paragraphs,
       true,
       {{{0, 4, 0, 6}, "<p>3</p>\n"}, {{0, 2, 0, 4}, "<p>2</p>\n\n"}},
       -1,
       1},
      {"the last write running to the end of the document",
       "<p>a</p>\n\n<p>b</p>",
       true,
       {{{0, 2, 8, 2}, "<p>\nb\n</p>"}, {{0, 0, 0, 1}, "<p>A</p>\n"}},
       -1,
       1},
      {"a tab-only line between, tabs not kept",
       "<p>one</p>\n\t\n<p>two</p>\n\n<p>three</p>\n",
       false,
       {{{0, 4, 0, 5}, "<p>3</p>\n"}, {{0, 2, 0, 3}, "<p>2</p>\n"}, {{0, 0, 0, 1}, "<p>1</p>\n"}},
       -1,
       2},
      {"a tab-only line between, tabs kept",
       "<p>one</p>\n\t\n<p>two</p>\n\n<p>three</p>\n",
       true,
       {{{0, 4, 0, 5}, "<p>3</p>\n"}, {{0, 2, 0, 3}, "<p>2</p>\n"}, {{0, 0, 0, 1}, "<p>1</p>\n"}},
       -1,
       2},
      {"a flagged line between",
       paragraphs,
       true,
       {{{0, 6, 0, 7}, "<p>4</p>\n"}, {{0, 4, 0, 5}, "<p>3</p>\n"}, {{0, 2, 0, 3}, "<p>2</p>\n"}},
       5,
       2},
      {"a line of other bytes between",
       "<p>one</p>\ncaf\xe9\n<p>two</p>\n\n<p>three</p>\n",
       true,
       {{{0, 4, 0, 5}, "<p>3</p>\n"}, {{0, 2, 0, 3}, "<p>2</p>\n"}, {{0, 0, 0, 1}, "<p>1</p>\n"}},
       -1,
       2},
      {"other bytes and a tab only inside the regions written over",
       "<p>caf\xe9</p>\n<p>t\two</p>\n",
       true,
       {{{3, 1, 7, 1}, "2"}, {{3, 0, 7, 0}, "x"}},
       -1,
       1},
      {"an untouched line wholly between two writes inside lines: a run",
       "<p>a</p>\nx\n<p>b</p>\n",
       true,
       {{{3, 2, 4, 2}, "B"}, {{3, 0, 4, 0}, "A"}},
       -1,
       1},
      {"writes inside lines joined, then a run past untouched, flagged and other-byte lines",
       "<p>a</p>\nx\n<p>b</p>\ncaf\xe9\n<p>c</p>\n<p>d</p>\n",
       true,
       {{{3, 5, 4, 5}, "D"}, {{3, 4, 4, 4}, "C"}, {{3, 2, 4, 2}, "B"}, {{0, 0, 8, 0}, "<p>A</p>"}},
       1,
       1},
      {"a run, then a write over lines",
       "<p>a</p>\n\n<p>b</p>\nx\n<p>c</p>\n",
       true,
       {{{3, 4, 4, 4}, "C"}, {{3, 2, 4, 2}, "B"}, {{0, 0, 0, 1}, "<p>A</p>\n"}},
       -1,
       2},
      {"a line between already marked changed",
       "<p>a</p>\nx\n<p>b</p>\n",
       true,
       {{{3, 2, 4, 2}, "B"}, {{3, 0, 4, 0}, "A"}},
       -1,
       1,
       1},
      {"a flagged line inside a region",
       paragraphs,
       true,
       {{{0, 4, 0, 5}, "<p>3</p>\n"}, {{0, 2, 0, 3}, "<p>\n2\n</p>\n"}, {{0, 0, 0, 1}, "<p>1</p>\n"}},
       2,
       2},
      {"new text with a tab and a carriage return",
       paragraphs,
       true,
       {{{0, 6, 0, 7}, "<p>4</p>\n"}, {{0, 4, 0, 5}, "<p>\t3</p>\r\n"}, {{0, 2, 0, 3}, "<p>2</p>\n"},
        {{0, 0, 0, 1}, "<p>1</p>\n"}},
       -1,
       3},
  };
  // Column, then line. The same positions serve all documents, so in the three-line ones some lie
  // below the last line; the two runs have to agree there as well.
  const int carets[][2] = {{0, 0}, {3, 1}, {1, 2}, {7, 2}, {1, 4}, {2, 5}, {0, 6}, {4, 7}};
  for (const batch_case_s& c : cases)
    for (const auto& caret : carets) {
      const batch_result_s apart = run_batch(c, false, caret[0], caret[1]);
      const batch_result_s joined = run_batch(c, true, caret[0], caret[1]);
      const std::string where = std::string(c.name) + ", caret " + std::to_string(caret[0]) + "," +
                                std::to_string(caret[1]);
      // Shows that joining was really off. Otherwise the reference would itself be a joined run
      // and the comparisons below would prove nothing.
      EXPECT_EQ(apart.writes, static_cast<int>(c.writes.size())) << where;
      // Equal text alone would also come from a batch that never joins, so the count is what shows
      // that joining took place, and only where it may.
      EXPECT_EQ(joined.writes, c.joined_writes) << where;
      EXPECT_EQ(joined.text, apart.text) << where;
      EXPECT_EQ(joined.user_flags, apart.user_flags) << where;
      EXPECT_EQ(joined.line_flags, apart.line_flags) << where;
      EXPECT_EQ(joined.caret_column, apart.caret_column) << where;
      EXPECT_EQ(joined.caret_line, apart.caret_line) << where;
      // Stops the test on a difference, since the loop below indexes both lists by the size of
      // one.
      ASSERT_EQ(joined.selection.size(), apart.selection.size()) << where;
      for (size_t i = 0; i < apart.selection.size(); ++i) {
        const edx_select_s& a = apart.selection[i];
        const edx_select_s& j = joined.selection[i];
        // Compares the four positions of an entry, not its remaining member. The message gives the
        // joined run's range first, then the expected one.
        EXPECT_TRUE(a.start_line == j.start_line && a.start_column == j.start_column && a.end_line == j.end_line &&
                    a.end_column == j.end_column)
            << where << " entry " << i << ": " << j.start_line << "," << j.start_column << "-" << j.end_line << ","
            << j.end_column << " for " << a.start_line << "," << a.start_column << "-" << a.end_line << ","
            << a.end_column;
      }
    }
}

TEST(SegmentBatch, UndoTakesTheJoinedWriteBackWhole) {
  const char* source = "<p>one</p>\n\n<p>two</p>\n\n<p>three</p>\n";
  mapped_data document;
  ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
  ASSERT_EQ(insert_text_lines(document, source), 0);
  edit_data_exchange exchange;
  ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  // Taken after the source was inserted: undo(1) has to stop at this text and not take the
  // insertion back too.
  const std::string before = document_text(document);
  ASSERT_GE(exchange.transaction_open(0), 0);
  segment_batch batch(&exchange);
  ASSERT_EQ(batch.write({0, 4, 0, 5}, "<p>\n3\n</p>\n"), 0);
  ASSERT_EQ(batch.write({0, 0, 0, 1}, "<p>\n1\n</p>\n"), 0);
  ASSERT_EQ(batch.flush(), 0);
  exchange.transaction_close();
  EXPECT_EQ(batch.writes_made(), 1);
  EXPECT_EQ(document_text(document), "<p>\n1\n</p>\n\n<p>two</p>\n\n<p>\n3\n</p>\n");
  ASSERT_GE(document.undo(1, nullptr), 0);
  EXPECT_EQ(document_text(document), before);
}

// Writes inside lines with untouched lines between go as one run: one undo
// step takes every write back, redo gives them again; a store failing
// part-way keeps exactly the writes made before it.
TEST(SegmentBatch, ARunIsUndoneAsOneAndKeepsTheWritesBeforeAFailure) {
  // Forty lines: the even ones are paragraphs numbered by their line, the odd ones a bare "x" that
  // no write touches. That gives 20 writes with an untouched line between neighbours.
  std::string source;
  for (int i = 0; i < 40; ++i) source += i % 2 == 0 ? "<p>" + std::to_string(i) + "</p>\n" : "x\n";
  // How many stores succeed before one fails: -1 for no failure, 0 for a failure at the very first
  // store.
  for (const int fail_after : {-1, 0, 1, 5}) {
    SCOPED_TRACE(fail_after);
    // Read from a text in memory: each write stores its line once.
    mapped_data document;
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(source.c_str(), &flags, nullptr), 0);
    edit_data_exchange exchange;
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    const std::string before = document_text(document);
    ASSERT_GE(exchange.transaction_open(0), 0);
    segment_batch batch(&exchange);
    for (int y = 38; y >= 0; y -= 2) ASSERT_EQ(batch.write({3, y, 3, y}, "<b>"), 0);
    // Set only once the writes are gathered, and reset right after the flush, so the failure falls
    // in the flush and not in the transaction's closing or the undo steps.
    document.store_failures_after = fail_after;
    const int flushed = batch.flush();
    document.store_failures_after = -1;
    exchange.transaction_close();
    // A run counts as one write even when it fails part-way, or at its first store.
    EXPECT_EQ(batch.writes_made(), 1);
    // The lines written: all of them, or the last `fail_after`.
    const int made = fail_after < 0 ? 20 : fail_after;
    EXPECT_EQ(flushed < 0, fail_after >= 0);
    std::string expected;
    for (int i = 0; i < 40; ++i) {
      const bool written = i % 2 == 0 && i >= 40 - 2 * made;
      expected += i % 2 == 0 ? (written ? "<p><b>" : "<p>") + std::to_string(i) + "</p>\n" : "x\n";
    }
    const std::string after = document_text(document);
    EXPECT_EQ(after, expected);
    // When the first store failed, the batch left nothing to undo.
    if (made == 0) continue;
    ASSERT_GE(document.undo(1, nullptr), 0);
    EXPECT_EQ(document_text(document), before);
    // Redo must bring back just the lines that were written, so after a failure it is compared
    // with the partial text, not with the full run.
    ASSERT_GE(document.redo(1, nullptr, nullptr), 0);
    EXPECT_EQ(document_text(document), after);
    ASSERT_GE(document.undo(1, nullptr), 0);
    EXPECT_EQ(document_text(document), before);
  }
}

TEST(SegmentBatch, OverlappingRegionsAreWrittenApart) {
  // A region reaching past the start of the one given before it cannot be
  // joined to it; both are still written, the later first.
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("abcdef\nghijkl\n", &flags, nullptr), 0);
  edit_data_exchange exchange;
  ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  segment_batch batch(&exchange);
  ASSERT_EQ(batch.write({2, 1, 4, 1}, "X"), 0);
  ASSERT_EQ(batch.write({1, 0, 3, 1}, "Y"), 0);
  ASSERT_EQ(batch.flush(), 0);
  EXPECT_EQ(batch.writes_made(), 2);
  EXPECT_EQ(document_text(document), "aYkl\n");
}

// The joined text is built in a room kept from one batch to the next; a
// batch made while another gathers uses a room of its own, and texts far
// larger than the room so far grow it.
TEST(SegmentBatch, BatchesInTurnAndOneInsideAnother) {
  const char* source = "<p>one</p>\n\n<p>two</p>\n\n<p>three</p>\n";
  const std::string large(200000, 'x');
  // Returns nothing, so ASSERT can be used in it; a failure there leaves only the lambda and the
  // test goes on.
  auto make = [&](mapped_data* document, edit_data_exchange* exchange) {
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document->map_string(source, &flags, nullptr), 0);
    ASSERT_EQ(exchange->setup_from_mapped_data(document), 0);
  };
  mapped_data outer_document, inner_document;
  edit_data_exchange outer_exchange, inner_exchange;
  make(&outer_document, &outer_exchange);
  make(&inner_document, &inner_exchange);
  {
    segment_batch outer(&outer_exchange);
    // Only gathered at this point. The text has to survive the whole life of the inner batch
    // before the outer one goes on.
    ASSERT_EQ(outer.write({0, 2, 0, 3}, "<p>2</p>\n"), 0);
    {
      segment_batch inner(&inner_exchange);
      // The text is a temporary that ends with this statement, long before the flush, so the batch
      // cannot merely point at it.
      ASSERT_EQ(inner.write({0, 2, 0, 3}, "<p>" + large + "</p>\n"), 0);
      ASSERT_EQ(inner.write({0, 0, 0, 1}, "<p>" + large + large + "</p>\n"), 0);
      ASSERT_EQ(inner.flush(), 0);
      EXPECT_EQ(inner.writes_made(), 1);
    }
    ASSERT_EQ(outer.write({0, 0, 0, 1}, "<p>1</p>\n"), 0);
    ASSERT_EQ(outer.flush(), 0);
    // One write shows that the outer batch still held its first text and joined the second to it
    // after the inner batch was gone.
    EXPECT_EQ(outer.writes_made(), 1);
  }
  EXPECT_EQ(document_text(outer_document), "<p>1</p>\n\n<p>2</p>\n\n<p>three</p>\n");
  EXPECT_EQ(document_text(inner_document), "<p>" + large + large + "</p>\n\n<p>" + large + "</p>\n\n<p>three</p>\n");
  // The next batch's shorter texts leave nothing of the longer ones.
  mapped_data again;
  edit_data_exchange again_exchange;
  make(&again, &again_exchange);
  {
    segment_batch batch(&again_exchange);
    ASSERT_EQ(batch.write({0, 2, 0, 3}, "<p>b</p>\n"), 0);
    ASSERT_EQ(batch.write({0, 0, 0, 1}, "<p>a</p>\n"), 0);
    ASSERT_EQ(batch.flush(), 0);
    EXPECT_EQ(batch.writes_made(), 1);
  }
  EXPECT_EQ(document_text(again), "<p>a</p>\n\n<p>b</p>\n\n<p>three</p>\n");
  // A text whose last line is longer than a line the document holds goes
  // on its own, with or without a line break before it.
  for (const char* before : {"", "<p>\n"}) {
    mapped_data longer;
    edit_data_exchange longer_exchange;
    make(&longer, &longer_exchange);
    segment_batch batch(&longer_exchange);
    ASSERT_EQ(batch.write({0, 2, 0, 3}, before + std::string(static_cast<size_t>(MD_MAX_LINE_LENGTH), 'y')), 0);
    ASSERT_EQ(batch.write({0, 0, 0, 1}, "<p>a</p>\n"), 0);
    ASSERT_EQ(batch.flush(), 0);
    EXPECT_EQ(batch.writes_made(), 2) << before;
  }
}

}  // namespace

// Room made ahead, too small, large, or after texts were gathered, gives
// the document the same text as a batch growing its room as texts come.
TEST(SegmentBatch, RoomMadeAheadKeepsWhatIsGathered) {
  const char* source = "<p>one</p>\n\n<p>two</p>\n\n<p>three</p>\n\n<p>four</p>\n";
  const std::string wide(70000, 'w');
  // Last to first again. The texts come to a little over 210,000 bytes, which the room sizes below
  // are chosen around.
  const std::vector<std::pair<edit_area_s, std::string>> writes = {
      {{0, 6, 0, 7}, "<p>" + wide + "</p>\n"}, {{0, 4, 0, 5}, "<p>3</p>\n"},
      {{0, 2, 0, 3}, "<p>" + wide + wide + "</p>\n"}, {{0, 0, 0, 1}, "<p>1</p>\n"}};
  // Makes the same writes each time and asks for `bytes` of room just before write number
  // `reserve_before`; -1 matches no write, so no room is asked for.
  auto run = [&](int reserve_before, size_t bytes) {
    mapped_data document;
    edit_data_exchange exchange;
    uint64_t flags = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(source, &flags, nullptr), 0);
    EXPECT_EQ(exchange.setup_from_mapped_data(&document), 0);
    segment_batch batch(&exchange);
    for (int i = 0; i < static_cast<int>(writes.size()); ++i) {
      if (i == reserve_before) batch.reserve(bytes);
      EXPECT_EQ(batch.write(writes[static_cast<size_t>(i)].first, writes[static_cast<size_t>(i)].second), 0);
    }
    EXPECT_EQ(batch.flush(), 0);
    // Asking for room in the middle must not send off what is gathered: all four texts still go as
    // one write.
    EXPECT_EQ(batch.writes_made(), 1);
    return document_text(document);
  };
  const std::string grown = run(-1, 0);
  // The reference is checked against the text spelled out here first, so the loop below compares
  // with a known result.
  EXPECT_EQ(grown, "<p>1</p>\n\n<p>" + wide + wide + "</p>\n\n<p>3</p>\n\n<p>" + wide + "</p>\n");
  // Before write 0 the room is empty; before 1 to 3 it already holds texts that must be kept. 0
  // and 10 bytes are too few, 300000 holds everything, and 4 << 20 is far more than needed.
  for (int before : {0, 1, 2, 3})
    for (size_t bytes : {size_t{0}, size_t{10}, size_t{300000}, size_t{4} << 20}) {
      SCOPED_TRACE(testing::Message() << "room for " << bytes << " before write " << before);
      EXPECT_EQ(run(before, bytes), grown);
    }
}
