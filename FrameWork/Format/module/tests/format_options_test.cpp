// The module's start-up and its settings text: the record check, what a
// start-up registers, and the section "Preformatted Text" read and written
// back, with its reflow list code and the refusals that leave it alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Format/module/format.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/rle.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "Platform/user_interface.h"

namespace {

// The rows try one below, one above and exactly the accepted size. The accepted row comes last
// because the checks after the loop need the start-up it performs.
TEST(FormatStartUp, TheRecordStampDecides) {
  platform::ui_set_quiet(true);
  struct row {
    uint32_t stamp;
    int result;
  } rows[] = {{84623, ERROR_PARAMETER}, {84625, ERROR_PARAMETER}, {84624, 0}};
  // Static, because set_app_data keeps the pointer and does not copy the record, as the comparison
  // with &record below shows.
  static dll_control_s record;
  format::keep_app_record(nullptr);  // as loaded: the stand-by record in use
  for (const row& r : rows) {
    // Each round starts from a full copy of the support library's record, so the size field is the
    // only thing that can cause a refusal.
    std::memcpy(&record, support::app(), sizeof record);
    record.cs_size = r.stamp;
    // Counted before the call, so that a refusal must add exactly one box and an accepted record
    // none.
    const uint64_t boxes = platform::ui_box_count();
    EXPECT_EQ(format::set_app_data(&record), r.result) << r.stamp;
    if (r.result < 0) {
      EXPECT_EQ(platform::ui_box_count(), boxes + 1) << r.stamp;
      EXPECT_EQ(platform::ui_last_box_text(), "Internal Error #1 \"set_app_data()\"");
      EXPECT_STREQ(format::app()->app_name, "Quorvane Default DLL") << "the stand-by record stays";
      EXPECT_EQ(format::app(), format::standby_record());
    } else {
      EXPECT_EQ(platform::ui_box_count(), boxes);
      EXPECT_EQ(format::app(), &record);
    }
  }
  platform::ui_set_quiet(false);

  // The table is searched by name and the hit compared by address, which proves that the entry is
  // the module's own object and not another one named "Format".
  dll_control* module = nullptr;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE && module == nullptr; ++slot)
    if (dll_control* entry = app_control::get_dll_control_class(slot); entry && std::strcmp(entry->name, "Format") == 0)
      module = entry;
  ASSERT_EQ(module, &format::module_object());
  // Only part of the file name is compared, so the directory and the suffix may vary.
  EXPECT_NE(std::strstr(module->file_name, "qvxhtmlfmt"), nullptr) << module->file_name;
  // MODULE_VERSION is 0x00620006: counted from the low end, byte 0 is 6 and byte 2 is 0x62.
  EXPECT_EQ(module->version[0], 6);
  EXPECT_EQ(module->version[2], 0x62);
  EXPECT_EQ(module->instance, format::instance());
  bool settings_found = false;
  for (int slot = 0; slot < app_settings::SETTINGS_TABLE_SIZE; ++slot)
    if (app_settings::get_dll_settings_class(slot) == &format::settings_object()) settings_found = true;
  EXPECT_TRUE(settings_found);
  EXPECT_STREQ(format::settings_object().name, "Format");
  // The mask compares the top byte alone, here 0x5C, which is the group's part of a function code.
  const int group = script_name_table::process()->find_extension(format::GROUP_CODE, 0xFF000000u);
  ASSERT_GE(group, 0);
  EXPECT_STREQ(script_name_table::process()->extension(group)->display_name, "Format");

  // A second start-up registers nothing twice.
  ASSERT_EQ(format::set_app_data(&record), 0);
  // Counted by address over the whole table, so a second entry for the same object would show in
  // any slot.
  int modules = 0;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (app_control::get_dll_control_class(slot) == &format::module_object()) ++modules;
  EXPECT_EQ(modules, 1);
  // The library goes back to the support library's record, so that tests running later in this
  // process don't read this test's altered copy.
  format::keep_app_record(support::app());
}

TEST(FormatStartUp, TheStandbyRecordNamesTheLibrary) {
  const dll_control_s* standby = format::standby_record();
  // The stand-by record carries the full record size, the stamp that start-up demands of a
  // program's record.
  EXPECT_EQ(standby->cs_size, APP_RECORD_SIZE);
  EXPECT_STREQ(standby->app_title, "Quorvane Default DLL");
  EXPECT_NE(std::strstr(standby->app_path, "qvxhtmlfmt"), nullptr) << standby->app_path;
  EXPECT_STREQ(standby->tmp_base, "");
  EXPECT_STREQ(standby->ini_name, "");
  EXPECT_EQ(standby->hResult, INVALID_HANDLE_VALUE);
}

// ---- The settings text ----

// A record with every field away from its default, the reflow list a
// pattern with runs and lone markers.
p_format_prop_s sample_props(int first_function) {
  // The defaults to differ from are 6, 80, 1, 6 and 0. The first indent is negative so that the
  // sign has to survive the text form as well.
  p_format_prop_s props{};
  props.auto_indent = 3;
  props.reflow_width = 132;
  props.full_justify = 0;
  props.first_indent = -2;
  props.left_indent = 9;
  for (int i = 0; i < P_FORMAT_REFLOW_COUNT; ++i) {
    // Consecutive ids, so a single id compared later tells which list it came from: 16100 gives
    // 16100, 16101 and so on.
    props.reflow[i].function_id = first_function + i;
    // Fills 32 bytes from the description on: twelve zeros as a run, byte 20 as a lone marker, the
    // rest i * 7 + b. That sum is at most 19 * 7 + 31 = 164, so it never equals the marker 238 by
    // accident.
    for (int b = 0; b < 32; ++b)
      reinterpret_cast<uint8_t*>(&props.reflow[i].description)[b] = static_cast<uint8_t>(b < 12 ? 0 : b == 20 ? format::REFLOW_LIST_MARKER : i * 7 + b);
  }
  std::snprintf(props.fill_string, sizeof props.fill_string, ".-");
  props.fill_blank_lines = 1;
  props.fill_tight_in = 1;
  return props;
}

std::string settings_text(const p_format_prop_s& props) {
  // This overwrites the module's options and does not restore them, so a test that needs other
  // contents must set them afterwards.
  format::preformat_props() = props;
  xStringPool pool("test");
  EXPECT_EQ(format::settings_object().get_parameters(&pool), 0);
  // The preformatted section alone: the block tool's section follows it.
  std::string text = pool.get_string_pointer(0);
  // If no block section follows, find gives npos and substr returns the whole text.
  return text.substr(0, text.find("\r\n[HTML Block Options]"));
}

// The reflow list's code for given list bytes, as the settings text holds it.
std::string reflow_code(const unsigned char* bytes, int count) {
  std::vector<unsigned char> code(3 * static_cast<size_t>(count) + 8);
  const int length =
      rle::compress_buffer(bytes, count, code.data(), static_cast<int>(code.size()), format::REFLOW_LIST_MARKER);
  // Two digits for each byte and one place for the terminating zero, which the resize below drops:
  // 3 bytes need 7 places and leave 6 digits.
  std::string hex(2 * static_cast<size_t>(length) + 1, '\0');
  xString::hex_buffer_to_string(code.data(), hex.data(), length);
  hex.resize(2 * static_cast<size_t>(length));
  return hex;
}

// Field by field: the record's padding is no value.
bool same_props(const p_format_prop_s& a, const p_format_prop_s& b) {
  // The list is compared as raw bytes because it is saved as raw bytes; the fill string only up to
  // its terminating zero.
  return a.auto_indent == b.auto_indent && a.reflow_width == b.reflow_width && a.full_justify == b.full_justify &&
         a.first_indent == b.first_indent && a.left_indent == b.left_indent &&
         std::memcmp(a.reflow, b.reflow, sizeof a.reflow) == 0 && std::strcmp(a.fill_string, b.fill_string) == 0 &&
         a.fill_blank_lines == b.fill_blank_lines && a.fill_tight_in == b.fill_tight_in;
}

TEST(FormatSettings, TheTextIsWrittenInTheKeysOrder) {
  const std::string text = settings_text(sample_props(16100));
  const char* keys[] = {"[Preformatted Text]",
                        "Auto Indent Value=3",
                        "Reflow and Reference Width=132",
                        "Full Justify=0",
                        "As Specified First Indent=-2",
                        "As Specified Left Indent=9",
                        "Reflow List=",
                        "Fill String=.-",
                        "Fill Blank Lines Flag=1",
                        "Fill Tight In Flag=1"};
  // Each search starts where the previous key was found, so a key written too early is not found
  // and the test stops.
  size_t at = 0;
  for (const char* key : keys) {
    const size_t found = text.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << "\n" << text;
    at = found;
  }
  // A pool set up for item records must be left alone, yet the call still reports success.
  xStringPool items("items");
  ASSERT_EQ(items.item_initialize_pool(4), 0);
  EXPECT_EQ(format::settings_object().get_parameters(&items), 0);
  EXPECT_EQ(items.item_get_count(), 0) << "a pool of item records gets nothing";
}

TEST(FormatSettings, ReadingTheTextBack) {
  // This record and the next differ only in their function ids, 16100 onward against 16500 onward.
  // The ids therefore show whether a case took the list from the text or kept the one in the
  // module.
  const p_format_prop_s saved = sample_props(16100);
  const std::string saved_text = settings_text(saved);
  const p_format_prop_s before = sample_props(16500);  // what the module holds when the text is read

  auto with_reflow = [&](const std::string& code) {
    std::string text = saved_text;
    // 12 is the length of "Reflow List=", so the replacement covers just the value, up to the
    // carriage return.
    const size_t start = text.find("Reflow List=") + 12;
    text.replace(start, text.find('\r', start) - start, code);
    return text;
  };
  auto list_bytes = [](const p_format_prop_s& props) {
    return std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(props.reflow),
                                      reinterpret_cast<const unsigned char*>(props.reflow) + P_FORMAT_REFLOW_LIST_SIZE);
  };
  // Each case: the settings text, the result, and what the record must hold.
  struct row {
    const char* name;
    std::function<std::string()> text;
    int result;
    std::function<p_format_prop_s()> expected;
  };
  // A refused list still gives result 0: only the list is skipped, and the other keys of the
  // section are taken. The functions hold references to the locals above, so the table can't
  // outlive this test.
  const std::vector<row> rows = {
      {"round trip", [&] { return saved_text; }, 0, [&] { return saved; }},
      {"keys in lower case",
       [&] {
         std::string text = saved_text;
         text.replace(text.find("Auto Indent Value"), 17, "auto indent value");
         return text;
       },
       0, [&] { return saved; }},
      {"a fill string of 30 characters",
       [&] {
         // The 14 characters replaced are the key, the equals sign and ".-". The new value has 30
         // characters, of which the first 24, "a" to "x", are expected back.
         std::string text = saved_text;
         text.replace(text.find("Fill String=.-"), 14,
                      "Fill String=" + std::string("abcdefghij") + "klmnopqrst" + "uvwxyz0123");
         return text;
       },
       0,
       [&] {
         p_format_prop_s p = saved;
         std::snprintf(p.fill_string, sizeof p.fill_string, "abcdefghijklmnopqrstuvwx");
         return p;
       }},
      {"an older numbering",
       [&] {
         p_format_prop_s old = saved;
         // Only the first id decides: 15000 is below 16000, so every id is replaced, including
         // those that were already 16101 and above.
         old.reflow[0].function_id = 15000;
         return with_reflow(reflow_code(list_bytes(old).data(), P_FORMAT_REFLOW_LIST_SIZE));
       },
       0,
       [&] {
         p_format_prop_s p = saved;
         for (int i = 0; i < P_FORMAT_REFLOW_COUNT; ++i) p.reflow[i].function_id = format::reflow_function_ids[i];
         return p;
       }},
      {"a list led by 16000",
       [&] {
         p_format_prop_s kept = saved;
         // The boundary itself: 16000 is not below the limit, so no id is renumbered and the
         // second one stays 16101.
         kept.reflow[0].function_id = 16000;
         return with_reflow(reflow_code(list_bytes(kept).data(), P_FORMAT_REFLOW_LIST_SIZE));
       },
       0,
       [&] {
         p_format_prop_s p = saved;
         p.reflow[0].function_id = 16000;
         return p;
       }},
      {"719 bytes", [&] { return with_reflow(reflow_code(list_bytes(saved).data(), 719)); }, 0,
       [&] {
         // One byte short of 720, so the module's earlier list stays while the other fields come
         // from the text.
         p_format_prop_s p = saved;
         std::memcpy(p.reflow, before.reflow, sizeof p.reflow);
         return p;
       }},
      {"721 bytes",
       [&] {
         std::vector<unsigned char> bytes = list_bytes(saved);
         // The reader's list buffer holds 722 bytes, so 721 fit and are refused by the size
         // comparison, not by a lack of room.
         bytes.push_back(1);
         return with_reflow(reflow_code(bytes.data(), 721));
       },
       0,
       [&] {
         p_format_prop_s p = saved;
         std::memcpy(p.reflow, before.reflow, sizeof p.reflow);
         return p;
       }},
      {"a code of more than 2048 bytes",
       [&] {
         // 720 list bytes behind 1,400 coded marker pairs of nothing.
         std::string lead;
         // Each "EE00" is two code bytes, so the lead alone is 2,800 bytes, past the limit of
         // 2,048. Its 5,600 digits and the list's code still fit the reader's value buffer of
         // 8,208 bytes, so it is the code limit that is tested here.
         for (int i = 0; i < 1400; ++i) lead += "EE00";
         return with_reflow(lead + reflow_code(list_bytes(saved).data(), P_FORMAT_REFLOW_LIST_SIZE));
       },
       0,
       [&] {
         p_format_prop_s p = saved;
         std::memcpy(p.reflow, before.reflow, sizeof p.reflow);
         return p;
       }},
      {"garbage hex", [&] { return with_reflow("00ZZ11"); }, 0,
       [&] {
         // Z is not a hexadecimal digit, and nothing of the partly readable code may reach the
         // list.
         p_format_prop_s p = saved;
         std::memcpy(p.reflow, before.reflow, sizeof p.reflow);
         return p;
       }},
      {"a run past 720 bytes", [&] { return with_reflow("EEFF00EEFF00EEFF00"); }, 0,
       [&] {
         // Three runs of 255 bytes make 765, more than both the list and the 722-byte buffer it is
         // expanded into.
         p_format_prop_s p = saved;
         std::memcpy(p.reflow, before.reflow, sizeof p.reflow);
         return p;
       }},
      {"unknown and repeated keys", [&] { return saved_text + "Bogus Key=7\r\nFull Justify=5\r\n"; }, 0,
       [&] {
         // The text already says Full Justify=0; entries are applied in turn, so the later 5 wins.
         // The unknown key matches no name and is passed over.
         p_format_prop_s p = saved;
         p.full_justify = 5;
         return p;
       }},
      {"no section",
       [&] {
         // The entries remain but stand under another heading, so the section search fails before
         // any of them is read.
         std::string text = saved_text;
         text.replace(text.find("[Preformatted Text]"), 19, "[Other Options]");
         return text;
       },
       -1, [&] { return before; }},
      {"an empty text", [&] { return std::string(); }, -1, [&] { return before; }},
  };
  for (const row& r : rows) {
    // Reset for each row, since the previous row and the building of saved_text both left other
    // values in the module.
    format::preformat_props() = before;
    const std::string text = r.text();
    const int result = format::settings_object().set_parameters(text.c_str());
    // The -1 in the table stands for any negative result, because the exact code comes from the
    // section search.
    if (r.result < 0)
      EXPECT_LT(result, 0) << r.name;
    else
      EXPECT_EQ(result, r.result) << r.name;
    // Compared for failed reads too, which must leave the whole record as it was.
    EXPECT_TRUE(same_props(format::preformat_props(), r.expected())) << r.name;
  }
}

TEST(FormatSettings, DefaultsAndPages) {
  // Zeroed first, so the values checked below can only come from set_defaults.
  format::preformat_props() = p_format_prop_s{};
  EXPECT_EQ(format::settings_object().set_defaults(), 0);
  const p_format_prop_s& props = format::preformat_props();
  EXPECT_EQ(props.auto_indent, 6);
  EXPECT_EQ(props.reflow_width, 80);
  EXPECT_EQ(props.full_justify, 1);
  EXPECT_EQ(props.first_indent, 6);
  EXPECT_EQ(props.left_indent, 0);
  EXPECT_STREQ(props.reflow[19].description, "Legal-5");  // the default styles, from the indent unit
  // Five times the indent unit of 6.
  EXPECT_EQ(props.reflow[19].first_indent, 30);
  // Index 2 and flags bit 0 give no page (nor, until its page lands, 0).
  for (int index : {0, 1, 2})
    for (uint32_t flags : {0u, 1u})
      if (index != 1 || flags != 0) {
        // Index 1 with flags 0 is left out because that call creates a page, which would then have
        // to be released.
        EXPECT_EQ(format::settings_object().get_query_page(index, flags, 0), nullptr);
      }
}

}  // namespace
