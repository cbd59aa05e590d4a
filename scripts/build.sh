#!/usr/bin/env bash
# Configures and builds into a build folder: ./build with the tests and benchmarks, or the
# folder and CMake options given, e.g. BUILD_DIR=build-play CMAKE_OPTIONS=-DVESPERINE_TESTS=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
build_type=${BUILD_TYPE:-RelWithDebInfo}
build_dir=${BUILD_DIR:-build}
read -r -a options <<< "${CMAKE_OPTIONS:-}"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${options[@]}"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
