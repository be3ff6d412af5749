#!/usr/bin/env bash
# The shopper's cart holds exactly the build: plays the checkout script in the headless
# configurator against the reference server, takes the web shop address it logged, opens it in
# headless Chromium against the same server and reads the parts and variants off the cart page.
#
#   checkout_end_to_end.sh CONFIGURATOR SERVER SCRIPT CONTENT STORE WORKDIR "NAME|VARIANT"...
#
# Exits 77 (skipped) when Chromium is not installed.
set -euo pipefail
program=$1 server=$2 script=$3 content=$4 store=$5 workdir=$6
shift 6
expected=("$@")
chromium=/usr/bin/chromium
[ -x "$chromium" ] || { echo "Chromium is not installed (scripts/setup installs it)"; exit 77; }

rm -rf "$workdir"
mkdir -p "$workdir/data" "$workdir/profile"
source "$(dirname "$0")/reference_server.sh"
trap stop_server EXIT
start_server "$server" "$store" "$content/json" "$workdir"

if ! (cd "$workdir" && timeout 240 "$program" --headless --script "$script" \
        --data-dir "$workdir/data" --content-dir "$content" \
        --production-server "$address" --web-shop "$address" >"$workdir/log.txt" 2>&1); then
  echo "the script failed:"; tail -n 8 "$workdir/log.txt"; exit 1
fi

cart=$(grep -o 'OpenURL: .*' "$workdir/log.txt" | tail -1 | cut -c10-)
case "$cart" in
  "$address/configurator-cart/?data="*) ;;
  *) echo "no cart address of $address in the log: \"$cart\""; exit 1 ;;
esac
echo "cart: $cart"

args=(--headless --disable-gpu --no-first-run --disable-background-networking
      --disable-component-update --disable-sync --user-data-dir="$workdir/profile")
[ "$(id -u)" = 0 ] && args+=(--no-sandbox)  # the sandbox refuses to run as root
timeout 120 "$chromium" "${args[@]}" --dump-dom "$cart" >"$workdir/cart.html" 2>/dev/null || true

# One "name|variant" line per part of the page, in page order.
found=$(grep -o '<span class="part-name">[^<]*</span><span class="part-variant">[^<]*</span>' \
          "$workdir/cart.html" |
        sed -e 's|<span class="part-name">\([^<]*\)</span><span class="part-variant">\([^<]*\)</span>|\1\|\2|' || true)
want=$(printf '%s\n' "${expected[@]}")
if [ "$found" != "$want" ]; then
  echo "the cart page lists:"; echo "$found"; echo "expected:"; echo "$want"; exit 1
fi
echo "the cart holds exactly the build"
