#!/usr/bin/env bash
# Makes the server's self-signed TLS identity for the name "corvan" and writes the
# certificate the client ships with to tls/corvan.crt.
# usage: tools/make_server_cert.sh [KEY_DIR]   (default /tmp)
# The private key goes to KEY_DIR/corvan.key, readable by the owner only. It belongs on the
# server and never in the repository.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
key_dir=${1:-/tmp}
mkdir -p "$key_dir"
key_dir=$(cd "$key_dir" && pwd -P)
case "$key_dir/" in
  "$(cd "$top" && pwd -P)/"*) echo "make_server_cert: the key must be written outside the repository" >&2; exit 1 ;;
esac
key="$key_dir/corvan.key"
crt="$top/tls/corvan.crt"
mkdir -p "$top/tls"
umask 077
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -keyout "$key" -out "$crt.new" -days 3650 -subj "/CN=corvan" \
  -addext "subjectAltName=DNS:corvan" -addext "basicConstraints=critical,CA:TRUE" 2>/dev/null
chmod 644 "$crt.new"
mv "$crt.new" "$crt"
echo "certificate: $crt"
echo "private key: $key (keep it on the server; never commit it)"
