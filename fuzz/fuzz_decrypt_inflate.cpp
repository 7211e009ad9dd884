// Traditional decryption in front of inflate: the first two bytes give the
// check word's top byte and the variant; the rest is the encrypted stream.
#include "decompress/AbDfDec.h"
#include "fuzz/FuzzSupport.h"

using namespace orvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TAbDeflateHelper helper;
    helper.SetCheckWord(fuzz::TakeValue(data, size, 1) << 24);
    if (fuzz::TakeValue(data, size, 1) & 1)
        helper.SetOptionWord(helper.OptionWord() | kAbDeflate64Option);
    helper.SetPassphrase("fuzz");
    TMemoryStream source;
    fuzz::Fill(source, data, size);
    TCountingSink sink;
    fuzz::Guarded([&] { Inflate(&source, &sink, helper); });
    return 0;
}
