// Inflate, Deflate and Deflate64: the first byte chooses the variant.
#include "decompress/AbDfDec.h"
#include "fuzz/FuzzSupport.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TAbDeflateHelper helper;
    if (fuzz::TakeValue(data, size, 1) & 1)
        helper.SetOptionWord(helper.OptionWord() | kAbDeflate64Option);
    TMemoryStream source;
    fuzz::Fill(source, data, size);
    TCountingSink sink;
    fuzz::Guarded([&] { Inflate(&source, &sink, helper); });
    return 0;
}
