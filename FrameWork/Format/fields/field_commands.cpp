// The field commands of the text view: the insert popup and its dispatch,
// block and inline insertion, the properties command that hands the field
// at the caret to its kind, the Insert, Named-Area, Set and Sequence
// properties, and deletion with and without the dialog.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/fields/field_pages.h"
#include "FrameWork/Format/fields/field_tokens.h"
#include "FrameWork/Format/fields/html_field.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"

using namespace field_tokens;

namespace {

// The kinds whose properties are edited by hand, with the word of 4053.
struct manual_kind_s {
  uint32_t token;
  const char* word;
};
constexpr manual_kind_s manual_kinds[] = {{SGML_FIELD_NAME_ANNOTATION, "Annotation"},
                                          {SGML_FIELD_NAME_COMMENT, "Comment"},
                                          {SGML_FIELD_NAME_LINK, "Link to External File"},
                                          {SGML_FIELD_NAME_SPLIT_SEGMENT, "File is Split Segment"},
                                          {SGML_FIELD_NAME_DOC_INFO, "Generated Doc Info Time"},
                                          {SGML_FIELD_NAME_AUTO_INDEX, "Generated Index"},
                                          {SGML_FIELD_NAME_LIST, "List"},
                                          {SGML_FIELD_NAME_PSEUDO_TAG, "Pseudo-Tag"},
                                          {SGML_FIELD_NAME_RULE_TABLE, "Table Rule Sequence"},
                                          {SGML_FIELD_NAME_TABLE, "Table Additional Info"},
                                          {SGML_FIELD_NAME_MERGE_FIELD, "Merge Field"},
                                          {SGML_FIELD_NAME_MERGE_RECORD, "Merge Record"}};

constexpr int MAX_SELECTED = 1048575;

bool selected(const edit_data_exchange* exchange) {
  return exchange->select_mode != 0 && exchange->select_mode != 4;
}

}  // namespace


html_field::insert_choice_s& html_field::insert_choice() {
  static insert_choice_s choice{};
  return choice;
}

// ---- Insertion ----

int html_field::field_insert(edit_data_exchange*, const win::POINT* point) {
  return present_popup("FormatFieldInsertPopup", point);
}

int html_field::field_insert(edit_data_exchange* given, int function) {
  switch (function) {
    case FN_INSERT_AUTO_INDEX:
    case FN_INSERT_AUTO_TOC:
    case FN_INSERT_INCLUDE: return field_insert_block(given, function);
    case FN_INSERT_INSERT:
    case FN_INSERT_SEQUENCE: return field_insert_inline(given, function);
    default: mb::internal("html_field::field_insert", 1, -1); return ERROR_CONDITION;
  }
}

int html_field::field_insert_block(edit_data_exchange* given, int function) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  if (exchange->select_mode != 0) {
    say(MSG_DESELECT);
    return ERROR_CANCEL;
  }
  // 2.
  html_file_scan scan;
  if (const int rc = scan.set_mapped_data(document); rc < 0) return rc;
  if (const int rc = scan.find_insert_point(exchange->edit_column, exchange->edit_line, 1); IsSevere(rc)) return rc;
  edit_area_s splice{exchange->edit_column, exchange->edit_line, exchange->edit_column, exchange->edit_line};
  std::vector<char> before(8192, 0), after(8192, 0);
  if (scan.get_splice_strings(&splice, before.data(), after.data(), 0) < 0) {
    splice = {exchange->edit_column, exchange->edit_line, exchange->edit_column, exchange->edit_line};
    before[0] = after[0] = 0;
  }
  // 3.
  std::string text;
  int update = 0;
  if (function == FN_INSERT_AUTO_TOC) {
    if (const int rc = auto_toc_new(&text, &update); rc < 0) return rc;
  } else if (function == FN_INSERT_AUTO_INDEX) {
    // An empty Auto-Index container: its content comes with the index.
    text = "<!-- Field: Auto-Index -->\r<!-- Field: /Auto-Index -->\r";
  } else if (const int rc = include_text_new(&text, &update); rc < 0) {
    return rc;
  }
  // 4.
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  int x = 0, y = 0;
  int rc = write_area(splice, before.data(), &x, &y);
  const int field_x = x, field_y = y;
  if (rc >= 0) rc = write_area({x, y, x, y}, text.c_str(), &x, &y);
  if (rc >= 0) rc = write_area({x, y, x, y}, after.data(), &x, &y);
  exchange->reset_select(0);
  const int closed = exchange->transaction_close();
  if (rc < 0) return rc;
  if (closed < 0) return closed;
  exchange->set_caret_position(x, y);
  exchange->update_window_as_required(1);
  // 5.
  if (update) return update_field(nullptr, field_x + 1, field_y);
  return 0;
}

int html_field::field_insert_inline(edit_data_exchange* given, int function) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  std::string chosen;
  edit_area_s area{exchange->edit_column, exchange->edit_line, exchange->edit_column, exchange->edit_line};
  if (exchange->select_mode == 1 && exchange->selection) {
    const edx_select_s& range = exchange->selection[0];
    area = {range.start_column, range.start_line, range.end_column, range.end_line};
    sgml_parse& parse = access.parse;
    parse.set_data_range(area.start_x, area.start_y, area.end_x, area.end_y);
    bool pending_break = false;
    while (parse.next_item() == 0) {
      if (parse.item_type == SPI_TYPE_TAG) {
        say(MSG_SELECTED_FORMAT);
        return ERROR_CANCEL;
      }
      const std::string item(parse.item_buffer ? parse.item_buffer : "", static_cast<size_t>(parse.item_length));
      const bool line_break = parse.item_type == SPI_TYPE_SPACE && item.find_first_of("\r\n") != std::string::npos;
      if (line_break) {
        pending_break = !chosen.empty();
        continue;
      }
      if (pending_break) chosen += ' ';
      pending_break = false;
      chosen += item;
      if (chosen.size() > static_cast<size_t>(MAX_SELECTED)) chosen.resize(MAX_SELECTED);
    }
  } else if (exchange->select_mode != 0) {
    say(MSG_DESELECT);
    return ERROR_CANCEL;
  }
  // 2.
  std::string text;
  const int built = function == FN_INSERT_SEQUENCE
                        ? field_insert_sequence(&text, exchange->select_mode == 1 ? chosen.c_str() : nullptr)
                        : field_insert_insert(&text);
  if (built < 0) return built;
  // 3.
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  int x = 0, y = 0;
  const int rc = write_area(area, text.c_str(), &x, &y);
  exchange->reset_select(0);
  const int closed = exchange->transaction_close();
  if (rc < 0) return rc;
  if (closed < 0) return closed;
  exchange->set_caret_position(x, y);
  exchange->update_window_as_required(1);
  return 0;
}

int html_field::field_insert_insert(std::string* text) {
  // 1.
  insert_choice_s& choice = insert_choice();
  if (parameters.has_parameters() && !parameters.is_query()) {
    char name[128] = {};
    if (parameters.get_parameter("Name", name, sizeof name, nullptr) >= 0 && name[0])
      std::snprintf(choice.name, sizeof choice.name, "%s", name);
    int update = 0;
    if (parameters.get_parameter_as_boolean("Update", &update) == 0) choice.update = update;
    if (!choice.name[0]) return ERROR_CANCEL;
  } else {
    char name[128];
    std::snprintf(name, sizeof name, "%s", choice.name);
    int update = choice.name[0] ? choice.update : 1;
    if (const int rc = field_pages::run_insert(name, &update, false); rc < 0) return rc;
    std::snprintf(choice.name, sizeof choice.name, "%s", name);
    choice.update = update;
  }
  // 2.
  load_set_fields(0);
  fld_insert_s record{};
  std::snprintf(record.name, sizeof record.name, "%s", choice.name);
  insert_set(&record);
  char opening[1024];
  if (const int rc = field.field_to_string(opening, sizeof opening); rc < 0) {
    say(MSG_TOO_LARGE);
    return rc;
  }
  *text = opening;
  if (choice.update) {
    std::string value;
    if (insert_value(choice.name, &value) == 0) *text += value;
  }
  *text += "<!-- Field: /Insert -->";
  if (text->size() > static_cast<size_t>(MAX_SELECTED)) {
    say(MSG_TOO_LARGE);
    return ERROR_OVERFLOW;
  }
  return 0;
}

// ---- Properties ----

int html_field::stack_choose(sgml_field_stk_s* stack, int count, int* chosen) {
  *chosen = count - 1;
  if (count <= 1) {
    *chosen = 0;
    return 0;
  }
  if (parameters.is_no_query()) return 0;
  int unused = -1;
  return field_pages::run_select(stack, count, chosen, &unused);
}

int html_field::field_properties(edit_data_exchange* given, sgml_field_stk_entry_s* request) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  const int caret_x = exchange->edit_column, caret_y = exchange->edit_line;
  const int here = field.get_field(caret_x, caret_y);
  if (IsSevere(here)) return here;
  // 2.
  auto stack = std::make_unique<sgml_field_stk_s>();
  int count = 0;
  if (here == 0) {
    sgml_field_stk_entry_s& e = stack->entries[0];
    e.token = field.name_token;
    char name[40] = {};
    field.token_to_string(field.name_token, name);
    std::snprintf(e.name, sizeof e.name, "%.23s", name);
    e.start_x = field.start_x;
    e.start_y = field.start_y;
    e.end_x = field.end_x;
    e.end_y = field.end_y;
    count = 1;
  } else {
    count = field.get_field_stack(caret_x, caret_y, stack.get());
    if (count < 0) {
      say(MSG_STACKING);
      return static_cast<int>(0x82000001u);
    }
    if (count == 0) {
      say(MSG_NOT_IN_FIELD);
      return static_cast<int>(0x82000002u);
    }
  }
  // 3.
  int chosen = 0;
  if (request && request->token) {
    chosen = -1;
    for (int i = count - 1; i >= 0 && chosen < 0; --i)
      if (stack->entries[i].token == request->token) chosen = i;
    if (chosen < 0) {
      say(MSG_NOT_IN_FIELD);
      return static_cast<int>(0x82000003u);
    }
    *request = stack->entries[chosen];
  } else if (const int rc = stack_choose(stack.get(), count, &chosen); rc < 0) {
    return rc;
  }
  // 4.
  const sgml_field_stk_entry_s& e = stack->entries[chosen];
  int result = 0;
  switch (e.token) {
    case SGML_FIELD_NAME_INSERT: result = insert_properties(nullptr, e.start_x, e.start_y); break;
    case SGML_FIELD_NAME_NAMED_AREA: result = named_area_properties(nullptr, e.start_x, e.start_y); break;
    case SGML_FIELD_NAME_SET: result = set_properties(nullptr, e.start_x, e.start_y); break;
    case SGML_FIELD_NAME_AUTO_TOC: result = auto_toc_properties(nullptr, e.start_x, e.start_y); break;
    case SGML_FIELD_NAME_SEQUENCE: result = sequence_properties(nullptr, e.start_x, e.start_y); break;
    case SGML_FIELD_NAME_INCLUDE_TEXT: result = include_text_properties(nullptr, e.start_x, e.start_y); break;
    case SGML_FIELD_NAME_PAGE_DATA: result = FN_PAGE_PROPS; break;
    case SGML_FIELD_NAME_RULE_PAGE: result = FN_RULE_PROPS; break;
    default:
      for (const manual_kind_s& m : manual_kinds)
        if (m.token == e.token) {
          say(MSG_MANUAL, m.word);
          result = ERROR_CANCEL;
        }
      break;
  }
  exchange->set_caret_position(caret_x, caret_y);
  return result;
}

int html_field::field_open_at(int column, int line, uint32_t name_token, const char* kind, edit_area_s* open) {
  if (selected(exchange)) {
    say(MSG_DESELECT);
    return 1;
  }
  if (column == -1 || line == -1) {
    column = exchange->edit_column;
    line = exchange->edit_line;
  }
  if (field.get_field_open(column, line, open, name_token) != 0) {
    say(MSG_CANNOT_LOCATE, kind);
    return 2;
  }
  return 0;
}

int html_field::write_open_tag(const edit_area_s& open) {
  field.start_x = open.start_x;
  field.start_y = open.start_y;
  field.end_x = open.end_x;
  field.end_y = open.end_y;
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  const int written = field.write_field_tag(exchange);
  const int closed = exchange->transaction_close();
  if (written < 0) return written;
  exchange->set_caret_position(-1, -1);
  exchange->update_window_as_required(1);
  return closed < 0 ? closed : 0;
}

int html_field::insert_properties(edit_data_exchange* given, int column, int line) {
  // 1.
  if (const int rc = attach_or_keep(given); rc < 0) return rc;
  // 2.
  edit_area_s open{};
  if (const int found = field_open_at(column, line, SGML_FIELD_NAME_INSERT, "Insert", &open); found == 1)
    return static_cast<int>(0x82000001u);
  else if (found == 2)
    return static_cast<int>(field.name_token ? 0x82000003u : 0x82000002u);
  // 3.
  fld_insert_s record{};
  insert_load(&record);
  char options[256] = {};
  const bool has_options =
      field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options) != ERROR_EOD;
  int update = 0;
  if (parameters.has_parameters() && !parameters.is_query()) {
    char name[128] = {};
    if (parameters.get_parameter("Name", name, sizeof name, nullptr) >= 0 && name[0])
      std::snprintf(record.name, sizeof record.name, "%s", name);
    parameters.get_parameter_as_boolean("Update", &update);
  } else if (const int rc = field_pages::run_insert(record.name, &update, true); rc < 0) {
    return rc;
  }
  // 4.
  edit_area_s close{};
  const int closed_found = field.get_field_close(open.start_x, open.start_y, &close, nullptr, 0);
  load_set_fields(0);
  insert_set(&record);
  if (has_options) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options);
  char opening[1024];
  if (const int rc = field.field_to_string(opening, sizeof opening); rc < 0) return rc;
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  int rc = 0;
  // The content first: the opening comment's rewrite moves it.
  if (update && closed_found == 0) {
    std::string value;
    if (insert_value(record.name, &value) == 0) rc = write_area({open.end_x, open.end_y, close.start_x, close.start_y}, value.c_str(), nullptr, nullptr);
  }
  int x = 0, y = 0;
  if (rc >= 0) rc = write_area(open, opening, &x, &y);
  const int closed = exchange->transaction_close();
  if (rc < 0) return rc;
  if (closed < 0) return closed;
  exchange->set_caret_position(x, y);
  exchange->update_window_as_required(1);
  return 0;
}

int html_field::named_area_load(fld_named_s* record) {
  *record = fld_named_s{};
  if (field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record->name, sizeof record->name) == ERROR_EOD) {
    append_field_error("\"Name\" Parameter Missing");
    return ERROR_SYNTAX;
  }
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), record->options, sizeof record->options);
  record->ignore = sgml_field::is_option_on(record->options, "Ignore");
  return 0;
}

int html_field::named_area_set(const fld_named_s* record) {
  field.reset(SGML_FIELD_NAME_NAMED_AREA);
  field.set_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record->name);
  if (record->ignore) field.set_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), "Ignore");
  return 0;
}

int html_field::named_area_properties(edit_data_exchange* given, int column, int line) {
  if (const int rc = attach_or_keep(given); rc < 0) return rc;
  edit_area_s open{};
  if (field_open_at(column, line, SGML_FIELD_NAME_NAMED_AREA, "Named-Area", &open) != 0) return ERROR_CANCEL;
  fld_named_s record;
  named_area_load(&record);
  if (parameters.has_parameters() && !parameters.is_query()) {
    char name[128] = {};
    if (parameters.get_parameter("Name", name, sizeof name, nullptr) >= 0 && name[0]) {
      char reason[256] = {};
      if (sgml_element::validate_namespace_value(name, reason)) {
        say(MSG_INVALID_VALUE, "Area Name", reason);
        return ERROR_CANCEL;
      }
      std::snprintf(record.name, sizeof record.name, "%s", name);
    }
    int ignore = 0;
    if (parameters.get_parameter_as_boolean("Ignore", &ignore) == 0) record.ignore = ignore;
  } else if (const int rc = field_pages::run_named_area(&record); rc < 0) {
    return rc;
  }
  named_area_set(&record);
  return write_open_tag(open);
}

int html_field::set_properties(edit_data_exchange* given, int column, int line) {
  if (const int rc = attach_or_keep(given); rc < 0) return rc;
  edit_area_s open{};
  if (field_open_at(column, line, SGML_FIELD_NAME_SET, "Set", &open) != 0) return ERROR_CANCEL;
  auto record = std::make_unique<sgml_field_set_s>();
  if (field.set_field_load(record.get()) < 0) say(MSG_TRUNCATED);
  if (parameters.has_parameters() && !parameters.is_query()) {
    struct key_s {
      const char* key;
      char* text;
      int size;
    };
    const key_s keys[] = {{"Name", record->name, 64}, {"Value", record->value, 2048}, {"ID", record->id, 4096}};
    for (const key_s& k : keys) {
      std::vector<char> value(static_cast<size_t>(k.size) + 1, 0);
      if (parameters.get_parameter(k.key, value.data(), k.size, nullptr) >= 0 && value[0])
        std::snprintf(k.text, static_cast<size_t>(k.size), "%s", value.data());
    }
  } else if (const int rc = field_pages::run_set(record.get()); rc < 0) {
    return rc;
  }
  field.set_field_set(record.get());
  return write_open_tag(open);
}

int html_field::sequence_properties(edit_data_exchange* given, int column, int line) {
  // 1.
  if (const int rc = attach_or_keep(given); rc < 0) return rc;
  edit_area_s open{};
  if (field_open_at(column, line, SGML_FIELD_NAME_SEQUENCE, "Sequence", &open) != 0) return ERROR_CANCEL;
  // 2.
  fld_sequence_s record{};
  char type[64] = {}, options[256] = {};
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_TYPE), type, sizeof type);
  const int ordinal = sgml_field::get_sequence_type_ordinal(type);
  sgml_field::get_sequence_type_string(ordinal < 0 ? 0 : ordinal, record.style);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_VALUE), record.value, sizeof record.value);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_NAME), record.name, sizeof record.name);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_MODE), record.mode, sizeof record.mode);
  field.get_parameter(static_cast<int>(SGML_FIELD_PROP_OPTIONS), options, sizeof options);
  for (char* p = options; *p; ++p) *p = static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
  record.hidden = std::strstr(options, "hidden") ? 1 : 0;
  int update = sequence_update_on_exit();
  // 3.
  if (parameters.has_parameters() && !parameters.is_query()) {
    char text[64] = {};
    if (parameters.get_parameter("Type", text, sizeof text, nullptr) >= 0 && text[0])
      std::snprintf(record.style, sizeof record.style, "%s", text);
    if (parameters.get_parameter("Value", text, sizeof text, nullptr) >= 0)
      std::snprintf(record.value, sizeof record.value, "%s", text);
    if (parameters.get_parameter("Name", text, sizeof text, nullptr) >= 0)
      std::snprintf(record.name, sizeof record.name, "%s", text);
    parameters.get_parameter_as_boolean("Update", &update);
    if (sequence_get_type(record.style) == 8 && std::strcmp(record.name, "PageNo") == 0) {
      say(MSG_LEGAL_PAGENO);
      return ERROR_CANCEL;
    }
  } else if (const int rc = field_pages::run_sequence(&record, &update, true); rc < 0) {
    return rc;
  }
  // 4.
  sequence_update_on_exit() = update;
  sequence_set(&record);
  if (const int rc = write_open_tag(open); rc < 0) return rc;
  // 5.
  if (!update) return 0;
  char lower[64];
  std::snprintf(lower, sizeof lower, "%s", record.name);
  for (char* p = lower; *p; ++p) *p = static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
  if (std::strcmp(lower, "pageno") == 0) return FN_PAGE_RENUMBER;
  return sequence_update(nullptr);
}

int html_field::field_insert_sequence(std::string* text, const char* selected_text) {
  fld_sequence_s& record = sequence_choice();
  if (parameters.has_parameters() && !parameters.is_query()) {
    char value[64] = {};
    if (parameters.get_parameter("Type", value, sizeof value, nullptr) >= 0 && value[0])
      std::snprintf(record.style, sizeof record.style, "%s", value);
    value[0] = 0;
    parameters.get_parameter("Value", value, sizeof value, nullptr);
    std::snprintf(record.value, sizeof record.value, "%s", value);
    value[0] = 0;
    parameters.get_parameter("Name", value, sizeof value, nullptr);
    std::snprintf(record.name, sizeof record.name, "%s", value);
    if (sequence_get_type(record.style) == 8 && std::strcmp(record.name, "PageNo") == 0) {
      say(MSG_LEGAL_PAGENO);
      return ERROR_CANCEL;
    }
  } else {
    int unused = 0;
    if (const int rc = field_pages::run_sequence(&record, &unused, false); rc < 0) return rc;
  }
  sequence_set(&record);
  char opening[1024];
  if (const int rc = field.field_to_string(opening, sizeof opening); rc < 0) {
    say(MSG_TOO_LARGE);
    return rc;
  }
  *text = opening;
  if (selected_text) *text += selected_text;
  *text += "<!-- Field: /Sequence -->";
  return 0;
}

// ---- Deletion ----

int html_field::remove_areas(const edit_area_s* first, const edit_area_s* second) {
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  int rc = 0, x = 0, y = 0;
  // The later area first, so the earlier one keeps its place.
  if (second) rc = write_area(*second, "", &x, &y);
  if (rc >= 0) rc = write_area(*first, "", &x, &y);
  const int closed = exchange->transaction_close();
  if (rc < 0) return rc;
  if (closed < 0) return closed;
  exchange->set_caret_position(first->start_x, first->start_y);
  exchange->update_window_as_required(1);
  return 0;
}

int html_field::field_delete(edit_data_exchange* given) {
  // 1.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  auto stack = std::make_unique<sgml_field_stk_s>();
  const int count = field.get_field_stack(exchange->edit_column, exchange->edit_line, stack.get());
  if (count < 0) {
    say(MSG_STACKING);
    return static_cast<int>(0x82000001u);
  }
  if (count == 0) {
    say(MSG_NOT_IN_FIELD);
    return static_cast<int>(0x82000002u);
  }
  // 2.
  int chosen = count - 1, delete_content = 0;
  parameters.get_parameter_as_boolean("DeleteContent", &delete_content);
  if (!parameters.is_no_query())
    if (const int rc = field_pages::run_select(stack.get(), count, &chosen, &delete_content); rc < 0) return rc;
  // 3.
  const sgml_field_stk_entry_s& e = stack->entries[chosen];
  const edit_area_s open{e.start_x, e.start_y, e.end_x, e.end_y};
  edit_area_s close{};
  if (field.get_field_close(open.start_x, open.start_y, &close, nullptr, 0) != 0) {
    const int rc = remove_areas(&open, nullptr);
    say(MSG_NO_CLOSE_DIALOG);
    return rc;
  }
  if (delete_content) {
    const edit_area_s whole{open.start_x, open.start_y, close.end_x, close.end_y};
    return remove_areas(&whole, nullptr);
  }
  return remove_areas(&open, &close);
}

int html_field::field_delete(edit_data_exchange* given, int column, int line) {
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  const int here = field.get_field(column, line);
  if (IsSevere(here)) return here;
  bool closing = false;
  if (here != 0) {
    closing = field.name_token && (field.name_token & SGML_FIELD_CLOSE) && field.start_x >= 0;
    if (!closing) {
      edit_area_s open{};
      if (field.get_field_open(column, line, &open, 0) != 0 || field.get_field(open.start_x, open.start_y) != 0) {
        say(MSG_NO_FIELD_TAG_AT);
        return static_cast<int>(0x82000002u);
      }
    }
  }
  edit_area_s whole{};
  if (closing) {
    const uint32_t kind = field.name_token & ~SGML_FIELD_CLOSE;
    const int close_x = field.end_x, close_y = field.end_y;
    edit_area_s open{};
    if (field.get_field_open(field.start_x, field.start_y, &open, kind) != 0) {
      say(MSG_NO_CLOSE_AT);
      return static_cast<int>(0x82000003u);
    }
    whole = {open.start_x, open.start_y, close_x, close_y};
  } else {
    const int open_x = field.start_x, open_y = field.start_y;
    edit_area_s close{};
    if (field.get_field_close(open_x, open_y, &close, nullptr, 0) != 0) {
      say(MSG_NO_CLOSE_AT);
      return static_cast<int>(0x82000003u);
    }
    whole = {open_x, open_y, close.end_x, close.end_y};
  }
  return remove_areas(&whole, nullptr);
}
