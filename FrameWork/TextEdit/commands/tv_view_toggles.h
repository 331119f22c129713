// What the text view's View-menu commands share with their tests: the
// switch rule, the guide list's edits and the guide property editor.
#pragma once
#include <cstdint>

class text_view;
struct guide_s;

// 0 toggles, 1 sets, 2 clears `bit` of edit_flags; the caret report is
// refreshed and the window repainted.
int tv_switch_flag(text_view* view, uint32_t bit, int value);

// The guides in use (entries before the first with a flags word of 0).
int tv_guide_count(const text_view* view);
// Removes a guide in use, moving the following entries down.
int tv_remove_guide(text_view* view, int index);
// The selected guide takes the edited values; a guide that already stood
// at the edited column is removed.
int tv_apply_guide_edit(text_view* view, const guide_s& edited);

// The guide property dialog (page flags: 1 at the mouse, 2 the default
// guide): 0 with the guide edited, or a negative result. An editor may be
// set in its place (tests); null restores the dialog.
using tv_guide_editor = int (*)(text_view* view, guide_s* guide, int page_flags);
void tv_set_guide_editor(tv_guide_editor editor);
int tv_edit_guide_properties(text_view* view, guide_s* guide, int page_flags);
