// The graphics state: its page-start values, q and Q, the CTM, the line
// state, the colour operators and ExtGState dictionaries.
#include <algorithm>
#include <cstring>
#include <memory>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

// Passed both to the first allocation of gs_stack and to each later growth.
constexpr int GS_STEP = 25;

// The position in this table is the code kept in gs.rendering_intent, so the order must not
// change. gss_intialize starts a page with 1, which is RelativeColorimetric here.
const char* const intents[] = {"AbsoluteColorimetric", "RelativeColorimetric", "Saturation", "Perceptual"};

// The position is the value of gs.blend_mode. Normal must stay at 0, because the zeroed page-start
// state and the fallback in ext_gs_set_blend_mode both rely on it.
const char* const blend_modes[] = {"Normal",     "Multiply",   "Screen",     "Overlay",  "Darken",    "Lighten",
                                   "ColorDodge", "ColorBurn",  "HardLight",  "SoftLight", "Difference",
                                   "Exclusion",  "Hue",        "Saturation", "Color",    "Luminosity"};

// Returns the index of an exact, case-sensitive match, or -1 when the table does not hold the
// name. N is deduced from the array, so a table can grow without a separate count to maintain.
template <size_t N>
int name_code(const char* const (&table)[N], const char* name) {
  for (size_t n = 0; n < N; n++)
    if (std::strcmp(table[n], name) == 0) return int(n);
  return -1;
}

// Components of a colour in the current space by its kind; 0 for a kind
// without a fixed count.
int components_of(int kind) {
  switch (kind) {
    case PDF_CS_DEVICE_GRAY:
    case PDF_CS_CAL_GRAY:
    // An Indexed colour is one number, the index into its palette, whatever the base space has.
    case PDF_CS_INDEXED: return 1;
    case PDF_CS_DEVICE_RGB:
    case PDF_CS_CAL_RGB:
    case PDF_CS_LAB: return 3;
    case PDF_CS_DEVICE_CMYK: return 4;
    // set_colour_components answers a 0 with ERROR_SYNTAX, so a kind added here also becomes
    // settable by the component operators.
    default: return 0;
  }
}

}  // namespace

// Combines two transforms so that first acts on a point before second does. With first a shift by
// 10 (1 0 0 1 10 0) and second a doubling (2 0 0 2 0 0), e becomes 10 * 2 + 0 * 0 + 0 = 20: the
// shift is scaled too.
void pdf_to_pdf_image::mat_multiply(const pdf_matrix_s& first, const pdf_matrix_s& second, pdf_matrix_s* result) {
  // The copies allow result to point at either operand. gs_concat depends on this, passing gs.ctm
  // as the second factor and as the target.
  const pdf_matrix_s a = first, b = second;
  result->a = a.a * b.a + a.b * b.c;
  result->b = a.a * b.b + a.b * b.d;
  result->c = a.c * b.a + a.d * b.c;
  result->d = a.c * b.b + a.d * b.d;
  result->e = a.e * b.a + a.f * b.c + b.e;
  result->f = a.e * b.b + a.f * b.d + b.f;
}

void pdf_to_pdf_image::mat_identity(pdf_matrix_s* m) { *m = pdf_matrix_s{1, 0, 0, 1, 0, 0}; }

// Puts gs back to its page-start values and empties the save stack. The stack's memory is
// allocated on the first call only and reused afterwards; if that allocation fails, gs is left as
// it was.
int pdf_to_pdf_image::gss_intialize() {
  if (!gs_stack.is_allocated()) {
    gs_stack.acd.flags |= MEM_SILENT;
    if (const int result = gs_stack.alloc(sizeof(pdf_gs_s), "PDFGSS", "PDFtoPI", GS_STEP); result < 0) return result;
  }
  gs_stack.acd.used = 0;
  // Must come before the assignments below, which set just the fields whose start value is not
  // zero. Colours, dash phase, cap, join and blend mode start from this zero fill.
  std::memset(static_cast<void*>(&gs), 0, sizeof(gs));
  mat_identity(&gs.ctm);
  gs.horizontal_scale = 1.0;
  gs.font_object = -1;
  gs.line_width = 1.0;
  gs.miter_limit = 10.0;
  // -1 stands for a solid line. Zero would not do, since gs_line_dash stores an operand index that
  // can itself be 0.
  gs.dash_array = -1;
  gs.rendering_intent = 1;
  gs.soft_mask = -1;
  gs.stroke_alpha = gs.fill_alpha = 1.0;
  gs.flatness = gs.smoothness = 1.0;
  return 0;
}

// Pushes a full copy of gs, leaving gs itself in force. The operand index is not used.
int pdf_to_pdf_image::gs_save(int) {
  // gss_intialize also resets gs, so a save made on an unallocated stack stores the page-start
  // values.
  if (!gs_stack.is_allocated())
    if (const int result = gss_intialize(); result < 0) return result;
  if (gs_stack.acd.used >= PDF_MAX_GS_DEPTH) return ERROR_OVERFLOW;
  // Grows while one entry is still spare. With 25 entries allocated, the stack is enlarged when
  // used is 24, before the 25th state is written.
  if (gs_stack.acd.used + 1 >= gs_stack.acd.allocated)
    if (const int result = gs_stack.realloc(GS_STEP); result < 0) return result;
  static_cast<pdf_gs_s*>(gs_stack.acd.pointer)[gs_stack.acd.used++] = gs;
  return 0;
}

// Pops the last saved state into gs. With nothing saved it returns ERROR_EOD and gs stays as it
// is.
int pdf_to_pdf_image::gs_restore(int) {
  if (gs_depth() == 0) return ERROR_EOD;
  gs = static_cast<pdf_gs_s*>(gs_stack.acd.pointer)[--gs_stack.acd.used];
  // Called after the copy, so that it works with the restored state and not the one being dropped.
  gs_restore_clip();
  return 0;
}

// Puts the new matrix in front of the CTM, so coordinates pass through it first and then through
// the earlier CTM. All six numbers are read before the CTM is touched; a bad operand leaves it
// unchanged.
int pdf_to_pdf_image::gs_concat(int first) {
  double v[6];
  if (const int result = read_numbers(first, 6, v); result < 0) return result;
  mat_multiply(pdf_matrix_s{v[0], v[1], v[2], v[3], v[4], v[5]}, gs.ctm, &gs.ctm);
  return 0;
}

namespace {

// One integer from 0 to 2: 0x81000002 for another kind, 0x81000003 outside.
int one_style(const pdf_obj_s* entry, int32_t* out) {
  // A missing operand gives code 1. In every failing case the target field keeps its value, as it
  // is written only after the last check.
  if (!entry) return ERROR_EOD | 1;
  if (entry->kind != PDF_INTEGER) return ERROR_EOD | 2;
  if (entry->value.integer < 0 || entry->value.integer > 2) return ERROR_EOD | 3;
  *out = entry->value.integer;
  return 0;
}

}  // namespace

// The operators from here to gs_line_jstyle pass the address of their field in gs to a shared
// reader, whose result becomes the operator's own.
int pdf_to_pdf_image::gs_line_width(int first) { return number_operand(operand(first), &gs.line_width); }
int pdf_to_pdf_image::gs_set_miter(int first) { return number_operand(operand(first), &gs.miter_limit); }
int pdf_to_pdf_image::gs_set_flat_tol(int first) { return number_operand(operand(first), &gs.flatness); }
int pdf_to_pdf_image::gs_line_cstyle(int first) { return one_style(operand(first), &gs.line_cap); }
int pdf_to_pdf_image::gs_line_jstyle(int first) { return one_style(operand(first), &gs.line_join); }

// The operand list is flat: the array's elements take the slots right after the array, and the
// phase follows them. For [3 2] 1 with first = 0, the array is at 0, its elements at 1 and 2, n is
// 2 and the phase is at 0 + 2 + 1 = 3.
int pdf_to_pdf_image::gs_line_dash(int first) {
  const pdf_obj_s* array = operand(first);
  if (!array || !operand(first + 1)) return ERROR_EOD | 1;
  if (array->kind != PDF_ARRAY) return ERROR_EOD | 2;
  const int n = array->child_count;
  const pdf_obj_s* phase = operand(first + n + 1);
  if (!phase || phase->kind != PDF_INTEGER) return ERROR_EOD | 3;
  // Only the index of the array is kept, not its elements. An empty array means a solid line,
  // stored as -1.
  gs.dash_array = n != 0 ? first : -1;
  gs.dash_phase = phase->value.integer;
  // Tells which list dash_array indexes: 0 for the operands of the content stream, 1 for the
  // object store as set by ext_gs_line_dash. The two fields must be changed together.
  gs.dash_source = 0;
  return 0;
}

int pdf_to_pdf_image::gs_set_ri(int first) {
  const pdf_obj_s* entry = operand(first);
  if (!entry || entry->kind != PDF_NAME) return ERROR_EOD | 2;
  char name[PDF_WORD_SIZE];
  // A name that cannot be read is made empty; it then matches no intent and ends in code 4 below.
  if (commands->command_get_name_obj_name(command_objects, first, name, sizeof(name)) < 0) name[0] = 0;
  const int code = name_code(intents, name);
  if (code < 0) return ERROR_EOD | 4;
  gs.rendering_intent = code;
  return 0;
}

// Shared by the six device colour operators, which set the space and the colour in one go.
// Operands are read first, so a refused one leaves space, colour and extension data alone. For
// gray, count is not used.
int pdf_to_pdf_image::set_colour(bool stroke, int kind, int count, int first) {
  double c[4] = {0, 0, 0, 0};
  if (kind == PDF_CS_DEVICE_GRAY) {
    // The gray operators refuse any other operand with the short-list code.
    if (!number_of(operand(first), &c[0])) return ERROR_EOD | 1;
  } else if (const int result = read_numbers(first, count, c); result < 0) {
    return result;
  }
  pdf_colext_s& ext = stroke ? gs.stroke_ext : gs.fill_ext;
  // Seeded with the current colour, which therefore stands if cs_color_to_rgb writes nothing.
  uint32_t rgb = stroke ? gs.stroke_rgb : gs.fill_rgb;
  // Drops what an earlier colour space left here, such as tint_flags and tint_inputs, which would
  // otherwise still steer set_colour_components.
  std::memset(static_cast<void*>(&ext), 0, sizeof(ext));
  cs_color_to_rgb(kind, &rgb, &ext, c[0], c[1], c[2], c[3], nullptr);
  (stroke ? gs.stroke_space : gs.fill_space) = kind;
  (stroke ? gs.stroke_rgb : gs.fill_rgb) = rgb;
  return 0;
}

int pdf_to_pdf_image::gs_color_cmyk_s(int first) { return set_colour(true, PDF_CS_DEVICE_CMYK, 4, first); }
int pdf_to_pdf_image::gs_color_cmyk_o(int first) { return set_colour(false, PDF_CS_DEVICE_CMYK, 4, first); }
int pdf_to_pdf_image::gs_color_gray_s(int first) { return set_colour(true, PDF_CS_DEVICE_GRAY, 1, first); }
int pdf_to_pdf_image::gs_color_gray_o(int first) { return set_colour(false, PDF_CS_DEVICE_GRAY, 1, first); }
int pdf_to_pdf_image::gs_color_rgb_s(int first) { return set_colour(true, PDF_CS_DEVICE_RGB, 3, first); }
int pdf_to_pdf_image::gs_color_rgb_o(int first) { return set_colour(false, PDF_CS_DEVICE_RGB, 3, first); }

// Selects a space by name and takes its initial colour from load_cs_name. Space, extension data
// and colour are replaced together, and only once the load has succeeded.
int pdf_to_pdf_image::set_colour_space(bool stroke, int first) {
  const pdf_obj_s* entry = operand(first);
  if (!entry || entry->kind != PDF_NAME) return ERROR_EOD | 1;
  char name[PDF_WORD_SIZE];
  if (commands->command_get_name_obj_name(command_objects, first, name, sizeof(name)) < 0) return ERROR_EOD | 2;
  int kind = 0;
  uint32_t initial = 0;
  // Loaded apart, so that a failed load leaves the state as it was.
  auto ext = std::make_unique<pdf_colext_s>();
  std::memset(static_cast<void*>(ext.get()), 0, sizeof(pdf_colext_s));
  const int result = load_cs_name(name, &kind, &initial, ext.get());
  if (result < 0) return result;
  (stroke ? gs.stroke_space : gs.fill_space) = kind;
  (stroke ? gs.stroke_ext : gs.fill_ext) = *ext;
  (stroke ? gs.stroke_rgb : gs.fill_rgb) = initial;
  // Passes on the result of load_cs_name, which may be above zero and still mean success.
  return result;
}

int pdf_to_pdf_image::gs_color_cs_s(int first) { return set_colour_space(true, first); }
int pdf_to_pdf_image::gs_color_cs_o(int first) { return set_colour_space(false, first); }

// Sets a colour in the space already selected, so the number of operands comes from the state and
// not from the operator. With extended set, the tint data in ext can override the count belonging
// to the kind.
int pdf_to_pdf_image::set_colour_components(bool stroke, int first, bool extended) {
  const int kind = stroke ? gs.stroke_space : gs.fill_space;
  pdf_colext_s& ext = stroke ? gs.stroke_ext : gs.fill_ext;
  int n = components_of(kind);
  if (extended) {
    if ((kind >= 6 && kind <= 8) || kind == PDF_CS_PATTERN) return ERROR_FUNCTION_NOT_SUPPORTED;
    // Tested before the tint flags, so a tinted colour too needs a kind with a fixed count.
    if (n == 0) return ERROR_SYNTAX;
    // With flag 2 the count is tint_inputs, at least 1; with flag 1 it is a single tint. Any other
    // value keeps the count of the kind.
    if (ext.tint_flags == 2)
      n = std::max<int>(1, ext.tint_inputs);
    else if (ext.tint_flags == 1)
      n = 1;
  } else if (n == 0) {
    return ERROR_SYNTAX;
  }
  // The first four components go into c and must all be numbers. For n = 6, operands 0 to 3 are
  // read here, and 4 and 5 go to more[0] and more[1].
  const int examined = std::min(n, 4);
  double c[4] = {0, 0, 0, 0};
  if (const int result = read_numbers(first, examined, c); result < 0) return result;
  // A DeviceN colour's further components follow the first four.
  double more[32] = {};
  // Stops at the size of more, so components past the 36th are ignored. One that is not a number
  // does not refuse the colour.
  for (int k = 4; k < n && k < 4 + 32; k++) number_of(operand(first + k), &more[k - 4]);
  uint32_t rgb = stroke ? gs.stroke_rgb : gs.fill_rgb;
  // A null last argument tells the converter that c holds the whole colour.
  cs_color_to_rgb(kind, &rgb, &ext, c[0], c[1], c[2], c[3], n > 4 ? more : nullptr);
  (stroke ? gs.stroke_rgb : gs.fill_rgb) = rgb;
  return 0;
}

int pdf_to_pdf_image::gs_color_g_s(int first) { return set_colour_components(true, first, false); }
int pdf_to_pdf_image::gs_color_g_o(int first) { return set_colour_components(false, first, false); }
int pdf_to_pdf_image::gs_color_icc_s(int first) { return set_colour_components(true, first, true); }
int pdf_to_pdf_image::gs_color_icc_o(int first) { return set_colour_components(false, first, true); }

// ExtGState entries: the value's index in the object store, not followed.

namespace {

// Accepts an integer or a real. For any other kind, a reference included, it returns false and
// leaves the target untouched, so the handlers below keep the old setting and return code 2.
bool direct_number(const pdf_obj_s* entry, double* out) {
  if (entry->kind == PDF_INTEGER) {
    *out = entry->value.integer;
    return true;
  }
  if (entry->kind == PDF_REAL) {
    *out = entry->value.real;
    return true;
  }
  return false;
}

}  // namespace

int pdf_to_pdf_image::ext_gs_line_width(int value) {
  return direct_number(store->obj(value), &gs.line_width) ? 0 : ERROR_EOD | 2;
}
int pdf_to_pdf_image::ext_gs_set_miter(int value) {
  return direct_number(store->obj(value), &gs.miter_limit) ? 0 : ERROR_EOD | 2;
}
int pdf_to_pdf_image::ext_gs_set_flat_tol(int value) {
  return direct_number(store->obj(value), &gs.flatness) ? 0 : ERROR_EOD | 2;
}
int pdf_to_pdf_image::ext_gs_set_smooth_tol(int value) {
  return direct_number(store->obj(value), &gs.smoothness) ? 0 : ERROR_EOD | 2;
}
int pdf_to_pdf_image::ext_gs_set_alpha_const_s(int value) {
  return direct_number(store->obj(value), &gs.stroke_alpha) ? 0 : ERROR_EOD | 2;
}
int pdf_to_pdf_image::ext_gs_set_alpha_const_o(int value) {
  return direct_number(store->obj(value), &gs.fill_alpha) ? 0 : ERROR_EOD | 2;
}
int pdf_to_pdf_image::ext_gs_line_cstyle(int value) { return one_style(store->obj(value), &gs.line_cap); }
int pdf_to_pdf_image::ext_gs_line_jstyle(int value) { return one_style(store->obj(value), &gs.line_join); }

namespace {

// Stores strictly 0 or 1, whatever nonzero value the object carries for true.
int direct_boolean(const pdf_obj_s* entry, int32_t* out) {
  if (entry->kind != PDF_BOOLEAN) return ERROR_EOD | 1;
  *out = entry->value.integer ? 1 : 0;
  return 0;
}

}  // namespace

int pdf_to_pdf_image::ext_gs_set_alpha_source(int value) { return direct_boolean(store->obj(value), &gs.alpha_is_shape); }
int pdf_to_pdf_image::ext_gs_set_strk_adj(int value) { return direct_boolean(store->obj(value), &gs.stroke_adjust); }
int pdf_to_pdf_image::ext_gs_set_text_knock(int value) { return direct_boolean(store->obj(value), &gs.text_knockout); }

// OP sets the stroke flag and, when the dictionary has no op entry of its own, the fill flag as
// well. A negative dictionary counts as having none.
int pdf_to_pdf_image::ext_gs_set_overprint(int value, int dictionary) {
  if (const int result = direct_boolean(store->obj(value), &gs.stroke_overprint); result < 0) return result;
  int fill = 0;
  // Looking for op makes the outcome independent of entry order: with op false placed before OP
  // true, the fill flag stays false.
  if (dictionary < 0 || store->find_name_in_dictionary(dictionary, "op", &fill) < 0)
    gs.fill_overprint = gs.stroke_overprint;
  return 0;
}

int pdf_to_pdf_image::ext_gs_set_overprint_mode(int value) {
  const pdf_obj_s* entry = store->obj(value);
  if (entry->kind != PDF_INTEGER) return ERROR_EOD | 2;
  gs.overprint_mode = entry->value.integer;
  return 0;
}

// The value is a pair, the dash array and its phase. Unlike the operator form, the array is
// nested, so its elements are reached through the store.
int pdf_to_pdf_image::ext_gs_line_dash(int value) {
  const pdf_obj_s* entry = store->obj(value);
  if (entry->kind != PDF_ARRAY || entry->child_count != 2) return ERROR_EOD | 2;
  const int inner = entry->children[0], phase = entry->children[1];
  if (store->obj(inner)->kind != PDF_ARRAY || store->obj(phase)->kind != PDF_INTEGER) return ERROR_EOD | 3;
  gs.dash_array = store->obj(inner)->child_count > 0 ? inner : -1;
  gs.dash_phase = store->obj(phase)->value.integer;
  // Marks dash_array as an index into the object store.
  gs.dash_source = 1;
  return 0;
}

int pdf_to_pdf_image::ext_gs_set_ri(int value) {
  char name[PDF_WORD_SIZE];
  if (store->obj(value)->kind != PDF_NAME) return ERROR_EOD | 2;
  if (store->get_name_obj_name(value, name, sizeof(name)) < 0) name[0] = 0;
  const int code = name_code(intents, name);
  if (code < 0) return ERROR_EOD | 4;
  gs.rendering_intent = code;
  return 0;
}

// The value is a pair, a reference to the font and a size. Both are checked before either is
// stored, so font and size always change together.
int pdf_to_pdf_image::ext_gs_set_font(int value) {
  const pdf_obj_s* entry = store->obj(value);
  if (entry->kind != PDF_ARRAY || entry->child_count != 2) return ERROR_EOD | 2;
  const int reference = entry->children[0];
  double size = 0;
  if (store->obj(reference)->kind != PDF_REFERENCE || !direct_number(store->obj(entry->children[1]), &size))
    return ERROR_EOD | 3;
  // Stays 0 if the lookup finds nothing, and the test below then refuses it.
  int font = 0;
  store->find_reference(store->obj(reference)->number, store->obj(reference)->generation, &font);
  if (font <= 0) return ERROR_EOD | 4;
  gs.font_object = font;
  gs.font_size = size;
  // These bits live in state_flags, outside gs, and are cleared so that what was set for the
  // former font does not carry over to the new one.
  state_flags &= ~PDF_FONT_BITS;
  return 0;
}

// Takes one name or an array of names in order of preference. An unknown single name is an error
// and keeps the old mode; in an array, the first known name wins. For Foo, Multiply, Screen the
// result is 1, Multiply.
int pdf_to_pdf_image::ext_gs_set_blend_mode(int value) {
  const pdf_obj_s* entry = store->obj(value);
  char name[PDF_WORD_SIZE];
  if (entry->kind == PDF_NAME) {
    if (store->get_name_obj_name(value, name, sizeof(name)) < 0) name[0] = 0;
    const int code = name_code(blend_modes, name);
    if (code < 0) return ERROR_EOD | 4;
    gs.blend_mode = code;
    return 0;
  }
  if (entry->kind == PDF_ARRAY) {
    for (int n = 0; n < entry->child_count; n++) {
      const int element = entry->children[n];
      if (store->obj(element)->kind != PDF_NAME) continue;
      if (store->get_name_obj_name(element, name, sizeof(name)) < 0) continue;
      const int code = name_code(blend_modes, name);
      if (code >= 0) {
        gs.blend_mode = code;
        return 0;
      }
    }
    // No element was usable, so the mode falls back to Normal without an error.
    gs.blend_mode = 0;
    return 0;
  }
  return ERROR_EOD | 2;
}

int pdf_to_pdf_image::ext_gs_set_soft_mask(int value) {
  int target = value;
  // A reference is resolved here, unlike in the number and boolean handlers.
  if (store->obj(target)->kind == PDF_REFERENCE) {
    store->find_reference(store->obj(target)->number, store->obj(target)->generation, &target);
    if (target <= 0) return ERROR_EOD | 2;
  }
  const pdf_obj_s* entry = store->obj(target);
  if (entry->kind == PDF_DICTIONARY || entry->kind == PDF_STREAM) return 0;
  if (entry->kind != PDF_NAME) return ERROR_EOD | 2;
  char name[PDF_WORD_SIZE];
  if (store->get_name_obj_name(target, name, sizeof(name)) >= 0 && std::strcmp(name, "None") == 0)
    gs.soft_mask = -1;
  return 0;
}

// Finds the named dictionary in the page's ExtGState resources, checks its type and applies its
// entries one by one in stored order. The low digits of the error code tell the failed step: 2
// operand, 3 resources, 4 dictionary, 5 to 7 its Type.
int pdf_to_pdf_image::gs_set(int first) {
  const pdf_obj_s* entry = operand(first);
  if (!entry || entry->kind != PDF_NAME) return ERROR_EOD | 2;
  if (resources.ext_g_state < 0) return ERROR_EOD | 3;
  char name[PDF_WORD_SIZE];
  if (commands->command_get_name_obj_name(command_objects, first, name, sizeof(name)) < 0) name[0] = 0;
  int dictionary = 0;
  if (const int result = store->find_name_in_dictionary(resources.ext_g_state, name, &dictionary); result < 0)
    return result | 4;
  if (store->obj(dictionary)->kind != PDF_DICTIONARY) return ERROR_EOD | 4;
  int type = 0;
  if (const int result = store->find_name_in_dictionary(dictionary, "Type", &type); result < 0) return result | 5;
  if (store->obj(type)->kind != PDF_NAME) return ERROR_EOD | 5;
  char type_name[PDF_WORD_SIZE];
  if (const int result = store->get_name_obj_name(type, type_name, sizeof(type_name)); result < 0) return result | 6;
  if (std::strcmp(type_name, "ExtGState") != 0) return ERROR_EOD | 7;

  const pdf_obj_s* dict = store->obj(dictionary);
  const int pairs = dict->child_count;
  for (int n = 0; n < pairs; n++) {
    // Keys and values alternate among the children, so pair 3 is at 6 and 7. They are fetched anew
    // on each pass, so no pointer into the store is needed across the handler calls.
    const int key = store->obj(dictionary)->children[2 * n];
    const int value = store->obj(dictionary)->children[2 * n + 1];
    if (store->obj(key)->kind != PDF_NAME) continue;
    char k[PDF_WORD_SIZE];
    if (store->get_name_obj_name(key, k, sizeof(k)) < 0) continue;
    int result = 0;
    // Compares the whole key with case, which keeps OP apart from op, CA from ca and SM from
    // SMask.
    auto is = [&k](const char* wanted) { return std::strcmp(k, wanted) == 0; };
    // These keys are recognised but change nothing; listing them keeps them out of the unknown-key
    // message.
    if (is("Type") || is("BG") || is("BG2") || is("UCR") || is("UCR2") || is("TR") || is("TR2") || is("HT"))
      result = 0;
    else if (is("LW")) result = ext_gs_line_width(value);
    else if (is("LC")) result = ext_gs_line_cstyle(value);
    else if (is("LJ")) result = ext_gs_line_jstyle(value);
    else if (is("ML")) result = ext_gs_set_miter(value);
    else if (is("D")) result = ext_gs_line_dash(value);
    else if (is("RI")) result = ext_gs_set_ri(value);
    else if (is("FL")) result = ext_gs_set_flat_tol(value);
    else if (is("OP")) result = ext_gs_set_overprint(value, dictionary);
    else if (is("op")) result = direct_boolean(store->obj(value), &gs.fill_overprint);
    else if (is("OPM")) result = ext_gs_set_overprint_mode(value);
    else if (is("Font")) result = ext_gs_set_font(value);
    else if (is("SM")) result = ext_gs_set_smooth_tol(value);
    else if (is("SA")) result = ext_gs_set_strk_adj(value);
    else if (is("BM")) result = ext_gs_set_blend_mode(value);
    else if (is("SMask")) result = ext_gs_set_soft_mask(value);
    else if (is("CA")) result = ext_gs_set_alpha_const_s(value);
    else if (is("ca")) result = ext_gs_set_alpha_const_o(value);
    else if (is("AIS")) result = ext_gs_set_alpha_source(value);
    else if (is("TK")) result = ext_gs_set_text_knock(value);
    else {
      // Bit 0 of warned limits the message to the first unknown key; further ones are skipped
      // silently while the bit is set.
      if (!(warned & 1)) {
        log_error(6038, k);
        warned |= 1;
      }
      continue;
    }
    // A bad entry is logged and the loop goes on, so the other entries still take effect and the
    // operator returns 0.
    if (result < 0) log_error(6039, k, uint32_t(result));
  }
  return 0;
}
