// orvik-driver: a test driver for the installer's window under Wine (or
// Windows). See PrintUsage for the commands.
#include "Commands.h"
#include "Text.h"
#include "Windows.h"

#include <cstdlib>

int wmain(int argc, wchar_t** argv) {
  driver::Arguments words(argv + 1, argv + argc);
  if (const wchar_t* exe = _wgetenv(L"ORVIK_DRIVER_EXE")) driver::SetTargetExe(exe);
  if (const wchar_t* names = _wgetenv(L"ORVIK_DRIVER_NAMES")) driver::SetControlNames(names);
  while (words.size() >= 2 && (words[0] == L"--exe" || words[0] == L"--timeout")) {
    if (words[0] == L"--exe") driver::SetTargetExe(words[1]);
    else driver::SetTimeoutSeconds(_wtof(words[1].c_str()));
    words.erase(words.begin(), words.begin() + 2);
  }
  return driver::RunCommand(words);
}
