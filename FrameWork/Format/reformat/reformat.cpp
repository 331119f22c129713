// The engine object: its construction, the entry points of AutoFormat and
// DaruZovu to HTML (window and file forms), the edit transaction that splices
// the result back, and the analysis pipeline that builds the element table.
#include "FrameWork/Format/reformat/reformat.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Format/reformat/reformat_strings.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/large_pages.h"

namespace {

constexpr int SELECT_NONE = 0;
constexpr int SELECT_LINEAR = 1;

// A file the run made, deleted again unless the run succeeds. A file that
// was there before the run is never deleted.
class created_file {
 public:
  explicit created_file(const char* name) : path(name != nullptr ? name : "") {
    existed = !path.empty() && file::is_file(path.c_str()) == 1;
  }
  ~created_file() {
    if (!kept && !existed && !path.empty() && file::is_file(path.c_str()) == 1) file::delete_file(path.c_str());
  }
  void keep() { kept = true; }

 private:
  std::string path;
  bool existed = false;
  bool kept = false;
};

// The progress window of a window run, shown only when the run takes a
// while; it serves the run's stages and is closed when the run ends.
class run_progress {
 public:
  run_progress(reformat* engine, const char* title) : engine(engine) {
    window.set_number_of_phases(3);
    window.create(title, SHOW_DELAY_MS, nullptr, nullptr);
    engine->progress_window = &window;
  }
  ~run_progress() {
    engine->progress_window = nullptr;
    window.destroy();
  }

 private:
  static constexpr int SHOW_DELAY_MS = 1000;
  reformat* engine;
  progress window;
};

// A whole-document run analyses one empty line after the document's last,
// which the writers may write as one more empty line. The output keeps no
// more empty lines at its end than the document had blank lines at its end,
// so a document the run does not change keeps its own line count (and a
// second run adds nothing).
int trim_line_after_document(reformat* engine) {
  const int size = engine->output_pool.get_pool_size();
  if (size <= 0 || engine->line_count <= 0) return 0;
  int blank_at_end = 0;
  for (int line = engine->line_count - 2; line >= 0 && engine->lines[static_cast<size_t>(line)].blk; --line)
    ++blank_at_end;
  const char* text = engine->output_pool.get_string_pointer(0);
  int ends = 0;
  while (ends < size && text[size - 1 - ends] == '\r') ++ends;
  // The last written line's own line end is not an empty line.
  const int empty_at_end = ends == size ? ends : std::max(ends - 1, 0);
  const int cut = empty_at_end - std::min(empty_at_end, blank_at_end);
  if (cut <= 0) return 0;
  engine->output_line = std::max(engine->output_line - cut, 0);
  return engine->output_pool.set_last_position_and_truncate(size - cut);
}

}  // namespace

reformat::reformat() : output_pool("Reformat"), message_pool("Reformat"), style_pool("Reformat") {
  options_set_default(&options);
}

reformat::~reformat() = default;

int reformat::set_mapped_data(mapped_data* given) {
  document = given;
  return 0;
}

int reformat::internal_error(const char* where, int step, int code) {
  mb::internal(where, step, code);
  return code;
}

// ---- Reading and progress ----

int reformat::read_range_line(int line, std::vector<char>* text, std::vector<uint32_t>* attributes, int* length) {
  const size_t size = static_cast<size_t>(MD_MAX_LINE_LENGTH) + 2;
  try {
    if (text->size() < size) text->resize(size);
    if (attributes->size() < size) attributes->resize(size);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  *length = 0;
  // The line after the document's last reads as an empty line.
  if (line >= document->get_total_lines()) {
    (*text)[0] = 0;
    return 0;
  }
  int result = document->read_line(line, text->data(), attributes->data(), length);
  if (result < 0) return result;
  *length = std::clamp(*length, 0, MD_MAX_LINE_LENGTH);
  (*text)[static_cast<size_t>(*length)] = 0;
  return 0;
}

int reformat::set_progress_phase(int phase, const char* text) {
  if (progress_window == nullptr) return 0;
  progress_window->set_phase(phase);
  progress_window->set_message("%s", text);
  return 0;
}

int reformat::progress_percent(int done, int total, int* last) {
  if (progress_window == nullptr || total <= 0) return 0;
  const int percent = static_cast<int>(static_cast<int64_t>(done) * 100 / total);
  if (percent != *last) {
    *last = percent;
    progress_window->update(percent);
  }
  return 0;
}

// ---- The analysis pipeline ----

namespace {

template <typename Record>
void reserve_with_large_pages(std::vector<Record>* table, size_t count) {
  constexpr size_t LARGE_TABLE_BYTES = size_t{4} << 20;
  const bool fresh = table->capacity() < count;
  table->reserve(count);
  if (fresh && count * sizeof(Record) >= LARGE_TABLE_BYTES)
    platform::prefer_large_pages(table->data(), count * sizeof(Record));
}

}  // namespace

int reformat::create_tables() {
  if (document == nullptr) return internal_error("reformat::create_tables", 1, ERROR_CONDITION);
  if (tables_created) return internal_error("reformat::create_tables", 2, ERROR_CONDITION);
  const int count = std::max(last_line - first_line + 1, 0);
  try {
    // The line and word tables of a long document are tens of megabytes
    // written front to back: their room is taken first with large pages
    // asked for, then filled (the word table a step at a time, by add_word,
    // so no page of it is touched before a word needs it).
    lines.clear();
    reserve_with_large_pages(&lines, static_cast<size_t>(count));
    lines.assign(static_cast<size_t>(count), rt_line_s{});
    elements.clear();
    elements.reserve(static_cast<size_t>(count / 5 + 2));
    words.clear();
    reserve_with_large_pages(&words, static_cast<size_t>(count) * 10 + 3);
    list.clear();
    messages.clear();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  line_count = element_count = word_count = list_count = message_count = 0;
  tables_created = true;
  return 0;
}

int reformat::build_element_table() {
  int result = create_tables();
  if (result < 0) return result;
  set_progress_phase(0, "Collect line data...");
  if ((result = collect_line_data()) < 0) return result;
  set_progress_phase(1, "Collect stats...");
  if ((result = collect_vertical_data()) < 0) return result;
  if ((result = collect_rough_margin_data()) < 0) return result;
  if ((result = collect_lists()) < 0) return result;

  // Text with few blank lines is read by its layout alone.
  const int density = blank_density > 499 && blank_density < 1500 ? 16 : blank_density >= 1500 ? 0 : 32;
  if ((result = collect_paragraphs(density)) < 0) return result;
  if ((result = collect_loose_tables()) < 0) return result;
  if ((result = collect_headings(density)) < 0) return result;
  if ((result = collect_page_breaks()) < 0) return result;
  if ((result = collect_rules(density)) < 0) return result;
  if ((result = collect_paragraphs(1)) < 0) return result;
  if ((result = collect_headings(1)) < 0) return result;
  if ((result = collect_paragraphs(2)) < 0) return result;
  if ((result = finalize_paragraphs()) < 0) return result;
  return finalize_headings();
}

int reformat::auto_format_process() {
  if (document == nullptr || (whole_document && last_line == 0))
    return internal_error("reformat::auto_format", 1, ERROR_CONDITION);
  int result = build_element_table();
  if (result < 0) return result;
  if ((result = write_print_image()) < 0) return result;
  return whole_document ? trim_line_after_document(this) : 0;
}

int reformat::auto_code_html_process() {
  if (document == nullptr || (whole_document && last_line == 0))
    return internal_error("reformat::auto_code_html", 1, ERROR_CONDITION);
  html_flag = 1;
  int result = build_element_table();
  if (result < 0) return result;
  try {
    sgml = std::make_unique<sgml_access>();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  if ((result = sgml->setup(document, -1, -1, -1, -1)) < 0) return result;
  if ((result = write_html()) < 0) return result;
  return whole_document ? trim_line_after_document(this) : 0;
}

// ---- The range and the write-back of a window run ----

// The analysed lines are the selection's whole lines: its first line
// through its end line, the end line only when the selection ends after its
// first character. Exactly those lines are replaced, so no text outside them
// is lost or doubled. Without a selection (or with the scope "Entire
// Document") the whole document is analysed, with the empty line after its
// last, and the whole document replaced.
int reformat::set_window_range(edit_data_exchange* exchange, int use_selection) {
  const int total = document->get_total_lines();
  if (use_selection && exchange->select_mode == SELECT_LINEAR && exchange->selection != nullptr) {
    const edx_select_s& s = exchange->selection[0];
    const int first = std::clamp(s.start_line, 0, total);
    int end = s.end_column != 0 ? s.end_line + 1 : s.end_line;
    end = std::min(std::max(end, first + 1), total);
    whole_document = false;
    first_line = first;
    last_line = end - 1;  // an empty range when the selection starts at the end
    replace_first_line = first;
    replace_end_line = end;
    return 0;
  }
  whole_document = true;
  first_line = 0;
  last_line = total;
  replace_first_line = 0;
  replace_end_line = total;
  return 0;
}

int reformat::write_back(edit_data_exchange* exchange) {
  const int total = document->get_total_lines();
  const int end = std::min(replace_end_line, total);
  std::string text;
  const int size = output_pool.get_pool_size();
  if (size > 0) text.assign(output_pool.get_string_pointer(0), static_cast<size_t>(size));
  // At the document's end the last line keeps no line end of its own.
  if (end == total && !text.empty() && text.back() == '\r') text.pop_back();
  int result = exchange->transaction_open(1);
  if (result < 0) return result;
  exchange->set_segment(replace_first_line, end, 0, 0);
  exchange->segment.text = text.data();
  exchange->segment.size = static_cast<int>(text.size());
  exchange->segment.progress_object = progress_window;
  result = exchange->write_segment();
  exchange->segment.text = nullptr;
  exchange->segment.size = 0;
  exchange->segment.progress_object = nullptr;
  const int closed = exchange->transaction_close();
  return result < 0 ? result : closed < 0 ? closed : 0;
}

// ---- Entry points ----

int reformat::auto_format(edit_data_exchange* exchange, int flags) {
  if (exchange == nullptr || exchange->document == nullptr) return internal_error("reformat::auto_format", 1, ERROR_CONDITION);
  if (exchange->select_mode != SELECT_NONE && exchange->select_mode != SELECT_LINEAR) {
    reformat_strings::message(MESSAGE_SELECT_LINEAR);
    return ERROR_SOFT;
  }
  document = exchange->document;
  rt_options_s* remembered = remembered_options();
  const int no_selection = exchange->select_mode == SELECT_NONE ? 1 : 0;
  if (!remembered->initialised) {
    options_set_default(remembered);
    remembered->scope = no_selection ? RT_SCOPE_ENTIRE : RT_SCOPE_SELECTION;
    options_load(remembered);
  }
  int result = options_query(remembered, flags, no_selection);
  if (result < 0) return result;
  if (result == RT_OPTIONS_SAVED) {
    reformat_strings::message_text("Options Saved");
    return 0;
  }
  options = *remembered;
  set_window_range(exchange, options.scope == RT_SCOPE_SELECTION);
  run_progress shown(this, "AutoFormat Text");
  if ((result = auto_format_process()) < 0) return result;
  if (!(flags & RT_NO_WRITE_BACK) && (result = write_back(exchange)) < 0) return result;
  if (!(flags & RT_NO_LOG)) {
    if (first_line != 0) bias_error_array();
    info_view_log log;
    const char* name = exchange->file_name != nullptr ? exchange->file_name : document->get_filename();
    log.add_printf("AutoFormat %s in \"%s\"", no_selection ? "Entire Window" : "Selected Area", name);
    write_errors_to_log(&log, exchange->window);
    int errors = 0, warnings = 0, blocks = 0;
    for (const log_entry_s& entry : messages) {
      if (entry.type == RT_LEVEL_ERROR) ++errors;
      else if (entry.type == RT_LEVEL_WARNING) ++warnings;
      else ++blocks;
    }
    log.add_error_summary(nullptr, blocks, warnings, errors);
    log.display_tab("AutoFormat", nullptr);
  }
  return 0;
}

int reformat::auto_code_html(edit_data_exchange* exchange, int flags) {
  if (exchange == nullptr || exchange->document == nullptr) return internal_error("reformat::auto_code_html", 1, ERROR_CONDITION);
  if (exchange->select_mode != SELECT_NONE && exchange->select_mode != SELECT_LINEAR) {
    reformat_strings::message(MESSAGE_SELECT_LINEAR);
    return ERROR_SOFT;
  }
  document = exchange->document;
  rt_options_s* remembered = remembered_options();
  if (!remembered->initialised) options_set_default(remembered);
  options = *remembered;
  html_defaults(&options);
  html_apply_application_defaults(&options);
  const bool linear = exchange->select_mode == SELECT_LINEAR;
  const edx_select_s old = linear ? exchange->selection[0] : edx_select_s{};
  set_window_range(exchange, linear ? 1 : 0);
  run_progress shown(this, "DaruZovu to HTML");
  int result = auto_code_html_process();
  if (result < 0) {
    if ((static_cast<uint32_t>(result) & 0xFF000000u) == static_cast<uint32_t>(ERROR_RESOURCE))
      reformat_strings::message(MESSAGE_HTML_ELEMENT, static_cast<uint32_t>(result));
    return result;
  }
  const bool empty = output_pool.get_pool_size() == 0;
  if (!(flags & RT_NO_WRITE_BACK)) {
    if ((result = write_back(exchange)) < 0) return result;
    if (linear && !empty) {
      const int end_line = replace_first_line + std::max(output_line, 0);
      exchange->set_select(old.start_column, old.start_line, 0, end_line, SELECT_LINEAR, 0);
      exchange->set_caret_position(0, end_line);
    }
  }
  if (empty) reformat_strings::message(MESSAGE_NOTHING_FOUND);
  return 0;
}

int reformat::run_file(const char* input_path, const char* output_path, int flags, const char* companion_path,
                       bool html) {
  const char* where = html ? "reformat::auto_code_html" : "reformat::auto_format";
  if (input_path == nullptr || output_path == nullptr) return internal_error(where, 1, ERROR_PARAMETER);
  // Checked before anything is read or created.
  if (companion_path != nullptr && (flags & RT_RECORD_STREAM)) return internal_error(where, 1, ERROR_PARAMETER);

  rt_options_s* remembered = remembered_options();
  if (!remembered->initialised) {
    options_set_default(remembered);
    if (!html) options_load(remembered);
  }
  int result = html ? html_options_query(remembered, flags, 1) : options_query(remembered, flags, 1);
  if (result < 0) return result;
  if (result == RT_OPTIONS_SAVED) return 0;
  options = *remembered;
  if (html) {
    html_defaults(&options);
    html_apply_application_defaults(&options);
  }

  mapped_data input;
  if ((result = input.map_file(input_path, MD_MAP_READ_ONLY | MD_MAP_SILENT)) < 0) return result;
  document = &input;
  created_file output_guard(output_path);
  created_file companion_guard(companion_path);
  HANDLE companion = INVALID_HANDLE_VALUE;
  if (companion_path != nullptr) {
    if ((flags & RT_OPEN_COMPANION) && file::is_file(companion_path) == 1)
      companion = file::open(companion_path, file::FO_WRITE, &result);
    else
      companion = file::create(companion_path, file::FO_WRITE, &result);
    if (companion == INVALID_HANDLE_VALUE) {
      document = nullptr;
      input.close();
      return result < 0 ? result : ERROR_FILE;
    }
  }

  whole_document = true;
  first_line = 0;
  last_line = input.get_total_lines();
  result = html ? auto_code_html_process() : auto_format_process();
  if (result >= 0) {
    if (flags & RT_RECORD_STREAM) {
      int created = 0;
      HANDLE output = file::create(output_path, file::FO_WRITE, &created);
      result = output == INVALID_HANDLE_VALUE ? (created < 0 ? created : ERROR_FILE) : write_output_to_qvx_file(output);
    } else {
      result = write_output_to_text_file(output_path);
    }
  }
  if (companion != INVALID_HANDLE_VALUE) file::close(companion);
  sgml.reset();
  document = nullptr;
  input.close();
  if (result < 0) return result;
  output_guard.keep();
  companion_guard.keep();
  return 0;
}

int reformat::auto_format(const char* input_path, const char* output_path, int flags, const char* companion_path) {
  return run_file(input_path, output_path, flags, companion_path, false);
}

int reformat::auto_code_html(const char* input_path, const char* output_path, int flags, const char* companion_path) {
  return run_file(input_path, output_path, flags, companion_path, true);
}
