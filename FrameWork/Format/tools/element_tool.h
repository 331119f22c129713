// `element_tool`: the frame every element editing tool of the library works
// in. A tool is attached to an exchange (its document read through the
// tool's own `sgml_access`), collects the elements the caret or selection
// designates into an array of records while folding their properties into
// one `html_element`, writes changed tags back, and offers popup menus.
// A class states what it collects and how its records look; the rest is
// shared.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/parameter.h"
#include "Platform/win/win_defs.h"

class edit_data_exchange;
class html_element;
class mapped_data;
struct edx_select_s;

// Popup results: a chosen function id ORed with this bit, and a dismissed menu.
constexpr int TOOL_POPUP_CHOSEN = 0x20000000;
constexpr int TOOL_POPUP_DISMISSED = static_cast<int>(0xA2000000u);

// What a class tells the frame: its array's tag, owner and record size, the
// name its internal-error reports give, and its two messages.
struct element_tool_kind_s {
  const char* tag;    // three letters ("EAM")
  const char* owner;  // "css_palette"
  int record_size;
  const char* collect_name;  // "css_palette::create_element_array"
  int no_element_message;
  int select_mode_message;
};

class element_tool {
 public:
  explicit element_tool(const element_tool_kind_s& kind);
  virtual ~element_tool();
  element_tool(const element_tool&) = delete;
  element_tool& operator=(const element_tool&) = delete;

  // Attach: the exchange and its document kept, the access over the whole
  // document, the parameter text read. 0 or the first error.
  virtual int setup_sgml_stuff(edit_data_exchange* given);
  // Collect by the exchange's selection mode: 0, ERROR_CANCEL after a
  // message, ERROR_CONDITION after an internal error, or a passed-on error.
  int create_element_array();
  // A record for every collected element whose start tag lies in the range.
  int append_linear_region(const edx_select_s* range);
  // One record for the element just read, folded into the property object.
  virtual int append_element_record();
  // The current element's start tag replaced by `text`, or by the element's
  // own tag text when none is given. 0, ERROR_SYNTAX (nothing written) when
  // the element holds a value it could not read and so cannot write, or
  // the write's negative result.
  int write_adjusted_tag(const char* text = nullptr);

  // A menu resource of the library tracked at the point: the chosen id ORed
  // with TOOL_POPUP_CHOSEN, TOOL_POPUP_DISMISSED, or the menu support's error.
  static int present_popup(const char* menu_name, const win::POINT* point);
  // A menu made at run time, tracked through the application's menu
  // support: the chosen id (0 for none), or ERROR_CONDITION after an
  // internal error naming `operation` when there is no menu support.
  struct popup_item_s {
    int id;
    const char* text;
  };
  static int track_built_popup(const std::vector<popup_item_s>& items, const win::POINT* point, const char* operation);

  int record_count() const { return count; }
  void* record(int index);

  // Members every tool has.
  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  sgml_access access;
  parameter parameters;
  mem_object records;
  int count = 0;
  // The property object the elements are folded into (the class's own).
  html_element* properties = nullptr;

 protected:
  // Whether the element just read (a start tag) is one the class collects.
  virtual bool collects(uint32_t token) const;
  // The record of the element just read, at `entry` (zero-filled).
  virtual void fill_record(void* entry) = 0;
  // Room for one more record; a class (or a test) may refuse.
  virtual int grow_records();

  element_tool_kind_s kind;

 private:
  int collect_at_caret();
  std::vector<char> tag_text;
};
