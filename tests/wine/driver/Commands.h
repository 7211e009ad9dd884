// The driver's command language: one command with its arguments per call,
// or a script file of such lines. Every command returns the process exit
// status: 0 done, 1 check failed or timed out, 2 wrong use.
#pragma once

#include <string>
#include <vector>

namespace driver {

using Arguments = std::vector<std::wstring>;

void SetTimeoutSeconds(double seconds);
int RunCommand(const Arguments& words);
void PrintUsage();

}  // namespace driver
