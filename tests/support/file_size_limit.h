#pragma once
// A full disk, made in the test's own process: while a FileSizeLimit lives, no file may grow past
// `bytes`, and a write beyond that fails with EFBIG instead of raising SIGXFSZ (ignored meanwhile),
// as a write to a full disk fails with ENOSPC. Streams to a terminal or a pipe are not limited.

#include <signal.h>
#include <sys/resource.h>

namespace test_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &signal_);
        getrlimit(RLIMIT_FSIZE, &limit_);
        rlimit small = limit_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &limit_);
        sigaction(SIGXFSZ, &signal_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit limit_{};
    struct sigaction signal_ {};
};

}  // namespace test_support
