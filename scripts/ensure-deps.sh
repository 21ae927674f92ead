#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing.
# usage: ensure-deps.sh play|test|web|test-web
#   play: building and running the game
#   test: that, plus the tests, benchmarks, fuzz targets, tree checks and clang-tidy
#   web: building the browser edition (the game's packages for the native picture and sound
#        generators, and emscripten)
#   test-web: that, plus Chromium and npm for its tests
set -euo pipefail
play=(g++ cmake ninja-build make pkg-config libsdl2-dev libpng-dev zlib1g-dev libenet-dev)
test=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy python3 desktop-file-utils)
web=(emscripten python3)
test_web=(chromium)
# A Node.js that brings its own npm needs no npm package (and may not take Debian's).
command -v npm >/dev/null 2>&1 || test_web+=(npm)
case "${1:-}" in
  play) pkgs=("${play[@]}") ;;
  test) pkgs=("${play[@]}" "${test[@]}") ;;
  web) pkgs=("${play[@]}" "${web[@]}") ;;
  test-web) pkgs=("${play[@]}" "${web[@]}" "${test_web[@]}") ;;
  *) echo "usage: $0 play|test|web|test-web" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
# sudo drops the caller's environment, so the variable goes through env.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
