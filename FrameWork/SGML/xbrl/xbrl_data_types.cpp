// The data-type table of the XBRL model: the standard types loaded from the
// compiled-in list DATA_TYPE_LIST, look-ups by name, and the checks of a
// value against a type (enumerations, validation base, well-known type,
// class, string facets, then the base type one level deeper).
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_pattern_facet.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_duration.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring.h"

// Each type is one record in data_types whose texts are offsets into the string pool, with 0 for a
// text not given. load_standard_data_types reads the compiled-in list once, at the latest on the
// first look-up or count, and data_type_sort orders the table so that data_type_find can search by
// halves. validate_against_data_type is the entry to the checks: it finds the record, tries its
// enumeration, then calls the single checks, which answer 1 also for a refusal. A refusal shows in
// msg, while a missed enumeration waits in pending until another check accepts the value.
extern const char data_type_list_text[];

namespace {

// The position in each of these three lists, counted from 1, is the number stored in a type's
// record and used by the checks: Boolean is class 1, Date 2, MonthDay 11, Year 19. A new name can
// only go at the end; one put in the middle would shift the case labels of validate_against_class
// and CLASS_NUMERIC.
constexpr const char* class_names[] = {"Boolean",  "Date",    "DateTime", "Day",      "Domain", "Duration", "Fraction",
                                       "List",     "Monetary", "Month",   "MonthDay", "Numeric", "PerShare", "Percent",
                                       "Pure",     "Shares",  "Text",     "Time",     "Year",   "YearMonth"};
constexpr const char* base_names[] = {"Boolean", "Fraction", "Integer",    "NonPosInteger", "Numeric",    "PosInteger",
                                      "Real",    "Real+/-",  "SECFormType", "String",       "ThreeDigits"};
// Numbers 1 to 16 line up with the rows of the ranges table in validate_against_predefined;
// nonZeroDecimal, 17, is handled apart. A type gets its number from its own name, not from a
// column of the list.
constexpr const char* well_known_names[] = {
    "byte",  "decimal",          "double",          "float",   "int",          "integer",
    "long",  "negativeInteger",  "nonNegativeInteger", "nonPositiveInteger", "positiveInteger", "short",
    "unsignedByte", "unsignedInt", "unsignedLong",  "unsignedShort", "nonZeroDecimal"};

constexpr int CLASS_NUMERIC = 12;

// 1 + the index of the name in the list (without regard to case), or 0.
template <size_t N>
int position_in(const char* const (&list)[N], const char* name) {
  for (size_t i = 0; i < N; ++i)
    if (xm_text::equal_nc(list[i], name)) return static_cast<int>(i) + 1;
  return 0;
}

// The list as a compiled-in resource of the library, read as the system's
// HTML resources are.
const support::resource_entry_s* read_list(const char* type, const char* name) {
  static const support::resource_entry_s entry = {support::RESOURCE_TYPE_HTML, "DATA_TYPE_LIST", data_type_list_text,
                                                  static_cast<int>(std::strlen(data_type_list_text))};
  return support::find_resource_in(&entry, 1, type, name);
}

// The address of a static char serves as the module handle, unique in the process without being a
// real module. The static initializer registers read_list on the first call, so the handle is
// never returned before its table is known.
HINSTANCE list_module() {
  static char identity;
  static const bool registered = [] {
    support::register_resource_table(reinterpret_cast<HINSTANCE>(&identity), read_list);
    return true;
  }();
  (void)registered;
  return reinterpret_cast<HINSTANCE>(&identity);
}

// The fields of one CSV line, each cut to 1024 bytes.
std::vector<std::string> fields_of(const std::string& line, bool* failed) {
  std::vector<std::string> fields;
  csvString reader;
  *failed = reader.set_record(line.c_str()) < 0;
  char field[1025];
  while (!*failed && reader.get_field(field, sizeof field, 1) >= 0) fields.emplace_back(field);
  return fields;
}

bool is_true(const std::string& text) {
  return !text.empty() && (text[0] == 'Y' || text[0] == 'y' || text[0] == 'T' || text[0] == 't' || text[0] == '1');
}

// msg must have room for 256 bytes, here and in each check that writes to it; a longer text is cut
// and still ends in a zero byte.
void copy_message(char* msg, const char* text) { std::snprintf(msg, 256, "%s", text); }

}  // namespace

// ---- The standard list ----

int xbrl_model::load_standard_data_types(class log* messages, int standard_only) {
  // Returns 0 at once when the flag is set. Otherwise each row of the list either completes a type
  // that was there before or is appended. With a null messages a bad class or base name ends the
  // load with an error; with a log the row is reported and skipped. Rows appended before an error
  // stay unsorted, and data_type_find then scans them one by one.
  if (control & XM_CONTROL_STANDARD_TYPES) return 0;
  // The number of types present before the list. It bounds the search for an earlier type, so two
  // rows of the list with the same new name both get in.
  const int before = data_types.count();
  if (!data_types.is_allocated()) {
    const int result = initialize_data_type_table();
    if (result < 0) return result;
  }
  // Set before any row is read, because data_type_find calls this method while the flag is clear
  // and is itself called from the row loop. A load that fails leaves the flag set, so the next
  // look-up does not start it again.
  control |= XM_CONTROL_STANDARD_TYPES;

  xStringPool list("xbrl_model:dtl");
  const int read = xString::get_html_string(list_module(), "DATA_TYPE_LIST", &list, 0);
  if (read < 0) return read;
  int xml_namespace = 0, instance_namespace = 0;
  if (pool.put_string(published_uri::xml_schema, -1, &xml_namespace) < 0 ||
      pool.put_string(published_uri::xbrl_instance, -1, &instance_namespace) < 0)
    return ERROR_MEMORY;
  const std::string text(list.get_pool_size() > 0 ? list.get_string_pointer(0) : "");

  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // A line is cut to 4096 bytes, but start moves past the whole line, so the rest is dropped and
    // not taken for a new row. Blank lines are kept, which makes lines[i] row i + 1 in the
    // messages.
    std::string line = text.substr(start, std::min<size_t>(end - start, 4096));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }

  // The header: "Name" in its second field, within the first nine lines.
  int header = -1;
  std::vector<std::string> columns;
  for (int i = 0; i < static_cast<int>(lines.size()) && i < 9; ++i) {
    bool failed = false;
    columns = fields_of(lines[static_cast<size_t>(i)], &failed);
    if (failed) return ERROR_SYNTAX | 0x1000;
    if (columns.size() > 1 && xm_text::equal_nc(columns[1].c_str(), "Name")) {
      header = i;
      break;
    }
  }
  if (header < 0) return lines.size() < 9 ? (ERROR_SYNTAX | 0x1002) : (ERROR_SYNTAX | 0x1001);
  auto column = [&](const char* name) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (xm_text::equal_nc(columns[i].c_str(), name)) return static_cast<int>(i);
    return -1;
  };
  // Only Name and Base XML Type are required. Any other column may be absent: its position is then
  // -1, field gives an empty text for it and the record keeps 0.
  const int c_name = column("Name"), c_prefix = column("Prefix"), c_base_type = column("Base XML Type"),
            c_class = column("Class"), c_source = column("Source"), c_base = column("Base"),
            c_regex = column("Regular Expression"), c_case = column("Case"), c_enums = column("Enumerations"),
            c_doc = column("Documentation");
  if (c_name < 0 || c_base_type < 0) return ERROR_SYNTAX | 0x1002;

  for (size_t line = static_cast<size_t>(header) + 1; line < lines.size(); ++line) {
    bool failed = false;
    const std::vector<std::string> f = fields_of(lines[line], &failed);
    if (failed) return ERROR_SYNTAX | 0x1000;
    auto field = [&](int c) { return c >= 0 && static_cast<size_t>(c) < f.size() ? f[static_cast<size_t>(c)] : std::string(); };
    // Text in the first field takes a row out of the load, as does a missing name. Such rows are
    // passed over before anything goes into the pool.
    if (f.empty() || !f[0].empty() || field(c_name).empty()) continue;
    const int row = static_cast<int>(line) + 1;
    xm_data_type_s record{};
    int offset = 0;
    // An empty value leaves the target at 0, which means not given. The completing of earlier
    // types and the tests of enum_items and regex depend on that.
    auto store = [&](const std::string& value, uint32_t* target) {
      if (value.empty()) return true;
      if (pool.put_string(value.c_str(), -1, &offset) < 0) return false;
      *target = static_cast<uint32_t>(offset);
      return true;
    };
    const std::string name = field(c_name);
    if (!store(name, &record.name)) return ERROR_MEMORY;
    record.well_known = static_cast<uint16_t>(position_in(well_known_names, name.c_str()));
    if (!store(field(c_prefix), &record.prefix) || !store(field(c_base_type), &record.xml_base_type))
      return ERROR_MEMORY;
    const std::string class_text = field(c_class);
    if (!class_text.empty()) {
      record.class_ = position_in(class_names, class_text.c_str());
      if (record.class_ == 0) {
        if (!messages) return ERROR_SYNTAX | 0x1002;
        messages->add_message(4, "Bad Data Type Class string '%s' in row %d", class_text.c_str(), row);
        continue;
      }
    }
    const std::string source = field(c_source);
    // The source names are compared with case, and only these two give the record a namespace; a
    // type from another source keeps namespace 0 and is not appended when standard_only is set.
    const bool standard = source == "XML" || source == "Instance-2003";
    if (source == "XML") record.namespace_ = static_cast<uint32_t>(xml_namespace);
    if (source == "Instance-2003") record.namespace_ = static_cast<uint32_t>(instance_namespace);
    record.f_case = is_true(field(c_case)) ? 1 : 0;
    const std::string base_text = field(c_base);
    if (!base_text.empty()) {
      record.base_validation = position_in(base_names, base_text.c_str());
      if (record.base_validation == 0) {
        if (!messages) return ERROR_SYNTAX | 0x1004;
        messages->add_message(4, "Bad Validation Base Typestring '%s' in row %d", base_text.c_str(), row);
        continue;
      }
    }
    if (!store(field(c_regex), &record.regex) || !store(field(c_enums), &record.enum_items) ||
        !store(field(c_doc), &record.documentation))
      return ERROR_MEMORY;

    // A type loaded before the list is completed in place.
    const int earlier = before > 0 ? data_type_find(name.c_str(), before) : -1;
    // data_type_find takes a count of 0 as the whole table, so the search is skipped when nothing
    // was there before; it would otherwise find rows just appended. What the earlier type already
    // states wins, and only its empty fields are filled. This comes before the standard_only test,
    // so a row from any source can complete a type.
    if (earlier >= 0) {
      xm_data_type_s* target = data_types.at(earlier);
      uint32_t* to[] = {&target->xml_base_type, nullptr, nullptr, nullptr, &target->regex, &target->enum_items,
                        &target->documentation, &target->status, &target->requirement, &target->res_base_type,
                        &target->att_group};
      const uint32_t from[] = {record.xml_base_type, 0, 0, 0, record.regex, record.enum_items, record.documentation,
                               record.status, record.requirement, record.res_base_type, record.att_group};
      for (size_t i = 0; i < std::size(to); ++i)
        if (to[i] && *to[i] == 0) *to[i] = from[i];
      if (target->class_ == 0) target->class_ = record.class_;
      if (target->f_case == 0) target->f_case = record.f_case;
      if (target->base_validation == 0) target->base_validation = record.base_validation;
      target->dt_flags |= XM_DT_COMPLETED;
      continue;
    }
    if (standard_only && !standard) continue;
    record.dt_flags = XM_DT_STANDARD;
    record.c_sx = -1;
    record.c_sy = static_cast<int32_t>(line);
    const int added = data_types.append(record, "dtam");
    if (added < 0) return added;
  }
  return data_type_sort();
}

// Looks up "xs:decimal" as "decimal": the prefix plays no part, and of several types with one
// local name the first in the table is returned. Case counts. A positive count limits the search
// to the first count records. The index returned is good until the table is sorted again; a null
// or unknown name gives ERROR_EOD.
int xbrl_model::data_type_find(const char* name, int count) {
  if (name == nullptr) return ERROR_EOD;
  if (!(control & XM_CONTROL_STANDARD_TYPES)) load_standard_data_types(nullptr, 0);
  const char* colon = std::strchr(name, ':');
  const char* local = colon ? colon + 1 : name;
  const int limit = count > 0 ? std::min(count, data_types.count()) : data_types.count();
  // data_types_sorted is the count at the last sort, so it differs from the present count once a
  // record has been appended, and the search falls back to the scan below. The halving needs
  // strcmp to order names just as the sort did.
  if (limit == data_types.count() && data_types_sorted == limit && limit > 0) {
    // The first record of the name in a table in name order.
    const xm_data_type_s* first = data_types.records();
    const xm_data_type_s* found = std::lower_bound(first, first + limit, local,
        [this](const xm_data_type_s& record, const char* name) { return std::strcmp(text(record.name), name) < 0; });
    return found != first + limit && std::strcmp(text(found->name), local) == 0 ? static_cast<int>(found - first)
                                                                                  : ERROR_EOD;
  }
  for (int i = 0; i < limit; ++i)
    if (std::strcmp(text(data_types.at(i)->name), local) == 0) return i;
  return ERROR_EOD;
}

// Takes the records as untyped memory, so the compiler can't notice a field put in front of the
// key; the table would then be sorted by something other than the name.
int xbrl_model::footnote_arc_compare(xbrl_model* model, const void* a, const void* b) {
  // The third field of both record kinds is the key: a data type's name, an
  // arc's from.
  const uint32_t key_a = static_cast<const uint32_t*>(a)[2], key_b = static_cast<const uint32_t*>(b)[2];
  return xm_text::compare(model->text(key_a), model->text(key_b));
}

int xbrl_model::data_type_sort() {
  xm_data_type_s* first = data_types.records();
  if (first == nullptr) return 0;
  // The stable sort keeps types of one name in the order they were added, and so fixes which of
  // them data_type_find returns.
  std::stable_sort(first, first + data_types.count(), [this](const xm_data_type_s& a, const xm_data_type_s& b) {
    return footnote_arc_compare(this, &a, &b) < 0;
  });
  data_types_sorted = data_types.count();
  return 0;
}

int xbrl_model::data_type_get_record_count() {
  if (!(control & XM_CONTROL_STANDARD_TYPES)) load_standard_data_types(nullptr, 0);
  return data_types.count();
}

int xbrl_model::data_type_get_record(int index, xm_data_type_s* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  // Called for its side effect: it loads the standard types, so that the index is taken against
  // the table with the list in it.
  data_type_get_record_count();
  const xm_data_type_s* record = data_types.at(index);
  if (record == nullptr) {
    std::memset(static_cast<void*>(out), 0, sizeof *out);
    return ERROR_RANGE;
  }
  *out = *record;
  return 0;
}

int xbrl_model::data_type_get_record(int index, xm_data_type_p_s* out) {
  xm_data_type_s record;
  const int result = data_type_get_record(index, &record);
  if (result < 0) {
    if (out) std::memset(static_cast<void*>(out), 0, sizeof *out);
    return result;
  }
  return data_type_structure_to_pointers(data_types.at(index), out);
}

// The texts are pointers into the model's string pool, not copies. Storing another string can move
// the pool, so they must be used or copied before that.
int xbrl_model::data_type_structure_to_pointers(const xm_data_type_s* in, xm_data_type_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->namespace_ = text(in->namespace_);
  out->prefix = text(in->prefix);
  out->name = text(in->name);
  out->xml_base_type = text(in->xml_base_type);
  out->class_ = in->class_;
  out->f_case = in->f_case;
  out->base_validation = in->base_validation;
  out->regex = text(in->regex);
  out->enum_items = text(in->enum_items);
  out->documentation = text(in->documentation);
  out->status = text(in->status);
  out->requirement = text(in->requirement);
  out->res_base_type = text(in->res_base_type);
  out->att_group = text(in->att_group);
  out->fraction_digits = in->fraction_digits;
  out->length = in->length;
  out->max_exclusive = in->max_exclusive, out->max_inclusive = in->max_inclusive;
  out->min_exclusive = in->min_exclusive, out->min_inclusive = in->min_inclusive;
  out->min_length = in->min_length, out->max_length = in->max_length;
  out->id = text(in->id);
  out->url = text(in->url);
  out->c_sx = in->c_sx, out->c_sy = in->c_sy;
  out->dt_flags = in->dt_flags;
  out->well_known = in->well_known;
  return 0;
}

namespace {

template <size_t N>
int name_of(const char* const (&list)[N], uint32_t value, char* dst) {
  // 0 means not set and gives an empty text with result 0; a number past the list empties dst and
  // returns ERROR_RANGE. dst comes without a size: 19 bytes hold the longest name of the three
  // lists, "nonNegativeInteger" with its end.
  if (dst == nullptr) return ERROR_PARAMETER;
  dst[0] = 0;
  if (value > N) return ERROR_RANGE;
  if (value > 0) std::strcpy(dst, list[value - 1]);
  return 0;
}

}  // namespace

int xbrl_model::data_type_get_class_string(uint32_t value, char* dst) { return name_of(class_names, value, dst); }
int xbrl_model::data_type_get_base_string(uint32_t value, char* dst) { return name_of(base_names, value, dst); }
int xbrl_model::data_type_well_known_string(uint32_t value, char* dst) {
  return name_of(well_known_names, value, dst);
}

// ---- Checks ----

namespace {

bool digits_only(const char* text) { return *text && std::strspn(text, "0123456789") == std::strlen(text); }

bool is_integer_text(const char* value) { return digits_only(value[0] == '-' ? value + 1 : value); }

// An optional sign then digits with at most one point and at least one digit.
bool is_real_text(const char* value, bool plus_allowed) {
  if (*value == '-' || (plus_allowed && *value == '+')) ++value;
  bool digit = false, point = false;
  for (; *value; ++value) {
    if (*value >= '0' && *value <= '9')
      digit = true;
    else if (*value == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// A float text as the C locale reads it: 0 read, 1 overflow, -1 not a number.
int read_double(const char* value, double* out) {
  if (*value == 0) return -1;
  const int read = xString::decimal_to_float(value, out, 1);
  if (read < 0) {
    // Past a double's range the reader fails; tell that from a bad text.
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would make a bad
    // text look like an overflow. In this branch "1e999" becomes infinity and gives 1, while "12x"
    // stops at the x and gives -1.
    errno = 0;
    const double v = std::strtod(value, &end);
    if (end && *end == 0 && end != value && (errno == ERANGE || std::isinf(v))) return 1;
    return -1;
  }
  return std::isinf(*out) ? 1 : 0;
}

}  // namespace

// Answers 0 when the base has no check and less than 0 on an error. pass clears pending, so a
// value missing from the enumeration is still accepted if it fits the base; fail writes msg, which
// must not be null, and leaves pending alone.
int xbrl_model::validate_against_validation_base(const char* value, const xm_data_type_s* type, char* msg,
                                                 char* pending) {
  if (value == nullptr || type == nullptr) return ERROR_PARAMETER;
  auto pass = [&] {
    if (pending) pending[0] = 0;
    return 1;
  };
  auto fail = [&](const char* text) {
    copy_message(msg, text);
    return 1;
  };
  switch (type->base_validation) {
    case 3:
      return is_integer_text(value) ? pass() : fail("Must be an integer (whole number)");
    case 4:
      return std::strcmp(value, "0") == 0 || (value[0] == '-' && digits_only(value + 1))
                 ? pass()
                 : fail("Must be a negative integer (whole number) or 0");
    case 6:
      return digits_only(value) && std::strcmp(value, "0") != 0 ? pass()
                                                                  : fail("Must be a positive integer (whole number)");
    case 7:
      return is_real_text(value, false) ? pass() : fail("Must be a decimal number");
    case 8:
      return is_real_text(value, true) ? pass() : fail("Must be a decimal number (+ or -)");
    case 10: {
      // Without facets a String takes any text: 1 comes back but pending stays, so a missed
      // enumeration remains an error. With facets a pass comes back as 0, which lets
      // validate_against_data_type go on to the base type if nothing else has decided the value.
      const bool facets = (type->dt_flags & XM_DT_FACET_MASK) != 0 || type->regex != 0;
      if (!facets) return 1;
      return validate_string_facets(value, type, msg, pending);
    }
    case 11:
      return std::strlen(value) == 3 && digits_only(value) ? pass() : fail("Must be 3 digits numeric");
    default:
      return 0;
  }
}

int xbrl_model::validate_against_predefined(const char* value, unsigned short well_known, char* msg, char* pending) {
  if (value == nullptr || well_known < 1 || well_known > 17) return 0;
  auto pass = [&] {
    if (pending) pending[0] = 0;
    return 1;
  };
  auto fail = [&](const char* text) {
    copy_message(msg, text);
    return 1;
  };
  // Floating-point types.
  if (well_known >= 2 && well_known <= 4) {
    double number = 0;
    // XML Schema lets every floating-point type open with "+"; a second sign
    // after it is not a number.
    const char* text_value = (value[0] == '+' && value[1] != '+' && value[1] != '-') ? value + 1 : value;
    // These types are all read as a double, so float needs the extra test against FLT_MAX: "1e39"
    // fits a double but is too large for a float.
    const int read = read_double(text_value, &number);
    if (read == 1 || (read == 0 && well_known == 4 && std::fabs(number) > FLT_MAX))
      return fail("Number is too large for data type");
    return read == 0 ? pass() : fail("Must be an real number");
  }
  if (well_known == 17) return xString::sm_is_zero(value) ? fail("Cannot be zero") : pass();
  // Whole numbers.
  if (!is_integer_text(value)) return fail(well_known == 16 ? "Must be a positive integer (whole number)"
                                                            : "Must be an integer (whole number)");
  long long number = 0;
  if (xString::decimal_to_int(value, &number) < 0)
    return fail(well_known == 16 ? "Must be a positive integer (whole number)" : "Number is too large for data type");
  struct range {
    long long low, high;
    const char* message;
  };
  // Indexed by well_known - 1; the three empty rows hold the places of the floating-point types,
  // settled above. "300" as a byte uses row 0 and fails against 127. The rows that span all of
  // long long can't fail and need no message.
  static const range ranges[] = {
      {-128, 127, "Must be an integer (whole number) between 127 and -128"},
      {0, 0, nullptr},
      {0, 0, nullptr},
      {0, 0, nullptr},
      {-2147483648LL, 2147483647LL, "Must be an integer (whole number) between 2,147,483,647 and -2,147,483,648"},
      {INT64_MIN, INT64_MAX, ""},
      {INT64_MIN, INT64_MAX, ""},
      {INT64_MIN, -1, "Must be an negative integer (whole number)"},
      {0, INT64_MAX, "Must not be a negative integer (whole number)"},
      {INT64_MIN, 0, "Must not be a positive integer (whole number)"},
      {1, INT64_MAX, "Must not be a negative or zero integer (whole number)"},
      {-32768, 32767, "Must be an integer (whole number) between 32,767 and -32,768"},
      {0, 255, "Must be a positive integer (whole number) less than 255"},
      {0, 4294967295LL, "Must be a positive integer (whole number) less than 4,294,967,295"},
      {0, INT64_MAX, "Must be an unsigned positive integer"},
      {0, 65535, "Must be a positive integer (whole number) less than 65,535"},
  };
  const range& r = ranges[well_known - 1];
  return number >= r.low && number <= r.high ? pass() : fail(r.message);
}

// Gets no pending, so a class that accepts the value does not excuse a missed enumeration, unlike
// the two checks before it. 1 means the class has a check, and an empty msg then means the value
// passed.
int xbrl_model::validate_against_class(const char* value, uint32_t class_number, char* msg) {
  if (value == nullptr) return 0;
  switch (class_number) {
    case 1:
      if (!std::strcmp(value, "true") || !std::strcmp(value, "false") || !std::strcmp(value, "1") ||
          !std::strcmp(value, "0"))
        return 1;
      copy_message(msg, "Boolean must be 'true'/'false' or '0'/'1' (xs:boolean)");
      return 1;
    case 2: {
      if (std::strchr(value, '/')) {
        copy_message(msg, "Date format can only have dashes (xs:date)");
        return 1;
      }
      SYSTEMTIME st{};
      WORD zone = 0;
      if (date::iso_string_to_date_time(value, &st, &zone) < 0 ||
          !date::is_day_in_month(st.wDay, st.wMonth, st.wYear))
        copy_message(msg, "Incorrect date format (xs:date)");
      return 1;
    }
    case 6: {
      iso_duration_pv_s duration{};
      if (date::iso_duration_to_structure(value, &duration) < 0)
        copy_message(msg, "Syntax error in ISO duration (xs:duration)");
      return 1;
    }
    case 11: {
      if (std::strlen(value) != 7) {
        copy_message(msg, "Must be in the form '--mm-dd' (size)");
        return 1;
      }
      if (value[0] != '-' || value[1] != '-' || value[4] != '-') {
        copy_message(msg, "Must be in the form '--mm-dd', (dash placement");
        return 1;
      }
      const std::string month_text(value + 2, 2), day_text(value + 5, 2);
      // The order of the tests matters: atoi runs only on digits, and is_day_in_month only on a
      // month of 1 to 12. The leap year 2000 lets "--02-29" pass, while "--02-30" fails.
      int month = 0, day = 0;
      if (!digits_only(month_text.c_str()) || !digits_only(day_text.c_str()) ||
          (month = std::atoi(month_text.c_str())) < 1 || month > 12 || (day = std::atoi(day_text.c_str())) < 1 ||
          day > 31 || !date::is_day_in_month(day, month, 2000))
        copy_message(msg, "Must be in the form '---mm-dd', values must be in range");
      return 1;
    }
    case 14:
    case 15: {
      const char* digits = value;
      if (*digits == '-' || (class_number == 15 && *digits == '+')) ++digits;
      if (*digits == 0 || std::strspn(digits, "0123456789.") != std::strlen(digits) ||
          std::strspn(digits, ".") == std::strlen(digits))
        copy_message(msg, "Must be an optionally signed real number");
      return 1;
    }
    case 19: {
      int year = 0;
      char ignored[1024];
      if (std::strlen(value) != 4 || xbrl_model::load_ixbrl_xfrm_string_to_year(value, &year, ignored) != 0)
        copy_message(msg, "Must be in the form 'yyyy' (size)");
      return 1;
    }
    default:
      return 0;
  }
}

// Returns 0 when the facets hold, 1 with msg set at the first that fails, and less than 0 on an
// error, so 1 is a refusal here and not just a sign that a check was made. The dt_flags bits tell
// which lengths were given, since 0 is itself a possible limit.
int xbrl_model::validate_string_facets(const char* value, const xm_data_type_s* type, char* msg, char* pending) {
  if (value == nullptr || type == nullptr) return ERROR_PARAMETER;
  const size_t length = std::strlen(value);
  if ((type->dt_flags & XM_DT_LENGTH) && length != type->length) {
    std::snprintf(msg, 256, "String length must be %d characters", type->length);
    return 1;
  }
  if ((type->dt_flags & XM_DT_MAX_LENGTH) && length > type->max_length) {
    std::snprintf(msg, 256, "String length cannot be more than %d characters", type->max_length);
    return 1;
  }
  if ((type->dt_flags & XM_DT_MIN_LENGTH) && length < type->min_length) {
    std::snprintf(msg, 256, "String length must be at least %d characters", type->min_length);
    return 1;
  }
  if (type->regex != 0) {
    if (static_cast<int64_t>(type->regex) >= pool.get_pool_size()) return ERROR_CONDITION;
    const char* schema_pattern = text(type->regex);
    const xString::trusted_regex* pattern =
        xString::regex_trusted(xm_pattern::to_ecmascript(schema_pattern).c_str(), 1);
    if (xString::regex_match(pattern, value) != 1) {
      std::snprintf(msg, 256, "String does not match specified pattern: %s", schema_pattern);
      return 1;
    }
  }
  if (pending) pending[0] = 0;
  return 0;
}

// An accepted value gives 0 or its position in the enumeration, so callers must test for less than
// 0 and not for other than 0. msg is emptied first, because the later steps read an empty msg as
// no complaint so far. The base type is asked only when no check of the type's own decides.
int xbrl_model::validate_against_data_type(const char* value, const char* type, char* msg) {
  if (msg == nullptr) return ERROR_PARAMETER;
  msg[0] = 0;
  if (value == nullptr || type == nullptr) return ERROR_PARAMETER;
  char prefix[256], local[256];
  if (xString::sgml_get_qname_parts(type, prefix, sizeof prefix, local, sizeof local) < 0) {
    copy_message(msg, "Data Type not found in table.");
    return ERROR_EOD;
  }
  const int index = data_type_find(local, 0);
  if (index < 0) {
    copy_message(msg, "Data Type not found in table.");
    return ERROR_EOD;
  }
  const xm_data_type_s record = *data_types.at(index);
  char pending[256] = "";
  bool checked = false, enum_failed = false;
  std::string list;
  if (record.enum_items) {
    list = text(record.enum_items);
    // A match in the list settles the value at once, before any other check. f_case 1 makes the
    // match case-sensitive.
    const int found = record.f_case == 1 ? xString::scan_list(list.c_str(), value, SCAN_STRING_AUTO)
                                         : xString::scan_list_nc(list.c_str(), value, SCAN_STRING_AUTO);
    if (found >= 0) return found;
    char cut[130];
    xString::trail_off(list.c_str(), cut, 128);
    std::snprintf(pending, sizeof pending, "Selection not found '%s'.", cut);
    enum_failed = true;
  }
  auto step = [&](int result) {
    if (result < 0) return result;
    if (result == 1) checked = true;
    return 0;
  };
  int result;
  if (record.base_validation && (result = step(validate_against_validation_base(value, &record, msg, pending))) < 0)
    return result;
  if (record.well_known && !msg[0] &&
      (result = step(validate_against_predefined(value, record.well_known, msg, pending))) < 0)
    return result;
  if (record.class_ && !msg[0] &&
      (result = step(validate_against_class(value, static_cast<uint32_t>(record.class_), msg))) < 0)
    return result;
  // Take a type with a list and the base Integer: "7" misses the list but passes the base, which
  // clears pending, and is accepted; "x" gets "Must be an integer (whole number)" with the list
  // added after "or". If no check cleared it, the pending text becomes the message.
  if (checked || enum_failed) {
    if (!msg[0]) {
      if (!pending[0]) return 0;
      copy_message(msg, pending);
      return ERROR_SYNTAX;
    }
    if (!list.empty()) {
      char cut[130];
      xString::trail_off(list.c_str(), cut, 128);
      const std::string whole = std::string(msg) + " or '" + cut + "'.";
      copy_message(msg, whole.c_str());
    } else {
      xString::cat_with_delimiter(msg, ".", "", 256);
    }
    return ERROR_SYNTAX;
  }
  const char* base = text(record.xml_base_type);
  if (base[0] == 0) return 0;
  // The depth is 0 for the outer call and grows by 1 for each base type, which ends a circle such
  // as two types naming each other as base. The count belongs to the model, so each increase must
  // be matched by a decrease after the nested call.
  if (data_type_depth >= 10) {
    std::snprintf(msg, 256, "Schema circular data type recursion '%s'", base);
    return ERROR_CONDITION;
  }
  const std::string base_type = base;  // the pool may move below
  ++data_type_depth;
  result = validate_against_data_type(value, base_type.c_str(), msg);
  --data_type_depth;
  return result;
}

int xbrl_model::is_data_type_numeric(const char* type) {
  const int index = data_type_find(type, 0);
  return index >= 0 && data_types.at(index)->class_ == CLASS_NUMERIC ? 1 : 0;
}

// Goes by the local name and does not need the table. A longer name that contains the text, in
// this case of letters, gives 1 too.
int xbrl_model::is_data_type_text_block(const char* type) {
  if (type == nullptr) return 0;
  const char* colon = std::strchr(type, ':');
  return std::strstr(colon ? colon + 1 : type, "textBlockItemType") ? 1 : 0;
}
