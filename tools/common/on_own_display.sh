#!/bin/sh
# on_own_display.sh -- runs a command on an X server of its own: a fresh Xvfb (1280 x 1024 at
# 24 bits, no TCP) that no other client shares, so that no other program's window takes the
# input focus from the command's windows. The benchmarks' checks run under it while the rest of
# the suite shares one server. Ends with the command's status (125 when Xvfb does not start).
#
#   on_own_display.sh <command> [arguments...]
set -u
folder=$(mktemp -d) || exit 125
# Xvfb writes its display number and a newline to descriptor 3 once it takes connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" \
    >/dev/null 2>&1 &
server=$!
stop() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$folder"
}
waited=0
until grep -q '^[0-9][0-9]*$' "$folder/display" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null || [ $waited -ge 400 ]; then  # 20 s
        echo "on_own_display: Xvfb did not start" >&2
        stop
        exit 125
    fi
    sleep 0.05
    waited=$((waited + 1))
done
DISPLAY=:$(cat "$folder/display") "$@"
status=$?
stop
exit $status
