// The record formats of the XBRL model: every kind in its stored form (texts
// as 32-bit offsets into the model's string pool) and its pointer form
// (texts as pointers), with the flag words and limits scripts see.
#pragma once
#include <cstdint>

// Offset 0 is always the empty text; the comparators read this one as the
// text that a running search looks for.
constexpr uint32_t XM_SEARCH_KEY = 0x80000000u;

// Slots are used from 0 upwards and the first empty one ends the list, so code that fills a record
// must leave no gaps.
constexpr int XM_CONTEXT_MAX_MEMBERS = 10;
constexpr int XM_UNIT_MAX_MEASURES = 10;
// The size includes the terminator: 31 characters are the longest date that fits. add_context
// refuses a longer one with ERROR_OVERFLOW and does not cut it.
constexpr int XM_DATE_SIZE = 32;
// Also a size with its terminator, so a type name kept in a record has room for 95 characters.
constexpr int XM_DATA_TYPE_SIZE = 96;

// The control word.
constexpr uint32_t XM_CONTROL_ERROR_LEVEL = 0x00000003u;
// The source is a number held in four bits, not a set of flags. Mask first and then compare for
// equality: the IXBRL value 0x30 contains the bits of both 0x10 and 0x20, so testing a single bit
// would mistake it for XML. A control word of 0x1032 gives 0x30 under this mask.
constexpr uint32_t XM_SOURCE_MASK = 0x000000F0u;
constexpr uint32_t XM_SOURCE_EMPTY = 0x00u;
constexpr uint32_t XM_SOURCE_TAXONOMY_ONLY = 0x10u;
constexpr uint32_t XM_SOURCE_XML = 0x20u;
constexpr uint32_t XM_SOURCE_IXBRL = 0x30u;
constexpr uint32_t XM_SOURCE_JSON = 0x40u;
constexpr uint32_t XM_SOURCE_CSV = 0x50u;
constexpr uint32_t XM_SOURCE_QJK = 0x60u;
constexpr uint32_t XM_CONTROL_STANDARD_TYPES = 0x00000100u;
// Set when a context is added through the pointer form and cleared by sort_contexts. The look-up
// by id relies on the sorted order, so add_fact tests this bit before it searches. The units bit
// below works in the same way.
constexpr uint32_t XM_CONTROL_CONTEXTS_ADDED = 0x00001000u;
constexpr uint32_t XM_CONTROL_UNITS_ADDED = 0x00002000u;
// While this is set the concepts are not in search order. The checking adds of contexts and facts
// test it and sort before they look a concept up.
constexpr uint32_t XM_CONTROL_CONCEPTS_UNSORTED = 0x00010000u;
constexpr uint32_t XM_CONTROL_LABELS_UNSORTED = 0x00020000u;
constexpr uint32_t XM_CONTROL_POST_PROCESSED = 0x00080000u;
constexpr uint32_t XM_CONTROL_SOURCE_FOLDER_ONLY = 0x00100000u;
// Covers the top twelve bits, from 0x00100000 upwards. XM_CONTROL_SOURCE_FOLDER_ONLY lies inside
// it; the state bits up to XM_CONTROL_POST_PROCESSED lie below and are not touched by the mask.
constexpr uint32_t XM_CONTROL_OPTION_MASK = 0xFFF00000u;

// Options of the script listing functions.
constexpr uint32_t XM_OPTIONS_TERSE_DATA_SETS = 0x1u;
constexpr uint32_t XM_OPTIONS_VERBOSE_DATA_SETS = 0x2u;
constexpr uint32_t XM_OPTIONS_NO_TAXONOMY_ERRORS = 0x10000u;

// Flags the store itself sets on records.
constexpr uint32_t XM_RECORD_BY_SCRIPT = 0x4000u;
// The value 0x10000 has other meanings elsewhere: it closes a run of locators or arcs, marks an
// invalid transformation in a fact and means ignore in a linkbase status. The kind of record
// decides how to read it, so never test it without knowing which flag word is at hand.
constexpr uint32_t XM_RECORD_OUTSIDE_SOURCE = 0x10000u;
// The closing record of a run of locators, arcs or reference parts.
constexpr uint32_t XM_RECORD_CLOSING = 0x10000u;

// ct_flags
constexpr uint32_t XM_CONTEXT_DUPLICATE_ID = 0x01u;
constexpr uint32_t XM_CONTEXT_DUPLICATE_CONTENT = 0x02u;
constexpr uint32_t XM_CONTEXT_MISSING_CONTENT = 0x04u;
constexpr uint32_t XM_CONTEXT_NOT_REFERENCED = 0x08u;
constexpr uint32_t XM_CONTEXT_PROPERTY_ERROR = 0x10u;
// Takes in the low sixteen bits and so leaves out XM_RECORD_OUTSIDE_SOURCE, which is no error. A
// ct_flags of 0x10008 gives 0x8 here, which is XM_CONTEXT_NOT_REFERENCED alone.
constexpr uint32_t XM_CONTEXT_ERROR_MASK = 0x0000FFFFu;

// attributes of facts
constexpr uint32_t XM_FACT_TRANSFORMATION_ERROR = 0x000000FFu;
// The first bit above the low byte, which XM_FACT_TRANSFORMATION_ERROR takes up as a whole; that
// one is a mask and not a single flag. A new fact flag must stay clear of that byte and of 0x4000,
// which XM_RECORD_BY_SCRIPT uses in the same word.
constexpr uint32_t XM_FACT_HIDDEN = 0x100u;
constexpr uint32_t XM_FACT_QJK_NEGATED = 0x1000u;
constexpr uint32_t XM_FACT_CELL_POSITION = 0x8000u;
constexpr uint32_t XM_FACT_INVALID_TRANSFORMATION = 0x10000u;
constexpr uint32_t XM_FACT_INVALID_TRANSLATION = 0x20000u;
constexpr uint32_t XM_FACT_CONCEPT_ERROR = 0x100000u;
constexpr uint32_t XM_FACT_CONTEXT_ERROR = 0x200000u;
constexpr uint32_t XM_FACT_UNIT_ERROR = 0x400000u;
constexpr uint32_t XM_FACT_DATA_TYPE_ERROR = 0x800000u;
constexpr uint32_t XM_FACT_XHTML_ERROR = 0x1000000u;
constexpr uint32_t XM_FACT_NIL_ERROR = 0x2000000u;
// A bit of its own and not a mask over the error bits above it: 0x10000000 shares no bit with any
// of them.
constexpr uint32_t XM_FACT_ERROR = 0x10000000u;

// member_flags, one byte per dimension
constexpr uint8_t XM_MEMBER_EXPLICIT = 0x01u;
constexpr uint8_t XM_MEMBER_TYPED = 0x02u;
constexpr uint8_t XM_MEMBER_ERROR = 0x80u;

// status of schemas and linkbases
constexpr uint32_t XM_LB_IGNORE = 0x10000u;
constexpr uint32_t XM_LB_ERROR = 0x20000u;
// The low twelve bits are kept apart from the flags at 0x10000 and above. A status of 0x20005
// therefore yields 5 under this mask, with XM_LB_ERROR still set beside it.
constexpr uint32_t XM_LB_ERROR_MASK = 0x00000FFFu;
constexpr uint32_t XM_LB_LOADED = 0x40000u;

// src_type of role references
constexpr int XM_RRST_UNDEFINED = 0;
// These are plain numbers to compare for equality, not bits to combine: 1 | 2 would read as
// XM_RRST_FOOTNOTE.
constexpr int XM_RRST_CALCULATION = 1;
constexpr int XM_RRST_DEFINITION = 2;
constexpr int XM_RRST_FOOTNOTE = 3;
constexpr int XM_RRST_LABEL = 4;
constexpr int XM_RRST_PRESENTATION = 5;
constexpr int XM_RRST_REFERENCE = 6;

// Substitution group ordinals; any other value without the 0x10000000 bit
// is the pool offset of the group's qualified name.
constexpr int XM_SUB_GROUP_NONE = 0x10000001;
// The bit 0x10000000 separates the two readings of the field. 0x10000004 is the item group itself,
// while 0x120 would be an offset where a group's name is stored. This works only as long as the
// pool offsets used here stay below 0x10000000.
constexpr int XM_SUB_GROUP_DIMENSION_ITEM = 0x10000002;
constexpr int XM_SUB_GROUP_HYPERCUBE_ITEM = 0x10000003;
constexpr int XM_SUB_GROUP_ITEM = 0x10000004;
constexpr int XM_SUB_GROUP_TUPLE = 0x10000005;

// A pvalue word that means "INF" (precision, decimals) or "-" (sign).
constexpr int32_t XM_PVALUE_INF = 0x38000001;
// The arcs' closed attribute "true".
constexpr int32_t XM_CLOSED_TRUE = 0x58000001;

// An all-zero record is a valid empty one, because offset 0 is the empty text; the add functions
// rely on that when they start from a zeroed record. Offsets also stay right when the pool's
// memory moves, which pointers would not.
struct xm_context_s {
  uint32_t id, entity, scheme;
  int32_t period_kind;
  // The dates are held as characters in the record, so they can be read without the pool, but
  // anything written here must be checked against the size first.
  char date_a[XM_DATE_SIZE];
  char date_b[XM_DATE_SIZE];
  // The same index in these three arrays and in member_flags describes one dimension: slot 2 of
  // value is the member for slot 2 of dimension. The domain is 0 for an explicit member. Moving a
  // slot means moving it in all four.
  uint32_t dimension[XM_CONTEXT_MAX_MEMBERS];
  uint32_t domain[XM_CONTEXT_MAX_MEMBERS];
  uint32_t value[XM_CONTEXT_MAX_MEMBERS];
  uint8_t member_flags[XM_CONTEXT_MAX_MEMBERS];
  // add_context sets these four to -1 for a context that it builds from parameters.
  int32_t c_sx, c_sy, c_ex, c_ey;
  int32_t order;
  int32_t ref_cnt;
  uint32_t ct_flags;
};

// The form in which callers hand a context in and in which two contexts are compared. It owns
// nothing: whoever fills it must keep the texts alive as long as it is in use. A null or empty
// dimension ends the slots when the record is added.
struct xm_context_p_s {
  const char* id;
  const char* entity;
  const char* scheme;
  int32_t period_kind;
  const char* date_a;
  const char* date_b;
  const char* dimension[XM_CONTEXT_MAX_MEMBERS];
  const char* domain[XM_CONTEXT_MAX_MEMBERS];
  const char* value[XM_CONTEXT_MAX_MEMBERS];
  // add_context does not read this from the caller. It works the kind of each member out again
  // from whether the slot has a domain.
  uint8_t member_flags[XM_CONTEXT_MAX_MEMBERS];
  int32_t c_sx, c_sy, c_ex, c_ey;
  int32_t order;
  int32_t ref_cnt;
  uint32_t ct_flags;
};

// A checked unit has either measures or both divide parts, never a mix; the fields not used stay
// at offset 0.
struct xm_unit_s {
  uint32_t id;
  uint32_t measure[XM_UNIT_MAX_MEASURES];
  uint32_t divide_numerator, divide_denominator;
  uint32_t source;
  int32_t u_sx, u_sy;
  int32_t order;
  int32_t ref_cnt;
  uint32_t un_flags;
};

// Only the id, the measures and the two divide parts are read when a unit is added through this
// form. The other stored fields are set by add_unit or stay zero.
struct xm_unit_p_s {
  const char* id;
  const char* measure[XM_UNIT_MAX_MEASURES];
  const char* divide_numerator;
  const char* divide_denominator;
  const char* source;
  int32_t u_sx, u_sy;
  int32_t order;
  int32_t ref_cnt;
  uint32_t un_flags;
};

// A fact's period dates are not kept in the stored form: the pointer form
// reads them from the context at context_x when it is made, so they never
// point into a table that has since grown or been sorted.
struct xm_fact_s {
  // Optional: it stays 0 for a fact without an id of its own, while a checked fact always has an
  // element and a context_id.
  uint32_t fact_id;
  // Not always plain numbers: the word XM_PVALUE_INF in either of them means "INF", so look for it
  // before doing arithmetic.
  int32_t precision, decimals;
  int32_t nil;
  // The same name twice, whole and in parts: "p:Cash" beside "p" and "Cash". Code that changes one
  // of the three must change the others too.
  uint32_t element, prefix, concept_;
  uint32_t context_id, unit_id;
  uint32_t language;
  // data is the value to use. raw_data holds the text as it was before a transformation and stays
  // 0 when none was applied.
  uint32_t data, raw_data;
  int32_t transform;
  // In sign the word XM_PVALUE_INF means "-", although the same word means "INF" in precision and
  // decimals.
  int32_t sign, scale;
  uint32_t attributes;
  int32_t dimensional_flag;
  uint32_t concept_uri;
  uint8_t abstract_flag, nillable_flag, period_type, balance_type;
  char data_type[XM_DATA_TYPE_SIZE];
  // Either one of the XM_SUB_GROUP ordinals or a pool offset; test the bit 0x10000000 before
  // reading it as text.
  int32_t substitution_group;
  int32_t o_sx, o_sy, o_ex, o_ey;
  int32_t d_sx, d_sy, d_ex, d_ey;
  int32_t c_sx, c_sy, c_ex, c_ey;
  // Positions in other tables, not pool offsets. Sorting such a table can put another record at
  // the same position, so they hold only for the order in which they were set.
  int32_t concept_x, context_x, unit_x;
};

// In add_fact this is input. A caller gives either element alone or prefix with concept_, and the
// missing names are derived before the record is stored.
struct xm_fact_p_s {
  const char* fact_id;
  int32_t precision, decimals;
  int32_t nil;
  const char* element;
  const char* prefix;
  const char* concept_;
  const char* context_id;
  const char* unit_id;
  const char* language;
  const char* data;
  // add_fact does not read this field. It takes the source text from data and fills the stored
  // raw_data itself when a transformation applies.
  const char* raw_data;
  int32_t transform;
  int32_t sign, scale;
  uint32_t attributes;
  const char* date_a;  // of the context at context_x; empty when none
  const char* date_b;
  int32_t dimensional_flag;
  const char* concept_uri;
  uint8_t abstract_flag, nillable_flag, period_type, balance_type;
  const char* data_type;
  int32_t substitution_group;
  int32_t o_sx, o_sy, o_ex, o_ey;
  int32_t d_sx, d_sy, d_ex, d_ey;
  int32_t c_sx, c_sy, c_ex, c_ey;
  int32_t concept_x, context_x, unit_x;
};

// The label is the key that sort_footnotes orders by and find_footnote looks for, so changing it
// in a sorted table breaks the look-up.
struct xm_footnote_s {
  uint32_t label, language, text;
  int32_t html_flag;
  int32_t f_sx, f_sy;
  int32_t ref_cnt;
  uint32_t footnote_flags;
};

struct xm_footnote_p_s {
  const char* label;
  const char* language;
  const char* text;
  int32_t html_flag;
  int32_t f_sx, f_sy;
  int32_t ref_cnt;
  uint32_t footnote_flags;
};

// Footnote locators are sorted and found by href; their label is not part of that order.
struct xm_locator_s {
  uint32_t href, label;
  int32_t link_x;
  int32_t s_dx, s_lx;
  int32_t o_sx, o_sy;
  int32_t ref_cnt;
  uint32_t loc_flags;
};

struct xm_locator_p_s {
  const char* href;
  const char* label;
  int32_t link_x;
  int32_t s_dx, s_lx;
  int32_t o_sx, o_sy;
  int32_t ref_cnt;
  uint32_t loc_flags;
};

struct xm_arc_s {
  // Footnote arcs are sorted and found by from. Nothing in that key tells apart two arcs that
  // start at the same label.
  uint32_t actuate, arcrole, from;
  int32_t order;
  int32_t priority;
  uint32_t show, title, to;
  int32_t use;
  // Kept as text here, whereas the weight in xm_calc_s is a number word.
  uint32_t weight;
  // A coded word and not 0 or 1: compare it with XM_CLOSED_TRUE to find out whether the attribute
  // was "true".
  int32_t closed;
  uint32_t context_element, preferred_label;
  int32_t link_x;
  int32_t s_dx, s_lx;
  int32_t o_sx, o_sy;
  int32_t ref_cnt;
  uint32_t arc_flags;
};

struct xm_arc_p_s {
  const char* actuate;
  const char* arcrole;
  const char* from;
  int32_t order;
  int32_t priority;
  const char* show;
  const char* title;
  const char* to;
  int32_t use;
  const char* weight;
  int32_t closed;
  const char* context_element;
  const char* preferred_label;
  int32_t link_x;
  int32_t s_dx, s_lx;
  int32_t o_sx, o_sy;
  int32_t ref_cnt;
  uint32_t arc_flags;
};

// The four kinds of extended link share one layout.
struct xm_link_s {
  // The link kinds are aliases of this one type, so the compiler does not tell them apart: a label
  // link passes where a presentation link is expected, and two overloads differing only in the
  // alias would clash.
  uint32_t id, role, title, type;
  int32_t f_loc_index, f_arc_index;
  int32_t s_dx, s_lx;
  int32_t s_sx, s_sy;
  int32_t ref_cnt;
  uint32_t link_flags;
};

struct xm_link_p_s {
  const char* id;
  const char* role;
  const char* title;
  const char* type;
  int32_t f_loc_index, f_arc_index;
  int32_t s_dx, s_lx;
  int32_t s_sx, s_sy;
  int32_t ref_cnt;
  uint32_t link_flags;
};

using xm_l_link_s = xm_link_s;
using xm_c_link_s = xm_link_s;
using xm_p_link_s = xm_link_s;
using xm_d_link_s = xm_link_s;
using xm_l_link_p_s = xm_link_p_s;
using xm_c_link_p_s = xm_link_p_s;
using xm_p_link_p_s = xm_link_p_s;
using xm_d_link_p_s = xm_link_p_s;

// The trailing underscore in names such as namespace_ and concept_ keeps them clear of C++
// keywords. The structures use the same spelling in both forms, so a change of name has to be made
// in the two together.
struct xm_concept_s {
  uint32_t id, name, source, namespace_, prefix;
  uint8_t abstract, nillable, period_type, balance_type;
  char data_type[XM_DATA_TYPE_SIZE];
  int32_t substitution_group;
  uint32_t typed_domain_ref, restrictions;
  int32_t s_dx, s_lx;
  int32_t o_sx, o_sy;
  int32_t order;
  uint32_t xc_flags;
  int32_t fact_references, context_references, calculation_references;
  int32_t further_references;  // left zero
  int32_t label_references, presentation_references, reference_references;
};

struct xm_concept_p_s {
  const char* id;
  const char* name;
  const char* source;
  const char* namespace_;
  const char* prefix;
  uint8_t abstract, nillable, period_type, balance_type;
  const char* data_type;
  int32_t substitution_group;
  const char* typed_domain_ref;
  const char* restrictions;
  int32_t s_dx, s_lx;
  int32_t o_sx, o_sy;
  int32_t order;
  uint32_t xc_flags;
  int32_t fact_references, context_references, calculation_references;
  int32_t further_references;
  int32_t label_references, presentation_references, reference_references;
};

struct xm_calc_s {
  uint32_t title, role;
  int32_t order;
  uint32_t group_prefix, group_concept;
  int32_t group_concept_pos;
  uint32_t item_prefix, item_concept;
  int32_t item_concept_pos;
  int32_t weight;
  int32_t link_x, arc_x, loc_from_x, loc_to_x;
  int32_t s_dx, s_lx;
  int32_t l_sx, l_sy;
  int32_t a_sx, a_sy;
  uint32_t cal_flags;
};

struct xm_calc_p_s {
  const char* title;
  const char* role;
  int32_t order;
  const char* group_prefix;
  const char* group_concept;
  int32_t group_concept_pos;
  const char* item_prefix;
  const char* item_concept;
  int32_t item_concept_pos;
  int32_t weight;
  int32_t link_x, arc_x, loc_from_x, loc_to_x;
  int32_t s_dx, s_lx;
  int32_t l_sx, l_sy;
  int32_t a_sx, a_sy;
  uint32_t cal_flags;
};

struct xm_label_s {
  uint32_t id, label, language, role_url, text, title, type, prefix, concept_;
  int32_t concept_pos;
  uint32_t role_uri;
  int32_t s_dx, s_lx, o_sx, o_sy;
  int32_t order;
  int32_t link_x;
  uint32_t la_flags;
  int32_t references;
  int32_t spare_a, spare_b;  // kept, never set by the store
};

struct xm_label_p_s {
  const char* id;
  const char* label;
  const char* language;
  const char* role_url;
  const char* text;
  const char* title;
  const char* type;
  const char* prefix;
  const char* concept_;
  int32_t concept_pos;
  const char* role_uri;
  int32_t s_dx, s_lx, o_sx, o_sy;
  int32_t order;
  int32_t link_x;
  uint32_t la_flags;
  int32_t references;
  int32_t spare_a, spare_b;
};

struct xm_p_index_s {
  uint32_t id, type, title, role, element, prefix, concept_;
  int32_t spare_a, spare_b;  // -1 when the tree is made; never read
  int32_t le_x, lnk_x, loc_x, arc_x;
  uint32_t pi_flags;
};

struct xm_p_index_p_s {
  const char* id;
  const char* type;
  const char* title;
  const char* role;
  const char* element;
  const char* prefix;
  const char* concept_;
  int32_t spare_a, spare_b;
  int32_t le_x, lnk_x, loc_x, arc_x;
  uint32_t pi_flags;
};

// The same value as XM_SEARCH_KEY, but with no link to it: this one is a flag, the other a pool
// offset that a search reads in a special way.
constexpr uint32_t XM_P_ENTRY_TO_NOT_FOUND = 0x80000000u;

struct xm_p_entry_s {
  uint32_t title;
  int32_t m_x;
  int32_t order;
  int32_t indent;
  uint32_t element, prefix, concept_, label, role, parent, arc_to;
  uint32_t pe_flags;
};

struct xm_p_entry_p_s {
  const char* title;
  int32_t m_x;
  int32_t order;
  int32_t indent;
  const char* element;
  const char* prefix;
  const char* concept_;
  const char* label;
  const char* role;
  const char* parent;
  const char* arc_to;
  uint32_t pe_flags;
};

struct xm_r_item_s {
  uint32_t label, role, title, type, language, concept_;
  int32_t concept_pos;
  int32_t f_data_index;
  int32_t s_dx, s_lx, o_sx, o_sy;
  int32_t ref_count;
  uint32_t ri_flags;
};

struct xm_r_item_p_s {
  const char* label;
  const char* role;
  const char* title;
  const char* type;
  const char* language;
  const char* concept_;
  int32_t concept_pos;
  int32_t f_data_index;
  int32_t s_dx, s_lx, o_sx, o_sy;
  int32_t ref_count;
  uint32_t ri_flags;
};

struct xm_r_data_s {
  uint32_t tag, content;
  int32_t s_dx, s_lx, o_sx, o_sy;
  uint32_t rd_flags;
};

struct xm_r_data_p_s {
  const char* tag;
  const char* content;
  int32_t s_dx, s_lx, o_sx, o_sy;
  uint32_t rd_flags;
};

struct xm_r_link_s {
  uint32_t id, role, title, type;
  int32_t f_loc_index, f_arc_index, f_reference_index;
  int32_t s_dx, s_lx, o_sx, o_sy;
  int32_t ref_count;
  uint32_t rl_flags;
};

struct xm_r_link_p_s {
  const char* id;
  const char* role;
  const char* title;
  const char* type;
  int32_t f_loc_index, f_arc_index, f_reference_index;
  int32_t s_dx, s_lx, o_sx, o_sy;
  int32_t ref_count;
  uint32_t rl_flags;
};

struct xm_role_type_s {
  uint32_t role;  // a flag word, copied unchanged
  uint32_t role_uri, role_id, definition, used_on;
  int32_t s_dx, s_lx, o_sx, o_sy;
};

struct xm_role_type_p_s {
  uint32_t role;
  const char* role_uri;
  const char* role_id;
  const char* definition;
  const char* used_on;
  int32_t s_dx, s_lx, o_sx, o_sy;
};

struct xm_role_ref_s {
  uint32_t role_uri, href;
  int32_t src_type;
  int32_t position;
  int32_t s_dx, s_lx, o_sx, o_sy;
  int32_t ref_count;
  uint32_t rr_flags;
};

struct xm_role_ref_p_s {
  const char* role_uri;
  const char* href;
  int32_t src_type;
  int32_t position;
  int32_t s_dx, s_lx, o_sx, o_sy;
  int32_t ref_count;
  uint32_t rr_flags;
};

// Both texts are held in the record, with room for 63 and 299 characters beside their terminators,
// so longer ones have to be dealt with before they are copied in. The status uses the XM_LB bits.
struct xm_dts_entry_s {
  char prefix[64];
  char url[300];
  uint32_t status;
};

struct xm_linkbase_s {
  uint32_t type;
  uint32_t href, role;
  uint32_t role_token;
  uint32_t arcrole;
  uint32_t status;
  uint32_t base;
  uint32_t q_href;
};

// An entry of the default taxonomy table; the store reads its prefix,
// namespace and schema location when it makes a namespace entry of it.
struct xm_dtt_entry_s {
  uint32_t nickname;
  uint32_t prefix, namespace_url, schema_location;
  uint32_t dtt_flags;
};

// The data-type record.
struct xm_data_type_s {
  uint32_t namespace_, prefix, name, xml_base_type;
  int32_t class_;
  int32_t f_case;
  int32_t base_validation;
  uint32_t regex, enum_items, documentation, status, requirement, res_base_type, att_group;
  // Zero is a possible value for the limits in this record, so zero alone cannot mean that a limit
  // is absent. The facet bits in dt_flags are there to tell the two cases apart.
  int16_t fraction_digits;
  uint16_t length;
  double max_exclusive, max_inclusive, min_exclusive, min_inclusive;
  uint16_t min_length, max_length;
  uint32_t id, url;
  int32_t c_sx, c_sy;
  uint32_t dt_flags;
  uint16_t well_known;
};

struct xm_data_type_p_s {
  // Texts are pointers here, while the numbers and limits have the same types as in the stored
  // form and can be copied across directly.
  const char* namespace_;
  const char* prefix;
  const char* name;
  const char* xml_base_type;
  int32_t class_;
  int32_t f_case;
  int32_t base_validation;
  const char* regex;
  const char* enum_items;
  const char* documentation;
  const char* status;
  const char* requirement;
  const char* res_base_type;
  const char* att_group;
  int16_t fraction_digits;
  uint16_t length;
  double max_exclusive, max_inclusive, min_exclusive, min_inclusive;
  uint16_t min_length, max_length;
  const char* id;
  const char* url;
  int32_t c_sx, c_sy;
  uint32_t dt_flags;
  uint16_t well_known;
};

// dt_flags
constexpr uint32_t XM_DT_STANDARD = 0x2u;
constexpr uint32_t XM_DT_COMPLETED = 0x4u;
// One bit for each limit of the record, starting at 0x1000 and clear of the two state bits above.
// A type with fraction digits and an inclusive minimum carries 0x1000 | 0x20000 = 0x21000.
constexpr uint32_t XM_DT_FRACTION_DIGITS = 0x1000u;
constexpr uint32_t XM_DT_LENGTH = 0x2000u;
constexpr uint32_t XM_DT_MAX_EXCLUSIVE = 0x4000u;
constexpr uint32_t XM_DT_MAX_INCLUSIVE = 0x8000u;
constexpr uint32_t XM_DT_MIN_EXCLUSIVE = 0x10000u;
constexpr uint32_t XM_DT_MIN_INCLUSIVE = 0x20000u;
constexpr uint32_t XM_DT_MIN_LENGTH = 0x40000u;
constexpr uint32_t XM_DT_MAX_LENGTH = 0x80000u;
// Covers bits 12 to 23, of which the eight facets use those up to 0x80000. A result of zero means
// that no facet is set: 0x6, standard and completed, gives 0, while 0x21002 gives 0x21000.
constexpr uint32_t XM_DT_FACET_MASK = 0xFFF000u;

// The QJK loader's state; the loader defines it and the store frees it.
struct xm_qjk_state_s;
