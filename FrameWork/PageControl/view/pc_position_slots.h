// The slots of the position-info style record: which attribute or CSS
// property fills which of the 284 slots, and whether it is kept as text.
#pragma once

struct pc_slot_match {
  int slot;         // -1: no slot of its own
  bool text;        // the slot holds the text's pool index
  bool text_value;  // a value slot that keeps its value as text
};

// The slot of a parameter by its name, for the element named `owner`
// (ALIGN, TYPE and VALUE depend on it); property: a CSS property.
pc_slot_match pc_position_slot(const char* name, const char* owner, bool property);
