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
