#!/usr/bin/env bash
# Builds the libraries of the browser build (Bullet, SDL2, libsodium) with emscripten from
# Debian's source packages, into a prefix kept between builds, and prints the prefix's path.
# The prefix is named by the versions of the three source packages and of emscripten, and by
# this script's own text, so a second build reuses it and any change of those makes a new one:
#   ${STILLFIRE_WEB_DEPS:-${XDG_CACHE_HOME:-~/.cache}/stillfire/web-deps}/<key>/{include,lib}
# Nothing is downloaded but the source packages, through apt (tools/setup.sh --web adds the
# deb-src entries). Progress goes to stderr; the only line on stdout is the prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --web >&2
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # emcc's JavaScript steps need Debian's acorn

source_version() {
    apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}
bullet=$(source_version bullet)
sdl=$(source_version libsdl2)
sodium=$(source_version libsodium)
emscripten=$(dpkg-query -W -f='${Version}' emscripten)
if [ -z "$bullet" ] || [ -z "$sdl" ] || [ -z "$sodium" ]; then
    echo "web_deps: apt knows no source package of bullet, libsdl2 or libsodium" \
        "(tools/setup.sh --web adds the deb-src entries)" >&2
    exit 1
fi
recipe=$(sha256sum "$0" | cut -c1-12)
key=$(echo "bullet-$bullet sdl-$sdl sodium-$sodium emscripten-$emscripten $recipe" |
    sha256sum | cut -c1-16)
root="${STILLFIRE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/stillfire/web-deps}"
prefix="$root/$key"
if [ -f "$prefix/done" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$root"
# Built beside the prefix and moved into place whole, so that two builds at once, or one cut
# short, never leave a half-made prefix behind.
work=$(mktemp -d "$root/.build-XXXXXX")
trap 'rm -rf "$work"' EXIT
stage="$work/prefix"
mkdir -p "$stage/include" "$stage/lib"
echo "web_deps: building bullet $bullet, libsdl2 $sdl, libsodium $sodium with emscripten" \
    "$emscripten into $prefix" >&2
(
    cd "$work"
    apt-get source --download-only "bullet=$bullet" "libsdl2=$sdl" "libsodium=$sodium" >&2
    for dsc in *.dsc; do
        dpkg-source --no-check -x "$dsc" >&2
    done
)
unpacked() {
    find "$work" -maxdepth 1 -type d -name "$1-*" | head -1
}

# Bullet: only the three libraries the engine links.
src=$(unpacked bullet)
emcmake cmake -S "$src" -B "$work/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$stage" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON >&2
cmake --build "$work/bullet-build" -j "$jobs" \
    --target BulletDynamics BulletCollision LinearMath >&2
mkdir -p "$stage/include/bullet"
(cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$stage/include/bullet/" \;)
find "$work/bullet-build" -name 'lib*.a' -exec cp {} "$stage/lib/" \;

# SDL2, static. Its configure step links a program for each check under emcc: minutes.
src=$(unpacked libsdl2)
emcmake cmake -S "$src" -B "$work/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$stage" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >&2
cmake --build "$work/sdl-build" -j "$jobs" >&2
cmake --install "$work/sdl-build" >&2

# libsodium: Debian's tarball has no configure script. --host keeps configure from running
# what it compiles; the minimal build has the secretbox and the random bytes the store uses.
src=$(unpacked libsodium)
(
    cd "$src"
    ./autogen.sh -s >&2
    emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$stage" \
        --disable-shared --enable-static --disable-asm --disable-ssp --without-pthreads \
        --enable-minimal >&2
    emmake make -j "$jobs" >&2
    emmake make install >&2
)

echo "bullet $bullet, libsdl2 $sdl, libsodium $sodium, emscripten $emscripten" >"$stage/done"
# Another build may have finished first: its prefix is as good, and stays.
mv -T "$stage" "$prefix" 2>/dev/null || [ -f "$prefix/done" ]
echo "$prefix"
