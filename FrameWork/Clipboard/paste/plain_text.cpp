// Plain text between a document and the clipboard: a selection copied as
// text lines ending with CR LF (a column block padded to its right edge),
// and clipboard text pasted as running text or laid over the following
// lines at one display column.
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/clipboard.h"

namespace {

constexpr char PLACEHOLDER = 0x08;
constexpr uint32_t COPY_SEGMENT_FLAGS = 0x8B;  // CR LF line ends, own sized buffer

bool copy_reported = false;
bool paste_reported = false;
bool unicode_reported = false;

int report(bool* reported, const char* name, int step, int code) {
  if (!*reported) {
    *reported = true;
    mb::internal(name, step, -1);
  }
  return code;
}

int tab_width(const mapped_data* document) { return document->tab_size == 0 ? 8 : static_cast<int>(document->tab_size); }

int read_area(mapped_data* document, const edx_select_s& area, progress* progress_object, std::string* out) {
  md_segment_s segment{};
  segment.region = {area.start_column, area.start_line, area.end_column, area.end_line};
  segment.flags = COPY_SEGMENT_FLAGS;
  segment.progress_object = progress_object;
  const int result = document->read_segment(&segment);
  if (result < 0) return result;
  if (segment.text != nullptr) out->append(segment.text);
  document->release_segment_memory(&segment);
  return 0;
}

// The document line with every tab as a TAB and placeholders up to the next
// stop, so that an index is a display column; its native length to *native.
int expanded_line(mapped_data* document, int line, text_buffer* buffer, int* native) {
  int length = 0;
  const int result = document->read_line(line, buffer->text, &length);
  if (result < 0) return result;
  buffer->text[length] = 0;
  *native = length;
  const int expanded = buffer->expand_tabs(tab_width(document), PLACEHOLDER);
  return expanded < 0 ? expanded : 0;
}

void remove_placeholders(std::string* text) {
  std::string kept;
  kept.reserve(text->size());
  for (char c : *text)
    if (c != PLACEHOLDER) kept += c;
  text->swap(kept);
}

int block_text(mapped_data* document, const edx_select_s& area, std::string* out) {
  text_buffer buffer;
  for (int line = area.start_line; line <= area.end_line; ++line) {
    int native = 0;
    if (const int result = expanded_line(document, line, &buffer, &native); result < 0) return result;
    std::string text = buffer.text;
    const size_t right = area.end_column < 0 ? 0 : static_cast<size_t>(area.end_column);
    if (text.size() > right) text.resize(right);
    else text.append(right - text.size(), ' ');
    std::string part = static_cast<size_t>(area.start_column) < text.size() ? text.substr(area.start_column) : "";
    remove_placeholders(&part);
    out->append(part);
    out->append("\r\n");
  }
  return 0;
}

// One clipboard line: its text and whether a line break (not a form feed)
// ended it.
struct clip_line {
  std::string text;
  bool broken = false;  // ended at a line break or a form feed
  bool gets_break = false;  // ended with CR or LF
};

// Lines end at CR, LF, CR LF, LF CR or a form feed; a form feed directly
// after a single LF is skipped. Tabs become spaces to the next multiple of
// width when width is not 0.
std::vector<clip_line> split_lines(const std::string& text, int width) {
  std::vector<clip_line> lines;
  clip_line current;
  size_t n = 0;
  auto add_char = [&](char c) {
    if (c == '\t' && width > 0) {
      const size_t fill = width - current.text.size() % width;
      current.text.append(fill, ' ');
    } else {
      current.text += c;
    }
  };
  while (n < text.size()) {
    const char c = text[n];
    if (c == '\r' || c == '\n') {
      const char other = c == '\r' ? '\n' : '\r';
      ++n;
      bool pair = false;
      if (n < text.size() && text[n] == other) {
        ++n;
        pair = true;
      }
      if (c == '\n' && !pair && n < text.size() && text[n] == '\f') ++n;
      current.broken = current.gets_break = true;
      lines.push_back(std::move(current));
      current = clip_line();
    } else if (c == '\f') {
      ++n;
      current.broken = true;
      lines.push_back(std::move(current));
      current = clip_line();
    } else {
      add_char(c);
      ++n;
    }
  }
  if (!current.text.empty()) lines.push_back(std::move(current));
  return lines;
}

int write_text(edit_data_exchange* edx, int start_column, int line, int end_column, std::string* text) {
  edx->set_segment(line, line, start_column, end_column);
  edx->segment.text = text->data();
  return edx->write_segment();
}

int display_column(mapped_data* document, int line, int native) {
  int realized = native;
  if (line >= 0 && line < document->line_count && document->native_to_realized_position(line, native, &realized) < 0)
    realized = native;
  return realized;
}


// The paste's progress window: shown only when the paste takes longer than
// a second; the exchange's own progress object is given back afterwards, so
// that the caller never keeps a pointer to this one.
struct paste_progress {
  progress window;
  edit_data_exchange* edx;
  progress* callers;
  explicit paste_progress(edit_data_exchange* exchange) : edx(exchange), callers(exchange->segment.progress_object) {
    window.set_flags(0x101);
    window.create("Pasting Text ...", 1000, nullptr, nullptr);
    window.set_message("%s", "Reading Clipboard");
    window.set_number_of_phases(3);
    window.set_phase(1);
  }
  ~paste_progress() {
    edx->segment.progress_object = callers;
    window.destroy();
  }
};

// How one paste treats the text and the document: the ANSI paste keeps a
// document's tabs, the UNICODE paste turns every tab into spaces.
struct paste_rules {
  bool translate_tabs;       // clipboard tabs become spaces (else running text goes unchanged)
  bool tab_fill;             // short column lines are padded with tabs where they fit
  bool spaces_for_line_tabs; // the document lines a column paste replaces get spaces for tabs
  bool display_end_column;   // the returned column: display (ANSI) or character (UNICODE) position
};

// Running paste: the text at the insertion point as one write, with its
// line breaks made single CRs unless the document keeps tabs.
int running_paste(edit_data_exchange* edx, paste_progress* shown, const std::string& text, const paste_rules& rules,
                  int at_column, int at_line, int* column, int* line) {
  mapped_data* document = edx->document;
  std::string running;
  if (!rules.translate_tabs) {
    running = text;
  } else {
    shown->window.set_message("%s", "Preparing Text");
    int last = -1;
    size_t read = 0;
    for (const clip_line& piece : split_lines(text, tab_width(document))) {
      running += piece.text;
      if (piece.gets_break) running += '\r';
      read += piece.text.size() + 1;
      const int position = static_cast<int>(read * 100 / (text.size() + 1)) + 1;
      if (position != last) shown->window.update(last = position);
    }
  }
  shown->window.set_message("%s", "Importing Text");
  shown->window.set_phase(3);
  edx->segment.progress_object = &shown->window;
  if (const int result = write_text(edx, at_column, at_line, at_column, &running); result < 0) return result;
  const int end_line = edx->segment.end_line_after, end_column = edx->segment.end_column_after;
  edx->set_caret_position(-1, -1);
  edx->reset_select(0);
  if (line != nullptr) *line = end_line;
  if (column != nullptr)
    *column = rules.display_end_column ? display_column(document, end_line, end_column) : end_column;
  return 0;
}

// Column paste: each clipboard line inserted at one display column of the
// following document lines, adding lines past the end and padding short ones.
int column_paste(edit_data_exchange* edx, const std::string& text, const paste_rules& rules, int at_column,
                 int at_line, int* column, int* line) {
  mapped_data* document = edx->document;
  if (at_line < 0 || at_line > document->line_count || at_column < 0) return ERROR_PARAMETER;
  const int display = display_column(document, at_line, at_column);
  const int width = tab_width(document);
  std::vector<clip_line> lines = split_lines(text, rules.translate_tabs ? width : 0);
  text_buffer buffer;
  int target = at_line;
  for (const clip_line& piece : lines) {
    std::string current;
    int native = 0;
    if (target < document->line_count) {
      if (const int result = expanded_line(document, target, &buffer, &native); result < 0) return result;
      current = buffer.text;
      if (rules.spaces_for_line_tabs)
        for (char& c : current)
          if (c == '\t' || c == PLACEHOLDER) c = ' ';
    } else if (document->line_count > 0) {
      const int last = document->line_count - 1;
      int length = 0;
      if (const int result = document->read_line(last, buffer.text, &length); result < 0) return result;
      std::string line_break = "\r";
      if (const int result = write_text(edx, length, last, length, &line_break); result < 0) return result;
      target = document->line_count - 1;
    }
    while (static_cast<int>(current.size()) < display) {
      const int stop = (static_cast<int>(current.size()) / width + 1) * width;
      if (rules.tab_fill && stop <= display) {
        current += '\t';
        current.append(stop - current.size(), PLACEHOLDER);
      } else {
        current += ' ';
      }
    }
    current.insert(static_cast<size_t>(display), piece.text);
    remove_placeholders(&current);
    if (const int result = write_text(edx, 0, target, native, &current); result < 0) return result;
    ++target;
  }
  if (line != nullptr) *line = target < document->line_count ? target : document->line_count - 1;
  if (column != nullptr) *column = display;
  return 0;
}

// A character without a Windows-1252 form (a surrogate pair is one) is '?'.
std::string windows_1252(const std::u16string& wide) {
  std::string out;
  out.reserve(wide.size());
  for (size_t n = 0; n < wide.size(); ++n) {
    const char16_t unit = wide[n];
    char byte = '?';
    if (unit >= 0xD800 && unit < 0xDC00 && n + 1 < wide.size() && wide[n + 1] >= 0xDC00 && wide[n + 1] < 0xE000)
      ++n;
    else if (unicode::unicode_char_to_ansi(unit, &byte) < 0)
      byte = '?';
    out += byte;
  }
  return out;
}

// UNICODE clipboard text in the document's 8-bit form: UTF-8 for a UTF-8
// document, else Windows-1252 (characters without a form become '?').
std::string narrowed(const std::string& bytes, const mapped_data* document) {
  std::u16string wide(bytes.size() / 2, u'\0');
  if (!wide.empty()) std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
  wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
  std::string out(wide.size() * 3 + 1, '\0');
  if (document->state & MD_STATE_ENCODING_UTF_8)
    unicode::unicode_to_utf_8(wide.c_str(), out.data(), static_cast<int>(out.size()));
  else
    return windows_1252(wide);
  out.resize(std::strlen(out.c_str()));
  return out;
}

}  // namespace

int copy_paste::copy_ansi(edit_data_exchange* edx, progress* progress_object) {
  if (edx == nullptr || edx->document == nullptr) return ERROR_PARAMETER;
  // 1.
  if (edx->select_mode == 0) return report(&copy_reported, "copy_paste::copy_ansi", 1, ERROR_SOFT);
  // 2. and 3.
  cb_control_s control{};
  if (const int result = create_new(nullptr); result < 0) return result;
  std::snprintf(control.app_name, sizeof control.app_name, "%s", clip::app()->app_name);
  std::snprintf(control.source, sizeof control.source, "%s", edx->document->get_filename());
  control.flags = 1;
  // 4.
  std::string text;
  mapped_data* document = edx->document;
  switch (edx->select_mode) {
    case 1:
      if (const int result = read_area(document, edx->selection[0], progress_object, &text); result < 0) return result;
      break;
    case 2:
      control.type = 1;
      if (const int result = block_text(document, edx->selection[0], &text); result < 0) return result;
      break;
    case 3:
      for (int n = 0; n < edx->select_count; ++n) {
        if (const int result = read_area(document, edx->selection[n], progress_object, &text); result < 0)
          return result;
        text.append("\r\n\r\n");
      }
      break;
    case 4:
      break;
    default:
      return report(&copy_reported, "copy_paste::copy_ansi", 2, ERROR_CONDITION);
  }
  // 5. and 6.
  if (const int result = post_ansi(text.c_str()); result < 0) return result;
  if (const int result = post_control(&control); result < 0) return result;
  close();
  return 0;
}

int copy_paste::clear_select(edit_data_exchange* edx) {
  if (edx == nullptr) return ERROR_PARAMETER;
  static char empty[1] = "";
  edx->segment.text = empty;
  edx->set_segment_to_select();
  if (const int result = edx->write_segment(); result < 0) return result;
  edx->set_caret_position(-1, -1);
  edx->reset_select(0);
  return 0;
}

int copy_paste::paste_ansi(edit_data_exchange* edx, int* column, int* line, int reserved) {
  if (edx == nullptr || edx->document == nullptr) return ERROR_PARAMETER;
  mapped_data* document = edx->document;
  // 1.
  paste_progress shown(edx);
  // 2.
  if (const int result = open_existing(clip::app()->hwFrame, reserved); result < 0) return result;
  // 3.
  cb_control_s control{};
  control.type = CB_NO_TYPE;
  if (control_available()) get_control(&control, nullptr);
  int type = control.type;
  if (type == CB_NO_TYPE) type = col_select_available() ? 1 : 0;
  // 4.
  if (!ansi_available()) {
    close();
    return ERROR_CANCEL;
  }
  // 5.
  const int size = get_ansi_size();
  std::string text(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
  const int got = get_ansi(text.data(), static_cast<int>(text.size()));
  if (got < 0) text.clear();
  close();
  text.resize(std::strlen(text.c_str()));
  // 7.
  int at_column = 0, at_line = 0;
  switch (edx->select_mode) {
    case 0:
      at_column = edx->caret_column;
      at_line = edx->caret_line;
      break;
    case 1:
      at_column = edx->selection[0].start_column;
      at_line = edx->selection[0].start_line;
      if (const int result = clear_select(edx); result < 0) return result;
      break;
    case 4:
      at_column = edx->edit_column > 0 ? edx->edit_column - 1 : 0;
      at_line = edx->caret_line;
      break;
    default:
      return report(&paste_reported, "copy_paste::paste_ansi", 2, ERROR_CONDITION);
  }
  // 8.
  shown.window.set_phase(2);
  const bool tabbed = document->is_tabbed() != 0;
  const paste_rules rules{!tabbed, tabbed, false, true};
  if (type != 1) return running_paste(edx, &shown, text, rules, at_column, at_line, column, line);
  return column_paste(edx, text, rules, at_column, at_line, column, line);
}

int copy_paste::paste_unicode(edit_data_exchange* edx, int* column, int* line, int reserved) {
  if (edx == nullptr || edx->document == nullptr) return ERROR_PARAMETER;
  mapped_data* document = edx->document;
  paste_progress shown(edx);
  if (const int result = open_existing(clip::app()->hwFrame, reserved); result < 0) return result;
  // Without a control record the text is running text.
  cb_control_s control{};
  control.type = CB_NO_TYPE;
  if (control_available()) get_control(&control, nullptr);
  const int type = control.type == CB_NO_TYPE ? 0 : control.type;
  if (!unicode_available()) {
    close();
    return ERROR_CANCEL;
  }
  std::string bytes;
  const int got = read_data(win::CF_UNICODETEXT, 1, &bytes);
  close();
  if (got < 0) return got;
  const std::string text = narrowed(bytes, document);
  int at_column = 0, at_line = 0;
  switch (edx->select_mode) {
    case 0:
      at_column = edx->caret_column;
      at_line = edx->caret_line;
      break;
    case 1:
      at_column = edx->selection[0].start_column;
      at_line = edx->selection[0].start_line;
      if (const int result = clear_select(edx); result < 0) return result;
      break;
    default:
      return report(&unicode_reported, "copy_paste::paste_unicode", 1, ERROR_CONDITION);
  }
  shown.window.set_phase(2);
  const paste_rules rules{true, false, true, false};
  if (type == 0) return running_paste(edx, &shown, text, rules, at_column, at_line, column, line);
  if (type == 1) return column_paste(edx, text, rules, at_column, at_line, column, line);
  return report(&unicode_reported, "copy_paste::paste_unicode", 2, ERROR_CONDITION);
}
