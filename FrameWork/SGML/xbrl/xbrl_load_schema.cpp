// The schema reader: one XML Schema file of a taxonomy into the model's
// concepts, role types, the schemas it imports and the linkbases it
// references or embeds (read later by the taxonomy loader); type schemas go
// to the data-type reader.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts_load.h"
#include "FrameWork/SGML/xbrl/xbrl_load_reader.h"
#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/SGML/xbrl/xbrl_xml_base.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/xml_mini_parse.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"

using namespace xm_reader;

namespace {

// Bounds the joined enumeration text of one simple type, header and separators included. The test
// below uses >=, so the longest text kept is 1048574 characters.
constexpr size_t ENUMERATION_SET_LIMIT = 1048575;

using xm_text::contains_after_first;

}  // namespace

// The hosts the skip list names; the paths are fixed.
namespace xbrl_skip_hosts {
constexpr const char* w3c = "www.w3.org";
constexpr const char* xbrl_international = "xbrl.org";
}  // namespace xbrl_skip_hosts

// Returns 1 for a schema that stays in the schema table but is not to be fetched, else 0; a null
// address gives 0. The import reader uses it to mark new entries, and the taxonomy loader asks
// again before it fetches, because entries also come from other places, such as linkbase locators.
int xbrl_model::load_taxonomy_is_skip_uri(const char* address) {
  if (address == nullptr) return 0;
  const std::string text = address;
  const std::string xii = xbrl_skip_hosts::xbrl_international;
  static const char* const xii_paths[] = {"/2003/instance", "/2003/iso4217", "/2003/linkbase", "/2003/XLink",
                                          "/2003/xl-", "/2003/xlink-", "/2005/xbrldt", "/2006/xbrldi", "/2006/ref",
                                          "/2008/generic-link.xsd", "/2008/variable.xsd", "/2008/generic-label",
                                          "/2010/generic-message"};
  // One match on this host is enough, whatever the path.
  if (contains_after_first(text, xbrl_skip_hosts::w3c)) return 1;
  // These parts are tested without a host, so a copy of such a file kept elsewhere is skipped too.
  for (const char* part : {"/xbrl-instance-", "/xbrl-linkbase-", "/inlineXBRL", "custom-function-implementation",
                           "ferc-core-ref-parts_2020-01-01", "ferc-core-ref-parts_2021-01-01"})
    if (contains_after_first(text, part)) return 1;
  // Host and path are tested as one joined text: the path has to follow the host directly, and the
  // same path on an unrelated host does not match.
  for (const char* path : xii_paths) {
    // The domain without its host part, so that any host of it matches.
    if (contains_after_first(text, xii + path)) return 1;
  }
  return 0;
}

// A location relative to the schema's folder, or as written when it is
// qualified; "/./" becomes "/". False when it does not fit.
bool xbrl_model::resolve_schema_location(const std::string& folder, const char* location, std::string* out) {
  // The size also bounds a location that is taken as written, so both branches refuse text that
  // would not fit a path buffer with its terminator: 4095 characters pass, 4096 do not.
  char joined[4096];
  if (file::is_qualified_filename(location) || file::is_uri_scheme(location) || folder.empty()) {
    if (std::strlen(location) >= sizeof joined) return false;
    *out = location;
  } else {
    if (file::add_paths(folder.c_str(), location, joined, sizeof joined) != 0) return false;
    *out = joined;
    // Joining can bring in backslashes from a local folder. They are turned into slashes here
    // because the search for "/./" below and the lookup in the schema table compare text.
    for (char& c : *out)
      if (c == '\\') c = '/';
  }
  // Erasing two characters leaves the second slash in place, and each search starts again from the
  // front, so runs collapse as well: "a/././b" becomes "a/./b", then "a/b".
  for (size_t at; (at = out->find("/./")) != std::string::npos;) out->erase(at, 2);
  return true;
}

// Reads one schema from the parser that load_taxonomy_file has placed in load->parse. Top-level
// declarations are handed to the methods below, which leave the parser on the last item they used,
// so that next() here moves to the following one. Returns 0 at "/schema" or at the end of the
// input and a negative result on failure; messages about the markup do not stop the reading.
int xbrl_model::load_taxonomy_schema(xm_dts_load_s* load) {
  xml_mini_parse& p = *load->parse;
  // One load record serves all files of the set, so the values of the schema read before must be
  // cleared.
  load->target_namespace[0] = 0;
  load->target_prefix[0] = 0;
  xm_schema_read_s schema;
  int result;
  // Each concept record takes this text offset as its source.
  if ((result = put_text(load->uri, &schema.source)) < 0) return result;
  {
    // The file name is clipped in place, so a copy is used: load->uri has to stay whole for the
    // table lookup, the entry point and the messages.
    char folder[4096];
    copy_cut(folder, sizeof folder, load->uri);
    file::clip_uri_filename(folder);
    schema.folder = folder;
  }
  // Without a target namespace, concepts take the prefix the schema table
  // gives this location.
  const int listed = schema_find(load->uri);
  // Entries seeded from known namespaces carry a prefix; those added by an import have an empty
  // one, and then schema.prefix is left alone.
  if (listed >= 0 && schemas.at(listed)->prefix[0] && (result = put_text(schemas.at(listed)->prefix, &schema.prefix)) < 0)
    return result;
  // The prefix bindings of this schema's own root, kept apart from the model's namespaces because
  // another file may bind the same prefix differently.
  xm_table<nsd_entry_s> local_namespaces;
  // first_item is cleared in the loop's step, which a continue also runs, so text or a tag ahead
  // of the XML header is noticed. The two told_ flags limit their messages to one per file.
  bool first_item = true, declared = false, rooted = false, told_declaration = false, told_root = false;
  for (int item = next(p); item >= 0; item = next(p), first_item = false) {
    if (is_text(p)) {
      p.log_unexpected_text();
      continue;
    }
    if (std::strcmp(p.element_name(), "?xml") == 0) {
      if (!first_item) p.log_warning("Tags/text prior to XML header");
      declared = true;
      continue;
    }
    // Other processing instructions are passed over and do not count as the XML header.
    if (p.element_name()[0] == '?') continue;
    // Must come before the test for closing tags, which would report the schema's own end as
    // unexpected.
    if (is_local(p, "/schema")) return 0;
    if (is_closing(p)) {
      p.log_unexpected_tag();
      continue;
    }
    if (is_local(p, "schema")) {
      // A second root is reported and its attributes are ignored, so the folder, prefix and target
      // namespace of the first stay in force.
      if (rooted) {
        p.log_error("Unexpected '<schema .... >' at line %d", line_of(p));
        continue;
      }
      // A root also settles the question of the header: a schema that starts without "?xml" gets
      // no warning for it.
      declared = rooted = true;
      schema.folder = xm_xml_base::folder_with_base(schema.folder, xm_xml_base::attribute(p));
      // The bindings have to be loaded before the target namespace is looked up among them below.
      if ((result = load_namespace_with_xmlns(&local_namespaces, &p)) < 0) return result;
      const char* target = attribute(p, "targetNamespace");
      // Without a target the namespace offset stays unset and the prefix found in the schema table
      // remains.
      if (target == nullptr) continue;
      // The data-type reader takes over the rest of the file and its result ends this method.
      // Since this comes before the entry point is set, a type schema never becomes the entry
      // point here.
      if (load_taxonomy_is_data_type_schema(target)) return load_taxonomy_data_types(load);
      const int bound = find_namespace_by_url(&local_namespaces, target);
      const char* bound_prefix = bound >= 0 ? local_namespaces.at(bound)->prefix : "";
      // The first schema to get here with a target namespace becomes the entry point; later ones
      // find the field filled and leave it.
      if (entry_point_namespace[0] == 0) {
        copy_cut(entry_point_namespace, sizeof entry_point_namespace, target);
        copy_cut(entry_point_file, sizeof entry_point_file, load->uri);
        if (bound >= 0) copy_cut(entry_point_prefix, sizeof entry_point_prefix, bound_prefix);
      }
      // Concepts copy the namespace and prefix from the schema record, so both must be in place
      // before the first element is read. The prefix bound in the file is put in place of the one
      // from the schema table.
      if (load->target_namespace[0] == 0) {
        copy_cut(load->target_namespace, sizeof load->target_namespace, target);
        copy_cut(load->target_prefix, sizeof load->target_prefix, bound_prefix);
        if ((result = put_text(target, &schema.name_space)) < 0 || (result = put_text(bound_prefix, &schema.prefix)) < 0)
          return result;
      }
      continue;
    }
    // A locator that names a resource of another linkbase (a label that
    // overrides another, say) leads here: that linkbase is read through its
    // own reference.
    if (!rooted && is_local(p, "linkbase")) return 0;
    // Reading goes on after either message, so a file with a damaged start still yields its
    // declarations.
    if (!declared && !told_declaration) {
      p.log_warning("Expected '<?xml .... >' prior to tags");
      told_declaration = declared = true;
    }
    if (!rooted && !told_root) {
      p.log_error("Expected '<schema .... >' prior to tags");
      told_root = true;
    }
    if (is_local(p, "annotation")) {
      if (IsSevere(result = load_taxonomy_schema_annotation(load, &schema))) return result;
    } else if (is_local(p, "complexType")) {
      const char* name = attribute(p, "name");
      // "Type" has to come after at least one other character: "moneyItemType" is read as a data
      // type, while "Type" or "TypeList" is skipped. Testing name[0] first keeps name + 1 inside
      // the text.
      if (name && name[0] && std::strstr(name + 1, "Type")) {
        if ((result = load_taxonomy_dtr_complex_entry(load, static_cast<int>(schema.source),
                                                      static_cast<int>(schema.prefix), 0)) < 0)
          return result;
      } else {
        // The whole element is passed over; otherwise the elements nested in it would arrive in
        // this loop and be read as concepts.
        skip_element(p);
      }
    } else if (is_local(p, "simpleType")) {
      // A named simple type is a data type its elements may name.
      const char* name = attribute(p, "name");
      if (name && name[0]) {
        if ((result = load_taxonomy_dtr_simple_entry(load, static_cast<int>(schema.source),
                                                     static_cast<int>(schema.prefix), 0)) < 0)
          return result;
      } else {
        // Without a name no element can refer to the type, so nothing of it is kept.
        skip_element(p);
      }
    } else if (is_local(p, "element")) {
      if ((result = load_taxonomy_schema_concept(load, &schema)) < 0) return result;
    } else if (is_local(p, "import") || is_local(p, "include")) {
      // An included schema joins the set as an imported one does.
      if ((result = load_taxonomy_schema_import(load, &schema)) < 0) return result;
    } else if (is_local(p, "group") || is_local(p, "attribute") || is_local(p, "attributeGroup") ||
               is_local(p, "notation")) {
      // Declarations that make no concept or type of the taxonomy.
      skip_element(p);
    } else {
      p.log_unexpected_tag();
    }
  }
  return 0;
}

// Adds the schema named by an import or include to the work list; the file itself is read later by
// the taxonomy loader. A location that is missing, too long or refused adds nothing, but the
// method still goes on to the closing tag so that the caller's loop stays in step.
int xbrl_model::load_taxonomy_schema_import(xm_dts_load_s* load, xm_schema_read_s* schema) {
  xml_mini_parse& p = *load->parse;
  const char* location = attribute(p, "schemaLocation");
  bool listed = true;
  if (location == nullptr) {
    p.log_error("No schemaLocation for import at line %d: '%s'", line_of(p), load->uri);
    listed = false;
  }
  std::string resolved;
  // A base on the import itself holds for this one location; schema->folder is not changed.
  const std::string folder = xm_xml_base::folder_with_base(schema->folder, xm_xml_base::attribute(p));
  if (listed && !resolve_schema_location(folder, location, &resolved)) {
    p.log_error("schemaLocation overflow for import at line %d: '%s'", line_of(p), load->uri);
    listed = false;
  }
  // On success resolved is replaced by the address to follow, which the lookup and the new entry
  // must both use. A refusal is logged and counted in load_taxonomy_admit, so no message is needed
  // here.
  if (listed && !load_taxonomy_admit(load, resolved, &resolved)) listed = false;
  // A schema already listed is not added again. This is what ends circular imports: when A imports
  // B and B imports A, the second import finds A in the table.
  if (listed && schema_find(resolved.c_str()) < 0) {
    xm_dts_entry_s entry{};
    copy_cut(entry.url, sizeof entry.url, resolved.c_str());
    // Status 0 asks the loader to read the file. A skipped schema is listed all the same, so later
    // imports find it, but its status keeps it from being fetched.
    entry.status = load_taxonomy_is_skip_uri(resolved.c_str()) ? XM_LB_IGNORE : 0;
    const int added = schemas.append(entry, "dtm");
    if (added < 0) return added;
  }
  if (!p.is_empty_element()) {
    // Taken before next() moves the parser, so the message names the line of the import and not
    // that of the item after it.
    const int line = line_of(p);
    if (next(p) >= 0 && !is_local(p, "/import") && !is_local(p, "/include")) {
      p.log_error("Expected '/import' tag to close import tag at line %d", line);
      // The item in its place belongs to the schema: only an element or an
      // import can start there in practice.
      if (is_local(p, "element")) return load_taxonomy_schema_concept(load, schema);
      if (is_local(p, "import")) return load_taxonomy_schema_import(load, schema);
    }
  }
  return 0;
}

// Builds one concept from an element declaration: first its attributes, then its children, then
// add_concept. The order matters, since reading children moves the parser off the start tag and
// its attributes.
int xbrl_model::load_taxonomy_schema_concept(xm_dts_load_s* load, xm_schema_read_s* schema) {
  xml_mini_parse& p = *load->parse;
  xm_concept_s record{};
  record.source = schema->source;
  record.namespace_ = schema->name_space;
  record.prefix = schema->prefix;
  record.s_dx = load->s_dx;
  record.s_lx = load->s_lx;
  // The position of the start tag has to be noted now, before the parser moves on to the children.
  record.o_sx = p.start_position();
  record.o_sy = p.line_number();
  // Taken before the concept is added, so the numbers follow the order of reading; in an empty
  // table the first concept gets 0.
  record.order = concepts.count();
  int result;
  if ((result = load_taxonomy_schema_element(load, &record)) < 0) return result;
  bool inline_type = false;  // a simple or complex type declared inside the element
  if (!p.is_empty_element()) {
    if (IsSevere(result = load_taxonomy_element_children(load, &record, schema))) return result;
    // The children reader returns 1 for a type declared in place and 0 for none, which is why its
    // result is more than a success code.
    inline_type = result == 1;
  }
  // An element of another substitution group takes its head's type, and one
  // outside the XBRL groups is plain XML Schema (the filer's segment or
  // scenario content, say): only items and tuples must name a type.
  const bool xbrl_concept = record.substitution_group >= XM_SUB_GROUP_DIMENSION_ITEM &&
                            record.substitution_group <= XM_SUB_GROUP_TUPLE;
  // Any one of a named type, stored enumerations or an inline type is enough. The check gives a
  // message; the concept is added either way. It relies on the item and tuple groups having
  // neighbouring ordinals.
  if (record.data_type[0] == 0 && record.restrictions == 0 && !inline_type && xbrl_concept)
    p.log_error("Data 'type' attribute required or the code requires direct/child specification at line %d: '%s'",
                record.o_sy + 1, cut(text(record.name), 80).c_str());
  // A result of zero or more from add_concept is turned into 0, so callers see 0 or an error.
  result = add_concept(&record);
  return result < 0 ? result : 0;
}

// Fills the record from the attributes of the start tag the parser stands on. Values it does not
// recognise are logged and leave the zero set by the caller; a failure to store a text ends the
// reading.
int xbrl_model::load_taxonomy_schema_element(xm_dts_load_s* load, xm_concept_s* record) {
  xml_mini_parse& p = *load->parse;
  int result;
  if ((result = put_text(attribute(p, "id"), &record->id)) < 0) return result;
  const char* name = attribute(p, "name");
  if (name == nullptr) p.log_error("Concept 'name' attribute required at line %d", line_of(p));
  else if ((result = put_text(name, &record->name)) < 0) return result;
  // Letter case does not matter, so "TRUE" sets the flag, and an absent attribute gives false.
  auto is_true = [](const char* value) { return value && xm_text::equal_nc(cut(value, 255).c_str(), "true"); };
  record->abstract = is_true(attribute(p, "abstract")) ? 1 : 0;
  record->nillable = is_true(attribute(p, "nillable")) ? 1 : 0;
  if (const char* period = attribute(p, "periodType")) {
    // The ordinal is tested while still signed: cast to the unsigned field, -1 would turn into
    // 255.
    const int ordinal = period_type_to_ordinal(period);
    if (ordinal < 0) p.log_error("Invalid concept period type at line %d: %s", line_of(p), cut(period, 64).c_str());
    else record->period_type = static_cast<uint8_t>(ordinal);
  }
  if (const char* balance = attribute(p, "balance")) {
    const int ordinal = balance_type_to_ordinal(balance);
    if (ordinal < 0) p.log_error("Invalid concept balance type at line %d: %s", line_of(p), cut(balance, 64).c_str());
    else record->balance_type = static_cast<uint8_t>(ordinal);
  }
  // The name is kept as written, prefix included. An empty first character later tells
  // load_taxonomy_schema_concept that no type was named.
  if (const char* type = attribute(p, "type")) copy_cut(record->data_type, sizeof record->data_type, type);
  if (const char* group = attribute(p, "substitutionGroup")) {
    // The field holds the ordinal of a known group, or else the text offset of the group's name as
    // written.
    const int ordinal = sub_group_to_ordinal(group);
    uint32_t offset = 0;
    if (ordinal >= 0) record->substitution_group = ordinal;
    else if ((result = put_text(group, &offset)) < 0) return result;
    else record->substitution_group = static_cast<int32_t>(offset);
  }
  return put_text(attribute(p, "typedDomainRef"), &record->typed_domain_ref);
}

// Reads up to "/element" and returns 1 when a type is declared in place, 0 when none is, or a
// negative error. The element must not be empty: it would have no closing tag of its own, and the
// loop would run on into the declarations after it.
int xbrl_model::load_taxonomy_element_children(xm_dts_load_s* load, xm_concept_s* record, xm_schema_read_s* schema) {
  xml_mini_parse& p = *load->parse;
  int result;
  bool inline_type = false;
  for (int item = next(p); item >= 0 && !is_local(p, "/element"); item = next(p)) {
    if (is_text(p)) {
      p.log_unexpected_text();
    } else if (is_local(p, "annotation")) {
      if (IsSevere(result = load_taxonomy_schema_annotation(load, schema))) return result;
    } else if (is_local(p, "simpleType")) {
      // Set before the test for an empty element, so an empty type still counts as a type.
      inline_type = true;
      if (!p.is_empty_element() && (result = load_taxonomy_element_simple_type(load, record)) < 0) return result;
    } else if (is_local(p, "complexType")) {
      // A tuple's content model, or an item's type derived in place.
      inline_type = true;
      if (p.is_empty_element()) continue;
      // Without the depth the first "/complexType" of a nested type would end the loop too early.
      // For one type inside another, depth goes to 1 at the inner start and back to 0 at the inner
      // end, and the next closing tag stops the loop. An empty nested type has no closing tag and
      // is not counted. Elements inside are consumed here: they add no concepts, and their
      // "/element" tags cannot end the outer loop.
      int depth = 0;  // complex types declared inside this one
      for (item = next(p); item >= 0 && (depth > 0 || !is_local(p, "/complexType")); item = next(p)) {
        if (is_text(p)) p.log_unexpected_text();
        else if (is_local(p, "complexType") && !p.is_empty_element()) ++depth;
        else if (is_local(p, "/complexType")) --depth;
      }
    } else {
      p.log_unexpected_tag();
    }
  }
  return inline_type ? 1 : 0;
}

// Joins the enumeration values into one text, a header followed by a carriage return before each
// value. Values "A" and "B" give "Enumeration:", return, "A", return, "B". Without values nothing
// is stored and the restrictions field keeps its value.
int xbrl_model::load_taxonomy_element_simple_type(xm_dts_load_s* load, xm_concept_s* record) {
  xml_mini_parse& p = *load->parse;
  std::string values;
  bool overflowed = false;
  for (int item = next(p); item >= 0 && !is_local(p, "/simpleType"); item = next(p)) {
    if (!is_local(p, "restriction")) {
      if (!is_text(p)) p.log_unexpected_tag();
      continue;
    }
    if (p.is_empty_element()) continue;
    // The inner loop moves the same item on as the outer one, so the outer loop resumes after
    // "/restriction".
    for (item = next(p); item >= 0 && !is_local(p, "/restriction"); item = next(p)) {
      // Other facets, such as patterns or lengths, are passed over without a message.
      if (!is_local(p, "enumeration")) continue;
      const char* value = attribute(p, "value");
      if (value == nullptr) {
        p.log_error("Expected 'value' for 'enumeration");
        continue;
      }
      if (values.empty()) values = "Enumeration:";
      // The 1 counts the separator. With just the 12 characters of the header stored, a value of 5
      // makes 18. A value that does not fit is left out whole, and a shorter one after it can
      // still be added; the message comes once per type.
      if (values.size() + 1 + std::strlen(value) >= ENUMERATION_SET_LIMIT) {
        if (!overflowed) p.log_error("Internal enumeration data set");
        overflowed = true;
        continue;
      }
      values += '\r';
      values += value;
    }
    // The end of the input inside a restriction must leave both loops before next() is called
    // again.
    if (item < 0) break;
  }
  return values.empty() ? 0 : put_text(values.c_str(), &record->restrictions);
}

// Reads the role types, linkbases and references held in an annotation, both at the top level of a
// schema and inside an element. An error that IsSevere does not flag is passed over and the
// reading goes on.
int xbrl_model::load_taxonomy_schema_annotation(xm_dts_load_s* load, xm_schema_read_s* schema) {
  xml_mini_parse& p = *load->parse;
  if (p.is_empty_element()) return 0;
  // The annotation's base holds for its content only.
  xm_schema_read_s inner = *schema;
  inner.folder = xm_xml_base::folder_with_base(schema->folder, xm_xml_base::attribute(p));
  int result;
  for (int item = next(p); item >= 0 && !is_local(p, "/annotation"); item = next(p)) {
    if (is_text(p)) continue;
    if (is_local(p, "appinfo")) {
      if (p.is_empty_element()) continue;
      // Bases stack up: the one on appinfo is applied to the annotation's folder, and a copy per
      // appinfo keeps it from reaching the next one.
      xm_schema_read_s info = inner;
      info.folder = xm_xml_base::folder_with_base(inner.folder, xm_xml_base::attribute(p));
      if (IsSevere(result = load_taxonomy_schema_app_info(load, &info))) return result;
    } else if (is_local(p, "documentation")) {
      load_taxonomy_schema_documentation(load);
    } else {
      p.log_unexpected_tag();
    }
  }
  return 0;
}

// Keeps nothing, but has to consume the content up to "/documentation"; otherwise the caller's
// loop would meet the markup inside it as its own.
int xbrl_model::load_taxonomy_schema_documentation(xm_dts_load_s* load) {
  xml_mini_parse& p = *load->parse;
  if (p.is_empty_element()) return 0;
  for (int item = next(p); item >= 0 && !is_local(p, "/documentation"); item = next(p))
    if (is_closing(p)) p.log_unexpected_tag();
  return 0;
}

int xbrl_model::load_taxonomy_schema_app_info(xm_dts_load_s* load, xm_schema_read_s* schema) {
  xml_mini_parse& p = *load->parse;
  int result;
  for (int item = next(p); item >= 0 && !is_local(p, "/appinfo"); item = next(p)) {
    if (is_text(p)) continue;
    if (is_closing(p)) {
      p.log_unexpected_tag();
    } else if (is_local(p, "linkbaseRef")) {
      if ((result = load_taxonomy_schema_linkbase_ref(load, schema)) < 0) return result;
    } else if (is_local(p, "linkbase")) {
      // Both values belong to the start tag and are taken before the linkbase reader moves the
      // parser.
      const bool empty = p.is_empty_element();
      const int line = line_of(p);
      if (!empty) {
        // While an embedded linkbase is read, s_lx is -1 and s_dx still names the schema, so its
        // records point to the schema as their source and not to an entry in the linkbase table.
        const int saved = load->s_lx;
        load->s_lx = -1;
        // Locations inside the embedded linkbase are relative to this folder. It is cleared before
        // the result is tested, so a failed read does not leave it set for the next file.
        load->link_base = xm_xml_base::folder_with_base(schema->folder, xm_xml_base::attribute(p));
        // The 1 marks a linkbase inside a schema; load_taxonomy_file passes 0 for one that is a
        // file of its own.
        result = load_taxonomy_linkbase(load, 1);
        load->link_base.clear();
        load->s_lx = saved;
        if (result < 0) return result;
        // The reader may stop on the closing tag or just before it. next() is called in the second
        // case alone, so the item after the linkbase is not swallowed.
        if (!is_local(p, "/linkbase") && (next(p) < 0 || !is_local(p, "/linkbase")))
          p.log_error("Expected '/linkbase' tag to close linkbase reference at line %d", line);
      }
    } else if (is_local(p, "roleType")) {
      if (IsSevere(result = load_taxonomy_schema_role_type(load))) return result;
    } else if (is_local(p, "arcroleType")) {
      if (IsSevere(result = load_taxonomy_schema_arcrole_type(load))) return result;
    } else if (is_local(p, "documentation")) {
      load_taxonomy_schema_documentation(load);
    } else {
      // Application information is open to any vocabulary: what the
      // taxonomy does not use is passed over.
      skip_element(p);
    }
  }
  return 0;
}

// Adds one row to the linkbase work list, with status 0 so that the loader reads it after the
// schemas. A reference without an href is listed too, but its q_href stays 0 and the loader passes
// over it.
int xbrl_model::load_taxonomy_schema_linkbase_ref(xm_dts_load_s* load, xm_schema_read_s* schema) {
  xml_mini_parse& p = *load->parse;
  xm_linkbase_s entry{};
  const char* href = attribute(p, "href");
  int result;
  if ((result = put_text(href, &entry.href)) < 0 || (result = put_text(attribute(p, "role"), &entry.role)) < 0 ||
      (result = put_text(attribute(p, "arcrole"), &entry.arcrole)) < 0)
    return result;
  bool dropped = false;
  if (href) {
    std::string resolved;
    const std::string folder = xm_xml_base::folder_with_base(schema->folder, xm_xml_base::attribute(p));
    // The location is resolved from the part file_of_address returns, while entry.href keeps the
    // attribute as written.
    if (!resolve_schema_location(folder, file_of_address(href).c_str(), &resolved)) {
      p.log_error("Linkbase overflow for import at line %d: '%s'", line_of(p), load->uri);
      dropped = true;
    } else if (!load_taxonomy_admit(load, resolved, &resolved)) {
      // load_taxonomy_admit has logged the refusal, so the row is dropped without another message.
      dropped = true;
    } else if ((result = put_text(folder.c_str(), &entry.base)) < 0 ||
               (result = put_text(resolved.c_str(), &entry.q_href)) < 0) {
      return result;
    }
  }
  // Repeated references are not filtered here: the loader compares q_href with the linkbases
  // already read and does not read the same address twice.
  if (!dropped && (result = linkbases.append(entry, "lbm")) < 0) return result;
  if (!p.is_empty_element()) {
    const int line = line_of(p);
    if (next(p) >= 0 && !is_local(p, "/linkbaseRef"))
      p.log_error("Expected '/linkbaseRef' tag to close linkbaseRef reference at line %d", line);
  }
  return 0;
}

// The definition and usedOn contents of a role or arcrole type.
int xbrl_model::load_taxonomy_type_contents(xm_dts_load_s* load, const char* closing, uint32_t* definition,
                                            uint32_t* used_on) {
  xml_mini_parse& p = *load->parse;
  int result;
  for (int item = next(p); item >= 0 && !is_local(p, closing); item = next(p)) {
    if (is_text(p)) {
      p.log_unexpected_text();
      continue;
    }
    // Chooses where the text goes: the same steps below serve both elements through this pointer.
    uint32_t* field = is_local(p, "definition") ? definition : is_local(p, "usedOn") ? used_on : nullptr;
    if (field == nullptr) {
      p.log_unexpected_tag();
      continue;
    }
    if (p.is_empty_element()) continue;
    // The buffer is shared by all readers. Emptied first, it cannot pass on earlier text when the
    // read fails with an error that is not severe.
    load->buffer[0] = 0;
    // At most 4096, or one less than the buffer when that is smaller: a buffer of 1000 gives 999,
    // while the loader's buffer of 0x400000 gives 4096.
    const int size = load->buffer_size - 1 < 4096 ? load->buffer_size - 1 : 4096;
    const int read = p.load_content(load->buffer, size, nullptr);
    if (IsSevere(read)) return read;
    if ((result = put_text(load->buffer, field)) < 0) return result;
  }
  return 0;
}

int xbrl_model::load_taxonomy_schema_role_type(xm_dts_load_s* load) {
  xml_mini_parse& p = *load->parse;
  xm_role_type_s role{};
  role.s_dx = load->s_dx;
  role.s_lx = load->s_lx;
  // As with concepts, the position is noted while the parser still stands on the start tag.
  role.o_sx = p.start_position();
  role.o_sy = p.line_number();
  const char* uri = attribute(p, "roleURI");
  int result;
  if (uri == nullptr) p.log_error("Expected a 'roleURI' for roleType at line %d", line_of(p));
  if ((result = put_text(uri, &role.role_uri)) < 0 || (result = put_text(attribute(p, "id"), &role.role_id)) < 0)
    return result;
  // An empty roleType must not get here: the contents reader looks for "/roleType" and would read
  // on into the items that follow.
  if (!p.is_empty_element() &&
      (result = load_taxonomy_type_contents(load, "/roleType", &role.definition, &role.used_on)) < 0)
    return result;
  result = role_types.append(role, "rtm");
  // The row number from append is reduced to 0, so callers see success or an error.
  return result < 0 ? result : 0;
}

int xbrl_model::load_taxonomy_schema_arcrole_type(xm_dts_load_s* load) {
  xml_mini_parse& p = *load->parse;
  if (attribute(p, "arcroleURI") == nullptr) p.log_error("Expected a 'arcroleURI' for arcroleType at line %d", line_of(p));
  if (p.is_empty_element()) return 0;
  // Read for their messages; arcrole types are not kept.
  uint32_t definition = 0, used_on = 0;
  return load_taxonomy_type_contents(load, "/arcroleType", &definition, &used_on);
}

int xbrl_model::load_taxonomy_schema_complex_type(xm_dts_load_s* load) {
  skip_to(*load->parse, "/complexType");
  return 0;
}

int xbrl_model::load_taxonomy_schema_simple_type(xm_dts_load_s* load) {
  skip_to(*load->parse, "/simpleType");
  return 0;
}
