#!/usr/bin/env bash
# The README against the scripts it describes: every build folder it names is one that a script makes,
# the ones in "Installing" are the one ./run makes, and the sections a new user needs are there.
set -euo pipefail
cd "$(dirname "$0")/.."

# The build folders that scripts create: "-B build/x" and "build=build/x" (or "${VAR:-build/x}").
made_by() {
    cat "$@" | grep -oE '(-B +|build=\$\{[A-Z_]+:-|build=)"?build/[A-Za-z0-9_-]+' |
        grep -oE 'build/[A-Za-z0-9_-]+' | sort -u
}
named_in() {
    grep -oE '\bbuild/[A-Za-z0-9_-]+' | sort -u
}
section() {
    awk -v heading="## $1" '$0 == heading {on = 1; next} /^## / {on = 0} on' README.md
}

failed=0
complain() {
    echo "README.md: $*"
    failed=1
}
all=$(made_by run test tools/*.sh)
by_run=$(made_by run)
for folder in $(named_in <README.md); do
    grep -qx "$folder" <<<"$all" || complain "names $folder, which no script makes (they make: $(echo $all))"
done
for folder in $(section Installing | named_in); do
    grep -qx "$folder" <<<"$by_run" || complain "\"Installing\" names $folder, which ./run does not make ($(echo $by_run))"
done
[ -n "$(section 'First steps')" ] || complain "lacks the section \"First steps\""
[ -n "$(section Installing)" ] || complain "lacks the section \"Installing\""
grep -qiE 'graphical session|desktop session' README.md || complain "does not say that a desktop session is needed"
exit "$failed"
