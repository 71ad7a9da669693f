#!/usr/bin/env bash
# The shell completion of tav and climate: the bash functions run on partial command lines in a
# scratch folder of known files (alone, and again with bash-completion's helpers loaded where it
# is installed), each subcommand's options and listed values against its --help; the zsh
# functions name every option of --help and complete lines typed into an interactive zsh.
#
#   test-completion.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
completion="$(cd "$here/../../completion" && pwd)"
[ $# -eq 1 ] || {
    echo "usage: test-completion.sh BUILD_DIR" >&2
    exit 2
}
bin="$(cd "$1/bin" && pwd)"

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tav-completion.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
work="$scratch/work"
mkdir -p "$work/PLANTS" "$work/out"
touch "$work/PLANTS/MAIZE.PLT" "$work/stations.csv" "$work/notes.txt" "$work/plan one.csv"

# The completion bash offers for a command line whose last word is being completed: the words of
# COMPREPLY, sorted, on one line. $1 says whether bash-completion's helpers are loaded.
complete_line() {
    local helpers="$1"
    shift
    (
        cd "$work"
        if [ "$helpers" = yes ]; then
            # shellcheck disable=SC1091
            source /usr/share/bash-completion/bash_completion
        fi
        # shellcheck disable=SC1091
        source "$completion/tav.bash"
        # shellcheck disable=SC1091
        source "$completion/climate.bash"
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        "_$1" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
    )
}

modes=(no)
if [ -r /usr/share/bash-completion/bash_completion ]; then
    modes+=(yes)
else
    echo "bash-completion is not installed: its helpers are left out"
fi

# Columns: the command line, words separated by blanks ("" is the empty word being completed)
# | the completion expected.
for mode in "${modes[@]}"; do
    while IFS='|' read -r line expected; do
        [ -n "$line" ] || continue
        eval "words=($line)"
        got="$(complete_line "$mode" "${words[@]}")"
        [ "$got" = "$expected" ] ||
            fail "[$line] (bash-completion helpers: $mode): got '$got', expected '$expected'"
    done <<'EOF'
tav ""|batch check map merge predict
tav pr|predict
tav --v|--version
tav predict --format ""|csv html json jsonl text
tav batch --format j|json jsonl
tav batch --format = c|csv
tav predict --kind CW|CWL CWV
tav batch --mode P|PREDICN
tav batch --html-sections a|all auto
tav predict --table ""|calendar risk runs seasons
tav predict --plant PLANTS/|PLANTS/MAIZE.PLT
tav batch --plant-dir ""|PLANTS out
tav batch --plants notes.txt,PLANTS/|notes.txt,PLANTS/MAIZE.PLT
tav batch --soils st|stations.csv
tav predict -o pl|plan one.csv
tav batch --sh|--shard
tav predict --user ""|
tav check ""|PLANTS out
tav merge --|--format --help --output --quiet
climate ""|export import
climate import --temp-unit ""|c f k
climate import --wind-unit = m|mph ms
climate import --so|--solar-unit
climate export -|--help --output -h -o
EOF
done

# The table commands' table: .csv files and folders only (without bash-completion's helpers,
# which offer the same through their own filter).
got="$(complete_line no climate import "")"
[ "$got" = "PLANTS out plan one.csv stations.csv" ] || fail "climate import offers '$got'"

# Each subcommand's long options, as completion offers them after "--", are those of its --help.
long_options() { grep -oE -- '--[a-z][a-z0-9-]*' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//'; }
while IFS='|' read -r program words; do
    [ -n "$program" ] || continue
    first="${program%% *}"
    if [ ! -x "$bin/$first" ] || { [ "$words" = map ] && [ ! -x "$bin/tav-map" ]; }; then
        echo "$program $words is not part of this build: its options are left out"
        continue
    fi
    # shellcheck disable=SC2086 # the subcommand's words
    help="$("$bin/$first" $words --help | long_options)"
    # shellcheck disable=SC2086
    offered="$(complete_line no "$first" $words -- | tr ' ' '\n' | long_options)"
    [ "$help" = "$offered" ] || fail "$first $words: completion offers '$offered', --help names '$help'"
    # An option whose --help lists its values ("--format TEXT:{csv,jsonl,...}") is completed
    # with exactly those values.
    while read -r option values; do
        want="$(tr ',' '\n' <<<"$values" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
        # shellcheck disable=SC2086
        got="$(complete_line no "$first" $words "$option" "")"
        [ "$got" = "$want" ] || fail "$first $words $option: completion offers '$got', --help lists '$want'"
    done < <("$bin/$first" ${words:+"$words"} --help | sed -nE 's/^ +(-[a-z],)?(--[a-z-]+) [A-Z]+:\{([^}]*)\}.*/\2 \3/p')
    # The zsh function's branch of the subcommand names every one of them.
    branch="$(sed -n "/^$words)/,/^  ;;/p" "$completion/_$first")"
    for option in $help; do
        grep -qF -- "$option" <<<"$branch" || fail "zsh _$first $words lacks $option"
    done
done <<'EOF'
tav|predict
tav|batch
tav|merge
tav|check
tav|map
climate|import
climate|export
EOF

if command -v zsh >/dev/null; then
    for f in _tav _climate; do
        zsh -n "$completion/$f" || fail "zsh cannot parse $f"
        # Loaded as zsh loads it from its folder, the function is defined for its command.
        out="$(zsh -fc "fpath=('$completion' \$fpath); autoload -Uz compinit && compinit -u -d '$scratch/zcompdump'; print -r -- \$_comps[${f#_}]" 2>&1)"
        [ "$out" = "$f" ] || fail "zsh does not take $f for ${f#_}: '$out'"
    done
    # Lines typed into an interactive zsh, completed there. Columns: the line | the matches.
    zsh_cases="$scratch/zsh-cases.txt"
    cat >"$zsh_cases" <<'EOF'
tav |batch check map merge predict
tav pr|predict
tav predict --format |csv html json jsonl text
tav batch --format=j|json jsonl
tav predict --kind CW|CWL CWV
tav batch --html-sections |all auto none pages
tav batch --plants notes.txt,|PLANTS out plan\ one.csv stations.csv
tav check |PLANTS out
tav map --q|--quiet
climate |export import
climate import --temp-unit |c f k
climate import |PLANTS out plan\ one.csv stations.csv
EOF
    cut -d'|' -f1 "$zsh_cases" |
        timeout 120 zsh -f "$here/zsh-complete.zsh" "$completion" "$work" "$scratch/zsh-record.txt" \
            >"$scratch/zsh-got.txt" || fail "zsh did not complete the lines (status $?)"
    while IFS='|' read -r line expected; do
        grep -qxF -- "$line|$expected" "$scratch/zsh-got.txt" ||
            fail "zsh [$line]: got '$(grep -F -- "$line|" "$scratch/zsh-got.txt" | head -1 | cut -d'|' -f2-)', expected '$expected'"
    done <"$zsh_cases"
else
    echo "zsh is not installed: its completion is left out"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the completion of tav and climate works"
