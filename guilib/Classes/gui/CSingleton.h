// The toolkit's lazily created process-wide instance of a service class.
// Main thread only: getInstance() takes no lock. releaseInstance() deletes
// the instance; the next getInstance() builds a fresh one.
#pragma once

template <typename T>
class CSingleton {
public:
    // The one T, created with its default constructor on first use.
    static T* getInstance() {
        if (m_this == nullptr) {
            m_this = new T();
        }
        return m_this;
    }

    // Deletes the instance if there is one; a later getInstance() re-creates it.
    static void releaseInstance() {
        T* old = m_this;
        m_this = nullptr;
        delete old;
    }

protected:
    CSingleton() = default;
    ~CSingleton() = default;

private:
    static inline T* m_this = nullptr;  // may be null until first use
};
