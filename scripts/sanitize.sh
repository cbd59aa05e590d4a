#!/usr/bin/env bash
# The hardening run: builds the game, its tests and the fuzz targets with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs the test suite there
# (any sanitizer finding fails its test), then every fuzz target once over its seed corpus.
# SANITIZE_TESTS narrows the suite to a CTest regular expression (-R), e.g. for a slow machine;
# SANITIZE_JOBS sets how many tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=${SANITIZE_BUILD_DIR:-build-asan}
export CMAKE_OPTIONS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVESPERINE_SANITIZE=ON -DVESPERINE_FUZZ=ON"
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Qt and the system libraries keep a few allocations for the life of the process; those, and
# only those, are listed in the suppressions.
# intercept_tls_get_addr=0: this clang's runtime takes a thread-local block that malloc happens to
# place at one offset of a page for an old glibc's header and reads a range from it; the leak
# check at exit then dies in its tracer ("Tracer caught signal 11") after a passing test. Where
# blocks land moves with any change, so it came and went with unrelated code.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=0:strict_string_checks=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$BUILD_DIR"
selection=()
[ -n "${SANITIZE_TESTS:-}" ] && selection=(-R "$SANITIZE_TESTS")
# A test under AddressSanitizer takes several times its usual memory: one at a time for every
# 2 GB available, at most one a core (SANITIZE_JOBS overrides).
memory_jobs=$(awk '/MemAvailable/ { print int($2 / 2097152) }' /proc/meminfo)
jobs=${SANITIZE_JOBS:-$(( memory_jobs < $(nproc) ? memory_jobs : $(nproc) ))}
[ "$jobs" -ge 1 ] || jobs=1
ctest --output-on-failure --parallel "$jobs" --timeout 900 "${selection[@]}"
