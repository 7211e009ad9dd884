// orvik-driver: a test driver for the installer's window under Wine (or
// Windows). See PrintUsage for the commands.
#include "Commands.h"
#include "Text.h"
#include "Windows.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>

int wmain(int argc, wchar_t** argv) {
  // Plain LF line ends for the shell that reads the output.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  driver::Arguments words(argv + 1, argv + argc);
  if (const wchar_t* exe = _wgetenv(L"ORVIK_DRIVER_EXE")) driver::SetTargetExe(exe);
  while (words.size() >= 2 && (words[0] == L"--exe" || words[0] == L"--timeout")) {
    if (words[0] == L"--exe")
      driver::SetTargetExe(words[1]);
    else
      driver::SetTimeoutSeconds(_wtof(words[1].c_str()));
    words.erase(words.begin(), words.begin() + 2);
  }
  return driver::RunCommand(words);
}
