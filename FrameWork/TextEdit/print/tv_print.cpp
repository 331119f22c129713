// The print job object of text documents: its life, its fonts, the EDGAR tag
// tests and blanking, the used-character map and the class-wide options of
// the section "Text Print" (kept with the module's settings).
#include "FrameWork/TextEdit/print/tv_print.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_print_options.h"
#include "Platform/win/gdi.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// The page entry's words inside the engine's page record.
constexpr int TVP_FIRST_LINE = 0, TVP_LAST_LINE = 1, TVP_FIRST_COLUMN = 2, TVP_END_COLUMN = 3;
// The digest takes 16 bytes, which is words 0 to 3, so the state has to start at word 4.
constexpr int TVP_DIGEST = 0, TVP_STATE = 4;  // in module_words_1

// The tags whose text is blanked out when printing.
const char* const blanked_tags[] = {"CAPTION", "S", "C", "FN", "PAGE", "R", "/R", "TABLE", "/TABLE"};
// The most characters allowed between the brackets; a longer tag is treated as plain text.
constexpr int TAG_TEXT_LIMIT = 16;

char16_t tvp_upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The text between '<' at `open` and the next '>' within the limit; the
// position of '>' or -1.
int tvp_tag_end(const char16_t* line, int length, int open) {
  // With '<' at 0 and 16 characters between, '>' is at 17, the last position tried. A second '<'
  // on the way means the first one opened no tag.
  for (int k = open + 1; k < length && k <= open + TAG_TEXT_LIMIT + 1; ++k) {
    if (line[k] == u'>') return k;
    if (line[k] == u'<') return -1;
  }
  return -1;
}

bool tvp_same_text(const char16_t* text, int length, const char* name) {
  int i = 0;
  for (; i < length && name[i] != 0; ++i)
    if (tvp_upper(static_cast<char16_t>(text[i] & 0xFF)) != tvp_upper(static_cast<char16_t>(name[i]))) return false;
  // Both have to end together: "TAB" against "TABLE" leaves the loop with the text used up but the
  // name not.
  return i == length && name[i] == 0;
}

// 'F' and one or two digits: the footnote tags.
bool tvp_footnote_tag(const char16_t* text, int length) {
  // The length is tested first, so text[0] is not read from an empty tag. F1 and F12 pass, F and
  // F123 do not.
  if (length < 2 || length > 3 || tvp_upper(text[0]) != u'F') return false;
  for (int i = 1; i < length; ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return true;
}

// A font of the face and size (a property value), measured on the screen.
int tvp_make_font(const char* face, int32_t size, HFONT* font, int32_t* line_height, int32_t* average,
                  const char* where, int font_step, int metrics_step) {
  // A font that already exists is kept and merely measured again, so repeated calls do not leak
  // one.
  if (*font == nullptr) {
    int twips = 0;
    sgml_element::pv_to_twips(static_cast<uint32_t>(size), &twips);
    LOGFONTA logical{};
    // A negative height asks for the height of the characters themselves, without the internal
    // leading.
    logical.lfHeight = -twips;
    logical.lfWeight = 400;
    std::snprintf(logical.lfFaceName, sizeof logical.lfFaceName, "%s", face);
    *font = CreateFontIndirectA(&logical);
    if (*font == nullptr) {
      // The low 16 bits of the system's error are combined with ERROR_WINDOWS_API, so the caller's
      // one result holds both.
      const int error = static_cast<int>(win_error::get_last() & 0xFFFF);
      mb::internal(where, font_step, error);
      return ERROR_WINDOWS_API | error;
    }
  }
  HDC screen = GetDC(nullptr);
  TEXTMETRICA metrics{};
  bool measured = false;
  if (screen != nullptr) {
    // The former font goes back before the screen's context is released, so ours is not left
    // selected in it.
    HGDIOBJ before = SelectObject(screen, *font);
    measured = GetTextMetricsA(screen, &metrics) != 0;
    SelectObject(screen, before);
    ReleaseDC(nullptr, screen);
  }
  // If measuring fails, the font stays with the job, whose destructor deletes it, and the caller's
  // height and width are not written. On success the width is at least 1.
  if (!measured) {
    const int error = static_cast<int>(win_error::get_last() & 0xFFFF);
    mb::internal(where, metrics_step, error);
    return ERROR_WINDOWS_API | error;
  }
  *line_height = metrics.tmHeight + metrics.tmExternalLeading;
  *average = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 1;
  return 0;
}

tv_print_option_s* tvp_records() { return tv_option_sets::settings().print_options; }

}  // namespace

int tv_page_entry::first_line(const print_page_s& page) { return static_cast<int>(page.module_words_0[TVP_FIRST_LINE]); }
int tv_page_entry::last_line(const print_page_s& page) { return static_cast<int>(page.module_words_0[TVP_LAST_LINE]); }
int tv_page_entry::first_column(const print_page_s& page) {
  return static_cast<int>(page.module_words_0[TVP_FIRST_COLUMN]);
}
int tv_page_entry::end_column(const print_page_s& page) { return static_cast<int>(page.module_words_0[TVP_END_COLUMN]); }
// Points into the page entry itself, so it is good for as long as the entry is.
const uint8_t* tv_page_entry::digest(const print_page_s& page) {
  return reinterpret_cast<const uint8_t*>(&page.module_words_1[TVP_DIGEST]);
}
uint32_t tv_page_entry::state(const print_page_s& page) { return page.module_words_1[TVP_STATE]; }

// Writes the span alone; the digest and the state have setters of their own and keep their values.
void tv_page_entry::set(print_page_s* page, int first_line, int last_line, int first_column, int end_column) {
  page->module_words_0[TVP_FIRST_LINE] = static_cast<uint32_t>(first_line);
  page->module_words_0[TVP_LAST_LINE] = static_cast<uint32_t>(last_line);
  page->module_words_0[TVP_FIRST_COLUMN] = static_cast<uint32_t>(first_column);
  page->module_words_0[TVP_END_COLUMN] = static_cast<uint32_t>(end_column);
}
void tv_page_entry::set_digest(print_page_s* page, const uint8_t* digest) {
  std::memcpy(&page->module_words_1[TVP_DIGEST], digest, 16);
}
void tv_page_entry::set_state(print_page_s* page, uint32_t state) { page->module_words_1[TVP_STATE] = state; }

tv_print::tv_print() = default;

// The job owns its two fonts, the access object and the page list, but not the document, the
// device context or the character map, which it merely points to.
tv_print::~tv_print() {
  if (text_font != nullptr) DeleteObject(text_font);
  if (table_font != nullptr) DeleteObject(table_font);
  delete access;
  page_list::release(&pages);
  size = 0;
}

// The entries stay with the job's list and are released with it, so callers must not free them or
// use them after the job.
print_page_s* tv_print::page_table(int* count) { return page_list::pages(&pages, count); }

// A null request changes nothing. The context and the character map are taken over as pointers, so
// they have to outlive their use by the job.
int tv_print::take_request(const print_render_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  dc = request->dc;
  caret_line = request->caret_line;
  left = request->left_inset;
  top = request->top_inset;
  width = request->content_width;
  height = request->content_height;
  ucm = request->unicode_use;
  return 0;
}

int tv_print::text_create_fonts() {
  // The table font is made last, so its presence means that both are ready. With EDGAR tags off it
  // stays null, and a further call measures the text font again without making a new one.
  if (table_font != nullptr) return 0;
  const tv_print_option_s& text = tvp_records()[tv_print_options::TEXT_PAGES];
  int result = tvp_make_font(text.font_name, text.font_size, &text_font, &text_height, &text_width,
                             "tv_print::text_create_fonts", 1, 3);
  if (result < 0 || !tv_print_options::edgar_tags(text)) return result;
  // The same face as the text, in the size set for tables.
  return tvp_make_font(text.font_name, tv_print_options::table_font_size(text), &table_font, &table_height,
                       &table_width, "tv_print::text_create_fonts", 2, 4);
}

// Uses the same text_font, text_height and text_width as the text pages do, so whichever of the
// two makes the font first decides it for that job.
int tv_print::code_create_fonts() {
  const tv_print_option_s& code = tvp_records()[tv_print_options::CODE_PAGES];
  return tvp_make_font(code.font_name, code.font_size, &text_font, &text_height, &text_width,
                       "tv_print::code_create_fonts", 1, 2);
}

// Works in place and keeps the length. Each tag is overwritten from '<' to '>' inclusive, so
// "a<fn>b" becomes "a", four blanks and "b".
int tv_print::text_remove_tags(char16_t* line, int length) {
  for (int open = 0; open < length; ++open) {
    if (line[open] != u'<') continue;
    const int close = tvp_tag_end(line, length, open);
    // An unclosed '<' is passed over by itself, so a proper tag that starts right after it is
    // still found.
    if (close < 0) continue;
    const char16_t* inner = line + open + 1;
    const int inner_length = close - open - 1;
    bool blank = tvp_footnote_tag(inner, inner_length);
    for (const char* tag : blanked_tags) blank = blank || tvp_same_text(inner, inner_length, tag);
    if (!blank) continue;
    for (int k = open; k <= close; ++k) line[k] = u' ';
    // The loop's own increment then goes on just behind the '>'.
    open = close;
  }
  return ERROR_EOD;
}

// Finds the first tag of that name. The two positions are optional and are written only on a
// match, so after ERROR_EOD they hold whatever the caller put there.
int tv_print::text_tag_test(const char16_t* line, int length, const char* name, int* open, int* close) {
  if (line == nullptr || name == nullptr) return ERROR_EOD;
  for (int at = 0; at < length; ++at) {
    if (line[at] != u'<') continue;
    const int end = tvp_tag_end(line, length, at);
    if (end < 0) continue;
    if (tvp_same_text(line + at + 1, end - at - 1, name)) {
      if (open != nullptr) *open = at;
      if (close != nullptr) *close = end;
      return 0;
    }
  }
  return ERROR_EOD;
}

// The map is indexed by the code unit, so it needs 65536 entries. It notes use and not frequency:
// a character met five times still leaves 1. Without a map this does nothing and succeeds.
int tv_print::append_to_ucm(const char16_t* text, int length) {
  if (ucm == nullptr || text == nullptr) return 0;
  for (int i = 0; i < length; ++i) ucm[text[i]] = 1;
  return 0;
}

// Resets both the text and the code record in the settings that all jobs share. Jobs that have
// made their fonts keep them.
int tv_print::set_option_defaults() {
  tv_print_options::set_defaults(tv_option_sets::settings().print_options);
  return 0;
}

// Reads into the live records. A null text or one without the "Text Print" section gives a
// negative result and leaves the options as they were.
int tv_print::set_option_parameters(const char* text) {
  return tv_print_options::set_option_parameters(text, tv_option_sets::settings().print_options);
}

// Writes both records to the pool as text that set_option_parameters can read back.
int tv_print::get_option_parameters(xStringPool* pool) {
  return tv_print_options::get_option_parameters(pool, tv_option_sets::settings().print_options);
}
