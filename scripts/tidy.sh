#!/usr/bin/env bash
# Static analysis: clang-tidy (checks in .clang-tidy) over the project's own sources listed in
# BUILD/compile_commands.json, TIDY_JOBS at a time. Fails on any warning.
# usage: tidy.sh [BUILD_DIR] [FILE...]   (files given: only those)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
shift || true
jobs=${TIDY_JOBS:-2}
tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
if [ -z "$tidy" ]; then
  echo "clang-tidy not found (Debian package clang-tidy)" >&2
  exit 1
fi
db="$build/compile_commands.json"
if [ ! -f "$db" ]; then
  echo "$db missing: configure $build first (make configure)" >&2
  exit 1
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  # The project's own translation units: not tests, benchmarks or generated files.
  mapfile -t files < <(python3 - "$db" "$root" <<'PY'
import json, sys
db, root = sys.argv[1], sys.argv[2].rstrip('/') + '/'
own = ('game/', 'platform/', 'lumablit/', 'echowell/', 'contract/', 'tools/')
seen = set()
for entry in json.load(open(db)):
    f = entry['file']
    if f.startswith(root) and f[len(root):].startswith(own) and f not in seen:
        seen.add(f)
        print(f)
PY
  )
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "clang-tidy: no source of the project in $db" >&2
  exit 1
fi
echo "clang-tidy: ${#files[@]} files, $jobs jobs"

log=$(mktemp)
trap 'rm -f "$log" "$log.found"' EXIT
# Each file's output is printed whole; --quiet drops the suppressed-warnings summary. The
# compiler's own warnings are the build's to check: -Werror (CI) must not make them errors here.
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$jobs" sh -c 'out=$("$0" --quiet --extra-arg=-Wno-error -p "$1" "$2" 2>&1); rc=$?;
    printf "%s\n" "$out"; [ $rc -eq 0 ] || echo "clang-tidy failed on $2 (exit $rc)"' \
    "$tidy" "$build" >"$log" 2>&1
# Warnings from a header appear once per file that includes it: count each once.
grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):|^clang-tidy failed on ' "$log" | sort -u >"$log.found" || true
count=$(wc -l <"$log.found")
if [ "$count" -ne 0 ]; then
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log"
  echo "clang-tidy: $count findings"
  sort -u "$log.found" | sed -E 's/.*\[([^]]+)\]$/\1/' | sort | uniq -c | sort -rn
  exit 1
fi
echo "clang-tidy: no findings"
