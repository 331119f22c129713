// The field update engine: the global update of a document in phases, the
// conditional update before saving, the update of the field at the caret,
// and the loading of variables from "Set" fields.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/fields/field_pages.h"
#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "FrameWork/Support/ui/progress.h"

using namespace field_tokens;

namespace {

// The nine flags by the parameter keys that set them, in request order.
struct update_key_s {
  const char* key;
  // A pointer to member lets one loop read or write every flag by its key, so a flag that is
  // missing from the table below cannot be set by a parameter.
  int32_t fld_update_s::*flag;
};
// UpdateAll sets exactly the flags listed here. ForceUpdate has no step of its own: the
// Include-Text phase reads it to regenerate fields whose file check answers 1.
constexpr update_key_s update_keys[] = {
    {"LoadVariables", &fld_update_s::load_variables},     {"IncludeText", &fld_update_s::include_text},
    {"ForceUpdate", &fld_update_s::force_update},         {"PageNumbers", &fld_update_s::page_numbers},
    {"SequenceNumbers", &fld_update_s::sequence_numbers}, {"Inserts", &fld_update_s::inserts},
    {"CrossLinks", &fld_update_s::cross_links},           {"AutoToC", &fld_update_s::auto_toc},
    {"AutoIndex", &fld_update_s::auto_index}};

struct condition_word_s {
  int bit;
  const char* word;
};
constexpr condition_word_s condition_words[] = {{FIELD_ON_OPEN, "OnOpen"},
                                                {FIELD_ON_SAVE, "OnSave"},
                                                {FIELD_ON_PROOF, "OnProof"},
                                                {FIELD_ON_PRINT, "OnPrint"},
                                                {FIELD_ON_PAGINATE, "OnPaginate"}};

// Compares whole names without regard to case, for ASCII letters only: 'A' (65) plus 32 gives 'a'
// (97), and other bytes must match exactly. Two equal characters that are zero end both names
// together, so a name that is only a prefix of the other does not match.
bool field_name_is(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
    if (!x) return true;
  }
}

// A flag of the parameter text ("true", "false", "1", "0" and the like):
// false when the key is absent or not a truth value.
bool read_flag(parameter& reader, const char* key, int* value) {
  char text[64] = {};
  // A negative answer leaves the caller's value untouched, so a missing key keeps the default the
  // caller set beforehand.
  if (reader.get_parameter(key, text, sizeof text, nullptr) < 0) return false;
  if (xString::is_true(text)) {
    *value = 1;
    return true;
  }
  if (xString::is_false(text)) {
    *value = 0;
    return true;
  }
  return false;
}

// The kinds each walk reads (the others' comments are passed over).
constexpr const char* toc_kinds[] = {"Auto-TOC", nullptr};
// The close is listed as well because the Include-Text walk counts opens against closes. Like the
// other lists, this one ends with a null pointer.
constexpr const char* include_kinds[] = {"Include-Text", "/Include-Text", nullptr};
// "Page" comments are not regenerated by the inserts walk; they are met so that their section and
// sequence can be noted for the inserts that follow them.
constexpr const char* insert_kinds[] = {"Insert", "Date-Time", "Page", nullptr};
constexpr const char* conditional_kinds[] = {"Insert", "Date-Time", nullptr};
constexpr const char* set_kinds[] = {"Set", nullptr};

int set_flag_count(const fld_update_s& request) {
  int count = 0;
  for (const update_key_s& k : update_keys) count += request.*k.flag ? 1 : 0;
  return count;
}

}  // namespace

// One record for the whole process, shared by every html_field and created on the first call.
// Values stay in it until someone clears it, which the inserts phase does when it starts.
fld_page_statics_s& field_page_statics() {
  static fld_page_statics_s statics{};
  return statics;
}

// The request lives as long as the process and is handed out by reference, so what the update
// pages change in it is what they start from next time. The first time, all nine flags are on.
fld_update_s& html_field::remembered_request() {
  static fld_update_s request{1, 1, 1, 1, 1, 1, 1, 1, 1};
  return request;
}

// ---- The global update ----

int html_field::update_fields(edit_data_exchange* given, const fld_update_s* request) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  // 2-3.
  fld_update_s local{};
  // Becomes true as soon as one recognised key holds a truth value, even a false one.
  // "UpdateAll=false" alone therefore gives a run with no phases and opens no pages, instead of
  // falling through to the interactive path.
  bool from_parameters = false;
  int all = 0;
  if (read_flag(parameters, "UpdateAll", &all)) {
    from_parameters = true;
    if (all)
      for (const update_key_s& k : update_keys) local.*k.flag = 1;
  }
  // Read after UpdateAll so that single keys override it: UpdateAll=true with IncludeText=false
  // sets all nine flags, then clears one, leaving eight on.
  for (const update_key_s& k : update_keys) {
    int value = 0;
    if (read_flag(parameters, k.key, &value)) {
      local.*k.flag = value;
      from_parameters = true;
    }
  }
  bool interactive = false;
  fld_update_s run{};
  if (from_parameters) {
    // Parameters win over the caller's request, and the request wins over the pages. The flags are
    // copied into run, so later phases do not depend on where they came from.
    run = local;
  } else if (request) {
    run = *request;
  } else {
    interactive = true;
    // The pages edit the remembered request in place. Their refusal returns before the log, the
    // progress window and the transaction exist, so there is nothing to undo. In a no-query run
    // the remembered flags are used as they stand.
    if (!parameters.is_no_query()) {
      if (const int rc = field_pages::run_update(&remembered_request()); rc < 0) return rc;
    }
    if (!error_log) {
      error_log = log::create_log_object();
      // Ownership is recorded only for a log created here; one supplied by the caller keeps
      // owns_log as it was.
      owns_log = error_log != nullptr;
    }
    if (error_log) {
      error_log->add_message(LOG_INFO, "Update Fields for \"%s\"", document_file.c_str());
      error_log->indent += 5;
    }
    run = remembered_request();
  }
  // 4.
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  // 5-6.
  if (interactive && !progress_window && !parameters.is_no_query()) {
    // Only an interactive run without a window creates one. A window the caller has set is used as
    // it is and owns_progress is not touched.
    progress_window = new progress();
    owns_progress = true;
    progress_window->set_flags(256);
    progress_window->create("Updating Fields", 500, nullptr, nullptr);
  }
  if (progress_window) progress_window->set_number_of_phases(set_flag_count(run));
  // 7.
  int phase = 0;
  auto next_phase = [&] {
    if (progress_window) progress_window->set_phase(++phase);
  };
  // Runs one phase when its flag is set. A negative code comes back unchanged and stops the chain
  // of checks below; zero and positive codes both become 0, and only then does the progress move
  // on.
  auto step = [&](int32_t flag, auto work) -> int {
    if (!flag) return 0;
    const int rc = work();
    if (rc < 0) return rc;
    next_phase();
    return 0;
  };
  // The order matters. Set fields come first so that variables and the include folder are known to
  // the later phases, and included text is written before pages, sequences, inserts and tables of
  // contents are walked, so those walks see the new content.
  int rc = step(run.load_variables, [&] { return load_set_fields(1); });
  if (rc >= 0) rc = step(run.include_text, [&] { return update_fields_include_text(&run); });
  if (rc >= 0)
    rc = step(run.page_numbers, [&] {
      html_page_break pages;
      if (const int r = pages.set_mapped_data(document); r < 0) return r;
      // The window is only lent to the page tool and is taken back before that object is destroyed
      // at the end of the phase.
      pages.progress_window = progress_window;
      hpb_renumber_s counts{};
      const int r = pages.renumber_pages(&counts);
      pages.progress_window = nullptr;
      return r;
    });
  // The argument tells the sequence pass that a transaction is already open; the one opened above
  // covers all phases.
  if (rc >= 0) rc = step(run.sequence_numbers, [&] { return sequence_processor(1); });
  if (rc >= 0) rc = step(run.inserts, [&] { return update_fields_inserts(&run, 0); });
  if (rc >= 0) rc = step(run.cross_links, [] { return 0; });
  if (rc >= 0)
    rc = step(run.auto_toc, [&] {
      // Every Auto-TOC field is rebuilt from the document's headings.
      int shown = -1;
      for (int token = next_field_at(0, 0, toc_kinds); token > 0; ) {
        if (static_cast<uint32_t>(token) != SGML_FIELD_NAME_AUTO_TOC) {
          token = next_field(toc_kinds);
          continue;
        }
        report_progress(field.start_y, &shown);
        reset_field_error();
        content.reset();
        edit_area_s area{field.start_x, field.start_y, -1, -1};
        const int r = update_field_auto_toc(&area);
        // A severe code ends the whole update. Any other negative code leaves this field as it was
        // and the walk goes on with the next one.
        if (IsSevere(r)) return r;
        if (r < 0) {
          token = next_field(toc_kinds);
          continue;
        }
        int x = 0, y = 0;
        if (const int w = write_pool_over(area, &x, &y); w < 0) return w;
        ++fields_processed;
        // The walk resumes at the end position returned by the write, because the positions read
        // before it no longer fit the changed document.
        token = next_field_at(x, y, toc_kinds);
      }
      return 0;
    });
  if (rc >= 0) rc = step(run.auto_index, [] { return 0; });
  if (rc < 0) {
    // The transaction is closed on failure too, so the exchange is not left with one open; the
    // code returned is that of the phase, not of the close.
    exchange->transaction_close();
    return rc;
  }
  // 8.
  if (const int closed = exchange->transaction_close(); closed < 0) return closed;
  // 9.
  if (interactive && error_log && error_log->has_messages(1) && !parameters.is_no_query()) {
    error_log->add_error_summary(0);
    info_view::tab_create_from_log_class(error_log, document_file.c_str(), exchange->window, "Update Fields", nullptr);
  }
  // 10.
  support::set_function_response("FieldsProcessed", fields_processed);
  support::set_function_response("ProcessingErrors", processing_errors);
  return 0;
}

// ---- Include-Text phase ----

int html_field::update_fields_include_text(const fld_update_s* request) {
  if (progress_window) {
    progress_window->set_message("Include-Text (files)");
    progress_window->set_submessage("%s", "");
  }
  // Counts Include-Text fields whose close has not been met. An open makes it 1 and its close 0; a
  // further close would make it -1, which is logged and set back to 0 so that later pairs count
  // correctly.
  int open = 0, shown = -1;
  fld_include_s record{};
  int token = next_field_at(0, 0, include_kinds);
  while (token > 0) {
    const uint32_t kind = static_cast<uint32_t>(token);
    if (kind == (SGML_FIELD_NAME_INCLUDE_TEXT | SGML_FIELD_CLOSE)) {
      if (--open < 0) {
        log_add_field_error("Unbalanced Include-Text field");
        open = 0;
      }
      token = next_field(include_kinds);
      continue;
    }
    if (kind != SGML_FIELD_NAME_INCLUDE_TEXT) {
      token = next_field(include_kinds);
      continue;
    }
    ++open;
    report_progress(field.start_y, &shown);
    reset_field_error();
    const int open_x = field.start_x, open_y = field.start_y;
    // Skips this field: the walk goes on after its close (or after it).
    auto skip = [&] {
      // When the close is found the walk jumps past it, so the count is lowered here, as the main
      // loop will not meet that close. Fields nested in the skipped content are passed over with
      // it.
      edit_area_s close{};
      if (field.get_field_close(open_x, open_y, &close, nullptr, 0) == 0) {
        --open;
        return next_field_at(close.end_x, close.end_y, include_kinds);
      }
      return next_field_at(field.end_x, field.end_y, include_kinds);
    };
    // Cleared for each field so that no parameter of the previous one remains where this field
    // gives none.
    record = fld_include_s{};
    if (include_text_load(&record) < 0) {
      log_add_field_error("Error Loading Parameters");
      token = skip();
      continue;
    }
    if (progress_window) progress_window->set_submessage("%.64s", record.file);
    const int check = include_text_check_file(&record);
    if (check < 0) {
      // The longest text fits: 17 characters of fixed wording, 32 of the file name, 2 for the
      // colon and space and 511 of the reason make 562, below the 640 available.
      char reason[512] = {}, text[640];
      support::translate_windows_error(check, reason, 1);
      std::snprintf(text, sizeof text, "Could not access %.32s: %s", record.file, reason);
      log_add_field_error(text);
      token = skip();
      continue;
    }
    // An answer of 1 keeps the existing content unless ForceUpdate is set. Other non-negative
    // answers go on to regeneration.
    if (check == 1 && !request->force_update) {
      token = skip();
      continue;
    }
    ++fields_processed;
    content.reset();
    edit_area_s area{open_x, open_y, -1, -1};
    // Loads the opening comment again from its saved position, so that the generator works on this
    // field and not on whatever was read last.
    if (field.get_field(open_x, open_y) != 0) {
      token = skip();
      continue;
    }
    const int rc = update_field_include_text(&area);
    if (IsSevere(rc)) return rc;
    if (rc < 0) {
      token = skip();
      continue;
    }
    if (const int w = write_pool_over(area, nullptr, nullptr); w < 0) return w;
    // The field's own close is part of what was written: it is met again.
    token = next_field_at(0, open_y + 1, include_kinds);
  }
  return 0;
}

// ---- Inserts phase ----

int html_field::update_field_inserts_set_data() {
  if (field.name_token != SGML_FIELD_NAME_PAGE_DATA) return 0;
  fld_page_statics_s& statics = field_page_statics();
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SECTION), statics.section, sizeof statics.section);
  // ERROR_EOD means the parameter is absent. Once a page comment has given a sequence,
  // sequence_seen stays 1 until the next inserts phase clears the record.
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_SEQUENCE), statics.sequence, sizeof statics.sequence) !=
      ERROR_EOD)
    statics.sequence_seen = 1;
  return 0;
}

int html_field::update_fields_inserts(const fld_update_s*, int) {
  // The record is shared by the process, so without this a section or sequence from an earlier run
  // could reach inserts that stand before the first page comment.
  field_page_statics() = fld_page_statics_s{};
  if (progress_window) {
    progress_window->set_message("Inserts");
    progress_window->set_submessage("%s", "");
  }
  int shown = -1;
  int token = next_field_at(0, 0, insert_kinds);
  while (token > 0) {
    const uint32_t kind = static_cast<uint32_t>(token);
    // Handled in document order, so an insert sees the values of the nearest page comments above
    // it.
    if (kind == SGML_FIELD_NAME_PAGE_DATA) update_field_inserts_set_data();
    if (kind != SGML_FIELD_NAME_INSERT && kind != SGML_FIELD_NAME_DATE_TIME) {
      token = next_field(insert_kinds);
      continue;
    }
    report_progress(field.start_y, &shown);
    reset_field_error();
    content.reset();
    edit_area_s area{field.start_x, field.start_y, -1, -1};
    // The end of the comment is saved before the generator runs, so a field that fails can be
    // stepped over whatever the generator has done to the loaded field.
    const int after_x = field.end_x, after_y = field.end_y;
    const int rc = kind == SGML_FIELD_NAME_INSERT ? update_field_insert(&area, 0) : update_field_date(&area);
    if (IsSevere(rc)) return rc;
    if (rc < 0) {
      token = next_field_at(after_x, after_y, insert_kinds);
      continue;
    }
    int x = 0, y = 0;
    if (const int w = write_pool_over(area, &x, &y); w < 0) return w;
    ++fields_processed;
    token = next_field_at(x, y, insert_kinds);
  }
  return 0;
}

// ---- Conditional update ----

int html_field::get_conditional_match_mode(int conditions) {
  // The three refusals lie in the bits of FIELD_MATCH_SKIP_MASK, while condition bits add up to 31
  // at most, so one mask test separates them.
  if (!conditions) return FIELD_MATCH_NO_CONDITION;
  char options[256];
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options) == ERROR_EOD)
    return FIELD_MATCH_NO_OPTIONS;
  // With conditions 10 (OnSave and OnPrint) and a field whose options turn on only OnPrint, the
  // result is 8 and the field is updated. If neither word is on, 0x300000 comes back and it is
  // skipped.
  int match = 0;
  for (const condition_word_s& c : condition_words)
    if ((conditions & c.bit) && sgml_field::is_option_on(options, c.word)) match |= c.bit;
  return match ? match : FIELD_MATCH_NONE;
}

int html_field::update_fields_conditional(edit_data_exchange* given, int conditions, const char* file) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  // A null file keeps the document name that is already set.
  if (file) document_file = file;
  // The transaction is opened only when the first field has content ready to write, so a document
  // without matching fields is never opened for change. From then on each exit must close it.
  bool opened = false;
  int token = next_field_at(0, 0, conditional_kinds);
  while (token > 0) {
    const uint32_t kind = static_cast<uint32_t>(token);
    if ((kind != SGML_FIELD_NAME_INSERT && kind != SGML_FIELD_NAME_DATE_TIME) ||
        (get_conditional_match_mode(conditions) & FIELD_MATCH_SKIP_MASK)) {
      token = next_field(conditional_kinds);
      continue;
    }
    reset_field_error();
    content.reset();
    edit_area_s area{field.start_x, field.start_y, -1, -1};
    const int after_x = field.end_x, after_y = field.end_y;
    const int rc = kind == SGML_FIELD_NAME_INSERT ? update_field_insert(&area, 0) : update_field_date(&area);
    if (IsSevere(rc)) {
      if (opened) exchange->transaction_close();
      return rc;
    }
    if (rc < 0) {
      token = next_field_at(after_x, after_y, conditional_kinds);
      continue;
    }
    if (!opened) {
      if (const int t = exchange->transaction_open(0); t < 0) return t;
      opened = true;
    }
    int x = 0, y = 0;
    if (const int w = write_pool_over(area, &x, &y); w < 0) {
      exchange->transaction_close();
      return w;
    }
    ++fields_processed;
    token = next_field_at(x, y, conditional_kinds);
  }
  if (opened) return exchange->transaction_close() < 0 ? ERROR_CONDITION : 0;
  return 0;
}

// ---- The field at the caret ----

int html_field::update_field_process(edit_area_s* area) {
  // Generates into the content pool and leaves the writing to the caller. A Sequence field is the
  // exception, as its own pass does the numbering; a kind not listed succeeds with nothing
  // generated.
  switch (field.name_token) {
    case SGML_FIELD_NAME_INCLUDE_TEXT: return update_field_include_text(area);
    case SGML_FIELD_NAME_INSERT: return update_field_insert(area, 0);
    case SGML_FIELD_NAME_DATE_TIME: return update_field_date(area);
    case SGML_FIELD_NAME_AUTO_TOC: return update_field_auto_toc(area);
    case SGML_FIELD_NAME_SEQUENCE: return sequence_update(nullptr);
    default: return 0;
  }
}

int html_field::update_field(edit_data_exchange* given, int column, int line) {
  // 1-2.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  // If either coordinate is -1, both are taken from the caret; a single given one is not kept.
  if (column == -1 || line == -1) {
    column = exchange->edit_column;
    line = exchange->edit_line;
  }
  // Must run before the field at the position is read, because this walk loads other comments into
  // the same field member. Its result is not checked, so the update goes on with the variables
  // that could be loaded.
  load_set_fields(0);
  // 3.
  const int found = field.get_field(column, line);
  if (IsSevere(found)) return found;
  if (found != 0) {
    say(MSG_NO_FIELD_TAG);
    return ERROR_CANCEL;
  }
  // 4-5.
  reset_field_error();
  content.reset();
  edit_area_s area{field.start_x, field.start_y, -1, -1};
  const int rc = update_field_process(&area);
  if (IsSevere(rc)) return rc;
  if (rc < 0) {
    say(MSG_UPDATE_FAILED, field_error);
    return ERROR_SYNTAX;
  }
  // 6. (A Sequence field was numbered by its own pass.)
  if (content.get_pool_size() <= 0 || field.name_token == SGML_FIELD_NAME_SEQUENCE) return 0;
  if (const int t = exchange->transaction_open(0); t < 0) return t;
  int x = 0, y = 0;
  if (const int w = write_pool_over(area, &x, &y); w < 0) {
    exchange->transaction_close();
    return w;
  }
  return exchange->transaction_close() < 0 ? ERROR_CONDITION : 0;
}

// ---- Variables from "Set" fields ----

int html_field::load_set_fields(int all) {
  // Saves the parse state that this walk is about to move.
  sgml_parse_state guard;
  guard.push(&access.parse);
  if (progress_window) {
    progress_window->set_message("Load Field Set Data");
    progress_window->set_submessage("%s", "");
  }
  int shown = -1;
  if (all) {
    // The whole document: only its field comments are read.
    for (int token = next_field_at(0, 0, set_kinds); token > 0; token = next_field(set_kinds)) {
      report_progress(field.start_y, &shown);
      // The result of a single Set field is ignored here and in the head walk, so a bad one does
      // not keep the following ones from being loaded.
      if (static_cast<uint32_t>(token) == SGML_FIELD_NAME_SET) set_field();
    }
    return 0;
  }
  sgml_parse& parse = access.parse;
  if (const int rc = parse.set_data_range(0, 0, -1, -1); rc < 0) return rc;
  while (true) {
    const int rc = parse.next_item();
    if (rc < 0) break;
    if (parse.item_type != SPI_TYPE_TAG) continue;
    const uint32_t token = access.element.data.element;
    if (token == T_COMMENT) {
      // Ordinary comments, and field comments without a known name, are passed over.
      if (field.sgml_element_to_field(&access.element) < 0 || !field.name_token) continue;
      report_progress(field.start_y, &shown);
      if (field.name_token == SGML_FIELD_NAME_SET) set_field();
      continue;
    }
    // The first tag that does not belong in the head ends the walk. Updating one field thus reads
    // only the Set fields above that point, without going through the whole document.
    if (!all && !sgml_code::is_head_element(token)) break;
  }
  return 0;
}

int html_field::set_field() {
  // 1.
  auto set = std::make_unique<sgml_field_set_s>();
  field.set_field_load(set.get());
  // 2.
  if (!set->name[0]) {
    append_field_error("Required \"Name\" Parameter Missing");
    return ERROR_EOD;
  }
  // A Set field that names a file is accepted but adds no variable here.
  if (set->file[0]) return 0;
  // Empty and missing are told apart: Value="" is present and passes, giving an empty variable,
  // while a field with neither Value nor ID is refused.
  if (!set->value[0] && !set->id[0] &&
      field.get_parameter(static_cast<int>(SGML_FIELD_PROP_VALUE), nullptr, 0) == ERROR_EOD &&
      field.get_parameter(static_cast<int>(SGML_FIELD_PROP_ID), nullptr, 0) == ERROR_EOD) {
    append_field_error("Must have \"Value\" or \"ID\" Parameter");
    return ERROR_EOD;
  }
  // 3.
  if (field_name_is(set->name, "IncludeTextPath")) {
    std::string path = set->value;
    // A path of 4096 characters still passes; 4097 is refused before the include folder or the
    // variable is changed.
    if (path.size() > 4096) {
      append_field_error("\"Value\" Overflow");
      return ERROR_EOD;
    }
    // Backslash is the fallback when the path itself does not yield a connector.
    char connector[4] = "\\";
    if (file::get_path_connector(path.c_str(), connector) < 0 || !connector[0]) std::strcpy(connector, "\\");
    // The include folder ends in a separator so that a file name can follow directly: "C:\docs"
    // becomes "C:\docs\", while a path already ending in either slash is unchanged. An empty path
    // stays empty.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += connector;
    include_base = path;
  }
  // 4-5.
  const char* value = std::strcmp(set->value, "$current_file$") == 0 ? document_file.c_str() : set->value;
  // IncludeTextPath is also stored as a variable, with its text as written and no separator added.
  // A value of exactly "$current_file$", in this case, is replaced by the document's file name.
  return nvp_add_entry(set->name, value);
}
