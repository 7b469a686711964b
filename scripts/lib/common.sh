# Shared set-up for the scripts: installs the Debian packages the build needs (only those
# missing) and configures and builds the folder of a CMakePresets.json preset.

DORVALEX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Everything the build, the tests and the program need on a fresh Debian 12.
DORVALEX_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins
    qt6-translations-l10n libgl-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    fonts-dejavu-core fonts-freefont-ttf ccache
)

# What scripts/package needs besides: dpkg-shlibdeps (dpkg-dev) and file for CPack's
# dependency computation, and the three checkers of the package and its metadata.
DORVALEX_PACKAGING_PACKAGES=(
    dpkg-dev file lintian desktop-file-utils appstream
)

install_missing_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_build DIR BUILD_TYPE [extra cmake args...]: a build folder of one's own choice.
configure_build() {
    local dir="$1" type="$2"
    shift 2
    cmake -S "$DORVALEX_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" $(compiler_launcher) "$@"
}

# Every build goes through ccache when it is installed (it is in the lists above).
compiler_launcher() {
    if command -v ccache >/dev/null 2>&1; then
        echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    fi
}

build_jobs() {
    nproc 2>/dev/null || echo 2
}

# What scripts/check-format and scripts/check-tidy run (python3 for run-clang-tidy).
DORVALEX_LINT_PACKAGES=(clang-format-14 clang-tidy-14 python3 git)

# What scripts/engine-speed runs the benches under.
DORVALEX_SPEED_PACKAGES=(valgrind)

# --- Sanitizer and fuzzing builds (scripts/sanitize, scripts/fuzz) -------------------------
# Besides the packages above: clang with its libFuzzer runtime.
DORVALEX_CHECK_PACKAGES=(clang-14 libclang-rt-14-dev)

# configure_preset PRESET [extra cmake args...]: configures the build folder of a
# CMakePresets.json preset (build/PRESET), compiled through ccache.
configure_preset() {
    local preset="$1"
    shift
    # shellcheck disable=SC2046 # the launcher's words are meant to split
    (cd "$DORVALEX_ROOT" && cmake --preset "$preset" $(compiler_launcher) "$@")
}

# build_preset PRESET [extra cmake --build args...]: builds what the build preset names.
build_preset() {
    local preset="$1"
    shift
    (cd "$DORVALEX_ROOT" && cmake --build --preset "$preset" -j "$(build_jobs)" "$@")
}

# prepare_build CONFIGURE_PRESET BUILD_PRESET DEFAULT_TYPE [TARGET...]: configures and builds
# for scripts/run, scripts/test, scripts/package and scripts/screenshots, and sets BUILD_DIR.
# DORVALEX_BUILD_DIR (with DORVALEX_BUILD_TYPE, else DEFAULT_TYPE) builds another folder
# instead, configured plainly, and the TARGETs in it (those of the build preset; none: all).
# CI packages from its test build that way.
prepare_build() {
    local configure="$1" build="$2" type="$3"
    shift 3
    if [ -n "${DORVALEX_BUILD_DIR:-}" ]; then
        BUILD_DIR="$DORVALEX_BUILD_DIR"
        configure_build "$BUILD_DIR" "${DORVALEX_BUILD_TYPE:-$type}"
        cmake --build "$BUILD_DIR" -j "$(build_jobs)" ${1+--target "$@"}
    else
        BUILD_DIR="$DORVALEX_ROOT/build/$configure"
        configure_preset "$configure"
        build_preset "$build"
    fi
}
