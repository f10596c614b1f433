// The signed world-best request: the signing text joins the fields and the
// key, its SHA-1 fingerprint becomes the "sign" parameter of a POST with an
// empty body; the key itself stays on the device.
#include "online/CWorldBestRecordManager.h"

#include <cstdio>
#include <vector>

#include "app/GameSettings.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "online/SHA1.h"

CWorldBestRecordManager* CWorldBestRecordManager::_instance = nullptr;

namespace {

// printf into a string of any length.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    if (length <= 0) {
        return {};
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), pattern, args...);
    return std::string(text.data(), static_cast<size_t>(length));
}

}  // namespace

CWorldBestRecordManager* CWorldBestRecordManager::getInstance() {
    if (_instance == nullptr) {
        _instance = new CWorldBestRecordManager();
    }
    return _instance;
}

void CWorldBestRecordManager::setBestRecord(const std::string& sn, const std::string& key, int type,
                                            long record) {
    const std::string base = GameSettings::getInstance().getRecordServiceUrl();
    if (base.empty()) {
        return;
    }

    const std::string signingText =
        format("sn=%s&type=%d&record=%ld&key=%s", sn.c_str(), type, record, key.c_str());
    SHA1 sha;
    sha.addBytes(signingText.c_str(), static_cast<int>(signingText.size()));
    const std::string sign = sha.getFingerprint();

    const std::string address =
        base + format("/api/WorldBestRecord/Set?sn=%s&type=%d&record=%ld&sign=%s", sn.c_str(), type,
                      record, sign.c_str());
    auto* request = new engine::HttpRequest();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(address);
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) {
            onSetCompleted(client, response);
        });
    engine::HttpClient::getInstance()->send(request);
    request->release();
}

void CWorldBestRecordManager::onSetCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (response == nullptr) {
        return;
    }
    const std::vector<char>* body = response->getResponseData();
    if (body == nullptr || body->empty()) {
        return;
    }
    const std::vector<char> copy(*body);  // nothing in the reply is used
    (void)copy;
}
