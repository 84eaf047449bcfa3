#!/usr/bin/env bash
# Gathers the window's texts (app/, and the words it shares with the
# command-line program in front/) into app/translations/*.ts with Qt's lupdate,
# keeping the translations already made; translate the new ones with Qt
# Linguist (linguist6) and rebuild. lupdate names a class declared inside
# `namespace cartfolio::app { }` without its namespace, while tr() at run
# time names it in full: the names are put right around the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh qt6-l10n-tools
classes='CMainDlg|COptionsDlg|CRomOptionsWnd|CCropDialog|CAboutDialog|CConsolePreview|CConsoleKeysDialog'
for language in en; do
  ts=app/translations/cartfolio_$language.ts
  [ -f "$ts" ] && sed -i -E "s#<name>cartfolio::app::($classes)</name>#<name>\\1</name>#" "$ts"
  /usr/lib/qt6/bin/lupdate -no-obsolete -locations none -source-language zh_CN -target-language "$language" app front -ts "$ts"
  sed -i -E "s#<name>($classes)</name>#<name>cartfolio::app::\\1</name>#" "$ts"
done
