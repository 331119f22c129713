// A file that no window holds is searched in its bytes; the matches, their
// places and their log lines must be the ones the find engine gives over the
// file's document, whatever the file holds (line ends of every kind, tabs,
// NULs, form feeds, byte-order marks, long lines).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Tools/files/find_in_files.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

struct fif_found {
  int sx, sy, ex, ey;
  std::string text;
  bool operator==(const fif_found& o) const {
    return sx == o.sx && sy == o.sy && ex == o.ex && ey == o.ey && text == o.text;
  }
};

std::ostream& operator<<(std::ostream& out, const fif_found& f) {
  return out << "(" << f.sy << ":" << f.sx << "-" << f.ey << ":" << f.ex << ") " << f.text;
}

// The find engine over the mapped document: each match's place and the
// log line made from the document's own line.
std::vector<fif_found> engine_matches(const std::string& path, const char* text, bool match_case, bool whole) {
  std::vector<fif_found> found;
  mapped_data document;
  if (document.map_file(path.c_str(), MD_MAP_SILENT) < 0) return found;
  text_tools tools;
  tools.document = &document;
  tools.flags = TT_SILENT;
  text_find_s find{};
  find.text = text;
  find.whole_word = whole;
  find.match_case = match_case;
  find.flags = TF_NO_WRAP;
  std::vector<char> line(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 1);
  int result = tools.find_string_loop(&find, 0, 0);
  while (result == 0) {
    int length = 0;
    document.read_line(find.found.start_y, line.data(), &length);
    const int end = find.found.end_y == find.found.start_y ? find.found.end_x : -1;
    found.push_back({find.found.start_x, find.found.start_y, find.found.end_x, find.found.end_y,
                     fif_match_line(std::string_view(line.data(), static_cast<size_t>(length)), find.found.start_x,
                                    end, FIF_TEXT_LINE_CUT)});
    result = tools.find_string_loop(&find, -1, -1);
  }
  return found;
}

std::vector<fif_found> searched(const std::string& path, const char* text, bool match_case, bool whole, int* count) {
  class log target;
  fif_control_s request{};
  request.text = text;
  request.match_case = match_case;
  request.whole_words = whole;
  *count = find_in_file_text(path.c_str(), &request, &target);
  std::vector<fif_found> found;
  for (int i = 0; i < target.get_message_count(0); ++i) {
    log_entry_s entry{};
    if (target.get_message_entry(i, &entry) < 0) continue;
    const char* message = target.get_message_pointer(i);
    std::string line = message ? message : "";
    const size_t at = line.find("<font color='gray'>");
    found.push_back({entry.sx, entry.sy, entry.ex, entry.ey,
                     at == std::string::npos ? line : line.substr(at + std::strlen("<font color='gray'>"))});
  }
  return found;
}

// Lines of every length from 0 to 200 with "net" in either case at a
// moving place, ended by LF, CR LF or a lone CR in turn (or LF alone).
std::string stepped_text(bool all_ends = true) {
  static const char* const ends[] = {"\n", "\n", "\r\n", "\n", "\r"};
  static const char* const words[] = {"net", "NET", "Net", "nEt"};
  std::string text;
  for (int length = 0; length <= 200; ++length) {
    std::string line(static_cast<size_t>(length), 'x');
    if (length >= 3) line.replace(static_cast<size_t>((length * 7) % (length - 2)), 3, words[length % 4]);
    text += line + (all_ends ? ends[length % 5] : "\n");
  }
  return text;
}

TEST(FindInFileBytes, SameMatchesAsTheEngineOverTheDocument) {
  platform::ui_set_quiet(true);
  const fs::path base = fs::temp_directory_path() / ("fif_bytes_" + std::to_string(getpid()));
  fs::create_directories(base);
  const std::string long_line = std::string(static_cast<size_t>(MD_MAX_LINE_LENGTH) - 20, 'x') + " net net net\n";
  struct row {
    const char* name;
    std::string bytes;
    const char* text;
  };
  const std::vector<row> rows = {
      {"lf", "Net income\nnet INCOME net\n\nlast net", "net"},
      {"crlf", "a net\r\nnet b\r\n", "net"},
      {"lone_cr", "one\rnet\r\rnet two\n", "net"},
      {"lf_cr_pair", "net\n\rnet\n\n\rnet", "net"},
      {"mixed_ends", "net\r\n\r\nnet\n\r\n\r net\r\rnet\r\n", "net"},
      {"crlf_at_end", "a net\r\nnet\r\n\r\nnet\r", "net"},
      {"tabs", "\tnet\tnet\n a\tb a b\n", "a b"},
      {"tab_word", "x\tnet\ty net\n", "net"},
      {"nul", std::string("a\0b a~b\nnet\0net\n", 16), "a~b"},
      {"nul_plain", std::string("net\0net\n", 8), "net"},
      {"form_feed", "net\fnet\n\fnet", "net"},
      {"utf8_bom", "\xEF\xBB\xBFnet net\n", "net"},
      {"utf16_bom", std::string("\xFF\xFEn\0e\0t\0", 8), "net"},
      {"overlaps", "aaaa aaa\naa", "aa"},
      {"at_ends", "net", "net"},
      {"escapes", "<a & b> net\n", "&"},
      {"high_bytes", "caf\xE9 CAF\xC9 caf\xE9\n", "caf\xE9"},
      {"long_line", long_line + "net\n", "net"},
      // Tabs count for more towards the cut: this line is cut by the
      // document although its bytes alone would fit.
      {"tabbed_long_line",
       std::string(40, '\t') + std::string(static_cast<size_t>(MD_MAX_LINE_LENGTH) - 200, 'x') + " net net\nnet\n", "net"},
      {"spaces", "net  income\nnet income\n", "net income"},
      // Lines and matches placed on every side of the 16- and 8-byte steps
      // the bytes are read in, and a CR at a step's end with its LF after.
      {"steps", stepped_text(), "Net"},
      {"steps_lf", stepped_text(false), "Net"},
      {"lines_across_pieces", stepped_text(false) + std::string(9000, 'y') + " net\n" + stepped_text(false) + "\rnet", "net"},
      {"cr_at_step_end", std::string(15, 'a') + "\r\n\n\nnet\n" + std::string(15, 'b') + "\r\nnet\r\n\r\nnet", "net"},
      {"symbols_fold", "@x `X @X `x\n[net] {NET} [NET]\n", "@x"},
      {"symbols_ends", "@x `X @X `x\n[net] {NET} [NET]\n", "[net]"},
      // The file is read a piece at a time: lines counted across a piece's
      // end, a match and a CR LF split by it, a match whose next byte (for
      // whole words) is in the next piece, a matched line over three pieces.
      {"crlf_at_piece_end", std::string(FIF_READ_PIECE - 1, 'a') + "\r\nnet\r\n\r\nnet", "net"},
      {"lf_cr_at_piece_end", std::string(FIF_READ_PIECE - 1, 'a') + "\n\rnet\n", "net"},
      {"match_across_piece_end", std::string(FIF_READ_PIECE - 2, 'x') + " net net\nnet", "net"},
      {"word_end_at_piece_end", std::string(FIF_READ_PIECE - 4, 'x') + " netx net\n", "net"},
      {"lines_across_piece_ends", [] {
         std::string text;
         while (text.size() < 3 * FIF_READ_PIECE) text += stepped_text();
         return text;
       }(), "net"},
      {"line_over_three_pieces", std::string(2 * FIF_READ_PIECE + 100, 'y') + " net\nnet\n", "net"},
      // A match early in a line the document cuts: the line is not read on
      // to its end.
      {"match_early_in_cut_line", "net " + std::string(static_cast<size_t>(MD_MAX_LINE_LENGTH) + 100, 'x') + "\nnet\n",
       "net"},
      {"nul_after_last_match", "net\n" + std::string(FIF_READ_PIECE, 'z') + std::string("\0", 1), "net"},
      {"nul_before_match_in_later_piece", std::string("\0\n", 2) + std::string(FIF_READ_PIECE, 'z') + "\nnet", "net"},
  };
  const auto check_row = [&](const row& r) {
    const std::string path = (base / r.name).string();
    std::ofstream(path, std::ios::binary) << r.bytes;
    for (const bool match_case : {false, true})
      for (const bool whole : {false, true}) {
        SCOPED_TRACE(std::string(r.name) + (match_case ? " case" : "") + (whole ? " whole" : ""));
        const std::vector<fif_found> expected = engine_matches(path, r.text, match_case, whole);
        int count = 0;
        EXPECT_EQ(searched(path, r.text, match_case, whole, &count), expected);
        EXPECT_EQ(count, static_cast<int>(expected.size()));
      }
  };
  for (const row& r : rows) check_row(r);
  // Small pieces put every edge of the short files in reach: each byte at a
  // piece's end, CR and LF apart, the search text cut anywhere.
  for (const size_t piece : {size_t{1}, size_t{2}, size_t{5}, size_t{16}, size_t{17}, size_t{4099}}) {
    fif_set_read_piece(piece);
    for (const row& r : rows) {
      if (r.bytes.size() > (piece < 16 ? size_t{20000} : size_t{1} << 20)) continue;
      SCOPED_TRACE("pieces of " + std::to_string(piece));
      check_row(r);
    }
  }
  fif_set_read_piece(0);
  std::error_code ignored;
  fs::remove_all(base, ignored);
  platform::ui_set_quiet(false);
}

TEST(FindInFileBytes, MissingFileIsTheDocumentsError) {
  platform::ui_set_quiet(true);
  class log target;
  fif_control_s request{};
  request.text = "net";
  const int found = find_in_file_text("/nonexistent/fif/none.txt", &request, &target);
  EXPECT_LT(found, 0);
  EXPECT_EQ(target.get_message_count(0), 1);
  platform::ui_set_quiet(false);
}

}  // namespace
