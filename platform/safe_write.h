// Writing a file whole or not at all. The data go to a new temporary name in
// the target's directory, created afresh (a link planted there is never
// followed); every write, the sync and the close are checked, and only a
// file written without an error is renamed over the target. So a link
// under the target's name is replaced, never written through, and a full
// disk leaves the old file (or none), never a cut one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class SafeWrite {
public:
    SafeWrite() = default;
    ~SafeWrite(); // not committed: the temporary goes
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;

    // Creates the temporary beside `target`. false (errno set) when it cannot.
    bool open(const char* target);
    // Buffered; false once anything has failed (the rest is then ignored).
    bool write(const void* data, size_t n);
    bool put(int byte);
    // The same as a stream, for writers that want one (fputc, libpng); its
    // errors count as the writer's. Closed by commit and discard.
    FILE* stream();
    // Writes out, syncs, closes and renames over the target. false (errno
    // set): the target is as it was and the temporary is gone.
    bool commit();
    // The same but the rename, which commit then does alone: files that
    // belong together are all written whole before any takes its name.
    // false (errno set): the temporary is gone.
    bool finish();
    // The same as commit, but under `name` in the target's directory and
    // only when nothing has that name yet: never replaces. false with errno
    // EEXIST: the name was taken and the temporary stays, for another name;
    // any other failure drops it.
    bool commit_new(const char* name);
    // Drops the temporary; the target is untouched.
    void discard();
    // Writes out what is buffered and starts the disk's write of it, not
    // waiting: a sync that follows (finish, commit) finds the data on their
    // way. false (errno set) once anything has failed.
    bool write_out();
    // A scratch file (read back and removed at once, as the importer's
    // check does): written whole and renamed as any other, but not synced,
    // since no crash can leave a name that someone relies on.
    void scratch() { sync_ = false; }
    bool is_open() const { return fd_ >= 0 || finished_; }
    const char* target_name() const { return target_; }
    bool failed() const { return err_ != 0; }

private:
    bool flush();
    bool close_stream();
    static ssize_t stream_write(void* cookie, const char* data, size_t n);
    FILE* stream_ = nullptr;
    int fd_ = -1;
    int err_ = 0;
    int slot_ = -1;
    bool finished_ = false;
    bool sync_ = true;
    size_t used_ = 0;
    char target_[4096] = {};
    unsigned char buf_[8192];
};

// Files that belong together (a folder of them), made durable together:
// each is written to its temporary as it is added and its write to the
// disk started; commit syncs every one, and only then renames each over
// its target. One write and sync after another waits for the disk once a
// file; this way the syncs of a batch find their data written, and a
// writer of many small files can add several batches before it commits
// the first.
class SafeWriteBatch {
public:
    // The temporaries a process may have open at once (all batches and
    // single files together); a writer keeps its batches below.
    static const int MAX_OPEN = 64;
    // The n bytes to become `target`. false (errno set): nothing of that
    // file stays, and commit fails with it.
    bool add(const char* target, const void* data, size_t n);
    size_t size() const { return files_.size(); }
    // Syncs and closes every file, then renames each over its target.
    // false (errno set, `failed` the target): no file of the batch is renamed
    // unless the failure is a rename's; every temporary left is gone.
    bool commit(std::string& failed);
    // Drops every temporary (as the destructor does).
    void discard() { files_.clear(), failed_.clear(); }

private:
    std::vector<std::unique_ptr<SafeWrite>> files_;
    std::string failed_;
    int err_ = 0;
};

// The n bytes written as `target` whole (open, write, commit). false (errno
// set): the target is as it was.
// With `sync` false, a scratch file (SafeWrite::scratch).
bool safe_write_whole(const char* target, const void* data, size_t n, bool sync = true);

// A temporary is named ".TARGET.korv-" and six characters.
extern const char SAFE_WRITE_MARK[];

// Removes every temporary still open (at exit, or from a signal handler:
// it only calls unlink).
void safe_write_remove_open();

// For a tool: the temporaries still open are removed when the process ends,
// at exit or by SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE (the signal then
// ends it as it would have). `also`, when set, runs after them, in the
// signal handler too: only async-signal-safe calls. The program has its
// own handling of signals (platform/guard.h).
void safe_write_clean_on_exit(void (*also)());

// Removes temporaries left in `dir` by a run that was killed: regular files
// named like ours or like `prefix` followed by six characters.
// Returns how many went.
int safe_write_remove_stale(const char* dir, const char* other_prefix);
