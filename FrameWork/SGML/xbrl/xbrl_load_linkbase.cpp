// The linkbase reader: one XBRL 2.1 linkbase into the model's role
// references and, per extended link of the five standard kinds, a link
// record with its locators, arcs and resources (labels, references with
// their parts), closed by end-marker records. Schema files that locators
// point into are listed for the taxonomy loader's next cycle.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts_load.h"
#include "FrameWork/SGML/xbrl/xbrl_xml_base.h"
#include "FrameWork/SGML/xbrl/xbrl_load_reader.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace xm_reader;

namespace {

// Namespaces whose linkbases (formulas, generic links and labels) are not
// standard links and are passed over whole.
constexpr const char* skipped_namespaces[] = {
    "http://xbrl.org/2008/formula",
    "http://xbrl.org/2008/generic",
    "http://xbrl.org/2013/preferred-label",
};

}  // namespace

// The order counts: link_class uses these values as row numbers, and the rows of forms stand in
// the same order.
enum class xm_link_kind : int { calculation, definition, label, presentation, reference };

// One row holds what differs between the kinds in names and messages, so that a single reader
// serves all five.
struct xm_link_form_s {
  xm_link_kind kind;
  const char* link;     // the link element's local name
  const char* arc;      // its arc element's local name
  const char* word;     // the kind's word in locator messages
  const char* resource; // "label", "reference" or null
  int src_type;         // given to the role references before it
};

// The five load_taxonomy_linkbase_* methods pick their row by number, so a row that moves must
// move in them too.
constexpr xm_link_form_s forms[] = {
    {xm_link_kind::calculation, "calculationLink", "calculationArc", "calculation", nullptr, XM_RRST_CALCULATION},
    {xm_link_kind::definition, "definitionLink", "definitionArc", "definition", nullptr, XM_RRST_DEFINITION},
    {xm_link_kind::label, "labelLink", "labelArc", "label", "label", XM_RRST_REFERENCE},
    {xm_link_kind::presentation, "presentationLink", "presentationArc", "presentation", nullptr, XM_RRST_PRESENTATION},
    {xm_link_kind::reference, "referenceLink", "referenceArc", "reference", "reference", XM_RRST_REFERENCE},
};

namespace {
// The local name of a closing tag keeps its slash, as in /labelLink, and + 1 steps over it. The
// test for a closing tag comes first, so there is a character to step over.
bool is_closing_of(xml_mini_parse& p, const char* local) {
  return is_closing(p) && std::strcmp(p.element_local_name() + 1, local) == 0;
}
// The text is passed as an argument to "%s" and not as the format, since it may quote attribute
// values that contain percent signs.
void say(xml_mini_parse& p, const std::string& text) { p.log_error("%s", text.c_str()); }
std::string at_line(xml_mini_parse& p) { return " at line " + std::to_string(line_of(p)); }

}  // namespace

// What one extended link's reader keeps while it reads.
struct xm_link_read_s {
  const xm_link_form_s* form = nullptr;
  // The index the link's own record will get. It is noted before the items are read, while the
  // record is appended after them.
  int link_index = 0;
  // Each is an index into the table of its records and stays -1 until the link has something to
  // point at.
  int first_loc = -1, first_arc = -1, first_reference = -1;
  // Counts of stored records only; they decide whether an end marker is written.
  int locators = 0, arcs = 0;
  std::string folder;       // of the linkbase, for relative locators
  std::string last_schema;  // the schema file last named by a locator
  // The last arcrole and its pool offset. Arcs in a row often repeat it, and the pair saves
  // storing the same text again. An offset of 0 means nothing is held yet.
  std::string last_arcrole;
  uint32_t last_arcrole_offset = 0;
};

namespace {

// Documentation, arcrole references and the extended links of other
// vocabularies (custom links with their own locators and arcs) are valid in
// a linkbase; the taxonomy reads only the standard links.
bool linkbase_item_passed_over(xml_mini_parse& p) {
  // Extended links of the standard kinds carry this type as well, so callers must compare the
  // standard link names before they ask here.
  const char* type = xm_reader::attribute(p, "type");
  return xm_reader::is_local(p, "documentation") || xm_reader::is_local(p, "arcroleRef") ||
         (type && std::strcmp(type, "extended") == 0);
}

}  // namespace

int xbrl_model::put_text(const char* text, uint32_t* out) {
  *out = 0;
  // Null and empty text both succeed with offset 0. This is why the loaders can pass attribute()
  // results without a test, and why 0 in a text field means that nothing was given.
  if (text == nullptr || text[0] == 0) return 0;
  int offset = 0;
  const int result = pool.put_string(text, -1, &offset);
  if (result < 0) return result;
  *out = static_cast<uint32_t>(offset);
  return 0;
}

// Reads items until the closing linkbase tag or the end of input, both of which return 0. In mode
// 0 the linkbase element is expected as the root; in mode 1 the reader counts as already inside
// one, so a missing root is not reported and the base folder already in the load is kept.
int xbrl_model::load_taxonomy_linkbase(xm_dts_load_s* load, int mode) {
  xml_mini_parse& p = *load->parse;
  int pending_roles = role_references.count();  // role references not yet given a link kind
  bool first_item = true, any_tag = false, root = mode == 1, told_root = false;
  // The load outlives a single linkbase, and a base left by an earlier one would misplace this
  // one's relative locators.
  if (mode == 0) load->link_base.clear();
  // First_item is cleared in the loop's step, so the continue statements in the body clear it too.
  for (int item = next(p); item >= 0; item = next(p), first_item = false) {
    if (is_text(p)) {
      p.log_unexpected_text();
      continue;
    }
    if (std::strcmp(p.element_name(), "?xml") == 0) {
      if (!first_item) p.log_warning("Tags/text prior to XML header");
      continue;
    }
    if (p.element_name()[0] == '?') continue;
    if (is_local(p, "/linkbase")) return 0;
    if (is_closing(p)) {
      p.log_unexpected_tag();
      continue;
    }
    if (mode == 0 && is_local(p, "linkbase")) {
      if (any_tag || root) p.log_error("Unexpected '<linkbase .... >' at line %d", line_of(p));
      root = any_tag = true;
      if (const char* base = xm_xml_base::attribute(p)) {
        char folder[4096];
        // If the URI gives no folder, link_base stays empty and each link works out its folder
        // from the URI itself.
        if (file::get_path(load->uri, folder, sizeof folder) >= 0) load->link_base = xm_xml_base::folder_with_base(folder, base);
      }
      // The namespace may be bound to any prefix, so the attribute values are compared and the
      // names ignored. One match drops the whole linkbase, standard links included, and counts as
      // success.
      for (int i = 0; i < p.attribute_count(); ++i)
        for (const char* skipped : skipped_namespaces)
          if (std::strcmp(p.attribute(i).value, skipped) == 0) return 0;
      continue;
    }
    // Reported once, however many tags follow. The tags are read all the same.
    if (mode == 0 && !root && !told_root) {
      p.log_error("Expected '<linkbase .... >' prior to tags");
      told_root = true;
    }
    any_tag = true;
    int result = 0;
    if (is_local(p, "roleRef")) {
      result = load_taxonomy_role_ref(load, &pending_roles);
    } else if (is_local(p, "arcroleRef")) {
      // Arcrole references are read past; nothing of them is kept.
      if (!p.is_empty_element()) {
        // Noted before next() moves on, because the message names the line of the opening tag.
        const int line = line_of(p);
        if ((item = next(p)) < 0) break;
        if (!is_local(p, "/arcroleRef")) {
          p.log_error("Expected '/arcroleRef' tag to close arcroleRef tag at line %d", line);
          // The item in its place is read as a fresh one.
          if ((result = examine_linkbase_item(load, &pending_roles)) < 0) return result;
        }
      }
      continue;
    } else {
      const xm_link_form_s* form = nullptr;
      for (const xm_link_form_s& f : forms)
        if (is_local(p, f.link)) form = &f;
      if (form == nullptr) {
        if (linkbase_item_passed_over(p)) skip_element(p);
        else p.log_unexpected_tag();
        continue;
      }
      // The role references met since the last link take the kind of the link that follows them.
      // With references 0 and 1 ahead of a calculationLink, both get XM_RRST_CALCULATION;
      // pending_roles then becomes 2, so a later link of another kind leaves them alone.
      for (int i = pending_roles; i < role_references.count(); ++i) role_references.at(i)->src_type = form->src_type;
      pending_roles = role_references.count();
      result = load_taxonomy_linkbase_link(load, form);
    }
    if (result < 0) return result;
  }
  return 0;
}

// The loop body for an item that took a closing tag's place: only links and
// role references begin there; anything else is out of place.
int xbrl_model::examine_linkbase_item(xm_dts_load_s* load, int* pending_roles) {
  xml_mini_parse& p = *load->parse;
  if (is_text(p)) return p.log_unexpected_text(), 0;
  if (is_closing(p)) return is_local(p, "/linkbase") ? 0 : (p.log_unexpected_tag(), 0);
  if (is_local(p, "roleRef")) return load_taxonomy_role_ref(load, pending_roles);
  for (const xm_link_form_s& f : forms)
    if (is_local(p, f.link)) {
      // The same marking as in the main loop. It works through the caller's counter, so that the
      // main loop does not mark these references again for the next link.
      for (int i = *pending_roles; i < role_references.count(); ++i) role_references.at(i)->src_type = f.src_type;
      *pending_roles = role_references.count();
      return load_taxonomy_linkbase_link(load, &f);
    }
  if (linkbase_item_passed_over(p)) skip_element(p);
  else p.log_unexpected_tag();
  return 0;
}

// Stores one role reference even when attributes are missing; the faults are logged and the fields
// concerned stay 0. Its src_type is not known yet and is filled in when the next link is met.
int xbrl_model::load_taxonomy_role_ref(xm_dts_load_s* load, int* pending_roles) {
  xml_mini_parse& p = *load->parse;
  xm_role_ref_s ref{};
  ref.s_dx = load->s_dx;
  ref.s_lx = load->s_lx;
  // Position and line belong to the current item, so they are taken before the closing tag is
  // looked for.
  ref.o_sx = p.start_position();
  ref.o_sy = p.line_number();
  const char* type = attribute(p, "type");
  if (type == nullptr) p.log_error("Expected 'type' for 'roleRef' tag");
  else if (std::strcmp(type, "simple") != 0)
    p.log_error("Expected 'type' as 'simple' for 'roleRef' tag, value is '%s'", cut(type, 32).c_str());
  const char* role = attribute(p, "roleURI");
  const char* href = attribute(p, "href");
  if (role == nullptr) p.log_error("Expected 'roleURI' for 'roleRef' tag");
  if (href == nullptr) p.log_error("Expected 'href' for 'roleRef' tag");
  int result;
  if ((result = put_text(role, &ref.role_uri)) < 0 || (result = put_text(href, &ref.href)) < 0) return result;
  // The index the record is about to get, so it must be read before the append.
  ref.position = role_references.count();
  if ((result = role_references.append(ref, "rrm")) < 0) return result;
  if (!p.is_empty_element()) {
    const int line = line_of(p);
    if (next(p) < 0) return 0;
    if (!is_local(p, "/roleRef")) {
      p.log_error("Expected '/roleRef' tag to close roleRef tag at line %d", line);
      // The item has already been taken from the parser and cannot be left to the caller's loop.
      // If it is another roleRef, examine_linkbase_item calls back into this method.
      return examine_linkbase_item(load, pending_roles);
    }
  }
  return 0;
}

// This and the next four methods only choose the row of forms. The link's start tag has to be
// current when they are called.
int xbrl_model::load_taxonomy_linkbase_calculations(xm_dts_load_s* load) {
  return load_taxonomy_linkbase_link(load, &forms[0]);
}
int xbrl_model::load_taxonomy_linkbase_definitions(xm_dts_load_s* load) {
  return load_taxonomy_linkbase_link(load, &forms[1]);
}
int xbrl_model::load_taxonomy_linkbase_labels(xm_dts_load_s* load) { return load_taxonomy_linkbase_link(load, &forms[2]); }
int xbrl_model::load_taxonomy_linkbase_presentation(xm_dts_load_s* load) {
  return load_taxonomy_linkbase_link(load, &forms[3]);
}
int xbrl_model::load_taxonomy_linkbase_references(xm_dts_load_s* load) {
  return load_taxonomy_linkbase_link(load, &forms[4]);
}

// Reads one extended link of any standard kind. The items are stored first and the link record
// last, because it holds the indexes of its first locator, arc and reference, which are known only
// then. A negative result means that storing failed; faults in the markup are logged and reading
// goes on.
int xbrl_model::load_taxonomy_linkbase_link(xm_dts_load_s* load, const xm_link_form_s* form) {
  xml_mini_parse& p = *load->parse;
  xm_link_read_s link;
  link.form = form;
  xm_table<xm_locator_s>* loc_table = link_locators(form->kind);
  xm_table<xm_arc_s>* arc_table = link_arcs(form->kind);
  // The link table's count now is the index of the record appended at the end, and the items store
  // it as link_x. That holds only as long as nothing else is appended to this table in between.
  // References have a table of their own, and link_records gives null for them.
  link.link_index = form->kind == xm_link_kind::reference ? reference_links.count() : link_records(form->kind)->count();
  char folder[4096];
  if (!load->link_base.empty()) link.folder = load->link_base;
  else if (file::get_path(load->uri, folder, sizeof folder) >= 0) link.folder = folder;
  // The bases build on each other: the linkbase's folder comes first, and the link's own xml:base
  // is applied on top of it.
  link.folder = xm_xml_base::folder_with_base(link.folder, xm_xml_base::attribute(p));

  // 1. The link record from the element's attributes.
  uint32_t role = 0, title = 0, type = 0;
  int result;
  // Read before the first next(), while the link's start tag is still current.
  if ((result = put_text(attribute(p, "role"), &role)) < 0 || (result = put_text(attribute(p, "title"), &title)) < 0 ||
      (result = put_text(attribute(p, "type"), &type)) < 0)
    return result;
  const int start_x = p.start_position(), start_y = p.line_number();

  // 2-4. Its items up to the closing tag.
  if (!p.is_empty_element()) {
    int item = next(p);
    bool closed = false;
    while (item >= 0) {
      if (is_closing_of(p, form->link)) {
        closed = true;
        break;
      }
      // An item reader that has gone one item too far sets this to false. The loop then handles
      // the current item instead of reading past it.
      bool advance = true;
      if (is_text(p)) {
        p.log_unexpected_text();
      } else if (is_closing(p)) {
        // The arc reader for references returns on the start tag, so its closing tag turns up here
        // and is expected.
        if (!(form->kind == xm_link_kind::reference && is_local(p, "/referenceArc"))) p.log_unexpected_tag();
      } else if (is_local(p, "loc")) {
        if ((result = load_taxonomy_link_locator(load, &link, loc_table, &advance)) < 0) return result;
      } else if (is_local(p, form->arc)) {
        if ((result = load_taxonomy_link_arc(load, &link, arc_table, &advance)) < 0) return result;
      } else if (form->resource && is_local(p, form->resource)) {
        // The label reader gets no advance flag, as it takes in its content whole and never stops
        // on a foreign item.
        result = form->kind == xm_link_kind::label ? load_taxonomy_link_label(load, &link)
                                                : load_taxonomy_link_reference(load, &link, &advance);
        if (result < 0) return result;
      } else if (is_local(p, "documentation")) {
        skip_element(p);
      } else {
        p.log_unexpected_tag();
      }
      if (advance) item = next(p);
    }
    // A link that was never closed is reported, but its record and end markers are still written,
    // so that the items already stored belong to a link.
    if (!closed) {
      if (form->kind == xm_link_kind::calculation)
        p.log_error("Expected close '/calculationLink' to close group at line %d", line_of(p));
      else
        p.log_error("Expected close '/%s' to close group at line %d", form->link, line_of(p));
    }
  }

  // 5. Closing: the last schema named, the link record, the end markers.
  if (!link.last_schema.empty()) {
    // Locators hand over a schema only when the next one names a different file, so the last file
    // is still waiting here. The copy gives schema_add writable text.
    std::string location = link.last_schema;
    if ((result = schema_add(location.data(), nullptr)) < 0) return result;
  }
  if (form->kind == xm_link_kind::reference) {
    xm_r_link_s record{};
    record.role = role;
    record.title = title;
    record.type = type;
    // Stays -1 when the link has no locator; the arc and reference indexes work the same way.
    record.f_loc_index = link.first_loc;
    record.f_arc_index = link.first_arc;
    record.f_reference_index = link.first_reference;
    record.s_dx = load->s_dx;
    record.s_lx = load->s_lx;
    record.o_sx = start_x;
    record.o_sy = start_y;
    if ((result = reference_links.append(record, "rlm")) < 0) return result;
  } else {
    xm_link_s record{};
    record.role = role;
    record.title = title;
    record.type = type;
    record.f_loc_index = link.first_loc;
    record.f_arc_index = link.first_arc;
    record.s_dx = load->s_dx;
    record.s_lx = load->s_lx;
    record.s_sx = start_x;
    record.s_sy = start_y;
    if ((result = link_records(form->kind)->append(record, link_class(form->kind, 0))) < 0) return result;
  }
  // The marker ends the run of arcs that starts at f_arc_index, so a walk over a link's arcs can
  // stop at the closing flag without a stored count. A link that stored no arc gets none, and
  // locators are treated alike.
  if (link.arcs > 0) {
    xm_arc_s marker{};
    marker.o_sx = marker.o_sy = -1;
    marker.arc_flags = XM_RECORD_CLOSING;
    if ((result = arc_table->append(marker, link_class(form->kind, 2))) < 0) return result;
  }
  if (link.locators > 0) {
    xm_locator_s marker{};
    marker.o_sx = marker.o_sy = -1;
    marker.loc_flags = XM_RECORD_CLOSING;
    if ((result = loc_table->append(marker, link_class(form->kind, 1))) < 0) return result;
  }
  return 0;
}

// Checks one locator, notes the schema file it points into and stores it if nothing was wrong. The
// first fault stops the remaining checks, so a locator gives at most one message about its
// attributes.
int xbrl_model::load_taxonomy_link_locator(xm_dts_load_s* load, xm_link_read_s* link, xm_table<xm_locator_s>* table,
                                           bool* advance) {
  xml_mini_parse& p = *load->parse;
  const char* word = link->form->word;
  const bool labels = link->form->kind == xm_link_kind::label;
  // For labels the index is fixed before the checks, so it is set even if this locator is
  // rejected. In the other kinds it is set by the first locator actually stored.
  if (labels && link->first_loc < 0) link->first_loc = table->count();
  bool rejected = false;
  const char* type = attribute(p, "type");
  if (type == nullptr || std::strcmp(type, "locator") != 0) {
    say(p, std::string("Expected 'locator' for '") + word + "'  as attribute" + at_line(p));
    rejected = true;
  }
  const char* href = attribute(p, "href");
  if (!rejected && !filled(href)) {
    say(p, std::string("Expected 'href' attribute for '") + word + "' locator" + at_line(p));
    rejected = true;
  }
  // The schema file it points into, also for a locator rejected otherwise.
  int result;
  if (filled(href)) {
    char file_part[4096];
    std::snprintf(file_part, sizeof file_part, "%s", file_of_address(href).c_str());
    // An href without a file part names no schema, and the file remembered from the locator before
    // it stays as it is.
    if (file_part[0]) {
      std::string schema = file_part;
      const std::string base = xm_xml_base::folder_with_base(link->folder, xm_xml_base::attribute(p));
      // Only a relative name is joined to the folder. A name that is a web root or has a scheme is
      // already complete.
      if (!file::is_path_web_root(file_part) && !file::is_uri_scheme(file_part) && !base.empty()) {
        char joined[4096];
        if (file::add_paths(base.c_str(), file_part, joined, sizeof joined) == 0) schema = joined;
      }
      // The call gets the name by address and may change it. A refused file leaves the name empty,
      // which below still hands over the previous schema but puts nothing in its place.
      if (!load_taxonomy_admit(load, schema, &schema)) schema.clear();
      // Locators in a row usually point into the same file, and this keeps them from adding it
      // each time. For files a, a, b the file a is added when b appears, and b when the link ends.
      if (schema != link->last_schema) {
        if (!link->last_schema.empty()) {
          std::string location = link->last_schema;
          if ((result = schema_add(location.data(), nullptr)) < 0) return result;
        }
        link->last_schema = schema;
      }
    }
  }
  const char* label = attribute(p, "label");
  if (!rejected && !filled(label)) {
    say(p, std::string("Expected 'label' attribute for '") + word + "' locator" + at_line(p));
    rejected = true;
  }
  if (!rejected) {
    xm_locator_s locator{};
    if ((result = put_text(href, &locator.href)) < 0 || (result = put_text(label, &locator.label)) < 0) return result;
    // Locators of presentation and reference links get 0 here and not the index of their link.
    // They are reached through the link record's f_loc_index.
    const bool own_link = link->form->kind != xm_link_kind::presentation && link->form->kind != xm_link_kind::reference;
    locator.link_x = own_link ? link->link_index : 0;
    locator.s_dx = load->s_dx;
    locator.s_lx = load->s_lx;
    locator.o_sx = p.start_position();
    locator.o_sy = p.line_number();
    const int index = table->append(locator, link_class(link->form->kind, 1));
    if (index < 0) return index;
    if (link->first_loc < 0) link->first_loc = index;
    ++link->locators;
  }
  // Reached by rejected locators too, since the closing tag has to be passed either way.
  return close_link_element(p, "/loc", "Expected '/loc' tag to close 'loc' tag at line %d", advance);
}

// After a non-empty element that must close at once: its closing tag is
// passed; any other item stays current for the link's loop.
int xbrl_model::close_link_element(xml_mini_parse& p, const char* closing, const char* message, bool* advance) {
  // An empty element has no closing tag, and the item after it belongs to the link's loop.
  if (p.is_empty_element()) return 0;
  const int line = line_of(p);
  if (next(p) < 0) {
    *advance = false;
    return 0;
  }
  if (is_local(p, closing)) return 0;
  // The message is used as a format with one %d for the line, so callers must pass fixed text and
  // nothing taken from the document.
  p.log_error(message, line);
  *advance = false;
  return 0;
}

// Reads one arc with small helpers that share the record and the rejected flag. A missing or wrong
// attribute is logged and sets the flag, while a negative return is kept for text that could not
// be stored. Except in reference links, a rejected arc still has its closing tag passed.
int xbrl_model::load_taxonomy_link_arc(xm_dts_load_s* load, xm_link_read_s* link, xm_table<xm_arc_s>* table,
                                       bool* advance) {
  xml_mini_parse& p = *load->parse;
  const xm_link_kind kind = link->form->kind;
  const std::string arc_name = link->form->arc;
  if (kind == xm_link_kind::label && link->first_arc < 0) link->first_arc = table->count();
  xm_arc_s arc{};
  // An order or priority of 0 is possible, so -1 stands for not given.
  arc.order = arc.priority = -1;
  bool rejected = false;
  int result;
  auto missing = [&](const char* attr) {
    say(p, std::string("Expected '") + attr + "' attribute for '" + arc_name + "'" + at_line(p));
    rejected = true;
  };
  // Returns 0 for a missing attribute as well, because that is a rejection and not a failure to
  // store. Callers test the result only for negative codes.
  auto need = [&](const char* attr, uint32_t* field) -> int {
    const char* value = attribute(p, attr);
    if (!filled(value)) {
      missing(attr);
      return 0;
    }
    return put_text(value, field);
  };
  auto arcrole = [&]() -> int {
    const char* value = attribute(p, "arcrole");
    if (!filled(value)) {
      missing("arcrole");
      return 0;
    }
    // The pool is used only when the arcrole differs from the last one, so ten arcs with one
    // arcrole store it once. The text is remembered after storing has succeeded, so the pair never
    // names a text without its offset.
    if (link->last_arcrole_offset == 0 || link->last_arcrole != value) {
      const int stored = put_text(value, &link->last_arcrole_offset);
      if (stored < 0) return stored;
      link->last_arcrole = value;
    }
    arc.arcrole = link->last_arcrole_offset;
    return 0;
  };
  auto order = [&]() {
    // A bad order is logged but does not reject the arc, whose order stays -1. A good one is kept
    // in the form string_to_pvalue gives.
    if (const char* value = attribute(p, "order")) {
      uint32_t word = 0;
      if (xString::string_to_pvalue(value, &word) < 0)
        say(p, "Syntax error in 'order' attribute for '" + arc_name + "' arc" + at_line(p));
      else
        arc.order = static_cast<int32_t>(word);
    }
  };
  auto priority = [&]() {
    const char* value = attribute(p, "priority");
    if (!filled(value)) return;
    int number = 0;
    if (xString::decimal_to_int(value, &number) < 0) {
      say(p, "Invalid value '" + cut(value, 64) + "' for 'priority' attribute for '" + arc_name + "'" + at_line(p));
      // The arc is kept with its priority at -1, and the flag records that an attribute was
      // invalid. A bad use value is marked with the same bit.
      arc.arc_flags |= 0x100;
    } else {
      arc.priority = number;
    }
  };
  auto use = [&]() {
    const char* value = attribute(p, "use");
    if (!filled(value)) return;
    // The case of the letters is ignored here. The field is 1 for optional, 2 for prohibited and
    // stays 0 when the attribute is absent or invalid.
    if (xm_text::equal_nc(value, "optional")) arc.use = 1;
    else if (xm_text::equal_nc(value, "prohibited")) arc.use = 2;
    else {
      say(p, "Invalid value '" + cut(value, 64) + "' for 'use' attribute for '" + arc_name + "'" + at_line(p));
      arc.arc_flags |= 0x100;
    }
  };
  auto arc_type = [&](const char* word) {
    const char* value = attribute(p, "type");
    if (value == nullptr || std::strcmp(value, "arc") != 0) {
      say(p, std::string("Expected 'arc' for '") + word + "'  as attribute" + at_line(p));
      rejected = true;
    }
  };
  auto preferred = [&]() -> int {
    const char* value = attribute(p, "preferredLabel");
    // The attribute may be absent, but if it is there it must not be empty: an empty one rejects
    // the arc.
    if (value == nullptr) return 0;
    if (!value[0]) {
      missing("preferredLabel");
      return 0;
    }
    return put_text(value, &arc.preferred_label);
  };

  // The checks in each kind's order; a rejection is logged and later checks
  // still run, as the messages of one arc are all worth seeing.
  switch (kind) {
    case xm_link_kind::calculation:
      if ((result = arcrole()) < 0 || (result = need("from", &arc.from)) < 0) return result;
      order();
      priority();
      if ((result = need("to", &arc.to)) < 0) return result;
      use();
      // The weight is required and is kept as a text offset; it is not converted to a number here.
      if ((result = need("weight", &arc.weight)) < 0) return result;
      break;
    case xm_link_kind::definition: {
      if ((result = arcrole()) < 0 || (result = need("from", &arc.from)) < 0) return result;
      order();
      priority();
      if ((result = need("to", &arc.to)) < 0) return result;
      use();
      // An absent attribute is accepted. The compare respects case, so "True" rejects the arc.
      if (const char* closed = attribute(p, "closed")) {
        if (std::strcmp(closed, "true") == 0) arc.closed = XM_CLOSED_TRUE;
        else if (std::strcmp(closed, "false") == 0) arc.closed = XM_CLOSED_TRUE - 1;
        else {
          say(p, "Value for 'closed' for 'definition'  as attribute" + at_line(p));
          rejected = true;
        }
      }
      if (const char* element = attribute(p, "contextElement")) {
        if (!element[0]) missing("contextElement");
        else if ((result = put_text(element, &arc.context_element)) < 0) return result;
      }
      break;
    }
    case xm_link_kind::label: {
      arc_type("labelArc");
      if ((result = need("to", &arc.to)) < 0 || (result = need("from", &arc.from)) < 0 || (result = arcrole()) < 0 ||
          (result = preferred()) < 0)
        return result;
      order();
      // Stricter than the shared priority helper: here a value that does not convert rejects the
      // arc, and that includes an empty one, which the helper ignores.
      if (const char* value = attribute(p, "priority")) {
        int number = 0;
        if (xString::decimal_to_int(value, &number) < 0) {
          say(p, "Syntax error in 'priority' attribute for 'labelArc'" + at_line(p));
          rejected = true;
        } else {
          arc.priority = number;
        }
      }
      break;
    }
    case xm_link_kind::presentation:
      if ((result = arcrole()) < 0 || (result = need("from", &arc.from)) < 0) return result;
      order();
      if ((result = need("to", &arc.to)) < 0) return result;
      arc_type("presentation");
      priority();
      use();
      if ((result = preferred()) < 0) return result;
      break;
    case xm_link_kind::reference: {
      // Each failed check drops the arc at once.
      const char* value = attribute(p, "type");
      if (value == nullptr || std::strcmp(value, "arc") != 0) {
        say(p, "Expected 'arc' for 'referenceArc'  as attribute" + at_line(p));
        return 0;
      }
      // Presence is checked for the required attributes before any text goes into the pool, so a
      // dropped arc leaves nothing behind. Returning early is fine for the parser's position,
      // since the link's loop passes the closing tag.
      for (const char* attr : {"to", "from"}) {
        if (!filled(attribute(p, attr))) {
          missing(attr);
          return 0;
        }
      }
      if (!filled(attribute(p, "arcrole"))) {
        missing("arcrole");
        return 0;
      }
      if ((result = need("to", &arc.to)) < 0 || (result = need("from", &arc.from)) < 0 || (result = arcrole()) < 0)
        return result;
      order();
      break;
    }
  }
  if (!rejected) {
    const bool own_link = kind != xm_link_kind::presentation && kind != xm_link_kind::reference;
    // As with locators, arcs of presentation and reference links carry 0 and are found through
    // f_arc_index.
    arc.link_x = own_link ? link->link_index : 0;
    arc.s_dx = load->s_dx;
    arc.s_lx = load->s_lx;
    arc.o_sx = p.start_position();
    arc.o_sy = p.line_number();
    const int index = table->append(arc, link_class(kind, 2));
    if (index < 0) return index;
    // Only an arc that was stored can become the first; label links set the index earlier.
    if (link->first_arc < 0) link->first_arc = index;
    ++link->arcs;
  }
  if (kind == xm_link_kind::reference) return 0;  // its closing tag is passed by the link's loop
  const std::string closing = "/" + arc_name;
  const std::string message = "Expected '/" + arc_name + "' tag to close '" + arc_name + "' tag at line %d";
  if (p.is_empty_element()) return 0;
  // The opening tag's line has to be noted before next() leaves it.
  const int line = line_of(p);
  if (next(p) < 0) {
    *advance = false;
    return 0;
  }
  if (is_local(p, closing.c_str())) return 0;
  // The line number is put in by hand, because say() takes finished text and no format arguments.
  say(p, std::string(message).replace(message.find("%d"), 2, std::to_string(line)));
  *advance = false;
  return 0;
}

// Stores one label with its attributes and text. Besides the full values, it keeps two shortened
// ones, the end of the xlink label and the end of the role, cut out here once.
int xbrl_model::load_taxonomy_link_label(xm_dts_load_s* load, xm_link_read_s* link) {
  xml_mini_parse& p = *load->parse;
  xm_label_s label{};
  label.s_dx = load->s_dx;
  label.s_lx = load->s_lx;
  label.o_sx = p.start_position();
  label.o_sy = p.line_number();
  label.link_x = link->link_index;
  int result;
  const char* xlink_label = attribute(p, "label");
  const char* role = attribute(p, "role");
  if ((result = put_text(attribute(p, "type"), &label.type)) < 0 || (result = put_text(xlink_label, &label.label)) < 0 ||
      (result = put_text(role, &label.role_url)) < 0 || (result = put_text(attribute(p, "title"), &label.title)) < 0 ||
      (result = put_text(attribute(p, "id"), &label.id)) < 0 ||
      (result = put_text(attribute(p, "lang"), &label.language)) < 0)
    return result;
  if (xlink_label) {
    // The part after the last underscore is taken: lab_Assets gives Assets. A label without an
    // underscore is taken whole.
    const char* underscore = std::strrchr(xlink_label, '_');
    if ((result = put_text(underscore ? underscore + 1 : xlink_label, &label.concept_)) < 0) return result;
  }
  if (role) {
    // Only the last segment of the role is kept, so a role ending in /role/terseLabel gives
    // terseLabel. The full role stays in role_url.
    const char* slash = std::strrchr(role, '/');
    if ((result = put_text(slash ? slash + 1 : role, &label.role_uri)) < 0) return result;
  }
  if (!p.is_empty_element()) {
    // Cleared because the buffer may still hold the text of the label before, which would
    // otherwise be stored again if nothing is read.
    load->buffer[0] = 0;
    const int read = p.load_content(load->buffer, load->buffer_size - 1, nullptr);
    if (IsSevere(read)) return read;
    if ((result = put_text(load->buffer, &label.text)) < 0) return result;
  }
  result = add_label(&label);
  return result < 0 ? result : 0;
}

// Reads one reference with its parts. Each part is kept as raw markup, from its start tag to its
// closing tag, and an end marker follows the last. The reference's own record is appended after
// its parts, as it holds the index of the first.
int xbrl_model::load_taxonomy_link_reference(xm_dts_load_s* load, xm_link_read_s* link, bool* advance) {
  xml_mini_parse& p = *load->parse;
  xm_r_item_s item{};
  item.f_data_index = -1;
  item.s_dx = load->s_dx;
  item.s_lx = load->s_lx;
  item.o_sx = p.start_position();
  item.o_sy = p.line_number();
  // The item is appended at the end of this method, so the table's count is already the index it
  // will have.
  if (link->first_reference < 0) link->first_reference = reference_items.count();
  int result;
  if ((result = put_text(attribute(p, "type"), &item.type)) < 0 ||
      (result = put_text(attribute(p, "label"), &item.label)) < 0 ||
      (result = put_text(attribute(p, "role"), &item.role)) < 0 ||
      (result = put_text(attribute(p, "title"), &item.title)) < 0 ||
      (result = put_text(attribute(p, "lang"), &item.language)) < 0)
    return result;
  if (!p.is_empty_element()) {
    // The index the first part will get, noted ahead of time. It is put back to -1 below if no
    // part follows.
    item.f_data_index = reference_parts.count();
    int parts = 0;
    int read = next(p);
    while (read >= 0 && !is_local(p, "/reference")) {
      if (is_text(p)) {
        p.log_unexpected_text();
        read = next(p);
        continue;
      }
      if (is_closing(p)) {
        p.log_unexpected_tag();
        read = next(p);
        continue;
      }
      // A part: its raw items joined, from its start tag to its closing tag.
      xm_r_data_s part{};
      part.s_dx = load->s_dx;
      part.s_lx = load->s_lx;
      part.o_sx = p.start_position();
      part.o_sy = p.line_number();
      // Copied, because next() moves the parser on and the name is needed to recognise the closing
      // tag.
      const std::string tag = p.element_name();
      // The content begins with the start tag itself. For an empty part, that tag is all there is.
      std::string content = p.token();
      const bool empty = p.is_empty_element();
      bool ran_out = false;
      if (!empty) {
        for (;;) {
          read = next(p);
          // The reference closed, or the input ended, before the part did. The part is still
          // stored with what was gathered, then the fault is reported and the loop left.
          if (read < 0 || is_local(p, "/reference")) {
            ran_out = true;
            break;
          }
          // Text as written, its white space kept.
          content += p.space_before();
          content += p.token();
          // The full names are compared, prefix included, and + 1 drops the slash: ref:Name is
          // closed by /ref:Name. Tags of another name inside the part are simply added to the
          // content.
          if (is_closing(p) && tag == p.element_name() + 1) break;
          // Long content is cut back to the buffer's size after each item. The test stands behind
          // the closing tag's break, so that tag is always kept whole, even if it takes the text a
          // little over the size.
          if (content.size() > static_cast<size_t>(load->buffer_size)) content.resize(load->buffer_size);
        }
      }
      if ((result = put_text(tag.c_str(), &part.tag)) < 0 || (result = put_text(content.c_str(), &part.content)) < 0)
        return result;
      if ((result = reference_parts.append(part, "rdm")) < 0) return result;
      ++parts;
      if (ran_out) {
        p.log_error("Improper coding in reference data iten in 'reference' at line %d", line_of(p));
        break;
      }
      read = next(p);
    }
    if (read < 0) *advance = false;
    if (parts > 0) {
      // Ends the run of parts that starts at f_data_index, in the same way as the markers for arcs
      // and locators.
      xm_r_data_s marker{};
      marker.rd_flags = XM_RECORD_CLOSING;
      if ((result = reference_parts.append(marker, "rdm")) < 0) return result;
    } else {
      item.f_data_index = -1;
    }
  }
  result = reference_items.append(item, "rim");
  return result < 0 ? result : 0;
}

// The tables of each kind and their class names (link, locator, arc).
xm_table<xm_link_s>* xbrl_model::link_records(xm_link_kind kind) {
  switch (kind) {
    case xm_link_kind::calculation: return &calculation_links;
    case xm_link_kind::definition: return &definition_links;
    case xm_link_kind::label: return &label_links;
    case xm_link_kind::presentation: return &presentation_links;
    // Reference links are of another record type, so there is no table to give back. Callers must
    // treat that kind separately before they use the pointer.
    default: return nullptr;
  }
}
xm_table<xm_locator_s>* xbrl_model::link_locators(xm_link_kind kind) {
  switch (kind) {
    case xm_link_kind::calculation: return &calculation_locators;
    case xm_link_kind::definition: return &definition_locators;
    case xm_link_kind::label: return &label_locators;
    case xm_link_kind::presentation: return &presentation_locators;
    // The default is the reference kind, which shares its locator type with the others, so this
    // never returns null. The same is true of link_arcs.
    default: return &reference_locators;
  }
}
xm_table<xm_arc_s>* xbrl_model::link_arcs(xm_link_kind kind) {
  switch (kind) {
    case xm_link_kind::calculation: return &calculation_arcs;
    case xm_link_kind::definition: return &definition_arcs;
    case xm_link_kind::label: return &label_arcs;
    case xm_link_kind::presentation: return &presentation_arcs;
    default: return &reference_arcs;
  }
}
// The row is the kind and the column the table: 0 for links, 1 for locators, 2 for arcs. So the
// label kind with 1 gives llom. Neither index is checked.
const char* xbrl_model::link_class(xm_link_kind kind, int table) {
  static const char* const names[5][3] = {{"clm", "clom", "caam"},
                                          {"dlm", "dlom", "daam"},
                                          {"llm", "llom", "laam"},
                                          {"plm", "plom", "paam"},
                                          {"rlm", "rlom", "raam"}};
  return names[static_cast<int>(kind)][table];
}
