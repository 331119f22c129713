// The CSS tool's free-standing declaration over random text: the first
// bytes place the caret and choose the dialog's edit (none, a colour, every
// property removed); the rest is the document. Whatever the input, the
// declaration found lies between a "{" and a "}" around the caret with at
// most 4095 characters, and the write-back changes nothing outside that
// area and leaves braces at both ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_palette.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/text_find.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// Stands in for the dialog so that declaration_properties runs unattended. The edit value picks
// the answer, and 0 falls through to accept the element as it was read.
class scripted_palette : public css_palette {
 public:
  int edit = 0;
  int declaration_dialog(char*, html_element* element, uint32_t, int, const char*) override {
    // The result of set_string is passed on, so a colour that can't be stored comes back as the
    // dialog's own answer.
    if (edit == 1) return element->set_string("blue", &element->css_color, 0);
    if (edit == 2) {
      // The colour is unset by pointing it at the element's own default_marker, while the numeric
      // properties take HE_NOT_SET.
      element->css_color = element->default_marker;
      element->css_margin_top = HE_NOT_SET;
      element->css_font_weight = HE_NOT_SET;
    }
    if (edit == 3) return ERROR_CANCEL;
    return 0;
  }
};

std::vector<std::string> lines_of(mapped_data& document) {
  std::vector<std::string> out;
  // read_line is given no buffer size, so the room comes from the document's longest line plus 16.
  // It is worked out anew on each call because the write-back may lengthen a line.
  std::vector<char> line(static_cast<size_t>(document.max_line_length) + 16);
  for (int y = 0; y < document.get_total_lines(); ++y) {
    int length = 0;
    document.read_line(y, line.data(), &length);
    out.emplace_back(line.data(), static_cast<size_t>(length));
  }
  return out;
}

// The document's text as one string, lines joined by "\r", and the offset
// of a position in it.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r" : "") + lines[i];
  return out;
}
size_t offset_of(const std::vector<std::string>& lines, int column, int line) {
  size_t at = 0;
  for (int y = 0; y < line; ++y) at += lines[static_cast<size_t>(y)].size() + 1;
  return at + static_cast<size_t>(column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const bool quiet = [] {
    platform::ui_set_quiet(true);
    return true;
  }();
  (void)quiet;
  // The caret may fall past the end of its line or below the last line; both are inputs worth
  // trying.
  const int caret_x = data[0] % 96, caret_y = data[1] % 64;
  const int edit = data[2] % 4;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  // map_string gets a C string, which would end at an embedded NUL.
  if (text.find('\0') != std::string::npos) return 0;
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  if (document.map_string(text.c_str(), &flags, nullptr) != 0) return 0;
  edit_data_exchange exchange;
  if (exchange.setup_from_mapped_data(&document) != 0) return 0;
  exchange.select_mode = 0;
  exchange.edit_column = exchange.caret_column = caret_x;
  exchange.edit_line = exchange.caret_line = caret_y;
  const std::vector<std::string> before = lines_of(document);

  // The finder.
  std::vector<char> found(4096);
  edit_area_s area{};
  css_palette finder;
  const int result = finder.get_declaration(&exchange, found.data(), &area);
  require(result == 0 || result == ERROR_EOD || result == ERROR_OVERFLOW || IsSevere(result));
  // 4095 characters and the terminator exactly fill the buffer, which starts zeroed, so the length
  // is also defined when nothing was written.
  require(std::strlen(found.data()) <= 4095);
  if (result == 0) {
    const std::string whole = joined(before);
    const size_t start = offset_of(before, area.start_x, area.start_y);
    const size_t end = offset_of(before, area.end_x, area.end_y);
    require(start < end && end <= whole.size());
    require(whole[start] == '{' && whole[end - 1] == '}');
    // The area's end lies just past the "}", so the inner text is two shorter than the area. In
    // "p{a:b}" start is 1 and end is 6, leaving 3 characters, "a:b".
    require(whole.substr(start + 1, end - start - 2) == found.data());
    // A caret beyond the line's end counts as being at its end. It must stand after the "{" and no
    // later than just before the "}".
    const size_t caret = offset_of(before, std::min<int>(caret_x, static_cast<int>(before[caret_y].size())), caret_y);
    require(caret > start && caret < end);
  }
  if (caret_y >= document.get_total_lines()) return 0;

  // The write-back.
  scripted_palette tool;
  tool.edit = edit;
  const int written = tool.declaration_properties(&exchange);
  const std::vector<std::string> after = lines_of(document);
  // Both tools ran on the same exchange, and the lines were taken before either, so this also
  // catches a change made by the finder.
  if (result != 0 || written < 0) {
    require(after == before);
    return 0;
  }
  const std::string old_whole = joined(before), new_whole = joined(after);
  const size_t start = offset_of(before, area.start_x, area.start_y);
  const size_t end = offset_of(before, area.end_x, area.end_y);
  const size_t tail = old_whole.size() - end;
  // Checked first so that the subtractions of tail below can't wrap, and so that the two braces
  // are separate characters. For "p{a:b}q" start and tail are both 1, so the least result is 4
  // long, "p{}q".
  require(new_whole.size() >= start + tail + 2);
  require(new_whole.compare(0, start, old_whole, 0, start) == 0);
  require(new_whole.compare(new_whole.size() - tail, tail, old_whole, end, tail) == 0);
  require(new_whole[start] == '{' && new_whole[new_whole.size() - tail - 1] == '}');
  return 0;
}
