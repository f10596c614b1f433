// The process-wide store of loaded pictures, keyed by their resolved path.
// Synchronous loads read and decode on the calling (main) thread; async
// loads read the bytes on the main thread (so the file layer's decode hook
// runs where it always does), decode them on one worker thread, and call
// back on the main thread through the director's queue.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture and stops the worker (tests, shutdown).
    static void destroyInstance();

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture file, loaded on first use; null (and one log
    // line) when the file is missing or not a picture.
    Texture2D* addImage(const std::string& path);
    // Stores a texture made elsewhere under `key` (retained).
    Texture2D* addTexture(Texture2D* texture, const std::string& key);
    // Loads a picture on the worker thread; `callback` runs on the main
    // thread with the texture, or null when it could not be loaded.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    // Drops the callbacks of a pending async load (the load itself finishes).
    void unbindImageAsync(const std::string& path);

    // The cached texture of a path, or null.
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    // Drops the textures that something held (a sprite, frame, atlas label
    // or particle system) and nothing holds any more: the pictures of the
    // screens and parts that have gone. A picture cached ahead and not yet
    // used stays.
    void removeTexturesLeftUnused();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

private:
    // Releases the pictures only the cache holds; with onlyOnceHeld, only
    // those something once drew with.
    void removeIdle(bool onlyOnceHeld);
    struct Job {
        std::string key;  // resolved path
        std::vector<unsigned char> bytes;
    };
    struct Done {
        std::string key;
        std::unique_ptr<Image> image;  // null when decoding failed
        std::string error;
    };

    std::string resolve(const std::string& path) const;
    void uploadNow(Texture2D* texture);
    void workerLoop();
    void finishAsync(Done& done);

    std::unordered_map<std::string, Texture2D*> m_textures;  // each retained once
    // Names as asked for -> their resolved key, valid while the file
    // layer's lookup generation is m_aliasGeneration.
    std::unordered_map<std::string, std::string> m_aliases;
    uint64_t m_aliasGeneration = 0;
    // Callbacks waiting for each path being loaded asynchronously.
    std::unordered_map<std::string, std::vector<std::function<void(Texture2D*)>>> m_pending;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
    // Shared with completions queued on the director, which must not touch
    // a destroyed cache.
    std::shared_ptr<TextureCache*> m_self;
};

}  // namespace engine
