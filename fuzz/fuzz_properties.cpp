// Properties files from untrusted bytes. An accepted file can be saved; what
// is saved reads back, and saving again gives the same bytes.
#include <cstdlib>

#include "FuzzDevice.h"
#include "app/TarvikDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BoardlessContext read;
    CTarvikDoc doc(read.ctx);
    if (doc.ReadProperties({data, size}) != LoadOk) return 0;
    const auto written = doc.PropertiesBytes();
    if (!written) std::abort();
    // Only non-canonical flag bytes and a cut-off last record can differ.
    if (written->size() > size) std::abort();

    BoardlessContext reread;
    CTarvikDoc copy(reread.ctx);
    if (copy.ReadProperties(*written) != LoadOk) std::abort();
    const auto rewritten = copy.PropertiesBytes();
    if (!rewritten || *rewritten != *written) std::abort();
    if (copy.HotLinks() != doc.HotLinks() || !(copy.Font() == doc.Font())) std::abort();
    return 0;
}
