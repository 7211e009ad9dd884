// A whole archive from memory: load its directory, then decode every entry
// (with a password at hand for encrypted ones).
#include "fuzz/FuzzSupport.h"
#include "zip/EntryData.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream stream;
    fuzz::Fill(stream, data, size);
    fuzz::Guarded([&] {
        TAbZipArchive archive(&stream, u"Z:\\fuzz.zip");
        fuzz::LoadAndDecodeAll(archive);
    });
    return 0;
}
