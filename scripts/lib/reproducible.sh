# shellcheck shell=bash
# Helpers of the scripts that make the shipped files reproducibly; sourced, not run.

# Prints SOURCE_DATE_EPOCH, the time every shipped file is stamped with: the environment's value,
# or else the time of the last commit of the checkout at $1. Fails when neither is there.
source_date_epoch() {
  local epoch=${SOURCE_DATE_EPOCH:-}
  if [[ -z "$epoch" ]]; then
    epoch=$(git -C "$1" log -1 --format=%ct 2>/dev/null) || epoch=""
  fi
  if [[ ! "$epoch" =~ ^[0-9]+$ ]]; then
    echo "no SOURCE_DATE_EPOCH: set it to seconds since 1970, or build from a git checkout" >&2
    return 1
  fi
  echo "$epoch"
}

# Prints a GUID (upper case, without braces) derived from the text $1 by SHA-1, with the version
# and variant bits of a name-based (version 5) UUID: the same text always gives the same GUID.
name_guid() {
  local h
  h=$(printf '%s' "$1" | sha1sum)
  printf '%s-%s-5%s-%x%s-%s\n' "${h:0:8}" "${h:8:4}" "${h:13:3}" $(((0x${h:16:1} & 3) | 8)) \
    "${h:17:3}" "${h:20:12}" | tr a-f A-F
}
