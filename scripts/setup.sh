# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by ./run and ./test: install what is missing, then configure and build.
# shellcheck shell=bash

QUORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QUORVANE_BUILD_DIR:-$QUORVANE_ROOT/build}"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libxtst-dev libx11-dev libxext-dev
                libgtest-dev fonts-dejavu-core fonts-liberation2 libxcb1-dev dpkg-dev desktop-file-utils appstream
                libpresage-dev libpresage-data presage sqlite3 libsqlite3-dev r-cran-janeaustenr wamerican-large
                libhunspell-dev hunspell-en-us
                libxcb-xkb-dev libxcb-xinput-dev libxcb-xtest0-dev libxkbcommon-dev libatspi2.0-dev libwayland-dev libxkbcommon-x11-dev)
TEST_PACKAGES=(xvfb xauth openbox xdotool xterm trayer x11-utils x11-xserver-utils imagemagick locales lintian man-db
               x11-xkb-utils at-spi2-core dbus python3-gi gir1.2-gtk-3.0 gir1.2-atspi-2.0 sway xwayland foot grim mutter
               kwin-wayland libkf5service-bin clang-format)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# A comma-decimal locale, so that number reading is tested where the decimal
# separator is not a point.
ensure_test_locale() {
    locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && return 0
    echo "Generating the de_DE.UTF-8 locale"
    as_root localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
}

configure_and_build() {
    local generator=()
    [ -f "$BUILD_DIR/CMakeCache.txt" ] || generator=(-G Ninja)
    cmake -S "$QUORVANE_ROOT" -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}
