// Operand access: where an operand comes from, fetching it with its own
// type, and the integer and float fetches with their conversions.
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_evaluate_steps.h"
#include "FrameWork/Support/script/script_operand_steps.h"
#include "FrameWork/Support/script/script_operand_store.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_number_text.h"

namespace script_operand {

namespace {

source_s rule_source(sl_op_control_s* control, source_kind kind, int rule) {
  source_s source{};
  source.kind = kind;
  source.rule = rule;
  source.call = (control->rules[rule].o_type & SL_RULE_CLASS_MASK) == SL_RULE_CALL;
  return source;
}

// Follows a group's links inward to the rule that replaced its contents.
source_s group_source(sl_op_control_s* control, int term) {
  for (int guard = 0; guard < SL_MAX_TERMS; ++guard) {
    const sl_term_s& group = control->terms[term];
    if (sl_term_replaced(group)) return rule_source(control, SOURCE_GROUP, group.w_orx);
    if (group.type != SL_TERM_GROUP) break;
    int inner = group.kind_bytes[SL_GROUP_FIRST_TERM];
    if (inner <= 0 || group.kind_bytes[SL_GROUP_TERM_COUNT] == 0) break;
    const sl_term_s& inside = control->terms[inner];
    // A lone literal or variable (with its subscripts) in brackets gets no
    // rule of its own: the group stands for it.
    const int count = group.kind_bytes[SL_GROUP_TERM_COUNT];
    if (!sl_term_replaced(inside) && (inside.type == SL_TERM_LITERAL || inside.type == SL_TERM_VARIABLE)) {
      int subscripts = 0;
      if (inside.type == SL_TERM_VARIABLE)
        while (subscripts < 3 && inner + 1 + subscripts < SL_MAX_TERMS &&
               control->terms[inner + 1 + subscripts].type == SL_TERM_SUBSCRIPT)
          ++subscripts;
      if (count != 1 + subscripts) return source_s{};
      source_s source{};
      source.kind = inside.type == SL_TERM_LITERAL ? SOURCE_LITERAL : SOURCE_VARIABLE;
      source.term = &inside;
      source.subscripts = subscripts;
      return source;
    }
    term = inner;
  }
  return source_s{};
}

}  // namespace

source_s locate(sl_op_control_s* control, int data) {
  const sl_op_data_s& d = control->data[data];
  const sl_term_s& term = control->terms[d.term];
  source_s source{};
  switch (d.od_type & SL_DATA_SOURCE_MASK) {
    case SL_DATA_RESULT: return rule_source(control, SOURCE_RULE, sl_term_replaced(term) ? term.w_orx : d.rule);
    case SL_DATA_LITERAL:
    case SL_DATA_VARIABLE:
      if (sl_term_replaced(term)) return rule_source(control, SOURCE_RULE, term.w_orx);
      source.kind = (d.od_type & SL_DATA_SOURCE_MASK) == SL_DATA_LITERAL ? SOURCE_LITERAL : SOURCE_VARIABLE;
      source.term = &term;
      source.subscripts = static_cast<int>(d.od_type & 3);
      return source;
    case SL_DATA_GROUP: return group_source(control, d.term);
    case SL_DATA_FUNCTION:
      // The rule numbered as the term, when the statement's list reaches it.
      if (d.term < 0 || d.term >= SL_MAX_TERMS) return source;
      for (int n = 0; n <= d.term; ++n)
        if (control->rules[n].o_type == 0) return source;
      return rule_source(control, SOURCE_FUNCTION, d.term);
    default: return source;
  }
}

int prepare_variable(script& object, sl_op_control_s* control, int rule, int data, const source_s& source,
                     sl_op_term_s* operand, int target) {
  variable_pool* pool = script_evaluate::term_pool(object, control, *source.term);
  if (pool == nullptr) return mb::internal("script::process_operation_get_term", 1, ERROR_CONTEXT), ERROR_CONTEXT;
  operand->pool = pool;
  operand->index = static_cast<int32_t>(source.term->index);
  control->last_pool = pool;
  control->last_index = operand->index;
  if (source.subscripts == 0) return 0;
  operand->subscript.reserved = target ? 0 : SL_ACCESS_READ;
  (void)rule;
  (void)data;
  const int term = static_cast<int>(source.term - control->terms);
  int result = get_subscripts(object, control, term, source.subscripts, &operand->subscript);
  if (result < 0) return result;
  return (operand->subscript.reserved & SL_ACCESS_KEY_MISSING) ? 1 : 0;
}

int put_text(script& object, sl_op_control_s* control, const char* text, int length, sl_op_term_s* operand) {
  int offset = 0;
  // An empty text is stored as its terminator so that it is an entry of its
  // own: at the start of an empty pool the next text would take its place.
  if (length == 0) text = "";
  if (object.working_pool()->put_string(text ? text : "", length == 0 ? 1 : length, &offset) < 0)
    return script_evaluate::working_pool_error(object, control);
  operand->string_position = offset;
  operand->string_length = length;
  return 0;
}

int put_wide(script& object, sl_op_control_s* control, const char16_t* text, int length, sl_op_term_s* operand) {
  int offset = 0;
  if (length == 0) text = u"";
  if (object.working_pool()->put_w_string(text ? text : u"", length == 0 ? 1 : length, &offset) < 0)
    return script_evaluate::working_pool_error(object, control);
  operand->string_position = offset;
  operand->string_length = length;
  return 0;
}

int put_widened(script& object, sl_op_control_s* control, const char* text, int length, sl_op_term_s* operand) {
  std::u16string wide(static_cast<size_t>(length), u'\0');
  for (int i = 0; i < length; ++i) wide[size_t(i)] = static_cast<unsigned char>(text[i]);
  return put_wide(object, control, wide.data(), length, operand);
}

int64_t text_to_integer(script& object, sl_op_control_s* control, const char* text) {
  unsigned long long value = 0;
  int result = xString::text_to_int(text ? text : "", &value);
  if (result < 0 && result != ERROR_EOD) object.log_error(control->statement, sl_eval::TRANSLATE_WARNING);
  return static_cast<int64_t>(value);
}

double text_to_float(script& object, sl_op_control_s* control, const char* text) {
  double value = 0.0;
  if (xString::decimal_to_float(text ? text : "", &value, 1) < 0) {
    object.log_error(control->statement, sl_eval::TRANSLATE_WARNING);
    value = 0.0;
  }
  return value;
}

}  // namespace script_operand

using namespace script_operand;

namespace {

// A rule's result as an operand of its own type.
void take_rule_result(sl_op_control_s* control, int rule, sl_op_term_s* operand) {
  const sl_op_rule_s& r = control->rules[rule];
  operand->type = sl_rule_result::type(r);
  switch (operand->type) {
    case VP_BASE_INTEGER: operand->integer = sl_rule_result::integer(r); break;
    case VP_BASE_DATE: operand->date = sl_rule_result::bits(r); break;
    case VP_BASE_FLOAT: operand->real = sl_rule_result::real(r); break;
    case VP_BASE_HANDLE: operand->handle = sl_rule_result::handle(r); break;
    case VP_BASE_ASTRING:
    case VP_BASE_WSTRING:
      operand->string_position = sl_rule_result::string_position(r);
      operand->string_length = sl_rule_result::string_length(r);
      break;
    case VP_BASE_CLUSTER:
      operand->cluster_position = sl_rule_result::string_position(r);
      operand->string_length = sl_rule_result::string_length(r);
      break;
    default: break;
  }
}

}  // namespace

int script::process_operation_get_term(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand,
                                       int target) {
  if (control == nullptr || operand == nullptr || data < 0) return ERROR_PARAMETER;
  uint32_t requested = operand->type;
  switch (requested) {
    case 0: break;
    case VP_BASE_INTEGER: return process_operation_get_integer(control, rule, data, operand, target);
    case VP_BASE_DATE: {
      int result = process_operation_get_integer(control, rule, data, operand, target);
      operand->type = VP_BASE_DATE;
      operand->date = static_cast<uint64_t>(operand->integer);
      return result;
    }
    case VP_BASE_FLOAT: return process_operation_get_float(control, rule, data, operand, target);
    case VP_BASE_ASTRING: return process_operation_get_astring(control, rule, data, operand, target);
    case VP_BASE_WSTRING: return process_operation_get_wstring(control, rule, data, operand, target);
    case VP_BASE_HANDLE: return process_operation_get_handle(control, rule, data, operand, target);
    case VP_BASE_CLUSTER: return process_operation_get_cluster(control, rule, data, operand, target);
    default: return mb::internal("script::process_operation_get_term", 4, ERROR_CONDITION), ERROR_CONDITION;
  }
  source_s source = locate(control, data);
  switch (source.kind) {
    case SOURCE_RULE:
    case SOURCE_GROUP: take_rule_result(control, source.rule, operand); return 0;
    case SOURCE_LITERAL: {
      uint32_t type = sl_literal_value_type(source.term->kind_bytes[0]);
      operand->type = type;
      if (type == VP_BASE_INTEGER || type == VP_BASE_DATE) operand->integer = source.term->integer;
      if (type == VP_BASE_DATE) operand->date = static_cast<uint64_t>(source.term->integer);
      if (type == VP_BASE_FLOAT) operand->real = source.term->real;
      if (type == VP_BASE_ASTRING || type == VP_BASE_WSTRING)
        return process_operation_get_term(control, rule, data, operand, target);
      return 0;
    }
    case SOURCE_VARIABLE: {
      variable_pool* pool = script_evaluate::term_pool(*this, control, *source.term);
      if (pool == nullptr) return mb::internal("script::process_operation_get_term", 1, ERROR_CONTEXT), ERROR_CONTEXT;
      int type = pool->get_variable_base_type(static_cast<int>(source.term->index), source.subscripts);
      if (type < 0) {
        char name[VP_NAME_SIZE] = "";
        pool->get_variable_name(static_cast<int>(source.term->index), name);
        set_extended_error_data("['%s']", name);
        return type;
      }
      if (type == 0) return mb::internal("script::process_operation_get_term", 4, ERROR_CONDITION), ERROR_CONDITION;
      operand->type = static_cast<uint32_t>(type);
      return process_operation_get_term(control, rule, data, operand, target);
    }
    default: return mb::internal("script::process_operation_get_term", 3, ERROR_CONDITION), ERROR_CONDITION;
  }
}

int script::process_operation_get_integer(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand,
                                          int target) {
  if (control == nullptr || operand == nullptr || data < 0) return ERROR_PARAMETER;
  source_s source = locate(control, data);
  operand->type = VP_BASE_INTEGER;
  operand->integer = 0;
  switch (source.kind) {
    case SOURCE_LITERAL: {
      int literal = source.term->kind_bytes[0];
      if (literal == SL_LITERAL_INTEGER) operand->integer = source.term->integer;
      else if (literal == SL_LITERAL_REAL) operand->integer = script_evaluate::truncate_32(source.term->real);
      else if (literal == SL_LITERAL_STRING)
        operand->integer = ::text_to_integer(*this, control, atom_get_string_pointer(source.term->position));
      return 0;
    }
    case SOURCE_GROUP: {
      const sl_op_rule_s& r = control->rules[source.rule];
      uint32_t type = sl_rule_result::type(r);
      if (type == VP_BASE_INTEGER || type == VP_BASE_HANDLE) operand->integer = sl_rule_result::integer(r);
      else if (type == VP_BASE_FLOAT) operand->integer = script_evaluate::truncate_64(sl_rule_result::real(r));
      else return sl_eval::MUST_BE_INTEGER;
      return 0;
    }
    case SOURCE_RULE: {
      const sl_op_rule_s& r = control->rules[source.rule];
      switch (sl_rule_result::type(r)) {
        case VP_BASE_INTEGER: operand->integer = sl_rule_result::integer(r); return 0;
        case VP_BASE_FLOAT: operand->integer = script_evaluate::truncate_64(sl_rule_result::real(r)); return 0;
        case VP_BASE_ASTRING: {
          const char* text = working_pool()->get_string_pointer(sl_rule_result::string_position(r));
          if (text != nullptr && *text) operand->integer = ::text_to_integer(*this, control, text);
          return 0;
        }
        case VP_BASE_WSTRING: {
          uint64_t value = 0;
          process_string_to_int(working_pool()->get_w_string_pointer(sl_rule_result::string_position(r)), &value);
          operand->integer = static_cast<int64_t>(value);
          return 0;
        }
        case VP_BASE_CLUSTER: return sl_eval::CLUSTER_NOT_SINGLE;
        default: return wrong_result(source, sl_eval::RESULT_NOT_INTEGER, sl_eval::MUST_BE_INTEGER);
      }
    }
    case SOURCE_VARIABLE: {
      int result = prepare_variable(*this, control, rule, data, source, operand, target);
      if (result != 0) return result < 0 ? result : 0;
      int64_t value = 0;
      result = script_operand_store::read(operand->pool, operand->index, &operand->subscript, &value);
      if (result < 0) return result;
      operand->integer = value;
      return 0;
    }
    case SOURCE_FUNCTION: return 0;
    default: return mb::internal("script::process_operation_get_term", 3, ERROR_CONDITION), ERROR_CONDITION;
  }
}

int script::process_operation_get_float(sl_op_control_s* control, int rule, int data, sl_op_term_s* operand,
                                        int target) {
  if (control == nullptr || operand == nullptr || data < 0) return ERROR_PARAMETER;
  source_s source = locate(control, data);
  operand->type = VP_BASE_FLOAT;
  operand->real = 0.0;
  switch (source.kind) {
    case SOURCE_LITERAL: {
      int literal = source.term->kind_bytes[0];
      if (literal == SL_LITERAL_STRING)
        operand->real = text_to_float(*this, control, atom_get_string_pointer(source.term->position));
      else if (literal == SL_LITERAL_INTEGER) operand->real = static_cast<double>(static_cast<uint64_t>(source.term->integer));
      else if (literal == SL_LITERAL_REAL) operand->real = source.term->real;
      return 0;
    }
    case SOURCE_GROUP:
    case SOURCE_RULE: {
      const sl_op_rule_s& r = control->rules[source.rule];
      uint32_t type = sl_rule_result::type(r);
      if (type == VP_BASE_INTEGER) operand->real = static_cast<double>(sl_rule_result::integer(r));
      else if (type == VP_BASE_FLOAT) operand->real = sl_rule_result::real(r);
      else if (source.kind == SOURCE_GROUP) return sl_eval::MUST_BE_FLOAT;
      else if (type == VP_BASE_CLUSTER) return sl_eval::CLUSTER_NOT_SINGLE;
      else return wrong_result(source, sl_eval::RESULT_NOT_FLOAT, sl_eval::MUST_BE_FLOAT);
      return 0;
    }
    case SOURCE_VARIABLE: {
      int result = prepare_variable(*this, control, rule, data, source, operand, target);
      if (result != 0) return result < 0 ? result : 0;
      double value = 0.0;
      result = script_operand_store::read(operand->pool, operand->index, &operand->subscript, &value);
      if (result < 0) return result;
      operand->real = value;
      return 0;
    }
    case SOURCE_FUNCTION: return 0;
    default: return mb::internal("script::process_operation_get_term", 3, ERROR_CONDITION), ERROR_CONDITION;
  }
}
