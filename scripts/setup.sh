#!/usr/bin/env bash
# Installs the Debian packages that building, testing, playing and linting need (clang for
# the fuzz targets and the lint's compile database, its runtime for libFuzzer).
# Idempotent and quiet: prints nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libglm-dev
  libbullet-dev librecast-dev
  # HTTP for the online services (remote settings, the cross-promotion catalogue); zlib
  # to bound a downloaded PNG's pixels before the image decoder reads them.
  libcurl4-openssl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-tidy clang-format python3
  # The window: SDL2 (window, input, controllers), SDL2_mixer (sound), libepoxy (GL ES
  # entry points), Dear ImGui (HUD; its backends build from the sources it ships), the HUD
  # font, stb (PNG screenshots), and Xvfb with Mesa's drivers for the window tests.
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev fonts-dejavu-core libstb-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libgles2 libegl1
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
