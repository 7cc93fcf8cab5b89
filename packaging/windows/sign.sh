#!/usr/bin/env bash
# sign.sh FILE...: signs each Windows program or installer in place with
# the company's code-signing certificate (Authenticode, osslsigncode), so
# that Windows names the company as its publisher instead of "unknown
# publisher". The certificate, a PKCS#12 file (.pfx, .p12) with its key, is
# never in the source tree:
#   VORN_SIGN_PKCS12          the certificate's file; by default
#                             ~/.config/vornflash/code-signing.p12 where it exists
#   VORN_SIGN_PASSWORD_FILE   a file holding its password (by default
#                             code-signing.pass beside the certificate, where
#                             it exists), or VORN_SIGN_PASSWORD the password
#   VORN_SIGN_TIMESTAMP_URL   a time-stamping server (optional): a signature
#                             stamped so stays valid after the certificate expires
# With no certificate it signs nothing and says so; exit 0 either way but
# for a certificate given that does not sign.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
default=${XDG_CONFIG_HOME:-$HOME/.config}/vornflash/code-signing.p12
cert=${VORN_SIGN_PKCS12:-}
if [ -z "$cert" ] && [ -f "$default" ]; then cert=$default; fi
if [ -z "$cert" ]; then
  echo "sign.sh: no code-signing certificate (VORN_SIGN_PKCS12, or $default): the programs and the installer are unsigned, and Windows will call their publisher unknown" >&2
  exit 0
fi
[ -f "$cert" ] || { echo "sign.sh: no certificate file $cert" >&2; exit 1; }
case "$(cd "$(dirname "$cert")" && pwd -P)/" in
  "$(cd "$root" && pwd -P)"/*) echo "sign.sh: the certificate $cert is inside the source tree; keep it elsewhere" >&2; exit 1 ;;
esac
passwordFile=${VORN_SIGN_PASSWORD_FILE:-}
if [ -z "$passwordFile" ] && [ -z "${VORN_SIGN_PASSWORD+set}" ] && [ -f "${cert%.*}.pass" ]; then
  passwordFile=${cert%.*}.pass
fi
options=(-pkcs12 "$cert" -n VornFlash -h sha256)
if [ -n "$passwordFile" ]; then
  options+=(-readpass "$passwordFile")
elif [ -n "${VORN_SIGN_PASSWORD+set}" ]; then
  options+=(-pass "$VORN_SIGN_PASSWORD")
fi
if [ -n "${VORN_SIGN_TIMESTAMP_URL:-}" ]; then options+=(-ts "$VORN_SIGN_TIMESTAMP_URL"); fi
for file in "$@"; do
  osslsigncode sign "${options[@]}" -in "$file" -out "$file.signed" >/dev/null ||
    { rm -f "$file.signed"; echo "sign.sh: $file could not be signed with $cert" >&2; exit 1; }
  mv "$file.signed" "$file"
  echo "sign.sh: signed $(basename "$file")" >&2
done
