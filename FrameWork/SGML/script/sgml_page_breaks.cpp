// HTML Page Break Objects: the page breaks of a document mapped once (Page
// fields with their footers and headers, CSS breaks, older markers) and read
// by index; the text of a new break built from a list of named strings.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/xstring_css.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_word.h"

using namespace sgml_frame;

// The record behind an "HTML Page Break Object" handle. The map outlives the
// engine, which frees the records of its last map; a document mapped from a
// text belongs to the object.
struct html_page_break_object {
  // find_breaks compares this value with the one in the record and treats a record that does not
  // carry it as no object.
  static constexpr uint32_t SIZE_STAMP = 0x48504252u;
  uint32_t size_stamp = SIZE_STAMP;
  // Members are destroyed in reverse order of declaration: `breaks` first, then `document`, then
  // `map`. Moving `breaks` above either of the others would leave the engine's destructor working
  // with something already destroyed.
  mem_object map;
  std::unique_ptr<mapped_data> document;
  html_page_break breaks;
  // Null when the engine works on a text or on a mapped document. When set, find_breaks checks on
  // each look-up that this SGML Object is still registered.
  sgml_object* lender = nullptr;  // whose parser the engine borrows
};

// This has to stand after the definition of the struct. With just a forward declaration in view,
// delete would not run the destructors of the map, the document and the engine.
void sgml::free_page_break_object(html_page_break_object* object) { delete object; }

namespace {

html_page_break_object* find_breaks(script* owner, void* handle) {
  auto* object = static_cast<html_page_break_object*>(
      owner->find_object(handle, static_cast<int>(sgml::SOT_PAGE_BREAK_OBJECT)));
  if (object == nullptr || object->size_stamp != html_page_break_object::SIZE_STAMP) return nullptr;
  // An object over a released SGML Object's parser answers as no object.
  if (object->lender != nullptr) {
    // The lender's address is searched for in the handle table and not followed, because the
    // object it points to may be gone by now.
    const int index = owner->find_object_index(object->lender);
    sl_handle_s* entry = index < 0 ? nullptr : owner->handles.table.at(index);
    // The order of the tests matters: lender->access is read last, after the table has confirmed
    // that the same pointer is still there as an SGML Object. A lender that has since taken
    // another parser fails the last test too.
    if (entry == nullptr || entry->type != static_cast<int32_t>(sgml::SOT_SGML_OBJECT) ||
        entry->object != object->lender || object->lender->access != object->breaks.get_sgml_access())
      return nullptr;
  }
  return object;
}

// The entries of the object's map: none for an object made to build code.
const hpb_map_entry_s* map_entries(html_page_break_object* object, int* count) {
  *count = object->map.is_allocated() ? object->map.acd.used : 0;
  // An empty map gives null along with a count of 0, so callers must look at the count before they
  // index the entries.
  return *count > 0 ? static_cast<const hpb_map_entry_s*>(object->map.get_pointer()) : nullptr;
}

// The handle and a map index, with the entry; null with the failure
// recorded ("Map index out of range").
const hpb_map_entry_s* find_entry(script* owner, sp_call_s* call, int* result) {
  // There are two kinds of failure. A negative *result is a fault of the call and is returned as
  // such by the caller; null with *result at 0 is a bad handle or index, already recorded, for
  // which the caller answers an empty cluster.
  int n = 0, index = 0;
  void* handle = nullptr;
  *result = 0;
  if ((*result = owner->get_parameter(call, &n, &handle)) < 0) return nullptr;
  if ((*result = owner->get_parameter(call, &n, &index)) < 0) return nullptr;
  if (owner->check_last_parameter(call, n) < 0) {
    *result = SP_ERROR_EXTRA;
    return nullptr;
  }
  html_page_break_object* object = find_breaks(owner, handle);
  if (object == nullptr) {
    owner->set_last_error(BAD_HANDLE);
    return nullptr;
  }
  int count = 0;
  const hpb_map_entry_s* entries = map_entries(object, &count);
  // This also covers the object without a map: the count is 0, every index is refused, and the
  // null `entries` is never indexed.
  if (index < 0 || index >= count) {
    owner->set_last_error("%s", "Map index out of range");
    owner->set_last_error(ERROR_RANGE);
    return nullptr;
  }
  return &entries[index];
}

// ---- Break text from named strings ----

// One break's keys as read: the record and the texts it points at.
struct break_keys {
  // Starts zeroed, so a key missing from the list leaves its field at zero. The text pointers are
  // filled in by sk_html_page_break_create_code after all keys have been read.
  hpb_entry_s record{};
  // These strings own the characters that the record's pointers lead to, so the whole break_keys
  // must live until create_break_string has returned.
  std::string texts[8];  // f_f, f_a, f_b, f_c, h_f, h_a, h_b, h_c
  // Tells a text given as "" from one not given at all. Both have an empty string in `texts`, but
  // settle_format counts the first as present.
  bool given[8] = {};
  bool footer_format = false, header_format = false;
};

// Returns the address of the field so that the caller can assign to it. The slot must be 0 to 3,
// in the order free, A, B, C, which is also the order of the names in set_break_key.
char** group_text(hpb_group_s* group, int slot) {
  char** fields[4] = {&group->text_free, &group->text_a, &group->text_b, &group->text_c};
  return fields[slot];
}

// A style's CSS declarations into its page style record.
int read_style(const char* text, hpb_style_s* style, std::string* detail) {
  xString::css_simple_s css{};
  char message[512] = "";
  // Two steps sharing one message buffer: the text is parsed into a CSS structure, which is then
  // converted into the page style. The second runs only if the first succeeded, so the detail
  // comes from the step that failed.
  int result = xString::css_properties_to_structure(text, &css, message);
  if (result >= 0) result = html_page_break::css_simple_to_page_style(&css, style, message);
  if (result < 0) *detail = message;
  return result;
}

// One named string into the keys. 0, or the failing code with its detail.
int set_break_key(break_keys* keys, const char* key, const char* value, std::string* detail) {
  // The key is compared with one table after another, with case counting, and the first match
  // returns. A key that appears twice in the list simply overwrites the earlier value.
  hpb_entry_s& r = keys->record;
  const struct {
    const char* name;
    int32_t* field;
  } flags[] = {{"first_flag", &r.first_flag},
               {"last_flag", &r.last_flag},
               {"sns_flag", &r.sns_flag},
               {"spb_flag", &r.spb_flag},
               {"sbb_flag", &r.sbb_flag}};
  for (const auto& flag : flags)
    if (std::strcmp(key, flag.name) == 0) {
      *flag.field = xString::is_true(value) ? 1 : 0;
      return 0;
    }
  // The third member is set just for the two format keys. It notes that the format was given,
  // which settle_format could not tell from the value, as 0 is also what an untouched record
  // holds.
  const struct {
    const char* name;
    int32_t* field;
    bool* format;
  } numbers[] = {{"sequence", &r.sequence, nullptr},
                 {"page_no", &r.page_no, nullptr},
                 {"f_format", &r.footer.format, &keys->footer_format},
                 {"h_format", &r.header.format, &keys->header_format}};
  for (const auto& number : numbers)
    if (std::strcmp(key, number.name) == 0) {
      const int result = xString::decimal_to_int(value, number.field);
      if (result < 0) return result;
      if (number.format != nullptr) *number.format = true;
      return 0;
    }
  if (std::strcmp(key, "section") == 0) {
    // The test is >= because the terminator needs a place too: an array of N bytes takes at most N
    // - 1 characters. The strcpy below depends on this check.
    if (std::strlen(value) >= sizeof r.section) return ERROR_OVERFLOW;
    std::strcpy(r.section, value);
    return 0;
  }
  const struct {
    const char* name;
    hpb_style_s* style;
  } styles[] = {{"f_style_default", &r.footer.style_default}, {"f_style_left", &r.footer.style_left},
                {"f_style_center", &r.footer.style_center},   {"f_style_right", &r.footer.style_right},
                {"h_style_default", &r.header.style_default}, {"h_style_left", &r.header.style_left},
                {"h_style_center", &r.header.style_center},   {"h_style_right", &r.header.style_right}};
  for (const auto& style : styles)
    if (std::strcmp(key, style.name) == 0) return read_style(value, style.style, detail);
  // The order is fixed: 0 to 3 are the footer's texts and 4 to 7 the header's, each as free, A, B,
  // C. settle_format and the loop that sets the pointers both count on it.
  static const char* const texts[8] = {"f_f", "f_a", "f_b", "f_c", "h_f", "h_a", "h_b", "h_c"};
  for (int i = 0; i < 8; ++i)
    if (std::strcmp(key, texts[i]) == 0) {
      keys->texts[i] = value;
      keys->given[i] = true;
      return 0;
    }
  if (std::strcmp(key, "f_sb") == 0) return xString::string_to_pvalue(value, &r.footer.space);
  if (std::strcmp(key, "h_sa") == 0) return xString::string_to_pvalue(value, &r.header.space);
  // An unknown key is an error and not skipped, so one misspelt name makes
  // sk_html_page_break_create_code return an empty text.
  return ERROR_EOD;
}

// The format mode of a footer or header: the given one checked, else the one
// its texts make. The message when neither holds, else null.
const char* settle_format(break_keys* keys, bool header) {
  hpb_group_s& group = header ? keys->record.header : keys->record.footer;
  const bool given = header ? keys->header_format : keys->footer_format;
  // Moves to the header's half of the flags, so that has[0] to has[3] mean free, A, B and C for
  // either group.
  const bool* has = keys->given + (header ? 4 : 0);
  // A given format is checked for its range alone, and the texts are not compared with it. This is
  // also the way to settle a group that has no texts.
  if (given) {
    if (group.format < 0 || group.format > HPB_FORMAT_FREE)
      return header ? "Property 'h_format' out of range" : "Property 'f_format' out of range";
    return nullptr;
  }
  const bool f = has[0], a = has[1], b = has[2], c = has[3];
  if (f) {
    group.format = HPB_FORMAT_FREE;
    if (a || b || c)
      return header ? "Conflict in header text, free form versus A/B/C"
                    : "Conflict in footer text, free form versus A/B/C";
    return nullptr;
  }
  // Five combinations of A, B and C have a format: A, A with C, all three, B, and C. The other
  // three, A with B, B with C and none, end in the message. A list that says nothing about the
  // footer therefore fails unless it gives f_format.
  if (a && !b && !c)
    group.format = HPB_FORMAT_LEFT;
  else if (a && !b && c)
    group.format = HPB_FORMAT_LEFT_RIGHT;
  else if (a && b && c)
    group.format = HPB_FORMAT_THREE;
  else if (!a && b && !c)
    group.format = HPB_FORMAT_CENTER;
  else if (!a && !b && c)
    group.format = HPB_FORMAT_RIGHT;
  else
    return header ? "Unable to determine header format mode" : "Unable to determine footer format mode";
  return nullptr;
}

// A property value word as text, unless it is not set.
void add_space(std::vector<std::pair<std::string, std::string>>* values, const char* key, uint32_t word) {
  // Two different words count as not set. For these the key is left out of the cluster altogether
  // and not written with an empty value.
  if (word == 0xFFFFFFFFu || word == 0xFFFFFFFCu) return;
  char text[256] = "";
  xString::pvalue_to_string(word, text);
  values->emplace_back(key, text);
}

}  // namespace

int sgml::write_page_break_properties(script* owner, sp_call_s* call, const hpb_map_entry_s* entry) {
  // The pairs are collected first and written in one loop at the end, which leaves a single place
  // to handle a failed write. All values are texts, numbers included.
  std::vector<std::pair<std::string, std::string>> values;
  auto number = [&](const char* key, int value) { values.emplace_back(key, std::to_string(value)); };
  auto word = [&](const char* key, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    values.emplace_back(key, text);
  };
  auto text_when_set = [&](const char* key, const char* text) {
    if (text != nullptr && text[0] != 0) values.emplace_back(key, text);
  };
  number("s_x", entry->s_x);
  number("s_y", entry->s_y);
  number("e_x", entry->e_x);
  number("e_y", entry->e_y);
  number("p_no", entry->page_no);
  // "flags" holds the bits outside the kind mask, while "type" below holds the whole word. A flag
  // bit that is set therefore shows up in both.
  word("flags", entry->kind & ~HPB_MAP_KIND_MASK);
  word("type", entry->kind);
  // The read result is written as a word, so a negative code appears in hexadecimal: -1 would read
  // 0xFFFFFFFF.
  word("bd_error", static_cast<uint32_t>(entry->read_result));
  // An entry without properties ends up with just the eight pairs above, so a script cannot count
  // on the other keys being there.
  if (const hpb_entry_p_s* p = entry->props; p != nullptr) {
    number("first_flag", p->first_flag);
    number("last_flag", p->last_flag);
    number("sequence", p->sequence);
    values.emplace_back("section", p->section);
    number("sns_flag", p->sns_flag);
    number("spb_flag", p->spb_flag);
    number("sbb_flag", p->sbb_flag);
    number("page_no", p->page_no);
    // Footer and header are written by the same loop, with names that set_break_key also accepts.
    // Texts that are null or empty are left out, so their keys may be missing.
    const struct {
      const hpb_group_s* group;
      const char* format;
      const char* keys[4];
      const char* space;
    } groups[] = {{&p->footer, "f_format", {"f_f", "f_a", "f_b", "f_c"}, "f_sb"},
                  {&p->header, "h_format", {"h_f", "h_a", "h_b", "h_c"}, "h_sa"}};
    for (const auto& g : groups) {
      number(g.format, g.group->format);
      text_when_set(g.keys[0], g.group->text_free);
      text_when_set(g.keys[1], g.group->text_a);
      text_when_set(g.keys[2], g.group->text_b);
      text_when_set(g.keys[3], g.group->text_c);
      add_space(&values, g.space, g.group->space);
    }
  }
  int result = 0;
  for (const auto& [key, value] : values)
    if ((result = owner->set_return_cluster_pair(call, key.c_str(), value.c_str(), 0)) < 0) return result;
  return 0;
}

int sgml::sk_html_page_break_create(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) {
    owner->set_last_error(failure);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  std::unique_ptr<html_page_break_object> made(new (std::nothrow) html_page_break_object());
  if (!made) return fail_with_value(owner, call, ERROR_MEMORY, 0);
  if ((result = made->breaks.set_sgml_access(object->access)) < 0) return fail_with_value(owner, call, result, 0);
  // Without this, find_breaks would not check whether the SGML Object, whose parser the engine now
  // uses, is still there.
  made->lender = object;
  // No pages are mapped here, so the object has a count of 0 and serves to build break code. It is
  // registered before release(), so `made` still frees it if that fails.
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_PAGE_BREAK_OBJECT), 0, 0)) < 0)
    return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_html_page_break_map(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  char* text = nullptr;
  // A string is taken as the HTML text itself, a handle as the source of a document. With neither,
  // `handle` stays null and goes to source_document as it is.
  if (owner->is_base_type_handle(call, n)) {
    if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  } else if (owner->is_base_type_string(call, n)) {
    if ((result = read_ansi_text(owner, call, &n, &text)) < 0) return result;
  }
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto none = [&](int code) {
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  std::unique_ptr<html_page_break_object> made(new (std::nothrow) html_page_break_object());
  if (!made) return none(ERROR_MEMORY);
  if (text != nullptr) {
    made->document.reset(new (std::nothrow) mapped_data());
    if (!made->document) return none(ERROR_MEMORY);
    uint64_t flags = MD_MAP_COPY_TEXT;
    if ((result = made->document->map_string(text, &flags, nullptr)) < 0) return none(result);
    if ((result = made->breaks.set_mapped_data(made->document.get())) < 0) return none(result);
    made->breaks.owns_document = 1;
  } else {
    const source_s source = source_document(owner, handle);
    // For an SGML Object the engine uses that object's parser, and the lender is noted for the
    // check in find_breaks. Other sources hand over their mapped document.
    if (source.kind == static_cast<int>(SOT_SGML_OBJECT)) {
      if (source.object == nullptr) return none(source.failure);
      if (source.document == nullptr) return none(BAD_HANDLE);
      if ((result = made->breaks.set_sgml_access(source.object->access)) < 0) return none(result);
      made->lender = source.object;
    } else {
      if (source.document == nullptr) return none(BAD_HANDLE);
      if ((result = made->breaks.set_mapped_data(source.document)) < 0) return none(result);
    }
  }
  // The map is built once, here, and the later calls read its entries. On failure nothing is
  // registered, and `made` frees the object together with any document mapped from the text.
  if ((result = made->breaks.map_pages(&made->map, HPB_MAP_READ_PROPERTIES)) < 0) {
    owner->set_last_error("%s", "Error during page map process");
    return none(result);
  }
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_PAGE_BREAK_OBJECT), 0, 0)) < 0)
    return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_html_page_break_create_code(script* owner, sp_call_s* call) {
  int n = 0, result = 0, list = -1;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = read_optional_keyed_list(owner, call, &n, &list)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_page_break_object* object = find_breaks(owner, handle);
  if (object == nullptr) return fail_with_text(owner, call, BAD_HANDLE);

  break_keys keys;
  // `list` stays at -1 when no list was passed. The count is then 0, no key is read, and
  // settle_format answers that it cannot determine a format.
  const int count = list < 0 ? 0 : owner->get_array_elements(call, list, 0);
  for (int i = 0; i < count; ++i) {
    vp_axes_s at{i, -1, -1};
    char key[256] = "";
    // Values are found by the names of the list's elements, so an element without a name, or with
    // an empty one, ends the call with its index recorded.
    if (owner->get_array_key_name(call, list, &at, key) < 0 || key[0] == 0) {
      record_missing_key(owner, i);
      return owner->set_return_value(call, "");
    }
    // The value is read as text whatever the key, and a null becomes "". set_break_key can
    // therefore use its string functions without a test for null.
    const char* value = owner->get_array_parameter_as_astring(call, list, i, -1, -1);
    std::string detail;
    const int code = set_break_key(&keys, key, value != nullptr ? value : "", &detail);
    if (code < 0) {
      record_key_failure(owner, key, code, detail);
      return owner->set_return_value(call, "");
    }
  }
  // Footer first, then header: a later message replaces an earlier one.
  const char* message = settle_format(&keys, false);
  if (const char* header = settle_format(&keys, true); header != nullptr) message = header;
  if (message != nullptr) return fail_with_text(owner, call, ERROR_PARAMETER, message);
  // The pointers are set after the last key, when the strings no longer change; an earlier pointer
  // could go stale when a repeated key replaces its text. For i = 6, "h_b", the group is the
  // header and the slot 6 % 4 = 2, its text_b. Texts not given become null.
  for (int i = 0; i < 8; ++i)
    *group_text(i < 4 ? &keys.record.footer : &keys.record.header, i % 4) =
        keys.given[i] ? keys.texts[i].data() : nullptr;
  std::vector<char> text;
  try {
    // One byte more than HPB_TEXT_SIZE leaves room for the terminator, and the full size is what
    // create_break_string is told. The buffer lives on the heap and starts zeroed.
    text.assign(HPB_TEXT_SIZE + 1, 0);
  } catch (...) {
    return fail_with_text(owner, call, ERROR_MEMORY, "Error creating page break code");
  }
  if ((result = object->breaks.create_break_string(&keys.record, text.data(), static_cast<int>(text.size()))) < 0)
    return fail_with_text(owner, call, result, "Error creating page break code");
  return owner->set_return_value(call, text.data());
}

int sgml::sk_html_page_break_get_count(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_page_break_object* object = find_breaks(owner, handle);
  if (object == nullptr) return fail_with_code(owner, call, BAD_HANDLE);
  int count = 0;
  // Called for the count alone; the entries it returns are not needed. An object that was never
  // mapped gives 0, which is not an error here.
  map_entries(object, &count);
  return owner->set_return_value(call, count);
}

int sgml::sk_html_page_break_get_pos(script* owner, sp_call_s* call) {
  int result = 0;
  const hpb_map_entry_s* entry = find_entry(owner, call, &result);
  // `result` must be tested before `entry`: a fault of the call also returns null, and it has to
  // reach the caller as a code and not as an empty cluster.
  if (result < 0) return result;
  if (entry == nullptr) return owner->set_empty_cluster(call);
  // The four positions are passed as integers here, while write_page_break_properties returns the
  // same four as texts.
  for (const auto& [key, value] :
       {std::pair{"s_x", entry->s_x}, {"s_y", entry->s_y}, {"e_x", entry->e_x}, {"e_y", entry->e_y}})
    if ((result = owner->set_return_cluster_pair(call, key, value)) < 0) return result;
  return 0;
}

int sgml::sk_html_page_break_get_props(script* owner, sp_call_s* call) {
  int result = 0;
  const hpb_map_entry_s* entry = find_entry(owner, call, &result);
  if (result < 0) return result;
  if (entry == nullptr) return owner->set_empty_cluster(call);
  return write_page_break_properties(owner, call, entry);
}

int sgml::sk_html_page_break_enumerate(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_page_break_object* object = find_breaks(owner, handle);
  if (object == nullptr) return fail_with_list(owner, call, BAD_HANDLE);
  int count = 0;
  const hpb_map_entry_s* entries = map_entries(object, &count);
  // An empty map is a failure for this call, with a message and an empty list, although
  // sk_html_page_break_get_count answers a plain 0 for the same object.
  if (count == 0) return fail_with_list(owner, call, ERROR_EOD, "No pages or breaks found");
  if ((result = owner->set_return_cluster_table_start(call, count, 10)) < 0) return result;
  for (int i = 0; i < count; ++i) {
    // Each row has to be opened, filled and closed in this order, between the table's start and
    // end. Rows may differ in length, since entries without properties write fewer pairs.
    if ((result = owner->set_return_cluster_table_row_start(call, i)) < 0) return result;
    if ((result = write_page_break_properties(owner, call, &entries[i])) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
  }
  return owner->set_return_cluster_table_end(call);
}
