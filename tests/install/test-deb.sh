#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` makes tav-suite_VERSION_ARCH.deb with its dependencies from
# dpkg-shlibdeps, a description and the copyright, holding the installed suite and nothing else.
# As root, `dpkg -i` then gives working programs on PATH, man pages and completion, and `dpkg -r`
# removes every file it installed. Without root (or with tav-suite or one of its files already on
# this machine) that part is skipped, saying so (exit status 77).
#
#   test-deb.sh BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || {
    echo "usage: test-deb.sh BUILD_DIR" >&2
    exit 2
}
build="$(cd "$1" && pwd)"
skip() {
    echo "skipped: $*"
    exit 77
}
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup-deps.sh --test installs it)"
done

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tav-deb.XXXXXX")"
installed_by_us=""
cleanup() {
    if [ -n "$installed_by_us" ]; then dpkg -r tav-suite >/dev/null 2>&1 || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# --- The package and what it holds.
(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB"; finish; }
version="$("$build/bin/tav" --version | awk '{print $2}')"
deb="$scratch/package/tav-suite_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { fail "no $(basename "$deb") (made: $(cd "$scratch/package" && ls ./*.deb))"; finish; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tav-suite ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[[ "$(field Depends)" == *"libc6 (>= "* ]] || fail "Depends, worked out from the programs, lacks libc6: $(field Depends)"
if [ -x "$build/bin/tav-map" ]; then
    [[ "$(field Depends)" == *libgdal* ]] || fail "Depends lacks GDAL, which tav-map needs: $(field Depends)"
fi
[ "$(field Description | wc -l)" -gt 3 ] || fail "the description is not a summary and a text"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"

dpkg-deb -c "$deb" >"$scratch/contents.txt"
awk '{print $6}' "$scratch/contents.txt" | sed 's|^\./|/|' >"$scratch/paths.txt"
grep -v '/$' "$scratch/paths.txt" >"$scratch/files.txt"
programs=(tav multitav phasetav climate torvadex)
[ -x "$build/bin/tav-map" ] && programs+=(tav-map)
for program in "${programs[@]}"; do
    grep -qxF "/usr/bin/$program" "$scratch/files.txt" || fail "the package lacks /usr/bin/$program"
done
for file in /usr/share/doc/tav-suite/copyright /usr/share/man/man1/tav.1.gz \
    /usr/share/man/man1/climate-export.1.gz /usr/share/bash-completion/completions/tav \
    /usr/share/zsh/vendor-completions/_tav /usr/share/tav-suite/sample/SOILS/DEEPLOAM.SOL \
    /usr/bin/tav-batch.sbatch; do
    grep -qxF "$file" "$scratch/files.txt" || fail "the package lacks $file"
done
unexpected="$(grep -vE '^/usr/(bin/(tav|multitav|phasetav|climate|torvadex|tav-map|tav-batch\.sbatch|tav-map\.sbatch)|share/tav-suite/sample/.+|share/doc/tav-suite/.+|share/man/man1/[a-z-]+\.1\.gz|share/bash-completion/completions/(tav|climate)|share/zsh/vendor-completions/_(tav|climate)|lib/python3/dist-packages/tavsuite/.+|lib/R/site-library/.+)$' "$scratch/files.txt" || true)"
[ -z "$unexpected" ] || fail "files that have no place in the package: $unexpected"
owners="$(awk '$2 != "root/root"' "$scratch/contents.txt")"
[ -z "$owners" ] || fail "files not owned by root: $owners"
grep -E '^-rwxr-xr-x .* \./usr/bin/tav$' "$scratch/contents.txt" >/dev/null || fail "/usr/bin/tav is not executable for all"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/tav-batch.sbatch >"$scratch/sbatch"
grep -qxF 'installed_tav="/usr/bin/tav"' "$scratch/sbatch" || fail "the packaged tav-batch.sbatch does not name /usr/bin/tav"
finish

# --- Installed on this machine, then removed.
[ "$(id -u)" = 0 ] || skip "the package was built and checked; installing it needs root"
# One package test at a time on this machine, whichever build folder runs it.
exec 9>"${TMPDIR:-/tmp}/tav-suite-package-test.lock"
flock -w 240 9 || skip "another package test held the lock for 4 minutes"
if dpkg-query -W -f='${db:Status-Status}' tav-suite 2>/dev/null | grep -qx installed; then
    skip "tav-suite is installed on this machine already; the test leaves it alone"
fi
while read -r file; do
    [ ! -e "$file" ] || skip "$file exists on this machine already; the test leaves it alone"
done <"$scratch/files.txt"

# dpkg waits for no lock of its own: an apt run in progress is waited for, a minute at most.
installed=""
for _ in $(seq 60); do
    if dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1; then
        installed=yes
        break
    fi
    grep -qi lock "$scratch/dpkg.log" || break
    sleep 1
done
if [ -z "$installed" ]; then
    cat "$scratch/dpkg.log" >&2
    dpkg -r tav-suite >/dev/null 2>&1 || true
    fail "dpkg -i"
    finish
fi
installed_by_us=yes

work="$scratch/work"
cp -r /usr/share/tav-suite/sample "$work"
export TAV_CLOCK="12-22-2026 10:30:00"
(
    cd "$work"
    export PATH=/usr/bin:/bin
    [ "$(command -v tav)" = /usr/bin/tav ] || fail "tav on PATH is $(command -v tav), not /usr/bin/tav"
    tav predict --plant PLANTS/GENERAL/MAIZE.PLT --soil SOILS/DEEPLOAM.SOL \
        --climate CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV --format csv >maize.csv ||
        fail "tav predict of the package"
    (cd "$scratch" && cp -r /usr/share/tav-suite/sample reference && cd reference &&
        "$build/bin/tav" predict --plant PLANTS/GENERAL/MAIZE.PLT --soil SOILS/DEEPLOAM.SOL \
            --climate CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV --format csv >maize.csv)
    cmp -s maize.csv "$scratch/reference/maize.csv" || fail "the package's tav predict differs from the build's"
    # The main menu starts TAV from /usr/bin and TAV hands back to it.
    printf '%s\n' 1 2 1 maize 1 2 1 1 1 Kim 5 5 | torvadex >/dev/null 2>"$scratch/tour.err" ||
        fail "the console tour: $(cat "$scratch/tour.err")"
    grep -q "PROGRAM: TAV" MAIZE.OUT 2>/dev/null || fail "the console tour made no MAIZE.OUT"
    if command -v man >/dev/null; then
        [ "$(man -w tav-batch 2>/dev/null)" = /usr/share/man/man1/tav-batch.1.gz ] ||
            fail "man -w tav-batch: '$(man -w tav-batch 2>&1)'"
    fi
    if [ -r /usr/share/bash-completion/bash_completion ]; then
        loaded="$(bash -c 'source /usr/share/bash-completion/bash_completion; __load_completion climate; complete -p climate' 2>&1)"
        [[ "$loaded" == *"-F _climate climate"* ]] || fail "bash-completion does not load climate's completion: $loaded"
    fi
    [ "$failures" = 0 ]
) || fail "the installed package's checks"

dpkg -r tav-suite >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -r"; }
installed_by_us=""
status="$(dpkg-query -W -f='${db:Status-Status}' tav-suite 2>/dev/null || true)"
[ "$status" != installed ] || fail "tav-suite is still installed after dpkg -r"
left=""
while read -r path; do
    case "$path" in
    */) [[ "$path" == */tav-suite/* || "$path" == */tav-suite/ ]] && [ -d "$path" ] && left+=" $path" ;;
    *) [ ! -e "$path" ] || left+=" $path" ;;
    esac
done <"$scratch/paths.txt"
[ -z "$left" ] || fail "dpkg -r left behind:$left"
finish
echo "$(basename "$deb") builds, installs, works and removes cleanly"
