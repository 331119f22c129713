# Sourced by the out_of_memory_*.sh tests: one run of a script under a cap
# on the process's address space, on one of the three ways statements run.
# run_capped LIMIT_KB WAY SCRIPT: $program on SCRIPT with the register
# machine on (machine), off (nomachine) or on the operation lists alone
# (lists), its output in $work/out.txt and $work/err.txt; sets rc.
ways="machine nomachine lists"
run_capped() {
  case $2 in
    machine) settings= ;;
    nomachine) settings=CADREL_REGISTER_MACHINE=0 ;;
    lists) settings=CADREL_OPERATION_LISTS_ONLY=1 ;;
  esac
  (ulimit -v "$1"; env $settings "$program" "$3" > "$work/out.txt" 2> "$work/err.txt")
  rc=$?
}
# expect_memory_error WHERE LINES NAMES PLACE, after run_capped: the run
# ended with exit code 1 and printed one error and nothing after it, the
# working pool's or a variable's (one of the letters NAMES) at one of LINES
# (an alternation, "19|20"); else it says so for WHERE (PLACE: where the
# error was expected) and sets status=1. Which of the two comes first
# depends on what each way holds besides.
expect_memory_error() {
  if [ "$rc" != 1 ]; then
    echo "$1: exit code $rc, expected 1"
    head -c 400 "$work/err.txt"
    status=1
  fi
  errors=$(grep -c "Error [0-9]* line" "$work/out.txt")
  if [ "$errors" != 1 ] || grep -q never "$work/out.txt" ||
     ! tr -d '\r' < "$work/out.txt" |
       grep -Eq "^ *Error (2801 line ($2): Out of memory while allocating Working Pool Space\.|2803 line ($2): \[Variable: '[$3]'\] Out of memory while expanding space for variable\.)$"; then
    echo "$1: not one memory error at $4 in the printed log:"
    cat "$work/out.txt"
    status=1
  fi
}
