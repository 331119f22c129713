// SGML Objects walking their document: item by item, tag by tag, to a named
// element or to the close of the current one; where the current item lies
// and what it is; reading a stretch as text and writing text back.
#include <cstring>
#include <memory>
#include <new>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/character_entities.h"

using namespace sgml_frame;

namespace {

// Content and segments are collected into this much (2 MB less one byte).
constexpr int SECTION_SIZE = 0x1FFFFF;
// The class of a tag token sits in its top four bits, so a token is masked with 0xF0000000 before
// it is compared with either of these two values.
constexpr uint32_t CLOSING_CLASS = 0x20000000u;
constexpr uint32_t OPENING_CLASS = 0x10000000u;

// The text of the item the tokenizer stands on.
int item_text(script* owner, sp_call_s* call, sgml_object* object) {
  // The tokenizer may hold no item buffer. The script then gets the empty text, never a null
  // pointer.
  const char* text = object->access->get_item_buffer();
  return owner->set_return_value(call, text != nullptr ? text : "");
}

// The walk's result: the item's text, or the empty text with the
// tokenizer's failure recorded.
int walk_result(script* owner, sp_call_s* call, sgml_object* object, int read) {
  // Only a negative result is a failure. Zero and positive results both go on to the item's text.
  if (read < 0) return fail_with_text(owner, call, read);
  return item_text(owner, call, object);
}

// A walking function: the handle and an optional pair, the look-up, the
// document, then the tokenizer's step (a negative result is its failure)
// and the text of the item it stopped at.
template <class Step>
int walk(script* owner, sp_call_s* call, Step step) {
  // x and y keep -1 when the script leaves the pair out, and each step reads that as "carry on
  // from here".
  sgml_object* object = nullptr;
  int failure = 0, x = -1, y = -1;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return read_optional_pair(owner, call, n, &x, &y); });
  // A negative result goes straight up with no return value set. A null object is a different
  // case: the parameters were read but the look-up gave nothing, so the script gets the empty
  // text.
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  // The walks answer a missing document with the end-of-data code, while the functions that set a
  // position or range answer it with ERROR_CONTEXT.
  if (!has_document(object)) return fail_with_text(owner, call, ERROR_EOD);
  // The step receives the object's own tokenizer by reference, so where it stops is where the next
  // call on the same handle starts.
  return walk_result(owner, call, object, step(object->access->parse, x, y));
}

// A start position and an optional end pair (absent, both -1).
int read_range(script* owner, sp_call_s* call, int* n, int* x1, int* y1, int* x2, int* y2) {
  // The parameters are read strictly in sequence through n, and the first failure ends the
  // reading, so the end pair is not touched after a bad start.
  int read = owner->get_parameter(call, n, x1);
  if (read >= 0) read = owner->get_parameter(call, n, y1);
  return read < 0 ? read : read_optional_pair(owner, call, n, x2, y2);
}

// A buffer of the collecting size, or null when memory is short.
std::unique_ptr<char[]> section_buffer() {
  // The buffer is on the heap because nearly 2 MB is too much for a usual stack. The nothrow form
  // turns a shortage into a null result, which every caller has to test.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[SECTION_SIZE]);
  // Only the first byte is set, which makes the buffer a valid empty text. The rest stays
  // uninitialised and must not be read before it is filled.
  if (buffer) buffer[0] = 0;
  return buffer;
}

}  // namespace

int sgml::sk_sgml_next_item(script* owner, sp_call_s* call) {
  return walk(owner, call, [](sgml_parse& parse, int x, int y) {
    // Only x is tested: at -1 the tokenizer is not moved and y is ignored. A failed move is
    // returned in place of reading, so no item is read from the old place by mistake.
    int moved = x != -1 ? parse.set_parse_position(x, y) : 0;
    return moved < 0 ? moved : parse.next_item();
  });
}

int sgml::sk_sgml_next_non_space_item(script* owner, sp_call_s* call) {
  return walk(owner, call, [](sgml_parse& parse, int x, int y) {
    int read = x != -1 ? parse.set_parse_position(x, y) : 0;
    if (read < 0) return read;
    // At least one item is read, even when the current one is not a space. With space, space, tag
    // ahead, the loop reads three times and stops on the tag. Any nonzero result also ends it, so
    // a failure met while skipping spaces reaches the caller.
    do {
      read = parse.next_item();
    } while (read == 0 && parse.item_type == SPI_TYPE_SPACE);
    return read;
  });
}

int sgml::sk_sgml_next_element(script* owner, sp_call_s* call) {
  return walk(owner, call, [](sgml_parse& parse, int x, int y) {
    // A start moves the range's start there and forgets a pending character.
    if (x != -1 || y != -1) parse.soft_reset();
    // The pair is handed on even when absent, as -1 and -1. Here the tokenizer's own search does
    // the positioning, not a separate move as in the item walks.
    return parse.next_element(x, y);
  });
}

int sgml::sk_sgml_previous_element(script* owner, sp_call_s* call) {
  // No text buffer is handed over. The text the script gets is taken from the item buffer after
  // the step has returned.
  return walk(owner, call,
              [](sgml_parse& parse, int x, int y) { return parse.previous_element(nullptr, 0, x, y); });
}

int sgml::sk_sgml_find_element(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0, x = -1, y = -1;
  char name[NAME_SIZE];
  uint32_t token = NO_TOKEN;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) {
    int read = read_optional_name_or_token(owner, call, n, name, &token);
    return read < 0 ? read : read_optional_pair(owner, call, n, &x, &y);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  dtd* vocabulary = object->access->get_dtd();
  // The DTD is tested before the document, so an object lacking both reports the missing DTD.
  if (vocabulary == nullptr) return fail_with_text(owner, call, ERROR_CONTEXT, NO_DTD_TEXT);
  if (!has_document(object)) return fail_with_text(owner, call, ERROR_EOD);
  // A name takes precedence: when it is not empty, its token replaces whatever token holds. An
  // empty name leaves the token as read, or NO_TOKEN if none was given.
  if (name[0] != 0 && (result = vocabulary->element_to_token(name, &token)) < 0)
    return fail_with_text(owner, call, result);
  int found = object->access->parse.find_next_element(token, x, y);
  if (found < 0) owner->set_last_error(found);
  // The item where the search stopped, found or not.
  return item_text(owner, call, object);
}

int sgml::sk_sgml_find_closing_element(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  // This value stands when the script leaves the flags out.
  uint32_t flags = 3;
  int result = open_object_call(owner, call, &object, &failure,
                                [&](int* n) { return owner->get_optional_parameter(call, n, &flags); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, "");
  if (!has_document(object)) return fail_with_text(owner, call, ERROR_EOD);
  sgml_parse& parse = object->access->parse;
  uint32_t token = object->access->element.data.element;
  if (parse.item_type != SPI_TYPE_TAG) return fail_with_text(owner, call, ERROR_CONTEXT, "No Tag in Buffer");
  // This test comes before the next one only for its message. A token of 0x20000005 masks to
  // 0x20000000 and is reported as a closing element, 0x10000005 passes both tests, and any other
  // class falls to the second.
  if ((token & 0xF0000000u) == CLOSING_CLASS)
    return fail_with_text(owner, call, ERROR_CONTEXT, "Buffer Contains Closing Element");
  if ((token & 0xF0000000u) != OPENING_CLASS)
    return fail_with_text(owner, call, ERROR_CONTEXT, "No Open Token in Buffer");
  // The buffer is allocated only after the checks, so a refused call does not cost 2 MB.
  std::unique_ptr<char[]> content = section_buffer();
  if (!content) return fail_with_text(owner, call, ERROR_MEMORY);
  int found = parse.find_closing_element(nullptr, content.get(), SECTION_SIZE, flags, nullptr);
  if (found < 0) return fail_with_text(owner, call, found, "Unable to Find Closing Tag");
  return owner->set_return_value(call, content.get());
}

int sgml::sk_sgml_set_position(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0, x = 0, y = 0;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) {
    int read = owner->get_parameter(call, n, &x);
    return read < 0 ? read : owner->get_parameter(call, n, &y);
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  if (!has_document(object)) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DATA_TEXT);
  int moved = object->access->parse.set_parse_position(x, y);
  if (moved < 0) return fail_with_code(owner, call, moved);
  // A result of zero or more is passed to the script unchanged.
  return owner->set_return_code_value(call, moved);
}

int sgml::sk_sgml_set_data_range(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  // The start pair is required. The end pair stays at -1 and -1 when left out and is passed to the
  // tokenizer that way.
  int failure = 0, x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) { return read_range(owner, call, n, &x1, &y1, &x2, &y2); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  if (!has_document(object)) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DATA_TEXT);
  int set = object->access->parse.set_data_range(x1, y1, x2, y2);
  if (set < 0) return fail_with_code(owner, call, set);
  return owner->set_return_code_value(call, set);
}

int sgml::sk_sgml_get_item_position(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  // With no object the script still gets a cluster, but one without keys, so it can't mistake it
  // for a position of 0, 0.
  if (object == nullptr) return owner->set_empty_cluster(call);
  const sgml_parse& parse = object->access->parse;
  const struct {
    const char* key;
    int value;
  } fields[] = {{"s_x", parse.item_start_x}, {"s_y", parse.item_start_y}, {"e_x", parse.item_end_x},
                {"e_y", parse.item_end_y}};
  // The pairs are added one by one in the order of the table, and the first failure ends the call.
  for (const auto& field : fields)
    if ((result = owner->set_return_cluster_pair(call, field.key, field.value)) < 0) return result;
  return 0;
}

int sgml::sk_sgml_get_item_field(script* owner, uint32_t code, sp_call_s* call) {
  using namespace sgml_fn;
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  // This decides what a missing object returns: -1 for a position, as with an absent coordinate
  // elsewhere, or the failure code for the other three. A new field that is not a position must be
  // added both here and in the switch.
  const bool position = code != SGMLGetItemType && code != SGMLGetItemSize && code != SGMLGetItemResult;
  if (object == nullptr) {
    if (position) return owner->set_return_value(call, -1);
    return owner->set_return_code_value(call, failure);
  }
  const sgml_parse& parse = object->access->parse;
  switch (code) {
    case SGMLGetItemPosSX:
      return owner->set_return_value(call, parse.item_start_x);
    case SGMLGetItemPosSY:
      return owner->set_return_value(call, parse.item_start_y);
    case SGMLGetItemPosEX:
      return owner->set_return_value(call, parse.item_end_x);
    case SGMLGetItemPosEY:
      return owner->set_return_value(call, parse.item_end_y);
    case SGMLGetItemType:
      return owner->set_return_value(call, parse.item_type);
    case SGMLGetItemSize:
      return owner->set_return_code_value(call, parse.item_length);
    // SGMLGetItemResult has no case of its own and is served here.
    default:
      return owner->set_return_code_value(call, static_cast<int>(parse.item_result));
  }
}

int sgml::sk_sgml_get_character_value(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  int result = open_object_call(owner, call, &object, &failure, no_more);
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, 0);
  const char* text = object->access->get_item_buffer();
  // The current item must be a character item. Any other type, or no buffer, gives 0 with
  // ERROR_CONTEXT.
  if (object->access->parse.item_type != SPI_TYPE_CHAR || text == nullptr)
    return fail_with_value(owner, call, ERROR_CONTEXT, 0);
  return char_entity_value(owner, call, object, text);
}

int sgml::char_entity_value(script* owner, sp_call_s* call, sgml_object* object, const char* text) {
  uint32_t value = 0;
  int length = 0;
  // XML kinds know only the XML names; HTML 5 (whose DTD also writes the
  // XML way) knows every HTML name.
  const dtd* vocabulary = object->access->get_dtd();
  // With no DTD the flag is 0, so every HTML name is accepted. The name amp gives 38 either way,
  // while eacute gives 233 only with the HTML names.
  int xml = vocabulary != nullptr && dtd::is_dtd_xml(vocabulary->dtd_type) ? 1 : 0;
  int decoded = character_entities::entity_to_dchar(text, &value, xml, &length);
  if (decoded < 0) return fail_with_value(owner, call, decoded, 0);
  return owner->set_return_value(call, static_cast<int>(value));
}

int sgml::sk_sgml_get_segment(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0, x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) { return read_range(owner, call, n, &x1, &y1, &x2, &y2); });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_value(call, 0);
  // Without a document the result is a number, not a text.
  if (!has_document(object)) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DATA_TEXT);
  sgml_parse& parse = object->access->parse;
  sgml_parse_state_s saved{};
  // The state must be saved before the range is changed below, since reading the segment moves the
  // same tokenizer that the script walks with.
  parse.save_position(&saved);
  std::unique_ptr<char[]> segment = section_buffer();
  if (!segment) return fail_with_text(owner, call, ERROR_MEMORY);
  int read = parse.set_data_range(x1, y1, x2, y2);
  // The text is collected only if the range was accepted. Otherwise the failure is carried past
  // the restore and reported after it.
  if (read >= 0) read = parse.get_section_html(segment.get(), SECTION_SIZE);
  // The range as it was, the reading position after the segment.
  const int end_x = parse.item_end_x, end_y = parse.item_end_y;
  // The restore comes before the failure test, so a failed read also leaves the tokenizer as it
  // was.
  parse.restore_position(&saved);
  if (read < 0) return fail_with_text(owner, call, ERROR_RANGE);
  // The move is made within the restored range, so a later walk goes on behind the segment.
  parse.set_parse_position(end_x, end_y);
  return owner->set_return_value(call, segment.get());
}

int sgml::sk_sgml_write_segment(script* owner, sp_call_s* call) {
  sgml_object* object = nullptr;
  int failure = 0;
  char* text = nullptr;
  int area[4] = {};
  int result = open_object_call(owner, call, &object, &failure, [&](int* n) {
    int read = read_ansi_text(owner, call, n, &text);
    // The text comes first, then four required numbers. The loop stops at the first that fails,
    // and a failed text skips them all.
    for (int i = 0; i < 4 && read >= 0; ++i) read = owner->get_parameter(call, n, &area[i]);
    return read;
  });
  if (result < 0) return result;
  if (object == nullptr) return owner->set_return_code_value(call, failure);
  if (!has_document(object)) return fail_with_code(owner, call, ERROR_CONTEXT, NO_DATA_TEXT);
  md_segment_s segment{};
  // The four numbers fill the region in the order the script gave them.
  segment.region = {area[0], area[1], area[2], area[3]};
  segment.text = text;
  int written = 0;
  // An object with an editor has the change written through it, inside a transaction, and a
  // transaction that fails to open prevents the write. Without an editor the text goes directly
  // into the mapped data.
  if (object->edit != nullptr) {
    written = object->edit->transaction_open(0);
    if (written >= 0) written = object->edit->write_segment(&segment);
  } else {
    written = object->access->parse.get_mapped_data()->write_segment(&segment);
  }
  if (written < 0) return fail_with_code(owner, call, written);
  // The tokenizer stays where it was, over the changed lines.
  sgml_parse& parse = object->access->parse;
  sgml_parse_state_s kept{};
  parse.save_position(&kept);
  parse.restore_position(&kept);
  return owner->set_return_code_value(call, written);
}
