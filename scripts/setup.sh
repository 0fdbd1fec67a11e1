#!/usr/bin/env bash
# Installs what the build and the tests need and builds the cross-compiled
# dependencies (libxml2, libjpeg-turbo, GoogleTest) once into the build tree.
# Idempotent: a second run with everything present takes seconds.
# Usage: scripts/setup.sh [build-dir]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mkdir -p "$build/deps"
# Absolute, as the steps below change directory.
build=$(cd "$build" && pwd)
deps=$build/deps
log=$deps/setup.log
: >"$log"

say() { echo "setup: $*"; }
fail() { echo "setup: $*" >&2; echo "--- last lines of $log:" >&2; tail -n 40 "$log" >&2; exit 1; }

# wine64-preloader: without it Wine's loader starts with the kernel's
# randomised heap, which now and then lies where Windows' shared user data
# (0x7ffe0000) must go, and the program ends at once with status 1 and no
# word (Wine's reason is an error message WINEDEBUG=-all hides). The
# preloader reserves Wine's address ranges before anything else is mapped.
packages=(
  wine64-preloader
  cmake ninja-build make pkg-config dpkg-dev xz-utils nasm gcc libc6-dev libx11-dev
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  wine64 xvfb xauth x11-utils x11-apps fonts-wine fonts-liberation fonts-dejavu-core
  googletest python3-olefile qpdf poppler-utils unrtf libxml2-utils ghostscript
  libreoffice-impress libreoffice-core imagemagick fp-utils xdotool openbox
  libvips-tools bc libxtst-dev libxdamage-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Source packages come from the archive the machine already uses for binaries.
src_list=/etc/apt/sources.list.d/quillet-deb-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$src_list"
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' >"${src_list%.sources}.list"
    touch "$src_list"
  fi
  need_update=1
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
  say "installing ${missing[*]:-(source lists)}"
  apt-get update >>"$log" 2>&1 || fail "apt-get update failed"
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1 || fail "apt-get install failed"
fi

toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

# libxml2 from Debian's source package, static, without network loaders.
if [ ! -f "$deps/stamp-libxml2" ]; then
  say "building libxml2 for mingw"
  rm -rf "$deps/src-libxml2" "$deps/build-libxml2"
  mkdir -p "$deps/src-libxml2"
  (cd "$deps/src-libxml2" && apt-get source --download-only libxml2) >>"$log" 2>&1 || fail "apt-get source libxml2 failed"
  dsc=$(ls "$deps"/src-libxml2/libxml2_*.dsc | head -n1)
  (cd "$deps/src-libxml2" && dpkg-source -x --no-check "$dsc" tree) >>"$log" 2>&1 || fail "unpacking libxml2 failed"
  cmake -S "$deps/src-libxml2/tree" -B "$deps/build-libxml2" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DBUILD_SHARED_LIBS=OFF \
    -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_ICONV=OFF \
    -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_LZMA=OFF \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF \
    -DLIBXML2_WITH_THREADS=ON >>"$log" 2>&1 || fail "configuring libxml2 failed"
  cmake --build "$deps/build-libxml2" -j "$jobs" >>"$log" 2>&1 || fail "building libxml2 failed"
  cmake --install "$deps/build-libxml2" >>"$log" 2>&1 || fail "installing libxml2 failed"
  rm -rf "$deps/src-libxml2" "$deps/build-libxml2"
  touch "$deps/stamp-libxml2"
fi

# libjpeg-turbo from Debian's source package, static with its SIMD code, for
# the raster library's JPEG decoding (scaled DCT reads for thumbnails).
if [ ! -f "$deps/stamp-libjpeg-turbo" ]; then
  say "building libjpeg-turbo for mingw"
  rm -rf "$deps/src-libjpeg-turbo" "$deps/build-libjpeg-turbo"
  mkdir -p "$deps/src-libjpeg-turbo"
  (cd "$deps/src-libjpeg-turbo" && apt-get source --download-only libjpeg-turbo) >>"$log" 2>&1 || fail "apt-get source libjpeg-turbo failed"
  dsc=$(ls "$deps"/src-libjpeg-turbo/libjpeg-turbo_*.dsc | head -n1)
  (cd "$deps/src-libjpeg-turbo" && dpkg-source -x --no-check "$dsc" tree) >>"$log" 2>&1 || fail "unpacking libjpeg-turbo failed"
  cmake -S "$deps/src-libjpeg-turbo/tree" -B "$deps/build-libjpeg-turbo" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DCMAKE_ASM_NASM_COMPILER=nasm \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF >>"$log" 2>&1 || fail "configuring libjpeg-turbo failed"
  cmake --build "$deps/build-libjpeg-turbo" -j "$jobs" >>"$log" 2>&1 || fail "building libjpeg-turbo failed"
  cmake --install "$deps/build-libjpeg-turbo" >>"$log" 2>&1 || fail "installing libjpeg-turbo failed"
  rm -rf "$deps/src-libjpeg-turbo" "$deps/build-libjpeg-turbo"
  touch "$deps/stamp-libjpeg-turbo"
fi

# GoogleTest from the copy Debian installs under /usr/src, with the same toolchain.
if [ ! -f "$deps/stamp-googletest" ]; then
  say "building GoogleTest for mingw"
  rm -rf "$deps/build-googletest"
  cmake -S /usr/src/googletest -B "$deps/build-googletest" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DBUILD_SHARED_LIBS=OFF \
    -Dgtest_disable_pthreads=ON >>"$log" 2>&1 || fail "configuring GoogleTest failed"
  cmake --build "$deps/build-googletest" -j "$jobs" >>"$log" 2>&1 || fail "building GoogleTest failed"
  cmake --install "$deps/build-googletest" >>"$log" 2>&1 || fail "installing GoogleTest failed"
  rm -rf "$deps/build-googletest"
  touch "$deps/stamp-googletest"
fi

say "ready"
