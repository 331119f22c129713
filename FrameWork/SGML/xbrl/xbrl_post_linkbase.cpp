// Post-processing, the taxonomy side: concepts checked for duplicates and
// data types, every locator's href resolved through the id index, use
// counted on locators, arcs, resources and concepts, label and reference
// resources bound to their concepts, calculation arcs made into items and
// presentation arcs into trees of entries.
#include <cmath>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_model_search.h"
#include "FrameWork/SGML/xbrl/xbrl_post_process.h"
#include "FrameWork/SGML/xbrl/xbrl_post_report.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/strings/xstring_number_text.h"

using xm_post::line1;
using xm_post::LOW_FLAGS;

namespace {

// CONCEPT_DUPLICATE keeps a concept out of the id index in post_process_concepts;
// CONCEPT_NO_DATA_TYPE does not, so a concept of unknown type can still be found by its id.
constexpr uint32_t CONCEPT_DUPLICATE = 0x01u, CONCEPT_NO_DATA_TYPE = 0x80u;
// A locator takes the bit of the first check it fails. LOC_NO_CONCEPT comes from bind() alone, for
// labels and references; LOC_NOT_CONCEPT_ID comes from calculations alone, where the id exists but
// names something other than a concept.
constexpr uint32_t LOC_NO_ID = 0x01u, LOC_NO_CONCEPT = 0x02u, LOC_DUPLICATE = 0x04u, LOC_NOT_INDEXED = 0x08u,
                   LOC_NO_ARC = 0x10u, LOC_NOT_CONCEPT_ID = 0x20u;
// ARC_UNRESOLVED marks an arc with an end that leads nowhere: no resource for a label or reference
// arc, no locator or concept for a calculation arc. Such a calculation arc makes no item.
constexpr uint32_t ARC_DUPLICATE = 0x01u, ARC_UNRESOLVED = 0x04u;
constexpr uint32_t CALC_NO_ARCS = 0x01u;
// Marks the record that closes a tree's run in presentation_entries. A tree stores where its
// entries start but not how many there are, so a reader needs this mark to stop.
constexpr uint32_t ENTRY_END = 0x10000000u;
// Also the bound that post_process_presentations_find_locator writes up to, so a buffer handed to
// it must hold at least this many characters.
constexpr int ID_SIZE = 4096;

// Locators and arcs of successive links share one table, and a closing record ends a link's run.
// It carries no locator or arc of its own, so loops over the whole table skip it and loops over
// one link stop at it.
bool closing(uint32_t flags) { return (flags & XM_RECORD_CLOSING) != 0; }

// The id part of an href (the text after "#"), its %-escapes decoded as an
// IRI's are; false when there is none.
bool id_of(const char* href, std::string* id) {
  char copy[ID_SIZE], out[ID_SIZE];
  // An href that would not fit the copy with its NUL is answered as having no id, which the
  // callers flag as LOC_NO_ID. The test has to stand before the strcpy.
  if (std::strlen(href) >= sizeof copy) return false;
  std::strcpy(copy, href);
  // On failure *id is left as it was. Callers that ignore the answer pass a new string, so they go
  // on with an empty id, and concept_of() turns that into -1.
  if (file::get_id_reference(copy, out, sizeof out) < 0) return false;
  id->clear();
  for (const char* p = out; *p; ++p) {
    // "%41" becomes 4 * 16 + 1 = 65, the letter A, and p moves on by three in all, two here and
    // one in the loop. A '%' without two hex digits after it is kept as it stands. p[2] is read
    // only once p[1] has proved to be a hex digit, so the scan does not pass the NUL.
    if (*p == '%' && sgml_ascii::hex_digit(p[1]) >= 0 && sgml_ascii::hex_digit(p[2]) >= 0) {
      id->push_back(static_cast<char>(sgml_ascii::hex_digit(p[1]) * 16 + sgml_ascii::hex_digit(p[2])));
      p += 2;
    } else {
      id->push_back(*p);
    }
  }
  return true;
}

// Rebuilds an index array that is missing or no longer covers its table
// (a model assembled by hand, or records appended since the last sort).
template <typename T>
int ensure_index(xbrl_model* model, xm_table<T>& table, int n, uint32_t T::*field) {
  // An empty table is left without an index, which is why find_arc() and the calculation step test
  // the count before they search and the walks test the index pointer for null.
  if (table.count() == 0) return 0;
  // Only the counts are compared. Code that changes a key in place, without adding a record, has
  // to sort the index again itself.
  if (table.index_array(n) != nullptr && table.index_count(n) == table.count()) return 0;
  return xm_search::sort_index(table, n, xm_search::by(model, field));
}

// The arcs in key order from a position of index array n on whose key
// equals the text.
template <typename F>
void each_arc_from(xbrl_model* model, xm_table<xm_arc_s>& arcs, int n, int pos, uint32_t xm_arc_s::*field,
                   const char* key, F f) {
  // The position must be that of the first arc with the key, as the walk only goes forward and
  // stops at the first other key. With keys A, B, B, C and position 1 it visits positions 1 and 2.
  const int* index = arcs.index_array(n);
  for (int p = pos; index && p >= 0 && p < arcs.index_count(n); ++p) {
    xm_arc_s* a = arcs.at(index[p]);
    if (a == nullptr || std::strcmp(model->text(a->*field), key) != 0) break;
    f(a);
  }
}

// The concept an id names: its index, or -1 (an empty id names none).
int concept_of(xbrl_model* model, const std::string& id) {
  if (id.empty()) return -1;
  int index = -1;
  // The search's result is tested for its sign only; the concept's place in the table comes back
  // through the second argument.
  if (model->find_concept_by_id(id.c_str(), &index) < 0) return -1;
  return index;
}

// A calculation weight as a whole number: linkbases write "1.0" and
// "-1.0" as often as "1" and "-1".
int32_t whole_weight(const char* weight) {
  // Text that does not read as an integer is read as a decimal and rounded, halves away from zero:
  // "-1.0" gives -1 and "0.5" gives 1. Unreadable text gives 0, so a caller cannot tell it from a
  // weight of zero.
  int whole = 0;
  if (xString::decimal_to_int(weight, &whole) >= 0) return whole;
  double value = 0;
  // The range is tested before the cast so that the rounded value fits 32 bits. Written as a
  // negated "inside the range", the test also refuses a NaN, for which both comparisons are false.
  if (xString::decimal_to_float(weight, &value, 0) < 0 || !(value > -2147483648.0 && value < 2147483647.0)) return 0;
  return static_cast<int32_t>(std::lround(value));
}

// Duplicate locators: each locator against the following ones of the same
// href in table order; one with the same label in the same link is a
// duplicate, flagged on the first unless that one is referenced. said(a, b)
// reports a pair; the number of pairs.
template <typename F>
int flag_duplicate_locators(xbrl_model* m, xm_table<xm_locator_s>& locators, F said) {
  // Pairs are counted, not locators: three locators alike in href, label and link make the pairs
  // 1-2, 1-3 and 2-3, so n grows by 3 and said() is called three times.
  int n = 0;
  const int count = locators.count();
  for (int i = 0; i < count; ++i) {
    xm_locator_s* a = locators.at(i);
    if (closing(a->loc_flags)) continue;
    for (int j = i + 1; j < count; ++j) {
      xm_locator_s* b = locators.at(j);
      // Stopping at the first other href relies on equal hrefs standing next to each other in the
      // table; a repeat further on, after a different href, is not compared.
      if (std::strcmp(m->text(a->href), m->text(b->href)) != 0) break;
      // This continues rather than breaks, since locators of one href may carry different labels
      // or belong to different links and a true duplicate may still follow.
      if (std::strcmp(m->text(a->label), m->text(b->label)) != 0 || a->link_x != b->link_x) continue;
      (a->ref_cnt == 0 ? a : b)->loc_flags |= LOC_DUPLICATE;
      ++n;
      said(*a, *b);
    }
  }
  return n;
}

// A calculation item's fields that come from its link.
void take_link(xm_calc_s* item, const xm_link_s& link) {
  item->title = link.title;
  item->role = link.role;
  item->s_dx = link.s_dx;
  item->s_lx = link.s_lx;
  // An item keeps two source positions: the link's, set here from its s_sx and s_sy, and the arc's
  // in a_sx and a_sy, which the caller fills in.
  item->l_sx = link.s_sx;
  item->l_sy = link.s_sy;
}

// One kind of resolved link: its tables, its resources and its texts.
struct link_kind {
  // Chooses between the labels and the reference_items tables wherever resources are searched or
  // walked, and also the severity of the messages about unreferenced records.
  bool labels;
  xm_table<xm_locator_s>* locators;
  xm_table<xm_arc_s>* arcs;
  const char* step_name;
  // These are format strings, so the placeholders of a slot must agree with the arguments its
  // phase passes. Slots 7 and 8 end with a file name for labels and have no such argument for
  // references.
  const char* messages[9];  // 1 to 8 by the resolution phases
};

}  // namespace

// ---- Concepts and label ids ----

int xbrl_model::post_process_concepts(xm_id_index_s* ids, class log* messages, progress*) {
  // Three passes in a fixed order: duplicates are flagged first, so that the data type pass can
  // leave out flagged concepts and the last pass can keep duplicates out of the id index. The
  // answer is the number of problems found, or a negative result if an id cannot be added.
  xm_post_report report(this, messages);
  int n = 0;
  const int count = concepts.count();
  // Only neighbours are compared, so the concepts must be ordered with equal names and prefixes
  // together. The bound i + 1 < count also covers an empty table and a single concept.
  for (int i = 0; i + 1 < count; ++i) {
    xm_concept_s* a = concepts.at(i);
    xm_concept_s* b = concepts.at(i + 1);
    if (std::strcmp(text(a->name), text(b->name)) != 0 || std::strcmp(text(a->prefix), text(b->prefix)) != 0) continue;
    // The first of the pair is kept when a presentation, context or fact already refers to it, and
    // the second takes the flag; otherwise the first takes it.
    const bool used = a->presentation_references || a->context_references || a->fact_references;
    (used ? b : a)->xc_flags |= CONCEPT_DUPLICATE;
    ++n;
    // The problem has been counted and flagged by now, so the step's result does not depend on
    // whether messages are switched on.
    if (!report.on() || is_reportable(a->s_dx, a->s_lx) != 1) continue;
    report.at(a->o_sx, a->o_sy);
    report.target(a->s_dx, a->s_lx);
    if ((control & XM_SOURCE_MASK) == XM_SOURCE_QJK) {
      report.say("Error: Duplicate concept name '%s:%s' defined in extension elements", text(a->prefix), text(a->name));
    } else {
      char file_a[256], file_b[256];
      log_get_target(a->s_dx, a->s_lx, file_a, sizeof file_a);
      log_get_target(b->s_dx, b->s_lx, file_b, sizeof file_b);
      report.say("Error: Duplicate concept name '%s:%s' defined on line %d of '%s' and %d of '%s'", text(a->prefix),
                 text(a->name), line1(a->o_sy), file_a, line1(b->o_sy), file_b);
    }
  }
  for (int i = 0; i < count; ++i) {
    xm_concept_s* c = concepts.at(i);
    // The field may be filled to its last character without a NUL, so its length is bounded by the
    // field's size.
    const std::string data_type(c->data_type, strnlen(c->data_type, XM_DATA_TYPE_SIZE));
    if ((c->xc_flags & LOW_FLAGS) || data_type.empty()) continue;
    // Elements of other vocabularies (custom links and arcs, the filer's
    // segment content) take their types from XML Schema, not this table.
    if (xm_post::xbrl_group_of(*this, i) == 0 || xm_post::xbrl_group_of(*this, i) == XM_SUB_GROUP_NONE) continue;
    // The record is fetched again after calls into other code, here and below, so that no pointer
    // into the table has to stay valid across them.
    c = concepts.at(i);
    char prefix[256], local[1024];
    // Only the local part is looked up: "xbrli:monetaryItemType" is searched as
    // "monetaryItemType". A type that cannot be split counts as not found.
    const bool split = xString::sgml_get_qname_parts(data_type.c_str(), prefix, sizeof prefix, local, sizeof local) >= 0;
    if (split && data_type_find(local, 0) >= 0) continue;
    c = concepts.at(i);
    c->xc_flags |= CONCEPT_NO_DATA_TYPE;
    ++n;
    if (!report.on() || is_reportable(c->s_dx, c->s_lx) != 1) continue;
    report.at(c->o_sx, c->o_sy);
    report.target(c->s_dx, c->s_lx);
    report.say("Error: Data Type '%s' not found for concept '%s' line %d", data_type.c_str(), text(c->name),
               line1(c->o_sy));
  }
  // A concept without an id cannot be the target of a locator, and a duplicate is passed over so
  // that the id leads to the concept that was kept.
  for (int i = 0; i < count; ++i) {
    const xm_concept_s* c = concepts.at(i);
    if (text(c->id)[0] == 0 || (c->xc_flags & CONCEPT_DUPLICATE)) continue;
    const int added = post_process_add_id(ids, c->id, XM_ID_CONCEPT, i, c->s_dx, c->s_lx, c->o_sx, c->o_sy);
    if (added < 0) return added;
  }
  return n;
}

int xbrl_model::post_process_label_ids(xm_id_index_s* ids, class log*, progress*) {
  // With labels in the index under their own kind, a locator pointing at a label's id is told
  // apart from one pointing at nothing; the calculation step checks the kind. The index must
  // therefore be filled before locators are resolved against it.
  for (int i = 0; i < labels.count(); ++i) {
    const xm_label_s* l = labels.at(i);
    if (text(l->id)[0] == 0) continue;
    const int added = post_process_add_id(ids, l->id, XM_ID_LABEL, i, l->s_dx, l->s_lx, l->o_sx, l->o_sy);
    if (added < 0) return added;
  }
  return 0;
}

// ---- Labels and references ----

namespace {

// The resolution of label and reference links, in seven phases.
class link_resolution {
 public:
  link_resolution(xbrl_model* model, xm_id_index_s* ids, class log* messages, const link_kind& kind)
      : m_(model), ids_(ids), report_(model, messages), k_(kind) {}

  // The phases build on each other. locators() counts uses on arcs and arcs() counts uses on
  // resources; duplicate_arcs() reads the arc counts to choose which arc to flag, and
  // unreferenced() reads both. bind() comes last and passes over locators flagged before it.
  int run() {
    int result;
    // Arcs are searched by 'from' and resources by label, both through index array 0, so these
    // indexes have to be in order before the first phase.
    if ((result = ensure_index(m_, *k_.arcs, 0, &xm_arc_s::from)) < 0) return result;
    if (k_.labels) {
      if ((result = ensure_index(m_, m_->labels, 0, &xm_label_s::label)) < 0) return result;
    } else if ((result = ensure_index(m_, m_->reference_items, 0, &xm_r_item_s::label)) < 0) {
      return result;
    }
    locators();
    duplicate_locators();
    arcs();
    duplicate_arcs();
    unreferenced();
    if ((result = bind()) < 0) return result;
    return n_;
  }

 private:
  // Callers flag and count a problem first and ask this only about the message.
  bool reportable(int s_dx, int s_lx) { return report_.on() && m_->is_reportable(s_dx, s_lx) == 1; }
  void place(int s_dx, int s_lx, int column, int line) {
    report_.at(column, line);
    report_.target(s_dx, s_lx);
  }
  std::string file(int s_dx, int s_lx) {
    char out[4096];
    m_->log_get_target(s_dx, s_lx, out, sizeof out);
    return out;
  }
  // The text ends in a space because the message places it directly before a word: "(b.xml)
  // instance/taxonomy". When there is no second file to name it is empty and the sentence closes
  // up.
  std::string second_file(int s_dx_a, int s_lx_a, int s_dx_b, int s_lx_b) {
    char out[4096];
    if (m_->get_second_target(s_dx_a, s_lx_a, s_dx_b, s_lx_b, out) < 0 || out[0] == 0) return "";
    return std::string("(") + out + ") ";
  }
  // Two different numbers come back: the result is the arc's index in the table, as bind() uses
  // it, while *pos is its place in 'from' order, which each_arc_from() needs.
  int find_arc(const char* from, int* pos) {
    if (k_.arcs->count() == 0) return ERROR_EOD;
    return m_->find_arc_by_from(k_.arcs, from, pos);
  }
  // The position in the resources' label order of the first with the
  // xlink label, or a negative result.
  int find_resource(const char* label) {
    return k_.labels ? m_->find_label_by_label(label) : m_->find_reference_by_label(label);
  }
  // Each resource from a position on in label order with the label.
  template <typename F>
  void each_resource(int pos, const char* label, F f) {
    // Both branches do the same walk over different record types. The callback receives pointers
    // to the use count, the bound concept name and the bound concept index, so arcs() can count
    // and bind() can bind through one method. Several resources may share a label, and the walk
    // visits them together.
    if (k_.labels) {
      const int* index = m_->labels.index_array(0);
      for (int p = pos; index && p < m_->labels.index_count(0); ++p) {
        xm_label_s* l = m_->labels.at(index[p]);
        if (l == nullptr || std::strcmp(m_->text(l->label), label) != 0) break;
        f(&l->references, &l->concept_, &l->concept_pos);
      }
    } else {
      const int* index = m_->reference_items.index_array(0);
      for (int p = pos; index && p < m_->reference_items.index_count(0); ++p) {
        xm_r_item_s* r = m_->reference_items.at(index[p]);
        if (r == nullptr || std::strcmp(m_->text(r->label), label) != 0) break;
        f(&r->ref_count, &r->concept_, &r->concept_pos);
      }
    }
  }

  // A locator is checked step by step: its href must hold an id, the id must be in the index, and
  // an arc must start from its label. The first failure is flagged and ends the checks for that
  // locator.
  void locators() {
    for (int i = 0; i < k_.locators->count(); ++i) {
      xm_locator_s* l = k_.locators->at(i);
      if (closing(l->loc_flags)) continue;
      const std::string href = m_->text(l->href), label = m_->text(l->label);
      const bool shown = reportable(l->s_dx, l->s_lx);
      // The place is set once, ahead of the checks, as the three messages below all refer to this
      // locator.
      if (shown) place(l->s_dx, l->s_lx, l->o_sx, l->o_sy);
      std::string id;
      if (!id_of(href.c_str(), &id)) {
        l->loc_flags |= LOC_NO_ID;
        ++n_;
        if (shown) report_.say(k_.messages[1], href.c_str(), line1(l->o_sy));
        continue;
      }
      // Any indexed id passes here, whatever its kind; whether it names a concept is settled in
      // bind().
      if (m_->post_process_find_id(ids_, id.c_str()) < 0) {
        l->loc_flags |= LOC_NOT_INDEXED;
        ++n_;
        if (shown) report_.say(k_.messages[2], href.c_str(), line1(l->o_sy));
        continue;
      }
      int pos = -1;
      if (find_arc(label.c_str(), &pos) >= 0) {
        // This count is what marks an arc as referenced later on. Two locators with the same label
        // raise it to 2 on the arcs that start from that label.
        each_arc_from(m_, *k_.arcs, 0, pos, &xm_arc_s::from, label.c_str(), [](xm_arc_s* a) { ++a->ref_cnt; });
      } else {
        l = k_.locators->at(i);
        l->loc_flags |= LOC_NO_ARC;
        ++n_;
        if (shown) report_.say(k_.messages[3], label.c_str(), line1(l->o_sy));
      }
    }
  }

  void duplicate_locators() {
    n_ += flag_duplicate_locators(m_, *k_.locators, [this](const xm_locator_s& a, const xm_locator_s& b) {
      if (!reportable(a.s_dx, a.s_lx)) return;
      place(a.s_dx, a.s_lx, a.o_sx, a.o_sy);
      const std::string x = second_file(a.s_dx, a.s_lx, b.s_dx, b.s_lx);
      report_.say(k_.messages[4], m_->text(a.href), m_->text(a.label), line1(a.o_sy), line1(b.o_sy), x.c_str());
    });
  }

  // An arc is sound when its 'to' label names at least one resource, and the resources with that
  // label each gain a use. One that is never reached keeps a count of 0, which unreferenced()
  // looks for.
  void arcs() {
    for (int i = 0; i < k_.arcs->count(); ++i) {
      xm_arc_s* a = k_.arcs->at(i);
      if (closing(a->arc_flags)) continue;
      const std::string to = m_->text(a->to);
      const int pos = find_resource(to.c_str());
      a = k_.arcs->at(i);
      if (pos < 0) {
        a->arc_flags |= ARC_UNRESOLVED;
        ++n_;
        if (reportable(a->s_dx, a->s_lx)) {
          place(a->s_dx, a->s_lx, a->o_sx, a->o_sy);
          report_.say(k_.messages[5], to.c_str(), line1(a->o_sy));
        }
        continue;
      }
      each_resource(pos, to.c_str(), [](int32_t* uses, uint32_t*, int32_t*) { ++*uses; });
    }
  }

  void duplicate_arcs() {
    const int count = k_.arcs->count();
    // A priority of -1 compares as 0, so two arcs that differ only in having -1 and 0 are
    // duplicates.
    auto priority = [](int32_t p) { return p == -1 ? 0 : p; };
    for (int i = 0; i < count; ++i) {
      xm_arc_s* a = k_.arcs->at(i);
      // A flagged arc is not used as the first of a pair again. With three equal arcs that are
      // referenced, the pairs 1-2 and 1-3 flag arcs 2 and 3, which are then skipped, so 2 is
      // counted and not 3.
      if (closing(a->arc_flags) || (a->arc_flags & ARC_DUPLICATE)) continue;
      for (int j = i + 1; j < count; ++j) {
        xm_arc_s* b = k_.arcs->at(j);
        // Like the locators, arcs are compared in table order, so those with the same 'from' must
        // stand together.
        if (std::strcmp(m_->text(a->from), m_->text(b->from)) != 0) break;
        if (std::strcmp(m_->text(a->to), m_->text(b->to)) != 0 || priority(a->priority) != priority(b->priority) ||
            a->link_x != b->link_x)
          continue;
        (a->ref_cnt == 0 ? a : b)->arc_flags |= ARC_DUPLICATE;
        ++n_;
        if (!reportable(a->s_dx, a->s_lx)) continue;
        place(b->s_dx, b->s_lx, b->o_sx, b->o_sy);
        const std::string x = second_file(a->s_dx, a->s_lx, b->s_dx, b->s_lx);
        report_.say(k_.messages[6], m_->text(a->from), m_->text(a->to), line1(a->o_sy), line1(b->o_sy), x.c_str());
      }
    }
  }

  // Reports only: it sets no flag and leaves n_ alone, so an unused arc or resource does not
  // change the step's result. It has to run after locators() and arcs(), which make the counts it
  // reads.
  void unreferenced() {
    report_.type(k_.labels ? LOG_ADVISORY : report_.warning());
    for (int i = 0; i < k_.arcs->count(); ++i) {
      const xm_arc_s* a = k_.arcs->at(i);
      // An arc flagged earlier has had its own message, so it is not reported again as
      // unreferenced.
      if (closing(a->arc_flags) || (a->arc_flags & LOW_FLAGS) || a->ref_cnt != 0) continue;
      if (!reportable(a->s_dx, a->s_lx)) continue;
      place(a->s_dx, a->s_lx, a->o_sx, a->o_sy);
      if (k_.labels)
        report_.say(k_.messages[7], m_->text(a->from), m_->text(a->to), line1(a->o_sy), file(a->s_dx, a->s_lx).c_str());
      else
        report_.say(k_.messages[7], m_->text(a->from), m_->text(a->to), line1(a->o_sy));
    }
    report_.type(k_.labels ? LOG_ADVISORY : report_.warning());
    if (k_.labels) {
      if (m_->get_qjk_state() != nullptr) return;
      for (int i = 0; i < m_->labels.count(); ++i) {
        const xm_label_s* l = m_->labels.at(i);
        if ((l->la_flags & LOW_FLAGS) || l->references != 0 || !reportable(l->s_dx, l->s_lx)) continue;
        place(l->s_dx, l->s_lx, l->o_sx, l->o_sy);
        report_.say(k_.messages[8], m_->text(l->label), line1(l->o_sy), file(l->s_dx, l->s_lx).c_str());
      }
    } else {
      for (int i = 0; i < m_->reference_items.count(); ++i) {
        const xm_r_item_s* r = m_->reference_items.at(i);
        if ((r->ri_flags & LOW_FLAGS) || r->ref_count != 0 || !reportable(r->s_dx, r->s_lx)) continue;
        place(r->s_dx, r->s_lx, r->o_sx, r->o_sy);
        report_.say(k_.messages[8], m_->text(r->label), line1(r->o_sy));
      }
    }
  }

  // Follows the chain locator, concept, arc, resource: the href's id gives the concept, the
  // locator's label gives the arc, and the resources under the arc's 'to' label receive the
  // concept's name and table index.
  int bind() {
    // The concept message goes out at the step's own severity.
    report_.type(report_.high());
    for (int i = 0; i < k_.locators->count(); ++i) {
      xm_locator_s* l = k_.locators->at(i);
      if (closing(l->loc_flags) || (l->loc_flags & LOW_FLAGS)) continue;
      std::string id;
      id_of(m_->text(l->href), &id);
      int concept_index = -1;
      const int pos = m_->find_concept_by_id(id.c_str(), &concept_index);
      l = k_.locators->at(i);
      if (pos < 0) {
        l->loc_flags |= LOC_NO_CONCEPT;
        ++n_;
        if (reportable(l->s_dx, l->s_lx)) {
          place(l->s_dx, l->s_lx, l->o_sx, l->o_sy);
          report_.say("Error: Concept id '%s' not found on line %d of instance/taxonomy", id.c_str(), line1(l->o_sy));
        }
        continue;
      }
      // A successful search must give a position within the concepts and a valid index. Anything
      // else means the index and the table disagree, so the whole step ends with an error instead
      // of going on.
      if (pos >= m_->concepts.count() || concept_index < 0) {
        mb::internal(k_.step_name, 1, -1);
        return ERROR_CONDITION;
      }
      xm_concept_s* c = m_->concepts.at(concept_index);
      // Counted as soon as the concept is known, so a concept's count includes locators whose arc
      // or resource is then not found.
      ++(k_.labels ? c->label_references : c->reference_references);
      const uint32_t name = c->name;
      const std::string label = m_->text(l->label);
      int arc_pos = -1;
      const int arc = find_arc(label.c_str(), &arc_pos);
      // Not counted or reported here, as locators() and arcs() have already dealt with arcs and
      // resources that are not found.
      if (arc < 0) continue;
      const std::string to = m_->text(k_.arcs->at(arc)->to);
      const int resource = find_resource(to.c_str());
      if (resource < 0) continue;
      each_resource(resource, to.c_str(), [&](int32_t*, uint32_t* bound, int32_t* bound_pos) {
        *bound = name;
        *bound_pos = concept_index;
      });
    }
    return 0;
  }

  xbrl_model* m_;
  xm_id_index_s* ids_;
  xm_post_report report_;
  // Held by reference, so the link_kind must outlive this object; the two callers below keep it in
  // a local and run the resolution at once.
  const link_kind& k_;
  int n_ = 0;
};

}  // namespace

int xbrl_model::post_process_labels(xm_id_index_s* ids, class log* messages, progress*) {
  const link_kind kind{
      true,
      &label_locators,
      &label_arcs,
      "xbrl_model::post_process_labels",
      {nullptr, "Error: XPointer '%s' syntax error on line %d of instance/taxonomy",
       "Error: Locator href '%s' not found on line %d of instance/taxonomy",
       "Error: Locator label '%s' arc not found on line %d of instance/taxonomy",
       "Error: Duplicate locator '%s' - '%s' defined on lines %d and %d of %sinstance/taxonomy",
       "Error: Label entry for XBRL label (id) '%s' in arc not found on line %d of instance/taxonomy",
       "Error: Duplicate label arc '%s' - '%s' defined on lines %d and %d %sof instance/taxonomy",
       "Warning: Unreferenced label arc '%s' - '%s' defined on line %d of '%s'",
       "Advisory: Unreferenced label '%s' - defined on line and %d of '%s'"}};
  return link_resolution(this, ids, messages, kind).run();
}

int xbrl_model::post_process_references(xm_id_index_s* ids, class log* messages, progress*) {
  const link_kind kind{
      false,
      &reference_locators,
      &reference_arcs,
      "xbrl_model::post_process_references",
      {nullptr, "Error: XPointer '%s' syntax error on line %d of instance/taxonomy",
       "Error: Locator href '%s' not found on line %d of instance/taxonomy",
       "Error: Locator reference '%s' arc not found on line %d of instance/taxonomy",
       "Error: Duplicate locator '%s' - '%s' defined on lines %d and %d of %sinstance/taxonomy",
       "Error: Reference entry for XBRL label (id) '%s' in in arc not found on line %d of instance/taxonomy",
       "Error: Duplicate reference arc '%s' - '%s' defined on lines %d and %d %sof instance/taxonomy",
       "Warning: Unreferenced reference arc '%s' - '%s' defined on line %d of instance/taxonomy",
       "Warning: Unreferenced reference item '%s' defined on line %d of instance/taxonomy"}};
  return link_resolution(this, ids, messages, kind).run();
}

// ---- Calculations ----

int xbrl_model::post_process_calculations(xm_id_index_s* ids, class log* messages, progress*) {
  // Checks run before items are made: locators are resolved and flagged, duplicates are paired,
  // then sound arcs become items and links without arcs get an item of their own. The answer is
  // the number of problems, or a negative result when an index or an append fails.
  xm_post_report report(this, messages);
  int n = 0, result;
  // Calculation arcs need a second index, by 'to', because a locator here may stand at either end
  // of an arc. The locators' index by label serves the search for an arc's two ends further down.
  if ((result = ensure_index(this, calculation_locators, 0, &xm_locator_s::label)) < 0 ||
      (result = ensure_index(this, calculation_arcs, 0, &xm_arc_s::from)) < 0 ||
      (result = ensure_index(this, calculation_arcs, 1, &xm_arc_s::to)) < 0)
    return result;
  auto reportable = [&](int s_dx, int s_lx) { return report.on() && is_reportable(s_dx, s_lx) == 1; };
  auto file = [&](int s_dx, int s_lx) {
    char out[4096];
    log_get_target(s_dx, s_lx, out, sizeof out);
    return std::string(out);
  };

  // Locators.
  for (int i = 0; i < calculation_locators.count(); ++i) {
    xm_locator_s* l = calculation_locators.at(i);
    if (closing(l->loc_flags)) continue;
    const std::string href = text(l->href), label = text(l->label);
    const bool shown = reportable(l->s_dx, l->s_lx);
    const int line = l->o_sy, s_dx = l->s_dx, s_lx = l->s_lx;
    if (shown) {
      report.at(l->o_sx, l->o_sy);
      report.target(s_dx, s_lx);
    }
    std::string id;
    // The chain below only picks the flag, the message and the text to show; the lines after it
    // set the flag, count and report. Only a locator without an arc is dealt with inside the
    // chain.
    uint32_t bit = 0;
    const char* message = nullptr;
    const char* shown_text = href.c_str();
    int found = -1;
    if (!id_of(href.c_str(), &id)) {
      bit = LOC_NO_ID;
      message = "Error: Calculation xPointer '%s' syntax error on line %d of %s";
    } else if ((found = post_process_find_id(ids, id.c_str())) < 0) {
      bit = LOC_NOT_INDEXED;
      message = "Error: Calculation locator href '%s' not found on line %d of %s";
    } else if (ids->entries.at(found)->kind != XM_ID_CONCEPT) {
      bit = LOC_NOT_CONCEPT_ID;
      message = "Error: Calculation locator href '%s' should point to a concept on line %d of %s";
    } else {
      int from_pos = -1, to_pos = -1;
      const bool from = calculation_arcs.count() && find_arc_by_from(&calculation_arcs, label.c_str(), &from_pos) >= 0;
      const bool to = calculation_arcs.count() && find_arc_by_to(&calculation_arcs, label.c_str(), &to_pos) >= 0;
      // One end is enough: a total may appear only as 'from' and a lowest item only as 'to'.
      if (!from && !to) {
        bit = LOC_NO_ARC;
        shown_text = label.c_str();
        // Lowered for this one message and set back before the next locator, since the severity
        // stays in force for later messages.
        report.type(LOG_WARNING);
        calculation_locators.at(i)->loc_flags |= bit;
        ++n;
        if (shown) report.say("Warning: Calculation locator label '%s' arc not found on line %d of %s", shown_text,
                              line1(line), file(s_dx, s_lx).c_str());
        report.type(report.high());
        continue;
      }
      // An arc gains a use from each of its ends, so one arc from A to B, with one locator for
      // each label, ends with a count of 2.
      auto count_use = [](xm_arc_s* a) { ++a->ref_cnt; };
      if (from) each_arc_from(this, calculation_arcs, 0, from_pos, &xm_arc_s::from, label.c_str(), count_use);
      if (to) each_arc_from(this, calculation_arcs, 1, to_pos, &xm_arc_s::to, label.c_str(), count_use);
      continue;
    }
    calculation_locators.at(i)->loc_flags |= bit;
    ++n;
    if (shown) report.say(message, shown_text, line1(line), file(s_dx, s_lx).c_str());
  }

  // Duplicate locators.
  n += flag_duplicate_locators(this, calculation_locators, [&](const xm_locator_s& a, const xm_locator_s& b) {
    if (!reportable(a.s_dx, a.s_lx)) return;
    report.at(a.o_sx, a.o_sy);
    report.target(a.s_dx, a.s_lx);
    char second[4096] = "";
    std::string x;
    if (get_second_target(a.s_dx, a.s_lx, b.s_dx, b.s_lx, second) >= 0 && second[0])
      x = std::string("(") + second + ") ";
    report.say("Error: Calculation duplicate locator '%s' - '%s' defined on lines %d and %d of %sinstance/taxonomy",
               text(a.href), text(a.label), line1(a.o_sy), line1(b.o_sy), x.c_str());
  });

  // Items, one per sound arc.
  for (int i = 0; i < calculation_arcs.count(); ++i) {
    const xm_arc_s arc = *calculation_arcs.at(i);
    // An arc with any of its low 17 flag bits set makes no item.
    if (arc.arc_flags & 0x1FFFFu) continue;
    const xm_link_s* link = calculation_links.at(arc.link_x);
    xm_calc_s item{};
    if (link) take_link(&item, *link);
    item.link_x = arc.link_x;
    item.order = arc.order;
    item.arc_x = i;
    item.weight = whole_weight(text(arc.weight));
    item.a_sx = arc.o_sx;
    item.a_sy = arc.o_sy;
    // Zero is a valid table index, so the zeroed item needs -1 to say that an end is not yet
    // known.
    item.loc_from_x = item.loc_to_x = item.group_concept_pos = item.item_concept_pos = -1;
    std::string failure, shown;
    // The two ends: 'to' first, then 'from'.
    for (int end = 0; end < 2 && failure.empty(); ++end) {
      // End 0 is the arc's 'to', the concept being added up, and fills the item_ fields; end 1 is
      // its 'from', the total, and fills the group_ fields. A failure at 'to' ends the loop, so an
      // arc gives at most one message and its 'from' locator is not counted.
      const std::string label = text(end == 0 ? arc.to : arc.from);
      const int l = find_locator_by_label(&calculation_locators, label.c_str(), nullptr);
      if (l < 0 || l >= calculation_locators.count()) {
        failure = end == 0 ? "Error: Calculation arc reference 'to' locator label '%s' not found on line %d of "
                             "instance/taxonomy"
                           : "Error: Calculation arc reference 'from' locator label '%s' not found on line %d of "
                             "instance/taxonomy";
        shown = label;
        break;
      }
      xm_locator_s* locator = calculation_locators.at(l);
      ++locator->ref_cnt;
      (end == 0 ? item.loc_to_x : item.loc_from_x) = l;
      std::string id;
      id_of(text(locator->href), &id);
      const int concept_index = concept_of(this, id);
      if (concept_index < 0) {
        failure = "Error: Calculation arc/log reference 'to' concept id '%s' not found on line %d of instance/taxonomy";
        shown = id;
        break;
      }
      xm_concept_s* c = concepts.at(concept_index);
      ++c->calculation_references;
      if (end == 0) {
        item.item_prefix = c->prefix;
        item.item_concept = c->name;
        item.item_concept_pos = concept_index;
      } else {
        item.group_prefix = c->prefix;
        item.group_concept = c->name;
        item.group_concept_pos = concept_index;
      }
    }
    if (!failure.empty()) {
      // The item built so far is dropped, so calculation_items holds no entry with only one end
      // resolved.
      calculation_arcs.at(i)->arc_flags |= ARC_UNRESOLVED;
      ++n;
      if (reportable(arc.s_dx, arc.s_lx)) {
        report.at(arc.o_sx, arc.o_sy);
        report.target(arc.s_dx, arc.s_lx);
        report.say(failure.c_str(), shown.c_str(), line1(arc.o_sy));
      }
      continue;
    }
    const int added = calculation_items.append(item, "cdm");
    if (added < 0) return added;
  }

  // Links without arcs.
  for (int i = 0; i < calculation_links.count(); ++i) {
    const xm_link_s* link = calculation_links.at(i);
    // A link without arcs still gets one item, so its title and role are not lost. CALC_NO_ARCS
    // tells it from a real item, and its indexes and arc position are -1.
    if (link->f_arc_index != -1) continue;
    xm_calc_s item{};
    take_link(&item, *link);
    item.link_x = i;
    item.arc_x = item.loc_from_x = item.loc_to_x = item.group_concept_pos = item.item_concept_pos = -1;
    item.a_sx = item.a_sy = -1;
    item.cal_flags = CALC_NO_ARCS;
    const int added = calculation_items.append(item, "cdm");
    if (added < 0) return added;
  }
  return n;
}

// ---- Presentations ----

int xbrl_model::post_process_presentations_find_locator(int first, uint32_t label, char* dst) {
  // Cleared first, so a caller's buffer is an empty string after any failure. dst may be null when
  // only the concept's index is wanted.
  if (dst) dst[0] = 0;
  if (first < 0 || first >= presentation_locators.count()) return ERROR_EOD;
  const std::string wanted = text(label);
  for (int i = first; i < presentation_locators.count(); ++i) {
    const xm_locator_s* l = presentation_locators.at(i);
    // The search stays inside one link, from its first locator to the closing record, so the same
    // label in another link is not matched.
    if (closing(l->loc_flags)) break;
    if (wanted != text(l->label)) continue;
    std::string id;
    id_of(text(l->href), &id);
    const int concept_index = concept_of(this, id);
    // ERROR_SOFT says the locator was found but its id names no concept, while ERROR_EOD says
    // there is no locator with the label. Both are negative, and the presentation step treats them
    // alike.
    if (concept_index < 0) return ERROR_SOFT;
    const xm_concept_s* c = concepts.at(concept_index);
    if (dst) std::snprintf(dst, ID_SIZE, "%s:%s", text(c->prefix), text(c->name));
    return concept_index;
  }
  return ERROR_EOD;
}

int xbrl_model::post_process_presentations(xm_id_index_s*, class log* messages, progress*) {
  // Turns each link with arcs and locators into a tree record and a flat run of entries in
  // presentation_entries: the root, then the arcs' targets in arc order with their depth as an
  // indent, then an end mark.
  xm_post_report report(this, messages);
  int n = 0, result;
  auto reportable = [&](int s_dx, int s_lx) { return report.on() && is_reportable(s_dx, s_lx) == 1; };
  char name[ID_SIZE];
  auto put = [&](const char* t, uint32_t* out) { return put_text(t, out); };

  for (int b = 0; b < presentation_links.count(); ++b) {
    const xm_link_s link = *presentation_links.at(b);
    xm_p_index_s tree{};
    tree.id = link.id;
    tree.type = link.type;
    tree.title = link.title;
    tree.role = link.role;
    tree.lnk_x = b;
    tree.loc_x = link.f_loc_index;
    tree.arc_x = link.f_arc_index;
    tree.le_x = presentation_entries.count();
    tree.spare_a = tree.spare_b = -1;
    // The tree itself is appended only after its entries, which already store this index in m_x.
    // Nothing else may be appended to presentation_trees in between, or the entries would point at
    // the wrong tree.
    const int tree_index = presentation_trees.count();
    // Such a link keeps its title and role in a tree without entries, told by le_x being -1.
    if (link.f_arc_index == -1 || link.f_loc_index == -1) {
      tree.le_x = -1;
      if ((result = presentation_trees.append(tree, "pim")) < 0) return result;
      continue;
    }
    if (link.f_loc_index >= presentation_locators.count()) return ERROR_RANGE;
    std::string id;
    // The link's first locator decides the tree's own concept. If that names no concept the link
    // makes neither tree nor entries, and the next link takes the same tree index.
    id_of(text(presentation_locators.at(link.f_loc_index)->href), &id);
    const int root = concept_of(this, id);
    if (root < 0) {
      if (reportable(link.s_dx, link.s_lx)) {
        report.at(link.s_sx, link.s_sy);
        report.target(link.s_dx, link.s_lx);
        report.say("Error: Presentation locator reference '%s' not found in concept list on line %d of "
                   "linkbase/taxonomy",
                   id.c_str(), line1(link.s_sy));
      }
      continue;
    }
    {
      xm_concept_s* c = concepts.at(root);
      ++c->presentation_references;
      tree.prefix = c->prefix;
      tree.concept_ = c->name;
      std::snprintf(name, sizeof name, "%s:%s", text(c->prefix), text(c->name));
      if ((result = put(name, &tree.element)) < 0) return result;
    }

    for (int a = link.f_arc_index; a < presentation_arcs.count(); ++a) {
      const xm_arc_s arc = *presentation_arcs.at(a);
      if (closing(arc.arc_flags)) break;
      const bool shown = reportable(arc.s_dx, arc.s_lx);
      auto say_at_arc = [&](const char* format, uint32_t label) {
        ++n;
        if (!shown) return;
        report.at(arc.o_sx, arc.o_sy);
        report.target(arc.s_dx, arc.s_lx);
        report.say(format, text(label), line1(arc.o_sy));
      };
      // The first arc also supplies the root entry, made from its 'from' end, before its 'to' end
      // is handled like that of the other arcs. If the root cannot be resolved, this arc is left
      // out altogether.
      if (a == link.f_arc_index) {
        const int c = post_process_presentations_find_locator(link.f_loc_index, arc.from, name);
        if (c < 0) {
          say_at_arc("Error: Presentation 'from' locator '%s' not found on line %d of linkbase/taxonomy", arc.from);
          continue;
        }
        xm_concept_s* concept_record = concepts.at(c);
        ++concept_record->presentation_references;
        xm_p_entry_s entry{};
        entry.m_x = tree_index;
        // The root is stored under its own label as though an arc had led to it, so the search for
        // a parent below finds it like any other entry. Its indent stays 0.
        entry.arc_to = arc.from;
        entry.prefix = concept_record->prefix;
        entry.concept_ = concept_record->name;
        if ((result = put(name, &entry.element)) < 0) return result;
        const int added = presentation_entries.append(entry, "pem");
        if (added < 0) return added;
        tree.le_x = added;
      }
      xm_p_entry_s entry{};
      entry.m_x = tree_index;
      entry.title = arc.title;
      entry.order = arc.order;
      entry.arc_to = arc.to;
      entry.role = arc.preferred_label;
      const int c = post_process_presentations_find_locator(link.f_loc_index, arc.to, name);
      if (c < 0) {
        say_at_arc("Error: Presentation 'to' locator '%s' not found on line %d of linkbase/taxonomy", arc.to);
        // The entry is still appended, flagged and without a concept, so the arc keeps its place
        // in the tree.
        entry.pe_flags = XM_P_ENTRY_TO_NOT_FOUND;
      } else {
        xm_concept_s* concept_record = concepts.at(c);
        ++concept_record->presentation_references;
        entry.prefix = concept_record->prefix;
        entry.concept_ = concept_record->name;
        if ((result = put(name, &entry.element)) < 0) return result;
        const std::string from = text(arc.from);
        // Looks back for the latest entry with the label the arc starts from and goes one deeper.
        // Arcs A to B, B to C and A to D give A 0, B 1, C 2 and D 1. The lower bound le_x keeps
        // the search in this tree. A parent must come before its children in arc order; where none
        // is found the indent stays 0.
        for (int e = presentation_entries.count() - 1; e >= tree.le_x && e >= 0; --e) {
          const xm_p_entry_s* earlier = presentation_entries.at(e);
          if (from == text(earlier->arc_to)) {
            entry.indent = earlier->indent + 1;
            break;
          }
        }
        // The call overwrites name, so the entry's own element had to be stored before it.
        if (post_process_presentations_find_locator(link.f_loc_index, arc.from, name) >= 0) {
          if ((result = put(name, &entry.parent)) < 0) return result;
        } else {
          say_at_arc("Error: Presentation 'from' locator '%s' not found on line %d of linkbase/taxonomy", arc.from);
          entry.pe_flags = XM_P_ENTRY_TO_NOT_FOUND;
        }
      }
      if ((result = presentation_entries.append(entry, "pem")) < 0) return result;
    }
    // Written even when no arc gave an entry, so a reader starting at le_x meets an end mark
    // before the next tree's entries.
    xm_p_entry_s end{};
    end.pe_flags = ENTRY_END;
    if ((result = presentation_entries.append(end, "pem")) < 0) return result;
    // Appended last, once le_x has been set to the root entry's index; the record then lands at
    // tree_index, as the entries expect.
    if ((result = presentation_trees.append(tree, "pim")) < 0) return result;
  }
  return n;
}
