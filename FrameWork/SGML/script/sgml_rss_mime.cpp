// RSS/Atom Objects and MIME Objects: a feed file loaded and its items
// listed; a MIME message (a mail or a saved web archive) opened from a file
// or a text, its header fields and parts listed, a part written to a file or
// given back as text.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/structure/mime_data.h"
#include "FrameWork/SGML/structure/rss_data.h"
#include "FrameWork/Support/filetypes/file_types.h"

using namespace sgml_frame;

namespace {

// Both codes are negative once cast. This one answers a part index that names no part, the next
// one a part name refused as a file name.
constexpr int MIME_INDEX_FAILURE = static_cast<int>(0x87000002u);
constexpr int MIME_NAME_FAILURE = static_cast<int>(0x87000003u);
// Room for 4096 characters and the closing zero.
constexpr int PATH_SIZE = 4097;
// Header names and values longer than 1,048,575 bytes are cut to this length, not refused.
constexpr size_t HEADER_TEXT_LIMIT = 0xFFFFF;

// The cast from void* is right only while objects registered under SOT_RSS_OBJECT are rss_data, as
// sk_rss_load_feed does. Registering another type under that kind would break each handler that
// uses this look-up.
rss_data* find_rss(script* owner, void* handle) {
  return static_cast<rss_data*>(owner->find_object(handle, static_cast<int>(sgml::SOT_RSS_OBJECT)));
}

// The same bond holds between SOT_MIME_OBJECT and the mime_data that sk_mime_open registers.
mime_data* find_mime(script* owner, void* handle) {
  return static_cast<mime_data*>(owner->find_object(handle, static_cast<int>(sgml::SOT_MIME_OBJECT)));
}

// The handle and an index, then the end check.
int read_handle_index(script* owner, sp_call_s* call, void** handle, int* index) {
  // The position n is shared by the reads and the end check, so their order fixes the script's
  // argument order: handle first, then index.
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, index)) < 0) return result;
  return owner->check_last_parameter(call, n) < 0 ? SP_ERROR_EXTRA : 0;
}

// Named texts of a cluster: a failing engine result ends the list, and a
// text too large for the cluster makes the call's result the refusal.
struct text_pairs {
  script* owner;
  sp_call_s* call;
  // Handlers add their pairs without testing each one and return this value once at the end; after
  // a failure the later adds do nothing, so the first failure is the one reported.
  int result = 0;
  // Kept apart from result because a refusal is an answer already set for the script, and must
  // stop further pairs even when result is not negative.
  bool refused = false;
  void add(const char* name, const char* text) {
    if (result >= 0 && !refused) result = put_cluster_text(owner, call, name, text, &refused);
  }
  // A null or empty text leaves the key out of the cluster altogether, while add passes such a
  // text on.
  void add_when_set(const char* name, const char* text) {
    if (text != nullptr && text[0] != 0) add(name, text);
  }
  void add_int(const char* name, int value) {
    // The longest int, "-2147483648", needs 12 bytes with its closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    add(name, text);
  }
  void add_word(const char* name, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    add(name, text);
  }
};

// The file-name part of a path (after its last "/" or "\").
const char* leaf_of(const char* path) {
  // Returns a pointer into the given path, not a copy, so it is valid only as long as the path is.
  // "images/a.gif" gives "a.gif", "a.gif" gives itself, and "images/" gives an empty text, which
  // sk_mime_item_to_file takes as the sign of a folder.
  const char* leaf = path;
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') leaf = c + 1;
  return leaf;
}

std::string file_type_name(uint32_t code) {
  // Starts empty, so a code for which nothing is written yields an empty name.
  char name[256] = "";
  file_types::file_type_to_file_code(code, name);
  return name;
}

}  // namespace

// Deleted here, where the class is fully defined. The script header only declares these classes,
// and deleting through a mere declaration would not run their destructors properly.
void sgml::free_rss_object(rss_data* object) { delete object; }
void sgml::free_mime_object(mime_data* object) { delete object; }

// ---- RSS/Atom Objects ----

int sgml::sk_rss_load_feed(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  char* path = nullptr;
  if ((result = read_ansi_text(owner, call, &n, &path)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // Held by the unique_ptr until registration succeeds, so each early return below frees the feed.
  std::unique_ptr<rss_data> made(new (std::nothrow) rss_data());
  if (!made) {
    owner->set_last_error(ERROR_MEMORY);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // A load failure is not an engine error: the script gets a null handle and can read the code as
  // the last error.
  if ((result = made->load_feed_file(path, 0)) < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // The order matters: the pointer is registered while still owned here, and released only after
  // success. Releasing it first would leak the feed when registration fails.
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_RSS_OBJECT), 0, 0)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_rss_get_item_count(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle(owner, call, &handle);
  if (result < 0) return result;
  rss_data* feed = find_rss(owner, handle);
  if (feed == nullptr) return fail_with_code(owner, call, BAD_HANDLE);
  return owner->set_return_value(call, static_cast<int>(feed->items.size()));
}

int sgml::sk_rss_get_item_properties(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0;
  int result = read_handle_index(owner, call, &handle, &index);
  if (result < 0) return result;
  rss_data* feed = find_rss(owner, handle);
  if (feed == nullptr) return fail_with_list(owner, call, BAD_HANDLE);
  // The size is cast to int so that the comparison is signed. With three items the indexes 0 to 2
  // pass, and an empty feed refuses them all.
  if (index < 0 || index >= static_cast<int>(feed->items.size())) return fail_with_list(owner, call, ERROR_RANGE);
  const rss_item_s& item = feed->items[static_cast<size_t>(index)];
  text_pairs pairs{owner, call};
  // The title key is added for each item, with an empty title passed as null just like a missing
  // one. The other texts are dropped when empty, so scripts must expect those keys to be absent.
  pairs.add("Title", item.s_title != nullptr && item.s_title[0] != 0 ? item.s_title : nullptr);
  pairs.add_when_set("Subtitle", item.s_subtitle);
  pairs.add_when_set("Description", item.s_description);
  // Needs both the feed's flag and a channel of zero or more, so a negative channel shows as a
  // missing key and not as a number.
  if (feed->rss_flag && item.channel >= 0) pairs.add_int("RSSChannelIndex", item.channel);
  pairs.add_when_set("Category", item.s_category);
  pairs.add_when_set("ID", item.s_guid);
  pairs.add_when_set("Link", item.s_link);
  pairs.add_when_set("PublicationDate", item.s_pub_date);
  return pairs.result;
}

// ---- MIME Objects ----

int sgml::sk_mime_open(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  char* text = nullptr;
  if ((result = read_ansi_text(owner, call, &n, &text)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  std::unique_ptr<mime_data> made(new (std::nothrow) mime_data());
  if (!made) {
    owner->set_last_error(ERROR_MEMORY);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // Set before the text or file is mapped, so that it is in force while the message is read.
  made->flags |= MIME_SILENT;
  // A line break decides what the argument is: "mail.eml" is opened as a file, while "Subject:
  // x\r\n\r\nbody" is read as the message itself. A message text on a single line without a break
  // is therefore taken as a file name.
  const bool message = std::strpbrk(text, "\r\n") != nullptr;
  if ((result = message ? made->map_string(text) : made->map_file(text)) < 0) {
    owner->set_last_error(result);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  }
  // As with feeds, ownership passes on only once registration has succeeded; on failure the
  // message is freed on return.
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_MIME_OBJECT), 0, 0)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_mime_enumerate_items(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle(owner, call, &handle);
  if (result < 0) return result;
  mime_data* message = find_mime(owner, handle);
  if (message == nullptr) return fail_with_list(owner, call, BAD_HANDLE);
  // Answered apart because the loop would write nothing and leave the cluster unset.
  if (message->get_file_count() == 0) return owner->set_empty_cluster(call);
  for (int i = 0; i < message->get_file_count(); ++i) {
    const mime_part_s* part = message->get_part(i);
    // The location wins over the file name. A part with neither still adds an empty entry, so the
    // entries stay in step with the part indexes the other handlers take.
    const std::string& path = part->location.empty() ? part->file_name : part->location;
    if ((result = owner->set_return_cluster_pair(call, nullptr, path.c_str(), 0)) < 0) return result;
  }
  return 0;
}

int sgml::sk_mime_get_item_properties(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0;
  int result = read_handle_index(owner, call, &handle, &index);
  if (result < 0) return result;
  mime_data* message = find_mime(owner, handle);
  if (message == nullptr) return fail_with_list(owner, call, BAD_HANDLE);
  const mime_part_s* part = message->get_part(index);
  // No range test is made here: a null part is the sign of a bad index.
  if (part == nullptr) return fail_with_list(owner, call, MIME_INDEX_FAILURE);
  const std::string& path = part->location.empty() ? part->file_name : part->location;
  text_pairs pairs{owner, call};
  pairs.add_int("StartLine", part->first_line);
  pairs.add_int("EndLine", part->end_line);
  pairs.add_int("Layer", part->nesting);
  pairs.add("FullPath", path.c_str());
  // The last piece of FullPath: "images/a.gif" gives the name "a.gif".
  pairs.add("Name", leaf_of(path.c_str()));
  pairs.add("Encoding", part->encoding_name.c_str());
  pairs.add("Content-Type", part->content_type.c_str());
  pairs.add_word("Flags", part->part_flags);
  pairs.add_word("FileTypeCode", static_cast<uint32_t>(part->file_type));
  // file_type_name returns a temporary string; it lives to the end of this statement, so its
  // c_str() stays valid during the add. Keeping that pointer for a later line would not work.
  pairs.add("FileTypeString", file_type_name(static_cast<uint32_t>(part->file_type)).c_str());
  pairs.add_word("EncodingType", static_cast<uint32_t>(part->encoding));
  pairs.add_word("ApplicationType", static_cast<uint32_t>(part->application_type));
  pairs.add("ApplicationTypeString", file_type_name(static_cast<uint32_t>(part->application_type)).c_str());
  pairs.add("Created", part->created.c_str());
  pairs.add("Modified", part->modified.c_str());
  pairs.add_int("c_i1", part->c_i1);
  pairs.add_int("c_i2", part->c_i2);
  return pairs.result;
}

int sgml::sk_mime_item_to_file(script* owner, sp_call_s* call) {
  int n = 0, result = 0, index = 0;
  void* handle = nullptr;
  char path[PATH_SIZE] = {};
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &index)) < 0) return result;
  // The size goes along with the buffer to bound what is written into it.
  if ((result = owner->get_parameter(call, &n, path, sizeof path)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  mime_data* message = find_mime(owner, handle);
  if (message == nullptr) return fail_with_code(owner, call, BAD_HANDLE);
  const mime_part_s* part = message->get_part(index);
  if (part == nullptr) return fail_with_code(owner, call, MIME_INDEX_FAILURE);
  std::string target = path;
  // A path with nothing after its last separator names a folder: "out/" with a part "a.gif"
  // becomes "out/a.gif". "out/b.gif" is used as it is, and "out" without a separator is taken as a
  // file name. An empty path also lands here and leaves just the part's own name.
  if (leaf_of(path)[0] == 0) {
    // A folder: the part's own name inside it, which may not steer the path
    // out of the folder.
    const std::string& full = part->location.empty() ? part->file_name : part->location;
    // The name comes from the message, so it is first cut to its last piece and then tested, and
    // only a name that passes is joined to the folder. Keep both steps ahead of the join.
    const std::string name = leaf_of(full.c_str());
    if (!mime_part_name_is_safe(name)) return fail_with_code(owner, call, MIME_NAME_FAILURE);
    target += name;
  }
  // The export's result goes to the script either way; a negative one is recorded as the last
  // error as well.
  result = message->export_file(index, target.c_str());
  if (result < 0) owner->set_last_error(result);
  return owner->set_return_code_value(call, result);
}

int sgml::sk_mime_item_to_string(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int index = 0;
  int result = read_handle_index(owner, call, &handle, &index);
  if (result < 0) return result;
  mime_data* message = find_mime(owner, handle);
  if (message == nullptr) return fail_with_text(owner, call, BAD_HANDLE);
  std::string decoded;
  // The index goes straight to the decoder, whose negative result becomes the failure of the call.
  if ((result = message->decode_entry(index, &decoded)) < 0) return fail_with_text(owner, call, result);
  // A zero byte before the end: not a text.
  const size_t zero = decoded.find('\0');
  // One zero at the very end is allowed: "abc" plus a zero has size 4 with the zero at 3, and 3 +
  // 1 < 4 is false. With a zero at 1 in four bytes, 2 < 4 holds and the part is refused with
  // ERROR_CONTEXT.
  if (zero != std::string::npos && zero + 1 < decoded.size()) return fail_with_text(owner, call, ERROR_CONTEXT);
  // strlen leaves out a closing zero that the check above let through, so that "abc" plus a zero
  // is returned with length 3.
  return owner->set_return_value(call, decoded.c_str(), static_cast<int>(std::strlen(decoded.c_str())));
}

int sgml::sk_mime_get_properties(script* owner, sp_call_s* call) {
  void* handle = nullptr;
  int result = read_handle(owner, call, &handle);
  if (result < 0) return result;
  mime_data* message = find_mime(owner, handle);
  if (message == nullptr) return fail_with_list(owner, call, BAD_HANDLE);
  const int count = message->get_parameter_count();
  // A message without header fields is a failure with ERROR_EOD, unlike a message without parts,
  // which gives an empty cluster.
  if (count == 0) return fail_with_list(owner, call, ERROR_EOD);
  // The size is announced first, so the loop must write exactly count rows of two pairs each, and
  // each row must be closed before the next one starts. A failing step returns at once and leaves
  // the table unfinished.
  if ((result = owner->set_return_cluster_table_start(call, count, 2)) < 0) return result;
  for (int i = 0; i < count; ++i) {
    const auto& field = message->header_parameters[static_cast<size_t>(i)];
    if ((result = owner->set_return_cluster_table_row_start(call, i)) < 0) return result;
    const std::string name = field.first.substr(0, HEADER_TEXT_LIMIT);
    const std::string value = field.second.substr(0, HEADER_TEXT_LIMIT);
    if ((result = owner->set_return_cluster_pair(call, "Name", name.c_str(), 0)) < 0) return result;
    if ((result = owner->set_return_cluster_pair(call, "Value", value.c_str(), 0)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
  }
  return owner->set_return_cluster_table_end(call);
}
