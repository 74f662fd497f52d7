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
#     That release is signed, with an Authenticode certificate and an OpenPGP key made for the
#     check in build/reproducible/signing (a private GNUPGHOME there, removed at the end): both
#     programs and both installer packages must verify (osslsigncode verify), and so must
#     SHA256SUMS.asc (gpg --verify) and every sum in SHA256SUMS.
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

# A throwaway Authenticode certificate with its key, and an OpenPGP key in a private keyring,
# for the signed release below.
signing=$work/signing
export GNUPGHOME=$signing/gnupg
make_keys() {
  mkdir -p "$GNUPGHOME" && chmod 700 "$GNUPGHOME" &&
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$signing/key.pem" -out "$signing/cert.pem" \
      -days 2 -subj "/CN=Zelvane release check" -addext "extendedKeyUsage=codeSigning" 2>/dev/null &&
    gpg --batch --passphrase '' --quick-gen-key 'Zelvane release check <check@example.org>' \
      ed25519 sign 1d >/dev/null 2>&1 &&
    gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }'
}
# The agent that gpg started for the private keyring ends with the check, and the keys go.
stop_gpg_agent() {
  [[ -d "$GNUPGHOME" ]] && gpgconf --kill gpg-agent 2>/dev/null
  rm -rf "$signing"
}
trap 'stop_gpg_agent; finish' EXIT

# Verifies the signed release in $1: every program and installer package, and the list of sums.
verify_signed() {
  local dir=$1 file bits ok=1
  for bits in 32 64; do
    file=$(ls "$dir"/zelvane-*-win$bits.zip) && unzip -p "$file" zelvane.exe >"$signing/zelvane$bits.exe" || ok=0
    for file in "$signing/zelvane$bits.exe" "$dir"/zelvane-*-win$bits.msi; do
      if ! osslsigncode verify -CAfile "$signing/cert.pem" -in "$file" >"$signing/verify.log" 2>&1; then
        tail -n 5 "$signing/verify.log" >&2
        echo "not signed or not verified: $file" >&2
        ok=0
      fi
    done
  done
  gpg --batch --verify "$dir/SHA256SUMS.asc" "$dir/SHA256SUMS" 2>"$signing/gpg.log" ||
    { cat "$signing/gpg.log" >&2; ok=0; }
  (cd "$dir" && sha256sum --quiet -c SHA256SUMS) || ok=0
  ((ok))
}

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
    fingerprint=$(make_keys) &&
    ZELVANE_RELEASE_KEEP_BUILD=1 ZELVANE_SIGN_CERT=$signing/cert.pem ZELVANE_SIGN_KEY=$signing/key.pem \
      ZELVANE_GPG_KEY=$fingerprint nice -n 10 scripts/release.sh
) >"$first.version.log" 2>&1
status=$?
new_dist=$first/dist/zelvane-$new_version
if [[ $status -eq 0 && -f "$new_dist/SHA256SUMS" ]]; then
  pass "version $new_version, written in the project() line alone, is in every released file"
  cat "$new_dist/SHA256SUMS"
  if verify_signed "$new_dist"; then
    pass "the signed release verifies: both programs, both installer packages, SHA256SUMS.asc"
  else
    fail "the signed release of version $new_version does not verify"
  fi
else
  tail -n 30 "$first.version.log" >&2
  fail "the release of version $new_version (log: $first.version.log)"
fi
echo "--- took $((SECONDS - start)) s"
