#!/usr/bin/env bash
# profile.sh -- where a frame's time goes: the frame benchmark's --profile run
# (the program's window, menu bar included, two units, All) under perf, and
# the main thread's samples split into the driver and our own code (the grid,
# the shifts, the renderers, the view frame, the layer and the overlay's ImGui
# side, all linked into the benchmark's executable).
#
#   tools/framebench/profile.sh <build folder> [frames]    (under Xvfb, or with a display)
set -euo pipefail
build=$(cd "${1:?usage: profile.sh <build folder> [frames]}" && pwd)
frames=${2:-3000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$0")"/../../assets/*.bmp "$work"/
cd "$work"
perf record -q -F 4000 -o perf.data "$build"/bin/relievo_framebench --profile "$frames" 2>/dev/null
report() { perf report -i perf.data --comm relievo_framebe --no-children --stdio -g none "$@" 2>/dev/null | grep -v '^#' | grep -v '^$'; }

echo "Main thread, by shared object (samples at 4 kHz; llvmpipe's raster threads not counted):"
report --percentage relative --sort dso -F overhead,sample,dso | sort -rn | head -6
echo
echo "Our code in the executable, by part (share of the main thread's samples):"
total=$(report --sort dso -F sample,dso | awk '{n += $1} END {print n}')
report --dso relievo_framebench --sort sym -F sample,sym | awk -v total="$total" -v frames="$frames" '
    { n = $1; $1 = ""; $2 = ""; s = $0
      if (s ~ /ImGui|Im[A-Z]|stb|Overlay|overlay/) part = "overlay (ImGui and its backends)"
      else if (s ~ /Grid|Emit|Shift|Emboss|RenderFrame|UpdateFrameClock|AnimateLight|IdleStep/) part = "frame, grid, shifts, renderers"
      else if (s ~ /ViewFrame/) part = "view frame"
      else part = "layer and the rest"
      sum[part] += n; all += n }
    END { for (p in sum) printf "  %-36s %6d samples %6.2f %%\n", p, sum[p], 100 * sum[p] / total
          printf "  %-36s %6d samples %6.2f %%\n", "all of our code", all, 100 * all / total
          printf "  our code on the processor: %.3f ms a frame\n", all / 4.0 / frames }'
