// The XBRL base schemas' vocabularies for the DTD engine (instance,
// linkbase, dimensions, reference parts, US-GAAP attributes, extensible
// enumerations) and the item-type codes of XBRL data types.
// append_standard_schemas is the appender for the SGML core's seam,
// installed when the library is loaded.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/dtd_predef_tables.h"
#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/SGML/xbrl/xbrl_item_types.h"
#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Two jobs share this code: filling a DTD with the XBRL vocabularies, and turning type names into
// numbers. The vocabularies are constant token lists; append_schema adds a namespace prefix
// together with its lists, while append_tokens adds the lists alone and sorts them.
// append_standard_schemas, reached through a hook, runs append_schema for each standard form the
// DTD lacks. The number side fits one flags word: xbrli_type_to_flag writes bits 0 to 11 for the
// item type, xbrlitem_sub_to_flags bits 12 to 15 for the substitution group, and each leaves the
// other's bits alone.
constexpr uint32_t NS_US_GAAP_ATTRIBUTES = 0x60000043u;

// Elements come in pairs: the opening token 0x1000nnnn and "/name" with
// 0x2000nnnn.
#define XBRL_ELEMENT(name, n) {name, 0x10000000u | (n), 0}, {"/" name, 0x20000000u | (n), 0}

// Here "context" is 0x10000244 and "/context" 0x20000244. The list is handed on without a count,
// so the empty row has to stay last, here and in the lists below.
const predef_token_list_s instance_elements[] = {
    XBRL_ELEMENT("context", 0x244),    XBRL_ELEMENT("denominator", 0x245), XBRL_ELEMENT("divide", 0x246),
    XBRL_ELEMENT("endDate", 0x247),    XBRL_ELEMENT("entity", 0x248),      XBRL_ELEMENT("forever", 0x249),
    XBRL_ELEMENT("identifier", 0x24A), XBRL_ELEMENT("instant", 0x24B),     XBRL_ELEMENT("item", 0x24C),
    XBRL_ELEMENT("measure", 0x24D),    XBRL_ELEMENT("numerator", 0x24E),   XBRL_ELEMENT("period", 0x24F),
    XBRL_ELEMENT("scenario", 0x250),   XBRL_ELEMENT("segment", 0x251),     XBRL_ELEMENT("startDate", 0x252),
    XBRL_ELEMENT("tuple", 0x253),      XBRL_ELEMENT("unit", 0x254),        XBRL_ELEMENT("unitDenominator", 0x255),
    XBRL_ELEMENT("unitNumerator", 0x256), XBRL_ELEMENT("xbrl", 0x257),     {"", 0, 0}};

const predef_token_list_s instance_attributes[] = {
    {"balance", 0x30000816u, 0}, {"contextRef", 0x30000817u, 1}, {"decimals", 0x30000818u, 0},
    {"periodType", 0x30000819u, 0}, {"precision", 0x3000081Au, 0}, {"id", 0x3000081Bu, 1},
    {"scheme", 0x3000081Cu, 120}, {"unitRef", 0x3000081Du, 1}, {"", 0, 0}};

const predef_token_list_s linkbase_elements[] = {
    XBRL_ELEMENT("arcroleRef", 0x21C),     XBRL_ELEMENT("arcroleType", 0x21D),   XBRL_ELEMENT("calculationArc", 0x21E),
    XBRL_ELEMENT("calculationLink", 0x21F), XBRL_ELEMENT("definition", 0x220),   XBRL_ELEMENT("definitionArc", 0x221),
    XBRL_ELEMENT("definitionLink", 0x222), XBRL_ELEMENT("documentation", 0x223), XBRL_ELEMENT("footnote", 0x224),
    XBRL_ELEMENT("footnoteArc", 0x225),    XBRL_ELEMENT("footnoteLink", 0x226),  XBRL_ELEMENT("label", 0x227),
    XBRL_ELEMENT("labelArc", 0x228),       XBRL_ELEMENT("labelLink", 0x229),     XBRL_ELEMENT("linkbase", 0x22A),
    XBRL_ELEMENT("linkbaseRef", 0x22B),    XBRL_ELEMENT("loc", 0x22C),           XBRL_ELEMENT("part", 0x22D),
    XBRL_ELEMENT("presentationArc", 0x22E), XBRL_ELEMENT("presentationLink", 0x22F), XBRL_ELEMENT("reference", 0x230),
    XBRL_ELEMENT("referenceArc", 0x231),   XBRL_ELEMENT("referenceLink", 0x232), XBRL_ELEMENT("roleRef", 0x233),
    XBRL_ELEMENT("roleType", 0x234),       XBRL_ELEMENT("schemaRef", 0x235),     XBRL_ELEMENT("usedOn", 0x236),
    {"", 0, 0}};

// The attribute "id" has a token of its own here, 0x30000804, and another, 0x3000081B, in the
// instance list; the namespace passed with each list keeps the two apart.
const predef_token_list_s linkbase_attributes[] = {
    {"arcroleURI", 0x30000802u, 120}, {"cyclesAllowed", 0x30000803u, 0}, {"id", 0x30000804u, 1},
    {"order", 0x30000805u, 0}, {"preferredLabel", 0x30000806u, 120}, {"priority", 0x30000807u, 6},
    {"ref", 0x30000808u, 120}, {"roleURI", 0x30000809u, 120}, {"use", 0x3000080Au, 0},
    {"weight", 0x3000080Bu, 6}, {"", 0, 0}};

// "hyperCubeItem" is the token's name as the vocabulary has always had it.
const predef_token_list_s dimension_type_elements[] = {
    XBRL_ELEMENT("dimensionItem", 0x23A), XBRL_ELEMENT("hyperCubeItem", 0x23B), {"", 0, 0}};

const predef_token_list_s dimension_type_attributes[] = {
    {"closed", 0x3000080Cu, 0}, {"contextElement", 0x3000080Du, 0}, {"targetRole", 0x3000080Eu, 120},
    {"typedDomainRef", 0x3000080Fu, 120}, {"usable", 0x30000810u, 0}, {"", 0, 0}};

const predef_token_list_s dimension_instance_elements[] = {
    XBRL_ELEMENT("explicitMember", 0x23C), XBRL_ELEMENT("typedMember", 0x23D), {"", 0, 0}};

const predef_token_list_s dimension_instance_attributes[] = {{"dimension", 0x30000812u, 0}, {"", 0, 0}};

// Used for two namespaces, through reference_form and through append_reference_2004_tokens, so a
// change here reaches both. Its "footnote", 0x25E, is not the linkbase's, 0x224.
const predef_token_list_s reference_elements[] = {
    XBRL_ELEMENT("appendix", 0x258),   XBRL_ELEMENT("article", 0x259),      XBRL_ELEMENT("chapter", 0x25A),
    XBRL_ELEMENT("clause", 0x25B),     XBRL_ELEMENT("example", 0x25C),      XBRL_ELEMENT("exhibit", 0x25D),
    XBRL_ELEMENT("footnote", 0x25E),   XBRL_ELEMENT("issueDate", 0x25F),    XBRL_ELEMENT("name", 0x260),
    XBRL_ELEMENT("note", 0x261),       XBRL_ELEMENT("number", 0x262),       XBRL_ELEMENT("page", 0x263),
    XBRL_ELEMENT("paragraph", 0x264),  XBRL_ELEMENT("publisher", 0x265),    XBRL_ELEMENT("section", 0x266),
    XBRL_ELEMENT("sentence", 0x267),   XBRL_ELEMENT("subClause", 0x268),    XBRL_ELEMENT("subParagraph", 0x269),
    XBRL_ELEMENT("subSection", 0x26A), XBRL_ELEMENT("uri", 0x26B),          XBRL_ELEMENT("uriDate", 0x26C),
    {"", 0, 0}};

const predef_token_list_s us_gaap_attributes[] = {{"deprecatedDate", 0x3000081Eu, 0}, {"", 0, 0}};

const predef_token_list_s enumeration_attributes[] = {
    {"domain", 0x30000820u, 0}, {"linkrole", 0x30000821u, 120}, {"headUsable", 0x30000822u, 0}, {"", 0, 0}};

#undef XBRL_ELEMENT

// One vocabulary: its namespace, default prefix and lists.
struct schema_form {
  // A null elements or attributes pointer means that the vocabulary has none of that kind, and
  // append_schema skips it.
  uint32_t name_space;
  const char* default_prefix;
  const predef_token_list_s* elements;
  const predef_token_list_s* attributes;
};

constexpr schema_form link_form{NS_LINK, "link", linkbase_elements, linkbase_attributes};
constexpr schema_form xbrli_form{NS_XBRLI, "xbrli", instance_elements, instance_attributes};
constexpr schema_form xbrldt_form{NS_XBRLDT, "xbrldt", dimension_type_elements, dimension_type_attributes};
constexpr schema_form xbrldi_form{NS_XBRLDI, "xbrldi", dimension_instance_elements, dimension_instance_attributes};
constexpr schema_form reference_form{NS_REF_2006, "ref", reference_elements, nullptr};
// Shares the default prefix "link" with link_form but has its own namespace. It has no elements,
// so has_vocabulary could not find it, and append_standard_schemas does not include it.
constexpr schema_form ugt_form{NS_US_GAAP_ATTRIBUTES, "link", nullptr, us_gaap_attributes};

// Adds the prefix first, then elements, then attributes, and stops at the first failure; what was
// added up to then stays in the DTD. It does not look for an earlier copy, so a caller that may
// run twice has to ask has_vocabulary first. A null or empty prefix means the form's own.
int append_schema(dtd* target, const schema_form& form, const char* prefix) {
  if (target == nullptr) return ERROR_PARAMETER;
  target->dtd_flags |= 0x3003;
  target->namespaces.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  target->elements.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  target->attributes.list_flags |= TOKEN_LIST_CASE_SENSITIVE;
  target->note_change();
  // The entry carries the namespace id as its token; xbrli_type_to_flag reads it back from there
  // to learn which vocabulary a document's prefix stands for.
  const token_entry_s entry{prefix && prefix[0] ? prefix : form.default_prefix, form.name_space, 0, 0, 0};
  int result = target->add_token_to_entry(&target->namespaces, &entry);
  if (result < 0) return result;
  if (form.elements && (result = target->append_fixed_token_list(&target->elements, form.elements, form.name_space, 0)) < 0)
    return result;
  if (form.attributes &&
      (result = target->append_fixed_token_list(&target->attributes, form.attributes, form.name_space, 0)) < 0)
    return result;
  return 0;
}

// A callback's lists: appended, then sorted once more.
int append_tokens(dtd* target, uint32_t name_space, const predef_token_list_s* elements,
                  const predef_token_list_s* attributes) {
  // Unlike append_schema this adds no prefix and sets no flags on the DTD. The elements are sorted
  // before the attributes are touched, so if the attributes fail the elements are already complete
  // and in order.
  if (target == nullptr) return ERROR_PARAMETER;
  int result;
  if (elements) {
    if ((result = target->append_fixed_token_list(&target->elements, elements, name_space, 0)) < 0) return result;
    if ((result = target->sort_token_list(&target->elements)) < 0) return result;
  }
  if (attributes) {
    if ((result = target->append_fixed_token_list(&target->attributes, attributes, name_space, 0)) < 0) return result;
    if ((result = target->sort_token_list(&target->attributes)) < 0) return result;
  }
  return 0;
}

}  // namespace

int xbrl_dtd::append_link_schema(dtd* target, const char* prefix) { return append_schema(target, link_form, prefix); }
int xbrl_dtd::append_xbrli_schema(dtd* target, const char* prefix) { return append_schema(target, xbrli_form, prefix); }
// The names of the next few methods are wider than what they add: this one adds the xbrldt
// vocabulary of dimension items, append_dimension_schema the xbrldi members, and
// append_taxonomy_schema the reference parts.
int xbrl_dtd::append_data_types_schema(dtd* target, const char* prefix) {
  return append_schema(target, xbrldt_form, prefix);
}
int xbrl_dtd::append_dimension_schema(dtd* target, const char* prefix) {
  return append_schema(target, xbrldi_form, prefix);
}
int xbrl_dtd::append_taxonomy_schema(dtd* target, const char* prefix) {
  return append_schema(target, reference_form, prefix);
}
int xbrl_dtd::append_ugt_schema(dtd* target, const char* prefix) { return append_schema(target, ugt_form, prefix); }

namespace {
// Whether a namespace's elements are in the DTD already.
bool has_vocabulary(const dtd* target, uint32_t name_space) {
  for (const token_entry_s& entry : target->elements.entries)
    if (entry.name_space == name_space) return true;
  return false;
}

// Nothing here reads the value; the constant exists so that its initializer sets the hook. The
// order of such initializers across source files is not fixed, so a static DTD made elsewhere may
// come before it.
const bool appender_installed = [] {
  xbrl_dtd::set_append_hook(&xbrl_dtd::append_standard_schemas);
  return true;
}();
}  // namespace

// Runs through five forms and passes over those already present, so a second call does not double
// them. An error ends the run with the earlier forms left in place.
int xbrl_dtd::append_standard_schemas(dtd* target) {
  if (target == nullptr) return ERROR_PARAMETER;
  const schema_form* forms[] = {&link_form, &xbrli_form, &xbrldt_form, &xbrldi_form, &reference_form};
  for (const schema_form* form : forms) {
    // A DTD that has them (made with the appender installed) keeps one copy.
    if (has_vocabulary(target, form->name_space)) continue;
    // The prefix under which the document declares the namespace.
    const int declared = target->xmlns_find_url(form->name_space);
    // The document's prefix wins over the default: if it binds "i" to the instance namespace, the
    // entry is added as "i". The string holds a copy, so append_schema does not depend on the
    // xmlns table for it.
    std::string prefix = form->default_prefix;
    if (declared >= 0 && target->xmlns_table()[static_cast<size_t>(declared)].prefix[0])
      prefix = target->xmlns_table()[static_cast<size_t>(declared)].prefix;
    const int result = append_schema(target, *form, prefix.c_str());
    if (result < 0) return result;
    // Marked only once the append has succeeded. The index found before is used again, so
    // append_schema must not reorder the xmlns table.
    if (declared >= 0) target->xmlns_to_change()[static_cast<size_t>(declared)].flags |= 0x3000;
  }
  target->xmlns_add_duplicate_url_prefix_tokens();
  return 0;
}

int xbrl_dtd::append_xbrli_tokens(dtd* target) {
  return append_tokens(target, NS_XBRLI, instance_elements, instance_attributes);
}
int xbrl_dtd::append_link_tokens(dtd* target) {
  return append_tokens(target, NS_LINK, linkbase_elements, linkbase_attributes);
}
int xbrl_dtd::append_xbrldt_tokens(dtd* target) {
  return append_tokens(target, NS_XBRLDT, dimension_type_elements, dimension_type_attributes);
}
int xbrl_dtd::append_xbrldi_tokens(dtd* target) {
  return append_tokens(target, NS_XBRLDI, dimension_instance_elements, dimension_instance_attributes);
}
int xbrl_dtd::append_reference_2004_tokens(dtd* target) {
  return append_tokens(target, NS_REF_2004, reference_elements, nullptr);
}
int xbrl_dtd::append_enumeration_tokens(dtd* target) {
  return append_tokens(target, NS_ENUM, nullptr, enumeration_attributes);
}
int xbrl_dtd::append_enumeration_2_tokens(dtd* target) {
  return append_tokens(target, NS_ENUM_2, nullptr, enumeration_attributes);
}

// ---- Item-type codes ----

namespace {

struct code_range {
  int first, last;
};

struct prefix_ranges {
  const char* prefix;
  // Both ends of a range belong to it. Slots left out are zero and so end the search; "us-types"
  // fills 11 of the 12. Ranges are tried in the order written, and the first hit wins.
  code_range ranges[12];
};

// Where each canonical prefix looks first; the lists end with {0, 0}.
const prefix_ranges searched[] = {
    {"xbrli", {{1, 45}}},
    {"us-types",
     {{46, 79}, {109, 114}, {115, 115}, {122, 122}, {124, 124}, {125, 127}, {128, 128}, {133, 139}, {150, 153},
      {156, 156}, {212, 212}}},
    {"ref", {{80, 81}}},
    {"rr", {{82, 85}}},
    {"dei", {{86, 93}, {123, 123}, {130, 131}, {140, 149}, {154, 155}, {203, 207}, {211, 211}}},
    {"nonnum", {{94, 98}}},
    {"num", {{99, 108}}},
    {"rxd", {{116, 121}}},
    {"rxp", {{220, 225}, {277, 277}}},
    {"oef", {{216, 219}}},
    {"srt-types", {{129, 129}, {132, 132}, {213, 213}}},
    {"dtr-types", {{159, 202}, {214, 215}, {282, 284}}},
    {"enum", {{226, 226}}},
    {"enum2", {{157, 158}}},
    {"us-gaap-supplement", {{209, 209}}},
    {"srt-supplement", {{210, 210}}},
    {"acfr", {{227, 239}}},
    {"uas-code", {{240, 245}}},
    {"type", {{246, 251}, {252, 260}}},
    {"ffd", {{261, 273}, {274, 276}}},
    {"spac", {{279, 281}}},
};

// The XML Schema built-ins and the item types they stand for.
const struct {
  // These go with the prefix "xs" and name a code directly: "xs:string" gives 21, "xs:decimal"
  // gives 1.
  const char* name;
  int code;
} xml_schema_codes[] = {
    {"string", 21}, {"boolean", 22}, {"decimal", 1}, {"float", 2}, {"double", 3}, {"duration", 27},
    {"dateTime", 28}, {"time", 29}, {"date", 30}, {"gYearMonth", 31}, {"gYear", 32}, {"gMonthDay", 33},
    {"gDay", 34}, {"gMonth", 35}, {"hexBinary", 23}, {"base64Binary", 24}, {"anyURI", 25}, {"QName", 26},
    {"positiveInteger", 20}, {"nonNegativeInteger", 208}, {"token", 278},
};

// The canonical prefix of a namespace id, or null to keep the written one.
const char* canonical_prefix(uint32_t id) {
  static const struct {
    const char* prefix;
    uint32_t ids[12];
  } table[] = {
      {"xbrli", {0x60000008}},
      {"ref", {0x6000000A, 0x6000000B}},
      {"dei", {0x60000020, 0x60000036, 0x60000054, 0x600000F2, 0x60000110, 0x60000113}},
      {"us-types",
       {0x6000002F, 0x60000046, 0x6000005E, 0x6000006F, 0x6000007C, 0x6000008B, 0x60000094, 0x6000009C, 0x600000AB,
        0x600000B9, 0x600000C8}},
      {"rr", {0x6000004A, 0x6000004E, 0x60000050, 0x60000073, 0x600000BF}},
      {"num", {0x60000065}},
      {"nonnum", {0x60000066}},
      {"rxd", {0x60000080}},
      {"dtr-types", {0x600000DE}},
      {"us-gaap-supplement", {0x6000010A}},
      {"srt-supplement", {0x6000010B}},
  };
  // The test for 0 keeps an id of 0 from matching the unused slots at the end of a row, which
  // would make it "xbrli".
  for (const auto& row : table)
    for (uint32_t candidate : row.ids)
      if (candidate != 0 && candidate == id) return row.prefix;
  return nullptr;
}

int find_in_range(const char* name, code_range range) {
  for (int code = range.first; code <= range.last && code >= 1; ++code)
    if (xm_text::equal_nc(xbrl_item_type_name(code), name)) return code;
  return 0;
}

}  // namespace

// Returns 0 in every case; the outcome is the low 12 bits of flags, which are cleared first and
// stay 0 for an unknown type. The search goes from narrow to wide: the ranges of the prefix, then
// the whole table by local name alone. target may be null, in which case the prefix is taken as
// written.
int xbrl_dtd::xbrli_type_to_flag(const char* type, uint32_t* flags, dtd* target) {
  if (flags == nullptr) return 0;
  *flags &= ~0xFFFu;
  if (type == nullptr) return 0;
  if (std::strcmp(type, "URIDate") == 0) {
    *flags |= 254;
    return 0;
  }
  std::string prefix;
  const char* local = type;
  if (const char* colon = std::strchr(type, ':')) {
    prefix.assign(type, static_cast<size_t>(colon - type));
    if (prefix.size() >= 256) prefix.clear();
    local = colon + 1;
    // A document may bind any prefix, so the namespace id behind it picks the canonical one: "x"
    // bound to 0x60000008 is searched as "xbrli". An unknown prefix or id leaves the written
    // prefix.
    if (target && !prefix.empty()) {
      int index = -1;
      if (target->string_to_entry_index(&target->namespaces, prefix.c_str(), &index) >= 0 && index >= 0 &&
          index < static_cast<int>(target->namespaces.entries.size()))
        if (const char* canonical = canonical_prefix(target->namespaces.entries[static_cast<size_t>(index)].token))
          prefix = canonical;
    }
    int code = 0;
    if (xm_text::equal_nc(prefix.c_str(), "xs")) {
      for (const auto& row : xml_schema_codes)
        if (xm_text::equal_nc(row.name, local)) {
          code = row.code;
          break;
        }
    } else {
      for (const prefix_ranges& row : searched) {
        if (!xm_text::equal_nc(row.prefix, prefix.c_str())) continue;
        for (const code_range& range : row.ranges) {
          if (range.first == 0) break;
          if ((code = find_in_range(local, range)) != 0) break;
        }
        // Each prefix has one row, so the search ends here, found or not. If the name was not in
        // these ranges, code is 0 and the whole table is tried.
        break;
      }
    }
    if (code != 0) {
      *flags |= static_cast<uint32_t>(code);
      return 0;
    }
  }
  // Any prefix: the first position of the name in the whole table.
  if (local[0] == 0) return 0;
  // A name held at several codes gives the lowest one here, which is why the prefix ranges come
  // first.
  for (int code = 1; code <= XBRL_ITEM_TYPE_COUNT; ++code)
    if (xm_text::equal_nc(xbrl_item_type_name(code), local)) {
      *flags |= static_cast<uint32_t>(code);
      return 0;
    }
  return 0;
}

int xbrl_dtd::flag_to_xbrli_type(uint32_t flags, char* out) {
  if (out == nullptr) return 0;
  const uint32_t code = flags & 0xFFFu;
  if (code == 0 || code > XBRL_ITEM_TYPE_COUNT) {
    std::strcpy(out, "Unknown");
    return 0;
  }
  // The two parts are joined with nothing between, so a colon has to come with the prefix. out has
  // no size and must have room for the longest pair.
  std::sprintf(out, "%s%s", xbrl_item_type_prefix(static_cast<int>(code)), xbrl_item_type_name(static_cast<int>(code)));
  return 0;
}

// Writes 1 to 4 into bits 12 to 15: "xbrli:item" gives 0x1000, "xbrli:tuple" 0x4000, an unknown
// group 0. The index makes the code in both loops, so the two name lists must keep the same order.
int xbrl_dts::xbrlitem_sub_to_flags(const char* group, uint32_t* flags) {
  if (flags == nullptr) return 0;
  *flags &= ~0xF000u;
  if (group == nullptr) return 0;
  static const char* const qualified[] = {"xbrli:item", "xbrldt:dimensionItem", "xbrldt:hypercubeItem", "xbrli:tuple"};
  static const char* const local[] = {"item", "dimensionItem", "hypercubeItem", "tuple"};
  for (int i = 0; i < 4; ++i)
    if (xm_text::equal_nc(group, qualified[i])) {
      *flags |= static_cast<uint32_t>(i + 1) << 12;
      return 0;
    }
  // With another prefix the local name decides, so "x:dimensionItem" gives 0x2000. A name without
  // a colon gets no code.
  if (const char* colon = std::strchr(group, ':'))
    for (int i = 0; i < 4; ++i)
      if (xm_text::equal_nc(colon + 1, local[i])) {
        *flags |= static_cast<uint32_t>(i + 1) << 12;
        return 0;
      }
  return 0;
}
