// The schema and form vocabularies a dtd can carry besides HTML: loaders
// that fill an empty dtd (the SEC filing forms, spreadsheets, feeds, XFDL,
// XPS, the data-sheet XML, EDGAR filing XML) and appenders that add a
// namespace's names to a dtd that holds others (XML, XLink, XML Schema,
// project files, EDGAR filing XML); the XML name checks.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/dtd.h"

class sgml_element;

// The loaders of the SEC filing forms. Each returns 0 without change when
// the dtd already has elements; their names come from one text file per form.
#define QVX_FORM_VOCABULARY(name) \
  class name {                    \
   public:                        \
    static int load_dtd(dtd* target); \
  };
QVX_FORM_VOCABULARY(form_13f_dtd)
QVX_FORM_VOCABULARY(form_13h_dtd)
QVX_FORM_VOCABULARY(form_144_dtd)
QVX_FORM_VOCABULARY(form_24f_dtd)
QVX_FORM_VOCABULARY(form_ats_n_dtd)
QVX_FORM_VOCABULARY(form_c_dtd)
QVX_FORM_VOCABULARY(form_cfp_dtd)
QVX_FORM_VOCABULARY(form_d_dtd)
QVX_FORM_VOCABULARY(form_f17_dtd)
QVX_FORM_VOCABULARY(form_f17h_dtd)
QVX_FORM_VOCABULARY(form_ma_dtd)
QVX_FORM_VOCABULARY(form_n_cen_dtd)
QVX_FORM_VOCABULARY(form_n_cr_dtd)
QVX_FORM_VOCABULARY(form_n_mfp_dtd)
QVX_FORM_VOCABULARY(form_n_mfp1_dtd)
QVX_FORM_VOCABULARY(form_n_port_dtd)
QVX_FORM_VOCABULARY(form_n_sar_dtd)
QVX_FORM_VOCABULARY(form_npx_dtd)
QVX_FORM_VOCABULARY(form_sdr_dtd)
QVX_FORM_VOCABULARY(form_sho_dtd)
QVX_FORM_VOCABULARY(form_ta_dtd)
QVX_FORM_VOCABULARY(reg_a_dtd)
QVX_FORM_VOCABULARY(sch_13dg_dtd)
QVX_FORM_VOCABULARY(section_16_dtd)
QVX_FORM_VOCABULARY(edgr_ent_dtd)
QVX_FORM_VOCABULARY(ox_sml_dtd)
#undef QVX_FORM_VOCABULARY

// RSS and Atom feeds (the lists must be empty).
class rss_dtd {
 public:
  static int load_dtd(dtd* target);
};

// The data-sheet XML of the system: version 1 (root DATABASE) and 2 (xds).
class xds_dtd {
 public:
  static int load_dtd_v1(dtd* target);
  static int load_dtd_v2(dtd* target);
};

// XPS fixed pages.
class xps_dtd {
 public:
  static int load_dtd(dtd* target);
};

// EDGAR submission information file tags.
class sif_dtd : public dtd {
 public:
  sif_dtd() { class_init(); }
  static int load_dtd(dtd* target);
};

// XFDL form documents.
class xfdl_dtd : public dtd {
 public:
  xfdl_dtd() { class_init(); }
  static int load_dtd(dtd* target);
};

// EDGAR electronic filing XML, with its namespace URI table (token
// 0x60000000 + row).
class elo_dtd : public dtd {
 public:
  elo_dtd() { class_init(); }
  static int load_dtd(dtd* target);
  static int append_known_schema(dtd* target, const char* prefix = nullptr);
  // The token of a URI of the table (exact match), else ERROR_EOD.
  static int uri_to_namespace(const char* uri, uint32_t* token);
  // The URI of a token up to 0x6000001E; others give "" and ERROR_EOD.
  static int namespace_to_uri(uint32_t token, char* buffer);
  // Rebuilds the namespace list from the EDGAR prefixes and the root
  // element's namespace declarations whose URIs the table knows.
  int load_namespaces_from_element(sgml_element* element) override;
};

// The system's project files.
class project_dtd {
 public:
  static int append_known_schema(dtd* target, const char* prefix = nullptr);
};

// The XML namespace, and the XML name checks (1 or 0).
class xml_dtd {
 public:
  static int append_known_schema(dtd* target, const char* prefix = nullptr);
  static int is_valid_element_name(const char* name);
  static int is_valid_prefix(const char* prefix);
  static int is_valid_qname(const char* text, int unprefixed_allowed);
  // Trims the text in place.
  static int is_valid_id(char* text);
};

// XLink under a prefix (default "xlink").
class xlink_dtd {
 public:
  static int append_known_schema(dtd* target, const char* prefix = nullptr);
};

// The XML Schema vocabulary, appended under the XML Schema namespace token.
class xsd_dtd {
 public:
  static int append_known_schema(dtd* target, const char* prefix = nullptr);
};

// Namespace tokens the vocabularies use.
constexpr uint32_t NS_XML = 0x60000001u;
constexpr uint32_t NS_XMLNS = 0x60000002u;
constexpr uint32_t NS_XML_SCHEMA = 0x60000003u;
constexpr uint32_t NS_XML_SCHEMA_INSTANCE = 0x60000004u;
constexpr uint32_t NS_XLINK = 0x60000005u;
constexpr uint32_t NS_INLINE_XBRL = 0x600000A3u;

// Shared steps of the loaders and appenders (library-internal).
namespace vocabulary_steps {
// Loads or, when the list holds names already, appends a table.
int put_table(dtd* target, token_list_s* list, const predef_token_list_s* rows, uint32_t name_space);
// The HTML character entity list, case-sensitive, unless loaded.
int load_entities(dtd* target);
// The appenders' common start: flags, and case-sensitive lists.
void begin_append(dtd* target, uint32_t flags);
// Adds a prefix with its token unless the list has it already.
int add_prefix(dtd* target, const char* prefix, uint32_t token);
}  // namespace vocabulary_steps
