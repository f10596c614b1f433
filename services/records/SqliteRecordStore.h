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

    std::string path_;
    std::unique_ptr<Connection> writer_;  // used by the writer thread only
    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::deque<Pending*> queue_;  // submissions waiting for the next batch
    bool stopping_ = false;
    std::thread writerThread_;
    std::unique_ptr<Connection> checkpointer_;  // used by the checkpoint thread only
    std::condition_variable checkpointWake_;    // wakes the checkpoint thread to stop
    std::thread checkpointThread_;
    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<Connection*> freeReaders_;  // read connections not in use
    std::vector<std::unique_ptr<Connection>> allReaders_;
};

}  // namespace records
