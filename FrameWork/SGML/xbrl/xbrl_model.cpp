// The XBRL model's life: building and freeing the store, resetting its
// instance, data-type and taxonomy tables, its pool, control word, error
// level and options, and the ordinals of balance, period and substitution
// group.
#include "FrameWork/SGML/xbrl/xbrl_model.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/xbrl/xbrl_text.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"

namespace {

// Sets up and tears down the store that the model's other methods fill. Tables hold offsets into
// one shared pool, so emptying the pool voids each offset taken before; initialize_instance_data
// therefore prepares its tables and resets the pool in the same call. Offset 0 must stay the empty
// text, which the set-up methods plant as the pool's first entry and text() relies on. Error level
// and options share the control word, each changing only its own bits. The ordinal converters
// translate between schema words and small numbers, and substitution groups may also be pool
// offsets.
constexpr char model_class_name[16] = "xbrl_model";
constexpr int pool_start_size = 0x20000;
constexpr int pool_pad = 0x8000;

}  // namespace

xbrl_model::xbrl_model() : class_size(sizeof(xbrl_model)), pool("xbrl_model:dp") {
  // Copies all 16 bytes, the zero padding included, because is_valid_class compares the full array
  // and not just the name.
  std::memcpy(class_name, model_class_name, sizeof class_name);
  source_file[0] = source_folder[0] = qjk_text[0] = 0;
  schema_reference[0] = entry_point_file[0] = entry_point_namespace[0] = entry_point_prefix[0] = 0;
}

xbrl_model::~xbrl_model() {
  release_qjk_state();
  // Zero can't equal the size that is_valid_class expects, so the mark no longer matches.
  class_size = 0;
}

int xbrl_model::set_qjk_state(xm_qjk_state_s* state, void (*free_state)(xm_qjk_state_s*)) {
  if (state == nullptr) {
    release_qjk_state();
    return 0;
  }
  if (free_state == nullptr) return ERROR_PARAMETER;
  // Releasing when the same state is handed in again would free the very object stored on the next
  // line.
  if (state != qjk_state) release_qjk_state();
  qjk_state = state;
  free_qjk_state = free_state;
  return 0;
}

void xbrl_model::release_qjk_state() {
  // Cleared before the call, so a free function that reaches the model
  // again finds nothing left to free.
  xm_qjk_state_s* state = qjk_state;
  void (*free_state)(xm_qjk_state_s*) = free_qjk_state;
  qjk_state = nullptr;
  free_qjk_state = nullptr;
  if (state != nullptr && free_state != nullptr) free_state(state);
}

// The size is compared before the name, so a mismatch there ends the test without reading
// class_name.
int xbrl_model::is_valid_class(const xbrl_model* model) {
  if (model == nullptr || model->class_size != sizeof(xbrl_model)) return 0;
  return std::memcmp(model->class_name, model_class_name, sizeof model_class_name) == 0 ? 1 : 0;
}

// "--" is stored first and its first byte cleared, so offset 0 is the empty
// text in every record.
int xbrl_model::store_empty_text() {
  int offset = 0;
  const int result = pool.put_string("--", 2, &offset);
  if (result < 0) return result;
  pool.get_string_pointer(offset)[0] = 0;
  return 0;
}

int xbrl_model::initialize_instance_data() {
  int result;
  instance_references.clear();
  if ((result = contexts.prepare("cam", 250)) < 0) return result;
  if ((result = facts.prepare("fam", 1000)) < 0) return result;
  if ((result = units.prepare("ulm", 0)) < 0) return result;
  if ((result = footnote_locators.prepare("flm", 200)) < 0) return result;
  if ((result = footnote_arcs.prepare("faam", 200)) < 0) return result;
  if ((result = footnotes.prepare("fnm", 200)) < 0) return result;
  if ((result = concepts.prepare("eam", 5000)) < 0) return result;
  // Data types go too, since their records hold offsets into the pool that is reset next. On a
  // first call this step also allocates the pool, so the line below then takes the reset branch.
  if ((result = initialize_data_type_table()) < 0) return result;
  result = pool.is_pool_allocated() ? pool.reset() : pool.init_pool(pool_start_size);
  if (result < 0) return result;
  // The default taxonomy table's texts went with the pool: read it again.
  if (default_taxonomies.is_allocated() && (result = default_taxonomies.prepare("dttm", 0)) < 0) return result;
  // Must come last: the reset dropped the earlier empty text, and the new one has to be the first
  // entry to land at offset 0.
  return store_empty_text();
}

int xbrl_model::initialize_data_type_table() {
  const int result = data_types.prepare("dtam", 0);
  if (result < 0) return result;
  // No record count equals -1, so look-ups by name don't search by halves until data_type_sort has
  // run again.
  data_types_sorted = -1;
  if (!pool.is_pool_allocated()) {
    const int made = pool.init_pool(pool_start_size);
    if (made < 0) return made;
  }
  // A pool that already holds text has its empty entry at offset 0; storing another would only add
  // a stray one further on.
  return pool.get_pool_size() == 0 ? store_empty_text() : 0;
}

// Stops at the first table that fails and returns its error, leaving the tables before it already
// prepared. The pool is not touched here.
int xbrl_model::initialize_taxonomy_data() {
  int result;
  if ((result = label_locators.prepare("llom", 0)) < 0) return result;
  if ((result = label_arcs.prepare("laam", 0)) < 0) return result;
  if ((result = label_links.prepare("llm", 0)) < 0) return result;
  if ((result = labels.prepare("ldm", 0)) < 0) return result;
  if ((result = calculation_locators.prepare("clom", 0)) < 0) return result;
  if ((result = calculation_arcs.prepare("caam", 0)) < 0) return result;
  if ((result = calculation_links.prepare("clm", 0)) < 0) return result;
  if ((result = calculation_items.prepare("cdm", 0)) < 0) return result;
  if ((result = definition_locators.prepare("dlom", 0)) < 0) return result;
  if ((result = definition_arcs.prepare("daam", 0)) < 0) return result;
  if ((result = definition_links.prepare("dlm", 0)) < 0) return result;
  if ((result = presentation_links.prepare("plm", 0)) < 0) return result;
  if ((result = presentation_locators.prepare("plom", 0)) < 0) return result;
  if ((result = presentation_arcs.prepare("paam", 0)) < 0) return result;
  if ((result = presentation_trees.prepare("pim", 0)) < 0) return result;
  if ((result = presentation_entries.prepare("pem", 0)) < 0) return result;
  if ((result = reference_locators.prepare("rlom", 0)) < 0) return result;
  if ((result = reference_arcs.prepare("raam", 0)) < 0) return result;
  if ((result = reference_links.prepare("rlm", 2500)) < 0) return result;
  if ((result = reference_items.prepare("rim", 2500)) < 0) return result;
  if ((result = reference_parts.prepare("rdm", 2500)) < 0) return result;
  if ((result = schemas.prepare("dtm", 0)) < 0) return result;
  if ((result = linkbases.prepare("lbm", 0)) < 0) return result;
  if ((result = role_types.prepare("rtm", 0)) < 0) return result;
  return role_references.prepare("rrm", 0);
}

int xbrl_model::set_error_level(int level) {
  control = (control & ~XM_CONTROL_ERROR_LEVEL) | static_cast<uint32_t>(level & 3);
  error_level = level & 3;
  static constexpr int32_t types[3][3] = {{2, 3, 4}, {3, 4, 5}, {4, 5, 5}};
  const int row = level == 1 ? 1 : level == 2 ? 2 : 0;
  // Severity 0 to 2 indexes the chosen row: at level 1 the types become 3, 4, 5, so
  // get_log_type(0) answers 3, while level 2 gives 4, 5, 5.
  for (int i = 0; i < 3; ++i) log_types[i] = types[row][i];
  return 0;
}

int xbrl_model::set_option(uint32_t bits, int on) {
  // One bit outside the mask rejects the whole call, so the valid bits beside it are not applied
  // either.
  if (bits & ~XM_CONTROL_OPTION_MASK) return ERROR_RANGE;
  control = on ? (control | bits) : (control & ~bits);
  return 0;
}

// Answers 1 when the pool was created or grown, 0 when it had room already, or a negative error.
// With 0x8000 (32768) bytes left nothing happens; with 32767 it grows. A pool created here has no
// empty text yet; initialize_data_type_table adds it on finding the size 0.
int xbrl_model::add_pad_to_data_pool() {
  if (!pool.is_pool_allocated()) {
    const int result = pool.init_pool(pool_start_size);
    return result < 0 ? result : 1;
  }
  if (pool.get_remaining_pool_space() >= pool_pad) return 0;
  const int result = pool.pool_realloc(pool_pad);
  return result < 0 ? result : 1;
}

const char* xbrl_model::text(uint32_t offset) {
  if (offset == XM_SEARCH_KEY) return search_key ? search_key : "";
  // Compared in 64 bits so that a large unsigned offset isn't taken for a negative number. A
  // negative int passed to get_string arrives here as a value above 2147483647 and yields "",
  // unless it equals XM_SEARCH_KEY.
  if (offset == 0 || static_cast<int64_t>(offset) >= pool.get_pool_size()) return "";
  return pool.get_string_pointer(static_cast<int>(offset));
}

const char* xbrl_model::get_string(int offset) { return text(static_cast<uint32_t>(offset)); }

int xbrl_model::get_string(int offset, char* dst, int size) {
  if (dst == nullptr) return ERROR_PARAMETER;
  return xString::copy_string(text(static_cast<uint32_t>(offset)), dst, size);
}

// ---- Ordinals ----

int xbrl_model::balance_type_to_ordinal(const char* text) {
  if (xm_text::equal_nc(text, "credit")) return 1;
  if (xm_text::equal_nc(text, "debit")) return 2;
  return ERROR_EOD;
}

// Ordinal 0 is valid and gives "". A null dst turns the call into a plain range check; otherwise
// dst needs 7 bytes for "credit" and its terminator.
int xbrl_model::ordinal_to_balance_type(int ordinal, char* dst) {
  static const char* const names[] = {"", "credit", "debit"};
  if (ordinal < 0 || ordinal > 2) {
    if (dst) dst[0] = 0;
    return ERROR_PARAMETER;
  }
  if (dst) std::strcpy(dst, names[ordinal]);
  return 0;
}

int xbrl_model::period_type_to_ordinal(const char* text) {
  if (xm_text::equal_nc(text, "instant")) return 1;
  if (xm_text::equal_nc(text, "duration")) return 2;
  return ERROR_EOD;
}

// Ordinal 3 gives "forever", a word period_type_to_ordinal answers with ERROR_EOD, so only 1 and 2
// convert both ways. dst needs 9 bytes for "duration".
int xbrl_model::ordinal_to_period_type(int ordinal, char* dst) {
  static const char* const names[] = {"", "instant", "duration", "forever"};
  if (ordinal < 0 || ordinal > 3) {
    if (dst) dst[0] = 0;
    return ERROR_PARAMETER;
  }
  if (dst) std::strcpy(dst, names[ordinal]);
  return 0;
}

// Only the local part decides: "xbrli:item" and "abc:item" both give XM_SUB_GROUP_ITEM. ERROR_EOD
// means the name is not one of the four built-in groups or could not be split.
int xbrl_model::sub_group_to_ordinal(const char* text) {
  char prefix[128], local[128];
  if (text == nullptr || xString::sgml_get_qname_parts(text, prefix, sizeof prefix, local, sizeof local) < 0)
    return ERROR_EOD;
  if (xm_text::equal_nc(local, "item")) return XM_SUB_GROUP_ITEM;
  if (xm_text::equal_nc(local, "dimensionItem")) return XM_SUB_GROUP_DIMENSION_ITEM;
  if (xm_text::equal_nc(local, "hypercubeItem")) return XM_SUB_GROUP_HYPERCUBE_ITEM;
  if (xm_text::equal_nc(local, "tuple")) return XM_SUB_GROUP_TUPLE;
  return ERROR_EOD;
}

int xbrl_model::ordinal_to_sub_group(int ordinal, char* dst) {
  // Indexed by distance from XM_SUB_GROUP_NONE, so the order here must follow the values of the
  // XM_SUB_GROUP constants.
  static const char* const names[] = {"", "xbrldt:dimensionItem", "xbrldt:hypercubeItem", "xbrli:item",
                                      "xbrli:tuple"};
  if (dst == nullptr) return ERROR_PARAMETER;
  dst[0] = 0;
  // Bit 0x10000000 separates built-in groups from pool offsets: a value without it, such as 500,
  // is the offset of a group's name. dst must therefore hold 256 bytes, and 0 means no group,
  // leaving dst empty.
  if (!(ordinal & 0x10000000)) {
    if (ordinal == 0) return ERROR_EOD;
    const int copied = xString::copy_string(text(static_cast<uint32_t>(ordinal)), dst, 256);
    return copied < 0 ? copied : 0;
  }
  if (ordinal < XM_SUB_GROUP_NONE || ordinal > XM_SUB_GROUP_TUPLE) return ERROR_PARAMETER;
  std::strcpy(dst, names[ordinal - XM_SUB_GROUP_NONE]);
  return 0;
}
