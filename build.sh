#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 machine, builds orvdiff and runs it or its tests.
#   ./build.sh run     install what is missing, build, start the program
#   ./build.sh test    install what is missing, build, run every test: first the
#                      builds without the GUI and without the tools, then the unit
#                      and GUI tests, the same under AddressSanitizer and UBSan, the
#                      Qt-free tests under ThreadSanitizer, and each fuzzer for
#                      FUZZ_SECONDS (default 60)
#   ./build.sh check   build and run the unit and GUI tests only (quick)
#   ./build.sh bench   build the benchmarks (see bench/README.md for running them)
#   ./build.sh package build the Debian package build/orvdiff_VERSION_ARCH.deb
#   ./build.sh package-check
#                      build the package, check it with lintian, install it with
#                      apt-get, run the installed programs, remove it again
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ make cmake ninja-build pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-translations-l10n xvfb xauth xdotool imagemagick fonts-liberation2
          openbox x11-utils
          clang libclang-rt-14-dev libgit2-dev libdtl-dev time libxxhash-dev
          nlohmann-json3-dev chromium git libre2-dev python3-translate libxml2-utils
          dpkg-dev file man-db lintian desktop-file-utils appstream)
JOBS=$(nproc 2>/dev/null || echo 2)
FUZZ_SECONDS=${FUZZ_SECONDS:-60}

install_deps() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

configure_and_build() {  # dir, cmake args...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$JOBS"
}

build_preset() {  # name (see CMakePresets.json)
    cmake --preset "$1"
    cmake --build --preset "$1" -j "$JOBS"
}

# Every option combination must configure and build: the program without the
# tools, the logic and tools without Qt, each with its tests.
build_variants() {
    local preset
    for preset in no-gui no-tools; do
        echo "== building the $preset variant"
        build_preset "$preset"
        ctest --preset "$preset" -j "$JOBS"
    done
}

run_ctest() {  # dir
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS")
}

run_fuzzers() {
    build_preset fuzz
    local bin name work
    for bin in build-fuzz/tests/fuzz/fuzz_*; do
        [ -x "$bin" ] || continue
        name=$(basename "$bin")
        name=${name#fuzz_}
        work=$(mktemp -d)
        [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$work/"
        echo "== fuzzing $name for ${FUZZ_SECONDS}s"
        "$bin" "$work" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=4096 \
            -print_final_stats=1 -artifact_prefix="build-fuzz/$name-"
        rm -rf "$work"
    done
}

# Built with the flags of Debian's own packages (hardening included).
build_package() {
    local flags=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get)
    cmake --preset default \
        "-DCMAKE_CXX_FLAGS=$("${flags[@]}" CPPFLAGS) $("${flags[@]}" CXXFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$("${flags[@]}" LDFLAGS)"
    cmake --build --preset default -j "$JOBS"
    rm -f build/orvdiff_*.deb
    (cd build && cpack -G DEB)
}

case "${1:-}" in
    run)
        install_deps
        configure_and_build build
        exec build/app/orvdiff
        ;;
    test)
        install_deps
        build_variants
        build_preset default
        ctest --preset default -j "$JOBS"
        build_preset asan
        ctest --preset asan -j "$JOBS"
        build_preset tsan
        ctest --preset tsan -j "$JOBS"
        run_fuzzers
        echo "All tests passed: option variants, unit and GUI tests, sanitizer builds, fuzzers."
        ;;
    check)
        install_deps
        configure_and_build build
        run_ctest build
        ;;
    bench)
        install_deps
        configure_and_build build
        ;;
    package)
        install_deps
        build_package
        ;;
    package-check)
        install_deps
        build_package
        packaging/check-package.sh build/orvdiff_*.deb
        ;;
    *)
        sed -n '2,14p' "$0"
        exit 2
        ;;
esac
