// The data types of an XBRL Object (one by index or name, the count, the
// whole table), a value checked against a named type, and an Inline XBRL
// transformation applied to a value. The last three also work without an
// object, on a model made for the call alone.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/ixbrl/ixbrl_formats.h"
#include "FrameWork/SGML/script/sgml_xbrl_records.h"
#include "FrameWork/Support/strings/xstring_sgml.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

constexpr int TYPE_NAME_SIZE = 1024;
// Room for the two halves of a transform name when sk_xbrl_transform_data splits it; each size
// includes the terminating null.
constexpr int QNAME_PREFIX_SIZE = 64;
constexpr int QNAME_LOCAL_SIZE = 252;
constexpr int DATA_TYPE_COLUMNS = 17;
constexpr int MESSAGE_SIZE = 1024;

// The model a handle-optional call works on: the script's object, or one
// made for the call and destroyed with this holder. A private model is
// never registered.
class call_model {
 public:
  // The optional handle sits in the first slot when it holds a handle, or
  // the integer 0 when the call has `full` parameters.
  static bool has_handle(script* owner, sp_call_s* call, int full) {
    // With no parameters there is nothing to inspect, so the caller goes on to read its first
    // required parameter and returns that failure.
    if (owner->get_parameter_count(call) == 0) return false;
    if (owner->is_base_type_handle(call, 0)) return true;
    // The count settles what a leading integer means. With `full` at 3, (0, "x", "y") has its
    // handle slot filled by an integer, while (5, "y") has two parameters, so the 5 is left to be
    // read as a transform code.
    return owner->get_parameter_count(call) == full && owner->is_base_type_integer(call, 0);
  }

  // The object of the handle, or a private model when none was given:
  // null after recording 0x85000006 for a handle that is no XBRL Object,
  // or ERROR_MEMORY when no model could be made.
  xbrl_model* get(script* owner, bool given, void* handle) {
    // A slot that was given but holds null falls through to the private model, the same as a slot
    // left out.
    if (given && handle != nullptr) {
      xbrl_model* found = sgml::script_find_xbrl_object(owner, handle, nullptr);
      if (found == nullptr) owner->set_last_error(BAD_HANDLE);
      // Set on success as well, so `failure` means something only after get() has returned null.
      failure = BAD_HANDLE;
      return found;
    }
    // The non-throwing form turns lack of memory into a null pointer, which is reported to the
    // script as an ordinary error code.
    owned.reset(new (std::nothrow) xbrl_model());
    if (!owned) {
      failure = ERROR_MEMORY;
      owner->set_last_error(ERROR_MEMORY);
    }
    return owned.get();
  }
  int failure = 0;

 private:
  // Owns the private model only; a model found by handle is never stored here. The pointer from
  // get() may point into this member, so the holder must outlive every use of the model.
  std::unique_ptr<xbrl_model> owned;
};

// The standard types into a model that lacks them: 0 or the model's
// failure, with its message recorded.
int ensure_data_types(script* owner, xbrl_model* model) {
  // Any type already in the table counts as loaded, which keeps a script's own object from being
  // loaded again on every call.
  if (model->data_types.count() > 0) return 0;
  int result = 0;
  // Allocation and loading are separate steps: a table that is allocated but empty skips the first
  // and still gets the second. The assignment inside the condition keeps the failure code for the
  // return below.
  if (!model->data_types.is_allocated() && (result = model->initialize_data_type_table()) < 0) {
    owner->set_last_error("%s", "Error aloocating Data Type Table");
    // The comma operator records the code and then returns `result` itself, not what
    // set_last_error gives back.
    return owner->set_last_error(result), result;
  }
  if ((result = model->load_standard_data_types(nullptr, 0)) < 0) {
    owner->set_last_error("%s", "Error loading Data Type Table");
    return owner->set_last_error(result), result;
  }
  return 0;
}

// An ordinal's name from one of the model's lists, empty outside it.
template <class Name>
void ordinal_text(record_writer& out, const char* key, int32_t ordinal, Name name) {
  char text[64] = "";
  // Zero and negative ordinals never reach the lookup, since the cast would turn -1 into a huge
  // index. The text is cleared again on failure so that nothing a failed lookup may have left in
  // the buffer is written.
  if (ordinal <= 0 || name(static_cast<uint32_t>(ordinal), text) < 0) text[0] = 0;
  out.text(key, text);
}

// A facet held as a number: its text when the flag says it is present.
void facet_number(record_writer& out, const char* key, uint32_t flags, uint32_t flag, int value) {
  // The flag, not the value, decides presence: a minimum length of 0 with its flag set is written
  // as 0, and without the flag as empty text. The key is written either way.
  if (flags & flag)
    out.number(key, value);
  else
    out.text(key, "");
}

// Like facet_number, but for doubles, with six decimals: 2.5 becomes "2.500000". The buffer is
// this large because the biggest double has 309 digits before the point, which with sign, point
// and decimals comes to 317 characters.
void facet_bound(record_writer& out, const char* key, uint32_t flags, uint32_t flag, double value) {
  char text[400] = "";
  if (flags & flag) std::snprintf(text, sizeof text, "%1.6f", value);
  out.text(key, text);
}

}  // namespace

// Writes one type as one record, both for the single read and for each row of the whole table, so
// a key added here shows up in both.
int sgml::sk_xbrl_get_data_type_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int index,
                                           const xm_data_type_p_s* type) {
  record_writer out(owner, call, is_terse(model));
  out.position(index);
  out.text("namespace", type->namespace_);
  out.text("prefix", type->prefix);
  out.text("name", type->name);
  ordinal_text(out, "well_known", type->well_known, xbrl_model::data_type_well_known_string);
  out.text("xml_base_type", type->xml_base_type);
  ordinal_text(out, "class", type->class_, xbrl_model::data_type_get_class_string);
  out.word("f_case", static_cast<uint32_t>(type->f_case));
  ordinal_text(out, "base_validation", type->base_validation, xbrl_model::data_type_get_base_string);
  out.text("regex", type->regex);
  out.text("enum_items", type->enum_items);
  out.text("documentation", type->documentation);
  out.text("status", type->status);
  out.text("requirement", type->requirement);
  out.text("res_base_type", type->res_base_type);
  out.text("att_group", type->att_group);
  const uint32_t flags = type->dt_flags;
  // The cast reads the low 16 bits as unsigned, so the number written lies between 0 and 65535 and
  // is never negative.
  facet_number(out, "fraction_digits", flags, XM_DT_FRACTION_DIGITS, static_cast<uint16_t>(type->fraction_digits));
  facet_number(out, "length", flags, XM_DT_LENGTH, type->length);
  facet_bound(out, "max_exclusive", flags, XM_DT_MAX_EXCLUSIVE, type->max_exclusive);
  facet_bound(out, "max_inclusive", flags, XM_DT_MAX_INCLUSIVE, type->max_inclusive);
  facet_bound(out, "min_exclusive", flags, XM_DT_MIN_EXCLUSIVE, type->min_exclusive);
  facet_bound(out, "min_inclusive", flags, XM_DT_MIN_INCLUSIVE, type->min_inclusive);
  facet_number(out, "max_length", flags, XM_DT_MAX_LENGTH, type->max_length);
  facet_number(out, "min_length", flags, XM_DT_MIN_LENGTH, type->min_length);
  out.text("id", type->id);
  out.text("url", type->url, true);
  out.number("c_sx", type->c_sx, true);
  out.number("c_sy", type->c_sy, true);
  out.word("dt_flags", flags);
  return out.result();
}

int sgml::sk_xbrl_get_data_type(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  bool by_name = false;
  char name[TYPE_NAME_SIZE] = "";
  // The callback reads the one parameter that follows the handle. Its script type picks the path:
  // a string is a type name to look up, anything else is read as an index.
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    by_name = owner->is_base_type_string(call, *n) != 0;
    return by_name ? owner->get_parameter(call, n, name, TYPE_NAME_SIZE) : owner->get_parameter(call, n, &index);
  });
  if (result < 0) return result;
  // A non-negative result with no model means that the handle was the problem; this is answered
  // with a failure record, whereas the parameter errors above return directly.
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  // The lookup puts its answer in `index`, so from here both paths share the same read. A negative
  // answer doubles as the error code handed to the script.
  if (by_name && (index = model->data_type_find(name, 0)) < 0)
    return fail_with_record(owner, call, index, "Data type not found");
  xm_data_type_p_s type{};
  const int found = model->data_type_get_record(index, &type);
  if (found < 0) return fail_with_record(owner, call, found, "Error retrieving data type");
  sk_xbrl_get_data_type_set_fields(owner, call, model, index, &type);
  return 0;
}

int sgml::sk_xbrl_get_data_type_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) {
    // The standard types are brought in before counting unless the control flag is set, so a fresh
    // object does not simply report an empty table. sk_xbrl_get_data_types applies the same test,
    // which keeps count and table in step.
    if (!(model->get_control_flags() & XM_CONTROL_STANDARD_TYPES)) model->load_standard_data_types(nullptr, 0);
    return model->data_types.count();
  });
}

int sgml::sk_xbrl_get_data_types(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_optional_parameter(call, &n, &handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  call_model holder;
  // `given` can be a constant true here: an omitted optional handle leaves the pointer null, and
  // get() answers null with a private model.
  xbrl_model* model = holder.get(owner, true, handle);
  if (model == nullptr) return fail_with_record(owner, call, holder.failure);
  if (!(model->get_control_flags() & XM_CONTROL_STANDARD_TYPES) &&
      (result = model->load_standard_data_types(nullptr, 0)) < 0)
    return fail_with_record(owner, call, result, "Error loading Data Type Table");
  const int count = model->data_types.count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "No records");
  record_writer table(owner, call, false);
  table.start(count, DATA_TYPE_COLUMNS);
  for (int i = 0; i < count && table.result() >= 0; ++i) {
    xm_data_type_p_s type{};
    // An index that cannot be read gets no row, so the table may be shorter than `count`. Each
    // record still carries its index `i` in the model, not its row number.
    if (model->data_type_get_record(i, &type) < 0) continue;
    table.row();
    if (table.result() < 0) break;
    const int written = sk_xbrl_get_data_type_set_fields(owner, call, model, i, &type);
    if (written < 0) return written;
  }
  return table.end();
}

int sgml::sk_xbrl_validate_by_data_type(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  char name[TYPE_NAME_SIZE] = "";
  // The full form is handle, type name, value. When the handle is left out, `n` stays at 0 and the
  // type name is read from the first slot.
  const bool given = call_model::has_handle(owner, call, 3);
  if (given && (result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, name, TYPE_NAME_SIZE)) < 0) return result;
  int error = 0;
  const char* read = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  // The text is copied at once into storage this function owns, and a null pointer becomes an
  // empty string, so the model is always given a real string to check.
  const std::string value(read != nullptr ? read : "");
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  call_model holder;
  xbrl_model* model = holder.get(owner, given, handle);
  // Parameter errors before this point are returned as the function's own result. From here on the
  // outcome, good or bad, is the script call's return value.
  if (model == nullptr) return owner->set_return_code_value(call, holder.failure);
  // A private model starts without types, and the name could not be found in it, so the table must
  // be filled before validation.
  if ((result = ensure_data_types(owner, model)) < 0) return owner->set_return_code_value(call, result);
  char message[MESSAGE_SIZE] = "";
  result = model->validate_against_data_type(value.c_str(), name, message);
  if (result < 0) {
    // The model's detailed message is recorded first and the bare code after it, the same order as
    // in ensure_data_types.
    if (message[0]) owner->set_last_error("%s", message);
    owner->set_last_error(result);
  }
  return owner->set_return_code_value(call, result);
}

int sgml::sk_xbrl_transform_data(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  uint32_t code = 0;
  char name[TYPE_NAME_SIZE] = "";
  const bool given = call_model::has_handle(owner, call, 3);
  if (given && (result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  // Tested at `n`, which is already past the handle if there was one, so the format slot is
  // examined in both the long and the short form.
  const bool by_code = owner->is_base_type_integer(call, n) != 0;
  if ((result = by_code ? owner->get_parameter(call, &n, &code) : owner->get_parameter(call, &n, name, TYPE_NAME_SIZE)) < 0)
    return result;
  int error = 0;
  const char* read = owner->get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  const std::string value(read != nullptr ? read : "");
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  call_model holder;
  xbrl_model* model = holder.get(owner, given, handle);
  // This function returns text, so a failure shows as an empty string and the reason has to be
  // read from the last error.
  if (model == nullptr) return owner->set_return_value(call, "");
  if (!by_code) {
    if (name[0] == 0) {
      owner->set_last_error("%s", "Transform Format Required");
      owner->set_last_error(static_cast<int>(0xC6000002u));
      return owner->set_return_value(call, "");
    }
    // A name without the registry's usual prefix, or with another one, is
    // looked up again as an "ixt:" name.
    if (ixbrl_formats::name_to_code(name, &code) < 0) {
      // A name such as "abc:x" that the registry does not know is split here and tried again as
      // "ixt:x". If the split itself fails, the second lookup is skipped and `result` keeps the
      // split's code for the report below.
      char prefix[QNAME_PREFIX_SIZE], local[QNAME_LOCAL_SIZE];
      result = xString::sgml_get_qname_parts(name, prefix, sizeof prefix, local, sizeof local);
      if (result >= 0) result = ixbrl_formats::name_to_code(("ixt:" + std::string(local)).c_str(), &code);
      if (result < 0) {
        owner->set_last_error("%s", "Error translating transform name");
        owner->set_last_error(result);
        return owner->set_return_value(call, "");
      }
    }
  }
  // The buffer has at least 4096 bytes, because a transformed value can be longer than its source:
  // 10 characters still get 4096, while 5000 characters get 5001 with the terminator.
  std::string output(std::max<size_t>(value.size() + 1, 4096), '\0');
  char message[MESSAGE_SIZE] = "";
  result = model->load_ixbrl_apply_transformation(code, 0, value.c_str(), output.data(), message,
                                                  static_cast<int>(output.size()));
  if (result < 0) {
    if (message[0]) owner->set_last_error("%s", message);
    owner->set_last_error(result);
  }
  // Going through c_str() ends the text at the first null, so the zero padding is not returned.
  // After a failure the script gets whatever was written to the buffer, which is empty text if
  // nothing was.
  return owner->set_return_value(call, output.c_str());
}
