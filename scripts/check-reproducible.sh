#!/usr/bin/env bash
# Checks that a release is reproducible and that the version is written in one place:
#  1. The current commit is cloned twice under build/reproducible/, into folders of different
#     names and depths, and each clone makes its release (scripts/release.sh) one after the
#     other, so at different times; the second clone is made with another umask and the release
#     started with another time zone and locale. Every released file and SHA256SUMS must be the
#     same bytes in both. A difference is explained by diffoscope (Debian package
#     diffoscope-minimal) in build/reproducible/diffoscope-FILE.txt.
#  2. In the first clone only the project() line's version changes, with the new version's
#     entry in the software-centre metadata; that is committed and released again in the same
#     build folders. The release's own check (tests/release/check_artifacts.sh) must find the new
#     version in every file: names, the programs' version resources, the installer packages'
#     ProductVersion, the Debian package's control file.
# The committed state is checked (HEAD): changes not committed are not part of it.
# The last line sums up: "Total: N passed, N failed"; exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD

passed=0
failed=0
finish() {
  echo "Total: $passed passed, $failed failed"
  exit $((failed == 0 ? 0 : 1))
}
trap finish EXIT
trap 'echo "interrupted" >&2; failed=$((failed + 1)); exit 1' INT TERM
pass() {
  echo "ok: $*"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL: $*" >&2
  failed=$((failed + 1))
}

if ! scripts/install-deps.sh reproducible; then
  fail "installing the packages"
  exit 1
fi

work=$root/build/reproducible
commit=$(git rev-parse HEAD)
rm -rf "$work"
mkdir -p "$work"
first=$work/a/zelvane
second=$work/second-run/elsewhere/zelvane-checkout

# Clones the commit into $1 and makes its release there; the log goes to $1.log.
release_in() {
  local dir=$1
  shift
  git clone -q --no-hardlinks "$root" "$dir" && git -C "$dir" checkout -q --detach "$commit" &&
    (cd "$dir" && "$@" nice -n 10 scripts/release.sh) >"$dir.log" 2>&1
}

start=$SECONDS
echo "=== release in $first"
release_in "$first" env || { tail -n 30 "$first.log" >&2; fail "the release in $first"; exit 1; }
echo "--- took $((SECONDS - start)) s"
start=$SECONDS
echo "=== release in $second (another umask, time zone and locale)"
(umask 077 && release_in "$second" env TZ=Asia/Vladivostok LANG=ru_RU.UTF-8) ||
  { tail -n 30 "$second.log" >&2; fail "the release in $second"; exit 1; }
echo "--- took $((SECONDS - start)) s"

echo "=== compare"
dists=("$first"/dist/zelvane-*)
dist_a=${dists[0]}
dist_b=$second/dist/$(basename "$dist_a")
[[ -d "$dist_a" && -d "$dist_b" ]] || { fail "no release folder in both clones"; exit 1; }
while read -r file; do
  if cmp -s "$dist_a/$file" "$dist_b/$file"; then
    pass "$file is the same bytes ($(sha256sum <"$dist_a/$file" | cut -c1-16)...)"
  elif [[ ! -f "$dist_a/$file" || ! -f "$dist_b/$file" ]]; then
    fail "$file is made by only one of the releases"
  else
    fail "$file differs between the two releases"
    if command -v diffoscope >/dev/null; then
      timeout 600 diffoscope --text "$work/diffoscope-$file.txt" "$dist_a/$file" "$dist_b/$file" >/dev/null 2>&1
      echo "diffoscope: $work/diffoscope-$file.txt; its start:" >&2
      head -n 40 "$work/diffoscope-$file.txt" >&2
    fi
  fi
done < <(find "$dist_a" "$dist_b" -maxdepth 1 -type f -printf '%f\n' | sort -u)
echo "SHA256SUMS of the first release:"
cat "$dist_a/SHA256SUMS"

echo "=== change the version in one place"
version=$(basename "$dist_a")
version=${version#zelvane-}
IFS=. read -r major minor patch _ <<<"$version.0.0"
new_version="$major.$minor.$((patch + 1))"
start=$SECONDS
date=$(date -u +%Y-%m-%d)
(
  cd "$first" &&
    sed -i "s/^project(Zelvane VERSION $version /project(Zelvane VERSION $new_version /" CMakeLists.txt &&
    sed -i "0,/<release /s||<release version=\"$new_version\" date=\"$date\"/>\n    &|" app/zelvane.metainfo.xml &&
    [[ $(git diff --numstat | awk '{print $3 ":" $1 "-" $2}' | tr '\n' ' ') == "CMakeLists.txt:1-1 app/zelvane.metainfo.xml:1-0 " ]] &&
    git -c user.name=check -c user.email=check@example.org commit -q -am "Version $new_version" &&
    ZELVANE_RELEASE_KEEP_BUILD=1 nice -n 10 scripts/release.sh
) >"$first.version.log" 2>&1
if [[ $? -eq 0 && -f "$first/dist/zelvane-$new_version/SHA256SUMS" ]]; then
  pass "version $new_version, written in the project() line alone, is in every released file"
  cat "$first/dist/zelvane-$new_version/SHA256SUMS"
else
  tail -n 30 "$first.version.log" >&2
  fail "the release of version $new_version (log: $first.version.log)"
fi
echo "--- took $((SECONDS - start)) s"
