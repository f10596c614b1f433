// Fuzz target "language_list": the language list ("data/language_support.json")
// read by the language manager, which then loads the chosen language.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "language/MultiLanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    fuzz::writeResource("fuzz/language_support.json", fuzz::text(data, size));
    MultiLanguageManager* languages = MultiLanguageManager::getInstance();
    languages->init("fuzz/language_support.json");
    for (int type = -1; type < 20; ++type) languages->isLanguageSupport(type);
    fuzz::endFrame();
    return 0;
}
