// The Office wrappers: `ole_generic` (the late-bound automation call and
// the error text) and `ole_word`, `ole_excel`, `ole_powp`, which drive the
// Word, Excel and PowerPoint automation servers through member names alone
// to open a document and save or export it in another format. The servers
// come from the platform's automation layer: where none is registered,
// `is_available` answers 0 and `setup` fails with the look-up's text.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "Platform/automation.h"

class ole_generic {
 public:
  virtual ~ole_generic() = default;

  // Fills the error text: "%s (Code: 0x%08X)"; returns the code.
  virtual int process_error(int code);
  // One call: the object's member by name with the array (last argument
  // first); the result may be null. The automation result, unchanged.
  virtual int process_ole_method(int kind, automation::dispatch* object, automation::variant* result,
                                 const char16_t* name, int count, automation::variant* arguments);
  // The same with the arguments in the member's own order.
  int process_ole_method(int kind, automation::dispatch* object, automation::variant* result, const char16_t* name,
                         std::initializer_list<automation::variant> arguments);
  // The user's application-data folder with "Quorvane/" appended.
  static int get_application_data_path(char* path, int size);

  char error_text[256] = {};

 protected:
  // A failing call's code as the operation's result, with the error text.
  int failed(int code);
};

// What the three wrappers share: the application, its document collection
// and the open document, each held with one reference.
class ole_office : public ole_generic {
 public:
  ~ole_office() override;
  int setup();
  int document_open(const char* path);
  int document_close();
  int quit();

  automation::dispatch* application = nullptr;
  automation::dispatch* collection = nullptr;
  automation::dispatch* document = nullptr;

 protected:
  ole_office(const char* prog_id, const char16_t* collection_name) : prog_id(prog_id), collection_name(collection_name) {}
  virtual int open_document(const char* path) = 0;
  virtual bool hide_alerts() const { return true; }
  int save_as(const char* path, int format, bool word_arguments);

  const char* prog_id;
  const char16_t* collection_name;
};

class ole_word : public ole_office {
 public:
  static constexpr char PROG_ID[] = "Word.Application";
  static constexpr char PAGE_MARKER[] = " ##soft-page## ";
  using progress_callback = int (*)(void* context, int percent);

  ole_word() : ole_office(PROG_ID, u"Documents") {}
  static int is_available();
  int document_save_as_rtf(const char* path) { return save_as(path, 6, true); }
  int document_save_as_html(const char* path) { return save_as(path, 9, true); }
  int document_save_as_mht(const char* path) { return save_as(path, 9, true); }
  int run_edit_operations(int page_breaks, int soft_hyphens, void* context, progress_callback progress);

 private:
  int open_document(const char* path) override;
  bool hide_alerts() const override { return false; }
  int insert_page_breaks(automation::dispatch* app, automation::dispatch* view, void* context,
                         progress_callback progress);
  int replace_soft_hyphens(automation::dispatch* app);
};

class ole_excel : public ole_office {
 public:
  static constexpr char PROG_ID[] = "Excel.Application";
  ole_excel() : ole_office(PROG_ID, u"Workbooks") {}
  static int is_available();
  int document_save_as_csv(const char* path) { return save_as(path, 23, false); }
  int document_save_as_html(const char* path) { return save_as(path, 44, false); }
  int document_save_as_mht(const char* path) { return save_as(path, 45, false); }

 private:
  int open_document(const char* path) override;
};

class ole_powp : public ole_office {
 public:
  static constexpr char PROG_ID[] = "PowerPoint.Application";
  ole_powp() : ole_office(PROG_ID, u"Presentations") {}
  static int is_available();
  int export_jpgs(const char* path) { return save_as(path, 17, false); }
  int export_meta(const char* path) { return save_as(path, 23, false); }

 private:
  int open_document(const char* path) override;
};
