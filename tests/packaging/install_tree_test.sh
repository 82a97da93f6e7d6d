#!/usr/bin/env bash
# What `cmake --install` puts into a prefix is what a desktop and the package tools accept: the
# desktop entry and the metainfo validate, they name programs and an icon that are installed,
# and every file that names the version agrees with the project's.
#   QV7_BINARY_DIR   the build to install
#   QV7_VERSION      the project's version
#   QV7_PROGRAMS     the programs this build makes (space-separated)
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$QV7_BINARY_DIR" --prefix "$prefix" >/dev/null

# Exactly one desktop entry and one metainfo file, both named after the application id.
only_file() { # only_file DIR SUFFIX
    local found=("$1"/*"$2")
    [[ ${#found[@]} -eq 1 && -f ${found[0]} ]] || { echo "FAIL: expected one *$2 in $1" >&2; exit 1; }
    echo "${found[0]}"
}
desktop=$(only_file "$prefix/share/applications" .desktop)
metainfo=$(only_file "$prefix/share/metainfo" .metainfo.xml)
app_id=$(basename "$desktop" .desktop)
[[ $(basename "$metainfo") == "$app_id.metainfo.xml" ]] || fail "the metainfo is not named after $app_id"
for file in "$prefix/lib/udev/rules.d/70-brivelo-qv7.rules" \
    "$prefix"/share/doc/qv7/{LICENSE,README.md,copyright,changelog.gz} \
    "$prefix"/share/man/man1/{qv7,qv7ctl}.1.gz; do
    [[ -f $file ]] || fail "not installed: ${file#"$prefix"/}"
done
read -ra programs <<< "${QV7_PROGRAMS:-}"
for program in "${programs[@]}"; do
    [[ -x $prefix/bin/$program ]] || fail "not installed as a program: bin/$program"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects ${desktop#"$prefix"/}"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects ${metainfo#"$prefix"/}"
# The tree check also ties the metainfo's launchable to an installed desktop entry.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"

entry_key() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$desktop" | head -n 1; }
exec_program=$(entry_key Exec | awk '{print $1}')
if [[ " ${programs[*]} " == *" qv7 "* && ! -x $prefix/bin/$exec_program ]]; then
    fail "the desktop entry starts '$exec_program', which is not installed in bin"
fi
icon=$(entry_key Icon)
if ! compgen -G "$prefix/share/icons/hicolor/*/apps/$icon.*" >/dev/null; then
    fail "the desktop entry's icon '$icon' is not installed in the hicolor theme"
fi

# Each icon has the size of its theme folder.
for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
    [[ -f $png ]] || continue
    folder=${png#"$prefix"/share/icons/hicolor/}
    folder=${folder%%/*}
    size=$(file -b "$png" | sed -n 's/.*, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
    [[ $size == "$folder" ]] || fail "the icon in $folder is ${size:-not a PNG image}"
done

release=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[[ $release == "$QV7_VERSION" ]] || fail "the newest metainfo release is '$release', the project is $QV7_VERSION"
changelog=$(zcat "$prefix/share/doc/qv7/changelog.gz" | dpkg-parsechangelog -l- -SVersion)
[[ $changelog == "$QV7_VERSION" ]] || fail "the changelog's version is '$changelog', the project is $QV7_VERSION"
for page in "$prefix"/share/man/man1/*.1.gz; do
    [[ -f $page ]] || continue
    version=$(zcat "$page" | sed -n 's/^\.TH [^"]*"[^"]*" "qv7 \([^"]*\)".*/\1/p')
    [[ $version == "$QV7_VERSION" ]] || fail "${page##*/} names version '$version', the project is $QV7_VERSION"
done

# Every command that qv7ctl offers has its place in the manual page.
if [[ " ${programs[*]} " == *" qv7ctl "* ]]; then
    page=$(zcat "$prefix/share/man/man1/qv7ctl.1.gz")
    commands=$("$prefix/bin/qv7ctl" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\).*/\1/p')
    [[ -n $commands ]] || fail "qv7ctl --help lists no commands"
    for command in $commands; do
        grep -qE "^\.B[IR]? $command( |$)" <<< "$page" || fail "the qv7ctl manual page lacks the command '$command'"
    done
fi

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed tree is valid"
