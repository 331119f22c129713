// The font style, EDGAR revision-mark and review commands of the HTML code
// view. A style command restyles the selection, or with only a caret arms
// the style for the text typed next.
#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/TextEdit/commands/html/tv_html_strings.h"
#include "FrameWork/TextEdit/commands/html/tv_html_tools.h"
#include "FrameWork/Tools/comments/html_comments.h"

namespace {

constexpr int EDGAR_REVISION_INSERT = 10863;

// The style rule: `style` is the command's own function id.
int apply_font_style(text_view& view, int style) {
  font_arm_s* armed = &view.armed_font;
  return tv_html_command<html_inline>(
      view, tv_result_rule::pass,
      view.select_mode != 0 ? tv_tool_call_s{"html_inline::set_style", false, nullptr, {style}}
                            : tv_tool_call_s{"html_inline::arm_style", false, nullptr, {style}},
      [&view, style, armed](html_inline& tool, edit_data_exchange* exchange) {
        if (view.select_mode != 0) return tool.set_style(exchange, style, nullptr);
        return tool.arm_style(exchange, style, armed, nullptr);
      });
}

}  // namespace

#include "FrameWork/TextEdit/commands/html/tv_html_define.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_font_review.inc"
#include "FrameWork/TextEdit/commands/html/tv_html_undef.inc"

// The dispatcher's int (-1) is not used: the style is the command's id.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
int text_view::font_properties() { return apply_font_style(*this, 11441); }
int text_view::font_style_all_upper(int unused) { return apply_font_style(*this, 11461); }
int text_view::font_style_all_lower(int unused) { return apply_font_style(*this, 11462); }
int text_view::font_style_bold(int unused) { return apply_font_style(*this, 11463); }
int text_view::font_style_clear() { return apply_font_style(*this, 11464); }
int text_view::font_style_italic(int unused) { return apply_font_style(*this, 11465); }
int text_view::font_style_overline(int unused) { return apply_font_style(*this, 11467); }
int text_view::font_style_small_caps(int unused) { return apply_font_style(*this, 11468); }
int text_view::font_style_stike(int unused) { return apply_font_style(*this, 11469); }
int text_view::font_style_superscript(int unused) { return apply_font_style(*this, 11470); }
int text_view::font_style_subscript(int unused) { return apply_font_style(*this, 11471); }
int text_view::font_style_underline_single(int unused) { return apply_font_style(*this, 11472); }
#pragma GCC diagnostic pop

// Marks the selection as revised; a document that is no HTML leaves the
// command to others.
int text_view::edgar_tag_revised() {
  if (!document || !file_types::is_type_html(document->file_type)) return ERROR_FUNCTION_NOT_SUPPORTED;
  if (select_mode == 0) {
    tv_html_strings::show(tv_html_strings::SELECT_TEXT_FIRST);
    return TV_CANCEL_DETAIL;
  }
  return tv_html_command<html_inline>(
      *this, tv_result_rule::pass, tv_tool_call_s{"html_inline::set_style", false, nullptr, {EDGAR_REVISION_INSERT}},
      [](html_inline& tool, edit_data_exchange* exchange) {
        return tool.set_style(exchange, EDGAR_REVISION_INSERT, nullptr);
      });
}
