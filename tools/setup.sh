#!/usr/bin/env bash
# Shared by ./run and ./test: makes sure the Debian packages the program needs are installed.
# As root it installs what is missing; otherwise it prints the one apt-get line to run and stops.

TAMRA_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
    qt6-charts-dev libqt6sql6-sqlite
    libfann-dev libcanberra-dev
    fonts-dejavu-core
)
TAMRA_TEST_PACKAGES=(xvfb xauth libbenchmark-dev clang-14 clang-format-14 libclang-rt-14-dev python3-pyatspi at-spi2-core dbus imagemagick
    desktop-file-utils appstream poppler-utils man-db slurm-wlm munge)

tamra_missing_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    echo "${missing[@]}"
}

tamra_install_packages() {
    local missing
    missing=$(tamra_missing_packages "$@")
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update && apt-get install -y --no-install-recommends $missing
    else
        echo "Some Debian packages are missing. Install them with:"
        echo "  sudo apt-get update && sudo apt-get install -y $missing"
        exit 1
    fi
}

tamra_jobs() {
    nproc 2>/dev/null || echo 2
}
