/* The start-up and finish code and the calls into the shared libraries
   (.init, .fini, .plt) ahead of the program's code, beside the functions
   the order lays out first: after it they lay alone at the segment's far
   end, where every run, however short, kept 64 KB of code resident for
   them. */
SECTIONS
{
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .plt : { *(.plt) }
} INSERT BEFORE .text;
