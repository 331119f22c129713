// Random models through post-processing: the bytes are a program of adds
// (checked and plain) of contexts, units, facts, concepts, footnotes and
// label, calculation, presentation and reference links over a small
// alphabet of names, so that ids collide, hrefs dangle, arcs form cycles
// and indexes leave their tables. Every run ends with a result; the records
// read back afterwards, and a second run over the same model ends too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/message_log.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

// Input bytes are spent one at a time as small choices that fill a model's tables, and one cursor
// is shared by the entry point and the helpers, so the order of draws decides what gets built. The
// entry point draws the settings first, then adds records until the bytes run out. It sorts the
// tables, post-processes the model twice and reads the results back after each run. Plain records
// hold their strings as offsets into the model's pool, so their texts must go into that same
// model.
class program {
 public:
  program(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  // Answers 0 to n - 1 and spends one byte: 200 with n = 6 gives 2. Once the input has ended it
  // answers 0 without moving, so a half-built record can still be finished. n must not be 0.
  int next(int n) { return at_ < size_ ? data_[at_++] % n : 0; }
  // Only six names exist per stem, "c0" to "c5" for "c", which is why separate records often share
  // an id or refer to each other.
  std::string name(const char* stem) { return stem + std::to_string(next(6)); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

uint32_t put(xbrl_model& m, const std::string& text) {
  int offset = 0;
  m.pool.put_string(text.c_str(), -1, &offset);
  return static_cast<uint32_t>(offset);
}

// The draws that index these three tables use their lengths as fixed numbers, 8, 7 and 8, so a
// changed table needs its draw changed too.
const char* const DATES[] = {"2022-06-30", "2021-07-01", "forever", "FOREVER", "2022-13-45", "2022-01-01T10:00:00", "", "x"};
const char* const TYPES[] = {"xbrli:decimalItemType", "xbrli:stringItemType", "xbrli:monetaryItemType",
                             "nonnum:textBlockItemType", "my:nothingType", "", "xbrli:booleanItemType"};
const char* const VALUES[] = {"12", "", "abc", "<b>x</b> &amp; y", "&bogus; z", "1.5E3", "true", "  "};

// One extended link: locators, arcs and resources over a few labels.
void add_link(xbrl_model& m, program& p, xm_table<xm_link_s>& links, xm_table<xm_locator_s>& locators,
              xm_table<xm_arc_s>& arcs, int resources) {
  xm_link_s link{};
  link.id = put(m, p.name("l"));
  link.role = put(m, p.name("http://r/"));
  // Taken before this link's own locators are appended, so the count is the index the first of
  // them will get. With 10 locators in the table the draw gives 9, 10 or 11, and only 10 is exact;
  // -1 is the other choice.
  link.f_loc_index = p.next(8) == 0 ? -1 : locators.count() + p.next(3) - 1;
  link.f_arc_index = p.next(8) == 0 ? -1 : arcs.count() + p.next(3) - 1;
  link.s_dx = link.s_lx = p.next(4) - 1;
  const int index = links.append(link, "lm");
  // Counting down to 0 inclusive makes one to four locators, never none.
  for (int i = p.next(4); i >= 0; --i) {
    xm_locator_s l{};
    // The "i" names are also used for concept ids, so such an href can match a concept; the other
    // form has no "#" at all.
    l.href = put(m, p.next(5) ? "r.xsd#" + p.name("i") : p.name("nohash"));
    l.label = put(m, p.name("loc"));
    l.link_x = index;
    l.s_dx = l.s_lx = p.next(4) - 1;
    locators.append(l, "lom");
  }
  // A closing record marks where this link's run of locators stops in the shared table; the arcs
  // get one as well.
  xm_locator_s end_loc{};
  end_loc.loc_flags = XM_RECORD_CLOSING;
  locators.append(end_loc, "lom");
  for (int i = p.next(5); i >= 0; --i) {
    xm_arc_s a{};
    a.from = put(m, p.name("loc"));
    // Both ends may draw a "loc" name, so an arc from loc2 to loc2 or a longer loop can arise.
    a.to = put(m, p.next(2) ? p.name("loc") : p.name("res"));
    a.priority = p.next(3) - 1;
    a.weight = put(m, p.next(2) ? "1" : "-1.0");
    // Mostly the link just appended; index + 5 may lie past the end of the link table.
    a.link_x = p.next(6) ? index : index + 5;
    a.order = p.next(4);
    arcs.append(a, "am");
  }
  xm_arc_s end_arc{};
  end_arc.arc_flags = XM_RECORD_CLOSING;
  arcs.append(end_arc, "am");
  // Label resources, for label links.
  for (int i = 0; i < resources; ++i) {
    xm_label_s r{};
    r.label = put(m, p.name("res"));
    // Offset 0 stands for no id, and the name is drawn only when one is wanted.
    r.id = p.next(3) ? 0 : put(m, p.name("i"));
    r.text = put(m, p.name("text"));
    r.link_x = index;
    m.labels.append(r, "ldm");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  platform::ui_set_quiet(true);
  program p(data, size);
  xbrl_model m;
  m.initialize_instance_data();
  m.initialize_taxonomy_data();
  m.set_error_level(p.next(3));
  if (p.next(2)) m.set_option(XM_CONTROL_SOURCE_FOLDER_ONLY, 1);
  // Only the source bits are replaced; the other control bits, including those from the calls
  // above, are kept.
  m.control = (m.control & ~XM_SOURCE_MASK) | (p.next(4) == 0 ? XM_SOURCE_QJK : XM_SOURCE_XML);
  char msg[1024];
  // Each turn spends at least the byte that picks the case, so the loop ends with the input.
  while (p.more()) {
    switch (p.next(10)) {
      case 0: {
        xm_context_p_s c{};
        // The record takes bare pointers to these strings, so they must outlive the add_context
        // call.
        const std::string id = p.name("c"), member = p.name("my:M"), dimension = p.name("my:Axis");
        c.id = id.c_str();
        c.entity = p.next(5) ? "1" : "";
        c.scheme = "http://s";
        c.date_a = DATES[p.next(8)];
        c.date_b = DATES[p.next(8)];
        if (p.next(2)) {
          c.dimension[0] = dimension.c_str();
          c.value[0] = member.c_str();
          if (p.next(3) == 0) c.domain[0] = "my:Domain";
        }
        m.add_context(&c, msg, 1 + 2 * p.next(2));
        break;
      }
      case 1: {
        xm_unit_p_s u{};
        const std::string id = p.name("u"), measure = p.name("iso4217:X");
        u.id = id.c_str();
        u.measure[0] = measure.c_str();
        m.add_unit(&u, msg, 1);
        break;
      }
      case 2: {
        xm_fact_s f{};
        f.element = put(m, p.name("my:C"));
        f.concept_ = put(m, p.next(6) ? p.name("C") : "");
        f.fact_id = p.next(2) ? put(m, p.name("i")) : 0;
        f.context_id = put(m, p.next(6) ? p.name("c") : "");
        f.unit_id = p.next(2) ? put(m, p.name("u")) : 0;
        f.raw_data = put(m, VALUES[p.next(8)]);
        // Either the same pool text as raw_data or offset 0, so both forms of a fact reach
        // post-processing.
        f.data = p.next(2) ? f.raw_data : 0;
        f.nil = p.next(4) == 0;
        f.decimals = p.next(2) ? -1 : 0x10000000;
        f.precision = p.next(3) ? -1 : 0x10000000;
        f.transform = p.next(3) ? -1 : 0;
        f.concept_x = f.context_x = f.unit_x = -1;
        f.attributes = p.next(5) == 0 ? XM_FACT_QJK_NEGATED : 0;
        f.o_sy = f.d_sy = p.next(50) - 1;
        m.add_fact(&f);
        break;
      }
      case 3: {
        xm_concept_p_s c{};
        const std::string name = p.name("C"), id = p.name("i");
        c.name = name.c_str();
        c.prefix = p.next(2) ? "my" : "other";
        c.id = p.next(4) ? id.c_str() : nullptr;
        c.data_type = TYPES[p.next(7)];
        c.nillable = static_cast<uint8_t>(p.next(2));
        c.substitution_group = XM_SUB_GROUP_ITEM;
        // When the checked add refuses the concept, the same name and id go in through the plain
        // add, so refused records such as clashing ones can still enter the table. An empty type
        // skips both.
        if (c.data_type[0] && m.add_concept(&c, msg) < 0) {
          xm_concept_s plain{};
          plain.name = put(m, name);
          plain.id = put(m, id);
          plain.s_dx = plain.s_lx = -1;
          m.add_concept(&plain);
        }
        break;
      }
      case 4:
        add_link(m, p, m.label_links, m.label_locators, m.label_arcs, p.next(4));
        break;
      case 5:
        add_link(m, p, m.calculation_links, m.calculation_locators, m.calculation_arcs, 0);
        break;
      case 6:
        add_link(m, p, m.presentation_links, m.presentation_locators, m.presentation_arcs, 0);
        break;
      // No link record is added here, and the labels are drawn separately, so an arc may name a
      // locator or item that does not exist.
      case 7: {
        xm_r_item_s r{};
        r.label = put(m, p.name("res"));
        m.reference_items.append(r, "rim");
        xm_locator_s l{};
        l.href = put(m, "r.xsd#" + p.name("i"));
        l.label = put(m, p.name("loc"));
        m.reference_locators.append(l, "rlom");
        xm_arc_s a{};
        a.from = put(m, p.name("loc"));
        a.to = put(m, p.name("res"));
        m.reference_arcs.append(a, "raam");
        break;
      }
      case 8: {
        xm_locator_s l{};
        // Facts draw their ids from the same "i" names, so a locator can point at a real fact.
        l.href = put(m, (p.next(4) ? "#" : "") + p.name("i"));
        l.label = put(m, p.name("fl"));
        m.footnote_locators.append(l, "flm");
        xm_arc_s a{};
        a.from = put(m, p.name("fl"));
        a.to = put(m, p.name("fn"));
        m.footnote_arcs.append(a, "faam");
        xm_footnote_s n{};
        n.label = put(m, p.name("fn"));
        m.footnotes.append(n, "fnm");
        break;
      }
      default: {
        // A data type named like another.
        const int found = m.data_type_find("stringItemType", 0);
        if (found >= 0) {
          // Copied by value, so appending to the same table cannot disturb the source record
          // midway. Without the new namespace the copy is an exact duplicate.
          xm_data_type_s copy = *m.data_types.at(found);
          if (p.next(2)) copy.namespace_ = put(m, "http://other");
          m.data_types.append(copy, "dtam");
          m.data_type_sort();
        }
        break;
      }
    }
  }
  // The loaders leave their tables sorted.
  m.sort_contexts();
  m.sort_units();
  m.sort_footnotes();
  m.sort_concepts();
  m.sort_calculations();
  m.sort_labels();
  m.sort_references();
  m.data_type_sort();
  // The second run starts from whatever the first one left in the model, with a new log and a new
  // draw on whether to pass it.
  for (int run = 0; run < 2; ++run) {
    class log messages;
    const int result = m.post_process(p.next(2) ? &messages : nullptr, nullptr);
    require(result >= 0 || result == ERROR_RANGE || (static_cast<uint32_t>(result) & 0x80000000u));
    for (int i = 0; i < m.get_presentation_entry_count(); ++i) {
      xm_p_entry_p_s e{};
      require(m.get_presentation_entry(i, &e) >= 0 && e.element != nullptr);
    }
    for (int i = 0; i < m.get_calculation_count(); ++i) {
      xm_calc_p_s c{};
      require(m.get_calculation_item(i, &c) >= 0 && c.item_concept != nullptr);
    }
    for (int i = 0; i < m.get_fact_count(); ++i) {
      xm_fact_p_s f{};
      require(m.get_fact(i, &f) >= 0 && f.data != nullptr);
    }
  }
  return 0;
}
