// Fuzz target "language_table": a per-language string table (strMap.xml)
// merged into the text table and looked up.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "language/CStrinCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    fuzz::writeResource("fuzz/strMap.xml", fuzz::text(data, size));
    CStrinCfg::setStringFile("fuzz/strMap.xml");
    CStrinCfg table;
    table.loadString();
    (void)table["app_name"];
    (void)table[""];
    return 0;
}
