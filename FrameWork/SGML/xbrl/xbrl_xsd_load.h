// One taxonomy load request (`xsd_load_s`): what the caller asks for, the
// state carried through the nested files of a DTS, the XLink object table
// the linkbases fill and the relationship tables built from it.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class mapped_data;
class progress;
class xStringPool;
struct xsd_file_s;

// A pool of texts addressed by offset; offset 0 is the empty text ("none").
// Only the newest text can grow, which is how text collected in pieces is
// stored.
class xli_text_pool {
 public:
  xli_text_pool() { reset(); }
  void reset() {
    bytes.assign(1, 0);
    last = 0;
  }
  int32_t add(const char* text, size_t length) {
    last = static_cast<int32_t>(bytes.size());
    bytes.insert(bytes.end(), text, text + length);
    bytes.push_back(0);
    return last;
  }
  int32_t add(const std::string& text) { return add(text.data(), text.size()); }
  int32_t add(const char* text) { return add(text, std::char_traits<char>::length(text)); }
  // Appends to the newest text when that is `offset`; otherwise stores a new
  // text holding the old and the new part and returns its offset.
  int32_t append(int32_t offset, const char* text, size_t length) {
    if (offset != last || offset == 0) {
      std::string joined = get(offset);
      joined.append(text, length);
      return add(joined);
    }
    bytes.pop_back();
    bytes.insert(bytes.end(), text, text + length);
    bytes.push_back(0);
    return offset;
  }
  const char* get(int32_t offset) const {
    return offset > 0 && static_cast<size_t>(offset) < bytes.size() ? bytes.data() + offset : "";
  }
  size_t size() const { return bytes.size(); }

 private:
  std::vector<char> bytes;
  int32_t last = 0;
};

// One XLink object (eight words).
struct xli_object_s {
  uint32_t type;
  uint32_t flags;  // XLI_FLAG_PROHIBITED; bit 0 segment, bit 1 scenario
  int32_t dat1;
  int32_t dat2;
  int32_t role;
  int32_t dat3;
  int32_t dat4;
  int32_t dat5;
};
constexpr uint32_t XLI_FLAG_PROHIBITED = 0x10000000u;
constexpr uint32_t XLI_FLAG_SEGMENT = 0x1u;
constexpr uint32_t XLI_FLAG_SCENARIO = 0x2u;

enum xli_type : uint32_t {
  XLI_LABEL_LOCATOR = 0,
  XLI_PRESENTATION_LOCATOR = 1,
  XLI_CALCULATION_LOCATOR = 2,
  XLI_DEFINITION_LOCATOR = 3,
  XLI_REFERENCE_LOCATOR = 4,
  XLI_LABEL = 5,
  XLI_LABEL_ARC = 6,
  XLI_ROLE_TYPE = 7,
  XLI_PRESENTATION_ROLE_REF = 8,
  XLI_PRESENTATION_LINK = 9,
  XLI_PRESENTATION_ARC = 10,
  XLI_DEFINITION_ROLE_REF = 11,
  XLI_DEFINITION_LINK = 12,
  XLI_DEFINITION_ARC = 13,
  XLI_CALCULATION_ROLE_REF = 14,
  XLI_CALCULATION_LINK = 15,
  XLI_CALCULATION_ARC = 16,
  XLI_FOOTNOTE_LOCATOR = 17,
  XLI_FOOTNOTE = 18,
  XLI_FOOTNOTE_ARC = 19,
  XLI_ARCROLE_REF = 20,
  XLI_REFERENCE_LINK = 21,
  XLI_REFERENCE = 22,
  XLI_REFERENCE_ARC = 23,
  XLI_TYPE_COUNT = 24,
};

// A table of relationships: its title, a leading number of the role
// definition and the role URI (offsets in the relationship pool).
struct xli_table_s {
  int32_t title;
  int32_t key;
  int32_t role;
};

struct xli_present_s {
  uint32_t element;
  uint32_t flags;
  int32_t table;
  int32_t parent;
  int32_t preferred_label;
  int32_t order;
  int32_t key;
  int32_t prohibited;
  int32_t priority;
  int32_t level;
};

struct xli_calculation_s {
  int32_t table;  // a presentation table, or 1024 + n
  uint32_t from;
  uint32_t to;
  int32_t order;  // link pool offset
  uint32_t weight;
};

struct xli_definition_s {
  int32_t table;  // a presentation table, or 4096 + a definition-only table
  uint32_t to;
  uint32_t from;
  int32_t order;
  int32_t arcrole;
  int32_t target_role;  // link pool offset
};

struct xli_footnote_s {
  int32_t ref;
  int32_t text;
  int32_t order;  // link pool offset
  int32_t others;
};

constexpr int XLI_TABLE_LIMIT = 512;
constexpr int XLI_CALC_ORPHAN_TABLE = 1024;
constexpr int XLI_DEF_ONLY_TABLE = 4096;

// A sorted order of one of the tables (entry numbers).
using xli_index = std::vector<int32_t>;

struct xsd_load_s {
  // ---- in ----
  // The document to read: the caller's own when `doc` is given (its
  // references then resolve against `doc_name` when set, else against the
  // file it was loaded from), else the file or URI `doc_name`.
  mapped_data* doc = nullptr;
  std::string doc_name;
  char ext_uri[1024] = {};
  char ext_prefix[256] = {};
  char pending_uri[1024] = {};
  char pending_prefix[256] = {};
  int32_t kind = 0;               // 0 outermost; 1 schema, 2-6 linkbase kinds
  std::string* schema_list = nullptr;
  uint32_t skip = 0;              // bit 0 label, 1 presentation, 2 definition, 3 calculation
  progress* progress_object = nullptr;
  xStringPool* log_pool = nullptr;
  int32_t indent = 0;
  int32_t phase = 0;
  int32_t phases = 0;

  // ---- the XLink objects (the caller's or the load's own) ----
  std::vector<xli_object_s>* links = nullptr;
  xli_text_pool* link_pool = nullptr;
  char link_id[32] = {};

  // ---- relationships ----
  std::vector<xli_present_s> present;
  std::vector<xli_calculation_s> calc;
  std::vector<xli_definition_s> def;
  std::vector<xli_footnote_s> fn;
  xli_text_pool rel_pool;
  int32_t present_sorted = 0;
  std::vector<xli_table_s> tables;
  std::vector<xli_table_s> def_tables;
  // Sorted orders: links by (type, dat1) and (type, dat2); presentation by
  // (table, element), (table, key, parent, order) and display order;
  // calculation by (table, from, to) and (table, order, from, to);
  // definition by (table, to, from) and the two that users prepare.
  xli_index links_by_dat1, links_by_dat2;
  xli_index present_by_element, present_by_order, present_display;
  xli_index calc_by_token, calc_by_order;
  xli_index def_by_token, def_by_src, def_by_dst, def_display;

  // ---- load state ----
  int32_t known_file = 0;
  int32_t next_element = 0;
  int32_t next_namespace = 0;
  uint32_t footnote_token = 0;
  // Imported namespaces that are not well known (0x60008179 + n), and the
  // nesting of the file being read; both belong to this request so that
  // loads of different requests never meet.
  int32_t undeclared_imports = 0;
  int32_t depth = 0;
  std::unordered_set<std::string>* file_list = nullptr;
  // The file being read: its reader, namespace declarations and new
  // elements (the loader's own, null outside a load).
  xsd_file_s* file = nullptr;
};
