// Loaders and appenders of the schema and form vocabularies, the EDGAR
// namespace URI table and the XML name checks.
#include "FrameWork/SGML/core/vocabularies.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/published_uris.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/vocabulary_tables.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_syntax.h"

namespace vocabulary_steps {

// Fills the lists of a dtd from generated row tables. Form loaders set the flags and leave a dtd
// that already has elements untouched, while appenders add to whatever is there. Both set letter
// case on the lists first and then pass each table to put_table, which loads an empty list,
// extends a filled one, or does nothing if the table's first row is already present. Apart from
// that, the EDGAR URI table maps namespace tokens to URIs and back and serves the rebuilding of a
// namespace list from a root element. The XML name checks work on plain text.
int put_table(dtd* target, token_list_s* list, const predef_token_list_s* rows, uint32_t name_space) {
  // A vocabulary may lack one of the lists, so a null or empty table counts as success.
  if (!rows || !rows[0].name[0]) return 0;
  // The direct load takes no namespace, so it serves only an untouched list with rows of namespace
  // 0; everything else goes through the append at the end.
  if (!list->built && list->entries.empty() && name_space == 0) return target->load_fixed_token_list(list, rows);
  // Appended before: appending again would make every name ambiguous.
  for (const token_entry_s& entry : list->entries)
    if (entry.token == rows[0].token && entry.name_space == name_space && std::strcmp(entry.name, rows[0].name) == 0)
      return 0;
  return target->append_fixed_token_list(list, rows, name_space);
}

int load_entities(dtd* target) {
  // Entities already built are kept, so appending to an HTML dtd does not replace its own.
  if (target->entities.built) return 0;
  // Set before the load, so that names such as Aacute and aacute stay apart from the start.
  target->entities.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  target->note_change();
  return target->load_fixed_token_list(&target->entities, predef_char_entities);
}

// Prepares a dtd for appending. The flags are ORed in, so existing ones survive: 0x20 with 0x1003
// gives 0x1023. Making the three lists case-sensitive also applies to the names they already hold.
void begin_append(dtd* target, uint32_t flags) {
  target->dtd_flags |= flags;
  target->elements.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  target->attributes.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  target->namespaces.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  target->note_change();
}

// Adds one prefix for a namespace token. The same prefix with the same token is kept once, but
// another prefix for that token is added beside it, so xl and xlink can both stand for XLink.
int add_prefix(dtd* target, const char* prefix, uint32_t token) {
  for (const token_entry_s& entry : target->namespaces.entries)
    if (entry.token == token && std::strcmp(entry.name, prefix) == 0) return 0;
  token_entry_s entry{prefix, token, 0, 0, 0};
  int rc = target->add_token_to_entry(&target->namespaces, &entry);
  if (rc < 0) return rc;
  // Sorts after each insertion, so a caller that adds several prefixes leaves the list in order
  // after every one of them.
  return target->sort_token_list(&target->namespaces);
}

}  // namespace vocabulary_steps

using namespace vocabulary_steps;

namespace {

// Either sign is enough, a list marked built or one holding entries; put_table tests the same pair
// before a direct load.
bool has_elements(const dtd* target) { return target->elements.built || !target->elements.entries.empty(); }

// Bits that say which lists compare names by exact case. case_elements with case_namespaces is 5,
// which leaves attributes comparing without case.
enum : uint32_t {
  case_elements = 1,
  case_attributes = 2,
  case_namespaces = 4,
  case_all = 7,
};

// Fills an empty dtd from a generated vocabulary.
int load_vocabulary(dtd* target, const char* name, uint32_t case_sensitive) {
  const vocabulary_table_s* table = find_vocabulary_table(name);
  // Returns before anything is changed, so an unknown vocabulary name leaves the lists as they
  // were.
  if (!table) return ERROR_CONDITION;
  // The bits only switch exact case on; a clear bit leaves the list's present setting alone. This
  // comes before the rows go in, so they are entered under the final rule.
  if (case_sensitive & case_elements) target->elements.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  if (case_sensitive & case_attributes) target->attributes.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  if (case_sensitive & case_namespaces) target->namespaces.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  target->note_change();
  // Each step runs only if the one before succeeded. A failure does not undo the lists already
  // filled.
  int rc = put_table(target, &target->elements, table->elements, 0);
  if (rc >= 0) rc = put_table(target, &target->namespaces, table->namespaces, 0);
  if (rc >= 0) rc = put_table(target, &target->attributes, table->attributes, 0);
  if (rc >= 0) rc = load_entities(target);
  // Callers see 0 or a negative error, whatever non-negative value the last step gave.
  return rc < 0 ? rc : 0;
}

// Shared body of the form loaders. A dtd that has elements gives 0 with nothing loaded, so the
// result alone does not tell a caller whether this vocabulary went in.
int load_form(dtd* target, const char* name, uint32_t flags, uint32_t case_sensitive = case_all) {
  if (!target) return ERROR_PARAMETER;
  if (has_elements(target)) return 0;
  // Assigned, not ORed: flags set earlier on a dtd without elements are lost.
  target->dtd_flags = flags;
  return load_vocabulary(target, name, case_sensitive);
}

// The EDGAR namespace URI table: the last path segments of rows 6-29.
const char* const edgar_segments[] = {"abs15gfiler", "bulkfiling", "common", "feecommon", "sccommon",
                                      "coreg", "coregfee", "coregsc", "coregscfee", "coregserial",
                                      "corresp", "modulessegments", "ownership", "sdfiler", "singlefiler",
                                      "singlefilersc", "singlefilerscfee", "statecodes", "subject", "subjectfee",
                                      "subjectsc", "subjectcoreg", "subjectgroup", "subjectgroupfee",
                                      "subjectgroupsc"};
static_assert(sizeof(edgar_segments) / sizeof(edgar_segments[0]) == 25, "one segment for each of rows 6 to 30");
// Rows 0 to 30: six fixed ones and the 25 segments. A new segment means raising this, the bounds
// in edgar_uri and the last token in namespace_to_uri together.
constexpr int edgar_rows = 31;

// Gives the URI for a row, where the row is the namespace token less 0x60000000. Row 6 takes
// segment 0, abs15gfiler, and row 30 takes segment 24, subjectgroupsc. Rows 0 to 2 share one
// placeholder text, and a row past 30 gives an empty string.
std::string edgar_uri(int row) {
  if (row < 3) return "\"No URI\"";
  if (row == 3) return published_uri::xml_schema;
  if (row == 4) return published_uri::xml_schema_instance;
  if (row == 5) return published_uri::xlink;
  if (row <= 30) return std::string(published_uri::edgar_stem) + edgar_segments[row - 6];
  return "";
}

// Plain ASCII ranges, independent of the locale, so bytes above 0x7F are neither letters nor
// digits.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The class name is also the key of the vocabulary table, through #name. Renaming a class without
// renaming its table makes its loader answer ERROR_CONDITION.
#define QVX_FORM_LOADER(name, flags) \
  int name::load_dtd(dtd* target) { return load_form(target, #name, flags); }
// The N-CEN and N-CR forms get 0x5003, which adds bit 0x4000 to the 0x1003 of the others.
QVX_FORM_LOADER(form_13f_dtd, 0x1003)
QVX_FORM_LOADER(form_13h_dtd, 0x1003)
QVX_FORM_LOADER(form_144_dtd, 0x1003)
QVX_FORM_LOADER(form_24f_dtd, 0x1003)
QVX_FORM_LOADER(form_ats_n_dtd, 0x1003)
QVX_FORM_LOADER(form_c_dtd, 0x1003)
QVX_FORM_LOADER(form_cfp_dtd, 0x1003)
QVX_FORM_LOADER(form_d_dtd, 0x1003)
QVX_FORM_LOADER(form_f17_dtd, 0x1003)
QVX_FORM_LOADER(form_f17h_dtd, 0x1003)
QVX_FORM_LOADER(form_ma_dtd, 0x1003)
QVX_FORM_LOADER(form_n_cen_dtd, 0x5003)
QVX_FORM_LOADER(form_n_cr_dtd, 0x5003)
QVX_FORM_LOADER(form_n_mfp_dtd, 0x1003)
QVX_FORM_LOADER(form_n_mfp1_dtd, 0x1003)
QVX_FORM_LOADER(form_n_port_dtd, 0x1003)
QVX_FORM_LOADER(form_n_sar_dtd, 0x1003)
QVX_FORM_LOADER(form_npx_dtd, 0x1003)
QVX_FORM_LOADER(form_sdr_dtd, 0x1003)
QVX_FORM_LOADER(form_sho_dtd, 0x1003)
QVX_FORM_LOADER(form_ta_dtd, 0x1003)
QVX_FORM_LOADER(reg_a_dtd, 0x1003)
QVX_FORM_LOADER(sch_13dg_dtd, 0x1003)
QVX_FORM_LOADER(ox_sml_dtd, 0x1003)
#undef QVX_FORM_LOADER

// The one form whose attribute names compare without case.
int section_16_dtd::load_dtd(dtd* target) {
  return load_form(target, "section_16_dtd", 0x1003, case_elements | case_namespaces);
}

int edgr_ent_dtd::load_dtd(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  if (has_elements(target)) return 0;
  target->dtd_flags = 0x1003;
  // No case bits are passed, so element names here match in any letter case, unlike those of the
  // forms above.
  return load_vocabulary(target, "edgr_ent_dtd", 0);
}

int sif_dtd::load_dtd(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  if (has_elements(target)) return 0;
  // The flags stay as the caller had them; this loader sets none.
  return load_vocabulary(target, "sif_dtd", 0);
}

int xfdl_dtd::load_dtd(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  if (has_elements(target)) return 0;
  return load_vocabulary(target, "xfdl_dtd", 0);
}

int rss_dtd::load_dtd(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  // There is no test for existing elements here, so a filled dtd keeps its flags and put_table
  // decides list by list whether to load or append.
  target->dtd_flags |= 0x3003;
  int rc = load_vocabulary(target, "rss_dtd", case_all);
  if (rc < 0) return rc;
  const vocabulary_table_s* content = find_vocabulary_table("rss_encoded");
  // Goes in under 0x60000065, the token of the content prefix, so encoded is held apart from the
  // plain RSS names.
  rc = put_table(target, &target->elements, content->elements, 0x60000065u);
  return rc < 0 ? rc : 0;
}

int xds_dtd::load_dtd_v1(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  int rc = load_vocabulary(target, "xds_dtd_v1", 0);
  if (rc >= 0) rc = target->default_css();
  if (rc < 0) return rc;
  // Added only after both the vocabulary and the default CSS are in, so an early return skips it.
  target->dtd_flags |= 0x20;
  return 0;
}

int xds_dtd::load_dtd_v2(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  int rc = load_vocabulary(target, "xds_dtd_v2", 0);
  if (rc >= 0) rc = target->default_css();
  if (rc < 0) return rc;
  // The second version differs in its table and in this bit, 0x1000 where the first has 0x20.
  target->dtd_flags |= 0x1000;
  return 0;
}

int xps_dtd::load_dtd(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  int rc = load_vocabulary(target, "xps_dtd", 0);
  if (rc < 0) return rc;
  target->dtd_flags |= 0x20;
  return 0;
}

// ---- EDGAR filing XML ----

int elo_dtd::load_dtd(dtd* target) {
  if (!target) return ERROR_PARAMETER;
  if (has_elements(target)) return 0;
  target->dtd_flags = 0x1003;
  // Only element names compare by exact case; attributes and prefixes are left at the list's
  // setting.
  return load_vocabulary(target, "elo_dtd", case_elements);
}

// The second argument is ignored, because the EDGAR table brings its own prefixes.
int elo_dtd::append_known_schema(dtd* target, const char*) {
  if (!target) return ERROR_PARAMETER;
  const vocabulary_table_s* table = find_vocabulary_table("elo_dtd");
  begin_append(target, 0x1003);
  int rc = put_table(target, &target->elements, table->elements, 0);
  if (rc >= 0) rc = put_table(target, &target->attributes, table->attributes, 0);
  // Prefixes go in one at a time and not through put_table, so each is checked against the list by
  // itself and one already there does not hold back the rest. The first failure ends the loop.
  for (const predef_token_list_s* row = table->namespaces; rc >= 0 && row->name[0]; ++row)
    rc = add_prefix(target, row->name, row->token);
  return rc < 0 ? rc : 0;
}

// Compares the URI exactly with each row and answers with the first match, so the placeholder text
// shared by rows 0 to 2 would give 0x60000000. On failure the token is not written.
int elo_dtd::uri_to_namespace(const char* uri, uint32_t* token) {
  if (!uri || !token) return ERROR_PARAMETER;
  if (*uri) {
    for (int row = 0; row < edgar_rows; ++row) {
      if (edgar_uri(row) == uri) {
        *token = 0x60000000u + static_cast<uint32_t>(row);
        return 0;
      }
    }
  }
  return ERROR_EOD;
}

// The caller's buffer must have room for the longest URI and its terminator, since no size is
// passed.
int elo_dtd::namespace_to_uri(uint32_t token, char* buffer) {
  if (!buffer) return ERROR_PARAMETER;
  // Emptied before the range check, so a token outside the table leaves an empty string and no old
  // text.
  buffer[0] = 0;
  if (token < 0x60000000u || token > 0x6000001Eu) return ERROR_EOD;
  std::strcpy(buffer, edgar_uri(static_cast<int>(token - 0x60000000u)).c_str());
  return 0;
}

int elo_dtd::load_namespaces_from_element(sgml_element* element) {
  if (!element) return ERROR_PARAMETER;
  note_change();
  // The list's whole state is reset together. An index or pool left from before would describe
  // entries that are gone, and the new generation number marks the list as a different one.
  namespaces.entries.clear();
  namespaces.pool.clear();
  namespaces.index.clear();
  namespaces.built = false;
  namespaces.index_stale = true;
  ++namespaces.generation;
  const vocabulary_table_s* table = find_vocabulary_table("elo_dtd");
  int rc = append_fixed_token_list(&namespaces, table->namespaces, TOKEN_ANY_NAMESPACE);
  if (rc < 0) return rc;
  sgml_data_s& data = element->data;
  for (int i = 0; i < data.parameter_count; ++i) {
    const sgml_parameter_s& slot = data.parameters[i];
    // Only live namespace declarations count; deleted slots stay in the parameter array and have
    // to be passed over.
    if (slot.name_space != NS_XMLNS || (slot.flags & SGML_PARAM_DELETED)) continue;
    char name[DTD_NAME_BUFFER] = "";
    // A prefix that is no known attribute name is kept as text, and slot.token then refers to that
    // text. Otherwise the token names an attribute and is turned back into its name.
    if (slot.flags & SGML_PARAM_UNKNOWN_NAME) {
      const char* stored = sgml_data::get_string_pointer(&data, slot.token);
      if (!stored) continue;
      std::snprintf(name, sizeof name, "%s", stored);
    } else if (token_to_attribute(slot.token, name) < 0) {
      continue;
    }
    const char* uri = sgml_data::get_string_pointer(&data, slot.value);
    uint32_t token = 0;
    // A declaration with no URI, or one outside the EDGAR table, is skipped and is not an error.
    if (!uri || uri_to_namespace(uri, &token) < 0) continue;
    bool present = false;
    // Compares tokens and not names: c2 declared for the common URI gives 0x60000008, which the
    // table's com already holds, so c2 is left out.
    for (const token_entry_s& entry : namespaces.entries)
      if (entry.token == token) present = true;
    if (present) continue;
    token_entry_s entry{name, token, 0, 0, 0};
    rc = add_token_to_entry(&namespaces, &entry);
    if (rc < 0) return rc;
  }
  // One sort after the loop covers all the additions. An error return inside the loop comes before
  // it.
  return sort_token_list(&namespaces);
}

// ---- Namespace appenders ----

int project_dtd::append_known_schema(dtd* target, const char*) {
  if (!target) return ERROR_PARAMETER;
  const vocabulary_table_s* table = find_vocabulary_table("project_dtd");
  begin_append(target, 0x1003);
  int rc = put_table(target, &target->elements, table->elements, 0);
  if (rc >= 0) rc = put_table(target, &target->attributes, table->attributes, 0);
  // Also supplies the character entities if the dtd has none yet, which the XML, XLink and schema
  // appenders do not do.
  if (rc >= 0) rc = load_entities(target);
  return rc < 0 ? rc : 0;
}

// Registers the fixed prefix xml and its attributes only; there is no element table to add, and
// the prefix argument is ignored.
int xml_dtd::append_known_schema(dtd* target, const char*) {
  if (!target) return ERROR_PARAMETER;
  const vocabulary_table_s* table = find_vocabulary_table("xml_dtd");
  begin_append(target, 0x7003);
  int rc = add_prefix(target, "xml", NS_XML);
  if (rc >= 0) rc = put_table(target, &target->attributes, table->attributes, NS_XML);
  return rc < 0 ? rc : 0;
}

int xlink_dtd::append_known_schema(dtd* target, const char* prefix) {
  if (!target) return ERROR_PARAMETER;
  // A null or empty prefix falls back to xlink. Calling again with another prefix adds that
  // prefix, while the element and attribute rows are found present and kept once.
  if (!prefix || !*prefix) prefix = "xlink";
  const vocabulary_table_s* table = find_vocabulary_table("xlink_dtd");
  begin_append(target, 0x7003);
  int rc = add_prefix(target, prefix, NS_XLINK);
  if (rc >= 0) rc = put_table(target, &target->elements, table->elements, NS_XLINK);
  if (rc >= 0) rc = put_table(target, &target->attributes, table->attributes, NS_XLINK);
  return rc < 0 ? rc : 0;
}

// Adds the schema names under their namespace token but registers no prefix, and the prefix
// argument is ignored.
int xsd_dtd::append_known_schema(dtd* target, const char*) {
  if (!target) return ERROR_PARAMETER;
  const vocabulary_table_s* table = find_vocabulary_table("xsd_dtd");
  begin_append(target, 0x7003);
  int rc = put_table(target, &target->elements, table->elements, NS_XML_SCHEMA);
  if (rc >= 0) rc = put_table(target, &target->attributes, table->attributes, NS_XML_SCHEMA);
  return rc < 0 ? rc : 0;
}

// ---- XML names ----

int xml_dtd::is_valid_element_name(const char* name) {
  // A leading slash marks an end tag in the element lists, so it is turned down here before the
  // general name check.
  if (!name || !*name || name[0] == '/') return 0;
  return xString::is_valid_sgml_element(name) ? 1 : 0;
}

int xml_dtd::is_valid_prefix(const char* prefix) {
  if (!prefix || !*prefix) return 0;
  return xString::is_valid_sgml_attribute(prefix) ? 1 : 0;
}

// Splits at the first colon and checks both halves as element names: ix:nonFraction gives ix and
// nonFraction. With ix: the local part is empty and is refused by that check. A name without a
// colon passes only if the caller allows it.
int xml_dtd::is_valid_qname(const char* text, int unprefixed_allowed) {
  if (!text || !*text) return 0;
  const char* colon = std::strchr(text, ':');
  if (!colon) return unprefixed_allowed && is_valid_element_name(text) ? 1 : 0;
  const std::string prefix(text, colon), local(colon + 1);
  // Holds the prefix to 255 characters and the local name to 4095.
  if (prefix.size() > 255 || local.size() > 4095) return 0;
  return is_valid_element_name(prefix.c_str()) && is_valid_element_name(local.c_str()) ? 1 : 0;
}

// Trims the caller's text in place and then judges it, so the buffer must be writable and stays
// trimmed even when the answer is 0.
int xml_dtd::is_valid_id(char* text) {
  if (!text) return 0;
  char* start = text;
  while (*start == ' ' || *start == '\t' || *start == '\r' || *start == '\n') ++start;
  size_t length = std::strlen(start);
  // For "  ab " the start moves by 2 and the length drops from 3 to 2. The test on length stops
  // the loop when nothing is left, as it would with an empty text.
  while (length && (start[length - 1] == ' ' || start[length - 1] == '\t' || start[length - 1] == '\r' ||
                    start[length - 1] == '\n'))
    --length;
  // Source and target overlap when leading blanks are dropped, so memmove is needed and not
  // memcpy.
  std::memmove(text, start, length);
  text[length] = 0;
  // An underscore or a letter may lead. Blank-only text has become empty by now and is refused
  // here too.
  if (!*text || is_digit(text[0]) || text[0] == '-' || text[0] == '.') return 0;
  // A colon is not in the set, so a qualified name such as a:b is no valid id.
  for (const char* p = text; *p; ++p)
    if (!(is_letter(*p) || is_digit(*p) || *p == '_' || *p == '-' || *p == '.')) return 0;
  return 1;
}
