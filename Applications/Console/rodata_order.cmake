# Writes the linker script fragment that lays out, ahead of the rest of the
# program's constant data, the constant sections of the functions and data
# that symbol_order.txt names, in its order: a function's switch tables lie
# in a section of their own named after it, which holds no symbol, and so
# do the string literals the compiler gives a section of the function's
# name (merged with the other listed functions' literals); the symbol order
# alone leaves them among the unordered rest, where the run's few tables
# and texts each cost the 64 KB the kernel maps around a fault.
# Usage: cmake -DORDER=symbol_order.txt -DOUTPUT=rodata_order.ld -P rodata_order.cmake
# First the merged pools of the constants the compiler keeps beside code
# (vector masks, floating-point values: .rodata.cst2 to .rodata.cst32),
# which start-up and the engine read from nearly every function they run:
# left to the unordered rest they lay some 16 KB behind the ordered tables
# and data, one more window for every run.
file(STRINGS "${ORDER}" names)
set(text "SECTIONS {\n  .rodata.ordered : {\n")
string(APPEND text "    *(.rodata.cst2 .rodata.cst4 .rodata.cst8 .rodata.cst16 .rodata.cst32)\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  # A comment ends what is laid out here: the functions listed after it
  # are ordered for their code alone, their constants left beside their
  # object's others.
  if(name MATCHES "^#")
    break()
  endif()
  if(name MATCHES "^[A-Za-z0-9_.$]+$")
    string(APPEND text "    *(.rodata.${name} .rodata.${name}.str*)\n")
  endif()
endforeach()
# The rest then starts at a 64 KB window, so that the windows of the string
# literals start-up reads there (some 120 KB of them, 70 KB in) do not move
# with the size of what the order lists: 4 KB more of it put them across a
# third window.
string(APPEND text "    . = ALIGN(0x10000);\n  }\n}\nINSERT BEFORE .rodata;\n")
# Written only when it changes, so that an unchanged order relinks nothing.
set(temporary "${OUTPUT}.new")
file(WRITE "${temporary}" "${text}")
file(COPY_FILE "${temporary}" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${temporary}")
