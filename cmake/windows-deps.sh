#!/bin/sh
# Builds the libraries the Windows build links statically, Qt (qtbase) and expat, for 64-bit
# Windows from Debian's own source packages, once, into a cache outside the clone:
#   cmake/windows-deps.sh qt      prints the folder of the installed Qt for Windows
#   cmake/windows-deps.sh expat   prints the folder of the installed expat for Windows
#   cmake/windows-deps.sh wasm-expat  the same for WebAssembly (Debian's emscripten)
# Messages go to stderr; stdout is only the folder. A cache folder is named after the source's
# Debian version and a hash of the options, holds a .complete stamp written last, and is
# reused only when the stamp is there. The source is the version of the Debian package installed
# on this machine (qt6-base-dev, libexpat1-dev): the Windows build uses this machine's Qt tools
# (moc, uic, rcc), which must be of the same version as the Qt they generate code for.
#   QUELBEX_CACHE    the cache (default /var/cache/quelbex)
#   QUELBEX_SCRATCH  where the sources are unpacked and built (default $TMPDIR or /tmp)
set -eu

CACHE=${QUELBEX_CACHE:-/var/cache/quelbex}
SCRATCH=${QUELBEX_SCRATCH:-${TMPDIR:-/tmp}}
MINGW=x86_64-w64-mingw32
JOBS=$(nproc 2>/dev/null || echo 2)

say() { echo "windows-deps: $*" >&2; }
die() { say "$*"; exit 1; }

installed_version() {
    dpkg-query -W -f='${Version}' "$1" 2>/dev/null || die "the Debian package $1 is not installed"
}

# What the libraries are built for: windows, or wasm (Debian's emscripten).
TARGET=windows
FOR="for Windows"

# The compiler settings of the libraries' own builds. It is copied into the cache folder, where
# it stays: Qt's installed CMake files record the path of the toolchain file Qt was built with.
write_toolchain() {
    if [ "$TARGET" = wasm ]; then
        # emscripten's own file, which also sets its frozen system-wide cache (no EM_CACHE).
        echo "include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)" >"$1"
        return 0
    fi
    cat >"$1" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $MINGW-gcc-posix)
set(CMAKE_CXX_COMPILER $MINGW-g++-posix)
set(CMAKE_RC_COMPILER $MINGW-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$MINGW)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# Debian's archive serves the sources once apt has a deb-src entry for the archive and suites
# it already uses; apt then checks their signatures as it does for binary packages.
ensure_deb_src() {
    package=$1
    if apt-cache showsrc "$package" 2>/dev/null | grep -q '^Package:'; then
        return 0
    fi
    [ "$(id -u)" -eq 0 ] || die "apt has no source entries (deb-src); as root, this script adds them"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        say "adding /etc/apt/sources.list.d/quelbex-deb-src.sources (the deb entries, as deb-src)"
        sed -n 's/^Types:.*\bdeb\b.*/Types: deb-src/; p' /etc/apt/sources.list.d/debian.sources \
            >/etc/apt/sources.list.d/quelbex-deb-src.sources
    elif [ -f /etc/apt/sources.list ]; then
        say "adding /etc/apt/sources.list.d/quelbex-deb-src.list (the deb lines, as deb-src)"
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
            >/etc/apt/sources.list.d/quelbex-deb-src.list
    else
        die "no apt sources found (/etc/apt/sources.list.d/debian.sources, /etc/apt/sources.list)"
    fi
    say "apt-get update"
    apt-get update -q >&2
}

# Unpacks the source package at the given version into $2 (apt checks the signature, dpkg-source
# applies Debian's patches) and prints the source folder.
fetch_source() {
    package=$1 version=$2 dir=$3
    ensure_deb_src "$package"
    rm -rf "$dir"
    mkdir -p "$dir"
    say "fetching the source of $package $version into $dir"
    (cd "$dir" && apt-get source -q "$package=$version" >&2) ||
        die "apt-get source $package=$version failed"
    for d in "$dir"/*/; do
        [ -d "$d" ] && echo "${d%/}" && return 0
    done
    die "no source folder in $dir"
}

# Runs ninja in $1 with its output in $2, printing its latest progress line and the elapsed
# minutes every minute: a Qt build takes tens of minutes.
build_with_progress() {
    dir=$1 log=$2 begun=$(date +%s)
    ninja -C "$dir" -j"$JOBS" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        sleep 60 &
        wait $! || true
        kill -0 "$pid" 2>/dev/null || break
        line=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1 || true)
        say "  ${line:-[starting]} after $((($(date +%s) - begun) / 60)) min"
    done
    if ! wait "$pid"; then
        tail -n 40 "$log" >&2
        die "the build failed; the whole log is $log"
    fi
    say "  built in $((($(date +%s) - begun) / 60)) min $((($(date +%s) - begun) % 60)) s"
}

# The Qt for Windows: Core, Gui, Widgets and Test (the window's tests), the windows platform and
# the offscreen one (the tests draw without a display), statically linked, with the third-party
# code Qt bundles instead of system libraries, and without the modules the window has no use for.
# Traps of Qt 6.4.2 with MinGW-w64: DirectWrite 3 fails to link without Direct2D, and tablet
# events need a header Debian's tarball and MinGW-w64 lack. FreeType is needed by offscreen.
QT_OPTIONS="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
-DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
-DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF \
-DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
-DFEATURE_xml=OFF -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF -DFEATURE_glib=OFF \
-DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
-DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
-DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_fontconfig=OFF \
-DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF \
-DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF"

# The options of the expat for Windows: the library only, static.
EXPAT_OPTIONS="-DCMAKE_BUILD_TYPE=Release -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
-DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
-DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_BUILD_FUZZERS=OFF"

# Debian's security patches test "#if XML_DTD == 1", as its own build (autotools) defines it;
# expat's CMake build defines XML_DTD empty.
expat_dtd_one() {
    sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$1/expat_config.h"
    grep -q '^#define XML_DTD 1$' "$1/expat_config.h" || die "expat_config.h has no XML_DTD"
}

compiler_version() {
    if [ "$TARGET" = wasm ]; then
        echo "em++ $(em++ -dumpversion)"
    else
        echo "$MINGW-g++ $($MINGW-g++-posix -dumpversion)"
    fi
}

key() {
    printf '%s\n' "$*" "$(write_toolchain /dev/stdout)" "$(compiler_version)" |
        sha256sum | cut -c1-10
}

prefix_for() {
    echo "$CACHE/$TARGET-$1-$(echo "$2" | tr -c 'A-Za-z0-9.+\n' '_')-$3"
}

# Builds and installs $package $version into $prefix, with $options and $extra.
build_version() {
    start=$(date +%s)
    rm -rf "$prefix"
    mkdir -p "$prefix"
    write_toolchain "$prefix/toolchain.cmake"
    say "configuring (the log is $work/configure.log)"
    # shellcheck disable=SC2086
    cmake -G Ninja -S "$source${SOURCE_SUBDIR:+/$SOURCE_SUBDIR}" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" $options $extra >"$work/configure.log" 2>&1 || {
        tail -n 40 "$work/configure.log" >&2
        die "configuring $name failed; the whole log is $work/configure.log"
    }
    [ -z "${AFTER_CONFIGURE:-}" ] || $AFTER_CONFIGURE "$work/build"
    say "building with $JOBS jobs (the log is $work/build.log)"
    build_with_progress "$work/build" "$work/build.log"
    cmake --install "$work/build" >"$work/install.log" 2>&1 || {
        tail -n 40 "$work/install.log" >&2
        die "installing $name failed; the whole log is $work/install.log"
    }
    end=$(date +%s)
    # The user and system CPU time of every program this script has waited for.
    times >"$work/times"
    cpu=$(tail -n 1 "$work/times")
    {
        echo "source: $package $version (Debian)"
        echo "options: $options"
        echo "built: $(date -u +%Y-%m-%dT%H:%M:%SZ) in $((end - start)) s wall, CPU user and system: $cpu"
    } >"$prefix/BUILD-INFO"
    touch "$prefix/.complete"
    rm -rf "$work"
    say "$name $FOR built in $(((end - start) / 60)) min $(((end - start) % 60)) s (CPU: $cpu): $prefix"
}

# $1 name (qt, expat), $2 source package, $3 the installed binary package whose version is
# built, $4 options, $5 extra cmake arguments that don't change the result, $6 "any" when an
# older source may stand in for that version if the archive no longer serves it.
build_dep() {
    name=$1 package=$2 versioned=$3 options=$4 extra=$5 fallback=${6:-}
    hash=$(key "$options")
    version=$(installed_version "$versioned")
    prefix=$(prefix_for "$name" "$version" "$hash")
    if [ -f "$prefix/.complete" ]; then
        say "$name $FOR: $prefix (from the cache)"
        echo "$prefix"
        return 0
    fi
    mkdir -p "$CACHE"
    exec 9>"$CACHE/$TARGET-$name.lock"
    flock 9
    work="$SCRATCH/quelbex-$TARGET-$name"
    say "$name $FOR is not in the cache: building it from Debian's $package $version"
    if source=$(fetch_source "$package" "$version" "$work/src"); then
        build_version
        echo "$prefix"
        return 0
    fi
    [ "$fallback" = any ] || die "the source of $package $version can't be fetched"
    # A mirror may list a newer source than it serves; the newest one it serves will do.
    wanted=$version
    for version in $(apt-cache showsrc --only-source "$package" | sed -n 's/^Version: //p' |
        sort -u | sort -r -V); do
        [ "$version" != "$wanted" ] || continue
        prefix=$(prefix_for "$name" "$version" "$hash")
        if [ -f "$prefix/.complete" ]; then
            say "WARNING: $name $FOR: $prefix (from the cache; an older source)"
            echo "$prefix"
            return 0
        fi
        if source=$(fetch_source "$package" "$version" "$work/src"); then
            say "WARNING: building $name $FOR from the older source $package $version"
            build_version
            echo "$prefix"
            return 0
        fi
    done
    die "no source of $package can be fetched"
}

case "${1:-}" in
    qt)
        build_dep qt qt6-base qt6-base-dev "$QT_OPTIONS" \
            "-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake"
        ;;
    expat)
        # Debian's tarball is upstream's repository, with the library in expat/.
        SOURCE_SUBDIR=expat
        AFTER_CONFIGURE=expat_dtd_one
        build_dep expat expat libexpat1-dev "$EXPAT_OPTIONS" "" any
        ;;
    wasm-expat)
        TARGET=wasm
        FOR="for WebAssembly"
        SOURCE_SUBDIR=expat
        AFTER_CONFIGURE=expat_dtd_one
        build_dep expat expat libexpat1-dev "$EXPAT_OPTIONS" "" any
        ;;
    *)
        echo "usage: $0 qt|expat|wasm-expat" >&2
        exit 2
        ;;
esac
