// The run commands of the script editor: a plain or debugged run of the
// view's document handed to the engine on the user-interface thread, its
// logs shown as tabs of the information pane, and the debugger's pauses.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/TextEdit/script/tv_debug_window.h"
#include "FrameWork/TextEdit/script/tv_script_include.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/message.h"

namespace {

constexpr uint32_t SCRIPT_FILE_TYPE = 26640;
constexpr COLORREF STATUS_DEBUGGING = 0xC000, STATUS_RUNNING = 0x202020, STATUS_PAUSED = 128;
constexpr int TRACE_ENTRIES = 1000;

const tv_script_log_display_s pane_display{tv_script_pane_close_tab, tv_script_pane_show_log};
const tv_script_log_display_s* log_display = &pane_display;

void script_status(const char* text, COLORREF colour) { status_bar::bar().set_left_message(text, colour); }

bool is_script_source(const text_view* view) {
  return view != nullptr && view->document != nullptr && view->document->file_type == SCRIPT_FILE_TYPE;
}

void load_debug_options() {
  tv_script_state_s& state = tv_script_state();
  if (!state.debug_options.loaded) script::debug_get_options(&state.debug_options);
  state.debug_options.loaded = 1;
}

// The paused-line marker off every line.
void clear_line_markers(mapped_data* document) {
  if (document == nullptr) return;
  for (int line = 0; line < document->get_total_lines(); ++line) {
    uint16_t flags = 0;
    if (document->get_line_user_flags(line, &flags) >= 0 && (flags & TV_LINE_PAUSED))
      document->set_line_user_flags(line, static_cast<uint16_t>(flags & ~TV_LINE_PAUSED));
  }
}

void set_line_flag(mapped_data* document, int line, bool on) {
  uint16_t flags = 0;
  if (document == nullptr || document->get_line_user_flags(line, &flags) < 0) return;
  document->set_line_user_flags(line, static_cast<uint16_t>(on ? flags | TV_LINE_PAUSED : flags & ~TV_LINE_PAUSED));
}

// The document of the view that shows the paused-line marker.
mapped_data* paused_document() {
  text_view* paused = text_view::from_window(tv_script_state().paused_window);
  return paused != nullptr ? paused->document : nullptr;
}

// The key source of a debugged run: the start key first, then the loop.
int run_get_key(script* object) {
  tv_script_state_s& state = tv_script_state();
  if (state.start_key != 0) {
    const int key = state.start_key;
    state.start_key = 0;
    return key;
  }
  return tv_debug_get_key(object);
}

void show_trace(script& engine, const sl_trace_ring_s& ring, int position, const char* file_name, HWND owner) {
  std::vector<std::string> lines =
      tv_trace_dump(file_name, ring, position, [&](int statement, int* line, std::string* text) {
        char buffer[800] = "";
        if (engine.get_map_source_info(statement, line, nullptr, nullptr) < 0 || *line < 0) return false;
        engine.get_source_line(statement, buffer, sizeof buffer);
        *text = buffer;
        return true;
      });
  class log trace;
  for (const std::string& line : lines) trace.add_message("%s", line.c_str());
  log_display->show_log(&trace, "Cadrel Trace", file_name, owner);
}

}  // namespace

void tv_set_script_log_display(const tv_script_log_display_s* display) {
  log_display = display != nullptr ? display : &pane_display;
}

int tv_script_run(text_view* view, int id) {
  // 1.
  if (!is_script_source(view)) return 0;
  tv_script_state_s& state = tv_script_state();
  const bool debug = id != SCRIPT_RUN;
  // 2. While a script runs the debugger commands are its keys.
  if (state.script_run_window != nullptr) {
    if (debug && tv_debug_key_of(id) != 0)
      win::PostMessageA(state.script_run_window, WM_SCRIPT_DEBUG_KEY, 0, tv_debug_key_of(id));
    return 0;
  }
  // 3.
  if (tv_debug_session_count() >= TV_DEBUG_SESSION_LIMIT) {
    mb::ok("Too many debug sessions running.", "X", "5026");
    return TV_SCRIPT_NOT_RUNNING;
  }
  // 4.
  load_debug_options();
  xStringPool source("tv:sr");
  int result = view->document->export_to_pool(&source);
  if (result < 0) return result;
  mapped_data* document = view->document;
  const char* file_name = document->get_filename() ? document->get_filename() : "";
  HWND window = view->own_window ? view->own_window : view->edit_window;

  // 5.
  auto run = std::make_unique<tv_script_run_s>();
  std::snprintf(run->request.run_name, sizeof run->request.run_name, "%s", "CadrelIDE");
  run->request.source = &source;
  run->request.file_name = file_name;
  run->request.allow_break = 1;
  script engine;
  if (debug) {
    run->debugger.stop = tv_script_debug_stop;
    run->debugger.window = window;
    run->request.debugger_link = &run->debugger;
    // The run stops before its first statement; a continue resumes from
    // there at once, the steps wait there for the user's key.
    const int start = tv_debug_start_key_of(id);
    state.start_key = start == TV_KEY_F5 ? start : 0;
    run->request.debug_option = 'y';
    engine.execute.get_key = run_get_key;
    clear_line_markers(document);
  }
  // 6.
  state.debug_paused_line = -1;
  std::vector<sl_trace_ring_entry_s> trace_entries;
  int trace_key = 1;
  sl_trace_ring_s ring{&trace_key, nullptr, 0};
  if (state.debug_options.execution_trace_log) {
    trace_entries.assign(TRACE_ENTRIES, sl_trace_ring_entry_s{});
    ring.entries = trace_entries.data();
    ring.count = TRACE_ENTRIES;
    run->request.trace_ring = &ring;
  }
  // 7.
  result = tv_build_breakpoint_map(document, run.get());
  if (result < 0) {
    mb::internal("text_view::script_run", 1, result);
    return result;
  }
  // 8.
  script_status(debug ? "Script Debugging" : "Script Running", debug ? STATUS_DEBUGGING : STATUS_RUNNING);
  view->script_state = debug ? 3 : 1;
  if (debug) tv_debug_session_add(1);
  state.script_run_window = window;
  state.run = run.get();
  // 9.
  result = engine.run(&run->request);
  state.run = nullptr;
  // 10.
  script_status("Ready", 0);
  status_bar::bar().set_right_message("");
  view->script_state = 0;
  view->debug_session = nullptr;
  if (debug) tv_debug_session_add(-1);
  state.start_key = 0;
  // 11.
  if ((static_cast<uint32_t>(result) >> 24) == 0xC1) {
    if (debug) clear_line_markers(document);
    state.script_run_window = nullptr;
    char text[200];
    std::snprintf(text, sizeof text,
                  "Script terminated for lack of memory (0x%08X).|Check the script to resource leaks, requesting too "
                  "much memory or other memory issues.",
                  static_cast<unsigned>(result));
    mb::ok(text, "X", "5027");
    view->repaint();
    return result;
  }
  // 12.
  log_display->close_tab("Cadrel Errors");
  log_display->close_tab("Cadrel Log");
  log_display->close_tab("Cadrel Trace");
  if (ring.entries != nullptr) show_trace(engine, ring, run->request.trace_ring_position, file_name, window);
  if (run->request.error_log == nullptr) {
    mb::internal("text_view::script_run", 1, -1);
    state.script_run_window = nullptr;
    return ERROR_CONDITION;
  }
  if (run->request.error_log->get_message_count(-1) > 0 || !state.debug_options.display_log_only_on_errors)
    log_display->show_log(run->request.error_log, "Cadrel Errors", file_name, window);
  if (run->request.default_output_log != nullptr && run->request.default_output_log->get_message_count(0) > 0)
    log_display->show_log(run->request.default_output_log, "Cadrel Log", file_name, window);
  if (debug) {
    clear_line_markers(document);
    clear_line_markers(paused_document());
    state.paused_window = nullptr;
  }
  state.script_run_window = nullptr;
  view->repaint();
  return run->request.result;
}

int tv_script_run_path(text_view* view, const char* path) {
  if (!is_script_source(view) || path == nullptr) return 0;
  load_debug_options();
  // 3.
  xStringPool source("tv:sr");
  int result = source.append_from_file(path);
  if (result < 0) {
    file::report_open_file_error(path, result);
    return result;
  }
  // 4. A run of its own: no debugger, no breakpoints, no owner window.
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "CadrelIDE");
  request.source = &source;
  request.file_name = path;
  request.allow_break = 1;
  // 5.
  script_status("Script Running", 0xC00000);
  script engine;
  engine.run(&request);
  script_status("Ready", 0);
  view->script_state = 0;
  // 6.
  log_display->close_tab("Cadrel Errors");
  log_display->close_tab("Cadrel Log");
  if (request.error_log == nullptr) {
    mb::internal("text_view::script_run", 1, -1);
    tv_script_state().script_run_window = nullptr;
    return ERROR_CONDITION;
  }
  if (request.error_log->get_message_count(-1) > 0 || !tv_script_state().debug_options.display_log_only_on_errors)
    log_display->show_log(request.error_log, "Cadrel Errors", nullptr, nullptr);
  if (request.default_output_log != nullptr && request.default_output_log->get_message_count(0) > 0)
    log_display->show_log(request.default_output_log, "Cadrel Log", nullptr, nullptr);
  return 0;
}

int tv_script_run_file(text_view* view) {
  // 1.
  if (!is_script_source(view)) return 0;
  load_debug_options();
  // 2.
  auto request = std::make_unique<file_browse_s>();
  // The filter list as the dialog takes it: "All Files (*.*)|*.*" with each
  // "|" a NUL and one more NUL at its end (the literal's own).
  char title[] = "Run Script File...", filters[] = "All Files (*.*)\0*.*\0";
  request->owner = support::app()->hwFrame;
  request->title = title;
  request->filters = filters;
  const int chosen = browse::open_file(request.get());
  if (chosen < 0) return chosen;
  return tv_script_run_path(view, request->file_name);
}

int tv_script_run_options(text_view* view) {
  if (!is_script_source(view)) return 0;
  load_debug_options();
  script::debug_query_options(&tv_script_state().debug_options);
  return 0;
}

int tv_script_break_toggle(text_view* view) {
  if (!is_script_source(view)) return 0;
  if (view->select_mode != 0) {
    mb::ok("Deselect text prior running this funcion.", "X", "1042");
    return TV_SCRIPT_NOT_RUNNING;
  }
  int result = tv_toggle_line_breakpoint(view->document, view->caret_line);
  if (result < 0) return result;
  view->repaint();
  return 0;
}

int tv_script_breakpoint_request(text_view* view) {
  if (view == nullptr || view->document == nullptr) return ERROR_PARAMETER;
  int result = tv_toggle_line_breakpoint(view->document, view->caret_line);
  if (result < 0) return result;
  view->repaint();
  tv_script_run_s* run = tv_script_state().run;
  if (run == nullptr) return ERROR_CONTEXT;
  return tv_build_breakpoint_map(view->document, run);
}

namespace {

// Step 2 of the callback: the view of the file the script paused in. The
// running view for its own document; an include file's view through the
// edit manager, the file opened first when it is not open.
text_view* debug_stop_view(const sl_debug_stop_s* record) {
  text_view* running = text_view::from_window(tv_script_state().script_run_window);
  const char* own = running != nullptr && running->document != nullptr ? running->document->get_filename() : "";
  if (record->file_name == nullptr || record->file_name[0] == 0 || std::strcmp(record->file_name, own) == 0)
    return running;
  dll_control_s* app = support::app();
  auto* manager = static_cast<edit_manager*>(app->edit_manager);
  if (!edit_manager::is_valid_class(manager)) return nullptr;
  int index = manager->find_entry(record->file_name);
  if (index < 0) {
    if (app->open_file == nullptr) return nullptr;
    include_open_request_s request{record->file_name, static_cast<int32_t>(TV_SCRIPT_FILE_TYPE), 0};
    if (app->open_file(&request) < 0) return nullptr;
    index = manager->find_entry(record->file_name);
    if (index < 0) return nullptr;
  }
  HWND window = manager->get_view_handle(index, 0);
  // 3.
  manager->show_view(index, -1, 1);
  auto* object = reinterpret_cast<vic*>(win::SendMessageA(window, WM_GET_WINDOW_CLASS, 0, 0));
  if (!vic::is_valid_class(object)) return nullptr;
  return text_view::from_window(window);
}

}  // namespace

int tv_script_debug_stop(sl_debug_stop_s* record) {
  if (record == nullptr) return ERROR_SOFT;
  tv_script_state_s& state = tv_script_state();
  // 1. to 3.
  text_view* view = debug_stop_view(record);
  if (view == nullptr || view->document == nullptr) return ERROR_SOFT;
  mapped_data* document = view->document;
  HWND window = view->own_window ? view->own_window : view->edit_window;
  if (record->kind == 0) {
    // 4. The marker moves, also from one file to another.
    if (state.debug_paused_line >= 0) set_line_flag(paused_document(), state.debug_paused_line, false);
    state.debug_paused_line = record->line;
    state.paused_window = window;
    set_line_flag(document, record->line, true);
    if (document->is_valid_index(record->line)) view->move_caret(0, record->line, 1);
    state.pause.window = state.script_run_window;
    state.pause.object = record->object;
    state.pause.depth = static_cast<int32_t>(record->depth);
    state.pause.globals = record->global_pool;
    state.pause.locals = record->local_pool;
    state.paused_script = debug_read_script_state(record->object);
    if (text_view* running = text_view::from_window(state.script_run_window)) running->debug_session = &state.pause;
    if (tv_debug_window() != nullptr) tv_debug_window_fill(state.pause, state.paused_script);
    record->want_resume = 1;
    view->repaint();
    script_status("<B>Script Paused</B>", STATUS_PAUSED);
  } else {
    // 5.
    set_line_flag(document, record->line, false);
    view->repaint();
    script_status("Script Debugging", STATUS_DEBUGGING);
  }
  return 0;
}

int tv_script_preprocess(text_view* view) {
  if (!tv_ide_host() || !is_script_source(view)) return 0;
  // 1.
  xStringPool source("tv:spp");
  int result = view->document->export_to_pool(&source);
  if (result < 0) return result;
  const char* file_name = view->document->get_filename() ? view->document->get_filename() : "";
  HWND window = view->own_window ? view->own_window : view->edit_window;
  // 2.
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "CadrelIDE");
  request.source = &source;
  request.file_name = file_name;
  request.compile_only = 1;
  script engine;
  engine.run(&request);
  // 3.
  if (request.error_log == nullptr) {
    mb::internal("text_view::script_preprocess", 1, -1);
    tv_script_state().script_run_window = nullptr;
    return ERROR_CONDITION;
  }
  // 4.
  log_display->close_tab("Cadrel Preprocess");
  if (request.error_log->get_message_count(-1) > 0) {
    log_display->show_log(request.error_log, "Cadrel Preprocess", file_name, window);
  } else {
    mb::ok("Preprocess completed without errors.", "I", "5022",
           "The check parses, assembles and resolves the script's symbols; it does not prove the script free of "
           "errors when it runs.");
  }
  return 0;
}

namespace {

std::string item_read_line(mapped_data* document, int line) {
  std::vector<char> buffer(static_cast<size_t>(document->max_line_length) + 16);
  int length = 0;
  if (document->read_line(line, buffer.data(), &length) < 0 || length < 0) return "";
  return std::string(buffer.data(), static_cast<size_t>(length));
}

// The first two words of a line.
void item_first_words(const std::string& line, std::string* first, std::string* second) {
  size_t at = line.find_first_not_of(" \t");
  size_t end = at == std::string::npos ? at : line.find_first_of(" \t", at);
  *first = at == std::string::npos ? "" : line.substr(at, end == std::string::npos ? std::string::npos : end - at);
  at = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
  end = at == std::string::npos ? at : line.find_first_of(" \t(", at);
  *second = at == std::string::npos ? "" : line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

int item_refuse(const char* format, const std::string& name, const char* code) {
  char text[600];
  std::snprintf(text, sizeof text, format, name.c_str());
  mb::ok(text, "X", code);
  return TV_SCRIPT_NOT_RUNNING;
}

}  // namespace

std::string tv_script_item_name(const std::string& line, int column) {
  if (column < 0) return "";
  size_t start = static_cast<size_t>(column) < line.size() ? static_cast<size_t>(column) : line.size();
  // Left while the character may belong to the name.
  while (start > 0) {
    const char c = line[start - 1];
    if (xString::is_word_space(static_cast<char16_t>(static_cast<unsigned char>(c))) ||
        xString::is_program_operator_1(line.c_str() + start - 1) ||
        (std::ispunct(static_cast<unsigned char>(c)) && c != '_' && c != '$'))
      break;
    --start;
  }
  if (start >= line.size() || !xString::is_variable_char(line[start], 1)) return "";
  size_t end = start;
  while (end < line.size() && end - start < 255 && xString::is_variable_char(line[end], 0)) ++end;
  return line.substr(start, end - start);
}

int tv_script_go_to_item(text_view* view, int definition) {
  if (!tv_ide_host() || !is_script_source(view)) return 0;
  mapped_data* document = view->document;
  // 1.
  if (view->select_mode != 0) {
    mb::ok("Deselect prior to using this function.", "X", "5031");
    return TV_SCRIPT_NOT_RUNNING;
  }
  // 2.
  const std::string name = tv_script_item_name(item_read_line(document, view->caret_line), view->caret_column);
  if (name.empty()) {
    mb::ok("Syntax in name of item.", "X", "5032");
    return TV_SCRIPT_NOT_RUNNING;
  }
  // 3.
  xStringPool source("tv:spp");
  int result = document->export_to_pool(&source);
  if (result < 0) return result;
  const char* document_file = document->get_filename() ? document->get_filename() : "";
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "CadrelIDE");
  request.source = &source;
  request.file_name = document_file;
  request.compile_only = 1;
  script engine;
  if (engine.run(&request) < 0)
    return item_refuse("The script contains coding errors. Resolve the errors and try again.", name, "5036");
  // 4.
  uint32_t token = 0;
  if (engine.keyword_to_token(name.c_str(), &token) >= 0)
    return item_refuse("Item '%s' is a keyword or an SDK defined API name.", name, "5033");
  // 5. and 6.
  int line = -1;
  char file[script::PATH_SIZE] = "";
  const int define = engine.define_find(name.c_str());
  if (define >= 0) {
    engine.get_define_source_info(define, &line, file, nullptr);
  } else {
    variable_pool* pool = engine.global_pool();
    const int entry = pool ? pool->find(name.c_str()) : -1;
    vp_entry_s* record = entry >= 0 ? pool->get_record(entry) : nullptr;
    if (record == nullptr)
      return item_refuse("Item '%s' does not exist as a global static or function within the script.", name, "5034");
    int statement = record->definition;
    if (definition && (record->class_word & VP_CLASS_MASK) == VP_CLASS_FUNCTION) {
      statement = record->value.function.first_statement;
      if (statement < 0) return item_refuse("Function '%s' does not have a body defined.", name, "5035");
    }
    if (statement >= 0) engine.get_map_source_info(statement, &line, file, nullptr);
  }
  // 7. The document the item is in: this one, or an open (or opened)
  // entry of the edit manager.
  mapped_data* target = document;
  HWND target_window = nullptr;
  int target_index = -1;
  edit_manager* manager = nullptr;
  if (file[0] != 0 && std::strcmp(file, document_file) != 0) {
    dll_control_s* app = support::app();
    manager = static_cast<edit_manager*>(app->edit_manager);
    auto* frame = static_cast<frame_window_s*>(app->frame);
    if (!edit_manager::is_valid_class(manager) || frame == nullptr) {
      mb::internal("text_view::script_go_to_item", 1, -1);
      return ERROR_CONTEXT;
    }
    target_index = manager->find_entry(file);
    if (target_index < 0) {
      if (frame->open_file_callback == nullptr) {
        mb::internal("text_view::script_go_to_item", 1, -1);
        return ERROR_CONTEXT;
      }
      if (const int opened = frame->open_file_callback(file, 0, 0); opened < 0) return opened;
      target_index = manager->find_entry(file);
      if (target_index < 0) return target_index;
    }
    target = manager->get_mapped_data(target_index);
    target_window = manager->get_view_handle(target_index, 0);
    if (target == nullptr) return ERROR_CONTEXT;
  }
  int column = 0;
  if (line >= 0) {
    // 8. The name on its line or on one of the five above.
    for (int tries = 0; tries <= 5 && line >= 0 && line < target->get_total_lines(); ++tries) {
      const size_t at = item_read_line(target, line).find(name);
      if (at != std::string::npos) {
        column = static_cast<int>(at);
        break;
      }
      if (line == 0 || tries == 5) break;
      --line;
    }
  } else {
    // 9. A define with no known line: its "#define" line.
    for (line = 0; line < target->get_total_lines(); ++line) {
      std::string first, second;
      item_first_words(item_read_line(target, line), &first, &second);
      if (first == "#define" && second == name) break;
    }
    if (line >= target->get_total_lines()) line = target == document ? view->caret_line : 0;
  }
  // 10.
  if (target == document) {
    view->move_caret(column, line, 2);
    return 0;
  }
  if (target_window != nullptr) {
    win::SendMessageA(target_window, WM_EDIT_SELECT, 0, 0);
    tv_position_s at{column, line};
    win::SendMessageA(target_window, WM_EDIT_SET_CARET_POS, 1, reinterpret_cast<LPARAM>(&at));
  }
  manager->show_view(target_index, -1, 1);
  if (target_window != nullptr) win::SetFocus(target_window);
  return 0;
}

namespace {

int (*crunch_query)(sl_cc_options_s* options) = script::crunch_code_query_options;
// The two options keep their last values for the life of the library.
int32_t crunch_sign = 0, crunch_encrypt = 1;

bool crunch_same_path(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

void tv_set_crunch_options_query(int (*query)(sl_cc_options_s* options)) {
  crunch_query = query != nullptr ? query : script::crunch_code_query_options;
}

int tv_script_crunch(text_view* view) {
  if (!tv_ide_host() || !is_script_source(view)) return 0;
  mapped_data* document = view->document;
  const char* document_file = document->get_filename() ? document->get_filename() : "";
  HWND window = view->own_window ? view->own_window : view->edit_window;
  // 1.
  auto options = std::make_unique<sl_cc_options_s>();
  std::snprintf(options->source, sizeof options->source, "%s", document_file);
  if (document_file[0] != 0) std::snprintf(options->destination, sizeof options->destination, "%sc", document_file);
  options->sign = crunch_sign;
  options->encrypt = crunch_encrypt;
  // 2. (The engine without its dialog answers IDCANCEL: nothing is done.)
  int result = crunch_query(options.get());
  if (result < 0) return result;
  if (result == mb::IDCANCEL) return ERROR_CANCEL;
  crunch_sign = options->sign;
  crunch_encrypt = options->encrypt;
  // 3.
  xStringPool source("tv:sc"), output("tv:dp");
  if (document_file[0] != 0 && crunch_same_path(document_file, options->source)) {
    result = document->export_to_pool(&source);
    if (result < 0) return result;
  } else {
    result = source.append_from_file(options->source);
    if (result < 0) {
      file::report_open_file_error(options->source, result);
      return result;
    }
  }
  // 4.
  log_display->close_tab("Cadrel Preprocess");
  sl_crunch_s request{};
  request.source = &source;
  request.output = &output;
  request.file_name = options->source;
  request.flags = SL_CRUNCH_WANT_LOG | (options->sign ? SL_CRUNCH_SIGN : 0u) | (options->encrypt ? SL_CRUNCH_ENCRYPT : 0u);
  result = script::crunch_code(&request);
  // 5.
  if (result < 0) {
    if (request.error_log != nullptr) {
      log_display->show_log(request.error_log, "Cadrel Preprocess", document_file, window);
      script::delete_log_class(request.error_log);
    } else {
      char text[120];
      std::snprintf(text, sizeof text, "Unknown error loading script: 0x%08X.", static_cast<unsigned>(result));
      mb::ok(text, "X", "5025");
    }
    return result;
  }
  if (request.error_log != nullptr) script::delete_log_class(request.error_log);
  // 6.
  result = output.write_to_file(options->destination);
  if (result < 0) {
    char text[4200];
    std::snprintf(text, sizeof text, "Error writing destination: %s.", options->destination);
    mb::ok(text, "X", "5024");
    return result | SL_CRUNCH_DESTINATION_FLAG;
  }
  mb::ok("Preprocess completed without errors.", "I", "5022");
  return 0;
}
