// TextureCache: sync loads, async decoding on one worker, purging.
#include "engine/2d/TextureCache.h"

#include <SDL.h>

#include "engine/2d/Image.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {
// Keeps one reference to each stored picture, under its resolved path or a caller's key, and hands
// out plain pointers. addImage loads at once; addImageAsync reads the bytes and queues a job,
// workerLoop decodes it, and finishAsync, run through the director's queue, stores the texture and
// calls the waiting callbacks. The worker shares only the job queue and the stop flag, both under
// the mutex. The texture, alias and pending maps have no lock and must stay on the main thread.
TextureCache* sharedCache = nullptr;
}

TextureCache* Director::getTextureCache() const {
    return TextureCache::getInstance();
}

TextureCache* TextureCache::getInstance() {
    if (!sharedCache) {
        sharedCache = new TextureCache();
    }
    return sharedCache;
}

void TextureCache::destroyInstance() {
    delete sharedCache;
    sharedCache = nullptr;
}

TextureCache::TextureCache() : m_self(std::make_shared<TextureCache*>(this)) {}

// The order matters: completions are cut off first, then the worker is told to stop and joined,
// and only then are the textures released. Jobs still queued are abandoned and their callbacks do
// not run.
TextureCache::~TextureCache() {
    *m_self = nullptr;
    {
        // Changing the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
    removeAllTextures();
    if (sharedCache == this) {
        sharedCache = nullptr;
    }
}

// With a renderer on the stage the device copy is made at once, so the
// decoded pixels go at load instead of lingering until the first draw.
void TextureCache::uploadNow(Texture2D* texture) {
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        texture->getSDLTexture(renderer);
    }
}

std::string TextureCache::resolve(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // An unresolved name stands as its own key, so a texture stored by addTexture under a made-up
    // name can still be found.
    return full.empty() ? path : full;
}

// Tries the alias, then the resolved key, then the disk. If "hero.png" resolves to "res/hero.png",
// the texture is stored under the second name and the alias leads the first to it. A failed load
// stores nothing, so the next call tries again.
Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    // A name asked for before finds its texture without searching the
    // resource folders again (which builds paths and asks the disk).
    if (m_aliasGeneration != FileUtils::lookupGeneration()) {
        m_aliases.clear();
        m_aliasGeneration = FileUtils::lookupGeneration();
    }
    if (auto alias = m_aliases.find(path); alias != m_aliases.end()) {
        // Removing a texture leaves its aliases behind, so an alias may point to a key that has
        // gone; the lookup then carries on below.
        if (auto it = m_textures.find(alias->second); it != m_textures.end()) {
            return it->second;
        }
    }
    std::string key = resolve(path);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        m_aliases[path] = key;
        return it->second;
    }

    Data data = FileUtils::getInstance()->getDataFromFile(key);
    if (data.isNull() || data.getSize() == 0) {
        ENGINE_LOG_WARN("texture", "picture %s is missing", path.c_str());
        return nullptr;
    }
    Image image;
    if (!image.initWithData(data.getBytes(), static_cast<size_t>(data.getSize()), path)) {
        ENGINE_LOG_WARN("texture", "%s", image.getError().c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithImage(&image);
    // The path must be set before the upload, because getSDLTexture frees the pixels only of a
    // texture that has one.
    texture->setPath(key);
    uploadNow(texture);
    m_aliases[path] = key;
    m_textures[key] = texture;  // the cache keeps the creation reference
    return texture;
}

Texture2D* TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) {
        return texture;
    }
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        // Storing the same texture again under its key must not retain it twice, since removal
        // releases each entry once.
        if (it->second == texture) {
            return texture;
        }
        it->second->release();
    }
    texture->retain();
    m_textures[key] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path,
                                 std::function<void(Texture2D*)> callback) {
    std::string key = resolve(path);
    auto cached = m_textures.find(key);
    auto* director = Director::getInstance();
    if (cached != m_textures.end()) {
        // Always call back from the queue, never from inside this call.
        Texture2D* texture = cached->second;
        // This reference keeps the texture alive until the queued call runs, even if the cache is
        // purged meanwhile. It is released even when the callback is skipped because the cache has
        // gone.
        texture->retain();
        std::weak_ptr<TextureCache*> alive = m_self;
        director->runOnMainThread([texture, callback, alive]() {
            if (callback && alive.lock()) {
                callback(texture);
            }
            texture->release();
        });
        return;
    }
    // A load of this key is already under way, so the callback joins it and no second job is
    // queued.
    auto waiting = m_pending.find(key);
    if (waiting != m_pending.end()) {
        waiting->second.push_back(std::move(callback));
        return;
    }
    m_pending[key].push_back(std::move(callback));

    Data data = FileUtils::getInstance()->getDataFromFile(key);
    Job job;
    job.key = key;
    // A missing file is still queued, with no bytes, so that its failure reaches the callbacks
    // through the same path as a decoding error.
    if (!data.isNull() && data.getSize() > 0) {
        job.bytes.assign(data.getBytes(), data.getBytes() + data.getSize());
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        if (!m_worker.joinable()) {
            m_worker = std::thread(&TextureCache::workerLoop, this);
        }
    }
    m_wake.notify_one();
}

void TextureCache::unbindImageAsync(const std::string& path) {
    auto it = m_pending.find(resolve(path));
    if (it != m_pending.end()) {
        // The emptied entry stays until finishAsync erases it, so a new request for the same path
        // joins the running load.
        it->second.clear();
    }
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping is tested before the queue, so shutdown waits at most for the picture being
            // decoded, not for the jobs behind it.
            if (m_stopping) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Done owns its image through a unique_ptr and cannot be copied; sharing it lets the
        // lambda below be copied.
        auto done = std::make_shared<Done>();
        done->key = job.key;
        if (job.bytes.empty()) {
            done->error = job.key + ": picture is missing";
        } else {
            auto image = std::make_unique<Image>();
            if (image->initWithData(job.bytes.data(), job.bytes.size(), job.key)) {
                done->image = std::move(image);
            } else {
                done->error = image->getError();
            }
        }
        std::weak_ptr<TextureCache*> alive = m_self;
        Director::getInstance()->runOnMainThread([alive, done]() {
            auto owner = alive.lock();
            // The lock fails once the cache is destroyed, and the inner pointer is null from the
            // start of its destructor.
            if (owner && *owner) {
                (*owner)->finishAsync(*done);
            }
        });
    }
}

void TextureCache::finishAsync(Done& done) {
    Texture2D* texture = nullptr;
    auto cached = m_textures.find(done.key);
    // addImage may have loaded the same key while the worker was decoding. That texture wins and
    // the decoded image is dropped.
    if (cached != m_textures.end()) {
        texture = cached->second;
    } else if (done.image) {
        texture = new Texture2D();
        texture->initWithImage(done.image.get());
        texture->setPath(done.key);
        uploadNow(texture);
        m_textures[done.key] = texture;
    } else {
        ENGINE_LOG_WARN("texture", "%s", done.error.c_str());
    }
    auto waiting = m_pending.find(done.key);
    if (waiting == m_pending.end()) {
        return;
    }
    // The callbacks are moved out and the entry erased before any runs, because a callback may
    // start another load and change the map.
    auto callbacks = std::move(waiting->second);
    m_pending.erase(waiting);
    if (texture) {
        texture->retain();  // a callback may purge the cache
    }
    for (auto& callback : callbacks) {
        if (callback) {
            callback(texture);
        }
    }
    if (texture) {
        texture->release();
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    // The name is tried as given first, which finds addTexture keys without a search of the
    // resource folders.
    auto it = m_textures.find(path);
    if (it == m_textures.end()) {
        it = m_textures.find(resolve(path));
    }
    return it == m_textures.end() ? nullptr : it->second;
}

// Removes the first entry holding this texture; one stored under two keys keeps the other entry
// and its reference.
void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) {
        return;
    }
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    auto it = m_textures.find(path);
    if (it == m_textures.end()) {
        it = m_textures.find(resolve(path));
    }
    if (it == m_textures.end()) {
        return;
    }
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    removeIdle(false);
}

void TextureCache::removeTexturesLeftUnused() {
    removeIdle(true);
}

void TextureCache::removeIdle(bool onlyOnceHeld) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference. A picture loaded ahead and never held goes
        // when onlyOnceHeld is false and stays when it is true.
        if (it->second->getReferenceCount() == 1 && (!onlyOnceHeld || it->second->wasHeld())) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : m_textures) {
        // Only the cache's reference is given up, so a texture held elsewhere lives on.
        entry.second->release();
    }
    m_textures.clear();
}

}  // namespace engine
