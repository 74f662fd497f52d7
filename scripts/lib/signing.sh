# shellcheck shell=bash
# Signing of the released files, only when a key is given in the environment; sourced, not run.
# Nothing here holds or writes a key: they are read from where the variables point.
#   ZELVANE_SIGN_CERT, ZELVANE_SIGN_KEY   the Authenticode certificate (with its chain) and its
#                                         private key, files in PEM or DER: both or neither;
#   ZELVANE_SIGN_PASS_FILE                a file holding the private key's password (optional);
#   ZELVANE_SIGN_TIMESTAMP_URL            an RFC 3161 time-stamping server (optional);
#   ZELVANE_GPG_KEY                       the OpenPGP key (fingerprint, id or e-mail) in gpg's
#                                         keyring (GNUPGHOME) that signs SHA256SUMS;
#   ZELVANE_GPG_PASS_FILE                 a file holding that key's passphrase (optional).
# Signed files carry their signing time, so a signed release is not bit-identical to another.

# True when the Windows programs and installer packages are to be signed; fails on a certificate
# without its key or the other way round, or a missing file or tool.
authenticode_wanted() {
  local cert=${ZELVANE_SIGN_CERT:-} key=${ZELVANE_SIGN_KEY:-} file
  [[ -z "$cert" && -z "$key" ]] && return 1
  if [[ -z "$cert" || -z "$key" ]]; then
    echo "signing needs both ZELVANE_SIGN_CERT and ZELVANE_SIGN_KEY, not one of them" >&2
    exit 1
  fi
  for file in "$cert" "$key" ${ZELVANE_SIGN_PASS_FILE:+"$ZELVANE_SIGN_PASS_FILE"}; do
    [[ -r "$file" ]] || { echo "signing: cannot read $file" >&2; exit 1; }
  done
  command -v osslsigncode >/dev/null || { echo "signing needs osslsigncode (Debian package osslsigncode)" >&2; exit 1; }
  return 0
}

# Signs the Windows program or installer package $1 in place with Authenticode (SHA-256).
authenticode_sign() {
  local file=$1 signed=$1.signed
  local options=(-certs "$ZELVANE_SIGN_CERT" -key "$ZELVANE_SIGN_KEY" -h sha256 -n Zelvane)
  [[ -n "${ZELVANE_SIGN_PASS_FILE:-}" ]] && options+=(-readpass "$ZELVANE_SIGN_PASS_FILE")
  [[ -n "${ZELVANE_SIGN_TIMESTAMP_URL:-}" ]] && options+=(-ts "$ZELVANE_SIGN_TIMESTAMP_URL")
  rm -f "$signed"
  osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1 ||
    { cat "$signed.log" >&2; rm -f "$signed" "$signed.log"; echo "signing $file failed" >&2; exit 1; }
  rm -f "$signed.log"
  mv "$signed" "$file"
}

# Writes the detached, ASCII-armoured OpenPGP signature $1.asc of the file $1 when ZELVANE_GPG_KEY
# is set.
openpgp_sign() {
  local file=$1 options=()
  [[ -n "${ZELVANE_GPG_KEY:-}" ]] || return 0
  command -v gpg >/dev/null || { echo "signing needs gpg (Debian package gnupg)" >&2; exit 1; }
  [[ -n "${ZELVANE_GPG_PASS_FILE:-}" ]] &&
    options+=(--pinentry-mode loopback --passphrase-file "$ZELVANE_GPG_PASS_FILE")
  gpg --batch --yes "${options[@]}" --local-user "$ZELVANE_GPG_KEY" --armor --detach-sign \
    --output "$file.asc" "$file" || { echo "signing $file with OpenPGP failed" >&2; exit 1; }
}
