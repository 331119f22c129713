// Prints what the PDF reader makes of a file, in the forms qpdf prints:
//   pdf_peer load FILE         the load's result and, on failure, its messages
//   pdf_peer xref FILE         the current cross-reference entries (qpdf --show-xref)
//   pdf_peer streams FILE      every stream's object number, result and decoded size and MD5
//   pdf_peer stream FILE N [G] the decoded bytes of object N (qpdf --filtered-stream-data)
//   pdf_peer decode FILE       decodes every stream and prints their count and bytes
//   pdf_peer filter NAME FILE [PARMS]  one filter step over a file's bytes, to stdout
//   pdf_peer pages FILE        the interpreter's page list: each page's MediaBox and CropBox in points
//   pdf_peer paint FILE        each page's fills, strokes and clips, with the device box of each path
//   pdf_peer records FILE      every page interpreted into page records: their count and entries
//   pdf_peer fonts FILE        the fonts table over every page: name, kind in pdffonts' words, embedded
//   pdf_peer installed FILE    each embedded CFF program wrapped as the reader installs it: the font's
//                              name, its kind and the name the wrapped font carries
//   pdf_peer text FILE         each page's text in words and lines, in UTF-8, pages ended by a form feed
//   pdf_peer images FILE       each page's image entries: page, width, height and entry kind
// Exit code 0 when the file loads, 1 when it does not, 2 for a usage error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/conversion/cff_to_otf_converter.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"
#include "FrameWork/Translate/pdf/pdf_page_text.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: pdf_peer load|xref|streams|stream|decode|pages|paint|records|fonts|installed|text|images FILE [N [G]]\n"
                       "       pdf_peer pages|paint|records|text|images FILE --whole (every object parsed first)\n"
                       "       pdf_peer filter NAME FILE [DECODEPARMS]\n");
  return 2;
}

void print_messages(class log& messages) {
  for (int n = 0; n < messages.get_message_count(0); n++) {
    log_entry_s entry{};
    messages.get_message_entry(n, &entry);
    char text[4096];
    messages.get_message(n, text, sizeof(text));
    std::printf("  %d %s\n", entry.message, text);
  }
}

void print_xref(pdf_to_objects& store) {
  std::map<std::pair<uint32_t, uint32_t>, const pdf_iobj_s*> current;
  for (int n = 0; n < store.xref_count(); n++) {
    const pdf_iobj_s* e = store.iobj(n);
    if (e->superseded || e->free) continue;
    current.emplace(std::make_pair(uint32_t(e->number), uint32_t(e->generation)), e);
  }
  for (const auto& [key, e] : current) {
    if (e->stream_number != 0)
      std::printf("%u/%u: compressed; stream = %d, index = %d\n", key.first, key.second, e->stream_number,
                  e->stream_index);
    else
      std::printf("%u/%u: uncompressed; offset = %d\n", key.first, key.second, e->offset);
  }
}

// One filter step over the bytes of a file, its parameters parsed from
// the text given.
int run_filter(int argc, char** argv) {
  if (argc < 4) return usage();
  mem_object bytes;
  if (bytes.read_data_from_file(argv[3]) < 0) {
    std::fprintf(stderr, "cannot read %s\n", argv[3]);
    return 1;
  }
  const std::string parameters = argc >= 5 ? argv[4] : "";
  iStream text;
  text.set_silent();
  if (!parameters.empty()) text.give_pointer(parameters.data(), int(parameters.size()));
  pdf_to_objects store;
  store.input = &text;
  store.file_size = int(parameters.size());
  store.test_realloc_obj(1);
  store.start_next_object();
  if (!parameters.empty()) store.load_object();
  mem_object out;
  const int result = store.process_filtered_data(argv[2], store.object_count() > 1 ? 1 : -1,
                                                 static_cast<const char*>(bytes.acd.pointer), bytes.acd.used, &out, -1);
  if (result < 0) {
    std::fprintf(stderr, "0x%08X\n", unsigned(result));
    return 1;
  }
  std::fwrite(out.acd.pointer, 1, size_t(out.acd.used), stdout);
  return 0;
}

}  // namespace

namespace {

// A converter that prints each page's paths as it is interpreted.
class paint_printer : public pdf_page_recorder {
 public:
  int pdf_page_image_to_image(int page) override {
    if (text) return print_text();
    if (images) return print_images(page);
    const int clips = clip_counter - clips_before;
    clips_before = clip_counter;
    entries += page_image.entry_count();
    pages_done++;
    if (!print) return 0;
    int fills = 0, strokes = 0;
    std::string lines;
    for (int n = 0; n < page_image.entry_count(); n++) {
      const pdf_pi_entry_s* e = page_image.entry(n);
      if (e->kind < PDF_PI_STROKE || e->kind > PDF_PI_FILL_STROKE_EO) continue;
      double left = 0, bottom = 0, right = 0, top = 0;
      for (int p = 0; p < e->data_length; p++) {
        const pdf_line_s* point = page_image.point(e->data_offset + p);
        if (p == 0 || point->x < left) left = point->x;
        if (p == 0 || point->x > right) right = point->x;
        if (p == 0 || point->y < bottom) bottom = point->y;
        if (p == 0 || point->y > top) top = point->y;
      }
      char box[160];
      std::snprintf(box, sizeof(box), " %.4f %.4f %.4f %.4f\n", left, bottom, right, top);
      const bool fill = e->kind != PDF_PI_STROKE;
      const bool stroke = e->kind == PDF_PI_STROKE || e->kind == PDF_PI_FILL_STROKE || e->kind == PDF_PI_FILL_STROKE_EO;
      if (fill) {
        fills++;
        lines += std::string("fill") + box;
      }
      if (stroke) {
        strokes++;
        lines += std::string("stroke") + box;
      }
    }
    std::printf("page %d fills %d strokes %d clips %d\n%s", page + 1, fills, strokes, clips, lines.c_str());
    return 0;
  }
  // The page's text as UTF-8, in words and lines as the page text gives
  // it; a form feed ends the page.
  int print_text() {
    std::u16string text;
    pdf_page_text(page_image, text);
    std::string out;
    for (size_t k = 0; k < text.size(); k++) {
      uint32_t c = text[k];
      if (c >= 0xD800 && c < 0xDC00 && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[k + 1] - 0xDC00);
        k++;
      } else if (c >= 0xD800 && c < 0xE000) {
        c = 0xFFFD;
      }
      if (c < 0x80) {
        out += char(c == '\f' ? ' ' : c);
      } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
      } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
      }
    }
    std::printf("%s\f", out.c_str());
    return 0;
  }
  int print_images(int page) {
    for (int n = 0; n < page_image.entry_count(); n++) {
      const pdf_pi_entry_s* e = page_image.entry(n);
      if (e->kind < PDF_PI_IMAGE || e->kind > PDF_PI_MASK) continue;
      std::printf("image %d %d %d %d\n", page + 1, int(e->value_6), int(e->value_7), e->kind);
    }
    return 0;
  }
  int clips_before = 0;
  int64_t entries = 0;
  int pages_done = 0;
  bool print = true;
  bool text = false;
  bool images = false;
};

// pdffonts' word for a font's kind and program.
const char* font_type(const pdfrc_font_s& f) {
  const bool cff = f.state_flags & PDF_FONT_FILE_CFF;
  switch (f.kind) {
    case PDF_FONT_TYPE1:
    case PDF_FONT_MMTYPE1: return cff ? "Type 1C" : "Type 1";
    case PDF_FONT_TYPE3: return "Type 3";
    case PDF_FONT_TRUETYPE: return "TrueType";
    case PDF_FONT_TYPE0:
      if (f.descendant_kind == PDF_FONT_CIDTYPE2) return "CID TrueType";
      return cff ? "CID Type 0C" : "CID Type 0";
    default: return "unknown";
  }
}

// The file opened and interpreted, and the fonts table filled over every
// page; 1 once the reason is printed when it cannot be.
int load_fonts(const char* file, iStream& input, paint_printer& printer, mem_object& table) {
  input.set_silent();
  if (input.give_file(file, 1) < 0) {
    std::printf("cannot open %s\n", file);
    return 1;
  }
  printer.input = &input;
  printer.run_mode = 1;
  if (const int result = printer.stream_to_image(file); result < 0) {
    std::printf("refused 0x%08X\n", unsigned(result));
    return 1;
  }
  printer.fonts_table = &table;
  for (int n = 0; n < printer.page_count(); n++) printer.load_fonts_on_page(n);
  return 0;
}

int run_fonts(const char* file) {
  iStream input;
  paint_printer printer;
  mem_object table;
  if (load_fonts(file, input, printer, table) != 0) return 1;
  for (int n = 0; n < printer.font_record_count(); n++) {
    const pdfrc_font_s& f = *printer.font_record(n);
    // As pdffonts prints them: a font without a name is "[none]", and a
    // Type 3 font's glyphs are in the file.
    const bool embedded = f.font_file > 0 || f.kind == PDF_FONT_TYPE3;
    std::printf("font %s|%s|%s\n", f.font_name[0] ? f.font_name : "[none]", font_type(f), embedded ? "yes" : "no");
  }
  printer.fonts_table = nullptr;
  if (table.is_allocated()) table.release();
  return 0;
}

// The embedded CFF programs through the reader's installation: each wrapped
// by the full converter, as the translation library's start-up has it, and
// handed to a stand-in of the window layer's font store.
int run_installed(const char* file) {
  cff_to_otf::create = make_cff_to_otf_converter;
  pdf_font_add_resource = [](const mem_acd_s* font, HWND) {
    return font->used >= 4 && std::memcmp(font->pointer, "OTTO", 4) == 0 ? 1 : 0;
  };
  iStream input;
  paint_printer printer;
  mem_object table;
  if (load_fonts(file, input, printer, table) != 0) return 1;
  for (int n = 0; n < printer.font_record_count(); n++) {
    const pdfrc_font_s& f = *printer.font_record(n);
    if (f.font_file <= 0 || !(f.state_flags & PDF_FONT_FILE_CFF)) continue;
    printer.load_embedded_font(n, nullptr);
    std::printf("installed %s|%s|%s\n", f.font_name[0] ? f.font_name : "[none]", font_type(f),
                printer.font_record(n)->embedded_name);
  }
  printer.fonts_table = nullptr;
  if (table.is_allocated()) table.release();
  return 0;
}

int run_interpreter(const std::string& mode, const char* file, bool whole_load) {
  iStream input;
  input.set_silent();
  if (input.give_file(file, 1) < 0) {
    std::printf("cannot open %s\n", file);
    return 1;
  }
  paint_printer printer;
  printer.input = &input;
  printer.print = mode == "paint";
  printer.text = mode == "text";
  printer.images = mode == "images";
  printer.run_mode = mode == "pages" ? 1 : 0;
  // The interpreter parses the page tree and each page's objects as it
  // reads them; --whole parses every object first, for comparison.
  if (whole_load) printer.store->load_on_demand = false;
  const int result = printer.stream_to_image(file);
  if (result < 0) {
    std::printf("refused 0x%08X\n", unsigned(result));
    return 1;
  }
  if (mode == "pages") {
    for (int n = 0; n < printer.page_count(); n++) {
      const int32_t* w = printer.pages[n].page_data;
      const int scale = w[0] > 0 ? w[0] : 20;
      if (printer.pages[n].contents == -1 || printer.pages[n].resources == -1) {
        std::printf("page %d unsized\n", n + 1);
        continue;
      }
      std::printf("page %d media %d %d %d %d crop %d %d %d %d\n", n + 1, w[1] / scale, w[2] / scale, w[3] / scale,
                  w[4] / scale, w[5] / scale, w[6] / scale, w[7] / scale, w[8] / scale);
    }
  }
  if (mode == "records") {
    std::printf("%d pages, %lld entries\n", printer.pages_done, (long long)printer.entries);
    // Objects parsed while a page's readers held entries: none is expected.
    if (printer.late_parses) std::printf("%d late parses\n", printer.late_parses);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string mode = argv[1];
  pdf_strings::register_table();
  if (mode == "filter") return run_filter(argc, argv);
  if (mode == "pages" || mode == "paint" || mode == "records" || mode == "text" || mode == "images")
    return run_interpreter(mode, argv[2], argc >= 4 && std::strcmp(argv[3], "--whole") == 0);
  if (mode == "fonts") return run_fonts(argv[2]);
  if (mode == "installed") return run_installed(argv[2]);
  iStream input;
  input.set_silent();
  if (input.give_file(argv[2], 1) < 0) {
    std::printf("cannot open %s\n", argv[2]);
    return 1;
  }
  class log messages;
  pdf_to_objects store;
  store.input = &input;
  store.message_log = &messages;
  const int result = store.load();
  if (mode == "load") {
    std::printf("%s 0x%08X flags 0x%X objects %d\n", result < 0 ? "refused" : "loaded", unsigned(result), store.flags,
                store.object_count());
    if (result < 0) print_messages(messages);
    return result < 0 ? 1 : 0;
  }
  if (result < 0) {
    std::printf("refused 0x%08X\n", unsigned(result));
    print_messages(messages);
    return 1;
  }
  if (mode == "xref") {
    print_xref(store);
    return 0;
  }
  if (mode == "streams") {
    for (int n = 0; n < store.object_count(); n++) {
      if (store.obj(n)->kind != PDF_STREAM || store.obj(n)->number == 0) continue;
      mem_object out;
      const int decoded = store.get_stream_obj_data(n, &out);
      unsigned char digest[16] = {};
      std::string hex;
      if (decoded >= 0) {
        md5_context_s context;
        md5::init_code(&context);
        md5::update_code(&context, out.acd.pointer, size_t(out.acd.used));
        md5::finish_code(&context, digest);
        char part[3];
        for (unsigned char b : digest) {
          std::snprintf(part, sizeof(part), "%02x", b);
          hex += part;
        }
      }
      std::printf("%d %d 0x%08X %d %s\n", store.obj(n)->number, store.obj(n)->generation, unsigned(decoded),
                  decoded >= 0 ? out.acd.used : 0, hex.c_str());
    }
    return 0;
  }
  if (mode == "decode") {
    int64_t streams = 0, bytes = 0, failed = 0;
    for (int n = 0; n < store.object_count(); n++) {
      if (store.obj(n)->kind != PDF_STREAM) continue;
      mem_object out;
      if (store.get_stream_obj_data(n, &out) < 0) {
        failed++;
        continue;
      }
      streams++;
      bytes += out.acd.used;
    }
    std::printf("%lld streams, %lld bytes, %lld refused\n", (long long)streams, (long long)bytes, (long long)failed);
    return 0;
  }
  if (mode == "stream" && argc >= 4) {
    const int number = std::atoi(argv[3]);
    const int generation = argc >= 5 ? std::atoi(argv[4]) : 0;
    int index = 0;
    store.find_reference(number, generation, &index);
    mem_object out;
    const int decoded = store.get_stream_obj_data(index, &out);
    if (decoded < 0) {
      std::fprintf(stderr, "0x%08X\n", unsigned(decoded));
      return 1;
    }
    std::fwrite(out.acd.pointer, 1, size_t(out.acd.used), stdout);
    return 0;
  }
  return usage();
}
