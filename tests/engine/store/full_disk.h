#pragma once
// A full disk for the store's tests, without filling one: while alive, a FullDisk is SQLite's
// default file layer (a VFS over the real one), so every store and raw connection opened in its
// lifetime goes through it. While Fill() holds, it answers what a file system without free blocks
// answers: a write that would grow a file fails with SQLITE_FULL, as SQLite reports ENOSPC, and a
// new page of the shared-memory file (-shm) fails with SQLITE_IOERR_SHMSIZE, as SQLite reports a
// -shm it cannot extend. Writes inside a file's present size (a WAL reused from its start, pages
// rewritten in place) still succeed, as on a real disk. Free() gives the space back.
//
// Every connection opened through it must be closed before it goes.

#include <sys/stat.h>

#include <sqlite3.h>

#include <new>
#include <string>

#include <gtest/gtest.h>

namespace engine::test {

class FullDisk {
public:
    FullDisk() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *real_;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "beamfall-full-disk";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.pNext = nullptr;
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // From now on no file may grow.
    void Fill() { full_ = true; }
    // The space is back.
    void Free() { full_ = false; }
    // How many writes were refused for want of space so far.
    [[nodiscard]] int Refused() const { return refused_; }

private:
    struct File {
        sqlite3_file base;  // first: SQLite sees a File as a sqlite3_file
        FullDisk* disk;
        std::string shmPath;  // the -shm beside a main database file
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).real(); }
    static const sqlite3_io_methods& M(sqlite3_file* file) { return *Real(file)->pMethods; }

    bool Refuse() {
        if (!full_) return false;
        ++refused_;
        return true;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* disk = static_cast<FullDisk*>(vfs->pAppData);
        File& f = Of(file);
        f.disk = disk;
        new (&f.shmPath) std::string((flags & SQLITE_OPEN_MAIN_DB) != 0 && name != nullptr ? std::string(name) + "-shm" : "");
        f.base.pMethods = nullptr;
        const int rc = disk->real_->xOpen(disk->real_, name, f.real(), flags, outFlags);
        if (f.real()->pMethods != nullptr) {
            disk->methods_ = *f.real()->pMethods;
            disk->methods_.xClose = &Close;
            disk->methods_.xRead = [](sqlite3_file* p, void* buf, int n, sqlite3_int64 at) { return M(p).xRead(Real(p), buf, n, at); };
            disk->methods_.xWrite = &Write;
            disk->methods_.xTruncate = [](sqlite3_file* p, sqlite3_int64 size) { return M(p).xTruncate(Real(p), size); };
            disk->methods_.xSync = [](sqlite3_file* p, int flags2) { return M(p).xSync(Real(p), flags2); };
            disk->methods_.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) { return M(p).xFileSize(Real(p), size); };
            disk->methods_.xLock = [](sqlite3_file* p, int level) { return M(p).xLock(Real(p), level); };
            disk->methods_.xUnlock = [](sqlite3_file* p, int level) { return M(p).xUnlock(Real(p), level); };
            disk->methods_.xCheckReservedLock = [](sqlite3_file* p, int* out) { return M(p).xCheckReservedLock(Real(p), out); };
            disk->methods_.xFileControl = [](sqlite3_file* p, int op, void* arg) { return M(p).xFileControl(Real(p), op, arg); };
            disk->methods_.xSectorSize = [](sqlite3_file* p) { return M(p).xSectorSize(Real(p)); };
            disk->methods_.xDeviceCharacteristics = [](sqlite3_file* p) { return M(p).xDeviceCharacteristics(Real(p)); };
            if (disk->methods_.iVersion >= 2) {
                disk->methods_.xShmMap = &ShmMap;
                disk->methods_.xShmLock = [](sqlite3_file* p, int at, int n, int flags2) { return M(p).xShmLock(Real(p), at, n, flags2); };
                disk->methods_.xShmBarrier = [](sqlite3_file* p) { M(p).xShmBarrier(Real(p)); };
                disk->methods_.xShmUnmap = [](sqlite3_file* p, int drop) { return M(p).xShmUnmap(Real(p), drop); };
            }
            if (disk->methods_.iVersion >= 3) {
                disk->methods_.xFetch = [](sqlite3_file* p, sqlite3_int64 at, int n, void** out) { return M(p).xFetch(Real(p), at, n, out); };
                disk->methods_.xUnfetch = [](sqlite3_file* p, sqlite3_int64 at, void* page) { return M(p).xUnfetch(Real(p), at, page); };
            }
            f.base.pMethods = &disk->methods_;
        } else {
            f.shmPath.~basic_string();
        }
        return rc;
    }

    static int Close(sqlite3_file* file) {
        const int rc = M(file).xClose(Real(file));
        Of(file).shmPath.~basic_string();
        return rc;
    }

    static int Write(sqlite3_file* file, const void* bytes, int size, sqlite3_int64 at) {
        sqlite3_int64 now = 0;
        if (M(file).xFileSize(Real(file), &now) == SQLITE_OK && at + size > now && Of(file).disk->Refuse()) return SQLITE_FULL;
        return M(file).xWrite(Real(file), bytes, size, at);
    }

    static int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
        struct stat shm {};
        const bool grows = stat(Of(file).shmPath.c_str(), &shm) != 0 || shm.st_size < static_cast<off_t>(page + 1) * pageSize;
        if (extend != 0 && grows && Of(file).disk->Refuse()) return SQLITE_IOERR_SHMSIZE;
        return M(file).xShmMap(Real(file), page, pageSize, extend, out);
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    bool full_ = false;
    int refused_ = 0;
};

}  // namespace engine::test
