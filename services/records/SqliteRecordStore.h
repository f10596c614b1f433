// The embedded store: one SQLite file in write-ahead-log mode with full
// sync. Submissions that arrive together are committed together by one
// writer thread (one fsync for the batch), and each caller returns only
// once its batch is durable; reads use a small pool of read connections, and
// a thread of its own copies the log into the database file in the background.
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "services/records/RecordStore.h"

namespace records {

class SqliteRecordStore : public RecordStore {
public:
    // Opens (creating if needed) the file at `path`; throws StoreError.
    explicit SqliteRecordStore(const std::string& path);
    ~SqliteRecordStore() override;

    SubmitResult submit(const std::string& sn, int type, int64_t record, int64_t nowMs) override;
    std::optional<Record> get(const std::string& sn, int type) override;
    std::vector<Record> top(const std::string& sn, int limit) override;
    bool healthy() override;

    struct Connection;  // a connection with its prepared statements

private:
    struct Pending {
        std::string sn;
        int type = 0;
        int64_t record = 0;
        int64_t nowMs = 0;
        std::promise<SubmitResult> done;
    };

    class ReaderLease;

    void writerLoop();
    void checkpointLoop();
    void commitBatch(std::vector<Pending*>& batch);
    SubmitResult apply(const Pending& p);
    Connection* takeReader();
    void giveBackReader(Connection* c);

    std::string m_path;
    std::unique_ptr<Connection> m_writer;  // used by the writer thread only
    std::mutex m_queueMutex;
    std::condition_variable m_queueWake;
    std::deque<Pending*> m_queue;  // submissions waiting for the next batch
    bool m_stopping = false;
    std::thread m_writerThread;
    std::unique_ptr<Connection> m_checkpointer;  // used by the checkpoint thread only
    std::condition_variable m_checkpointWake;    // wakes the checkpoint thread to stop
    std::thread m_checkpointThread;
    std::mutex m_readersMutex;
    std::condition_variable m_readerFree;
    std::vector<Connection*> m_freeReaders;  // read connections not in use
    std::vector<std::unique_ptr<Connection>> m_allReaders;
};

}  // namespace records
