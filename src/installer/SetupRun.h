// The whole program behind the entry: the switches, then either the window
// as always or a silent install (/S) that shows nothing and reports through
// its exit code and the log.
#pragma once

#include "ui/Application.h"

#include <string>
#include <vector>

namespace orvik::installer {

// `programFile` is the installer's own file, which carries the package.
// Returns the process's exit code.
int RunSetup(TApplication& application, const std::vector<std::u16string>& arguments,
             const std::u16string& programFile);

// The name that one run of the package file holds (see TSingleRun): two
// launches of one Setup.exe share it, a copy elsewhere has its own.
std::u16string SingleRunName(const std::u16string& programFile);

}  // namespace orvik::installer
