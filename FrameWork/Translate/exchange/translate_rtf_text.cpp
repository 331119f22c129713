// The front end's RTF-to-HTML, text-to-HTML and PDF-to-HTML conversions,
// the print images of PDF and RTF and print-image text to HTML: the file
// names asked for when missing, the streams, the converters and their
// options.
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/conversion/html_out.h"
#include "FrameWork/Translate/conversion/pdf_print_image.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/conversion/print_image_html.h"
#include "FrameWork/Translate/conversion/rtf_print_image.h"
#include "FrameWork/Translate/conversion/rtf_in.h"
#include "FrameWork/Translate/conversion/text_to_html.h"
#include "FrameWork/Translate/conversion/txc.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"

namespace {

constexpr int XL_RT_NAME_SIZE = 4096;

// The names given, or asked for under the title when one is missing.
int rt_settle_names(translate* front, const char* title, const char* source, const char* destination,
                    std::string* from, std::string* to) {
  char source_name[XL_RT_NAME_SIZE] = "";
  char destination_name[XL_RT_NAME_SIZE] = "";
  if (source) std::snprintf(source_name, sizeof source_name, "%s", source);
  if (destination) std::snprintf(destination_name, sizeof destination_name, "%s", destination);
  if (!source_name[0] || !destination_name[0]) {
    const int asked = front->get_files(title, source_name, destination_name);
    if (asked < 0) return asked;
    if (!source_name[0] || !destination_name[0]) return ERROR_PARAMETER;
  }
  *from = source_name;
  *to = destination_name;
  return 0;
}

// One conversion of a file to a file: the names settled, both streams
// opened (a destination's failure marked as such), the title shown,
// `convert` run over them, the output flushed and closed, and "Conversion
// Complete" shown.
template <typename Convert>
int rt_convert_file(translate* front, const char* title, const char* source, const char* destination,
                    progress* window, Convert convert) {
  std::string from, to;
  int result = rt_settle_names(front, title, source, destination, &from, &to);
  if (result < 0) return result;
  iStream input;
  input.set_silent();
  if ((result = input.give_file(from.c_str(), 1)) < 0) return result;
  oStream output;
  output.set_silent();
  if ((result = output.give_file(to.c_str(), 1)) < 0) return result | ERROR_DT_DESTINATION;
  if (window) window->set_message("%s", title);
  result = convert(input, output, from, to);
  const int flushed = output.flush();
  output.close();
  if (result < 0) return result;
  if (flushed < 0) return flushed | ERROR_DT_DESTINATION;
  if (window) window->set_message("%s", "Conversion Complete");
  return 0;
}

}  // namespace

int translate::rtf_to_html(const char* source, const char* destination, progress* window) {
  return rt_convert_file(this, "RTF to HTML", source, destination, window,
                         [&](iStream& input, oStream& output, const std::string&, const std::string& to) {
                           txc container;
                           rtf_in reader;
                           reader.input_stream = &input;
                           reader.container = &container;
                           reader.progress_window = window;
                           int result = reader.stream_to_txc();
                           if (result < 0) return result;
                           container.dump();
                           dtd vocabulary;
                           if ((result = vocabulary.default_html(0, nullptr)) < 0) return result;
                           html_out writer;
                           writer.container = &container;
                           writer.output = &output;
                           writer.output_file = to;
                           writer.html_dtd = &vocabulary;
                           writer.line_width = 100;
                           writer.image_counter = 1;
                           writer.progress_window = window;
                           return writer.txc_to_stream();
                         });
}

int translate::text_to_html(const char* source, const char* destination, progress* window,
                            const tth_options_s* options) {
  return rt_convert_file(this, "Text to HTML", source, destination, window,
                         [&](iStream& input, oStream& output, const std::string& from, const std::string&) {
                           ::text_to_html converter;
                           converter.input_stream = &input;
                           converter.output_stream = &output;
                           converter.progress_window = window;
                           uint32_t converter_flags = flags;
                           if (options) {
                             converter.options = *options;
                             converter_flags = options->flags;
                           } else {
                             translate_options::get_tth_options(&converter.options);
                           }
                           const std::string title = std::string("Text to HTML for \"") + from + "\"";
                           return converter.stream_to_html(title.c_str(), converter_flags);
                         });
}

int translate::pdf_to_html(const char* source, const char* destination, progress* window,
                           const pth_options_s* options) {
  return rt_convert_file(this, "PDF to HTML", source, destination, window,
                         [&](iStream& input, oStream& output, const std::string& from, const std::string& to) {
                           ::pdf_to_html converter;
                           converter.set_default_options();
                           if (options)
                             converter.options = *options;
                           else
                             translate_options::get_pth_options(&converter.options);
                           converter.dtd = 48;
                           converter.input = &input;
                           converter.output_stream = &output;
                           converter.output_file_name = to;
                           return converter.stream_to_image(from.c_str());
                         });
}

namespace {

// The output form of a print image: records, UTF-16, ASCII or ANSI.
int rt_print_image_flags(bool records, uint32_t mode) {
  int out = records ? int(OS_QVX_HEADER) : 0;
  if (mode == 2) out |= int(OS_UNICODE);
  if (mode == 0) out |= int(OS_ASCII);
  return out;
}

}  // namespace

int translate::pdf_to_print_image(const char* source, const char* destination, uint32_t conversion_flags,
                                  progress* window, const ppi_options_s* options) {
  return rt_convert_file(this, "PDF to Print Image", source, destination, window,
                         [&](iStream& input, oStream& output, const std::string&, const std::string&) {
                           output.set_flags(rt_print_image_flags((conversion_flags & XLF_PDF_STREAM_HEADER) != 0,
                                                                 conversion_flags & 3));
                           ::pdf_to_print_image converter;
                           if (options)
                             converter.options = *options;
                           else
                             translate_options::get_ppi_options(&converter.options);
                           converter.input = &input;
                           converter.output_stream = &output;
                           converter.progress_window = window;
                           return converter.stream_to_image("PDF to Print Image");
                         });
}

namespace {

// Both forms of print image to HTML: the converter wraps at the code
// view's preferred width where one is set.
int rt_print_image_to_html(translate* front, const char* source, const char* destination, progress* window,
                           bool inline_form) {
  return rt_convert_file(front, "Print Image to HTML", source, destination, window,
                         [&](iStream& input, oStream& output, const std::string&, const std::string&) {
                           ::print_image_to_html converter;
                           converter.input = &input;
                           converter.output = &output;
                           converter.progress_window = window;
                           if (const int width = sgml_code::get_preferred_code_width(); width > 0)
                             converter.wrap_width = width;
                           return inline_form ? converter.stream_to_html_inline() : converter.stream_to_html_block();
                         });
}

}  // namespace

int translate::print_image_to_html_inline(const char* source, const char* destination, uint32_t, progress* window) {
  return rt_print_image_to_html(this, source, destination, window, true);
}

int translate::print_image_to_html_block(const char* source, const char* destination, uint32_t, progress* window) {
  return rt_print_image_to_html(this, source, destination, window, false);
}

int translate::rtf_to_print_image(const char* source, const char* destination, uint32_t conversion_flags,
                                  progress* window, const rpi_options_s* options) {
  const uint32_t mode = conversion_flags & XLF_MODE_MASK;
  const char* title = mode == 0   ? "RTF to Print Image ASCII"
                      : mode == 1 ? "RTF to Print Image ANSI"
                      : mode == 2 ? "RTF to Print Image UNICODE"
                                  : "RTF to Print Image";
  return rt_convert_file(this, "RTF to Print Image", source, destination, window,
                         [&](iStream& input, oStream& output, const std::string&, const std::string&) {
                           output.set_flags(rt_print_image_flags((conversion_flags & XLF_NEW_WINDOW) != 0, mode));
                           ::rtf_to_print_image converter;
                           if (options)
                             converter.options = *options;
                           else
                             translate_options::get_rpi_options(&converter.options);
                           converter.input = &input;
                           converter.output = &output;
                           converter.progress_window = window;
                           return converter.stream_to_print_image(title);
                         });
}
