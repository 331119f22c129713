// EDGAR R-tag normalisation: a document marked with INS and DEL becomes
// one marked with R elements, block by block through the HTML block
// builder, with each change listed in a log; and the later pass that points
// those log lines at the R tags of the written result.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Review/revision/revision_tokens.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace rt = revision_tokens;

namespace {

constexpr int kTailLimit = 256;
constexpr char kDeletionMark[] = "\x1A";

bool is_severe(int rc) { return static_cast<uint32_t>(rc) >= 0xC0000000u; }

bool pool_has_string(xStringPool* pool) { return pool && pool->is_pool_allocated(); }

}  // namespace

// The state of one normalisation: the output, the block builder and the
// stack of open elements, walked item by item over the access.
struct r_tag_normaliser {
  html_revision& self;
  class log* change_log;
  sgml_access& access;
  xStringPool output{"R Tags"};
  html_style builder;
  html_stack stack;
  bool rebuilding = false;
  bool inserting = false;
  uint32_t open_block = 0;
  std::string tail;
  md_segment_s segment{};

  r_tag_normaliser(html_revision& owner, class log* given)
      : self(owner), change_log(given), access(*owner.access) {}

  std::string_view item() const {
    const char* text = access.get_item_buffer();
    if (!text) return {};
    const int length = std::clamp(access.parse.item_length, 0, access.get_item_buffer_size());
    return {text, strnlen(text, static_cast<size_t>(length))};
  }
  uint32_t token() const { return access.parse.item_type == SPI_TYPE_TAG ? access.element.data.element : 0; }

  // The current item as the source holds it, line breaks included.
  int copy_item() {
    const sgml_parse& parse = access.parse;
    std::string_view text = item();
    if (parse.item_start_y != parse.item_end_y || parse.item_length >= access.get_item_buffer_size() - 1) {
      mapped_data* source = parse.get_mapped_data();
      if (!source) return ERROR_CONDITION;
      source->release_segment_memory(&segment);
      segment = md_segment_s{};
      segment.region = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
      segment.flags = MD_SEGMENT_CR | MD_SEGMENT_CRLF | MD_SEGMENT_OWN_BUFFERS;
      if (const int rc = source->read_segment(&segment); rc < 0) return rc;
      text = std::string_view(segment.text ? segment.text : "", static_cast<size_t>(std::max(segment.size, 0)));
    }
    if (text.empty()) return 0;
    const int rc = output.append_string(text.data(), static_cast<int>(text.size()));
    return rc < 0 ? rc : 0;
  }
  int write(const char* text) {
    const int rc = output.append_string(text, -1);
    return rc < 0 ? rc : 0;
  }
  // The current item to the builder while a block is rebuilt, else as it is.
  int pass_item() {
    if (!rebuilding) return copy_item();
    const int rc = builder.add_parsed_element();
    return rc < 0 ? rc : 0;
  }
  // An R opening or closing tag, made on the access's element record, to
  // the builder (the item under it is a tag that is not passed on).
  int add_r_tag(uint32_t r_token) {
    access.element.reset(r_token);
    const int rc = builder.add_parsed_element();
    return rc < 0 ? rc : 0;
  }
  int flush_block() {
    // A block read without all its attributes is not written short of them.
    if (builder.flags & HS_ATOMS_REFUSED) return ERROR_OVERFLOW;
    const int rc = builder.get_coded_block(&output, nullptr, nullptr, 0, -1, -1);
    if (rc < 0) return rc;
    return builder.reset();
  }
  int write_closing_p() {
    sgml_element closing;
    closing.set_dtd(access.get_dtd());
    closing.reset(rt::P_END);
    char tag[32] = {};
    if (closing.element_to_string(tag, sizeof tag) < 0 || !tag[0]) std::strcpy(tag, "</P>");
    return write(tag);
  }
  int log_pending() {
    if (!self.pending_change) return 0;
    self.pending_change = 0;
    const int rc = self.log_change(change_log, "INSERTED:   %s");
    self.clear_change();
    return rc;
  }

  int run();
  int copy_head();
  int main_loop();
  int on_text();
  int on_tag(uint32_t tag, bool* done);
  int on_block(uint32_t tag);
  int finish();
};

int r_tag_normaliser::run() {
  builder.set_sgml_access_class(&access);
  builder.flags |= HS_QUIET;
  if (const int rc = builder.reset(); rc < 0) return rc;
  stack.set_sgml_access(&access);
  stack.initialize_stack();
  self.clear_change();
  self.pending_change = 0;
  // 1: the first element decides whether a head is copied first.
  int rc = access.parse.next_element();
  if (is_severe(rc)) return rc;
  const uint32_t first = rc == 0 ? access.element.data.element : 0;
  access.parse.set_data_range(0, 0, -1, -1);
  if (first != 0 && sgml_code::is_head_element(first)) {
    if ((rc = copy_head()) < 0) return rc;
    bool done = false;
    if (rc == 1 && (rc = on_tag(token(), &done)) < 0) return rc;
    if (done) return finish();
  }
  if ((rc = main_loop()) < 0) return rc;
  return finish();
}

// 2: the head is copied as it is, up to and with the BODY opening tag, less
// its revision marks; deleted text in it is dropped without a log line. A
// document without BODY has its body begin at the first block or table tag,
// which is left to the main loop (answer 1): else its changes would be lost.
int r_tag_normaliser::copy_head() {
  for (;;) {
    const int rc = access.parse.next_item();
    if (rc == ERROR_EOD) return 0;
    if (is_severe(rc)) return rc;
    const uint32_t tag = token();
    if (tag == rt::DEL) {
      if (const int skipped = self.normalize_skip_deleted(nullptr); skipped < 0) return skipped;
      continue;
    }
    if (tag == rt::INS || tag == rt::INS_END || tag == rt::R || tag == rt::R_END || tag == rt::DEL_END) continue;
    if (!sgml_code::is_head_element(tag) && (sgml_code::is_block_element(tag) || sgml_code::is_table_element(tag)))
      return 1;
    if (const int copied = copy_item(); copied < 0) return copied;
    if (tag == rt::BODY) return 0;
  }
}

int r_tag_normaliser::main_loop() {
  for (;;) {
    const int rc = access.parse.next_item();
    if (rc == ERROR_EOD) return 0;
    if (is_severe(rc)) return rc;
    const uint32_t tag = token();
    bool done = false;
    const int step = (access.parse.item_type != SPI_TYPE_TAG || tag == rt::COMMENT) ? on_text() : on_tag(tag, &done);
    if (step < 0) return step;
    if (done) return 0;
  }
}

// 3.1: text, white space, entities and comments; inserted text also goes to
// the change text.
int r_tag_normaliser::on_text() {
  if (const int rc = pass_item(); rc < 0) return rc;
  if (inserting) {
    if (access.parse.item_type == SPI_TYPE_SPACE) {
      self.add_change_space();
    } else {
      const std::string_view text = item();
      self.add_change_text(text.data(), static_cast<int>(text.size()));
    }
  }
  return 0;
}

int r_tag_normaliser::on_tag(uint32_t tag, bool* done) {
  // 3.2: the end of BODY or HTML ends the walk; it is written last.
  if (sgml_code::is_head_element(tag) == 5) {
    const std::string_view text = item();
    tail.assign(text.substr(0, kTailLimit));
    *done = true;
    return 0;
  }
  // 3.3
  if (const int rc = stack.add_element(0); is_severe(rc)) return rc;
  // 3.4
  if (sgml_code::is_inline_element(tag) && !sgml_code::is_revision_element(tag)) return pass_item();
  // 3.5
  if (sgml_code::is_block_element(tag) || sgml_code::is_table_element(tag)) return on_block(tag);
  int rc = 0;
  switch (tag) {
    case rt::INS:  // 3.6
      if (rebuilding && (rc = add_r_tag(rt::R)) < 0) return rc;
      inserting = true;
      if ((rc = log_pending()) < 0) return rc;
      self.pending_change = tag;
      self.clear_change();
      return 0;
    case rt::INS_END:  // 3.7; an end without an INS open lists nothing
      if (!inserting) return 0;
      if (rebuilding && (rc = add_r_tag(rt::R_END)) < 0) return rc;
      inserting = false;
      rc = self.log_change(change_log, "INSERTED:   %s");
      self.clear_change();
      self.pending_change = 0;
      return rc;
    case rt::DEL:  // 3.8: the deletion leaves an R holding the mark 0x1A.
      if ((rc = log_pending()) < 0) return rc;
      if (rebuilding) {
        if ((rc = add_r_tag(rt::R)) < 0) return rc;
        if ((rc = builder.add_parsed_element(kDeletionMark)) < 0) return rc;
        if ((rc = add_r_tag(rt::R_END)) < 0) return rc;
      }
      return self.normalize_skip_deleted(&stack, change_log);
    default:  // 3.9
      if (sgml_code::is_revision_element(tag)) return 0;
      return pass_item();
  }
}

// 3.5: a block or table tag ends the block being rebuilt; a block that is
// not a table frame starts the next one.
int r_tag_normaliser::on_block(uint32_t tag) {
  int rc = 0;
  if (sgml_element::is_close_tag(tag)) {
    if (rebuilding && (rc = flush_block()) < 0) return rc;
    if ((rc = copy_item()) < 0) return rc;
    rebuilding = false;
    open_block = 0;
    return 0;
  }
  if (rebuilding) {
    if ((rc = flush_block()) < 0) return rc;
    if (open_block == rt::P && (rc = write_closing_p()) < 0) return rc;
  }
  open_block = tag;
  if ((rc = copy_item()) < 0) return rc;
  if (sgml_code::is_table_frame_element(tag)) return 0;
  if ((rc = builder.reset()) < 0) return rc;
  if (inserting && (rc = add_r_tag(rt::R)) < 0) return rc;
  rebuilding = true;
  return 0;
}

// 4, 5: the last block, a change left open, the tail and what follows it;
// then the output takes the pool's place.
int r_tag_normaliser::finish() {
  int rc = 0;
  if (rebuilding && (rc = flush_block()) < 0) return rc;
  if ((rc = log_pending()) < 0) return rc;
  if (!tail.empty()) {
    if ((rc = output.append_string(tail.data(), static_cast<int>(tail.size()))) < 0) return rc;
    for (;;) {
      rc = access.parse.next_item();
      if (rc == ERROR_EOD) break;
      if (is_severe(rc)) return rc;
      if ((rc = copy_item()) < 0) return rc;
    }
  }
  return 0;
}

int html_revision::normalize_to_r_tags(xStringPool* pool, class log* change_log) {
  if (!pool_has_string(pool)) return ERROR_CONDITION;
  const std::string text(pool->get_string_pointer(0), static_cast<size_t>(pool->get_pool_size()));
  access->set_default_kind(1);
  if (const int rc = access->set_string(text.c_str()); rc < 0) return rc;
  item_text = access->get_item_buffer();
  r_tag_normaliser normaliser(*this, change_log);
  if (const int rc = normaliser.run(); rc < 0) return rc;
  if (normaliser.output.get_pool_size() == 0 && normaliser.output.append_string("", 0) < 0) return ERROR_MEMORY;
  pool->swap_pool(&normaliser.output);
  return 0;
}

int html_revision::normalize_skip_deleted(html_stack* stack, class log* change_log) {
  uint32_t parent = 0;
  if (stack) stack->find_block_parent(&parent);
  for (;;) {
    const int rc = access->parse.next_item();
    if (rc == ERROR_EOD) break;
    if (is_severe(rc)) return rc;
    const sgml_parse& parse = access->parse;
    const bool tag = parse.item_type == SPI_TYPE_TAG;
    if (tag && access->element.data.element == rt::DEL_END) break;
    if (parse.item_type == SPI_TYPE_SPACE) {
      add_change_space();
    } else {
      const char* text = access->get_item_buffer();
      const int length = std::clamp(parse.item_length, 0, access->get_item_buffer_size());
      add_change_text(text, static_cast<int>(strnlen(text, static_cast<size_t>(length))));
    }
    if (stack) {
      const int pushed = tag ? stack->add_element(0) : stack->add_text();
      if (is_severe(pushed)) return pushed;
    }
  }
  int rc = 0;
  if (change_length > 0 && change_log) rc = log_change(change_log, "DELETED:   %s");
  clear_change();
  return rc;
}

int html_revision::normalize_skip_deleted(log*) {
  for (;;) {
    const int rc = access->parse.next_item();
    if (rc == ERROR_EOD) return 0;
    if (is_severe(rc)) return rc;
    if (access->parse.item_type == SPI_TYPE_TAG && access->element.data.element == rt::DEL_END) return 0;
  }
}

namespace {

// The index of the first change entry at or after `from`; -1 when none.
int next_change_entry(class log* change_log, int from) {
  log_entry_s entry{};
  for (int index = from; change_log->get_message_entry(index, &entry) >= 0; ++index)
    if (entry.dword_1 != 0) return index;
  return -1;
}

}  // namespace

int html_revision::normalize_log_positions(xStringPool* pool, class log* change_log) {
  if (!pool_has_string(pool)) return ERROR_CONTEXT;
  if (!change_log) return 0;
  const std::string text(pool->get_string_pointer(0), static_cast<size_t>(pool->get_pool_size()));
  if (const int rc = access->set_string(text.c_str()); rc < 0) return rc;
  int index = next_change_entry(change_log, 0);
  while (index >= 0) {
    const int rc = access->parse.next_element();
    if (rc == ERROR_EOD) break;
    if (is_severe(rc)) return rc;
    if (access->element.data.element != rt::R) continue;
    change_log->update_target_position(index, access->parse.item_start_x + 3, access->parse.item_start_y, -1, -1);
    index = next_change_entry(change_log, index + 1);
  }
  return 0;
}
