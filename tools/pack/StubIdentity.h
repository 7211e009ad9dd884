// What Setup.exe says about itself in Explorer: the version resource built
// from the package (its title and version) and the packer's options, and
// optionally the package's own icon, set in a copy of the stub.
#pragma once

#include "pack/Package.h"

#include <string>
#include <vector>

namespace orvik::pack {

// The texts a package does not carry, from the command line.
struct TIdentityOptions {
    std::u16string company = {};
    std::u16string copyright = {};
    std::u16string description = {};  // default: the title followed by " Setup"
    std::u16string icon = {};         // an .ico file; default: the stub's own
};

struct TSetupIdentity {
    std::u16string title;
    std::u16string version;  // as the package writes it, such as "2.1 beta"
    TIdentityOptions options;
    std::u16string fileName;  // Setup.exe's own name
};

// Raises EPackError when the package's version has no numbers to show.
TSetupIdentity IdentityOf(const TPackage& package, const TIdentityOptions& options, const std::u16string& output);

// What keeps the identity from being set, one line each.
std::vector<std::u16string> IdentityProblems(const TPackage& package, const TIdentityOptions& options);

// The stub with the identity set. A stub without resources (never the
// installer's own) stays as it is, with a warning.
std::string IdentifiedStub(std::string stub, const TSetupIdentity& identity, std::vector<std::u16string>& warnings);

}  // namespace orvik::pack
