// Fuzz target "medal_list": the medal list ("data/medal_list.json") read by
// the medal manager with its stored progress.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "progression/MedalsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::app();
    fuzz::writeResource("data/medal_list.json", fuzz::text(data, size));
    MedalsManager::destroyInstance();
    MedalsManager* medals = MedalsManager::getInstance();
    medals->setEnable(1, true);
    MedalsManager::destroyInstance();
    return 0;
}
