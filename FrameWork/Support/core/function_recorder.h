// The function recorder: where the code is (one name per nesting depth) and
// the last 16 free-text messages, for the exception report. Process-wide and
// unlocked: it belongs to the user-interface thread.
#pragma once

class lsd_object {
 public:
  static constexpr int DEPTHS = 16;
  static constexpr int NAME_SIZE = 64;
  static constexpr int MESSAGES = 16;
  static constexpr int MESSAGE_SIZE = 256;

  explicit lsd_object(const char* function);
  ~lsd_object();
  lsd_object(const lsd_object&) = delete;
  lsd_object& operator=(const lsd_object&) = delete;

  void set_function(const char* function);
  static void add_message(const char* text);
  static void add_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void clear_functions();

  // For the report: the name at a depth and the message at a ring position
  // (both empty texts when unused), and the ring position of the next one.
  static const char* name_at(int depth);
  static const char* message_at(int position);
  static int next_message();
  static int current_depth();

 private:
  int depth;
};
