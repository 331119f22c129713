// html_comments: the review comments and annotations of the text view. The
// view builds one on its stack for each command, calls one member with the
// exchange of the active window and destroys it. Comments are plain SGML
// comments or the comment-coded fields "Comment" and "Annotation".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "Platform/win_types.h"

class mapped_data;
class progress;

namespace html_comments_messages {
constexpr int DESELECT = 3171;
constexpr int NOT_ON_COMMENT = 3172;
constexpr int NO_COMMENTS = 3175;
constexpr int NONE_IN_MODE = 3176;
constexpr int NO_ANNOTATIONS = 3177;
constexpr int TEXT_REQUIRED = 3181;
constexpr int ABANDON_CHANGES = 3182;
constexpr int CONTROL_FIELD = 3183;
constexpr int KIND_NAMES = 3685;
}  // namespace html_comments_messages

// List kinds: comment fields, plain comments, every comment, annotations.
constexpr int HTML_COMMENTS_FIELDS = 0;
constexpr int HTML_COMMENTS_PLAIN = 1;
constexpr int HTML_COMMENTS_ALL = 2;
constexpr int HTML_COMMENTS_ANNOTATIONS = 3;

// Entry flags.
constexpr uint32_t HTML_COMMENT_ALTERED = 0x1;
constexpr uint32_t HTML_COMMENT_DELETED = 0x2;
constexpr uint32_t HTML_COMMENT_FIELD = 0x10000;
constexpr uint32_t HTML_COMMENT_ANNOTATION = 0x20000;
constexpr uint32_t HTML_COMMENT_CONTROL = 0x100000;

// One listed comment, in document order.
struct html_comment_entry_s {
  int32_t start_x, start_y, end_x, end_y;
  int32_t text_index;
  char* text;  // into the pool; refreshed by set_cam_pointers
  char name[32];
  char date[32];
  uint32_t flags;
};

class comment_props_page;

class html_comments {
 public:
  html_comments();
  ~html_comments();
  html_comments(const html_comments&) = delete;
  html_comments& operator=(const html_comments&) = delete;

  // The module handle of the dialogs and messages.
  static HINSTANCE instance();
  // The list kind last shown for comments and the "Use Field Comments"
  // choice, kept for the process.
  static int& remembered_kind();
  static int& remembered_use_fields();

  int comment_new(edit_data_exchange* edx);
  int annotation_new(edit_data_exchange* edx);
  int comment_edit(edit_data_exchange* edx);
  int annotation_edit(edit_data_exchange* edx);
  int comment_delete(edit_data_exchange* edx);
  // Not built in the system either: "to be completed", and 0.
  int comment_next(edit_data_exchange* edx);
  int comment_previous(edit_data_exchange* edx);
  int comment_delete_all(edit_data_exchange* edx);
  int annotation_next(edit_data_exchange* edx);
  int annotation_previous(edit_data_exchange* edx);
  int annotation_delete(edit_data_exchange* edx);
  int annotation_delete_all(edit_data_exchange* edx);

  // The list of one kind over the document set up; 0 when the document
  // holds any comment (the list may still be empty), else ERROR_EOD.
  int build_map(int kind);
  int set_cam_pointers();
  int entry_count() const { return static_cast<int>(entries.size()); }
  html_comment_entry_s* entry(int index) { return &entries[static_cast<size_t>(index)]; }
  // Puts a new text for an entry into the pool.
  int set_entry_text(int index, const char* text);

  // Sets the object up on a document without a view (for the scripts and
  // the tests of the list).
  int setup_sgml_stuff(mapped_data* given);

 private:
  friend class comment_props_page;
  int setup_sgml_stuff(edit_data_exchange* given);
  int apply_map_changes();
  int insert(uint32_t field_kind);
  int properties(uint32_t field_kind);
  // The text of a field comment of the kind, or of a plain comment.
  std::string comment_text(uint32_t field_kind, bool as_field, const char* text, const char* date,
                           const char* name);
  int say(int string_id);

  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  sgml_access parser;
  sgml_field field_reader;
  std::vector<std::string> pool;
  std::vector<html_comment_entry_s> entries;
  html_comment_entry_s* first = nullptr;
  parameter parameters;
  int silent = 0;
  progress* meter = nullptr;
};
