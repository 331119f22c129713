// What an XBRL Object knows of its taxonomy: the schemas and linkbases it
// loaded with their load status, the namespace map, the role types of its
// schemas, and the base taxonomy (family, version, year) of the object or of
// a schema location with its display name.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// A schema's status word keeps its error detail in the low 12 bits and its state in the flags
// below, so 0x00020345 is the error flag with detail 0x345.
constexpr uint32_t LB_ERROR_MASK = 0x00000FFF;
constexpr uint32_t LB_IGNORE = 0x00010000;
constexpr uint32_t LB_ERROR = 0x00020000;
constexpr uint32_t LB_LOADED = 0x00040000;

}  // namespace

// Fills the current record or row with one role type; sk_xbrl_get_role and the role list share it,
// so both give the same keys. It makes its own writer to apply the model's terse option, under
// which the four source keys go and five of the nine remain.
int sgml::sk_xbrl_get_role_set_fields(script* owner, sp_call_s* call, xbrl_model* model, int,
                                      const xm_role_type_p_s* role) {
  record_writer out(owner, call, is_terse(model));
  out.word("role", role->role);
  out.text("role_uri", role->role_uri);
  out.text("role_id", role->role_id);
  out.text("definition", role->definition);
  out.text("used_on", role->used_on);
  out.number("s_dx", role->s_dx, true);
  out.number("s_lx", role->s_lx, true);
  out.number("o_sx", role->o_sx, true);
  out.number("o_sy", role->o_sy, true);
  return out.result();
}

int sgml::sk_xbrl_get_schema_list(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "Schema list is empty", [](xbrl_model* model) { return model->schemas.count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        const xm_dts_entry_s* entry = model->schemas.at(i);
        out.text("prefix", entry->prefix);
        out.text("url", entry->url);
        char status[32];
        // The error flag is tested first and wins over the others: 0x00060004 has both the error
        // and loaded bits set and reads "Error 0x00000004". After it, ignored wins over loaded,
        // and a status with none of the three reads "Unknown". The longest text is 16 characters,
        // well within the buffer.
        if (entry->status & LB_ERROR)
          std::snprintf(status, sizeof status, "Error 0x%08X", entry->status & LB_ERROR_MASK);
        else
          std::snprintf(status, sizeof status, "%s",
                        (entry->status & LB_IGNORE)   ? "Ignored"
                        : (entry->status & LB_LOADED) ? "Loaded"
                                                      : "Unknown");
        out.text("status", status);
        return out.result();
      },
      2);
}

int sgml::sk_xbrl_get_linkbase_list(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "Linkbase list is empty", [](xbrl_model* model) { return model->linkbases.count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        const xm_linkbase_s* entry = model->linkbases.at(i);
        out.word("type", entry->type);
        // The entry holds its texts as numbers that the model's get_string turns into text, so
        // they have meaning only together with this model.
        out.text("href", model->get_string(static_cast<int>(entry->href)));
        out.text("role", model->get_string(static_cast<int>(entry->role)));
        out.word("role_token", entry->role_token);
        out.text("arcrole", model->get_string(static_cast<int>(entry->arcrole)));
        out.word("status", entry->status);
        out.text("base", model->get_string(static_cast<int>(entry->base)));
        out.text("q_href", model->get_string(static_cast<int>(entry->q_href)));
        return out.result();
      },
      6);
}

int sgml::sk_xbrl_get_namespace_map(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "Namepace list is empty", [](xbrl_model* model) { return model->namespaces.count(); },
      [](xbrl_model* model, record_writer& out, int i) {
        const nsd_entry_s* entry = model->namespaces.at(i);
        // The length is bounded because the fixed field may be full and have no closing null: at
        // most 63 characters of the prefix are read, and no more than the field's size of the URI.
        // The string copy supplies the null, and the temporary lasts until the write returns.
        out.text("prefix", std::string(entry->prefix, strnlen(entry->prefix, 63)).c_str());
        out.text("url", std::string(entry->uri, strnlen(entry->uri, sizeof entry->uri)).c_str());
        // Under the same key name as in the schema list, but here it is the raw flag word in hex
        // and not a worded status.
        out.word("status", entry->flags);
        return out.result();
      },
      3);
}

int sgml::sk_xbrl_get_role_list(script* owner, sp_call_s* call) {
  return model_table(
      owner, call, "Role list is empty", [](xbrl_model* model) { return model->role_types.count(); },
      [&](xbrl_model* model, record_writer&, int i) {
        xm_role_type_p_s role{};
        // The row is already open, so an unreadable role leaves it without keys and the list goes
        // on.
        if (model->role_type_get_record(i, &role) < 0) return 0;
        return sk_xbrl_get_role_set_fields(owner, call, model, i, &role);
      },
      5);
}

int sgml::sk_xbrl_get_role(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  int index = -1;
  bool by_name = false;
  // An integer is taken as the index; anything else is read as text. That text is not kept: the
  // read moves past the parameter and reports a wrong type through error, so the end check in
  // open_model_call still works.
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    if (owner->is_base_type_integer(call, *n)) return owner->get_parameter(call, n, &index);
    by_name = true;
    int error = 0;
    owner->get_parameter_as_astring(call, n, &error);
    return error;
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->role_types.count();
  // Tested before the by-name answer, so a name asked of an empty list gets "Role list is empty".
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "Role list is empty");
  if (by_name) return fail_with_record(owner, call, ERROR_EOD, "NOT SUPPORTED");
  xm_role_type_p_s role{};
  // The index starts at -1 and is compared with the count before the record is read, so the model
  // is not asked for a role outside its list.
  if (index < 0 || index >= count || model->role_type_get_record(index, &role) < 0)
    return fail_with_record(owner, call, ERROR_RANGE, "Index out of range");
  return sk_xbrl_get_role_set_fields(owner, call, model, index, &role);
}

int sgml::sk_xbrl_get_role_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->role_types.count(); });
}

int sgml::sk_xbrl_get_base_taxonomy_type(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  // Two forms share this function: a schema location as text, or an object handle. The handle test
  // comes first, so a parameter that counts as a handle is not read as text.
  if (!owner->is_base_type_handle(call, 0) && owner->is_base_type_astring(call, 0)) {
    const char* location = owner->get_parameter_as_astring(call, &n, &result);
    if (result < 0) return result;
    // Copied before the next engine call, so the result does not depend on how long the engine
    // keeps its pointer; null becomes empty text.
    const std::string text(location != nullptr ? location : "");
    if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
    // The static form works from the location alone, so no object is opened on this path.
    return owner->set_return_code_value(call, static_cast<int>(xbrl_model::get_base_taxonomy_type(text.c_str())));
  }
  xbrl_model* model = nullptr;
  if ((result = open_model_call(owner, call, &model, no_more)) < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  const uint32_t type = model->get_base_taxonomy_type();
  // Without schemas the model answers ERROR_EOD, which would read as a
  // type: the script gets 0 (unknown) and the code as its last error.
  if (type & 0x80000000u) {
    owner->set_last_error(static_cast<int>(type));
    return owner->set_return_code_value(call, 0);
  }
  return owner->set_return_code_value(call, static_cast<int>(type));
}

int sgml::sk_xbrl_taxonomy_type_to_string(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  uint32_t code = 0;
  // Takes a schema location, which is first turned into its type code, or the code itself. Both
  // branches advance the same n, so the one end check below serves both.
  if (owner->is_base_type_astring(call, 0)) {
    const char* location = owner->get_parameter_as_astring(call, &n, &result);
    if (result < 0) return result;
    code = xbrl_model::get_base_taxonomy_type(location != nullptr ? location : "");
  } else if ((result = owner->get_parameter(call, &n, &code)) < 0) {
    return result;
  }
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Starts empty so that a code for which no name is written can be told apart below.
  char name[256] = "";
  xbrl_model::base_type_to_string(code, name);
  // An unknown type is reported through the last error alone: the function still returns a string,
  // so a script must check the last error to tell code 0 from a known taxonomy.
  if (code == 0 || name[0] == 0) owner->set_last_error(ERROR_EOD);
  return owner->set_return_value(call, name);
}
