// Fuzz target "settings_file": the desktop settings file (config/corvelle.ini)
// parsed and every documented setting read as text, number and flag.
#include <cstddef>
#include <cstdint>

#include "app/GameSettings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameSettings& settings = GameSettings::getInstance();
    settings.clear();
    settings.loadFromText(fuzz::text(data, size));
    settings.getPictureKey();
    settings.getRecordServiceUrl();
    for (const char* name : {"ads.rewarded", "ads.outcome", "ads.delay_ms", "content.picture_key",
                             "services.record_service_url", "a.b", ""}) {
        settings.getString(name);
        settings.getInt(name, 7);
        settings.getBool(name, true);
    }
    settings.clear();
    return 0;
}
