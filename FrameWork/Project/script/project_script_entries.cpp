// The "Project" group's functions on entries: count, read by field, find,
// the cluster of texts, insert (from positional texts or a one-level array
// of properties), change and delete, each refreshing the project view
// after a change.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/script/project_script.h"
#include "FrameWork/Project/script/project_script_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/date_format.h"

using namespace project_script_detail;

namespace {

// entry_read_texts returns this code directly, after setting the extended error text, so the
// callers pass it on like the other negative parameter errors and never reach the open-project
// test.
constexpr int ENTRY_BAD_ARRAY = static_cast<int>(0x80001070u);
// The fields are numbered 0 to 14, the same numbers as the cases of entry_field_text. The number
// reader tests against this count, while the text reader relies on the default case there, so a
// new field needs both changed.
constexpr int ENTRY_FIELD_COUNT = 15;

// The texts of ProjectInsertEntry and ProjectSetEntryData, in their order
// and with their sizes.
struct entry_texts_s {
  // These start empty, so a text the script leaves out reads as "" unless `given` is looked at.
  std::string name, type, description, comment, edit_status, switches, member;
  // Tells an omitted text from one given as "". The index is the slot's position in ENTRY_SLOTS:
  // given[1] belongs to "Type" and given[6] to "Member". The length must follow the number of
  // slots.
  bool given[7] = {};
};
// One row ties the array key to the size limit and to the member that receives the text. `size`
// counts the closing zero, so a limit of 256 leaves room for 255 characters.
struct entry_text_slot_s {
  const char* key;
  size_t size;
  std::string entry_texts_s::*field;
};
// The order is part of the script interface: positional texts are read in it, and
// ProjectSetEntryData uses the same positions as fixed indexes into `given`. "Filename" must stay
// at slot 0, because that function starts at slot 1 to leave it out.
constexpr entry_text_slot_s ENTRY_SLOTS[] = {
    {"Filename", 4096, &entry_texts_s::name},       {"Type", 256, &entry_texts_s::type},
    {"Description", 512, &entry_texts_s::description}, {"Comment", 1024, &entry_texts_s::comment},
    {"EditStatus", 256, &entry_texts_s::edit_status}, {"Switches", 256, &entry_texts_s::switches},
    {"Member", 128, &entry_texts_s::member},
};

// The texts from a one-level array of properties, or from the positional
// texts starting at slot `first` of the table; the parameter error.
int entry_read_texts(script* owner, sp_call_s* call, int* n, int first, entry_texts_s* texts) {
  // Receives the number of array levels; a string p[][] is refused below because it does not have
  // exactly one.
  int axes = 0;
  // The end of the list is tested first, so the array question is asked only about a parameter
  // that is there. Anything that is not an array falls through to the positional reading.
  if (!owner->is_last_parameter(call, *n) && owner->is_parameter_array(call, *n, &axes) == 1) {
    if (axes != 1 || !owner->is_base_type_astring_array(call, 1, *n)) {
      owner->set_extended_error_data("%s", "[Properties 'Array']");
      return ENTRY_BAD_ARRAY;
    }
    // With `first` at 1 the "Filename" key of the array is not looked up, so a script that passes
    // one to ProjectSetEntryData does not rename the entry.
    for (size_t i = static_cast<size_t>(first); i < std::size(ENTRY_SLOTS); ++i) {
      const char* value = owner->get_array_parameter_as_astring(call, *n, ENTRY_SLOTS[i].key, nullptr, nullptr);
      // A key missing from the array leaves its text empty and its `given` mark false.
      if (value == nullptr) continue;
      std::string text = value;
      // Cuts to the table's limit less the closing zero: a "Type" of 300 characters is kept as its
      // first 255.
      if (text.size() >= ENTRY_SLOTS[i].size) text.resize(ENTRY_SLOTS[i].size - 1);
      texts->*ENTRY_SLOTS[i].field = text;
      texts->given[i] = true;
    }
    // The lookups above take the parameter number by value, so the array has to be stepped over
    // here; otherwise check_last_parameter would still find it unread.
    ++*n;
    return 0;
  }
  for (size_t i = static_cast<size_t>(first); i < std::size(ENTRY_SLOTS); ++i) {
    std::string buffer(ENTRY_SLOTS[i].size, '\0');
    // Only the file name of an insert is required. When the reading starts at slot 1, even its
    // first text may be missing.
    const int rc = i == 0 && first == 0 ? owner->get_parameter(call, n, buffer.data(), static_cast<int>(buffer.size()))
                                        : owner->get_optional_parameter(call, n, buffer.data(), static_cast<int>(buffer.size()));
    if (rc < 0) return rc;
    // An answer of 1 ends the reading without an error; this slot and the later ones keep their
    // false marks.
    if (rc == 1) break;
    // Going through c_str() stops at the first zero, so the padding of the buffer does not end up
    // in the text.
    texts->*ENTRY_SLOTS[i].field = buffer.c_str();
    texts->given[i] = true;
  }
  return 0;
}

// Stored names compare without case (ASCII letters).
bool entry_same_name(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // In ASCII a capital and its small letter are 32 apart, 'A' being 65 and 'a' 97. Bytes outside
    // A to Z are compared as they are, so accented letters must match exactly.
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
    // Both texts end here together. Where one is shorter, its zero has already differed from the
    // other's character in the test above.
    if (x == 0) return true;
  }
}

// Reads the open database, so callers test is_open() first. In a project without entries no index
// passes, not even 0.
bool entry_index_ok(int index) { return index >= 0 && index < open_database()->entry_count(); }

std::string entry_time_text(const FILETIME& time) {
  char text[128] = "";
  date::file_time_to_string(time, text, 0x05010028);
  return text;
}

// A std::string must not be built from a null pointer, and entry texts may be null. The pointer
// comes back uncopied, so it lives no longer than the entry's own text.
const char* entry_or_empty(const char* text) { return text != nullptr ? text : ""; }

// Field `field` of the entry as text; false for a field outside 0 to 14.
bool entry_field_text(const pdb_entry_s* entry, int field, std::string* out) {
  char text[256] = "";
  switch (field) {
    case 0: *out = entry_or_empty(entry->name); return true;
    case 1: *out = entry_time_text(entry->modified_time); return true;
    case 2: *out = std::to_string(entry->size); return true;
    case 3:
      file_types::file_type_to_file_code(entry->file_type, text);
      *out = text;
      return true;
    case 4:
      // Eight hexadecimal digits with leading zeros: flags of 0x10 read as "0x00000010".
      std::snprintf(text, sizeof text, "0x%08X", entry->flags);
      *out = text;
      return true;
    case 5:
    // Fields 5 and 9 both answer the edit status.
    case 9: *out = entry_or_empty(entry->edit_status); return true;
    case 6: *out = entry_or_empty(entry->document_type); return true;
    case 7: *out = entry_or_empty(entry->description); return true;
    case 8: *out = entry_or_empty(entry->comment); return true;
    case 10:
      pdb_class::member_to_string(entry->member_flags, text);
      *out = text;
      return true;
    case 11: *out = entry_or_empty(entry->switches); return true;
    // Printed from 64 bits, whereas ProjectGetEntryAsNumber answers the low 32 bits of the same
    // field.
    case 12: *out = std::to_string(static_cast<int64_t>(entry->upload_size)); return true;
    case 13: *out = entry_time_text(entry->upload_time); return true;
    case 14: *out = entry_time_text(entry->server_time); return true;
    // Leaves `out` untouched; the caller turns the false into ERROR_RANGE.
    default: return false;
  }
}

int entry_read_index(script* owner, sp_call_s* call, int* n, int* index) { return owner->get_parameter(call, n, index); }

}  // namespace

namespace project {

int sk_project_get_entry_count(script* owner, sp_call_s* call) {
  if (const int rc = owner->check_last_parameter(call, 0); rc < 0) return rc;
  // Answers -1 rather than 0, so that a script can tell a closed project from an open one without
  // entries.
  if (!is_open()) return fail_minus_one(owner, call, NO_PROJECT);
  return owner->set_return_value(call, project_script_detail::open_database()->entry_count());
}

// Answers the entry's name as stored or, when the optional second parameter is not zero, with its
// folder in front. The parameters are read and counted before the project is looked at, as in the
// other functions here, so a wrong call reports a parameter error even with no project open.
int sk_project_get_entry(script* owner, sp_call_s* call) {
  int n = 0, index = 0, full = 0;
  if (const int rc = entry_read_index(owner, call, &n, &index); rc < 0) return rc;
  if (const int rc = owner->get_optional_parameter(call, &n, &full); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_text(owner, call, NO_PROJECT);
  if (!entry_index_ok(index)) return fail_text(owner, call, ERROR_RANGE);
  const std::string name = entry_or_empty(project_script_detail::open_database()->entry(index)->name);
  // A name that already starts at a root is answered as it is, since a folder in front would spoil
  // it. Otherwise base_folder() brings its own delimiter: "/work/" and "a.htm" give "/work/a.htm".
  if (!full || file::is_path_root(name.c_str())) return owner->set_return_value(call, name.c_str());
  return owner->set_return_value(call, (base_folder() + name).c_str());
}

// Answers seven named texts in one cluster, under the same keys that the array form of insert and
// change reads.
int sk_project_get_entry_data(script* owner, sp_call_s* call) {
  int n = 0, index = 0;
  if (const int rc = entry_read_index(owner, call, &n, &index); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_cluster(owner, call, NO_PROJECT);
  if (!entry_index_ok(index)) return fail_cluster(owner, call, ERROR_RANGE);
  const pdb_entry_s* entry = project_script_detail::open_database()->entry(index);
  // Membership is stored as flag bits, so it is turned into text before it can join the other
  // values.
  char members[256] = "";
  pdb_class::member_to_string(entry->member_flags, members);
  owner->set_return_cluster_pair(call, "Filename", entry_or_empty(entry->name), 0);
  owner->set_return_cluster_pair(call, "Type", entry_or_empty(entry->document_type), 0);
  owner->set_return_cluster_pair(call, "Description", entry_or_empty(entry->description), 0);
  owner->set_return_cluster_pair(call, "Comment", entry_or_empty(entry->comment), 0);
  owner->set_return_cluster_pair(call, "EditStatus", entry_or_empty(entry->edit_status), 0);
  owner->set_return_cluster_pair(call, "Switches", entry_or_empty(entry->switches), 0);
  return owner->set_return_cluster_pair(call, "Member", members, 0);
}

// Answers the numeric and time fields without going through text. An index or field out of range
// gives ERROR_RANGE, while a valid field that holds text, such as 0 or 7, gives ERROR_SYNTAX.
int sk_project_get_entry_as_number(script* owner, sp_call_s* call) {
  int n = 0, index = 0, field = 0;
  if (const int rc = entry_read_index(owner, call, &n, &index); rc < 0) return rc;
  if (const int rc = owner->get_parameter(call, &n, &field); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_code(owner, call, NO_PROJECT);
  if (!entry_index_ok(index) || field < 0 || field >= ENTRY_FIELD_COUNT) return fail_code(owner, call, ERROR_RANGE);
  const pdb_entry_s* entry = project_script_detail::open_database()->entry(index);
  uint32_t value = 0;
  switch (field) {
    // The three times leave the switch here as time values; the other numbers share the 32-bit
    // return below.
    case 1: return owner->set_return_value(call, entry->modified_time);
    case 13: return owner->set_return_value(call, entry->upload_time);
    case 14: return owner->set_return_value(call, entry->server_time);
    case 2: value = entry->size; break;
    case 3: value = entry->file_type; break;
    case 4: value = entry->flags; break;
    case 10: value = entry->member_flags; break;
    case 12: value = static_cast<uint32_t>(entry->upload_size); break;
    default: return fail_code(owner, call, ERROR_SYNTAX);
  }
  // A value with the top bit set reads as an error code.
  if (value & 0x80000000u) owner->set_last_error(static_cast<int>(value));
  return owner->set_return_code_value(call, static_cast<int>(value));
}

int sk_project_get_entry_as_string(script* owner, sp_call_s* call) {
  int n = 0, index = 0, field = 0;
  if (const int rc = entry_read_index(owner, call, &n, &index); rc < 0) return rc;
  if (const int rc = owner->get_parameter(call, &n, &field); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_text(owner, call, NO_PROJECT);
  std::string text;
  // The index is tested first, so entry() is not asked for an entry that does not exist. A bad
  // field number ends in the same ERROR_RANGE.
  if (!entry_index_ok(index) || !entry_field_text(project_script_detail::open_database()->entry(index), field, &text))
    return fail_text(owner, call, ERROR_RANGE);
  return owner->set_return_value(call, text.c_str());
}

// Searches from an optional start index, 0 by default, with optional flags that go to the database
// as given.
int sk_project_find_entry(script* owner, sp_call_s* call) {
  int n = 0, start = 0;
  uint32_t flags = 0;
  char text[4096] = "";
  if (const int rc = owner->get_parameter(call, &n, text, sizeof text); rc < 0) return rc;
  if (const int rc = owner->get_optional_parameter(call, &n, &start); rc < 0) return rc;
  if (const int rc = owner->get_optional_parameter(call, &n, &flags); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_code(owner, call, NO_PROJECT);
  // The default start is tested too, so a search in an open project without entries answers
  // ERROR_RANGE.
  if (!entry_index_ok(start)) return fail_code(owner, call, ERROR_RANGE);
  const int found = project_script_detail::open_database()->find_entry(text, start, flags);
  if (found < 0) return fail_code(owner, call, found);
  // A found result carries two things. Bits 20 to 27 go to the last error and the low 16 bits are
  // the answer: 0x00100003 would set 0x00100000 and answer 3.
  owner->set_last_error(found & 0x0FF00000);
  return owner->set_return_code_value(call, found & 0xFFFF);
}

int sk_project_delete_entry(script* owner, sp_call_s* call) {
  int n = 0, index = 0;
  if (const int rc = entry_read_index(owner, call, &n, &index); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_code(owner, call, NO_PROJECT);
  if (!entry_index_ok(index)) return fail_code(owner, call, ERROR_RANGE);
  const int rc = project_script_detail::open_database()->delete_entry(index);
  if (rc < 0) return fail_code(owner, call, rc);
  // Reached only after a successful delete; a failure returns above and leaves the view as it is.
  refresh_view();
  return owner->set_return_code_value(call, rc);
}

int sk_project_insert_entry(script* owner, sp_call_s* call) {
  // 1.
  int n = 0, at = -1;
  // The position is required and comes before the texts; -1 is the one negative value accepted.
  if (const int rc = owner->get_parameter(call, &n, &at); rc < 0) return rc;
  entry_texts_s texts;
  if (const int rc = entry_read_texts(owner, call, &n, 0, &texts); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  // 2.-4.
  if (!is_open()) return fail_minus_one(owner, call, NO_PROJECT);
  pdb_class* database = project_script_detail::open_database();
  // The entry count itself is allowed, one more than entry_index_ok accepts, because an insert may
  // go behind the last entry. With three entries -1 and 0 to 3 pass, while -2 and 4 are refused.
  if (at != -1 && (at < 0 || at > database->entry_count()))
    return fail_minus_one(owner, call, BAD_ARGUMENT, "Invalid insert index (must be -1 or pos)");
  // The positional form requires a file name, but it may be empty, and an array may lack the
  // "Filename" key; both end here.
  if (texts.name.empty()) return fail_minus_one(owner, call, BAD_ARGUMENT, "No filename provided");
  // 5.
  const bool qualified = file::is_path_root(texts.name.c_str()) != 0;
  // Used only to find the file and its type. The entry is stored under the name the script gave,
  // so a relative name stays relative.
  std::string located = texts.name;
  if (!qualified) {
    char resolved[4096] = "";
    int qualify_flags = 0;
    std::string project_folder = entry_or_empty(database->current_name);
    // Keeps the folder of the project file up to and including the last delimiter of either kind:
    // "/work/Annual.kvf" gives "/work/". A name without a delimiter gives an empty folder.
    const size_t cut = project_folder.find_last_of("/\\");
    project_folder = cut == std::string::npos ? std::string() : project_folder.substr(0, cut + 1);
    const int rc = file::qualify_url(project_folder.c_str(), texts.name.c_str(), resolved, &qualify_flags, sizeof resolved);
    if (rc < 0) return fail_minus_one(owner, call, rc, "Cannot resolve path for insert file");
    located = resolved;
  }
  // 6.
  const int type = file_types::get_file_type(located.c_str(), nullptr);
  if (type < 0) return fail_minus_one(owner, call, type, "Unable to read file to get insert file type");
  if (type == 0) return fail_minus_one(owner, call, DUPLICATE, "Unable to determine insert file type");
  // 7.
  int duplicate = -1;
  // A rooted name is left to the database's search for absolute names. A relative one is compared
  // as text with the stored names, so "A.HTM" is refused when "a.htm" is there. The loop stops at
  // the first match, whose index goes into the message.
  if (qualified) {
    duplicate = database->find_entry_absolute(texts.name.c_str());
  } else {
    for (int i = 0; i < database->entry_count() && duplicate < 0; ++i) {
      const char* stored = database->entry(i)->name;
      if (stored != nullptr && entry_same_name(stored, texts.name.c_str())) duplicate = i;
    }
  }
  if (duplicate >= 0) {
    char message[128];
    std::snprintf(message, sizeof message, "File already defined in project at %d", duplicate);
    return fail_minus_one(owner, call, DUPLICATE, message);
  }
  // 8.
  char type_text[256] = "";
  // The description of the detected type stands in as document type when the script gives none.
  file_types::get_type_description(type, type_text);
  uint32_t members = 0;
  pdb_class::string_to_member(texts.member.c_str(), &members);
  // Starts zeroed, so the fields not set below, such as the size and the times, go in as zero. The
  // text pointers borrow from `texts` and `type_text`, which must stay alive and unchanged until
  // insert_entry returns.
  pdb_entry_s entry{};
  entry.name = texts.name.data();
  entry.file_type = static_cast<uint32_t>(type);
  entry.document_type = texts.type.empty() ? type_text : texts.type.data();
  entry.description = texts.description.data();
  entry.comment = texts.comment.data();
  entry.edit_status = texts.edit_status.data();
  entry.switches = texts.switches.data();
  entry.member_flags = members;
  const int inserted = database->insert_entry(&entry, at);
  if (inserted < 0) return fail_minus_one(owner, call, inserted);
  refresh_view();
  return owner->set_return_value(call, inserted);
}

// Changes the properties of an entry but not its file name: reading starts at slot 1, so the first
// text after the index is the type.
int sk_project_set_entry_data(script* owner, sp_call_s* call) {
  int n = 0, index = 0;
  if (const int rc = entry_read_index(owner, call, &n, &index); rc < 0) return rc;
  entry_texts_s texts;
  if (const int rc = entry_read_texts(owner, call, &n, 1, &texts); rc < 0) return rc;
  if (const int rc = owner->check_last_parameter(call, n); rc < 0) return rc;
  if (!is_open()) return fail_minus_one(owner, call, NO_PROJECT);
  pdb_class* database = project_script_detail::open_database();
  if (!entry_index_ok(index)) return fail_minus_one(owner, call, ERROR_RANGE);
  pdb_entry_edit_s edit{};
  // Null stands for a text the script did not give, and a pointer to an empty text for one given
  // as "". Testing the text for emptiness instead would lose that difference.
  edit.document_type = texts.given[1] ? texts.type.data() : nullptr;
  edit.description = texts.given[2] ? texts.description.data() : nullptr;
  edit.comment = texts.given[3] ? texts.comment.data() : nullptr;
  edit.edit_status = texts.given[4] ? texts.edit_status.data() : nullptr;
  edit.switches = texts.given[5] ? texts.switches.data() : nullptr;
  // Membership is handed over as text here, unlike in an insert, which converts it to flag bits
  // first.
  edit.member_flags = texts.given[6] ? texts.member.data() : nullptr;
  const int rc = database->update_entry_properties(index, &edit);
  if (rc < 0) return fail_minus_one(owner, call, rc);
  refresh_view();
  return owner->set_return_value(call, rc);
}

}  // namespace project
