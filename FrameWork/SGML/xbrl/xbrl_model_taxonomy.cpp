// Taxonomy records of the XBRL model: concepts and labels added with their
// parameters checked, the sorts and index arrays of concepts, labels,
// reference and calculation items, locators and arcs, their look-ups, the
// XLink attributes written for them, and namespaces, schemas and roles.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_model_detail.h"
#include "FrameWork/SGML/xbrl/xbrl_model_search.h"
#include "FrameWork/SGML/xbrl/xbrl_transform_detail.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring.h"

using xm_search::by;
using xm_search::then;
using namespace xm_model;

namespace {

int store_if(xStringPool& pool, const char* text, uint32_t* offset) { return empty(text) ? 0 : store(pool, text, offset); }

// The standard label role of XBRL 2.1.
constexpr const char* LABEL_ROLE = "http://www.xbrl.org/2003/role/label";

}  // namespace

// ---- Concepts ----

int xbrl_model::add_concept(xm_concept_p_s* c, char* msg) {
  if (c == nullptr) return ERROR_PARAMETER;
  if (msg) msg[0] = 0;
  if (!empty(c->id) && std::strcmp(c->id, "(auto)") != 0) {
    std::string id = c->id;
    if (xml_dtd::is_valid_id(id.data()) != 1) return fault(msg, ERROR_SYNTAX, "Parameter 'id' syntax error");
  }
  if (empty(c->name)) return fault(msg, ERROR_PARAMETER, "Parameter 'name' required");
  if (c->name[0] == '/' || xString::is_valid_sgml_element(c->name) != 1)
    return fault(msg, ERROR_SYNTAX, "Parameter 'name' syntax error");
  if (empty(c->prefix)) return fault(msg, ERROR_PARAMETER, "Parameter 'prefix' required");
  if (xString::is_valid_sgml_attribute(c->prefix) != 1) return fault(msg, ERROR_SYNTAX, "Parameter 'prefix' syntax error");
  if (c->abstract > 1) return fault(msg, ERROR_SYNTAX, "Parameter 'abstract_flag' range error");
  if (c->nillable > 1) return fault(msg, ERROR_SYNTAX, "Parameter 'nillable_flag' range error");
  if (c->period_type > 3) return fault(msg, ERROR_SYNTAX, "Parameter 'period_type' range error");
  if (c->balance_type > 2) return fault(msg, ERROR_SYNTAX, "Parameter 'balance_type' range error");
  if (empty(c->data_type)) return fault(msg, ERROR_PARAMETER, "Parameter 'data_type' required");
  if (data_type_find(c->data_type, 0) < 0) {
    if (msg)
      std::snprintf(msg, xm_xfrm::MESSAGE_LIMIT, "Parameter 'data_type', '%s' not found",
                    xm_xfrm::quoted(c->data_type, 64).c_str());
    return ERROR_SYNTAX;
  }
  if (c->substitution_group < XM_SUB_GROUP_NONE || c->substitution_group > XM_SUB_GROUP_TUPLE)
    return fault(msg, ERROR_SYNTAX, "Parameter 'sub_group' range error");
  if (std::strlen(c->data_type) >= XM_DATA_TYPE_SIZE) return ERROR_OVERFLOW;

  xm_concept_s record{};
  int result;
  if (!empty(c->id)) {
    const std::string id = std::strcmp(c->id, "(auto)") == 0 ? std::string(c->prefix) + "_" + c->name : c->id;
    if (id.size() >= 4096) return ERROR_OVERFLOW;
    if ((result = store(pool, id.c_str(), &record.id)) < 0) return result;
  }
  if ((result = store(pool, c->name, &record.name)) < 0 || (result = store(pool, c->prefix, &record.prefix)) < 0 ||
      (result = store_if(pool, c->source, &record.source)) < 0 ||
      (result = store_if(pool, c->namespace_, &record.namespace_)) < 0 ||
      (result = store_if(pool, c->typed_domain_ref, &record.typed_domain_ref)) < 0 ||
      (result = store_if(pool, c->restrictions, &record.restrictions)) < 0)
    return result;
  record.abstract = c->abstract;
  record.nillable = c->nillable;
  record.period_type = c->period_type;
  record.balance_type = c->balance_type;
  std::strcpy(record.data_type, c->data_type);
  record.substitution_group = c->substitution_group;
  record.xc_flags = XM_RECORD_OUTSIDE_SOURCE;
  record.s_dx = record.s_lx = record.o_sx = record.o_sy = -1;
  const int index = add_concept(&record);
  if (index >= 0) control |= XM_CONTROL_CONCEPTS_UNSORTED;
  return index;
}

int xbrl_model::sort_concepts() {
  xm_search::sort_records(concepts, by(this, &xm_concept_s::name));
  const int result = xm_search::sort_index(concepts, 0, by(this, &xm_concept_s::id));
  control &= ~XM_CONTROL_CONCEPTS_UNSORTED;
  return result;
}

int xbrl_model::find_concept(const char* name) { return find_concept(name, nullptr); }

int xbrl_model::find_concept(const char* name, const char* prefix_or_namespace) {
  if (control & XM_CONTROL_CONCEPTS_UNSORTED) {
    mb::internal("xbrl_model::find_concept", 1, -1);
    return ERROR_CONTEXT;
  }
  if (xm_search::search_busy(this, "xbrl_model::find_concept", prefix_or_namespace ? 2 : 1)) return ERROR_CONTEXT;
  if (name == nullptr) return ERROR_EOD;
  int found;
  {
    xm_search::key_hold hold(this, name);
    xm_concept_s probe{};
    probe.name = XM_SEARCH_KEY;
    found = xm_search::search_records(this, concepts, by(this, &xm_concept_s::name), probe, true);
  }
  if (found < 0 || prefix_or_namespace == nullptr) return found;
  const bool by_namespace = std::strchr(prefix_or_namespace, '/') != nullptr;
  for (int i = found; i < concepts.count() && std::strcmp(text(concepts.at(i)->name), name) == 0; ++i) {
    const xm_concept_s* c = concepts.at(i);
    if (std::strcmp(text(by_namespace ? c->namespace_ : c->prefix), prefix_or_namespace) == 0) return i;
  }
  return ERROR_EOD;
}

int xbrl_model::find_concept_element(const char* qname) {
  if (qname == nullptr) return ERROR_EOD;
  char prefix[256], local[4096];
  const int split = xString::sgml_get_qname_parts(qname, prefix, sizeof prefix, local, sizeof local);
  if (split < 0) return split;
  return find_concept(local, prefix);
}

int xbrl_model::find_concept_by_id(const char* id, int* data_index) {
  if (data_index) *data_index = -1;
  if (control & XM_CONTROL_CONCEPTS_UNSORTED) sort_concepts();
  if (xm_search::search_busy(this, "xbrl_model::find_concept_by_id")) return ERROR_CONTEXT;
  if (id == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, id);
  xm_concept_s probe{};
  probe.id = XM_SEARCH_KEY;
  const int pos = xm_search::search_index(this, concepts, 0, by(this, &xm_concept_s::id), probe, "eam");
  if (pos >= 0 && data_index) *data_index = concepts.index_array(0)[pos];
  return pos;
}

// ---- Labels ----

int xbrl_model::add_label(xm_label_p_s* l, char* msg, uint32_t options) {
  if (l == nullptr) return ERROR_PARAMETER;
  if (msg) msg[0] = 0;
  if (control & XM_CONTROL_CONCEPTS_UNSORTED) sort_concepts();
  if (empty(l->language)) l->language = "en-US";
  if (empty(l->role_url)) l->role_url = LABEL_ROLE;
  if (empty(l->type)) l->type = "resource";
  if (!(options & 1)) {
    if (!empty(l->id)) {
      std::string id = l->id;
      if (xml_dtd::is_valid_id(id.data()) != 1) return fault(msg, ERROR_SYNTAX, "Parameter 'id' syntax error");
    }
    if (empty(l->concept_)) return fault(msg, ERROR_PARAMETER, "Parameter 'concept' required");
    if (empty(l->prefix)) return fault(msg, ERROR_PARAMETER, "Parameter 'prefix' required");
    if (find_concept(l->concept_, l->prefix) < 0) return fault(msg, ERROR_PARAMETER, "Parameter 'element' not found");
    if (empty(l->text)) return fault(msg, ERROR_PARAMETER, "Parameter 'text' required");
    const int first = find_label(l->concept_);
    for (int i = first; first >= 0 && i < labels.count() && std::strcmp(text(labels.at(i)->concept_), l->concept_) == 0;
         ++i) {
      const xm_label_s* other = labels.at(i);
      if (std::strcmp(text(other->role_url), l->role_url) == 0 && std::strcmp(text(other->language), l->language) == 0)
        return fault(msg, ERROR_PARAMETER, "Label for this concept, role, and language already exists.");
    }
  }
  xm_label_s record{};
  int result;
  if ((result = store_if(pool, l->id, &record.id)) < 0 || (result = store_if(pool, l->label, &record.label)) < 0 ||
      (result = store_if(pool, l->text, &record.text)) < 0 || (result = store_if(pool, l->title, &record.title)) < 0 ||
      (result = store_if(pool, l->concept_, &record.concept_)) < 0 ||
      (result = store_if(pool, l->prefix, &record.prefix)) < 0 ||
      (result = store_if(pool, l->role_uri, &record.role_uri)) < 0 ||
      (result = store(pool, l->language, &record.language)) < 0 ||
      (result = store(pool, l->role_url, &record.role_url)) < 0 || (result = store(pool, l->type, &record.type)) < 0)
    return result;
  record.la_flags = XM_RECORD_BY_SCRIPT;
  return add_label(&record);
}

int xbrl_model::sort_labels() {
  if (control & XM_CONTROL_POST_PROCESSED)
    xm_search::sort_records(labels, then(by(this, &xm_label_s::concept_), by(this, &xm_label_s::role_url)));
  int result;
  if ((result = xm_search::sort_index(labels, 0, by(this, &xm_label_s::label))) < 0 ||
      (result = xm_search::sort_index(label_locators, 0, by(this, &xm_locator_s::href))) < 0 ||
      (result = xm_search::sort_index(label_arcs, 0, by(this, &xm_arc_s::from))) < 0 ||
      (result = xm_search::sort_index(label_arcs, 1, by(this, &xm_arc_s::to))) < 0)
    return result;
  control &= ~XM_CONTROL_LABELS_UNSORTED;
  return 0;
}

int xbrl_model::find_label(const char* concept_name) {
  if (!(control & XM_CONTROL_POST_PROCESSED)) return ERROR_CONTEXT;
  if (control & XM_CONTROL_LABELS_UNSORTED) sort_labels();
  if (xm_search::search_busy(this, "xbrl_model::find_label")) return ERROR_CONTEXT;
  if (concept_name == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, concept_name);
  xm_label_s probe{};
  probe.concept_ = XM_SEARCH_KEY;
  return xm_search::search_records(this, labels, by(this, &xm_label_s::concept_), probe, true);
}

int xbrl_model::find_label(const char* concept_name, const char* role) {
  const int first = find_label(concept_name);
  if (first < 0 || role == nullptr) return first;
  const bool full = std::strchr(role, '/') != nullptr;
  for (int i = first; i < labels.count() && std::strcmp(text(labels.at(i)->concept_), concept_name) == 0; ++i)
    if (std::strcmp(text(full ? labels.at(i)->role_url : labels.at(i)->role_uri), role) == 0) return i;
  return ERROR_EOD;
}

int xbrl_model::find_label_by_label(const char* label) {
  if (xm_search::search_busy(this, "xbrl_model::find_label_by_label")) return ERROR_CONTEXT;
  if (label == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, label);
  xm_label_s probe{};
  probe.label = XM_SEARCH_KEY;
  return xm_search::search_index(this, labels, 0, by(this, &xm_label_s::label), probe, "ldm");
}

// ---- Reference items ----

int xbrl_model::sort_references() {
  if (control & XM_CONTROL_POST_PROCESSED) xm_search::sort_records(reference_items, by(this, &xm_r_item_s::concept_));
  const int result = xm_search::sort_index(reference_items, 0, by(this, &xm_r_item_s::label));
  if (result < 0) return result;
  return xm_search::sort_index(reference_arcs, 0, by(this, &xm_arc_s::from));
}

int xbrl_model::find_reference(const char* concept_name) {
  if (!(control & XM_CONTROL_POST_PROCESSED)) return ERROR_CONTEXT;
  if (xm_search::search_busy(this, "xbrl_model::find_reference")) return ERROR_CONTEXT;
  if (concept_name == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, concept_name);
  xm_r_item_s probe{};
  probe.concept_ = XM_SEARCH_KEY;
  return xm_search::search_records(this, reference_items, by(this, &xm_r_item_s::concept_), probe, true);
}

int xbrl_model::find_reference_by_label(const char* label) {
  if (xm_search::search_busy(this, "xbrl_model::find_reference_by_label")) return ERROR_CONTEXT;
  if (label == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(this, label);
  xm_r_item_s probe{};
  probe.label = XM_SEARCH_KEY;
  return xm_search::search_index(this, reference_items, 0, by(this, &xm_r_item_s::label), probe, "rim");
}

int xbrl_model::check_reference_arcs() {
  const int end = pool.get_pool_size();
  support::adm_printf("         Check RAAM Offsets, Pool Size %08X", end);
  const xm_arc_s* arcs = reference_arcs.records();
  const int slots = arcs ? reference_arcs.table.acd.allocated : 0;
  for (int i = 0; i < slots; ++i) {
    const xm_arc_s& a = arcs[i];
    const uint32_t fields[] = {a.actuate, a.arcrole, a.from, a.show, a.title, a.to, 0, a.weight, a.context_element,
                               a.preferred_label};
    uint32_t bits = 0;
    for (int f = 0; f < 10; ++f)
      if (f != 6 && fields[f] > static_cast<uint32_t>(end)) bits |= 1u << f;
    if (bits) support::adm_printf("           RAAM range ERROR Index %d %08X", i, bits);
  }
  return 0;
}

// ---- Calculation items ----

int xbrl_model::sort_calculations() {
  auto order_of = [](const xm_calc_s& a, const xm_calc_s& b) {
    return static_cast<uint32_t>(a.order) < static_cast<uint32_t>(b.order)   ? -1
           : static_cast<uint32_t>(a.order) > static_cast<uint32_t>(b.order) ? 1
                                                                              : 0;
  };
  const auto item = by(this, &xm_calc_s::item_concept), group = by(this, &xm_calc_s::group_concept),
             role = by(this, &xm_calc_s::role);
  if (control & XM_CONTROL_POST_PROCESSED) {
    xm_search::sort_records(calculation_items,
                            then(then(then(then(by(this, &xm_calc_s::title), role), group),
                                      xm_search::order<xm_calc_s>(order_of)),
                                 item));
    xm_search::sort_index(calculation_items, 0, item);
    xm_search::sort_index(calculation_items, 1, then(then(group, xm_search::order<xm_calc_s>(order_of)), item));
    xm_search::sort_index(calculation_items, 2,
                          then(then(then(role, group), xm_search::order<xm_calc_s>(order_of)), item));
  }
  int result;
  if ((result = xm_search::sort_index(calculation_locators, 0, by(this, &xm_locator_s::label))) < 0 ||
      (result = xm_search::sort_index(calculation_locators, 1, by(this, &xm_locator_s::href))) < 0 ||
      (result = xm_search::sort_index(calculation_arcs, 0, by(this, &xm_arc_s::from))) < 0)
    return result;
  return xm_search::sort_index(calculation_arcs, 1, by(this, &xm_arc_s::to));
}

namespace {

// A search of calculation items through index array n by one field: the
// data index of the first equal item, its position through pos.
int find_calculation(xbrl_model* model, int n, uint32_t xm_calc_s::*field, const char* wanted, int* pos,
                     const char* name) {
  if (pos) *pos = -1;
  if (xm_search::search_busy(model, name)) return ERROR_CONTEXT;
  if (wanted == nullptr) return ERROR_EOD;
  xm_search::key_hold hold(model, wanted);
  xm_calc_s probe{};
  probe.*field = XM_SEARCH_KEY;
  const int found = xm_search::search_index(model, model->calculation_items, n, by(model, field), probe, "cdm");
  if (found < 0) return found;
  if (pos) *pos = found;
  return model->calculation_items.index_array(n)[found];
}

}  // namespace

int xbrl_model::find_calculation_item_concept(const char* concept_name, int* pos) {
  return find_calculation(this, 0, &xm_calc_s::item_concept, concept_name, pos,
                          "xbrl_model::find_calculation_item_concept");
}
int xbrl_model::find_calculation_group_concept(const char* concept_name, int* pos) {
  return find_calculation(this, 1, &xm_calc_s::group_concept, concept_name, pos,
                          "xbrl_model::find_calculation_group_concept");
}
int xbrl_model::find_calculation_role(const char* role, int* pos) {
  return find_calculation(this, 2, &xm_calc_s::role, role, pos, "xbrl_model::find_calculation_role");
}

// ---- Locators and arcs of any link kind ----

namespace {

// The search of a locator or arc table through its index array: the data
// index, the position through pos. It keeps its text for itself and leaves
// the store's search key alone.
template <typename T>
int find_in_index(xbrl_model* model, xm_table<T>* table, int n, uint32_t T::*field, const char* wanted, int* pos,
                  const char* class_name) {
  if (pos) *pos = -1;
  if (table == nullptr || wanted == nullptr) return ERROR_EOD;
  const auto compare = [model, field, wanted](const T& a, const T& b) {
    auto side = [&](const T& r) { return r.*field == XM_SEARCH_KEY ? wanted : model->text(r.*field); };
    return xm_text::compare(side(a), side(b));
  };
  T probe{};
  probe.*field = XM_SEARCH_KEY;
  const int found = xm_search::search_index(model, *table, n, xm_search::order<T>(compare), probe, class_name);
  if (found < 0) return found;
  if (pos) *pos = found;
  return table->index_array(n)[found];
}

}  // namespace

int xbrl_model::sort_locators_by_label(xm_table<xm_locator_s>* table) {
  return table ? xm_search::sort_index(*table, 0, by(this, &xm_locator_s::label)) : ERROR_PARAMETER;
}

int xbrl_model::find_locator_by_label(xm_table<xm_locator_s>* table, const char* label, int* pos) {
  return find_in_index(this, table, 0, &xm_locator_s::label, label, pos, "llom");
}

int xbrl_model::get_locator_by_label(xm_table<xm_locator_s>* table, int pos, xm_locator_p_s* out) {
  if (table == nullptr || out == nullptr) return ERROR_PARAMETER;
  if (pos < 0 || pos >= table->index_count(0)) {
    mb::internal("xbrl_model::get_locator_by_label", 1, -1);
    std::memset(static_cast<void*>(out), 0, sizeof *out);
    return ERROR_RANGE;
  }
  return locator_structure_to_string_pointers(table->at(table->index_array(0)[pos]), out);
}

int xbrl_model::sort_arcs_by_from(xm_table<xm_arc_s>* table) {
  return table ? xm_search::sort_index(*table, 0, by(this, &xm_arc_s::from)) : ERROR_PARAMETER;
}

int xbrl_model::sort_arcs_by_to(xm_table<xm_arc_s>* table) {
  return table ? xm_search::sort_index(*table, 1, by(this, &xm_arc_s::to)) : ERROR_PARAMETER;
}

int xbrl_model::find_arc_by_from(xm_table<xm_arc_s>* table, const char* from, int* pos) {
  if (pos) *pos = -1;
  if (table && table->index_array(0) == nullptr) {
    mb::internal("xbrl_model::find_arc_by_from", 1, -1);
    return ERROR_CONDITION;
  }
  return find_in_index(this, table, 0, &xm_arc_s::from, from, pos, "faam");
}

int xbrl_model::find_arc_by_to(xm_table<xm_arc_s>* table, const char* to, int* pos) {
  if (pos) *pos = -1;
  if (table && table->index_array(1) == nullptr) {
    mb::internal("xbrl_model::find_arc_by_to", 1, -1);
    return ERROR_CONDITION;
  }
  return find_in_index(this, table, 1, &xm_arc_s::to, to, pos, "faam");
}

int xbrl_model::get_arc_by_to(xm_table<xm_arc_s>* table, int pos, xm_arc_p_s* out) {
  if (table == nullptr || out == nullptr) return ERROR_PARAMETER;
  if (pos < 0 || pos >= table->index_count(1)) {
    mb::internal("xbrl_model::get_arc_by_to", 1, -1);
    std::memset(static_cast<void*>(out), 0, sizeof *out);
    return ERROR_RANGE;
  }
  return arc_structure_to_string_pointers(table->at(table->index_array(1)[pos]), out);
}

int xbrl_model::arc_set_use_mode(int use, char* dst) {
  if (dst == nullptr) return ERROR_PARAMETER;
  dst[0] = 0;
  if (use == 1) return std::strcpy(dst, "optional"), 0;
  if (use == 2) return std::strcpy(dst, "prohibited"), 0;
  return ERROR_RANGE;
}

int xbrl_model::loc_set_xml_attributes(const xm_locator_p_s* locator, xString::sgml_writer_s* writer, const char* prefix) {
  if (locator == nullptr || writer == nullptr) return ERROR_PARAMETER;
  xString::sgml_add_attribute(writer, "type", "locator", prefix);
  if (!empty(locator->href)) xString::sgml_add_attribute(writer, "href", locator->href, prefix);
  if (!empty(locator->label)) xString::sgml_add_attribute(writer, "label", locator->label, prefix);
  return 0;
}

int xbrl_model::arc_set_xml_attributes(const xm_arc_p_s* arc, xString::sgml_writer_s* writer, const char* prefix) {
  if (arc == nullptr || writer == nullptr) return ERROR_PARAMETER;
  xString::sgml_add_attribute(writer, "type", "arc", prefix);
  const std::pair<const char*, const char*> linked[] = {
      {"actuate", arc->actuate}, {"arcrole", arc->arcrole}, {"from", arc->from}, {"to", arc->to}};
  for (const auto& [name, value] : linked)
    if (!empty(value)) xString::sgml_add_attribute(writer, name, value, prefix);
  if (arc->order != -1) xString::sgml_add_attribute_as_pvalue(writer, "order", static_cast<uint32_t>(arc->order));
  if (arc->priority != -1) xString::sgml_add_attribute(writer, "priority", arc->priority);
  if (!empty(arc->show)) xString::sgml_add_attribute(writer, "show", arc->show, prefix);
  if (!empty(arc->title)) xString::sgml_add_attribute(writer, "title", arc->title, prefix);
  if (arc->use == 1 || arc->use == 2)
    xString::sgml_add_attribute(writer, "use", arc->use == 1 ? "optional" : "prohibited");
  if (!empty(arc->weight)) xString::sgml_add_attribute(writer, "weight", arc->weight);
  if (arc->closed == XM_CLOSED_TRUE) xString::sgml_add_attribute(writer, "closed", "true", "xbrldt");
  if (!empty(arc->context_element)) xString::sgml_add_attribute(writer, "contextElement", arc->context_element, "xbrldt");
  if (!empty(arc->preferred_label)) xString::sgml_add_attribute(writer, "preferredLabel", arc->preferred_label);
  return 0;
}

// ---- Namespaces, schemas, roles ----

int xbrl_model::add_namespace_entry(const nsd_entry_s* entry) {
  if (entry == nullptr) return ERROR_PARAMETER;
  if (!namespaces.is_allocated()) {
    const int made = namespaces.prepare("nam", 40);
    if (made < 0) return made;
  }
  return namespaces.append(*entry, "nam");
}

int xbrl_model::add_namespace_entry(const xm_dtt_entry_s* entry) {
  if (entry == nullptr) return ERROR_PARAMETER;
  nsd_entry_s made{};
  std::snprintf(made.prefix, sizeof made.prefix, "%s", text(entry->prefix));
  std::snprintf(made.uri, sizeof made.uri, "%s", text(entry->namespace_url));
  std::snprintf(made.text, sizeof made.text, "%s", text(entry->schema_location));
  return add_namespace_entry(&made);
}

namespace {

// A web address without its scheme, its host in lower case, without a
// closing "/".
std::string web_key(const char* url) {
  const char* rest = std::strstr(url, "://");
  std::string key = rest ? rest + 3 : url;
  const size_t host_end = key.find('/');
  for (size_t i = 0; i < std::min(host_end, key.size()); ++i) key[i] = static_cast<char>(xm_text::fold(static_cast<unsigned char>(key[i])));
  if (!key.empty() && key.back() == '/') key.pop_back();
  return key;
}

// A drive path ("X:") or UNC path compares whole without case; anything
// else as a web address: scheme skipped, host without case, a closing "/"
// ignored.
bool locations_match(const char* stored, const char* wanted) {
  const bool local = (stored[0] && stored[1] == ':' && ((stored[0] | 0x20) >= 'a' && (stored[0] | 0x20) <= 'z')) ||
                     (stored[0] == '\\' && stored[1] == '\\') || (stored[0] == '/' && stored[1] == '/');
  if (local) return xm_text::equal_nc(stored, wanted);
  return web_key(stored) == web_key(wanted);
}

}  // namespace

int xbrl_model::find_namespace_by_url(xm_table<nsd_entry_s>* table, const char* url) {
  if (table == nullptr || url == nullptr) return ERROR_EOD;
  for (int i = 0; i < table->count(); ++i)
    if (locations_match(table->at(i)->uri, url)) return i;
  return ERROR_EOD;
}

int xbrl_model::find_namespace_by_url(const char* url) { return find_namespace_by_url(&namespaces, url); }

int xbrl_model::find_namespace_by_prefix(xm_table<nsd_entry_s>* table, const char* prefix) {
  if (table == nullptr || prefix == nullptr) return ERROR_EOD;
  for (int i = 0; i < table->count(); ++i)
    if (std::strcmp(table->at(i)->prefix, prefix) == 0) return i;
  return ERROR_EOD;
}

int xbrl_model::find_namespace_by_prefix(const char* prefix) { return find_namespace_by_prefix(&namespaces, prefix); }

int xbrl_model::get_namespace_prefix(xm_table<nsd_entry_s>* table, int index, char* dst) {
  if (dst == nullptr) return ERROR_PARAMETER;
  dst[0] = 0;
  if (table == nullptr || !table->is_allocated()) return ERROR_CONTEXT;
  if (table->at(index) == nullptr) return ERROR_RANGE;
  std::strcpy(dst, table->at(index)->prefix);
  return 0;
}

int xbrl_model::get_namespace_url(xm_table<nsd_entry_s>* table, int index, char* dst) {
  if (dst == nullptr) return ERROR_PARAMETER;
  dst[0] = 0;
  if (table == nullptr || !table->is_allocated()) return ERROR_CONTEXT;
  if (table->at(index) == nullptr) return ERROR_RANGE;
  std::strcpy(dst, table->at(index)->uri);
  return 0;
}

int xbrl_model::load_namespace_with_xmlns(xm_table<nsd_entry_s>* table, xml_mini_parse* parser) {
  if (table == nullptr || parser == nullptr) return ERROR_PARAMETER;
  if (!table->is_allocated()) {
    const int made = table->prepare("nm", 50);
    if (made < 0) return made;
  }
  const int count = std::min(parser->attribute_count(), 200);
  for (int i = 0; i < count; ++i) {
    const xString::sgml_attrib_s& attribute = parser->attribute(i);
    if (attribute.name == nullptr || attribute.name[0] == 0) break;
    if (std::strncmp(attribute.name, "xmlns:", 6) != 0) continue;  // the default declaration too
    nsd_entry_s entry{};
    std::snprintf(entry.prefix, sizeof entry.prefix, "%s", attribute.name + 6);
    std::snprintf(entry.uri, sizeof entry.uri, "%s", attribute.value ? attribute.value : "");
    entry.flags = 0x30000;
    const int added = table->append(entry, "nm");
    if (added < 0) return added;
  }
  return 0;
}

int xbrl_model::schema_compare_urls(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return 1;
  return locations_match(a, b) ? 0 : 1;
}

int xbrl_model::schema_find(const char* location) {
  if (location == nullptr) return ERROR_EOD;
  for (int i = 0; i < schemas.count(); ++i)
    if (locations_match(schemas.at(i)->url, location)) return i;
  return ERROR_EOD;
}

int xbrl_model::schema_add(char* location, const char* prefix) {
  if (location == nullptr) return ERROR_PARAMETER;
  file::normalize_path_delimiters(location);
  if (schema_find(location) >= 0) return 0;
  xm_dts_entry_s entry{};
  std::snprintf(entry.url, sizeof entry.url, "%s", location);
  if (prefix) std::snprintf(entry.prefix, sizeof entry.prefix, "%s", prefix);
  const int added = schemas.append(entry, "dtm");
  return added < 0 ? added : 0;
}

int xbrl_model::role_type_find(const char* role_uri) {
  for (int i = 0; role_uri && i < role_types.count(); ++i)
    if (xm_text::equal_nc(text(role_types.at(i)->role_uri), role_uri)) return i;
  return ERROR_EOD;
}

int xbrl_model::role_ref_find(const char* role_uri) {
  for (int i = 0; role_uri && i < role_references.count(); ++i)
    if (xm_text::equal_nc(text(role_references.at(i)->role_uri), role_uri)) return i;
  return ERROR_EOD;
}

int xbrl_model::sort_role_references() {
  return xm_search::sort_records(role_references, by(this, &xm_role_ref_s::role_uri));
}
