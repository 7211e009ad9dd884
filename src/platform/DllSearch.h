// Restricts where Windows looks for DLLs loaded by name, so that a DLL
// planted next to the program (an installer run from a Downloads folder)
// is never picked up. Call first thing at program start.
#pragma once

namespace orvik {

// Windows: the system folder only (SetDefaultDllDirectories with
// LOAD_LIBRARY_SEARCH_SYSTEM32 where the system has it, else at least the
// current folder removed). Nothing to do elsewhere.
void HardenDllSearch();

}  // namespace orvik
