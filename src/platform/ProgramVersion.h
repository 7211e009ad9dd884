// The running program's own version resource, which the packer fills with
// the package's name and version, for the texts that name the program.
#pragma once

#include <string>
#include <string_view>

namespace orvik {

// Appends the value of `key` (such as "ProductName") in a version
// resource's text table to `text`; nothing when the table has no such text.
void AppendVersionInfoText(std::u16string_view resource, std::u16string_view key, std::u16string& text);

// One text of the running program's version resource, such as
// "CompanyName"; empty when it has none (always on POSIX).
std::u16string ProgramVersionText(std::u16string_view key);

// "ProductName ProductVersion" of the running program and an empty line;
// nothing when it carries no version resource (always on POSIX).
std::u16string ProgramVersionHeading();

}  // namespace orvik
