// A hand-made archive on disk, opened as a zip archive, for tests of the
// entry extraction driver.
#pragma once

#include "tests/support/installer_fixture.h"
#include "tests/support/whole_file.h"
#include "tests/support/zip_builder.h"
#include "zip/AbZipTyp.h"

#include <memory>
#include <string>

namespace orvik::test {

// An entry whose data is one final stored deflate block holding `content`.
test::EntrySpec DeflatedEntry(const std::string& name, const std::string& content);
// The entry encrypted with the password, its check byte taken from the CRC
// (or from the time when the entry has general-purpose bit 3).
test::EntrySpec Encrypted(test::EntrySpec entry, const std::string& password);
// Sets the plain CRC-32 and size of `content` on an entry whose data is coded.
test::EntrySpec WithContent(test::EntrySpec entry, const std::string& content);

class TExtractFixture {
public:
    // Temporary files go to a folder of the scratch folder while it lives.
    TExtractFixture();

    TAbZipArchive& Open(const test::ZipBuilder& builder);
    TAbZipItem* Item(int index) { return archive_->ZipItemAt(index); }
    // Output file name in the scratch folder.
    std::u16string Output(const std::string& name = "out.bin") const { return scratch_ / name; }
    std::string ReadOutput(const std::string& name = "out.bin") const;
    // Files in the temporary folder, and temporary files left anywhere in
    // the scratch folder.
    int TemporaryFileCount() const;

private:
    TScratchFolder scratch_;
    TScopedEnv tempFolder_;
    std::unique_ptr<TAbZipArchive> archive_;
};

}  // namespace orvik::test
