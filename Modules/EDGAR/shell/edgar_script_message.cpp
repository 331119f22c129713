// The EDGARResponse script functions: an acceptance or suspense notice
// loaded as an "EDGAR Message Object" handle, or read from its text for one
// call, and its header facts, parties, items, series and entries given back
// as values, clusters and tables. The handlers are set by the module's
// start-up; CadrelBasic, which does not link the notice reader, has none.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/xstring.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"

// The object stays owned by the script's registration, so callers must not delete it. The cast
// relies on EM_OBJECT being the type under which response_register stores an edgar_message.
edgar_message* qvxedgar_script::script_find_em_object(script* owner, void* handle) {
  if (owner == nullptr || handle == nullptr) return nullptr;
  return static_cast<edgar_message*>(owner->find_object(handle, EM_OBJECT));
}

namespace {

constexpr uint32_t RESPONSE_CODE = qvxedgar_script::GROUP_CODE;

// The code is left as the last error only. The return value is the engine's, so a script sees an
// empty cluster instead of a failed statement.
int response_empty_cluster(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

// The notice a reader works on: the one behind a handle, or a text loaded
// into a notice of this call alone (freed when the call returns).
struct response_source_s {
  // is_handle decides which of handle and text counts; the other stays null. A notice loaded from
  // text belongs to temporary, so the source must stay in scope for as long as the notice is used.
  void* handle = nullptr;
  const char* text = nullptr;
  bool is_handle = false;
  std::unique_ptr<edgar_message> temporary;
};

// Reads the first parameter in the form it was given.
int response_read_source(script* owner, sp_call_s* call, int* n, response_source_s* source) {
  int result = 0;
  // The type is asked before the read, since each form needs its own call.
  if (owner->is_base_type_handle(call, *n) == 1) {
    source->is_handle = true;
    return owner->get_parameter(call, n, &source->handle);
  }
  // A null text is passed on as it is; response_resolve takes it as an empty notice.
  source->text = owner->get_parameter_as_astring(call, n, &result);
  return result < 0 ? result : 0;
}

// The notice, or null with the failure's code in *code.
edgar_message* response_resolve(script* owner, response_source_s* source, int* code) {
  *code = 0;
  // A handle gives a borrowed notice: temporary stays empty, and nothing is freed when the source
  // goes out of scope.
  if (source->is_handle) {
    edgar_message* found = qvxedgar_script::script_find_em_object(owner, source->handle);
    if (!found) *code = qvxedgar_script::INVALID_HANDLE;
    return found;
  }
  // The nothrow form gives null when memory is short, so the failure reaches the script as a code
  // and not as an exception.
  source->temporary.reset(new (std::nothrow) edgar_message);
  if (!source->temporary) {
    *code = ERROR_MEMORY;
    return nullptr;
  }
  const int loaded = source->temporary->load_message_from_string(source->text ? source->text : "");
  if (loaded < 0) {
    // A notice that failed to load is dropped at once, so no reader sees one that is half filled.
    source->temporary.reset();
    *code = loaded;
    return nullptr;
  }
  return source->temporary.get();
}

// The readers that take the notice alone: the notice, or null after the
// failure's code went to the last error; *status is what a parameter
// error gave the engine (then the call ends with it).
edgar_message* response_only(script* owner, sp_call_s* call, response_source_s* source, int* status, int* code) {
  // There are three outcomes. A negative *status means the call must end with it; a null result
  // with *status 0 means the notice failed and *code says why; otherwise the notice is ready.
  // Callers test *status first, because *code is still 0 after a parameter error.
  int n = 0;
  *code = 0;
  if ((*status = response_read_source(owner, call, &n, source)) < 0) return nullptr;
  // Refuses any further parameter, so a function with an option of its own has to read its
  // parameters itself.
  if ((*status = owner->check_last_parameter(call, n)) < 0) return nullptr;
  *status = 0;
  edgar_message* message = response_resolve(owner, source, code);
  if (!message) owner->set_last_error(*code);
  return message;
}

// A new message object from the notice text; null handle after a failure.
int response_register(script* owner, sp_call_s* call, const char* path, const char* text) {
  // The unique_ptr frees the notice on each early return, up to the moment the registration
  // succeeds.
  std::unique_ptr<edgar_message> made(new (std::nothrow) edgar_message);
  if (!made) {
    owner->set_last_error(ERROR_MEMORY);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // A non-null path selects the file, whatever text holds.
  const int loaded = path ? made->load_message_from_file(path) : made->load_message_from_string(text ? text : "");
  if (loaded < 0) {
    owner->set_last_error(loaded);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // The plain pointer is kept because release() empties made, and the address is still needed as
  // the script's handle.
  edgar_message* message = made.get();
  if (const int result = owner->register_object(message, qvxedgar_script::EM_OBJECT, 0, 0); result < 0)
    return result;
  // Ownership passes to the registration here, and response_release deletes the notice later.
  // Releasing before a successful registration would leak it; not releasing at all would free it
  // twice.
  made.release();
  return owner->set_return_value(call, static_cast<void*>(message));
}

int sk_edgar_response_load_file(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  const char* path = owner->get_parameter_as_astring(call, &n, &result);
  // The read's own error is tested first, and the check for surplus parameters runs only when the
  // read succeeded.
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  // A missing path becomes "" and not null, since null would make response_register take the text
  // branch and load an empty notice.
  return response_register(owner, call, path ? path : "", nullptr);
}

int sk_edgar_response_load_string(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  const char* text = owner->get_parameter_as_astring(call, &n, &result);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  return response_register(owner, call, nullptr, text ? text : "");
}

int sk_edgar_response_get_accepted_code(script* owner, sp_call_s* call) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* message = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  // Without a notice the failure's code is itself the returned value, besides being the last
  // error.
  return owner->set_return_code_value(call, message ? message->result_code : code);
}

int sk_edgar_response_is_accepted(script* owner, sp_call_s* call) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* message = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  // An unreadable notice also answers 0. A script tells it from a refused filing by the last
  // error.
  int accepted = 0;
  if (message) {
    // Acceptance with XBRL errors still counts as accepted, for test and live filings alike.
    const int r = message->result_code;
    accepted = r == EM_RESULT_TEST_ACCEPTED || r == EM_RESULT_TEST_XBRL_ERRORS || r == EM_RESULT_LIVE_ACCEPTED ||
               r == EM_RESULT_LIVE_XBRL_ERRORS;
  }
  return owner->set_return_value(call, accepted);
}

int sk_edgar_response_props(script* owner, sp_call_s* call) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* m = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  if (!m) return response_empty_cluster(owner, call, code);
  // One table keeps the order of the pairs for both kinds of value. A null text marks a row as a
  // number, so number rows must leave text null, and the 0 in text rows is not used.
  const struct {
    const char* name;
    const char* text;
    int number;
  } props[] = {
      {"AccessionNumber", m->accession_number, 0},
      {"CompanyName", m->company_name, 0},
      {"FormType", m->form_type, 0},
      {"ResultCode", nullptr, m->result_code},
      {"TestFlag", nullptr, m->test_flag},
      {"ConfirmingCopyFlag", nullptr, m->confirming_copy},
      {"ReceiptDate", m->received_date, 0},
      {"AcceptanceDate", m->accepted_date, 0},
      {"FilingDate", m->filing_date, 0},
      {"Documents", nullptr, m->number_of_documents},
  };
  int result = 0;
  for (const auto& p : props) {
    result = p.text ? owner->set_return_cluster_pair(call, p.name, p.text, 0)
                    : owner->set_return_cluster_pair(call, p.name, p.number);
    if (result < 0) return result;
  }
  return 0;
}

// The filer and the issuer: two named texts, or nothing without a CIK.
int response_pair(script* owner, sp_call_s* call, bool issuer) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* m = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  if (!m) return response_empty_cluster(owner, call, code);
  const char* cik = issuer ? m->issuer_cik : m->filed_by_cik;
  // The CIK alone decides whether the party is there; a name without one is not given back.
  if (!cik[0]) return response_empty_cluster(owner, call, ERROR_EOD);
  int result = owner->set_return_cluster_pair(call, "CIK", cik, 0);
  // The second key differs by party: "Name" for the issuer, "Filer" for the filer.
  if (result >= 0)
    result = owner->set_return_cluster_pair(call, issuer ? "Name" : "Filer",
                                            issuer ? m->issuer_name : m->filed_by_name, 0);
  return result < 0 ? result : 0;
}

int sk_edgar_response_get_filed_by(script* owner, sp_call_s* call) { return response_pair(owner, call, false); }
int sk_edgar_response_get_issuer(script* owner, sp_call_s* call) { return response_pair(owner, call, true); }

int sk_edgar_response_get_file_numbers(script* owner, sp_call_s* call) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* m = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  if (!m) return response_empty_cluster(owner, call, code);
  if (!m->file_numbers[0]) return response_empty_cluster(owner, call, ERROR_EOD);
  // Words of at most 255 characters, as the scanner cuts them.
  std::string text(m->file_numbers);
  // The scanner works on a copy, so the notice's own text cannot change during the scan. The copy
  // and both buffers must outlive the loop, because the scanner holds pointers to them.
  char word[256] = {}, space[256] = {};
  next_word_s scanner{};
  scanner.data = text.data();
  scanner.word = word;
  scanner.word_size = sizeof word;
  scanner.space = space;
  scanner.space_size = sizeof space;
  int count = 0;
  for (;;) {
    // Remembered so that the tests below can tell whether the scanner moved.
    const int before = scanner.position;
    const int read = xString::next_word(&scanner, 0);
    // Ends on a negative result and also on a positive one with any of its top eight bits set:
    // 0x01000000 shifted right by 24 is 1, while 0x00FFFFFF gives 0 and goes on.
    if (read < 0 || (static_cast<uint32_t>(read) >> 24) != 0) break;
    if (word[0] == 0 && scanner.position == before) break;
    if (word[0]) {
      // The pairs carry no name, so a script tells the numbers apart by their order.
      if (const int result = owner->set_return_cluster_pair(call, nullptr, word, 0); result < 0) return result;
      ++count;
    }
    // Guarantees an end: a word read without moving forward is given once, not over and over.
    if (scanner.position == before) break;
  }
  // A text of blanks alone passes the test for an empty first character, so it is caught here by
  // the count.
  if (count == 0) return response_empty_cluster(owner, call, ERROR_EOD);
  return 0;
}

// A table of rows, each closed, the table ended; every row from `write`.
template <typename Entry, typename Writer>
int response_table(script* owner, sp_call_s* call, const std::vector<Entry>& list, int columns, Writer write) {
  // An empty list gives an empty cluster with ERROR_EOD as the last error, not a table without
  // rows.
  if (list.empty()) return response_empty_cluster(owner, call, ERROR_EOD);
  // The row count is announced before the rows, and columns must be the largest number of pairs
  // that write gives for one row.
  int result = owner->set_return_cluster_table_start(call, static_cast<int>(list.size()), columns);
  for (size_t i = 0; result >= 0 && i < list.size(); ++i) {
    // Rows are named by their index, starting at 0.
    result = owner->set_return_cluster_table_row_start(call, static_cast<int>(i));
    // A negative result from write skips the end of the row and of the table, and becomes the
    // result of the call.
    if (result >= 0) result = write(list[i]);
    if (result >= 0) result = owner->set_return_cluster_table_row_end(call);
  }
  if (result >= 0) result = owner->set_return_cluster_table_end(call);
  return result < 0 ? result : 0;
}

// The value selects both the list and the key of the name column.
enum party_list { REGISTRANTS, SUBJECT_COMPANIES, OWNERS };

int response_parties(script* owner, sp_call_s* call, party_list which) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* m = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  if (!m) return response_empty_cluster(owner, call, code);
  // Both conditionals yield vectors of the same type, so the reference binds to the notice's own
  // list without a copy. The list is valid while source is in scope.
  const std::vector<em_party_s>& list =
      which == REGISTRANTS ? m->registrants : which == OWNERS ? m->reporting_owners : m->subject_companies;
  const char* name_key = which == REGISTRANTS ? "Name" : which == OWNERS ? "Owner" : "Company";
  return response_table(owner, call, list, 4, [&](const em_party_s& p) {
    int result = owner->set_return_cluster_pair(call, "CIK", p.cik, 0);
    if (result >= 0) result = owner->set_return_cluster_pair(call, name_key, p.name, 0);
    if (result >= 0) result = owner->set_return_cluster_pair(call, "FormType", p.form_type, 0);
    if (result >= 0) result = owner->set_return_cluster_pair(call, "FileNumbers", p.file_numbers, 0);
    return result;
  });
}

int sk_edgar_response_get_registrants(script* owner, sp_call_s* call) {
  return response_parties(owner, call, REGISTRANTS);
}
int sk_edgar_response_get_subject_companies(script* owner, sp_call_s* call) {
  return response_parties(owner, call, SUBJECT_COMPANIES);
}
int sk_edgar_response_get_owners(script* owner, sp_call_s* call) { return response_parties(owner, call, OWNERS); }

int sk_edgar_response_get_items(script* owner, sp_call_s* call) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* m = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  if (!m) return response_empty_cluster(owner, call, code);
  return response_table(owner, call, m->items, 2, [&](const em_item_s& item) {
    int result = owner->set_return_cluster_pair(call, "ItemNo", item.code, 0);
    if (result >= 0) result = owner->set_return_cluster_pair(call, "Description", item.description, 0);
    return result;
  });
}

int sk_edgar_response_get_series(script* owner, sp_call_s* call) {
  response_source_s source;
  // The parameters are read here and not through response_only, which would refuse the optional
  // second one.
  int n = 0, first_only = 0;
  int result = response_read_source(owner, call, &n, &source);
  if (result < 0 || (result = owner->get_optional_parameter(call, &n, &first_only)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  int code = 0;
  edgar_message* m = response_resolve(owner, &source, &code);
  if (!m) return response_empty_cluster(owner, call, code);
  return response_table(owner, call, m->series, 6, [&](const em_series_s& s) {
    // Only the low four bits are compared with the action values; any other value leaves Type
    // blank but keeps the row.
    const uint32_t action = s.flags & 0x0Fu;
    const char* type = action == EM_GROUP_NEW        ? "NEW"
                       : action == EM_GROUP_EXISTING ? "EXISTING"
                       : action == EM_GROUP_MERGED   ? "MERGED"
                                                     : "";
    int r = owner->set_return_cluster_pair(call, "Type", type, 0);
    // With first_only set, the series columns appear only in rows flagged EM_SERIES_OPENS. Other
    // rows then have four pairs instead of six, so a script must not count on SeriesID being
    // there.
    if (r >= 0 && (first_only == 0 || (s.flags & EM_SERIES_OPENS))) {
      r = owner->set_return_cluster_pair(call, "SeriesID", s.series_id, 0);
      if (r >= 0) r = owner->set_return_cluster_pair(call, "SeriesName", s.series_name, 0);
    }
    if (r >= 0) r = owner->set_return_cluster_pair(call, "ClassID", s.class_id, 0);
    if (r >= 0) r = owner->set_return_cluster_pair(call, "ClassName", s.class_name, 0);
    if (r >= 0) r = owner->set_return_cluster_pair(call, "Ticker", s.ticker, 0);
    return r;
  });
}

int sk_edgar_response_get_messages(script* owner, sp_call_s* call) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* m = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  if (!m) return response_empty_cluster(owner, call, code);
  // Nine is the largest number of pairs. EnhancedMessage and Message are left out when null, so a
  // row can have as few as seven.
  return response_table(owner, call, m->messages, 9, [&](const em_error_s& e) {
    // The text needs eleven bytes at most: "0x", eight digits and the terminating zero.
    char bits[16];
    std::snprintf(bits, sizeof bits, "0x%08x", e.flags);
    // The top four bits are the level and the low four the source. Flags of 0x20000003 split into
    // 0x20000000 and 3, and values not listed below read "Unknown".
    const uint32_t level = e.flags & 0xF0000000u, source_kind = e.flags & 0x0Fu;
    const char* level_text = level == EM_WARNING ? "Warning" : level == EM_ERROR ? "Error" : "Unknown";
    const char* type_text = source_kind == EM_KIND_EDGAR_XML ? "EDGAR" : source_kind == EM_KIND_XBRL ? "XBRL" : "Unknown";
    int r = owner->set_return_cluster_pair(call, "TypeBits", bits, 0);
    if (r >= 0) r = owner->set_return_cluster_pair(call, "Level", level_text, 0);
    if (r >= 0) r = owner->set_return_cluster_pair(call, "Type", type_text, 0);
    if (r >= 0 && e.definition) r = owner->set_return_cluster_pair(call, "EnhancedMessage", e.definition, 0);
    if (r >= 0) r = owner->set_return_cluster_pair(call, "EDGARCode", e.edgar_code, 0);
    if (r >= 0 && e.message) r = owner->set_return_cluster_pair(call, "Message", e.message, 0);
    if (r >= 0) r = owner->set_return_cluster_pair(call, "Submessage", e.xbrl_code, 0);
    if (r >= 0) r = owner->set_return_cluster_pair(call, "Element", e.element, 0);
    if (r >= 0) r = owner->set_return_cluster_pair(call, "LineNumber", std::to_string(e.line_number).c_str(), 0);
    return r;
  });
}

int sk_edgar_response_to_html(script* owner, sp_call_s* call) {
  response_source_s source;
  int status = 0, code = 0;
  edgar_message* m = response_only(owner, call, &source, &status, &code);
  if (status < 0) return status;
  if (!m) return owner->set_return_value(call, "");
  xStringPool page;
  // A failure to render gives the same empty text as a missing notice, with its own code as the
  // last error.
  if (const int rendered = m->write_as_html(&page); rendered < 0) {
    owner->set_last_error(rendered);
    return owner->set_return_value(call, "");
  }
  // An empty page gives an empty text without setting an error here.
  if (page.get_pool_size() <= 0) return owner->set_return_value(call, "");
  return owner->set_return_value(call, page.get_string_pointer(0), page.get_pool_size());
}

// The cast back to edgar_message is needed for its destructor to run; deleting through a void
// pointer is undefined. It must match the type that response_register allocates.
void response_release(void* object) { delete static_cast<edgar_message*>(object); }

}  // namespace

namespace qvxedgar_shell {

void register_response_script_handlers() {
  // The low numbers are hexadecimal and jump from 0x099 to 0x0A1, so they are written out and not
  // counted up.
  const struct {
    uint32_t low;
    qvxedgar_script::call_handler handler;
  } rows[] = {
      {0x091, &sk_edgar_response_get_accepted_code},    {0x092, &sk_edgar_response_get_filed_by},
      {0x093, &sk_edgar_response_get_file_numbers},     {0x094, &sk_edgar_response_get_issuer},
      {0x095, &sk_edgar_response_get_items},            {0x096, &sk_edgar_response_get_messages},
      {0x097, &sk_edgar_response_get_owners},           {0x098, &sk_edgar_response_get_registrants},
      {0x099, &sk_edgar_response_get_series},           {0x0A1, &sk_edgar_response_get_subject_companies},
      {0x0A2, &sk_edgar_response_is_accepted},          {0x0A3, &sk_edgar_response_load_file},
      {0x0A4, &sk_edgar_response_load_string},          {0x0A5, &sk_edgar_response_props},
      {0x0A6, &sk_edgar_response_to_html},
  };
  for (const auto& row : rows) qvxedgar_script::set_handler(RESPONSE_CODE | row.low, row.handler);
  // Belongs with the handlers: the load functions hand ownership to the registration, and this
  // names the function that frees those objects.
  qvxedgar_script::set_object_releaser(qvxedgar_script::EM_OBJECT, &response_release);
}

}  // namespace qvxedgar_shell
