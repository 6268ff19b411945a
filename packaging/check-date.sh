#!/usr/bin/env bash
# Where the package's times come from when the sources are not a checkout of one's own: the
# sources as they would be committed, copied into a scratch folder and then
#   refused-clone  a clone owned by another user, which git refuses to read as it is
#                  (root, as CI runs, configuring a clone that is nobody's): the commit's time
#   exported-tree  sources exported with git archive, no history: the commit's time from the
#                  date file the archive carries
#   no-history     sources with neither: configuring warns that the build cannot be
#                  reproduced, and scripts/reproducible.sh fails saying why
# Each case configures the sources (without the window or tests, the top of the project is
# enough) and asks cmake/CommitTime.cmake for the time, as the packers do.
#   packaging/check-date.sh <sources> <case>
set -euo pipefail
source=$1 case=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
# Only the machine's own git settings: one that trusts every folder would hide the refusal.
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
# The sources themselves are read whoever owns them (as under sudo in one's own clone).
source_git() { git -c safe.directory='*' -C "$source" "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/lemvaro
mkdir "$tree"
(cd "$source" && source_git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"
head_time=$(source_git log -1 --format=%ct)

case $case in
refused-clone)
    [ "$(id -u)" = 0 ] || { echo "SKIP: only root can give a clone to another user"; exit 77; }
    git -c safe.directory='*' clone -q --no-checkout \
        -u "git -c safe.directory='*' upload-pack" "$source" "$work/clone"
    mv "$work/clone/.git" "$tree/.git" # the history, with the files as they would be committed
    chown -R nobody "$tree"
    if git -C "$tree" log -1 >/dev/null 2>&1; then
        fail "git reads a clone another user owns: nothing here is refused"
    fi
    expected=$head_time
    ;;
exported-tree)
    # The date file as git archive writes it.
    source_git archive HEAD cmake/commit-time.txt | tar -xf - -C "$tree"
    expected=$head_time
    ;;
no-history)
    expected=
    ;;
*) fail "no case $case" ;;
esac

configured=$(cmake -S "$tree" -B "$work/build" -DLEMVARO_BUILD_GUI=OFF \
    -DLEMVARO_BUILD_TESTS=OFF 2>&1) || fail "configuring failed: $configured"
time=$(cmake -DSOURCE="$tree" -P "$tree/cmake/CommitTime.cmake" 2>"$work/why")
echo "commit time: ${time:-none} (the commit's: $head_time)"
[ "$time" = "$expected" ] || fail "the time is '$time', not '$expected': $(cat "$work/why")"
if [ -n "$expected" ]; then
    ! grep -q "cannot be reproduced" <<<"$configured" ||
        fail "configuring warned where the time is known: $configured"
    exit 0
fi
grep -A1 "^CMake Warning" <<<"$configured" | grep -q "This build cannot be reproduced" ||
    fail "configuring did not warn that the build cannot be reproduced: $configured"
if out=$(cd "$tree" && env -u SOURCE_DATE_EPOCH bash scripts/reproducible.sh 2>&1); then
    fail "scripts/reproducible.sh passed without a commit time: $out"
fi
echo "$out"
for why in "not a git repository" "cmake/commit-time.txt holds no time" "cannot check"; do
    grep -q "$why" <<<"$out" || fail "scripts/reproducible.sh did not say \"$why\""
done
