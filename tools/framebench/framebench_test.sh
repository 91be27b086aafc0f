#!/bin/sh
# framebench_test.sh -- the frame benchmark's own checks, which CTest runs on the suite's X
# server (tools/framebench/CMakeLists.txt). Neither looks at a time.
#
#   framebench_test.sh refuses <relievo_framebench> <folder of basetex.bmp and bump.bmp>
#       With another program's window holding the input focus (--unfocused), the benchmark
#       ends with status 1 at the first case the idle rule draws, naming it and its 0
#       frames, after the floor (clear and swap, which swaps whether the program is active
#       or not), and prints no figure for it.
#   framebench_test.sh draws <relievo_framebench> <folder>
#       A short run of every table, the bare program's turns between the program's included,
#       draws every case: status 0, every table printed, nothing refused.
#
# Each runs in the current folder, where the pictures are copied and the log is written, on
# the display of DISPLAY (CTest gives each a server of its own: tools/common/on_own_display.sh).
set -u
mode=$1 bench=$2 pictures=$3
cp "$pictures/basetex.bmp" "$pictures/bump.bmp" . || exit 2
"$bench" $([ "$mode" = refuses ] && echo --unfocused) 0.02 1000 >out.txt 2>err.txt
status=$?
failed=0
fail() {
    echo "framebench_test $mode: $1" >&2
    failed=1
}
has() { grep -q -- "$1" "$2"; }

case $mode in
refuses)
    [ $status -eq 1 ] || fail "status $status, not 1"
    has 'refused "three passes, HeightMapOnly": 0 frames drawn in [0-9]* turns' err.txt ||
        fail "no refusal of the first case drawn through the idle rule"
    has "its window lost the input focus" err.txt || fail "the refusal does not say why"
    has 'refused "clear and swap' err.txt && fail "the floor, which swaps regardless, was refused"
    has ' fps ' out.txt && fail "a figure was printed"
    ;;
draws)
    [ $status -eq 0 ] || fail "status $status, not 0"
    has 'refused' err.txt && fail "a case was refused"
    for table in '^  two units, All  ' '^Relievo against the bare program' \
        '^  bare program, two units  ' '^Menu bar overlay' '^The workbench' '^Resident size'; do
        has "$table" out.txt || fail "no \"$table\" in the output"
    done
    ;;
*)
    echo "usage: framebench_test.sh refuses|draws <relievo_framebench> <pictures folder>" >&2
    exit 2
    ;;
esac

if [ $failed -ne 0 ]; then
    echo "--- standard output:" >&2
    cat out.txt >&2
    echo "--- standard error, the log's lines left out:" >&2
    grep -v '^        GL_\|^Pfd' err.txt | tail -n 20 >&2
fi
exit $failed
