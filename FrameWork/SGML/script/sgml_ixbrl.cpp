// iXBRL Objects: the Inline XBRL map of a file, a mapped text or edit object
// or an SGML Object's document; its items read by index or found by
// position, its id table, facts and a header added from keyed arrays, and
// the changes committed into the document.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/core/ixbrl_dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/ixbrl/ixbrl_formats.h"
#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/SGML/script/sgml_vtq_frame.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace sgml_frame;
using namespace sgml_vtq;

namespace {

constexpr int UNSUPPORTED_SOURCE = static_cast<int>(0x87000006u);
constexpr int NOT_IXBRL = static_cast<int>(0x8A001001u);
constexpr int BLANK_VALUE = static_cast<int>(0x81C00000u);
constexpr int MAX_VALUE = 1048575;

constexpr uint32_t TOKEN_HTML = 0x10000039u;
constexpr uint32_t TOKEN_CONTEXT = 0x10000244u;

// A map over a document the script lent (a mapped text, an edit or an SGML
// Object's) is usable while that object is still registered.
bool source_alive(script* owner, const ixbrl_support* map) {
  if (map->own_document != nullptr) return true;
  for (int i = 0; i < owner->handles.table.count(); ++i) {
    const sl_handle_s* entry = owner->handles.table.at(i);
    if (entry == nullptr || entry->object == nullptr) continue;
    switch (static_cast<uint32_t>(entry->type)) {
      case SL_HANDLE_MAPPED_TEXT:
        if (entry->object == map->document) return true;
        break;
      case SL_HANDLE_EDIT:
        if (static_cast<const edit_data_exchange*>(entry->object)->document == map->document) return true;
        break;
      case sgml::SOT_SGML_OBJECT:
        if (static_cast<const sgml_object*>(entry->object)->access == map->access) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

ixbrl_support* find_ixbrl(script* owner, void* handle) {
  const int index = owner->find_object_index(handle);
  sl_handle_s* entry = index < 0 ? nullptr : owner->handles.table.at(index);
  if (entry == nullptr || entry->type != static_cast<int32_t>(sgml::SOT_IXBRL_OBJECT) || entry->object == nullptr)
    return nullptr;
  if (!source_alive(owner, static_cast<ixbrl_support*>(entry->object))) return nullptr;
  return static_cast<ixbrl_support*>(owner->find_object(handle, static_cast<int>(sgml::SOT_IXBRL_OBJECT)));
}

// The opening of a handler over one iXBRL Object: its handle and the
// handler's own parameters; null (0x85000006 recorded) for a bad handle.
template <class Read>
int open_ixbrl(script* owner, sp_call_s* call, ixbrl_support** map, Read more) {
  const int rc = open_found_call(owner, call, map, [&](void* handle) { return find_ixbrl(owner, handle); }, more);
  if (rc >= 0 && *map == nullptr) owner->set_last_error(BAD_HANDLE);
  return rc;
}

bool read_int(const std::string& text, int32_t* out) {
  const std::string item = trimmed(text);
  if (item.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(item.c_str(), &end, 10);
  if (end == nullptr || *end != 0 || value < INT32_MIN || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

// The fact record's fields that both loaders fill.
struct fact_fields {
  ix_position_s* position;
  int32_t* context_ref;
  int32_t* continued_at;  // null: ignored
  int32_t* decimals;      // null: ignored
  int32_t* format;
  int32_t* id;
  int32_t* name;
  int32_t* order;
  int32_t* precision;  // null: ignored
  int32_t* scale;      // null: ignored
  int32_t* sign;       // null: ignored
  int32_t* target;
  int32_t* tuple_ref;
  int32_t* unit_ref;  // null: ignored
  int32_t* lang;      // null: ignored
  int32_t* content_text;
};

bool same_key(const char* key, const char* name) { return same_no_case(key, name); }

// Fills a fact record from the keyed array at slot n: 0, or a negative code.
int load_fact(script* owner, sp_call_s* call, int n, ixbrl_support* map, const fact_fields& f) {
  const int count = owner->get_array_elements(call, n, 0);
  if (count < 0) return count;
  for (int i = 0; i < count; ++i) {
    vp_axes_s position{i, -1, -1};
    char key[ARRAY_KEY_SIZE] = "";
    if (owner->get_array_key_name(call, n, &position, key) < 0) return 0;
    const char* raw = owner->get_array_parameter_as_astring(call, n, i, -1, -1);
    if (raw == nullptr) return 0;
    std::string value(raw, std::min(std::strlen(raw), static_cast<size_t>(MAX_VALUE)));
    if (value.empty()) continue;
    const int index = i;
    auto store = [&](int32_t* field, bool trim) -> int {
      const std::string text = trim ? trimmed(value) : value;
      if (trim && text.empty()) return BLANK_VALUE | index;
      int at = 0;
      if (const int rc = map->set_map_string(text.c_str(), &at); rc < 0) return rc;
      *field = at;
      return 0;
    };
    auto checked = [&](int32_t* field, int (*check)(const char*, uint32_t*, char*)) -> int {
      uint32_t word = 0;
      char message[256] = "";
      const int rc = check(value.c_str(), &word, message);
      if (rc < 0) return rc | index;
      *field = static_cast<int32_t>(word);
      return 0;
    };
    int rc = 0;
    if (same_key(key, "d_sx") || same_key(key, "d_sy") || same_key(key, "d_ex") || same_key(key, "d_ey")) {
      int32_t* places[4] = {&f.position->content.start_x, &f.position->content.start_y, &f.position->content.end_x,
                            &f.position->content.end_y};
      const int which = (key[2] == 'e' || key[2] == 'E' ? 2 : 0) + (key[3] == 'y' || key[3] == 'Y' ? 1 : 0);
      if (!read_int(value, places[which])) rc = ERROR_SYNTAX | index;
    } else if (same_key(key, "contextRef")) {
      rc = store(f.context_ref, true);
    } else if (same_key(key, "continuedAt")) {
      if (f.continued_at != nullptr) rc = store(f.continued_at, true);
    } else if (same_key(key, "decimals")) {
      if (f.decimals != nullptr) rc = checked(f.decimals, ixbrl_dtd::validate_decimals);
    } else if (same_key(key, "format")) {
      uint32_t word = 0;
      char message[256] = "";
      const int checked_rc = ixbrl_dtd::validate_format(value.c_str(), &word, message);
      if (checked_rc < 0) rc = checked_rc | index;
      else if (checked_rc == 0) *f.format = static_cast<int32_t>(word);
    } else if (same_key(key, "id")) {
      rc = store(f.id, true);
    } else if (same_key(key, "name")) {
      rc = store(f.name, true);
    } else if (same_key(key, "order")) {
      uint32_t word = 0;
      if (const int read = xString::string_to_pvalue(value.c_str(), &word); read < 0) rc = read | index;
      else *f.order = static_cast<int32_t>(word);
    } else if (same_key(key, "precision")) {
      if (f.precision != nullptr) rc = checked(f.precision, ixbrl_dtd::validate_precision);
    } else if (same_key(key, "scale")) {
      if (f.scale != nullptr) {
        const std::string text = trimmed(value);
        uint32_t word = 0;
        if (text.empty()) rc = BLANK_VALUE | index;
        else if (const int read = xString::string_to_pvalue(text.c_str(), &word); read < 0) rc = read | index;
        else *f.scale = static_cast<int32_t>(word);
      }
    } else if (same_key(key, "sign")) {
      if (f.sign != nullptr) {
        const std::string text = trimmed(value);
        if (text.empty()) rc = BLANK_VALUE | index;
        else if (text == "-@implied@-") *f.sign = static_cast<int32_t>(IX_FORMAT_CLASS);
        else if (text == "-") *f.sign = static_cast<int32_t>(IX_FORMAT_CLASS | 1u);
      }
    } else if (same_key(key, "target")) {
      rc = store(f.target, true);
    } else if (same_key(key, "tupleRef")) {
      rc = store(f.tuple_ref, true);
    } else if (same_key(key, "unitRef")) {
      if (f.unit_ref != nullptr) rc = store(f.unit_ref, true);
    } else if (same_key(key, "lang")) {
      // Stored trimmed, also when nothing is left; its form as a language
      // tag decides nothing.
      if (f.lang != nullptr) {
        int at = 0;
        rc = map->set_map_string(trimmed(value).c_str(), &at);
        if (rc >= 0) *f.lang = at;
        rc = rc < 0 ? rc : 0;
      }
    } else if (same_key(key, "data")) {
      rc = store(f.content_text, false);
    }
    if (rc < 0) return rc;
  }
  return 0;
}

}  // namespace

// ---- Loaders ----

int sgml::ixbrl_load_non_fraction(script* owner, sp_call_s* call, int n, ixbrl_support* map,
                                  ix_non_fraction_s* record) {
  *record = ix_non_fraction_s{};
  for (int32_t* field : {&record->decimals, &record->format, &record->order, &record->precision, &record->scale,
                         &record->sign})
    *field = -1;
  const fact_fields f{&record->position, &record->context_ref, nullptr,          &record->decimals,
                      &record->format,   &record->id,          &record->name,    &record->order,
                      &record->precision, &record->scale,      &record->sign,    &record->target,
                      &record->tuple_ref, &record->unit_ref,   nullptr,          &record->content_text};
  return load_fact(owner, call, n, map, f);
}

int sgml::ixbrl_load_non_numeric(script* owner, sp_call_s* call, int n, ixbrl_support* map,
                                 ix_non_numeric_s* record) {
  *record = ix_non_numeric_s{};
  record->format = -1;
  record->order = -1;
  const fact_fields f{&record->position, &record->context_ref, &record->continued_at, nullptr,
                      &record->format,   &record->id,          &record->name,         &record->order,
                      nullptr,           nullptr,              nullptr,               &record->target,
                      &record->tuple_ref, nullptr,             &record->lang,         &record->content_text};
  return load_fact(owner, call, n, map, f);
}

// ---- The object ----

void sgml::free_ixbrl_object(script* owner, ixbrl_support* map) {
  if (map == nullptr) return;
  // Mapped text handles lent out of the object name its document.
  if (owner != nullptr && map->document != nullptr) {
    for (int i = 0; i < owner->handles.table.count(); ++i) {
      sl_handle_s* entry = owner->handles.table.at(i);
      if (entry != nullptr && entry->object == map->document && (entry->flags & SL_HANDLE_NOT_OWNED))
        *entry = sl_handle_s{};
    }
  }
  delete map;
}

int sgml::sk_ixbrl_create_object(script* owner, sp_call_s* call) {
  int n = 0, rc = 0;
  void* handle = nullptr;
  char* file = nullptr;
  if (owner->is_base_type_handle(call, 0))
    rc = owner->get_parameter(call, &n, &handle);
  else
    rc = read_ansi_text(owner, call, &n, &file);
  if (rc < 0) return rc;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto none = [&](int code) {
    if (code == NOT_IXBRL) owner->set_last_error("%s", "DTD Must be iXBRL/XHTML");
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  std::unique_ptr<ixbrl_support> map(new (std::nothrow) ixbrl_support());
  if (!map) return none(ERROR_MEMORY);
  map->flags |= IXF_SILENT | IXF_REFUSE_CONFORM;
  if (file != nullptr) {
    rc = map->map_ixbrl_data(file, 0);
  } else {
    const int kind = owner->get_object_type(handle);
    if (kind == SL_HANDLE_MAPPED_TEXT) {
      mapped_data* document = owner->find_mapped_text_object(handle);
      rc = document != nullptr ? map->map_ixbrl_data(document) : UNSUPPORTED_SOURCE;
    } else if (kind == SL_HANDLE_EDIT) {
      edit_data_exchange* edit = owner->find_edx_object(handle);
      rc = edit != nullptr ? map->map_ixbrl_data(edit) : UNSUPPORTED_SOURCE;
    } else if (static_cast<uint32_t>(kind) == SOT_SGML_OBJECT) {
      int failure = 0;
      sgml_object* lender = script_find_sgml_object(owner, handle, &failure);
      rc = lender == nullptr ? failure : map->map_ixbrl_data(lender->access);
    } else {
      rc = UNSUPPORTED_SOURCE;
    }
  }
  if (rc < 0) return none(rc);
  if ((rc = owner->register_object(map.get(), static_cast<int>(SOT_IXBRL_OBJECT), 0, 0)) < 0) return rc;
  return owner->set_return_value(call, static_cast<void*>(map.release()));
}

// ---- Adding and committing ----

int sgml::sk_ixbrl_add_item(script* owner, sp_call_s* call) {
  ixbrl_support* map = nullptr;
  int type = 0;
  const int opened = open_ixbrl(owner, call, &map, [&](int* n) {
    int rc = owner->get_parameter(call, n, &type);
    if (rc < 0) return rc;
    if (!owner->is_base_type_astring_array(call, 1, *n)) {
      owner->set_parameter_error(*n, "%s", "must be ANSI string or array");
      return PARAMETER_TYPE;
    }
    ++*n;
    return 0;
  });
  if (opened < 0) return opened;
  if (map == nullptr) return owner->set_return_code_value(call, -1);
  int result = 0;
  if (type == 0) {
    ix_non_fraction_s record;
    if ((result = ixbrl_load_non_fraction(owner, call, 2, map, &record)) >= 0) result = map->add_fact_to_map(record, 0);
  } else if (type == 1) {
    result = map->add_html_header();
  } else if (type == 2) {
    ix_non_numeric_s record;
    if ((result = ixbrl_load_non_numeric(owner, call, 2, map, &record)) >= 0) result = map->add_fact_to_map(record);
  } else {
    result = ERROR_RANGE;
  }
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_ixbrl_commit(script* owner, sp_call_s* call) {
  ixbrl_support* map = nullptr;
  if (const int rc = open_ixbrl(owner, call, &map, no_more); rc < 0) return rc;
  if (map == nullptr) return owner->set_return_code_value(call, -1);
  const int result = map->commit_changes(nullptr, nullptr, nullptr);
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

// ---- Reading ----

int sgml::sk_ixbrl_get_item_count(script* owner, sp_call_s* call) {
  ixbrl_support* map = nullptr;
  if (const int rc = open_ixbrl(owner, call, &map, no_more); rc < 0) return rc;
  return owner->set_return_value(call, map == nullptr ? -1 : map->map_get_count());
}

int sgml::sk_ixbrl_find_by_position(script* owner, sp_call_s* call) {
  ixbrl_support* map = nullptr;
  int x = 0, y = 0, from = 0;
  const int opened = open_ixbrl(owner, call, &map, [&](int* n) {
    int rc = owner->get_parameter(call, n, &x);
    if (rc >= 0) rc = owner->get_parameter(call, n, &y);
    if (rc >= 0) rc = owner->get_optional_parameter(call, n, &from);
    return rc;
  });
  if (opened < 0) return opened;
  if (map == nullptr) return owner->set_return_value(call, -1);
  // Entries before the first are never read.
  if (from < 0) return fail_with_value(owner, call, ERROR_RANGE, -1);
  for (int i = from; i < map->map_get_count(); ++i) {
    const ix_map_s* entry = map->map_get_entry(i);
    const edit_area_s& open = entry->tag;
    const edit_area_s& close = entry->end_tag.end_y >= 0 ? entry->end_tag : entry->tag;
    if (y < open.start_y || y > close.end_y) continue;
    if (y == open.start_y && x < open.start_x) continue;
    if (y == close.end_y && x >= close.end_x) continue;
    return owner->set_return_value(call, i);
  }
  return fail_with_value(owner, call, ERROR_EOD, -1);
}

int sgml::sk_ixbrl_get_id_map(script* owner, sp_call_s* call) {
  ixbrl_support* map = nullptr;
  if (const int rc = open_ixbrl(owner, call, &map, no_more); rc < 0) return rc;
  if (map == nullptr) return owner->set_empty_cluster(call);
  map->map_sort_ids();
  int count = 0;
  while (map->map_get_id(count) != nullptr) ++count;
  if (count == 0) {
    owner->set_last_error("%s", "No ID entries in table");
    return owner->set_empty_cluster(call);
  }
  dtd* vocabulary = map->access != nullptr ? map->access->get_dtd() : nullptr;
  int rc = owner->set_return_cluster_table_start(call, count, 5);
  for (int r = 0; r < count && rc >= 0; ++r) {
    const ix_id_s* row = map->map_get_id(r);
    if ((rc = owner->set_return_cluster_table_row_start(call, r)) < 0) break;
    char name[256] = "";
    if (vocabulary == nullptr || vocabulary->token_to_element(row->token, name) < 0 || name[0] == 0)
      std::strcpy(name, sgml_field::is_field_token(row->token) ? "-field-" : "");
    list_writer list(owner, call);
    list.text("id", map->get_map_string_pointer(row->text));
    list.text("element", name);
    list.word("element_token", row->token);
    list.number("mx", row->entry);
    list.number("x", row->x);
    list.number("y", row->y);
    if ((rc = list.result()) < 0) break;
    rc = owner->set_return_cluster_table_row_end(call);
  }
  return rc < 0 ? rc : owner->set_return_cluster_table_end(call);
}

namespace {

void write_data_area(list_writer& list, const ix_position_s& position) {
  list.number("d_sy", position.content.start_y);
  list.number("d_sx", position.content.start_x);
  list.number("d_ey", position.content.end_y);
  list.number("d_ex", position.content.end_x);
}

// A text attribute, only where set.
void write_text(list_writer& list, ixbrl_support* map, const char* key, int32_t index) {
  if (index != 0) list.text(key, map->get_map_string_pointer(index));
}

// A value word, unless it is one of the unset marks (0, -1, -2, -4).
void write_word(list_writer& list, const char* key, int32_t word) {
  if (word == 0 || word == -1 || word == -2 || word == -4) return;
  char text[64] = "";
  xString::pvalue_to_string(static_cast<uint32_t>(word), text);
  list.text(key, text);
}

void write_format(list_writer& list, int32_t format) {
  if (format == -1) return;
  const char* name = ixbrl_formats::code_to_name(static_cast<uint32_t>(format));
  list.text("format", name != nullptr ? name : "");
}

}  // namespace

int sgml::sk_ixbrl_get_item_properties(script* owner, sp_call_s* call) {
  ixbrl_support* map = nullptr;
  int index = 0;
  const int opened = open_ixbrl(owner, call, &map, [&](int* n) { return owner->get_parameter(call, n, &index); });
  if (opened < 0) return opened;
  if (map == nullptr) return owner->set_empty_cluster(call);
  const ix_map_s* entry = map->map_get_entry(index);
  if (entry == nullptr) return fail_with_list(owner, call, BAD_HANDLE);
  list_writer list(owner, call);
  list.number("o_sy", entry->tag.start_y);
  list.number("o_sx", entry->tag.start_x);
  list.number("o_ey", entry->tag.end_y);
  list.number("o_ex", entry->tag.end_x);
  list.number("c_sy", entry->end_tag.start_y);
  list.number("c_sx", entry->end_tag.start_x);
  list.number("c_ey", entry->end_tag.end_y);
  list.number("c_ex", entry->end_tag.end_x);
  list.word("m_type", static_cast<uint32_t>(entry->type));
  list.word("f_type", entry->token);
  auto record_failure = [&](int rc) {
    if (rc < 0) owner->set_last_error(rc);
  };
  // The exclude, header and hidden records are read only from their kinds.
  auto read_plain = [&](int kind, auto* record) {
    if ((entry->type & 0xFF) == kind)
      record_failure(map->get_data(entry->data, record));
    else
      owner->set_last_error(ERROR_CONTEXT);
  };
  switch (entry->token) {
    case TOKEN_HTML:
      list.text("Type", "HTML");
      break;
    case TOKEN_CONTEXT: {
      ix_context_s context{};
      record_failure(map->get_map_entry(index, &context));
      list.text("Type", "Context");
      write_data_area(list, context.position);
      write_text(list, map, "id", context.id);
      write_text(list, map, "entity", context.identifier);
      write_text(list, map, "scheme", context.scheme);
      if (context.end_date[0]) {
        list.text("startDate", context.start_date);
        list.text("endDate", context.end_date);
      } else if (context.start_date[0]) {
        list.text("instant", context.start_date);
      }
      for (int i = 0; i < IX_MAX_MEMBERS && context.member_value[i] != 0; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "dimension%02d", i + 1);
        list.text(key, map->get_map_string_pointer(context.dimension[i]));
        std::snprintf(key, sizeof key, "member%02d", i + 1);
        list.text(key, map->get_map_string_pointer(context.member_value[i]));
      }
      break;
    }
    case IX_EXCLUDE:
    case IX_HIDDEN: {
      ix_exclude_s record{};
      read_plain(entry->token == IX_EXCLUDE ? IXM_KIND_EXCLUDE : IXM_KIND_HIDDEN, &record);
      list.text("Type", entry->token == IX_EXCLUDE ? "exclude" : "Hidden");
      write_data_area(list, record.position);
      list.text("data", map->get_map_string_pointer(record.content_text));
      break;
    }
    case IX_HEADER: {
      ix_header_s record{};
      read_plain(IXM_KIND_HEADER, &record);
      list.text("Type", "Header");
      write_data_area(list, record.position);
      break;
    }
    case IX_FOOTNOTE: {
      ix_footnote_s record{};
      record_failure(map->get_map_entry(index, &record));
      list.text("Type", "footnote");
      write_data_area(list, record.position);
      list.text("continuedAt", map->get_map_string_pointer(record.continued_at));
      list.text("footnoteRole", map->get_map_string_pointer(record.footnote_role));
      list.text("id", map->get_map_string_pointer(record.id));
      list.text("title", map->get_map_string_pointer(record.title));
      list.text("lang", map->get_map_string_pointer(record.lang));
      list.text("data", map->get_map_string_pointer(record.content_text));
      break;
    }
    case IX_NON_FRACTION: {
      ix_non_fraction_s record{};
      record_failure(map->get_map_entry(index, &record));
      list.text("Type", "nonFraction");
      write_data_area(list, record.position);
      list.text("data", map->get_map_string_pointer(record.content_text));
      write_text(list, map, "contextRef", record.context_ref);
      write_word(list, "decimals", record.decimals);
      write_format(list, record.format);
      write_text(list, map, "id", record.id);
      write_text(list, map, "name", record.name);
      write_word(list, "order", record.order);
      write_word(list, "precision", record.precision);
      write_word(list, "scale", record.scale);
      if (record.sign != -1) list.text("sign", (record.sign & 0xFFFF) == 1 ? "-" : "");
      write_text(list, map, "target", record.target);
      write_text(list, map, "tupleRef", record.tuple_ref);
      write_text(list, map, "unitRef", record.unit_ref);
      break;
    }
    case IX_NON_NUMERIC: {
      ix_non_numeric_s record{};
      record_failure(map->get_map_entry(index, &record));
      list.text("Type", "nonNumeric");
      write_data_area(list, record.position);
      write_text(list, map, "contextRef", record.context_ref);
      write_text(list, map, "id", record.id);
      write_text(list, map, "name", record.name);
      write_word(list, "order", record.order);
      write_text(list, map, "target", record.target);
      write_text(list, map, "tupleRef", record.tuple_ref);
      write_text(list, map, "lang", record.lang);
      list.text("data", map->get_map_string_pointer(record.content_text));
      break;
    }
    default:
      break;
  }
  return list.result();
}

int sgml::sk_ixbrl_get_mapped_text_object(script* owner, sp_call_s* call) {
  ixbrl_support* map = nullptr;
  if (const int rc = open_ixbrl(owner, call, &map, no_more); rc < 0) return rc;
  mapped_data* document = map != nullptr && map->access != nullptr ? map->access->parse.get_mapped_data() : nullptr;
  if (document == nullptr) {
    owner->set_last_error(BAD_HANDLE);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // A document the script holds itself (the Mapped Text Object the map was
  // made over) is handed back as that handle: a lent entry of the same
  // address would outlive the script's own one when that is closed, and
  // name freed memory.
  bool held = false;
  for (int i = 0; i < owner->handles.table.count() && !held; ++i) {
    const sl_handle_s* entry = owner->handles.table.at(i);
    held = entry != nullptr && entry->object == document && entry->type == SL_HANDLE_MAPPED_TEXT &&
           !(entry->flags & SL_HANDLE_NOT_OWNED);
  }
  if (!held) {
    if (const int rc = owner->register_object(document, SL_HANDLE_MAPPED_TEXT, 0, SL_HANDLE_NOT_OWNED); rc < 0)
      return rc;
  }
  return owner->set_return_value(call, static_cast<void*>(document));
}
