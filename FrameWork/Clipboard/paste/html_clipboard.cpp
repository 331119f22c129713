// Finding the code to paste in a CF_HTML block.
#include "FrameWork/Clipboard/paste/html_clipboard.h"

#include <cstring>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

constexpr char OPEN_START[] = "<!-- Field: OpenElements -->\r\n";
constexpr char OPEN_END[] = "<!-- Field: /OpenElements -->\r\n";
constexpr char CLOSE_START[] = "<!-- Field: CloseElements -->\r\n";
constexpr char CLOSE_END[] = "<!-- Field: /CloseElements -->\r\n";

// An offset inside the block (its end included), else absent.
void keep_inside(int32_t* offset, size_t size) {
  if (*offset < 0 || static_cast<size_t>(*offset) > size) *offset = -1;
}

// An end before its start, or without one, is absent.
void keep_pair(int32_t start, int32_t* end) {
  if (*end >= 0 && (start < 0 || *end < start)) *end = -1;
}

// Where the HTML begins: the first line whose first character, after
// blanks, is '<' (the line that ends the header); npos when there is none.
size_t html_begins(const std::string& block) {
  for (size_t line = 0; line < block.size();) {
    const size_t first = block.find_first_not_of(" \t\r\n\f\b", line);
    if (first == std::string::npos || block[first] == 0) return std::string::npos;
    if (block[first] == '<') return block.rfind('\n', first) == std::string::npos ? 0 : block.rfind('\n', first) + 1;
    line = block.find_first_of("\r\n", first);
    if (line == std::string::npos) return std::string::npos;
  }
  return std::string::npos;
}

}  // namespace

namespace clip_html {

int load_block(clipboard_html* html) {
  if (html == nullptr) return ERROR_PARAMETER;
  html->paste_text = html->fragment_start = html->selection_start = nullptr;
  html->open_elements = html->close_elements = nullptr;
  if (html->block.empty()) return ERROR_SOFT;
  // 2.
  std::string& block = html->block;
  cb_html_header& header = html->header;
  if (const int result = clipboard::html_load_header(&header, block.data(), static_cast<int>(block.size()));
      result < 0)
    return result;
  const size_t size = block.size();
  // A header without HTML has nothing to paste; offsets into the header are
  // not the code.
  const size_t html_start = html_begins(block);
  if (html_start == std::string::npos) return ERROR_SYNTAX;
  for (int32_t* offset : {&header.start_fragment, &header.end_fragment, &header.start_selection,
                          &header.end_selection})
    if (*offset >= 0 && static_cast<size_t>(*offset) < html_start) *offset = -1;
  for (int32_t* offset : {&header.start_html, &header.end_html, &header.start_fragment, &header.end_fragment,
                          &header.start_selection, &header.end_selection})
    keep_inside(offset, size);
  keep_pair(header.start_fragment, &header.end_fragment);
  keep_pair(header.start_selection, &header.end_selection);
  // 3.
  char* text = block.data();
  if (header.start_fragment >= 0) html->fragment_start = text + header.start_fragment;
  if (header.start_selection >= 0) html->selection_start = text + header.start_selection;
  // 4.
  if (char* end = std::strstr(text, CLOSE_END)) {
    *end = 0;
    if (char* start = std::strstr(text, CLOSE_START)) {
      *start = 0;
      html->close_elements = start + sizeof CLOSE_START - 1;
    }
  }
  // 5.
  char* body = nullptr;
  if (char* end = std::strstr(text, OPEN_END)) {
    *end = 0;
    body = end + sizeof OPEN_END - 1;
    if (char* start = std::strstr(text, OPEN_START)) {
      *start = 0;
      html->open_elements = start + sizeof OPEN_START - 1;
    }
  }
  // 6.
  html->paste_text = body == nullptr                    ? html->selection_start
                     : html->selection_start == nullptr ? body
                     : body > html->selection_start     ? body
                                                        : html->selection_start;
  // 7.
  if (header.end_selection >= 0 && header.end_selection != header.start_selection) {
    html->paste_text = html->selection_start;
    text[header.end_selection] = 0;
  }
  // 8.
  if (header.start_fragment >= 0 && html->paste_text == nullptr) {
    html->paste_text = html->fragment_start;
    if (header.end_fragment >= 0) text[header.end_fragment] = 0;
  }
  return 0;
}

}  // namespace clip_html

int copy_paste::read_html_block(std::string* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  out->clear();
  if (!html_available()) return ERROR_SOFT;
  return read_data(format_ids_[CBF_HTML], 1, out);
}
