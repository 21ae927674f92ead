#!/usr/bin/env bash
# The campaign's report reads every column from a target's log, also when the log holds bytes
# that are not text (a target echoing its input). usage: check_report.sh FUZZ_SH SCRATCH
set -u
fuzz_sh=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/logs"
touch "$dir/logs/.started"
status_line() { printf '#%s\tREDUCE cov: %s ft: %s corp: %s lim: 64 exec/s: 0 rss: 31Mb\n' "$@"; }
stats() { printf 'stat::number_of_executed_units: %s\nstat::average_exec_per_sec: %s\n' "$@"; }
{
  status_line 1 10 11 1/1b
  status_line 9000 123 456 37/1200b
  stats 9001 900
} >"$dir/logs/script.log"
{
  status_line 1 10 11 1/1b
  printf 'input: \000\001\377\376 bytes\n'
  status_line 7000 321 654 41/900b
  printf '\000\033[0m\n'
  stats 7001 700
} >"$dir/logs/recording.log"
echo 0 >"$dir/logs/script.rc"
echo 0 >"$dir/logs/recording.rc"

out=$(FUZZ_DIR=$dir bash "$fuzz_sh" --report script recording 2>&1)
rc=$?
echo "$out"
fail=0
check() {
  local target=$1 want=$2
  local row
  row=$(grep -E "^$target " <<<"$out" | tr -s ' ')
  if [ "$row" != "$target $want none" ]; then
    echo "FAIL: $target: want '$target $want none', got '$row'"
    fail=1
  fi
}
check script "9001 900 123 456 37/1200b"
check recording "7001 700 321 654 41/900b"
[ "$rc" = 0 ] || { echo "FAIL: exit $rc"; fail=1; }
exit $fail
