// Lists as wholes: tests that tell whether a list, a table, a row or a
// column holds any text, and the set operations over two lists (difference,
// intersection, subset test and union), given as arrays or as list texts.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/fn_data/script_data_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_array_args.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/strings/date_text.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_sort_image.h"
#include "FrameWork/Support/strings/xstring_string_list.h"

namespace {

constexpr int SAME_TYPE = static_cast<int>(0x80001058u);
constexpr uint32_t SORT_TYPE_MASK = 0xF;
constexpr uint32_t SORT_ALPHA_NUMERIC = 1;
constexpr uint32_t SORT_NUMERIC = 2;
constexpr uint32_t SORT_DATE = 3;
constexpr uint32_t SORT_CHOOSE = 15;
constexpr uint32_t SORT_DESCENDING = 0x1000;
constexpr uint32_t SORT_NO_CASE = 0x4000;
constexpr int IMAGE_SIZE = 128;
constexpr int IMAGE_DIGITS = 18;
constexpr size_t QUOTED_LIMIT = 4093;

// ---- Emptiness ----

bool is_blank_byte(unsigned char c) { return c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20; }

bool holds_data(const char* text) {
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); c && *c; ++c)
    if (!is_blank_byte(*c)) return true;
  return false;
}

// ---- Set operations ----

enum class item_kind { text, signed_number, unsigned_number, real };

item_kind kind_of(int native_type, bool* supported) {
  *supported = true;
  switch (native_type) {
    case VP_TYPE_BOOL:
    case VP_TYPE_CHAR:
    case VP_TYPE_WCHAR:
    case VP_TYPE_SHORT:
    case VP_TYPE_INT:
    case VP_TYPE_LONG: return item_kind::signed_number;
    case VP_TYPE_BYTE:
    case VP_TYPE_WORD:
    case VP_TYPE_DWORD:
    case VP_TYPE_QWORD: return item_kind::unsigned_number;
    case VP_TYPE_FLOAT: return item_kind::real;
    case VP_TYPE_STRING: return item_kind::text;
    default: *supported = false; return item_kind::text;
  }
}

// One item of a set operation: its text (with the sort image or number that
// the mode compares) or its number.
struct set_item_s {
  std::string text;
  std::string image;
  int64_t number = 0;  // text numbers and signed numbers
  uint64_t unsigned_number = 0;
  double real = 0;
};

struct set_rules_s {
  item_kind kind = item_kind::text;
  uint32_t mode = 0;

  int compare_text(const std::string& a, const std::string& b) const {
    if (mode & SORT_NO_CASE) return xString::detail::compare_no_case(a.c_str(), b.c_str());
    int order = std::strcmp(a.c_str(), b.c_str());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  // -1, 0 or 1 by the mode's comparison; descending negates texts only.
  int compare(const set_item_s& a, const set_item_s& b) const {
    int order = 0;
    switch (kind) {
      case item_kind::signed_number: return a.number < b.number ? -1 : b.number < a.number ? 1 : 0;
      case item_kind::unsigned_number:
        return a.unsigned_number < b.unsigned_number ? -1 : b.unsigned_number < a.unsigned_number ? 1 : 0;
      case item_kind::real: return a.real < b.real ? -1 : b.real < a.real ? 1 : 0;
      case item_kind::text: break;
    }
    switch (mode & SORT_TYPE_MASK) {
      case SORT_ALPHA_NUMERIC: order = compare_text(a.image, b.image); break;
      case SORT_NUMERIC: order = a.number < b.number ? -1 : b.number < a.number ? 1 : 0; break;
      case SORT_DATE: {
        int d = date::compare_dates_loose(a.text.c_str(), b.text.c_str());
        order = d < 0 ? -1 : d > 0 ? 1 : 0;
        break;
      }
      default: order = compare_text(a.text, b.text); break;
    }
    return (mode & SORT_DESCENDING) ? -order : order;
  }
  bool less(const set_item_s& a, const set_item_s& b) const { return compare(a, b) < 0; }
  void prepare(set_item_s* item) const {
    if (kind != item_kind::text) return;
    uint32_t type = mode & SORT_TYPE_MASK;
    if (type == SORT_ALPHA_NUMERIC) {
      char image[IMAGE_SIZE] = "";
      xString::create_sort_image(const_cast<char*>(item->text.c_str()), image, IMAGE_SIZE, IMAGE_DIGITS);
      item->image = image;
    } else if (type == SORT_NUMERIC) {
      long long value = 0;
      xString::text_to_int(item->text.c_str(), &value);
      item->number = value;
    }
  }
};

bool is_blank_item(const set_item_s& item) {
  return item.text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// ---- Emptiness tests ----

int script::array_management_has_data(sp_call_s* call, int axes) {
  const sp_parameter_s* slot = array_args::variable_slot(call, 0);
  if (slot == nullptr) {
    set_parameter_error(0, "expected variable");
    return SP_ERROR_MISSING;
  }
  if (check_last_parameter(call, 1) < 0) return SP_ERROR_EXTRA;
  return data_test(slot, axes, -1, -1);
}

// The data test over a whole array, or over row `row` or column `column` of
// a table: 1 or 0, the reason for a 0 in the last error.
int script::data_test(const sp_parameter_s* slot, int axes, int row, int column) {
  variable_pool* pool = slot->pool;
  int entry = array_args::entry_of(slot);
  int declared = pool->get_array_axes(entry);
  if (declared < 1 || declared > 2 || (axes != -1 && declared != axes)) {
    set_last_error(ERROR_RANGE);
    return 0;
  }
  int rows = pool->get_array_used_elements(entry, 0);
  int columns = declared == 2 ? pool->get_array_used_elements(entry, 1) : 1;
  if (row >= 0) rows = 1;
  if (column >= 0) columns = 1;
  if (rows <= 0 || columns <= 0) return 0;
  if (pool->get_variable_base_type(entry, declared) != VP_BASE_ASTRING) {
    set_last_error(ERROR_FUNCTION_NOT_SUPPORTED);
    return 0;
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      vp_subscript_s s{};
      s.index[s.count++] = row >= 0 ? row : r;
      if (declared == 2) s.index[s.count++] = column >= 0 ? column : c;
      char* text = nullptr;
      int length = 0;
      int read = pool->get_value(entry, &s, &text, &length);
      if (read < 0) {
        set_last_error(read);
        return 0;
      }
      if (holds_data(text)) return 1;
    }
  }
  return 0;
}

int script::array_management_has_row_data(sp_call_s* call) { return data_line_test(call, true); }

int script::array_management_has_column_data(sp_call_s* call) { return data_line_test(call, false); }

int script::data_line_test(sp_call_s* call, bool row) {
  const sp_parameter_s* slot = array_args::variable_slot(call, 0);
  if (slot == nullptr) {
    set_parameter_error(0, "expected variable");
    return SP_ERROR_MISSING;
  }
  int n = 1, index = 0;
  int result = get_parameter(call, &n, &index);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (slot->pool->get_array_axes(array_args::entry_of(slot)) != 2 || index < 0) {
    set_last_error(ERROR_RANGE);
    return 0;
  }
  return data_test(slot, 2, row ? index : -1, row ? -1 : index);
}

int script::has_data(sp_call_s* call) { return data_answer(call, array_management_has_data(call, -1), false); }
int script::has_table_data(sp_call_s* call) { return data_answer(call, array_management_has_data(call, 2), false); }
int script::has_column_data(sp_call_s* call) { return data_answer(call, array_management_has_column_data(call), false); }
int script::has_row_data(sp_call_s* call) { return data_answer(call, array_management_has_row_data(call), false); }
int script::is_empty(sp_call_s* call) { return data_answer(call, array_management_has_data(call, -1), true); }
int script::is_list_empty(sp_call_s* call) { return data_answer(call, array_management_has_data(call, 1), true); }
int script::is_table_empty(sp_call_s* call) { return data_answer(call, array_management_has_data(call, 2), true); }
int script::is_column_empty(sp_call_s* call) {
  return data_answer(call, array_management_has_column_data(call), true);
}
int script::is_row_empty(sp_call_s* call) { return data_answer(call, array_management_has_row_data(call), true); }

int script::data_answer(sp_call_s* call, int answer, bool negate) {
  if (answer < 0) return answer;
  return set_return_value(call, negate ? 1 - answer : answer);
}

// ---- Set operations ----

namespace {

// The items of one operand with their shared rules.
struct set_operand_s {
  std::vector<set_item_s> items;
  int delimiter = xString::STRING_LIST_SINGLE;
};

int read_array_items(const sl_array_ref_s& list, item_kind kind, std::vector<set_item_s>* items) {
  int count = list.used(0);
  items->resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    vp_subscript_s s = list.at(i);
    set_item_s& item = (*items)[i];
    int read = 0;
    if (kind == item_kind::text) {
      char* text = nullptr;
      int length = 0;
      read = list.pool->get_value(list.entry, &s, &text, &length);
      if (read >= 0 && text != nullptr) item.text = text;
    } else if (kind == item_kind::real) {
      read = list.pool->get_value(list.entry, &s, &item.real);
    } else {
      read = list.pool->get_value(list.entry, &s, &item.number);
      item.unsigned_number = static_cast<uint64_t>(item.number);
    }
    if (read < 0) return read;
  }
  return 0;
}

int read_text_items(const char* text, set_operand_s* operand) {
  xStringPool pool("list");
  int count = xString::string_to_list(text, &pool, &operand->delimiter);
  if (count < 0) return count;
  int used = 0;
  const int32_t* offsets = static_cast<const int32_t*>(pool.index_get_pointer(&used));
  for (int i = 0; i < used && offsets != nullptr; ++i) {
    set_item_s item;
    const char* item_text = pool.get_string_pointer(offsets[i]);
    item.text = item_text != nullptr ? item_text : "";
    operand->items.push_back(std::move(item));
  }
  return 0;
}

// The items joined as list text in the form of the delimiter.
std::string join_items(const std::vector<const set_item_s*>& items, int delimiter) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& text = items[i]->text;
    if (i > 0) out += delimiter == xString::STRING_LIST_LINES ? "\r" : delimiter == xString::STRING_LIST_WORDS ? " " : ",";
    if (delimiter == xString::STRING_LIST_COMMAS && text.find_first_of("\r\",") != std::string::npos) {
      std::string quoted;
      for (char c : text) {
        if (quoted.size() >= QUOTED_LIMIT) break;
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
      }
      if (quoted.size() > QUOTED_LIMIT) quoted.resize(QUOTED_LIMIT);
      out.append("\"").append(quoted).append("\"");
    } else {
      out += text;
    }
  }
  return out;
}

}  // namespace

int script::list_difference(sp_call_s* call) { return list_set_operation(call, 'd'); }
int script::list_intersection(sp_call_s* call) { return list_set_operation(call, 'i'); }
int script::list_is_subset(sp_call_s* call) { return list_set_operation(call, 's'); }
int script::list_union(sp_call_s* call) { return list_set_operation(call, 'u'); }

// The four set operations: 'd' difference, 'i' intersection, 's' subset
// test, 'u' union.
int script::list_set_operation(sp_call_s* call, char operation) {
  const char* wide_detail = operation == 's' ? "not supported for subset"
                            : operation == 'u' ? "not supported for union"
                                               : "not supported for intersection";
  set_operand_s first, second;
  set_rules_s rules;
  bool array_form = array_args::array_slot(call, 0) != nullptr;
  bool wide = false;
  sl_array_ref_s lists[2];
  int n = 0, result = 0;
  if (array_form) {
    for (int k = 0; k < 2; ++k) {
      if (k == 1 && array_args::variable_slot(call, 1) == nullptr) {
        set_parameter_error(1, "expected variable");
        return SP_ERROR_MISSING;
      }
      if (!sl_data::array_reference(call, k, &lists[k]) || lists[k].axes != 1 || lists[k].base.count != 0) {
        set_parameter_error(k, k == 0 ? "expected 1 axis array for parameter 1" : "expected 1 axis array for parameter 2");
        return SP_ERROR_TYPE;
      }
    }
    n = 2;
  } else {
    for (int k = 0; k < 2; ++k) {
      uint32_t type = get_parameter_base_type(call, k);
      if (type == 0) {
        set_parameter_error(k, "expected a string or wstring");
        return SP_ERROR_MISSING;
      }
      if (type != VP_BASE_ASTRING && type != VP_BASE_WSTRING) {
        set_parameter_error(k, "must be 8- or 16-bit string");
        return SP_ERROR_TYPE;
      }
      wide = wide || type == VP_BASE_WSTRING;
    }
    n = 2;
  }
  uint32_t mode = SORT_CHOOSE;
  if ((result = get_optional_parameter(call, &n, &mode)) < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (array_form) {
    if (lists[0].native_type != lists[1].native_type) {
      set_parameter_error(1, "both lists must be same type");
      return SAME_TYPE;
    }
    bool supported = true;
    rules.kind = kind_of(lists[0].native_type, &supported);
    if (!supported) {
      set_parameter_error(1, "not supported for union");
      return DATA_NOT_SUPPORTED;
    }
  } else if (wide) {
    set_parameter_error(1, "%s", wide_detail);
    return DATA_NOT_SUPPORTED;
  }
  bool text = rules.kind == item_kind::text;
  uint32_t type = mode & SORT_TYPE_MASK;
  if (type == SORT_CHOOSE) {
    mode = text ? (SORT_NO_CASE | SORT_ALPHA_NUMERIC) : SORT_NUMERIC;
  } else if (type > SORT_DATE) {
    set_parameter_error(1, "not supported for union");
    return DATA_NOT_SUPPORTED;
  } else if ((!text && type < SORT_NUMERIC) || (type >= SORT_NUMERIC && (mode & SORT_NO_CASE))) {
    set_last_error("Warning: Conflicting sort mode with type");
  }
  rules.mode = mode;

  // The items of both operands.
  if (array_form) {
    if ((result = read_array_items(lists[0], rules.kind, &first.items)) < 0 ||
        (result = read_array_items(lists[1], rules.kind, &second.items)) < 0)
      return result;
  } else {
    int error = 0, m = 0;
    const char* a = get_parameter_as_astring(call, &m, &error);
    std::string first_text(a != nullptr ? a : "");
    const char* b = get_parameter_as_astring(call, &m, &error);
    std::string second_text(b != nullptr ? b : "");
    if ((result = read_text_items(first_text.c_str(), &first)) < 0 ||
        (result = read_text_items(second_text.c_str(), &second)) < 0)
      return result;
  }
  for (set_item_s& item : first.items) rules.prepare(&item);
  for (set_item_s& item : second.items) rules.prepare(&item);
  auto less = [&rules](const set_item_s& a, const set_item_s& b) { return rules.less(a, b); };

  std::vector<const set_item_s*> emitted;
  int answer = 1;
  if (operation == 'u') {
    std::vector<set_item_s> all = first.items;
    all.insert(all.end(), second.items.begin(), second.items.end());
    std::sort(all.begin(), all.end(), less);
    first.items = std::move(all);
    const set_item_s* previous = nullptr;
    set_item_s empty;
    for (const set_item_s& item : first.items) {
      bool repeat;
      if (!text) repeat = previous != nullptr && rules.compare(item, *previous) == 0;
      else repeat = rules.compare_text(item.text, previous != nullptr ? previous->text : empty.text) == 0;
      if (!repeat) emitted.push_back(&item);
      if (!repeat) previous = &item;
    }
  } else {
    // The sorted operand and the walked one.
    std::vector<set_item_s>& sorted = operation == 'd' ? second.items : first.items;
    const std::vector<set_item_s>& walked = operation == 'd' ? first.items : second.items;
    std::vector<set_item_s> lookup;
    for (const set_item_s& item : sorted)
      if (!text || operation == 's' || !is_blank_item(item)) lookup.push_back(item);
    std::sort(lookup.begin(), lookup.end(), less);
    for (const set_item_s& item : walked) {
      if (text && is_blank_item(item)) continue;
      bool found = std::binary_search(lookup.begin(), lookup.end(), item, less);
      if (operation == 's' && !found) {
        answer = 0;
        break;
      }
      if ((operation == 'd' && !found) || (operation == 'i' && found)) emitted.push_back(&item);
    }
  }
  if (operation == 's') return set_return_value(call, answer);
  if (!array_form) {
    int delimiter = first.delimiter != xString::STRING_LIST_SINGLE ? first.delimiter : second.delimiter;
    std::string joined = join_items(emitted, delimiter);
    return set_return_value(call, joined.c_str(), static_cast<int>(joined.size()));
  }
  if (emitted.empty()) return sl_data::empty_cluster(this, call);
  for (const set_item_s* item : emitted) {
    switch (rules.kind) {
      case item_kind::text: result = set_return_cluster_pair(call, nullptr, item->text.c_str(), 0); break;
      case item_kind::signed_number: result = set_return_cluster_pair(call, nullptr, item->number); break;
      case item_kind::unsigned_number: result = set_return_cluster_pair(call, nullptr, item->unsigned_number); break;
      case item_kind::real: result = set_return_cluster_pair(call, nullptr, item->real); break;
    }
    if (result < 0) return result;
  }
  return 0;
}
