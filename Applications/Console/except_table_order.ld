/* The exception tables, read only while an exception unwinds, lie after
   the frame tables at the end of the read-only segment, not between the
   file's headers and the constant data every run reads, where the pages
   mapped around those reads brought some 76 KB of them in at each run. */
SECTIONS {
  .gcc_except_table : { *(.gcc_except_table .gcc_except_table.*) }
}
INSERT AFTER .eh_frame;
