#!/usr/bin/env bash
# A plugin package with only the second IDE installed: its own button is
# checked and the other disabled, the panels show the plugin executable's own
# icon, the descriptor is copied as <id>.mcp, the record is <id>.ini, and
# "Start Application..." starts the second IDE.
source "$(dirname "$0")/../harness.sh"

make_ide NimbraIDE
mkdir -p "$work/package"
# Any executable with an icon of its own will do: the installer stub has one.
cp "$ORVIK_STUB" "$work/package/ExampleTool.exe"
echo "Example tool read-me" >"$work/package/readme.txt"
printf '[Plugin]\r\nName=ExampleTool\r\n' >"$work/package/ExampleTool.mcpXXX"
cat >"$work/package/plugin.orvik" <<'EOF'
title: Example Tool Plugin
ide: either
kind: plugin
file: ExampleTool.exe => $PLUGIN$\ExampleTool\ExampleTool.exe
file: readme.txt => $PLUGIN$\ExampleTool\readme.txt
descriptor: ExampleTool.mcpXXX => $PLUGIN_MCP$\ExampleTool.mcpXXX
EOF
pack "$work/package/plugin.orvik"
start_setup

exe=$(winpath "$work/package/ExampleTool.exe")
say "setup panel"
steps <<EOF
wait-visible pnlSetup
wait-caption "Plugin Setup - Install"
wait-text lblSetupTitle "Example Tool Plugin"
wait-state radInstallNimbra "visible enabled checked"
wait-state radInstallTKE "visible disabled unchecked"
icon-matches imgApp "$exe"
screenshot $(shotpath 1-setup)
text-fits $title_labels
EOF

say "installing and completion panels"
steps <<EOF
click butInstall
wait-visible pnlInstalling
icon-matches ImageInstalling "$exe"
screenshot $(shotpath 2-installing)
text-fits $title_labels
wait-text lblSettingUpFor "Setting up for the Nimbra18 IDE"
wait-visible pnlInstallComplete
wait-text lblCompleteMessage "The package files for the Nimbra18 IDE have been successfully installed onto your machine"
icon-matches ImageComplete "$exe"
screenshot $(shotpath 3-complete)
text-fits $title_labels
EOF
# The last progress line is the descriptor's copy, its folder shown as "...\".
expect_eq "$(drv get lblFileProgress)" '...\\Uninstall\\ExampleTool.mcp' lblFileProgress

say "installed files"
nimbra=$NimbraIDE_ROOT
expect_same "$nimbra/Plugin/ExampleTool/ExampleTool.exe" "$work/package/ExampleTool.exe"
expect_same "$nimbra/Plugin/ExampleTool/readme.txt" "$work/package/readme.txt"
expect_same "$nimbra/PluginMCP/Uninstall/ExampleTool.mcp" "$work/package/ExampleTool.mcpXXX"
# The descriptor line names the package; it is not a package file.
expect_no_file "$nimbra/PluginMCP/ExampleTool.mcpXXX"
printf '%s\r\n' "[CONFIG]" "Title=Example Tool Plugin" "ID=ExampleTool" "Admin=1" "Date=" \
  "Setup=$(winpath "$nimbra/Plugin")\\Uninstall\\setup.exe" "[FILES]" \
  "FILES_0=$(winpath "$nimbra/Plugin")\\ExampleTool\\ExampleTool.exe" \
  "FILES_1=$(winpath "$nimbra/Plugin")\\ExampleTool\\readme.txt" >"$work/expected-record.ini"
expect_same "$work/ExampleTool.ini" "$work/expected-record.ini"
expect_same "$nimbra/Plugin/Uninstall/ExampleTool.ini" "$work/expected-record.ini"

say "Start Application..."
drv click btnStartApplication
wait_exit
for ((i = 0; i < 50; i++)); do [ -f "$nimbra/IDE/NimbraIDE.exe.ran" ] && break; sleep 0.1; done
expect_file "$nimbra/IDE/NimbraIDE.exe.ran"
say "passed"
