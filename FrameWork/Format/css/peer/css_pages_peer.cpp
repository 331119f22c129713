// The CSS pages' round trip for peer checks: each line read is a
// declaration, loaded into an element, passed through every property page
// (element to page and back, as an unchanged dialog does) and written out
// again on a line of its own.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/css/peer/css_pages_round_trip.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_element.h"

int main() {
  sgml_access access;
  access.set_dtd(48);
  std::string line;
  while (std::getline(std::cin, line)) std::cout << css_pages_round_trip(access, line) << '\n';
  return 0;
}
