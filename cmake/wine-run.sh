#!/bin/sh
# Runs a Windows program under Wine without a display: the emulator of the Windows cross build
# (cmake/mingw-w64-x86_64.cmake), so that ctest runs the test programs as on Linux.
#   cmake/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The Wine prefix lives in a scratch folder (QUELBEX_WINEPREFIX, default /tmp/quelbex-wine-UID);
# the first start creates it, which takes a few seconds. QUELBEX_WINE_DISPLAY=1 keeps DISPLAY.
set -eu

WINE=${QUELBEX_WINE:-}
if [ -z "$WINE" ]; then
    # Debian's wine64 package puts its loader outside the PATH.
    for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            WINE=$candidate
            break
        fi
    done
fi
if [ -z "$WINE" ]; then
    echo "wine-run.sh: Wine not found; install the Debian package wine64" >&2
    exit 127
fi

# Wine names Unix files through the locale's character set: under the POSIX locale (a fresh
# machine's root shell has no LANG) no Czech letter has a Unix name, and a file named with one
# can be neither made nor opened.
case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac

export WINEPREFIX="${QUELBEX_WINEPREFIX:-${TMPDIR:-/tmp}/quelbex-wine-$(id -u)}"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts, and no window: nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Headless unless a caller runs the program on a (virtual) display on purpose.
if [ -z "${QUELBEX_WINE_DISPLAY:-}" ]; then
    unset DISPLAY
fi
unset WAYLAND_DISPLAY

# Wine hides every QT_ variable from the program, and hands it the WINEQT_ ones under their QT_
# names.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\$$name\""
done

# Qt's off-screen platform on Windows reads fonts from one folder instead of the system's: give
# it those the Linux tests draw with (Liberation Sans, DejaVu), so that captions measure alike.
fonts="$WINEPREFIX/qt-fonts"
if [ -z "${WINEQT_QPA_FONTDIR:-}" ] && [ ! -d "$fonts" ]; then
    mkdir -p "$fonts.new"
    for font in /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf; do
        [ -f "$font" ] && ln -sf "$font" "$fonts.new/"
    done
    mv -T "$fonts.new" "$fonts" 2>/dev/null || rm -rf "$fonts.new"
fi
export WINEQT_QPA_FONTDIR="${WINEQT_QPA_FONTDIR:-Z:$fonts}"

server="${WINE%/*}/wineserver"
[ -x "$server" ] || server=wineserver

# Two programs starting at once on a missing prefix would both try to create it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            # The server it starts must hold neither the lock nor the caller's output.
            "$WINE" wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
            "$server" -w 2>/dev/null || true
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# A server that outlives each program for a minute: a test run starts hundreds of programs, and
# starting Wine's services anew for each would take seconds every time. Does nothing when one
# is running already.
# Neither the server nor the services that the first program of a new server starts may hold
# the caller's output: a caller that reads it (ctest listing the tests) would wait for them to
# exit. So a new server's services are started by a program of their own, without that output.
# The server exits with 2 when one is running already.
if "$server" -p60 </dev/null >/dev/null 2>&1; then
    "$WINE" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
fi

exec "$WINE" "$@"
