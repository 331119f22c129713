// Writing the text container as HTML: the header with its meta lines, the
// body's paragraphs, tables, rows, cells, text runs and pictures.
#include "FrameWork/Translate/conversion/html_out.h"
#include "FrameWork/Translate/conversion/html_out_metafile.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Translate/conversion/rtf_support.h"

namespace {

// Largest piece handed to the output stream in one call. put() also uses it as the fill level at
// which pending text is flushed.
constexpr size_t HO_PIECE = 2046;
// Kinds recorded on the element stack so that write_body can tell how far to unwind. A styled span
// is pushed with kind -1, which matches none of these.
constexpr int HO_KIND_PARAGRAPH = 0;
constexpr int HO_KIND_CELL = 8;
constexpr int HO_KIND_ROW = 9;
constexpr int HO_KIND_TABLE = 10;

// Position in this list is the keyword's HK_ number, so the order must match that enumeration.
// Entries must be lower case, because ho_same_nc folds only the template's side of the comparison.
const char* const ho_keywords[HK_KEYWORD_COUNT] = {
    "pre_block", "block_style", "inline_style", "html_style", "html_align", "pcdata",      "link",
    "meta",      "title",       "cellpadding",  "cellspacing", "col_span",  "col_width",   "h_align",
    "i_align",   "i_border",    "table_align",  "table_border", "v_align",  "href",        "style"};

// Indexed by slot, in step with ho_allowed. Text outside brackets is copied as it stands, and a
// carriage return is the line end. For a slot opened through open_element, whatever follows
// [pcdata] becomes the closing text.
const char* const ho_default_templates[HO_SLOT_COUNT] = {
    "<HTML>\r<HEAD>\r    <TITLE>[title]</TITLE>\r[meta][link]</HEAD>\r",
    "<BODY>\r",
    "\r\r</BODY>\r</HTML>\r",
    "\r<P[block_style]>[pcdata]</P>\r",
    "<SPAN[inline_style]>[pcdata]</SPAN>",
    "\r<TABLE[table_align][table_border][cellspacing] BORDER=1[cellpadding]>[pcdata]\r</TABLE>",
    "\r     <COL[col_width]>",
    "\r<TR[h_align][v_align]>[pcdata]</TR>",
    "\r     <TD[h_align][v_align][col_span]>[pcdata]</TD>",
    "<IMG[href][style][i_align][i_border]>"};

// The keywords each template may hold (bit per keyword index).
constexpr uint32_t ho_bit(int keyword) { return 1u << keyword; }
// One mask per slot; a keyword outside its slot's mask stops the conversion with an error. The 21
// keywords fit the 32 bits, and more than 32 would need a wider type. The two zero entries belong
// to the body's opening and closing text, which txc_to_stream writes without looking for keywords.
const uint32_t ho_allowed[HO_SLOT_COUNT] = {
    ho_bit(HK_TITLE) | ho_bit(HK_META) | ho_bit(HK_LINK),
    0,
    0,
    ho_bit(HK_BLOCK_STYLE) | ho_bit(HK_HTML_ALIGN) | ho_bit(HK_PCDATA),
    ho_bit(HK_INLINE_STYLE) | ho_bit(HK_PCDATA),
    ho_bit(HK_HTML_ALIGN) | ho_bit(HK_CELLPADDING) | ho_bit(HK_CELLSPACING) | ho_bit(HK_TABLE_ALIGN) |
        ho_bit(HK_TABLE_BORDER) | ho_bit(HK_PCDATA),
    ho_bit(HK_COL_WIDTH),
    ho_bit(HK_HTML_ALIGN) | ho_bit(HK_H_ALIGN) | ho_bit(HK_V_ALIGN) | ho_bit(HK_PCDATA),
    ho_bit(HK_HTML_ALIGN) | ho_bit(HK_H_ALIGN) | ho_bit(HK_V_ALIGN) | ho_bit(HK_COL_SPAN) | ho_bit(HK_COL_WIDTH) |
        ho_bit(HK_PCDATA),
    ho_bit(HK_HREF) | ho_bit(HK_STYLE) | ho_bit(HK_I_ALIGN) | ho_bit(HK_I_BORDER)};

const char* const ho_operations[HO_SLOT_COUNT] = {
    "html_out::write_header",    "html_out::txc_to_stream",   "html_out::txc_to_stream",
    "html_out::body_para_open",  "html_out::write_body",      "html_out::body_table_open",
    "html_out::write_body",      "html_out::body_row_open",   "html_out::body_cell_open",
    "html_out::body_write_image"};

// Compares a counted piece of text, which need not end in a NUL, with a NUL-terminated word. Only
// ASCII capitals in the first argument are folded.
bool ho_same_nc(const char* a, size_t length, const char* b) {
  if (std::strlen(b) != length) return false;
  for (size_t n = 0; n < length; ++n) {
    char x = a[n], y = b[n];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Keeps the trailing separator so that a file name can be appended directly: "out/doc.htm" gives
// "out/". A name without a separator gives an empty string.
std::string ho_folder_of(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// An unlisted format yields an empty extension, not an error, so its picture file is still
// created.
const char* ho_extension(uint32_t format) {
  switch (format) {
    case TXC_PF_BMP: return ".bmp";
    case TXC_PF_DIB: return ".dib";
    case TXC_PF_WMF:
    case TXC_PF_EMF: return ".wmf";
    case TXC_PF_GIF: return ".gif";
    case TXC_PF_JPEG: return ".jpg";
    case TXC_PF_PNG: return ".png";
    case TXC_PF_TIFF: return ".tif";
    case TXC_PF_PICT: return ".pcx";
    default: return "";
  }
}

}  // namespace

html_out::html_out() { set_default_templates(); }
html_out::~html_out() = default;

void html_out::set_default_templates() {
  for (int n = 0; n < HO_SLOT_COUNT; ++n) templates[n] = ho_default_templates[n];
  template_set = 1;
}

// Reads one bracketed keyword starting at *position and returns its HK_ number, or a negative
// code. For "[title]" at 10, the name spans 11 to 15 and *position becomes 17. The position moves
// only once the closing bracket is found, so callers can go on parsing from it directly.
int html_out::translate_code_keyword(const std::string& text, size_t* position) {
  const char* operation = "html_out::translate_code_keyword";
  if (*position >= text.size()) {
    mb::internal(operation, 3, -1);
    return ERROR_CONDITION;
  }
  if (text[*position] != '[') {
    mb::internal(operation, 1, -1);
    return ERROR_CONDITION;
  }
  const size_t start = *position + 1;
  size_t end = start;
  while (end < text.size() && end - start < 64 && text[end] != ']') ++end;
  // Running out of text before 64 characters means that the bracket is never closed. A name still
  // open after 64 characters is reported separately below.
  if (end >= text.size() && end - start < 64) {
    mb::internal(operation, 3, -1);
    return ERROR_CONDITION;
  }
  if (text[end] != ']') {
    mb::internal(operation, 2, -1);
    return ERROR_CONDITION;
  }
  *position = end + 1;
  for (int n = 0; n < HK_KEYWORD_COUNT; ++n)
    if (ho_same_nc(text.data() + start, end - start, ho_keywords[n])) return n;
  mb::internal(operation, 4, -1);
  return ERROR_CONDITION;
}

// All output passes through here, so that column stays equal to the number of bytes since the last
// carriage return; write_pcdata relies on it for line breaking. The text may stay in pending, so a
// write error can surface only at a later call or at the final flush.
int html_out::put(const char* text, size_t length) {
  for (size_t n = 0; n < length; ++n) column = text[n] == '\r' ? 0 : column + 1;
  pending.append(text, length);
  return pending.size() >= HO_PIECE ? flush() : 0;
}

// Sends pending in pieces of at most HO_PIECE bytes: 5000 bytes go out as 2046, 2046 and 908.
// Pending is emptied on failure too, so a later flush does not send the same text again.
int html_out::flush() {
  size_t at = 0;
  while (at < pending.size()) {
    const size_t n = std::min(HO_PIECE, pending.size() - at);
    const int result = output->put_string(pending.data() + at, static_cast<int>(n));
    if (result < 0) {
      pending.clear();
      // The added bits mark the failure as one of the destination. The result stays negative,
      // because OR cannot clear the sign bit.
      return result | ERROR_DT_DESTINATION;
    }
    at += n;
  }
  pending.clear();
  return 0;
}

// Prefers the DTD's name for the character and falls back to a decimal reference, so 8212 without
// a name becomes &#8212;.
int html_out::write_entity(uint32_t value) {
  char buffer[64] = "";
  if (html_dtd && html_dtd->value_to_char_entity(value, buffer) == 0 && buffer[0]) {
    // The DTD may return a complete reference or a bare name. Only the bare name gets the
    // ampersand and semicolon added.
    if (buffer[0] == '&') return put(buffer, std::strlen(buffer));
    std::string named = std::string("&") + buffer + ";";
    return put(named);
  }
  std::snprintf(buffer, sizeof buffer, "&#%u;", value);
  return put(buffer, std::strlen(buffer));
}

int html_out::write_nbsp() { return write_entity(0xA0); }

// Writes length bytes of UTF-8 as element content. Plain ASCII goes out in runs; markup
// characters, control bytes and everything from 128 up go through write_entity one character at a
// time. Sequences are decoded without a length limit, so the text needs a NUL or other stopping
// byte after its last byte.
int html_out::write_pcdata(const char* text, int length) {
  int n = 0;
  while (n < length) {
    const auto byte = static_cast<uint8_t>(text[n]);
    if (byte >= 32 && byte < 128 && byte != '&' && byte != '<' && byte != '>') {
      // A run of plain characters; a space past the line width becomes a line end.
      int end = n;
      int col = column;
      while (end < length) {
        const auto b = static_cast<uint8_t>(text[end]);
        if (b < 32 || b >= 128 || b == '&' || b == '<' || b == '>') break;
        // Lines break only at a space already past the limit, so words stay whole and lines may
        // exceed line_width. With a width of 72, a space met at column 73 or later ends the run. A
        // width of zero or less turns breaking off.
        if (b == ' ' && line_width > 0 && col > line_width) break;
        ++end;
        ++col;
      }
      if (end > n) {
        if (const int result = put(text + n, static_cast<size_t>(end - n)); result < 0) return result;
        // If the run stopped at such a space, the next pass finds it first, with end equal to n,
        // and falls through to write the line end in its place.
        n = end;
        continue;
      }
      // A space at the break.
      if (const int result = put("\r", 1); result < 0) return result;
      ++n;
      continue;
    }
    uint32_t value = byte;
    // Bytes in this range start a multi-byte sequence, and the decoder moves the position past it.
    // Other bytes that reach this point keep their own value as the character number, so a tab is
    // written as character 9.
    if (byte >= 0xC0 && byte <= 0xFD) {
      int at = n;
      // A sequence that runs beyond length is rejected even if the bytes behind it decode, since
      // they are not part of this text.
      if (unicode::decode_utf_8_sequence(text, &at, &value) < 0 || at > length) {
        mb::internal("html_out::write_pcdata", 1, -1);
        return ERROR_CONDITION;
      }
      n = at;
    } else {
      ++n;
    }
    if (const int result = write_entity(value); result < 0) return result;
  }
  return 0;
}

// Writes a template up to [pcdata] and pushes the rest as the element's closing text, which
// close_top writes later. Attributes come from the current paragraph and character state, so the
// caller must set these first. On an error nothing is pushed, though part of the tag may already
// be written.
int html_out::open_element(int slot, int kind, const char* operation) {
  const std::string& t = templates[slot];
  size_t at = 0;
  std::string closing;
  bool after_pcdata = false;
  while (at < t.size()) {
    if (t[at] != '[') {
      const size_t next = t.find('[', at);
      const size_t end = next == std::string::npos ? t.size() : next;
      if (after_pcdata) closing.append(t, at, end - at);
      else if (const int result = put(t.data() + at, end - at); result < 0) return result;
      at = end;
      continue;
    }
    const int keyword = translate_code_keyword(t, &at);
    if (keyword < 0) return keyword;
    // Nothing after [pcdata] may be a keyword, because closing text is stored as fixed text and is
    // not expanded when the element closes.
    if (!(ho_allowed[slot] & ho_bit(keyword)) || after_pcdata) {
      mb::internal(operation, 1, -1);
      return ERROR_CONDITION;
    }
    int result = 0;
    switch (keyword) {
      case HK_PCDATA: after_pcdata = true; break;
      case HK_BLOCK_STYLE:
        // Without a paragraph record in force, the paragraph tag is written with no STYLE
        // attribute.
        if (has_paragraph_record) result = write_block_style();
        break;
      case HK_INLINE_STYLE: result = write_inline_style(); break;
      case HK_H_ALIGN:
        // Alignment is written on cells only; the row template accepts the keyword but it yields
        // nothing there. Values outside 1 to 4 leave the attribute out.
        if (slot == HO_CELL && paragraph.alignment >= 1 && paragraph.alignment <= 4) {
          static const char* const aligns[] = {"Left", "Right", "Center", "Justify"};
          result = put(std::string(" ALIGN=\"") + aligns[paragraph.alignment - 1] + "\"");
        }
        break;
      case HK_V_ALIGN:
        if (slot == HO_CELL && paragraph.vertical_alignment >= 1 && paragraph.vertical_alignment <= 3) {
          static const char* const aligns[] = {"top", "middle", "bottom"};
          result = put(std::string(" VALIGN=\"") + aligns[paragraph.vertical_alignment - 1] + "\"");
        }
        break;
      // Other permitted keywords expand to nothing. The default table template therefore comes out
      // as a TABLE tag with just BORDER=1.
      default: break;
    }
    if (result < 0) return result;
  }
  stack.push_back({kind, 0, closing});
  return 0;
}

// The stack must not be empty. The element is copied before the pop because its closing text is
// still needed afterwards.
int html_out::close_top() {
  element_s top = stack.back();
  stack.pop_back();
  return put(top.closing);
}

// Closes paragraphs from the top of the stack down to the first element of another kind, so an
// enclosing cell, row or table stays open.
int html_out::close_paragraphs() {
  while (!stack.empty() && stack.back().kind == HO_KIND_PARAGRAPH) {
    if (const int result = close_top(); result < 0) return result;
  }
  return 0;
}

// Builds the STYLE attribute from the current paragraph, with semicolons between the parts. If no
// property is set, nothing is written, not even an empty attribute.
int html_out::write_block_style() {
  std::string joined;
  auto add = [&joined](const std::string& part) {
    if (!joined.empty()) joined += ';';
    joined += part;
  };
  static const char* const aligns[] = {"Left", "Right", "Center"};
  if (paragraph.alignment >= 1 && paragraph.alignment <= 3)
    add(std::string("Text-Align: ") + aligns[paragraph.alignment - 1]);
  static const char* const verticals[] = {"Top", "Middle", "Bottom"};
  if (paragraph.vertical_alignment >= 1 && paragraph.vertical_alignment <= 3)
    add(std::string("Vertical-Align: ") + verticals[paragraph.vertical_alignment - 1]);
  const struct {
    const char* name;
    int32_t value;
  } measures[] = {{"Text-Indent: ", paragraph.first_indent},   {"Margin-Left: ", paragraph.left_indent},
                  {"Margin-Right: ", paragraph.right_indent},  {"Margin-Before: ", paragraph.space_before},
                  {"Margin-After: ", paragraph.space_after}};
  for (const auto& m : measures) {
    if (!m.value) continue;
    char value[64];
    // Measures are held in twentieths of a point: 720 / 20.0 is written as 36.000000pt. Zero is
    // skipped above, so negative indents are still written.
    std::snprintf(value, sizeof value, "%fpt", m.value / 20.0);
    add(std::string(m.name) + value);
  }
  if (joined.empty()) return 0;
  return put(" STYLE=\"" + joined + "\"");
}

// Any bit under the underline mask gives the same plain underline. write_body opens a span only if
// one of these flags is set, so the attribute is not empty there.
int html_out::write_inline_style() {
  std::string joined;
  if (character.flags & TXC_CP_BOLD) joined += "font-weight: bold";
  if (character.flags & TXC_CP_ITALIC) joined += std::string(joined.empty() ? "" : ";") + "font-style: italic";
  if (character.flags & TXC_CP_UNDERLINE_MASK)
    joined += std::string(joined.empty() ? "" : ";") + "text-decoration: underline";
  if (joined.empty()) return 0;
  return put(" STYLE=\"" + joined + "\"");
}

// Saves the entry's picture as a file beside the output and writes the image tag that refers to
// it. An entry too short for an image record, or a chosen slot without data, is skipped and counts
// as success.
int html_out::body_write_image(int index) {
  const txc_entry_s& e = container->entry(index);
  txc_image_s image{};
  if (e.length < static_cast<int>(sizeof image)) return 0;
  if (const int result = container->read_data(e.data, &image, sizeof image); result < 0) return result;
  // The first filled slot marked as preferred wins. If there is none, slot 0 is used, and the
  // check below drops the picture if that slot is empty.
  int chosen = 0;
  for (int n = 0; n < TXC_PICTURE_SLOTS; ++n)
    if (image.slots[n].length && (image.slots[n].flags & TXC_PIC_PREFERRED)) {
      chosen = n;
      break;
    }
  const txc_picture_s& slot = image.slots[chosen];
  if (!slot.length || !slot.data) return 0;
  if (output_file.empty()) {
    // Nowhere to put the picture's file.
    return put("<SPAN STYLE=\"color: red; font-weight: bold; font-size: 9pt\">[PICTURE OMITTED]</SPAN>");
  }
  std::string bytes(static_cast<size_t>(slot.length), '\0');
  if (const int result = container->read_data(slot.data, bytes.data(), slot.length); result < 0) return result;
  // The stored metafile bytes are replaced by a copy with a placeable header before the size is
  // taken for writing.
  if (slot.format == TXC_PF_WMF) bytes = html_out_metafile::with_placeable_header(bytes);
  const std::string folder = ho_folder_of(output_file);
  const std::string base = folder + (image_base.empty() ? std::string("image") : image_base);
  char name[4096] = "";
  int number = image_counter;
  int result = 0;
  // The call returns through number the sequence number it used and through name the full path.
  // Counting resumes one above that number for the next picture.
  HANDLE file = file::sequential_create(base.c_str(), ho_extension(slot.format), name, &number, &result, "%03d");
  if (file == INVALID_HANDLE_VALUE) {
    mb::internal("html_out::body_write_image", 1, result);
    // A failed creation must not look like success, so a result that is not negative is replaced
    // by a general system error.
    return result < 0 ? result : ERROR_WINDOWS_API;
  }
  result = file::write(file, bytes.data(), static_cast<int>(bytes.size()));
  file::close(file);
  if (result < 0) return result;
  image_counter = number + 1;
  // The link is relative to the HTML file: "out/image007.jpg" in folder "out/" becomes
  // "image007.jpg". Backslashes are turned into slashes for use in a URL.
  std::string relative = std::string(name).substr(folder.size());
  for (char& c : relative)
    if (c == '\\') c = '/';
  const std::string& t = templates[HO_IMAGE];
  size_t at = 0;
  while (at < t.size()) {
    if (t[at] != '[') {
      const size_t next = t.find('[', at);
      const size_t end = next == std::string::npos ? t.size() : next;
      if ((result = put(t.data() + at, end - at)) < 0) return result;
      at = end;
      continue;
    }
    const int keyword = translate_code_keyword(t, &at);
    if (keyword < 0) return keyword;
    if (!(ho_allowed[HO_IMAGE] & ho_bit(keyword))) {
      mb::internal("html_out::body_write_image", 1, -1);
      return ERROR_CONDITION;
    }
    // Only the href keyword produces text here; the other permitted keywords are read and left
    // out.
    if (keyword == HK_HREF) {
      if ((result = put(" SRC=\"")) < 0) return result;
      std::string escaped;
      for (char c : relative) {
        if (c == '"') escaped += "%22";
        else if (c == '&') escaped += "&amp;";
        else escaped += c;
      }
      if ((result = put(escaped + "\"")) < 0) return result;
    }
  }
  return 0;
}

// Writes one META line for each document property that has a text, and then the Generator line in
// every case. Properties whose text is null are skipped.
int html_out::write_meta(const rtf_doc_info_s& info) {
  const struct {
    const char* name;
    int slot;
  } items[] = {{"Author", RDI_AUTHOR},
               {"Category", RDI_CATEGORY},
               {"Revised", RDI_REVISION_TIME},
               {"Keywords", RDI_KEYWORDS},
               {"Descrption", RDI_DOC_COMMENT}};
  auto line = [this](const char* name, const char* content) {
    std::string text = std::string("    <META NAME=\"") + name + "\" CONTENT=\"";
    // The stored text, with the characters that would end the attribute escaped.
    for (const char* c = content; *c; ++c) {
      if (*c == '"') text += "&quot;";
      else if (*c == '&') text += "&amp;";
      else if (*c == '<') text += "&lt;";
      else text += *c;
    }
    text += "\">\r";
    return put(text);
  };
  for (const auto& item : items)
    if (const char* text = info.text(item.slot)) {
      if (const int result = line(item.name, text); result < 0) return result;
    }
  const dll_control_s* record = support::app();
  return line("Generator", record && record->app_name[0] ? record->app_name : "Cadrel");
}

int html_out::write_header() {
  rtf_doc_info_s info{};
  // The three bytes include the NUL. This content stays in force if there is no document
  // information entry, or if its size does not match the record.
  std::memcpy(info.area, "--", 3);
  for (int n = 0; n < container->entry_count(); ++n) {
    const txc_entry_s& e = container->entry(n);
    if ((e.kind & TXC_KIND_MASK) != TXC_KIND_DOC_INFO) continue;
    if (e.data && e.length == static_cast<int>(sizeof info)) {
      if (const int result = container->read_data(e.data, &info, sizeof info); result < 0) return result;
      // Ends the area with a NUL, so that strings read from the stored record cannot run past it.
      info.area[RTF_DOC_INFO_AREA - 1] = 0;
    }
    // Only the first document information entry counts, even if its size was wrong.
    break;
  }
  const std::string& t = templates[HO_HEADER];
  size_t at = 0;
  while (at < t.size()) {
    if (t[at] != '[') {
      const size_t next = t.find('[', at);
      const size_t end = next == std::string::npos ? t.size() : next;
      if (const int result = put(t.data() + at, end - at); result < 0) return result;
      at = end;
      continue;
    }
    const int keyword = translate_code_keyword(t, &at);
    if (keyword < 0) return keyword;
    if (!(ho_allowed[HO_HEADER] & ho_bit(keyword))) {
      mb::internal("html_out::write_header", 1, -1);
      return ERROR_CONDITION;
    }
    int result = 0;
    if (keyword == HK_TITLE) {
      if (const char* title = info.text(RDI_TITLE)) result = write_pcdata(title, static_cast<int>(std::strlen(title)));
    } else if (keyword == HK_META) {
      result = write_meta(info);
    }
    if (result < 0) return result;
  }
  return 0;
}

// Walks the entries in order and keeps the element stack in step with each one's table, nesting,
// row and cell. The four locals hold the position last opened, with zero meaning outside any
// table. The numbered steps depend on their order: properties first, then closing, then opening,
// then data.
int html_out::write_body() {
  int table = 0, nesting = 0, row = 0, cell = 0;
  int last_percent = -1;
  const int count = container->entry_count();
  for (int index = 0; index < count; ++index) {
    // The window is checked every 16 entries and updated only if the percentage changed. A
    // negative answer ends the conversion. The 64-bit product keeps index * 100 from overflowing.
    if (progress_window && (index & 15) == 0 && count) {
      const int percent = static_cast<int>(static_cast<int64_t>(index) * 100 / count);
      if (percent != last_percent) {
        last_percent = percent;
        if (const int answer = progress_window->update(percent); answer < 0) return answer;
      }
    }
    const txc_entry_s e = container->entry(index);
    const uint32_t kind = e.kind & TXC_KIND_MASK;
    if (kind == TXC_KIND_DOC_INFO) continue;
    int result = 0;
    // 3. The properties.
    character = txc_char_props_s{};
    if (e.character_properties && (result = container->read_data(e.character_properties, &character, 8)) < 0)
      return result;
    // Unlike character properties, which are reset for each entry, paragraph properties carry over
    // to later entries until replaced or cleared in step 4.
    if (e.paragraph_properties) {
      if ((result = container->read_data(e.paragraph_properties, &paragraph, 24)) < 0) return result;
      has_paragraph_record = true;
    }
    // 4. The end of the open paragraphs.
    if (e.kind & TXC_END_PARAGRAPHS) {
      // The new properties are already loaded, but this does not affect the paragraphs being
      // closed, since their closing text was fixed when they were opened.
      if ((result = close_paragraphs()) < 0) return result;
      if (!e.paragraph_properties) paragraph = txc_para_props_s{}, has_paragraph_record = false;
    }
    // 5. A change of table position.
    const bool in_table = e.nesting > 0;
    // Row and cell are compared only inside a table, so their values on ordinary body text cause
    // no change.
    if (e.table != table || e.nesting != nesting || (in_table && (e.row != row || e.cell != cell))) {
      // An entry without data does not move the position. The next entry with data is still
      // compared with the old one, and so opens what is needed.
      if (!e.data) continue;
      while (!stack.empty() && stack.back().kind == HO_KIND_PARAGRAPH) {
        // A paragraph that received no data gets a no-break space, so that it is not left empty.
        if (!stack.back().content && (result = write_nbsp()) < 0) return result;
        if ((result = close_top()) < 0) return result;
      }
      if (e.table != table || e.nesting != nesting) {
        // Closes everything down to and including the innermost open table, which takes its cell
        // and row with it.
        auto close_through_table = [this]() -> int {
          while (!stack.empty()) {
            const int k = stack.back().kind;
            if (const int r = close_top(); r < 0) return r;
            if (k == HO_KIND_TABLE) break;
          }
          return 0;
        };
        if (e.nesting < nesting) {
          // One table is closed for each level left: going from nesting 3 to 1 runs this twice.
          for (int n = e.nesting; n < nesting; ++n)
            if ((result = close_through_table()) < 0) return result;
          if (e.nesting > 0 && e.table != table) {
            if ((result = close_through_table()) < 0) return result;
            if ((result = open_element(HO_TABLE, HO_KIND_TABLE, "html_out::body_table_open")) < 0) return result;
          }
        } else if (e.nesting == nesting) {
          // At equal depth a different table number means that one table directly follows another,
          // so the old one is closed before the new one opens.
          if (nesting > 0 && (result = close_through_table()) < 0) return result;
          if (e.nesting > 0 && (result = open_element(HO_TABLE, HO_KIND_TABLE, "html_out::body_table_open")) < 0)
            return result;
        } else {
          // Going deeper leaves the current cell open, so the new table lies inside it. A jump
          // from 0 to 2 opens two tables, one within the other.
          for (int n = nesting; n < e.nesting; ++n)
            if ((result = open_element(HO_TABLE, HO_KIND_TABLE, "html_out::body_table_open")) < 0) return result;
        }
        table = e.table;
        nesting = e.nesting;
        // No real row or cell is -1, so the checks below open both even for row 0 and cell 0.
        row = in_table ? -1 : 0;
        cell = in_table ? -1 : 0;
      }
      if (in_table && e.row != row) {
        while (!stack.empty() && stack.back().kind != HO_KIND_TABLE)
          if ((result = close_top()) < 0) return result;
        if ((result = open_element(HO_ROW, HO_KIND_ROW, "html_out::body_row_open")) < 0) return result;
        row = e.row;
        // A new row starts before its first cell, so that cell 0 is seen as a change and missing
        // cells are counted from 0.
        cell = -1;
      }
      if (in_table && e.cell != cell) {
        while (!stack.empty() && stack.back().kind != HO_KIND_ROW && stack.back().kind != HO_KIND_TABLE)
          if ((result = close_top()) < 0) return result;
        // Fills in cells the container left out, to keep later ones in their column: a row whose
        // first entry is for cell 2 gets blank cells 0 and 1. The paragraph state is cleared
        // meanwhile, so that blanks do not take the alignment of the cell that follows, and is
        // restored before that cell opens.
        for (int skipped = cell + 1; skipped < e.cell; ++skipped) {
          const txc_para_props_s kept = paragraph;
          paragraph = txc_para_props_s{};
          result = open_element(HO_CELL, HO_KIND_CELL, "html_out::body_cell_open");
          paragraph = kept;
          if (result < 0 || (result = write_nbsp()) < 0 || (result = close_top()) < 0) return result;
        }
        if ((result = open_element(HO_CELL, HO_KIND_CELL, "html_out::body_cell_open")) < 0) return result;
        cell = e.cell;
        cell_start = true;
      }
    }
    // 6. A paragraph opened before this entry.
    if ((e.kind & TXC_END_PARAGRAPHS) && (e.kind & TXC_BLOCK_MASK) == TXC_BLOCK_PARAGRAPH) {
      if (!stack.empty() && stack.back().kind == HO_KIND_PARAGRAPH) {
        if (!stack.back().content && (result = write_nbsp()) < 0) return result;
        if ((result = close_top()) < 0) return result;
      }
      if ((result = open_element(HO_PARAGRAPH, HO_KIND_PARAGRAPH, "html_out::body_para_open")) < 0) return result;
    }
    // 7. The entry's data.
    if (!e.data) continue;
    if (kind == TXC_KIND_TEXT) {
      data.resize(static_cast<size_t>(e.length) + 1);
      // With its NUL, so that a sequence cut off at the end stops there.
      if ((result = container->read_data(e.data, data.data(), e.length + 1)) < 0) return result;
      const char* text = data.data();
      int length = e.length;
      // Spaces at the start of a cell become no-break spaces, as HTML would otherwise collapse
      // them. The flag survives an entry made up only of spaces, so the next entry of the cell
      // continues the treatment.
      if (cell_start) {
        while (length > 0 && *text == ' ') {
          if ((result = write_nbsp()) < 0) return result;
          ++text, --length;
        }
        if (length > 0) cell_start = false;
      }
      const bool styled = (character.flags & (TXC_CP_BOLD | TXC_CP_ITALIC | TXC_CP_UNDERLINE_MASK)) != 0;
      // The span is opened and closed within the same entry, so none is left on the stack when the
      // next entry unwinds it.
      if (styled && (result = open_element(HO_SPAN, -1, "html_out::write_body")) < 0) return result;
      if ((result = write_pcdata(text, length)) < 0) return result;
      if (styled && (result = close_top()) < 0) return result;
    } else if (kind == TXC_KIND_IMAGE) {
      if ((result = body_write_image(index)) < 0) return result;
    }
    // Counts data for the innermost open element only; the no-break space test for empty
    // paragraphs reads this count.
    if (!stack.empty()) ++stack.back().content;
  }
  // Whatever the last entry left open is closed here, innermost first, before the body's closing
  // text is written.
  while (!stack.empty())
    if (const int result = close_top(); result < 0) return result;
  return 0;
}

// Runs header, body opening, entries and body closing in turn, and stops at the first failure. The
// DTD, container and output must be set beforehand.
int html_out::txc_to_stream() {
  if (!html_dtd) {
    mb::internal("html_out::txc_to_stream", 1, -1);
    return ERROR_CONDITION;
  }
  if (!container || !output) return ERROR_PARAMETER;
  int result = write_header();
  if (result >= 0) result = put(templates[HO_BODY_OPEN]);
  if (result >= 0) result = write_body();
  if (result >= 0) result = put(templates[HO_BODY_CLOSE]);
  // Flushes even after a failure, so that text already produced reaches the output. The earlier
  // error takes precedence over the result of the flush.
  const int flushed = flush();
  return result < 0 ? result : flushed;
}
