#!/usr/bin/env bash
# no-test-code.sh NM EXE MAP -- fails, naming what it found, when relievo.exe holds anything of
# the tests' code, in two views: the link's map (ld's -Map: each file and archive member the
# link read) names none of the tests' libraries (tests/ in the build folder: their support's
# frame capture, PNG files and pictures; the test hooks, the *_testing libraries; GoogleTest),
# and the exe's symbols (NM -C) hold none of the namespaces of the test hooks, the tests'
# support or GoogleTest, which a test's file compiled into the program itself would bring.
# relievo.exe ships as it is linked here.
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: no-test-code.sh NM EXE MAP" >&2; exit 2; }
nm=$1 exe=$2 map=$3
# A map without the program's entry from the application's library is not relievo.exe's link,
# and a listing without its window procedure no listing of its symbols.
if ! grep -q 'librelievo_app\.a(winmain\.cpp\.obj)' "$map"; then
  echo "no-test-code: $map is no map of relievo.exe's link" >&2
  exit 1
fi
symbols=$("$nm" -C "$exe")
if ! grep -q 'MainWindowProc' <<<"$symbols"; then
  echo "no-test-code: no symbols read from $exe" >&2
  exit 1
fi
libraries=$(grep -oE '[^ ()]*(/tests/|_testing\.a|libgtest)[^ ()]*(\([^ ()]*\))?' "$map" |
  sort -u || true)
namespaces='(platform_testing|state_testing|frame_capture|png_io|pictures|offscreen_gl|testing)::'
found=$(grep -E "(^|[^A-Za-z0-9_])$namespaces" <<<"$symbols" || true)
if [[ -n "$libraries$found" ]]; then
  echo "no-test-code: relievo.exe holds the tests' code:" >&2
  [[ -z "$libraries" ]] || echo "$libraries" >&2
  [[ -z "$found" ]] || echo "$found" >&2
  exit 1
fi
echo "relievo.exe holds nothing of the tests' code (its link's map $map, its symbols)"
