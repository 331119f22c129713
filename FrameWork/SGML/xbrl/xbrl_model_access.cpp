// Record access of the XBRL model: for every record kind the get operations
// (stored and pointer form), the conversions from offsets to pointers, the
// plain appends, the reads through sorted index arrays and the get-array
// forms of the taxonomy tables.
#include <cstring>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Copies the stored record at `index`; out of range the caller's record is
// zero-filled and the answer is ERROR_RANGE.
template <typename T>
int copy_record(xm_table<T>& table, int index, T* out) {
  // The null check has to come first, because the failure path below writes through out just as
  // the success path does.
  if (out == nullptr) return ERROR_PARAMETER;
  const T* record = table.at(index);
  if (record == nullptr) {
    // A caller that ignores the result then finds zeros, not what its record held from an earlier
    // call. Reading on in a loop with one record, the step past the end wipes the last good copy,
    // so it must be used or saved before the next call.
    std::memset(static_cast<void*>(out), 0, sizeof(T));
    return ERROR_RANGE;
  }
  // The stored form keeps its texts as offsets, so a copy of the bytes is complete but still needs
  // the model's text() before a text can be read. The record types have to stay plain data for
  // this; a member with its own copy constructor would be duplicated without it.
  std::memcpy(static_cast<void*>(out), record, sizeof(T));
  return 0;
}

// The pointer form of the record at `index` through the kind's conversion.
template <typename T, typename P, typename Convert>
int pointer_record(xm_table<T>& table, int index, P* out, Convert convert) {
  if (out == nullptr) return ERROR_PARAMETER;
  const T* record = table.at(index);
  if (record == nullptr) {
    // Zeroed pointer members are null here, not empty texts as the fact conversion gives for a
    // missing date. The result must therefore be tested before a text member of the record is
    // read.
    std::memset(static_cast<void*>(out), 0, sizeof(P));
    return ERROR_RANGE;
  }
  // The conversion's own result is passed on, so 0 means the record was found and converted. At
  // this point neither argument is null, and the null checks inside the conversions serve those
  // who call them directly.
  return convert(record, out);
}

// The data index at position `pos` of index array `n`, or ERROR_RANGE.
template <typename T>
int data_index_at(xm_table<T>& table, int n, int pos) {
  // The position is tested before the index array is touched, so a table whose index_count(n) is 0
  // answers ERROR_RANGE for every position and index_array(n) is not read. ERROR_RANGE has to be
  // negative, since the callers tell a failure from a data index by the sign alone.
  if (pos < 0 || pos >= table.index_count(n)) return ERROR_RANGE;
  const int data = table.index_array(n)[pos];
  // The entry itself is checked against the table too. With four records and an index array of {2,
  // 0, 3, 1}, position 0 gives record 2; an entry of 4 or more, or a negative one, gives
  // ERROR_RANGE and does not reach a record.
  return data >= 0 && data < table.count() ? data : ERROR_RANGE;
}

// The caller gets what records() answers, not a copy made here, and can write through it. The
// count is optional, but without it the caller has no bound for the walk; both should be taken in
// the same call so that they belong together.
template <typename T>
T* array_of(xm_table<T>& table, int* count) {
  if (count) *count = table.count();
  return table.records();
}

}  // namespace

// ---- Conversions ----

int xbrl_model::context_structure_to_string_pointers(const xm_context_s* in, xm_context_p_s* out) {
  // Like the conversions that follow, this one sets the members one by one and does not clear the
  // target first. A member added to a pointer form must be assigned here as well, or it keeps
  // whatever the caller's memory held. The texts are pointers obtained from the model, not copies,
  // so the converted record must not outlive the model.
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->id = text(in->id);
  out->entity = text(in->entity);
  out->scheme = text(in->scheme);
  out->period_kind = in->period_kind;
  out->date_a = in->date_a;
  out->date_b = in->date_b;
  // All XM_CONTEXT_MAX_MEMBERS slots are converted, used or not, so each slot of a stored context
  // needs offsets that text() can take. The arrays run in parallel: slot i of dimension, domain,
  // value and member_flags belongs to the same member, and the index must stay the same in all of
  // them.
  for (int i = 0; i < XM_CONTEXT_MAX_MEMBERS; ++i) {
    out->dimension[i] = text(in->dimension[i]);
    out->domain[i] = text(in->domain[i]);
    out->value[i] = text(in->value[i]);
    out->member_flags[i] = in->member_flags[i];
  }
  out->c_sx = in->c_sx, out->c_sy = in->c_sy, out->c_ex = in->c_ex, out->c_ey = in->c_ey;
  out->order = in->order;
  out->ref_cnt = in->ref_cnt;
  out->ct_flags = in->ct_flags;
  return 0;
}

// This is the one conversion here that looks into a second table, so its answer depends on the
// state of the contexts as well as on the fact. Converting the same fact before and after its
// context_x is filled in can give different dates.
int xbrl_model::fact_structure_to_string_pointers(const xm_fact_s* in, xm_fact_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->fact_id = text(in->fact_id);
  out->precision = in->precision;
  out->decimals = in->decimals;
  out->nil = in->nil;
  out->element = text(in->element);
  out->prefix = text(in->prefix);
  out->concept_ = text(in->concept_);
  out->context_id = text(in->context_id);
  out->unit_id = text(in->unit_id);
  out->language = text(in->language);
  out->data = text(in->data);
  out->raw_data = text(in->raw_data);
  out->transform = in->transform;
  out->sign = in->sign;
  out->scale = in->scale;
  out->attributes = in->attributes;
  // The dates are the context's own, read now; a fact whose context index
  // is not (yet) known has none.
  const xm_context_s* context = contexts.at(in->context_x);
  // With context_x at 3 the dates are those of contexts.at(3); with no such context both become
  // the empty text, so they can be read without a null test. A null context is no error and the
  // method still answers 0. The dates do not go through text(), as they are not kept as offsets.
  out->date_a = context ? context->date_a : "";
  out->date_b = context ? context->date_b : "";
  out->dimensional_flag = in->dimensional_flag;
  out->concept_uri = text(in->concept_uri);
  out->abstract_flag = in->abstract_flag;
  out->nillable_flag = in->nillable_flag;
  out->period_type = in->period_type;
  out->balance_type = in->balance_type;
  out->data_type = in->data_type;
  out->substitution_group = in->substitution_group;
  out->o_sx = in->o_sx, out->o_sy = in->o_sy, out->o_ex = in->o_ex, out->o_ey = in->o_ey;
  out->d_sx = in->d_sx, out->d_sy = in->d_sy, out->d_ex = in->d_ex, out->d_ey = in->d_ey;
  out->c_sx = in->c_sx, out->c_sy = in->c_sy, out->c_ex = in->c_ex, out->c_ey = in->c_ey;
  out->concept_x = in->concept_x;
  out->context_x = in->context_x;
  out->unit_x = in->unit_x;
  return 0;
}

int xbrl_model::unit_structure_to_string_pointers(const xm_unit_s* in, xm_unit_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->id = text(in->id);
  // Each measure slot is converted, also those the unit does not use. The numerator and
  // denominator are separate members and not part of this array, so a reader of a unit has to look
  // at both places.
  for (int i = 0; i < XM_UNIT_MAX_MEASURES; ++i) out->measure[i] = text(in->measure[i]);
  out->divide_numerator = text(in->divide_numerator);
  out->divide_denominator = text(in->divide_denominator);
  out->source = text(in->source);
  out->u_sx = in->u_sx, out->u_sy = in->u_sy;
  out->order = in->order;
  out->ref_cnt = in->ref_cnt;
  out->un_flags = in->un_flags;
  return 0;
}

int xbrl_model::footnote_structure_to_string_pointers(const xm_footnote_s* in, xm_footnote_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->label = text(in->label);
  out->language = text(in->language);
  // The text on the left is the footnote's member; the text(...) on the right is the model's own
  // method that turns an offset into a pointer.
  out->text = text(in->text);
  out->html_flag = in->html_flag;
  out->f_sx = in->f_sx, out->f_sy = in->f_sy;
  out->ref_cnt = in->ref_cnt;
  out->footnote_flags = in->footnote_flags;
  return 0;
}

// Footnote, presentation, calculation, definition, label and reference locators are all read
// through this one conversion, so a change to it shows in every one of those get operations.
int xbrl_model::locator_structure_to_string_pointers(const xm_locator_s* in, xm_locator_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->href = text(in->href);
  out->label = text(in->label);
  out->link_x = in->link_x;
  out->s_dx = in->s_dx, out->s_lx = in->s_lx;
  out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  out->ref_cnt = in->ref_cnt;
  out->loc_flags = in->loc_flags;
  return 0;
}

// Arcs of all link kinds share this conversion. Members that mean something to one kind only are
// converted for the others as well, so their offsets must be valid in any arc that is stored.
int xbrl_model::arc_structure_to_string_pointers(const xm_arc_s* in, xm_arc_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->actuate = text(in->actuate);
  out->arcrole = text(in->arcrole);
  out->from = text(in->from);
  out->order = in->order;
  out->priority = in->priority;
  out->show = text(in->show);
  out->title = text(in->title);
  out->to = text(in->to);
  out->use = in->use;
  // An arc's weight is kept as text and comes out as text, with no number parsed here. The
  // calculation item is different: its weight is carried over as stored and does not pass through
  // text().
  out->weight = text(in->weight);
  out->closed = in->closed;
  out->context_element = text(in->context_element);
  out->preferred_label = text(in->preferred_label);
  out->link_x = in->link_x;
  out->s_dx = in->s_dx, out->s_lx = in->s_lx;
  out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  out->ref_cnt = in->ref_cnt;
  out->arc_flags = in->arc_flags;
  return 0;
}

// The name says presentation, but calculation, definition and label links are converted here too,
// since they are kept in the same record type. Reference links have a type of their own with one
// more index, f_reference_index, and go through reference_structure_to_pointers.
int xbrl_model::presentation_link_to_string_pointers(const xm_link_s* in, xm_link_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->id = text(in->id);
  out->role = text(in->role);
  out->title = text(in->title);
  out->type = text(in->type);
  out->f_loc_index = in->f_loc_index;
  out->f_arc_index = in->f_arc_index;
  out->s_dx = in->s_dx, out->s_lx = in->s_lx;
  out->s_sx = in->s_sx, out->s_sy = in->s_sy;
  out->ref_cnt = in->ref_cnt;
  out->link_flags = in->link_flags;
  return 0;
}

int xbrl_model::concept_structure_to_string_pointers(const xm_concept_s* in, xm_concept_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->id = text(in->id);
  out->name = text(in->name);
  out->source = text(in->source);
  out->namespace_ = text(in->namespace_);
  out->prefix = text(in->prefix);
  out->abstract = in->abstract;
  out->nillable = in->nillable;
  // The types and the substitution group are carried over as stored values, not as offsets;
  // passing one of them to text() would take a code for a place in the text storage.
  out->period_type = in->period_type;
  out->balance_type = in->balance_type;
  out->data_type = in->data_type;
  out->substitution_group = in->substitution_group;
  out->typed_domain_ref = text(in->typed_domain_ref);
  out->restrictions = text(in->restrictions);
  out->s_dx = in->s_dx, out->s_lx = in->s_lx;
  out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  out->order = in->order;
  out->xc_flags = in->xc_flags;
  // The reference counters are a snapshot. A converted concept does not follow later changes to
  // the stored one, so it has to be read again when current numbers are needed.
  out->fact_references = in->fact_references;
  out->context_references = in->context_references;
  out->calculation_references = in->calculation_references;
  out->further_references = in->further_references;
  out->label_references = in->label_references;
  out->presentation_references = in->presentation_references;
  out->reference_references = in->reference_references;
  return 0;
}

int xbrl_model::calculation_structure_to_string_pointers(const xm_calc_s* in, xm_calc_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->title = text(in->title);
  out->role = text(in->role);
  out->order = in->order;
  out->group_prefix = text(in->group_prefix);
  out->group_concept = text(in->group_concept);
  out->group_concept_pos = in->group_concept_pos;
  out->item_prefix = text(in->item_prefix);
  out->item_concept = text(in->item_concept);
  out->item_concept_pos = in->item_concept_pos;
  out->weight = in->weight;
  // These indexes are copied without being looked up or checked. A reader that follows one has to
  // go through the matching get operation, which answers ERROR_RANGE when the index has no record.
  out->link_x = in->link_x, out->arc_x = in->arc_x, out->loc_from_x = in->loc_from_x, out->loc_to_x = in->loc_to_x;
  out->s_dx = in->s_dx, out->s_lx = in->s_lx;
  out->l_sx = in->l_sx, out->l_sy = in->l_sy;
  out->a_sx = in->a_sx, out->a_sy = in->a_sy;
  out->cal_flags = in->cal_flags;
  return 0;
}

int xbrl_model::label_structure_to_string_pointers(const xm_label_s* in, xm_label_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->id = text(in->id);
  out->label = text(in->label);
  out->language = text(in->language);
  out->role_url = text(in->role_url);
  out->text = text(in->text);
  out->title = text(in->title);
  out->type = text(in->type);
  out->prefix = text(in->prefix);
  out->concept_ = text(in->concept_);
  out->concept_pos = in->concept_pos;
  out->role_uri = text(in->role_uri);
  out->s_dx = in->s_dx, out->s_lx = in->s_lx, out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  out->order = in->order;
  out->link_x = in->link_x;
  out->la_flags = in->la_flags;
  out->references = in->references;
  out->spare_a = in->spare_a, out->spare_b = in->spare_b;
  return 0;
}

// The two methods of this name differ only in their record types: this one takes the record of a
// tree, the next one that of a single entry. The type of the arguments picks the overload, so a
// mixed pair does not compile.
int xbrl_model::presentation_to_string_pointers(const xm_p_index_s* in, xm_p_index_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->id = text(in->id);
  out->type = text(in->type);
  out->title = text(in->title);
  out->role = text(in->role);
  out->element = text(in->element);
  out->prefix = text(in->prefix);
  out->concept_ = text(in->concept_);
  out->spare_a = in->spare_a, out->spare_b = in->spare_b;
  out->le_x = in->le_x, out->lnk_x = in->lnk_x, out->loc_x = in->loc_x, out->arc_x = in->arc_x;
  out->pi_flags = in->pi_flags;
  return 0;
}

int xbrl_model::presentation_to_string_pointers(const xm_p_entry_s* in, xm_p_entry_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->title = text(in->title);
  out->m_x = in->m_x;
  out->order = in->order;
  out->indent = in->indent;
  out->element = text(in->element);
  out->prefix = text(in->prefix);
  out->concept_ = text(in->concept_);
  out->label = text(in->label);
  out->role = text(in->role);
  out->parent = text(in->parent);
  out->arc_to = text(in->arc_to);
  out->pe_flags = in->pe_flags;
  return 0;
}

// Items, parts and links of references share this method name and are told apart by argument type.
// An item does not bring its parts along: f_data_index stays an index, and the parts are read
// separately through get_reference_data.
int xbrl_model::reference_structure_to_pointers(const xm_r_item_s* in, xm_r_item_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->label = text(in->label);
  out->role = text(in->role);
  out->title = text(in->title);
  out->type = text(in->type);
  out->language = text(in->language);
  out->concept_ = text(in->concept_);
  out->concept_pos = in->concept_pos;
  out->f_data_index = in->f_data_index;
  out->s_dx = in->s_dx, out->s_lx = in->s_lx, out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  out->ref_count = in->ref_count;
  out->ri_flags = in->ri_flags;
  return 0;
}

int xbrl_model::reference_structure_to_pointers(const xm_r_data_s* in, xm_r_data_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->tag = text(in->tag);
  out->content = text(in->content);
  out->s_dx = in->s_dx, out->s_lx = in->s_lx, out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  out->rd_flags = in->rd_flags;
  return 0;
}

int xbrl_model::reference_structure_to_pointers(const xm_r_link_s* in, xm_r_link_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->id = text(in->id);
  out->role = text(in->role);
  out->title = text(in->title);
  out->type = text(in->type);
  out->f_loc_index = in->f_loc_index;
  out->f_arc_index = in->f_arc_index;
  out->f_reference_index = in->f_reference_index;
  out->s_dx = in->s_dx, out->s_lx = in->s_lx, out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  out->ref_count = in->ref_count;
  out->rl_flags = in->rl_flags;
  return 0;
}

int xbrl_model::role_structure_to_string_pointers(const xm_role_type_s* in, xm_role_type_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  // The role is carried over as stored, unlike role_uri and role_id, which are offsets and are
  // resolved.
  out->role = in->role;
  out->role_uri = text(in->role_uri);
  out->role_id = text(in->role_id);
  out->definition = text(in->definition);
  out->used_on = text(in->used_on);
  out->s_dx = in->s_dx, out->s_lx = in->s_lx, out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  return 0;
}

int xbrl_model::role_structure_to_string_pointers(const xm_role_ref_s* in, xm_role_ref_p_s* out) {
  if (in == nullptr || out == nullptr) return ERROR_PARAMETER;
  out->role_uri = text(in->role_uri);
  out->href = text(in->href);
  out->src_type = in->src_type;
  out->position = in->position;
  out->s_dx = in->s_dx, out->s_lx = in->s_lx, out->o_sx = in->o_sx, out->o_sy = in->o_sy;
  out->ref_count = in->ref_count;
  out->rr_flags = in->rr_flags;
  return 0;
}

// ---- Get operations ----

#define XM_CONVERT(method) [this](const auto* in, auto* out) { return method(in, out); }

// The type of out decides the form of the answer: the stored record with offsets, or the pointer
// form with readable texts. Both answer 0 on success. A bare nullptr for out fits both overloads
// and does not compile.
int xbrl_model::get_context(int index, xm_context_s* out) { return copy_record(contexts, index, out); }
int xbrl_model::get_context(int index, xm_context_p_s* out) {
  // The conversion is a member, while pointer_record is a free template, so the lambda carries
  // this along. Its auto parameters take their types from the table's record and from out, which
  // lets one macro serve each record kind.
  return pointer_record(contexts, index, out, XM_CONVERT(context_structure_to_string_pointers));
}
int xbrl_model::get_fact(int index, xm_fact_s* out) { return copy_record(facts, index, out); }
int xbrl_model::get_fact(int index, xm_fact_p_s* out) {
  return pointer_record(facts, index, out, XM_CONVERT(fact_structure_to_string_pointers));
}
int xbrl_model::get_unit(int index, xm_unit_s* out) { return copy_record(units, index, out); }
int xbrl_model::get_unit(int index, xm_unit_p_s* out) {
  return pointer_record(units, index, out, XM_CONVERT(unit_structure_to_string_pointers));
}
int xbrl_model::get_footnote(int index, xm_footnote_s* out) { return copy_record(footnotes, index, out); }
int xbrl_model::get_footnote(int index, xm_footnote_p_s* out) {
  return pointer_record(footnotes, index, out, XM_CONVERT(footnote_structure_to_string_pointers));
}
int xbrl_model::get_footnote_locator(int index, xm_locator_s* out) {
  return copy_record(footnote_locators, index, out);
}
int xbrl_model::get_footnote_locator(int index, xm_locator_p_s* out) {
  return pointer_record(footnote_locators, index, out, XM_CONVERT(locator_structure_to_string_pointers));
}
int xbrl_model::get_footnote_arc(int index, xm_arc_s* out) { return copy_record(footnote_arcs, index, out); }
int xbrl_model::get_footnote_arc(int index, xm_arc_p_s* out) {
  return pointer_record(footnote_arcs, index, out, XM_CONVERT(arc_structure_to_string_pointers));
}
int xbrl_model::get_concept(int index, xm_concept_s* out) { return copy_record(concepts, index, out); }
int xbrl_model::get_concept(int index, xm_concept_p_s* out) {
  return pointer_record(concepts, index, out, XM_CONVERT(concept_structure_to_string_pointers));
}

int xbrl_model::get_presentation(int index, xm_p_index_s* out) { return copy_record(presentation_trees, index, out); }
int xbrl_model::get_presentation(int index, xm_p_index_p_s* out) {
  // The lambda spells out both types because the conversion's name is overloaded, which shows at
  // the call which of the two is meant.
  return pointer_record(presentation_trees, index, out,
                        [this](const xm_p_index_s* in, xm_p_index_p_s* o) { return presentation_to_string_pointers(in, o); });
}
int xbrl_model::get_presentation_entry(int index, xm_p_entry_s* out) {
  return copy_record(presentation_entries, index, out);
}
int xbrl_model::get_presentation_entry(int index, xm_p_entry_p_s* out) {
  return pointer_record(presentation_entries, index, out,
                        [this](const xm_p_entry_s* in, xm_p_entry_p_s* o) { return presentation_to_string_pointers(in, o); });
}
int xbrl_model::get_presentation_link(int index, xm_link_s* out) { return copy_record(presentation_links, index, out); }
int xbrl_model::get_presentation_link(int index, xm_link_p_s* out) {
  return pointer_record(presentation_links, index, out, XM_CONVERT(presentation_link_to_string_pointers));
}
int xbrl_model::get_presentation_locator(int index, xm_locator_s* out) {
  return copy_record(presentation_locators, index, out);
}
int xbrl_model::get_presentation_locator(int index, xm_locator_p_s* out) {
  return pointer_record(presentation_locators, index, out, XM_CONVERT(locator_structure_to_string_pointers));
}
int xbrl_model::get_presentation_arc(int index, xm_arc_s* out) { return copy_record(presentation_arcs, index, out); }
int xbrl_model::get_presentation_arc(int index, xm_arc_p_s* out) {
  return pointer_record(presentation_arcs, index, out, XM_CONVERT(arc_structure_to_string_pointers));
}

int xbrl_model::get_calculation_item(int index, xm_calc_p_s* out) {
  return pointer_record(calculation_items, index, out, XM_CONVERT(calculation_structure_to_string_pointers));
}
int xbrl_model::get_calculation_link(int index, xm_link_p_s* out) {
  // The presentation conversion is right for this table as well, because calculation links are
  // stored as the same xm_link_s.
  return pointer_record(calculation_links, index, out, XM_CONVERT(presentation_link_to_string_pointers));
}
int xbrl_model::get_calculation_locator(int index, xm_locator_s* out) {
  return copy_record(calculation_locators, index, out);
}
int xbrl_model::get_calculation_locator(int index, xm_locator_p_s* out) {
  return pointer_record(calculation_locators, index, out, XM_CONVERT(locator_structure_to_string_pointers));
}
int xbrl_model::get_calculation_arc(int index, xm_arc_s* out) { return copy_record(calculation_arcs, index, out); }
int xbrl_model::get_calculation_arc(int index, xm_arc_p_s* out) {
  return pointer_record(calculation_arcs, index, out, XM_CONVERT(arc_structure_to_string_pointers));
}

int xbrl_model::get_definition_link(int index, xm_link_p_s* out) {
  // Definition links also share xm_link_s, so a field added to that conversion for one link kind
  // reaches this one without further work.
  return pointer_record(definition_links, index, out, XM_CONVERT(presentation_link_to_string_pointers));
}
int xbrl_model::get_definition_locator(int index, xm_locator_s* out) {
  return copy_record(definition_locators, index, out);
}
int xbrl_model::get_definition_locator(int index, xm_locator_p_s* out) {
  return pointer_record(definition_locators, index, out, XM_CONVERT(locator_structure_to_string_pointers));
}
int xbrl_model::get_definition_arc(int index, xm_arc_s* out) { return copy_record(definition_arcs, index, out); }
int xbrl_model::get_definition_arc(int index, xm_arc_p_s* out) {
  return pointer_record(definition_arcs, index, out, XM_CONVERT(arc_structure_to_string_pointers));
}

int xbrl_model::get_label(int index, xm_label_s* out) { return copy_record(labels, index, out); }
int xbrl_model::get_label(int index, xm_label_p_s* out) {
  return pointer_record(labels, index, out, XM_CONVERT(label_structure_to_string_pointers));
}
int xbrl_model::get_label_link(int index, xm_link_s* out) { return copy_record(label_links, index, out); }
int xbrl_model::get_label_link(int index, xm_link_p_s* out) {
  return pointer_record(label_links, index, out, XM_CONVERT(presentation_link_to_string_pointers));
}
int xbrl_model::get_label_locator(int index, xm_locator_s* out) { return copy_record(label_locators, index, out); }
int xbrl_model::get_label_locator(int index, xm_locator_p_s* out) {
  return pointer_record(label_locators, index, out, XM_CONVERT(locator_structure_to_string_pointers));
}
int xbrl_model::get_label_arc(int index, xm_arc_s* out) { return copy_record(label_arcs, index, out); }
int xbrl_model::get_label_arc(int index, xm_arc_p_s* out) {
  return pointer_record(label_arcs, index, out, XM_CONVERT(arc_structure_to_string_pointers));
}

int xbrl_model::get_reference_item(int index, xm_r_item_s* out) { return copy_record(reference_items, index, out); }
int xbrl_model::get_reference_item(int index, xm_r_item_p_s* out) {
  return pointer_record(reference_items, index, out,
                        [this](const xm_r_item_s* in, xm_r_item_p_s* o) { return reference_structure_to_pointers(in, o); });
}
int xbrl_model::get_reference_data(int index, xm_r_data_s* out) { return copy_record(reference_parts, index, out); }
int xbrl_model::get_reference_data(int index, xm_r_data_p_s* out) {
  return pointer_record(reference_parts, index, out,
                        [this](const xm_r_data_s* in, xm_r_data_p_s* o) { return reference_structure_to_pointers(in, o); });
}
int xbrl_model::get_reference_link(int index, xm_r_link_s* out) { return copy_record(reference_links, index, out); }
int xbrl_model::get_reference_link(int index, xm_r_link_p_s* out) {
  return pointer_record(reference_links, index, out,
                        [this](const xm_r_link_s* in, xm_r_link_p_s* o) { return reference_structure_to_pointers(in, o); });
}
int xbrl_model::get_reference_locator(int index, xm_locator_s* out) {
  return copy_record(reference_locators, index, out);
}
int xbrl_model::get_reference_locator(int index, xm_locator_p_s* out) {
  return pointer_record(reference_locators, index, out, XM_CONVERT(locator_structure_to_string_pointers));
}
int xbrl_model::get_reference_arc(int index, xm_arc_s* out) { return copy_record(reference_arcs, index, out); }
int xbrl_model::get_reference_arc(int index, xm_arc_p_s* out) {
  return pointer_record(reference_arcs, index, out, XM_CONVERT(arc_structure_to_string_pointers));
}

// Here index is the plain place in the role_types table, not a position in a sorted order, and the
// answer is 0 or a negative code.
int xbrl_model::role_type_get_record(int index, xm_role_type_p_s* out) {
  return pointer_record(role_types, index, out,
                        [this](const xm_role_type_s* in, xm_role_type_p_s* o) { return role_structure_to_string_pointers(in, o); });
}
int xbrl_model::role_ref_get_record(int index, xm_role_ref_p_s* out) {
  return pointer_record(role_references, index, out,
                        [this](const xm_role_ref_s* in, xm_role_ref_p_s* o) { return role_structure_to_string_pointers(in, o); });
}

#undef XM_CONVERT

// ---- Reads through sorted index arrays ----

namespace {

// The record at position pos of index array n, through the get operation
// of its kind: the data index (also through data_index), or ERROR_RANGE
// with the record zero-filled.
template <typename T, typename Out, typename Get>
int record_by_position(xm_table<T>& table, int pos, Out* out, int* data_index, Get get) {
  // Array 0 is fixed here, so kinds that keep more than one order, such as the calculation arcs,
  // need arc_by_position. The position is a place in the sorted order and not a record number.
  const int data = data_index_at(table, 0, pos);
  // This is set before any return, and to -1 in place of the error code, so a caller can rely on
  // data_index even when the call fails. When only out is null it still holds the valid data
  // index, though the result is an error.
  if (data_index) *data_index = data < 0 ? -1 : data;
  if (data < 0) {
    if (out) std::memset(static_cast<void*>(out), 0, sizeof *out);
    return data;
  }
  const int result = get(data, out);
  // Success answers the data index, not 0 as the plain get operations do. With an index array of
  // {2, 0, 1}, position 0 answers 2 and position 1 answers 0, so callers must test for a negative
  // result and not for one other than zero.
  return result < 0 ? result : data;
}

}  // namespace

// Nothing is searched for here: pos counts through index array 0 of the concepts, so stepping pos
// from 0 until the result is negative visits them in that order. The index array has to be built
// beforehand, as this read does not build it.
int xbrl_model::get_concept_by_id(int pos, xm_concept_s* out, int* data_index) {
  return record_by_position(concepts, pos, out, data_index, [this](int i, xm_concept_s* o) { return get_concept(i, o); });
}
int xbrl_model::get_concept_by_id(int pos, xm_concept_p_s* out, int* data_index) {
  return record_by_position(concepts, pos, out, data_index, [this](int i, xm_concept_p_s* o) { return get_concept(i, o); });
}
// This form hands out the table's own record, so a write through the pointer changes the model.
// The index array is not sorted again after such a write. A bad position and a bad entry both give
// null, with no code to tell them apart.
xm_concept_s* xbrl_model::get_concept_by_id(int pos) {
  const int data = data_index_at(concepts, 0, pos);
  return data < 0 ? nullptr : concepts.at(data);
}

// The order must be up to date before this is called. add_label raises XM_CONTROL_LABELS_UNSORTED
// for each new label, and this read neither looks at that flag nor sorts.
int xbrl_model::get_label_by_index(int pos, xm_label_s* out, int* data_index) {
  return record_by_position(labels, pos, out, data_index, [this](int i, xm_label_s* o) { return get_label(i, o); });
}
int xbrl_model::get_label_by_index(int pos, xm_label_p_s* out, int* data_index) {
  return record_by_position(labels, pos, out, data_index, [this](int i, xm_label_p_s* o) { return get_label(i, o); });
}
xm_label_s* xbrl_model::get_label_by_index(int pos) {
  const int data = data_index_at(labels, 0, pos);
  return data < 0 ? nullptr : labels.at(data);
}

// As with the concepts, pos is a place in index array 0 and not a label. The answer on success is
// the item's data index, which can be handed straight to get_reference_item.
int xbrl_model::get_reference_item_by_label(int pos, xm_r_item_s* out, int* data_index) {
  return record_by_position(reference_items, pos, out, data_index,
                            [this](int i, xm_r_item_s* o) { return get_reference_item(i, o); });
}
int xbrl_model::get_reference_item_by_label(int pos, xm_r_item_p_s* out, int* data_index) {
  return record_by_position(reference_items, pos, out, data_index,
                            [this](int i, xm_r_item_p_s* o) { return get_reference_item(i, o); });
}

namespace {

// This does for arcs what record_by_position does for the other kinds, but the caller chooses the
// index array. As a free function it reaches the conversion through model, so that method has to
// stay public.
template <typename Model>
int arc_by_position(Model* model, xm_table<xm_arc_s>& arcs, int n, int pos, xm_arc_p_s* out, int* data_index) {
  const int data = data_index_at(arcs, n, pos);
  if (data_index) *data_index = data < 0 ? -1 : data;
  if (data < 0) {
    if (out) std::memset(static_cast<void*>(out), 0, sizeof *out);
    return data;
  }
  // data was checked against the table's count just above, so at(data) has a record. A null out is
  // caught by the conversion and comes back as ERROR_PARAMETER, after data_index has been filled.
  const int result = model->arc_structure_to_string_pointers(arcs.at(data), out);
  return result < 0 ? result : data;
}

}  // namespace

int xbrl_model::get_calculation_arc_by_from_index(int pos, xm_arc_p_s* out, int* data_index) {
  // The calculation arcs have two orders over the same records: array 0 for the from side, array 1
  // for the to side. The same pos therefore usually names different arcs in the two methods, while
  // the data index they answer is comparable.
  return arc_by_position(this, calculation_arcs, 0, pos, out, data_index);
}
int xbrl_model::get_calculation_arc_by_to_index(int pos, xm_arc_p_s* out, int* data_index) {
  return arc_by_position(this, calculation_arcs, 1, pos, out, data_index);
}
int xbrl_model::get_label_arc_by_index(int pos, xm_arc_p_s* out, int* data_index) {
  return arc_by_position(this, label_arcs, 0, pos, out, data_index);
}
int xbrl_model::get_reference_arc_by_index(int pos, xm_arc_p_s* out, int* data_index) {
  return arc_by_position(this, reference_arcs, 0, pos, out, data_index);
}
// These forms answer the data index alone and convert nothing, which suits a search that steps
// through many positions. A negative answer is ERROR_RANGE and must not be used as an index.
int xbrl_model::get_calculation_arc_from_ix_data_ix(int pos) { return data_index_at(calculation_arcs, 0, pos); }
int xbrl_model::get_calculation_arc_to_ix_data_ix(int pos) { return data_index_at(calculation_arcs, 1, pos); }
int xbrl_model::get_label_arc_from_ix_data_ix(int pos) { return data_index_at(label_arcs, 0, pos); }
int xbrl_model::get_reference_arc_from_ix_data_ix(int pos) { return data_index_at(reference_arcs, 0, pos); }

// ---- Get-array forms ----

xm_role_type_s* xbrl_model::role_type_get_array(int* count) { return array_of(role_types, count); }
// The result is the role_references table's own records, open to writing; the count may be left
// out by passing null.
xm_role_ref_s* xbrl_model::role_ref_get_array(int* count) { return array_of(role_references, count); }
xm_dts_entry_s* xbrl_model::schema_get_array(int* count) { return array_of(schemas, count); }
xm_linkbase_s* xbrl_model::get_linkbase_array(int* count) { return array_of(linkbases, count); }
nsd_entry_s* xbrl_model::get_name_space_array(int* count) { return array_of(namespaces, count); }

// ---- Plain appends ----

int xbrl_model::add_context(const xm_context_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  const int index = contexts.append(*record, "cam");
  // The order is stamped on the stored record, not on the caller's, which is const and stays as it
  // was. Whatever order the caller had set is overwritten: a context stored at index 2 gets order
  // 2. The index is tested first because a failed append leaves no record to stamp, and its code
  // is returned as it is.
  if (index >= 0) contexts.at(index)->order = index;
  return index;
}
int xbrl_model::add_fact(const xm_fact_s* record) {
  // Facts get no order of their own. The record is stored as handed in, so its texts must already
  // be offsets into this model's text storage; a pointer form cannot be passed. This method does
  // not itself raise the ref_cnt of the fact's context or unit.
  return record == nullptr ? ERROR_PARAMETER : facts.append(*record, "fam");
}
int xbrl_model::add_unit(const xm_unit_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  const int index = units.append(*record, "ulm");
  if (index >= 0) units.at(index)->order = index;
  return index;
}
int xbrl_model::add_footnote(const xm_footnote_s* record) {
  return record == nullptr ? ERROR_PARAMETER : footnotes.append(*record, "fnm");
}
int xbrl_model::add_concept(const xm_concept_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  const int index = concepts.append(*record, "eam");
  // The order keeps the place of arrival, which stays readable when concepts are fetched through
  // the sorted index array: the one at position 0 there may carry order 2.
  if (index >= 0) concepts.at(index)->order = index;
  return index;
}
int xbrl_model::add_label(const xm_label_s* record) {
  if (record == nullptr) return ERROR_PARAMETER;
  const int index = labels.append(*record, "ldm");
  if (index >= 0) {
    labels.at(index)->order = index;
    // The flag is raised only after a successful append, so a failed one does not force a needless
    // sort. Code that adds labels by calling labels.append directly would have to raise it too, or
    // the index array would pass for current.
    control |= XM_CONTROL_LABELS_UNSORTED;
  }
  return index;
}
int xbrl_model::add_presentation(const xm_p_index_s* record) {
  // The answer is the new record's index or the negative code of the append, so 0 is the first
  // record and not merely a sign of success.
  return record == nullptr ? ERROR_PARAMETER : presentation_trees.append(*record, "pim");
}
int xbrl_model::add_presentation_entry(const xm_p_entry_s* record) {
  return record == nullptr ? ERROR_PARAMETER : presentation_entries.append(*record, "pem");
}
int xbrl_model::add_reference_link(const xm_r_link_s* record) {
  // Only the link record is stored. Its f_loc_index, f_arc_index and f_reference_index are taken
  // as given and not checked against their tables.
  return record == nullptr ? ERROR_PARAMETER : reference_links.append(*record, "rlm");
}
