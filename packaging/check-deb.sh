#!/usr/bin/env bash
# Checks a built dorvalex .deb without installing it: its control data (name, version,
# section, computed library dependencies) and its file list (programs, data, menu entry,
# metadata, icons, manual pages, documentation; nothing outside /usr, all owned by root).
#   packaging/check-deb.sh DEB VERSION
set -euo pipefail
deb="$1"
version="$2"
id=example.dorvalex.Dorvalex
failures=0

fail() {
    echo "check-deb: $*" >&2
    failures=$((failures + 1))
}

field() {
    dpkg-deb -f "$deb" "$1"
}

[ "$(field Package)" = dorvalex ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not '$version'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
depends="$(field Depends)"
# Computed by dpkg-shlibdeps from the programs, with versions; the platform plugins by hand.
for dependency in 'libqt6widgets6 (>=' 'libqt6multimedia6 (>=' 'libqt6xml6 (>=' 'libc6 (>=' qt6-qpa-plugins; do
    case "$depends" in
    *"$dependency"*) ;;
    *) fail "Depends lacks $dependency: $depends" ;;
    esac
done

listing="$(dpkg-deb -c "$deb")"
files="$(awk '{ print $6 }' <<<"$listing")"
expected=(
    ./usr/games/dorvalex ./usr/games/dorvalex-uci ./usr/games/dorvalex-pgn
    ./usr/share/dorvalex/Pions2D.bmp ./usr/share/dorvalex/Pions2D@4x.png
    "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"
    ./usr/share/man/man6/dorvalex.6.gz
    ./usr/share/man/man6/dorvalex-pgn.6.gz
    ./usr/share/man/man6/dorvalex-uci.6.gz
    ./usr/share/doc/dorvalex/copyright
    ./usr/share/doc/dorvalex/changelog.gz
)
for sound in capture echec illegal legal mat nouveau pat promotion; do
    expected+=("./usr/share/dorvalex/sons/$sound.wav")
done
for size in 16 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$files" || fail "missing $path"
done

unexpected="$(grep -v -e '^\./$' -e '^\./usr/' <<<"$files" || true)"
[ -z "$unexpected" ] || fail "files outside /usr: $unexpected"
owners="$(awk '{ print $2 }' <<<"$listing" | sort -u)"
[ "$owners" = root/root ] || fail "owners other than root/root: $owners"
# Only the programs are executable.
executables="$(awk '$1 ~ /^-..x/ { print $6 }' <<<"$listing" | sort | tr '\n' ' ')"
[ "$executables" = "./usr/games/dorvalex ./usr/games/dorvalex-pgn ./usr/games/dorvalex-uci " ] \
    || fail "executable files: $executables"

if [ "$failures" -ne 0 ]; then
    echo "check-deb: $failures problem(s) in $deb" >&2
    exit 1
fi
echo "check-deb: $deb: control data and $(wc -l <<<"$files") entries as expected"
