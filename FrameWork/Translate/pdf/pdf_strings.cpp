// The string table of the translation library: the messages of the PDF
// reader, each beginning with its kind letter and a bar.
#include <algorithm>
#include <iterator>
#include <mutex>

#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Translate/pdf/pdf_to_objects.h"

namespace {

struct string_entry {
  int id;
  const char* text;
};

// Sorted by id.
const string_entry pdf_table[] = {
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
    {6018, "E|PDF Cross Reference stream contains unknown entries."},
    {6019, "E|An offset in a PDF trailer is incorrect.  File may be corrupted."},
    {6020, "E|PDF trailers form a circular relationship.  File may be corrupted."},
    {6021, "E|PDF is encrypted.  File contents cannot be read."},
    {6022, "E|Stream object missing decryption information."},
    {6042, "W|PDF trailer dictionary contains extraneous information.  File may not correctly import."},
    {6045, "W|PDF version does not match PDF structure."},
    {6050, "I|PDF Version: %s"},
};

// The library's module handle: the address of this mark.
const char module_mark = 0;

}  // namespace

namespace pdf_strings {

const char* text(int id) {
  const auto* end = std::end(pdf_table);
  const auto* found = std::lower_bound(std::begin(pdf_table), end, id,
                                       [](const string_entry& e, int wanted) { return e.id < wanted; });
  return found != end && found->id == id ? found->text : nullptr;
}

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(module(), text); });
}

}  // namespace pdf_strings
