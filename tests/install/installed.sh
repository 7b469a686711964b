#!/usr/bin/env bash
# installed.sh CMAKE BUILD_DIR VERSION BINDIR: installs the build into a temporary prefix and
# checks what the installed program reports of itself.
set -euo pipefail
cmake="$1"
build="$2"
version="$3"
bindir="$4"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
prefix="$root/usr"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
export HOME="$root/home" XDG_CONFIG_HOME="$root/config"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# One version: the build's, which the About box shows too.
reported="$("$prefix/$bindir/dorvalex" --version)"
[ "$reported" = "dorvalex $version" ] || fail "--version says '$reported', expected 'dorvalex $version'"

# The data of the prefix, the settings in the user's folder although the prefix is writable.
if ! paths="$("$prefix/$bindir/dorvalex" --paths)"; then
    fail "--paths reports missing data files"
fi
echo "$paths"
expect_line() {
    grep -qxF "$1" <<<"$paths" || fail "--paths lacks '$1'"
}
expect_line "Réglages : $XDG_CONFIG_HOME/Dorvalex/config.xml"
expect_line "Pièces : $prefix/share/dorvalex/Pions2D.bmp"
for sound in capture echec illegal legal mat nouveau pat promotion; do
    expect_line "Son $sound.wav : $prefix/share/dorvalex/sons/$sound.wav"
done

# The desktop files and the manual pages are installed with the program.
for file in share/applications/example.dorvalex.Dorvalex.desktop \
    share/metainfo/example.dorvalex.Dorvalex.metainfo.xml \
    share/icons/hicolor/scalable/apps/example.dorvalex.Dorvalex.svg \
    share/icons/hicolor/48x48/apps/example.dorvalex.Dorvalex.png \
    share/man/man6/dorvalex.6.gz share/man/man6/dorvalex-pgn.6.gz share/man/man6/dorvalex-uci.6.gz; do
    [ -s "$prefix/$file" ] || fail "$file not installed"
done
[ "$failures" -eq 0 ]
