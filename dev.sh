#!/bin/sh
# Sets up a Debian 12 machine for Quelbex and builds it.
#   ./dev.sh start   install what is missing, build, and start the window
#   ./dev.sh test    install what is missing, build, and run every test
#   ./dev.sh windows install what is missing, cross-build Quelbex.exe and quelbex-convert.exe
#                    for Windows, run their tests under Wine, and make the zip and the installer
#   ./dev.sh web     install what is missing, build the WebAssembly module and its npm package
#                    (build-web/quelbex-<version>.tgz), and run the web tests under Node
#   ./dev.sh web-start  build the web page and serve it at http://127.0.0.1:8080 until Ctrl+C
#   ./dev.sh python  install what is missing, build the Python wheel (build-python/), install it
#                    into a fresh venv and run the Python tests against it
# Run as root on a fresh machine (it installs Debian packages with apt-get); as another user it
# only builds, and tells you which packages to install if any are missing.
set -eu

cd "$(dirname "$0")"

# A fresh machine's root shell may have no locale at all; the build and its tools then cannot
# name files such as ČTIMNE.txt. C.UTF-8 is part of every Debian C library.
case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac

# What the build and the tests need: compiler and build tools, Qt 6 Widgets, libtiff (the build
# decodes the ČÚZK correction table with it), GoogleTest, Google Benchmark, PROJ's command-line
# tools for the cross-check, clang's libFuzzer runtime for the fuzz target, Qt's own translations
# (Czech buttons and file dialogs), fonts (Liberation Sans, in which every caption of the fixed
# layout fits, and DejaVu for everything else), dpkg-dev's dpkg-shlibdeps, which computes the
# Debian package's dependencies, `file`, without which CPack's DEB generator refuses to run, expat
# for the GPX reader and xmllint to check the GPX files written against the schema. The package's
# own tests: lintian, man-db (renders the manual pages), appstream (appstreamcli validates the
# window's metadata) and desktop-file-utils (validates its desktop entry). MPFR (libmpfr-dev)
# gives the correctly rounded values that the chain's own elementary functions are measured
# against. {fmt} and fast_float, used header-only, write and read numbers with the same bytes on
# every platform, Windows too.
PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev libtiff-dev libgtest-dev libgmock-dev \
libbenchmark-dev proj-bin clang libclang-rt-14-dev qt6-translations-l10n fonts-liberation \
fonts-dejavu-core dpkg-dev file libexpat1-dev libxml2-utils lintian man-db appstream \
desktop-file-utils libmpfr-dev libfmt-dev libfast-float-dev"

# The Windows build: Debian's MinGW-w64 cross compiler, Wine to run the tests (no display
# needed), GoogleTest's sources to build it for Windows, dpkg-dev to unpack Debian's source
# packages of Qt and expat, which cmake/windows-deps.sh builds for Windows (qt6-base-dev, whose
# tools moc, uic and rcc the Windows build runs, and libexpat1-dev give the versions to build),
# Qt's Czech texts to build into Quelbex.exe, rsvg-convert and icotool to draw its icon, the
# fonts the window's tests measure captions with, Xvfb and xauth for the start of Quelbex.exe on
# a virtual display, NSIS for the installer, and the header-only {fmt} and fast_float, whose
# headers the Windows build takes from this machine.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix wine64 googletest cmake ninja-build dpkg-dev \
qt6-base-dev libexpat1-dev qt6-translations-l10n librsvg2-bin icoutils fonts-liberation \
fonts-dejavu-core xvfb xauth nsis libfmt-dev libfast-float-dev"
# The native build of the programs the cross build runs (the table generator reads a GeoTIFF).
HOST_TOOL_PACKAGES="g++ libtiff-dev"
# The WebAssembly build: Debian's emscripten, which builds the module and expat for it
# (cmake/windows-deps.sh wasm-expat, from Debian's source package: dpkg-dev, and
# libexpat1-dev gives the version), Node to run the tests (and emscripten's own tools), chromium
# for the page's browser tests, and the header-only {fmt} and fast_float. npm (the tests' tools:
# TypeScript, puppeteer-core, axe-core, and `npm pack`) is installed only where no npm is there:
# Node from nodesource carries its own, and conflicts with Debian's npm package.
# rsvg-convert (librsvg2-bin) draws the page's app icons from app/quelbex.svg. GoogleTest's
# sources (googletest) build the chain's own tests for WebAssembly.
WEB_PACKAGES="emscripten nodejs chromium cmake ninja-build dpkg-dev libexpat1-dev libfmt-dev \
libfast-float-dev librsvg2-bin googletest"

# The Python package: the compiler and build tools with what the core and the file conversion are
# built from (libtiff for the ČÚZK table, expat, {fmt}, fast_float); Python's headers
# (python3-dev) for the extension module; python3-build, python3-setuptools and python3-wheel,
# which make the wheel without fetching anything; python3-venv for the fresh environment the wheel
# is installed into and tested in. The tests: pytest, NumPy (arrays of every shape and stride),
# pyproj (the axis conventions and the benchmark's rival), dask, distributed and pandas (the
# cluster test over a DataFrame).
PYTHON_PACKAGES="g++ cmake ninja-build pkg-config libtiff-dev libexpat1-dev libfmt-dev \
libfast-float-dev python3-dev python3-build python3-setuptools python3-wheel python3-venv \
python3-pytest python3-numpy python3-pyproj python3-dask python3-distributed python3-pandas"

install_missing() {
    missing=""
    for p in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        case "$status" in
            *" installed") ;;
            *) missing="$missing $p" ;;
        esac
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages:$missing" >&2
        echo "Install them as root: apt-get install$missing" >&2
        exit 1
    fi
    echo "Installing:$missing"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

# The "default" preset of CMakePresets.json, in build/.
build() {
    cmake --preset default
    cmake --build --preset default
}

case "${1:-}" in
    start)
        install_missing $PACKAGES
        build
        exec build/app/Quelbex
        ;;
    test)
        install_missing $PACKAGES
        build
        # The preset draws the window tests into an off-screen surface: no display needed.
        ctest --preset default
        ;;
    windows)
        install_missing $WINDOWS_PACKAGES
        # expat and Qt for Windows, built once into a cache folder outside the clone. Qt takes
        # about half an hour on two cores the first time; it reports its progress every minute.
        windows_prefixes="$(cmake/windows-deps.sh expat);$(cmake/windows-deps.sh qt)"
        windows_options="-DQUELBEX_WINDOWS_PREFIXES=$windows_prefixes"
        # A program the cross build runs while building (the ČÚZK table generator, where the
        # tree has one) is built for this machine first, in build-host-tools/.
        if [ -f transform/cuzk_table/CMakeLists.txt ]; then
            install_missing $HOST_TOOL_PACKAGES
            cmake --preset host-tools
            cmake --build --preset host-tools --target quelbex_table_generator
            windows_options="$windows_options -DQUELBEX_TABLE_GENERATOR=$PWD/build-host-tools/transform/cuzk_table/quelbex_table_generator"
        fi
        cmake --preset windows $windows_options
        cmake --build --preset windows
        # The first start creates the Wine prefix; let it happen before the tests start.
        cmake/wine-run.sh cmd /c exit 0
        ctest --preset windows
        cmake --build --preset windows --target windows-zip
        (cd build-windows && cpack -G NSIS)
        ;;
    web)
        install_missing $WEB_PACKAGES $HOST_TOOL_PACKAGES
        command -v npm >/dev/null 2>&1 || install_missing npm
        # The tests' npm tools, at the versions of the committed lock file.
        (cd web/tooling && npm ci --no-audit --no-fund)
        # The ČÚZK grids are decoded by a generator built for this machine, as for Windows.
        cmake --preset host-tools
        cmake --build --preset host-tools --target quelbex_table_generator
        expat=$(cmake/windows-deps.sh wasm-expat)
        cmake --preset web -Dexpat_DIR="$(ls -d "$expat"/lib/cmake/expat-* | head -n 1)" \
            -DQUELBEX_TABLE_GENERATOR="$PWD/build-host-tools/transform/cuzk_table/quelbex_table_generator"
        cmake --build --preset web
        ctest --preset web
        ;;
    web-start)
        # The page as `web` builds it, without the tests, served from build-web/web/page/site/
        # at http://127.0.0.1:8080 (QUELBEX_WEB_PORT sets the port) until Ctrl+C.
        install_missing $WEB_PACKAGES $HOST_TOOL_PACKAGES
        cmake --preset host-tools
        cmake --build --preset host-tools --target quelbex_table_generator
        expat=$(cmake/windows-deps.sh wasm-expat)
        cmake --preset web -Dexpat_DIR="$(ls -d "$expat"/lib/cmake/expat-* | head -n 1)" \
            -DQUELBEX_TABLE_GENERATOR="$PWD/build-host-tools/transform/cuzk_table/quelbex_table_generator"
        cmake --build --preset web --target quelbex-page
        exec node web/page/serve.mjs build-web/web/page/site
        ;;
    python)
        install_missing $PYTHON_PACKAGES
        # Debian's own Python 3.11, whatever else is first on PATH.
        python=/usr/bin/python3
        rm -rf build-python/venv build-python/quelbex-*.whl
        "$python" -m build --no-isolation --wheel --outdir build-python python
        wheel=$(ls build-python/quelbex-*.whl)
        # The wheel as a user installs it, in a fresh venv that sees Debian's NumPy, pandas, dask.
        "$python" -m venv --system-site-packages build-python/venv
        build-python/venv/bin/python -m pip install --no-index --no-deps --quiet "$wheel"
        # -P keeps the working folder off sys.path: the installed wheel is what is tested, never
        # the sources in python/. The tests compare with this build's quelbex-convert.
        status=0
        QUELBEX_CONVERT="$PWD/build-python/cmake/cli/quelbex-convert" PYTHONDONTWRITEBYTECODE=1 \
            build-python/venv/bin/python -P -m pytest -p no:cacheprovider tests/python || status=$?
        if [ "$status" -eq 5 ]; then
            echo "dev.sh python: pytest found no tests" >&2
        fi
        exit "$status"
        ;;
    *)
        echo "usage: $0 start|test|windows|web|web-start|python" >&2
        exit 2
        ;;
esac
