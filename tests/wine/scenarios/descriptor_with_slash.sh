#!/usr/bin/env bash
# A plugin whose descriptor destination holds "/": Windows takes it as a
# separator, so the package is named by what follows the last one and its
# record stays beside Setup.exe; the file two folders up, where
# "x/../../<name>" would have put the record, is left alone.
source "$(dirname "$0")/../harness.sh"

make_ide KalvexIDE
name=slash_descriptor_victim
victim=$(dirname "$work")/$name.ini
echo "the user's own file" >"$victim"
trap 'rm -f "$victim"; stop_wine' EXIT
mkdir -p "$work/package"
echo "plugin code" >"$work/package/Tool.dll"
printf '[Plugin]\r\nName=Tool\r\n' >"$work/package/Tool.mcpXXX"
cat >"$work/package/plugin.orvik" <<EOF2
title: Slash Plugin
ide: kalvex
kind: plugin
file: Tool.dll => \$PLUGIN\$\\Tool\\Tool.dll
descriptor: Tool.mcpXXX => \$PLUGIN_MCP\$\\x/../../$name.mcpXXX
EOF2
pack "$work/package/plugin.orvik"
start_setup

install_succeeds Kalvex
shot 1-complete
expect_eq "$(cat "$victim")" "the user's own file" "the file two folders up"
expect_file "$work/$name.ini"
grep -q "^ID=$name" "$work/$name.ini" || fail "record: $(cat "$work/$name.ini")"
expect_same "$KalvexIDE_ROOT/Plugin/Uninstall/$name.ini" "$work/$name.ini"
expect_same "$KalvexIDE_ROOT/PluginMCP/Uninstall/$name.mcp" "$work/package/Tool.mcpXXX"
drv click butCompleteClose
wait_exit
say "passed"
