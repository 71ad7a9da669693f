#!/usr/bin/env bash
# The man pages the build made, against the programs' --help: a page for each program and
# subcommand, naming every option its --help names, and no option in its OPTIONS section that
# --help does not name; each page is valid roff (groff warns of nothing) and man reads it.
#
#   test-man-pages.sh BUILD_DIR
set -euo pipefail
[ $# -eq 1 ] || {
    echo "usage: test-man-pages.sh BUILD_DIR" >&2
    exit 2
}
build="$(cd "$1" && pwd)"
bin="$build/bin"
pages="$build/man/man1"

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# The options a text names, one a line: --long ones and single-letter ones (-o, -h).
options() { grep -oE '(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]+//' | LC_ALL=C sort -u; }
# A page's roff source as plain text: no font changes, "\-" as "-".
plain() { zcat "$1" | sed -E 's/\\f[BIRP]//g; s/\\[,/]//g; s/\\-/-/g; s/\\e/\\/g'; }

# Columns: page | program | arguments before --help
checked=0
while IFS='|' read -r page program words; do
    [ -n "$page" ] || continue
    if [ ! -x "$bin/$program" ]; then
        echo "$program is not part of this build: $page(1) is left out"
        continue
    fi
    file="$pages/$page.1.gz"
    [ -s "$file" ] || { fail "no man page $page(1)"; continue; }
    checked=$((checked + 1))
    # shellcheck disable=SC2086 # the subcommand's words
    help="$("$bin/$program" $words --help)"
    text="$(plain "$file")"
    missing="$(LC_ALL=C comm -23 <(options <<<"$help") <(options <<<"$text") | tr '\n' ' ')"
    [ -z "$missing" ] || fail "$page(1) lacks options of --help: $missing"
    section="$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' <<<"$text")"
    extra="$(LC_ALL=C comm -13 <(options <<<"$help") <(options <<<"$section") | tr '\n' ' ')"
    [ -z "$extra" ] || fail "$page(1) names options --help does not: $extra"
    grep -q "^\.TH ${page^^} \"1\"" <<<"$text" || fail "$page(1) has no title line for section 1"
    grep -qE "^$page \\\\?- " <<<"$(sed -n '/^\.SH NAME/{n;p}' <<<"$text")" ||
        fail "$page(1): the NAME line does not name $page"
    warnings="$(zcat "$file" | groff -man -Tutf8 -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "$page(1): groff warns: $warnings"
    if command -v man >/dev/null; then
        rendered="$(MANWIDTH=100 man -l "$file" 2>/dev/null)"
        grep -q "^NAME" <<<"$rendered" || fail "man cannot read $page(1)"
    fi
done <<'EOF'
tav|tav|
tav-predict|tav|predict
tav-batch|tav|batch
tav-merge|tav|merge
tav-check|tav|check
tav-map|tav-map|
climate|climate|
climate-import|climate|import
climate-export|climate|export
multitav|multitav|
phasetav|phasetav|
torvadex|torvadex|
EOF
[ "$checked" -ge 11 ] || fail "only $checked man pages were checked"

# The build makes no page beyond these.
others="$(find "$pages" -name '*.1.gz' -printf '%f\n' |
    grep -vxE '(tav|tav-(predict|batch|merge|check|map)|climate|climate-(import|export)|multitav|phasetav|torvadex)\.1\.gz' || true)"
[ -z "$others" ] || fail "pages that belong to no program: $others"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "$checked man pages match their programs' --help"
