#!/usr/bin/env bash
# Makes a small certificate authority and a server certificate signed by it
# in FOLDER, once: ca.pem (hand it to the workstations for the "verify"
# setting), server-cert.pem and the keys ca-key.pem and server-key.pem
# (mode 0600). The certificate names this computer, its addresses,
# localhost, 127.0.0.1 and the names in JELAVA_TLS_NAMES (space separated).
#
#   scripts/tls-certificate.sh FOLDER
set -euo pipefail
folder=${1:?Pemakaian: $0 FOLDER}
[ -f "$folder/server-cert.pem" ] && [ -f "$folder/server-key.pem" ] && [ -f "$folder/ca.pem" ] && exit 0
command -v openssl >/dev/null 2>&1 || { echo "openssl tidak ditemukan (paket openssl)" >&2; exit 1; }

san="DNS:localhost,IP:127.0.0.1"
host=$(hostname 2>/dev/null || true)
[ -z "$host" ] || san="$san,DNS:$host"
full=$(hostname -f 2>/dev/null || true)
[ -z "$full" ] || [ "$full" = "$host" ] || san="$san,DNS:$full"
for ip in $(hostname -I 2>/dev/null || true); do
  case "$ip" in *:*) san="$san,IP:$ip" ;; *.*) san="$san,IP:$ip" ;; esac
done
for name in ${JELAVA_TLS_NAMES:-}; do
  case "$name" in *[!0-9.]*) san="$san,DNS:$name" ;; *) san="$san,IP:$name" ;; esac
done

# Everything is written readable by the owner only; the public halves are
# opened up afterwards.
(
  umask 077
  mkdir -p "$folder"
  work=$(mktemp -d "$folder/.baru.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Jelava CA ${host:-server}" \
    -keyout "$work/ca-key.pem" -out "$work/ca.pem" >/dev/null 2>&1
  openssl req -newkey rsa:2048 -nodes -subj "/CN=${host:-localhost}" \
    -keyout "$work/server-key.pem" -out "$work/server.csr" >/dev/null 2>&1
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" > "$work/ext.cnf"
  openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca-key.pem" -CAcreateserial \
    -days 3650 -extfile "$work/ext.cnf" -out "$work/server-cert.pem" >/dev/null 2>&1
  chmod 644 "$work/ca.pem" "$work/server-cert.pem"
  for f in ca.pem ca-key.pem server-key.pem server-cert.pem; do mv -f "$work/$f" "$folder/$f"; done
)
