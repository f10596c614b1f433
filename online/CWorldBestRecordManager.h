// World-best submissions: signs a new best score of a song with SHA-1 over
// the request's fields and the user-security constant, and posts it to the
// record service through the engine's HTTP client. The reply is not used and
// a failed exchange is silent. The service's base address is a setting
// (GameSettings); the constant is mixed into the signature and never sent.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class CWorldBestRecordManager : public engine::Ref {
public:
    // The process-wide manager, made on first use and kept.
    static CWorldBestRecordManager* getInstance();

    // Posts one signed submission of `record` for the song record `type`
    // under the application identifier `sn`; `key` signs it. Nothing is sent
    // when the service address is not set.
    void setBestRecord(const std::string& sn, const std::string& key, int type, long record);

    // Completion of a submission (main thread): the reply is read and dropped.
    void onSetCompleted(engine::HttpClient* client, engine::HttpResponse* response);

private:
    CWorldBestRecordManager() = default;

    static CWorldBestRecordManager* _instance;
};
