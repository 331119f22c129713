// The string table of the translation library: the messages of the PDF
// reader, each beginning with its kind letter and a bar.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Support/core/message_log.h"

#include "FrameWork/Support/core/packed_texts.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

// Sorted by id.
constexpr support::string_table_entry pdf_table_rows[] = {
    {6000,
     "W|Unknown PDF token (\"%s\") encountered in stream.  This could result in formatting errors. Contact technical "
     "support."},
    {6001, "W|PDF does not contain and end of file marker."},
    {6002, "E|PDF does not contain trailer dictionary."},
    {6003, "E|PDF trailer is not a dictionary."},
    {6004, "E|PDF trailer dictionary is badly formed.  This may result in a loss of data."},
    {6005, "E|PDF does not contain cross reference table offset."},
    {6007, "E|Object definition is missing identifiers."},
    {6008, "E|Object definition contains another object definition."},
    {6009, "E|Object reference was not preceded by an identifier and generation."},
    {6010, "E|Stream found in a direct object."},
    {6011, "E|Stream object missing dictionary."},
    {6012, "E|Stream object's dictionary is missing the length field or it is incomplete."},
    {6013, "E|Stream contains an unsupported feature."},
    {6014, "E|PDF does not contain root document object."},
    {6015, "E|PDF does not contain page tree object."},
    {6016, "E|Could not read page object."},
    {6017, "E|Page %d has no contents or resources."},
    {6018, "E|PDF Cross Reference stream contains unknown entries."},
    {6019, "E|An offset in a PDF trailer is incorrect.  File may be corrupted."},
    {6020, "E|PDF trailers form a circular relationship.  File may be corrupted."},
    {6021, "E|PDF is encrypted.  File contents cannot be read."},
    {6022, "E|Stream object missing decryption information."},
    {6031, "W|Page %d has no media information.  Assuming Portrait Letter (8.5in x 11in)"},
    {6032, "W|The content for page %d has non-stream objects in stream array.  Skipping invalid items."},
    {6033, "W|The content for page %d has a unsupported data stream.  Skipping unsupported items."},
    {6034, "W|Encountered unsupported rendering operator \"%s\" on page %d."},
    {6035, "W|Unknown operator encountered on page %d."},
    {6036, "W|Could not process operator \"%s\" on page %d - 0x%08X."},
    {6037, "W|Errors or warnings encountered on page %d.  Page display may not be accurate."},
    {6038, "W|Unknown ExtGState entry \"%s\".  No further warnings for unknown ExtGState entries will be displayed."},
    {6039, "W|Error processing ExtGState entry \"%s\" - 0x%08X."},
    {6040, "W|Font entry missing widths using Times-Roman width table.  Page display may not be accurate."},
    {6042, "W|PDF trailer dictionary contains extraneous information.  File may not correctly import."},
    {6043, "W|Form XObject uses unsupported stream or external reference.  Page display may not be accurate."},
    {6044, "W|Errors or warnings encountered while rendering Form XObject.  Page display may not be accurate."},
    {6045, "W|PDF version does not match PDF structure."},
    {6046, "W|Form XObjects nest more than %d deep.  The deeper forms are not painted."},
    {6050, "I|PDF Version: %s"},
    {6070, "|X||PDF document did not contain any pages.  Nothing to convert."},
    {6500, "E|Could not save image file %s error (0x%08X)."},
    {6501, "E|Could not name image file error (0x%08X)."},
    {6502, "E|Could not create image file %s error (0x%08X)."},
};
// Packed: the texts in one block beside the ids, no pointers to relocate.
constexpr auto pdf_table = CADREL_PACKED_ID_TEXTS(pdf_table_rows);

// The library's module handle: the address of this mark.
const char module_mark = 0;

}  // namespace

namespace pdf_strings {

// Null for an id that has no row; format and add_to_log both test for that.
const char* text(int id) {
  return pdf_table.find(id);
}

// The address serves as a handle because no other object in the process can share it. It points to
// a constant, so nothing may write through it.
HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

// Writes the indented message to buffer and returns the log type taken from the kind letter. For
// 6050, "I|PDF Version: %s" gives LOG_INFO and the text after the bar is formatted. The arguments
// must match the message's placeholders in order and type, since vsnprintf takes them on trust,
// and the caller must not read on from args afterwards.
uint32_t format(int id, va_list args, char* buffer, int size, int indent) {
  // Without room for even a terminator the buffer is left untouched; from here on it holds a
  // terminated string on every return.
  if (size <= 0) return LOG_STRING_ONLY;
  buffer[0] = 0;
  const char* message = text(id);
  if (!message) return LOG_STRING_ONLY;
  uint32_t type = LOG_STRING_ONLY;
  // Only a bar as the second character marks a kind prefix. Any other text is formatted whole,
  // with the type LOG_STRING_ONLY.
  if (message[0] && message[1] == '|') {
    switch (message[0]) {
      case 'I': type = LOG_INFO; break;
      case 'A': type = LOG_ADVISORY; break;
      case 'W': type = LOG_WARNING; break;
      case 'E': type = LOG_ERROR; break;
      default: break;
    }
    // Two characters are skipped for an unlisted letter as well, so such a message loses its
    // prefix but stays LOG_STRING_ONLY.
    message += 2;
  }
  // The limit size - 1 leaves a byte for the terminator, and as size is at least 1 here the upper
  // bound cannot fall below 0. An indent of 200 becomes 80 in a buffer of 2048 bytes and 9 in one
  // of 10; a negative one becomes 0.
  indent = std::clamp(indent, 0, std::min(80, size - 1));
  std::memset(buffer, ' ', size_t(indent));
  buffer[indent] = 0;
  // The size passed is what the indent left over, so a long message is cut at the end of the
  // buffer and still terminated.
  std::vsnprintf(buffer + indent, size_t(size - indent), message, args);
  return type;
}

// A missing log or an unknown id counts as success and adds nothing, so callers need not test for
// either. Positive results of add_message are folded into 0.
int add_to_log(class log* messages, int id, va_list args, int indent) {
  if (!messages || !text(id)) return 0;
  log_entry_s entry{};
  char buffer[2048];
  entry.type = format(id, args, buffer, sizeof(buffer), indent);
  entry.message = id;
  entry.sx = entry.sy = entry.ex = entry.ey = -1;
  // The finished text goes in as an argument of "%s": a percent sign brought in by a file name or
  // a PDF word would otherwise be read as a placeholder.
  const int result = messages->add_message(&entry, "%s", buffer);
  return result < 0 ? result : 0;
}

// May be called repeatedly and from several threads: the first call registers the lookup function
// under the module handle, and calls made meanwhile wait until that is done.
void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(module(), text); });
}

}  // namespace pdf_strings
