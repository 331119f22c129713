// The page interpreter's run: loading, the page tree walk, page sizes, the
// content streams of a page and the dispatch of an operator list.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/pdf/pdf_font_tables.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "Platform/win/gdi.h"

namespace {

constexpr int PAGE_STEP = 50;

bool severe(int result) { return uint32_t(result) >= 0xC0000000u; }

bool escape_held() { return keyboard::is_key_pressed(win::VK_ESCAPE) != 0; }

// Room for one more element: made with `step`, grown by `step`.
int room_for_one(mem_object& table, int element_size, const char* id, const char* owner, int step) {
  if (!table.is_allocated()) {
    table.acd.flags |= MEM_SILENT;
    return table.alloc(element_size, id, owner, step);
  }
  if (table.acd.used + 1 >= table.acd.allocated) return table.realloc(step);
  return 0;
}

}  // namespace

pdf_to_pdf_image::pdf_to_pdf_image() {
  pdf_strings::register_table();
  std::fill(std::begin(widths), std::end(widths), 1000);
  std::fill(std::begin(to_unicode), std::end(to_unicode), uint16_t(63));
  std::fill(std::begin(to_unicode_second), std::end(to_unicode_second), uint16_t(0));
  // Read where the program holds it, sorted as add_list and a sort with
  // case would have left it.
  const gtm::sorted_image_s& glyph_image = pdf_glyph_name_image();
  glyph_names.load_image(glyph_image.names, glyph_image.size, glyph_image.sorted, glyph_image.count,
                         glyph_image.token_order);
  // The page tree, then each page's own objects as the page is read: what
  // no page needs is never parsed. A caller may ask for the whole load.
  own_store.load_on_demand = true;
}

pdf_to_pdf_image::pdf_to_pdf_image(pdf_to_pdf_image* parent) : pdf_to_pdf_image() {
  if (!parent) return;
  parent_interpreter = parent;
  input = parent->input;
  output_stream = parent->output_stream;
  output_param = parent->output_param;
  progress_window = parent->progress_window;
  store = parent->store;
  page_list_in_use = parent->page_list_in_use;
  pages = parent->pages;
  subclass_mode = parent->subclass_mode;
  ignore_clipping = parent->ignore_clipping;
  skip_image_data = parent->skip_image_data;
  memory_dc = parent->memory_dc;
  fonts_table = parent->fonts_table;
  warned = parent->warned;
  message_log = parent->message_log;
}

pdf_to_pdf_image::~pdf_to_pdf_image() {
  if (clip_region) win::DeleteObject(clip_region);
  for (mem_object* table : {&content, &stream_data, &gs_stack, &path, &clip_stack, &clip_points, &cid_to_gid,
                            &encoding_cache, &cmap_data, &function_data})
    if (table->is_allocated()) table->release();
  if (page_list.is_allocated()) page_list.release();
}

double pdf_to_pdf_image::cs_lab_g_func(double x) {
  return x >= 0.20689655172413793 ? x * x * x : (x - 0.13793103448275862) * 0.12841854934601665;
}

double pdf_to_pdf_image::interpolate(double x, double x0, double x1, double y0, double y1) {
  return (y1 - y0) / (x1 - x0) * (x - x0) + y0;
}

int pdf_to_pdf_image::run_pdf_to_pdf_image(int mode) {
  if (mode == 0 && progress_window) {
    int phase = 0, phases = 0;
    progress_window->get_phase_data(&phase, &phases);
    progress_window->set_number_of_phases(phases + 3);
    progress_window->create("Import PDF...", 0, nullptr, nullptr);
  }
  if (progress_window) progress_window->set_message("Reading PDF...");
  store->input = input;
  store->progress_window = progress_window;
  store->message_log = message_log;
  store->log_indent = 5;
  if (const int result = store->load(); result < 0) return result;
  if ((store->flags & PDF_ENCRYPTED) && !(store->flags & PDF_DECRYPTABLE)) {
    log_error(6021);
    return 0;
  }
  if (progress_window) progress_window->set_message("Loading Pages...");
  int root = 0;
  store->find_reference(store->trailer.root_number, store->trailer.root_generation, &root);
  if (root <= 0 || store->obj(root)->kind != PDF_DICTIONARY) {
    log_error(6014);
    return ERROR_EOD;
  }
  int tree = 0;
  if (const int result = store->find_name_in_dictionary(root, "Pages", &tree); result < 0 || tree <= 0) {
    log_error(6015);
    return result < 0 ? result : ERROR_EOD;
  }
  add_pages_from_tree(tree);
  if (page_count() == 0) {
    mb::ok(pdf_strings::module(), 6070);
    return 0;
  }
  if (mode == 1) {
    const int result = calculate_page_sizes();
    return result < 0 ? result : 0;
  }
  if (progress_window) progress_window->set_message("Translating Pages... (Hold ESC to cancel)");
  const int count = page_count();
  int reported = -1;
  for (int i = 0; i < count; i++) {
    const int percent = int((int64_t(i) + 1) * 100 / count);
    if (percent != reported && progress_window) {
      if (const int result = progress_window->update(percent); result < 0) return result;
      progress_window->set_submessage("Page %d of %d", i + 1, count);
    }
    reported = percent;
    if (escape_held()) return ERROR_CANCEL;
    const int result = process_page(i);
    if (severe(result)) return result;
  }
  return 0;
}

int pdf_to_pdf_image::calculate_page_sizes() {
  for (int i = 0; i < page_count(); i++)
    if (const int result = process_page_size(i); result < 0) return result;
  return 0;
}

namespace {

// The walk keeps the nodes on its way and refuses a node met again, so a
// Kids entry that leads back ends the branch.
struct tree_walk {
  pdf_to_pdf_image* interpreter;
  std::vector<bool> seen;
  int depth = 0;
};

int walk_node(tree_walk& walk, int node);

int walk_node(tree_walk& walk, int node) {
  pdf_to_pdf_image& self = *walk.interpreter;
  pdf_to_objects& store = *self.store;
  // Objects parsed on request during the walk lie past the first table.
  if (node > 0 && node < store.object_count() && size_t(node) >= walk.seen.size())
    walk.seen.resize(size_t(store.object_count()), false);
  if (node <= 0 || node >= store.object_count() || walk.seen[size_t(node)] || walk.depth >= PDF_MAX_TREE_DEPTH) {
    self.log_error(6016);
    return ERROR_SYNTAX;
  }
  int type = 0;
  if (const int result = store.find_name_in_dictionary(node, "Type", &type); result < 0) {
    self.log_error(6016);
    return result;
  }
  char name[PDF_WORD_SIZE];
  if (store.get_name_obj_name(type, name, sizeof(name)) < 0) name[0] = 0;
  if (std::strcmp(name, "Pages") == 0) {
    pdf_ptree_s tree{};
    if (const int result = store.read_page_tree_obj(node, &tree); result < 0) {
      self.log_error(6016);
      return result;
    }
    walk.seen[size_t(node)] = true;
    walk.depth++;
    const int kids = store.obj(tree.kids)->child_count;
    for (int n = 0; n < kids; n++) {
      int kid = 0;
      if (store.get_array_value(tree.kids, n, &kid) < 0 || kid <= 0) continue;
      walk_node(walk, kid);
    }
    walk.depth--;
    walk.seen[size_t(node)] = false;
    return 0;
  }
  if (std::strcmp(name, "Page") == 0) {
    if (walk.seen[size_t(node)]) return 0;
    mem_object& list = *self.page_list_in_use;
    if (!list.is_allocated()) {
      list.acd.flags |= MEM_SILENT;
      if (const int result = list.alloc(sizeof(pdf_page_s), "PDFPages", "PDFtoPI", PAGE_STEP); result < 0)
        return result;
    } else if (list.acd.used + 1 >= list.acd.allocated) {
      if (const int result = list.realloc(PAGE_STEP); result < 0) return result;
    }
    self.pages = static_cast<pdf_page_s*>(list.acd.pointer);
    if (const int result = store.read_page_obj(node, &self.pages[list.acd.used]); result < 0) {
      self.log_error(6016);
      return result;
    }
    list.acd.used++;
    return 0;
  }
  self.log_error(6016);
  return 0;
}

}  // namespace

int pdf_to_pdf_image::add_pages_from_tree(int node) {
  tree_walk walk{this, std::vector<bool>(size_t(std::max(store->object_count(), 1)), false)};
  return walk_node(walk, node);
}

int pdf_to_pdf_image::process_page_size(int page) {
  pdf_page_s& p = pages[page];
  if (p.contents == -1 || p.resources == -1) {
    log_error(6017, page);
    return 0;
  }
  int32_t scale = 20;
  if (p.user_unit >= 0) {
    const pdf_obj_s* unit = store->obj(p.user_unit);
    if (unit->kind == PDF_REAL) {
      const double v = 20 * unit->value.real;
      scale = std::isfinite(v) && std::fabs(v) < 1e9 ? int32_t(v) : 20;
    } else if (unit->kind == PDF_INTEGER) {
      scale = int32_t(std::clamp<int64_t>(int64_t(unit->value.integer) * 20, -1000000000, 1000000000));
    }
  }
  // Boxes times the scale stay 32-bit.
  auto scaled = [scale](int32_t v) { return int32_t(std::clamp<int64_t>(int64_t(v) * scale, INT32_MIN, INT32_MAX)); };
  int32_t* words = p.page_data;
  words[0] = scale;
  win::RECT media{0, 0, 0, 0};
  // A MediaBox that cannot be read is no media information either.
  if (p.media_box < 0 || store->get_rect_obj(p.media_box, &media) < 0) {
    log_error(6031, page);
    media = win::RECT{0, 792, 612, 0};
  }
  words[1] = scaled(media.left);
  words[2] = scaled(media.bottom);
  words[3] = scaled(media.right);
  words[4] = scaled(media.top);
  win::RECT crop = media;
  if (p.crop_box >= 0 && store->get_rect_obj(p.crop_box, &crop) >= 0) {
    words[5] = scaled(crop.left);
    words[6] = scaled(crop.bottom);
    words[7] = scaled(crop.right);
    words[8] = scaled(crop.top);
  } else {
    std::copy(words + 1, words + 5, words + 5);
  }
  return 0;
}

int pdf_to_pdf_image::load_page_objects(int page) {
  const pdf_page_s& p = pages[page];
  for (const int32_t value : {p.resources, p.contents, p.media_box, p.crop_box, p.user_unit})
    if (const int result = store->load_reachable(value); result < 0) return result;
  return 0;
}

int pdf_to_pdf_image::process_page(int page) {
  pages = static_cast<pdf_page_s*>(page_list_in_use->acd.pointer);
  pdf_page_s& p = pages[page];
  if (p.contents == -1 || p.resources == -1) {
    log_error(6017, page);
    return 0;
  }
  if (const int result = load_page_objects(page); result < 0) return result;
  const int parses_before = store->parses_on_request();
  const int result = process_loaded_page(page);
  late_parses += store->parses_on_request() - parses_before;
  return result;
}

int pdf_to_pdf_image::process_loaded_page(int page) {
  pdf_page_s& p = pages[page];
  process_page_size(page);
  const int32_t* words = p.page_data;
  // The record's box: left, top, right, bottom.
  page_image.start_page(win::RECT{words[1], words[4], words[3], words[2]}, words[0]);
  if (const int result = gss_intialize(); result < 0) return result;
  if (const int result = path_intialize(); result < 0) return result;
  clip_reset();
  const pdf_obj_s* contents = store->obj(p.contents);
  if (contents->kind == PDF_STREAM) {
    if (const int result = process_page_stream(page, p.contents); result < 0) return result;
  } else if (contents->kind == PDF_ARRAY) {
    if (content.is_allocated()) content.acd.used = 0;
    const int count = contents->child_count;
    for (int n = 0; n < count; n++) {
      int element = 0;
      if (store->get_array_value(p.contents, n, &element) < 0 || element <= 0) continue;
      if (store->obj(element)->kind != PDF_STREAM) {
        log_error(6032, page);
        continue;
      }
      if (const int result = process_page_stream_append(page, element); result < 0) return result;
      if (escape_held()) return ERROR_CANCEL;
    }
    if (const int result = process_page_stream(page); result < 0) return result;
  }
  const int result = pdf_page_image_to_image(page);
  return result < 0 ? result : 0;
}

int pdf_to_pdf_image::process_page_stream(int page, int stream) {
  if (store->obj(stream)->kind != PDF_STREAM) return 0;
  if (store->obj(stream)->flags & PDF_OF_FILTER_FAILED) {
    log_error(6033, page);
    return 0;
  }
  if (content.is_allocated()) content.acd.used = 0;
  if (store->get_stream_obj_data(stream, &content) < 0) {
    if (content.is_allocated()) content.acd.used = 0;
    log_error(6033, page);
    return 0;
  }
  return process_page_stream(page);
}

int pdf_to_pdf_image::process_page_stream_append(int page, int stream) {
  if (store->obj(stream)->kind != PDF_STREAM) return 0;
  if (store->obj(stream)->flags & PDF_OF_FILTER_FAILED) {
    log_error(6033, page);
    return 0;
  }
  if (stream_data.is_allocated()) stream_data.acd.used = 0;
  if (store->get_stream_obj_data(stream, &stream_data) < 0) {
    log_error(6033, page);
    return 0;
  }
  const int length = stream_data.acd.used;
  if (!content.is_allocated()) {
    content.acd.flags |= MEM_SILENT;
    if (const int result = content.alloc(1, "PDFContent", "PDFtoPI", std::max(length + 1, 4096)); result < 0)
      return result;
  }
  if (int64_t(content.acd.used) + length + 1 > INT32_MAX / 2) return ERROR_MEMORY;
  if (content.acd.used + length + 1 > content.acd.allocated)
    if (const int result = content.realloc(content.acd.used + length + 1 - content.acd.allocated); result < 0)
      return result;
  char* bytes = static_cast<char*>(content.acd.pointer);
  if (length > 0) std::memcpy(bytes + content.acd.used, stream_data.acd.pointer, size_t(length));
  content.acd.used += length;
  bytes[content.acd.used] = 0;
  return 0;
}

int pdf_to_pdf_image::process_page_stream(int page) {
  if (!content.is_allocated() || content.acd.used == 0) return 0;
  iStream bytes;
  bytes.set_silent();
  bytes.give_pointer(static_cast<const char*>(content.acd.pointer), content.acd.used);
  pdfstr_to_cmds reader;
  reader.input = &bytes;
  reader.message_log = message_log;
  reader.log_indent = 5;
  reader.load();
  const int result = store->read_resource_obj(pages[page].resources, &resources);
  if (result < 0) return result;
  const int executed = process_command_stream(&reader, page);
  return executed < 0 ? executed : 0;
}

const char* pdf_to_pdf_image::command_data(const pdf_obj_s* entry) const {
  return commands->heap() + entry->value.data.data_offset;
}

bool pdf_to_pdf_image::number_of(const pdf_obj_s* entry, double* out) {
  if (!entry) return false;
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

int pdf_to_pdf_image::number_operand(const pdf_obj_s* entry, double* out) {
  if (!entry) return ERROR_EOD | 1;
  return number_of(entry, out) ? 0 : ERROR_EOD | 2;
}

int pdf_to_pdf_image::read_numbers(int first, int count, double* out) {
  if (!operand(first + count - 1)) return ERROR_EOD | 1;
  for (int n = 0; n < count; n++)
    if (!number_of(operand(first + n), &out[n])) return ERROR_EOD | (n + 2);
  return 0;
}

int pdf_to_pdf_image::store_value(int index) {
  if (index < 0) return index;
  int value = index;
  if (store->obj(value)->kind == PDF_REFERENCE) {
    store->find_reference(store->obj(value)->number, store->obj(value)->generation, &value);
    if (value <= 0) return -1;
  }
  return value;
}

int pdf_to_pdf_image::process_command_stream(pdfstr_to_cmds* list, int page) {
  if (list_depth >= PDF_MAX_LIST_DEPTH) return ERROR_OVERFLOW;
  pdfstr_to_cmds* saved_commands = commands;
  pdf_obj_s* saved_objects = command_objects;
  const int saved_count = command_count;
  commands = list;
  command_count = list && list->object_table.is_allocated() ? list->object_count() : 0;
  command_objects = command_count > 0 ? list->obj(0) : nullptr;
  list_depth++;
  int compatibility = 0;
  bool warned_here = false;
  int previous = -1;
  int severe_result = 0;
  for (int index = 0; index < command_count; index++) {
    const pdf_obj_s* entry = command_objects + index;
    if (entry->kind != PDF_OPERATOR) continue;
    if (escape_held()) {
      severe_result = ERROR_CANCEL;
      break;
    }
    const int code = entry->flags;
    const int first = previous + 1;
    previous = index;
    if (code == PDF_OP_BX) {
      compatibility++;
      continue;
    }
    if (code == PDF_OP_EX) {
      compatibility = std::max(0, compatibility - 1);
      continue;
    }
    const int result = code == PDF_OP_d0 || code == PDF_OP_d1 || code >= PDF_OPERATOR_COUNT ? 0 : dispatch(code, first);
    if (severe(result)) {
      severe_result = result;
      break;
    }
    if (compatibility > 0) continue;
    char word[8];
    if (result < 0) {
      pdf_to_objects::pdf_operator_to_word(code, word);
      if (page != -1) log_error(6036, word, page, uint32_t(result));
    } else if (code == PDF_OP_d0 || code == PDF_OP_d1) {
      if (!warned_here) {
        pdf_to_objects::pdf_operator_to_word(code, word);
        if (page != -1) log_error(6034, word, page);
        warned_here = true;
      }
    } else if (code >= PDF_OPERATOR_COUNT) {
      if (!warned_here) {
        if (page != -1) log_error(6035, page);
        warned_here = true;
      }
    }
  }
  if (warned_here) {
    if (page != -1)
      log_error(6037, page);
    else
      log_error(6044);
  }
  list_depth--;
  commands = saved_commands;
  command_objects = saved_objects;
  command_count = saved_count;
  return severe_result;
}

int pdf_to_pdf_image::dispatch(int code, int first) {
  switch (code) {
    case PDF_OP_K: return gs_color_cmyk_s(first);
    case PDF_OP_k: return gs_color_cmyk_o(first);
    case PDF_OP_SC: return gs_color_g_s(first);
    case PDF_OP_sc: return gs_color_g_o(first);
    case PDF_OP_G: return gs_color_gray_s(first);
    case PDF_OP_g: return gs_color_gray_o(first);
    case PDF_OP_SCN: return gs_color_icc_s(first);
    case PDF_OP_scn: return gs_color_icc_o(first);
    case PDF_OP_RG: return gs_color_rgb_s(first);
    case PDF_OP_rg: return gs_color_rgb_o(first);
    case PDF_OP_CS: return gs_color_cs_s(first);
    case PDF_OP_cs: return gs_color_cs_o(first);
    case PDF_OP_cm: return gs_concat(first);
    case PDF_OP_gs: return gs_set(first);
    case PDF_OP_q: return gs_save(first);
    case PDF_OP_Q: return gs_restore(first);
    case PDF_OP_d: return gs_line_dash(first);
    case PDF_OP_J: return gs_line_cstyle(first);
    case PDF_OP_j: return gs_line_jstyle(first);
    case PDF_OP_w: return gs_line_width(first);
    case PDF_OP_i: return gs_set_flat_tol(first);
    case PDF_OP_M: return gs_set_miter(first);
    case PDF_OP_ri: return gs_set_ri(first);
    case PDF_OP_re: return path_add_rect(first);
    case PDF_OP_W: pending_clip = 2; return 0;
    case PDF_OP_W_star: pending_clip = 1; return 0;
    case PDF_OP_h: return path_close(first);
    case PDF_OP_s: return path_close_stroke(first);
    case PDF_OP_b: return path_close_fill_stroke(first);
    case PDF_OP_b_star: return path_close_fill_stroke_eo(first);
    case PDF_OP_c: return path_curve(first);
    case PDF_OP_y: return path_curve_to_e(first);
    case PDF_OP_v: return path_curve_to_s(first);
    case PDF_OP_n: return path_end(first);
    case PDF_OP_f:
    case PDF_OP_F: return path_fill(first);
    case PDF_OP_f_star: return path_fill_eo(first);
    case PDF_OP_l: return path_line_to(first);
    case PDF_OP_m: return path_move_to(first);
    case PDF_OP_S: return path_stroke(first);
    case PDF_OP_B: return path_fill_stroke(first);
    case PDF_OP_B_star: return path_fill_stroke_eo(first);
    case PDF_OP_T_star: return text_move_sol(first);
    case PDF_OP_Td: return text_move_tpos(first);
    case PDF_OP_TD: return text_move_tpos_sl(first);
    case PDF_OP_Tj: return text_text(first);
    case PDF_OP_Tc: return gs_text_charsp(first);
    case PDF_OP_BT: return text_begin(first);
    case PDF_OP_ET: return text_end(first);
    case PDF_OP_TJ: return text_text_gl(first);
    case PDF_OP_Tz: return gs_text_hscale(first);
    case PDF_OP_TL: return gs_text_leading(first);
    case PDF_OP_Tm: return text_text_matrix(first);
    case PDF_OP_quote: return text_text_nl(first);
    case PDF_OP_Tr: return gs_text_rend(first);
    case PDF_OP_Ts: return gs_text_rise(first);
    case PDF_OP_Tw: return gs_text_ws(first);
    case PDF_OP_double_quote: return text_text_ws_cs_nl(first);
    case PDF_OP_Tf: return gs_set_font(first);
    case PDF_OP_Do: return xobj_paint(first);
    case PDF_OP_sh: return area_paint(first);
    case PDF_OP_BI:
    case PDF_OP_EI:
    case PDF_OP_ID:
    case PDF_OP_DP:
    case PDF_OP_MP:
    case PDF_OP_BMC:
    case PDF_OP_EMC:
    case PDF_OP_BDC: return 0;
    default: return 0;
  }
}


// The recorder.

pdf_page_recorder::pdf_page_recorder() = default;

pdf_page_recorder::~pdf_page_recorder() {
  for (int n = 0; n < recorded_count(); n++) delete recorded(n)->record;
  if (records.is_allocated()) records.release();
}

int pdf_page_recorder::stream_to_image(const char*) { return run_pdf_to_pdf_image(run_mode); }

int pdf_page_recorder::pdf_page_image_to_image(int page) {
  for (int n = 0; n < page_image.entry_count(); n++) {
    const int kind = page_image.entry(n)->kind;
    if (kind < int(std::size(kind_counts))) kind_counts[kind]++;
  }
  clip_records += page_image.clip_count();
  if (!keep_records) return 0;
  if (const int result = room_for_one(records, sizeof(page_copy), "Pages", "PDFRecorder", 16); result < 0)
    return result;
  page_copy* copy = recorded(records.acd.used);
  copy->index = page;
  copy->page = pages[page];
  copy->record = new pdf_page_image(page_image);
  records.acd.used++;
  return 0;
}

int pdf_page_recorder::log_error(int id, ...) {
  va_list args;
  va_start(args, id);
  const int result = pdf_strings::add_to_log(message_log, id, args, 0);
  va_end(args);
  return result;
}
