#!/usr/bin/env bash
# wine-prefix.sh make|cleanup PREFIX -- the quiet Wine prefix the Windows tests run in.
#   make     makes the prefix when it is missing: no add-on install prompts, no menu entries
#            in the user's desktop, no crash dialog (a crash ends the test with its code
#            instead of waiting for a click), frames drawn by Wine as Windows draws them,
#            and the fonts Wine draws its captions, menus and dialogs with.
#   cleanup  stops the prefix's server and everything still running in it.
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: wine-prefix.sh make|cleanup PREFIX" >&2; exit 2; }
export WINEPREFIX=$2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
case "$1" in
  make)
    [[ -f "$WINEPREFIX/system.reg" ]] && exit 0
    start=$(date +%s%N)
    mkdir -p "$WINEPREFIX"
    # No X server is needed to make it.
    env -u DISPLAY wineboot -i </dev/null >/dev/null 2>&1
    # Without a window manager, Wine waits 2 s on every hide of a window it leaves to one;
    # unmanaged, it draws the frame and caption itself and moves the X focus with the
    # activation, as Windows does.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      </dev/null >/dev/null 2>&1
    # Debian's Wine does not look in /usr/share/wine/fonts: without these every face,
    # Marlett's caption buttons too, falls back to another font.
    cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    wineserver -k || true
    wineserver -w || true
    echo "wine-prefix: made $WINEPREFIX in $(( ($(date +%s%N) - start) / 1000000 )) ms"
    ;;
  cleanup)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    ;;
  *) echo "usage: wine-prefix.sh make|cleanup PREFIX" >&2; exit 2 ;;
esac
