#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe ARGS... -- runs a Windows program under Wine in the test prefix
# WINE_TEST_PREFIX (made on first use by wine-prefix.sh, under a lock).
#
# CTest runs every Windows test program through it (CMAKE_CROSSCOMPILING_EMULATOR), its test
# discovery too, and the e2e tests start relievo.exe with it. The prefix's server and system
# services are started here with their standard files on /dev/null: a service started by a
# test's own process inherits its pipes, and CTest waits for those to close.
#
# WINE_FRESH_SERVER=1 (the e2e tests, each on an X server of its own) first stops whatever
# still runs in the prefix, so that the services come up on this run's display; those tests
# hold CTest's lock on the prefix.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${WINE_TEST_PREFIX:?wine-run.sh: WINE_TEST_PREFIX names the prefix}"
export WINEPREFIX=$WINE_TEST_PREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
"$here/wine-prefix.sh" make "$WINEPREFIX" >&2
if [[ "${WINE_FRESH_SERVER:-0}" == 1 ]]; then
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
fi
# "wineserver -k0" only asks whether the prefix's server is up.
# The lock's descriptor stays out of what the server and the services inherit, which outlive
# this script: they would hold the lock as long as they run.
if ! wineserver -k0 2>/dev/null; then
  wineserver -p"${WINE_PERSIST:-30}" </dev/null >/dev/null 2>&1 9>&-
  wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
fi
flock -u 9
exec 9>&-
exec wine "$@"
