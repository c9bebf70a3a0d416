#!/bin/sh
# wine_comma_prefix.sh PREFIX: a Wine prefix of the tests' own whose user number format has
# "," as its decimal separator, never the developer's. Booting a fresh prefix takes a while,
# so it is made once and reused while it exists.
set -eu
export WINEPREFIX="$1"
export WINEDEBUG=-all
if ! grep -qs '^"sDecimal"=","$' "$WINEPREFIX/user.reg"; then
  echo "preparing the Wine prefix $WINEPREFIX with the decimal separator \",\""
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 || true
  wine reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d , /f >/dev/null
  wineserver -w
fi
grep -qs '^"sDecimal"=","$' "$WINEPREFIX/user.reg"
