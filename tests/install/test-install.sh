#!/usr/bin/env bash
# The suite as a user installs it: `cmake --install` into a scratch prefix and into a DESTDIR,
# then the installed programs run from a copy of the prefix in another place (the programs find
# each other beside themselves), in a scratch copy of the installed sample, with only installed
# paths in use: a prediction, a batch, the array script, the console tour through the main menu
# with scripted answers, and a map where tav-map was built. Each gives the bytes the build's own
# programs give. Under strace, no file of the checkout or the build folder is opened.
#
#   test-install.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
[ $# -eq 1 ] || {
    echo "usage: test-install.sh BUILD_DIR" >&2
    exit 2
}
build="$(cd "$1" && pwd)"
built="$build/bin"

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tav-install.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TAV_CLOCK="12-22-2026 10:30:00"

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; fail "cmake --install into a prefix"; exit 1; }
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /opt/tav-suite >/dev/null ||
    fail "cmake --install into a DESTDIR"

# A relative prefix is taken from the current directory, in the scripts as in the files.
(cd "$scratch" && cmake --install "$build" --prefix relative >/dev/null) || fail "cmake --install into a relative prefix"
grep -qxF "installed_tav=\"$scratch/relative/bin/tav\"" "$scratch/relative/bin/tav-batch.sbatch" ||
    fail "a relative prefix: tav-batch.sbatch names $(grep '^installed_tav=' "$scratch/relative/bin/tav-batch.sbatch")"
rm -rf "$scratch/relative"

# --- What is installed, and nothing else: no tests, benchmarks, libraries or headers.
listing() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }
listing "$scratch/prefix" >"$scratch/files.txt"
programs=(tav multitav phasetav climate torvadex)
[ -x "$built/tav-map" ] && programs+=(tav-map)
for program in "${programs[@]}"; do
    [ -x "$scratch/prefix/bin/$program" ] || fail "bin/$program is not installed"
done
expected=(bin/tav-batch.sbatch share/doc/tav-suite/README.md share/doc/tav-suite/copyright
    share/doc/tav-suite/docs/command-line.md share/tav-suite/sample/PLANTS/GENERAL/MAIZE.PLT
    share/tav-suite/sample/stations.csv share/man/man1/tav.1.gz share/man/man1/tav-predict.1.gz
    share/man/man1/climate-import.1.gz share/bash-completion/completions/tav
    share/bash-completion/completions/climate share/zsh/site-functions/_tav
    share/zsh/site-functions/_climate)
[ -x "$built/tav-map" ] && expected+=(bin/tav-map.sbatch share/man/man1/tav-map.1.gz)
for file in "${expected[@]}"; do
    grep -qxF "$file" "$scratch/files.txt" || fail "$file is not installed"
done
unexpected="$(grep -vE '^(bin/(tav|multitav|phasetav|climate|torvadex|tav-map|tav-batch\.sbatch|tav-map\.sbatch)|share/tav-suite/sample/.+|share/doc/tav-suite/.+|share/man/man1/[a-z-]+\.1\.gz|share/bash-completion/completions/(tav|climate)|share/zsh/site-functions/_(tav|climate)|lib/python3/dist-packages/tavsuite/.+|lib/R/site-library/.+)$' "$scratch/files.txt" || true)"
[ -z "$unexpected" ] || fail "installed files that have no place in an installation: $unexpected"
diff <(cd "$source_dir/sample" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) \
    <(cd "$scratch/prefix/share/tav-suite/sample" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >/dev/null ||
    fail "the installed sample is not the whole sample"

# A DESTDIR install holds the same files under DESTDIR/PREFIX, the zsh completion in Debian's
# folder for the prefix /usr only, and scripts that name the tav of the prefix, not of DESTDIR.
diff "$scratch/files.txt" <(listing "$scratch/stage/opt/tav-suite") >/dev/null ||
    fail "the DESTDIR install differs from the prefix install"
grep -qxF 'installed_tav="/opt/tav-suite/bin/tav"' "$scratch/stage/opt/tav-suite/bin/tav-batch.sbatch" ||
    fail "the DESTDIR install's tav-batch.sbatch does not name /opt/tav-suite/bin/tav"

# --- The array script as Slurm runs it: a copy in a spool folder, no tav on PATH, finds the tav
# it was installed with.
mkdir -p "$scratch/spool" "$scratch/spooled"
cp "$scratch/prefix/bin/tav-batch.sbatch" "$scratch/spool/slurm_script"
cp -r "$scratch/prefix/share/tav-suite/sample" "$scratch/spooled/work"
(cd "$scratch/spooled/work" && env PATH=/usr/bin:/bin SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_COUNT=1 \
    bash "$scratch/spool/slurm_script" out -- --plants PLANTS/GENERAL/MAIZE.PLT \
    --soils SOILS/DEEPLOAM.SOL --climates CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV --quiet \
    2>"$scratch/spooled/err.txt") || fail "the spooled array script: $(cat "$scratch/spooled/err.txt")"
[ -s "$scratch/spooled/work/out/shard-1-of-1.csv" ] || fail "the spooled array script wrote no piece"

# --- From here on the prefix lives elsewhere (its first place is gone), and only installed
# paths are used.
mv "$scratch/prefix" "$scratch/moved"
prefix="$scratch/moved"
work="$scratch/work"
reference="$scratch/reference"
cp -r "$prefix/share/tav-suite/sample" "$work"
cp -r "$prefix/share/tav-suite/sample" "$reference"
installed_path="$prefix/bin:/usr/bin:/bin"

# Runs a command line in $work with the installed programs, and the same in $reference with the
# build's programs; both write into $3 (a file name in each directory).
tracing=""
if command -v strace >/dev/null; then
    tracing=yes
else
    echo "strace not found: the check that no file of the checkout is opened is left out"
fi
run_both() {
    local name="$1" answers="$2" out="$3"
    shift 3
    local status=0
    if [ -n "$tracing" ]; then
        # LeakSanitizer cannot run under ptrace: a sanitized build leaves leak checks out here.
        (cd "$work" && env PATH="$installed_path" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            strace -f -qq -e trace=%file,execve \
            -o "$scratch/trace-$name.txt" "$@" <"$answers" >"$out" 2>"$out.err") || status=$?
    else
        (cd "$work" && env PATH="$installed_path" "$@" <"$answers" >"$out" 2>"$out.err") || status=$?
    fi
    [ "$status" = 0 ] || fail "$name (installed): status $status: $(tail -3 "$work/$out.err")"
    (cd "$reference" && env PATH="$built:/usr/bin:/bin" "$@" <"$answers" >"$out" 2>"$out.err") ||
        fail "$name (build): status $?"
    if [ -n "$tracing" ] && grep -F -e "\"$source_dir/" -e "\"$build/" "$scratch/trace-$name.txt" |
        grep -v -F -e "\"$scratch/" >"$scratch/reached.txt"; then
        fail "$name opened files of the checkout: $(head -3 "$scratch/reached.txt")"
    fi
}
same() {
    local what="$1"
    shift
    local file
    for file in "$@"; do
        [ -e "$work/$file" ] || { fail "$what: $file was not written"; continue; }
        cmp -s "$work/$file" "$reference/$file" || fail "$what: $file differs from the build's"
    done
}

# --version names the version and the commit, as the build's programs do.
: >"$scratch/none.txt"
for program in "${programs[@]}"; do
    line="$(cd "$work" && "$prefix/bin/$program" --version)"
    [[ "$line" =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+\ \(commit\ ([0-9a-f]{7,}(-dirty)?|unknown)\)$ ]] ||
        fail "$program --version: '$line'"
    [ "$line" = "$("$built/$program" --version)" ] || fail "$program --version differs from the build's"
done
# In a git checkout the commit named is one of its commits (the one built, not necessarily HEAD).
commit="$("$prefix/bin/tav" --version | sed -n 's/.*(commit \([0-9a-f]*\).*/\1/p')"
if git -C "$source_dir" rev-parse HEAD >/dev/null 2>&1; then
    git -C "$source_dir" cat-file -e "$commit^{commit}" 2>/dev/null ||
        fail "tav --version names '$commit', not a commit of the checkout"
fi

# A prediction, and a batch on two threads.
run_both predict "$scratch/none.txt" maize.json tav predict --plant PLANTS/GENERAL/MAIZE.PLT \
    --soil SOILS/DEEPLOAM.SOL --climate CLIMATES/MONTHS/AVERAGE/DESMOINE.CMV --format json
same "tav predict" maize.json
run_both batch "$scratch/none.txt" batch.csv tav batch --plants 'PLANTS/GENERAL/*.PLT' \
    --soils SOILS/DEEPLOAM.SOL,SOILS/SAND.SOL --climates 'CLIMATES/MONTHS/AVERAGE/*.CMV' --jobs 2 --quiet
same "tav batch" batch.csv
[ "$(wc -l <"$work/batch.csv")" -gt 20 ] || fail "tav batch wrote fewer rows than its runs"

# The installed array script run as two array tasks (no tav on PATH: it takes the one beside it),
# then tav merge of the pieces gives the whole batch.
for task in 1 2; do
    (cd "$work" && env PATH=/usr/bin:/bin SLURM_ARRAY_TASK_ID=$task SLURM_ARRAY_TASK_COUNT=2 \
        "$prefix/bin/tav-batch.sbatch" shards -- --plants 'PLANTS/GENERAL/*.PLT' \
        --soils SOILS/DEEPLOAM.SOL,SOILS/SAND.SOL --climates 'CLIMATES/MONTHS/AVERAGE/*.CMV' --quiet \
        2>>"$scratch/shards.err") || fail "array task $task: $(tail -2 "$scratch/shards.err")"
done
(cd "$work" && env PATH="$installed_path" tav merge shards -o merged.csv) || fail "tav merge of the shards"
cmp -s "$work/merged.csv" "$work/batch.csv" || fail "the merged shards differ from the whole batch"

# The console tour: the main menu starts TAV (a report kept as MAIZE.OUT), then MULTITAV, whose
# batch of four runs TAV makes into BATCH1.OUT, and each hands control back to the main menu.
printf '%s\n' 1 2 1 maize 1 2 1 1 1 Kim 5 2 1 2 batch1 1 2 1 7 0 1 0 2 1 1 4 0 1 Kim 5 \
    >"$scratch/tour.txt"
run_both tour "$scratch/tour.txt" tour-screen.txt torvadex
same "the console tour" MAIZE.OUT BATCH1.OUT MULTFILE.TMP tour-screen.txt
grep -q "PROGRAM: TAV" "$work/MAIZE.OUT" || fail "the tour's MAIZE.OUT holds no TAV report"

# A map, where tav-map was built: through tav, which starts the tav-map beside it.
if [ -x "$prefix/bin/tav-map" ]; then
    run_both map "$scratch/none.txt" map.txt tav map --plant PLANTS/GENERAL/MAIZE.PLT \
        --soil SOILS/DEEPLOAM.SOL --grid GRIDS/SYNTHETIC/grid.json -o maizemap --quiet
    maps="$(cd "$reference/maizemap" && ls)"
    [ -n "$maps" ] || fail "tav map wrote nothing"
    for file in $maps; do same "tav map" "maizemap/$file"; done
    # The installed map script as two array tasks, and tav merge of their pieces: the same map.
    for task in 1 2; do
        (cd "$work" && env PATH=/usr/bin:/bin SLURM_ARRAY_TASK_ID=$task SLURM_ARRAY_TASK_COUNT=2 \
            "$prefix/bin/tav-map.sbatch" mapshards -- --plant PLANTS/GENERAL/MAIZE.PLT \
            --soil SOILS/DEEPLOAM.SOL --grid GRIDS/SYNTHETIC/grid.json --quiet 2>>"$scratch/maps.err") ||
            fail "map array task $task: $(tail -2 "$scratch/maps.err")"
    done
    (cd "$work" && env PATH="$installed_path" tav merge mapshards --quiet) || fail "tav merge of the map's shards"
    for file in $maps; do
        cmp -s "$work/mapshards/$file" "$work/maizemap/$file" || fail "the merged map's $file differs from the map's"
    done
else
    echo "tav-map is not part of this build: the installed map is left out"
fi

# The man pages are found through the installed prefix.
if command -v man >/dev/null; then
    MANPATH="$prefix/share/man" man -w tav-predict >/dev/null 2>&1 || fail "man does not find tav-predict in the prefix"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the installed suite works from $prefix"
