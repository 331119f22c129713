// The calculation linkbase of an XBRL Object: links, locators and arcs as
// loaded, and the calculation items the model derives from them, found by
// group concept, item concept or role and walked in the three sorted orders.
// Calculation records always carry every key; only the locator rows of the
// locator walk follow the terse option.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/script/sgml_xbrl_records.h"

using namespace sgml_frame;
using namespace sgml_xbrl;

namespace {

// With its top bit set, the value is -2030043133 once cast to a signed int, so code that tests for
// a result below zero takes it as a failure.
constexpr int RANGE_3 = static_cast<int>(0x87000003u);
constexpr const char* NO_ARCS_TEXT = "The taxonomy does not contain any calculation arcs.";

// A find over one sorted order: the item index as the value and the place
// in the order as the last error, or the model's code as both.
template <class Find>
int find_item(script* owner, sp_call_s* call, Find find) {
  // Parameters are read before the handle is judged. A negative result goes back as it is, while a
  // null model is reported through the return code, because a find gives the script a number and
  // not a record.
  xbrl_model* model = nullptr;
  char name[NAME_SIZE_LIMIT] = "";
  const int result =
      open_model_call(owner, call, &model, [&](int* n) { return owner->get_parameter(call, n, name, NAME_SIZE_LIMIT); });
  if (result < 0) return result;
  if (model == nullptr) return owner->set_return_code_value(call, BAD_HANDLE);
  // Starts at -1, so a find that succeeds without filling in a place still leaves a defined number
  // for the last error.
  int place = -1;
  const int found = find(model, name, &place);
  // Example: item 12 found at place 3 sets the last error to 3 and returns 12. The script can read
  // the item with index 12 and key 0, or walk on from index 3 with the key of the same sorted
  // order in sk_xbrl_get_calculation_item. A failed find puts its negative code in both.
  owner->set_last_error(found < 0 ? found : place);
  return owner->set_return_code_value(call, found);
}

}  // namespace

// Writes one derived item as a record. The single-item getter and the table walk both end here, so
// a key added or renamed here changes both results. The index is written as the position, so it
// has to be the item's own index and not a place in a sorted order.
int sgml::sk_xbrl_calculation_set_item(script* owner, sp_call_s* call, int index, const xm_calc_p_s* item) {
  record_writer out(owner, call, false);
  out.number("position", index);
  out.text("title", item->title);
  out.text("role", item->role);
  // order_text returns a temporary string that lives only to the end of this statement, so its
  // pointer must not be kept for a later line.
  out.text("order", order_text(item->order).c_str());
  out.text("group_prefix", item->group_prefix);
  out.text("group_concept", item->group_concept);
  out.number("group_concept_pos", item->group_concept_pos);
  out.text("item_prefix", item->item_prefix);
  out.text("item_concept", item->item_concept);
  out.number("item_concept_pos", item->item_concept_pos);
  // The derived item carries its weight as a number, whereas the arc record below writes the
  // weight as text.
  out.number("weight", item->weight);
  out.number("link_x", item->link_x);
  out.number("arc_x", item->arc_x);
  out.number("loc_from_x", item->loc_from_x);
  out.number("loc_to_x", item->loc_to_x);
  out.number("s_dx", item->s_dx);
  out.number("s_lx", item->s_lx);
  out.number("l_sx", item->l_sx);
  out.number("l_sy", item->l_sy);
  out.number("a_sx", item->a_sx);
  out.number("a_sy", item->a_sy);
  out.word("cal_flags", item->cal_flags);
  return out.result();
}

// Shared by the single link getter and the link walk. The fields themselves are written by
// write_link_record, and the only part chosen here is the name of the flags key, "cl_flags".
int sgml::sk_xbrl_calculation_set_link(script* owner, sp_call_s* call, int index, const xm_c_link_p_s* link) {
  record_writer out(owner, call, false);
  write_link_record(out, index, *link, "cl_flags");
  return out.result();
}

// Writes one arc for both the single getter and the arc walk. The from and to texts are written as
// the arc holds them and are not resolved to locators here.
int sgml::sk_xbrl_calculation_set_arc(script* owner, sp_call_s* call, int index, const xm_arc_p_s* arc) {
  record_writer out(owner, call, false);
  out.number("position", index);
  out.text("arcrole", arc->arcrole);
  out.text("from", arc->from);
  out.text("order", order_text(arc->order).c_str());
  out.text("to", arc->to);
  out.text("weight", arc->weight);
  out.text("title", arc->title);
  out.number("link_x", arc->link_x);
  out.number("s_dx", arc->s_dx);
  out.number("s_lx", arc->s_lx);
  out.number("o_sx", arc->o_sx);
  out.number("o_sy", arc->o_sy);
  out.number("ref_cnt", arc->ref_cnt);
  out.word("arc_flags", arc->arc_flags);
  return out.result();
}

// Serves the single locator getter only. The walk over the locators writes its rows through
// sk_xbrl_definition_set_loc, so a change to the keys here does not reach those rows.
int sgml::sk_xbrl_calculation_set_loc(script* owner, sp_call_s* call, int index, const xm_locator_p_s* locator) {
  record_writer out(owner, call, false);
  out.number("position", index);
  out.text("href", locator->href);
  out.text("label", locator->label);
  out.number("s_dx", locator->s_dx);
  out.number("s_lx", locator->s_lx);
  out.number("o_sx", locator->o_sx);
  out.number("o_sy", locator->o_sy);
  out.number("ref_cnt", locator->ref_cnt);
  out.word("loc_flags", locator->loc_flags);
  return out.result();
}

int sgml::sk_xbrl_get_calculation_item_count(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_calculation_count(); });
}

int sgml::sk_xbrl_get_calculation_link_c(script* owner, sp_call_s* call) {
  return count_result(owner, call, [](xbrl_model* model) { return model->get_calculation_link_count(); });
}

// indexed_record is given two steps: one that yields the number of arcs and one that reads and
// writes the arc at an index. The locator and link getters below are built the same way.
int sgml::sk_xbrl_get_calculation_arc(script* owner, sp_call_s* call) {
  return indexed_record(
      owner, call, NO_LINK_TEXT, [](xbrl_model* model) { return model->get_calculation_arc_count(); },
      [&](xbrl_model* model, int index) {
        // Starts zeroed, so a field the model does not fill in is written as zero or null and not
        // as stack contents.
        xm_arc_p_s arc{};
        // The model may still refuse an index, and that is answered with the RANGE_2 failure
        // record instead of a half-filled arc.
        if (model->get_calculation_arc(index, &arc) < 0) return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
        return sk_xbrl_calculation_set_arc(owner, call, index, &arc);
      });
}

int sgml::sk_xbrl_get_calculation_loc(script* owner, sp_call_s* call) {
  return indexed_record(
      owner, call, NO_LINK_TEXT, [](xbrl_model* model) { return model->get_calculation_locator_count(); },
      [&](xbrl_model* model, int index) {
        xm_locator_p_s locator{};
        if (model->get_calculation_locator(index, &locator) < 0)
          return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
        return sk_xbrl_calculation_set_loc(owner, call, index, &locator);
      });
}

int sgml::sk_xbrl_get_calculation_link(script* owner, sp_call_s* call) {
  return indexed_record(
      owner, call, nullptr, [](xbrl_model* model) { return model->get_calculation_link_count(); },
      [&](xbrl_model* model, int index) {
        xm_link_p_s link{};
        if (model->get_calculation_link(index, &link) < 0) return fail_with_record(owner, call, RANGE_2);
        return sk_xbrl_calculation_set_link(owner, call, index, &link);
      });
}

// The step passed in reads one arc and answers with a number: 0 when the arc is skipped, 1 at a
// terminator, a negative code on failure, and otherwise the result of writing the record.
int sgml::sk_xbrl_get_calculation_arcs(script* owner, sp_call_s* call) {
  return walk_to_terminator(
      owner, call, NO_ARCS_TEXT, "The calculation does not contain any arcs.",
      [](xbrl_model* model) { return model->get_calculation_arc_count(); },
      [&](xbrl_model* model, int i, bool from_start, record_writer& table) {
        xm_arc_p_s arc{};
        if (model->get_calculation_arc(i, &arc) < 0) return 0;
        // This test stands before row(), so a terminator met on a walk from the start gets no row
        // of its own. When from_start is false, a terminator arc is written like any other.
        if (from_start && (arc.arc_flags & TERMINATOR)) return 1;
        // The row has to be opened before the record is written, because the record function
        // creates its own writer on the same call and knows nothing of this table.
        table.row();
        if (table.result() < 0) return table.result();
        return sk_xbrl_calculation_set_arc(owner, call, i, &arc);
      });
}

int sgml::sk_xbrl_get_calculation_locs(script* owner, sp_call_s* call) {
  return walk_to_terminator(
      owner, call, "The taxonomy does not contain any calculation locators.",
      "The calculation does not contain any locators.",
      [](xbrl_model* model) { return model->get_calculation_locator_count(); },
      [&](xbrl_model* model, int i, bool from_start, record_writer& table) {
        xm_locator_p_s locator{};
        if (model->get_calculation_locator(i, &locator) < 0) return 0;
        // Same order as in the arc walk: the terminator is recognised before a row is opened for
        // it.
        if (from_start && (locator.loc_flags & TERMINATOR)) return 1;
        table.row();
        // A row that could not be opened ends the step with the writer's own code, before any
        // field is written.
        if (table.result() < 0) return table.result();
        // The rows of this walk follow the terse option, as definition
        // locators do.
        return sk_xbrl_definition_set_loc(owner, call, model, i, &locator);
      });
}

int sgml::sk_xbrl_find_calculation_group(script* owner, sp_call_s* call) {
  return find_item(owner, call, [](xbrl_model* model, const char* name, int* place) {
    return model->find_calculation_group_concept(name, place);
  });
}

int sgml::sk_xbrl_find_calculation_item(script* owner, sp_call_s* call) {
  return find_item(owner, call, [](xbrl_model* model, const char* name, int* place) {
    return model->find_calculation_item_concept(name, place);
  });
}

int sgml::sk_xbrl_find_calculation_role(script* owner, sp_call_s* call) {
  return find_item(owner, call, [](xbrl_model* model, const char* name, int* place) {
    return model->find_calculation_role(name, place);
  });
}

// Reads one item either by its own index or by its place in a sorted order. With key 0 the index
// is used directly; with keys 1 to 3 it is first translated through an index array. Both paths
// then meet at the same read and write.
int sgml::sk_xbrl_get_calculation_item(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  // The key is optional, and its 0 stands when the script leaves it out, which selects the plain
  // item index.
  int index = -1, key = 0;
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    const int read = owner->get_parameter(call, n, &index);
    return read < 0 ? read : owner->get_optional_parameter(call, n, &key);
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  if (key < 0 || key > 3) return fail_with_record(owner, call, RANGE_3, "Invalid key parameter value");
  const int count = model->get_calculation_count();
  // Checked for every key, before the index is used on a sorted order. An empty calculation fails
  // here too, since no index is below a count of 0.
  if (index < 0 || index >= count) return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
  if (key > 0) {
    // Keys 1 to 3: a place in item-concept, group-concept or role order.
    const int order = key - 1;
    const int* places = model->calculation_items.index_array(order);
    // A sorted order can be absent or hold fewer entries than there are items, so the index is
    // also held against the length of this array before it is read.
    if (places == nullptr || index >= model->calculation_items.index_count(order))
      return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
    // Example: key 2 and index 5 read the sixth entry of order 1. If that entry is 17, item 17 is
    // fetched and its record shows position 17, not 5.
    index = places[index];
    // The translated index comes from a table and not from the script, so it is checked against
    // the item count again before use.
    if (index < 0 || index >= count) return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
  }
  xm_calc_p_s item{};
  if (model->get_calculation_item(index, &item) < 0) return fail_with_record(owner, call, RANGE_2, NO_LINK_TEXT);
  return sk_xbrl_calculation_set_item(owner, call, index, &item);
}

// Lists all items, or only those of one group when the script names a group. The group form starts
// at the item the model finds and stops at the first item of another group, so it relies on the
// items of a group lying side by side.
int sgml::sk_xbrl_get_calculation_items(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  bool by_group = false;
  char group[NAME_SIZE_LIMIT] = "";
  const int result = open_model_call(owner, call, &model, [&](int* n) {
    // The group is optional: a parameter left after the handle switches the group form on. With
    // none left, the step reads nothing and answers 0.
    by_group = *n < owner->get_parameter_count(call);
    return by_group ? owner->get_parameter(call, n, group, NAME_SIZE_LIMIT) : 0;
  });
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_calculation_count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, NO_ARCS_TEXT);
  int first = 0;
  if (by_group) {
    int place = -1;
    // Only the item index is needed. The place must still be supplied to the call but is not used
    // afterwards.
    first = model->find_calculation_group_concept(group, &place);
    if (first < 0) return fail_with_record(owner, call, RANGE_2, "Could not locate calculation group");
  }
  record_writer table(owner, call, false);
  for (int i = first; i < count; ++i) {
    xm_calc_p_s item{};
    // An unreadable item is passed over and does not end the group, since its group concept is
    // unknown.
    if (model->get_calculation_item(i, &item) < 0) continue;
    // The comparison is exact, including case. Example: with the group found at item 4 and item 7
    // belonging to another group, rows are written for items 4, 5 and 6. A null group concept is
    // compared as empty text, because strcmp must not be given null.
    if (by_group && std::strcmp(item.group_concept != nullptr ? item.group_concept : "", group) != 0) break;
    table.row();
    if (table.result() < 0) return table.result();
    const int written = sk_xbrl_calculation_set_item(owner, call, i, &item);
    if (written < 0) return written;
  }
  table.end();
  return 0;
}

// Walks the links in index order from 0. Unlike the arc and locator walks it has no starting index
// and no terminator test, so it runs to the link count.
int sgml::sk_xbrl_get_calculation_links(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_calculation_link_count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "The instance does not contain any calculation links.");
  record_writer table(owner, call, false);
  for (int i = 0; i < count; ++i) {
    xm_link_p_s link{};
    if (model->get_calculation_link(i, &link) < 0) continue;
    table.row();
    if (table.result() < 0) return table.result();
    sk_xbrl_calculation_set_link(owner, call, i, &link);
  }
  table.end();
  return 0;
}

// Makes the same walk as the link table but writes just two keys per row. Rows are not merged, so
// a role shared by two links appears twice.
int sgml::sk_xbrl_get_calculation_roles(script* owner, sp_call_s* call) {
  xbrl_model* model = nullptr;
  const int result = open_model_call(owner, call, &model, no_more);
  if (result < 0) return result;
  if (model == nullptr) return fail_with_record(owner, call, BAD_HANDLE);
  const int count = model->get_calculation_link_count();
  if (count == 0) return fail_with_record(owner, call, ERROR_EOD, "The instance does not contain any calculation links.");
  record_writer table(owner, call, false);
  for (int i = 0; i < count; ++i) {
    xm_link_p_s link{};
    if (model->get_calculation_link(i, &link) < 0) continue;
    table.row();
    table.text("role", link.role);
    table.text("title", link.title);
    // One test after both texts covers the row and its fields, as they go through the same writer.
    if (table.result() < 0) return table.result();
  }
  table.end();
  return 0;
}
