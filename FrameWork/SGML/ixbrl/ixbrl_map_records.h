// The records of the Inline XBRL map: map entries, the records kept for
// them in the map's item data (texts as string-pool indexes, attribute
// values as value words), and the element-list, id-index and continuation
// table entries. Plain structures: the XBRL model and the script functions
// read them as they are.
#pragma once
#include <cstdint>

#include "FrameWork/Support/strings/text_find.h"

// Entry kinds (low byte of ix_map_s::type).
constexpr int IXM_KIND_OTHER = 0;
constexpr int IXM_KIND_XML_DECLARATION = 1;
constexpr int IXM_KIND_ROOT = 2;
constexpr int IXM_KIND_META = 3;
constexpr int IXM_KIND_CONTEXT = 8;
constexpr int IXM_KIND_UNIT = 9;
constexpr int IXM_KIND_RELATIONSHIP = 10;
constexpr int IXM_KIND_CONTINUATION = 16;
constexpr int IXM_KIND_FRACTION = 18;
constexpr int IXM_KIND_HEADER = 20;
constexpr int IXM_KIND_HIDDEN = 21;
constexpr int IXM_KIND_NON_FRACTION = 22;
constexpr int IXM_KIND_NON_NUMERIC = 24;
constexpr int IXM_KIND_FOOTNOTE = 26;
constexpr int IXM_KIND_EXCLUDE = 28;
constexpr int IXM_KIND_SEC_HIDDEN = 29;

// Flag bits of ix_map_s::type.
constexpr uint32_t IXM_EMPTY = 0x1000;
constexpr uint32_t IXM_CHANGED = 0x10000;
constexpr uint32_t IXM_ADDED = 0x20000;
constexpr uint32_t IXM_PENDING = 0xF0000;
constexpr uint32_t IXM_HEADER_ITEM = 0x100000;
constexpr uint32_t IXM_FACT = 0x200000;
constexpr uint32_t IXM_ADDED_BLOCK = 0x400000;
constexpr uint32_t IXM_FRAME = 0x800000;
constexpr uint32_t IXM_IN_HEADER = 0x1000000;
constexpr uint32_t IXM_IN_HIDDEN = 0x2000000;
constexpr uint32_t IXM_TAG_ERRORS = 0x10000000;

// Map state bits.
constexpr uint32_t IXS_COMPLETED = 0x1;
constexpr uint32_t IXS_MARKUP = 0x2;
constexpr uint32_t IXS_TITLE = 0x4;
constexpr uint32_t IXS_CONTEXTS = 0x20;
constexpr uint32_t IXS_CONTINUATION = 0x40;
constexpr uint32_t IXS_DENOMINATOR = 0x80;
constexpr uint32_t IXS_EXCLUDE = 0x100;
constexpr uint32_t IXS_FOOTNOTE = 0x200;
constexpr uint32_t IXS_FRACTION = 0x400;
constexpr uint32_t IXS_HEADER = 0x800;
constexpr uint32_t IXS_HIDDEN = 0x1000;
constexpr uint32_t IXS_NON_FRACTION = 0x2000;
constexpr uint32_t IXS_NON_NUMERIC = 0x4000;
constexpr uint32_t IXS_NUMERATOR = 0x8000;
constexpr uint32_t IXS_REFERENCES = 0x10000;
constexpr uint32_t IXS_RELATIONSHIP = 0x20000;
constexpr uint32_t IXS_RESOURCES = 0x40000;
constexpr uint32_t IXS_TUPLE = 0x80000;
constexpr uint32_t IXS_UNITS = 0x100000;

// Element tokens of the ix vocabulary.
constexpr uint32_t IX_CONTINUATION = 0x10000865u;
constexpr uint32_t IX_DENOMINATOR = 0x10000866u;
constexpr uint32_t IX_EXCLUDE = 0x10000867u;
constexpr uint32_t IX_FOOTNOTE = 0x10000868u;
constexpr uint32_t IX_FRACTION = 0x10000869u;
constexpr uint32_t IX_HEADER = 0x1000086Au;
constexpr uint32_t IX_HIDDEN = 0x1000086Bu;
constexpr uint32_t IX_NON_FRACTION = 0x1000086Cu;
constexpr uint32_t IX_NON_NUMERIC = 0x1000086Du;
constexpr uint32_t IX_NUMERATOR = 0x1000086Eu;
constexpr uint32_t IX_REFERENCES = 0x1000086Fu;
constexpr uint32_t IX_RELATIONSHIP = 0x10000870u;
constexpr uint32_t IX_RESOURCES = 0x10000871u;
constexpr uint32_t IX_TUPLE = 0x10000872u;
constexpr uint32_t IX_CLOSE = 0x10000000u;  // added to a start token: its end tag

// Element-list item kinds.
constexpr int IXE_NON_FRACTION = 0x10001;
constexpr int IXE_NON_NUMERIC = 0x10002;
constexpr int IXE_TYPED_ELEMENT = 0x20001;
constexpr int IXE_DIMENSION = 0x20002;
constexpr int IXE_MEMBER = 0x20003;

// Boolean value words and transformation codes.
constexpr int32_t IX_TRUE = 0x58000001;
constexpr int32_t IX_FALSE = 0x58000000;
constexpr int32_t IX_FORMAT_ZERODASH = 0x3800009B;
constexpr int32_t IX_FORMAT_NOCONTENT = 0x38000089;

constexpr int IX_MAX_MEMBERS = 10;
constexpr int IX_MAX_MEASURES = 10;

struct ix_map_s {
  edit_area_s tag;
  edit_area_s end_tag;
  int32_t type;
  uint32_t token;
  int32_t data;
};

struct ix_position_s {
  edit_area_s tag;
  edit_area_s content;
  edit_area_s end_tag;
};

struct ix_non_fraction_s {
  ix_position_s position;
  int32_t context_ref, decimals, format, id, name, order, precision, scale, sign, target, tuple_ref, unit_ref, nil;
  int32_t content_text;
};

struct ix_non_numeric_s {
  ix_position_s position;
  int32_t context_ref, continued_at, escape, format, id, name, order, target, tuple_ref, lang, nil;
  int32_t content_text;
  int32_t space_mode;
};

struct ix_context_s {
  ix_position_s position;
  int32_t id, identifier, scheme;
  char start_date[32];
  char end_date[32];
  int32_t dimension[IX_MAX_MEMBERS];
  int32_t typed_element[IX_MAX_MEMBERS];
  int32_t member_value[IX_MAX_MEMBERS];
  uint8_t member_kind[IX_MAX_MEMBERS];  // 1 explicit, 2 typed, 0 free
};

constexpr int32_t IXU_TOO_MANY_MEASURES = 0x20;
constexpr int32_t IXU_STRUCTURE_ERROR = 0x40;

struct ix_unit_s {
  ix_position_s position;
  int32_t id;
  int32_t measures[IX_MAX_MEASURES];
  int32_t numerator, denominator;
  int32_t flags;
};

struct ix_continuation_s {
  ix_position_s position;
  int32_t continued_at, id, content_text;
};

struct ix_footnote_s {
  ix_position_s position;
  int32_t continued_at, footnote_role, id, title, lang, content_text;
};

struct ix_exclude_s {
  ix_position_s position;
  int32_t content_text, content_length;
};
using ix_hidden_s = ix_exclude_s;

struct ix_header_s {
  ix_position_s position;
  edit_area_s container;
};

struct ix_relationship_s {
  ix_position_s position;
  int32_t arcrole, from_refs, link_role, order, to_refs;
};

struct ix_sec_hidden_s {
  ix_position_s position;
  int32_t hidden_id;
};

// Records with texts of their own, converted to and from a tag but never
// kept in the map.
struct ix_fraction_s {
  ix_position_s position;
  char context_ref[256];
  char id[128];
  char name[260];
  int32_t order;
  char target[256];
  char tuple_ref[32];
  char unit_ref[32];
};

struct ix_tuple_s {
  ix_position_s position;
  char id[128];
  char name[256];
  int32_t order;
  char target[256];
  char tuple_id[128];
  char tuple_ref[32];
};

struct ix_numerator_s {
  ix_position_s position;
  int32_t format, scale;
  char sign[3];
};
using ix_denominator_s = ix_numerator_s;

struct ix_references_s {
  ix_position_s position;
  char id[128];
  char target[256];
};

// One element-list entry: the owning element's start, its map entry, the
// item kind and two texts.
struct ix_element_s {
  int32_t x, y, entry, kind, text, second;
};

struct ix_id_s {
  int32_t text;
  uint32_t token;
  int32_t entry, x, y;
};

constexpr int32_t IXC_REFERENCED = 0x1;

struct ix_cm_s {
  int32_t id, continued_at, entry;
  uint32_t start_token;
  int32_t start_entry, next, flags;
};

// One linkbase reference of the references block.
struct ix_linkbase_ref_s {
  char href[256];
  char role[256];
  int32_t value;
};

// The numeric text of a fact, one position per character and one behind
// the last.
struct ix_gnc_pos_s {
  char16_t text[64];
  int32_t positions[65][2];
  uint8_t count;
};
