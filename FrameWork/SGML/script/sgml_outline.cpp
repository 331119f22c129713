// Outline Objects: an HTML document mapped into an outline of its blocks
// (paragraphs, headings, lists, table rows and cells, page breaks), made
// over a file or an open document and read item by item: type, area, table
// place, statistics, identifier, text and code.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/structure/html_outline.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"

using namespace sgml_frame;

namespace {

// Both codes have the top bit set, so the cast makes them negative ints and they pass the `result
// < 0` tests used throughout. resolve_source falls back on this one when the look-up finds no
// document and gives no failure code of its own.
constexpr int SOURCE_FAILURE = static_cast<int>(0x85100006u);
// Used by sk_outline_set_object for a bad outline handle, so that a script passing two handles can
// tell from the code which of them failed.
constexpr int DESTINATION_FAILURE = static_cast<int>(0x85200006u);

// The cast relies on the type code given to find_object. The result may be null, and callers test
// it either themselves or through find_item, which accepts a null outline.
html_outline* find_outline(script* owner, void* handle) {
  return static_cast<html_outline*>(owner->find_object(handle, static_cast<int>(sgml::SOT_OUTLINE_OBJECT)));
}

// A source handle's document and edit object. 0, or the failure code
// (recorded as the last error): the SGML Object look-up's, else 0x85100006.
int resolve_source(script* owner, void* handle, mapped_data** document, edit_data_exchange** edit) {
  const source_s source = source_document(owner, handle);
  *document = source.document;
  *edit = source.edit;
  // A document decides success: when one is found, source.failure is not looked at. The edit
  // object may still be null here, and it is handed on as it is.
  if (*document != nullptr) return 0;
  const int failure = source.failure != 0 ? source.failure : SOURCE_FAILURE;
  owner->set_last_error(failure);
  return failure;
}

// Points the outline at a document over an area and scans it afresh.
int scan_document(html_outline* outline, mapped_data* document, edit_data_exchange* edit, const int area[4],
                  uint32_t options) {
  // The old items go first. If set_mapped_data then fails, the outline is left with no items
  // instead of ones whose positions belong to the previous document, and item calls answer with
  // ERROR_RANGE.
  outline->items.clear();
  outline->exchange = edit;
  // The four numbers go in the order start x, start y, end x, end y, with -1 in all of them for
  // the whole document. The scan must come after this call, since it works on the document set
  // here.
  int result = outline->set_mapped_data(document, area[0], area[1], area[2], area[3]);
  return result < 0 ? result : outline->scan_section(options);
}

// The outline handle and an index, then the end check; `more` reads what
// follows the index.
template <class Read>
int read_item_call(script* owner, sp_call_s* call, void** handle, int* index, Read more) {
  // `n` is the parameter position shared by all the reads. `more` gets its address and has to move
  // it past whatever it reads, otherwise the end check would count a parameter that was read as an
  // extra one.
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, index)) < 0) return result;
  if ((result = more(&n)) < 0) return result;
  // Any negative answer of the end check becomes SP_ERROR_EXTRA, and success is exactly 0, so
  // callers need to test just for a negative result.
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

// The item of a handle and index, or null with the failure recorded.
const ho_item_s* find_item(script* owner, html_outline* outline, int index) {
  // The null test here lets a caller pass the result of find_outline straight in. The returned
  // pointer leads into the items vector, so it must not be kept across a new scan or a clear of
  // the items.
  if (outline == nullptr) {
    owner->set_last_error(BAD_HANDLE);
    return nullptr;
  }
  // Negative indexes are refused before the cast to size_t, which would turn -1 into a huge
  // number. With 3 items, 0 to 2 are accepted and 3 records ERROR_RANGE; an empty outline refuses
  // every index.
  if (index < 0 || index >= static_cast<int>(outline->items.size())) {
    owner->set_last_error(ERROR_RANGE);
    return nullptr;
  }
  return &outline->items[static_cast<size_t>(index)];
}

// The character entities of a text as their 8-bit characters, by their
// HTML names (an XML reading of an HTML document knows only five); one that
// has no 8-bit form stays as written.
std::string entities_to_ansi(const char* text) {
  // One pass from left to right, and what has been written to `out` is not read again. So
  // "&amp;lt;" gives "&lt;": the first five characters become '&', and "lt;" is then copied as
  // plain text.
  std::string out;
  for (const char* p = text; *p;) {
    if (*p == '&') {
      char16_t unit = 0;
      char byte = 0;
      int length = 0;
      // All three conditions must hold before anything is consumed. Without the test for length >
      // 0, an answer of zero length would leave `p` in place and the loop would never end.
      if (character_entities::entity_to_wchar(p, &unit, 0, &length) >= 0 && length > 0 &&
          unicode::unicode_char_to_ansi(unit, &byte) >= 0) {
        out += byte;
        p += length;
        continue;
      }
    }
    // An '&' that starts no usable entity also lands here. Just that one character is copied, and
    // the scan goes on with the next, so the rest of the name follows unchanged.
    out += *p++;
  }
  return out;
}

}  // namespace

// Counterpart of the `new` in sk_outline_create_object, which gives up its pointer once the object
// is registered. Deleting a null pointer does nothing.
void sgml::free_outline_object(html_outline* object) { delete object; }

int sgml::sk_outline_create_object(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  char* file = nullptr;
  uint32_t options = 0;
  // The first parameter may be a handle, a string or neither. In the last case `n` is still 0, so
  // the options are read from the first place, and the call makes an empty outline that can be
  // filled later by sk_outline_set_file or sk_outline_set_object.
  if (owner->is_base_type_handle(call, n)) {
    if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  } else if (owner->is_base_type_string(call, n)) {
    if ((result = read_ansi_text(owner, call, &n, &file)) < 0) return result;
  }
  if ((result = owner->get_optional_parameter(call, &n, &options)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;

  // For failures after the parameters were read: the script gets a null handle as the value and
  // finds the reason in the last error. Faults in the parameters themselves are returned directly
  // as the result of the call.
  auto no_handle = [&](int code) {
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  // The unique_ptr frees the outline on every early return below. The nothrow form gives null when
  // memory runs out, which is then reported as ERROR_MEMORY.
  std::unique_ptr<html_outline> made(new (std::nothrow) html_outline());
  if (!made) return no_handle(ERROR_MEMORY);
  if (handle != nullptr) {
    mapped_data* document = nullptr;
    edit_data_exchange* edit = nullptr;
    // resolve_source has already recorded the error, so the null handle is returned here without
    // going through no_handle.
    if ((result = resolve_source(owner, handle, &document, &edit)) < 0)
      return owner->set_return_value(call, static_cast<void*>(nullptr));
    const int whole[4] = {-1, -1, -1, -1};
    if ((result = scan_document(made.get(), document, edit, whole, options)) < 0) return no_handle(result);
  } else if (file != nullptr) {
    if ((result = made->set_file(file)) < 0) return no_handle(result);
    if ((result = made->scan_section(options)) < 0) return no_handle(result);
  }
  // Registration comes before release(). If it fails, `made` still owns the outline and deletes
  // it; once it succeeds, release() gives up ownership so that the registered object survives the
  // return.
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_OUTLINE_OBJECT), 0, 0)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_outline_set_file(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  char* file = nullptr;
  uint32_t options = 0;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = read_ansi_text(owner, call, &n, &file)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &options)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // The outline is looked up after all parameters have been read and counted, so a malformed call
  // leaves its present items alone.
  html_outline* outline = find_outline(owner, handle);
  if (outline == nullptr) return fail_with_code(owner, call, BAD_HANDLE);
  // Items and edit object of an earlier source are dropped before the file is opened. After a
  // failed set_file the outline is therefore empty and does not go back to its former contents.
  outline->items.clear();
  outline->exchange = nullptr;
  if ((result = outline->set_file(file)) >= 0) result = outline->scan_section(options);
  if (result < 0) return fail_with_code(owner, call, result);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_outline_set_object(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  void* source = nullptr;
  uint32_t options = 0;
  // These defaults mean the whole document. A -1 in either half of the start resets all four
  // below: a start of 5, -1 with an end of 9, 20 scans everything, and the given end is ignored.
  int area[4] = {-1, -1, -1, -1};
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &source)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &options)) < 0) return result;
  if ((result = read_optional_pair(owner, call, &n, &area[0], &area[1])) < 0) return result;
  if ((result = read_optional_pair(owner, call, &n, &area[2], &area[3])) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_outline* outline = find_outline(owner, handle);
  if (outline == nullptr) return fail_with_code(owner, call, DESTINATION_FAILURE);
  mapped_data* document = nullptr;
  edit_data_exchange* edit = nullptr;
  // The error is already recorded, so the code is just returned. The outline has not been touched
  // at this point and keeps the items of its previous scan.
  if ((result = resolve_source(owner, source, &document, &edit)) < 0) return owner->set_return_code_value(call, result);
  // A start of -1 is the whole document.
  if (area[0] == -1 || area[1] == -1) area[0] = area[1] = area[2] = area[3] = -1;
  if ((result = scan_document(outline, document, edit, area, options)) < 0) return fail_with_code(owner, call, result);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_outline_get_item_count(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_outline* outline = find_outline(owner, handle);
  if (outline == nullptr) return fail_with_code(owner, call, BAD_HANDLE);
  return owner->set_return_value(call, static_cast<int>(outline->items.size()));
}

int sgml::sk_outline_get_item_field(script* owner, uint32_t code, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0;
  int result = read_item_call(owner, call, &handle, &index, no_more);
  if (result < 0) return result;
  // find_item takes the null of an unknown handle as well, so one test on `item` covers both a bad
  // handle and a bad index. The last error tells them apart.
  const ho_item_s* item = find_item(owner, find_outline(owner, handle), index);
  using namespace sgml_fn;
  // The type is an unsigned word and answers 0 on failure, while the fields below are numbers that
  // answer -1. It is therefore handled before the common null test.
  if (code == OutlineGetItemType)
    return owner->set_return_value(call, item != nullptr ? item->p_type : static_cast<uint32_t>(0));
  if (item == nullptr) return owner->set_return_value(call, -1);
  switch (code) {
    case OutlineGetItemPosSX:
      return owner->set_return_value(call, item->s_x);
    case OutlineGetItemPosSY:
      return owner->set_return_value(call, item->s_y);
    case OutlineGetItemPosEX:
      return owner->set_return_value(call, item->e_x);
    case OutlineGetItemPosEY:
      return owner->set_return_value(call, item->e_y);
    case OutlineGetItemRow:
      return owner->set_return_value(call, item->r_x);
    case OutlineGetItemColumn:
      return owner->set_return_value(call, item->c_x);
    // Any code not named above ends here and reads c_s, so a new field code needs a case of its
    // own.
    default:
      return owner->set_return_value(call, item->c_s);
  }
}

int sgml::sk_outline_get_string(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0;
  int result = read_item_call(owner, call, &handle, &index, no_more);
  if (result < 0) return result;
  html_outline* outline = find_outline(owner, handle);
  // The index has to be checked first, because get_outline_string is then called with it directly.
  // A null text also becomes "", but without an error being recorded by this method.
  if (find_item(owner, outline, index) == nullptr) return owner->set_return_value(call, "");
  const char* text = outline->get_outline_string(index);
  return owner->set_return_value(call, text != nullptr ? text : "");
}

int sgml::sk_outline_get_item_content(script* owner, uint32_t code, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0, keep_entities = 0;
  const bool as_text = code == sgml_fn::OutlineGetItemText;
  // Only the text form takes a third parameter. For the code form nothing is read, `n` stays
  // behind the index, and a third parameter makes the end check answer SP_ERROR_EXTRA.
  int result = read_item_call(owner, call, &handle, &index, [&](int* n) {
    return as_text ? owner->get_optional_parameter(call, n, &keep_entities) : 0;
  });
  if (result < 0) return result;
  html_outline* outline = find_outline(owner, handle);
  const ho_item_s* item = find_item(owner, outline, index);
  if (item == nullptr) return owner->set_return_value(call, "");
  // This is a reference to the outline's own parser, not a copy, so the range set below remains in
  // it after the call.
  sgml_parse& parse = outline->get_access().parse;
  std::vector<char> content;
  // vector reports lack of memory by throwing. The exception is caught here and turned into
  // ERROR_MEMORY with a text result, so it does not travel on into the script engine.
  try {
    content.assign(CONTENT_SIZE, 0);
  } catch (...) {
    return fail_with_text(owner, call, ERROR_MEMORY);
  }
  // The range must be set before the content is read, and the || skips the read when setting it
  // fails. Either failure is reported as ERROR_RANGE, whatever code the parser gave.
  if (parse.set_data_range(item->s_x, item->s_y, item->e_x, item->e_y) < 0 ||
      parse.get_section_content(content.data(), CONTENT_SIZE, as_text ? 1 : 0, 0) < 0)
    return fail_with_text(owner, call, ERROR_RANGE);
  // Entities are decoded by default, and a nonzero third parameter keeps them as written. The code
  // form skips this step, since decoding "&lt;" there would put a bare '<' into the markup.
  if (as_text && keep_entities == 0) return owner->set_return_value(call, entities_to_ansi(content.data()).c_str());
  return owner->set_return_value(call, content.data());
}

int sgml::sk_outline_get_item_properties(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0;
  int result = read_item_call(owner, call, &handle, &index, no_more);
  if (result < 0) return result;
  html_outline* outline = find_outline(owner, handle);
  const ho_item_s* item = find_item(owner, outline, index);
  if (item == nullptr) return owner->set_empty_cluster(call);
  const ho_w_stats_s& s = item->stats;
  // Counts and places in decimal, type words as "0x%08X".
  struct value_s {
    const char* key;
    // 64 bits hold both signed counts and unsigned words without loss. A word of 0x80000000 is
    // kept as 2147483648 and cast back to 32 bits when it is printed.
    int64_t value;
    bool word;
  };
  const value_s head[] = {{"data_offset", item->data_offset, false},
                          {"word_count", item->word_count, false},
                          {"uc_cnt", s.uc_cnt, false},
                          {"lc_cnt", s.lc_cnt, false},
                          {"tw_cnt", s.tw_cnt, false},
                          {"sn_cnt", s.sn_cnt, false},
                          {"tn_cnt", s.tn_cnt, false},
                          {"rc_cnt", s.rc_cnt, false},
                          {"uw_cnt", s.uw_cnt, false},
                          {"sc_cnt", s.sc_cnt, false},
                          {"ws_cnt", s.ws_cnt, false},
                          {"fc_cnt", s.fc_cnt, false},
                          {"fwb_flag", item->fwb_flag, false},
                          {"p_type", item->p_type, true},
                          {"s_type", item->s_type, true},
                          {"s_x", item->s_x, false},
                          {"s_y", item->s_y, false},
                          {"e_x", item->e_x, false},
                          {"e_y", item->e_y, false},
                          {"s_offset", item->s_offset, false},
                          {"e_offset", item->e_offset, false},
                          {"r_x", item->r_x, false},
                          {"c_x", item->c_x, false},
                          {"c_s", item->c_s, false},
                          {"block_token", item->block_token, true}};
  // The list is split in two so that "id", which is a text and not a number, can be written
  // between block_token and wx.
  const value_s tail[] = {{"wx", item->wx, false},
                          {"c_type", static_cast<int32_t>(item->c_type), false},
                          {"c_flags", item->c_flags, true},
                          {"c_i1", item->c_i1, true},
                          {"c_i2", item->c_i2, true}};
  auto put = [&](const value_s& v) {
    // 32 bytes are ample: a word takes 10 characters and the longest number, -2147483648, takes
    // 11, plus the terminator.
    char text[32];
    if (v.word)
      std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(v.value));
    else
      std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(v.value));
    return owner->set_return_cluster_pair(call, v.key, text, 0);
  };
  for (const value_s& v : head)
    if ((result = put(v)) < 0) return result;
  // get_id_string takes the item's index, not its id. An id of 0 or less gives an empty text, but
  // the pair is still written, so the keys are the same for all items.
  const char* id = item->id > 0 ? outline->get_id_string(index) : "";
  if ((result = owner->set_return_cluster_pair(call, "id", id != nullptr ? id : "", 0)) < 0) return result;
  for (const value_s& v : tail)
    if ((result = put(v)) < 0) return result;
  return 0;
}
