// Relationships of a taxonomy load, built from its XLink objects once every
// file is read: concept labels, presentation tables and their trees,
// calculation, definition and footnote relationships.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_dts_roles.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/SGML/xbrl/xbrl_xsd_load.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_regex.h"

namespace {

// Separators of the labels stored for one concept: role, ROLE_MARK, text, then LABEL_JOIN before
// the next role. The byte FF does not occur in UTF-8 text. LABEL_JOIN contains ROLE_MARK, so a
// reader must look for the longer one first.
const char LABEL_JOIN[] = "\xFF\xFF\xFF";
const char ROLE_MARK[] = "\xFF\xFF";

// The position in this table is the code stored in a definition record; "domain-member" gives 3.
// Reordering the entries changes the stored codes, and the loop in definition_arcs has to cover
// the same number of entries.
const char* const arcrole_ids[] = {"--unknown-", "hypercube-dimension", "dimension-domain", "domain-member",
                                   "all",        "notAll",              "dimension-default"};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "1001 - Title" or "[2.1] Title": the key and title of a presentation
// role definition; any other definition is a title without a key.
void split_title(const std::string& definition, std::string* title, std::string* key) {
  // Start from the case without a key; the two patterns below replace both values only on a match.
  key->clear();
  *title = definition;
  // The text behind the given position, less one leading space.
  auto after = [&](size_t cut) {
    std::string rest = definition.substr(cut + 1);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    return rest;
  };
  // "1001 - Title" has its dash at 5: the text before it is trimmed to "1001" and the rest becomes
  // "Title". A later dash stays in the title, so "1001 - A - B" gives "A - B".
  if (xString::regex_match_trusted("[0-9.]+ - .+", definition.c_str(), 1) == 1) {
    const size_t dash = definition.find('-');
    std::string before = definition.substr(0, dash);
    while (!before.empty() && is_space(before.back())) before.pop_back();
    *key = before;
    *title = after(dash);
  } else if (xString::regex_match_trusted("\\[[0-9.]+\\] .+", definition.c_str(), 1) == 1) {
    // "[2.1] Title" has its bracket at 4, so the key is the three characters from 1, "2.1", and
    // the title "Title".
    const size_t bracket = definition.find(']');
    *key = definition.substr(1, bracket - 1);
    *title = after(bracket);
  }
}

// The calculation and definition phases cut a title at its first dash only.
std::string dash_title(const std::string& definition) {
  // "1001 - Cash" gives "Cash", the same title split_title yields, and that is how these phases
  // find the presentation table. Without a dash the whole definition is the title.
  const size_t dash = definition.find('-');
  if (dash == std::string::npos) return definition;
  std::string after = definition.substr(dash + 1);
  if (!after.empty() && after[0] == ' ') after.erase(0, 1);
  return after;
}

}  // namespace

// ---- Phases ----

namespace {

// State shared by the six phases that process_xlinks runs in order. It refers to the request's
// objects and text pool without owning them, and the arc lists hold object numbers, so objects
// must not be added or removed while it lives.
struct builder {
  xbrl_dts* dts;
  xsd_load_s* r;
  std::vector<xli_object_s>& links;
  xli_text_pool& pool;
  int calc_orphans = 0;
  // The arcs of each extended link role, by arc type, in object order.
  std::unordered_map<uint64_t, std::vector<int32_t>> arcs_by_role;

  // Groups the arcs once, so that a link can take its own arcs directly and need not scan all
  // objects.
  builder(xbrl_dts* d, xsd_load_s* request) : dts(d), r(request), links(*request->links), pool(*request->link_pool) {
    for (size_t i = 0; i < links.size(); ++i) {
      const uint32_t type = links[i].type;
      if (type == XLI_PRESENTATION_ARC || type == XLI_CALCULATION_ARC || type == XLI_DEFINITION_ARC)
        arcs_by_role[key(type, links[i].role)].push_back(static_cast<int32_t>(i));
    }
  }
  // Type in the upper 32 bits, role offset in the lower: type 2 with role 5 gives 0x200000005. The
  // cast to unsigned keeps a negative role from spreading its sign into the type.
  static uint64_t key(uint32_t type, int32_t role) { return (static_cast<uint64_t>(type) << 32) | static_cast<uint32_t>(role); }
  // Arcs belong to a link when their role has the same pool offset as the link's dat1; the texts
  // are not compared. A role without arcs gives a shared empty list, which leaves the map
  // unchanged.
  const std::vector<int32_t>& arcs(uint32_t type, int32_t role) {
    static const std::vector<int32_t> none;
    auto found = arcs_by_role.find(key(type, role));
    return found == arcs_by_role.end() ? none : found->second;
  }

  const char* text(int32_t offset) const { return pool.get(offset); }

  // Reports how far a phase has come and returns a negative answer unchanged, which ends the whole
  // run. Without a progress object it does nothing.
  int progress(int phase_number, const char* message, size_t done) {
    if (!r->progress_object) return 0;
    if (done == 0) {
      // Shows the request's running phase count, which may include phases counted before
      // process_xlinks added its own.
      progress_seam::set_message(r->progress_object, "Phase %d of %d", r->phase, r->phases);
      progress_seam::set_submessage(r->progress_object, "%s", message);
    }
    (void)phase_number;
    // Object 50 of 200 reports 25. An empty object list counts as complete, which avoids a
    // division by zero.
    const int answer = progress_seam::update(
        r->progress_object, links.empty() ? 100 : static_cast<int>(done * 100 / links.size()));
    return answer < 0 ? answer : 0;
  }

  // Turns a locator into the token of the concept named by its dat1. A failure is logged here, so
  // callers simply skip the arc.
  int element_of(const xli_object_s& locator, uint32_t* token) {
    const char* name = text(locator.dat1);
    if (dts->xlink_element_to_token(name, token, nullptr) < 0) {
      dts->write_log(r, 4, "Unable to locate element %s.", name);
      return -1;
    }
    return 0;
  }

  // The data_1 value of the concept's user data, copied into each presentation node; 0 if the
  // concept has no row.
  uint32_t flags_of(uint32_t token) {
    int index = -1;
    if (dts->get_token_user_data_index(0, token, &index) < 0 || index < 0) return 0;
    return static_cast<uint32_t>(dts->user_data.rows[static_cast<size_t>(index)].data_1);
  }

  // Used for messages. The buffer starts zeroed, so the name is empty if nothing is written to it.
  std::string name_of(uint32_t token) {
    char name[DTD_NAME_BUFFER] = {};
    dts->token_to_element(token, name);
    return name;
  }

  // Phase 1.
  int labels() {
    // For each label arc, dat1 leads to the locator and so to the concept, and dat2 to the label
    // resources. All labels found are joined into one text and stored in the concept's user data.
    for (size_t i = 0; i < links.size(); ++i) {
      if (int answer = progress(1, "Processing Label xLink Objects...", i); answer < 0) return answer;
      const xli_object_s arc = links[i];
      if (arc.type != XLI_LABEL_ARC) continue;
      int resource = -1, locator = -1, position = -1;
      // The position is kept because several label resources may share the name in dat2; the loop
      // below walks them from there.
      if (dts->xlinks_lookup_dat1(r, XLI_LABEL, text(arc.dat2), &resource, &position) < 0 ||
          dts->xlinks_lookup_dat2(r, XLI_LABEL_LOCATOR, text(arc.dat1), &locator, nullptr) < 0) {
        dts->write_log(r, 4, "Unable to locate label resource %s.", text(arc.dat2));
        continue;
      }
      uint32_t token = 0;
      if (element_of(links[static_cast<size_t>(locator)], &token) < 0) continue;
      std::string joined;
      for (size_t at = static_cast<size_t>(position); at < r->links_by_dat1.size(); ++at) {
        const xli_object_s& label = links[static_cast<size_t>(r->links_by_dat1[at])];
        // Equal entries are adjacent in links_by_dat1, so the first different type or name ends
        // the run.
        if (label.type != XLI_LABEL || std::strcmp(text(label.dat1), text(arc.dat2)) != 0) break;
        if (!joined.empty()) joined += LABEL_JOIN;
        joined += text(label.role);
        joined += ROLE_MARK;
        joined += text(label.dat2);
      }
      int rc = add_labels(token, joined);
      if (rc < 0) return rc;
    }
    // Done once after the loop, since add_labels may have appended rows.
    dts->sort_token_user_data();
    return 0;
  }

  // Stores the joined labels for a concept: a new row if it has none, otherwise appended to the
  // text already there, so labels from several arcs add up.
  int add_labels(uint32_t token, const std::string& labels) {
    int index = -1;
    if (dts->get_token_user_data_index(0, token, &index) < 0 || index < 0) {
      token_user_s row{static_cast<int32_t>(token), 0, 0, nullptr, labels.c_str(), 0};
      const int rc = dts->add_token_user_data(&row);
      return rc < 0 ? rc : 0;
    }
    token_user_s& row = dts->user_data.rows[static_cast<size_t>(index)];
    std::string text = row.text_2 && row.text_2[0] ? std::string(row.text_2) + LABEL_JOIN + labels : labels;
    const char* stored = nullptr;
    // The joined text is local to this call, so the row must point at the pool's text and not at
    // this string.
    const int rc = dts->add_data_user_pool(text.c_str(), &stored);
    if (rc < 0) return rc;
    dts->user_data.rows[static_cast<size_t>(index)].text_2 = stored;
    return 0;
  }

  // The role type of a link: nullptr with the messages of its phase.
  const xli_object_s* role_type_of(const xli_object_s& link, uint32_t ref_type, const char* what,
                                   bool definition_phase) {
    // Follows the link's role to its role reference, from there by id to the role type, whose dat2
    // is the definition. The result points into links.
    const char* role = text(link.dat1);
    const bool enumeration = xbrl_dts_roles::is_enumeration_list_role(role);
    const bool common = xbrl_dts_roles::is_common_domain_members_role(role);
    int ref = -1;
    if (dts->xlinks_lookup_dat1(r, ref_type, role, &ref, nullptr) < 0) {
      // Enumeration list roles may lack a reference without a message, and so may common domain
      // member roles in the definition phase. Any other role is logged.
      if (!enumeration && !(definition_phase && common)) dts->write_log(r, 4, "Unable to locate role reference %s.", role);
      return nullptr;
    }
    const char* id = text(links[static_cast<size_t>(ref)].dat2);
    if (!id[0]) {
      dts->write_log(r, 2, "Skipping %s with no id (%s)", what, role);
      return nullptr;
    }
    int type = -1;
    if (dts->xlinks_lookup_dat1(r, XLI_ROLE_TYPE, id, &type, nullptr) < 0) {
      // The silent cases differ from those above: the definition phase stays quiet for enumeration
      // lists, the other phases for common domain member roles.
      if (definition_phase ? !enumeration : !common) dts->write_log(r, 4, "Unable to locate role type %s.", role);
      return nullptr;
    }
    const xli_object_s* found = &links[static_cast<size_t>(type)];
    if (!text(found->dat2)[0]) {
      if (definition_phase)
        dts->write_log(r, 2, "Skipping definition with undefined role (%s)", role);
      else
        dts->write_log(r, 2, "Skipping %s with no definition (%s)", what, role);
      return nullptr;
    }
    return found;
  }

  // Linear search for the first table with exactly this title, or -1. Titles identify tables, so
  // links whose definitions give the same title share one.
  int table_with_title(const std::vector<xli_table_s>& tables, const std::string& title) {
    for (size_t i = 0; i < tables.size(); ++i)
      if (title == r->rel_pool.get(tables[i].title)) return static_cast<int>(i);
    return -1;
  }

  // Copies a text from the link pool to the relationship pool, as offsets of one mean nothing in
  // the other. An absent text stays 0, which later tests depend on.
  int32_t rel_text(int32_t link_offset) { return link_offset ? r->rel_pool.add(text(link_offset)) : 0; }

  // Phase 2.
  int presentation() {
    // Each presentation link with a usable role type finds or creates the table of its title, and
    // its arcs then become nodes there. The later phases match their titles against these tables.
    size_t added_since_sort = 0;
    for (size_t i = 0; i < links.size(); ++i) {
      if (int answer = progress(2, "Processing Presentation xLink Objects...", i); answer < 0) return answer;
      const xli_object_s link = links[i];
      if (link.type != XLI_PRESENTATION_LINK) continue;
      const xli_object_s* role_type = role_type_of(link, XLI_PRESENTATION_ROLE_REF, "presentation", false);
      if (!role_type) continue;
      const std::string definition = text(role_type->dat2);
      if (r->tables.size() >= static_cast<size_t>(XLI_TABLE_LIMIT)) {
        dts->write_log(r, 4, "Skipping table \"%s\"  Table limit (%d) exceeded.", definition.c_str(), XLI_TABLE_LIMIT);
        continue;
      }
      std::string title, key;
      split_title(definition, &title, &key);
      int table = table_with_title(r->tables, title);
      if (table < 0) {
        r->tables.push_back({r->rel_pool.add(title), key.empty() ? 0 : r->rel_pool.add(key), rel_text(role_type->role)});
        table = static_cast<int>(r->tables.size()) - 1;
      }
      // Taken from the table, not from this definition: a link that joins an existing table uses
      // the key the table was created with, so all nodes of a table sort under one key.
      const int32_t table_key = r->tables[static_cast<size_t>(table)].key;
      int rc = presentation_arcs(link.dat1, table, table_key, &added_since_sort);
      if (rc < 0) return rc;
    }
    // presentation_lookup may have left the most recent nodes unsorted; this brings them into the
    // orders.
    if (static_cast<int>(r->present.size()) != r->present_sorted) dts->presentation_sort(r);
    return 0;
  }

  int presentation_arcs(int32_t role, int table, int32_t table_key, size_t* added) {
    // Arcs of this link role: every presentation arc whose role is the offset.
    for (int32_t index : arcs(XLI_PRESENTATION_ARC, role)) {
      const xli_object_s arc = links[static_cast<size_t>(index)];
      int from = -1, to = -1;
      // Both ends of an arc name locators by their dat2. An arc with an end that cannot be
      // resolved is logged and skipped, and the rest go on.
      if (dts->xlinks_lookup_dat2(r, XLI_PRESENTATION_LOCATOR, text(arc.dat1), &from, nullptr) < 0) {
        dts->write_log(r, 4, "Unable to locate presentation resource %s.", text(arc.dat1));
        continue;
      }
      if (dts->xlinks_lookup_dat2(r, XLI_PRESENTATION_LOCATOR, text(arc.dat2), &to, nullptr) < 0) {
        dts->write_log(r, 4, "Unable to locate presentation resource %s.", text(arc.dat2));
        continue;
      }
      uint32_t f = 0, t = 0;
      if (element_of(links[static_cast<size_t>(from)], &f) < 0 || element_of(links[static_cast<size_t>(to)], &t) < 0)
        continue;
      int parent = -1;
      // A source not yet in the table becomes a node without parent or order. It stays a root
      // unless a later arc names it as its target.
      if (dts->presentation_lookup(r, table, f, &parent) < 0) {
        r->present.push_back({f, flags_of(f), table, -1, 0, 0, table_key, 0, 0, 0});
        parent = static_cast<int>(r->present.size()) - 1;
        ++*added;
      }
      int child = -1;
      // Order 0 means that no arc has given this node an order, as with one created as a source.
      // For A to B followed by R to A, A first enters as a root and is now moved under R, keeping
      // B as its child.
      if (dts->presentation_lookup(r, table, t, &child) >= 0 && r->present[static_cast<size_t>(child)].order == 0) {
        xli_present_s& node = r->present[static_cast<size_t>(child)];
        node.parent = parent;
        node.order = rel_text(arc.dat3);
        node.preferred_label = rel_text(arc.dat4);
        continue;
      }
      // A target that already has an order gets a further node, so a concept may appear more than
      // once in a table. A prohibited arc is marked with 1 here, while the calculation and
      // definition phases drop such arcs.
      r->present.push_back({t, flags_of(t), table, parent, rel_text(arc.dat4), rel_text(arc.dat3), table_key,
                            (arc.flags & XLI_FLAG_PROHIBITED) ? 1 : 0, arc.dat5, 0});
      ++*added;
    }
    return 0;
  }

  // Phase 3.
  int organise() {
    // Walks each tree from its root to fill present_display and the levels. Nodes whose parents
    // form a loop have no root and are not reached.
    dts->presentation_sort(r);
    r->present_display.clear();
    // The walk looks up children in the order being iterated here. That holds because everything
    // is sorted beforehand and no nodes are added, so presentation_lookup_child does not rebuild
    // it.
    for (int32_t node : r->present_by_order)
      if (r->present[static_cast<size_t>(node)].parent == -1) dts->present_add_children(r, node);
    return 0;
  }

  // Phase 4.
  int calculation() {
    // Attaches the arcs of each calculation link to the presentation table of the same title,
    // keeping one record for each table, source and target.
    for (size_t i = 0; i < links.size(); ++i) {
      if (int answer = progress(4, "Processing Calculation xLink Objects...", i); answer < 0) return answer;
      const xli_object_s link = links[i];
      if (link.type != XLI_CALCULATION_LINK) continue;
      const xli_object_s* role_type = role_type_of(link, XLI_CALCULATION_ROLE_REF, "calculation", false);
      if (!role_type) continue;
      const std::string title = dash_title(text(role_type->dat2));
      int table = table_with_title(r->tables, title);
      if (table < 0) {
        dts->write_log(r, 3, "Skipping calculations with no presentation (%s)", title.c_str());
        // A link without a presentation table gets a number of its own from XLI_CALC_ORPHAN_TABLE
        // up: the first the base, the second the base plus 1, even when titles repeat.
        table = XLI_CALC_ORPHAN_TABLE + calc_orphans++;
      }
      for (int32_t index : arcs(XLI_CALCULATION_ARC, link.dat1)) {
        const xli_object_s arc = links[static_cast<size_t>(index)];
        if (arc.flags & XLI_FLAG_PROHIBITED) continue;
        uint32_t f = 0, t = 0;
        if (!arc_elements(arc, XLI_CALCULATION_LOCATOR, "calculation", &f, &t)) continue;
        int existing = -1;
        // The first record for a pair stays and later ones are logged and dropped. This relies on
        // calculation_insert having placed all earlier records in order.
        if (dts->calculation_lookup(r, &existing, table, f, t) >= 0) {
          dts->write_log(r, 4, "Calculation from %s to %s already defined for presentation %s", name_of(f).c_str(),
                         name_of(t).c_str(), title.c_str());
          continue;
        }
        // Append before inserting: calculation_insert reads the record by its number.
        r->calc.push_back({table, f, t, arc.dat3, static_cast<uint32_t>(arc.dat4)});
        dts->calculation_insert(r, static_cast<int32_t>(r->calc.size()) - 1);
      }
    }
    // The inserts kept calc_by_token in order; this also builds calc_by_order.
    return dts->calculation_sort(r);
  }

  // Resolves both ends of an arc to concept tokens, with what naming the kind in messages. False
  // means that the failure is already logged and the tokens must not be used.
  bool arc_elements(const xli_object_s& arc, uint32_t type, const char* what, uint32_t* f, uint32_t* t) {
    int from = -1, to = -1;
    if (dts->xlinks_lookup_dat2(r, type, text(arc.dat1), &from, nullptr) < 0) {
      dts->write_log(r, 4, "Unable to locate %s resource %s.", what, text(arc.dat1));
      return false;
    }
    if (dts->xlinks_lookup_dat2(r, type, text(arc.dat2), &to, nullptr) < 0) {
      dts->write_log(r, 4, "Unable to locate %s resource %s.", what, text(arc.dat2));
      return false;
    }
    return element_of(links[static_cast<size_t>(from)], f) >= 0 && element_of(links[static_cast<size_t>(to)], t) >= 0;
  }

  // Phase 5.
  int definition() {
    // Brings def_by_token in line with the records before definition_insert begins to add to it.
    dts->definition_sort(r);
    for (size_t i = 0; i < links.size(); ++i) {
      if (int answer = progress(5, "Processing Definition xLink Objects...", i); answer < 0) return answer;
      const xli_object_s link = links[i];
      if (link.type != XLI_DEFINITION_LINK) continue;
      const xli_object_s* role_type = role_type_of(link, XLI_DEFINITION_ROLE_REF, "definition", true);
      if (!role_type) continue;
      const std::string title = dash_title(text(role_type->dat2));
      int table = table_with_title(r->tables, title);
      if (table < 0) {
        // An enumeration list without a presentation table is left out; other roles go on to a
        // table of their own.
        if (xbrl_dts_roles::is_enumeration_list_role(text(role_type->role))) continue;
        // Unlike calculation orphans, definition links with the same title share one table in
        // def_tables. Its number is raised by XLI_DEF_ONLY_TABLE to tell it from an index into
        // tables.
        int only = table_with_title(r->def_tables, title);
        if (only < 0) {
          if (r->def_tables.size() >= static_cast<size_t>(XLI_TABLE_LIMIT)) {
            dts->write_log(r, 4, "Skipping table \"%s\"  Table limit (%d) exceeded.", title.c_str(), XLI_TABLE_LIMIT);
            continue;
          }
          r->def_tables.push_back({r->rel_pool.add(title), 0, rel_text(role_type->role)});
          only = static_cast<int>(r->def_tables.size()) - 1;
        }
        table = XLI_DEF_ONLY_TABLE + only;
      }
      int rc = definition_arcs(link.dat1, table, title);
      if (rc < 0) return rc;
    }
    return dts->definition_sort(r);
  }

  // Turns the arcs of one link role into definition records. Each needs two resolvable ends and a
  // known arcrole; otherwise it is skipped.
  int definition_arcs(int32_t role, int table, const std::string& title) {
    for (int32_t i : arcs(XLI_DEFINITION_ARC, role)) {
      const xli_object_s arc = links[static_cast<size_t>(i)];
      if (arc.flags & XLI_FLAG_PROHIBITED) continue;
      int from = -1, to = -1;
      if (dts->xlinks_lookup_dat2(r, XLI_DEFINITION_LOCATOR, text(arc.dat1), &from, nullptr) < 0) {
        dts->write_log(r, 4, "Unable to locate definition resource %s.", text(arc.dat1));
        continue;
      }
      if (xbrl_dts_roles::is_common_domain_members_role(text(arc.dat5))) {
        // For such arcs the source is replaced by the locator found through the common link. If
        // none is found, the arc's own source stays.
        const int common = dts->process_xlinks_find_def_common(r, static_cast<int>(i));
        if (common >= 0) from = common;
      }
      uint32_t f = 0, t = 0;
      if (element_of(links[static_cast<size_t>(from)], &f) < 0) continue;
      if (dts->xlinks_lookup_dat2(r, XLI_DEFINITION_LOCATOR, text(arc.dat2), &to, nullptr) < 0) {
        dts->write_log(r, 4, "Unable to locate definition resource %s.", text(arc.dat2));
        continue;
      }
      if (element_of(links[static_cast<size_t>(to)], &t) < 0) continue;
      int ref = -1;
      // The arc's dat4 leads to its arcrole reference, and the id of that reference selects the
      // code.
      if (dts->xlinks_lookup_dat1(r, XLI_ARCROLE_REF, text(arc.dat4), &ref, nullptr) < 0) {
        dts->write_log(r, 4, "Unable to locate arcrole %s.", text(arc.dat4));
        continue;
      }
      const char* id = text(links[static_cast<size_t>(ref)].dat2);
      int code = -1;
      for (int k = 0; k < 7; ++k)
        if (xm_text::equal_nc(id, arcrole_ids[k])) code = k;
      if (code < 0) {
        // Ids that begin with "dep-" are skipped without a message, other unknown ones with one.
        if (std::strncmp(id, "dep-", 4) != 0) dts->write_log(r, 4, "Unknown arcrole %s encountered.", id);
        continue;
      }
      int existing = -1;
      // The arcrole is not part of the key, so a second arc between the same two concepts in a
      // table is dropped even if its arcrole differs.
      if (dts->definition_lookup(r, &existing, table, t, f) >= 0) {
        dts->write_log(r, 4, "Definition for element relation %s-%s already exists in presentation %s",
                       name_of(t).c_str(), name_of(f).c_str(), title.c_str());
        continue;
      }
      // The target comes before the source, the same order definition_lookup expects.
      r->def.push_back({table, t, f, 0, code, arc.dat5});
      dts->definition_insert(r, static_cast<int32_t>(r->def.size()) - 1);
    }
    return 0;
  }

  // Phase 6.
  int footnotes() {
    // Makes one record for each footnote arc from the first locator and the first footnote
    // resource that its ends name, plus the other locators with the same name.
    for (size_t i = 0; i < links.size(); ++i) {
      if (int answer = progress(6, "Processing Footnote xLink Objects...", i); answer < 0) return answer;
      const xli_object_s arc = links[i];
      if (arc.type != XLI_FOOTNOTE_ARC) continue;
      int footnote = -1, locator = -1;
      if (dts->xlinks_lookup_dat1(r, XLI_FOOTNOTE, text(arc.dat2), &footnote, nullptr) < 0) {
        dts->write_log(r, 4, "Unable to locate footnote resource %s.", text(arc.dat2));
        continue;
      }
      if (dts->xlinks_lookup_dat2(r, XLI_FOOTNOTE_LOCATOR, text(arc.dat1), &locator, nullptr) < 0) {
        dts->write_log(r, 4, "Unable to locate footnote resource %s.", text(arc.dat1));
        continue;
      }
      // The other locators of that label, in object order.
      std::vector<int32_t> sharing;
      int first = -1, position = -1;
      // Repeats the search above to get the position, where the run of locators with this name
      // begins.
      dts->xlinks_lookup_dat2(r, XLI_FOOTNOTE_LOCATOR, text(arc.dat1), &first, &position);
      // The test for position >= 0 guards the start value, since -1 becomes a huge number as
      // size_t.
      for (size_t at = static_cast<size_t>(position); position >= 0 && at < r->links_by_dat2.size(); ++at) {
        const int32_t k = r->links_by_dat2[at];
        const xli_object_s& other = links[static_cast<size_t>(k)];
        if (other.type != XLI_FOOTNOTE_LOCATOR || std::strcmp(text(other.dat2), text(arc.dat1)) != 0) break;
        if (k != locator) sharing.push_back(k);
      }
      std::sort(sharing.begin(), sharing.end());
      std::string others;
      // Each entry has a bar on both sides, so "f2" and "f3" give "|f2||f3|" and a search for
      // "|f2|" cannot match part of a longer entry.
      for (int32_t k : sharing) {
        others += '|';
        others += text(links[static_cast<size_t>(k)].dat1);
        others += '|';
      }
      r->fn.push_back({r->rel_pool.add(text(links[static_cast<size_t>(locator)].dat1)),
                       r->rel_pool.add(text(links[static_cast<size_t>(footnote)].dat2)), arc.dat3,
                       others.empty() ? 0 : r->rel_pool.add(others)});
    }
    return 0;
  }
};

}  // namespace

// Resolves the arc's dat2 as an element name and looks in the common domain members link for an
// arc whose source is that element. Returns the object number of that arc's target locator, or
// ERROR_EOD, on which definition_arcs keeps its own source.
int xbrl_dts::process_xlinks_find_def_common(xsd_load_s* request, int arc_index) {
  std::vector<xli_object_s>& links = *request->links;
  const xli_text_pool& pool = *request->link_pool;
  uint32_t element = 0;
  if (xlink_element_to_token(pool.get(links[static_cast<size_t>(arc_index)].dat2), &element, nullptr) < 0)
    return ERROR_EOD;
  for (const xli_object_s& link : links) {
    if (link.type != XLI_DEFINITION_LINK || !xbrl_dts_roles::is_common_domain_members_role(pool.get(link.dat1)))
      continue;
    for (const xli_object_s& arc : links) {
      if (arc.type != XLI_DEFINITION_ARC || arc.role != link.dat1) continue;
      int from = -1, to = -1;
      uint32_t token = 0;
      if (xlinks_lookup_dat2(request, XLI_DEFINITION_LOCATOR, pool.get(arc.dat1), &from, nullptr) < 0) continue;
      if (xlink_element_to_token(pool.get(links[static_cast<size_t>(from)].dat1), &token, nullptr) < 0 ||
          token != element)
        continue;
      // If this target cannot be resolved, the search goes on with the next arc.
      if (xlinks_lookup_dat2(request, XLI_DEFINITION_LOCATOR, pool.get(arc.dat2), &to, nullptr) >= 0) return to;
    }
    // Only the first link with a common domain members role is searched, whether or not it had a
    // match.
    break;
  }
  return ERROR_EOD;
}

// Builds all relationships from the XLink objects. The objects and their pool must be complete;
// results of an earlier run are dropped. A negative code from a phase or from the progress object
// stops the run, leaving what was built so far in the request.
int xbrl_dts::process_xlinks(xsd_load_s* request) {
  if (!request || !request->links || !request->link_pool) return ERROR_PARAMETER;
  request->rel_pool.reset();
  request->present.clear();
  request->calc.clear();
  request->def.clear();
  request->fn.clear();
  request->tables.clear();
  request->def_tables.clear();
  // Reset together with the nodes, because presentation_lookup subtracts it from their count.
  request->present_sorted = 0;
  // Only an estimate to save reallocations: 300 objects reserve 101 nodes, and the vector can
  // still grow.
  request->present.reserve(request->links->size() / 3 + 1);
  // Has to come before the phases, since each XLink lookup fails while the orders do not match the
  // objects.
  int rc = xlinks_sort(request);
  if (rc < 0) return rc;
  // Added to the count already there, so that phases run before this call remain part of the
  // displayed total.
  request->phases += 6;
  builder b(this, request);
  // The order matters: organise needs the finished nodes, and calculation and definition look for
  // the tables that presentation creates.
  int (builder::*const phases[])() = {&builder::labels,      &builder::presentation, &builder::organise,
                                      &builder::calculation, &builder::definition,   &builder::footnotes};
  for (auto phase : phases) {
    ++request->phase;
    rc = (b.*phase)();
    if (rc < 0) return rc;
    if (request->progress_object) {
      // The loops stop short of the full value, at 99 for the last of 200 objects, and organise
      // reports nothing itself, so each phase is closed here.
      const int answer = progress_seam::update(request->progress_object, 100);
      if (answer < 0) return answer;
    }
  }
  return 0;
}
