#!/usr/bin/env bash
# The commit that --version names, as the build finds it (cmake/build_commit.cmake): a source
# tree without git history gives "unknown", a git checkout its abbreviated HEAD, with "-dirty"
# when a tracked file has changed (an untracked one does not count), and a commit named at
# configure time wins. The header is rewritten only when what it says changes, so an unchanged
# tree rebuilds nothing.
#
#   test-build-commit.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
script="$(cd "$here/../../cmake" && pwd)/build_commit.cmake"

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/tav-build-commit.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# The commit the header names for the tree $1 (with $2 as the commit given at configure time).
named() {
    cmake -DSOURCE_DIR="$1" -DOUTPUT="$scratch/commit.h" -DPROJECT_VERSION=1.0.0 -DCOMMIT="${2:-}" \
        -P "$script"
    sed -n 's/^#define TAV_BUILD_COMMIT "\(.*\)"$/\1/p' "$scratch/commit.h"
}

mkdir -p "$scratch/tarball"
echo "int x;" >"$scratch/tarball/a.cpp"
[ "$(named "$scratch/tarball")" = unknown ] || fail "a tree without git: '$(named "$scratch/tarball")'"
grep -qx '#define TAV_PROJECT_VERSION "1.0.0"' "$scratch/commit.h" || fail "the header does not hold the version"

if command -v git >/dev/null; then
    repo="$scratch/checkout"
    mkdir -p "$repo"
    git -C "$repo" init -q
    echo "int x;" >"$repo/a.cpp"
    git -C "$repo" add a.cpp
    git -C "$repo" -c user.name=t -c user.email=t@localhost commit -qm first
    head="$(git -C "$repo" rev-parse --short=12 HEAD)"
    [ "$(named "$repo")" = "$head" ] || fail "a clean checkout: '$(named "$repo")', expected $head"
    # Unchanged: the header keeps its time stamp.
    touch -d '2000-01-01' "$scratch/commit.h"
    named "$repo" >/dev/null
    [ "$(stat -c %Y "$scratch/commit.h")" = "$(date -d 2000-01-01 +%s)" ] ||
        fail "the header was rewritten though its commit did not change"
    echo "notes" >"$repo/untracked.txt"
    [ "$(named "$repo")" = "$head" ] || fail "an untracked file: '$(named "$repo")', expected $head"
    echo "int y;" >>"$repo/a.cpp"
    [ "$(named "$repo")" = "$head-dirty" ] || fail "a changed file: '$(named "$repo")', expected $head-dirty"
    [ "$(named "$repo" 0123abcd)" = 0123abcd ] || fail "a commit given at configure time: '$(named "$repo" 0123abcd)'"
else
    echo "git is not installed: the checkout cases are left out"
fi
[ "$(named "$scratch/tarball" 0123abcd)" = 0123abcd ] || fail "a commit given for a tree without git"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the build names its commit"
