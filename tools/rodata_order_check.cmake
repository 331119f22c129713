# Checks Applications/Console/rodata_order.cmake on a small order: the
# constant sections of the functions and data listed before the comment
# are laid out in the list's order, and none of those after it (functions
# ordered for their code alone), whose tables would otherwise take a window
# of their own after the data every run reads.
# Usage: cmake -DSOURCE=<source folder> -DWORK=<scratch folder> -P rodata_order_check.cmake
file(MAKE_DIRECTORY "${WORK}")
set(order "${WORK}/order.txt")
set(output "${WORK}/rodata_order.ld")
file(REMOVE "${output}")
file(WRITE "${order}" "_Z3hotv\n_Z7startupv\n_Z3hotv.cold\n_ZL5table\n# not run by the profiles\n_Z4nearv\n_ZL9neartable\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DORDER=${order} -DOUTPUT=${output}
                        -P ${SOURCE}/Applications/Console/rodata_order.cmake RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "rodata_order.cmake failed")
endif()
file(READ "${output}" text)
set(at -1)
foreach(name _Z3hotv _Z7startupv _Z3hotv.cold _ZL5table)
  string(FIND "${text}" "*(.rodata.${name} .rodata.${name}.str*)" place)
  if(place LESS_EQUAL at)
    message(FATAL_ERROR "${name} is missing or out of order:\n${text}")
  endif()
  set(at ${place})
endforeach()
foreach(name _Z4nearv _ZL9neartable)
  string(FIND "${text}" "${name}" place)
  if(NOT place EQUAL -1)
    message(FATAL_ERROR "${name}, listed after the comment, is laid out:\n${text}")
  endif()
endforeach()
string(FIND "${text}" ". = ALIGN(0x10000);" place)
if(place LESS at)
  message(FATAL_ERROR "the rest of the constant data no longer starts at a window:\n${text}")
endif()
