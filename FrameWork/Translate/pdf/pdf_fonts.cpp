// Fonts: the walk over a page's font resources into the fonts table, the
// reading of a font dictionary with its descriptor and widths into the font
// state, the standard 14 fonts' widths, face names made from font names,
// and the installation of an embedded font for drawing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "FrameWork/Graphics/draw/gdid2d_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Translate/pdf/pdf_font_tables.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

// The name of a name entry, or "" for another kind or a name of 256
// characters or more.
void name_of(pdf_to_objects* store, int index, char* out) {
  // The index test comes first, so a caller may pass the -1 left by a failed lookup and still get
  // an empty string. The buffer must hold PDF_WORD_SIZE characters.
  if (index <= 0 || store->get_name_obj_name(index, out, PDF_WORD_SIZE) < 0) out[0] = 0;
}

// An entry that cannot be read as a name compares as the empty string, so it matches no real word
// and callers need not test its kind first.
bool name_is(pdf_to_objects* store, int index, const char* wanted) {
  char name[PDF_WORD_SIZE];
  name_of(store, index, name);
  return std::strcmp(name, wanted) == 0;
}

// A dictionary value of one kind, or -1 (absent or of another kind).
int value_of_kind(pdf_to_objects* store, int dictionary, const char* key, int kind) {
  int value = -1;
  if (store->find_name_in_dictionary(dictionary, key, &value, kind) < 0) return -1;
  return value;
}

// A dictionary value that is a number, read as a double.
bool number_value(pdf_to_objects* store, int dictionary, const char* key, double* out) {
  // The lookup asks for no particular kind, because a width may be written as an integer or as a
  // real. When the lookup fails, *out keeps the value the caller gave it.
  int value = -1;
  if (store->find_name_in_dictionary(dictionary, key, &value) < 0 || value <= 0) return false;
  return store->get_number_obj_value_auto(value, out) >= 0;
}

// Truncated toward zero and held to 32 bits.
int32_t truncated(double v) {
  // NaN needs its own answer because a clamp lets it through and its conversion to an integer is
  // undefined. The clamp must come before the cast for the same reason: 1e12 becomes 2147483647,
  // and -2.7 becomes -2.
  if (std::isnan(v)) return 0;
  return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

// Removes every occurrence of `word`; true when one was found.
bool remove_all(std::string* text, const char* word) {
  const size_t length = std::strlen(word);
  bool found = false;
  // The search resumes at the place of the erasure, not after it, so repeats that close up are
  // found too: " Bold Bold" loses both words. The word must not be empty, or the loop would not
  // end.
  for (size_t at = text->find(word); at != std::string::npos; at = text->find(word, at)) {
    text->erase(at, length);
    found = true;
  }
  return found;
}

// The search goes on behind the inserted text, so a replacement is not scanned again. Replacing
// with spaces keeps the separator for the next word: in " PS MT " the blanks put in for " PS "
// still supply the leading space of " MT ".
void replace_all(std::string* text, const char* word, const char* with) {
  const size_t length = std::strlen(word), with_length = std::strlen(with);
  for (size_t at = text->find(word); at != std::string::npos; at = text->find(word, at + with_length))
    text->replace(at, length, with);
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

}  // namespace

// load_embedded_font installs fonts through this pointer, so assigning another function redirects
// the installation. The memory passed in is released as soon as the call returns, so the function
// must not hold on to it.
int (*pdf_font_add_resource)(const mem_acd_s* font, HWND window) = gdid2d_object::font_add_resource;

// Collects the fonts the page names itself, then those named by its form XObjects. The page's
// objects are loaded first, since the resource index is read from the page entry afterwards. A
// failure among the page's own fonts is returned, while one inside a form is passed over by the
// form walk.
int pdf_to_pdf_image::load_fonts_on_page(int page) {
  if (page < 0 || page >= page_count()) return ERROR_PARAMETER;
  if (const int result = load_page_objects(page); result < 0) return result;
  // The -1 values mean absent, which both walks below take as nothing to do, so a page without
  // resources ends with 0.
  pdf_resources_s page_resources{-1, -1, -1, -1, -1, -1, -1, -1};
  const int dictionary = pages[page].resources;
  if (dictionary > 0) {
    if (const int result = store->read_resource_obj(dictionary, &page_resources); result < 0) return result;
  }
  if (const int result = load_fonts_from_dictionary(page_resources.font); result < 0) return result;
  return load_fonts_from_xobject(page_resources.x_object);
}

// The children of a dictionary lie in pairs, the key of pair n at 2n and its value at 2n + 1, and
// child_count counts the pairs. Entries of the wrong kind are passed over, but a font that fails
// to load ends the walk with its error, leaving the records added before it in the table.
int pdf_to_pdf_image::load_fonts_from_dictionary(int dictionary) {
  if (!fonts_table || dictionary <= 0 || store->obj(dictionary)->kind != PDF_DICTIONARY) return 0;
  const int pairs = store->obj(dictionary)->child_count;
  for (int n = 0; n < pairs; n++) {
    // The pointer is fetched anew in each round and not held across load_single_font, which reads
    // other objects from the store, so the loop does not depend on objects staying in place.
    const pdf_obj_s* entry = store->obj(dictionary);
    const int key = entry->children[2 * n];
    int value = entry->children[2 * n + 1];
    if (store->obj(key)->kind != PDF_NAME) continue;
    value = store_value(value);
    if (value <= 0 || store->obj(value)->kind != PDF_DICTIONARY) continue;
    if (!fonts_table->is_allocated()) {
      if (const int result = fonts_table->alloc(sizeof(pdfrc_font_s), "Fonts", "PDF2PDFImg", 10); result < 0)
        return result;
    } else if (fonts_table->acd.used + 1 >= fonts_table->acd.allocated) {
      // Growth comes one slot early: with 10 allocated it happens once 9 are used.
      // load_single_font would ask for room itself only when the table is full.
      if (const int result = fonts_table->realloc(10); result < 0) return result;
    }
    if (const int result = load_single_font(value); result < 0) return result;
  }
  return 0;
}

int pdf_to_pdf_image::load_fonts_from_xobject(int dictionary) {
  // One list serves all levels of the walk and is dropped at its end, so a form reached by two
  // routes is walked once per call.
  std::vector<int> visited;
  return load_fonts_from_xobject(dictionary, &visited);
}

// Forms already walked are not walked again, so forms that list each other
// end the walk.
int pdf_to_pdf_image::load_fonts_from_xobject(int dictionary, std::vector<int>* visited) {
  if (!fonts_table || dictionary <= 0 || store->obj(dictionary)->kind != PDF_DICTIONARY) return 0;
  const int pairs = store->obj(dictionary)->child_count;
  for (int n = 0; n < pairs; n++) {
    const pdf_obj_s* entry = store->obj(dictionary);
    const int key = entry->children[2 * n];
    const int form = store_value(entry->children[2 * n + 1]);
    if (store->obj(key)->kind != PDF_NAME || form <= 0 || store->obj(form)->kind != PDF_STREAM) continue;
    int subtype = -1;
    // Image XObjects are streams as well but carry no font resources, so the subtype decides.
    if (store->find_name_in_dictionary(form, "Subtype", &subtype) < 0 || !name_is(store, subtype, "Form")) continue;
    if (std::find(visited->begin(), visited->end(), form) != visited->end()) continue;
    // The form is entered in the list before its resources are followed. If that came after the
    // descent, a form listing itself would recurse without end.
    visited->push_back(form);
    const int form_resources = value_of_kind(store, form, "Resources", PDF_DICTIONARY);
    // From here a failure costs just this form: the loop goes on with the next one and the walk
    // still returns 0. When the form's own fonts fail, the forms nested in it are not visited
    // either.
    if (form_resources < 0) continue;
    pdf_resources_s r{-1, -1, -1, -1, -1, -1, -1, -1};
    if (store->read_resource_obj(form_resources, &r) < 0) continue;
    if (load_fonts_from_dictionary(r.font) < 0) continue;
    load_fonts_from_xobject(r.x_object, visited);
  }
  return 0;
}

// Adds one record to the fonts table, using the members of the current font state as its
// workspace. Whatever font was loaded there before is overwritten, and this font stays loaded
// afterwards.
int pdf_to_pdf_image::load_single_font(int font) {
  if (!fonts_table) return 0;
  // Clearing the flags also clears PDF_FONT_LOADED. Without that, load_font_information would
  // return at once and the record would be built from the preceding font.
  state_flags = 0;
  font_object = font;
  if (const int result = load_font_information(); result < 0) return result;
  // Records are unique by font name, not by object, so of two font objects with the same BaseFont
  // the first is kept. Fonts without a BaseFont all have the empty name and share one record in
  // the same way.
  for (int n = 0; n < font_record_count(); n++)
    if (std::strcmp(font_record(n)->font_name, font_name) == 0) return 0;
  if (!fonts_table->is_allocated() || fonts_table->acd.used >= fonts_table->acd.allocated) {
    // Callers other than the dictionary walk make room here.
    const int result = fonts_table->is_allocated() ? fonts_table->realloc(10)
                                                   : fonts_table->alloc(sizeof(pdfrc_font_s), "Fonts", "PDF2PDFImg", 10);
    if (result < 0) return result;
  }
  // The record's address is taken after any growth of the table, since growing may move it.
  pdfrc_font_s* record = font_record(fonts_table->acd.used);
  std::memset(static_cast<void*>(record), 0, sizeof(*record));
  std::memcpy(record->font_name, font_name, sizeof(record->font_name));
  // This call also works on font_weight, font_flags and state_flags, so it must come before the
  // flags are copied below: a name with the word Italic adds 0x40 to the font_flags that the
  // record receives.
  correct_font_name(font_name, record->font_face);
  record->kind = font_kind;
  record->descendant_kind = descendant_kind;
  record->first_char = first_char;
  record->last_char = last_char;
  record->default_width = default_width;
  record->average_width = average_width;
  std::memcpy(record->widths, widths, sizeof(widths));
  record->font_file = font_file;
  record->state_flags = state_flags;
  record->font_flags = font_flags;
  // The record is counted last, when it is completely filled.
  fonts_table->acd.used++;
  return 0;
}

// Loads the font selected in the graphics state. The loaded flag makes repeated calls cheap, but
// it also means that a new gs.font_object is not noticed until the flag has been cleared.
int pdf_to_pdf_image::load_font_info() {
  if (state_flags & PDF_FONT_LOADED) return 0;
  // With -1, load_font_information returns 0 and loads nothing, so the face name stays empty.
  font_object = gs.font_object > 0 ? gs.font_object : -1;
  const int result = load_font_information();
  // The face name the text pieces carry; the weight and italic that the
  // name gives belong to the fonts table's records only.
  font_face[0] = 0;
  // The flag is tested rather than the result, because it is set early in the load: a font whose
  // later entries fail still gets a face name. For "Arial-BoldItalic" that is "Arial".
  if (state_flags & PDF_FONT_LOADED) {
    const uint32_t flags = state_flags;
    const int32_t weight = font_weight, italic = font_flags;
    correct_font_name(font_name, font_face);
    state_flags = flags;
    font_weight = weight;
    font_flags = italic;
  }
  return result;
}

// Reads a font dictionary into the font state members, for both the table walk and the current
// font. An error before the state is reset leaves PDF_FONT_LOADED clear. After the reset the flag
// is set, so a load that fails later is not tried again by load_font_info.
int pdf_to_pdf_image::load_font_information() {
  // Step 1.
  if ((state_flags & PDF_FONT_LOADED) || font_object <= 0) return 0;
  const int font = font_object;
  // Steps 2 and 3.
  int type = -1, subtype = -1;
  if (const int result = store->find_name_in_dictionary(font, "Type", &type); result < 0) return result;
  if (!name_is(store, type, "Font")) return ERROR_EOD;
  if (const int result = store->find_name_in_dictionary(font, "Subtype", &subtype); result < 0) return result;
  if (store->obj(subtype)->kind != PDF_NAME) return ERROR_EOD;
  // Step 4.
  state_flags = (state_flags & (PDF_FONT_LOADED | ~PDF_FONT_BITS)) | PDF_FONT_LOADED;
  // These resets keep entries that the new dictionary lacks from showing the values of the font
  // loaded before.
  font_name[0] = font_family[0] = 0;
  font_kind = descendant_kind = first_char = last_char = 0;
  default_width = 0;
  average_width = 1.0;
  descendant_font = -1;
  code_table_loaded = 0;
  font_weight = font_flags = 0;
  font_file = -1;
  cid_to_gid_loaded = 0;
  // The buffer is kept for the next map and just marked empty.
  if (cid_to_gid.is_allocated()) cid_to_gid.acd.used = 0;
  // Step 5.
  static const char* const kinds[] = {"Type0",    "Type1",        "MMType1",      "Type3",
                                      "TrueType", "CIDFontType0", "CIDFontType1", "CIDFontType2"};
  char subtype_name[PDF_WORD_SIZE];
  name_of(store, subtype, subtype_name);
  // The position in the list becomes font_kind, so the list must stay in the order of the
  // PDF_FONT_ constants it is compared with. A subtype not in the list leaves 0, the position of
  // Type0.
  for (int k = 0; k < int(std::size(kinds)); k++)
    if (std::strcmp(subtype_name, kinds[k]) == 0) font_kind = k;
  // Step 6.
  const int base_font = value_of_kind(store, font, "BaseFont", PDF_NAME);
  const int first = value_of_kind(store, font, "FirstChar", PDF_INTEGER);
  const int last = value_of_kind(store, font, "LastChar", PDF_INTEGER);
  int widths_source = value_of_kind(store, font, "Widths", PDF_ARRAY);
  int descriptor = value_of_kind(store, font, "FontDescriptor", PDF_DICTIONARY);
  int encoding = -1;
  // No kind is asked for, because PDF allows an Encoding to be a name, a dictionary or, for a
  // composite font, a stream.
  if (store->find_name_in_dictionary(font, "Encoding", &encoding) < 0) encoding = -1;
  if (base_font > 0) store->get_name_obj_name(base_font, font_name, sizeof(font_name));
  if (font_kind == PDF_FONT_TYPE0) {
    // Step 7.
    if (encoding <= 0) return ERROR_SYNTAX;
    // The first element alone is used, as PDF gives a composite font one descendant. If it is
    // missing or no dictionary, the load goes on without the descendant's entries.
    const int descendants = value_of_kind(store, font, "DescendantFonts", PDF_ARRAY);
    if (descendants > 0 && store->get_array_value(descendants, 0, &descendant_font) < 0) descendant_font = -1;
    if (descendant_font > 0 && store->obj(descendant_font)->kind != PDF_DICTIONARY) descendant_font = -1;
    const int to_unicode_stream = value_of_kind(store, font, "ToUnicode", PDF_STREAM);
    if (to_unicode_stream > 0) load_font_tounicode(to_unicode_stream);
    double dw = 0;
    // Widths in a PDF are thousandths of the text unit, so a DW of 500 becomes 0.5. The 1.0 stands
    // for the standard's default of 1000.
    default_width = number_value(store, font, "DW", &dw) ? dw / 1000 : 1.0;
    widths_source = value_of_kind(store, font, "W", PDF_ARRAY);
    if (descendant_font > 0) {
      // A W array in the font itself takes precedence, and the descendant's DW and W are consulted
      // together when there is none, so a default is not mixed with the other dictionary's widths.
      if (widths_source < 0) {
        default_width = number_value(store, descendant_font, "DW", &dw) ? dw / 1000 : 1.0;
        widths_source = value_of_kind(store, descendant_font, "W", PDF_ARRAY);
      }
      if (descriptor < 0) descriptor = value_of_kind(store, descendant_font, "FontDescriptor", PDF_DICTIONARY);
      int descendant_subtype = -1;
      if (store->find_name_in_dictionary(descendant_font, "Subtype", &descendant_subtype) >= 0) {
        if (name_is(store, descendant_subtype, "CIDFontType0")) descendant_kind = PDF_FONT_CIDTYPE0;
        if (name_is(store, descendant_subtype, "CIDFontType2")) descendant_kind = PDF_FONT_CIDTYPE2;
      }
      int map = -1;
      if (store->find_name_in_dictionary(descendant_font, "CIDToGIDMap", &map) < 0) map = -1;
      load_font_cid_to_gid(map);
    }
  } else if (font_kind == PDF_FONT_TYPE1 && widths_source < 0) {
    // Step 8.
    int index = -1;
    // The list of standard fonts ends with an empty name. A font outside it that brings no widths
    // is logged and takes the widths of the first entry.
    for (int n = 0; pdf_base14_fonts[n].name[0]; n++)
      if (std::strcmp(font_name, pdf_base14_fonts[n].name) == 0) index = n;
    if (index < 0) {
      log_error(6040);
      index = 0;
    }
    // This runs before the descriptor is read, so default_width is still 0 and codes missing from
    // the table get 0. An AvgWidth in the descriptor later replaces the average computed here.
    load_font_widths_base14(index);
  }
  // Step 9.
  if (descriptor > 0) {
    double v = 0;
    if (number_value(store, descriptor, "MissingWidth", &v)) default_width = v / 1000;
    if (number_value(store, descriptor, "AvgWidth", &v)) {
      average_width = v / 1000;
      // The flag keeps load_font_widths from replacing the descriptor's average with a computed
      // one.
      state_flags |= PDF_FONT_AVG_WIDTH;
    }
    const int family = value_of_kind(store, descriptor, "FontFamily", PDF_STRING);
    if (family > 0) store->get_string_obj_value(family, font_family, sizeof(font_family));
    // The tested number is the index of the object, not the weight, which is read from the object
    // afterwards. The Flags entry below works the same way.
    if (const int weight = value_of_kind(store, descriptor, "FontWeight", PDF_INTEGER); weight > 0) {
      font_weight = store->obj(weight)->value.integer;
      state_flags |= PDF_FONT_WEIGHT_VALID;
    }
    if (const int flags = value_of_kind(store, descriptor, "Flags", PDF_INTEGER); flags > 0) {
      font_flags = store->obj(flags)->value.integer;
      state_flags |= PDF_FONT_FLAGS_VALID;
    }
    int file = -1;
    // The three keys are tried in turn and the last one present supplies font_file, while the kind
    // flags add up. load_embedded_font converts a program only when the CFF flag stands alone.
    if (store->find_name_in_dictionary(descriptor, "FontFile", &file) >= 0 && file > 0) {
      font_file = file;
      state_flags |= PDF_FONT_FILE_TYPE1;
    }
    if (store->find_name_in_dictionary(descriptor, "FontFile2", &file) >= 0 && file > 0) {
      font_file = file;
      state_flags |= PDF_FONT_FILE_TRUETYPE;
    }
    if (store->find_name_in_dictionary(descriptor, "FontFile3", &file) >= 0 && file > 0) {
      font_file = file;
      state_flags |= PDF_FONT_FILE_CFF;
      int program_subtype = -1;
      // An OpenType program is already a complete font file. Swapping the flag keeps
      // load_embedded_font from sending it through the CFF converter.
      if (store->obj(file)->kind == PDF_STREAM &&
          store->find_name_in_dictionary(file, "Subtype", &program_subtype) >= 0 &&
          name_is(store, program_subtype, "OpenType")) {
        state_flags &= ~PDF_FONT_FILE_CFF;
        state_flags |= PDF_FONT_FILE_TRUETYPE;
      }
    }
  }
  // Step 10.
  bool cached = false;
  // Encodings are cached by font object, so returning to a font does not parse its encoding again.
  // A hit must restore the flags and code_table_loaded together with the table.
  if (encoding_cache.is_allocated()) {
    const auto* entries = static_cast<const pdf_encoding_cache_s*>(encoding_cache.acd.pointer);
    for (int n = 0; n < encoding_cache.acd.used && !cached; n++)
      if (entries[n].font_object == font) {
        state_flags |= entries[n].flags & PDF_FONT_BITS;
        code_table_loaded = entries[n].code_table_loaded;
        std::memcpy(code_table, entries[n].code_table, sizeof(code_table));
        cached = true;
      }
  }
  if (!cached) {
    load_font_encoding(encoding);
    bool room = true;
    if (!encoding_cache.is_allocated()) {
      // Failing to get memory for the cache is no failure of the font: the entry is left out and
      // the encoding is read again next time.
      encoding_cache.acd.flags |= MEM_SILENT;
      room = encoding_cache.alloc(sizeof(pdf_encoding_cache_s), "EncCache", "PDF2PDFImg", 32) >= 0;
    } else if (encoding_cache.acd.used >= encoding_cache.acd.allocated) {
      room = encoding_cache.realloc(32) >= 0;
    }
    if (room) {
      auto* entry = static_cast<pdf_encoding_cache_s*>(encoding_cache.acd.pointer) + encoding_cache.acd.used;
      entry->font_object = font;
      entry->flags = state_flags;
      entry->code_table_loaded = code_table_loaded;
      // The copy is made before the ToUnicode map is laid over the table below. The map is applied
      // afresh on each load, whether or not the encoding came from the cache.
      std::memcpy(entry->code_table, code_table, sizeof(code_table));
      encoding_cache.acd.used++;
    }
  }
  // A simple font's ToUnicode map (subset fonts number their glyphs from 1
  // and carry no usable encoding) overrides the code table for the codes it
  // maps; the cached table stays the encoding's own.
  if (font_kind != PDF_FONT_TYPE0) {
    const int to_unicode_stream = value_of_kind(store, font, "ToUnicode", PDF_STREAM);
    const uint32_t had_map = state_flags & PDF_FONT_TO_UNICODE;
    if (to_unicode_stream > 0 && load_font_tounicode(to_unicode_stream, true) >= 0) {
      // A ligature keeps the encoding's character (NFKC gives its letters),
      // without an encoding its first letter.
      const bool had_table = code_table_loaded != 0;
      // Without an encoding the table starts as the identity, so codes that the map leaves out
      // stand for themselves.
      if (!had_table)
        for (int c = 0; c < 256; c++) code_table[c] = uint16_t(c);
      for (int c = 0; c < 256; c++)
        if (to_unicode_mapped[c] == 1 || (to_unicode_mapped[c] == 2 && !had_table)) code_table[c] = to_unicode[c];
      code_table_loaded = 1;
    }
    // The flag goes back to what it was before the map was read, since a simple font's map has
    // been merged into code_table.
    state_flags = (state_flags & ~PDF_FONT_TO_UNICODE) | had_map;
  }
  // Step 11.
  if (first > 0) first_char = store->obj(first)->value.integer;
  // The range from the dictionary is set after the standard widths, which claim 0 to 0xFFFF, and
  // before load_font_widths, which counts its codes from first_char.
  if (last > 0) last_char = store->obj(last)->value.integer;
  // Step 12.
  return load_font_widths(widths_source);
}

// Reads the plain Widths list of a simple font or the grouped W array of a composite one into
// widths, in thousandths. Without an array, widths and average_width stay as they are.
int pdf_to_pdf_image::load_font_widths(int array) {
  if (array <= 0) return 0;
  double sum = 0;
  int64_t count = 0;
  auto width_of = [&](int element, int32_t* out) {
    int value = -1;
    double v = 0;
    if (store->get_array_value(array, element, &value) < 0 || value <= 0 ||
        store->get_number_obj_value_auto(value, &v) < 0)
      return false;
    *out = truncated(v);
    return true;
  };
  const int elements = store->obj(array)->child_count;
  if (font_kind != PDF_FONT_TYPE0) {
    for (int k = 0; k < elements; k++) {
      // Element k belongs to code first_char + k: with a FirstChar of 32, element 33 is the width
      // of code 65. The sum is made in 64 bits so that a huge FirstChar cannot overflow.
      // Unreadable elements are skipped without shifting the later ones.
      const int64_t code = int64_t(first_char) + k;
      if (code > last_char) break;
      int32_t w = 0;
      if (!width_of(k, &w)) continue;
      if (code < 0 || code >= PDF_FONT_CODES) continue;
      widths[code] = w;
      sum += w;
      count++;
    }
  } else {
    first_char = 0;
    last_char = 0xFFFF;
    // default_width is in text units and widths in thousandths, hence the factor: 0.5 fills the
    // table with 500. The W entries then overwrite the codes they name.
    std::fill(std::begin(widths), std::end(widths), truncated(default_width * 1000));
    int n = 0;
    // W mixes two forms, a first code with an array of widths, or first code, last code and one
    // width. [1 [500 600] 10 20 250] sets code 1 to 500, code 2 to 600 and codes 10 to 20 to 250.
    // An entry that fits neither form ends the reading, and the widths read so far stay.
    while (n < elements) {
      int start_entry = -1;
      if (store->get_array_value(array, n, &start_entry) < 0 || start_entry <= 0 ||
          store->obj(start_entry)->kind != PDF_INTEGER)
        break;
      const int64_t c = store->obj(start_entry)->value.integer;
      int second = -1;
      if (store->get_array_value(array, n + 1, &second) < 0 || second <= 0) break;
      if (store->obj(second)->kind == PDF_ARRAY) {
        const int group = store->obj(second)->child_count;
        for (int k = 0; k < group; k++) {
          int value = -1;
          double v = 0;
          if (store->get_array_value(second, k, &value) < 0 || value <= 0 ||
              store->get_number_obj_value_auto(value, &v) < 0)
            continue;
          const int64_t code = c + k;
          if (code < 0 || code >= PDF_FONT_CODES) continue;
          widths[code] = truncated(v);
          sum += widths[code];
          count++;
        }
        n += 2;
        continue;
      }
      double last_code = 0, w = 0;
      int third = -1;
      if (store->get_number_obj_value_auto(second, &last_code) < 0 || store->get_array_value(array, n + 2, &third) < 0 ||
          third <= 0 || store->get_number_obj_value_auto(third, &w) < 0)
        break;
      const int64_t from = std::max<int64_t>(c, 0);
      // The last code is held to a small range while it is still a double, because converting an
      // oversized one would be undefined. A negative last code gives an empty loop.
      const int64_t to = std::min<int64_t>(int64_t(std::clamp(last_code, -1.0, 1e9)), PDF_FONT_CODES - 1);
      const int32_t width = truncated(w);
      for (int64_t code = from; code <= to; code++) {
        widths[code] = width;
        sum += width;
        count++;
      }
      n += 3;
    }
  }
  // Two widths of 500 and 600 give an average of 0.55. The lower limit on the next line keeps the
  // average above zero even if no width could be read.
  if (!(state_flags & PDF_FONT_AVG_WIDTH)) average_width = count > 0 ? sum / double(count) / 1000 : 0;
  if (average_width < 0.0004) average_width = 0.0004;
  return 0;
}

// An index outside the table's range falls back to the first font. The font's rows end with the
// value 0xFFFF.
int pdf_to_pdf_image::load_font_widths_base14(int index) {
  if (index < 1 || index > 13) index = 0;
  first_char = 0;
  last_char = 0xFFFF;
  const int32_t fill = truncated(default_width * 1000);
  std::fill(std::begin(widths), std::end(widths), fill);
  double sum = 0;
  int count = 0;
  for (const pdf_base14_row_s* row = pdf_base14_fonts[index].rows; row->value != 0xFFFF; row++) {
    widths[row->value] = row->width;
    if (row->value <= 0xFF) {
      sum += row->width;
      count++;
      continue;
    }
    char byte = 0;
    // A character above 0xFF is stored under its own value and, if it has an ANSI byte, under that
    // byte too. Characters without one are left out of the average.
    if (unicode::unicode_char_to_ansi(char16_t(row->value), &byte) < 0) continue;
    const uint8_t code = uint8_t(byte);
    // The byte is filled only while it still holds the fill width, so a row that names the code
    // directly keeps its own width.
    if (widths[code] == fill) widths[code] = row->width;
    sum += row->width;
    count++;
  }
  if (!(state_flags & PDF_FONT_AVG_WIDTH)) average_width = count > 0 ? sum / count / 1000 : 0;
  if (average_width < 0.0004) average_width = 0.0004;
  return 0;
}

// Turns a PostScript font name into a face name for font selection, and takes weight and italic
// from the words it removes. These go into font_weight, font_flags and state_flags, so callers
// must expect those to change. The face buffer must hold 256 characters.
int pdf_to_pdf_image::correct_font_name(const char* name, char* face) {
  // Step 1.
  std::string text;
  char previous = 0;
  for (const char* p = name; *p; p++) {
    const char c = *p;
    // What precedes a plus sign is a subset tag: "ABCDEF+Arial" starts over as "Arial".
    if (c == '+') {
      text.clear();
      previous = c;
      continue;
    }
    // A capital after anything but a capital starts a word, so "TimesNewRomanPSMT" becomes "Times
    // New Roman PSMT", with the run of capitals in one piece.
    if (is_upper(c) && !text.empty() && !is_upper(previous)) text += ' ';
    text += c == '-' ? ' ' : c;
    previous = c;
  }
  // The added space lets the suffix patterns below, which end in a space, match at the end of the
  // name.
  text += ' ';
  // Step 2.
  for (const char* word : {" PS ", " MT ", " LT ", " EF ", " FF "}) replace_all(&text, word, "    ");
  for (const char* word : {" PSMT ", " PSLT ", " PSEF ", " PSFF "}) replace_all(&text, word, "      ");
  std::string collapsed;
  for (char c : text) {
    if (is_white(c)) {
      if (collapsed.empty() || collapsed.back() != ' ') collapsed += ' ';
    } else {
      collapsed += c;
    }
  }
  text = collapsed;
  // Steps 3 to 5.
  auto weight_word = [&](const char* word, int weight) {
    // The removal stands first in the condition so that the word goes even when the weight is
    // already known. A weight from the descriptor, or from an earlier word, is kept.
    if (remove_all(&text, word) && !(state_flags & PDF_FONT_WEIGHT_VALID)) {
      font_weight = weight;
      state_flags |= PDF_FONT_WEIGHT_VALID;
    }
  };
  static const struct {
    const char* word;
    int weight;
  } weights[] = {{" Regular", 400}, {" Medium", 500}, {" Semilight", 200}, {" Light", 300}, {" Semibold", 600},
                 {" Demibold", 600}, {" Demi", 600},   {" Bold", 700},      {" Heavy", 900}};
  // The order of the list matters: " Demibold" must be tried before " Demi", or "bold" would be
  // left behind. A split " Demi Bold" gets 600 from its first word, and " Bold" is then merely
  // removed.
  for (const auto& w : weights) weight_word(w.word, w.weight);
  // In a PDF descriptor's Flags, 0x40 is the italic bit, so the name and the descriptor record
  // italics in the same place.
  if (remove_all(&text, " Italic")) {
    state_flags |= PDF_FONT_FLAGS_VALID;
    font_flags |= 0x40;
  }
  // This word waits until " Semilight" and " Semibold" have been taken out whole.
  weight_word(" Semi", 600);
  // Step 6.
  while (!text.empty() && is_white(text.back())) text.pop_back();
  // "Arial,Bold" has become "Arial," by now, and the comma left by the style is dropped.
  if (!text.empty() && text.back() == ',') text.pop_back();
  // Step 7.
  for (const char* word : {" PS", " MT", " LT", " EF", " FF", " PSMT", " PSLT", " PSEF", " PSFF"})
    remove_all(&text, word);
  const size_t length = std::min<size_t>(text.size(), 255);
  std::memcpy(face, text.data(), length);
  face[length] = 0;
  return 0;
}

// Drops the subset tag and leaves the rest as it is spelled: "ABCDEF+Foo-Bold" gives "Foo-Bold".
// The output buffer must hold 256 characters.
int pdf_to_pdf_image::correct_embedded_font_name(const char* name, char* out) {
  const char* plus = std::strchr(name, '+');
  const char* from = plus ? plus + 1 : name;
  const size_t length = std::min<size_t>(std::strlen(from), 255);
  std::memcpy(out, from, length);
  out[length] = 0;
  return 0;
}

// Hands the font program of one table record to pdf_font_add_resource. A font that is not
// embedded, or whose stream cannot be read, returns 0.
int pdf_to_pdf_image::load_embedded_font(int record, HWND window) {
  if (!fonts_table) return 0;
  if (record < 0 || record >= font_record_count()) return ERROR_PARAMETER;
  pdfrc_font_s* entry = font_record(record);
  // The name stays empty unless a CFF program is converted below, so a record does not keep one
  // from an earlier call.
  entry->embedded_name[0] = 0;
  if (entry->font_file <= 0) return 0;
  mem_object data;
  data.acd.flags |= MEM_SILENT;
  if (store->get_stream_obj_data(entry->font_file, &data) < 0) {
    if (data.is_allocated()) data.release();
    return 0;
  }
  mem_object wrapped;
  const mem_acd_s* chosen = &data.acd;
  const uint32_t kinds = entry->state_flags & (PDF_FONT_FILE_CFF | PDF_FONT_FILE_TYPE1 | PDF_FONT_FILE_TRUETYPE);
  if (kinds == PDF_FONT_FILE_CFF) {
    std::unique_ptr<cff_to_otf> converter(cff_to_otf::create());
    if (!converter) {
      data.release();
      return ERROR_MEMORY;
    }
    // If the conversion fails, the bytes of the stream are installed as they are and embedded_name
    // stays empty.
    if (converter->convert(&data.acd, &wrapped) >= 0) {
      const size_t length = strnlen(converter->font_name, sizeof(converter->font_name) - 1);
      std::memcpy(entry->embedded_name, converter->font_name, length);
      entry->embedded_name[length] = 0;
      chosen = &wrapped.acd;
    }
  }
  pdf_font_add_resource(chosen, window);
  if (wrapped.is_allocated()) wrapped.release();
  data.release();
  return 0;
}
