#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the play command use; with --play only
# those the game itself needs (no GoogleTest, Google Benchmark or Qt HttpServer). Safe to run
# again: it only installs what is missing.
set -euo pipefail
packages=(
  # the build
  build-essential cmake ninja-build ccache
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev libquazip1-qt6-dev libsqlite3-dev
  # the game at run time: its fonts, and the decoders for its sounds and videos
  fonts-lato gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
)
if [ "${1:-}" != "--play" ]; then
  # the tests (Qt HttpServer for the fake game server; its CMake files ask for WebSockets) and
  # the benchmarks
  packages+=(qt6-httpserver-dev qt6-websockets-dev libgtest-dev libgmock-dev libbenchmark-dev)
  # the format check of the test command
  packages+=(clang-format)
  # the sanitizer build and the fuzz targets (clang with its sanitizer and libFuzzer runtimes)
  packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
