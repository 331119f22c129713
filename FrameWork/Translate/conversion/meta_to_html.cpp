// The metafile-to-HTML conversion: the list of metafiles (one, or a
// numbered series), a picture and a text paragraph for each, page breaks
// between them, and the document frame around them.
#include "FrameWork/Translate/conversion/meta_to_html.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/SGML/html/html_page_break.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/strings/xstring_parameter.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"

namespace {

// A message of the table: its kind between the first bars, the text after
// the second pair and the hint after the next bar.
int mth_show(int id, bool question, ...) {
  const char* message = meta_to_html_strings::text(id);
  if (!message) return 0;
  char kind[8] = {};
  const char* body = message;
  // For "|Q||The folder contains ..." the kind becomes "Q" and the body starts at "The folder",
  // since one further bar directly after the second is skipped. A text without a leading bar is
  // all body and has no kind.
  if (message[0] == '|') {
    const char* end = std::strchr(message + 1, '|');
    // Seven characters at most, so the zeroed array keeps its terminator. A longer kind is not
    // taken, and the body then still starts at the first bar.
    if (end && end - message - 1 < static_cast<int>(sizeof kind)) {
      std::memcpy(kind, message + 1, static_cast<size_t>(end - message - 1));
      body = end + 1;
      if (*body == '|') ++body;
    }
  }
  // The hint is split off before formatting and passed on unformatted, so arguments and percent
  // signs count only in the part before the bar.
  std::string format(body), hint;
  const size_t bar = format.find('|');
  if (bar != std::string::npos) {
    hint = format.substr(bar + 1);
    format.resize(bar);
  }
  char text[4096];
  va_list args;
  va_start(args, question);
  std::vsnprintf(text, sizeof text, format.c_str(), args);
  va_end(args);
  const char* type = kind[0] ? kind : nullptr;
  const char* hint_text = hint.empty() ? nullptr : hint.c_str();
  return question ? mb::query_yes_no(text, type, nullptr, hint_text) : mb::ok(text, type, nullptr, hint_text);
}

// The slash stays on the folder so that a name can be appended directly: "a/b.emf" gives "a/". A
// bare name gives an empty string.
std::string mth_folder_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string mth_leaf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool mth_equal_nocase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The files of the series `source` belongs to: its folder's files whose
// name is the source's without trailing digits, then anything, then its
// extension ("Slide3.emf" gives "Slide*.emf").
std::vector<std::string> mth_series(const std::string& source) {
  const std::string folder = mth_folder_of(source), leaf = mth_leaf(source);
  const size_t dot = leaf.find_last_of('.');
  // A name made of digits alone, such as "001.emf", ends with an empty stem, and then each .emf
  // file in the folder matches.
  std::string stem = dot == std::string::npos ? leaf : leaf.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : leaf.substr(dot);
  while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
  std::vector<std::string> names, list;
  // An unreadable folder gives an empty list, which stream_to_html turns into a conversion of the
  // source alone.
  if (!platform::fs_regular_file_names(folder.empty() ? "./" : folder.c_str(), &names)) return list;
  for (const std::string& name : names) {
    // Keeps stem and extension from overlapping in the name, and keeps the subtraction below from
    // wrapping. For "Slide3.emf" a name needs 5 + 4 = 9 characters, so "Slide.emf" belongs to the
    // series too.
    if (name.size() < stem.size() + extension.size()) continue;
    if (!mth_equal_nocase(name.substr(0, stem.size()), stem)) continue;
    if (!mth_equal_nocase(name.substr(name.size() - extension.size()), extension)) continue;
    list.push_back(folder + name);
  }
  return list;
}

bool mth_is_placeable(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot != std::string::npos && mth_equal_nocase(name.substr(dot), ".wmf");
}

}  // namespace

// record_enum_proc compares this size with sizeof(meta_to_html) before it uses the pointer that
// came back through the enumeration, so it has to be set before any metafile is played.
meta_to_html::meta_to_html() : self_size(sizeof(meta_to_html)) {}

meta_to_html::~meta_to_html() = default;

// The page is gathered in output and saved as the last step. An error on the way therefore leaves
// the destination unwritten, while pictures already exported stay on disk.
int meta_to_html::stream_to_html(const char* source, const char* destination) {
  // 1. A base path is needed for the pictures.
  if (base_path.empty()) {
    if (!(flags & MTH_SILENT)) mth_show(meta_to_html_strings::MSG_BASE_PATH, false);
    return ERROR_CONTEXT;
  }
  if (!source || !source[0] || !destination || !destination[0]) return ERROR_PARAMETER;
  // 2. The option string over the options.
  if (!option_string.empty()) {
    const char* o = option_string.c_str();
    // A field changes only when its lookup returns 0, otherwise the caller's value stands. The
    // values go into options itself, so they carry over to a later run of the same object. Image
    // type and font size have no key here.
    const struct {
      const char* key;
      int32_t* field;
    } numbers[] = {{"AddPageBreaks", &options.add_page_breaks},   {"IncludeHTMLHeader", &options.include_html_header},
                   {"CreateImages", &options.create_images},      {"ImageWidth", &options.image_width},
                   {"ImageQuality", &options.image_quality},      {"UsePowerPointJPEG", &options.use_powerpoint_jpeg},
                   {"CreateText", &options.create_text},          {"TextPosition", &options.text_position},
                   {"TextDisplayMode", &options.text_display_mode}};
    for (const auto& n : numbers) {
      int value = 0;
      if (xString::get_parameter_value(o, n.key, &value, ";") == 0) *n.field = value;
    }
    xString::get_parameter_value(o, "ImageSubPath", options.image_sub_path, sizeof options.image_sub_path, ";");
    xString::get_parameter_value(o, "ImageBaseFilename", options.image_base_filename,
                                 sizeof options.image_base_filename, ";");
    xString::get_parameter_value(o, "TextFontColor", options.text_font_color, sizeof options.text_font_color, ";");
    xString::get_parameter_value(o, "TextFontFamily", options.text_font_family, sizeof options.text_font_family,
                                 ";");
  }
  // 3. The list of metafiles.
  files.clear();
  // Flags of 0x02000000 give mode 2, the one that asks.
  const uint32_t series = (flags >> MTH_SERIES_SHIFT) & 3;
  if (series) {
    files = mth_series(source);
    // The question needs at least two files and a run that is not silent; a silent mode 2 converts
    // the whole series. An answer other than yes empties the list.
    if (series == 2 && files.size() >= 2 && !(flags & MTH_SILENT) &&
        mth_show(meta_to_html_strings::MSG_CONVERT_ALL, true, static_cast<int>(files.size())) != mb::IDYES)
      files.clear();
  }
  // Reached by single file mode, a failed or fruitless search and a declined question alike. From
  // here on the list holds at least one file, which the progress division relies on.
  if (files.empty()) files.push_back(source);
  std::sort(files.begin(), files.end());
  // 4. Neither pictures nor text: the fallback set.
  if (!options.create_images && !options.create_text) {
    // These values replace the caller's, but the image sub path is not among them, so pictures
    // still go to the chosen subfolder.
    options.add_page_breaks = 1;
    options.create_images = 1;
    options.image_type = 0x3006;
    std::snprintf(options.image_base_filename, sizeof options.image_base_filename, "%s", "image_001");
    options.image_width = 670;
    options.image_quality = 100;
    options.create_text = 1;
    options.text_position = 0;
    options.text_display_mode = 0;
    options.text_font_size = 0x40000064u;
    std::snprintf(options.text_font_color, sizeof options.text_font_color, "%s", "White");
    options.text_font_family[0] = 0;
  }
  output.clear();
  page_counter = 0;
  // 6. The document frame's start.
  const bool frame = options.include_html_header && !(flags & MTH_NO_FRAME);
  int result = 0;
  // Without the frame neither the opening nor the closing tags are written, which leaves a
  // fragment that can go into another page.
  if (frame && (result = write_document_start()) < 0) return result;
  // 7. The pictures' base name ends in a number.
  std::string base_name = options.image_base_filename;
  if (base_name.empty()) base_name = "image_001";
  // "slide" becomes "slide001", while "image_007" stays as it is and numbering starts from its own
  // digits.
  if (!std::isdigit(static_cast<unsigned char>(base_name.back()))) base_name += "001";
  std::string sub_path = options.image_sub_path;
  for (char& c : sub_path)
    if (c == '\\') c = '/';
  // "img\pics" becomes "img/pics/". write_image repeats this for the link, and the two must agree
  // or the page points at files that are not there.
  if (!sub_path.empty() && sub_path.back() != '/') sub_path += '/';
  // The folder comes from base_path, not from the destination, so the relative links fit a page
  // that lies beside base_path.
  const std::string picture_folder = mth_folder_of(base_path) + sub_path;
  if (options.create_images && !sub_path.empty()) platform::fs_make_directory(picture_folder.c_str());
  // The same test on 0x3005 picks the exporter in write_image; change both together.
  const char* extension = options.image_type == 0x3005 ? ".gif" : ".jpg";
  char base[4096], ext[64], format[64];
  // Splits the full name into the parts that the search for a free name needs for each picture. A
  // negative number is the error code.
  int number = file::sequential_create_image((picture_folder + base_name + extension).c_str(), base, ext, format, &number);
  if (number < 0) return number;
  // 8. Each metafile.
  for (size_t i = 0; i < files.size(); ++i) {
    if (progress_window) {
      progress_window->set_message("File: %s", files[i].c_str());
      // Counts the files already done: with four files the bar shows 0, 25, 50 and 75.
      progress_window->update(static_cast<int>(i * 100 / files.size()));
    }
    // Without pictures no name is taken: the picture folder need not exist.
    char picture[4096] = {};
    if (options.create_images) {
      const int got = file::sequential_get_next_name(base, ext, picture, &number, format);
      if (got < 0) return got;
      // Steps past the number just taken, so that the search for the next picture does not start
      // on it again.
      ++number;
    }
    // Three files get a break before the second, one before the third and the closing one after
    // the loop; a single file gets none. Text position 1 puts the paragraph above the picture and
    // 0 below it.
    if (i > 0 && options.add_page_breaks && (result = write_page_break()) < 0) return result;
    if (options.create_text && options.text_position == 1 && (result = write_text(files[i].c_str())) < 0)
      return result;
    if (options.create_images && (result = write_image(files[i].c_str(), picture)) < 0) return result;
    if (options.create_text && options.text_position == 0 && (result = write_text(files[i].c_str())) < 0)
      return result;
  }
  // 9. A closing break after a series.
  if (files.size() >= 2 && options.add_page_breaks && (result = write_page_break()) < 0) return result;
  // 10. The frame's end.
  if (frame) output += "\r\n\r\n</BODY>\r\n</HTML>\r\n";
  // 11. The destination.
  if (!platform::save_whole_file(destination, output.data(), output.size())) return ERROR_FILE | 0x200000 | 5;
  return 0;
}

int meta_to_html::write_document_start() {
  output += "<HTML>\r\n<HEAD>\r\n<TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n";
  return 0;
}

int meta_to_html::write_page_break() {
  // Counted before use, so the first break of a run has sequence 1. A failure below adds nothing
  // to output, though the count has moved.
  ++page_counter;
  html_page_break breaks;
  int result = breaks.set_up_local_sgml(0);
  if (result < 0) return result;
  hpb_entry_s entry{};
  entry.sequence = page_counter;
  char text[1024];
  result = breaks.create_break_string(&entry, text, sizeof text);
  if (result < 0) return result;
  output += '\r';
  output += text;
  output += '\r';
  return 0;
}

int meta_to_html::write_image(const char* metafile, const char* picture) {
  bool copied = false;
  if (options.use_powerpoint_jpeg) {
    // "Slide3.emf" looks for "Slide3.jpg" in the same folder. Its bytes are copied unchanged, so
    // image width and quality do not apply to it. When it is missing or cannot be saved, the
    // metafile is rendered instead.
    std::string jpeg = metafile;
    const size_t dot = jpeg.find_last_of('.');
    if (dot != std::string::npos) jpeg.resize(dot);
    jpeg += ".jpg";
    std::ifstream in(jpeg, std::ios::binary);
    if (in) {
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      copied = platform::save_whole_file(picture, bytes.data(), bytes.size());
    }
  }
  if (!copied) {
    image picture_image;
    int result = picture_image.load(metafile, 0);
    if (result < 0) return result;
    if (options.image_width > 1 && picture_image.width > 0 && picture_image.height > 0) {
      // Keeps the proportions: 670 wide from a 720 by 540 picture gives 361800 / 720 = 502. The
      // product is taken in 64 bits so it cannot overflow, and a very flat picture still gets a
      // height of 1. A width of 1 or less keeps the loaded size.
      const int64_t high = int64_t(options.image_width) * picture_image.height / picture_image.width;
      result = picture_image.resize(options.image_width, static_cast<int>(high > 0 ? high : 1), 0);
      if (result < 0) return result;
    }
    if (options.image_type == 0x3005)
      result = picture_image.export_gif(picture, 256, 0xFFFFFF);
    else
      result = picture_image.export_jpeg(picture, options.image_quality ? options.image_quality : 75, 96);
    if (result < 0) return result;
  }
  std::string sub_path = options.image_sub_path;
  for (char& c : sub_path)
    if (c == '\\') c = '/';
  if (!sub_path.empty() && sub_path.back() != '/') sub_path += '/';
  // The link holds only the sub path and the leaf name, so the page and its pictures can be moved
  // together.
  output += "<P STYLE=\"margin-top: 0; margin-bottom: 0\"><IMG SRC=\"" + sub_path + mth_leaf(picture) +
            "\" ALT=\"\"></P>\r\n";
  return 0;
}

int meta_to_html::write_text(const char* metafile) {
  // Fills text with characters already escaped by add_text_a and add_text_w. It goes into the
  // paragraph as it is; escaping it again would turn "&amp;" into "&amp;amp;".
  const int result = meta_to_text_segment(metafile);
  if (result < 0) return result;
  // Text past the buffer is cut, and the log says so once per metafile.
  if (text_cut && message_log)
    message_log->add_message(LOG_WARNING, "Metafile text beyond %u bytes was cut: %s",
                             static_cast<unsigned>(MTH_TEXT_LIMIT), metafile);
  std::string style;
  // The text stays in the page but is not displayed.
  if (options.text_display_mode == 1) style += "display: none; ";
  style += "margin-top: 0; margin-bottom: 0";
  const uint32_t size = options.text_font_size;
  if (size & 0x3FFFFFFFu) {
    char measure[64];
    // The packed measure: the unit in the top two bits (1 points), the
    // value in tenths below.
    std::snprintf(measure, sizeof measure, "; font-size: %u%%", size & 0x3FFFFFFFu);
    if ((size >> 30) == 1) style += measure;
  }
  // An empty color or family is left out, so the surrounding page's style applies.
  if (options.text_font_color[0]) style += std::string("; color: ") + options.text_font_color;
  if (options.text_font_family[0]) style += std::string("; font-family: ") + options.text_font_family;
  output += "<P STYLE=\"" + style + "\">" + text + "</P>\r\n";
  return 0;
}

void meta_to_html::add_text_a(const char* chars, int count) {
  for (int i = 0; i < count; ++i) {
    // Tested before each character, so an entity is never cut in half. The text can therefore end
    // up to six bytes over the limit, when a space and "&#255;" follow at one byte below it.
    if (text.size() >= MTH_TEXT_LIMIT) {
      text_cut = true;
      return;
    }
    // record_enum_proc only asks for a space; it is written once a character follows. Several
    // requests in a row give one space, and the text does not end in one.
    if (space_pending) {
      text += ' ';
      space_pending = false;
    }
    // As a signed char a byte of 233 would be negative and give a broken entity; unsigned, it
    // becomes "&#233;".
    const unsigned char c = static_cast<unsigned char>(chars[i]);
    if (c == '&')
      text += "&amp;";
    else if (c == '<')
      text += "&lt;";
    else if (c == '>')
      text += "&gt;";
    else if (c < 32 || c >= 128)
      text += "&#" + std::to_string(c) + ";";
    else
      text += static_cast<char>(c);
  }
}
