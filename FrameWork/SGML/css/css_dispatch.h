// Inside the CSS validators: the call record that a property's rule works
// on, the rule look-up by property token, and the steps that several rule
// files share.
#pragma once
#include <cstdint>

class sgml_element;

struct rule_call {
  sgml_element* element;
  uint32_t token;
  char* value;
  uint32_t word;      // 0xF8000000 keeps the value as text; -1 after a shorthand's expansion
  char message[256];  // the explanation stored with a failure
  int* slot;
  uint32_t status;    // slot flags beyond the failure bit (background image URI kinds)
};

using rule_fn = int (*)(rule_call& call);

// The rule of a property token; null for tokens kept as text.
rule_fn find_rule(uint32_t token);

// A "data:" address inside url(...): its media type and encoding, and the
// data up to the parenthesis that ends the value. 0 or 0x80400000 with the
// reason in the message.
int check_data_uri(const char* text, char* message, char** data, int* media_type, int* char_set);
