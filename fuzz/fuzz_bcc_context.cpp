// The context slot table of bg_color_code under random edit sequences on an
// EDGAR or C-like document: after every update the used slots lie in order
// of start line, none is left invalid, every start precedes its end and
// every line lies inside the document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/colour/bg_color_code.h"

namespace {

// The pieces edits are made of: the tags and delimiters the scanners know.
const char* const bcc_fuzz_pieces[] = {"<TABLE>", "</TABLE>", "<R>", "</R>", "/*", "*/", "\"", "'", "//",
                                       "x",       " ",        "<",   ">",   "\\", "<table", "*"};
// The same for markup.
const char* const bcc_fuzz_markup_pieces[] = {"<script>", "</script>", "<style>", "</style>", "<!--", "-->",
                                              "<?php",    "?>",        "/*",      "*/",       "\"", "x",
                                              " ",        "<",         ">",       "<p>"};

void check(const bg_color_code& colour, int lines) {
  int previous = -1;
  for (const bcc_slot_s& s : colour.slots) {
    if (s.flags == 0) continue;
    if (s.start_line < previous || s.start_line > s.end_line || (s.flags & BCC_INVALID) || s.start_line < 0 ||
        s.end_line >= lines + 1) {
      for (const std::string& line : colour.eda_dump_lines()) std::fprintf(stderr, "%s\n", line.c_str());
      std::fprintf(stderr, "lines %d\n", lines);
      std::abort();
    }
    previous = s.start_line;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  std::string text;
  size_t at = 1;
  // Bit 1 of the first byte: markup; else bit 0: C-like or EDGAR.
  const bool markup = (data[0] & 2) != 0;
  const char* const* pieces = markup ? bcc_fuzz_markup_pieces : bcc_fuzz_pieces;
  // The first half builds the document, the rest are edits.
  const size_t half = 1 + (size - 1) / 2;
  for (; at < half; ++at) {
    const uint8_t b = data[at];
    text += (b & 0xF0) == 0xF0 ? std::string("\r\n") : std::string(pieces[b & 0x0F]);
  }
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  document.file_type = markup ? FT_HTML : (data[0] & 1) ? FT_C : FT_ANSI;
  bg_color_code colour(&document);
  colour.edgar_features = 1;
  if (colour.create_eda() < 0) std::abort();
  check(colour, document.get_total_lines());
  // BCC_FUZZ_TRACE=1 dumps the table before every edit of a failing input.
  static const bool trace = std::getenv("BCC_FUZZ_TRACE") != nullptr;
  uint32_t serial = 0;
  while (at + 3 <= size) {
    const int lines = document.get_total_lines();
    const int first = lines > 0 ? data[at] % lines : 0;
    const int removed = lines > 0 ? std::min(data[at + 1] % 4, lines - first) : 0;
    const int added = data[at + 2] % 4;
    at += 3;
    const int before = lines;
    if (removed > 0) document.delete_lines(first, removed);
    for (int k = 0; k < added; ++k) {
      std::string line;
      for (int p = 0; p < 3 && at < size; ++p, ++at) line += pieces[data[at] & 0x0F];
      document.insert_line(first + k, line.c_str());
    }
    md_dirty_area_s area{2, ++serial, static_cast<uint32_t>(before),
                         static_cast<uint32_t>(document.get_total_lines()), first,
                         first + std::max(added - 1, 0)};
    if (trace) {
      std::fprintf(stderr, "edit at %d: -%d +%d\n", first, removed, added);
      for (const std::string& line : colour.eda_dump_lines()) std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (colour.eda_update_context(&area) < 0) std::abort();
    if (area.first_line > first || area.last_line < first) std::abort();
    check(colour, document.get_total_lines());
  }
  return 0;
}
