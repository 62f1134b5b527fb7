#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the game and its benchmarks need (Xvfb and
# xdotool run the windowed benchmarks). A quick no-op when all are there.
# With --fuzz, also what the fuzz build needs (clang, its libFuzzer and sanitizer runtimes, the
# symbolizer of the crash reports); the default build is gcc and never needs them. With --balance,
# also what `make balance` draws its charts with (matplotlib).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libpugixml-dev nettle-dev nlohmann-json3-dev libfmt-dev libgmp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-nanum librsvg2-common xvfb xauth xdotool python3
)
[ "${1:-}" = "--fuzz" ] && PACKAGES+=(clang libclang-rt-dev llvm)
[ "${1:-}" = "--balance" ] && PACKAGES+=(python3-matplotlib)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
