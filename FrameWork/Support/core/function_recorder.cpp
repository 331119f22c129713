// The function recorder's fixed tables. Plain arrays with no allocation, so
// that the exception report can read them inside a signal handler.
#include "FrameWork/Support/core/function_recorder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

char names[lsd_object::DEPTHS][lsd_object::NAME_SIZE];
char messages[lsd_object::MESSAGES][lsd_object::MESSAGE_SIZE];
// The slot the next recorder object takes. It stops at DEPTHS - 1, so objects nested deeper share
// slot 15 and the latest name replaces the one there.
int depth_in_use = 0;
int next_position = 0;

// Keeps at most size - 1 characters and always writes the end; null is stored as an empty text.
void copy_cut(char* target, int size, const char* text) {
  if (!text) text = "";
  size_t n = strnlen(text, static_cast<size_t>(size - 1));
  memcpy(target, text, n);
  target[n] = 0;
}

void clear_messages() {
  for (auto& message : messages) message[0] = 0;
  next_position = 0;
}

}  // namespace

// Entering a function drops the messages gathered so far, and so does leaving it, so the report
// shows only those added since the last such change.
lsd_object::lsd_object(const char* function) : depth(depth_in_use) {
  if (function) copy_cut(names[depth], NAME_SIZE, function);
  clear_messages();
  if (depth_in_use + 1 < DEPTHS) depth_in_use++;
}

lsd_object::~lsd_object() {
  names[depth][0] = 0;
  // An object in the shared last slot did not raise the count, so it must not lower it: with depth
  // 15 and a count of 15 nothing changes.
  if (depth < depth_in_use) depth_in_use--;
  clear_messages();
}

void lsd_object::set_function(const char* function) { copy_cut(names[depth], NAME_SIZE, function); }

void lsd_object::add_message(const char* text) {
  copy_cut(messages[next_position], MESSAGE_SIZE, text);
  next_position = (next_position + 1) % MESSAGES;
}

void lsd_object::add_print(const char* format, ...) {
  char text[4096];
  text[0] = 0;
  if (format) {
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
  }
  add_message(text);
}

// Empties the texts but leaves the depth count, since live objects still lower it when they end.
void lsd_object::clear_functions() {
  for (auto& name : names) name[0] = 0;
  clear_messages();
}

const char* lsd_object::name_at(int depth) { return depth >= 0 && depth < DEPTHS ? names[depth] : ""; }
const char* lsd_object::message_at(int position) {
  return position >= 0 && position < MESSAGES ? messages[position] : "";
}
int lsd_object::next_message() { return next_position; }
int lsd_object::current_depth() { return depth_in_use; }
